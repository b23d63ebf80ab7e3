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
// A coroutine is a Lua thread whose stack slot 1 holds a full userdata with
// its record (so the record lives as long as the thread) and slot 2 the
// body; the record's metatable tells our threads from plain ones.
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
#include <new>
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

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#define LCS_ASAN 1
#endif

#if !defined(__x86_64__)
#error "the coroutine stack switch is written for x86-64"
#endif

namespace {
struct Plan;
}

// Saves the callee-saved registers and the floating-point control words on
// the current stack, stores the stack pointer in *save and continues on the
// stack whose pointer is `load`.
extern "C" void lcs_switch(void** save, void* load);
// As lcs_switch, but runs lcs_transfer(plan) on the stack `scratch` first and
// continues on the stack pointer it returns: for copies onto the stack that
// is being left.
extern "C" void lcs_switch_via(void** save, void* scratch, Plan* plan);
extern "C" void* lcs_transfer(Plan* plan);
// First code on a new stack: calls r12(r13) and never returns.
extern "C" void lcs_trampoline();

asm(R"(
    .text
    # Both switches start alike: save what the callee must keep, store the
    # stack pointer in *rdi and move to the stack rsi.
    .macro lcs_save_and_leave
    pushq %rbp
    pushq %rbx
    pushq %r12
    pushq %r13
    pushq %r14
    pushq %r15
    subq $8, %rsp
    stmxcsr (%rsp)
    fnstcw 4(%rsp)
    movq %rsp, (%rdi)
    movq %rsi, %rsp
    .endm

    .globl lcs_switch
    .hidden lcs_switch
    .type lcs_switch, @function
lcs_switch:
    .cfi_startproc
    lcs_save_and_leave
lcs_resume_frame:
    ldmxcsr (%rsp)
    fldcw 4(%rsp)
    addq $8, %rsp
    popq %r15
    popq %r14
    popq %r13
    popq %r12
    popq %rbx
    popq %rbp
    ret
    .cfi_endproc
    .size lcs_switch, .-lcs_switch

    .globl lcs_switch_via
    .hidden lcs_switch_via
    .type lcs_switch_via, @function
lcs_switch_via:
    .cfi_startproc
    lcs_save_and_leave
    movq %rdx, %rdi
    callq lcs_transfer
    movq %rax, %rsp
    jmp lcs_resume_frame
    .cfi_endproc
    .size lcs_switch_via, .-lcs_switch_via

    .globl lcs_trampoline
    .hidden lcs_trampoline
    .type lcs_trampoline, @function
lcs_trampoline:
    .cfi_startproc
    .cfi_undefined rip
    movq %r13, %rdi
    callq *%r12
    ud2
    .cfi_endproc
    .size lcs_trampoline, .-lcs_trampoline
)");

namespace {

enum class State : uint8_t { kSuspended, kActive, kDead };
enum class Outcome : uint8_t { kYield, kReturn, kError, kException };

struct Coroutine;

// One shared, guarded C stack of an OS thread.
struct Stack {
  char* base;  // lowest usable byte; a guard page lies below
  char* top;
  size_t size;
  int level;
  uint64_t owner;  // the owning thread's id; 0 while pooled
  // Whose frames are on it: running, suspended or normal; null when free.
  // Atomic because a record may be collected on another thread.
  std::atomic<Coroutine*> occupant;
};

struct Coroutine {
  lua_State* thread;
  global_State* g;
  Coroutine* outer;    // the coroutine whose stack the resumer runs on, or none
  Stack* stack;        // bound at the first resume
  uint64_t owner;      // the thread id it was bound under
  // Saved stack pointer while not running; null before the start and once
  // its frames are gone. Non-null exactly while it is counted in g_live.
  void* sp;
  void** back;         // where the resumer's stack pointer is saved
  void* back_sp;       // that place when the resumer is on its thread's own stack
  char* saved;         // the copied-out part of its frames: [sp, stack->top)
  size_t capacity;
  size_t cstacksize;
  int nvalues;         // values handed over at the last switch
  State state;
  Outcome outcome;
#if defined(LCS_ASAN)
  void* fake_stack;
  const void* back_bottom;
  size_t back_size;
#endif
};

// Per Lua state: the records' metatable (to recognise records) and the
// default C stack size of new coroutines. Anchored in the registry.
struct Config {
  const void* record_mt;
  size_t default_size;
};

constexpr int kLevels = 4;  // deeper nesting shares the last level's stack
constexpr size_t kSlack = 1024;  // frames between a measured sp and the switch
constexpr size_t kMaxStackSize = size_t(1) << 30;
#if defined(LCS_ASAN)
constexpr size_t kScratchSize = 256u << 10;
#else
constexpr size_t kScratchSize = 64u << 10;
#endif

const char kRecordMeta[] = "lcs.coroutine";
const char kConfigKey[] = "lcs.config";

std::atomic<size_t> g_live{0};
std::atomic<uint64_t> g_next_thread_id{1};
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

// The layer's state of one OS thread.
struct Thread {
  uint64_t id = 0;
  Coroutine* current = nullptr;  // the running coroutine; null on the thread's own stack
  std::vector<Stack*> stacks;
  char* scratch = nullptr;  // top of the small stack copies run on
  std::string exception;    // message of a C++ exception that ended a coroutine

