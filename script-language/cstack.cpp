// Coroutines that may yield from anywhere (see cstack.h).
//
// Why shared stacks. A C stack of its own per coroutine (a mapping plus a
// guard page) caps a process at ~32,000 coroutines (the kernel allows
// ~65,500 mappings), costs mmap/mprotect/munmap and a page fault per
// coroutine, and its memory is invisible to Lua's collector. Small stacks
// from the heap scale but cannot be guarded without a mapping each, and an
// overflow would run into other memory. So each OS thread keeps a few
// guarded stacks of the main thread's size, one per nesting level, and a
// coroutine always runs at the same addresses on its level's stack. When
// another coroutine needs that stack, the one there copies the part it uses
// (typically about 1 KB) into a buffer allocated through Lua's allocator, so
// the collector counts it, and copies it back when it next runs. Measured
// (bench/lua): a resume/yield ping-pong between a resumer and one coroutine
// copies nothing, a new coroutine displacing a suspended one costs one copy
// of ~1 KB, and the process holds 100,000s of suspended coroutines.
//
// Coroutines that take turns copied on every switch, though: 100 resumed
// round-robin cost ~1.5x stock, a generator first resumed beside the
// coroutine that consumes it ~2x (four copies a round trip). So the first
// kOwnStacks coroutines alive on a thread get a guarded stack each, mapped
// once and passed on to a new coroutine when theirs ends or is collected:
// no mapping per coroutine, no copies between them, and only those few
// stacks' touched pages outside the collector's count. Coroutines beyond
// them share the level stacks as above.
//
// Where the record lives. Every lua_State carries the layer's record (48
// bytes; 80 under the sanitizer) just below it, in the room Lua's
// LUAI_EXTRASPACE gives; Lua's thread hooks zero it when a thread is made
// and discard the coroutine's frames when the collector frees the thread
// (lua_thread_hooks.h). A full userdata with a __gc metatable per coroutine,
// the first design, made every dropped coroutine wait a whole collector
// cycle for its finaliser, paid a finaliser call and a metatable lookup per
// coroutine; create-run-finish cost ~1.6x stock, ~1.2x with the record in
// the state. A zeroed record is a plain thread.
//
// Switches jump instead of returning (see SwitchTo): with a call and a
// return, the return mispredictions made resume/yield ~1.3x and wrap up to
// ~1.9x stock; with jumps both are below stock and create-run-finish is
// about stock's cost (bench/lua).
#include "cstack.h"

#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <exception>
#include <mutex>
#include <string>
#include <vector>

extern "C" {
#include "lauxlib.h"
#include "lualib.h"
// The layer starts and finishes coroutine bodies the way lua_resume does.
#include "ldo.h"
#include "lobject.h"
#include "lstate.h"
#include "lvm.h"
}

#if defined(LCS_ASAN)
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

#if !defined(__x86_64__)
#error "the coroutine stack switch is written for x86-64"
#endif

namespace {
struct Plan;
}

extern "C" __attribute__((visibility("hidden"))) void* lcs_transfer(Plan* plan);
// First code on a new stack, entered with the coroutine in rbp: runs the
// body through lcs_run and then continues on the stack pointer lcs_run
// returns in rax, or, when it returns a scratch stack in rdx, on the one
// lcs_transfer(rax) returns after running on that scratch stack.
extern "C" void lcs_trampoline();

asm(R"(
    .text
    .globl lcs_trampoline
    .hidden lcs_trampoline
    .type lcs_trampoline, @function
lcs_trampoline:
    .cfi_startproc
    .cfi_undefined rip
    movq %rbp, %rdi
    xorl %ebp, %ebp
    callq lcs_run
    testq %rdx, %rdx
    jz 1f
    movq %rdx, %rsp
    movq %rax, %rdi
    callq lcs_transfer
1:  movq %rax, %rsp
    popq %rax
    popq %rbp
    jmpq *%rax
    .cfi_endproc
    .size lcs_trampoline, .-lcs_trampoline
)");

