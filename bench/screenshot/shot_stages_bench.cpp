// Where a screenshot of a 1024 x 768 frame spends its time: reading the
// presented frame back from the window system, encoding it as PNG (into
// memory), writing the encoded bytes to a file; and the whole screenshot_to
// call, on the screen and with the window partly off it (the engine's own
// copy read back). PNG's cost follows what the picture holds, so the frame
// shows a game-like picture (sky, textured ground, sprites, a text bar), or
// the PNG given. Medians and minimums of the rounds; the file written is
// decoded again and checked against the frame's pixels.
#include <epoxy/gl.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "Vund/source/Os.h"
#include "Vund/source/OsLinuxWindow.h"
#include "Vund/source/System.h"
#include "Vund/source/VundFrameBase.h"
#include "Vund/source/VundWindow.h"
#include "torvy/heap.h"
#include "torvy/screenshot.h"

namespace {

const int kWidth = 1024, kHeight = 768;
const char* const kShot = "/tmp/shot_stages_bench.png";

double NowMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

uint32_t Hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  return x ^ (x >> 16);
}

unsigned char Clamp(int v) { return static_cast<unsigned char>(std::min(255, std::max(0, v))); }

// The picture, top row first, opaque.
std::vector<unsigned char> GameLikePicture() {
  std::vector<unsigned char> rgba(size_t(kWidth) * kHeight * 4);
  auto put = [&](int x, int y, int r, int g, int b) {
    unsigned char* p = &rgba[(size_t(y) * kWidth + x) * 4];
    p[0] = Clamp(r), p[1] = Clamp(g), p[2] = Clamp(b), p[3] = 255;
  };
  const int horizon = kHeight * 2 / 3;
  for (int y = 0; y < kHeight; y++)
    for (int x = 0; x < kWidth; x++) {
      int n = int(Hash(uint32_t(y * kWidth + x)) & 7) - 4;
      if (y < horizon) {
        put(x, y, 40 + y * 160 / horizon + n, 80 + y * 140 / horizon + n, 160 + y * 95 / horizon);
      } else {
        int tile = int(Hash(uint32_t((y / 16) * 97 + x / 16)) & 31);
        int grain = int(Hash(uint32_t(y * kWidth + x) ^ 0x5bd1e995u) & 31) - 16;
        put(x, y, 90 + tile + grain, 70 + tile / 2 + grain, 40 + grain / 2);
      }
    }
  // Shaded round sprites.
  for (int i = 0; i < 120; i++) {
    uint32_t h = Hash(uint32_t(i) + 1000);
    int cx = int(h % kWidth), cy = int((h >> 10) % kHeight), radius = 12 + int(h >> 28) * 3;
    int r = int(Hash(h) & 255), g = int(Hash(h + 1) & 255), b = int(Hash(h + 2) & 255);
    for (int y = std::max(0, cy - radius); y < std::min(kHeight, cy + radius); y++)
      for (int x = std::max(0, cx - radius); x < std::min(kWidth, cx + radius); x++) {
        int d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        if (d2 >= radius * radius) continue;
        int light = 60 - 60 * d2 / (radius * radius);
        put(x, y, r * 3 / 4 + light, g * 3 / 4 + light, b * 3 / 4 + light);
      }
  }
  // A bar of text: 5 x 7 glyphs of random strokes drawn 2 pixels a dot.
  for (int y = 0; y < 40; y++)
    for (int x = 0; x < kWidth; x++) put(x, y, 20, 20, 30);
  for (int line = 0; line < 2; line++)
    for (int c = 0; c < kWidth / 12; c++) {
      uint32_t glyph = Hash(uint32_t(line * 1000 + c));
      for (int gy = 0; gy < 7; gy++)
        for (int gx = 0; gx < 5; gx++) {
          if (!((glyph >> (gy * 5 + gx) % 32) & 1)) continue;
          for (int dy = 0; dy < 2; dy++)
            for (int dx = 0; dx < 2; dx++)
              put(c * 12 + 1 + gx * 2 + dx, line * 20 + 3 + gy * 2 + dy, 230, 230, 210);
        }
    }
  return rgba;
}

