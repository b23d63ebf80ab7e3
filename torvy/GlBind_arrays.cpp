// The kept client-array buffers (see GlBind_arrays.h).
#include "GlBind_arrays.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Vund/source/GlContextState.h"

namespace {

GlKeptArray g_kept[GLBIND_KEPT_KINDS];
// Replaced buffers that a glPopClientAttrib may make GL point at again.
struct HeldArray {
  GlClientArray kind;
  GlKeptArray array;
};
std::vector<HeldArray> g_held;
// Vertices of the buffer GL points at for each client array, as last known
// while GL answered; 0 where GL points at none of the binding's buffers (as
// in a new context, whose pointers are null while the buffers live on).
int g_readable[GLBIND_ARRAY_KINDS];

int Vertices(const GlKeptArray& array) {
  return array.data ? array.values / array.components : 0;
}

}  // namespace

GLenum glbind_pointer_pname(GlClientArray kind) {
  static const GLenum kPnames[GLBIND_KEPT_KINDS] = {
      GL_VERTEX_ARRAY_POINTER, GL_TEXTURE_COORD_ARRAY_POINTER, GL_COLOR_ARRAY_POINTER,
      GL_NORMAL_ARRAY_POINTER, GL_INDEX_ARRAY_POINTER,         GL_EDGE_FLAG_ARRAY_POINTER,
      GL_SELECTION_BUFFER_POINTER, GL_FEEDBACK_BUFFER_POINTER};
  return kPnames[kind];
}

lua_Number glbind_kept_value(GlClientArray kind, const GlKeptArray& array, int i) {
  switch (kind) {
    case GLBIND_EDGEFLAG_ARRAY: return static_cast<const GLboolean*>(array.data)[i];
    case GLBIND_SELECT_BUFFER: return static_cast<const GLuint*>(array.data)[i];
    case GLBIND_FEEDBACK_BUFFER: return static_cast<const GLfloat*>(array.data)[i];
    default: return static_cast<const GLdouble*>(array.data)[i];
  }
}

void glbind_keep_array(GlClientArray kind, void* data, int values, int components) {
  GlKeptArray& kept = g_kept[kind];
  free(kept.data);
  kept.data = data;
  kept.values = values;
  kept.components = components > 0 ? components : 1;
  kept.depth = 0;
  if (kind < GLBIND_ARRAY_KINDS) g_readable[kind] = Vertices(kept);
}

namespace {

void* GlPointer(GlClientArray kind) {
  void* p = nullptr;
  glGetPointerv(glbind_pointer_pname(kind), &p);
  return p;
}

// Only the client arrays are saved by glPushClientAttrib.
int SavedDepth(GlClientArray kind) {
  if (kind >= GLBIND_ARRAY_KINDS) return 0;
  GLint depth = 0;
  glGetIntegerv(GL_CLIENT_ATTRIB_STACK_DEPTH, &depth);
  return depth;
}

// A buffer that became GL's at stack depth k can be saved only in levels
// above k; once the stack is no deeper than k nothing can restore it.
void Retire(GlClientArray kind, const GlKeptArray& array, int depth) {
  if (!array.data) return;
  if (array.depth < depth)
    g_held.push_back({kind, array});
  else
    free(array.data);
}

}  // namespace

bool glbind_take_array(GlClientArray kind, void* data, int values, int components) {
  if (GlPointer(kind) != data) {
    free(data);
    return false;
  }
  int depth = SavedDepth(kind);
  Retire(kind, g_kept[kind], depth);
  g_kept[kind] = GlKeptArray{data, values, components > 0 ? components : 1, depth};
  if (kind < GLBIND_ARRAY_KINDS) g_readable[kind] = Vertices(g_kept[kind]);
  return true;
}

