#include "GlContextState.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

GlContextState::Compiler GlContextState::compiler_ = GlContextState::kNoList;
GLuint GlContextState::other_list_ = 0;
bool GlContextState::may_be_in_primitive_ = false;
bool GlContextState::primitive_in_list_ = false;
bool GlContextState::list_unsure_ = false;
bool GlContextState::primitive_sure_ = false;
bool GlContextState::own_query_in_primitive_ = false;
bool GlContextState::text_on_ = false;

namespace {

// Made on first use and never destroyed, as the registry's lists are.
struct Waiting {
  std::vector<std::pair<GLuint, GLsizei>> lists;
  std::vector<GLuint> textures;
  std::vector<std::pair<void (*)(void*), void*>> work;
  std::vector<GLenum> errors;  // kept for gl.GetError, first first
};
Waiting& TheWaiting() {
  static auto* waiting = new Waiting;
  return *waiting;
}

// GL keeps one flag for each kind of error, and so does what is kept of them.
void KeepError(GLenum error) {
  auto& errors = TheWaiting().errors;
  if (error != GL_NO_ERROR && std::find(errors.begin(), errors.end(), error) == errors.end())
    errors.push_back(error);
}

// What GL holds joins what is kept, after it. Outside a primitive only.
void KeepPendingErrors() {
  // A lost context may answer with an error forever.
  for (int i = 0; i < 16; i++) {
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) break;
    KeepError(error);
  }
}

// Textures that lists not ours were compiled with.
struct Pins {
  struct Texture {
    int lists = 0;         // lists that hold it
    bool deleted = false;  // its owner deleted it: it goes with the last list
  };
  std::map<GLuint, Texture> textures;
  std::map<GLuint, std::vector<GLuint>> by_list;
  std::vector<GLuint> compiling;  // the list being compiled, so far
};
Pins& ThePins() {
  static auto* pins = new Pins;
  return *pins;
}

void Unpin(const std::vector<GLuint>& names) {
  Pins& pins = ThePins();
  for (GLuint name : names) {
    auto found = pins.textures.find(name);
    if (found == pins.textures.end() || --found->second.lists > 0) continue;
    const bool deleted = found->second.deleted;
    pins.textures.erase(found);
    if (deleted) GlContextState::DeleteTexture(name);
  }
}

// The lists first .. first + count - 1 are gone: their pins go.
void UnpinLists(GLuint first, GLsizei count) {
  auto& by_list = ThePins().by_list;
  if (count <= 0 || by_list.empty()) return;
  const uint64_t end = uint64_t(first) + uint64_t(count);
  for (auto it = by_list.lower_bound(first); it != by_list.end() && it->first < end;) {
    std::vector<GLuint> names;
    names.swap(it->second);
    it = by_list.erase(it);
    Unpin(names);
  }
}

void DeleteListsNow(GLuint first, GLsizei count) {
  glDeleteLists(first, count);
  UnpinLists(first, count);
}

constexpr GLenum kClientArrays[] = {GL_VERTEX_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_COLOR_ARRAY,
                                    GL_NORMAL_ARRAY, GL_INDEX_ARRAY,         GL_EDGE_FLAG_ARRAY};
constexpr int kClientArrayCount = int(sizeof(kClientArrays) / sizeof(kClientArrays[0]));
bool gArrayMayBeEnabled[kClientArrayCount];

int ClientArrayIndex(GLenum array) {
  for (int i = 0; i < kClientArrayCount; i++)
    if (kClientArrays[i] == array) return i;
  return -1;
}

}  // namespace

// ---- Lists ----

void GlContextState::SetOtherList(GLuint list) {
  Pins& pins = ThePins();
  if (list == 0 && other_list_ != 0) {
    // The new contents replace the old ones, and their pins.
    std::vector<GLuint> old;
    auto found = pins.by_list.find(other_list_);
    if (found != pins.by_list.end()) old.swap(found->second);
    if (pins.compiling.empty()) {
      if (found != pins.by_list.end()) pins.by_list.erase(found);
    } else {
      pins.by_list[other_list_].swap(pins.compiling);
    }
    pins.compiling.clear();
    Unpin(old);
  }
  other_list_ = list;
  compiler_ = list != 0 ? kOtherList : kNoList;
}

// The list GL compiles, after a call that may have begun or ended one.
// Inside a primitive GL answers no query (it leaves the -1): `assumed` holds
// till the primitive's End asks again. GL should refuse both calls there;
// Mesa ends a COMPILE_AND_EXECUTE list all the same.
void GlContextState::FollowListIndex(GLuint assumed) {
  GLint list = -1;
  glGetIntegerv(GL_LIST_INDEX, &list);
  list_unsure_ = list < 0;
  if (list_unsure_) list = GLint(assumed);
  SetOtherList(GLuint(list));
  if (list == 0) primitive_in_list_ = false;
}

