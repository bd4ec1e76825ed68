// The MDI frame, client and children: creation, activation, the window menus, closing,
// maximising within the size limits, the MDI keys; and the edit control.
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QMdiSubWindow>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionTitleBar>
#include <chrono>
#include <filesystem>
#include <string>

#include "tests/gui/platform_fixture.h"

namespace layer_test {
namespace {

// MENU_POPUP opens a level and MENU_END closes one, so the last MENU_END closes the bar itself.
// The tests rely on the order: the popup at position 1 of the bar is the one that receives the
// list of children, and it starts with a single entry of its own.
const MenuEntry kMenu[] = {
    {MENU_POPUP, "&File", 0, 0},   {MENU_ITEM, "E&xit", 1006, 0}, {MENU_END, nullptr, 0, 0},
    {MENU_POPUP, "&Window", 0, 0}, {MENU_ITEM, "&Arrange all", 4001, 0},
    {MENU_END, nullptr, 0, 0},     {MENU_END, nullptr, 0, 0},
};
// The 3 is the number the frame's class names in menuResource; the two must stay equal or the
// frame gets no menu.
const MenuResource kMenus[] = {{3, kMenu}};
const ResourceTable kTable = {kMenus, 1, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0};

// Filled in by FrameProc while the frame is still being created, and used by the helpers and tests
// as the target of the MDI messages.
HWND client = nullptr;
HWND unclosable = nullptr;  // its window menu loses the close entry when it opens
// Height limit that ChildProc puts into WM_GETMINMAXINFO; 0 leaves the message as it came.
int maxHeight = 0;

LRESULT FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  messages.push_back(Logged{hwnd, msg, wParam, lParam});
  if (msg == WM_CREATE) {
    // Children are numbered from 4100 in the popup, in order of creation: the first is 4100, the
    // second 4101. The tests choose and query them by these numbers, which must stay clear of the
    // menu's own 1006 and 4001.
    CLIENTCREATESTRUCT ccs{GetSubMenu(GetMenu(hwnd), 1), 4100};
    client = CreateWindow("mdiclient", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 0,
                          0, hwnd, nullptr, nullptr, &ccs);
    return 0;
  }
  return DefFrameProc(hwnd, client, msg, wParam, lParam);
}

LRESULT ChildProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  messages.push_back(Logged{hwnd, msg, wParam, lParam});
  // Position 6 is the close entry of the standard window menu. Putting a grayed entry with id 0
  // there leaves nothing to choose, and doing it on WM_INITMENU means it happens each time just
  // before the menu opens.
  if (msg == WM_INITMENU && hwnd == unclosable)
    ModifyMenu(GetSystemMenu(hwnd, 0), 6, MF_BYPOSITION | MF_GRAYED, 0, "");
  // Only the height is limited; the width stays as the sender filled it in. The message still goes
  // on to DefMDIChildProc.
  if (msg == WM_GETMINMAXINFO && maxHeight)
    reinterpret_cast<MINMAXINFO*>(lParam)->ptMaxSize.y = maxHeight;
  return DefMDIChildProc(hwnd, msg, wParam, lParam);
}

// Builds a frame with an MDI client for each test; children are added by the tests through Child.
// Both window procedures log every message before handling it, so a test usually clears the log,
// acts, runs the queue and then reads what a window received.
class Mdi : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    // These globals outlive a fixture object. They are cleared before the frame is created because
    // FrameProc hands client to DefFrameProc for any message that comes before WM_CREATE, and a
    // handle from the previous test must not get there.
    client = unclosable = nullptr;
    maxHeight = 0;
    HINSTANCE instance = RegisterResources(&kTable);
    WNDCLASS wc{};
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = instance;
    wc.menuResource = 3;
    wc.lpszClassName = "layer mdi frame";
    ASSERT_NE(RegisterClass(&wc), 0);
    // The same structure is reused for the second class, so whatever must differ is set again;
    // menuResource goes back to 0 to keep the frame's menu off the children.
    wc.lpfnWndProc = ChildProc;
    wc.menuResource = 0;
    wc.lpszClassName = "layer mdi child";
    ASSERT_NE(RegisterClass(&wc), 0);
    // The screen has to be set before the desktop is measured, since the frame takes the desktop's
    // size. The third number is the caption height: 620 less a menu bar of 20 gives the client
    // height of 600 tested below.
    testing_seam::SetScreen(800, 620, 20);
    RECT desk;
    GetClientRect(GetDesktopWindow(), &desk);
    frame = CreateWindow("layer mdi frame", "Frame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0,
                         desk.right, desk.bottom, 0, 0, instance, nullptr);
    ASSERT_NE(client, nullptr);
    ShowWindow(frame, SW_SHOWNORMAL);
    testing_seam::RunQueue();
  }
  HWND Child(const char* title, int x, int y, int cx, int cy) {
    // The structure lives on the stack, which is enough because SendMessage returns only after the
    // child has been made. The new child's handle comes back as the message's result.
    MDICREATESTRUCT mcs{"layer mdi child", title, nullptr, x, y, cx, cy, 0, 0};
    return reinterpret_cast<HWND>(SendMessage(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
  }
  // WM_MDIACTIVATE as the child saw it: +1 activated, -1 deactivated, with the other child.
  std::vector<std::pair<int, HWND>> Activations(HWND child) {
    // Entries are in the order received and reach back only to the last clearing of the log, so a
    // test that clears it no longer sees the activation from the child's creation.
    std::vector<std::pair<int, HWND>> out;
    for (const Logged& m : Received(child, WM_MDIACTIVATE))
      out.emplace_back(m.wParam ? 1 : -1, reinterpret_cast<HWND>(m.lParam));
    return out;
  }
  static HWND Active() { return reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0)); }
  HWND frame = nullptr;
};