namespace {

// The switches, inlined where Lua calls the layer. Each pushes rbp and the
// address it continues at on the current stack, stores the stack pointer in
// *save, and pops the same from the other stack and jumps there. Every other
// register is declared clobbered, so the compiler keeps what it needs in
// the frame, which travels with the stack. A jump instead of a call and a
// return leaves the processor's return predictions alone, and both sides
// of a switch return into the same interpreter frames (luaD_precall, which
// calls resume on one side and yield on the other), so those stay right: a
// switch that returns misses there every time, and the misses cost about
// as much as the rest of a resume. The 128 bytes under the stack pointer
// that the compiler may use without moving it are stepped over. The
// floating-point control words stay the thread's, as they do for stock
// Lua's coroutines, which all run on the thread's own stack.
#if defined(__AVX512F__)
// Builds for processors with more vector registers may keep values there.
#define LCS_SWITCH_WIDE_CLOBBERS                                                                \
  "xmm16", "xmm17", "xmm18", "xmm19", "xmm20", "xmm21", "xmm22", "xmm23", "xmm24", "xmm25",     \
      "xmm26", "xmm27", "xmm28", "xmm29", "xmm30", "xmm31", "k1", "k2", "k3", "k4", "k5", "k6", \
      "k7",
#else
#define LCS_SWITCH_WIDE_CLOBBERS
#endif
#define LCS_SWITCH_CLOBBERS                                                                     \
  "rax", "rbx", "rcx", "r8", "r9", "r10", "r11", "r12", "r13", "r14", "r15", "xmm0", "xmm1",   \
      "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "xmm8", "xmm9", "xmm10", "xmm11", "xmm12", \
      "xmm13", "xmm14", "xmm15", LCS_SWITCH_WIDE_CLOBBERS "memory", "cc"

// Both switches leave alike: step over the red zone, push the frame
// pointer and the resume address, store the stack pointer in *%0 and move to
// the stack %1. They arrive alike: pop that pair from the new stack and jump.
#define LCS_LEAVE                \
  "leaq -128(%%rsp), %%rsp\n\t" \
  "leaq 1f(%%rip), %%rax\n\t"   \
  "pushq %%rbp\n\t"             \
  "pushq %%rax\n\t"             \
  "movq %%rsp, (%0)\n\t"        \
  "movq %1, %%rsp\n\t"
#define LCS_ARRIVE      \
  "popq %%rax\n\t"     \
  "popq %%rbp\n\t"     \
  "jmpq *%%rax\n"       \
  "1:\n\t"             \
  "leaq 128(%%rsp), %%rsp"

inline __attribute__((always_inline)) void SwitchTo(void** save, void* load) {
  asm volatile(
      LCS_LEAVE
      LCS_ARRIVE
      : "+D"(save), "+S"(load)
      :
      : "rdx", LCS_SWITCH_CLOBBERS);
}

// As SwitchTo, but runs lcs_transfer(plan) on the stack `scratch` first and
// continues on the stack pointer it returns: for copies onto the stack that
// is being left.
inline __attribute__((always_inline)) void SwitchVia(void** save, char* scratch, Plan* plan) {
  asm volatile(
      LCS_LEAVE
      "movq %2, %%rdi\n\t"
      "callq lcs_transfer\n\t"
      "movq %%rax, %%rsp\n\t"
      LCS_ARRIVE
      : "+D"(save), "+S"(scratch), "+d"(plan)
      :
      : LCS_SWITCH_CLOBBERS);
}

}  // namespace

