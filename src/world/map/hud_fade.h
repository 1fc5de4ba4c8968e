#pragma once

#include <string_view>
#include <vector>

#include "platform/base/math.h"
#include "platform/scene/object.h"

class Model;

// Fades a box of the map screen (a button, a bar, the minimap, the stick) to a low alpha while a figure of the map
// stands under it, so that no one is hidden by the interface: one of the team, a foe not yet beaten, a chest or a
// person. Its buttons go on working as they are, and one that a finger is on stays whole. A round button fades only
// its plate: its picture and its caption stay whole, so that it still reads as a button that answers, and not as one
// switched off. The boxes are the children of the map screen and of the blocks at its foot; a cover over the whole
// screen is none. An alpha that a box's owner gives it is kept, and multiplied. It sits on the map screen.
class HudFade : public Component {
public:
    // What is read at a glance, such as the map's name and the purse, is tagged so by its builder and stays whole,
    // since the folk at home stand behind it.
    static constexpr std::string_view kStaysWhole = "StaysWhole";
    static constexpr float kFaded = 0.4f;
    static constexpr float kFadeTime = 0.2f;  // from whole to faded
    // How much of the middle of a figure (half its width and half its height), of what shows of it, must be under a
    // box (all that it shows) for the box to fade.
    static constexpr float kCovered = 0.25f;
    // How often it looks again where the figures and the boxes stand, in real seconds.
    static constexpr float kLookEvery = 0.1f;

    // What a box's alpha, or its plate's, is multiplied by now: 1 when it is whole.
    float FadeOf(const Object& box) const;
    // Whether a box is a round button, of which only the plate fades.
    static bool IsFace(const Object& box);

private:
    struct Faded {
        Ref<Object> box;
        float fade = 1;     // what this multiplies its owner's alpha by
        float owners = 1;   // that alpha
        float left_at = 1;  // and the alpha it was left at
        bool covers = false;
        bool face = false;  // the alpha is its plate's
    };
    static float AlphaOf(const Faded& faded);
    static void SetAlpha(const Faded& faded, float alpha);

    void OnEnable() override;
    Routine KeepClear();
    void Update();
    // What the tree holds now: the boxes, and the figures with their models.
    void FindBoxes();
    void FindFigures();

    uint64_t _generation = ~uint64_t(0);
    std::vector<Ref<Object>> _boxes;
    struct Figure {
        Ref<Object> root;
        std::vector<Ref<Model>> models;
    };
    std::vector<Figure> _figures;
    std::vector<Rect> _figure_boxes;
    std::vector<Faded> _faded;
    float _look_in = 0;
};
