// The failure path's report: the `report` flag, the crash dump written from
// dbgrecord(), and the reporter started with it. hooks.cpp puts it into the
// failure path.
#pragma once

#include <string>
#include <vector>

#include "args.h"

DECLARE_bool(report);

// Writes the dump and starts the reporter for a failure at file:line; does
// nothing before the flags are parsed or with --noreport.
void Prepare911(const char* file, int line);
// The dump's path, or empty when it could not be written.
std::string writeDebug();
// A new empty file under /tmp named for the game; empty on failure.
std::string getTempFilename();
// Starts `program` (a path, not looked up on PATH) with `args` and does not
// wait for it; safe after a failure, when other threads may hold locks.
void SpawnProcess(const std::string& program, const std::vector<std::string>& args);
