#include "tender/gaeb/gaebconvert.h"

#include <cerrno>
#include <string>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "tender/filterlinks.h"
#include "tender/gaeb/oygaeb.h"

namespace tamo::tender {

namespace {

void cannotCreate(app::WindowHandle owner, const std::string& file, int error) {
    const std::string why = app::writeFailureReason(error);
    app::MBOX(owner, "Kann Datei " + file + " nicht erzeugen." + (why.empty() ? std::string() : "\r\n" + why),
              app::_T("Fehler", "MBOX"), gui::MB_ICONSTOP | gui::MB_TASKMODAL, true);
}

// Writes the report; a cancelled conversion shows it. A report that cannot
// be written is said so: the conversion is then not taken as done, since
// nobody could read why it might have failed. So is a converted file the
// disk did not take whole: the component's own list does not know of it.
bool finish(app::WindowHandle owner, const OYGAEB& gaeb, const std::string& log) {
    const auto converted = fs::takeWriteFailure();
    errno = 0;
    if (!fs::writeFileAtomic(log, gaeb._XCERRORS, false)) {
        const int error = errno;
        const auto failure = fs::takeWriteFailure();
        cannotCreate(owner, log, failure ? failure->error : error);
        return false;
    }
    if (converted) {
        cannotCreate(owner, converted->file, converted->error);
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
    fs::clearWriteFailure();
    (void)gaeb.CONVERT2K90TO90(exchangeFile, fs::join(projectFolder, "GAEBIN.DAT").string());
    return finish(owner, gaeb, fs::join(projectFolder, "GAEBIN.LOG").string());
}

bool convertGaebExport(app::WindowHandle owner, const std::string& projectFolder, const std::string& exchangeFile,
                       bool gaeb2000) {
    OYGAEB gaeb;
    fs::clearWriteFailure();
    (void)gaeb.CONVERT90TO2K90(fs::join(projectFolder, "GAEBOUT.DAT").string(), exchangeFile, gaeb2000);
    return finish(owner, gaeb, fs::join(projectFolder, "GAEBOUT.LOG").string());
}

}  // namespace tamo::tender
