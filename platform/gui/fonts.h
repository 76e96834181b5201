#pragma once
// The fonts of the dialogs: Windows font names mapped to the fonts the
// program ships with. Below the application, which sets the default.
#include <string>

class QFont;

namespace tamo::gui {

// Qt font for a Windows font name and point size: the dialog fonts
// ("MS Sans Serif", "Microsoft Sans Serif", "MS Shell Dlg" and unknown faces)
// become DejaVu Sans Condensed, "Courier New" DejaVu Sans Mono, with the
// pixel size Windows gives the point size at 96 dpi.
QFont windowsFont(const std::string& face, int points, bool bold = false, bool italic = false);

}  // namespace tamo::gui
