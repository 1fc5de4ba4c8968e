#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/base/math.h"
#include "platform/scene/object.h"

// Keeps what comes and goes over the map (the toasts of what was obtained and the floating tips) off the team and off
// the boxes of the map screen: each column of them moves the least that puts it clear, the toasts first and the tips
// clear of them too. Where nothing is clear of all, the team at least stays seen. Off the map (in a fight, behind a
// full-screen dialog) both stand in their own places. While a dialog stands, they keep clear of it instead: of every
// dialog that stands if they can, else of the one in front (and of what those behind it show, if they can), else of
// what that one shows (its words, pictures, buttons and fields, though not its large panels), the toasts of its body
// too, going no further into it than its rim; and none ever stands over the row of any standing dialog's title nor
// over a tab. Toasts that find no room so wait unseen until it goes (what they tell is in the dialog's own words
// then); a tip keeps to the middle of the screen where the middle has room by these ways, and one with no room
// anywhere stands where it covers the least of what it shows. It sits on the layer of the tips.
class NoticeClearance : public Component {
public:
    explicit NoticeClearance(Ref<Object> screen = nullptr, Ref<Object> team = nullptr) : screen(screen), team(team) {}

    Ref<Object> screen;  // the map screen, whose boxes the notices keep clear of
    Ref<Object> team;    // whose figures, its children, and their plates, they keep clear of

    static constexpr float kGap = 16;   // between a notice and what it keeps clear of, on the canvas
    static constexpr float kRim = 80;   // how far into the dialog in front a toast may stand, where it shows nothing
    static constexpr float kPace = 14;  // how fast a column goes to its place, a share of the way each second

    // The boxes of the team's figures with their plates, on the canvas.
    static std::vector<Rect> TeamBoxes(const Object& team);
    // The dialogs that stand, the one in front last: the box of what each shows, on the canvas, without a shade
    // over the whole screen behind it.
    static std::vector<Rect> DialogBoxes();
    // The rows of the standing dialogs' titles, each across its dialog, and their tabs, on the canvas: what tells the
    // player where he is, which no notice covers.
    static std::vector<Rect> DialogHeads();
    // The words that the screens behind every dialog show (the title's, the map's), each its box on the canvas.
    static std::vector<Rect> ScreenWords();
    // What a dialog shows, without the panels behind it: the boxes of its parts that hold no other, and of those
    // small beside the whole dialog (a title's ribbon, the frame of a picture).
    static std::vector<Rect> DialogParts(const Object& dialog);
    // The least move of `box`, across and up, that puts it inside `bounds` and `gap` clear of every one of the
    // `obstacles`; a move up or down costs `rise_cost` times a move across. None when there is no such place. Given
    // boxes that it would `rather_not` cover, the move among those that covers the least of them.
    static std::optional<Vec2> ClearShift(const Rect& box, std::span<const Rect> obstacles, const Rect& bounds,
                                          float gap = kGap, float rise_cost = 1, std::span<const Rect> rather_not = {});

private:
    void OnLateFrame() override;
    bool OnTheMap() const;

    // Where the columns go while a dialog stands, given the boxes that each standing dialog shows (the one in front
    // last) and the words of the screen behind; false when the toasts find no room clear of the dialog.
    bool PlaceByDialogs(std::span<const std::vector<Rect>> shown, std::span<const Rect> heads,
                        std::span<const Rect> words, const Rect& toast_column, const Rect& tip_column);

    Vec2 _toasts{0}, _tips{0};  // where each column is going, from its own place

    // What the columns were last placed by while dialogs stood: a place found is where they stay while nothing of it
    // changes, and finding one among many boxes (a long list of stats) is too dear for every frame.
    struct ByDialogs {
        std::vector<std::vector<Rect>> dialogs;
        std::vector<Rect> heads, words;
        Rect toast_column, tip_column;
        Vec2 toasts, tips;
        bool operator==(const ByDialogs&) const = default;
    };
    std::optional<ByDialogs> _by_dialogs;
    bool _by_dialogs_seen = true;  // whether the toasts found room there
};
