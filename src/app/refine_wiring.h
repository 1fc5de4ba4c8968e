#pragma once

// Lets the refiner and the book keeper open their dialogs, and the equipment pop-up hand a piece to the book.
void ConnectRefine();
