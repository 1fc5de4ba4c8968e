#include "world/drops/ui_drop_item.h"

#include "platform/ui/view.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/sprite.h"
#include "ui/theme/name_outline.h"
#include "ui/theme/palette.h"
#include "world/label_clearance.h"
#include "world/ui_follow_target.h"

namespace {

constexpr float kHeight = 46, kLift = 84;
// Nearly opaque, so that a bright ground such as snow or sand does not wash out the name.
constexpr float kPlateAlpha = 0.9f;

}  // namespace

void UIDropItem::OnCreate() {
    const View name = Text().FontSize(theme::kCaptionSize).OneLine().Outline().Bind(_name);
    Stack(Icon(Picture("Theme/Rounded")).Tint(theme::kInk.WithAlpha(kPlateAlpha)).Bind(_bg).Add(name))
        .Name("drop_name")
        .With<UIFollowTarget>()
        .BuildInto(object());
    // A drop's name gives way to the team, whose figures stand over the drops they walk to.
    object().Add<LabelYields>();
    SetRow(0);
}

void UIDropItem::Setup(Object& follow, const std::string& name, Color color, int depth_step) {
    _name->SetText(name);
    _name->SetColor(color);
    _name->SetOutline(theme::NameOutline(color));
    _bg->SetSize({_name->PrintedSize().x + 30, kHeight});
    object().Get<UIFollowTarget>()->target = &follow;
    Widget& panel = Widget::Of(object());
    panel.SetDepth(panel.depth() + depth_step);
}

void UIDropItem::SetNameFrameColor(Color name_frame_color) {
    _name->SetOutline(name_frame_color);
}

void UIDropItem::SetRow(int row) {
    _row = row;
    _bg->object().position.y = kLift + row * (kHeight + 2);
}
