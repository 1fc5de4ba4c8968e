#pragma once

#include <string>

#include "core/singleton.h"
#include "online/promo/more_game_manager.h"
#include "platform/ui/view.h"

class Label;
class Sprite;

// One game of the panel: its picture, name, description, hot mark and a button to its store page.
class MoreGameItem : public Component {
public:
    void Setup(const MoreGameManager::Game& game);
    void RefreshUI();
    void RefreshImage() { ShowImage(_game._imageUrl); }
    // From the cache folder when it has the picture, else from the address, which is then cached.
    void ShowImage(std::string url);
    void OnDownLoadClicked();

    // The cache file of a picture's address: named by its hash, so no address can reach outside the folder.
    static std::string CachePath(const std::string& url);

    MoreGameManager::Game _game;
    std::string _cachePath;
    Ref<Label> _nameLabel, _descLabel;
    Ref<Sprite> _image;
    Ref<Object> _hot;

private:
    void OnCreate() override;
    Routine DownloadImage(std::string url);
    Routine LoadLocalImage(std::string url);
};

// The title's panel of more games, rebuilt from the list each time that it is shown.
class MoreGameController : public Singleton<MoreGameController> {
public:
    MoreGameController() { inst = this; }

    void Show();
    void RefreshList();
    void Hide();
    void OnCloseClicked();

    Ref<Object> _panel, _grid;
    Ref<Label> _titleLabel, _descLabel;

private:
    void OnCreate() override;
    // One frame after the rows are made.
    Routine RefreshItemImage();

    Template _item_template;
};
