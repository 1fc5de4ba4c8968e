/*
 * Builds the title out of three separate trees and binds their parts to the fields that the rest
 * of TitleControl switches on and off. BuildStage makes the 3D scene from story/title.yaml,
 * BuildScreen lays the flat title and the health notice on the canvas, and BuildDialogs prepares
 * the texts and the gift. Buttons hold no logic of their own: they call the OnClick methods of
 * TitleControl. Several parts are built hidden, so building them does not yet show them.
 */
#include "combat/effects/backdrop.h"
#include "platform/content/content.h"
#include "platform/render/camera.h"
#include "platform/render/effects/particles.h"
#include "platform/render/model.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "story/title_control.h"
#include "ui/theme/theme.h"

namespace {

constexpr Color kLogoGold = Color::Hex(0xffdc8a), kLogoEdge = Color::Hex(0x8a2620);

// Lettering that stands off the scene on its own shadow.
View Logo(const char* key, float size) {
    // The same words are laid twice: an ink copy moved down by 3.5% of the font size, and the gold
    // copy after it. At size 270 the shadow sits about 9.5 units lower, so the depth grows with
    // the lettering.
    const View words = theme::WorldText(key).FontSize(size);
    return Stack(words.TextColor(theme::kInk).Offset(0, -0.035f * size), words.TextColor(kLogoGold).Outline(kLogoEdge));
}

View Banner(const char* name, const char* key, float size) {
    const View rule = Icon(Picture("Title/Rule")).Size(300, 24);
    return Column(Logo(key, size),
                  theme::Line(rule, theme::WorldText("ui_title_motto").FontSize(theme::kTitleSize), rule)
                      .AlignItems(Align::Centre))
        .Name(name)
        .AlignItems(Align::Centre)
        .Anchor(kTop)
        .Offset(0, -70)
        .Hidden();
}

// The call to tap stands down while a dialog stands over the title: a tap then answers the dialog, and the toasts
// of its form come where the call stood.
class WaitsForDialogs : public Component {
    // Writes the alpha outright on each late frame, 0 or 1, so a fade set on this object from
    // elsewhere would be overwritten.
    void OnLateFrame() override {
        bool standing = false;
        for (const CanvasLayer layer : {CanvasLayer::Dialogs, CanvasLayer::Popups}) {
            // Dialogs are built into these layers ahead of use and wait there, so having children
            // proves nothing; what counts is whether one is active in the scene.
            for (const Object* dialog : Canvas::Layer(layer).children())
                standing = standing || dialog->active_in_scene();
        }
        object().alpha = standing ? 0.f : 1.f;
    }
};

// The words swell to 1.08 of their size and back without end. The tween works on scale and
// WaitsForDialogs on alpha, so the two do not disturb each other.
View Invitation() {
    return theme::WorldText("ui_title_tap")
        .Name("title_tap")
        .FontSize(64)
        .Anchor(kBottom)
        .Offset(0, 90)
        .With<WaitsForDialogs>()
        .Then([](Object& words) { tween::ScaleTo(words, Vec3(1.08f), 0.9f, Ease::InOutSine).PingPong(); });
}

// A dialog for a text to be read. The same close action goes to the dialog and to its button, so
// both ways out do the same. The button's name derives from the dialog's: "privacy" gives
// "privacy_ok". A text taller than 760 scrolls.
View Reading(const std::string& name, Words title, View body, Action close) {
    return theme::Dialog(name, std::move(title), close, Scroll(body.Width(1400)).MaxHeight(760),
                         theme::Buttons(theme::Button(name + "_ok", "ui_title_ok", close)));
}

}  // namespace

void TitleControl::BuildStage() {
    // The stage hangs under this control's own object, and all that follows hangs under the stage,
    // so the scene can be handled as one object through _stage.
    _stage = &object().AddChild("title_stage");
    content::Read("story/title.yaml", [&](const content::Node& root) {
        Object& eye = _stage->AddChild("title_camera");
        eye.position = root.Get<Vec3>("eye");
        eye.LookAt(root.Get<Vec3>("looks_at"));
        eye.Add<Camera>().reuse_still = true;

        _stage->AddChild("title_backdrop").Add<Backdrop>(root.Get<std::string>("backdrop"));
        _sand_effect = &_stage->AddChild("title_sand").Add<Particles>(root.Get<std::string>("sand"));
        // The sand is kept in a field and left stopped, so it does not blow merely because the
        // stage was built.
        _sand_effect->Stop();
        for (const content::Node& node : root.Items("cast")) {
            Object& figure = _stage->AddChild("title_figure");
            // The file gives a place on the ground as two numbers, and the second becomes z: (2,
            // 5) puts the figure at (2, 0, 5). Yaw and scale may be left out and then are 180 and
            // 1; the place and the model have no default.
            const Vec2 at = node.Get<Vec2>("at");
            figure.position = {at.x, 0, at.y};
            figure.rotation.y = node.Get("yaw", 180.f);
            figure.scale = Vec3(node.Get("scale", 1.f));
            figure.Add<Model>(node.Get<std::string>("model"));
        }
    });
}

