# The engine and the game are compiled eight source files to a unit: most of a file's compile time is spent on the
# inline code of the headers it shares with its neighbours, which a unit compiles once. That halves a clean build.
# A file whose own names (in its unnamed namespace, or its macros) meet those of a neighbour stands alone: list it
# here. -DVELLMOOR_UNITY=OFF compiles every file alone.
option(VELLMOOR_UNITY "Compile the engine and the game in units of several source files" ON)
set_target_properties(platform game PROPERTIES UNITY_BUILD ${VELLMOOR_UNITY} UNITY_BUILD_BATCH_SIZE 8)
set(alone_sources
    src/combat/damage/char_control_damage.cpp
    src/combat/damage/final_damage.cpp
    src/combat/director/entering.cpp
    src/crafting/forge/forge_dlg.cpp
    src/crafting/forge/gem_forge_dlg.cpp
    src/crafting/forge/jin_jie_dlg.cpp
    src/crafting/forge/xi_lian_dlg.cpp
    src/crafting/offering/add_tian_xin_dlg.cpp
    src/crafting/offering/add_zhou_yu_dlg.cpp
    src/crafting/tiles/lianjin_mat.cpp
    src/crafting/yinyang/yin_yang_combine_dlg.cpp
    src/items/equipment/gem.cpp
    src/items/equipment/suit.cpp
    src/items/item_base.cpp
    src/items/souls/mo_hun.cpp
    src/items/souls/mo_hun_kinds.cpp
    src/online/account/account_manager.cpp
    src/online/cloud/cloud_sync.cpp
    src/online/options/option_screen.cpp
    src/online/records/day_info_record.cpp
    src/online/records/user_info_record.cpp
    src/platform/render/image.cpp
    src/platform/render/model/mesh.cpp
    src/platform/render/model/model_data.cpp
    src/platform/system/engine.cpp
    src/platform/ui/text/text_block.cpp
    src/shop/daily/daily_chest_dlg.cpp
    src/shop/daily/daily_chest_new.cpp
    src/shop/reward/global_get_reward_dlg.cpp
    src/shop/reward/reward_item_control.cpp
    src/shop/shops/mist_shop_dlg.cpp
    src/shop/store/store_goods.cpp
    src/story/heaven_map_manager.cpp
    src/ui/heroes/screen/hero_info_actions.cpp
    src/ui/heroes/screen/hero_info_stats.cpp
    src/ui/heroes/skills/single_skill_show_dlg.cpp
    src/ui/inventory/chooser/choose_equipment_dlg.cpp
    src/ui/inventory/chooser/choose_equipment_tilian_dlg.cpp
    src/ui/inventory/souls/choose_mo_hun_dlg.cpp
    src/ui/inventory/tiles/bag_item_control.cpp
    src/ui/inventory/tiles/mo_hun_item_control.cpp
    src/units/stats/suit_effects.cpp
    src/world/map/map_control_travel.cpp
)
list(TRANSFORM alone_sources PREPEND ${PROJECT_SOURCE_DIR}/)
set_source_files_properties(${alone_sources} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
