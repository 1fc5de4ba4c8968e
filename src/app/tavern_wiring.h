#pragma once

// Lets the summoning altar open the tavern, and the scroll of unlearning ask which hero it is for.
void ConnectTavern();
