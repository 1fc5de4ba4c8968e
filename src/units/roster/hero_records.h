#pragma once

#include <string>

struct CharState;
class Json;

// The two JSON texts that hold a hero's progress: one for the level and vitals, one for the hire and the skills.
// Their field names and order are the save format.
namespace hero_records {

std::string WriteLevel(const CharState& state);
std::string WriteState(const CharState& state, bool dead);

// A field that is absent leaves its value as it is, and one that is out of its range is brought back into it.
void ReadLevel(const Json& record, CharState& state);
// A skill that lacks any of its fields reads as untrained.
void ReadState(const Json& record, CharState& state);

}  // namespace hero_records
