#pragma once
// A window class whose procedure records every message, for the layer's own tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/gdi.h"
#include "platform/menu.h"
#include "platform/testing.h"
#include "platform/window.h"

namespace layer_test {

struct Logged {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

inline std::vector<Logged> messages;

inline LRESULT RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  messages.push_back(Logged{hwnd, msg, wParam, lParam});
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

class LayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    messages.clear();
    WNDCLASS wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "layer test";
    ASSERT_NE(RegisterClass(&wc), 0);
  }

  // A shown top-level window whose client area is width × height.
  static HWND MakeWindow(int width, int height) {
    HWND w = CreateWindow("layer test", "Test", WS_OVERLAPPEDWINDOW, 0, 0, width, height, 0, 0,
                          0, nullptr);
    ShowWindow(w, SW_SHOWNORMAL);
    testing_seam::RunQueue();
    return w;
  }

  // The messages of one kind that hwnd received, in order.
  static std::vector<Logged> Received(HWND hwnd, UINT msg) {
    std::vector<Logged> out;
    for (const Logged& m : messages)
      if (m.hwnd == hwnd && m.msg == msg) out.push_back(m);
    return out;
  }
  static std::vector<UINT> Sequence(HWND hwnd, std::initializer_list<UINT> kinds) {
    std::vector<UINT> out;
    for (const Logged& m : messages)
      if (m.hwnd == hwnd && std::find(kinds.begin(), kinds.end(), m.msg) != kinds.end())
        out.push_back(m.msg);
    return out;
  }
};

}  // namespace layer_test
