#pragma once
// The controls of dialogs and the edit controls of the message windows. Only the layer's
// own sources include this header.
#include <QAccessible>
#include <QString>
#include <string>
#include <vector>

#include "platform/resources.h"

class QAccessibleInterface;
class QWidget;

namespace platform_internal {

// Dialogs and their controls.
HWND CreateControl(HWND dialog, const DialogControl& control, int x, int y, int w, int h);
LRESULT ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
std::string ControlText(HWND hwnd);
QWidget* DialogFocusWidget(HWND dialog);  // the widget with the keys in a dialog

// Edit controls.
HWND CreateEdit(HWND parent, DWORD style, int x, int y, int w, int h);
LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
std::string EditText(HWND hwnd);

// For accessible.cpp: the interface of an edit control, and its text by items.
QAccessibleInterface* EditAccessible(QWidget* edit);
// The item of type (a character, word, sentence, line or paragraph) step items after the
// one holding offset in text (-1: the one before; an offset of -1 is the end), lines
// beginning at lines; its place in *start and *end. Items run from one start to the next;
// none before the first is [0, 0), none after the last [end, end).
QString TextItem(const std::string& text, const std::vector<int>& lines, int offset, QAccessible::TextBoundaryType type,
                 int step, int* start, int* end);

}  // namespace platform_internal
