/*
 * Moves text between the program's UTF-8 byte strings and the system clipboard through Qt; a read
 * is cut to the caller's limit, counted in bytes.
 */
#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

std::string GetClipboardText(std::size_t limit) {
  const QByteArray bytes = QGuiApplication::clipboard()->text().toUtf8();
  return std::string(bytes.constData(), std::min(limit, static_cast<std::size_t>(bytes.size())));
}

void SetClipboardText(const std::string& text) {
  QGuiApplication::clipboard()->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}
