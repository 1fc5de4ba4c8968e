/*
 * Finds or adds an object's touch target and registers it with the widget, where `WidgetWalk`
 * looks for it.
 */
#include "platform/ui/touch/touch_target.h"

#include "platform/ui/widget.h"

TouchTarget& TouchTarget::Of(Object& object) {
    auto* target = object.Get<TouchTarget>();
    return target ? *target : object.Add<TouchTarget>();
}

void TouchTarget::OnCreate() {
    Widget::Of(object())._touch_target = this;
}

void TouchTarget::Click() {
    if (enabled()) clicked.Emit();
}
