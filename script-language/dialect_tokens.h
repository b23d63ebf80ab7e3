/*
** Token codes of the engine's dialect. Lua's llex.h is left as shipped; this
** header, included right after it by the lexer and the parser only, shifts
** every code from `continue' on by one. ORDER RESERVED: keep in step with
** luaX_tokens in llex.c.
*/
#ifndef dialect_tokens_h
#define dialect_tokens_h

#include "llex.h"

enum DIALECT_RESERVED {
  DK_AND = FIRST_RESERVED, DK_BREAK, DK_CONTINUE,
  DK_DO, DK_ELSE, DK_ELSEIF, DK_END, DK_FALSE, DK_FOR, DK_FUNCTION,
  DK_IF, DK_IN, DK_LOCAL, DK_NIL, DK_NOT, DK_OR, DK_REPEAT,
  DK_RETURN, DK_THEN, DK_TRUE, DK_UNTIL, DK_WHILE,
  DK_CONCAT, DK_DOTS, DK_EQ, DK_GE, DK_LE, DK_NE, DK_NUMBER,
  DK_NAME, DK_STRING, DK_EOS
};

/* From here on the TK_ names of llex.h mean the shifted codes. */
#define TK_AND DK_AND
#define TK_BREAK DK_BREAK
#define TK_CONTINUE DK_CONTINUE
#define TK_DO DK_DO
#define TK_ELSE DK_ELSE
#define TK_ELSEIF DK_ELSEIF
#define TK_END DK_END
#define TK_FALSE DK_FALSE
#define TK_FOR DK_FOR
#define TK_FUNCTION DK_FUNCTION
#define TK_IF DK_IF
#define TK_IN DK_IN
#define TK_LOCAL DK_LOCAL
#define TK_NIL DK_NIL
#define TK_NOT DK_NOT
#define TK_OR DK_OR
#define TK_REPEAT DK_REPEAT
#define TK_RETURN DK_RETURN
#define TK_THEN DK_THEN
#define TK_TRUE DK_TRUE
#define TK_UNTIL DK_UNTIL
#define TK_WHILE DK_WHILE
#define TK_CONCAT DK_CONCAT
#define TK_DOTS DK_DOTS
#define TK_EQ DK_EQ
#define TK_GE DK_GE
#define TK_LE DK_LE
#define TK_NE DK_NE
#define TK_NUMBER DK_NUMBER
#define TK_NAME DK_NAME
#define TK_STRING DK_STRING
#define TK_EOS DK_EOS

#undef NUM_RESERVED
#define NUM_RESERVED (cast(int, DK_WHILE-FIRST_RESERVED+1))

#endif
