#pragma once
// The desktop clipboard's text. Tests set the text the clipboard holds.
#include <optional>
#include <string>

namespace tamo::gui {

// The clipboard's plain text; empty when it holds none.
std::string clipboardText();

// Test seam: a text in place of the desktop clipboard; nullopt goes back to it.
void setClipboardTextForTest(std::optional<std::string> text);

}  // namespace tamo::gui
