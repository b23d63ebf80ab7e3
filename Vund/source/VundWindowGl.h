// The window's own GL calls, kept in one unit so that logic tests can link a
// stand-in and run the window's step without a GL context.
#pragma once

namespace VundWindowGl {

// Before the context goes: every GL object the framework registered.
void ReleaseObjects();
// A new context: the framework's default GL state, the viewport, and the
// registered objects uploaded again.
void SetUpContext(int width, int height);
void SetViewport(int width, int height);
// Clears and sets a pixel projection: origin top left, y down.
void BeginFrame(int width, int height, bool clear_stencil);

}  // namespace VundWindowGl
