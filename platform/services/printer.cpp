// The print dialog and printer surfaces, on the print module (Qt Print Support), which is
// loaded when printing is first used. A surface paints with one QPainter on its printer
// from StartDoc to EndDoc, so its text stays text in a PDF. Under the testing seam the
// dialog's answer prints into a PDF file.
#include <QApplication>
#include <QDialog>
#include <memory>
#include <unordered_set>

#include "platform/drawing/internal.h"
#include "platform/print.h"
#include "platform/services/internal.h"
#include "platform/services/modules/modules.h"
#include "platform/testing/internal.h"
#include "platform/windowing/internal.h"

using namespace platform_internal;

struct PrinterSetupObject {
  std::unique_ptr<layer_modules::Printer> printer;
};

struct PrinterSurface {
  std::unique_ptr<layer_modules::Printer> printer;
  std::unique_ptr<QPainter> painter;  // while a document is open
  int pages = 0;
};

namespace {

std::unordered_set<const PrinterSetupObject*> liveSetups;

bool LiveSetup(HDEVMODE setup) { return setup && liveSetups.count(setup); }

// A setup on a new printer; 0 without the print module.
HDEVMODE NewSetup() {
  EnsureApplication();
  layer_modules::Printing* printing = layer_modules::LoadPrinting();
  if (!printing) return nullptr;
  auto* s = new PrinterSetupObject;
  s->printer.reset(printing->NewPrinter());
  liveSetups.insert(s);
  return s;
}

bool AnswerFromSeam(PRINTDLG* pd, HDEVMODE setup) {
  const bool offered = LiveSetup(pd->hDevMode) && pd->hDevMode->printer->PrintsToPdf();
  seam().printDialogs.push_back(testing_seam::PrintDialogCall{
      pd->Flags, offered ? pd->hDevMode->printer->OutputFile().toLocal8Bit().toStdString()
                         : std::string()});
  const char* what = (pd->Flags & PD_RETURNDC) ? "PrintDlg \"Print\"" : "PrintDlg \"Print Setup\"";
  std::optional<ModalAnswer> a = TakeAnswer(ModalKind::PrintDialog, what);
  if (!a || a->path.empty()) return false;
  // The seam's PDF printer: Letter, quarter-inch margins, the answer's resolution.
  setup->printer->PrintToPdf(QString::fromLocal8Bit(a->path.c_str()));
  setup->printer->UseLetterPage(a->dpi > 0 ? a->dpi : 300);
  return true;
}

bool RunDialog(PRINTDLG* pd, HDEVMODE setup) {
  EnsureApplication();
  QWidget* parent = ParentWidgetFor(pd->hwndOwner);
  if (parent) parent = parent->window();
  const std::unique_ptr<QDialog> shown(layer_modules::LoadPrinting()->NewPrintDialog(
      *setup->printer, parent,
      (pd->Flags & PD_RETURNDC) ? QStringLiteral("Print") : QStringLiteral("Print Setup"),
      !(pd->Flags & PD_NOSELECTION), !(pd->Flags & PD_NOPAGENUMS)));
  QDialog& dialog = *shown;
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.show();
  // The dialog's own wait: the queue goes on being dispatched.
  while (dialog.isVisible()) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!PumpOne()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return dialog.result() == QDialog::Accepted;
}

PrinterSurface* PrinterOf(HDC dc) {
  const SurfaceObject* s = SurfaceOf(dc);
  return s ? s->printer : nullptr;
}

}  // namespace

namespace platform_internal {

QPainter* PrinterPainter(HDC dc) {
  PrinterSurface* p = PrinterOf(dc);
  return p && p->painter && p->painter->isActive() ? p->painter.get() : nullptr;
}

QPaintDevice* PrinterDevice(HDC dc) {
  PrinterSurface* p = PrinterOf(dc);
  return p ? p->printer->Device() : nullptr;
}

}  // namespace platform_internal

// The print dialog always works on a setup of its own, started from the record's; the
// record's is replaced only when the person goes on, so Cancel leaves it as it was.
BOOL PrintDlg(PRINTDLG* pd) {
  if (!pd) return 0;
  HDEVMODE setup = NewSetup();
  if (!setup) return 0;
  if (LiveSetup(pd->hDevMode)) setup->printer->CopyChoiceFrom(*pd->hDevMode->printer);
  const bool chosen = seam().active ? AnswerFromSeam(pd, setup) : RunDialog(pd, setup);
  if (!chosen) {
    FreePrinterSetup(setup);
    return 0;
  }
  FreePrinterSetup(pd->hDevMode);
  pd->hDevMode = setup;
  pd->hDC = (pd->Flags & PD_RETURNDC) ? CreatePrinterDC(setup) : nullptr;
  return 1;
}

void FreePrinterSetup(HDEVMODE setup) {
  if (!LiveSetup(setup)) return;
  liveSetups.erase(setup);
  delete setup;
}

HDC CreatePrinterDC(HDEVMODE setup) {
  if (!LiveSetup(setup)) return nullptr;
  auto* surface = new PrinterSurface;
  surface->printer.reset(layer_modules::LoadPrinting()->NewPrinter());  // loaded with the setup
  surface->printer->CopyChoiceFrom(*setup->printer);
  return CreatePrinterSurface(surface);
}

BOOL DeleteDC(HDC dc) {
  PrinterSurface* p = PrinterOf(dc);
  if (!p) return 0;
  if (p->painter && p->painter->isActive()) p->painter->end();
  delete p;
  FreeSurface(dc);
  return 1;
}

int StartDoc(HDC dc, const DOCINFO* info) {
  PrinterSurface* p = PrinterOf(dc);
  if (!p || (p->painter && p->painter->isActive())) return SP_ERROR;
  if (info && info->lpszDocName) p->printer->SetDocName(QString::fromLatin1(info->lpszDocName));
  if (info && info->lpszOutput) p->printer->PrintToPdf(QString::fromLocal8Bit(info->lpszOutput));
  p->painter = std::make_unique<QPainter>();
  if (!p->painter->begin(p->printer->Device())) {
    p->painter.reset();
    return SP_ERROR;
  }
  p->pages = 0;
  return 1;
}

int StartPage(HDC dc) {
  PrinterSurface* p = PrinterOf(dc);
  if (!PrinterPainter(dc)) return SP_ERROR;
  if (p->pages > 0 && !p->printer->NewPage()) return SP_ERROR;
  ++p->pages;
  return 1;
}

int EndPage(HDC dc) { return PrinterPainter(dc) ? 1 : SP_ERROR; }

int EndDoc(HDC dc) {
  PrinterSurface* p = PrinterOf(dc);
  if (!PrinterPainter(dc)) return SP_ERROR;
  return p->painter->end() ? 1 : SP_ERROR;
}

int GetDeviceCaps(HDC dc, int index) {
  if (!LiveSurface(dc)) return 0;
  QPaintDevice* device = PrinterDevice(dc);
  QImage* image = ImageOf(dc);
  switch (index) {
    case HORZRES: return device ? device->width() : image ? image->width() : 0;
    case VERTRES: return device ? device->height() : image ? image->height() : 0;
    case LOGPIXELSX: return device ? device->logicalDpiX() : 96;
    case LOGPIXELSY: return device ? device->logicalDpiY() : 96;
    default: return 0;
  }
}

int SetMapMode(HDC dc, int mode) { return LiveSurface(dc) && mode == MM_TEXT ? MM_TEXT : 0; }
