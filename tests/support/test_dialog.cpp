/*
 * Builds a HUD and a dialog of three tabs out of the theme's widgets, filled with fixed sample
 * data. The page functions only describe views; building them fills the bound references, through
 * which the handlers later change names, bars and counts. HUD buttons reach the tabs by their
 * position, and drags from the bag end in `Pack`.
 */
#include "support/test_dialog.h"

#include "platform/text/text.h"
#include "platform/ui/touch/drag_item.h"
#include "platform/ui/widgets/model_view.h"
#include "ui/theme/theme.h"

namespace {

constexpr Color kOrange = Color::Hex(0xff9a3c), kBlue = Color::Hex(0x5a9cff), kPurple = Color::Hex(0xc078ff);
constexpr Color kQualities[] = {kOrange, kBlue, kPurple, theme::kGood, theme::kMuted};
constexpr const char* kGear[] = {"Pike", "Armour", "Helmet", "Gauntlet", "Shield", "Belt", "Boots", "Pendant"};

Picture Art(const std::string& name) {
    return Picture("Test/" + name);
}

// The number is put into the text for the key first; `Verbatim` then hands on the result as
// finished words, not as another key.
Words Level(int level) {
    return Verbatim(text::Format("test_level", level));
}

// The colour goes to the tile and again to its icon, which is why `Pack` copies two colours.
View Item(const std::string& art, Color color, std::string corner) {
    return theme::Tile(Art(art), color, std::move(corner)).Configure<theme::TileFace>([color](theme::TileFace& face) {
        face.icon().SetColor(color);
    });
}

// Art repeats every 8 items and colour every 5, so a pairing returns after 40. Index 10 is an
// orange helmet marked 10 + 70 % 3 + 10 / 8 = 12.
View Gear(int index) {
    return Item(kGear[index % 8], kQualities[index % 5], std::to_string(10 + index * 7 % 3 + index / 8));
}

View Stat(const char* art, const char* key, const char* value) {
    return theme::StatRow(Art(art), key, theme::Value(Verbatim(value)));
}

}  // namespace

void TestDialog::OnCreate() {
    Hud().Build(Canvas::Layer(CanvasLayer::Screen));
    theme::Page(
        "test_dialog", "test_heroes", [this] { _dialog->SetActive(false); },
        theme::Tabs({{"tab_heroes", "test_heroes", HeroPage()},
                     {"tab_bag", "test_bag", BagPage()},
                     {"tab_options", "test_options", OptionsPage()}}))
        .Bind(_dialog)
        .Build(Canvas::Layer(CanvasLayer::Dialogs));
    // Clicking the first card selects it and sets the heading through the same handler a player
    // uses. It must follow `Build`, which makes the card and the label.
    _dialog->Find("hero_0")->Get<TouchTarget>()->Click();
}

// `tab` counts from 0 in the order of the list in `OnCreate`: heroes, bag, options. The HUD
// buttons pass these numbers, so reordering the tabs means changing them too.
void TestDialog::Open(int tab) {
    _dialog->SetActive(true);
    _dialog->GetBelow<theme::TabGroup>()->Select(tab);
}

View TestDialog::Hud() {
    const View vitals =
        theme::Plate()
            .Padding({110, 12, 24, 22})
            .Gap(8)
            .Width(480)
            .Add(Row(theme::Body("test_zhao_yun"), Spacer(), theme::Caption(Level(12)).Tint(theme::kGold)),
                 theme::Bar(theme::kLife, 0.8f).Height(24), theme::Bar(theme::kMana, 0.55f).Height(18),
                 theme::Portrait(Art("Face"), 176).Anchor(kLeft).Offset(-198, -5));
    const View purse = Row(theme::Counter(theme::GoldIcon(), theme::Value(Verbatim("12,480"))),
                           theme::Counter(theme::DiamondIcon(), theme::Value(Verbatim("320"))));
    const View potions =
        Row(Item("Potion", theme::kBad, "12"), Item("Potion", kBlue, "5"), Item("Potion", theme::kGold, "2"));
    const View menu = Row(theme::RoundButton(
                              "open_heroes", Art("Armour"), [this] { Open(0); }, "test_heroes"),
                          theme::RoundButton(
                              "open_bag", Art("Bag"), [this] { Open(1); }, "test_bag")
                              .Add(theme::Badge()),
                          theme::RoundButton(
                              "open_options", Art("Cog"), [this] { Open(2); }, "test_options"));
    return Stack(vitals.Anchor(kTopLeft).Offset(88, -20), purse.Gap(36).Anchor(kTop),
                 theme::WorldText("test_place").Anchor(kTopRight).Offset(0, -12), potions.Gap(16).Anchor(kBottom),
                 menu.Gap(40).Anchor(kBottomRight).Offset(-16, 24))
        .Cover()
        .Padding(32);
}

