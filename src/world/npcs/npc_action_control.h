#pragma once

#include <optional>

#include "platform/base/color.h"
#include "platform/base/signal.h"
#include "platform/scene/object.h"
#include "story/chat_info.h"

class PlayerControl;
class UnitHudInfoControl;

// An NPC's quest. Its stage is stored under `_quest_condition`: 0 open, 1 done, more once rewarded.
struct QuestInfo {
    std::string _quest_condition;
    bool _auto_complete = false;
    ChatList _talks_pre, _talks_done;
    std::string _action;

    static QuestInfo Read(const content::Node& node);
    // Nothing when there is no quest.
    std::optional<int> Stage() const;
};

// What a designer sets for an NPC (docs/story.md).
struct NpcRecord {
    std::string _model;
    bool _is_figure = true;  // a person, who turns to talk, rather than a thing
    float _radius = 0.14f;
    Phrase _npc_name;
    bool _hud_port = false;  // it has a portal's label
    bool _is_summoning_altar = false;
    bool _always_look_player = false;
    Picture _map_sign;  // on the minimap, in place of the usual sign

    ChatList _chat_infos, _chat_after_infos;
    QuestInfo _quest;
    std::string _send_msg;
    // The map's loader turns these into `_relative_obj`.
    std::vector<std::string> _relative_ids;
    bool _use_once = false, _destroy_npc = false, _after_destroy_npc = false;

    // When it is there. An empty key sets no condition.
    int _destroy_if_hero_unlocked = -1;
    std::string _npc_unlock_key, _npc_unlock_key_remove, _only_quest0, _enemy_killed_show;
    bool _donot_destroy = false;  // it is only switched off when it must go

    static NpcRecord Read(const content::Node& node);
};

// Someone or something on the map that talks, or acts, when the team touches it.
class NPCActionControl : public Component, public NpcRecord {
public:
    explicit NPCActionControl(NpcRecord record) : NpcRecord(std::move(record)) {}

    // True when the story has no place for it now, and it went.
    bool CheckDestroy();
    // Goes out of sight, his name with him, though he stays until he is removed.
    void StepAway();
    void SetHudNameColor(Color color);
    // Turns towards whoever touched it.
    void ShowTalking(Vec3 target);
    // It stays in sight, but is spent.
    void RemoveColliderAndDestroy();

    std::vector<Ref<Object>> _relative_obj;  // the first is the enemy group of its story battle
    Ref<UnitHudInfoControl> _hud;
    Ref<Object> _hud_point;

    Signal<> _spent;             // for the minimap
    Signal<bool> _busy_talking;  // for a soldier at his drill

private:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    bool Belongs() const;
    void MakeLabel();
    void MarkBosses();

    Ref<PlayerControl> _pc;
    Vec3 _orig_look_at{0};
    bool _talking = false;
};
