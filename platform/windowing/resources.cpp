// The program's resource tables: strings and icons, looked up through the instance.
#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <memory>

#include "platform/drawing/internal.h"
#include "platform/windowing/internal.h"

using namespace platform_internal;

namespace {

// Finds a program's strings and icons by number in the tables it registers. RegisterResources
// gives a table an instance handle; the lookups go from that handle to the table and search it
// from the front, so the first usable entry wins. An icon is a painter callback that DrawIcon runs
// on an image: IconFor keeps the finished QIcon in the instance, while SaveIconAsPng takes the
// table itself and needs no instance.
HandleTable<InstanceObject, HINSTANCE> instances;
HINSTANCE previousMark = nullptr;  // the previous-instance indication: names no resources

const IconResource* FindIcon(const ResourceTable* t, int id) {
  if (!t) return nullptr;
  for (std::size_t k = 0; k < t->iconCount; ++k)
    if (t->icons[k].id == id && t->icons[k].paint) return &t->icons[k];
  return nullptr;
}

QImage DrawIcon(const IconResource& icon, int size) {
  QImage image(size, size, QImage::Format_RGB32);
  image.fill(Qt::white);
  HDC dc = CreateImageSurface(&image);
  icon.paint(dc, size);
  ReleaseDC(nullptr, dc);
  return image;
}

}  // namespace

namespace platform_internal {

const ResourceTable* TableOf(HINSTANCE instance) {
  const InstanceObject* i = instances.Find(instance);
  return i ? i->table : nullptr;
}

HINSTANCE PreviousInstanceMark() {
  // Made on first use, and again after ForgetInstances has removed it. Its table is null, so every
  // lookup through it finds nothing.
  if (!instances.Find(previousMark))
    previousMark = instances.Add(std::make_unique<InstanceObject>(InstanceObject{nullptr, {}}));
  return previousMark;
}

void ForgetInstances() {
  std::vector<HINSTANCE> all;
  // The handles are gathered first because removing one would change the table while it is being
  // walked.
  instances.ForEach([&all](HINSTANCE h, const InstanceObject*) { all.push_back(h); });
  for (HINSTANCE h : all) instances.Remove(h);
}

// An icon resource is drawn by its painter on an image of each size a window shows.
QIcon IconFor(HINSTANCE instance, HICON icon) {
  InstanceObject* i = instances.Find(instance);
  const IconResource* found = i ? FindIcon(i->table, icon) : nullptr;
  if (!found) return QIcon();
  auto [at, added] = i->icons.try_emplace(icon);
  // The sizes are drawn only the first time an icon is asked for; later calls return the kept one.
  if (added)
    for (int size : {16, 32, 48, 64}) at->second.addPixmap(QPixmap::fromImage(DrawIcon(*found, size)));
  return at->second;
}

}  // namespace platform_internal

HINSTANCE RegisterResources(const ResourceTable* table) {
  HINSTANCE found = nullptr;
  instances.ForEach([&](HINSTANCE h, const InstanceObject* i) {
    // The mark has a null table too, so without this test registering a null table could return
    // it.
    if (!found && i->table == table && h != previousMark) found = h;
  });
  return found ? found : instances.Add(std::make_unique<InstanceObject>(InstanceObject{table, {}}));
}

int LoadString(HINSTANCE instance, UINT id, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = 0;
  const ResourceTable* t = TableOf(instance);
  if (!t) return 0;
  for (std::size_t k = 0; k < t->stringCount; ++k) {
    if (t->strings[k].id != id || !t->strings[k].text) continue;
    // Cut to leave room for the closing zero: "Welcome" with size 5 gives n = 4, stores "Welc" and
    // returns 4.
    int n = std::min(static_cast<int>(std::strlen(t->strings[k].text)), size - 1);
    std::memcpy(buffer, t->strings[k].text, static_cast<std::size_t>(n));
    buffer[n] = 0;
    return n;
  }
  return 0;
}

HICON LoadIcon(HINSTANCE instance, int resource) {
  const ResourceTable* t = TableOf(instance);
  if (!t) return 0;
  for (std::size_t k = 0; k < t->iconCount; ++k)
    if (t->icons[k].id == resource) return resource;
  return 0;
}

bool SaveIconAsPng(const ResourceTable* table, int resource, int size, const char* path) {
  const IconResource* icon = FindIcon(table, resource);
  if (!icon || size <= 0 || !path) return false;
  if (!QCoreApplication::instance()) {
    // The last argument 0 keeps a platform already chosen in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);  // fonts, no windows: a build step has no display
    // QApplication keeps referring to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "ziffra";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
  }
  return DrawIcon(*icon, size).save(QString::fromLocal8Bit(path), "PNG");
}