namespace {

// kNone (a zeroed record): a thread that is not one of the layer's.
enum class State : uint8_t { kNone, kSuspended, kActive, kDead };
enum class Outcome : uint8_t { kYield, kReturn, kError, kException };

struct Coroutine;

// One shared, guarded C stack of an OS thread.
struct Stack {
  char* base;  // lowest usable byte; a guard page lies below
  char* top;
  size_t size;
  int level;
  uint32_t owner;  // the owning thread's id; 0 while pooled
  bool own;        // one coroutine's for its whole life (Thread::TakeOwn)
  Stack* next_free;  // the owning thread's free own stacks
  // Whose frames are on it: running, suspended or normal; null when free.
  // Atomic because a record may be collected on another thread.
  std::atomic<Coroutine*> occupant;
};

// Kept small, and with what every resume and the collector's sweep read at
// its end, next to the lua_State's own header: every thread carries one.
struct Coroutine {
#if defined(LCS_ASAN)
  void* fake_stack;
  const void* back_bottom;
  size_t back_size;
#endif
  char* saved;         // the copied-out part of its frames: [sp, stack->top)
  uint32_t capacity;
  uint32_t owner;      // the thread id it was bound under
  Coroutine* outer;    // the coroutine whose stack the resumer runs on, or none
  Stack* stack;        // bound at the first resume
  // Saved stack pointer while not running; null before the start and once
  // its frames are gone. Non-null exactly while it is counted in g_live.
  void* sp;
  int nvalues;         // values handed over at the last switch
  uint8_t size_shift;  // its C stack is MinStackSize() << size_shift
  Outcome outcome;
  State state;
};

static_assert(sizeof(Coroutine) <= LCS_RECORD_SIZE, "LCS_RECORD_SIZE too small");
static_assert(LCS_RECORD_SIZE % 16 == 0, "the lua_State after the record must stay aligned");

// The record of every lua_State lies just below it (lua_thread_hooks.h).
inline Coroutine* RecordAt(lua_State* L) {
  return reinterpret_cast<Coroutine*>(reinterpret_cast<char*>(L) - LCS_RECORD_SIZE);
}

inline lua_State* ThreadOf(Coroutine* c) {
  return reinterpret_cast<lua_State*>(reinterpret_cast<char*>(c) + LCS_RECORD_SIZE);
}

// Per Lua state: the default C stack size of new coroutines (as a shift of
// the minimum). Anchored in the registry.
struct Config {
  uint8_t default_shift;
};

constexpr int kLevels = 4;  // deeper nesting shares the last level's stack
constexpr size_t kSlack = 1024;  // frames between a measured sp and the switch
constexpr size_t kMaxStackSize = size_t(1) << 30;
#if defined(LCS_ASAN)
constexpr size_t kScratchSize = 256u << 10;
#else
constexpr size_t kScratchSize = 64u << 10;
#endif

const char kConfigKey[] = "lcs.config";

std::atomic<size_t> g_live{0};
std::atomic<uint32_t> g_next_thread_id{1};
std::mutex g_pool_mutex;
std::vector<Stack*>* g_pool = nullptr;  // stacks of finished threads, never unmapped

size_t PageSize() {
  static const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return page;
}

// The smallest and default C stack of a coroutine: the main thread's stack
// limit (at least 8 MB), so C recursion (the pattern matcher's is unbounded)
// goes as deep in a coroutine as on the main thread before the guard page
// stops it. The sanitizer's red zones make frames larger; it gets twice that.
size_t MinStackSize() {
  static const size_t size = [] {
    size_t s = 8u << 20;
    struct rlimit rl;
    if (getrlimit(RLIMIT_STACK, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY && rl.rlim_cur > s)
      s = rl.rlim_cur;
    if (s > kMaxStackSize) s = kMaxStackSize;
#if defined(LCS_ASAN)
    s *= 2;
#endif
    size_t page = PageSize();
    return (s + page - 1) / page * page;
  }();
  return size;
}

char* MapGuarded(size_t size) {
  size_t total = size + PageSize();
  void* m = mmap(nullptr, total, PROT_READ | PROT_WRITE,
                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
  if (m == MAP_FAILED) return nullptr;
  // The lowest page traps an overflow instead of letting it run into
  // whatever is mapped below.
  if (mprotect(m, PageSize(), PROT_NONE) != 0) {
    munmap(m, total);
    return nullptr;
  }
  return static_cast<char*>(m) + PageSize();
}

// Size classes of stacks: MinStackSize() (at least 8 MB) times 2^k, up to
// about kMaxStackSize, at each nesting level.
constexpr int kMaxStacks = kLevels * 8;
// Stacks of the default size that each belong to one coroutine while it has
// frames, and pass to the next new coroutine when it ends or is collected.
// Coroutines that take turns then switch without copying anything. Beyond
// them, coroutines share the level stacks. Only the pages a coroutine
// touched are memory; 128 stacks are 1 GB of address space.
constexpr int kOwnStacks = 128;

// The layer's state of one OS thread. Trivially destructible, so every use
// is one access relative to the thread pointer, without the guard and init
// call a thread_local with a destructor costs; ThreadExit, armed by Init,
// gives the stacks to the pool when the thread ends.
struct Thread {
  uint32_t id;
  Coroutine* current;  // the running coroutine; null on the thread's own stack
  // The plain coroutine that StockResume runs, resumed while `current` ran
  // (lcs_running).
  lua_State* plain;
  Coroutine* plain_resumer;
  // The thread's own stack pointer while a coroutine resumed from it runs
  // (there is only one such coroutine at a time).
  void* base_sp;
  char* scratch;       // top of the small stack copies run on
  int nstacks;
  Stack* stacks[kMaxStacks];
  int nown;
  Stack* free_own;
  Stack* own[kOwnStacks];

  bool Init();
  Stack* Get(size_t size, int level);
  Stack* TakeOwn();
  Stack* Acquire(size_t size);
};

thread_local Thread t_thread;

struct ThreadExit {
  bool armed = false;
  std::string exception;  // message of a C++ exception that ended a coroutine

  ~ThreadExit() {
    Thread& th = t_thread;
    // Coroutines bound here can no longer run: their owner id never recurs.
    std::lock_guard<std::mutex> lock(g_pool_mutex);
    if (!g_pool) g_pool = new std::vector<Stack*>;
    auto pool = [](Stack* s) {
      s->occupant.store(nullptr);
      s->owner = 0;
      s->own = false;
      g_pool->push_back(s);
    };
    for (int i = 0; i < th.nstacks; ++i) pool(th.stacks[i]);
    for (int i = 0; i < th.nown; ++i) pool(th.own[i]);
    th.nstacks = th.nown = 0;
    th.free_own = nullptr;
    if (th.scratch) munmap(th.scratch - kScratchSize - PageSize(), kScratchSize + PageSize());
    th.scratch = nullptr;
  }
};

thread_local ThreadExit t_exit;

bool Thread::Init() {
  if (id) return true;
  scratch = MapGuarded(kScratchSize);
  if (!scratch) return false;
  scratch += kScratchSize;
  t_exit.armed = true;
  id = g_next_thread_id.fetch_add(1);
  return true;
}

Stack* Thread::Get(size_t size, int level) {
  for (int i = 0; i < nstacks; ++i)
    if (stacks[i]->size == size && stacks[i]->level == level) return stacks[i];
  if (nstacks == kMaxStacks) return nullptr;
  Stack* s = Acquire(size);
  if (!s) return nullptr;
  s->level = level;
  stacks[nstacks++] = s;
  return s;
}

// A free own stack, or null when all kOwnStacks are taken.
Stack* Thread::TakeOwn() {
  if (Stack* s = free_own) {
    free_own = s->next_free;
    return s;
  }
  if (nown == kOwnStacks) return nullptr;
  Stack* s = Acquire(MinStackSize());
  if (!s) return nullptr;
  s->own = true;
  own[nown++] = s;
  return s;
}

// A stack of `size` from the pool of ended threads' stacks, or a new one.
Stack* Thread::Acquire(size_t size) {
  Stack* s = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_pool_mutex);
    if (g_pool) {
      for (size_t i = 0; i < g_pool->size(); ++i) {
        if ((*g_pool)[i]->size == size) {
          s = (*g_pool)[i];
          g_pool->erase(g_pool->begin() + i);
          break;
        }
      }
    }
  }
  if (!s) {
    char* base = MapGuarded(size);
    if (!base) return nullptr;
    s = new Stack{base, base + size, size, 0, 0, false, nullptr, {nullptr}};
  }
#if defined(LCS_ASAN)
  // A pooled stack still carries its last thread's frame markings.
  __asan_unpoison_memory_region(s->base, s->size);
#endif
  s->owner = id;
  s->occupant.store(nullptr);
  return s;
}

// What lcs_transfer does: move `evict`'s frames off `stack` (when given) and
// put `load`'s there.
struct Plan {
  Stack* stack;
  Coroutine* evict;
  Coroutine* load;
};

// The way back from a finished coroutine, when it needs the scratch stack.
thread_local Plan t_final_plan;

inline void CopyBytes(void* to, const void* from, size_t n) {
  // Not memcpy: the sanitizer must not check stack bytes that are copied as
  // they are, red zones included.
  asm volatile("rep movsb" : "+D"(to), "+S"(from), "+c"(n) : : "memory");
}

inline char* ReadSp() {
  char* sp;
  asm volatile("movq %%rsp, %0" : "=r"(sp));
  return sp;
}

void Unpoison(const char* from, const char* to) {
#if defined(LCS_ASAN)
  if (from < to) __asan_unpoison_memory_region(from, to - from);
#else
  (void)from, (void)to;
#endif
}

// The frame a switch pops at the top of a fresh coroutine's stack: where to
// continue (the trampoline) and rbp (the coroutine); the trampoline then
// starts on a 16-byte aligned stack.
void PrepareFrame(Coroutine* c) {
  uint64_t* frame = reinterpret_cast<uint64_t*>(c->stack->top - 32);
  frame[0] = reinterpret_cast<uint64_t>(&lcs_trampoline);
  frame[1] = reinterpret_cast<uint64_t>(c);
  frame[2] = frame[3] = 0;
  c->sp = frame;
}

}  // namespace

