/*
 * Reads an NPC and its quest from content. Keys read with `Optional` or with a fallback may be
 * left out; a quest's `key` and the NPC's model have neither.
 */
#include "core/data_control.h"
#include "platform/content/content.h"
#include "story/story_names.h"
#include "world/npcs/npc_action_control.h"

QuestInfo QuestInfo::Read(const content::Node& node) {
    // The values fill the struct by position, so they must keep the order of its fields.
    return {node.Get<std::string>("key"), node.Get("auto", false), node.Get("before", ChatList()),
            node.Get("done", ChatList()), node.Get("action", StoryAction()).name};
}

std::optional<int> QuestInfo::Stage() const {
    // An empty result keeps "no quest" apart from stage 0, which is an open quest.
    if (_quest_condition.empty()) return std::nullopt;
    return DataControl::GetQuestState(_quest_condition);
}

NpcRecord NpcRecord::Read(const content::Node& node) {
    NpcRecord npc;
    // A `prop` key makes it a thing and names its model; without one it is a figure, and its model
    // comes from `model`.
    npc._is_figure = !node.Find("prop");
    npc._model = node.Get<std::string>(npc._is_figure ? "model" : "prop");
    node.Optional("radius", npc._radius);
    node.Optional("name", npc._npc_name);
    node.Optional("portal", npc._hud_port);
    node.Optional("summoning_altar", npc._is_summoning_altar);
    node.Optional("watches", npc._always_look_player);
    if (const auto sign = node.Find("sign")) npc._map_sign = Picture(sign->As<std::string>());

    node.Optional("talk", npc._chat_infos);
    node.Optional("talk_after", npc._chat_after_infos);
    node.Optional("quest", npc._quest);
    npc._send_msg = node.Get("action", StoryAction()).name;
    node.Optional("related", npc._relative_ids);
    node.Optional("once", npc._use_once);
    node.Optional("leaves", npc._destroy_npc);
    node.Optional("leaves_after_battle", npc._after_destroy_npc);

    node.Optional("until_hero", npc._destroy_if_hero_unlocked);
    node.Optional("needs_flag", npc._npc_unlock_key);
    node.Optional("until_flag", npc._npc_unlock_key_remove);
    node.Optional("until_quest", npc._only_quest0);
    node.Optional("needs_kill", npc._enemy_killed_show);
    node.Optional("keep", npc._donot_destroy);
    return npc;
}
