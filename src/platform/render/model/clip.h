#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/content/content.h"

// How far a bone is from rest: a turn in degrees, a move in content units, and growth as a share.
struct BonePose {
    enum Channel { kX, kY, kZ, kRight, kUp, kForward, kSize, kTall, kChannels };
    std::array<float, kChannels> values{};
};

using Pose = std::vector<BonePose>;

// One movement of a rig, as docs/models.md describes it.
struct Clip {
    struct Swing {
        float reach = 0, phase = 0, cycles = 1;
    };

    // Everything that the clip does to one channel of one bone.
    struct Track {
        std::string bone_name;
        BonePose::Channel channel;
        int bone = 0;  // filled in for each model that has the clip
        float offset = 0;
        float spin = 0;
        Swing swing;
        std::vector<Vec2> keys;  // (seconds, value)
    };

    static Clip Read(const content::Node& node);
    void Sample(float at_seconds, Pose& pose) const;

    std::string where;
    float seconds = 1;
    bool loop = false;
    bool hold = false;  // it stays at its end
    std::vector<Track> tracks;
};
