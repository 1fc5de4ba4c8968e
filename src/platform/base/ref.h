#pragma once

#include <concepts>
#include <cstddef>
#include <memory>

// Something that weak handles can point to.
class Tracked {
public:
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;

    bool alive() const { return *_alive; }

protected:
    Tracked() = default;
    ~Tracked() { Retire(); }
    // From here on every handle reads as null.
    void Retire() { *_alive = false; }

private:
    template <class T>
    friend class Ref;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

[[noreturn]] void ThrowNullRef();

// A weak handle: null once its target is destroyed. `T` may be incomplete where the handle is declared.
// Using a null handle throws; the scene logs that as an error, ends the hook or routine, and carries on.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _target(target), _alive(target ? static_cast<const Tracked*>(target)->_alive : nullptr) {}
    template <class U>
    requires(!std::same_as<U, T> && std::convertible_to<U*, T*>) Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return _alive && *_alive ? _target : nullptr; }
    operator T*() const { return get(); }
    T* operator->() const { return &**this; }
    T& operator*() const {
        if (!get()) ThrowNullRef();
        return *_target;
    }

private:
    T* _target = nullptr;
    std::shared_ptr<bool> _alive;
};
