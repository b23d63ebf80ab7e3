// Frames back to back, to set a frame's own cost beside an engine that runs
// them so; the engine itself always paces.
#include "torvy/pacing.h"

bool host_paces_frames() { return false; }
