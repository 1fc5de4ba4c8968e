/*
 * Shows a dialog of other games as a grid of tiles, filled from `MoreGameManager` each time it
 * opens. `Show` sets the headings and rebuilds the tiles, and a routine asks them for their
 * pictures at the end of the frame. A tile takes its picture from a disk cache keyed by the
 * address's hash, or downloads it and fills the cache. Until one is ready, or when loading fails,
 * a placeholder stays in view.
 */
#include "online/promo/more_game_controller.h"

#include <memory>
#include <optional>

#include "core/sound_manager.h"
#include "core/utils.h"
#include "platform/base/log.h"
#include "platform/net/http.h"
#include "platform/render/image.h"
#include "platform/render/picture.h"
#include "platform/store/files.h"
#include "platform/system/application.h"
#include "ui/theme/theme.h"

namespace {

// A picture's reply is read up to this size, and a picture of more pixels than this a side is refused.
constexpr size_t kMaxPictureBytes = 4 << 20;
constexpr int kMaxPictureSide = 2048;
constexpr float kPictureSide = 300;

// A PNG or JPEG of sensible size, or nothing. The picture library keeps state of its own, so this stays on the main
// thread.
std::optional<Image> DecodePicture(std::string_view bytes) {
    // A side of exactly 2048 passes, and 2049 in either direction does not. Callers see no
    // difference between an oversized picture and bytes that cannot be decoded.
    std::optional<Image> image = Image::Decode(bytes);
    if (image && (image->width > kMaxPictureSide || image->height > kMaxPictureSide)) image.reset();
    return image;
}

// The closing slash matters, as `CachePath` appends the file name directly.
std::string CacheFolder() {
    return files::DataFolder() + "/ImageCache/";
}

}  // namespace

// Saving and loading both take the path from here. The file name is the bare hash, so a change to
// `TextHash` would leave the files already cached unfound.
std::string MoreGameItem::CachePath(const std::string& url) {
    return CacheFolder() + std::to_string(MoreGameManager::TextHash(url));
}

void MoreGameItem::OnCreate() {
    _cachePath = CacheFolder();
    const View hot = Row(Icon(Picture("Promo/Hot"), 40), theme::Caption("ui_moregame_hot").TextColor(theme::kPaper))
                         .Background(Picture("Theme/Capsule"), theme::kLacquer)
                         .Padding(16, 4)
                         .Gap(4)
                         .Anchor(kTopLeft)
                         .Offset(10, -10)
                         .Name("moregame_hot")
                         .Hidden()
                         .Bind(_hot);
    // Stacked from back to front: the placeholder at 0.6 of the frame (180 of 300), the game's
    // picture, hidden until it is loaded, and the hot badge.
    const View picture = Stack(Icon(Picture("Promo/NoPicture")).Size(kPictureSide * 0.6f),
                               Icon().Size(kPictureSide).Name("moregame_picture").Hidden().Bind(_image), hot)
                             .Background(Picture("Theme/Well"))
                             .Size(kPictureSide);
    theme::Well()
        .Add(picture, theme::Heading().OneLine().Bind(_nameLabel), theme::Caption().Height(150).Bind(_descLabel),
             theme::Button("moregame_get", "ui_moregame_get", [this] { OnDownLoadClicked(); }))
        .AlignItems(Align::Centre)
        .Width(460)
        .Name("moregame_row")
        .BuildInto(object());
}

void MoreGameItem::Setup(const MoreGameManager::Game& game) {
    // The tile keeps its own copy, which the download button still reads long after `Setup` has
    // returned.
    _game = game;
    RefreshUI();
}

void MoreGameItem::RefreshUI() {
    _nameLabel->SetText(_game._name);
    _descLabel->SetText(_game._desc);
    _hot->SetActive(_game._hot);
}

void MoreGameItem::ShowImage(std::string url) {
    // The folder has to exist before `DownloadImage` writes into it.
    if (!files::Exists(_cachePath)) files::MakeFolder(_cachePath);
    if (url.empty()) return;
    // Only the file's presence is tested here. `LoadLocalImage` finds out whether its contents are
    // usable.
    if (files::Exists(CachePath(url))) {
        Start(LoadLocalImage(std::move(url)));
    } else {
        Start(DownloadImage(std::move(url)));
    }
}

