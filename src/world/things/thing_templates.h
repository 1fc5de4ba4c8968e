#pragma once

// Gives `GlobalThings` the looks of chests and footprints.
void RegisterThingTemplates();
