// The C library's heap policy for the engine's process.
#pragma once

// Keeps memory that software GL frees and takes again every frame on the
// heap instead of handing it back to the kernel. The host calls it once at
// start-up, before the framework; a process-wide choice, so it stays out of
// the framework and the tests.
void tune_heap();
