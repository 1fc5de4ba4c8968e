/*
 * Loads story/training.yaml on the first call of Get and hands out the same constant record from
 * then on. The target lists pass through Targets, which checks their order while reading.
 */
#include "story/training_ground.h"

#include <algorithm>

#include "platform/content/content.h"

namespace {

// An empty list fails, as does one in the wrong order. Equal neighbours pass: 10, 10, 20 counts as
// ascending.
template <class T>
std::vector<T> Targets(const content::Node& node, std::string_view field, bool ascending) {
    auto targets = node[field].As<std::vector<T>>();
    const bool ordered = ascending ? std::ranges::is_sorted(targets) : std::ranges::is_sorted(targets, std::greater());
    if (targets.empty() || !ordered) node[field].Fail(ascending ? "targets go up" : "targets go down");
    return targets;
}

}  // namespace

const TrainingGround& TrainingGround::Get() {
    // A function-local static is initialised once, even if several threads call Get together.
    static const TrainingGround ground = [] {
        TrainingGround read;
        content::Read("story/training.yaml", [&](const content::Node& root) {
            for (const content::Node& dummy : root.Items("dummies")) {
                read.dummy_groups.push_back(EnemyGroupRecord::Read(dummy));
                // Pushed in step with dummy_groups, so one index serves both lists.
                read.dummies.push_back(read.dummy_groups.back()._enemys.at(0));
            }
            const content::Node challenge = root["challenge"];
            read.challenge = EnemyGroupRecord::Read(challenge["group"]);
            read.challenge_level = challenge["level"].As<int>();
            read.single_hit = Targets<int64_t>(challenge, "single_hit", true);
            read.cast_damage = Targets<int64_t>(challenge, "cast_damage", true);
            read.battle_time = Targets<int>(challenge, "battle_time", false);
        });
        return read;
    }();
    return ground;
}
