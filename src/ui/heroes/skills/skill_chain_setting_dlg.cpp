/*
 * Lets the player edit working copies of a hero's three skill orders. ShowUp copies the skills,
 * the orders and the two switches out of the hero, and the edits change those copies and redraw
 * through Refresh. OnClickConfirm alone writes them back, so closing the dialog drops the changes.
 * An order is a list of indexes into _skills. The selected tab decides which order a tap changes,
 * so the tabs, their pages and the table in EditingChain must all follow the order of the Tab
 * enum.
 */
#include "ui/heroes/skills/skill_chain_setting_dlg.h"

#include "core/utils.h"
#include "platform/text/text.h"
#include "ui/heroes/skills/skill_look.h"
#include "ui/heroes/skills/text_tab_control.h"
#include "ui/theme/theme.h"
#include "units/char_control.h"
#include "units/skills/skill_data.h"

namespace {

View EntryRow(const char* name, bool in_chain, std::vector<Ref<SkillItemSettingControl>>& entries) {
    std::vector<View> views;
    // The controls are appended to `entries` from left to right, so an index in that list is also
    // the place in the row.
    for (int i = 0; i < SkillChainSettingDlg::kPlaces; ++i)
        views.push_back(View::Of<SkillItemSettingControl>(in_chain).Name(fmt::format("{}_{}", name, i)).Bind(entries));
    return theme::Well().Add(Row(views).Gap(theme::kSmallGap).Justify(Align::Centre));
}

// A tick box whose mark the dialog shows, since an edit ticks it too.
View Switch(std::string name, Words words, Action click, std::vector<Ref<Object>>& marks) {
    const View tick = Stack(Icon(Picture("Theme/Tick"), 48).Tint(theme::kPaper)).Background(Picture("Theme/Lacquer"));
    return theme::Line(Stack(tick.Cover().Bind(marks)).Background(Picture("Theme/Card")).Size(64),
                       theme::Body(std::move(words)))
        .Name(std::move(name))
        .Height(88)
        .AlignSelf(Align::Start)
        .OnClick(std::move(click));
}

}  // namespace

void SkillItemSettingControl::OnCreate() {
    // The minus sign has no click of its own. The whole column is the target, and OnClicked
    // decides from _in_chain whether a tap adds or removes.
    const View remove = Stack(Icon(Picture("Theme/Minus"), 32))
                            .Background(Picture("Theme/Disc"), theme::kLacquer)
                            .Size(48)
                            .Anchor(kTopRight)
                            .Offset(12, 12);
    Column(skill_look::Tile(_icon, _icon_frame).Size(136).Add(remove.Bind(_delete_sign)),
           theme::Caption().FontSize(30).TextAlign(Align::Centre).Size(290, 76).Bind(_name),
           skill_look::Tag().Bind(_inframe).Bind(_inframe_desc))
        .AlignItems(Align::Centre)
        .OnClick([this] { OnClicked(); })
        .BuildInto(object());
}

void SkillItemSettingControl::Setup(std::shared_ptr<SkillData> skill, int index, int action_pos) {
    _skill = std::move(skill);
    _index = index;
    _action_pos = action_pos;
    // `skill` has been moved from by now, so the rest must read _skill.
    _delete_sign->SetActive(_skill && _in_chain);
    _name->SetText(_skill ? _skill->GetName() : "");
    if (_skill) {
        skill_look::ShowType(*_skill, *_icon_frame, *_inframe, *_inframe_desc);
        skill_look::ShowIcon(*_skill, *_icon);
        return;
    }
    // The same control is filled again and again, so an empty place has to undo what a skill left
    // there. ShowIcon turns the icon back on when a skill returns.
    _icon->object().SetActive(false);
    _inframe_desc->SetText(text::Get("ui_empty"));
    _icon_frame->SetColor(skill_look::kGrey);
    _inframe->SetColor(skill_look::kGrey);
    _inframe_desc->SetColor(skill_look::kGrey);
}

void SkillItemSettingControl::OnClicked() {
    if (_in_chain) {
        SkillChainSettingDlg::Instance()->OnClickRemoveItem(_index, _action_pos);
    } else {
        SkillChainSettingDlg::Instance()->OnClickAddItem(_index);
    }
}

