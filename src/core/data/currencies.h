#pragma once

#include "core/data/player_store.h"
#include "platform/base/named_enum.h"
#include "platform/base/signal.h"

NAMED_ENUM(eSkillUpgradeNeedRune, None = -1, eRuneRed = 0, eRuneBlue = 1, eRuneGreen = 2, eRunePurple = 3);

// Gold, diamonds and the lesser counters. A negative count spends; spending more than there is changes nothing and
// returns false.
class Currencies : protected PlayerStore {
public:
    // The new amount, after every change and once at the load.
    Signal<double> _gold_changed;
    Signal<int> _diamond_changed;

    // `delay` holds back the sound.
    bool AddGold(double count, float delay = 0);
    double GetGold() const { return _gold; }
    void SetGold(double count);
    bool AddDiamond(int count);
    int GetDiamond() const { return _diamond; }
    void SetDiamond(int count);

    // A developer's grants.
    void AddGold_1w() { AddGold(20'000'000); }
    void AddDiamond_1w() { AddDiamond(580'000); }

    bool AddArtifactPiece(int count) { return Add(&Currencies::_artifact_piece, count); }
    int GetArtifactPieceCount() const { return _artifact_piece; }
    bool AddSkillScroll(int count) { return Add(&Currencies::_skill_scroll, count); }
    int GetSkillScrollCount() const { return _skill_scroll; }
    bool AddRuneStone(int count) { return Add(&Currencies::_runestone, count); }
    bool AddRune(eSkillUpgradeNeedRune type, int count, bool just_check);
    bool AddStoneRed(int count) { return Add(&Currencies::_stone_red, count); }
    int GetStoneRed() const { return _stone_red; }
    bool AddStoneGreen(int count) { return Add(&Currencies::_stone_green, count); }
    int GetStoneGreen() const { return _stone_green; }
    bool AddStoneBlue(int count) { return Add(&Currencies::_stone_blue, count); }
    int GetStoneBlue() const { return _stone_blue; }
    bool AddStoneYellow(int count) { return Add(&Currencies::_stone_yellow, count); }
    int GetStoneYellow() const { return _stone_yellow; }
    bool AddStoneBlack(int count) { return Add(&Currencies::_stone_black, count); }
    int GetStoneBlack() const { return _stone_black; }

    // Materials are stacks in their own bag: there is no general count of them to keep.
    static void AddMaterial(int /*mat_count*/) {}
    static int GetMaterial() { return 0; }

protected:
    void LoadCurrencies(int starting_diamonds);

private:
    struct Counter;
    static const std::vector<Counter>& Counters();
    bool Add(int Currencies::*field, int count);

    double _gold = 0;
    int _diamond = 0;
    int _artifact_piece = 0, _skill_scroll = 0, _runestone = 0;
    int _rune_red = 0, _rune_green = 0, _rune_blue = 0, _rune_purple = 0;
    int _stone_red = 0, _stone_green = 0, _stone_blue = 0, _stone_yellow = 0, _stone_black = 0;
};
