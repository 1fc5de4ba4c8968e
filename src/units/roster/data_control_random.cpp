/*
 * Keeps the seeds and positions of MyRandom's streams in the level records of the first two
 * heroes, so that a stream can go on from its last saved position after a reload. CheckRE settles
 * one seed and one position for each stream from the hired keepers and hands them to MyRandom. The
 * SaveR functions write a new position to both keepers, and ResetRE replaces a seed. A hero not
 * yet hired is passed over.
 */
#include "core/data_control.h"
#include "items/my_random.h"
#include "platform/base/random.h"
#include "units/char_control.h"

namespace {

constexpr int kKeepers = 2;  // the heroes whose records keep the streams
constexpr int kLowestSeed = 99;

struct StreamRecord {
    int CharState::*seed;
    int CharState::*position;
    void (*set_position)(int);
};

// Entry i belongs to stream i + 1 in MyRandom::SetSeed, so the order of the entries matters.
constexpr StreamRecord kStreams[MyRandom::kStreamCount] = {
    {&CharState::_re0, &CharState::_rei, MyRandom::SetRei},
    {&CharState::_re1, &CharState::_rfi, MyRandom::SetRfi},
    {&CharState::_re2, &CharState::_ryi, MyRandom::SetRyi},
    {&CharState::_re3, &CharState::_rmi, MyRandom::SetRmi},
};

int NewSeed() {
    return Random::Shared().Range(101, 3000);
}

// When both keepers hold a value, a coin decides.
void Consider(int& chosen, int stored) {
    if (chosen <= 0 || Random::Shared().Value() < 0.5f) chosen = stored;
}

// Visits the hired ones among the first `count` heroes.
void ForHired(DataControl& store, size_t count, const std::function<void(int hero, CharState&)>& visit) {
    for (size_t hero = 0; hero < std::min(count, store._heros.size()); ++hero) {
        CharState& state = store._heros[hero]->_charState;
        if (state._unlocked) visit(hero, state);
    }
}

void SavePosition(DataControl& store, int CharState::*field, int position) {
    ForHired(store, kKeepers, [&](int hero, CharState& state) {
        state.*field = position;
        store.SaveHeroState(hero, true);
    });
}

}  // namespace

void DataControl::CheckRE() {
    int seeds[MyRandom::kStreamCount] = {};
    int positions[MyRandom::kStreamCount] = {};
    ForHired(*this, kKeepers, [&](int hero, CharState& state) {
        for (int i = 0; i < MyRandom::kStreamCount; ++i) {
            // With 150 at the first keeper and 0 at the second, the second takes on 150. With 0 at
            // the first, the first gets a new seed, and a coin then decides between that and the
            // second's own.
            int& seed = state.*kStreams[i].seed;
            if (seed > 0) {
                Consider(seeds[i], seed);
            } else if (seeds[i] > 0) {
                seed = seeds[i];
            } else {
                seed = seeds[i] = NewSeed();
                SaveHeroState(hero, true);
            }
        }
        for (int i = 0; i < MyRandom::kStreamCount; ++i) {
            // A position of 0 or beyond the table counts as none; when neither keeper has one, the
            // stream starts at 0.
            const int position = state.*kStreams[i].position;
            if (position > 0 && position < MyRandom::kTableSize) Consider(positions[i], position);
        }
    });

    for (int i = 0; i < MyRandom::kStreamCount; ++i) {
        // With no keeper hired the seeds are still 0, and each stream gets kLowestSeed.
        MyRandom::SetSeed(i + 1, std::max(kLowestSeed, seeds[i]));
        kStreams[i].set_position(positions[i]);
    }
}

void DataControl::ResetRE(int re_index, int seed) {
    if (seed == -1) seed = NewSeed();
    // All hired heroes get the seed, not just the keepers. An index out of range changes no seed
    // but still saves them.
    ForHired(*this, _heros.size(), [&](int hero, CharState& state) {
        if (re_index >= 0 && re_index < MyRandom::kStreamCount) {
            state.*kStreams[re_index].seed = seed;
            MyRandom::SetSeed(re_index + 1, seed);
        }
        SaveHeroState(hero, true);
    });
}

void DataControl::SaveREI(int position) {
    SavePosition(*this, &CharState::_rei, position);
}

void DataControl::SaveRFI(int position) {
    SavePosition(*this, &CharState::_rfi, position);
}

void DataControl::SaveRYI(int position) {
    SavePosition(*this, &CharState::_ryi, position);
}

void DataControl::SaveRMI(int position) {
    SavePosition(*this, &CharState::_rmi, position);
}
