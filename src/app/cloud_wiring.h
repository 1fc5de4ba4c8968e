#pragma once

// Gives the game server's client the title's notice label, and lets the trusted clock ask it for the time.
void ConnectCloud();
