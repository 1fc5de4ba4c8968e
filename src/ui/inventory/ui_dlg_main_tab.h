#pragma once

#include <string>

#include "platform/base/color.h"
#include "platform/render/picture.h"
#include "platform/scene/object.h"

class Label;
class Sprite;

// A tab of the main dialog: an icon and a title over an underline.
class UIDlgMainTab : public Component {
public:
    UIDlgMainTab(std::string title_key, Picture icon) : _title_key(std::move(title_key)), _picture(std::move(icon)) {}

    void OnClicked();
    // Selecting it deselects its siblings.
    void SetSelected(bool is_sel);

    Ref<Object> _relative_content;
    bool _default = false;  // selected at start
    bool _is_diamond_tab = false;
    Color _sel_color = Color::Hex(0xffbc00);
    Color _desel_color = Color::Hex(0xb4b4b4);

private:
    void OnCreate() override;
    void OnStart() override;
    void Tint(Color color);

    std::string _title_key;
    Picture _picture;
    Ref<Label> _title;
    Ref<Sprite> _icon, _line;
};
