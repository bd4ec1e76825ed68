// Accelerator tables and the MDI client's own keys.
#include <strings.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/windowing/internal.h"

using namespace platform_internal;

namespace {

// One table per resource, loaded once: loading it again gives the same handle.
HandleTable<AcceleratorObject, HACCEL> tables;
// Keyed by the address of the resource entry, so two entries with equal contents still get
// separate handles.
std::vector<std::pair<const AcceleratorResource*, HACCEL>> loaded;
HACCEL lastLoaded = nullptr;

bool Down(int vk) { return GetKeyState(vk) < 0; }

// A command whose menu item is greyed is not carried out by its key either.
bool CommandGreyed(HWND hwnd, UINT command) {
  // With no menu bar nothing counts as greyed, and the key's command goes ahead.
  HMENU bar = GetMenu(hwnd);
  if (!bar) return false;
  UINT state = GetMenuState(bar, command, MF_BYCOMMAND);
  // The -1 has every bit set, so without the first test a command with no menu item would pass for
  // a greyed one.
  return state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED));
}

}  // namespace

namespace platform_internal {
HACCEL LastAccelerators() { return lastLoaded; }
AcceleratorObject* AcceleratorsOf(HACCEL table) { return tables.Find(table); }
void ForgetAccelerators() {
  // This list holds the handles needed to empty the tables, so it is cleared only after the
  // removals.
  for (const auto& l : loaded) tables.Remove(l.second);
  loaded.clear();
  lastLoaded = nullptr;
}
}  // namespace platform_internal

HACCEL LoadAccelerators(HINSTANCE instance, const char* name) {
  const ResourceTable* t = TableOf(instance);
  if (!t || !name) return nullptr;
  for (std::size_t k = 0; k < t->acceleratorCount; ++k) {
    const AcceleratorResource& r = t->accelerators[k];
    if (!r.name || strcasecmp(r.name, name) != 0) continue;
    auto it = std::find_if(loaded.begin(), loaded.end(), [&r](const auto& l) { return l.first == &r; });
    if (it == loaded.end()) {
      auto a = std::make_unique<AcceleratorObject>();
      if (r.entries) a->entries.assign(r.entries, r.entries + r.count);
      it = loaded.insert(loaded.end(), {&r, tables.Add(std::move(a))});
    }
    // Set on a repeated load too, so it names the table last asked for; a name that is not found
    // leaves it as it was.
    lastLoaded = it->second;
    return lastLoaded;
  }
  return nullptr;
}

// Looks for the first entry that fits the key, so the order of entries decides between two that
// match. A nonzero return means the key was used up.
int TranslateAccelerator(HWND hwnd, HACCEL table, const MSG* msg) {
  const AcceleratorObject* accelerators = AcceleratorsOf(table);
  if (!Live(hwnd) || !accelerators || !msg) return 0;
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return 0;
  UINT vk = static_cast<UINT>(msg->wParam);
  bool shift = Down(VK_SHIFT), ctrl = Down(VK_CONTROL), alt = Down(VK_MENU);
  UINT typed = CharOfKey(vk, shift, ctrl);
  for (const AcceleratorEntry& e : accelerators->entries) {
    bool match;
    // A virtual-key entry needs the exact modifiers: one with FCONTROL alone does not match while
    // Shift is also down. A character entry compares only Alt, because Shift and Ctrl already went
    // into working out the typed character; a typed value of 0 matches nothing.
    if (e.flags & FVIRTKEY)
      match = e.key == vk && shift == bool(e.flags & FSHIFT) && ctrl == bool(e.flags & FCONTROL) &&
              alt == bool(e.flags & FALT);
    else
      match = typed && e.key == typed && alt == bool(e.flags & FALT);
    if (!match) continue;
    // A greyed command is dropped, yet its key still returns 1. The lParam sent is 0x10000: low
    // word 0, high word 1.
    if (!CommandGreyed(hwnd, e.command)) SendMessage(hwnd, WM_COMMAND, e.command, MAKELONG(0, 1));
    return 1;
  }
  return 0;
}

BOOL TranslateMDISysAccel(HWND mdiClient, const MSG* msg) {
  if (!Live(mdiClient) || Win(mdiClient)->kind != WindowKind::MdiClient || !msg) return 0;
  if (msg->message != WM_KEYDOWN || !Down(VK_CONTROL) || Down(VK_MENU)) return 0;
  HWND active = Win(mdiClient)->active;
  // Without an active child the key is not consumed.
  if (!Live(active)) return 0;
  if (msg->wParam == VK_F4) {
    // Sent to the child rather than the client, so the child's own window procedure gets the
    // command first, before this call returns.
    SendMessage(active, WM_SYSCOMMAND, SC_CLOSE, 0);
    return 1;
  }
  if (msg->wParam == VK_F6) {
    SendMessage(active, WM_SYSCOMMAND, SC_NEXTWINDOW, 0);
    return 1;
  }
  return 0;
}
