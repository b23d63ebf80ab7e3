// Whether the host asks its window for vertical sync, and so paces each frame
// to the display. A choice made at link time: the engine links pacing.cpp
// (library torvy_paced), which always paces; a bench program links its own
// answer to run the same host with frames back to back.
#pragma once

bool host_paces_frames();
