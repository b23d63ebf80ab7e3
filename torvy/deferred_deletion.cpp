#include "deferred_deletion.h"

#include <epoxy/gl.h>

#include "Vund/source/GlContextState.h"

std::vector<unsigned int> to_delete_lists, to_delete_shaders, to_delete_programs,
    to_delete_framebuffers, to_delete_renderbuffers, to_delete_textures;

namespace {

// One kind of GL name: its queue, how one name of it is deleted, and what
// must follow once the whole queue is gone.
struct QueuedKind {
  std::vector<unsigned int>* queue;
  void (*delete_name)(GLuint name);
  void (*after)();
};

// In the order the names go. After the lists: the framework's names deleted
// inside a primitive the script left open, and those only the script's lists
// just deleted still held.
const QueuedKind kQueuedKinds[] = {
    {&to_delete_lists,
     [](GLuint name) { GlContextState::CallDeleteLists(name, 1); },
     GlContextState::DeleteWaitingNames},
    {&to_delete_shaders, [](GLuint name) { glDeleteShader(name); }, nullptr},
    {&to_delete_programs, [](GLuint name) { glDeleteProgram(name); }, nullptr},
    {&to_delete_framebuffers, [](GLuint name) { glDeleteFramebuffers(1, &name); }, nullptr},
    {&to_delete_renderbuffers, [](GLuint name) { glDeleteRenderbuffers(1, &name); }, nullptr},
    {&to_delete_textures, [](GLuint name) { GlContextState::CallDeleteTextures(1, &name); }, nullptr},
};

}  // namespace

void delete_queued_gl_names() {
  for (const QueuedKind& kind : kQueuedKinds) {
    for (GLuint name : *kind.queue) kind.delete_name(name);
    // A name left queued would be deleted again next frame, when GL may
    // have handed it out anew.
    kind.queue->clear();
    if (kind.after != nullptr) kind.after();
  }
}
