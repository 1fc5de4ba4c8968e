#pragma once

#include <string>
#include <vector>

// Makes every entry of content/effects/ a template of this scene, for `scene::FindTemplate` and `Instantiate`:
// "skills/fire_ball" (these carry an `EffectSingleTarget`), "Effects/" + a state's effect name, and "common/level_up".
// It also fills in `GlobalThings`' effects and drop glows. The passing ones among those remove themselves.
void RegisterEffectTemplates();

std::vector<std::string> EffectTemplatePaths();
