/*
 * Gives tours their everyday words: touching, typing, waiting, walking, and checking the screen
 * and the store. Input goes through the Driver, which lets frames pass as it sends events, so a
 * step returns with the game already some frames further on. Checks read the visible widgets and
 * texts through the probe, and a step fails by throwing DriveFailure. The waiting and the
 * expecting steps share IsShown and IsOnScreen, so both mean the same by "shown".
 */
#include "platform/base/strings.h"
#include "platform/render/camera.h"
#include "platform/store/store.h"
#include "platform/system/settings.h"
#include "platform/text/text.h"
#include "platform/ui/canvas.h"
#include "platform/ui/probe.h"
#include "tour.h"

namespace {

constexpr auto kSetUp = TourStep::Kind::SetUp;

// An object without a widget, such as the hero on the map, counts as shown once Find returns it. A
// widget must be visible as well.
bool IsShown(const Driver& driver, const std::string& name) {
    Object* found = driver.Find(name);
    return found && (!found->Get<Widget>() || probe::IsVisible(*found));
}

// Matches part of a text too: "Gold" is found in "Gold: 50". The texts are joined with line
// breaks, so words without one can't match across two neighbouring texts.
bool IsOnScreen(const std::string& text) {
    if (text.empty()) throw DriveFailure("an empty text is always there");
    return Join(probe::VisibleTexts(), "\n").find(text) != text.npos;
}

// A key that has no value reads as "absent", which lets expect-store ask for a missing key.
std::string StoredText(const std::string& key) {
    const store::Value* value = store::Find(key);
    return value ? std::visit([](const auto& held) { return text::Argument(held); }, *value) : "absent";
}

// An unknown type and a text that doesn't parse as its type both leave the value empty, so a
// single check at the end refuses both.
store::Value ReadValue(Arguments& arguments) {
    const std::string type = arguments.Word(), text = arguments.Text();
    std::optional<store::Value> value;
    if (type == "int") value = ParseNumber<int>(text);
    if (type == "long") value = ParseNumber<int64_t>(text);
    if (type == "float") value = ParseNumber<float>(text);
    if (type == "double") value = ParseNumber<double>(text);
    if (type == "string") value = text;
    if (!value) throw DriveFailure("expected int, long, float, double or string, and a value of that type");
    return *value;
}

void Store(Driver& driver, Arguments& arguments) {
    const std::string key = arguments.Word();
    const store::Value value = ReadValue(arguments);
    // Before the game has started, the step opens the store on the data folder itself and closes
    // it again after the write. Once the game runs, the store is used as it stands and must stay
    // open.
    if (!driver.started()) store::Open(driver.data_folder());
    store::Set(key, value);
    if (!driver.started()) store::Close();
}

Vec2 ReadPoint(Arguments& arguments) {
    const float x = arguments.Number();
    return {x, arguments.Number()};
}

// With "if-there", a widget that is not shown is let be, as where only one language has it.
void Tap(Driver& driver, Arguments& arguments) {
    const std::string name = arguments.Word();
    if (!arguments.empty()) {
        if (arguments.Word() != "if-there") throw DriveFailure("expected nothing or 'if-there' after the name");
        if (!IsShown(driver, name)) return;
    }
    // Reach throws when the widget is missing, hidden or covered, so a plain tap fails there.
    // "if-there" excuses only a widget that is not shown, not one that is covered.
    driver.Tap(driver.Reach(name));
}

// It rests first, since a list takes a finger that moves at once for a scroll.
void Drag(Driver& driver, Arguments& arguments) {
    driver.Press(driver.Reach(arguments.Word()));
    driver.Wait(0.3f);
    // The target is looked up after the press and the rest, so it is measured where it lies by
    // then. Get is enough here, since the finger is already down and no new touch has to land on
    // it.
    driver.MoveTo(probe::ScreenRect(driver.Get(arguments.Word())).centre(), 0.3f);
    driver.Release();
}

void Swipe(Driver& driver, Arguments& arguments) {
    const Vec2 start = driver.Reach(arguments.Word());
    driver.Press(start);
    // The tour gives the way in canvas units, while the driver's points are screen pixels, hence
    // the factor.
    driver.MoveTo(start + ReadPoint(arguments) * Canvas::PixelsPerUnit(), 0.2f);
    driver.Release();
}

// Touches the ground a short way ahead, again and again, until the walker is there or something stops it.
void WalkTo(Driver& driver, Arguments& arguments) {
    const Vec3 goal = driver.Get(arguments.Word()).WorldPosition();
    for (int touches = 0; touches < 200; ++touches) {
        const Vec3 from = driver.Get("hero").WorldPosition();
        const float distance = glm::distance(from, goal);
        // The touch lands at most 0.8 ahead: with 3.0 to go it is 0.8 from the hero, with 0.5 to
        // go it is the goal itself.
        const Vec2 point = Camera::Main()->WorldToScreen(from + Normalised(goal - from) * std::min(distance, 0.8f));
        // Like a player, wait out a moment in which the map screen holds touches back.
        const auto calmed = [&] {
            const Object* hit = probe::HitTest(point);
            return hit && (hit->name == "touch_calm" || hit->name == "top_calm");
        };
        if (calmed()) driver.WaitUntil([&] { return !calmed(); }, "the map screen to take touches", 3);
        // Ground gives no hit in the probe, so any hit here means that a widget would take the
        // touch instead of the walker.
        if (probe::HitTest(point)) throw DriveFailure("the interface is in the way");
        driver.Tap(point);
        driver.Wait(0.3f);
        // Less than 0.02 gained by a touch ends the walk: from 3.00 to 2.60 it goes on, from 3.00
        // to 2.99 it stops. Arrival and an obstacle both end this way without a failure, so a tour
        // that must have arrived has to check that with another step.
        if (glm::distance(driver.Get("hero").WorldPosition(), goal) > distance - 0.02f) return;
    }
    throw DriveFailure("the walk has no end");
}

void ExpectStore(Driver&, Arguments& arguments) {
    const std::string stored = StoredText(arguments.Word());
    if (stored != arguments.Text()) throw DriveFailure("the store has '{}'", stored);
}

const TourSteps kSteps = {
    {"set",
     [](Driver&, Arguments& a) {
         // The key is read in a statement of its own because `Set(a.Word(), a.Text())` could read
         // the two in either order.
         const auto key = a.Word();
         settings::Set(key, a.Text());
     },
     kSetUp},
    {"store", Store, kSetUp},
    {"expect-error", [](Driver& d, Arguments& a) { d.ExpectError(a.Text()); }, kSetUp},
    {"restart", [](Driver& d, Arguments&) { d.Restart(); }, kSetUp},

    {"tap", Tap},
    {"tap-at", [](Driver& d, Arguments& a) { d.Tap(Canvas::ToScreen(ReadPoint(a))); }},
    {"tap-over", [](Driver& d, Arguments& a) { d.Tap(probe::ScreenRect(d.Get(a.Word())).centre()); }},
    {"hold",
     [](Driver& d, Arguments& a) {
         d.Press(d.Reach(a.Word()));
         d.Wait(a.Number());
         d.Release();
     }},
    {"drag", Drag},
    {"swipe", Swipe},
    {"scroll-to",
     [](Driver& d, Arguments& a) {
         probe::ScrollIntoView(d.Get(a.Word()));
         // Lets one frame pass so that the next step meets the list as scrolled.
         d.Step();
     }},
    {"type", [](Driver& d, Arguments& a) { d.Type(a.Text()); }},
    {"back", [](Driver& d, Arguments&) { d.PressBack(); }},
    {"walk-to", WalkTo},

    {"wait", [](Driver& d, Arguments& a) { d.Wait(a.Number()); }},
    {"wait-for",
     [](Driver& d, Arguments& a) {
         const auto name = a.Word();
         d.WaitUntil([&] { return IsShown(d, name); }, name, a.Number(30));
     }},
    {"wait-gone",
     [](Driver& d, Arguments& a) {
         const auto name = a.Word();
         d.WaitUntil([&] { return !IsShown(d, name); }, name + " to go", a.Number(30));
     }},
    {"wait-text",
     [](Driver& d, Arguments& a) {
         const auto text = a.Text();
         d.WaitUntil([&] { return IsOnScreen(text); }, text);
     }},

    {"expect",
     [](Driver& d, Arguments& a) {
         if (!IsShown(d, a.Word())) throw DriveFailure("it is not shown");
     }},
    {"expect-gone",
     [](Driver& d, Arguments& a) {
         if (IsShown(d, a.Word())) throw DriveFailure("it is shown");
     }},
    {"expect-text",
     [](Driver&, Arguments& a) {
         if (!IsOnScreen(a.Text())) throw DriveFailure("the screen reads: {}", Join(probe::VisibleTexts(), " | "));
     }},
    {"expect-no-text",
     [](Driver&, Arguments& a) {
         if (IsOnScreen(a.Text())) throw DriveFailure("it is on the screen");
     }},
    {"expect-store", ExpectStore},
    {"shot", [](Driver& d, Arguments& a) { d.Shot(a.Word()); }},
};

}  // namespace