TEST_F(Mdi, TheFrameAndItsClientFitTheScreen) {
  RECT r;
  GetClientRect(frame, &r);
  EXPECT_EQ(r.right, 800);
  EXPECT_EQ(r.bottom, 600) << "the menu bar is one caption high";
  EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 20);
  RECT c;
  GetClientRect(client, &c);
  EXPECT_EQ(c.bottom, r.bottom);
  HWND a = Child("A", 10, 20, 300, 200);
  RECT outer, inner;
  GetWindowRect(a, &outer);
  GetClientRect(a, &inner);
  EXPECT_EQ(outer.left, 10);
  EXPECT_EQ(outer.top, 20);
  EXPECT_EQ(outer.right - outer.left, 300);
  EXPECT_EQ(outer.bottom - outer.top, 200);
  // Left and right borders together; half of it stands for the bottom border, which assumes equal
  // widths. With borders of 4, a window 200 high and an inner height of 176, 200 - 176 - 4 leaves
  // 20 for the title bar.
  int borders = (outer.right - outer.left) - inner.right;
  EXPECT_EQ((outer.bottom - outer.top) - inner.bottom - borders / 2, 20)
      << "the title bar as drawn, its top edge included";

  // The whole frame as drawn, and a child's own image, can be looked at.
  const std::string png = testing::TempDir() + "layer-frame-" + std::to_string(getpid()) + ".png";
  EXPECT_TRUE(testing_seam::SaveImage(frame, png));
  EXPECT_TRUE(std::filesystem::file_size(png) > 0);
  // Written over the frame's picture at the same path, so the size check above speaks for the
  // frame's picture only.
  EXPECT_TRUE(testing_seam::SaveImage(a, png));
  std::filesystem::remove(png);
}

TEST_F(Mdi, TheCaptionHeightIsTheOneDrawnAlsoWithoutAFixedScreen) {
  testing_seam::SetScreen(0, 0, 0);  // the style's own caption
  HWND a = Child("A", 0, 0, 300, 200);
  RECT outer, inner;
  GetWindowRect(a, &outer);
  GetClientRect(a, &inner);
  int borders = (outer.right - outer.left) - inner.right;
  // Compared with the metric instead of a number, because the height now depends on the style in
  // use.
  EXPECT_EQ((outer.bottom - outer.top) - inner.bottom - borders / 2, GetSystemMetrics(SM_CYCAPTION));
}

