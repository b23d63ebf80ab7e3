#include "deferred_deletion.h"

#include <epoxy/gl.h>

#include "Vund/source/GlContextState.h"

std::vector<unsigned int> to_delete_lists, to_delete_shaders, to_delete_programs,
    to_delete_framebuffers, to_delete_renderbuffers, to_delete_textures;

namespace {

// One kind of GL name: its queue and how one name of it is deleted.
struct QueuedKind {
  std::vector<unsigned int>* queue;
  void (*delete_name)(GLuint name);
};

// In the order the names go. Lists and textures go through the context's
// owner: inside a primitive GL would refuse them, and a texture a list not
// ours holds goes with that list; they go once the primitive has ended.
const QueuedKind kQueuedKinds[] = {
    {&to_delete_lists, [](GLuint name) { GlContextState::CallDeleteLists(name, 1); }},
    {&to_delete_shaders, [](GLuint name) { glDeleteShader(name); }},
    {&to_delete_programs, [](GLuint name) { glDeleteProgram(name); }},
    {&to_delete_framebuffers, [](GLuint name) { glDeleteFramebuffers(1, &name); }},
    {&to_delete_renderbuffers, [](GLuint name) { glDeleteRenderbuffers(1, &name); }},
    {&to_delete_textures, [](GLuint name) { GlContextState::CallDeleteTextures(1, &name); }},
};

}  // namespace

void delete_queued_gl_names() {
  for (const QueuedKind& kind : kQueuedKinds) {
    for (GLuint name : *kind.queue) kind.delete_name(name);
    // A name left queued would be deleted again next frame, when GL may
    // have handed it out anew.
    kind.queue->clear();
  }
}
