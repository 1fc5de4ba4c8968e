/*
 * Plays the game with weighted random input until the asked amount of game time has passed, then
 * reports what it saw. Run puts a save in place, starts the game and loops: one action, a random
 * wait, then a look at where the player stands, what is shown and how much memory is in use. After
 * too many actions in a row away from the map, Leave takes over and taps its way back. A
 * DriveFailure thrown anywhere below ends up in Run, which prints the place and returns false. The
 * actions draw from one generator seeded by the options, so adding or moving a draw changes what a
 * given seed plays.
 */
#include "monkey.h"

#include <fmt/ranges.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "combat/battle_control.h"
#include "core/utils.h"
#include "map_walk.h"
#include "platform/base/random.h"
#include "platform/base/strings.h"
#include "platform/render/camera.h"
#include "platform/system/application.h"
#include "platform/ui/canvas.h"
#include "platform/ui/probe.h"
#include "platform/ui/touch/touch_target.h"
#include "platform/ui/widgets/input_field.h"
#include "playthrough.h"
#include "story/talk_manager.h"
#include "story/title_control.h"
#include "support/full_save.h"
#include "support/map_ways.h"
#include "support/title_setup.h"
#include "world/map/map_control.h"
#include "world/map/map_thing_define.h"

namespace {

namespace fs = std::filesystem;
using Kind = input::Event::Kind;

// Where the story player stops to leave the saves that the monkey begins on.
constexpr const char* kEarlyMap = "0_4";
constexpr const char* kLateMap = "1_5";

// Without once being free on the map for this many actions, only ways out are tried, as a player who has seen
// enough goes back to walk on; and if these do not lead there either, the screen cannot be left.
constexpr int kActionsBeforeLeaving = 60;
// Spent on top of the actions above. Rounds that only wait for a battle or a covered screen are
// not counted until kMostLeavingSeconds have gone by.
constexpr int kActionsToLeave = 80;
// The longest that a way out may be waited for, as a battle plays out.
constexpr double kMostLeavingSeconds = 240;

// The resident set is sampled this often once the warm-up is over; it may grow by so much from the first third of
// the samples to the last, which allows for caches and the allocators' own slack.
constexpr double kSampleSeconds = 10;
// The longer of the two holds: a run of 60 s would give 12 s by the share and so warms up for 30
// s, while from 150 s on the share decides.
constexpr double kWarmUpShare = 0.2, kLeastWarmUpSeconds = 30;
// The larger of the two holds: the share overtakes the fixed 48 MB once the early figure is above
// 320 MB.
constexpr double kMostGrowthMegabytes = 48, kMostGrowthShare = 0.15;

// What a player may type, from the ordinary to the hostile.
constexpr const char* kTexts[] = {
    "zhao yun",
    "赵云",
    "诸葛亮 孔明",
    "123456",
    "4401061990010100",
    "player@example.com",
    "a",
    "",
    "'; DELETE FROM store; --",
    "../../save.db",
    "%s%n{}{0}",
    "😀🐉",
    "  spaced  ",
    "\t",
    "ᚠᛇᚻ",
    "000000000000000000000",
};

// The widgets that the names of ways out end with.
constexpr const char* kWaysOut[] = {"_close", "close", "_cancel", "cancel", "_back", "_no", "_ok", "ok"};

// The first two fields of statm are the total and the resident size, counted in pages, hence the
// page size: 256 pages of 4096 bytes make 1 MB. If the file cannot be read, the result is 0.
double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// Under the address sanitizer the resident set grows by design while freed blocks fill its quarantine, so there the
// blocks in use are what is watched.
#ifdef __SANITIZE_ADDRESS__
extern "C" size_t __sanitizer_get_current_allocated_bytes();
// Names in the report and in the failure what WatchedMegabytes measures, so the two must change
// together in both branches.
constexpr const char* kWatched = "heap in use";
double WatchedMegabytes() {
    return static_cast<double>(__sanitizer_get_current_allocated_bytes()) / (1 << 20);
}
#else
constexpr const char* kWatched = "resident set";
double WatchedMegabytes() {
    return ResidentMegabytes();
}
#endif

// Goes depth first, a parent before its children, and Leave relies on that order when it takes the
// last match as the one in front. An inactive child hides its whole subtree; one whose target is
// missing or disabled is still searched below. The object passed in is not itself considered.
void CollectTargets(Object& object, std::vector<Object*>& found) {
    for (Object* child : object.children()) {
        if (!child->active()) continue;
        if (const TouchTarget* target = child->Get<TouchTarget>(); target && target->enabled()) found.push_back(child);
        CollectTargets(*child, found);
    }
}

// Only the centre is probed. A hit on something inside the widget counts as the widget, but one
// whose centre is covered by another is out of reach even if its edges are free.
bool Reachable(Object& widget) {
    if (!widget.Get<Widget>() || !probe::IsVisible(widget)) return false;
    const Object* hit = probe::HitTest(probe::ScreenRect(widget).centre());
    return hit && hit->IsWithin(widget);
}

// Looks at the direct children of the layer only, each standing for a whole screen or dialog.
bool AnyShown(CanvasLayer layer) {
    const auto& children = Canvas::Layer(layer).children();
    return std::ranges::any_of(children,
                               [](Object* o) { return o->active() && o->Get<Widget>() && probe::IsVisible(*o); });
}

// Nameless ones share one entry, so that they still show up in the report.
std::vector<std::string> ShownNames(CanvasLayer layer) {
    std::vector<std::string> names;
    for (Object* child : Canvas::Layer(layer).children()) {
        if (child->active() && child->Get<Widget>() && probe::IsVisible(*child))
            names.push_back(child->name.empty() ? "(unnamed)" : child->name);
    }
    return names;
}

// One run of the random player. It keeps a reference to the driver, which must outlive it, and
// nothing resets its counters, so each run needs an object of its own.
class Monkey {
public:
    Monkey(Driver& driver, const MonkeyOptions& options) : _driver(driver), _options(options), _random(options.seed) {}

