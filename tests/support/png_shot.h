// The back buffer as a PNG (read before the swap: the front one reads black).
#pragma once

#include "png_file.h"

Shot ReadBackBuffer(int width, int height);
