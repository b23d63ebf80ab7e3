// The client-array buffers the GL binding keeps: GL reads a script's vertex,
// colour and other arrays (and writes the selection and feedback buffers)
// after the call that set them returns, so the binding owns those buffers
// until GL can point at them no more.
#pragma once

#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>

extern "C" {
#include "lua.h"
}

// Kept client-array buffers, one per kind, owned by the binding; the
// selection and feedback buffers are kept the same way.
enum GlClientArray {
  GLBIND_VERTEX_ARRAY,
  GLBIND_TEXCOORD_ARRAY,
  GLBIND_COLOR_ARRAY,
  GLBIND_NORMAL_ARRAY,
  GLBIND_INDEX_ARRAY,
  GLBIND_EDGEFLAG_ARRAY,
  GLBIND_ARRAY_KINDS,
  GLBIND_SELECT_BUFFER = GLBIND_ARRAY_KINDS,  // unsigned ints
  GLBIND_FEEDBACK_BUFFER,                     // floats
  GLBIND_KEPT_KINDS
};

struct GlKeptArray {
  void* data = nullptr;  // doubles, bytes for edge flags, see above for the others
  int values = 0;        // values held
  int components = 1;    // values per vertex
  int depth = 0;         // client attribute stack depth when GL took it
};

// The pname that glGetPointerv answers for `kind`.
GLenum glbind_pointer_pname(GlClientArray kind);
// Value `i` of `array`, a buffer of `kind`, as a number.
lua_Number glbind_kept_value(GlClientArray kind, const GlKeptArray& array, int i);

// Replaces the kept buffer of `kind` with `data` (malloc'd, `values` long,
// `components` per vertex), releasing the previous one: for callers that
// know GL took `data` and no saved client state points at the old buffer.
void glbind_keep_array(GlClientArray kind, void* data, int values, int components);
// For the wrappers, right after the pointer call (glVertexPointer,
// glSelectBuffer...) with `data`: asks GL which buffer it points at now and
// keeps that one. True when GL took `data`; false when GL refused the call
// (then `data` is freed and the old buffer stays). A replaced buffer that the
// client attribute stack may restore is held until no saved state can.
bool glbind_take_array(GlClientArray kind, void* data, int values, int components);
// After glPopClientAttrib: the restored pointers become the kept buffers;
// buffers that no saved state can point at any more are freed.
void glbind_client_attrib_popped();
// The buffer GL points at for `kind` if the binding holds it (the kept one or
// one held for the attribute stack), or null.
const GlKeptArray* glbind_gl_array(GlClientArray kind);
const GlKeptArray& glbind_kept_array(GlClientArray kind);
// Vertices the kept buffer of `kind` holds.
int glbind_kept_vertices(GlClientArray kind);
// The kept kind that GL's client array `state` (GL_VERTEX_ARRAY ...) reads,
// or GLBIND_ARRAY_KINDS for any other value.
GlClientArray glbind_array_of_state(GLenum state);
// Vertices every client array enabled in GL holds (INT32_MAX with none
// enabled); a buffer GL does not point at holds none. Asks GL: only outside
// glBegin/glEnd.
int64_t glbind_readable_vertices();
// True when every client array that is enabled in GL holds vertex
// `last_index`: the draw wrappers refuse a call that would read past a buffer.
bool glbind_arrays_hold(GLint last_index);

// Before a call that may open a primitive (glBegin, a list call), while GL
// still answers: notes what each client array points at, for the count
// below. A buffer kept in an earlier context is not what GL points at now.
void glbind_arrays_before_primitive();
// Vertices every array that may be enabled holds, while GL may be in a
// primitive and answers no queries (GlContextState remembers the enables,
// glbind_arrays_before_primitive the buffers).
int64_t glbind_remembered_vertices();