  ~Thread() {
    // Coroutines bound here can no longer run: their owner id never recurs.
    std::lock_guard<std::mutex> lock(g_pool_mutex);
    if (!g_pool) g_pool = new std::vector<Stack*>;
    for (Stack* s : stacks) {
      s->occupant.store(nullptr);
      s->owner = 0;
      g_pool->push_back(s);
    }
    if (scratch) munmap(scratch - kScratchSize - PageSize(), kScratchSize + PageSize());
  }

  bool Init() {
    if (id) return true;
    scratch = MapGuarded(kScratchSize);
    if (!scratch) return false;
    scratch += kScratchSize;
    id = g_next_thread_id.fetch_add(1);
    return true;
  }

  Stack* Get(size_t size, int level) {
    for (Stack* s : stacks)
      if (s->size == size && s->level == level) return s;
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
      s = new Stack{base, base + size, size, level, 0, {nullptr}};
    }
#if defined(LCS_ASAN)
    // A pooled stack still carries its last thread's frame markings.
    __asan_unpoison_memory_region(s->base, s->size);
#endif
    s->level = level;
    s->owner = id;
    s->occupant.store(nullptr);
    stacks.push_back(s);
    return s;
  }
};

thread_local Thread t_thread;

// What lcs_transfer does: move `evict`'s frames off `stack` (when given) and
// put `load`'s there.
struct Plan {
  Stack* stack;
  Coroutine* evict;
  Coroutine* load;
};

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

// The frame lcs_switch pops at the top of a fresh coroutine's stack: control
// words, r15, r14, r13, r12, rbx, rbp, return address; the trampoline then
// starts on a 16-byte aligned stack.
void Run(Coroutine* c);
void PrepareFrame(Coroutine* c) {
  uint64_t* frame = reinterpret_cast<uint64_t*>(c->stack->top - 80);
  uint32_t mxcsr;
  uint16_t fpucw;
  asm volatile("stmxcsr %0" : "=m"(mxcsr));
  asm volatile("fnstcw %0" : "=m"(fpucw));
  frame[0] = mxcsr | (static_cast<uint64_t>(fpucw) << 32);
  frame[1] = frame[2] = 0;
  frame[3] = reinterpret_cast<uint64_t>(c);
  frame[4] = reinterpret_cast<uint64_t>(&Run);
  frame[5] = frame[6] = 0;
  frame[7] = reinterpret_cast<uint64_t>(&lcs_trampoline);
  frame[8] = frame[9] = 0;
  c->sp = frame;
}

}  // namespace