View TestDialog::HeroPage() {
    std::vector<View> heroes;
    for (const char* key : {"test_zhao_yun", "test_liu_bei", "test_xu_shu", "test_guan_yu"}) {
        // Counts the cards made so far: the third key becomes hero_2 with level 12 - 2 = 10.
        const int index = Saturate(heroes.size());
        const std::string name = "hero_" + std::to_string(index);
        // `name` and `key` are captured by value, because the handler outlives this pass of the
        // loop. `_hero_name` is bound further down, which is soon enough for a handler that runs
        // on a click.
        heroes.push_back(theme::Card(name, [this, name, key] {
                             _dialog->Find(name)->Get<theme::Selectable>()->SelectAlone();
                             _hero_name->SetKey(key);
                         }).Add(Column(theme::Body(key), theme::Caption(Level(12 - index)).Tint(theme::kGold))));
    }
    // Indices 0 to 7 show each piece of gear once, four on either side of the model. The level_up
    // button moves the bar below from 0.6 to 1.
    const View figure = theme::Lines(
        Row(theme::Lines(Gear(0), Gear(1), Gear(2), Gear(3)),
            theme::Showcase().Configure<ModelView>([this](ModelView& view) { view.Show(_model); }),
            theme::Lines(Gear(4), Gear(5), Gear(6), Gear(7)))
            .Grow(),
        Column(theme::Heading().TextAlign(Align::Centre).Bind(_hero_name),
               theme::Bar(theme::kGood, 0.6f).Width(600).Bind(_experience))
            .Gap(8),
        theme::Buttons(theme::Button("equip_best", "test_equip_best", {}),
                       theme::QuietButton("level_up", "test_level_up", [this] { _experience->SetValue(1); })));
    const View sheet =
        theme::Lines(theme::Well().Gap(22).Add(
                         Stat("Heart", "test_life", "4,210"), Stat("Sword", "test_damage", "[6fd06f]318 – 402"),
                         Stat("Shield", "test_armour", "655"), Stat("Sprint", "test_speed", "1.15"),
                         Stat("Target", "test_critical", "12.5%"), Stat("Dodge", "test_dodge", "8%"),
                         Stat("Flame", "test_fire", "40")),
                     theme::Heading("test_skills"),
                     Grid(4, Item("Pike", theme::kPaper, "4"), Item("Tornado", Color::Hex(0x64dcc8), "3"),
                          Item("Bolt", Color::Hex(0xf5e24a), "2"), Item("Dragon", theme::kBad, "1"))
                         .Gap(theme::kGap));
    // The outer columns have fixed widths and the middle one takes what is left, so a change in
    // screen shape is absorbed around the model.
    return Row(Column(heroes).Gap(16).Width(360), figure.Grow(), sheet.Width(696)).Gap(56);
}

View TestDialog::BagPage() {
    std::vector<View> items, slots;
    for (int i = 0; i < 256; ++i) {
        // The drag part is added in `Then`, which receives the object made from the view. The
        // handler may keep a reference to the item, since the signal it hangs on belongs to a
        // component of that same item.
        items.push_back(Gear(i).Name("item_" + std::to_string(i)).Then([this](Object& item) {
            item.Add<DragItem>().dropped.Connect([this, &item](Object* surface) { Pack(item, surface); });
        }));
    }
    // `Pack` recognises a slot by the start of this name, so the two must change together.
    for (int i = 0; i < 6; ++i) slots.push_back(theme::Tile().Name("slot_" + std::to_string(i)).BlockTouches());
    const View side =
        theme::Lines(Row(theme::Heading("test_packed"), Spacer(), theme::Value().Bind(_packed)),
                     theme::TileGrid(3).Add(slots), theme::Caption("test_drag_help").TextAlign(Align::Centre),
                     theme::Divider(), Scroll(theme::Paragraph("test_tale").FontSize(38)),
                     Row(theme::Price(theme::GoldIcon(), theme::Value(Verbatim("2,000"))), Spacer(),
                         theme::Button("repair", "test_repair", {}).Configure<TouchTarget>([](auto& off) {
                             off.SetEnabled(false);
                         })));
    return Row(theme::List(theme::TileGrid().Add(items)).Name("bag"), side.Width(760)).Gap(48);
}

// Copies an item's look into the slot it was dropped on; the item itself stays in the bag. A drop
// on nothing, or on something that is not a slot, is ignored.
void TestDialog::Pack(const Object& item, const Object* surface) {
    if (!surface || !surface->name.starts_with("slot_")) return;
    const auto& from = *item.Get<theme::TileFace>();
    auto& slot = *surface->Get<theme::TileFace>();
    // Must come before `Show` fills the slot. Only an empty slot raises the count: a pike in
    // slot_0 makes 1, a helmet over it leaves 1, and a belt in slot_1 makes 2.
    if (slot.icon().picture().empty()) _packed->SetText(text::Format("test_packed_count", ++_packed_count));
    slot.Show(from.icon().picture(), from.frame().color(), from.corner().text());
    slot.icon().SetColor(from.icon().color());
}

View TestDialog::OptionsPage() {
    // Turns the slider's fraction into a percentage without decimals, so 0.7 is shown as 70.
    const auto show_volume = [this](float value) {
        _volume->SetText(text::Format("test_volume", FixedText(value * 100, 0)));
    };
    const View settings = theme::Lines(
        theme::Heading("test_account"), theme::Input("name", "test_name", 16),
        theme::PasswordInput("password", "test_password", 16), theme::Toggle("remember", "test_remember", true, {}),
        theme::Divider(), theme::Heading("test_sound"),
        theme::Line(theme::Body().Width(260).Bind(_volume), theme::SliderBar("volume", 0.7f, show_volume).Grow(),
                    theme::IconButton("help", Picture("Theme/Help"), {})),
        Spacer(), theme::Tip("test_drag_help"));
    const View reading = theme::Lines(theme::Well().Add(theme::Paragraph("test_tale")), theme::Heading("test_messages"),
                                      theme::List(Column()));
    // The label can be filled only once it has been built, hence `Then`. The 0.7 repeats the
    // slider's starting value, and the two must agree. Capturing by value keeps a copy of
    // `show_volume`, a local that is gone by then.
    return Row(settings.Grow(), reading.Grow()).Gap(64).Then([=](Object&) { show_volume(0.7f); });
}
