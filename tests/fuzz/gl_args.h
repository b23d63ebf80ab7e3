// The gl fuzz target's folds of costly counts: arguments whose size costs
// seconds and gigabytes and teaches the fuzzer nothing, made small before the
// call.
#pragma once

#include <string>

extern "C" {
#include "lua.h"
}

// Each takes the call's n arguments on top of L's stack (the function below
// them) and changes at most the one it folds, in place.

// The size of gl.SelectBuffer and gl.FeedbackBuffer: one above 4096 is taken
// modulo 4096.
void KeepBufferSmall(lua_State* L, const std::string& name, int n);

// The count of gl.GenTextures and gl.GenLists and the range of gl.DeleteLists:
// one from 64 to the binding's cap is taken modulo 64; one past the cap stays,
// to reach the binding's refusal.
void KeepNamesFew(lua_State* L, const std::string& name, int n);
