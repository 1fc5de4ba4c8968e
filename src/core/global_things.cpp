/*
 * Fills the shared registry when it is created: looks from a content file, and parent objects for
 * huds, dialogs and map drops. After that it only hands out drawing depths for damage numbers,
 * with a countdown in OnFrame that brings the depth back to its start.
 */
#include "core/global_things.h"

#include "platform/content/content.h"
#include "platform/ui/canvas.h"
#include "platform/ui/view.h"

namespace {

using G = GlobalThings;

// Each table row pairs a field of the content file with the member that receives it, so another
// single picture needs just a row here and its member.
void ReadLooks(const content::Node& root, GlobalThings& things) {
    static constexpr std::pair<const char*, Picture G::*> kPictures[] = {
        {"icon_gold", &G::_icon_gold},
        {"icon_diamond", &G::_icon_diamond},
        {"icon_yeshuijing", &G::_icon_yeshuijing},
        {"icon_yijieyuntie", &G::_icon_yijieyuntie},
        {"btn_rect_disable", &G::_btn_rect_disable},
        {"btn_rect_red", &G::_btn_rect_red},
        {"btn_rect_green", &G::_btn_rect_green},
        {"btn_rect_blue", &G::_btn_rect_blue},
        {"tex_lock", &G::_tex_lock},
        {"tex_unlock", &G::_tex_unlock},
        {"hero_empty", &G::_hero_empty},
        {"general_bg_frame", &G::_general_bg_frame},
        {"general_bg_no_frame", &G::_general_bg_no_frame},
        {"gem_empty", &G::_gem_empty},
        {"gem_open", &G::_gem_open},
    };
    for (const auto& [field, picture] : kPictures) things.*picture = Picture(root.Get<std::string>(field));

    const auto pictures = [&](const char* field, size_t at_least) {
        const auto paths = root.Get<std::vector<std::string>>(field);
        // Lists that are too short fail while loading instead of at a later lookup by index. A
        // minimum of 0 accepts a list of any length.
        if (paths.size() < at_least) root[field].Fail(fmt::format("needs {} pictures", at_least));
        return std::vector<Picture>(paths.begin(), paths.end());
    };
    things._equip_part_icons = pictures("equip_part_icons", 11);
    things._equip_attr_icons = pictures("equip_attr_icons", 2);
    things._tab_map_texes = pictures("tab_map_texes", 0);
    things._quest_chest_icons = pictures("quest_chest_icons", 5);
    things._hunzhu_signs = pictures("hunzhu_signs", 2);

    things._rune_colors = root.Get<std::vector<Color>>("rune_colors");
    things._mohun_attr_colors = root.Get<std::vector<Color>>("mohun_attr_colors");
    things._xianrenzhang_mat = root.Get<std::vector<Color>>("xianrenzhang_mat");
}

}  // namespace

void GlobalThings::OnCreate() {
    content::Read("global_things.yaml", [this](const content::Node& root) { ReadLooks(root, *this); });

    Object& huds = Canvas::Layer(CanvasLayer::WorldHuds);
    _hud_p = &Stack().Name("map_huds").Cover().Build(huds);
    _battle_hud_p = &Stack().Name("battle_huds").Cover().Build(huds);
    _dlg_root = &Canvas::Layer(CanvasLayer::Dialogs);
    _map_drop_things_p = &object().AddChild("map_drops");
}

void GlobalThings::OnFrame() {
    // Once the countdown has run out there is nothing to reset, so idle frames stop here.
    if (_cur_depth_cd <= 0) return;
    _cur_depth_cd -= timing::Delta();
    if (_cur_depth_cd <= 0) _cur_depth = kFirstDepth;
}

int GlobalThings::TakeDamageDepth() {
    // Each number restarts the 0.3 seconds, so a steady stream keeps alternating and only a pause
    // returns to the first depth.
    _cur_depth_cd = 0.3f;
    // Returns the current depth and stores the other: 10, 11, 10, 11.
    return std::exchange(_cur_depth, _cur_depth == kFirstDepth ? kFirstDepth + 1 : kFirstDepth);
}
