#pragma once
// Where the program's windows stand, as the settings keep them: read from the live windows, and given back
// to them fitted to the screens at hand.
#include "app/Config.h"

// The window's outer frame (the chart window's size without the review's row).
TWindowPlace windowPlaceOf(TWindowId window);
// Moves the window there (and sizes the chart window), kept on a screen and no smaller than it can be read.
void placeWindow(TWindowId window, const TWindowPlace& place);
