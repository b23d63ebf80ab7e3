// The world frame: a tableau offered the whole window that holds the
// performance bar, the script UI layer and every scene object scripts make.
#pragma once

#include <unordered_set>
#include <utility>

#include "Vund/source/List.h"
#include "Vund/source/VundFrameTableau.h"

extern TableauFrame* world;

// Every frame of the Destroyable kind that is alive. Lua frees an object a
// finaliser makes while the state closes without calling its own finaliser,
// so after the close this finds what would otherwise stay in world.
std::unordered_set<VundFrame*>& live_destroyables();
// Deletes every frame of that kind still alive; for after the Lua state has
// closed and the UI layer is gone, when none may be left.
void delete_left_destroyables();

// A frame in world for exactly as long as it exists. Each derived class
// calls Join at the end of its constructor, when the frame is whole.
template <class T>
class Destroyable : public T {
 public:
  template <class... Args>
  explicit Destroyable(Args&&... args) : T(std::forward<Args>(args)...) {
    live_destroyables().insert(this);
  }
  ~Destroyable() override {
    live_destroyables().erase(this);
    if (id.IsValid()) world->RemoveChildNoDelete(id);
  }

  void SetLayer(int depth) { world->MoveChild(id, depth); }

 protected:
  void Join() { id = world->AddChild(this, 0.5f, 0.5f, 0.5f, 0.5f, 0); }

  ListId id;
};
