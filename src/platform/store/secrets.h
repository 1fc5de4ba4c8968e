#pragma once

#include <optional>
#include <string>
#include <string_view>

// Passwords and the like: kept apart from the store, encrypted under a key that only the user can read.
namespace secrets {

std::optional<std::string> Get(std::string_view key);
// False, with a warning logged, when it could not be written.
bool Set(std::string_view key, std::string_view value);
bool Delete(std::string_view key);
bool DeleteAll();

}  // namespace secrets
