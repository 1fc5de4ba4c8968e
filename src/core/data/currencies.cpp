/*
 * Changes the player's currency amounts and writes the new value to the store at once. An add
 * first checks that the result would not fall below zero, and a refusal leaves both the amount and
 * the store alone. Gold and diamonds have their own setters, which also emit a signal; the lesser
 * counters share Add, driven by a table of keys, starting amounts, caps, tips and sounds.
 */
#include "core/data/currencies.h"

#include <algorithm>
#include <limits>

#include "core/sound_manager.h"
#include "core/utils.h"
#include "platform/base/numbers.h"
#include "platform/text/text.h"

// One row of the table: the member that holds the amount, its store key, and how Add treats it. An
// empty shortage_tip makes a refusal silent.
struct Currencies::Counter {
    int Currencies::*field;
    std::string_view key;
    int initial = 0;
    int cap = std::numeric_limits<int>::max();
    std::string_view shortage_tip = {};
    bool clinks = false;
};

namespace {

bool Covers(int amount, int count) {
    // The sum is taken in 64 bits so that two large ints cannot overflow. Spending exactly what is
    // there passes: 10 and -10 give 0.
    return int64_t{amount} + count >= 0;
}

int CappedSum(int amount, int count, int cap = std::numeric_limits<int>::max()) {
    // The cap cuts a gain short without failing it: 199'999'990 runes plus 50 end at 200'000'000.
    return std::min(Saturate(int64_t{amount} + count), cap);
}

bool Refuse(std::string_view tip) {
    if (!tip.empty()) Utils::ShowTip(text::Get(tip));
    return false;
}

void PlayChange(double count, const char* gain, const char* loss, float delay = 0) {
    if (count != 0) SoundManager::Instance()->PlaySound(count > 0 ? gain : loss, delay);
}

}  // namespace

// The table is built inside a member function because it takes pointers to private fields. It is
// built once and not changed afterwards, so references into it stay valid.
const std::vector<Currencies::Counter>& Currencies::Counters() {
    constexpr int kRuneCap = 200'000'000;
    constexpr int kStoneCap = 2'000'000'000;
    static const std::vector<Counter> counters = {
        {&Currencies::_artifact_piece, "artifact_piece", 0, 2'000'000'000, "tip_no_artifact_piece", true},
        {.field = &Currencies::_skill_scroll, .key = "skill_scroll", .shortage_tip = "tip_no_skill_scroll"},
        {&Currencies::_stone_red, "stone_red", 10, kStoneCap},
        {&Currencies::_stone_green, "stone_green", 10, kStoneCap},
        {&Currencies::_stone_blue, "stone_blue", 10, kStoneCap},
        {&Currencies::_stone_yellow, "stone_yellow", 10, kStoneCap},
        {&Currencies::_stone_black, "stone_black", 10, kStoneCap},
        {&Currencies::_rune_red, "rune_red", 0, kRuneCap},
        {&Currencies::_rune_green, "rune_green", 0, kRuneCap},
        {&Currencies::_rune_blue, "rune_blue", 0, kRuneCap},
        {&Currencies::_rune_purple, "rune_purple", 0, kRuneCap},
        {&Currencies::_runestone, "runestone", 0, 1'000'000'000, "tip_no_runestone", true},
    };
    return counters;
}

void Currencies::LoadCurrencies(int starting_diamonds) {
    _gold = ReadDouble("gold", 1);
    _gold_changed.Emit(_gold);
    _diamond = ReadInt("diamond", starting_diamonds);
    _diamond_changed.Emit(_diamond);
    // These counters have no signal, so nothing is announced for them here.
    for (const Counter& counter : Counters()) this->*counter.field = ReadInt(counter.key, counter.initial);
}

bool Currencies::AddGold(double count, float delay) {
    // Put this way round, a count that is not a number is refused too.
    if (!(_gold + count >= 0)) return Refuse("tip_no_gold");
    // SetGold stores the amount before it emits, and the sound follows. A count of 0 is still
    // stored and emitted, but makes no sound.
    SetGold(_gold + count);
    PlayChange(count, "GoldGet", "GoldLost", delay);
    return true;
}

void Currencies::SetGold(double count) {
    _gold = count;
    WriteDouble("gold", _gold);
    _gold_changed.Emit(_gold);
}

bool Currencies::AddDiamond(int count) {
    if (!Covers(_diamond, count)) return Refuse("tip_no_diamond");
    PlayChange(count, "DiamondGet", "DiamondLost");
    if (count > 0) Utils::ShowTip(text::Format("tip_getdiamond", count));
    SetDiamond(CappedSum(_diamond, count));
    return true;
}

void Currencies::SetDiamond(int count) {
    _diamond = count;
    WriteInt("diamond", _diamond);
    _diamond_changed.Emit(_diamond);
}

bool Currencies::AddRune(eSkillUpgradeNeedRune type, int count, bool just_check) {
    // Indexed by the enum's value, so the order must be red, blue, green, purple. The table in
    // Counters has green before blue.
    static constexpr int Currencies::*kByColour[] = {&Currencies::_rune_red, &Currencies::_rune_blue,
                                                     &Currencies::_rune_green, &Currencies::_rune_purple};
    // With no rune counter to change, a count of zero or more succeeds and a negative one fails.
    if (type == eSkillUpgradeNeedRune::None || !IsMember(type)) return count >= 0;
    const auto field = kByColour[ToInt(type)];
    // A check touches neither the amount nor the store.
    return just_check ? Covers(this->*field, count) : Add(field, count);
}

bool Currencies::Add(int Currencies::*field, int count) {
    // The result is used without a test for the end, so a field passed to Add must have a row in
    // Counters.
    const Counter& counter = *std::ranges::find(Counters(), field, &Counter::field);
    int& amount = this->*field;
    if (!Covers(amount, count)) return Refuse(counter.shortage_tip);
    amount = CappedSum(amount, count, counter.cap);
    if (counter.clinks) PlayChange(count, "getgold", "interface_coin_change");
    WriteInt(counter.key, amount);
    return true;
}
