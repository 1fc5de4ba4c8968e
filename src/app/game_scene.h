#pragma once

class Object;

// Makes the game's one scene: every manager, and the signals between them.
void BuildGameScene(Object& root);