// Runs on a stack other than plan->stack (or on the scratch stack). Never
// allocates: the switch reserved the evicted coroutine's buffer first.
extern "C" __attribute__((visibility("hidden"), no_sanitize_address)) void* lcs_transfer(Plan* p) {
  Stack* s = p->stack;
  if (Coroutine* e = p->evict) {
    char* sp = static_cast<char*>(e->sp);
    size_t n = s->top - sp;
    if (n > e->capacity) {
      fputs("coroutine layer: save buffer too small\n", stderr);
      abort();
    }
    CopyBytes(e->saved, sp, n);
    Unpoison(sp, s->top);
  }
  Coroutine* c = p->load;
  if (!c->sp) {
    PrepareFrame(c);
  } else {
    char* sp = static_cast<char*>(c->sp);
    Unpoison(sp, s->top);
    CopyBytes(sp, c->saved, s->top - sp);
  }
  s->occupant.store(c, std::memory_order_relaxed);
  return c->sp;
}

namespace {

// Memory of the save buffers, through the state's allocator and counted in
// its total so the collector sees it. Never raises an error. Through the
// global state: the thread may be in the middle of being freed.
bool Reserve(Coroutine* c, size_t need) {
  if (need <= c->capacity) return true;
  size_t cap = (need + 15) & ~size_t(15);
  if (cap > UINT32_MAX) return false;
  global_State* g = G(ThreadOf(c));
  void* p = g->frealloc(g->ud, c->saved, c->capacity, cap);
  if (!p) return false;
  g->totalbytes += cap - c->capacity;
  c->saved = static_cast<char*>(p);
  c->capacity = static_cast<uint32_t>(cap);
  return true;
}

// A suspended coroutine's frames, about to be displaced.
bool ReserveExact(Coroutine* o) {
  return Reserve(o, o->stack->top - static_cast<char*>(o->sp));
}

// Room for what going back to c's resumer displaces (see SwitchBack).
inline bool ReserveForSwitchBack(Coroutine* c, bool final) {
  Coroutine* r = c->outer;
  if (!r) return true;
  Coroutine* o = r->stack->occupant.load(std::memory_order_relaxed);
  if (o == r || !o) return true;
  if (r->stack != c->stack) return ReserveExact(o);
  return final || Reserve(c, c->stack->top - ReadSp() + kSlack);
}

void Release(Coroutine* c) {
  if (c->saved) {
    global_State* g = G(ThreadOf(c));
    g->frealloc(g->ud, c->saved, c->capacity, 0);
    g->totalbytes -= c->capacity;
  }
  c->saved = nullptr;
  c->capacity = 0;
}

// The coroutine's frames are gone: it finished, or it is being collected.
void Discard(Coroutine* c) {
  if (c->sp) {
    Stack* s = c->stack;
    if (s->owner == c->owner) {
      // Only the owning thread switches on its stacks; a coroutine collected
      // on another thread must not undo a switch made there meanwhile.
      bool freed;
      Thread& th = t_thread;
      if (c->owner == th.id) {
        freed = s->occupant.load(std::memory_order_relaxed) == c;
        if (freed) s->occupant.store(nullptr, std::memory_order_relaxed);
        if (freed && s->own) {
          s->next_free = th.free_own;
          th.free_own = s;
        }
      } else {
        // An own stack freed here stays out of its thread's free list.
        Coroutine* expected = c;
        freed = s->occupant.compare_exchange_strong(expected, nullptr);
      }
      if (freed) Unpoison(static_cast<char*>(c->sp), s->top);
    }
    c->sp = nullptr;
    g_live.fetch_sub(1, std::memory_order_relaxed);
  }
  Release(c);
}

inline void BeforeSwitch(void** fake, const void* bottom, size_t size) {
#if defined(LCS_ASAN)
  __sanitizer_start_switch_fiber(fake, bottom, size);
#else
  (void)fake, (void)bottom, (void)size;
#endif
}

inline void AfterSwitchIn(Coroutine* c) {
#if defined(LCS_ASAN)
  __sanitizer_finish_switch_fiber(c->fake_stack, &c->back_bottom, &c->back_size);
#else
  (void)c;
#endif
}

// From the running coroutine `c` (suspending) back to its resumer, whose
// frames may have to be copied back onto their stack first.
inline __attribute__((always_inline)) void SwitchBack(Thread& th, Coroutine* c) {
#if defined(LCS_ASAN)
  BeforeSwitch(&c->fake_stack, c->back_bottom, c->back_size);
#endif
  Coroutine* r = c->outer;
  if (!r || r->stack->occupant.load(std::memory_order_relaxed) == r) {
    SwitchTo(&c->sp, r ? r->sp : th.base_sp);
  } else if (r->stack != c->stack) {
    Plan p{r->stack, r->stack->occupant.load(std::memory_order_relaxed), r};
    lcs_transfer(&p);
    SwitchTo(&c->sp, r->sp);
  } else {
    Plan p{c->stack, c, r};
    SwitchVia(&c->sp, th.scratch, &p);
  }
  AfterSwitchIn(c);
}

// The body, started as lua_resume starts one: no protected call that would
// unwind it, so a coroutine dead by an error keeps its levels.
void Body(lua_State* co, void*) {
  if (luaD_precall(co, co->stack + 1, LUA_MULTRET) == PCRLUA) luaV_execute(co, 1);
}

void Run(Coroutine* c) {
  AfterSwitchIn(c);
  lua_State* co = ThreadOf(c);
  try {
    int status = luaD_rawrunprotected(co, Body, nullptr);
    if (status == 0) {
      c->outcome = Outcome::kReturn;
      c->nvalues = lua_gettop(co);
    } else {
      co->status = static_cast<lu_byte>(status);
      luaD_seterrorobj(co, status, co->top);
      co->ci->top = co->top;
      c->outcome = Outcome::kError;
      c->nvalues = 1;
    }
  } catch (const std::exception& e) {
    t_exit.exception = std::string("C++ exception in coroutine: ") + e.what();
    c->outcome = Outcome::kException;
  } catch (...) {
    t_exit.exception = "C++ exception in coroutine";
    c->outcome = Outcome::kException;
  }
  if (c->outcome == Outcome::kException) {
    // The exception left the thread's recovery point dangling.
    co->errorJmp = nullptr;
    co->status = LUA_ERRRUN;
  }
  c->state = State::kDead;
  if (!ReserveForSwitchBack(c, true)) {
    fputs("coroutine layer: not enough memory to return to the resumer\n", stderr);
    abort();
  }
}

}  // namespace