void glbind_client_attrib_popped() {
  GLint depth = 0;
  glGetIntegerv(GL_CLIENT_ATTRIB_STACK_DEPTH, &depth);
  for (int k = 0; k < GLBIND_ARRAY_KINDS; ++k) {
    GlClientArray kind = static_cast<GlClientArray>(k);
    void* p = GlPointer(kind);
    GlKeptArray& kept = g_kept[kind];
    if (kept.data == p) continue;
    GlKeptArray restored;
    for (size_t i = 0; i < g_held.size(); ++i) {
      if (g_held[i].kind == kind && g_held[i].array.data == p) {
        restored = g_held[i].array;
        g_held.erase(g_held.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
    }
    if (kept.data) g_held.push_back({kind, kept});
    kept = restored;
  }
  for (int k = 0; k < GLBIND_ARRAY_KINDS; ++k) {
    GlKeptArray& kept = g_kept[k];
    if (kept.depth > depth) kept.depth = depth;
  }
  std::vector<HeldArray> still;
  for (const HeldArray& held : g_held) {
    if (held.array.depth < depth)
      still.push_back(held);
    else
      free(held.array.data);
  }
  g_held.swap(still);
  glbind_arrays_before_primitive();
}

const GlKeptArray* glbind_gl_array(GlClientArray kind) {
  void* p = GlPointer(kind);
  if (!p) return nullptr;
  if (g_kept[kind].data == p) return &g_kept[kind];
  for (const HeldArray& held : g_held)
    if (held.kind == kind && held.array.data == p) return &held.array;
  return nullptr;
}

const GlKeptArray& glbind_kept_array(GlClientArray kind) { return g_kept[kind]; }


namespace {

// GL's enable names of the kept client arrays, in the binding's order.
constexpr GLenum kArrayStates[GLBIND_ARRAY_KINDS] = {
    GL_VERTEX_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_COLOR_ARRAY,
    GL_NORMAL_ARRAY, GL_INDEX_ARRAY,         GL_EDGE_FLAG_ARRAY};

// Vertices every array of `enabled` holds, as `held` counts them.
template <typename Enabled, typename Held>
int64_t HeldByAll(Enabled enabled, Held held) {
  int64_t limit = INT32_MAX;
  for (int kind = 0; kind < GLBIND_ARRAY_KINDS; ++kind) {
    if (!enabled(kind)) continue;
    int64_t n = held(static_cast<GlClientArray>(kind));
    if (n < limit) limit = n;
  }
  return limit;
}

// What GL reads for `kind` now: only a buffer the binding holds and GL
// points at (the kept one may belong to a context that has gone).
int GlReadable(GlClientArray kind) {
  const GlKeptArray* array = glbind_gl_array(kind);
  return array ? Vertices(*array) : 0;
}

}  // namespace

int glbind_kept_vertices(GlClientArray kind) { return Vertices(g_kept[kind]); }

GlClientArray glbind_array_of_state(GLenum state) {
  for (int kind = 0; kind < GLBIND_ARRAY_KINDS; ++kind)
    if (kArrayStates[kind] == state) return static_cast<GlClientArray>(kind);
  return GLBIND_ARRAY_KINDS;
}

int64_t glbind_readable_vertices() {
  return HeldByAll([](int kind) { return glIsEnabled(kArrayStates[kind]) == GL_TRUE; },
                   GlReadable);
}

bool glbind_arrays_hold(GLint last_index) {
  if (last_index < 0) return true;  // nothing is read
  return last_index < glbind_readable_vertices();
}

void glbind_arrays_before_primitive() {
  for (int k = 0; k < GLBIND_ARRAY_KINDS; ++k) {
    GlClientArray kind = static_cast<GlClientArray>(k);
    bool holds = g_kept[kind].data != nullptr;
    for (const HeldArray& held : g_held) holds = holds || held.kind == kind;
    // GL is asked only where the binding holds a buffer it may point at.
    g_readable[kind] = holds ? GlReadable(kind) : 0;
  }
}

// GL refuses pointer calls inside a primitive, so what it pointed at when
// last asked is what it reads there.
int64_t glbind_remembered_vertices() {
  return HeldByAll(
      [](int kind) { return GlContextState::ClientArrayMayBeEnabled(kArrayStates[kind]); },
      [](GlClientArray kind) { return g_readable[kind]; });
}