void SkillChainSettingDlg::OnCreate() {
    const auto tab = [this](const char* name, const char* title) {
        return View::Of<TextTabControl>(Words(title)).Name(name).Bind(_tab_chains);
    };
    std::vector<Ref<Object>> pages;
    const auto page = [&pages](const View& places, const View& note) {
        return Column(places, note).Gap(theme::kSmallGap).Bind(pages);
    };
    const View boss = Switch(
        "chain_use_boss", "ui_chain_use_boss", [this] { OnClickEnableBossTarget(); }, _enable_bosstarget_inside);
    const View single = Switch(
        "chain_use_single", "ui_chain_use_single", [this] { OnClickEnableSingleTarget(); },
        _enable_singletarget_inside);
    theme::Dialog(
        "chain", "ui_chain_title", [this] { OnClickClose(); },
        theme::Lines(
            EntryRow("chain_skill", false, _hero_skills),
            theme::Line(tab("chain_normal", "ui_chain_normal"), tab("chain_boss", "ui_chain_boss"),
                        tab("chain_single", "ui_chain_single"), Spacer(),
                        theme::IconButton("chain_help", Picture("Theme/Help"), [this] { OnClickShowHelp(); })),
            page(EntryRow("normal_place", true, _chain_skills), theme::Caption("ui_chain_hint").Height(88)),
            page(EntryRow("boss_place", true, _chain_boss_skills), boss),
            page(EntryRow("single_place", true, _chain_single_skills), single),
            theme::Buttons(theme::QuietButton("chain_default", "ui_chain_default", [this] { OnClickBackToDefault(); }),
                           theme::Button("chain_confirm", "ui_chain_confirm", [this] { OnClickConfirm(); }))))
        .Bind(_dlg)
        .Build(Canvas::Layer(CanvasLayer::Popups));
    // The local `pages` is filled by the bindings, so the pairing has to wait until Build is done.
    // Tab i shows page i: normal, boss, single.
    for (size_t i = 0; i < pages.size(); ++i) _tab_chains[i]->_relative_obj = pages[i];

    theme::Dialog(
        "chain_rules", "ui_chain_title", [this] { OnClickCloseHelp(); }, theme::Paragraph("ui_chain_help"))
        .Bind(_tip_dlg)
        .Build(Canvas::Layer(CanvasLayer::Popups));
}

void SkillChainSettingDlg::ShowUp(CharControl* hero) {
    _hero = hero;
    if (!hero) return;
    Utils::PopupDialog(*_dlg);
    // _hero and _skills must be set before the calls to Usable below, which checks indexes against
    // _skills and falls back on the hero's default order.
    _skills = hero->GetSkillList();
    for (int i = 0; i < std::ssize(_hero_skills); ++i) {
        // A hero with 4 skills fills the first 4 entries and hides the other 2. Skills beyond
        // kPlaces get no entry.
        _hero_skills[i]->object().SetActive(i < std::ssize(_skills));
        if (i < std::ssize(_skills)) _hero_skills[i]->Setup(_skills[i], i, i);
    }
    _actions = Usable(hero->GetActionPriority());
    _actions_single = Usable(hero->GetActionSinglePriority());
    _actions_boss = Usable(hero->GetActionBossPriority());
    _enable_singletarget = hero->GetActionSinglePriorityEnable();
    _enable_bosstarget = hero->GetActionBossPriorityEnable();
    Refresh();
    // Selecting a tab here shows its page, hides the other two and gives EditingChain an order to
    // work on, whichever tab was open last time.
    _tab_chains[kNormal]->OnClicked();
}

// A damaged save may name skills that the hero does not have.
std::vector<int> SkillChainSettingDlg::Usable(std::vector<int> chain) const {
    // With 4 skills, {0, 7, 2, -1} becomes {0, 2}. An order with nothing left, such as {9}, is
    // replaced by the hero's default one, and so is an order that was empty from the start.
    std::erase_if(chain, [this](int index) { return index < 0 || index >= std::ssize(_skills); });
    return chain.empty() ? _hero->_action_prioritys : chain;
}

