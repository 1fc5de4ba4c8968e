/*
 * Builds the whole game scene under one root object in two phases. First the managers are created
 * in a fixed order, each on its own child object; then the Connect functions tie them together
 * with callbacks and signals. The split matters because the wiring reaches across the systems in
 * both directions, so it can run only when both ends exist. A separate function asks for the
 * starting content ahead of time, so that files are already on their way when the managers read
 * them.
 */
#include "app/game_scene.h"

#include "app/account_wiring.h"
#include "app/battle_wiring.h"
#include "app/checkin_wiring.h"
#include "app/cloud_sync_wiring.h"
#include "app/cloud_wiring.h"
#include "app/daily_wiring.h"
#include "app/dock_wiring.h"
#include "app/even_ice_wiring.h"
#include "app/forge_wiring.h"
#include "app/hero_screen_wiring.h"
#include "app/loot_wiring.h"
#include "app/material_wiring.h"
#include "app/mode_wiring.h"
#include "app/offer_wiring.h"
#include "app/options_wiring.h"
#include "app/pay_wiring.h"
#include "app/promo_wiring.h"
#include "app/realname_wiring.h"
#include "app/refine_wiring.h"
#include "app/save_notices.h"
#include "app/shops_wiring.h"
#include "app/story_wiring.h"
#include "app/tavern_wiring.h"
#include "app/tiles_wiring.h"
#include "app/world_wiring.h"
#include "combat/battle_control.h"
#include "combat/states/jie_jie_manager.h"
#include "core/data_control.h"
#include "core/dlg_all.h"
#include "core/game_time_manager.h"
#include "core/global_things.h"
#include "core/offline_manager.h"
#include "core/sound_manager.h"
#include "core/test_bed.h"
#include "core/utils.h"
#include "crafting/alchemy/lian_jin_dlg.h"
#include "crafting/book/tulu_dlg.h"
#include "crafting/forge/forge_dlg.h"
#include "crafting/forge/gem_forge_dlg.h"
#include "crafting/forge/jin_jie_dlg.h"
#include "crafting/forge/xi_lian_dlg.h"
#include "crafting/offering/add_pang_tong_dlg.h"
#include "crafting/offering/add_tian_xin_dlg.h"
#include "crafting/offering/add_zhou_yu_dlg.h"
#include "crafting/refine/forge_tilian_dlg.h"
#include "crafting/soul/lian_hun_dlg.h"
#include "crafting/yinyang/yin_yang_combine_dlg.h"
#include "items/equipment/equipment_define.h"
#include "items/storage/equipment_bag.h"
#include "items/storage/material_bag.h"
#include "items/storage/soul_bag.h"
#include "online/account/account_manager.h"
#include "online/checkin/check_in_call.h"
#include "online/checkin/pay_check.h"
#include "online/cloud/cloud_sync.h"
#include "online/frame/cloud_save.h"
#include "online/options/option_control.h"
#include "online/params/www_online.h"
#include "online/promo/more_game_controller.h"
#include "online/realname/buy_forbid.h"
#include "online/realname/chen_mi_ui.h"
#include "online/realname/chenmi.h"
#include "online/realname/real_name_requests.h"
#include "online/realname/shiming.h"
#include "online/review/review_dlg.h"
#include "online/server_time/faq_dlg.h"
#include "shop/daily/daily_chest_dlg.h"
#include "shop/daily/daily_chest_new.h"
#include "shop/daily/daily_qian_dao.h"
#include "shop/daily/day_enemy_control.h"
#include "shop/daily/time_reward_dlg.h"
#include "shop/pay/pay_flow.h"
#include "shop/pay/plugin_manager.h"
#include "shop/pay/sandbox/pay_sandbox.h"
#include "shop/redeem/dui_huan_control.h"
#include "shop/reward/global_get_reward_dlg.h"
#include "shop/shops/mist_shop_dlg.h"
#include "shop/shops/pedlar_dlg.h"
#include "shop/shops/shop_diamond_dlg.h"
#include "shop/shops/shop_dlg.h"
#include "shop/shops/ye_shui_jing_shop_dlg.h"
#include "shop/store/buy_diamond_dlg.h"
#include "shop/yue_ka_manager.h"
#include "story/even_ice_map_manager.h"
#include "story/even_ice_reward_manager.h"
#include "story/game_progress_manager.h"
#include "story/heaven_map_manager.h"
#include "story/lian_hun_jj.h"
#include "story/map_buff_manager.h"
#include "story/mode_reset_dlgs.h"
#include "story/mu_zhuang_dlg.h"
#include "story/offline_xian_ren_zhang.h"
#include "story/talk_manager.h"
#include "story/title_control.h"
#include "ui/heroes/battle_screen.h"
#include "ui/heroes/screen/hero_info_control.h"
#include "ui/heroes/screen/single_gift_show_dlg.h"
#include "ui/heroes/skills/qian_neng_dlg.h"
#include "ui/heroes/skills/single_skill_bonus_dlg.h"
#include "ui/heroes/skills/single_skill_show_dlg.h"
#include "ui/heroes/skills/skill_chain_setting_dlg.h"
#include "ui/heroes/tavern/hire_hero_dlg.h"
#include "ui/heroes/team/team_setting_control.h"
#include "ui/inventory/bags/bag_control.h"
#include "ui/inventory/bags/equip_mat_bag_control.h"
#include "ui/inventory/bags/mo_hun_bag_control.h"
#include "ui/inventory/chooser/choose_equipment_dlg.h"
#include "ui/inventory/chooser/choose_equipment_tilian_dlg.h"
#include "ui/inventory/chooser/choose_hero_dlg.h"
#include "ui/inventory/docks/equip_dock_dlg.h"
#include "ui/inventory/equipment/single_item_show_control.h"
#include "ui/inventory/equipment/suit_dlg.h"
#include "ui/inventory/global_show_get_item_tip.h"
#include "ui/inventory/materials/item_manager.h"
#include "ui/inventory/materials/single_mat_show.h"
#include "ui/inventory/souls/choose_mo_hun_dlg.h"
#include "ui/inventory/souls/single_mo_hun_show.h"
#include "ui/inventory/tiles/bag_item_control.h"
#include "units/unit_surroundings.h"
#include "world/avatar/joy_stick_control.h"
#include "world/drops/map_drops.h"
#include "world/map/map_control.h"
#include "world/map/map_run_generater.h"
#include "world/minimap/mini_map.h"
#include "world/minimap/transport_dlg.h"