// A PNG file's pixels as 8-bit RGBA, top row first; false when it does not read.
bool ReadRgba(const char* path, int* width, int* height, std::vector<unsigned char>* rgba) {
  png_image image;
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) return false;
  image.format = PNG_FORMAT_RGBA;
  rgba->resize(PNG_IMAGE_SIZE(image));
  *width = int(image.width), *height = int(image.height);
  bool ok = png_image_finish_read(&image, nullptr, rgba->data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

// Draws the picture over the whole window, every frame.
class PictureFrame : public VundFrame {
 public:
  explicit PictureFrame(const std::vector<unsigned char>& top_first) {
    // GL's rows come bottom-up.
    const size_t row = size_t(kWidth) * 4;
    bottom_first_.resize(top_first.size());
    for (int y = 0; y < kHeight; y++)
      memcpy(&bottom_first_[y * row], &top_first[(kHeight - 1 - y) * row], row);
  }
  void Render() const override {
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glWindowPos2i(0, 0);
    glDrawPixels(kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, bottom_first_.data());
  }

 private:
  std::vector<unsigned char> bottom_first_;
};

struct Figures {
  std::vector<double> ms;
  void Add(double v) { ms.push_back(v); }
  void Print(const char* what) {
    std::sort(ms.begin(), ms.end());
    printf("  %-44s median %7.1f ms  min %7.1f ms\n", what, ms[ms.size() / 2], ms[0]);
  }
};

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? atoi(argv[1]) : 11;
  if (rounds < 1) rounds = 1;
  std::vector<unsigned char> picture;
  const char* picture_name = "a game-like picture";
  if (argc > 2) {
    int w = 0, h = 0;
    std::vector<unsigned char> given;
    if (!ReadRgba(argv[2], &w, &h, &given)) {
      fprintf(stderr, "%s: not a PNG this bench reads\n", argv[2]);
      return 1;
    }
    // Cut or padded (black) to the window's size.
    picture.assign(size_t(kWidth) * kHeight * 4, 0);
    for (int y = 0; y < std::min(h, kHeight); y++)
      memcpy(&picture[size_t(y) * kWidth * 4], &given[size_t(y) * w * 4],
             size_t(std::min(w, kWidth)) * 4);
    picture_name = argv[2];
  } else {
    picture = GameLikePicture();
  }
  for (size_t i = 3; i < picture.size(); i += 4) picture[i] = 255;

  setenv("ALSOFT_DRIVERS", "none", 0);
  tune_heap();  // the engine's heap, as its frames have it
  System::Init();
  if (!window()->Create(kWidth, kHeight, false, VundWindowSettings())) {
    fprintf(stderr, "no window\n");
    return 1;
  }
  keep_presented_frames(window());
  window()->AddFrame(new PictureFrame(picture), 0.5f, 0.5f, 0.5f, 0.5f, 0);
  for (int i = 0; i < 5; i++) system()->Think();
  OsWindowData* os = window()->GetOsData();

  printf("%d x %d, %s, %d rounds\n", kWidth, kHeight, picture_name, rounds);
  std::vector<unsigned char> pixels(picture.size());
  std::vector<unsigned char> encoded(picture.size() * 2 + 65536);
  size_t encoded_size = 0;
  Figures read, encode, write, whole, whole_off;
  bool can_read = Os::CanReadPresented(os);
  for (int round = 0; round < rounds; round++) {
    if (can_read) {
      double a = NowMs();
      if (!Os::ReadPresented(os, kWidth, kHeight, pixels.data())) {
        fprintf(stderr, "the read back failed\n");
        return 1;
      }
      read.Add(NowMs() - a);
    }

    FILE* memory = fmemopen(encoded.data(), encoded.size(), "wb");
    double a = NowMs();
    bool ok = write_png(memory, kWidth, kHeight, picture.data());
    fflush(memory);
    encode.Add(NowMs() - a);
    encoded_size = size_t(ftell(memory));
    fclose(memory);
    if (!ok) {
      fprintf(stderr, "encoding failed\n");
      return 1;
    }

    a = NowMs();
    FILE* file = fopen(kShot, "wb");
    ok = file != nullptr && fwrite(encoded.data(), 1, encoded_size, file) == encoded_size;
    ok = file != nullptr && fclose(file) == 0 && ok;
    write.Add(NowMs() - a);
    if (!ok) {
      fprintf(stderr, "%s: not written\n", kShot);
      return 1;
    }

    a = NowMs();
    ok = screenshot_to(kShot);
    whole.Add(NowMs() - a);
    if (!ok) {
      fprintf(stderr, "screenshot_to failed\n");
      return 1;
    }
  }
  if (can_read)
    read.Print("read back (the window system's copy)");
  else
    printf("  read back: the window system keeps no frame here\n");
  encode.Print("PNG encoding, into memory");
  write.Print("writing the encoded file");
  whole.Print("screenshot_to, on the screen");
  printf("  PNG file: %zu bytes (%.1f%% of the raw %zu)\n", encoded_size,
         100.0 * double(encoded_size) / double(picture.size()), picture.size());

  int w = 0, h = 0;
  std::vector<unsigned char> decoded;
  bool same = ReadRgba(kShot, &w, &h, &decoded) && w == kWidth && h == kHeight &&
              decoded == picture;
  printf("  screenshot_to's file decodes to the frame's pixels: %s\n", same ? "yes" : "NO");

  // Partly off the screen every frame is copied and the copy read with GL.
  SDL_SetWindowPosition(os->window, 2000, 100);
  for (int i = 0; i < 5; i++) system()->Think();
  for (int round = 0; round < rounds; round++) {
    double a = NowMs();
    bool ok = screenshot_to(kShot);
    whole_off.Add(NowMs() - a);
    if (!ok) {
      fprintf(stderr, "screenshot_to failed off the screen\n");
      return 1;
    }
  }
  whole_off.Print(Os::CanReadPresented(os) ? "screenshot_to, off the screen (window system)"
                                           : "screenshot_to, off the screen (engine's copy)");
  System::ShutDown();
  return same ? 0 : 1;
}
