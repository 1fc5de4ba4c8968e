#include "core/widgets/tip_control.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/tween/tween.h"
#include "ui/theme/theme.h"

void TipControl::OnCreate() {
    theme::Tip({}, _with_icon ? Icon({}, 64).Bind(_icon) : View()).Bind(_bg).Bind(_tip).Alpha(0).BuildInto(object());
}

void TipControl::Setup(std::string tip, Picture tex) {
    if (_tip) _tip->SetText(std::move(tip));
    if (_icon && !tex.empty()) _icon->SetPicture(std::move(tex));
    Start(ShowTipEffect());
}

void TipControl::SetColor(Color color) {
    _bg->SetColor(color);
}

Routine TipControl::ShowTipEffect() {
    object().scale = {0.25f, 0.25f, 1};
    tween::ScaleTo(object(), Vec3(1), 0.15f, Ease::OutBack);
    tween::FadeTo(object(), 1, 0.25f);
    co_await Seconds(kHeld * timing::Scale());
    tween::FadeTo(object(), 0, 0.3f);
    tween::ScaleTo(object(), {0.75f, 0.75f, 1}, 0.3f, Ease::InOutSine);
    co_await Seconds(0.5f);
    Destroy(object());
}

namespace {

// The last of the later tips that says what the tip at `i` says, with the same icon; `i` itself when none does. A
// tip said again stands in that one's place, behind it, so that a button tapped twice shows its answer once, afresh,
// while each copy keeps its own time.
size_t LastSaying(const std::vector<Object*>& tips, size_t i) {
    const TipControl* tip = tips[i]->Get<TipControl>();
    if (!tip || !tip->_tip) return i;
    for (size_t later = tips.size(); later-- > i + 1;) {
        const TipControl* other = tips[later]->Get<TipControl>();
        if (other && other->_tip && other->_tip->text() == tip->_tip->text() && !tip->_icon == !other->_icon &&
            (!tip->_icon || tip->_icon->picture() == other->_icon->picture()))
            return later;
    }
    return i;
}

}  // namespace

Rect TipStack::Extent() {
    const auto& tips = object().children();
    if (tips.empty()) return Rect();
    Canvas::LayOut();  // a tip made in this frame has no size yet
    const Vec2 middle(object().WorldPosition());
    float width = 0, height = -theme::kSmallGap;
    for (size_t i = 0; i < tips.size(); ++i) {
        if (LastSaying(tips, i) != i) continue;
        width = std::max(width, Widget::Of(*tips[i]).size().x);
        height += Widget::Of(*tips[i]).size().y + theme::kSmallGap;
    }
    const float bottom = middle.y - Widget::Of(*tips.back()).size().y / 2;
    return {{middle.x - width / 2, bottom}, {middle.x + width / 2, bottom + height}};
}

void TipStack::OnLateFrame() {
    const auto& tips = object().children();
    if (tips.empty()) return;
    Canvas::LayOut();  // a tip made in this frame has no size yet

    const float headroom = Canvas::Bounds().max.y - object().WorldPosition().y - shift.y;
    if (std::exchange(_newest, tips.back()) != tips.back()) _newest_for = 0;
    // The place may be found only after the newest tip's first frame, by what keeps it clear of the screen: it comes
    // straight there all the same.
    const bool fresh = _newest_for < kArriving;
    _newest_for += timing::RealDelta();
    const float pace = std::min(1.f, 20 * timing::RealDelta());
    float bottom = -Widget::Of(*tips.back()).size().y / 2;
    for (size_t i = tips.size(); i-- > 0;) {
        Object& tip = *tips[i];
        if (const size_t last = LastSaying(tips, i); last != i) {
            tip.position = tips[last]->position;
            continue;
        }
        const float height = Widget::Of(tip).size().y;
        const float step = fresh && &tip == tips.back() ? 1 : pace;
        tip.position.x = std::lerp(tip.position.x, shift.x, step);
        tip.position.y = std::lerp(tip.position.y, shift.y + bottom + height / 2, step);
        if (bottom + height > headroom && &tip != tips.back()) Destroy(tip);
        bottom += height + theme::kSmallGap;
    }
}