TEST_F(Mdi, CreationActivatesAndEveryChangeIsToldToBothChildren) {
  HWND a = Child("Alpha", 0, 0, 200, 150);
  EXPECT_EQ(Sequence(a, {WM_CREATE, WM_SIZE, WM_MDIACTIVATE}),
            (std::vector<UINT>{WM_CREATE, WM_SIZE, WM_MDIACTIVATE}));
  HWND b = Child("Beta", 50, 50, 200, 150);
  EXPECT_EQ(Active(), b);
  // The first child was activated with no other one to name, hence the null; the second entry
  // names the child that took over from it.
  EXPECT_EQ(Activations(a), (std::vector<std::pair<int, HWND>>{{1, nullptr}, {-1, b}}));
  EXPECT_EQ(Activations(b), (std::vector<std::pair<int, HWND>>{{1, a}}));

  // The window menu lists the children; choosing one activates it.
  HMENU windowMenu = GetSubMenu(GetMenu(frame), 1);
  // Four entries: "Arrange all", a separator and the two children. The separator is the one with
  // id 0 at position 1.
  ASSERT_EQ(GetMenuItemCount(windowMenu), 4);
  EXPECT_EQ(GetMenuItemID(windowMenu, 1), 0u);
  char text[32];
  GetMenuString(windowMenu, 4101, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ(text, "&2 Beta");
  EXPECT_EQ(GetMenuState(windowMenu, 4101, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
  EXPECT_TRUE(testing_seam::ChooseMenu(frame, 4100));
  testing_seam::RunQueue();
  EXPECT_EQ(Active(), a);
  EXPECT_EQ(GetMenuState(windowMenu, 4101, MF_BYCOMMAND) & MF_CHECKED, 0u);

  // A click on the inactive child activates it before the click arrives.
  messages.clear();
  // The menu choice above left the other child active, so this click has an activation to cause.
  testing_seam::MouseDown(b, 5, 5);
  testing_seam::MouseUp(b, 5, 5);
  testing_seam::RunQueue();
  EXPECT_EQ(Sequence(b, {WM_MDIACTIVATE, WM_LBUTTONDOWN, WM_LBUTTONUP}),
            (std::vector<UINT>{WM_MDIACTIVATE, WM_LBUTTONDOWN, WM_LBUTTONUP}));
  SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);
  EXPECT_EQ(Active(), a);
}

TEST_F(Mdi, TheWindowMenuClosesUnlessItsCloseEntryWasReplaced) {
  HWND a = Child("A", 0, 0, 200, 150);
  HWND b = Child("B", 20, 20, 200, 150);
  HMENU sys = GetSystemMenu(b, 0);
  // The positions matter as well as the count: ChildProc replaces entry 6 without looking at what
  // it is.
  ASSERT_EQ(GetMenuItemCount(sys), 9);
  EXPECT_EQ(GetMenuItemID(sys, 6), static_cast<UINT>(SC_CLOSE));
  EXPECT_EQ(GetMenuItemID(sys, 8), static_cast<UINT>(SC_NEXTWINDOW));
  char text[32];
  GetMenuString(sys, 3, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "Mi&nimize");

  unclosable = b;
  messages.clear();
  EXPECT_FALSE(testing_seam::ChooseSystemMenu(b, 6));
  EXPECT_EQ(Received(b, WM_INITMENU).size(), 1u) << "told before the menu opens";
  testing_seam::RunQueue();
  EXPECT_TRUE(IsWindow(b));

  // Clearing this only stops further replacements. The entry already replaced stays so until the
  // menu is reset by the next call.
  unclosable = nullptr;
  GetSystemMenu(b, 1);  // back to the standard entries
  EXPECT_TRUE(testing_seam::ChooseSystemMenu(b, 6));
  testing_seam::RunQueue();
  EXPECT_EQ(Sequence(b, {WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}),
            (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
  EXPECT_FALSE(IsWindow(b));
  EXPECT_EQ(Active(), a) << "the other child takes over";
  // The closing child is not named as the partner, so the survivor sees null although it had a
  // sibling.
  EXPECT_EQ(Activations(a).back(), (std::pair<int, HWND>{1, nullptr}));
  // "Arrange all", the separator and the remaining child. When the last child goes the separator
  // goes too, which leaves the 1 checked at the end.
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(GetMenu(frame), 1)), 3);

  // The title bar's close button asks the child too.
  EXPECT_TRUE(testing_seam::ClickClose(a));
  testing_seam::RunQueue();
  EXPECT_FALSE(IsWindow(a));
  EXPECT_EQ(Active(), nullptr);
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(GetMenu(frame), 1)), 1);
}

TEST_F(Mdi, TheResetEndsEveryWindowSilently) {
  HWND a = Child("A", 0, 0, 200, 150);
  HWND b = Child("B", 20, 20, 200, 150);
  // Leaves a message waiting when the reset comes; without it the final check for an empty queue
  // would prove little.
  PostMessage(a, WM_USER, 0, 0);
  messages.clear();
  testing_seam::Reset();
  EXPECT_TRUE(messages.empty()) << "no procedure hears of it";
  for (HWND w : {frame, client, a, b}) EXPECT_FALSE(IsWindow(w));
  EXPECT_TRUE(testing_seam::RunQueue());
  EXPECT_TRUE(messages.empty()) << "nothing left queued";
}

