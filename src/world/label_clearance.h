#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <optional>
#include <span>
#include <vector>

#include "platform/base/math.h"
#include "platform/render/camera.h"
#include "platform/scene/object.h"

class Label;
class Model;
class UIFollowTarget;
class Widget;

// On a label that stands in a row with the others of the same row when they crowd, as the plates of a team at rest do.
class LabelRow : public Component {
public:
    explicit LabelRow(int row = 0) : _row(row) {}
    int _row;
};

// On a label that gives way to the others and to the figures of the team (their models on the screen), as the names
// of drops do: it is placed after every other label, and steps aside from those placed and from the figures.
class LabelYields : public Component {};

// On the label of an exit, which tells where the way on lies, over `exit`: its place on the screen matters more than
// any other's. Whenever the exit shows on the screen, or the label would, it is brought wholly onto the screen and
// clear of the interface, as far as it must go, and fades only where no room is left at all. Its follower goes on
// following past the screen's edges.
class LabelLeadsOn : public Component {
public:
    explicit LabelLeadsOn(Ref<Object> exit = nullptr) : exit(exit) {}
    Ref<Object> exit;  // whose models show where it stands
};

// Keeps the labels floating over the world (name plates, exit labels, dropped items' names) readable. Each stays on
// the screen and steps aside from the interface of the map screen (its buttons, bars and panels): down, up or to the
// side, a little at most. Among themselves, the one nearest the camera keeps its place and a later one rises until it
// is clear, a little at most. One that cannot be placed so fades out, and one that still crosses the interface on its
// way, or another label that shows, is hidden at once; both come back once they are clear. An exit's label
// (`LabelLeadsOn`) is placed first and may go as far as it must. It sits on the layer that holds those labels.
class LabelClearance : public Component {
public:
    explicit LabelClearance(Ref<Object> screen = nullptr, Ref<Object> above = nullptr, Ref<Object> team = nullptr)
        : screen(screen), above(above), team(team) {}

    Ref<Object> screen;  // the interface that the labels keep clear of
    Ref<Object> above;   // and what comes and goes over it, such as the toasts
    Ref<Object> team;    // whose figures, its children, the labels that give way keep clear of
    // The name of a tip that rises from a figure's display: placed on its own, before the plates.
    static constexpr const char* kTipName = "unit_tip";
    static constexpr float kFadeTime = 0.15f;
    static constexpr float kGap = 4;  // between two labels, on the canvas
    // Between two plates of a row side by side, on the canvas: wide enough that one's bars never read as running into
    // the next one's level badge.
    static constexpr float kRowGap = 16;
    // Between a tip over a figure and a label beside it, at its height, on the canvas.
    static constexpr float kTipGap = 20;
    static constexpr float kInterfaceGap = 14;  // between a label and the interface, on the canvas, at the least
    // and on the screen, in pixels, whatever its size: the names keep as clear of the buttons on a small screen
    static constexpr float kInterfaceGapPixels = 16;
    // Beside a text of the interface (a button's caption, a count), level with it, a label keeps this many times as
    // far off: nearer, the two read as one line. A full gap above or below the text's line, the common gap holds.
    static constexpr float kCaptionLineGapTimes = 3;
    // The gap kept from the interface on the screen as it is now, on the canvas.
    static float InterfaceGap();
    // How far a label may move from its place, in its own heights up and down and in its own widths to the side.
    static constexpr float kMostRise = 1.6f, kMostDrop = 3.f, kMostSide = 1.f;
    // One that gives way may go further to the side, past a figure wider than itself.
    static constexpr float kMostSideGivingWay = 2.f;

    // Where the interface stands now, on the canvas: the boxes of its active buttons, pictures and texts.
    static std::vector<Rect> Obstacles(const Object& screen);
    // Of those, the boxes of its texts.
    static std::vector<Rect> Captions(const Object& screen);
    // The box of what a label shows (its texts and pictures), on the canvas; empty when it shows nothing.
    static Rect Extent(const Object& label);
    // The box of the models of a figure as the main camera shows them, on the canvas; empty when none of them shows or
    // one stands behind the camera.
    static Rect FigureBox(const Object& figure);
    // The same for the models given, those of one figure, as the view of this frame shows them.
    static Rect FigureBox(std::span<const Model* const> models, const Camera::Projection& view);