// Where the trampoline goes once the body is done; rax and rdx.
struct Exit {
  void* sp_or_plan;
  char* scratch;
};

// Runs the body, then prepares the way back to the resumer (a dead
// coroutine is never switched to again). It returns to the trampoline, so
// the return predictions stay in step with the frames. Not instrumented:
// the sanitizer's record of this stack ends before the return.
extern "C" __attribute__((visibility("hidden"), no_sanitize_address)) Exit lcs_run(Coroutine* c) {
  Run(c);
  Thread& th = t_thread;
#if defined(LCS_ASAN)
  BeforeSwitch(nullptr, c->back_bottom, c->back_size);
#endif
  Coroutine* r = c->outer;
  if (!r) return {th.base_sp, nullptr};
  Coroutine* o = r->stack->occupant.load(std::memory_order_relaxed);
  if (o == r) return {r->sp, nullptr};
  if (r->stack != c->stack) {
    Plan p{r->stack, o, r};
    lcs_transfer(&p);
    return {r->sp, nullptr};
  }
  // r's frames go where this one is: copied from the scratch stack.
  t_final_plan = Plan{c->stack, nullptr, r};
  return {&t_final_plan, th.scratch};
}

// Lua's API makes its protected calls and loads through these
// (lapi_hooked.c). After an error, Lua puts the count of nested C calls back
// to the value it had at the call; a coroutine's count moves with its
// resumer's at every resume, so the value is taken relative to the run's
// base instead. The main thread's base never moves, nor does a plain
// coroutine's while it runs, so for them nothing changes.
extern "C" int lcs_pcall(lua_State* L, Pfunc func, void* u, ptrdiff_t old_top, ptrdiff_t ef) {
  int held = L->nCcalls - L->baseCcalls;
  int status = luaD_pcall(L, func, u, old_top, ef);
  if (status != 0) L->nCcalls = static_cast<unsigned short>(L->baseCcalls + held);
  return status;
}

