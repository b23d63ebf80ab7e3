// A real window and GL context (under Xvfb) set up the way the framework
// draws: pixel projection, origin top left, y down.
#pragma once

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Vund/source/OpenGl.h"
#include "child_process.h"
#include "png_shot.h"
#include "Vund/source/Os.h"

class GlWindowTest : public ::testing::Test {
 public:
  static const int kWidth = 160, kHeight = 120;

  void SetUp() override {
    Os::Init();
    Open();
  }
  void TearDown() override {
    Close();
    Os::ShutDown();
  }
  void Open() {
    window_ = Os::CreateWindow("media", -1, -1, kWidth, kHeight, false, 0, nullptr, false);
    ASSERT_NE(window_, nullptr);
    GlDataManager::SetSharedContextRunner(&Os::RunInSharedContext);  // as the window does
    GlDataManager::GlInitAll();
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kWidth, kHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    Clear();
  }
  void Close() {
    if (window_ == nullptr) return;
    GlDataManager::GlShutDownAll();
    Os::DestroyWindow(window_);
    window_ = nullptr;
  }
  void Clear() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor4f(1, 1, 1, 1);
  }
  // The back buffer, top row first, RGBA.
  std::vector<unsigned char> Read() {
    std::vector<unsigned char> gl(kWidth * kHeight * 4), top(kWidth * kHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, gl.data());
    for (int y = 0; y < kHeight; y++)
      memcpy(&top[y * kWidth * 4], &gl[(kHeight - 1 - y) * kWidth * 4], kWidth * 4);
    return top;
  }
  static const unsigned char* At(const std::vector<unsigned char>& px, int x, int y) {
    return &px[(y * kWidth + x) * 4];
  }
  // Pixels whose red channel is above half, as "x,y" strings in row order.
  static std::vector<std::pair<int, int>> Lit(const std::vector<unsigned char>& px) {
    std::vector<std::pair<int, int>> lit;
    for (int y = 0; y < kHeight; y++)
      for (int x = 0; x < kWidth; x++)
        if (At(px, x, y)[0] > 127) lit.push_back({x, y});
    return lit;
  }
  // The picture written to a PNG file in a folder of the test's own and read back.
  static Shot ThroughPng(const std::vector<unsigned char>& top) {
    Shot shot;
    shot.width = kWidth;
    shot.height = kHeight;
    shot.rgba = top;
    std::string dir = MakeTempDir();
    bool written = WritePng(shot, dir + "/shot.png");
    Shot back;
    bool read = written && ReadPng(dir + "/shot.png", &back);
    RemoveTree(dir);
    EXPECT_TRUE(written);
    EXPECT_TRUE(read);
    EXPECT_EQ(back.rgba, top);
    return back;
  }
  // How many pixels of the rectangle (inclusive) match.
  static int Count(const Shot& s, int x1, int y1, int x2, int y2,
                   bool (*match)(const unsigned char*)) {
    int n = 0;
    for (int y = y1; y <= y2; y++)
      for (int x = x1; x <= x2; x++) n += match(s.At(x, y)) ? 1 : 0;
    return n;
  }

  OsWindowData* window_ = nullptr;
};
