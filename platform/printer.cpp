// The print dialog on QPrintDialog and printer surfaces on QPrinter. A surface paints
// with one QPainter on its printer from StartDoc to EndDoc, so its text stays text in a
// PDF. Under the testing seam the dialog's answer prints into a PDF file.
#include <QApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <memory>
#include <unordered_set>

#include "platform/internal.h"
#include "platform/print.h"

using namespace platform_internal;

// Runs the print dialog and gives printer surfaces the calls that open, page and close a document.
// PrintDlg leaves a setup in the caller's record; CreatePrinterDC copies that setup's choice to a
// second QPrinter owned by the surface, so the setup can be freed while the surface goes on. On a
// surface the order is StartDoc, StartPage for each page, EndDoc, then DeleteDC. The page and end
// calls return SP_ERROR unless the surface has an active painter.
struct PrinterSetupObject {
  std::unique_ptr<QPrinter> printer;
};

// Members are destroyed in reverse order, so the painter goes before the printer it paints on;
// printer must stay declared first.
struct PrinterSurface {
  std::unique_ptr<QPrinter> printer;
  std::unique_ptr<QPainter> painter;  // while a document is open
  int pages = 0;
};

namespace {

// Setup handles are plain pointers. Looking one up here tells whether it may be used without
// reading through it.
std::unordered_set<const PrinterSetupObject*> liveSetups;

bool LiveSetup(HDEVMODE setup) { return setup && liveSetups.count(setup); }

HDEVMODE NewSetup() {
  auto* s = new PrinterSetupObject;
  s->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  liveSetups.insert(s);
  return s;
}

// QPrinter cannot be copied: the choice is carried over setting by setting.
void CopyChoice(const QPrinter& from, QPrinter& to) {
  // The output target comes first, because the settings below apply to the printer or PDF engine
  // it selects.
  if (from.outputFormat() == QPrinter::PdfFormat) {
    to.setOutputFormat(QPrinter::PdfFormat);
    to.setOutputFileName(from.outputFileName());
  } else {
    to.setPrinterName(from.printerName());
  }
  to.setPageLayout(from.pageLayout());
  to.setCopyCount(from.copyCount());
  to.setCollateCopies(from.collateCopies());
  to.setColorMode(from.colorMode());
  to.setDuplex(from.duplex());
  to.setResolution(from.resolution());
}

// The seam's PDF printer: Letter, quarter-inch margins, the answer's resolution.
void ChoosePdf(QPrinter& printer, const ModalAnswer& answer) {
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromLocal8Bit(answer.path.c_str()));
  printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                    QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch));
  // An answer without a positive dpi prints at 300: Letter is then 2550 dots wide, less 75 for
  // each side margin, so 2400 are left to paint on.
  printer.setResolution(answer.dpi > 0 ? answer.dpi : 300);
}

bool AnswerFromSeam(PRINTDLG* pd, HDEVMODE setup) {
  const bool offered = LiveSetup(pd->hDevMode) &&
                       pd->hDevMode->printer->outputFormat() == QPrinter::PdfFormat;
  // The call is recorded before an answer is taken, so a dialog that gets none is still logged,
  // with the PDF name the caller's own setup offered.
  seam().printDialogs.push_back(testing_seam::PrintDialogCall{
      pd->Flags, offered ? pd->hDevMode->printer->outputFileName().toLocal8Bit().toStdString()
                         : std::string()});
  const char* what = (pd->Flags & PD_RETURNDC) ? "PrintDlg \"Print\"" : "PrintDlg \"Print Setup\"";
  std::optional<ModalAnswer> a = TakeAnswer(ModalKind::PrintDialog, what);
  // No answer, or one with an empty path, counts as Cancel.
  if (!a || a->path.empty()) return false;
  ChoosePdf(*setup->printer, *a);
  return true;
}