extern "C" int lcs_protectedparser(lua_State* L, ZIO* z, const char* name) {
  int held = L->nCcalls - L->baseCcalls;
  int status = luaD_protectedparser(L, z, name);
  if (status != 0) L->nCcalls = static_cast<unsigned short>(L->baseCcalls + held);
  return status;
}

namespace {

Config* GetConfig(lua_State* L) {
  return static_cast<Config*>(lua_touserdata(L, lua_upvalueindex(1)));
}

// The record of one of our coroutines, or null for any other thread.
inline Coroutine* RecordOf(lua_State* co) {
  Coroutine* c = RecordAt(co);
  return c->state != State::kNone ? c : nullptr;
}

// Switches to `c` with `narg` arguments on L's top; leaves the results (or
// the error object) there. Returns their count, or -1 after an error.
inline __attribute__((always_inline)) int Resume(lua_State* L, Coroutine* c, int narg) {
  if (c->state != State::kSuspended) {
    // The library's own texts: an active coroutine is running when it
    // resumes itself, and normal when it resumed the one that resumes it.
    lua_pushstring(L, c->state == State::kDead ? "cannot resume dead coroutine"
                      : ThreadOf(c) == L       ? "cannot resume running coroutine"
                                               : "cannot resume normal coroutine");
    return -1;
  }
  lua_State* co = ThreadOf(c);
  if (!lua_checkstack(co, narg)) luaL_error(L, "too many arguments to resume");
  // The C-call budget comes from the resumer at every resume, as in stock
  // Lua, so nested resumes are counted along the whole chain whichever
  // stacks its coroutines run on. The C calls the coroutine holds across
  // its yield (a pcall it yielded in) count on top of the resumer's.
  int held = co->nCcalls - co->baseCcalls;
  if (L->nCcalls + held >= LUAI_MAXCCALLS) {
    lua_pushliteral(L, "C stack overflow");
    return -1;
  }
  Thread& th = t_thread;
  if (!th.Init()) {
    lua_pushliteral(L, "cannot allocate a coroutine stack");
    return -1;
  }
  Coroutine* cur = th.current;
  if (!c->stack) {
    int level = cur ? cur->stack->level + 1 : 0;
    if (level >= kLevels) level = kLevels - 1;
    Stack* own = c->size_shift == 0 ? th.TakeOwn() : nullptr;
    if (own) own->level = level;  // where coroutines it resumes share
    c->stack = own ? own : th.Get(MinStackSize() << c->size_shift, level);
    if (!c->stack) {
      lua_pushliteral(L, "cannot allocate a coroutine stack");
      return -1;
    }
    c->owner = th.id;
  } else if (c->owner != th.id) {
    lua_pushliteral(L, "cannot resume a coroutine started on another thread");
    return -1;
  }
  void** back = cur ? &cur->sp : &th.base_sp;
  // Room for the frames that `c` displaces, before anything has changed.
  Stack* s = c->stack;
  Coroutine* occupant = s->occupant.load(std::memory_order_relaxed);
  if (occupant && occupant != c) {
    bool room = occupant == cur ? Reserve(cur, s->top - ReadSp() + kSlack)
                                : ReserveExact(occupant);
    if (!room) {
      lua_pushliteral(L, "not enough memory");
      return -1;
    }
  }
  lua_xmove(L, co, narg);
  co->baseCcalls = static_cast<unsigned short>(L->nCcalls + 1);
  co->nCcalls = static_cast<unsigned short>(co->baseCcalls + held);
  if (!c->sp) g_live.fetch_add(1);  // its frame is made on the switch
  c->nvalues = narg;
  c->state = State::kActive;
  c->outer = cur;
  th.current = c;

  void* fake = nullptr;
  BeforeSwitch(&fake, s->base, s->size);
  if (occupant == c) {
    SwitchTo(back, c->sp);
  } else {
    Plan p{s, occupant, c};
    if (cur && cur->stack == s) {
      SwitchVia(back, th.scratch, &p);
    } else {
      lcs_transfer(&p);
      SwitchTo(back, c->sp);
    }
  }
#if defined(LCS_ASAN)
  __sanitizer_finish_switch_fiber(fake, nullptr, nullptr);
#endif
  th.current = cur;

  switch (c->outcome) {
    case Outcome::kYield:
    case Outcome::kReturn: {
      int n = c->nvalues;
      if (c->outcome == Outcome::kReturn) Discard(c);
      if (!lua_checkstack(L, n + 1)) {
        lua_pop(co, n);
        return luaL_error(L, "too many results to resume");
      }
      lua_xmove(co, L, n);
      return n;
    }
    case Outcome::kError:
      Discard(c);
      lua_xmove(co, L, 1);
      return -1;
    case Outcome::kException:
      Discard(c);
      lua_pushstring(L, t_exit.exception.c_str());
      return -1;
  }
  return -1;
}

// Stock Lua's resume, for threads that are not ours.
int StockStatus(lua_State* L, lua_State* co) {
  if (L == co) return 0;  // running
  switch (lua_status(co)) {
    case LUA_YIELD:
      return 1;
    case 0: {
      lua_Debug ar;
      if (lua_getstack(co, 0, &ar) > 0) return 2;  // normal
      return lua_gettop(co) == 0 ? 3 : 1;
    }
    default:
      return 3;
  }
}

const char* const kStatusNames[] = {"running", "suspended", "normal", "dead"};

int StockResume(lua_State* L, lua_State* co, int narg) {
  int status = StockStatus(L, co);
  if (!lua_checkstack(co, narg)) luaL_error(L, "too many arguments to resume");
  if (status != 1) {
    lua_pushfstring(L, "cannot resume %s coroutine", kStatusNames[status]);
    return -1;
  }
  lua_xmove(L, co, narg);
  lua_setlevel(L, co);
  Thread& th = t_thread;
  lua_State* outer_plain = th.plain;
  Coroutine* outer_resumer = th.plain_resumer;
  th.plain = co;
  th.plain_resumer = th.current;
  status = lua_resume(co, narg);
  th.plain = outer_plain;
  th.plain_resumer = outer_resumer;
  if (status == 0 || status == LUA_YIELD) {
    int nres = lua_gettop(co);
    if (!lua_checkstack(L, nres + 1)) luaL_error(L, "too many results to resume");
    lua_xmove(co, L, nres);
    return nres;
  }
  lua_xmove(co, L, 1);
  return -1;
}

inline __attribute__((always_inline)) int AnyResume(lua_State* L, lua_State* co, int narg) {
  Coroutine* c = RecordOf(co);
  return c ? Resume(L, c, narg) : StockResume(L, co, narg);
}

// A stack size argument as an integer: numbers no integer holds (beyond
// +-2^63, NaN) are as much too large as any above the largest size.
lua_Integer StackSizeArg(lua_State* L, int arg) {
  lua_Number n = luaL_optnumber(L, arg, 0);
  constexpr lua_Number kLimit = 9223372036854775808.0;  // 2^63
  if (!(n >= -kLimit && n < kLimit)) luaL_argerror(L, arg, "C stack size too large");
  return static_cast<lua_Integer>(n);
}

// Raises stack sizes below the minimum to it; rounds others up to a power
// of two times it, so a thread keeps few stacks. Returns the power.
uint8_t StackShiftFor(lua_State* L, int arg, lua_Integer size) {
  if (size > static_cast<lua_Integer>(kMaxStackSize)) luaL_argerror(L, arg, "C stack size too large");
  uint8_t shift = 0;
  while (static_cast<lua_Integer>(MinStackSize() << shift) < size) ++shift;
  return shift;
}

int CoCreate(lua_State* L) {
  luaL_argcheck(L, lua_isfunction(L, 1) && !lua_iscfunction(L, 1), 1, "Lua function expected");
  lua_Integer size = StackSizeArg(L, 2);
  Config* cfg = GetConfig(L);
  lua_State* co = lua_newthread(L);
  if (size < 0) {  // a plain coroutine, with stock Lua's yield limits
    lua_pushvalue(L, 1);
    lua_xmove(L, co, 1);
    return 1;
  }
  uint8_t shift = size == 0 ? cfg->default_shift : StackShiftFor(L, 2, size);
  // The record came zeroed with the thread (lcs_threadnew).
  Coroutine* c = RecordAt(co);
  c->size_shift = shift;
  c->state = State::kSuspended;
  lua_pushvalue(L, 1);
  lua_xmove(L, co, 1);
  return 1;
}

int CoResume(lua_State* L) {
  lua_State* co = lua_tothread(L, 1);
  luaL_argcheck(L, co, 1, "coroutine expected");
  int r = AnyResume(L, co, lua_gettop(L) - 1);
  if (r < 0) {
    lua_pushboolean(L, 0);
    lua_insert(L, -2);
    return 2;
  }
  lua_pushboolean(L, 1);
  lua_insert(L, -(r + 1));
  return r + 1;
}

int CoYield(lua_State* L) {
  Thread& th = t_thread;
  Coroutine* c = th.current;
  if (!c || ThreadOf(c) != L) {
    if (L == G(L)->mainthread || RecordOf(L))
      return luaL_error(L, "attempt to yield from outside a coroutine");
    return lua_yield(L, lua_gettop(L));  // a plain coroutine
  }
  if (!ReserveForSwitchBack(c, false)) return luaL_error(L, "not enough memory");
  c->outcome = Outcome::kYield;
  c->nvalues = lua_gettop(L);
  c->state = State::kSuspended;
  SwitchBack(th, c);
  // Resumed: the resumer's arguments are already on this thread.
  return c->nvalues;
}

int AuxWrap(lua_State* L) {
  lua_State* co = lua_tothread(L, lua_upvalueindex(2));
  int r = AnyResume(L, co, lua_gettop(L));
  if (r < 0) {
    if (lua_isstring(L, -1)) {  // add the caller's position, as stock Lua does
      luaL_where(L, 1);
      lua_insert(L, -2);
      lua_concat(L, 2);
    }
    return lua_error(L);
  }
  return r;
}

int CoWrap(lua_State* L) {
  lua_settop(L, 1);
  CoCreate(L);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, -2);
  lua_pushcclosure(L, AuxWrap, 2);
  return 1;
}

