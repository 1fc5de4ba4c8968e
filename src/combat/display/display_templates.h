#pragma once

// Gives `GlobalThings` the displays over units and map objects, and what floats up from them.
void RegisterDisplayTemplates();