// The dialog edits the setup's printer in place, so after acceptance there is nothing to copy
// back.
bool RunDialog(PRINTDLG* pd, HDEVMODE setup) {
  EnsureApplication();
  QWidget* parent = ParentWidgetFor(pd->hwndOwner);
  // The owner may be a child widget; the dialog is attached to its top-level window.
  if (parent) parent = parent->window();
  QPrintDialog dialog(setup->printer.get(), parent);
  dialog.setWindowTitle((pd->Flags & PD_RETURNDC) ? QStringLiteral("Print")
                                                  : QStringLiteral("Print Setup"));
  QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintToFile |
                                                     QAbstractPrintDialog::PrintShowPageSize;
  if (!(pd->Flags & PD_NOSELECTION)) options |= QAbstractPrintDialog::PrintSelection;
  if (!(pd->Flags & PD_NOPAGENUMS)) options |= QAbstractPrintDialog::PrintPageRange;
  dialog.setOptions(options);
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.show();
  // The dialog's own wait: the queue goes on being dispatched.
  while (dialog.isVisible()) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Waits for events only when PumpOne had nothing to do, so the loop does not spin.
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

// EndDoc leaves a finished painter in place, so the painter must also be active for a document to
// count as open.
QPainter* PrinterPainter(HDC dc) {
  PrinterSurface* p = PrinterOf(dc);
  return p && p->painter && p->painter->isActive() ? p->painter.get() : nullptr;
}

QPaintDevice* PrinterDevice(HDC dc) {
  PrinterSurface* p = PrinterOf(dc);
  return p ? p->printer.get() : nullptr;
}

}  // namespace platform_internal

// The print dialog always works on a setup of its own, started from the record's; the
// record's is replaced only when the person goes on, so Cancel leaves it as it was.
BOOL PrintDlg(PRINTDLG* pd) {
  if (!pd) return 0;
  HDEVMODE setup = NewSetup();
  // A null or unknown handle in the record is no error: the dialog then starts from a default
  // printer.
  if (LiveSetup(pd->hDevMode)) CopyChoice(*pd->hDevMode->printer, *setup->printer);
  const bool chosen = seam().active ? AnswerFromSeam(pd, setup) : RunDialog(pd, setup);
  if (!chosen) {
    FreePrinterSetup(setup);
    return 0;
  }
  // The handle in the record changes here, so callers must not keep the old one. FreePrinterSetup
  // ignores a handle that is not live, which lets the field be passed unchecked.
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
  surface->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  CopyChoice(*setup->printer, *surface->printer);
  return CreatePrinterSurface(surface);
}

// An open document is ended first, while its printer still exists. A surface that is no printer
// surface is left alone and gives 0.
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
  if (info && info->lpszDocName) p->printer->setDocName(QString::fromLatin1(info->lpszDocName));
  // An output name turns the surface to PDF, and it stays so for later documents. This has to
  // happen before the painter begins.
  if (info && info->lpszOutput) {
    p->printer->setOutputFormat(QPrinter::PdfFormat);
    p->printer->setOutputFileName(QString::fromLocal8Bit(info->lpszOutput));
  }
  p->painter = std::make_unique<QPainter>();
  if (!p->painter->begin(p->printer.get())) {
    // Dropping the failed painter leaves no document open, so StartDoc can be tried again.
    p->painter.reset();
    return SP_ERROR;
  }
  p->pages = 0;
  return 1;
}

int StartPage(HDC dc) {
  PrinterSurface* p = PrinterOf(dc);
  if (!PrinterPainter(dc)) return SP_ERROR;
  // Beginning the painter already opened the first page, so newPage is called from the second on:
  // three StartPage calls make two newPage calls. A failed newPage leaves the count as it was.
  if (p->pages > 0 && !p->printer->newPage()) return SP_ERROR;
  ++p->pages;
  return 1;
}

// Nothing is closed here; the page ends with the next StartPage or with EndDoc.
int EndPage(HDC dc) { return PrinterPainter(dc) ? 1 : SP_ERROR; }

int EndDoc(HDC dc) {
  PrinterSurface* p = PrinterOf(dc);
  if (!PrinterPainter(dc)) return SP_ERROR;
  return p->painter->end() ? 1 : SP_ERROR;
}

// Sizes come from the printer, else from the image, else are 0; without a printer the resolution
// is 96.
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

// MM_TEXT is the one mode accepted; another returns 0 and changes nothing.
int SetMapMode(HDC dc, int mode) { return LiveSurface(dc) && mode == MM_TEXT ? MM_TEXT : 0; }
