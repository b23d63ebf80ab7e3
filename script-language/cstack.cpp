// Coroutines on C stacks of their own (see cstack.h).
//
// A coroutine is a Lua thread whose stack starts with a full userdata that
// holds its record (so the record lives exactly as long as the thread), then
// the starter function and the body. A weak-keyed table maps the thread to
// that userdata for resume and status. Everything that can raise a Lua error
// on the coroutine's thread runs on the coroutine's own C stack, inside the
// body's lua_pcall; the resumer only ever raises errors on its own state.
#include "cstack.h"

#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <exception>
#include <new>

extern "C" {
#include "lauxlib.h"
#include "lualib.h"
}

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#define LCS_ASAN 1
#endif

#if !defined(__x86_64__)
#error "the coroutine stack switch is written for x86-64"
#endif

// Saves the callee-saved registers and the floating-point control words on
// the current stack, stores the stack pointer in *save and continues on the
// stack whose pointer is `load`.
extern "C" void lcs_switch(void** save, void* load);
// First code on a new stack: calls r12(r13) and never returns.
extern "C" void lcs_trampoline();

asm(R"(
    .text
    .globl lcs_switch
    .hidden lcs_switch
    .type lcs_switch, @function
lcs_switch:
    .cfi_startproc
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

// The deepest C nesting Lua allows on one thread is LUAI_MAXCCALLS (200)
// levels; levels that hold a luaL_Buffer (gsub, format, concat) cost about
// 9 KB each, and 200 of them need 1.8 MB. Pages are committed only when
// touched. The sanitizer's red zones make frames several times larger.
#if defined(LCS_ASAN)
constexpr size_t kStackSize = 16u << 20;
#else
constexpr size_t kStackSize = 4u << 20;
#endif
// Freed stacks kept for reuse: mapping a fresh one costs page-table work that
// dwarfs a short-lived generator's whole life.
constexpr size_t kSpareStacks = 16;

enum class State : uint8_t { kSuspended, kActive, kDead };
enum class Outcome : uint8_t { kYield, kReturn, kError, kException };

struct Coroutine {
  lua_State* thread;
  lua_State* resumer;  // the state that resumed it, while active
  Coroutine* outer;    // the coroutine that was running before, or none
  char* mapping;       // guard page + stack, or null once freed
  void* sp;            // its saved stack pointer while not running
  void* back_sp;       // the resumer's saved stack pointer while running
  int nvalues;         // values handed over at the last switch
  State state;
  Outcome outcome;
  char exception[160];
#if defined(LCS_ASAN)
  void* fake_stack;
  const void* back_bottom;
  size_t back_size;
#endif
};

Coroutine* g_current = nullptr;  // the running coroutine; null on the main stack
size_t g_live_stacks = 0;
char* g_spare[kSpareStacks];
size_t g_spare_count = 0;
const char kMetaName[] = "lcs.coroutine";

size_t PageSize() {
  static const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return page;
}

char* StackBottom(Coroutine* c) { return c->mapping + PageSize(); }

bool MapStack(Coroutine* c) {
  if (g_spare_count > 0) {
    c->mapping = g_spare[--g_spare_count];
    ++g_live_stacks;
    return true;
  }
  size_t total = kStackSize + PageSize();
  void* m = mmap(nullptr, total, PROT_READ | PROT_WRITE,
                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
  if (m == MAP_FAILED) return false;
  // The lowest page traps an overflow instead of letting it run into
  // whatever is mapped below.
  if (mprotect(m, PageSize(), PROT_NONE) != 0) {
    munmap(m, total);
    return false;
  }
  c->mapping = static_cast<char*>(m);
  ++g_live_stacks;
  return true;
}

void FreeStack(Coroutine* c) {
  if (!c->mapping) return;
#if defined(LCS_ASAN)
  // Frames abandoned by a coroutine collected while suspended stay poisoned;
  // everything below its saved stack pointer was unwound cleanly.
  if (c->state != State::kDead) {
    char* top = StackBottom(c) + kStackSize;
    char* sp = static_cast<char*>(c->sp);
    __asan_unpoison_memory_region(sp, top - sp);
  }
#endif
  if (g_spare_count < kSpareStacks)
    g_spare[g_spare_count++] = c->mapping;
  else
    munmap(c->mapping, kStackSize + PageSize());
  c->mapping = nullptr;
  --g_live_stacks;
}

// Sanitizer bookkeeping around a switch: it must know which stack is live.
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

void SwitchOut(Coroutine* c, bool final) {
#if defined(LCS_ASAN)
  BeforeSwitch(final ? nullptr : &c->fake_stack, c->back_bottom, c->back_size);
#else
  (void)final;
#endif
  lcs_switch(&c->sp, c->back_sp);
  AfterSwitchIn(c);
}

// Runs on the coroutine's thread inside the body's lua_pcall: takes the
// first resume's arguments and calls the body.
int Start(lua_State* co) {
  Coroutine* c = g_current;
  if (!lua_checkstack(co, c->nvalues + LUA_MINSTACK))
    return luaL_error(co, "too many arguments to resume");
  lua_xmove(c->resumer, co, c->nvalues);
  lua_call(co, c->nvalues, LUA_MULTRET);
  return lua_gettop(co);
}

void Run(Coroutine* c) {
  AfterSwitchIn(c);
  lua_State* co = c->thread;
  try {
    // Stack: record, Start, body.
    int status = lua_pcall(co, 1, LUA_MULTRET, 0);
    c->outcome = status == 0 ? Outcome::kReturn : Outcome::kError;
    c->nvalues = status == 0 ? lua_gettop(co) - 1 : 1;
  } catch (const std::exception& e) {
    c->outcome = Outcome::kException;
    snprintf(c->exception, sizeof(c->exception), "C++ exception in coroutine: %s", e.what());
  } catch (...) {
    c->outcome = Outcome::kException;
    snprintf(c->exception, sizeof(c->exception), "C++ exception in coroutine");
  }
  c->state = State::kDead;
  SwitchOut(c, true);
  abort();  // a dead coroutine is never switched to again
}

void PrepareStack(Coroutine* c) {
  uintptr_t top = reinterpret_cast<uintptr_t>(StackBottom(c) + kStackSize);
  // The frame lcs_switch pops: control words, r15, r14, r13, r12, rbx, rbp,
  // return address; the trampoline then starts on a 16-byte aligned stack.
  uint64_t* frame = reinterpret_cast<uint64_t*>(top - 80);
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

// The record of a thread made by create, or null.
Coroutine* Find(lua_State* L, int thread_index) {
  lua_pushvalue(L, thread_index);
  lua_rawget(L, lua_upvalueindex(1));
  Coroutine* c = static_cast<Coroutine*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  return c;
}

// Switches to `c` with `narg` arguments on L's top; leaves the results (or
// the error object) there. Returns their count, or -1 after an error.
int Resume(lua_State* L, Coroutine* c, int narg) {
  if (c->state != State::kSuspended) {
    lua_pushstring(L, c->state == State::kDead ? "cannot resume dead coroutine"
                                               : "cannot resume non-suspended coroutine");
    return -1;
  }
  c->resumer = L;
  c->nvalues = narg;
  c->state = State::kActive;
  c->outer = g_current;
  g_current = c;
  void* fake = nullptr;
  BeforeSwitch(&fake, StackBottom(c), kStackSize);
  lcs_switch(&c->back_sp, c->sp);
#if defined(LCS_ASAN)
  __sanitizer_finish_switch_fiber(fake, nullptr, nullptr);
#endif
  g_current = c->outer;
  c->resumer = nullptr;

  lua_State* co = c->thread;
  switch (c->outcome) {
    case Outcome::kYield:
    case Outcome::kReturn: {
      int n = c->nvalues;
      if (c->outcome == Outcome::kReturn) FreeStack(c);
      if (!lua_checkstack(L, n + 1)) {
        lua_pop(co, n);
        return luaL_error(L, "too many results to resume");
      }
      lua_xmove(co, L, n);
      return n;
    }
    case Outcome::kError:
      FreeStack(c);
      lua_xmove(co, L, 1);
      return -1;
    case Outcome::kException:
      FreeStack(c);
      lua_pushstring(L, c->exception);
      return -1;
  }
  return -1;
}

int CoCreate(lua_State* L) {
  luaL_argcheck(L, lua_isfunction(L, 1) && !lua_iscfunction(L, 1), 1, "Lua function expected");
  lua_State* co = lua_newthread(L);
  void* block = lua_newuserdata(L, sizeof(Coroutine));
  Coroutine* c = new (block) Coroutine{};
  c->thread = co;
  c->state = State::kSuspended;
  lua_pushvalue(L, lua_upvalueindex(2));
  lua_setmetatable(L, -2);
  if (!MapStack(c)) return luaL_error(L, "cannot allocate a coroutine stack");
  PrepareStack(c);
  // thread -> record, for resume and status.
  lua_pushvalue(L, -2);
  lua_pushvalue(L, -2);
  lua_rawset(L, lua_upvalueindex(1));
  // Only moves onto the new thread: nothing there may raise an error yet.
  lua_pushcfunction(L, Start);
  lua_pushvalue(L, 1);
  lua_xmove(L, co, 3);
  return 1;
}

int CoResume(lua_State* L) {
  lua_State* co = lua_tothread(L, 1);
  luaL_argcheck(L, co, 1, "coroutine expected");
  Coroutine* c = Find(L, 1);
  int r;
  if (!c) {
    lua_pushstring(L, "cannot resume non-suspended coroutine");
    r = -1;
  } else {
    r = Resume(L, c, lua_gettop(L) - 1);
  }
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
  Coroutine* c = g_current;
  if (!c || c->thread != L) return luaL_error(L, "attempt to yield from outside a coroutine");
  int n = lua_gettop(L);
  c->outcome = Outcome::kYield;
  c->nvalues = n;
  c->state = State::kSuspended;
  SwitchOut(c, false);
  // Resumed: the resumer's arguments are still on its own stack.
  int narg = c->nvalues;
  if (!lua_checkstack(L, narg + LUA_MINSTACK)) {
    lua_pop(c->resumer, narg);
    return luaL_error(L, "too many arguments to resume");
  }
  lua_xmove(c->resumer, L, narg);
  return narg;
}

int AuxWrap(lua_State* L) {
  Coroutine* c = static_cast<Coroutine*>(lua_touserdata(L, lua_upvalueindex(2)));
  int r = Resume(L, c, lua_gettop(L));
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
  CoCreate(L);
  lua_pushvalue(L, -1);
  lua_rawget(L, lua_upvalueindex(1));
  lua_pushcclosure(L, AuxWrap, 2);
  return 1;
}

int CoStatus(lua_State* L) {
  lua_State* co = lua_tothread(L, 1);
  luaL_argcheck(L, co, 1, "coroutine expected");
  Coroutine* c = Find(L, 1);
  const char* status;
  if (L == co) {
    status = "running";
  } else if (!c) {
    // Not one of ours (the main thread): it is running something below us.
    status = "normal";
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

int RecordGc(lua_State* L) {
  Coroutine* c = static_cast<Coroutine*>(lua_touserdata(L, 1));
  // An active coroutine is reachable from its resumer; only lua_close can
  // get here with one, and then its stack may be the one we are on.
  if (c->state != State::kActive) FreeStack(c);
  return 0;
}

const luaL_Reg kFunctions[] = {
    {"create", CoCreate}, {"resume", CoResume}, {"yield", CoYield},
    {"wrap", CoWrap},     {"status", CoStatus}, {nullptr, nullptr},
};

}  // namespace

extern "C" int lcs_open(lua_State* L) {
  lua_getglobal(L, LUA_COLIBNAME);
  if (!lua_istable(L, -1)) return luaL_error(L, "lcs_open: no coroutine table");
  // Upvalue 1: thread -> record, weak in its keys so it never keeps a
  // coroutine alive. Upvalue 2: the records' metatable.
  lua_newtable(L);
  lua_createtable(L, 0, 1);
  lua_pushliteral(L, "k");
  lua_setfield(L, -2, "__mode");
  lua_setmetatable(L, -2);
  luaL_newmetatable(L, kMetaName);
  lua_pushcfunction(L, RecordGc);
  lua_setfield(L, -2, "__gc");
  luaL_openlib(L, nullptr, kFunctions, 2);
  lua_pop(L, 1);
  return 0;
}

extern "C" int lcs_openbase(lua_State* L) {
  int n = luaopen_base(L);
  lcs_open(L);
  return n;
}

extern "C" size_t lcs_stacksize(void) { return kStackSize; }

extern "C" size_t lcs_livestacks(void) { return g_live_stacks; }
