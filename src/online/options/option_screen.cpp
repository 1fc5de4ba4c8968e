/*
 * Builds the options page, the account and redeem dialogs and the handbook on the dialogs canvas
 * layer, and the round button in the map's UI that opens the page. Three methods of
 * `OptionControl` share the work. Each assembles theme views and hangs them on the canvas, and
 * `Bind` leaves references to the parts in the class's members, through which the other methods
 * reach them. Control runs the other way through small lambdas, which call an `OnClick` handler,
 * emit a signal or ask the title control. No option value is read here: the switches are all built
 * unticked.
 */
#include "core/widgets/button_state.h"
#include "online/options/option_control.h"
#include "story/title_control.h"
#include "ui/theme/theme.h"
#include "world/map/map_control.h"

namespace {

// Handed to the input fields as their limits. The ID-number field has its own limit of 8, because
// the deletion request carries just that many characters.
constexpr size_t kRedeemCodeLimit = 32, kPasswordLimit = 32;

// A tick box whose handler flips the option; the box itself follows the option's value.
View Switch(std::string name, Words words, void (OptionControl::*changed)(), OptionControl& options,
            Ref<theme::Selectable>& mark) {
    // The box's own new state is dropped, since `changed` takes no argument and the handler goes
    // by the option's live value. `options` is captured by reference and must outlive the box,
    // while the member pointer is copied into the lambda.
    return theme::Toggle(std::move(name), std::move(words), false, [&options, changed](bool) { (options.*changed)(); })
        .Bind(mark);
}

// One choice of control set, as an icon with a single line of text. Unlike a switch, which binds
// its mark to a reference of its own, the cards bind theirs to one shared vector.
View ControlCard(std::string name, Words words, Picture icon, std::function<void()> click,
                 std::vector<Ref<theme::Selectable>>& marks) {
    return theme::Card(std::move(name), std::move(click))
        .Add(theme::Line(Icon(std::move(icon), 56).Tint(theme::kGold), theme::Body(std::move(words)).OneLine())
                 .AlignItems(Align::Centre))
        .Grow()
        .Bind(marks);
}

}  // namespace