// Runs on a stack other than plan->stack (or on the scratch stack). Never
// allocates: the switch reserved the evicted coroutine's buffer first.
extern "C" __attribute__((no_sanitize_address)) void* lcs_transfer(Plan* p) {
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
// global state, not the coroutine's thread: a record waiting for its
// finaliser may still be a stack's occupant after its thread was freed.
bool Reserve(Coroutine* c, size_t need) {
  if (need <= c->capacity) return true;
  size_t cap = (need + 15) & ~size_t(15);
  global_State* g = c->g;
  void* p = g->frealloc(g->ud, c->saved, c->capacity, cap);
  if (!p) return false;
  g->totalbytes += cap - c->capacity;
  c->saved = static_cast<char*>(p);
  c->capacity = cap;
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
    global_State* g = c->g;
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
    Coroutine* expected = c;
    if (s->owner == c->owner && s->occupant.compare_exchange_strong(expected, nullptr))
      Unpoison(static_cast<char*>(c->sp), s->top);
    c->sp = nullptr;
    g_live.fetch_sub(1);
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

// From the running coroutine `c` back to its resumer, whose frames may have
// to be copied back onto their stack first. The switches are inlined into
// the functions Lua calls so that both sides of a switch return through
// the same number of frames: the processor's return predictions then miss
// once per switch instead of at every level.
inline __attribute__((always_inline)) void SwitchBack(Thread& th, Coroutine* c, bool final) {
#if defined(LCS_ASAN)
  BeforeSwitch(final ? nullptr : &c->fake_stack, c->back_bottom, c->back_size);
#endif
  Coroutine* r = c->outer;
  if (!r || r->stack->occupant.load(std::memory_order_relaxed) == r) {
    lcs_switch(&c->sp, *c->back);
  } else if (r->stack != c->stack) {
    Plan p{r->stack, r->stack->occupant.load(std::memory_order_relaxed), r};
    lcs_transfer(&p);
    lcs_switch(&c->sp, r->sp);
  } else {
    Plan p{c->stack, final ? nullptr : c, r};
    lcs_switch_via(&c->sp, th.scratch, &p);
  }
  AfterSwitchIn(c);
}

// The body, started as lua_resume starts one: no protected call that would
// unwind it, so a coroutine dead by an error keeps its levels.
void Body(lua_State* co, void*) {
  if (luaD_precall(co, co->stack + 2, LUA_MULTRET) == PCRLUA) luaV_execute(co, 1);
}

void Run(Coroutine* c) {
  AfterSwitchIn(c);
  lua_State* co = c->thread;
  try {
    int status = luaD_rawrunprotected(co, Body, nullptr);
    if (status == 0) {
      c->outcome = Outcome::kReturn;
      c->nvalues = lua_gettop(co) - 1;
    } else {
      co->status = static_cast<lu_byte>(status);
      luaD_seterrorobj(co, status, co->top);
      co->ci->top = co->top;
      c->outcome = Outcome::kError;
      c->nvalues = 1;
    }
  } catch (const std::exception& e) {
    t_thread.exception = std::string("C++ exception in coroutine: ") + e.what();
    c->outcome = Outcome::kException;
  } catch (...) {
    t_thread.exception = "C++ exception in coroutine";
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
  SwitchBack(t_thread, c, true);
  abort();  // a dead coroutine is never switched to again
}

Config* GetConfig(lua_State* L) {
  return static_cast<Config*>(lua_touserdata(L, lua_upvalueindex(1)));
}

// The record of one of our coroutines, or null for any other thread.
Coroutine* RecordOf(lua_State* co, const Config* cfg) {
  TValue* o = co->stack + 1;
  if (o >= co->top || !ttisuserdata(o) || uvalue(o)->metatable != cfg->record_mt) return nullptr;
  return static_cast<Coroutine*>(static_cast<void*>(rawuvalue(o) + 1));
}

// Switches to `c` with `narg` arguments on L's top; leaves the results (or
// the error object) there. Returns their count, or -1 after an error.
inline __attribute__((always_inline)) int Resume(lua_State* L, Coroutine* c, int narg) {
  if (c->state != State::kSuspended) {
    lua_pushstring(L, c->state == State::kDead ? "cannot resume dead coroutine"
                                               : "cannot resume non-suspended coroutine");
    return -1;
  }
  lua_State* co = c->thread;
  if (!lua_checkstack(co, narg)) luaL_error(L, "too many arguments to resume");
  // Nesting is limited as stock Lua limits it: the resumer's C calls.
  if (L->nCcalls >= LUAI_MAXCCALLS) {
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
    c->stack = th.Get(c->cstacksize, level);
    if (!c->stack) {
      lua_pushliteral(L, "cannot allocate a coroutine stack");
      return -1;
    }
    c->owner = th.id;
    // The count of nested C calls starts from the first resumer's and stays
    // the coroutine's own afterwards: C frames that live across yields
    // (pcall) restore absolute counts.
    co->nCcalls = co->baseCcalls = static_cast<unsigned short>(L->nCcalls + 1);
  } else if (c->owner != th.id) {
    lua_pushliteral(L, "cannot resume a coroutine started on another thread");
    return -1;
  }
  void** back = cur ? &cur->sp : &c->back_sp;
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
  if (!c->sp) g_live.fetch_add(1);  // its frame is made on the switch
  c->nvalues = narg;
  c->state = State::kActive;
  c->outer = cur;
  c->back = back;
  th.current = c;

  void* fake = nullptr;
  BeforeSwitch(&fake, s->base, s->size);
  if (occupant == c) {
    lcs_switch(back, c->sp);
  } else {
    Plan p{s, occupant, c};
    if (cur && cur->stack == s) {
      lcs_switch_via(back, th.scratch, &p);
    } else {
      lcs_transfer(&p);
      lcs_switch(back, c->sp);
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
      lua_pushstring(L, th.exception.c_str());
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
  status = lua_resume(co, narg);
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
  Coroutine* c = RecordOf(co, GetConfig(L));
  return c ? Resume(L, c, narg) : StockResume(L, co, narg);
}

// Raises stack sizes below the minimum to it; rounds others up to a power
// of two times it, so a thread keeps few stacks.
size_t StackSizeFor(lua_State* L, int arg, lua_Integer size) {
  if (size > static_cast<lua_Integer>(kMaxStackSize)) luaL_argerror(L, arg, "C stack size too large");
  size_t s = MinStackSize();
  while (static_cast<lua_Integer>(s) < size) s *= 2;
  return s;
}

int CoCreate(lua_State* L) {
  luaL_argcheck(L, lua_isfunction(L, 1) && !lua_iscfunction(L, 1), 1, "Lua function expected");
  lua_Integer size = luaL_optinteger(L, 2, 0);
  Config* cfg = GetConfig(L);
  lua_State* co = lua_newthread(L);
  if (size < 0) {  // a plain coroutine, with stock Lua's yield limits
    lua_pushvalue(L, 1);
    lua_xmove(L, co, 1);
    return 1;
  }
  size_t cstacksize = size == 0 ? cfg->default_size : StackSizeFor(L, 2, size);
  void* block = lua_newuserdata(L, sizeof(Coroutine));
  Coroutine* c = new (block) Coroutine{};
  c->thread = co;
  c->g = G(L);
  c->cstacksize = cstacksize;
  c->state = State::kSuspended;
  luaL_getmetatable(L, kRecordMeta);
  lua_setmetatable(L, -2);
  // Only moves onto the new thread: nothing there may raise an error yet.
  lua_pushvalue(L, 1);
  lua_xmove(L, co, 2);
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
  if (!c || c->thread != L) {
    if (lua_pushthread(L) || RecordOf(L, GetConfig(L)))
      return luaL_error(L, "attempt to yield from outside a coroutine");
    lua_pop(L, 1);
    return lua_yield(L, lua_gettop(L));  // a plain coroutine
  }
  if (!ReserveForSwitchBack(c, false)) return luaL_error(L, "not enough memory");
  c->outcome = Outcome::kYield;
  c->nvalues = lua_gettop(L);
  c->state = State::kSuspended;
  SwitchBack(th, c, false);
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
  Coroutine* c = RecordOf(co, GetConfig(L));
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
  lua_pushinteger(L, static_cast<lua_Integer>(cfg->default_size));
  if (!lua_isnoneornil(L, 1)) cfg->default_size = StackSizeFor(L, 1, luaL_checkinteger(L, 1));
  return 1;
}

int RecordGc(lua_State* L) {
  Coroutine* c = static_cast<Coroutine*>(lua_touserdata(L, 1));
  // An active coroutine is reachable from its resumer; only lua_close can
  // get here with one, and then its stack may be the one we are on.
  if (c->state != State::kActive) Discard(c);
  return 0;
}

const luaL_Reg kFunctions[] = {
    {"create", CoCreate}, {"resume", CoResume}, {"yield", CoYield},
    {"wrap", CoWrap},     {"status", CoStatus}, {"cstacksize", CoCstacksize},
    {nullptr, nullptr},
};

}  // namespace

extern "C" int lcs_open(lua_State* L) {
  lua_getglobal(L, LUA_COLIBNAME);
  if (!lua_istable(L, -1)) return luaL_error(L, "lcs_open: no coroutine table");
  luaL_newmetatable(L, kRecordMeta);
  lua_pushcfunction(L, RecordGc);
  lua_setfield(L, -2, "__gc");
  const void* mt = lua_topointer(L, -1);
  lua_pop(L, 1);
  Config* cfg = static_cast<Config*>(lua_newuserdata(L, sizeof(Config)));
  cfg->record_mt = mt;
  cfg->default_size = MinStackSize();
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

extern "C" size_t lcs_stacksize(void) { return MinStackSize(); }

extern "C" size_t lcs_livestacks(void) { return g_live.load(); }
