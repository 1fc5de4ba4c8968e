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
// Replaces the whole file or leaves the old one. False, with a warning logged, when it fails.
bool Write(const std::string& path, std::string_view bytes);
bool Delete(const std::string& path);
bool MakeFolder(const std::string& path);

}  // namespace files
