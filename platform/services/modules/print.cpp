// The print module: printers and the print dialog on Qt Print Support.
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>

#include "platform/services/modules/modules.h"

namespace {

// Wraps one QPrinter for its lifetime; page, file name and document name must be set before a
// painter begins on Device().
class QtPrinter : public layer_modules::Printer {
 public:
  QtPrinter() : printer(QPrinter::HighResolution) {}
  QPaintDevice* Device() override { return &printer; }

  // QPrinter cannot be copied: the choice is carried over setting by setting.
  void CopyChoiceFrom(const layer_modules::Printer& other) override {
    // The cast is unchecked: other must come from this module's NewPrinter, as there is no other
    // kind to fall back on.
    const QPrinter& from = static_cast<const QtPrinter&>(other).printer;
    // A PDF choice carries its path, a real printer its name; an output file set on a non-PDF
    // source is not carried over.
    if (from.outputFormat() == QPrinter::PdfFormat) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(from.outputFileName());
    } else {
      printer.setPrinterName(from.printerName());
    }
    printer.setPageLayout(from.pageLayout());
    printer.setCopyCount(from.copyCount());
    printer.setCollateCopies(from.collateCopies());
    printer.setColorMode(from.colorMode());
    printer.setDuplex(from.duplex());
    printer.setResolution(from.resolution());
  }

  bool PrintsToPdf() const override { return printer.outputFormat() == QPrinter::PdfFormat; }
  QString OutputFile() const override { return printer.outputFileName(); }

  void PrintToPdf(const QString& path) override {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
  }

  void UseLetterPage(int dpi) override {
    // Margins are in inches, so dpi leaves them alone: at 300, the 8 by 10.5 inches inside them
    // make 2400 by 3150 dots.
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                      QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch));
    printer.setResolution(dpi);
  }

  void SetDocName(const QString& name) override { printer.setDocName(name); }
  // StartPage calls this from the second page on, since beginning the painter already opens the
  // first.
  bool NewPage() override { return printer.newPage(); }

  QPrinter printer;
};

class QtPrinting : public layer_modules::Printing {
 public:
  // The caller owns the result.
  layer_modules::Printer* NewPrinter() override { return new QtPrinter; }

  QDialog* NewPrintDialog(layer_modules::Printer& printer, QWidget* parent, const QString& title,
                          bool selection, bool pageRange) override {
    // The dialog keeps a pointer to this QPrinter and writes the choices into it, so printer must
    // outlive the dialog.
    auto* dialog = new QPrintDialog(&static_cast<QtPrinter&>(printer).printer, parent);
    dialog->setWindowTitle(title);
    QAbstractPrintDialog::PrintDialogOptions options =
        QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize;
    if (selection) options |= QAbstractPrintDialog::PrintSelection;
    if (pageRange) options |= QAbstractPrintDialog::PrintPageRange;
    // Replaces the whole option set, so whatever is not named above is off.
    dialog->setOptions(options);
    return dialog;
  }
};

}  // namespace

// C linkage keeps the name unmangled, so the loader can resolve it by its string.
extern "C" Q_DECL_EXPORT layer_modules::Printing* ZiffraPrintModule() {
  // Built on the first call and shared by later ones; callers must not delete it.
  static QtPrinting printing;
  return &printing;
}