TEST_F(Mdi, MaximisingKeepsToTheSizeLimitsAndRestoringUndoesIt) {
  HWND a = Child("A", 10, 10, 200, 150);
  // Set after the child exists, so it is created at its own size and only the maximising meets the
  // limit.
  maxHeight = 300;
  messages.clear();
  SendMessage(a, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_TRUE(IsZoomed(a));
  EXPECT_FALSE(Received(a, WM_GETMINMAXINFO).empty());
  RECT r;
  GetWindowRect(a, &r);
  EXPECT_EQ(r.bottom - r.top, 300);
  auto sizes = Received(a, WM_SIZE);
  ASSERT_FALSE(sizes.empty());
  // The last one counts, since more than one WM_SIZE may arrive on the way.
  EXPECT_EQ(sizes.back().wParam, SIZE_MAXIMIZED);
  SendMessage(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(a), 0);
  EXPECT_FALSE(IsZoomed(a));
  GetWindowRect(a, &r);
  EXPECT_EQ(r.bottom - r.top, 150);
  SendMessage(a, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(a));
  // The same message undoes both states, maximised and minimised.
  SendMessage(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(a), 0);
  EXPECT_FALSE(IsIconic(a));
}

TEST_F(Mdi, CtrlF6CyclesAndCtrlF4ClosesTheActiveChild) {
  HWND a = Child("A", 0, 0, 200, 150);
  HWND b = Child("B", 20, 20, 200, 150);
  // Ctrl stays held over both key strokes. The child created last is active at first, so with two
  // children Ctrl+F6 leads to the other one, and that is the one Ctrl+F4 then closes.
  testing_seam::HoldModifier(VK_CONTROL, true);
  testing_seam::KeyDown(b, VK_F6);
  testing_seam::KeyUp(b, VK_F6);
  testing_seam::RunQueue();
  EXPECT_EQ(Active(), a);
  testing_seam::KeyDown(a, VK_F4);
  testing_seam::KeyUp(a, VK_F4);
  testing_seam::HoldModifier(VK_CONTROL, false);
  testing_seam::RunQueue();
  EXPECT_FALSE(IsWindow(a));
  EXPECT_EQ(Active(), b);
}

// A child's title changed again within a frame: the program reads the new one at once,
// and the frame shows it, at the latest at the end of that frame.
TEST_F(Mdi, ATitleChangedAgainWithinAFrameIsShownAtItsEnd) {
  HWND child = Child("One", 0, 0, 200, 150);
  testing_seam::RunQueue();
  SetWindowText(child, "Two");
  EXPECT_EQ(testing_seam::ShownTitle(child), "Two");
  SetWindowText(child, "Three");
  EXPECT_EQ(testing_seam::TextOf(child), "Three");
  const auto start = std::chrono::steady_clock::now();
  // Bounded to one second, so a title that never arrives ends in the failed check below instead of
  // a hang.
  while (testing_seam::ShownTitle(child) != "Three" && std::chrono::steady_clock::now() - start < std::chrono::seconds(1))
    testing_seam::RunQueue();
  EXPECT_EQ(testing_seam::ShownTitle(child), "Three");
}

TEST_F(Mdi, KeysTypedIntoATextControlGoToItsChild) {
  HWND a = Child("A", 0, 0, 200, 150);
  HWND edit = CreateWindow("edit", nullptr,
                           WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY |
                               ES_UPPERCASE | ES_AUTOVSCROLL,
                           0, 0, 100, 80, a, nullptr, nullptr, nullptr);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(GetParent(edit), a);
  SetFocus(edit);
  // Cleared after the focus change, so that only what the key causes is counted.
  messages.clear();
  testing_seam::HoldModifier(VK_SHIFT, true);
  testing_seam::HoldModifier(VK_SHIFT, false);
  testing_seam::RunQueue();
  // The key went down while the control had the focus, yet the message is logged by the child that
  // contains it.
  EXPECT_EQ(Received(a, WM_KEYDOWN).size(), 1u);
  EXPECT_EQ(GetDC(edit), nullptr) << "the control draws itself";
}

TEST_F(Mdi, TheEditControlReplacesItsSelectionByCharacterPosition) {
  HWND a = Child("A", 0, 0, 200, 150);
  HWND edit = CreateWindow("edit", nullptr,
                           WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY |
                               ES_UPPERCASE | ES_AUTOVSCROLL,
                           0, 0, 0, 0, a, nullptr, nullptr, nullptr);
  MoveWindow(edit, 0, 0, 120, 60, 1);
  SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(ANSI_FIXED_FONT)), 1);
  std::string text;
  for (int g = 0; g < 40; ++g) text += "abcde ";  // wraps over many lines
  // Low word start, high word end; -1 as the end reaches to the end of the text, so the next call
  // replaces everything.
  SendMessage(edit, EM_SETSEL, 0, MAKELONG(0, -1));
  SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text.c_str()));
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(toupper(c));
  EXPECT_EQ(testing_seam::TextOf(edit), upper);
  LRESULT sel = SendMessage(edit, EM_GETSEL, 0, 0);
  // 40 times the 6 characters of "abcde " make 240. Start and end are equal, so nothing is
  // selected.
  EXPECT_EQ(LOWORD(sel), 240);
  EXPECT_EQ(HIWORD(sel), 240) << "the caret behind the text";

  // 180 is 30 times 6, the start of the 31st word, and 185 is just behind its last letter. Two
  // characters replace five: 240 - 5 + 2 = 237, and the caret ends at 182. ES_READONLY does not
  // hinder this message, and ES_UPPERCASE applies to the inserted text as well.
  SendMessage(edit, EM_SETSEL, 0, MAKELONG(180, 185));
  SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("-z"));
  std::string now = testing_seam::TextOf(edit);
  EXPECT_EQ(now.substr(178, 6), "E -Z A");
  EXPECT_EQ(now.size(), 237u);
  sel = SendMessage(edit, EM_GETSEL, 0, 0);
  EXPECT_EQ(LOWORD(sel), 182);

  SetWindowText(edit, "");
  EXPECT_EQ(testing_seam::TextOf(edit), "");
  char buffer[8];
  SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("qwertyuiop"));
  // Seven characters and the terminating zero fill the buffer of 8; the count returned leaves out
  // the zero.
  EXPECT_EQ(GetWindowText(edit, buffer, sizeof buffer), 7);
  EXPECT_STREQ(buffer, "QWERTYU");
}

