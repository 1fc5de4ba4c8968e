#pragma once

#include <functional>
#include <vector>

#include "platform/base/color.h"
#include "platform/base/math.h"
#include "platform/base/named_enum.h"

class Object;

NAMED_ENUM(Ease, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, OutExpo, InBack, OutBack, InOutBack, OutBounce);

// The eased progress at `t`, from 0 to 1.
float Eased(Ease ease, float t);

// Tweens belong to an object and end with it; they go on while it is switched off. Each reads its starting value
// when its delay ends, and then takes over from any other that changes the same thing on that object.
//
//     tween::MoveBy(object(), {0, 120, 0}, 0.8f, Ease::OutSine).Delay(0.2f).Then([this] { Close(); });
namespace tween {

enum class Axis { X, Y, Z };

// The settings of a tween just made. Do not keep it.
class Tween {
public:
    Tween& Delay(float seconds);
    Tween& Loop();
    Tween& PingPong();
    Tween& InWorld();  // positions are the world's, not the parent's
    Tween& OnRealTime();
    // Called when it has run to its end, not when it is stopped or taken over.
    Tween& Then(std::function<void()> done);

protected:
    Tween() = default;
};

Tween& MoveTo(Object& object, Vec3 to, float seconds, Ease ease = Ease::OutSine);
Tween& MoveBy(Object& object, Vec3 offset, float seconds, Ease ease = Ease::OutSine);
Tween& MoveAxisTo(Object& object, Axis axis, float to, float seconds, Ease ease = Ease::OutSine);
// Along a smooth curve from where it is through the points.
Tween& MoveThrough(Object& object, std::vector<Vec3> points, float seconds, Ease ease = Ease::Linear);
// Each angle turns the shorter way round.
Tween& RotateTo(Object& object, Vec3 to, float seconds, Ease ease = Ease::OutSine);
Tween& RotateBy(Object& object, Vec3 degrees, float seconds, Ease ease = Ease::Linear);
Tween& ScaleTo(Object& object, Vec3 to, float seconds, Ease ease = Ease::OutSine);
// Of the object's `Tintable` component.
Tween& ColorTo(Object& object, Color to, float seconds, Ease ease = Ease::Linear);
// Of `Object::alpha`, on real time.
Tween& FadeTo(Object& object, float alpha, float seconds, Ease ease = Ease::Linear);
// Never takes over from another.
Tween& Value(Object& owner, float from, float to, float seconds, std::function<void(float)> update,
             Ease ease = Ease::Linear);

void Stop(Object& object);
bool IsRunning(const Object& object);

// For the scene.
void Advance();
void StopAll();

}  // namespace tween
