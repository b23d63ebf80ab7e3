// How the GL binding's wrapper families become Lua functions (private to the
// GlBind_ files). A family is a table of rows and one routine that reads and
// checks a call's arguments the family's way; each row becomes a Lua function
// of its own. A part's rows are joined into one table, and its registration
// list finds each row by name while it compiles: a row added to a family
// needs no index written anywhere, and a listed name no row has is an error of
// the build.
#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <utility>

extern "C" {
#include "lauxlib.h"
#include "lua.h"
}

// The Lua function of row I of `Rows`, which `Run` runs.
template <const auto& Rows, auto Run, size_t I>
int glbind_row_function(lua_State* L) {
  return Run(L, Rows[I]);
}

template <const auto& Rows, auto Run, size_t... I>
constexpr std::array<luaL_Reg, sizeof...(I)> glbind_rows_of(std::index_sequence<I...>) {
  return {{{Rows[I].name, &glbind_row_function<Rows, Run, I>}...}};
}

// Every row of the family `Rows` run by `Run`, named, in row order.
template <const auto& Rows, auto Run>
constexpr auto glbind_rows() {
  return glbind_rows_of<Rows, Run>(std::make_index_sequence<std::size(Rows)>());
}

// The families of a part in one table.
template <size_t... N>
constexpr std::array<luaL_Reg, (N + ...)> glbind_join(const std::array<luaL_Reg, N>&... families) {
  std::array<luaL_Reg, (N + ...)> all{};
  size_t at = 0;
  auto add = [&all, &at](const auto& family) {
    for (const luaL_Reg& row : family) all[at++] = row;
  };
  (add(families), ...);
  return all;
}

constexpr bool glbind_same_name(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) ++a, ++b;
  return *a == *b;
}

// The index of the row called `name`. Evaluated while compiling (as a
// template argument), a name no row has stops the build here.
template <size_t N>
constexpr size_t glbind_row_named(const std::array<luaL_Reg, N>& rows, const char* name) {
  for (size_t i = 0; i < N; ++i)
    if (glbind_same_name(rows[i].name, name)) return i;
  throw "no row of this name";
}

// True when no two rows share a name.
template <size_t N>
constexpr bool glbind_names_unique(const std::array<luaL_Reg, N>& rows) {
  for (size_t i = 0; i < N; ++i)
    for (size_t k = i + 1; k < N; ++k)
      if (glbind_same_name(rows[i].name, rows[k].name)) return false;
  return true;
}
