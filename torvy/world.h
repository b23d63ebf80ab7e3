// The world frame: a tableau offered the whole window that holds the
// performance bar, the script UI layer and every scene object scripts make.
#pragma once

#include <utility>

#include "List.h"
#include "VundFrameTableau.h"

extern TableauFrame* world;

// A frame in world for exactly as long as it exists. Each derived class
// calls Join at the end of its constructor, when the frame is whole.
template <class T>
class Destroyable : public T {
 public:
  template <class... Args>
  explicit Destroyable(Args&&... args) : T(std::forward<Args>(args)...) {}
  ~Destroyable() override {
    if (id.IsValid()) world->RemoveChildNoDelete(id);
  }

  void SetLayer(int depth) { world->MoveChild(id, depth); }

 protected:
  void Join() { id = world->AddChild(this, 0.5f, 0.5f, 0.5f, 0.5f, 0); }

  ListId id;
};
