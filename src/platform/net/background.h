#pragma once

#include <functional>

// Work that would stall a frame. It may outlast the scene and the engine, so it must own all that it touches, and
// must leave the scene, the store and the log alone.
namespace background {

// Called on the main thread, at the start of a frame.
using Result = std::function<void()>;

// Runs `work` on a thread of its own, and posts the result that it returns to the main thread.
void Run(std::function<Result()> work);
// Whether any result is still to come.
bool Busy();

// For the engine. `Abandon` discards the results of everything begun so far.
void Pump();
void Abandon();

}  // namespace background