void GlContextState::NewList(GLuint list, GLenum mode) {
  const bool was_compiling = IsCompiling();
  glNewList(list, mode);
  if (was_compiling) return;  // GL refuses a list in a list: the open one goes on
  FollowListIndex(0);
  primitive_in_list_ = false;
}

void GlContextState::EndList() {
  glEndList();
  FollowListIndex(other_list_);
}

void GlContextState::Begin(GLenum mode) {
  // A Begin that GL refuses or only records in a list starts nothing.
  if (!may_be_in_primitive_) {
    RememberBeforePrimitive();
    GLint list_mode = 0;
    glGetIntegerv(GL_LIST_MODE, &list_mode);
    SetMayBeInPrimitive(mode <= GL_POLYGON && list_mode != GL_COMPILE);
    primitive_sure_ = may_be_in_primitive_;  // GL begins one outside a primitive
    if (list_mode != 0 && !IsCompiling()) FollowListIndex(0);
  }
  if (IsCompiling()) primitive_in_list_ = true;
  glBegin(mode);
}

void GlContextState::End() {
  glEnd();
  primitive_in_list_ = false;
  SetMayBeInPrimitive(false);
  if (list_unsure_) FollowListIndex(other_list_);
}

void GlContextState::ListCalled() {
  if (!may_be_in_primitive_) RememberBeforePrimitive();
  may_be_in_primitive_ = true;
  primitive_sure_ = false;  // the list may end or begin one
}

// ---- Primitives ----

void GlContextState::SetMayBeInPrimitive(bool in_primitive) {
  may_be_in_primitive_ = in_primitive;
  primitive_sure_ = false;
  if (in_primitive) return;
  DropOwnQueryError();
  DeleteWaitingNames();
  Waiting& waiting = TheWaiting();
  while (!waiting.work.empty() && !may_be_in_primitive_) {
    auto work = waiting.work.front();
    waiting.work.erase(waiting.work.begin());
    work.first(work.second);
  }
}

bool GlContextState::InPrimitiveNow(bool ours) {
  if (!may_be_in_primitive_) return false;
  if (primitive_sure_) return true;
  GLint mode = -1;
  glGetIntegerv(GL_LIST_MODE, &mode);
  if (mode >= 0) {
    // GL answers: no primitive is open. What waited for one to end goes.
    SetMayBeInPrimitive(false);
    if (list_unsure_) FollowListIndex(other_list_);
    return false;
  }
  // A query a script's call makes stands for GL's own refusal of that call.
  if (ours) own_query_in_primitive_ = true;
  return true;
}

void GlContextState::EndOpenPrimitive() {
  // Only a list call can have ended or begun one unseen: GL is asked then.
  const bool in_gl = may_be_in_primitive_ && (primitive_sure_ || InPrimitiveNow());
  GLint list_mode = 0;
  if (!in_gl && primitive_in_list_) glGetIntegerv(GL_LIST_MODE, &list_mode);
  // In a list compiled only, the End is recorded and ends the list's shape.
  if (in_gl || list_mode == GL_COMPILE) glEnd();
  primitive_in_list_ = false;
  if (may_be_in_primitive_) SetMayBeInPrimitive(false);
  if (list_unsure_) FollowListIndex(other_list_);
}

GLuint GlContextState::EndScriptList() {
  EndScriptPrimitive();  // a shape left open in the list ends inside it
  if (compiler_ != kOtherList) return 0;
  const GLuint list = other_list_;
  TextGate();  // as the script's own gl.EndList: the list leaves no text state on
  EndList();
  return list;
}

// GL records the query's INVALID_OPERATION only if no error was pending; one
// the script made inside the same primitive cannot be told from it and goes
// with it (GL keeps one flag for both), any other stays.
void GlContextState::DropOwnQueryError() {
  if (!own_query_in_primitive_) return;
  own_query_in_primitive_ = false;
  const GLenum error = glGetError();
  if (error != GL_INVALID_OPERATION) KeepError(error);
}

GLenum GlContextState::GetError() {
  auto& errors = TheWaiting().errors;
  if (errors.empty()) return glGetError();
  // GL may hold a kept error's flag again since: both are the one flag.
  if (!InPrimitiveNow()) KeepPendingErrors();
  const GLenum error = errors.front();
  errors.erase(errors.begin());
  return error;
}

bool GlContextState::RunOutsidePrimitive(void (*work)(void*), void* data) {
  if (InPrimitiveNow()) {
    TheWaiting().work.push_back({work, data});
    return true;
  }
  work(data);
  return false;
}

