/*
 * Reads clips from content and samples them into poses. The pose, spin, swing and keys maps all go
 * through ReadTracks, which gathers what they say about one channel of one bone into a single
 * track. Sample then adds the four contributions together and writes the sum to the pose. The
 * track's bone index must be filled in before sampling, since reading knows bones by name alone.
 */
#include "platform/render/model/clip.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <numbers>

#include "platform/base/numbers.h"

namespace {

// In the order of BonePose::Channel, because a name's position here is cast straight to the
// channel.
constexpr std::array<std::string_view, BonePose::kChannels> kChannelNames{"x",  "y",       "z",    "right",
                                                                          "up", "forward", "size", "tall"};

// Calls `read` with the track and the value of each "bone.channel" field.
template <class Reader>
void ReadTracks(Clip& clip, const std::optional<content::Node>& map, Reader read) {
    if (!map) return;
    for (const auto& [name, value] : map->Fields()) {
        // Without a dot, npos + 1 wraps to 0 and the whole name is looked up; the check on `dot`
        // below still rejects it.
        const size_t dot = name.find('.');
        const auto known = std::ranges::find(kChannelNames, name.substr(dot + 1));
        if (dot == name.npos || known == kChannelNames.end()) value.Fail(fmt::format("unknown channel '{}'", name));
        const Clip::Track wanted{name.substr(0, dot), static_cast<BonePose::Channel>(known - kChannelNames.begin())};
        const auto track = std::ranges::find_if(clip.tracks, [&](const Clip::Track& other) {
            return other.bone_name == wanted.bone_name && other.channel == wanted.channel;
        });
        read(track == clip.tracks.end() ? clip.tracks.emplace_back(wanted) : *track, value);
    }
}

Clip::Swing ReadSwing(const content::Node& node) {
    // A lone number is the reach, with phase 0 and one cycle per clip.
    if (node.is_scalar()) return {node.As<float>()};
    const auto values = node.As<std::vector<float>>();
    if (values.size() < 2 || values.size() > 3) node.Fail("a swing is reach, [reach, phase] or [reach, phase, cycles]");
    return {values[0], values[1], values.size() > 2 ? values[2] : 1};
}

void ReadKeys(Clip& clip, const content::Node& keys) {
    float last = -1;
    for (const auto& [time, values] : keys.Fields()) {
        // A time that does not parse becomes -1 and fails the range check below.
        const float at = ParseNumber<float>(time).value_or(-1);
        if (at < 0 || at <= last || at > clip.seconds) values.Fail("keys are times in order, within the clip");
        last = at;
        ReadTracks(clip, values, [&](Clip::Track& track, const content::Node& value) {
            // A track whose first key comes later starts from rest at 0, so the first key's time
            // is 0 in any keyed track. KeyedValue relies on that.
            if (track.keys.empty() && at > 0) track.keys.emplace_back(0, 0);
            track.keys.emplace_back(at, value.As<float>());
        });
    }
    for (Clip::Track& track : clip.tracks) {
        // Unless the clip holds, a track returns to its first value at the end. In a 2 s clip, a
        // single key of 30 at 0.5 becomes (0, 0), (0.5, 30), (2, 0).
        if (clip.hold || track.keys.empty() || track.keys.back().x == clip.seconds) continue;
        track.keys.emplace_back(clip.seconds, track.keys.front().y);
    }
}

float KeyedValue(const std::vector<Vec2>& keys, float at) {
    if (keys.empty()) return 0;
    const auto next = std::ranges::find_if(keys, [&](Vec2 key) { return key.x > at; });
    if (next == keys.end()) return keys.back().y;
    // `next` has a key before it, as the first key is at 0 and `at` is not negative. Between (0,
    // 0) and (0.5, 30), a time of 0.25 gives 15 and 0.125 gives about 4.7.
    return glm::mix(next[-1].y, next->y, glm::smoothstep(next[-1].x, next->x, at));
}

}  // namespace

Clip Clip::Read(const content::Node& node) {
    Clip clip{node.Where(), node.Get<float>("seconds"), node.Get("loop", false), node.Get("hold", false)};
    if (clip.seconds <= 0) node.Fail("a clip must last some time");
    using Node = content::Node;
    ReadTracks(clip, node.Find("pose"), [](Track& track, const Node& value) { track.offset = value.As<float>(); });
    ReadTracks(clip, node.Find("spin"), [](Track& track, const Node& value) { track.spin = value.As<float>(); });
    ReadTracks(clip, node.Find("swing"), [](Track& track, const Node& value) { track.swing = ReadSwing(value); });
    // Needs `seconds` and `hold` already set, for the range check and the closing key.
    if (const auto keys = node.Find("keys")) ReadKeys(clip, *keys);
    return clip;
}

void Clip::Sample(float at_seconds, Pose& pose) const {
    // A looping clip wraps to its start, while any other stays at its last moment.
    const float at = loop ? std::fmod(at_seconds, seconds) : std::min(at_seconds, seconds);
    const float progress = at / seconds;
    for (const Track& track : tracks) {
        const auto [reach, phase, cycles] = track.swing;
        // Phase is a share of a cycle: reach 10 with phase 0.25 starts at its peak of 10. A whole
        // number of cycles joins up when the clip loops.
        const float swing = reach * std::sin((progress * cycles + phase) * 2 * std::numbers::pi_v<float>);
        pose[track.bone].values[track.channel] =
            track.offset + track.spin * progress + swing + KeyedValue(track.keys, at);
    }
}