void OptionControl::BuildScreen() {
    OptionControl& self = *this;
    // Each entry names its option four times: widget name, text key, handler and mark. Handler and
    // mark must belong to the same option, or a click would change one option while another one's
    // box stands for it.
    const View switches =
        Grid(2, Switch("option_sound", "ui_option_sound", &OptionControl::OnChangeSound, self, _sound_inside),
             Switch("option_music", "ui_option_music", &OptionControl::OnChangeMusic, self, _music_inside),
             Switch("option_jianhuatexiao", "ui_option_jianhuatexiao", &OptionControl::OnChangeJianHuaTeXiao, self,
                    _jianhuatexiao_inside),
             Switch("option_hidedamage", "ui_option_hidedamage", &OptionControl::OnChangeHideDamageShow, self,
                    _hidedamageshow_inside),
             Switch("option_hidepeizhuang", "ui_option_hidepeizhuang", &OptionControl::OnChangeHidePeiZhuang, self,
                    _hidepeizhuang_inside),
             Switch("option_powersave", "ui_option_powersave", &OptionControl::OnChangePowerSave, self,
                    _powersave_inside),
             Switch("option_autofenjie", "ui_option_autofenjie", &OptionControl::OnChangeAutoFenJie, self,
                    _autofenjie_inside),
             Switch("option_autolock", "ui_option_autolock", &OptionControl::OnChangeAutoLock, self, _autolock_inside))
            .Gap(theme::kGap);
    // The number in each name is the card's `ControlSet` value. The third card, "control_set_2",
    // calls `OnClickControlSet_ClickOnly`, which passes `kClickOnly`, 2, to `DoControlSet`. Keep
    // names, texts and handlers in step with the enum when a set is added or moved.
    const View controls = theme::Line(ControlCard(
                                          "control_set_0", "ui_control_set_0", Picture("Options/Both"),
                                          [this] { OnClickControlSet_JoystickClick(); }, _joystick_click_insides),
                                      ControlCard(
                                          "control_set_1", "ui_control_set_1", Picture("Options/Joystick"),
                                          [this] { OnClickControlSet_JoystickOnly(); }, _joystick_click_insides),
                                      ControlCard(
                                          "control_set_2", "ui_control_set_2", Picture("Options/Tap"),
                                          [this] { OnClickControlSet_ClickOnly(); }, _joystick_click_insides));
    // This column grows, while the account column beside it keeps a fixed width of 820.
    const View game = theme::Lines(theme::Heading("ui_options_game"), switches, theme::Divider(),
                                   theme::Heading("ui_options_controls"), controls,
                                   Switch("option_rightjoystick", "ui_option_rightjoystick",
                                          &OptionControl::OnChangeRightJoystick, self, _right_joystick_inside))
                          .Grow();

    const auto state = [](std::string name, Picture icon, Words words) {
        return theme::Line(Icon(std::move(icon), 52), theme::Caption(std::move(words)).OneLine())
            .AlignItems(Align::Centre)
            .Name(std::move(name));
    };
    // Both states lie in the same place, so one has to be hidden for the other to be readable.
    // They share `_netstates`, where online is index 0 and offline index 1.
    const View net = Stack(state("net_online", Picture("Options/Online"), "ui_net_online").Bind(_netstates),
                           state("net_offline", Picture("Options/Offline"), "ui_net_offline").Bind(_netstates));
    // `With` adds the `ButtonState` component that `_manual_save_btn` refers to. A plain button
    // would have nothing of that type to bind.
    const View upload = theme::Button("manual_save", "ui_manual_save", [this] { OnClickManualUploadSave(); })
                            .With<ButtonState>()
                            .Bind(_manual_save_btn);
    // The user ID, email and upload caption are built without text and are bound so that it can be
    // set later. The real-name and edit-info buttons bypass the handlers and emit their signals
    // directly. The privacy and agreement buttons look up `TitleControl` when clicked, so it has
    // to exist by then, not when the screen is built.
    const View account =
        theme::Well()
            .Add(
                theme::Line(theme::Heading("ui_options_account").Grow(), net).AlignItems(Align::Centre),
                theme::StatRow({}, "ui_option_uid", theme::Value().Name("option_uid").Bind(_uid)),
                theme::StatRow({}, "ui_option_email", theme::Value().Name("option_email").Bind(_email)),
                theme::Buttons(
                    theme::Button("bind", "ui_bind", [this] { OnClickBind(); }).Bind(_bind_btn),
                    theme::Button("account_option", "ui_account_option", [this] { OnClickShowAccountOption(); })
                        .Bind(_account_option_btn)),
                theme::Divider(), theme::Caption().Name("manual_save_label").Bind(_manual_save_label),
                theme::Buttons(upload),
                theme::Buttons(
                    theme::QuietButton("real_name", "ui_real_name", [this] { _real_name_asked.Emit(); }).Bind(_sfz_btn),
                    theme::QuietButton("edit_info", "ui_edit_info", [this] { _edit_info_asked.Emit(); })
                        .Bind(_editinfo_btn)),
                theme::Divider(),
                theme::Buttons(theme::QuietButton("options_privacy", "ui_title_privacy",
                                                  [] { TitleControl::Instance()->OnClickOpenYinSi(); }),
                               theme::QuietButton("options_agreement", "ui_title_agreement",
                                                  [] { TitleControl::Instance()->OnClickOpenYongHuXieYi(); })))
            .Width(820);

    const View actions = theme::Buttons(theme::QuietButton("duihuan", "ui_duihuan", [this] { OnClickDuiHuan(); }),
                                        theme::QuietButton("review_link", "ui_review_link", [this] { OnClickReview(); })
                                            .With<ButtonState>()
                                            .Bind(_review_btn),
                                        theme::QuietButton("shouce", "ui_shouce", [this] { OnClickOpenShouCe(); }),
                                        theme::Button("home", "ui_home", [this] { OnClickHome(); }));

    // The `&` applies to the object that `Build` returns, not to the temporary page view, which is
    // gone after this statement. The dialogs below are kept in the same way.
    _dlg = &theme::Page(
                "options", "ui_options", [this] { Close(); }, Row(game, account).Gap(3 * theme::kGap).Grow(), actions)
                .Build(Canvas::Layer(CanvasLayer::Dialogs));

    // This button belongs to the map's UI, not to the dialogs layer, so `MapControl` and its
    // `_map_ui` must exist before this method runs.
    theme::RoundButton(
        "open_options", Picture("Options/Cog"), [this] { Open(); }, "ui_options")
        .Anchor(kTopRight)
        .Offset(-440, -28)
        .Build(*MapControl::Instance()->_map_ui);
}

