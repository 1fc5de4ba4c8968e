#pragma once

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "core/data_control.h"
#include "core/utils.h"
#include "support/game_test.h"
#include "units/char_control.h"

// The game with its roster at hand, and every tip shown since the test began.
class HeroTest : public GameTest {
protected:
    HeroTest() {
        Utils::TipShown().Connect(*this, [this](const std::string& tip) { _tips.push_back(tip); });
    }

    static DataControl& data() { return *DataControl::Instance(); }
    static CharControl& hero(int index = 0) { return *data()._heros.at(index); }
    std::string last_tip() const { return _tips.empty() ? "" : _tips.back(); }

    std::vector<std::string> _tips;
};
