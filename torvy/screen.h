// The screen as scripts poll it: the window size the game was started with,
// and the pointer over the picture with its cursor.
#pragma once

// The size the host opened the window with, set by the host at its start.
extern int phys_screenx, phys_screeny;

// GetScreenX, GetScreenY: the size the host opened the window with, kept
// whatever size the player gives the window.
int get_screenx();
int get_screeny();

// GetMouseX, GetMouseY: the pointer in the drawing area's pixels, its top-left
// corner (0, 0); ShowMouseCursor.
int get_mouse_x();
int get_mouse_y();
void show_mouse_cursor(bool show);
