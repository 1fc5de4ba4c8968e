#pragma once

// Lets the options steer the joystick and hear of the trusted clock and the start of play, and has the review prompts
// follow the battles and the parameter server.
void ConnectOptions();
