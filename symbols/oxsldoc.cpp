/*
 * Exports the document manager's symbol library as a line-based text file in the exchange folder.
 * OXSLDOC fetches the library, has libraryOverviewText build the whole text in memory, and writes
 * it in one atomic step after conversion to code page 1252. Failures pass through logFailure,
 * which supplies both the log entry and the false result.
 */
#include "symbols/oxsldoc.h"

#include <ctime>
#include <system_error>

#include "app/ui/errorhandler.h"
#include "app/values/appvalues.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "symbols/oxsl.h"

namespace tamo::symbols {

namespace {

bool logFailure(const std::string& what, const std::string& argument) {
    if (app::appObject()) {
        app::ErrorRecord e;
        e.subsystem = "OXSL";
        e.function = "OXSLDOC";
        e.description = what;
        e.argument = argument;
        fs::writeFileAtomic(app::errorLogPath(), app::ERRORLOGTEXT(e, false, {}, std::time(nullptr)), false);
    }
    return false;
}

}  // namespace

std::string libraryOverviewPath() { return (fs::exchangeFolder() / "doclib" / "DOCLIB.DAT").string(); }

std::string libraryOverviewText(OXSL& library) {
    std::string text;
    if (!library._XOOBS) return text;
    for (const auto& item : library._XOOBS->_XAOBLIST) {
        text += "G;" + item->_XCDESCR + "\r\n";
        if (!library._XOSYMS) continue;
        const auto symbols = library._XOSYMS->SYMS2ARRAY(item->_XCOZ);
        if (symbols.empty()) continue;
        text += "T;Layer:\r\nT;Colour:\r\n";
        for (const auto& sym : symbols) {
            text += "I;" +
                    (library._XOIFC ? library._XOIFC->GETDGCATALOGTYPEBYINDEX(sym->_XIIFCCLASS) : std::string()) +
                    "\r\n";
            text += "S;" + sym->CBMP40FILE() + "\r\n";
            text += "D;" + sym->_XCDESCR + "\r\n";
        }
    }
    return text;
}

bool OXSLDOC() {
    const std::string path = libraryOverviewPath();
    OXSL* library = documentLibrary();
    // Without a library nothing is written: an old overview would describe a
    // library that is no longer there, so it goes as well.
    if (!library) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
        return logFailure("no symbol library", path);
    }
    // An error here is not tested, because a missing folder shows up as a failed write below.
    std::error_code ec;
    std::filesystem::create_directories(fs::folderOf(path), ec);
    const std::string text = libraryOverviewText(*library);
    if (!fs::writeFileAtomic(path, cp::fromUtf8(text, cp::CodePage::CP1252), false))
        return logFailure("cannot write file", path);
    return true;
}

}  // namespace tamo::symbols
