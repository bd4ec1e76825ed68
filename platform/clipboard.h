#pragma once
// The desktop's clipboard, as text.
#include <cstddef>
#include <string>

// The clipboard's text in UTF-8, cut to its first limit bytes; "" when it holds none.
std::string GetClipboardText(std::size_t limit);
// Puts text on the clipboard.
void SetClipboardText(const std::string& text);
