/*
 * Finds interface objects by name among the active ones and clicks or hides them, so that tests
 * can act as a player would.
 */
#include "support/taps.h"

#include "platform/ui/touch/touch_target.h"

Object& WholeCanvas() {
    return *Canvas::Layer(CanvasLayer::Dialogs).parent();
}

// Searches depth first: a match deep inside an earlier child wins over a later child of `parent`
// itself.
Object* Shown(std::string_view name, Object& parent) {
    for (Object* child : parent.children()) {
        if (!child->active()) continue;
        if (child->name == name) return child;
        if (Object* found = Shown(name, *child)) return found;
    }
    return nullptr;
}

bool Click(std::string_view name, Object& parent) {
    Object* target = Shown(name, parent);
    TouchTarget* touch = target ? target->Get<TouchTarget>() : nullptr;
    if (touch) touch->Click();
    return touch != nullptr;
}

void CloseEverything() {
    for (const CanvasLayer layer : {CanvasLayer::Dialogs, CanvasLayer::Popups}) {
        for (Object* dialog : Canvas::Layer(layer).children()) dialog->SetActive(false);
    }
}