    bool Run();

private:
    void PrepareSave();
    void Act();
    void TapSomething();
    void TapAnywhere();
    // Walks towards a thing of the map, an enemy, a chest, a stone or a neighbour, until something else happens.
    void WalkSomewhere();
    void DragSomewhere();
    void HoldSomething();
    void TypeSomething();
    void Erase();
    void Back();
    // Taps only what leads back, waits out what plays, and fails if the map never comes.
    void Leave();
    bool FreeOnTheMap() const;
    void SampleMemory();
    void CheckMemory() const;

    std::vector<Object*> Targets() const;
    Vec2 RandomPoint() { return {_random.Range(0.f, Screen().x), _random.Range(0.f, Screen().y)}; }
    static Vec2 Screen() { return input::ScreenSize(); }
    Vec2 Inside(Object& widget) {
        // Somewhere near the middle, where the widget surely is.
        const Rect box = probe::ScreenRect(widget);
        // At most a fifth of the size off the centre each way: a widget 100 wide that starts at 0
        // is touched between 30 and 70.
        return box.centre() + box.size() * Vec2(_random.Range(-0.2f, 0.2f), _random.Range(-0.2f, 0.2f));
    }
    // The list must not be empty, and the result refers into it, so the list has to live as long
    // as the result is used.
    template <class T>
    const T& Pick(const std::vector<T>& items) {
        return items[_random.Range(0, static_cast<int>(items.size()))];
    }
    // Run sets _began after the save is made and the game restarted, so the time the story player
    // takes is not charged to the run.
    double Elapsed() const { return _driver.SteppedSeconds() - _began; }
    std::string Where() const;

