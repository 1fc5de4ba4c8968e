#pragma once

#include <string>

#include "platform/scene/object.h"

class Label;
class Sprite;

// The teleport dialog's tab for one map.
class UITabMap : public Component {
public:
    void Setup(std::string key, std::string name);
    void OnClickTab();
    // Selecting it unselects the others.
    void SetSelected(bool is_sel);

    std::string _key;  // the map's index

private:
    void OnCreate() override;

    Ref<Label> _title;
    Ref<Sprite> _icon, _bg;
};

// The tab for an area, which folds its maps' tabs out and in.
class UITabMapMain : public Component {
public:
    void Setup(int map_main);
    void OnClickTab();
    // Selecting it unselects the others.
    void SetSelected(bool is_sel);

private:
    void OnCreate() override;

    int _map_main = 0;
    bool _is_sel = false;
    Ref<Label> _title;
    Ref<Sprite> _icon, _bg;
    Ref<Object> _arrow;
};
