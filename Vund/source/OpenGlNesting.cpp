// What GL has open, as the code that opens it says, names deleted while it
// may be in a primitive, and the textures the script's lists hold. Apart from
// the rest of OpenGl.cpp: the gl binding uses it without the Os layer.
#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "OpenGl.h"

bool GlNesting::compiling_ = false;
GLuint GlNesting::script_list_ = 0;
bool GlNesting::in_primitive_ = false;

namespace {

// Made on first use and never destroyed, as the registry's lists are.
std::vector<std::pair<GLuint, GLsizei>>& WaitingLists() {
  static auto* waiting = new std::vector<std::pair<GLuint, GLsizei>>;
  return *waiting;
}
std::vector<GLuint>& WaitingTextures() {
  static auto* waiting = new std::vector<GLuint>;
  return *waiting;
}

// Textures the script's lists were compiled with.
struct Pins {
  struct Texture {
    int lists = 0;         // script lists that hold it
    bool deleted = false;  // its owner deleted it: it goes with the last list
  };
  std::map<GLuint, Texture> textures;
  std::map<GLuint, std::vector<GLuint>> by_list;
  std::vector<GLuint> compiling;  // the list being compiled, so far
  // Blocks the script deleted where GL may have refused.
  std::vector<std::pair<GLuint, GLsizei>> maybe_deleted;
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
    if (deleted) GlNesting::DeleteTexture(name);
  }
}

// Lists from first on, count of them, that the predicate says are gone.
template <typename Gone>
void UnpinLists(GLuint first, GLsizei count, Gone gone) {
  auto& by_list = ThePins().by_list;
  const uint64_t end = uint64_t(first) + uint64_t(count);
  for (auto it = by_list.lower_bound(first); it != by_list.end() && it->first < end;) {
    if (!gone(it->first)) {
      ++it;
      continue;
    }
    std::vector<GLuint> names;
    names.swap(it->second);
    it = by_list.erase(it);
    Unpin(names);
  }
}

}  // namespace

void GlNesting::SetScriptList(GLuint list) {
  Pins& pins = ThePins();
  if (list == 0 && script_list_ != 0) {
    // The new contents replace the old ones, and their pins.
    std::vector<GLuint> old;
    auto found = pins.by_list.find(script_list_);
    if (found != pins.by_list.end()) old.swap(found->second);
    if (pins.compiling.empty()) {
      if (found != pins.by_list.end()) pins.by_list.erase(found);
    } else {
      pins.by_list[script_list_].swap(pins.compiling);
    }
    pins.compiling.clear();
    Unpin(old);
  }
  script_list_ = list;
  compiling_ = list != 0;
}

void GlNesting::PinTexture(GLuint name) {
  if (script_list_ == 0) return;  // one of ours compiles
  std::vector<GLuint>& compiling = ThePins().compiling;
  if (std::find(compiling.begin(), compiling.end(), name) != compiling.end()) return;
  compiling.push_back(name);
  ThePins().textures[name].lists++;
}

void GlNesting::ScriptListsDeleted(GLuint first, GLsizei count) {
  if (count <= 0 || ThePins().by_list.empty()) return;
  if (in_primitive_)
    ThePins().maybe_deleted.push_back({first, count});
  else
    UnpinLists(first, count, [](GLuint) { return true; });
}

void GlNesting::ResolveMaybeDeleted() {
  std::vector<std::pair<GLuint, GLsizei>> blocks;
  blocks.swap(ThePins().maybe_deleted);
  for (const auto& block : blocks)
    UnpinLists(block.first, block.second, [](GLuint list) { return !glIsList(list); });
}

void GlNesting::ReleaseAllPins() {
  Pins& pins = ThePins();
  std::vector<GLuint> deleted;
  for (const auto& pinned : pins.textures)
    if (pinned.second.deleted) deleted.push_back(pinned.first);
  pins.textures.clear();
  pins.by_list.clear();
  pins.compiling.clear();
  pins.maybe_deleted.clear();
  for (GLuint name : deleted) DeleteTexture(name);
}

size_t GlNesting::PinnedTextureCount() { return ThePins().textures.size(); }

void GlNesting::SetMayBeInPrimitive(bool in_primitive) {
  in_primitive_ = in_primitive;
  if (!in_primitive) DeleteWaitingNames();
}

// The names stay reserved until deleted: nothing hands them out meanwhile.
void GlNesting::DeleteLists(GLuint first, GLsizei count) {
  if (in_primitive_)
    WaitingLists().push_back({first, count});
  else
    glDeleteLists(first, count);
}

void GlNesting::DeleteTexture(GLuint name) {
  auto& pinned = ThePins().textures;
  auto found = pinned.empty() ? pinned.end() : pinned.find(name);
  if (found != pinned.end())
    found->second.deleted = true;
  else if (in_primitive_)
    WaitingTextures().push_back(name);
  else
    glDeleteTextures(1, &name);
}

void GlNesting::DeleteWaitingNames() {
  if (!ThePins().maybe_deleted.empty()) ResolveMaybeDeleted();
  std::vector<std::pair<GLuint, GLsizei>>& lists = WaitingLists();
  for (const auto& block : lists) glDeleteLists(block.first, block.second);
  lists.clear();
  std::vector<GLuint>& textures = WaitingTextures();
  if (!textures.empty()) glDeleteTextures(GLsizei(textures.size()), textures.data());
  textures.clear();
}

size_t GlNesting::WaitingNameCount() { return WaitingLists().size() + WaitingTextures().size(); }
