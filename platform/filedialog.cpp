// The open and save file dialogs on QFileDialog (the toolkit's own dialog, the same on
// every desktop). Under the testing seam the chosen path comes from the test's answer.
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

#include "platform/commdlg.h"
#include "platform/internal.h"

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

// The toolkit's form of a filter: the description, with the pattern in parentheses
// when the description does not show it already.
QString QtFilter(const Filter& f) {
  QString text = QString::fromLocal8Bit(f.description.c_str());
  QString pattern = QString::fromLocal8Bit(f.pattern.c_str());
  if (!text.contains(QLatin1Char('(') + pattern + QLatin1Char(')')))
    text += QStringLiteral(" (") + pattern + QLatin1Char(')');
  return text;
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

// The test's answer stands for what a person types: a name without an extension gets
// the default one, as the dialog itself adds it.
BOOL AnswerFromSeam(OPENFILENAME* ofn, bool save) {
  Record(ofn, save);
  std::string what = std::string(save ? "GetSaveFileName" : "GetOpenFileName") + " \"" +
                     (ofn->lpstrTitle ? ofn->lpstrTitle : "") + "\"";
  std::optional<ModalAnswer> a = TakeAnswer(ModalKind::FileDialog, what);
  if (!a || a->path.empty()) return 0;
  QString path = QString::fromLocal8Bit(a->path.c_str());
  QString suffix = DefaultSuffix(ofn);
  if (!suffix.isEmpty() && QFileInfo(path).suffix().isEmpty()) path += QLatin1Char('.') + suffix;
  SetChosen(ofn, path);
  return 1;
}

BOOL RunDialog(OPENFILENAME* ofn, bool save) {
  if (seam().active) return AnswerFromSeam(ofn, save);
  EnsureApplication();
  QWidget* parent = ParentWidgetFor(ofn->hwndOwner);
  if (parent) parent = parent->window();
  QFileDialog dialog(parent, QString::fromLatin1(ofn->lpstrTitle ? ofn->lpstrTitle : ""));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save || !(ofn->Flags & OFN_FILEMUSTEXIST) ? QFileDialog::AnyFile
                                                              : QFileDialog::ExistingFile);
  if (save && !(ofn->Flags & OFN_OVERWRITEPROMPT))
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setDefaultSuffix(DefaultSuffix(ofn));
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
  for (int i = 0; i < filters.size(); ++i)
    if (filters[i] == dialog.selectedNameFilter()) ofn->nFilterIndex = static_cast<DWORD>(i + 1);
  return 1;
}

}  // namespace

BOOL GetOpenFileName(OPENFILENAME* ofn) { return ofn ? RunDialog(ofn, false) : 0; }
BOOL GetSaveFileName(OPENFILENAME* ofn) { return ofn ? RunDialog(ofn, true) : 0; }
