/*
 * Answers scripts' polls of the start-up window size and of the pointer and its cursor.
 */
#include "screen.h"

#include "Vund/source/Input.h"
#include "Vund/source/System.h"

// Zero until the host sets them, and the getters return them as they are.
int phys_screenx = 0, phys_screeny = 0;

int get_screenx() { return phys_screenx; }
int get_screeny() { return phys_screeny; }

int get_mouse_x() { return input()->GetMouseX(); }
int get_mouse_y() { return input()->GetMouseY(); }
void show_mouse_cursor(bool show) { input()->ShowMouseCursor(show); }
