#pragma once

#include <vector>

#include "core/singleton.h"
#include "platform/ui/view.h"

class ButtonState;
class CharControl;
class Label;
class ModelView;
class SkillItemControl;

// The tavern behind the summoning altar: every hero with a price, one at a time, hired for gold or for diamonds. A
// hero bought with diamonds brings a bundle of experience books. It is built when it first opens.
class HireHeroDlg : public Singleton<HireHeroDlg> {
public:
    static constexpr int kDiamonds = 0, kGold = 1;  // `CharState::_buy_type`
    static constexpr int kHighestHireLevel = 35;

    // The unhired first, each group by index. With nobody for hire it only says so.
    void ShowUp();
    // Nothing for an index outside the list.
    void ShowHero(int index);
    void OnClickShowHeroLeft() { ShowHero(_cur_hero_index - 1); }
    void OnClickShowHeroRight() { ShowHero(_cur_hero_index + 1); }
    // Refused with its tip, and nothing changed, when the price cannot be paid or the books would find no room.
    void OnClickHire();
    void OnClickClose();

    static int ExpBookCount(int price) { return price < 1000 ? 50 : 80; }

    std::vector<Ref<CharControl>> _hero_list;
    int _cur_hero_index = 0;

private:
    void Build();
    View Figure();
    View Offer();
    void ShowPrice(const CharControl& hero);
    void ShowSkills(const CharControl& hero);
    void ShowModel(const CharControl& hero);
    void OnClickHero3D();

    Ref<Object> _dlg, _left_btn, _right_btn, _hero_3d_p;
    std::vector<Ref<SkillItemControl>> _skill_objs;
    Ref<Label> _lb_hero_name, _lb_hero_class, _lb_hero_desc, _lb_page;
    Ref<Object> _price_part_gold, _price_part_diamond, _already_hired, _buy_btn, _exp_book;
    Ref<Label> _lb_price_gold, _lb_price_diamond, _exp_book_count, _lb_hire;
    Ref<ButtonState> _buy_state;
    Ref<ModelView> _showcase;
};
