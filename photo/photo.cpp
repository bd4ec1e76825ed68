#include "photo/photo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "desktop/windows.h"
#include "photo/bitmap.h"
#include "platform/dib.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "settings/settings.h"

namespace ZIFFRA_NS {

short photoshown;

namespace {

constexpr UINT kTimer = 1;
constexpr UINT kFirstDelay = 50;          // milliseconds before the picture is drawn
constexpr UINT kFirstShowing = 5000;      // the first showing of a run
constexpr UINT kLaterShowing = 30000;

std::vector<std::uint8_t> photo;  // the picture memory: header, colour table, pixels
// Set only after ReadBitmap succeeded; PaintPhoto reads the header through Info() only when it is
// true.
bool photoloaded;
// Made by the first PaintPhoto that needs it; stays null for a picture without a colour table.
HPALETTE photopalette;
short phase;  // 1: waiting to draw; 2: showing

// The context is the address of the file descriptor. pread takes its own offset and gives -1 on an
// error, as Source asks.
long ReadAt(void* context, std::int64_t offset, void* buffer, long n) {
  return static_cast<long>(pread(*static_cast<int*>(context), buffer, static_cast<std::size_t>(n),
                                 static_cast<off_t>(offset)));
}

// Opens the picture file for reading: a regular file only, so no pipe or device can
// make the start-up wait.
int OpenPhoto(std::int64_t& size) {
  // Without O_NONBLOCK, opening a pipe that has no writer would wait here, before fstat can tell
  // what it is.
  int fd = open(photofile, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return -1;
  }
  size = st.st_size;
  return fd;
}

const BITMAPINFO* Info() { return reinterpret_cast<const BITMAPINFO*>(photo.data()); }

}  // namespace

short LoadPhoto(HWND window) {
  photo.reserve(40 + 4 * 256);
  // The old picture is given up before the new file is tried, so after a failed load nothing
  // counts as loaded.
  if (photoloaded) {
    DeleteObject(photopalette);
    photopalette = 0;
    photoloaded = false;
  }
  std::int64_t size = 0;
  int fd = OpenPhoto(size);
  if (fd < 0) {
    const std::string text = std::string("Can't open file\n'") + photofile + "'";
    MessageBox(window, text.c_str(), "ZiffServ", MB_OK | MB_ICONINFORMATION);
    return 0;
  }
  const photo_file::Source source{size, ReadAt, &fd};
  const bool read = photo_file::ReadBitmap(source, photo);
  // Closed whether or not the read succeeded. A file that opens but is no usable bitmap gives 0
  // without a message.
  close(fd);
  if (!read) return 0;
  photoloaded = true;

  // The window of an overlapped window's size for the picture; its own frame is only a
  // modal frame, so the picture comes out stretched over a larger client area.
  const BITMAPINFOHEADER& h = Info()->bmiHeader;
  RECT r{0, 0, h.biWidth, h.biHeight};
  AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, 1);
  const int width = r.right - r.left, height = r.bottom - r.top;
  RECT desktop;
  GetClientRect(GetDesktopWindow(), &desktop);
  // Centred on the desktop; a picture larger than the desktop gets a negative corner and overhangs
  // on both sides.
  MoveWindow(window, (desktop.right - width) / 2, (desktop.bottom - height) / 2, width,
             height + 1, 1);
  return 1;
}

short PaintPhoto(HWND window) {
  if (!photoloaded) return 0;
  const BITMAPINFOHEADER& h = Info()->bmiHeader;
  const DWORD colours = h.biClrUsed;
  const std::size_t pixels = 40 + 4 * std::size_t{colours};  // where the pixel data begin
  if (photo.size() < pixels + h.biSizeImage) return 0;  // given back after an earlier draw
  if (colours != 0 && !photopalette) {
    LOGPALETTE palette{};
    palette.palVersion = 0x300;
    palette.palNumEntries = static_cast<WORD>(colours);
    for (DWORD i = 0; i < colours; ++i) {
      const RGBQUAD& c = Info()->bmiColors[i];
      palette.palPalEntry[i] = PALETTEENTRY{c.rgbRed, c.rgbGreen, c.rgbBlue, 0};
    }
    photopalette = CreatePalette(&palette);
    if (!photopalette) {
      MessageBox(window, "Can't create palette", "Error", MB_OK | MB_ICONHAND);
      return 0;
    }
  }
  HDC dc = GetDC(window);
  HPALETTE previous = photopalette ? SelectPalette(dc, photopalette, 0) : 0;
  if (photopalette) RealizePalette(dc);
  RECT client;
  GetClientRect(window, &client);
  StretchDIBits(dc, 0, 0, client.right, client.bottom, 0, 0, h.biWidth, h.biHeight,
                photo.data() + pixels, Info(), DIB_RGB_COLORS, SRCCOPY);
  if (previous) SelectPalette(dc, previous, 0);
  ReleaseDC(window, dc);
  // The window keeps what was drawn and the next showing reads the file again, so the
  // pixel data go back now; the header and the colour table stay.
  photo.resize(pixels);
  photo.shrink_to_fit();
  return 0;
}

BOOL MACHINEPHOTO(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      phase = 1;
      // Without a picture the dialog ends at once and no timer is started.
      if (!LoadPhoto(dialog)) {
        EndDialog(dialog, 1);
        return 1;
      }
      SetTimer(dialog, kTimer, kFirstDelay, nullptr);
      return 1;
    case WM_TIMER:
      // A timer keeps firing until it is killed, so each tick stops it first and the two phases
      // stay apart.
      KillTimer(dialog, kTimer);
      if (phase == 1) {
        phase = 2;
        PaintPhoto(dialog);
        // Chosen before photoshown is set, so the first showing gets 5 seconds and later ones 30.
        SetTimer(dialog, kTimer, photoshown ? kLaterShowing : kFirstShowing, nullptr);
        photoshown = 1;
      } else {
        EndDialog(dialog, 1);
      }
      return 1;
    case WM_KEYDOWN:
      // Escape, Enter and Space close it as a click does.
      if (wParam != VK_ESCAPE && wParam != VK_RETURN && wParam != VK_SPACE) return 0;
      KillTimer(dialog, kTimer);
      EndDialog(dialog, 1);
      return 1;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      KillTimer(dialog, kTimer);
      EndDialog(dialog, 1);
      return 1;
    default:
      return 0;
  }
}

void ResetPhoto() {
  photoshown = 0;
  phase = 0;
  if (photoloaded) DeleteObject(photopalette);
  photopalette = 0;
  photoloaded = false;
  photo.clear();
}

void ShowPhoto(HWND owner) { DialogBox(hInst, "DialGen", owner, MACHINEPHOTO); }

}  // namespace ZIFFRA_NS
