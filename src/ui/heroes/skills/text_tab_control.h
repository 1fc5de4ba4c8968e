#pragma once

#include "platform/ui/view.h"

class Label;
class Sprite;

// A plain tab. Tapping one deselects the others under its parent.
class TextTabControl : public Component {
public:
    explicit TextTabControl(Words title) : _words(std::move(title)) {}

    void OnClicked();
    void SetSelected(bool is_sel);
    bool IsSelected() const { return _is_sel; }

    Ref<Label> _title;
    Ref<Sprite> _bg;
    Ref<Object> _relative_obj;  // shown while it is selected

private:
    void OnCreate() override;

    Words _words;
    Ref<Object> _rim;
    bool _is_sel = false;
};