// The layer keeps the caption's picture and lays its title out once; what it draws is
// what the toolkit's style draws, active or not, with a title that fits or is cut short,
// drawn afresh or from what was kept.
TEST_F(Mdi, ACaptionLooksAsTheToolkitsStyleDrawsIt) {
  auto* ours = qobject_cast<QProxyStyle*>(QApplication::style());
  ASSERT_NE(ours, nullptr);
  QMdiSubWindow sub;
  for (const qreal ratio : {1.0, 2.0})
    for (const bool active : {true, false})
      for (const char* title : {"Message In [ 1234 ]", "Message Out [ 77 ] with a title far too long to fit in it"}) {
        QStyleOptionTitleBar bar;
        // Takes palette, font metrics and state from a window that is never shown, so the active
        // flag has to be set by hand below for both cases.
        bar.initFrom(&sub);
        bar.rect = QRect(0, 0, 260, 20);
        bar.text = QString::fromLatin1(title);
        bar.subControls = QStyle::SC_All;
        bar.titleBarFlags = Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
        bar.state = active ? (bar.state | QStyle::State_Active) : (bar.state & ~QStyle::State_Active);
        bar.titleBarState = active ? int(QStyle::State_Active) : 0;  // as the MDI child gives it
        auto drawn = [&](const QStyle* style) {
          // Logical size times ratio: 280 x 40 becomes 560 x 80 pixels at ratio 2, while the
          // drawing coordinates stay the same. The bar of 260 x 20 placed at 10, 10 leaves a
          // margin of 10 on every side, so paint outside the bar would show up in the comparison
          // too.
          QImage image(QSize(280, 40) * ratio, QImage::Format_ARGB32_Premultiplied);
          image.setDevicePixelRatio(ratio);
          image.fill(QColor(90, 90, 90));
          QPainter p(&image);
          p.setFont(sub.font());
          // A copy is moved, so that each call starts from the same unmoved bar.
          QStyleOptionTitleBar placed(bar);
          placed.rect.translate(10, 10);
          style->drawComplexControl(QStyle::CC_TitleBar, &placed, &p, &sub);
          return image;
        };
        // The style under the proxy gives the reference picture. The comparison is of whole
        // images, so a single differing pixel fails it.
        const QImage expected = drawn(ours->baseStyle());
        EXPECT_EQ(drawn(ours), expected) << title << " at " << ratio << (active ? ", active" : "");
        EXPECT_EQ(drawn(ours), expected) << title << " at " << ratio << ", kept";
      }
}

}  // namespace
}  // namespace layer_test
