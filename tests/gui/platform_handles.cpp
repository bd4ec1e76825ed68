// Handles: an ended window, menu, drawing object, surface, instance or accelerator table
// is refused by every call, and the objects made after it, in the same places of the
// layer's tables, never answer to its handle.
#include <functional>
#include <set>

#include "platform/dialog.h"
#include "platform/resources.h"

#include "tests/gui/platform_fixture.h"

namespace layer_test {
namespace {

// Each test ends objects, keeps the values of their handles, and passes those values to the calls
// that should refuse them. ExpectEndedHandlesRefused does this for single objects; the window test
// writes the loop out because each round ends two windows at once. The fixture adds nothing to
// LayerTest, whose SetUp empties the message log and registers the "layer test" class.
class HandleTest : public LayerTest {};

TEST_F(HandleTest, ADestroyedWindowsHandleIsRefusedAndNeverNamesALaterWindow) {
  std::set<HWND> ended;
  for (int round = 0; round < 200; ++round) {
    HWND w = CreateWindow("layer test", "Test", WS_OVERLAPPEDWINDOW, 0, 0, 100, 80, 0, 0, 0,
                          nullptr);
    HWND child = CreateWindow("layer test", "", WS_CHILD, 0, 0, 10, 10, w, 0, 0, nullptr);
    ASSERT_TRUE(IsWindow(w) && IsWindow(child));
    // The set keeps the handles of all earlier rounds, so a value that returns after many rounds
    // is caught, not only one reused at once.
    ASSERT_FALSE(ended.count(w) || ended.count(child)) << "a handle came back in round " << round;
    // Only the parent is destroyed here. The child has to end with it, which is why both handles
    // go into the set.
    ASSERT_TRUE(DestroyWindow(w));
    ended.insert(w);
    ended.insert(child);
  }
  for (HWND stale : ended) {
    char text[8] = "x";
    EXPECT_FALSE(IsWindow(stale));
    EXPECT_FALSE(SetWindowText(stale, "again"));
    EXPECT_EQ(GetWindowText(stale, text, sizeof text), 0);
    EXPECT_FALSE(ShowWindow(stale, SW_SHOW));
    EXPECT_FALSE(DestroyWindow(stale));
    EXPECT_FALSE(PostMessage(stale, WM_USER, 0, 0));
    EXPECT_EQ(GetParent(stale), nullptr);
  }
  EXPECT_TRUE(testing_seam::RunQueue());
}

TEST_F(HandleTest, AChildEndsWithItsParentAndTellsItsProcedure) {
  HWND w = MakeWindow(120, 90);
  HWND child = CreateWindow("layer test", "", WS_CHILD, 0, 0, 10, 10, w, 0, 0, nullptr);
  // Drops the creation messages, so the counts below cover the destruction alone. Received
  // searches the log, not the window, and so still works for a handle that has ended.
  messages.clear();
  DestroyWindow(w);
  EXPECT_EQ(Received(child, WM_DESTROY).size(), 1u);
  EXPECT_EQ(Received(w, WM_DESTROY).size(), 1u);
  EXPECT_FALSE(IsWindow(child));
}

// Makes and ends an object of one kind many times: no handle comes back, and every ended
// one is refused.
template <typename Handle>
void ExpectEndedHandlesRefused(const std::function<Handle()>& make,
                               const std::function<void(Handle)>& end,
                               const std::function<bool(Handle)>& refused) {
  std::set<Handle> ended;
  for (int round = 0; round < 100; ++round) {
    Handle h = make();
    // A failed ASSERT returns from this helper only; the calling test goes on with its next kind
    // of object.
    ASSERT_NE(h, nullptr);
    ASSERT_FALSE(ended.count(h)) << "a handle came back in round " << round;
    end(h);
    ended.insert(h);
  }
  // Tried only after the last round: by then 99 later objects have been made since the first
  // handle ended, any of which could have taken its place.
  for (Handle stale : ended) EXPECT_TRUE(refused(stale));
}

TEST_F(HandleTest, DeletedDrawingObjectsAreRefusedAndNeverDrawAsALaterOne) {
  HWND w = MakeWindow(40, 30);
  HDC dc = GetDC(w);
  const RECT box{0, 0, 10, 10};
  auto refused = [&](HGDIOBJ stale) {
    // One check serves pens, brushes, fonts and palettes, so every call must turn the handle away,
    // whatever kind it once named.
    return !SelectObject(dc, stale) && !DeleteObject(stale) && !FillRect(dc, &box, stale) &&
           !SelectPalette(dc, stale, 0);
  };
  const LOGPALETTE grey{0x300, 1, {{90, 90, 90, 0}}};
  ExpectEndedHandlesRefused<HGDIOBJ>([] { return CreatePen(PS_SOLID, 1, RGB(255, 0, 0)); },
                                     [](HGDIOBJ h) { DeleteObject(h); }, refused);
  ExpectEndedHandlesRefused<HGDIOBJ>([] { return CreateSolidBrush(RGB(255, 0, 0)); },
                                     [](HGDIOBJ h) { DeleteObject(h); }, refused);
  ExpectEndedHandlesRefused<HGDIOBJ>(
      [] { return CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"); },
      [](HGDIOBJ h) { DeleteObject(h); }, refused);
  ExpectEndedHandlesRefused<HGDIOBJ>([&] { return CreatePalette(&grey); },
                                     [](HGDIOBJ h) { DeleteObject(h); }, refused);
  // A brush made where a deleted one was: the deleted one's handle paints nothing.
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  DeleteObject(red);
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  // The old handle is used while green is alive. A lookup by table place alone would find green
  // and paint the box, and the pixel would no longer be white.
  EXPECT_FALSE(FillRect(dc, &box, red));
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(255, 255, 255));
  // The same call with the live brush shows that the surface and the box are good, so the refusal
  // above was due to the handle.
  EXPECT_TRUE(FillRect(dc, &box, green));
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(0, 255, 0));
  DeleteObject(green);
  ReleaseDC(w, dc);
}

TEST_F(HandleTest, ReleasedSurfacesAreRefused) {
  HWND w = MakeWindow(40, 30);
  ExpectEndedHandlesRefused<HDC>(
      [w] { return GetDC(w); }, [w](HDC dc) { ReleaseDC(w, dc); },
      [w](HDC stale) {
        // The colour calls report failure as CLR_INVALID, the others as zero. SelectObject is
        // given a stock pen, so that only the surface can be at fault.
        return !ReleaseDC(w, stale) && !MoveTo(stale, 1, 1) && !Rectangle(stale, 0, 0, 9, 9) &&
               SetTextColor(stale, 0) == CLR_INVALID && GetPixel(stale, 1, 1) == CLR_INVALID &&
               !SelectObject(stale, GetStockObject(BLACK_PEN));
      });
  EXPECT_EQ(testing_seam::PixelAt(w, 4, 4), RGB(255, 255, 255)) << "a stale surface drew";
}

TEST_F(HandleTest, DestroyedMenusAreRefused) {
  ExpectEndedHandlesRefused<HMENU>(
      [] {
        HMENU m = CreatePopupMenu();
        // Gives the state and enable calls an entry 7 to find, so that their -1 comes from the
        // ended menu and not from a missing entry.
        AppendMenu(m, MF_STRING, 7, "&Seven");
        return m;
      },
      [](HMENU m) { DestroyMenu(m); },
      [](HMENU stale) {
        return GetMenuItemCount(stale) == -1 && !AppendMenu(stale, MF_STRING, 8, "x") &&
               GetMenuState(stale, 7, MF_BYCOMMAND) == static_cast<UINT>(-1) &&
               EnableMenuItem(stale, 7, MF_GRAYED) == -1 && !DestroyMenu(stale);
      });
}

const AcceleratorEntry kKeys[] = {{FVIRTKEY, VK_F12, 101}};
const AcceleratorResource kAccelerators[] = {{"Keys", kKeys, 1}};
const StringResource kStrings[] = {{17, "Untitled"}};
// Pairs of a pointer and a count: no menus, one accelerator table, one string, and two pairs left
// empty.
const ResourceTable kTable = {nullptr, 0, kAccelerators, 1, kStrings, 1, nullptr, 0, nullptr, 0};

TEST_F(HandleTest, InstancesAndAcceleratorTablesEndWithTheRunAndAreRefusedAfter) {
  HWND w = MakeWindow(40, 30);
  const MSG f12{w, WM_KEYDOWN, VK_F12, 0};
  char text[16] = {};
  ExpectEndedHandlesRefused<HINSTANCE>(
      [] { return RegisterResources(&kTable); }, [](HINSTANCE) { testing_seam::Reset(); },
      [&](HINSTANCE stale) {
        // String 17 and "Keys" are both in kTable, so a live instance would find them.
        return LoadString(stale, 17, text, sizeof text) == 0 && !LoadAccelerators(stale, "Keys") &&
               !LoadMenu(stale, 3);
      });
  // Reset ended the first window along with the instances, so a new one is needed to receive the
  // command.
  w = MakeWindow(40, 30);
  HACCEL keys = LoadAccelerators(RegisterResources(&kTable), "Keys");
  // The key must translate before the reset; otherwise the 0 after it would prove nothing about
  // the ended table.
  ASSERT_EQ(TranslateAccelerator(w, keys, &f12), 1);
  testing_seam::Reset();
  w = MakeWindow(40, 30);
  EXPECT_EQ(TranslateAccelerator(w, keys, &f12), 0);
  EXPECT_NE(LoadAccelerators(RegisterResources(&kTable), "Keys"), keys);
}

}  // namespace
}  // namespace layer_test
