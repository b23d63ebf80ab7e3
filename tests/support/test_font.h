// The font the tests draw text with; every test game folder gets it as its
// Miramo.ttf.
#pragma once

inline const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
