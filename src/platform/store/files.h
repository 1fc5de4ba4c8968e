#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace files {

// The player's private folder; set by the engine when it starts.
const std::string& DataFolder();
void SetDataFolder(std::string folder);
// $XDG_DATA_HOME/vellmoor, or its usual default.
std::string DefaultDataFolder();
// Where the build put the icons, the sounds and the link to content/: assets/ beside the running program.
const std::string& AssetsFolder();

bool Exists(const std::string& path);
std::optional<std::string> Read(const std::string& path);
// Replaces the whole file or leaves the old one; only the user can read it. False, with a warning logged, on failure.
bool Write(const std::string& path, std::string_view bytes);
// Renames a damaged file to a name that nothing has yet, and returns that.
std::optional<std::string> SetAside(const std::string& path);
bool Delete(const std::string& path);
bool MakeFolder(const std::string& path);

}  // namespace files
