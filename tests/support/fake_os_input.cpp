// input() for tests that run a window without a System (System defines its
// own), kept apart from the fake Os so that System tests can link both.
#include "fake_os.h"

#include "Vund/source/Input.h"
#include "Vund/source/VundWindow.h"

namespace {
VundWindow* gWindow = nullptr;
}  // namespace

void SetTestWindow(VundWindow* window) { gWindow = window; }
Input* input() { return gWindow->GetInput(); }