void TitleControl::BuildScreen() {
    // The policy and the terms also open from the bind dialog and the options, in either language.
    const View buttons =
        theme::Lines(theme::QuietButton("title_privacy", "ui_title_privacy", [this] { OnClickOpenYinSi(); }),
                     theme::QuietButton("title_agreement", "ui_title_agreement", [this] { OnClickOpenYongHuXieYi(); }));
    const View more = theme::QuietButton("title_more", "ui_title_more", [this] { OnClickMoreGame(); });
    // In either language, under the more-games and the questions buttons.
    const View notice =
        theme::QuietButton("title_notice", "ui_title_notice", [this] { OnClickGongGao(); }).Bind(_gonggao_btn);
    // Shared by the age line and the version label. The version label gets no words here and is
    // bound, so that its text can be set later.
    const auto small_print = [](Words words) { return theme::WorldText(words).FontSize(theme::kCaptionSize); };
    // The root covers the screen and carries the tap itself, so a tap on empty space reaches
    // OnClickTitle. The banners, top buttons, more-games button and age line start hidden; the
    // notice button and the version label do not.
    Stack(Banner("title_cn", "ui_title_name", 270).Bind(_cn_title),
          Banner("title_en", "ui_title_name", 270).Bind(_en_title), Invitation(),
          buttons.Anchor(kTopRight).Offset(-40, -40).Hidden().Bind(_top_btns),
          more.Anchor(kTopLeft).Offset(40, -40).Hidden().Bind(_moregame_btn), notice.Anchor(kTopLeft).Offset(40, -260),
          small_print("ui_title_age").Anchor(kBottom).Offset(0, 36).Hidden().Bind(_cn_bottom_lb),
          small_print({}).Anchor(kBottomRight).Offset(-40, 36).Bind(_lb_version))
        .Name("title")
        .Cover()
        .OnClick([this] { OnClickTitle(); })
        .Bind(_title_dlg)
        .Build(Canvas::Layer(CanvasLayer::Screen));

    // In front of the black mask.
    theme::Lines(theme::Title("ui_health_title").TextColor(theme::kGold), theme::Message("ui_health_notice"))
        .Name("health_notice")
        .Gap(2 * theme::kGap)
        .Depth(1)
        .Hidden()
        .Bind(_zhonggao)
        .Build(Canvas::Layer(CanvasLayer::Mask));
}

void TitleControl::BuildDialogs() {
    Object& layer = Canvas::Layer(CanvasLayer::Dialogs);
    // The paragraph is bound as _gonggao_text, so a notice can replace the words that say there is
    // none without rebuilding the dialog.
    _gonggao_dlg =
        &Reading("notice", "ui_title_notice", theme::Paragraph("ui_notice_none").Bind(_gonggao_text), [this] {
             OnClickCloseGongGao();
         }).Build(layer);
    // Above the bind dialog, which asks the player to accept them.
    Object& popups = Canvas::Layer(CanvasLayer::Popups);
    _yinsi_dlg = &Reading("privacy", "ui_title_privacy", theme::Paragraph("ui_privacy_text"), [this] {
                      OnClickCloseYinSi();
                  }).Build(popups);
    _yonghuxieyi_dlg = &Reading("agreement", "ui_title_agreement", theme::Paragraph("ui_agreement_text"), [this] {
                            OnClickCloseYongHuXieYi();
                        }).Build(popups);
    // Unlike the three texts above, this one closes through a plain SetActive(false) and does not
    // pass through CloseOverTitle.
    _tip_unagree_yinsi = &Reading("consent", "ui_title_privacy", theme::Message("ui_consent_missing"), [this] {
                              OnClickCloseUnAgreeTip();
                          }).Build(layer);

    // The figure on the tile comes from kGiftDiamonds, so it reads 800 and follows the constant if
    // that changes.
    const View diamonds = theme::Tile(theme::DiamondIcon(), theme::kGold, std::to_string(kGiftDiamonds));
    const Action take = [this] { OnClickCloseVersionGift(); };
    // The close action is left empty here, where the other dialogs pass one.
    // OnClickCloseVersionGift is wired to the take button alone.
    _gift_v1_dlg = &theme::Dialog("gift", "ui_gift_title", {}, theme::Message("ui_gift_message"),
                                  theme::Buttons(diamonds), theme::Button("gift_take", "ui_gift_take", take))
                        .Build(layer);
}