    Driver& _driver;
    const MonkeyOptions _options;
    Random _random;
    double _began = 0;
    // _since_free counts the actions since the team last stood free on the map; Run and Leave both
    // set it back to 0.
    int _actions = 0, _since_free = 0, _restarts = 0, _leavings = 0, _most_since_free = 0;
    std::map<std::string, int> _counts;
    std::set<std::string> _maps, _screens;
    std::set<std::string> _overflows;  // texts that overflow, missing glyphs and pictures: told, not failed on
    std::set<std::string> _left;       // where it had to look for the way out
    int _battles = 0;
    // What the last look found, kept so that a battle lasting many actions is counted once.
    bool _fighting = false;
    std::vector<std::pair<double, double>> _memory;  // game seconds, megabytes watched
    // Starting at 0, it lets the first sample be taken as soon as the warm-up is over.
    double _next_sample = 0;
};

// True when the time ran out and the memory check passed as well.
bool Monkey::Run() {
    try {
        PrepareSave();
        _driver.Restart();
        _began = _driver.SteppedSeconds();
        fmt::print("monkey: {} s of game time on the {} save, seed {}\n", _options.game_seconds, _options.save,
                   _options.seed);
        while (Elapsed() < _options.game_seconds) {
            if (application::Quitting()) {
                // As a player who quit by mistake starts again.
                ++_restarts;
                _driver.Restart();
                continue;
            }
            Act();
            _driver.Wait(_random.Value() < 0.2f ? _random.Range(1.f, 4.f) : _random.Range(0.05f, 0.6f));
            ++_actions;
            if (FreeOnTheMap()) {
                _since_free = 0;
            } else if (++_since_free > kActionsBeforeLeaving) {
                // Reached first on the 61st action in a row without the map. If Leave returns
                // because the game is quitting, the count stays, and after the restart the first
                // action that ends off the map leads here again.
                Leave();
            }
            // Taken after Leave has had its turn, so a stretch that it ended at 61 is recorded as
            // the 60 reached one action earlier.
            _most_since_free = std::max(_most_since_free, _since_free);
            for (std::string& fault : probe::Audit()) _overflows.insert(std::move(fault));
            for (const auto layer : {CanvasLayer::Screen, CanvasLayer::Dialogs, CanvasLayer::Popups}) {
                for (std::string& name : ShownNames(layer)) _screens.insert(std::move(name));
            }
            if (MapControl::Instance() && !MapControl::Instance()->_cur_map_index.empty())
                _maps.insert(MapControl::Instance()->_cur_map_index);
            // Only a change gets past the comparison: a battle's start adds 1 and its end adds 0.
            // The look comes once per action, so a battle that begins and ends between two looks
            // is not counted.
            if (const bool fighting = BattleControl::Instance()->InBattle();
                std::exchange(_fighting, fighting) != fighting)
                _battles += fighting;
            SampleMemory();
        }
        // Inside the try, so that growth is reported in the same way as any other failure.
        CheckMemory();
    } catch (const DriveFailure& failure) {
        fmt::print("monkey failed after {} actions, {:.0f} s of game time, {}: {}\n", _actions, Elapsed(), Where(),
                   failure.what());
        if (_driver.started()) _driver.Shot("monkey-failure");
        return false;
    }
    std::vector<std::string> counts;
    for (const auto& [what, count] : _counts) counts.push_back(fmt::format("{} {}", count, what));
    fmt::print("monkey: {} actions ({}), {} restarts, {} times led out, at most {} actions away from the map\n",
               _actions, fmt::join(counts, ", "), _restarts, _leavings, _most_since_free);
    for (const std::string& where : _left) fmt::print("looked for the way out {}\n", where);
    for (const std::string& fault : _overflows) fmt::print("shown badly: {}\n", fault);
    fmt::print("on the maps {}, in {} battles; {} screens and dialogs seen: {}\n", fmt::join(_maps, " "), _battles,
               _screens.size(), fmt::join(_screens, " "));
    if (!_memory.empty()) {
        std::vector<std::string> samples;
        // Thins the list out: 20 samples go by steps of 2 and print 10 numbers. The step is held
        // at 1 or more, as fewer than 8 samples would otherwise give 0 and the loop would not end.
        for (size_t i = 0; i < _memory.size(); i += std::max<size_t>(1, _memory.size() / 8))
            samples.push_back(fmt::format("{:.0f}", _memory[i].second));
        fmt::print("{} after the warm-up, sampled: {} ... {:.0f} MB at the end; resident set {:.0f} MB\n", kWatched,
                   fmt::join(samples, " "), _memory.back().second, ResidentMegabytes());
    }
    return true;
}

// Must run before the Restart in Run, which starts the game on what this leaves in the data
// folder.
void Monkey::PrepareSave() {
    const std::string& save = _options.save;
    if (save == "none") return;
    if (save == "early" || save == "late") {
        if (!RunPlaythrough(_driver, save == "early" ? kEarlyMap : kLateMap))
            throw DriveFailure("the story player could not make the {} save", save);
        // The late save also has every hero and full bags, so that the fullest screens are played.
        if (save == "late") {
            // The full save is made in a running game, which is then stepped once before Run
            // restarts it.
            _driver.Restart();
            MakeFullSave();
            _driver.Step();
        }
        return;
    }
    if (!fs::is_directory(save)) throw DriveFailure("'{}' is neither none, early, late nor a data folder", save);
    for (const auto& entry : fs::directory_iterator(save)) {
        // The copy is laid over the data folder: files of the same name are replaced and others
        // stay. A lock in the source is not carried over.
        if (entry.path().filename() == "lock") continue;
        fs::copy(entry.path(), fs::path(_driver.data_folder()) / entry.path().filename(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
}

void Monkey::Act() {
    struct Choice {
        const char* name;
        void (Monkey::*act)();
        int weight;
    };
    static constexpr Choice kChoices[] = {
        {"taps on buttons", &Monkey::TapSomething, 50},
        {"taps anywhere", &Monkey::TapAnywhere, 16},
        {"drags", &Monkey::DragSomewhere, 9},
        {"long presses", &Monkey::HoldSomething, 4},
        {"typings", &Monkey::TypeSomething, 8},
        {"erasures", &Monkey::Erase, 2},
        {"back keys", &Monkey::Back, 1},
        {"walks", &Monkey::WalkSomewhere, 10},
    };
    int total = 0;
    for (const Choice& choice : kChoices) total += choice.weight;
    int roll = _random.Range(0, total);
    for (const Choice& choice : kChoices) {
        // The weights add up to 100, so each reads as a percentage. A roll of 70 falls to 20 after
        // the buttons, to 4 after the taps anywhere and to -5 at the drags, which are chosen.
        if ((roll -= choice.weight) < 0) {
            // Counts what was chosen, not what came of it: a walk that falls back on a tap is
            // still told as a walk.
            ++_counts[choice.name];
            return (this->*choice.act)();
        }
    }
}

// The pointers are for use at once: stepping the game may destroy the objects, so each action and
// each round of Leave collects them anew.
std::vector<Object*> Monkey::Targets() const {
    std::vector<Object*> found, reachable;
    CollectTargets(Canvas::Get().object(), found);
    std::ranges::copy_if(found, std::back_inserter(reachable), [](Object* o) { return Reachable(*o); });
    return reachable;
}

void Monkey::TapSomething() {
    const auto targets = Targets();
    if (targets.empty()) return TapAnywhere();
    _driver.Tap(Inside(*Pick(targets)));
}

void Monkey::TapAnywhere() {
    _driver.Tap(RandomPoint());
}

void Monkey::WalkSomewhere() {
    if (!FreeOnTheMap() || !MapControl::Instance()->_map_define || !MapControl::Instance()->_main_hero)
        return TapAnywhere();
    std::vector<Object*> things;
    for (Object* thing : MapControl::Instance()->_map_define->object().children()) {
        if (thing->active()) things.push_back(thing);
    }
    if (things.empty()) return TapAnywhere();
    // The walk steps the game, in which the goal may go away, so it is held by a Ref that the loop
    // tests before every tap.
    const Ref<Object> goal = Pick(things);
    for (int taps = 0; taps < 20 && goal && FreeOnTheMap(); ++taps) {
        const auto way = MapWays().Find(HeroPosition(), goal->WorldPosition(), 0.6f);
        if (way.empty()) return;
        // Aims at most four points past the start of the way, since a far point may lie off the
        // screen; the way is found again from the new position before the next tap.
        const Vec2 point = Camera::Main()->WorldToScreen(way[std::min<size_t>(way.size() - 1, 4)]);
        // A widget over that point would take the tap instead of the ground, so the walk ends
        // here.
        if (probe::HitTest(point)) return;
        _driver.Tap(point);
        _driver.Wait(0.3f);
    }
}

void Monkey::DragSomewhere() {
    const auto targets = Targets();
    const Vec2 from = !targets.empty() && _random.Value() < 0.6f ? Inside(*Pick(targets)) : RandomPoint();
    _driver.Press(from);
    if (_random.Value() < 0.5f) _driver.Wait(_random.Range(0.05f, 0.4f));
    // Half of the drags go straight up or down by up to 400, the way a list is scrolled.
    const Vec2 to = _random.Value() < 0.5f ? RandomPoint() : from + Vec2(0, _random.Range(-400.f, 400.f));
    // Keeps the finger on the screen: on one 720 high, a drag from 700 down by 400 would end at
    // 1100 and is held at 719.
    _driver.MoveTo(glm::clamp(to, Vec2(0), Screen() - 1.f), _random.Range(0.05f, 0.8f));
    _driver.Release();
}

void Monkey::HoldSomething() {
    const auto targets = Targets();
    _driver.Press(targets.empty() ? RandomPoint() : Inside(*Pick(targets)));
    _driver.Wait(_random.Range(0.3f, 1.5f));
    _driver.Release();
}

// A field that already has the focus is typed into as it is; otherwise a reachable one is tapped
// first. The text is sent without checking that the tap gave it the focus.
void Monkey::TypeSomething() {
    if (!InputField::Focused()) {
        std::vector<Object*> fields;
        for (InputField* field : Canvas::Get().object().GetAllBelow<InputField>()) {
            if (Reachable(field->object())) fields.push_back(&field->object());
        }
        if (fields.empty()) return TapSomething();
        _driver.Tap(Inside(*Pick(fields)));
    }
    std::string text = kTexts[_random.Range(0, static_cast<int>(std::size(kTexts)))];
    if (_random.Value() < 0.1f) text = std::string(_random.Range(50, 400), 'x');
    _driver.Type(text);
    // Without Enter the field can keep the focus, so a later typing or erasure may land in the
    // same text.
    if (_random.Value() < 0.3f) {
        input::Post({.kind = Kind::Key, .key = input::Event::Key::Enter});
        _driver.Step();
    }
}

// Each key gets a frame of its own, and is sent whether or not a field has the focus.
void Monkey::Erase() {
    for (int count = _random.Range(1, 8); count > 0; --count) {
        input::Post({.kind = Kind::Key, .key = input::Event::Key::Backspace});
        _driver.Step();
    }
}

void Monkey::Back() {
    _driver.PressBack();
}

// The title is asked about first, so nothing further is touched before the game has got that far.
// An open dialog or popup counts as not free, even with the team standing on the map behind it.
bool Monkey::FreeOnTheMap() const {
    if (!TitleControl::Instance() || TitleControl::Instance()->_showing_title || !IsScreenClear()) return false;
    if (TalkManager::Instance()->IsTalking() || BattleControl::Instance()->InBattle()) return false;
    if (AnyShown(CanvasLayer::Dialogs) || AnyShown(CanvasLayer::Popups)) return false;
    return MapControl::Instance() && !MapControl::Instance()->_map_heros.empty();
}

void Monkey::Leave() {
    ++_leavings;
    _left.insert(Where());
    const double began = _driver.SteppedSeconds();
    for (int tries = 0; tries < kActionsToLeave; ++tries) {
        if (FreeOnTheMap()) {
            _since_free = 0;
            return;
        }
        // A tapped confirmation may have quit the game; Run sees the same flag and restarts it.
        if (application::Quitting()) return;
        const bool waiting = BattleControl::Instance()->InBattle() || !IsScreenClear();
        if (waiting && _driver.SteppedSeconds() - began < kMostLeavingSeconds) {
            _driver.Wait(2);
            // Takes back the loop's count, so waiting costs no try. At 2 s a round that allows
            // about 120 rounds from the start of Leave; after that a battle or a covered screen
            // uses up tries like the rest.
            --tries;
            continue;
        }
        std::vector<Object*> ways_out, talk;
        for (Object* target : Targets()) {
            if (target->name == "talk_panel" || target->name == "title") talk.push_back(target);
            for (const char* end : kWaysOut) {
                // A name such as "shop_close" matches two endings and goes in twice, which does
                // not matter as only the last entry is used.
                if (target->name.ends_with(end)) ways_out.push_back(target);
            }
        }
        // An open talk or the title goes before any way out, since a tap on it is what moves the
        // game on.
        if (!talk.empty()) {
            _driver.Tap(Inside(*talk.front()));
        } else if (!ways_out.empty()) {
            // The one in front first, as a player would.
            _driver.Tap(Inside(*ways_out.back()));
        } else {
            TapSomething();
        }
        _driver.Wait(0.6f);
    }
    // The last try is followed by no test in the loop, so its tap is judged here.
    if (FreeOnTheMap() || application::Quitting()) return;
    throw DriveFailure("a screen cannot be left");
}

// Also called for a failure that comes before the game is up, hence the null tests on every
// control. The parts read like "on map 0_4; in a battle".
std::string Monkey::Where() const {
    if (!_driver.started() || !TitleControl::Instance()) return "before the game began";
    std::vector<std::string> parts;
    if (TitleControl::Instance()->_showing_title) parts.emplace_back("on the title");
    if (MapControl::Instance()) parts.push_back("on map " + MapControl::Instance()->_cur_map_index);
    if (BattleControl::Instance() && BattleControl::Instance()->InBattle()) parts.emplace_back("in a battle");
    if (TalkManager::Instance() && TalkManager::Instance()->IsTalking()) parts.emplace_back("in a talk");
    for (const auto layer : {CanvasLayer::Screen, CanvasLayer::Dialogs, CanvasLayer::Popups}) {
        if (const auto names = ShownNames(layer); !names.empty())
            parts.push_back(fmt::format("{}", fmt::join(names, ", ")));
    }
    return Join(parts, "; ");
}

void Monkey::SampleMemory() {
    const double warm_up = std::max(kLeastWarmUpSeconds, kWarmUpShare * _options.game_seconds);
    if (Elapsed() < warm_up || Elapsed() < _next_sample) return;
    _memory.emplace_back(Elapsed(), WatchedMegabytes());
    // Counted from this sample rather than from a fixed grid, so a long stay in Leave makes one
    // gap and no burst of samples after it.
    _next_sample = Elapsed() + kSampleSeconds;
}

void Monkey::CheckMemory() const {
    // Below 6 samples a third would be a single one, so the run passes unjudged. That includes a
    // run of 60 s, of which 30 s are warm-up.
    if (_memory.size() < 6) return;
    const auto third = static_cast<std::ptrdiff_t>(_memory.size() / 3);
    const auto second = &std::pair<double, double>::second;
    // The highest of the first third is set against the lowest of the last, so a passing peak does
    // not fail the run. With 9 samples and an early peak of 200 MB, all of the last three must be
    // above 248 MB; with a peak of 400 MB, above 460 MB.
    const double early = std::ranges::max_element(_memory.begin(), _memory.begin() + third, {}, second)->second;
    const double late = std::ranges::min_element(_memory.end() - third, _memory.end(), {}, second)->second;
    if (late > early + std::max(kMostGrowthMegabytes, kMostGrowthShare * early))
        throw DriveFailure("the {} grew from {:.0f} MB to {:.0f} MB", kWatched, early, late);
}

}  // namespace

bool RunMonkey(Driver& driver, const MonkeyOptions& options) {
    return Monkey(driver, options).Run();
}
