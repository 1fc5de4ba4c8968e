#pragma once

#include <functional>
#include <string_view>

#include "platform/scene/object.h"
#include "platform/scene/timing.h"

// Fills a fresh, empty object.
using Template = std::function<void(Object&)>;

namespace scene {

Object& Root();

// The first component of that type on an active object.
template <class T>
T* Find() {
    return Root().GetBelow<T>();
}

// At the end of the frame, destroys everything and builds the scene anew.
void Reload();

// From now until the scene ends, `maker` answers for the resource paths that begin with `prefix`. It is given the
// rest of the path, and returns an empty template when there is no such thing.
void AddTemplates(std::string prefix, std::function<Template(std::string_view rest)> maker);
Template FindTemplate(std::string_view path);

}  // namespace scene

Object& Instantiate(const Template& from, Object& parent);
// Null, with an error logged, when no template has that path.
Object* Instantiate(std::string_view path, Object& parent);
