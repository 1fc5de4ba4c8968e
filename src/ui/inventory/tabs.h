#pragma once

#include <vector>

#include "platform/ui/view.h"

class Label;

// A lacquered tab with a title. Selecting one deselects the others under its parent.
class TitledTab : public Component {
public:
    explicit TitledTab(Words title) : _words(std::move(title)) {}

    void OnClicked() { SetSelected(true); }
    void SetSelected(bool is_sel);

    Ref<Label> _title;

protected:
    // Returns the mark that shows while it is selected.
    Object& BuildFace();
    virtual void ShowSelected(bool is_sel) = 0;

private:
    Words _words;
};

// A tab that shares its contents with others, and so says what to hide as well as what to show.
class BagTabControl : public TitledTab {
public:
    using TitledTab::TitledTab;

    Ref<Object> _select_sign;
    std::vector<Ref<Object>> _active_contents, _disactive_contents;

private:
    void OnCreate() override { _select_sign = &BuildFace(); }
    void ShowSelected(bool is_sel) override;
};

// A tab with a content of its own.
class UISimpleTab : public TitledTab {
public:
    using TitledTab::TitledTab;

    Ref<Object> _relative_content, _glow;
    bool _default = false;  // selected at start

private:
    void OnCreate() override { _glow = &BuildFace(); }
    void OnStart() override;
    void ShowSelected(bool is_sel) override;
};