int CoStatus(lua_State* L) {
  lua_State* co = lua_tothread(L, 1);
  luaL_argcheck(L, co, 1, "coroutine expected");
  Coroutine* c = RecordOf(co);
  const char* status;
  if (L == co) {
    status = "running";
  } else if (!c) {
    status = kStatusNames[StockStatus(L, co)];
  } else {
    switch (c->state) {
      case State::kSuspended: status = "suspended"; break;
      case State::kActive: status = "normal"; break;
      default: status = "dead"; break;
    }
  }
  lua_pushstring(L, status);
  return 1;
}

int CoCstacksize(lua_State* L) {
  Config* cfg = GetConfig(L);
  lua_pushinteger(L, static_cast<lua_Integer>(MinStackSize() << cfg->default_shift));
  if (!lua_isnoneornil(L, 1)) cfg->default_shift = StackShiftFor(L, 1, StackSizeArg(L, 1));
  return 1;
}


const luaL_Reg kFunctions[] = {
    {"create", CoCreate}, {"resume", CoResume}, {"yield", CoYield},
    {"wrap", CoWrap},     {"status", CoStatus}, {"cstacksize", CoCstacksize},
    {nullptr, nullptr},
};

}  // namespace

extern "C" const size_t lcs_lua_record_size;

extern "C" int lcs_open(lua_State* L) {
  if (lcs_lua_record_size != LCS_RECORD_SIZE)
    return luaL_error(L, "lcs_open: Lua's units were built with another record size");
  lua_getglobal(L, LUA_COLIBNAME);
  if (!lua_istable(L, -1)) return luaL_error(L, "lcs_open: no coroutine table");
  Config* cfg = static_cast<Config*>(lua_newuserdata(L, sizeof(Config)));
  cfg->default_shift = 0;
  lua_setfield(L, LUA_REGISTRYINDEX, kConfigKey);
  lua_pushlightuserdata(L, cfg);
  luaL_openlib(L, nullptr, kFunctions, 1);
  lua_pushboolean(L, 1);
  lua_setfield(L, -2, "coco");
  lua_pop(L, 1);
  return 0;
}