    // One label to place: where it would stand, how far it is from the camera, and the row it may stand in (those of
    // one row that crowd one another stand side by side, in the order of their places across the screen).
    struct Spot {
        Rect box;
        float distance = 0;
        int row = -1;  // none
        // A button over the world, which what comes and goes over the screen (its first `lasting` obstacles are its
        // own) neither moves nor hides.
        bool touchable = false;
        // It gives way (`LabelYields`): placed after the others, clear of them and of the `figures` on every side.
        bool yields = false;
        // The height that its moves up and down are measured in, where not its own: that of one of the texts that it
        // holds, as a column of them keeps to the reach of one.
        float step = 0;
        // It tells where the way on lies (`LabelLeadsOn`): placed first, it goes as far as it must, on any side, to
        // stand wholly inside the bounds, clear of the obstacles and of those placed before it.
        bool leads = false;
        // It may step to either side of a label placed before it as well as rise over it, whichever is the shorter
        // way, and further aside than another: a battle's plate, which the top of the screen may leave no room to
        // rise.
        bool steps_aside = false;
        // Where it was moved to last, from its place: where its place is not clear, it stays there while that is
        // clear and in reach, in place of the least move, so that it does not wander after a figure that moves, nor
        // hop between two ways round another.
        std::optional<Vec2> held;
        // It stays there even where its place has come clear, as one that has not been clear for long.
        bool keeps_held = false;
    };
    struct Placement {
        Vec2 shift{0};  // across and up the canvas
        bool shown = true;
        bool place_clear = false;  // it could have stood in its place
    };
    // Nearest first, each one moves the least that puts it inside `bounds`, clear of the `obstacles` and of those
    // placed before: above these, and around the obstacles, `interface_gap` off them, within the limits above. Those
    // that give way come last, and keep clear of the `figures` too. Beside the `captions`, texts of the screen itself
    // among the lasting obstacles, and level with them, they keep the wider gap.
    static std::vector<Placement> Arrange(const std::vector<Spot>& spots, const std::vector<Rect>& obstacles = {},
                                          const Rect& bounds = {Vec2(-1e30f), Vec2(1e30f)}, size_t lasting = ~size_t(0),
                                          const std::vector<Rect>& figures = {}, float interface_gap = kInterfaceGap,
                                          const std::vector<Rect>& captions = {});

    // The labels keep clear of what is below `holder` whenever it shows, as of a talk's panel standing over the map
    // from a layer of its own. It is forgotten once gone.
    static void KeepClearOf(Ref<Object> holder);

    // The boxes that the last frame's labels kept clear of.
    const std::vector<Rect>& obstacles() const { return _obstacles; }

private:
    // The objects below the screen or a label, parents before children, as they were when the tree last changed.
    struct Part {
        const Object* object;
        const Widget* widget;  // null for an object without one, or with one that can show nothing
        const Widget* frame;   // its widget all the same, which may cut off what it holds
        const Label* label;
        bool sprite;
        int parent;  // its index here, or -1 below the root itself
    };
    // Where a part stands on the canvas this frame.
    struct Placed {
        Vec3 position{0};
        Vec3 scale{1};
        float alpha = 1;
        bool straight = true;  // nothing on the way up is turned
        glm::mat4 matrix{1};   // the whole of it, kept only where something is
        // Where it can be seen, and where what it holds can, inside the widgets that clip.
        Rect within{Vec2(-1e9f), Vec2(1e9f)}, inner{Vec2(-1e9f), Vec2(1e9f)};
    };
    struct Walk;
    struct Shown {
        Ref<Object> label;
        const UIFollowTarget* follow;  // what it floats over, if anything
        int row;                       // the row it may stand in, or -1
        bool tip;                      // a tip rising over a figure's plate, from the figure's display
        bool touchable;                // it holds a button
        bool yields;                   // it gives way
        Ref<LabelLeadsOn> leads;       // on an exit's label
        std::vector<Part> parts;
    };
    // A part moved this far, and where it was left, so that the move can be taken back before the next layout.
    struct Lifted {
        Ref<Object> part;
        Vec2 shift;
        Vec3 left_at;
    };
    struct Rise {
        Ref<Object> label;
        Vec2 shift;
    };

    static std::vector<Ref<Object>>& KeptClearOf();

    void OnEnable() override;
    Routine KeepClear();
    void Update();
    static float DistanceOf(const UIFollowTarget* follow);

    uint64_t _generation = ~uint64_t(0);
    const Object *_walked = nullptr, *_walked_above = nullptr;
    std::vector<Part> _parts, _parts_above;
    std::vector<Shown> _labels;
    std::vector<Placed> _placed;
    std::vector<Rect> _obstacles, _boxes, _figures, _captions;
    size_t _lasting = 0;  // of the obstacles, those of the screen itself, before those that come and go over it
    std::vector<Lifted> _lifted;
    std::vector<Rise> _rises;
};
