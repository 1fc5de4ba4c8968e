#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/base/signal.h"

// Everything that is saved, as typed values by key. Reads come from memory. The writes of one frame reach the disk
// as one transaction before that frame is shown; outside a frame each write commits by itself.
namespace store {

using Value = std::variant<int, int64_t, float, double, std::string>;

// Null when absent. Good until the next write.
const Value* Find(std::string_view key);

// The fallback when the key is absent or holds another type.
template <class T>
T Get(std::string_view key, T fallback = {}) {
    const T* value = std::get_if<T>(Find(key));
    return value ? *value : fallback;
}

void Set(std::string_view key, Value value);
bool Has(std::string_view key);
void Delete(std::string_view key);
void DeleteAll();
std::vector<std::string> Keys();  // sorted

// For the engine. `Open` throws a FatalError for a folder that cannot be written or that another copy is using.
void Open(const std::string& folder);
void Close();
void BeginFrame();
void CommitFrame();

// Where `Open` put a damaged file that it found, so that the player can be told. It answers once.
std::optional<std::string> TakeSetAsideFile();
// True when commits begin to fail (they are retried, and nothing is dropped), false when one succeeds again.
Signal<bool>& Failing();

}  // namespace store
