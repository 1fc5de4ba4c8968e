#pragma once

#include <string>
#include <vector>

struct EffectSettings;

// Makes every entry of content/effects/ a template of this scene, for `scene::FindTemplate` and `Instantiate`:
// "skills/fire_ball" (these carry an `EffectSingleTarget`), "Effects/" + a state's effect name, and "common/level_up".
// It also fills in `GlobalThings`' effects and drop glows. The passing ones among those remove themselves.
void RegisterEffectTemplates();

// Null for what is not a skill effect.
const EffectSettings* FindEffectSettings(const std::string& path);
std::vector<std::string> EffectTemplatePaths();