Routine MoreGameItem::DownloadImage(std::string url) {
    LogDebug("downloading new image: {}", url);
    const http::Request request{.url = url, .max_reply_bytes = kMaxPictureBytes};
    const http::Reply reply = co_await http::Call(request);
    if (!reply.ok()) {
        LogWarning("more games: a picture: {}", reply.error);
        co_return;
    }
    std::optional<Image> image = DecodePicture(reply.body);
    if (!image) {
        LogWarning("more games: a picture that is no PNG or JPEG of at most {} pixels a side", kMaxPictureSide);
        co_return;
    }
    // The cache holds the picture encoded anew as PNG, even when a JPEG arrived. This has to come
    // before the next line, which moves the image away.
    files::Write(CachePath(url), image->EncodePng());
    _image->SetPicture(Picture(std::move(*image)));
    _image->object().SetActive(true);
}

Routine MoreGameItem::LoadLocalImage(std::string url) {
    const std::string path = CachePath(url);
    LogDebug("getting local image: {}", path);
    const std::optional<std::string> bytes = files::Read(path);
    // A file that cannot be read and one that cannot be decoded both end up as no image.
    std::optional<Image> image = bytes ? DecodePicture(*bytes) : std::nullopt;
    if (!image) {
        // Only a damaged file gets here: it is fetched again, and replaced.
        LogWarning("more games: the cached picture {} is damaged", path);
        // This cannot go round in circles, because `DownloadImage` shows what it fetched without
        // coming back here.
        Start(DownloadImage(std::move(url)));
        co_return;
    }
    _image->SetPicture(Picture(std::move(*image)));
    _image->object().SetActive(true);
}

void MoreGameItem::OnDownLoadClicked() {
    if (!_game._downloadUrl.empty()) application::OpenUrl(_game._downloadUrl);
}

void MoreGameController::OnCreate() {
    _item_template = View::Of<MoreGameItem>();
    theme::Dialog(
        "moregame", "ui_title_more", [this] { OnCloseClicked(); }, theme::Heading().Bind(_titleLabel),
        theme::Body().Bind(_descLabel),
        theme::List(theme::TileGrid().Justify(Align::Centre).Bind(_grid), "ui_moregame_empty")
            .Width(1500)
            .MaxHeight(760))
        .Bind(_panel)
        .Build(Canvas::Layer(CanvasLayer::Dialogs));
}

void MoreGameController::Show() {
    SoundManager::Instance()->PlaySound("ui/popup_panel");
    Utils::PopupDialog(*_panel);
    const MoreGameManager& list = MoreGameManager::Instance();
    _titleLabel->SetText(list._title);
    // An empty title or description is switched off and not left as a blank line.
    _titleLabel->object().SetActive(!list._title.empty());
    _descLabel->SetText(list._desc);
    _descLabel->object().SetActive(!list._desc.empty());
    RefreshList();
}

void MoreGameController::RefreshList() {
    // Without this, opening the dialog a second time would list the games twice.
    Utils::ClearChildrenImmediate(*_grid);
    for (const MoreGameManager::Game& game : MoreGameManager::Instance()._gameList) {
        Utils::QuickInstantiate(_item_template, *_grid).Get<MoreGameItem>()->Setup(game);
    }
    Utils::RefreshUIGrid(*_grid);
    Start(RefreshItemImage());
}

Routine MoreGameController::RefreshItemImage() {
    // By the end of the frame `RefreshList` has returned, so the loop finds the complete set of
    // tiles, each with its game set.
    co_await EndOfFrame();
    for (MoreGameItem* item : _grid->GetAllBelow<MoreGameItem>(true)) item->RefreshImage();
}

// Closes without a sound; the sound belongs to `OnCloseClicked`, which the dialog's close button
// calls.
void MoreGameController::Hide() {
    _panel->SetActive(false);
}

void MoreGameController::OnCloseClicked() {
    SoundManager::Instance()->PlaySound("ui/close_panel");
    Hide();
}