void OptionControl::BuildAccountDialogs() {
    Object& dialogs = Canvas::Layer(CanvasLayer::Dialogs);
    // Logging out and deleting the account take two steps. The buttons here call `OnClickLogout`
    // and `OnClickZhuXiao`, while the `OnClickConfirm` handlers hang on the confirm buttons of the
    // two dialogs below.
    _account_option_panel =
        &theme::Dialog(
             "account_panel", "ui_account_option", [this] { OnClickCloseAccountOption(); },
             theme::Button("relogin", "ui_relogin", [this] { OnClickRelogin(); }).Width(520).Bind(_relogin_btn),
             theme::Button("change_password", "ui_change_password", [this] { OnClickChangePassword(); }).Width(520),
             theme::QuietButton("logout", "ui_logout", [this] { OnClickLogout(); }).Width(520),
             theme::QuietButton("zhuxiao", "ui_zhuxiao", [this] { OnClickZhuXiao(); }).Width(520))
             .Build(dialogs);

    // Shows the account's email above the fields, so that the player can see which account is
    // meant. The second field takes the end of the ID number: for one ending in 12345678, exactly
    // those eight characters. Closing the dialog and pressing cancel share one handler.
    _zhuxiao_dlg =
        &theme::Dialog(
             "zhuxiao_dlg", "ui_zhuxiao", [this] { OnClickCloseZhuXiao(); }, theme::Paragraph("ui_zhuxiao_help"),
             theme::StatRow({}, "ui_option_email", theme::Value().Bind(_unreg_account_v)),
             theme::PasswordInput("unreg_password", "ui_unreg_password", kPasswordLimit).Bind(_unreg_password),
             theme::Input("unreg_sfz8", "ui_unreg_sfz8", 8).Bind(_unreg_sfz8),
             theme::Buttons(
                 theme::QuietButton("zhuxiao_cancel", "ui_cancel", [this] { OnClickCloseZhuXiao(); }),
                 theme::Button("zhuxiao_confirm", "ui_zhuxiao_confirm", [this] { OnClickConfirmZhuXiao(); })))
             .Build(dialogs);

    _tip_logout_dlg =
        &theme::Dialog(
             "logout_dlg", "ui_logout", [this] { OnClickCloseTipLogout(); }, theme::Message("ui_logout_warning"),
             theme::Buttons(theme::QuietButton("logout_cancel", "ui_cancel", [this] { OnClickCloseTipLogout(); }),
                            theme::Button("logout_confirm", "ui_logout_confirm", [this] { OnClickConfirmLogout(); })))
             .Build(dialogs);
}

void OptionControl::BuildDialogs() {
    Object& dialogs = Canvas::Layer(CanvasLayer::Dialogs);
    // The waiting caption and the refusal share one status line, and both start hidden. The
    // refusal is built without a text key, because its text is known only once a code has been
    // checked. The dialog's own close and the cancel button call different handlers here, so a
    // change to leaving the dialog has to look at both.
    _duihuan_dlg =
        &theme::Dialog(
             "duihuan_dlg", "ui_duihuan", [this] { OnClickDuiHuanClose(); }, theme::Paragraph("ui_duihuan_help"),
             theme::Input("duihuan_input", "ui_duihuan_hint", kRedeemCodeLimit).Bind(_duihuan_input),
             theme::StatusLine(
                 {theme::Caption("ui_duihuan_waiting").Name("duihuan_waiting").Hidden().Bind(_duihuan_waiting),
                  theme::Body().Name("duihuan_refusal").Tint(theme::kBad).Hidden().Bind(_duihuan_refusal)}),
             theme::Buttons(theme::QuietButton("duihuan_cancel", "ui_cancel", [this] { CancelDuiHuan(); }),
                            theme::Button("duihuan_confirm", "ui_duihuan_confirm", [this] { ConfirmDuiHuan(); })))
             .Build(dialogs);

    View pages = theme::Lines();
    // Eight chapters, numbered from 0: the first uses the keys "ui_shouce_title0" and
    // "ui_shouce_text0", the last "ui_shouce_title7" and "ui_shouce_text7". Another chapter needs
    // both texts as well as a higher bound.
    for (int i = 0; i < 8; ++i) {
        pages = pages.Add(theme::Heading(fmt::format("ui_shouce_title{}", i)),
                          theme::Paragraph(fmt::format("ui_shouce_text{}", i)));
    }
    // The height limit is on the list, so long chapters do not stretch the dialog past the screen.
    _shouce_dlg =
        &theme::Dialog(
             "shouce_dlg", "ui_shouce", [this] { OnClickCloseShouCe(); }, theme::List(pages).MaxHeight(860).Width(1500))
             .Build(dialogs);
}
