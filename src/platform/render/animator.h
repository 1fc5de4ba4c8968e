#pragma once

#include <string>
#include <string_view>

#include "platform/render/model/clip.h"
#include "platform/scene/component.h"

class ModelData;

// Plays a model's clips, fading from each to the next. A `Model` that has clips adds one beside itself.
// Left alone it plays "Idle", or "Run" while "Speed" is above zero.
class Animator : public Component {
public:
    explicit Animator(const ModelData& model);

    float speed = 1;  // of playing

    // "Speed".
    void SetFloat(std::string_view name, float value);
    // "Closed": a change plays "closed" or "opened". It starts true.
    void SetBool(std::string_view name, bool value);
    // Plays the clip of that name from its start; nothing happens when the model has none. When it ends the model
    // idles or runs again, unless the clip loops or holds.
    void SetTrigger(std::string_view name);
    // Goes straight to a moment of a clip, with no fade.
    void Jump(std::string_view name, float at_seconds);
    // Leaves whatever a trigger started.
    void Resume();

    const std::string& clip_name() const { return _clip_name; }
    // 0 when the model has no such clip.
    float LengthOf(std::string_view name) const;
    Pose CurrentPose() const;

private:
    void OnFrame() override;
    void FadeTo(std::string_view name);

    const ModelData& _model;
    const Clip* _clip;
    std::string _clip_name;
    float _time = 0;
    Pose _fading_from;
    float _fade_left = 0;
    bool _moving = false;
    bool _closed = true;
    bool _triggered = false;
};
