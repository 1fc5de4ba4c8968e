#pragma once

#include <span>

#include "items/char_type.h"

class CharAttribute;
class Equipment;
class MoHun;
struct EnemyAttr;
struct SuitData;
enum class eMoHunType : int;

// The steps of `CharControl::ResetAttribute`: what each source of strength does to a stat sheet.
namespace derivation {

// Scales the primary attributes by the enemy's soul and level.
void ScaleEnemy(eCharType main_attr, int level, CharAttribute& sheet);
void ApplyEnemyAttr(const EnemyAttr& attr, CharAttribute& sheet);
void ApplyEquipment(const Equipment& piece, CharAttribute& sheet);
// `wearer` is the hero's main attribute.
void ApplySoul(const MoHun& soul, eCharType wearer, CharAttribute& sheet);
void ApplySoulKind(eMoHunType type, float value, eCharType wearer, CharAttribute& sheet);
void ApplySuits(std::span<const SuitData> suits, CharAttribute& sheet);

}  // namespace derivation
