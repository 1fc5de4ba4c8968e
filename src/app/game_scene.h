#pragma once

#include "platform/content/content.h"

class Object;

// Makes the game's one scene: every manager, and the signals between them.
void BuildGameScene(Object& root);

// Parses the content that building the game's scene and showing its title read, so that it is ready by the time the
// window has opened.
content::Prefetch PrefetchStartContent();
