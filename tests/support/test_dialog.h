#pragma once

#include <string>

#include "platform/ui/view.h"

class Label;
class ProgressBar;

// A dialog that uses every part of the theme, and a HUD whose buttons open it.
//
// To tap: open_heroes, open_bag, open_options, test_dialog_close, tab_heroes, tab_bag, tab_options, hero_0 to hero_3,
// level_up, item_0 to item_255 (to drag onto slot_0 to slot_5), name, password, remember and volume.
class TestDialog : public Component {
public:
    explicit TestDialog(std::string model) : _model(std::move(model)) {}

    void Open(int tab);

private:
    void OnCreate() override;
    View Hud();
    View HeroPage();
    View BagPage();
    View OptionsPage();
    void Pack(const Object& item, const Object* surface);

    std::string _model;
    Ref<Object> _dialog;
    Ref<ProgressBar> _experience;
    Ref<Label> _hero_name, _packed, _volume;
    int _packed_count = 0;
};
