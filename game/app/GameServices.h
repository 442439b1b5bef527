#pragma once

// Destroys every singleton service of the game so the next use builds it
// afresh (tests, and the driver's restart of the app on the same data).
void resetGameServices();
