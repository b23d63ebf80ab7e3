// Engine code against the owner of what a script leaves open of GL, one case
// a compile (CASE_<name>, run by compile_case.cmake): a path holding the
// guard compiles, and every way around it is refused.
#include "Vund/source/GlContextState.h"

void EngineDraws() {
#if defined(CASE_APathHoldingTheGuardCompiles)
  const GlContextState::EngineGl gl;
  gl.Begin(GL_POINTS);
  glVertex2i(0, 0);
  gl.End();
  const GlContextState::EngineGl read(GlContextState::EngineGl::kEndPrimitive);
  const GlContextState::EngineGl state(GlContextState::EngineGl::kCloseText);
  (void)read.EndScriptList();
#elif defined(CASE_EndingAScriptPrimitiveWithoutTheGuardIsRefused)
  GlContextState::EndScriptPrimitive();
#elif defined(CASE_PassingTheTextGateWithoutTheGuardIsRefused)
  GlContextState::TextGate();
#elif defined(CASE_EndingAScriptListWithoutTheGuardIsRefused)
  (void)GlContextState::EndScriptList();
#elif defined(CASE_BeginningAPrimitiveWithoutTheGuardIsRefused)
  GlContextState::EngineGl::Begin(GL_POINTS);
  glVertex2i(0, 0);
#else
#error "no case named"
#endif
}
