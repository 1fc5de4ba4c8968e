/*
 * Creates, clears and refreshes interface objects, and drives a few screen effects. The static
 * methods reach shared state, such as the coin template, the cameras and the environment, through
 * Instance. Work that must wait for the end of the frame runs as a routine started on that same
 * object. The blur goes through a tween that calls OnEnterBattleEffectValueUpdate with each new
 * value.
 */
#include <algorithm>
#include <cmath>

#include "core/utils.h"
#include "platform/base/numbers.h"
#include "platform/render/camera.h"
#include "platform/system/application.h"
#include "platform/tween/tween.h"
#include "ui/theme/theme.h"

namespace {

// Works on a copy, last child first, because destroying changes the list being walked. The copy
// holds Refs, so a child that went with an earlier one reads as null and is skipped.
void DestroyChildren(const Object& parent, std::string_view except, void (*destroy)(Object&)) {
    // One child's end may take another with it.
    const std::vector<Ref<Object>> children(parent.children().rbegin(), parent.children().rend());
    for (const auto& child : children) {
        if (child && (except.empty() || child->name != except)) destroy(*child);
    }
}

void ResetScrollViewAround(const Object& list) {
    if (ScrollView* scroll = list.parent()->Get<ScrollView>()) scroll->Reset();
}

Routine ResetScrollViewAsyc(Ref<Object> list) {
    co_await EndOfFrame();
    ResetScrollViewAround(*list);
}

Routine BlinkAsyc(Ref<Object> go) {
    go->SetActive(false);
    co_await EndOfFrame();
    go->SetActive(true);
}

}  // namespace

void Utils::OnCreate() {
    BuildPopups();
    _coinfly_effect_obj = Icon(theme::GoldIcon(), 72).Anchor(kCentre);
}

void Utils::OnStart() {
    application::KeepScreenAwake(true);
}

Object& Utils::QuickInstantiate(const Template& obj, Object& parent) {
    Object& copy = Instantiate(obj, parent);
    copy.scale = Vec3(1);
    copy.position = Vec3(0);
    copy.layer = parent.layer;
    return copy;
}

void Utils::ClearChildren(Object& t, std::string_view except) {
    DestroyChildren(t, except, Destroy);
}

void Utils::ClearChildrenImmediate(Object& t, std::string_view except) {
    DestroyChildren(t, except, DestroyNow);
}

void Utils::ClearChildrenInEditor(Object& t) {
    ClearChildrenImmediate(t);
}

Object* Utils::FindChild(const Object& parent, std::string_view name) {
    return parent.Find(name);
}

void Utils::SetLayerRecursive(Object& go, const std::string& layername) {
    // An inactive object ends the descent: it and everything below it keep their layers, even
    // children that are active themselves.
    if (!go.active()) return;
    go.layer = layername;
    for (Object* child : go.children()) SetLayerRecursive(*child, layername);
}

void Utils::RefreshUITable(Object& table) {
    Canvas::LayOut();
    ResetScrollViewAround(table);
    RefreshGO(table);
}

void Utils::RefreshUIGrid(Object& grid) {
    // A grid lays itself out whenever its children change.
    RefreshScrollView(grid);
}

void Utils::RefreshScrollView(Object& p) {
    Instance()->Start(ResetScrollViewAsyc(&p), p);
}

void Utils::RefreshGO(Object& go) {
    Instance()->Start(BlinkAsyc(&go), go);
}

void Utils::SetUITexturePercent(Sprite& uitex, float percent) {
    // Width and picture area shrink together, so the picture is cut, not squeezed: 0.25 shows its
    // left quarter at a quarter of the width. The floor keeps the scale above zero when the
    // percent is zero or less.
    uitex.object().scale = {std::max(0.001f, percent), 1, 1};
    uitex.SetArea({{0, 0}, {percent, 1}});
}

void Utils::ShowGetCoinEffect(Object& p) {
    const Utils& utils = *Instance();
    Object& coin = QuickInstantiate(utils._coinfly_effect_obj, p);
    // The coin is a child of `p`, but its target is a world position, hence InWorld. With no
    // counter set, the coin stays at `p` until it is destroyed.
    if (utils._top_coin) tween::MoveTo(coin, utils._top_coin->WorldPosition(), 1.5f, Ease::InOutSine).InWorld();
    Destroy(coin, 3);
}

void Utils::Blur(float from, float to) {
    // The tween runs on fractions, but the blur takes whole steps.
    tween::Value(object(), from, to, 0.5f, [this](float value) { OnEnterBattleEffectValueUpdate(Truncate(value)); });
}

void Utils::OnEnterBattleEffectValueUpdate(int value) {
    // The cameras blur once, as widely as that many passes of this size would.
    const int iterations = value / 3 + 1;
    for (const auto& camera : _blurs) {
        // A value of 10 gives 10 / 3 + 1 = 4 iterations and a blur of 10 * 2 = 20; a value of 0
        // gives no blur.
        if (camera) camera->blur = value * std::sqrt(static_cast<float>(iterations));
    }
}

int Utils::GetMapItemDepth(float y, bool ground) {
    // A higher `y` gets a lower depth, one step for every ten units: 35 gives -3, so 997 on the
    // ground and 1997 above it.
    return Truncate(y) / -10 + (ground ? 1000 : 2000);
}

void Utils::ShowEnvironment(bool isshow) {
    if (Object* environment = Instance()->_environment) environment->SetActive(isshow);
}
