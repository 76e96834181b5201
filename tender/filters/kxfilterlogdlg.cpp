/*
 * Shows a filter's log file in a modal window with the cursor at its end, and registers that
 * window by class name so that code such as the filter launcher can open it without this header.
 */
#include "tender/filters/kxfilterlogdlg.h"

#include "app/text/translator.h"
#include "app/ui/laterdialog.h"
#include "app/ui/mbox.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"

namespace tamo::tender::filters {

KXFILTERLOGFILEWIN::KXFILTERLOGFILEWIN(QWidget* owner) : gui::Dialog(owner, "KXFilterLogFileWIN") {
    setClassName("KXFILTERLOGFILEDIALOG");
}

KXFILTERLOGFILEDIALOG::KXFILTERLOGFILEDIALOG(QWidget* owner, const std::string& file, bool oem)
    : KXFILTERLOGFILEWIN(owner) {
    setCaption(app::_T("Log-File", "DIALOG_CAPTION") + " <" + file + ">");
    const auto bytes = fs::readFile(file);
    // An unreadable file gives an empty text, so the steps below need no case of their own for it.
    const std::string text = bytes ? cp::toUtf8(*bytes, oem ? cp::CodePage::CP850 : cp::CodePage::CP1252)
                                   : std::string();
    auto& edit = get<gui::Edit>("MLELOGFILE");
    edit.setText(text);
    // The last lines are what a reader of a log looks for: the cursor goes
    // behind the last character (the edit keeps a line end as one).
    std::size_t lineEnds = 0;
    for (auto at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lineEnds;
    // Example: "a", CR LF, "b" has 4 characters and 1 line end, so the cursor goes to 3.
    edit.setSelection(static_cast<int>(cp::utf8Length(text) - lineEnds), 0);
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

void KXFILTERLOGFILEDIALOG::SHOW() { (void)execModal(); }

void KXFILTERLOGFILEDIALOG::PBOK() { (void)endDialog(0); }

void installFilterLogViewer() {
    app::registerLaterDialog("KXFILTERLOGFILEDIALOG", [](app::WindowHandle owner, const std::vector<Value>& args) {
        // Both arguments may be left out: the file name is then empty and the Windows code page is
        // used.
        const std::string file = args.empty() ? std::string() : args[0].textOr();
        const bool oem = args.size() > 1 && args[1].logicalOr(false);
        KXFILTERLOGFILEDIALOG dlg(app::ownWidgetOf(owner), file, oem);
        dlg.SHOW();
        app::DialogOutcome out;
        // PBOK ends the dialog with 0; an end code other than 0 is reported as status 2.
        out.status = dlg.endCode() == 0 ? 0 : 2;
        return out;
    });
}

}  // namespace tamo::tender::filters
