#include "tender/gaeb/gaebconvert.h"

#include "platform/fs/fs.h"
#include "tender/filterlinks.h"
#include "tender/gaeb/oygaeb.h"

namespace tamo::tender {

namespace {

// Writes the report; a cancelled conversion shows it. A report that cannot
// be written is said so: the conversion is then not taken as done, since
// nobody could read why it might have failed.
bool finish(app::WindowHandle owner, const OYGAEB& gaeb, const std::string& log) {
    if (!fs::writeFileAtomic(log, gaeb._XCERRORS, false)) {
        app::MBOX(owner, "Kann Datei " + log + " nicht erzeugen.", "Fehler", gui::MB_ICONSTOP | gui::MB_TASKMODAL,
                  true);
        return false;
    }
    if (gaeb._XLCANCELED) {
        KXFILTERLOGFILEDIALOG(owner, log, false);
        return false;
    }
    return true;
}

}  // namespace

bool convertGaebImport(app::WindowHandle owner, const std::string& projectFolder, const std::string& exchangeFile) {
    OYGAEB gaeb;
    (void)gaeb.CONVERT2K90TO90(exchangeFile, fs::join(projectFolder, "GAEBIN.DAT").string());
    return finish(owner, gaeb, fs::join(projectFolder, "GAEBIN.LOG").string());
}

bool convertGaebExport(app::WindowHandle owner, const std::string& projectFolder, const std::string& exchangeFile,
                       bool gaeb2000) {
    OYGAEB gaeb;
    (void)gaeb.CONVERT90TO2K90(fs::join(projectFolder, "GAEBOUT.DAT").string(), exchangeFile, gaeb2000);
    return finish(owner, gaeb, fs::join(projectFolder, "GAEBOUT.LOG").string());
}

}  // namespace tamo::tender
