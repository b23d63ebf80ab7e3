/*
 * Always answers yes, so the host paces each frame to the display.
 */
#include "pacing.h"

bool host_paces_frames() { return true; }
