#pragma once

#include <vector>

#include "world/things/hand_get_item_tip.h"

class Model;

// XianRenZhang: a cactus. YongYe: of the eternal night.
class XianRenZhangControl : public Component {
public:
    // Thorns that are ripe already keep their kind.
    void SetGrown(bool is_grown, bool is_yongye);
    bool IsYongYe() const { return _is_yongye; }
    // ShouGe: shows the harvest. It counts as grown until its field is next refreshed.
    void ShouGe(int amount, float delay);

    Ref<Model> _chengshu_obj;  // the ripe thorns

private:
    void OnCreate() override;
    Routine ShouGeAsyc(float delay);

    bool _is_grown = false, _is_yongye = false;
};

// A field of nine cacti, a cell across. What has grown, and what it yields, it asks through `MapLinks`.
class ShowHandGetHud : public Component, public HandGettable {
public:
    // The fields from this index on are those of the eternal night.
    static constexpr int kFirstYongYe = 3, kFields = 5;

    explicit ShowHandGetHud(int field_index) : _field_index(field_index), _is_yongye(field_index >= kFirstYongYe) {}

    void Refresh();
    void OnClickHandGet() override;

    const int _field_index;
    const bool _is_yongye;
    std::vector<Ref<XianRenZhangControl>> _xianrenzhang_list;
    Ref<HandGetItemTip> _hud;

private:
    static constexpr float kRefreshSeconds = 10;

    void OnCreate() override;
    void OnStart() override { Refresh(); }
    void OnFixedStep() override;
    XianRenZhangControl& Plant(int nth) const;
    bool CheckRoomFor(int ripe) const;

    float _refresh_cd = kRefreshSeconds;
};
