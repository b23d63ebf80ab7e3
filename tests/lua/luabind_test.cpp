// luabind over our Lua: bound functions and classes, and coroutines that
// yield from inside them.
#include <gtest/gtest.h>

#include <luabind/luabind.hpp>
#include <luabind/object.hpp>
#include <stdexcept>

#include "lua_state.h"

namespace {

// Feeds the first result into the second call; with x * 3 and 1 that is 3, then 9, summed to 12.
int CallTwice(const luabind::object& f, int x) {
  int a = luabind::call_function<int>(f, x);
  int b = luabind::call_function<int>(f, a);
  return a + b;
}

// The exception crosses into Lua, where pcall sees it as an error message naming the exception's
// type and text.
int Fail(int) { throw std::runtime_error("bound failure"); }

struct Counter {
  int n = 0;
  // Returns the running total, so add(2) then add(3) gives 5, and n reads the same 5.
  int Add(int k) { return n += k; }
};

class Luabind : public ::testing::Test {
 protected:
  void SetUp() override {
    // luabind must be opened on the state before module registers functions and classes into it.
    luabind::open(s.L());
    luabind::module(s.L())[luabind::def("call_twice", &CallTwice), luabind::def("fail", &Fail),
                           luabind::class_<Counter>("Counter")
                               .def(luabind::constructor<>())
                               .def("add", &Counter::Add)
                               .def_readonly("n", &Counter::n)];
  }
  TestState s;
};

TEST_F(Luabind, FunctionsAndClasses) {
  EXPECT_EQ(s.Run("local c = Counter() c:add(2) print(c:add(3), c.n)\n"
                  "print(call_twice(function(x) return x * 3 end, 1))"),
            "5\t5\n12\n");
}

// co() runs until the first callback yields 7; co(10) makes that callback return 10, so a is 10
// and the second callback yields 10; co(100) makes b 100, and call_twice returns 110.
TEST_F(Luabind, YieldFromCallbackOfBoundFunction) {
  EXPECT_EQ(s.Run("local co = coroutine.wrap(function()\n"
                  "  return call_twice(function(x) return coroutine.yield(x) end, 7) end)\n"
                  "print(co()) print(co(10)) print(co(100))"),
            "7\n10\n110\n");
}

// The coroutine yields once first, so the exception is raised on a resumed coroutine, not on its
// first run.
TEST_F(Luabind, ExceptionBecomesLuaErrorInsideCoroutine) {
  EXPECT_EQ(s.Run("local co = coroutine.create(function()\n"
                  "  coroutine.yield() local ok, e = pcall(fail, 1) return ok, e end)\n"
                  "coroutine.resume(co) print(coroutine.resume(co))"),
            "true\tfalse\tstd::runtime_error: 'bound failure'\n");
}

}  // namespace
