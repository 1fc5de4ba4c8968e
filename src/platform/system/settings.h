#pragma once

#include <string>
#include <string_view>
#include <vector>

// Addresses, keys and switches that belong to an installation, not to a save. content/settings.yaml names and
// explains them all; `--set KEY=VALUE` changes one for a run. An unknown key or unreadable value is a FatalError.
namespace settings {

std::string Get(std::string_view key);
int GetInt(std::string_view key);
bool GetBool(std::string_view key);
std::vector<std::string> GetList(std::string_view key);  // written with commas

// For a value that its reader cannot use: "the setting ... must be `expected`".
[[noreturn]] void Refuse(std::string_view key, std::string_view expected);

void Set(std::string_view key, std::string value);
void Reset();

}  // namespace settings
