#pragma once

#include "core/singleton.h"
#include "story/map_buff_data.h"

class MapBuffControl;

// The blessings and curses in force, at most one of each kind, with their icons on the map screen.
class MapBuffManager : public Singleton<MapBuffManager> {
public:
    MapBuffManager() { inst = this; }

    // Adds it, or lengthens one that stands. False when that would pass the longest time allowed.
    bool AddMapBuff(eMapBuffType type, int level, float duration);
    bool AddBuff(eMapBuffType type, int level, float duration) { return AddMapBuff(type, level, duration); }
    // To each that has less than `limit_duration` left.
    void AddBuffTime(float duration, float limit_duration);
    void RemoveBuff(eMapBuffType type);
    void RemoveAllBuff();

    bool HasBuff(eMapBuffType type) const { return Find(type) != nullptr; }
    // 0 for one that is not in force.
    int GetBuffLevel(eMapBuffType type) const;
    float GetBuffValue(eMapBuffType type) const;

    void OnClickOpenDetailDlg();
    void OnClickCloseDetailDlg();

private:
    void OnCreate() override;
    MapBuffControl* Find(eMapBuffType type) const;
    void ResetBuffPosition();

    std::vector<Ref<MapBuffControl>> _buff_list;
    Ref<Object> _map_buff_parent, _map_buff_detail_dlg, _map_buff_detail_parent;
};