void SkillChainSettingDlg::Refresh() {
    ShowChain(_actions, _chain_skills);
    ShowChain(_actions_single, _chain_single_skills);
    ShowChain(_actions_boss, _chain_boss_skills);
    for (Object* mark : _enable_singletarget_inside) mark->SetActive(_enable_singletarget);
    for (Object* mark : _enable_bosstarget_inside) mark->SetActive(_enable_bosstarget);
}

void SkillChainSettingDlg::ShowChain(const std::vector<int>& chain, const Entries& places) const {
    for (int pos = 0; pos < std::ssize(places); ++pos) {
        // For the order {2, 0}, place 0 shows skill 2, place 1 shows skill 0 and the other places
        // are emptied. Each control keeps both numbers, because a skill may stand in an order more
        // than once and only the position tells which one to remove.
        if (pos < std::ssize(chain) && chain[pos] < std::ssize(_skills)) {
            places[pos]->Setup(_skills.at(chain[pos]), chain[pos], pos);
        } else {
            places[pos]->Setup(nullptr, -1, -1);
        }
    }
}

int SkillChainSettingDlg::EditingTabIndex() const {
    for (int i = 0; i < std::ssize(_tab_chains); ++i)
        if (_tab_chains[i]->IsSelected()) return i;
    return -1;
}

std::vector<int>* SkillChainSettingDlg::EditingChain() {
    // Indexed by Tab, with boss before single; the members are declared the other way round. The
    // pointer leads to the working copy itself, so callers change it in place.
    std::vector<int>* const chains[] = {&_actions, &_actions_boss, &_actions_single};
    const int tab = EditingTabIndex();
    return tab < 0 ? nullptr : chains[tab];
}

// Whoever edits a special chain means it to be used.
void SkillChainSettingDlg::OnChainEdited() {
    if (EditingTabIndex() == kBoss) _enable_bosstarget = true;
    if (EditingTabIndex() == kSingle) _enable_singletarget = true;
    Refresh();
}

void SkillChainSettingDlg::OnClickAddItem(int index) {
    std::vector<int>* chain = EditingChain();
    // A full order ignores the tap. There is no test for duplicates, so a skill can be added
    // repeatedly.
    if (index < 0 || !chain || std::ssize(*chain) >= kPlaces) return;
    chain->push_back(index);
    OnChainEdited();
}

void SkillChainSettingDlg::OnClickRemoveItem(int index, int pos) {
    std::vector<int>* chain = EditingChain();
    // An empty place carries -1 for both numbers and is turned away here.
    if (index < 0 || pos < 0 || !chain || pos >= std::ssize(*chain)) return;
    // An order keeps at least one skill, so removal can't empty it.
    if (chain->size() == 1) return Utils::ShowTip(text::Get("tip_one_skill_left"));
    // The later skills move up: removing position 1 from {3, 1, 2} leaves {3, 2}. The redraw then
    // gives the places their new positions.
    chain->erase(chain->begin() + pos);
    OnChainEdited();
}

void SkillChainSettingDlg::OnClickEnableBossTarget() {
    // The switch changes just the flag, so an order that is turned off keeps its skills.
    _enable_bosstarget = !_enable_bosstarget;
    Refresh();
}

void SkillChainSettingDlg::OnClickEnableSingleTarget() {
    _enable_singletarget = !_enable_singletarget;
    Refresh();
}

void SkillChainSettingDlg::OnClickBackToDefault() {
    // Only the order on the open tab is reset. This redraws without OnChainEdited, so it does not
    // tick the boss or single switch.
    if (std::vector<int>* chain = EditingChain(); chain && _hero) *chain = _hero->_action_prioritys;
    Refresh();
}

void SkillChainSettingDlg::OnClickConfirm() {
    // All three orders go to the hero, also those whose switch is off, and each switch stands
    // before its own order in the arguments.
    if (_hero)
        _hero->SetActionPriority(_actions, _enable_singletarget, _actions_single, _enable_bosstarget, _actions_boss);
    OnClickClose();
}

void SkillChainSettingDlg::OnClickShowHelp() {
    Utils::PopupDialog(*_tip_dlg);
}
