/*
 * Puts a player's talks with NPCs within reach of a test, on a running game filled with sample
 * records. Stand places an NPC from those records on the map, Touch begins its talk, and ReadTalk
 * taps through to the end and hands back what was said. SetUp has to run first, since Stand looks
 * up what it loaded.
 */
#pragma once

#include <gmock/gmock.h>

#include <map>

#include "platform/content/content.h"
#include "platform/text/text.h"
#include "platform/ui/probe.h"
#include "platform/ui/widgets/label.h"
#include "story/talk_manager.h"
#include "support/game_test.h"
#include "units/char_control.h"
#include "world/map/map_control.h"
#include "world/npcs/map_event.h"
#include "world/npcs/npc_action_control.h"

// The game in English, with the lines, NPCs and scene of samples/story.yaml at hand.
class StoryTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        text::SetLanguage(Language::English);
        content::Read("samples/story.yaml", [this](const content::Node& root) {
            _lines = root.Get<ChatList>("lines");
            _scene = root.Get<UnitActionList>("scene");
            for (const auto& [name, node] : root["npcs"].Fields()) _npcs[name] = node.As<NpcRecord>();
        });
    }

    static TalkManager& talk() { return *TalkManager::Instance(); }
    static MapControl& map() { return *MapControl::Instance(); }

    // The Ref comes back empty if the NPC destroys itself within the two steps, as when the story
    // has no place for it. An unknown name throws.
    Ref<NPCActionControl> Stand(const std::string& name) {
        Object& place = map()._map_thing_p->AddChild(name);
        place.position = {2, 0, 2};
        const Ref<NPCActionControl> npc = &place.Add<NPCActionControl>(_npcs.at(name));
        Step(2);
        return npc;
    }

    // Taps through the talk that is open, and any that follows at once. Gives "speaker: line" for each tap.
    std::vector<std::string> ReadTalk() {
        std::vector<std::string> read;
        // Waiting 0.6 s outlasts the half second in which a new talk ignores taps; the cap of 20
        // stops a talk that never closes.
        for (RunFor(0.6f); talk().IsTalking() && read.size() < 20; RunFor(0.6f)) {
            Object& panel = *scene::Root().Find("talk_panel");
            EXPECT_TRUE(probe::IsVisible(panel));
            EXPECT_THAT(probe::Audit(), testing::IsEmpty());
            const auto labels = panel.GetAllBelow<Label>();
            read.push_back(labels[0]->text() + ": " + labels[1]->text());
            talk().OnClickNext();
        }
        return read;
    }

    // The NPC may be gone on return, so callers keep a Ref.
    std::vector<std::string> Touch(NPCActionControl& npc) {
        talk().ShowNpcTalk(npc, false);
        return ReadTalk();
    }

    ChatList _lines;
    UnitActionList _scene;
    std::map<std::string, NpcRecord> _npcs;
};
