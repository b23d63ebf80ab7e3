// The failure path's native trace: the return addresses walked through the
// unwind tables, logged raw or, with the addr2line flag, resolved to
// functions and source lines of the object each lies in (addr2line and
// c++filt, found on PATH). hooks.cpp puts it into the failure path.
#pragma once

#include <vector>

#include "args.h"

DECLARE_bool(addr2line);

// At most 19 addresses, from the caller's caller of dumpy_stack on.
std::vector<const void*> dumpy_stack();
// Logs the trace from the caller's caller on (the failure path's
// PrintDebugStack), one line an address.
void dumpStackTrace();
bool testInlined();
bool isUnoptimized();