void GlContextState::ForgetWaitingWork(const void* data) {
  auto& work = TheWaiting().work;
  work.erase(std::remove_if(work.begin(), work.end(),
                            [data](const std::pair<void (*)(void*), void*>& w) {
                              return w.second == data;
                            }),
             work.end());
}

bool GlContextState::WorkWaits(const void* data) {
  for (const auto& work : TheWaiting().work)
    if (work.second == data) return true;
  return false;
}

void GlContextState::RememberBeforePrimitive() {
  KeepPendingErrors();
  for (int i = 0; i < kClientArrayCount; i++)
    gArrayMayBeEnabled[i] = glIsEnabled(kClientArrays[i]) == GL_TRUE;
}

bool GlContextState::ClientArrayMayBeEnabled(GLenum array) {
  if (!may_be_in_primitive_) return glIsEnabled(array) == GL_TRUE;
  const int i = ClientArrayIndex(array);
  return i >= 0 && gArrayMayBeEnabled[i];
}

void GlContextState::ClientArrayEnabled(GLenum array) {
  const int i = ClientArrayIndex(array);
  if (i >= 0) gArrayMayBeEnabled[i] = true;
}

void GlContextState::ClientArraysUnknown() {
  for (bool& maybe : gArrayMayBeEnabled) maybe = true;
}

// ---- Deleting names ----

// Our own names wait while GL may be in a primitive, without asking it (a
// query there is an error a script would see); calls made for others ask,
// as GL's refusal would have told them the same.
void GlContextState::DeleteListsWaiting(GLuint first, GLsizei count, bool ask) {
  if (count > 0 && (ask ? InPrimitiveNow(false) : may_be_in_primitive_))
    TheWaiting().lists.push_back({first, count});
  else
    DeleteListsNow(first, count);
}

void GlContextState::DeleteTexturesWaiting(GLsizei count, const GLuint* names, bool ask) {
  auto& pinned = ThePins().textures;
  std::vector<GLuint> now;
  for (GLsizei i = 0; i < count; i++) {
    auto found = pinned.empty() ? pinned.end() : pinned.find(names[i]);
    if (found != pinned.end())
      found->second.deleted = true;
    else
      now.push_back(names[i]);
  }
  if (count > 0 && now.empty()) return;
  if (!now.empty() && (ask ? InPrimitiveNow(false) : may_be_in_primitive_)) {
    auto& waiting = TheWaiting().textures;
    waiting.insert(waiting.end(), now.begin(), now.end());
    return;
  }
  // GL's own answer to a count of 0 or less.
  glDeleteTextures(count > 0 ? GLsizei(now.size()) : count, now.data());
}

void GlContextState::DeleteLists(GLuint first, GLsizei count) {
  DeleteListsWaiting(first, count, false);
}

void GlContextState::DeleteTexture(GLuint name) { DeleteTexturesWaiting(1, &name, false); }

void GlContextState::CallDeleteLists(GLuint first, GLsizei count) {
  DeleteListsWaiting(first, count, true);
}

void GlContextState::CallDeleteTextures(GLsizei count, const GLuint* names) {
  DeleteTexturesWaiting(count, names, true);
}

void GlContextState::DeleteWaitingNames() {
  Waiting& waiting = TheWaiting();
  std::vector<std::pair<GLuint, GLsizei>> lists;
  lists.swap(waiting.lists);
  for (const auto& block : lists) DeleteListsNow(block.first, block.second);
  std::vector<GLuint> textures;
  textures.swap(waiting.textures);
  if (!textures.empty()) glDeleteTextures(GLsizei(textures.size()), textures.data());
}

size_t GlContextState::WaitingNameCount() {
  return TheWaiting().lists.size() + TheWaiting().textures.size();
}

// ---- Pins ----

void GlContextState::PinTexture(GLuint name) {
  if (other_list_ == 0) return;  // one of ours compiles, or none
  std::vector<GLuint>& compiling = ThePins().compiling;
  if (std::find(compiling.begin(), compiling.end(), name) != compiling.end()) return;
  compiling.push_back(name);
  ThePins().textures[name].lists++;
}

void GlContextState::ReleaseAllPins() {
  Pins& pins = ThePins();
  std::vector<GLuint> deleted;
  for (const auto& pinned : pins.textures)
    if (pinned.second.deleted) deleted.push_back(pinned.first);
  pins.textures.clear();
  pins.by_list.clear();
  pins.compiling.clear();
  for (GLuint name : deleted) DeleteTexture(name);
}

size_t GlContextState::PinnedTextureCount() { return ThePins().textures.size(); }

