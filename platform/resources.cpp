// The program's resource tables: strings and icons, looked up through the instance.
#include <QIcon>
#include <QPixmap>
#include <cstring>
#include <vector>

#include "platform/internal.h"

using namespace platform_internal;

namespace platform_internal {

// Serves strings and icons out of a program's resource tables. RegisterResources wraps a table in
// an instance handle, and the look-ups reach the table through TableOf, so a null instance finds
// nothing. Each look-up scans its list from the start and stops at the first entry it accepts.
const ResourceTable* TableOf(HINSTANCE instance) { return instance ? instance->table : nullptr; }

// An icon resource is drawn by its painter on an image of each size a window shows.
QIcon IconFor(HINSTANCE instance, HICON icon) {
  const ResourceTable* t = TableOf(instance);
  QIcon result;
  if (!t) return result;
  for (std::size_t k = 0; k < t->iconCount; ++k) {
    if (t->icons[k].id != icon || !t->icons[k].paint) continue;
    for (int size : {16, 32}) {
      QImage image(size, size, QImage::Format_RGB32);
      image.fill(Qt::white);
      HDC dc = CreateImageSurface(&image);
      t->icons[k].paint(dc, size);
      // The surface is released before the image is copied into the icon.
      ReleaseDC(nullptr, dc);
      result.addPixmap(QPixmap::fromImage(image));
    }
    break;
  }
  return result;
}

}  // namespace platform_internal

HINSTANCE RegisterResources(const ResourceTable* table) {
  // Tables are told apart by address: registering one again returns the same handle, and handles
  // are never freed.
  static std::vector<InstanceObject*> instances;
  for (InstanceObject* i : instances)
    if (i->table == table) return i;
  auto* i = new InstanceObject{table};
  instances.push_back(i);
  return i;
}

int LoadString(HINSTANCE instance, UINT id, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = 0;
  const ResourceTable* t = TableOf(instance);
  if (!t) return 0;
  for (std::size_t k = 0; k < t->stringCount; ++k) {
    if (t->strings[k].id != id || !t->strings[k].text) continue;
    // Cut to leave room for the end zero: "Print" with size 4 gives "Pri" and returns 3.
    int n = std::min(static_cast<int>(std::strlen(t->strings[k].text)), size - 1);
    std::memcpy(buffer, t->strings[k].text, static_cast<std::size_t>(n));
    buffer[n] = 0;
    return n;
  }
  return 0;
}

// The handle is the resource number itself, which IconFor looks up again; 0 means not found.
HICON LoadIcon(HINSTANCE instance, int resource) {
  const ResourceTable* t = TableOf(instance);
  if (!t) return 0;
  for (std::size_t k = 0; k < t->iconCount; ++k)
    if (t->icons[k].id == resource) return resource;
  return 0;
}
