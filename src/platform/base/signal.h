#pragma once

#include <functional>
#include <vector>

#include "platform/base/ref.h"

// News for whoever cares to listen. Listeners run in the order in which they connected.
template <class... Args>
class Signal {
public:
    // The listener goes away with `owner`.
    void Connect(const Tracked& owner, std::function<void(Args...)> listener) {
        std::erase_if(_slots, [](const Slot& slot) { return slot.gone(); });
        _slots.push_back({true, &owner, std::move(listener)});
    }
    // The listener stays as long as the signal does.
    void Connect(std::function<void(Args...)> listener) { _slots.push_back({false, nullptr, std::move(listener)}); }

    void Emit(Args... args) const {
        // A listener may connect another, or destroy the signal.
        for (const Slot& slot : std::vector(_slots)) {
            if (!slot.gone()) slot.listener(args...);
        }
    }

private:
    struct Slot {
        bool owned;
        Ref<const Tracked> owner;
        std::function<void(Args...)> listener;
        bool gone() const { return owned && !owner; }
    };
    std::vector<Slot> _slots;
};
