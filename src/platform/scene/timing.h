#pragma once

// Game time follows the global scale (battle speed, slow motion); real time does not. Both advance once a frame,
// and a stepped engine advances them by exactly what it is told.
namespace timing {

inline constexpr float kFixedStep = 0.02f;

float Scale();
void SetScale(float scale);

// The length of this frame; inside a fixed step, the length of the step.
float Delta();
float RealDelta();

// Seconds since the engine started; inside a fixed step, the time of that step.
double Now();
double RealNow();

}  // namespace timing
