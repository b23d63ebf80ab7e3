// What the frame loop deletes: GL names released by script objects, kept
// until the end of the frame so that a name stays good for the rest of the
// script call that released it.
#pragma once

#include <vector>

extern std::vector<unsigned int> to_delete_lists, to_delete_shaders, to_delete_programs,
    to_delete_framebuffers, to_delete_renderbuffers, to_delete_textures;

// Deletes every queued name, kind by kind in the order above and each queue
// in its own order, and empties the queues.
void delete_queued_gl_names();
