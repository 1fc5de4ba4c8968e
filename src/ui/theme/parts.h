#pragma once

#include "platform/base/signal.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/sprite.h"

// The components on the theme's widgets. `Bind` reaches them.
namespace theme {

// On a `Tile`.
class TileFace : public Component {
public:
    void Show(Picture picture, Color frame_color, std::string corner_text = {});
    void Clear();

    Sprite& frame() const { return *_frame; }
    Sprite& icon() const { return *_icon; }
    Label& corner() const { return *_corner; }

private:
    void OnCreate() override;

    Ref<Sprite> _frame, _icon;
    Ref<Label> _corner;
};

// On a `Tab`, `Card` or `Toggle`: shows the child named "selected" while it is.
class Selectable : public Component {
public:
    bool selected() const { return _mark->active(); }
    void SetSelected(bool selected) { _mark->SetActive(selected); }
    // Selects it, and none of its siblings.
    void SelectAlone();

private:
    void OnCreate() override;

    Ref<Object> _mark;
};

// On `Tabs`: shows one page at a time.
class TabGroup : public Component {
public:
    Signal<int> changed;

    void AddPage(Selectable& tab, Object& page);
    int current() const { return _current; }
    void Select(int index);

private:
    std::vector<std::pair<Ref<Selectable>, Ref<Object>>> _pages;
    int _current = 0;
};

}  // namespace theme