extern "C" int lcs_openbase(lua_State* L) {
  int n = luaopen_base(L);
  lcs_open(L);
  return n;
}

extern "C" lua_State* lcs_running(lua_State* L) {
  Thread& th = t_thread;
  lua_State* running = G(L)->mainthread;
  // A plain coroutine runs innermost while the coroutine that resumed it is
  // still the current one; a coroutine of ours it resumed would be current.
  if (th.plain && th.plain_resumer == th.current)
    running = th.plain;
  else if (th.current)
    running = ThreadOf(th.current);
  return G(running) == G(L) ? running : G(L)->mainthread;
}

extern "C" size_t lcs_stacksize(void) { return MinStackSize(); }

extern "C" size_t lcs_livestacks(void) { return g_live.load(); }

extern "C" size_t lcs_ownstacks(void) { return kOwnStacks; }

extern "C" void lcs_threadnew(lua_State* L) { memset(RecordAt(L), 0, LCS_RECORD_SIZE); }

extern "C" void lcs_threadfree(lua_State* L) {
  // Called from the collector's sweep and from lua_close. An active
  // coroutine is reachable from its resumer; only lua_close can free one,
  // and then its stack may be the one we are on.
  Coroutine* c = RecordAt(L);
  if (c->state != State::kNone && c->state != State::kActive) Discard(c);
}
