#pragma once
// Basic types, handles and message numbers of the windowing layer. Handles are opaque;
// 0 is none. Coordinates are client pixels.
#include <concepts>
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using BOOL = int;
using LONG = std::int32_t;
using ATOM = WORD;
using COLORREF = DWORD;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

// Handles name slots of the layer's tables and are never dereferenced: these structs
// are declared only, so the handle types cannot be mixed up.
struct WindowHandle;
struct SurfaceHandle;
struct GdiHandle;
struct MenuHandle;
struct AcceleratorHandle;
struct InstanceHandle;
using HWND = WindowHandle*;
using HDC = SurfaceHandle*;
using HGDIOBJ = GdiHandle*;
using HPEN = GdiHandle*;
using HBRUSH = GdiHandle*;
using HFONT = GdiHandle*;
using HPALETTE = GdiHandle*;
using HMENU = MenuHandle*;
using HACCEL = AcceleratorHandle*;
using HINSTANCE = InstanceHandle*;
using HICON = std::intptr_t;    // icon resource number, 0 none
using HCURSOR = std::intptr_t;  // cursor number, 0 none

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

struct POINT { int x, y; };
struct SIZE { int cx, cy; };
struct RECT { int left, top, right, bottom; };

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// The low and high 16 bits of either message parameter, or of any other integer.
template <std::integral T>
constexpr WORD LOWORD(T v) {
  return static_cast<WORD>(static_cast<std::uintptr_t>(v) & 0xFFFF);
}
template <std::integral T>
constexpr WORD HIWORD(T v) {
  return static_cast<WORD>((static_cast<std::uintptr_t>(v) >> 16) & 0xFFFF);
}
constexpr LPARAM MAKELONG(int lo, int hi) {
  return static_cast<LPARAM>(static_cast<DWORD>(static_cast<WORD>(lo)) |
                             (static_cast<DWORD>(static_cast<WORD>(hi)) << 16));
}
// WM_COMMAND's wParam: the identifier and the notification code.
constexpr WPARAM MAKEWPARAM(int lo, int hi) { return static_cast<WPARAM>(MAKELONG(lo, hi)); }
// Mouse positions travel in lParam as two signed 16-bit values.
constexpr int GET_X_LPARAM(LPARAM v) { return static_cast<std::int16_t>(LOWORD(v)); }
constexpr int GET_Y_LPARAM(LPARAM v) { return static_cast<std::int16_t>(HIWORD(v)); }

// Window messages.
enum : UINT {
  WM_NULL = 0x0000,
  WM_CREATE = 0x0001,
  WM_DESTROY = 0x0002,
  WM_MOVE = 0x0003,
  WM_SIZE = 0x0005,
  WM_ACTIVATE = 0x0006,
  WM_SETFOCUS = 0x0007,
  WM_KILLFOCUS = 0x0008,
  WM_SETTEXT = 0x000C,
  WM_GETTEXT = 0x000D,
  WM_GETTEXTLENGTH = 0x000E,
  WM_PAINT = 0x000F,
  WM_CLOSE = 0x0010,
  WM_QUIT = 0x0012,
  WM_ERASEBKGND = 0x0014,
  WM_SHOWWINDOW = 0x0018,
  WM_GETMINMAXINFO = 0x0024,
  WM_SETFONT = 0x0030,
  WM_KEYFIRST = 0x0100,
  WM_KEYDOWN = 0x0100,
  WM_KEYUP = 0x0101,
  WM_CHAR = 0x0102,
  WM_SYSKEYDOWN = 0x0104,
  WM_SYSKEYUP = 0x0105,
  WM_SYSCHAR = 0x0106,
  WM_KEYLAST = 0x0108,
  WM_INITDIALOG = 0x0110,
  WM_COMMAND = 0x0111,
  WM_SYSCOMMAND = 0x0112,
  WM_TIMER = 0x0113,
  WM_VSCROLL = 0x0115,
  WM_INITMENU = 0x0116,
  WM_INITMENUPOPUP = 0x0117,
  WM_MOUSEFIRST = 0x0200,
  WM_MOUSEMOVE = 0x0200,
  WM_LBUTTONDOWN = 0x0201,
  WM_LBUTTONUP = 0x0202,
  WM_RBUTTONDOWN = 0x0204,
  WM_RBUTTONUP = 0x0205,
  WM_MOUSELAST = 0x0209,
  WM_MDICREATE = 0x0220,
  WM_MDIDESTROY = 0x0221,
  WM_MDIACTIVATE = 0x0222,
  WM_MDIRESTORE = 0x0223,
  WM_MDIGETACTIVE = 0x0229,
  WM_PASTE = 0x0302,  // a text control's owner is asked to paste the clipboard's text
  WM_USER = 0x0400,
};

// WM_SYSCOMMAND codes (wParam).
enum : UINT {
  SC_SIZE = 0xF000,
  SC_MOVE = 0xF010,
  SC_MINIMIZE = 0xF020,
  SC_MAXIMIZE = 0xF030,
  SC_NEXTWINDOW = 0xF040,
  SC_CLOSE = 0xF060,
  SC_RESTORE = 0xF120,
};

// Mouse message wParam: the buttons and modifiers held.
enum : WPARAM { MK_LBUTTON = 0x0001, MK_RBUTTON = 0x0002, MK_SHIFT = 0x0004, MK_CONTROL = 0x0008 };

// Virtual-key codes. Letter and digit keys have the codes of their capitals and digits.
enum : UINT {
  VK_LBUTTON = 0x01,
  VK_RBUTTON = 0x02,
  VK_BACK = 0x08,
  VK_TAB = 0x09,
  VK_RETURN = 0x0D,
  VK_SHIFT = 0x10,
  VK_CONTROL = 0x11,
  VK_MENU = 0x12,  // Alt
  VK_ESCAPE = 0x1B,
  VK_SPACE = 0x20,
  VK_PRIOR = 0x21,
  VK_NEXT = 0x22,
  VK_END = 0x23,
  VK_HOME = 0x24,
  VK_LEFT = 0x25,
  VK_UP = 0x26,
  VK_RIGHT = 0x27,
  VK_DOWN = 0x28,
  VK_INSERT = 0x2D,
  VK_DELETE = 0x2E,
  VK_APPS = 0x5D,  // the Menu key
  VK_NUMPAD0 = 0x60,
  VK_F1 = 0x70,
  VK_F4 = 0x73,
  VK_F6 = 0x75,
  VK_F10 = 0x79,
  VK_F12 = 0x7B,
  VK_OEM_MINUS = 0xBD,  // the key whose unshifted character is "-"
  VK_SUBTRACT = 0x6D,   // keypad minus
};
