// The GL binding's main part, its enum name table and the opener of `gl`.
//
// Most wrappers are rows of a few families: a family reads and checks its
// arguments one way and the row says which GL call gets them (GlBind_rows.h).
#include "GlBind_main.h"

#include <cstdlib>
#include <cstring>

#include "GlBind_common.h"
#include "GlBind_readers.h"
#include "GlBind_rows.h"
#include "Vund/source/GlContextState.h"

const gl_str_value glbind_enum_table[] = {
#include "GlBind_enum_table.inc"
    {nullptr, 0},
};

namespace {

// ---------------------------------------------------------------------------
// Shared pieces.

// GL's list and primitive state is GlContextState's: the wrappers that
// begin or end a list or a primitive, call or delete lists report there.

// gl.CallList and gl.CallLists: refused where GL cannot compile them.
void CheckListCall(lua_State* L, const char* name) {
  if (!GlContextState::MayCallList())
    luaL_error(L,
               "incorrect argument to function 'gl.%s': no list call between gl.Begin and "
               "gl.End while a list is compiled",
               name);
}

// Component counts of evaluator targets.
int MapComponents(GLenum target) {
  switch (target) {
    case GL_MAP1_COLOR_4: case GL_MAP1_TEXTURE_COORD_4: case GL_MAP1_VERTEX_4:
    case GL_MAP2_COLOR_4: case GL_MAP2_TEXTURE_COORD_4: case GL_MAP2_VERTEX_4:
      return 4;
    case GL_MAP1_NORMAL: case GL_MAP1_TEXTURE_COORD_3: case GL_MAP1_VERTEX_3:
    case GL_MAP2_NORMAL: case GL_MAP2_TEXTURE_COORD_3: case GL_MAP2_VERTEX_3:
      return 3;
    case GL_MAP1_TEXTURE_COORD_2: case GL_MAP2_TEXTURE_COORD_2:
      return 2;
    default:
      return 1;
  }
}

bool IsMap2(GLenum target) { return target >= GL_MAP2_COLOR_4 && target <= GL_MAP2_VERTEX_4; }

// ---------------------------------------------------------------------------
// Fixed arguments. A row's signature gives one letter per argument:
//   e  a name (text), looked up; n  a number; b  a Lua boolean;
//   m  a mask: a '0'/'1' text or a number; v  a number or a Lua boolean.
// Names are all tested for text first, then all looked up, then the other
// arguments are tested in order.

struct Arg {
  lua_Number n;  // n, b, v
  GLenum e;      // e, m
};

struct FixedRow {
  const char* name;
  const char* sig;
  bool number_string_error;  // a missing number raises the string error
  int (*call)(lua_State* L, const Arg* a);
};

int ArrayElementCall(lua_State* L, const Arg* a);

// A call that may open a primitive: what the client arrays point at is noted
// while GL still answers (gl.ArrayElement inside the primitive reads it).
void BeforePrimitive() {
  if (!GlContextState::MayBeInPrimitive()) glbind_arrays_before_primitive();
}

constexpr FixedRow kFixed[] = {
    {"Accum", "en", false, [](lua_State*, const Arg* a) { glAccum(a[0].e, F(a[1].n)); return 0; }},
    {"ArrayElement", "n", false, ArrayElementCall},
    {"Begin", "e", false,
     [](lua_State*, const Arg* a) {
       BeforePrimitive();
       GlContextState::Begin(a[0].e);
       return 0;
     }},
    {"CallList", "n", false,
     [](lua_State* L, const Arg* a) {
       CheckListCall(L, "CallList");
       BeforePrimitive();
       GlContextState::ListCalled();
       glCallList(U(a[0].n));
       return 0;
     }},
    {"ClearAccum", "nnnn", false,
     [](lua_State*, const Arg* a) {
       glClearAccum(F(a[0].n), F(a[1].n), F(a[2].n), F(a[3].n));
       return 0;
     }},
    {"ClearIndex", "n", false, [](lua_State*, const Arg* a) { glClearIndex(F(a[0].n)); return 0; }},
    {"ColorMaterial", "ee", false,
     [](lua_State*, const Arg* a) { glColorMaterial(a[0].e, a[1].e); return 0; }},
    {"CopyPixels", "nnnne", false,
     [](lua_State* L, const Arg* a) {
       if (!glbind_rect_fits(I(a[0].n), I(a[1].n), I(a[2].n), I(a[3].n)))
         glbind_arg_error(L, "CopyPixels");
       glCopyPixels(I(a[0].n), I(a[1].n), I(a[2].n), I(a[3].n), a[4].e);
       return 0;
     }},
    {"DeleteLists", "nn", false,
     [](lua_State* L, const Arg* a) {
       if (a[1].n > GLBIND_MAX_NAMES) glbind_arg_error(L, "DeleteLists");
       GlContextState::CallDeleteLists(U(a[0].n), I(a[1].n));
       return 0;
     }},
    {"DrawBuffer", "e", false, [](lua_State*, const Arg* a) { glDrawBuffer(a[0].e); return 0; }},
    {"End", "", false, [](lua_State*, const Arg*) { GlContextState::End(); return 0; }},
    {"EndList", "", false, [](lua_State*, const Arg*) { GlContextState::EndList(); return 0; }},
    {"GenLists", "n", false,
     [](lua_State* L, const Arg* a) {
       if (a[0].n > GLBIND_MAX_NAMES) glbind_arg_error(L, "GenLists");
       lua_pushnumber(L, glGenLists(I(a[0].n)));
       return 1;
     }},
    {"IndexMask", "m", false, [](lua_State*, const Arg* a) { glIndexMask(a[0].e); return 0; }},
    {"InitNames", "", false, [](lua_State*, const Arg*) { glInitNames(); return 0; }},
    {"IsList", "n", false,
     [](lua_State* L, const Arg* a) {
       lua_pushboolean(L, glIsList(U(a[0].n)));
       return 1;
     }},
    {"LineStipple", "nm", false,
     [](lua_State*, const Arg* a) {
       glLineStipple(I(a[0].n), static_cast<GLushort>(a[1].e & 0xFFFF));
       return 0;
     }},
    {"ListBase", "n", false, [](lua_State*, const Arg* a) { glListBase(U(a[0].n)); return 0; }},
    {"LoadName", "n", false, [](lua_State*, const Arg* a) { glLoadName(U(a[0].n)); return 0; }},
    {"NewList", "ne", false,
     [](lua_State*, const Arg* a) { GlContextState::NewList(U(a[0].n), a[1].e); return 0; }},
    {"PassThrough", "n", true,
     [](lua_State*, const Arg* a) { glPassThrough(F(a[0].n)); return 0; }},
    {"PixelStore", "ev", false,
     [](lua_State*, const Arg* a) { glPixelStoref(a[0].e, F(a[1].n)); return 0; }},
    {"PixelTransfer", "ev", false,
     [](lua_State*, const Arg* a) { glPixelTransferf(a[0].e, F(a[1].n)); return 0; }},
    {"PixelZoom", "nn", true,
     [](lua_State*, const Arg* a) { glPixelZoom(F(a[0].n), F(a[1].n)); return 0; }},
    {"PolygonMode", "ee", false,
     [](lua_State*, const Arg* a) { glPolygonMode(a[0].e, a[1].e); return 0; }},
    {"PopAttrib", "", false, [](lua_State*, const Arg*) { glPopAttrib(); return 0; }},
    {"PopClientAttrib", "", false,
     [](lua_State*, const Arg*) {
       glPopClientAttrib();
       glbind_client_attrib_popped();  // GL may point at earlier buffers again
       GlContextState::ClientArraysUnknown();  // and enable other arrays
       return 0;
     }},
    {"PopName", "", false, [](lua_State*, const Arg*) { glPopName(); return 0; }},
    {"PushAttrib", "e", false, [](lua_State*, const Arg* a) { glPushAttrib(a[0].e); return 0; }},
    {"PushClientAttrib", "e", false,
     [](lua_State*, const Arg* a) { glPushClientAttrib(a[0].e); return 0; }},
    {"PushName", "n", false, [](lua_State*, const Arg* a) { glPushName(U(a[0].n)); return 0; }},
    {"ReadBuffer", "e", false, [](lua_State*, const Arg* a) { glReadBuffer(a[0].e); return 0; }},
    {"RenderMode", "e", false, [](lua_State*, const Arg* a) { glRenderMode(a[0].e); return 0; }},
    {"ColorMask", "bbbb", false,
     [](lua_State*, const Arg* a) {
       glColorMask(a[0].n != 0, a[1].n != 0, a[2].n != 0, a[3].n != 0);
       return 0;
     }},
};

int RunFixed(lua_State* L, const FixedRow& row) {
  Arg a[8] = {};
  const int count = static_cast<int>(strlen(row.sig));
  bool texts = true;
  for (int i = 0; i < count; ++i)
    if (row.sig[i] == 'e') texts = glbind_enum_arg(L, i + 1, &a[i].e) && texts;
  if (!texts) glbind_arg_error(L, row.name);
  for (int i = 0; i < count; ++i)
    if (row.sig[i] == 'e' && a[i].e == ENUM_ERROR) glbind_string_error(L, row.name);
  for (int i = 0; i < count; ++i) {
    const int index = i + 1;
    if (row.sig[i] == 'n') {
      if (!glbind_number_at(L, index, &a[i].n)) {
        if (row.number_string_error)
          glbind_string_error(L, row.name);
        else
          glbind_arg_error(L, row.name);
      }
      continue;
    }
    const int type = lua_type(L, index);
    switch (row.sig[i]) {
      case 'b':
        if (type != LUA_TBOOLEAN) glbind_arg_error(L, row.name);
        a[i].n = lua_toboolean(L, index);
        break;
      case 'm':  // tested by Lua type: the text "255" is a mask text
        if (type == LUA_TSTRING)
          a[i].e = static_cast<GLuint>(str2mask(lua_tostring(L, index)));
        else if (type == LUA_TNUMBER)
          a[i].e = glbind_to_uint(lua_tonumber(L, index));
        else
          glbind_arg_error(L, row.name);
        break;
      case 'v':
        if (type == LUA_TBOOLEAN)
          a[i].n = lua_toboolean(L, index) ? 1 : 0;
        else if (type == LUA_TNUMBER)
          a[i].n = lua_tonumber(L, index);
        else
          glbind_arg_error(L, row.name);
        break;
      default:
        break;
    }
  }
  return row.call(L, a);
}

// glArrayElement reads vertex `index` of every enabled array, which must
// hold it; a negative index would read before the buffers.
int ArrayElementCall(lua_State* L, const Arg* a) {
  GLint index = I(a[0].n);
  int64_t readable = GlContextState::MayBeInPrimitive() ? glbind_remembered_vertices()
                                                        : glbind_readable_vertices();
  if (index < 0 || index >= readable) glbind_arg_error(L, "ArrayElement");
  glArrayElement(index);
  return 0;
}

// ---------------------------------------------------------------------------
// Vertex-like calls: one table or loose numbers; the count picks the GL call.

using DoublesCall = void (*)(const GLdouble* v);

struct VertexRow {
  const char* name;
  int max;                  // values the widest call takes
  DoublesCall calls[5];     // by value count; null draws nothing
  bool has_table;           // a table form exists
  bool over_uses_max;       // a table longer than max uses its first max values
  bool empty_table_error;   // an empty table is the type error
  bool loose_all_numbers;   // every loose argument must be a number
  int loose_min;            // fewer loose arguments (but some) are the type error
  bool no_arg_error;        // no argument at all is the type error
  bool pad_to_max;          // loose: any count but 1 uses max values, missing as 0
};

constexpr VertexRow kVertexLike[] = {
    {"Color", 4,
     {nullptr, nullptr, nullptr, [](const GLdouble* v) { glColor3dv(v); },
      [](const GLdouble* v) { glColor4dv(v); }},
     true, true, false, false, 0, false, false},
    {"EvalCoord", 2,
     {nullptr, [](const GLdouble* v) { glEvalCoord1dv(v); },
      [](const GLdouble* v) { glEvalCoord2dv(v); }},
     true, true, false, false, 0, false, false},
    {"EvalPoint", 2,
     {nullptr, [](const GLdouble* v) { glEvalPoint1(glbind_to_int(v[0])); },
      [](const GLdouble* v) { glEvalPoint2(glbind_to_int(v[0]), glbind_to_int(v[1])); }},
     false, true, false, false, 0, false, true},
    {"Index", 1,
     {nullptr, [](const GLdouble* v) { glIndexdv(v); }},
     true, true, true, false, 1, true, false},
    {"RasterPos", 4,
     {nullptr, nullptr, [](const GLdouble* v) { glRasterPos2dv(v); },
      [](const GLdouble* v) { glRasterPos3dv(v); }, [](const GLdouble* v) { glRasterPos4dv(v); }},
     true, true, false, false, 0, false, false},
    {"TexCoord", 4,
     {nullptr, [](const GLdouble* v) { glTexCoord1dv(v); },
      [](const GLdouble* v) { glTexCoord2dv(v); }, [](const GLdouble* v) { glTexCoord3dv(v); },
      [](const GLdouble* v) { glTexCoord4dv(v); }},
     true, false, false, false, 0, true, false},
    {"Vertex", 4,
     {nullptr, nullptr, [](const GLdouble* v) { glVertex2dv(v); },
      [](const GLdouble* v) { glVertex3dv(v); }, [](const GLdouble* v) { glVertex4dv(v); }},
     true, true, false, true, 2, true, false},
};

int RunVertexLike(lua_State* L, const VertexRow& row) {
  GLdouble v[4] = {0, 0, 0, 0};
  const int given = lua_gettop(L);
  int count = 0;
  if (given == 0) {
    if (row.no_arg_error) glbind_arg_error(L, row.name);
  } else if (row.has_table && lua_istable(L, 1)) {
    int length = static_cast<int>(lua_objlen(L, 1));
    if (length == 0 && row.empty_table_error) glbind_arg_error(L, row.name);
    if (length > row.max && !row.over_uses_max) return 0;
    count = length < row.max ? length : row.max;
    for (int k = 0; k < count; ++k) v[k] = glbind_element(L, 1, k + 1);
  } else {
    if (given < row.loose_min) glbind_arg_error(L, row.name);
    int tested = row.loose_all_numbers ? given : (given < row.max ? given : row.max);
    for (int k = 1; k <= tested; ++k)
      if (!lua_isnumber(L, k)) glbind_arg_error(L, row.name);
    count = given < row.max ? given : row.max;
    for (int k = 0; k < count; ++k) v[k] = lua_tonumber(L, k + 1);
  }
  if (row.pad_to_max && given != 1) count = row.max;
  if (row.calls[count]) row.calls[count](v);
  return 0;
}

// The common form, a few loose numbers, read and tested in one pass with the
// row's rules known at compile time; any other form (or a value that is no
// number) takes the full rules of RunVertexLike.
template <size_t R>
int VertexLike(lua_State* L) {
  constexpr const VertexRow& row = kVertexLike[R];
  const int given = lua_gettop(L);
  if (given >= 1 && given <= row.max && given >= row.loose_min) {
    GLdouble v[4] = {0, 0, 0, 0};
    int k = 0;
    while (k < given && glbind_number_at(L, k + 1, &v[k])) ++k;
    if (k == given) {
      const int count = row.pad_to_max && given != 1 ? row.max : given;
      if (row.calls[count]) row.calls[count](v);
      return 0;
    }
  }
  return RunVertexLike(L, row);
}

// gl.Rect: two corner tables of at least 2 numbers, or four numbers.
int Rect(lua_State* L) {
  if (lua_istable(L, 1) && lua_istable(L, 2)) {
    if (lua_objlen(L, 1) < 2 || lua_objlen(L, 2) < 2) glbind_arg_error(L, "Rect");
    GLdouble a[2] = {glbind_element(L, 1, 1), glbind_element(L, 1, 2)};
    GLdouble b[2] = {glbind_element(L, 2, 1), glbind_element(L, 2, 2)};
    glRectdv(a, b);
    return 0;
  }
  for (int k = 1; k <= 4; ++k)
    if (!lua_isnumber(L, k)) glbind_arg_error(L, "Rect");
  glRectd(lua_tonumber(L, 1), lua_tonumber(L, 2), lua_tonumber(L, 3), lua_tonumber(L, 4));
  return 0;
}

// gl.EdgeFlag: a Lua boolean, or a table whose first entry is read as one.
int EdgeFlag(lua_State* L) {
  if (lua_type(L, 1) == LUA_TBOOLEAN) {
    glEdgeFlag(lua_toboolean(L, 1) ? GL_TRUE : GL_FALSE);
    return 0;
  }
  if (!lua_istable(L, 1) || lua_objlen(L, 1) == 0) glbind_arg_error(L, "EdgeFlag");
  lua_rawgeti(L, 1, 1);
  GLboolean flag = lua_toboolean(L, -1) ? GL_TRUE : GL_FALSE;
  lua_pop(L, 1);
  glEdgeFlagv(&flag);
  return 0;
}

// ---------------------------------------------------------------------------
// Parameter setters: target, pname and a table, number or name value.

struct ParamRow {
  const char* name;
  int (*table_values)(GLenum pname);  // values a table must hold
  void (*table_call)(GLenum target, GLenum pname, const GLdouble* v);
  void (*number_call)(GLenum target, GLenum pname, lua_Number n);  // null: numbers are text
  void (*name_call)(GLenum target, GLenum pname, GLint value);
};

constexpr ParamRow kParams[] = {
    {"TexGen",
     [](GLenum pname) { return pname == GL_OBJECT_PLANE || pname == GL_EYE_PLANE ? 4 : 1; },
     [](GLenum c, GLenum p, const GLdouble* v) { glTexGendv(c, p, v); }, nullptr,
     [](GLenum c, GLenum p, GLint v) { glTexGeni(c, p, v); }},
    {"TexParameter", [](GLenum pname) { return pname == GL_TEXTURE_BORDER_COLOR ? 4 : 1; },
     [](GLenum t, GLenum p, const GLdouble* v) {
       GLfloat f[16];
       for (int i = 0; i < 16; ++i) f[i] = static_cast<GLfloat>(v[i]);
       glTexParameterfv(t, p, f);
     },
     [](GLenum t, GLenum p, lua_Number n) { glTexParameterf(t, p, glbind_to_float(n)); },
     [](GLenum t, GLenum p, GLint v) { glTexParameteri(t, p, v); }},
};

int RunParam(lua_State* L, const ParamRow& row) {
  if (!lua_isstring(L, 1) || !lua_isstring(L, 2)) glbind_arg_error(L, row.name);
  GLenum target = get_gl_enum(L, 1), pname = get_gl_enum(L, 2);
  if (target == ENUM_ERROR || pname == ENUM_ERROR) glbind_string_error(L, row.name);
  // GL's one-value call would take the first of several values and make up
  // the rest: a parameter of more than one value takes a table only.
  if (row.table_values(pname) > 1 && !lua_istable(L, 3)) glbind_arg_error(L, row.name);
  if (lua_istable(L, 3)) {
    // Some joined names are parameters of later GL versions that read more
    // values than the table count rule knows: GL reads from 16 zeroed ones.
    int length = static_cast<int>(lua_objlen(L, 3));
    if (length < row.table_values(pname)) glbind_arg_error(L, row.name);
    GLdouble v[16] = {0};
    for (int k = 0; k < length && k < 16; ++k) v[k] = glbind_element(L, 3, k + 1);
    row.table_call(target, pname, v);
  } else if (row.number_call && lua_type(L, 3) == LUA_TNUMBER) {
    row.number_call(target, pname, lua_tonumber(L, 3));
  } else if (lua_isstring(L, 3)) {
    row.name_call(target, pname, static_cast<GLint>(get_gl_enum(L, 3)));
  } else {
    glbind_arg_error(L, row.name);
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Kept client arrays of the main part.

struct PointerRow {
  const char* name;
  GlClientArray kind;
  bool flags;  // booleans as bytes, else doubles
};

constexpr PointerRow kPointers[] = {
    {"EdgeFlagPointer", GLBIND_EDGEFLAG_ARRAY, true},
    {"IndexPointer", GLBIND_INDEX_ARRAY, false},
};

int RunPointer(lua_State* L, const PointerRow& row) {
  if (!lua_istable(L, 1)) glbind_arg_error(L, row.name);
  void* data = nullptr;
  int n = 0;
  if (row.flags) {
    GLboolean* flags = nullptr;
    n = get_arrayb(L, 1, &flags);
    data = flags;
  } else {
    GLdouble* values = nullptr;
    n = get_arrayd(L, 1, &values);
    data = values;
  }
  if (n < 0 || !data) {
    free(data);
    glbind_arg_error(L, row.name);
  }
  if (row.flags)
    glEdgeFlagPointer(0, data);
  else
    glIndexPointer(GL_DOUBLE, 0, data);
  glbind_take_array(row.kind, data, n, 1);  // keeps what GL points at
  return 0;
}

// ---------------------------------------------------------------------------
// State queries by name: values as a table (doubles) or as names.

struct QueryRow {
  const char* name;
  bool as_names;
};

constexpr QueryRow kQueries[] = {{"GetArray", false}, {"GetConst", true}};

int RunQuery(lua_State* L, const QueryRow& row) {
  GLenum pname = glbind_read_enum(L, row.name, 1);
  // The count comes from the looked-up value; the buffer holds what GL may
  // write for it (names joined by commas can make other parameters).
  const int count = glbind_query_count(pname);
  const int values = glbind_query_buffer_values(pname);
  lua_Number out[16] = {0};
  if (row.as_names) {
    GLint* buffer = static_cast<GLint*>(glbind_alloc(values, sizeof(GLint)));
    if (!buffer) glbind_arg_error(L, row.name);
    glGetIntegerv(pname, buffer);
    for (int i = 0; i < count && i < 16; ++i) out[i] = buffer[i];
    free(buffer);
    for (int i = 0; i < count && i < 16; ++i)
      lua_pushstring(L, get_str_gl_enum(static_cast<GLenum>(static_cast<GLint>(out[i]))));
    return count < 16 ? count : 16;
  }
  GLdouble* buffer = static_cast<GLdouble*>(glbind_alloc(values, sizeof(GLdouble)));
  if (!buffer) glbind_arg_error(L, row.name);
  glGetDoublev(pname, buffer);
  for (int i = 0; i < count && i < 16; ++i) out[i] = buffer[i];
  free(buffer);
  glbind_push_table(L, out, count < 16 ? count : 16);
  return 1;
}

// ---------------------------------------------------------------------------
// The other queries.

int GetTexGen(lua_State* L) {
  if (!lua_isstring(L, 1) || !lua_isstring(L, 2)) glbind_arg_error(L, "GetTexGen");
  GLenum coord = get_gl_enum(L, 1), pname = get_gl_enum(L, 2);
  if (coord == ENUM_ERROR || pname == ENUM_ERROR) glbind_string_error(L, "GetTexGen");
  if (pname == GL_TEXTURE_GEN_MODE) {
    GLint mode[16] = {0};
    glGetTexGeniv(coord, pname, mode);
    lua_pushstring(L, get_str_gl_enum(static_cast<GLenum>(mode[0])));
    return 1;
  }
  GLdouble v[16] = {0};
  glGetTexGendv(coord, pname, v);
  glbind_push_table(L, v, 4);
  return 1;
}

int GetTexLevelParameter(lua_State* L) {
  if (!lua_isstring(L, 1) || !lua_isnumber(L, 2) || !lua_isstring(L, 3))
    glbind_arg_error(L, "GetTexLevelParameter");
  GLfloat v[16] = {0};
  glGetTexLevelParameterfv(get_gl_enum(L, 1), glbind_to_int(lua_tonumber(L, 2)),
                           get_gl_enum(L, 3), v);
  lua_pushnumber(L, v[0]);
  return 1;
}

// Texture images as floats, written with the default pack settings so that
// width x height x components floats are exactly what GL writes.
int GetTexImage(lua_State* L) {
  const char* name = "GetTexImage";
  if (!lua_isstring(L, 1) || !lua_isnumber(L, 2) || !lua_isstring(L, 3))
    glbind_arg_error(L, name);
  GLenum target = get_gl_enum(L, 1), format = get_gl_enum(L, 3);
  GLint level = glbind_to_int(lua_tonumber(L, 2));
  if (target != GL_TEXTURE_1D && target != GL_TEXTURE_2D) glbind_string_error(L, name);
  if (format < GL_RED || format > GL_LUMINANCE_ALPHA) glbind_string_error(L, name);
  int components = format == GL_RGB ? 3 : format == GL_RGBA ? 4 : format == GL_LUMINANCE_ALPHA ? 2 : 1;
  GLint width = 0, height = 0;
  glGetTexLevelParameteriv(target, level, GL_TEXTURE_WIDTH, &width);
  glGetTexLevelParameteriv(target, level, GL_TEXTURE_HEIGHT, &height);
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  int64_t pixels = 0, values = 0;
  if (!glbind_mul(width, height, &pixels) ||
      !glbind_mul(pixels, components, &values, GLBIND_MAX_BUFFER_BYTES / sizeof(GLfloat)) ||
      values > INT32_MAX)
    glbind_arg_error(L, name);
  // The table first: it may fail for memory, and then nothing is to free.
  lua_createtable(L, static_cast<int>(values), 0);
  GLfloat* buffer = static_cast<GLfloat*>(glbind_alloc(values, sizeof(GLfloat)));
  if (!buffer) glbind_arg_error(L, name);
  if (values > 0) {
    GlDefaultPixels pack(GlDefaultPixels::kPack);  // the table's layout
    glGetTexImage(target, level, format, GL_FLOAT, buffer);
  }
  for (int64_t i = 0; i < values; ++i) {
    lua_pushnumber(L, buffer[i]);
    lua_rawseti(L, -2, static_cast<int>(i + 1));
  }
  free(buffer);
  return 1;
}

// The size parameter of each pixel map.
GLenum PixelMapSize(GLenum map) {
  switch (map) {
    case GL_PIXEL_MAP_I_TO_I: return GL_PIXEL_MAP_I_TO_I_SIZE;
    case GL_PIXEL_MAP_S_TO_S: return GL_PIXEL_MAP_S_TO_S_SIZE;
    case GL_PIXEL_MAP_I_TO_R: return GL_PIXEL_MAP_I_TO_R_SIZE;
    case GL_PIXEL_MAP_I_TO_G: return GL_PIXEL_MAP_I_TO_G_SIZE;
    case GL_PIXEL_MAP_I_TO_B: return GL_PIXEL_MAP_I_TO_B_SIZE;
    case GL_PIXEL_MAP_I_TO_A: return GL_PIXEL_MAP_I_TO_A_SIZE;
    case GL_PIXEL_MAP_G_TO_G: return GL_PIXEL_MAP_G_TO_G_SIZE;
    case GL_PIXEL_MAP_B_TO_B: return GL_PIXEL_MAP_B_TO_B_SIZE;
    case GL_PIXEL_MAP_A_TO_A: return GL_PIXEL_MAP_A_TO_A_SIZE;
    default: return GL_PIXEL_MAP_R_TO_R_SIZE;
  }
}

int GetPixelMap(lua_State* L) {
  GLenum map = glbind_read_enum(L, "GetPixelMap", 1);
  GLint size = 0, table_max = 0;
  glGetIntegerv(PixelMapSize(map), &size);
  glGetIntegerv(GL_MAX_PIXEL_MAP_TABLE, &table_max);
  if (size < 0) size = 0;
  // GL writes the map's size in values; the buffer holds GL's largest map.
  int64_t values = size;
  if (table_max > values) values = table_max;
  if (values < 16) values = 16;
  lua_createtable(L, size, 0);
  GLfloat* buffer = static_cast<GLfloat*>(glbind_alloc(values, sizeof(GLfloat)));
  if (!buffer) glbind_arg_error(L, "GetPixelMap");
  glGetPixelMapfv(map, buffer);
  for (GLint i = 0; i < size && i < values; ++i) {
    lua_pushnumber(L, buffer[i]);
    lua_rawseti(L, -2, i + 1);
  }
  free(buffer);
  return 1;
}

int GetMap(lua_State* L) {
  const char* name = "GetMap";
  if (!lua_isstring(L, 1) || !lua_isstring(L, 2)) glbind_arg_error(L, name);
  GLenum target = get_gl_enum(L, 1), query = get_gl_enum(L, 2);
  if (target == ENUM_ERROR || query == ENUM_ERROR) glbind_string_error(L, name);
  const bool two = IsMap2(target);
  int64_t count = 0;
  if (query == GL_COEFF) {
    GLint order[16] = {0};  // stays 0 when GL refuses the target
    glGetMapiv(target, GL_ORDER, order);
    int64_t points = order[0] > 0 ? order[0] : 0;
    if (two) points *= order[1] > 0 ? order[1] : 0;
    count = points * MapComponents(target);
  } else if (query == GL_ORDER) {
    count = two ? 2 : 1;
  } else if (query == GL_DOMAIN) {
    count = two ? 4 : 2;
  }
  // Room for GL's largest map whatever the count says.
  GLint max_order = 0;
  glGetIntegerv(GL_MAX_EVAL_ORDER, &max_order);
  int64_t values = count;
  int64_t largest = static_cast<int64_t>(max_order) * max_order * 4;
  if (largest > values && largest < (1 << 24)) values = largest;
  if (values < 16) values = 16;
  lua_createtable(L, static_cast<int>(count), 0);
  GLdouble* buffer = static_cast<GLdouble*>(glbind_alloc(values, sizeof(GLdouble)));
  if (!buffer) glbind_arg_error(L, name);
  glGetMapdv(target, query, buffer);
  for (int64_t i = 0; i < count; ++i) {
    lua_pushnumber(L, buffer[i]);
    lua_rawseti(L, -2, static_cast<int>(i + 1));
  }
  free(buffer);
  return 1;
}

int GetPolygonStipple(lua_State* L) {
  GLubyte pattern[128 + 16] = {0};
  {
    GlDefaultPixels pack(GlDefaultPixels::kPack);  // 32 rows of 4 bytes, as the table
    glGetPolygonStipple(pattern);
  }
  glbind_push_table(L, pattern, 128);
  return 1;
}

// ---------------------------------------------------------------------------
// Tables of values.

int CallLists(lua_State* L) {
  if (!lua_istable(L, 1)) glbind_arg_error(L, "CallLists");
  CheckListCall(L, "CallLists");
  GLfloat* lists = nullptr;
  int n = get_arrayf(L, 1, &lists);
  if (n < 0) glbind_arg_error(L, "CallLists");
  BeforePrimitive();
  GlContextState::ListCalled();
  glCallLists(n, GL_FLOAT, lists);
  free(lists);
  return 0;
}

int AreTexturesResident(lua_State* L) {
  if (!lua_istable(L, 1)) glbind_arg_error(L, "AreTexturesResident");
  int n = static_cast<int>(lua_objlen(L, 1));
  lua_createtable(L, n, 0);  // before the buffers: it may fail for memory
  GLuint* ids = nullptr;
  if (get_arrayui(L, 1, &ids) != n) {
    free(ids);
    glbind_arg_error(L, "AreTexturesResident");
  }
  GLboolean* resident = static_cast<GLboolean*>(glbind_alloc(n, sizeof(GLboolean)));
  if (!resident) {
    free(ids);
    glbind_arg_error(L, "AreTexturesResident");
  }
  // GL leaves the answers untouched when all are resident.
  bool all = glAreTexturesResident(n, ids, resident);
  for (int i = 0; i < n; ++i) {
    lua_pushnumber(L, all || resident[i] ? 1 : 0);
    lua_rawseti(L, -2, i + 1);
  }
  free(ids);
  free(resident);
  return 1;
}

int PrioritizeTextures(lua_State* L) {
  if (!lua_istable(L, 1) || !lua_istable(L, 2)) glbind_arg_error(L, "PrioritizeTextures");
  GLuint* ids = nullptr;
  GLfloat* priorities = nullptr;
  int n = get_arrayui(L, 1, &ids);
  int m = get_arrayf(L, 2, &priorities);
  if (n < 0 || m < 0) {
    free(ids);
    free(priorities);
    glbind_arg_error(L, "PrioritizeTextures");
  }
  glPrioritizeTextures(n < m ? n : m, ids, priorities);
  free(ids);
  free(priorities);
  return 0;
}

int PixelMap(lua_State* L) {
  GLenum map = glbind_read_enum(L, "PixelMap", 1);
  if (!lua_istable(L, 2)) glbind_arg_error(L, "PixelMap");
  GLfloat* values = nullptr;
  int n = get_arrayf(L, 2, &values);
  if (n < 0) glbind_arg_error(L, "PixelMap");
  glPixelMapfv(map, n, values);
  free(values);
  return 0;
}

// A buffer of at least `have` values of `size` bytes holding the first `have`
// (already read) ones, grown with zeros to `need_bytes`, what GL touches.
void* Cover(void* data, int64_t have, size_t size, int64_t need_bytes) {
  int64_t have_bytes = have * static_cast<int64_t>(size);
  if (need_bytes <= have_bytes) return data;
  void* grown = glbind_alloc((need_bytes + size - 1) / size, size);
  if (grown && have_bytes > 0) memcpy(grown, data, static_cast<size_t>(have_bytes));
  free(data);
  return grown;
}

// The width x height pixels of `components` floats that GL reads from
// `values` (n long, zeros past it) under the unpack settings, tightly into
// `out`: drivers mishandle some settings (swapped bytes with many skipped
// rows), so the binding applies them and GL reads with the defaults.
void UnpackFloats(const GlPixelStore& store, bool swap_bytes, int64_t width, int64_t height,
                  int components, const GLfloat* values, int64_t n, GLfloat* out) {
  const int64_t alignment = store.alignment > 0 ? store.alignment : 1;
  const int64_t row_pixels = store.row_length > 0 ? store.row_length : width;
  const int64_t skip_rows = store.skip_rows > 0 ? store.skip_rows : 0;
  const int64_t skip_pixels = store.skip_pixels > 0 ? store.skip_pixels : 0;
  const int64_t group = components;  // floats
  int64_t row_bytes = row_pixels * group * static_cast<int64_t>(sizeof(GLfloat));
  if (static_cast<int64_t>(sizeof(GLfloat)) < alignment)
    row_bytes = (row_bytes + alignment - 1) / alignment * alignment;
  const int64_t row = row_bytes / static_cast<int64_t>(sizeof(GLfloat));  // whole floats
  for (int64_t r = 0; r < height; ++r) {
    const int64_t from = (skip_rows + r) * row + skip_pixels * group;
    for (int64_t k = 0; k < width * group; ++k) {
      const int64_t i = from + k;
      GLfloat v = i < n ? values[i] : 0.0f;
      if (swap_bytes) {
        uint32_t bits = 0;
        memcpy(&bits, &v, sizeof(bits));
        bits = __builtin_bswap32(bits);
        memcpy(&v, &bits, sizeof(bits));
      }
      *out++ = v;
    }
  }
}

int DrawPixels(lua_State* L) {
  const char* name = "DrawPixels";
  if (!lua_isnumber(L, 1) || !lua_isnumber(L, 2) || !lua_isstring(L, 3) || !lua_istable(L, 4))
    glbind_arg_error(L, name);
  GLint width = glbind_to_int(lua_tonumber(L, 1)), height = glbind_to_int(lua_tonumber(L, 2));
  GLenum format = get_gl_enum(L, 3);
  if (format == ENUM_ERROR) glbind_string_error(L, name);
  int components = glbind_format_components(format);
  if (components == 0) glbind_string_error(L, name);
  if (width < 0 || height < 0) {
    GLfloat none[1] = {0};
    glDrawPixels(width, height, format, GL_FLOAT, none);  // GL refuses, reads nothing
    return 0;
  }
  int64_t pixels = 0, values = 0;
  if (!glbind_mul(width, height, &pixels) || !glbind_mul(pixels, components, &values))
    glbind_arg_error(L, name);
  if (static_cast<int64_t>(lua_objlen(L, 4)) < values) glbind_arg_error(L, name);
  // The unpack settings (row length, skips, alignment) decide what is read.
  const GlPixelStore store = glbind_pixel_store(false);
  if (glbind_pixel_bytes(store, width, height, components, sizeof(GLfloat)) < 0)
    glbind_arg_error(L, name);
  GLint swap_bytes = 0;
  glGetIntegerv(GL_UNPACK_SWAP_BYTES, &swap_bytes);
  GLfloat* data = nullptr;
  int n = get_arrayf(L, 4, &data);
  GLfloat* tight = n < 0 ? nullptr : static_cast<GLfloat*>(glbind_alloc(values, sizeof(GLfloat)));
  if (!tight) {
    free(data);
    glbind_arg_error(L, name);
  }
  UnpackFloats(store, swap_bytes != 0, width, height, components, data, n, tight);
  free(data);
  {
    GlDefaultPixels tightly(GlDefaultPixels::kUnpack);  // the script's transfer still applies
    glDrawPixels(width, height, format, GL_FLOAT, tight);
  }
  free(tight);
  return 0;
}

// Rows of bytes for glBitmap and glPolygonStipple, grown to what GL reads of
// a width x height bitmap with the unpack settings.
GLubyte* BitmapRows(lua_State* L, int index, int* rows, int* row_length, int64_t need_width,
                    int64_t need_height) {
  GLubyte* data = nullptr;
  int n = get_array2ubyte(L, index, &data, row_length);
  if (n < 0) {
    free(data);
    return nullptr;
  }
  *rows = n;
  if (need_width < 0) need_width = *row_length;
  if (need_height < 0) need_height = n;
  int64_t need = glbind_pixel_bytes(glbind_pixel_store(false), need_width, need_height, 1, 0);
  if (need < 0) {
    free(data);
    return nullptr;
  }
  return static_cast<GLubyte*>(Cover(data, static_cast<int64_t>(n) * *row_length, 1, need));
}

int Bitmap(lua_State* L) {
  for (int k = 1; k <= 4; ++k)
    if (!lua_isnumber(L, k)) glbind_arg_error(L, "Bitmap");
  if (!lua_istable(L, 5)) glbind_arg_error(L, "Bitmap");
  int rows = 0, row_length = 0;
  GLubyte* data = BitmapRows(L, 5, &rows, &row_length, -1, -1);
  if (!data) glbind_arg_error(L, "Bitmap");
  glBitmap(row_length, rows, glbind_to_float(lua_tonumber(L, 1)),
           glbind_to_float(lua_tonumber(L, 2)), glbind_to_float(lua_tonumber(L, 3)),
           glbind_to_float(lua_tonumber(L, 4)), data);
  free(data);
  return 0;
}

int PolygonStipple(lua_State* L) {
  if (!lua_istable(L, 1)) glbind_arg_error(L, "PolygonStipple");
  int rows = 0, row_length = 0;
  GLubyte* data = BitmapRows(L, 1, &rows, &row_length, 32, 32);
  if (!data) glbind_arg_error(L, "PolygonStipple");
  if ((rows != 32 && row_length != 32) || static_cast<int64_t>(rows) * row_length < 128) {
    free(data);
    glbind_arg_error(L, "PolygonStipple");
  }
  glPolygonStipple(data);
  free(data);
  return 0;
}

// ---------------------------------------------------------------------------
// Texture copies.

int CopyTexImage(lua_State* L) {
  const char* name = "CopyTexImage";
  if (!lua_isnumber(L, 1) || !lua_isstring(L, 2)) glbind_arg_error(L, name);
  for (int k = 3; k <= 6; ++k)
    if (!lua_isnumber(L, k)) glbind_arg_error(L, name);
  GLenum format = get_gl_enum(L, 2);
  if (format == ENUM_ERROR) glbind_string_error(L, name);
  GLint level = glbind_to_int(lua_tonumber(L, 1)), border = glbind_to_int(lua_tonumber(L, 3));
  GLint x = glbind_to_int(lua_tonumber(L, 4)), y = glbind_to_int(lua_tonumber(L, 5));
  GLint width = glbind_to_int(lua_tonumber(L, 6));
  const bool two_d = lua_type(L, 7) == LUA_TNUMBER;
  const GLint height = two_d ? glbind_to_int(lua_tonumber(L, 7)) : 1;
  if (!glbind_rect_fits(x, y, width, height)) glbind_arg_error(L, name);
  if (two_d)
    glCopyTexImage2D(GL_TEXTURE_2D, level, format, x, y, width, height, border);
  else
    glCopyTexImage1D(GL_TEXTURE_1D, level, format, x, y, width, border);
  return 0;
}

int CopyTexSubImage(lua_State* L) {
  const int given = lua_gettop(L);
  GLint a[7] = {0, 0, 0, 0, 0, 0, 0};
  for (int k = 1; k <= given; ++k) {
    if (!lua_isnumber(L, k)) glbind_arg_error(L, "CopyTexSubImage");
    if (k <= 7) a[k - 1] = glbind_to_int(lua_tonumber(L, k));
  }
  // level, x, y, x offset, width [, y offset, height]
  if (!glbind_rect_fits(a[1], a[2], a[4], given > 6 ? a[6] : 1))
    glbind_arg_error(L, "CopyTexSubImage");
  if (given > 6)
    glCopyTexSubImage2D(GL_TEXTURE_2D, a[0], a[3], a[5], a[1], a[2], a[4], a[6]);
  else
    glCopyTexSubImage1D(GL_TEXTURE_1D, a[0], a[3], a[1], a[2], a[4]);
  return 0;
}

// ---------------------------------------------------------------------------
// Evaluators.

int Map(lua_State* L) {
  const char* name = "Map";
  GLenum target = glbind_read_enum(L, name, 1);
  if (!lua_isnumber(L, 2) || !lua_isnumber(L, 3)) glbind_arg_error(L, name);
  const GLdouble u1 = lua_tonumber(L, 2), u2 = lua_tonumber(L, 3);
  const int components = MapComponents(target);
  if (lua_gettop(L) <= 5) {
    if (!lua_istable(L, 4)) glbind_arg_error(L, name);
    GLdouble* points = nullptr;
    int n = get_arrayd(L, 4, &points);
    if (n < 0) glbind_arg_error(L, name);
    glMap1d(target, u1, u2, components, n / components, points);
    free(points);
    return 0;
  }
  if (!lua_isnumber(L, 4) || !lua_isnumber(L, 5) || !lua_istable(L, 6))
    glbind_arg_error(L, name);
  const GLdouble v1 = lua_tonumber(L, 4), v2 = lua_tonumber(L, 5);
  GLdouble* points = nullptr;
  int row_length = 0;
  int rows = get_array2d(L, 6, &points, &row_length);
  if (rows < 0) {
    // Not a table of rows: GL is given an order it refuses and reads nothing.
    GLdouble none[1] = {0};
    glMap2d(target, u1, u2, components, -1, v1, v2, components, -1, none);
    return 0;
  }
  const int u_order = row_length / components;
  glMap2d(target, u1, u2, components, u_order, v1, v2, components * u_order, rows, points);
  free(points);
  return 0;
}

int MapGrid(lua_State* L) {
  const int given = lua_gettop(L);
  const int needed = given <= 5 ? 3 : 6;
  for (int k = 1; k <= needed; ++k)
    if (!lua_isnumber(L, k)) glbind_arg_error(L, "MapGrid");
  if (needed == 3)
    glMapGrid1d(glbind_to_int(lua_tonumber(L, 1)), lua_tonumber(L, 2), lua_tonumber(L, 3));
  else
    glMapGrid2d(glbind_to_int(lua_tonumber(L, 1)), lua_tonumber(L, 2), lua_tonumber(L, 3),
                glbind_to_int(lua_tonumber(L, 4)), lua_tonumber(L, 5), lua_tonumber(L, 6));
  return 0;
}

int EvalMesh(lua_State* L) {
  const int given = lua_gettop(L);
  if (given < 3 || !lua_isstring(L, 1)) glbind_arg_error(L, "EvalMesh");
  for (int k = 2; k <= given; ++k)
    if (!lua_isnumber(L, k)) glbind_arg_error(L, "EvalMesh");
  GLenum mode = get_gl_enum(L, 1);
  if (mode == ENUM_ERROR) glbind_string_error(L, "EvalMesh");
  GLint a[4] = {0, 0, 0, 0};
  for (int k = 2; k <= given && k <= 5; ++k) a[k - 2] = glbind_to_int(lua_tonumber(L, k));
  if (given > 4)
    glEvalMesh2(mode, a[0], a[1], a[2], a[3]);
  else
    glEvalMesh1(mode, a[0], a[1]);
  return 0;
}

// ---------------------------------------------------------------------------
// Selection and feedback. GL refuses a new buffer while it is in that render
// mode and goes on writing into the old one; the core keeps whichever buffer
// GL points at after the call.

// The size argument: a count GL can be given and the binding can allocate.
bool BufferSize(lua_State* L, int index, size_t value_bytes, GLsizei* size) {
  if (!lua_isnumber(L, index)) return false;
  lua_Number n = lua_tonumber(L, index);
  if (!(n >= 1) || n > static_cast<lua_Number>(GLBIND_MAX_BUFFER_BYTES / value_bytes))
    return false;
  *size = static_cast<GLsizei>(n);
  return *size >= 1;
}

int SelectBuffer(lua_State* L) {
  GLsizei size = 0;
  if (!BufferSize(L, 1, sizeof(GLuint), &size)) glbind_arg_error(L, "SelectBuffer");
  lua_createtable(L, size, 0);  // before the buffer: it may fail for memory
  GLuint* buffer = static_cast<GLuint*>(glbind_alloc(size, sizeof(GLuint)));
  if (!buffer) glbind_arg_error(L, "SelectBuffer");
  for (GLsizei i = 0; i < size; ++i) {
    lua_pushnumber(L, buffer[i]);
    lua_rawseti(L, -2, i + 1);
  }
  glSelectBuffer(size, buffer);
  glbind_take_array(GLBIND_SELECT_BUFFER, buffer, size, 1);
  return 1;
}

int FeedbackBuffer(lua_State* L) {
  if (!lua_isnumber(L, 1)) glbind_arg_error(L, "FeedbackBuffer");
  GLenum type = glbind_read_enum(L, "FeedbackBuffer", 2);
  GLsizei size = 0;
  if (!BufferSize(L, 1, sizeof(GLfloat), &size)) glbind_arg_error(L, "FeedbackBuffer");
  GLfloat* buffer = static_cast<GLfloat*>(glbind_alloc(size, sizeof(GLfloat)));
  if (!buffer) glbind_arg_error(L, "FeedbackBuffer");
  glFeedbackBuffer(size, type, buffer);
  glbind_take_array(GLBIND_FEEDBACK_BUFFER, buffer, size, 1);
  return 0;
}

template <size_t... R>
constexpr std::array<luaL_Reg, sizeof...(R)> VertexLikeRows(std::index_sequence<R...>) {
  return {{{kVertexLike[R].name, &VertexLike<R>}...}};
}

// The rows of every family of the main part.
constexpr auto kRows = glbind_join(
    glbind_rows<kFixed, RunFixed>(),
    VertexLikeRows(std::make_index_sequence<std::size(kVertexLike)>()),
    glbind_rows<kParams, RunParam>(), glbind_rows<kPointers, RunPointer>(),
    glbind_rows<kQueries, RunQuery>());
static_assert(glbind_names_unique(kRows), "two rows share a name");

// kRow<Named("Begin")> is the row named "Begin", found while compiling.
template <size_t I>
constexpr luaL_Reg kRow = kRows[I];
constexpr size_t Named(const char* name) { return glbind_row_named(kRows, name); }

}  // namespace

// The main part's wrappers (registered as gl.<name>), in their fixed order.
const luaL_Reg glbind_main_functions[] = {
    kRow<Named("Accum")>,
    {"AreTexturesResident", AreTexturesResident},
    glbind_feeder(kRow<Named("ArrayElement")>),
    kRow<Named("Begin")>,
    {"Bitmap", Bitmap},
    kRow<Named("CallList")>,
    {"CallLists", CallLists},
    kRow<Named("ClearAccum")>,
    kRow<Named("ClearIndex")>,
    glbind_feeder(kRow<Named("Color")>),
    kRow<Named("ColorMaterial")>,
    kRow<Named("CopyPixels")>,
    kRow<Named("DeleteLists")>,
    kRow<Named("DrawBuffer")>,
    {"DrawPixels", DrawPixels},
    glbind_feeder("EdgeFlag", EdgeFlag),
    kRow<Named("EdgeFlagPointer")>,
    kRow<Named("End")>,
    kRow<Named("EndList")>,
    glbind_feeder(kRow<Named("EvalCoord")>),
    {"EvalMesh", EvalMesh},
    glbind_feeder(kRow<Named("EvalPoint")>),
    {"FeedbackBuffer", FeedbackBuffer},
    kRow<Named("GenLists")>,
    kRow<Named("GetArray")>,
    kRow<Named("GetConst")>,
    {"GetMap", GetMap},
    {"GetPixelMap", GetPixelMap},
    {"GetPolygonStipple", GetPolygonStipple},
    {"GetTexGen", GetTexGen},
    {"GetTexImage", GetTexImage},
    {"GetTexLevelParameter", GetTexLevelParameter},
    glbind_feeder(kRow<Named("Index")>),
    kRow<Named("IndexMask")>,
    kRow<Named("IndexPointer")>,
    kRow<Named("InitNames")>,
    kRow<Named("IsList")>,
    kRow<Named("LineStipple")>,
    kRow<Named("ListBase")>,
    kRow<Named("LoadName")>,
    {"Map", Map},
    {"MapGrid", MapGrid},
    kRow<Named("NewList")>,
    kRow<Named("PassThrough")>,
    {"PixelMap", PixelMap},
    kRow<Named("PixelTransfer")>,
    kRow<Named("PixelZoom")>,
    kRow<Named("PolygonMode")>,
    {"PolygonStipple", PolygonStipple},
    kRow<Named("PopAttrib")>,
    kRow<Named("PopClientAttrib")>,
    kRow<Named("PopName")>,
    {"PrioritizeTextures", PrioritizeTextures},
    kRow<Named("PushClientAttrib")>,
    kRow<Named("PushName")>,
    kRow<Named("RasterPos")>,
    kRow<Named("ReadBuffer")>,
    {"Rect", Rect},
    kRow<Named("RenderMode")>,
    {"SelectBuffer", SelectBuffer},
    glbind_feeder(kRow<Named("TexCoord")>),
    kRow<Named("TexGen")>,
    glbind_feeder(kRow<Named("Vertex")>),
    kRow<Named("ColorMask")>,
    {"CopyTexImage", CopyTexImage},
    {"CopyTexSubImage", CopyTexSubImage},
    kRow<Named("PixelStore")>,
    kRow<Named("PushAttrib")>,
    kRow<Named("TexParameter")>,
    {nullptr, nullptr},
};

int luaopen_opengl(lua_State* L) {
  glbind_table(glbind_enum_table);
  luaopen_opengl_common(L);
  glbind_open(L, glbind_main_functions);
  return 1;
}
