#include "perfbar.h"

#include <epoxy/gl.h>

#include <utility>

#include "Vund/source/OpenGl.h"
#include "Vund/source/System.h"
#include "debug.h"

bool perfbar_enabled = false;

namespace {

// The open blocks, innermost on top; top() of an empty stack is a null entry
// so that a stray end fails its check instead of reading past the end.
class OpenBlocks {
 public:
  typedef std::pair<PerfStack*, PerfChunk> Entry;
  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }
  void push(const Entry& e) { entries_.push_back(e); }
  void pop() { entries_.pop_back(); }
  const Entry& top() const { return entries_.empty() ? none_ : entries_.back(); }

 private:
  std::vector<Entry> entries_;
  Entry none_{nullptr, PerfChunk()};
};

OpenBlocks pstack;
std::vector<PerfChunk> chunks;
float start = 0;
// Set by every restart, cleared by the host's once-a-frame call.
bool restarted = false;

float now() { return float(system()->GetTimeMicro()); }

}  // namespace

PerfStack::PerfStack(float r, float g, float b) {
  PerfChunk chunk;
  chunk.start = now();
  chunk.end = chunk.start;
  chunk.r = r;
  chunk.g = g;
  chunk.b = b;
  chunk.depth = int(pstack.size());
  pstack.push(std::make_pair(this, chunk));
}

PerfStack::~PerfStack() {
  CHECK(pstack.top().first == this);
  PerfChunk chunk = pstack.top().second;
  pstack.pop();
  chunk.end = now();
  chunks.push_back(chunk);
}

void startPerformanceBar() {
  CHECK(pstack.empty());
  chunks.clear();
  start = now();
  restarted = true;
}

void restart_performance_bar_if_not_drawn() {
  if (!restarted) startPerformanceBar();
  restarted = false;
}

void drawPerformanceBar() {
  CHECK(pstack.empty());
  draw_performance_chunks(chunks, start);
}

void draw_performance_chunks(const std::vector<PerfChunk>& list, float from) {
  const GlContextState::EngineGl gl;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, 1, 1, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_TEXTURE_2D);

  // 1/60 s spans 6/7 of the height. Every quad runs clockwise on screen, the
  // winding the window's face culling keeps.
  const float scale = 5.142857e-5f;
  int columns = 0;
  gl.Begin(GL_QUADS);
  for (const PerfChunk& c : list) {
    float x = 0.99f - 0.01f * float(c.depth);
    float y0 = scale * (c.start - from);
    float y1 = scale * (c.end - from);
    glColor3f(c.r, c.g, c.b);
    glVertex2f(x, y0);
    glVertex2f(x, y1);
    glVertex2f(x - 0.009f, y1);
    glVertex2f(x - 0.009f, y0);
    if (c.depth + 1 > columns) columns = c.depth + 1;
  }
  float left = 0.99f - 0.01f * float(columns);
  glColor3f(1, 1, 1);
  glVertex2f(1, 0.85714287f);
  glVertex2f(1, 0.86614287f);
  glVertex2f(left, 0.86614287f);
  glVertex2f(left, 0.85714287f);
  gl.End();
}

void set_perfbar(bool enabled) { perfbar_enabled = enabled; }

const std::vector<PerfChunk>& performance_chunks() { return chunks; }

PerfBarManager::PerfBarManager(float r, float g, float b) : stack_(new PerfStack(r, g, b)) {}

// Collection leaves the block open; only Destroy ends it.
PerfBarManager::~PerfBarManager() {}

void PerfBarManager::Destroy() {
  delete stack_;
  stack_ = nullptr;
}
