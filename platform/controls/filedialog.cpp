// The open and save file dialogs on QFileDialog (the toolkit's own dialog, the same on
// every desktop). Under the testing seam the chosen path comes from the test's answer.
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

#include "platform/commdlg.h"
#include "platform/testing/internal.h"
#include "platform/windowing/internal.h"

using namespace platform_internal;

namespace {

struct Filter {
  std::string description, pattern;
};

std::vector<Filter> FiltersOf(const char* list) {
  std::vector<Filter> filters;
  if (!list) return filters;
  for (const char* p = list; *p;) {
    Filter f;
    f.description = p;
    p += f.description.size() + 1;
    f.pattern = p;
    p += f.pattern.size() + 1;
    filters.push_back(std::move(f));
  }
  return filters;
}

// The toolkit's form of a filter: the description as shown, then the pattern in
// parentheses, which the toolkit matches and, with HideNameFilterDetails, does not show.
// "*.*" means every file, as on the platform that named it; the toolkit's "*.*" would
// leave out names without a dot.
QString QtFilter(const Filter& f) {
  QString pattern = QString::fromLocal8Bit(f.pattern.c_str());
  if (pattern == QLatin1String("*.*")) pattern = QStringLiteral("*");
  return QString::fromLocal8Bit(f.description.c_str()) + QStringLiteral(" (") + pattern +
         QLatin1Char(')');
}

QString DefaultSuffix(const OPENFILENAME* ofn) {
  return ofn->lpstrDefExt ? QString::fromLatin1(ofn->lpstrDefExt).toLower() : QString();
}

void SetChosen(OPENFILENAME* ofn, const QString& path) {
  ofn->file = path.toLocal8Bit().toStdString();
  ofn->fileTitle = QFileInfo(path).fileName().toLocal8Bit().toStdString();
}

void Record(const OPENFILENAME* ofn, bool save) {
  testing_seam::FileDialogCall call{ofn->hwndOwner, save, ofn->lpstrTitle ? ofn->lpstrTitle : "",
                                    {}, static_cast<int>(ofn->nFilterIndex),
                                    ofn->lpstrDefExt ? ofn->lpstrDefExt : "", ofn->Flags};
  for (const Filter& f : FiltersOf(ofn->lpstrFilter)) call.filters.push_back(f.description);
  seam().fileDialogs.push_back(std::move(call));
}

// The name a person typed, completed as the dialog completes it: a name without an
// extension gets the default one, except that an open dialog takes a file that exists
// as typed (the extension is a default for new names).
QString Completed(const QString& typed, const OPENFILENAME* ofn, bool save) {
  const QString suffix = DefaultSuffix(ofn);
  if (suffix.isEmpty() || !QFileInfo(typed).suffix().isEmpty()) return typed;
  if (!save && QFileInfo::exists(typed)) return typed;
  return typed + QLatin1Char('.') + suffix;
}

// The toolkit's dialog, which on opening takes the default extension only for a typed
// name that does not exist as typed (on saving the toolkit adds it itself).
class FileDialog : public QFileDialog {
 public:
  FileDialog(QWidget* parent, const QString& title, const OPENFILENAME* ofn)
      : QFileDialog(parent, title), ofn_(ofn) {}
  void accept() override {
    const QStringList files = selectedFiles();
    if (acceptMode() == AcceptOpen && files.size() == 1) {
      const QString path = Completed(files.first(), ofn_, false);
      if (path != files.first() && QFileInfo::exists(path)) selectFile(path);
    }
    QFileDialog::accept();
  }

 private:
  const OPENFILENAME* ofn_;
};

// The test's answer stands for what a person types.
BOOL AnswerFromSeam(OPENFILENAME* ofn, bool save) {
  Record(ofn, save);
  std::string what = std::string(save ? "GetSaveFileName" : "GetOpenFileName") + " \"" +
                     (ofn->lpstrTitle ? ofn->lpstrTitle : "") + "\"";
  std::optional<ModalAnswer> a = TakeAnswer(ModalKind::FileDialog, what);
  if (!a || a->path.empty()) return 0;
  SetChosen(ofn, Completed(QString::fromLocal8Bit(a->path.c_str()), ofn, save));
  return 1;
}

BOOL RunDialog(OPENFILENAME* ofn, bool save) {
  if (seam().active) return AnswerFromSeam(ofn, save);
  EnsureApplication();
  QWidget* parent = ParentWidgetFor(ofn->hwndOwner);
  if (parent) parent = parent->window();
  FileDialog dialog(parent, QString::fromLatin1(ofn->lpstrTitle ? ofn->lpstrTitle : ""), ofn);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save || !(ofn->Flags & OFN_FILEMUSTEXIST) ? QFileDialog::AnyFile
                                                              : QFileDialog::ExistingFile);
  if (save && !(ofn->Flags & OFN_OVERWRITEPROMPT))
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (save) dialog.setDefaultSuffix(DefaultSuffix(ofn));
  QStringList filters;
  for (const Filter& f : FiltersOf(ofn->lpstrFilter)) filters << QtFilter(f);
  dialog.setNameFilters(filters);
  if (ofn->nFilterIndex >= 1 && ofn->nFilterIndex <= static_cast<DWORD>(filters.size()))
    dialog.selectNameFilter(filters[static_cast<int>(ofn->nFilterIndex) - 1]);
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.show();
  // The dialog's own wait: the queue goes on being dispatched, so the windows behind
  // it still paint.
  while (dialog.isVisible()) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!PumpOne()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  if (dialog.result() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return 0;
  SetChosen(ofn, dialog.selectedFiles().first());
  // The toolkit names the chosen filter as shown, without the pattern it hides.
  const std::vector<Filter> shown = FiltersOf(ofn->lpstrFilter);
  for (std::size_t i = 0; i < shown.size(); ++i)
    if (QString::fromLocal8Bit(shown[i].description.c_str()) == dialog.selectedNameFilter())
      ofn->nFilterIndex = static_cast<DWORD>(i + 1);
  return 1;
}

}  // namespace

BOOL GetOpenFileName(OPENFILENAME* ofn) { return ofn ? RunDialog(ofn, false) : 0; }
BOOL GetSaveFileName(OPENFILENAME* ofn) { return ofn ? RunDialog(ofn, true) : 0; }
