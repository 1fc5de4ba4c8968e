#pragma once

// Lets the fire-source stone away from the FireLand open yin-yang combining, and the late recruits their offerings.
void ConnectOffer();