namespace {

// Each on an object of its own that is never switched off. They are created, and start, in this order.
template <class... Managers>
void AddManagers(Object& root) {
    (root.AddChild("manager").Add<Managers>(), ...);
}

}  // namespace

// Changes when content is loaded, not what is loaded. The prefetch object is returned, so the
// caller decides how long it lives. When a manager starts reading a new file early on, adding it
// here at the matching place saves waiting for it.
content::Prefetch PrefetchStartContent() {
    // In about the order in which they are read; a file left off is only read later, in its turn.
    return content::Prefetch({"global_things.yaml",
                              "text",
                              "items/equipment",
                              "game.yaml",
                              "heroes",
                              "models/village.yaml",
                              "backdrops.yaml",
                              "pictures",
                              "evenice.yaml",
                              "enemies",
                              "heaven.yaml",
                              "lianhun.yaml",
                              "story/training.yaml",
                              "diamond_store.yaml",
                              "daily",
                              "models/heroes.yaml",
                              "models/rigs.yaml",
                              "models/gear.yaml",
                              "story/title.yaml",
                              "particles/weather.yaml",
                              "models/props.yaml",
                              "particles/ambient.yaml"});
}

// To add a manager, place it after those its start-up relies on and before those that rely on it,
// then do any cross-connection in a Connect function at the end. A manager must not count on its
// callbacks during its own creation, as the wiring has not run yet: UnitSurroundings, for example,
// gets in_battle and enemy_count from ConnectBattle, long after it is created.
void BuildGameScene(Object& root) {
    AddManagers<TestBed, GlobalThings, Utils, SoundManager>(root);
    AddManagers<EquipmentDefineAll, EquipmentBag, MaterialBag, SoulBag>(root);
    AddManagers<UnitSurroundings, DataControl>(root);
    // MapControl is a meeting point for the wiring: its signals drive the periodic upload, the
    // daily buttons and enemy, the cauldron and the eternal night, whose managers are created
    // further down.
    AddManagers<MapControl, TalkManager, MapRunGenerater, JoyStickControl, MapDrops, MiniMap, TransportDlg>(root);
    AddManagers<MapBuffManager, JieJieManager, BattleControl, BattleScreen>(root);
    // TileActions is the go-between for tiles and dialogs. It is created here with empty hands;
    // ConnectDocks and ConnectForge later attach the storehouse and the forge, which come below.
    AddManagers<DlgAll, TileActions, BagControl, EquipMatBagControl, MoHunBagControl, GlobalShowGetItemTip>(root);
    AddManagers<EquipDockDlg>(root);
    AddManagers<SingleItemShowControl, ChooseEquipmentDlg, SuitDlg, ShowSuitDlg>(root);
    // Placed between the managers on purpose of order: the managers above are created before the
    // tile templates are registered, and those below can already use them. Moving a manager across
    // this line changes which side it is on.
    RegisterTileTemplates();
    AddManagers<SingleMoHunShow, ChooseMoHunDlg>(root);
    AddManagers<HeroInfoControl, TeamSettingControl, SingleGiftShowDlg>(root);
    AddManagers<SingleSkillShowDlg, SingleSkillBonusDlg, SkillChainSettingDlg, QianNengDlg>(root);
    AddManagers<ItemManager, SingleMatShow>(root);
    AddManagers<HireHeroDlg, ChooseHeroDlg>(root);
    AddManagers<LianJinDlg, LianHunDlg>(root);
    AddManagers<EvenIceMapManager, EvenIceRewardManager, HeavenMapManager, LianHunJJ>(root);
    AddManagers<TuLuRewardManager, TuLuDlg, ForgeTiLianDlg, ChooseEquipmentTiLianDlg, ChooseEquipmentLvupDlg>(root);
    AddManagers<GameProgressManager, TitleControl, MoreGameController>(root);
    AddManagers<OfflineXianRenZhang, MuZhuangDlg, MuZhuangTZDlg, FireLandResetDlg, MineResetDlg, FuBenDlg>(root);
    // OfflineManager is the clock that the daily systems and the cloud save are hooked to. It is
    // created before both, so its refresh callbacks are still to be filled when it starts.
    AddManagers<OfflineManager, GameTimeManager, SaveNotices>(root);
    AddManagers<CloudSave, FAQDlg, CloudSync>(root);
    AddManagers<YinYangCombineDlg, AddTianXinDlg, AddZhouYuDlg, AddPangTongDlg>(root);
    AddManagers<ForgeDlg, ForgeAdvDlg, JinJieDlg, XiLianDlg, GemForgeDlg>(root);
    AddManagers<WWWOnline, ReviewDlg, OptionControl>(root);
    AddManagers<Chenmi, ChenMiUI, BuyForbidTip, RealNameRequests, Shiming>(root);
    AddManagers<CheckInCall, PayCheck>(root);
    // A call of its own makes no difference to the result. The managers in one call are created
    // from left to right and the calls run from top to bottom, so lists may be split or joined
    // freely while the overall order stays the same.
    AddManagers<AccountManager>(root);
    AddManagers<PayFlow, PaySandbox, PluginManager, YueKaManager, BuyDiamondDlg, DuiHuanControl>(root);
    AddManagers<GlobalGetRewardDlg, GlobalGetMoHunDlg>(root);
    AddManagers<DailyQianDao, DailyChestNew, DailyChestDlg, DayEnemyControl, TimeRewardDlg>(root);
    AddManagers<ShopDlg, ShopDiamondDlg, YeShuiJingShopDlg, ShopEIDlg, MistShopDlg, MistShopSingleItemDlg>(root);
    // The wiring starts here, with the managers in place, because it dereferences their Instance()
    // pointers. Some of it copies values instead of looking them up later: ConnectAccount takes
    // the check-in's _tip_update_dlg as it stands now, so CheckInCall must have set it by this
    // point.
    ConnectAccount();
    // Needs the battle HUD and the battle UI to exist, and the heroes to be in DataControl's list
    // already, since it walks that list once to connect their displays.
    ConnectBattle();
    ConnectCheckIn();
    // Copies the title's notice label pointer into the cloud save, so a label replaced after this
    // call would not be picked up.
    ConnectCloud();
    ConnectCloudSync();
    // Subscribes to the dialogue's facility signal, as ConnectForge does below. The two handle
    // different facilities, so for that signal their order does not matter.
    ConnectDaily();
    ConnectDocks();
    ConnectEvenIce();
    ConnectForge();
    ConnectHeroScreen();
    ConnectLoot();
    ConnectMaterials();
    ConnectModes();
    ConnectOffer();
    ConnectOptions();
    ConnectPay();
    ConnectRealName();
    ConnectPromo();
    ConnectRefine();
    ConnectShops();
    ConnectStory();
    ConnectTavern();
    ConnectTiles();
    ConnectWorld();
}
