#pragma once

#include <typeinfo>

#include "platform/scene/scene.h"

void LogMissingInstance(const std::type_info& type);

// A manager of which the scene holds exactly one:   class SoundManager : public Singleton<SoundManager>
// `Base` is a component class that several managers share.
template <class T, class Base = Component>
class Singleton : public Base {
public:
    using Base::Base;

    // Null, with an error logged, when the scene has none.
    static T* Instance() {
        if (!inst) inst = scene::Find<T>();
        if (!inst) LogMissingInstance(typeid(T));
        return inst;
    }

protected:
    // A manager that is needed while the scene is still being built sets this in its constructor.
    static inline Ref<T> inst;
};
