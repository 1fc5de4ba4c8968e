#pragma once

#include <typeinfo>

#include "platform/scene/scene.h"

void LogMissingInstance(const std::type_info& type);

// A manager of which the scene holds exactly one:   class SoundManager : public Singleton<SoundManager>
// `Base` is the component it is, for one that shares a base with others of its kind.
template <class T, class Base = Component>
class Singleton : public Base {
public:
    // Null, with an error logged, when the scene has none.
    static T* Instance() {
        if (!inst) inst = scene::Find<T>();
        if (!inst) LogMissingInstance(typeid(T));
        return inst;
    }

protected:
    using Base::Base;

    // A manager that is needed while the scene is still being built sets this in its constructor.
    static inline Ref<T> inst;
};
