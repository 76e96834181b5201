/*
 * Builds the boxes an import shows when it took over nothing or had to pass over single lines.
 * Both functions join their text with CR LF and drop the box's answer, so the import gets nothing
 * back.
 */
#include "tender/filters/importnothing.h"

#include "app/text/translator.h"
#include "platform/gui/messagebox.h"

namespace tamo::tender::filters {

void IMPORTTOOKNOTHING(app::WindowHandle owner, const std::string& file, const std::string& reason) {
    std::string text = app::_T("Die Datei wurde gelesen, es wurde keine Position übernommen.", "MBOX") + "\r\n" + file;
    // The colon joins the reason to the file name and is left out with it.
    if (!reason.empty()) text += ":\r\n" + app::_T(reason, "MBOX");
    (void)app::MBOX(owner, text, app::_T("Info", "MBOX"), gui::MB_OK | gui::MB_ICONINFORMATION | gui::MB_TASKMODAL,
                    true);
}

namespace {
constexpr std::size_t kLinesListedInBox = 20;  // the log holds all
}  // namespace

void IMPORTLINESNOTTAKEN(app::WindowHandle owner, const std::string& head,
                         const std::vector<std::pair<long, std::string>>& lines, const std::string& logName) {
    std::string text = head + "\r\n\r\n" + app::_T("Diese Zeilen wurden nicht übernommen:", "MBOX");
    // At most 20 lines are listed: of 23, the first 20 appear here and the remainder below is
    // given as 3.
    for (std::size_t i = 0; i < lines.size() && i < kLinesListedInBox; ++i)
        text += "\r\n" + app::_T("Zeile", "MBOX") + " " + std::to_string(lines[i].first) + ": " + lines[i].second;
    // Exactly 20 lines give no remainder.
    if (lines.size() > kLinesListedInBox)
        text += "\r\n" + app::_T("Weitere übergangene Zeilen:", "MBOX") + " " +
                std::to_string(lines.size() - kLinesListedInBox);
    if (!logName.empty()) text += "\r\n" + app::_T("Protokoll:", "MBOX") + " " + logName;
    (void)app::MBOX(owner, text, app::_T("Info", "MBOX"), gui::MB_OK | gui::MB_ICONWARNING | gui::MB_TASKMODAL, true);
}

}  // namespace tamo::tender::filters
