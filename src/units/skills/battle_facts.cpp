/*
 * Hands every caller the same BattleFacts, built on the first call.
 */
#include "units/skills/battle_facts.h"

BattleFacts& BattleFacts::Shared() {
    static BattleFacts facts;
    return facts;
}
