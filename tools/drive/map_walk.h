#pragma once

#include <string_view>

#include "driver.h"

class MapControl;

// A battle on the way was lost.
struct Beaten : DriveFailure {
    Beaten() : DriveFailure("the team was beaten") {}
};

// The thing cannot be walked to.
struct NoWay : DriveFailure {
    explicit NoWay(std::string_view why) : DriveFailure("{}", why) {}
};

MapControl& Map();
Vec3 HeroPosition();

// Taps the panel of the talk that is open, once it stands where it can be tapped.
void ReadOn(Driver& driver);
// Reads any talk and fights any battle, with the strongest skills that are lit, until the team can walk again.
// Throws Beaten when the battle was lost.
void Settle(Driver& driver);
// How many skills Settle has tapped so far, one for each turn of a hero.
int SkillTaps();
// Taps the ground along the way to a thing of the map, through whatever happens there, until it has been touched,
// beaten or left by. Unless it `may_be_gone`, a thing that is not there fails.
void GoTo(Driver& driver, std::string_view name, bool may_be_gone = false);