// ---- The text state ----

void GlContextState::CloseText() {
  text_on_ = false;
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_FOG);
}

// ---- The context ----

void GlContextState::ContextStarted() { text_on_ = false; }

void GlContextState::ContextEnding() {
  // Lists not ours go with the context: what they held goes now, and names
  // of this context must not reach the next one, where they may be taken.
  ReleaseAllPins();
  DeleteWaitingNames();
  TheWaiting().work.clear();  // the next context's start does it all again
  TheWaiting().errors.clear();
  SetOtherList(0);
  compiler_ = kNoList;
  primitive_in_list_ = false;
  list_unsure_ = false;
  may_be_in_primitive_ = false;
  primitive_sure_ = false;
  own_query_in_primitive_ = false;
  text_on_ = false;
}

// ---- Pixel settings ----

namespace {

struct StoreSetting {
  GLenum pack, unpack;
  GLint initial;
};
constexpr StoreSetting kStoreSettings[GlDefaultPixels::kStores] = {
    {GL_PACK_SWAP_BYTES, GL_UNPACK_SWAP_BYTES, 0},     {GL_PACK_LSB_FIRST, GL_UNPACK_LSB_FIRST, 0},
    {GL_PACK_ROW_LENGTH, GL_UNPACK_ROW_LENGTH, 0},     {GL_PACK_SKIP_ROWS, GL_UNPACK_SKIP_ROWS, 0},
    {GL_PACK_SKIP_PIXELS, GL_UNPACK_SKIP_PIXELS, 0},   {GL_PACK_ALIGNMENT, GL_UNPACK_ALIGNMENT, 4},
    {GL_PACK_IMAGE_HEIGHT, GL_UNPACK_IMAGE_HEIGHT, 0}, {GL_PACK_SKIP_IMAGES, GL_UNPACK_SKIP_IMAGES, 0},
};
constexpr GLenum kTransferNames[GlDefaultPixels::kTransfers] = {
    GL_MAP_COLOR, GL_RED_SCALE, GL_GREEN_SCALE, GL_BLUE_SCALE, GL_ALPHA_SCALE,
    GL_RED_BIAS,  GL_GREEN_BIAS, GL_BLUE_BIAS, GL_ALPHA_BIAS};
constexpr GLfloat kTransferDefaults[GlDefaultPixels::kTransfers] = {0, 1, 1, 1, 1, 0, 0, 0, 0};

GLenum StoreName(GlDefaultPixels::Direction direction, int i) {
  return direction == GlDefaultPixels::kPack ? kStoreSettings[i].pack : kStoreSettings[i].unpack;
}

GLenum BufferTarget(GlDefaultPixels::Direction direction) {
  return direction == GlDefaultPixels::kPack ? GL_PIXEL_PACK_BUFFER : GL_PIXEL_UNPACK_BUFFER;
}

}  // namespace

// Where GL answers nothing (inside a primitive) the defaults are kept as
// what was set: GL refuses the settings there too.
GlDefaultPixels::GlDefaultPixels(Direction direction, bool transfer)
    : direction_(direction), transfer_(transfer), buffer_(0) {
  for (int i = 0; i < kStores; i++) {
    stores_[i] = kStoreSettings[i].initial;
    glGetIntegerv(StoreName(direction, i), &stores_[i]);
    if (stores_[i] != kStoreSettings[i].initial)
      glPixelStorei(StoreName(direction, i), kStoreSettings[i].initial);
  }
  if (transfer) {
    for (int i = 0; i < kTransfers; i++) {
      transfers_[i] = kTransferDefaults[i];
      glGetFloatv(kTransferNames[i], &transfers_[i]);
      if (transfers_[i] != kTransferDefaults[i])
        glPixelTransferf(kTransferNames[i], kTransferDefaults[i]);
    }
  }
  glGetIntegerv(direction == kPack ? GL_PIXEL_PACK_BUFFER_BINDING : GL_PIXEL_UNPACK_BUFFER_BINDING,
                &buffer_);
  if (buffer_ != 0) glBindBuffer(BufferTarget(direction), 0);
}

GlDefaultPixels::~GlDefaultPixels() {
  if (buffer_ != 0) glBindBuffer(BufferTarget(direction_), GLuint(buffer_));
  if (transfer_)
    for (int i = 0; i < kTransfers; i++)
      if (transfers_[i] != kTransferDefaults[i]) glPixelTransferf(kTransferNames[i], transfers_[i]);
  for (int i = 0; i < kStores; i++)
    if (stores_[i] != kStoreSettings[i].initial) glPixelStorei(StoreName(direction_, i), stores_[i]);
}
