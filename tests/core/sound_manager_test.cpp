/*
 * Plays effects, footsteps and music through SoundManager and checks what reaches the audio layer.
 * The fixture notes the channel and path of each clip as it is played, so a dropped or replaced
 * sound shows up as a missing entry. The tests of effects and footsteps first run past the silence
 * at the start.
 */
#include "core/sound_manager.h"

#include <gmock/gmock.h>

#include "core/data_control.h"
#include "core/utils.h"
#include "platform/audio/audio.h"
#include "support/game_test.h"

namespace {

using testing::ElementsAre;
using testing::SizeIs;

struct Sound : GameTest {
    Sound() {
        audio::Played().Connect(*this, [this](int channel, std::string_view path) {
            channels.push_back(channel);
            heard.emplace_back(path);
        });
    }
    static SoundManager& sound() { return *SoundManager::Instance(); }

    std::vector<int> channels;
    std::vector<std::string> heard;
};

TEST_F(Sound, EffectsAreDroppedAtTheStartAndWhileSoundIsOff) {
    timing::SetScale(2);
    // Five seconds of game time, but the silence at the start goes by real time and is not over
    // until about three.
    RunFor(2.5f);
    sound().PlaySound("Forge");
    sound().PlayWalk();
    RunFor(0.6f);
    DataControl::SetSoundOn(false);
    sound().PlaySound("tip");
    DataControl::SetSoundOn(true);
    sound().PlaySound("no such sound");
    // Heard, so neither the call dropped while sound was off nor the missing clip stands in its
    // way.
    sound().PlaySound("tip");
    EXPECT_THAT(heard, ElementsAre("sounds/tip"));
}

TEST_F(Sound, ANamePlaysOnceInABurstWhichOnlyNewNamesProlong) {
    RunFor(3.1f);
    for (const char* name : {"tip", "Forge", "tip", "tip"}) {
        sound().PlaySound(name);
        RunFor(0.06f);
    }
    // Of the last two calls one is dropped. If repeats prolonged the burst too, both would be.
    EXPECT_THAT(heard, ElementsAre("sounds/tip", "sounds/Forge", "sounds/tip"));
}

// Nor do the recent names hide a name of another case.
TEST_F(Sound, AMissingClipTakesNoChannel) {
    RunFor(3.1f);
    // The clip is DropItem: the name in the wrong case finds nothing, and does not make the right
    // one count as a repeat.
    for (const char* name : {"NoSuch", "dropitem", "NoSuch", "DropItem", "tip", "tip"}) sound().PlaySound(name);
    RunFor(0.2f);
    sound().PlaySound("tip");
    EXPECT_THAT(heard, ElementsAre("sounds/DropItem", "sounds/tip", "sounds/tip"));
    EXPECT_THAT(channels, ElementsAre(1, 2, 3));
}

TEST_F(Sound, EffectsTakeTheChannelsInTurnAndReplaceOneThatStillWaits) {
    RunFor(3.1f);
    sound().PlaySound("Forge", 2);
    sound().PlaySound("Dodge", 0.1f);
    EXPECT_THAT(heard, ElementsAre());
    for (int i = 0; i < 6; ++i) {
        RunFor(0.2f);
        sound().PlaySound("tip");
    }
    RunFor(2);
    // Forge waits on channel 1 and Dodge on 2. The sixth tip comes round to 1 after 1.2 s and
    // replaces Forge, which is never heard.
    EXPECT_THAT(channels, ElementsAre(2, 3, 4, 5, 6, 7, 1));
}

TEST_F(Sound, FootstepsNeedAFreeChannelAndStayOffTheTitle) {
    RunFor(3.1f);
    for (int i = 0; i < 5; ++i) sound().PlayWalk();
    // Footsteps have two channels, so three of the five calls are dropped.
    EXPECT_THAT(heard, SizeIs(2));
    RunFor(0.4f);
    sound().PlayWalk();
    Utils::Instance()->_showing_title = [] { return true; };
    sound().PlayWalk();
    EXPECT_THAT(heard, SizeIs(3));
}

TEST_F(Sound, StoppedFootstepsFreeTheirChannels) {
    RunFor(3.1f);
    for (int i = 0; i < 3; ++i) sound().PlayWalk();
    EXPECT_THAT(heard, SizeIs(2));
    sound().StopWalk();
    sound().PlayWalk();
    EXPECT_THAT(heard, SizeIs(3));
}

TEST_F(Sound, ATuneChosenWhileMusicIsOffPlaysWhenItIsBack) {
    sound().PlayBackGround("Map0");
    sound().PlayBackGround("no such tune");
    EXPECT_EQ(audio::Music(), "sounds/background/Map0");
    DataControl::SetMusicOn(false);
    sound().PlayBackGround("Map1");
    EXPECT_EQ(audio::Music(), "");
    sound().ResumeBackGround();
    // The choice made in silence was kept, so Map1 starts and not the earlier Map0.
    EXPECT_EQ(audio::Music(), "sounds/background/Map1");
}

}  // namespace
