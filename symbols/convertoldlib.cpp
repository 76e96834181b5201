/*
 * Rebuilds library 002 of the symbol table from the old library's icon table and files.
 * CONVERTOLDLIB finds the two source folders in the ini file, deletes the records of library 002,
 * then walks the icons, copying each drawing and slide, converting the image and appending a
 * record. The group table supplies the first seven digits of each new OZ and counts the symbols
 * per group, so one table has to serve the whole run.
 */
#include "symbols/convertoldlib.h"
#include "symbols/symutil.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "app/tables/oopendbf.h"
#include "app/ui/iconconvert.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "common/fileutil.h"
#include "common/findfile.h"
#include "common/strings.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "platform/profile/profile.h"
#include "symbols/symlinks.h"

namespace tamo::symbols {

namespace {

using util::joinFolder;

struct GroupRow {
    const char* id;
    const char* oz;
    // Symbols converted in this group so far; gives the last four digits of the next OZ.
    int count = 0;
};

// The last row ("S1") also takes every code the table does not know.
std::vector<GroupRow> groupTable() {
    return {{"V", "0020101"},  {"L", "0020102"},  {"I", "0020103"},  {"FD", "0020104"}, {"FS", "0020105"},
            {"FT", "0020106"}, {"FB", "0020107"}, {"FE", "0020108"}, {"FA", "0020109"}, {"FL", "0020110"},
            {"FF", "0020111"}, {"B", "0020113"},  {"S1", "0020114"}};
}

// Returns a reference into `rows`, so that a raised count stays in the caller's table. The table
// must not be empty, as unknown codes take its last row.
GroupRow& rowOf(std::vector<GroupRow>& rows, const std::string& oldId) {
    const std::string id = common::upperAscii(common::trimSpaces(oldId));
    for (auto& r : rows)
        if (id == r.id) return r;
    return rows.back();
}

}  // namespace

// " fl " gives "0020110"; an unknown code such as "XY" gives "0020114".
std::string oldLibraryGroup(const std::string& oldId) {
    auto rows = groupTable();
    return rowOf(rows, oldId).oz;
}

std::string oldSymbolName(const std::string& symbolNumber) {
    // Text that does not begin with a number counts as 0.
    return "I" + common::LEAD0(std::atol(common::trimSpaces(symbolNumber).c_str()), 3);
}

bool CONVERTOLDLIB(QWidget* owner, app::OXDBSERVER& symbols) {
    const app::WindowHandle handle = app::handleOf(owner);
    const std::string iniFile = joinFolder(app::iniDirectory(),
                                           app::appObject() ? app::appObject()->COLDINIFILE() : std::string("OXF.INI"));
    // A missing entry reads as empty and ends the run with a message, before any table is touched.
    const std::string inDir = common::trimSpaces(profile::getString(iniFile, "tamoCAD path", "IN", ""));
    const std::string sldDir = common::trimSpaces(profile::getString(iniFile, "tamoCAD path", "IN_SLD", ""));
    if (inDir.empty()) {
        app::MBOX(handle, "Kann Symbolverzeichnis 'IN' nicht ermitteln.", "Fehler", gui::MB_ICONERROR);
        return false;
    }
    if (sldDir.empty()) {
        app::MBOX(handle, "Kann Symbolverzeichnis 'IN_SLD' nicht ermitteln.", "Fehler", gui::MB_ICONERROR);
        return false;
    }
    app::OXDBSERVERPTR icons;
    // From here on each way out has to close the icon table.
    if (!app::OOPEN_DBF(joinFolder(sldDir, "ICONS.DBF"), "", true, icons)) return false;

    // Library 002 is emptied before any old symbol is looked at.
    const int ozPos = symbols.fieldPos("OZ");
    symbols.goTop();
    while (!symbols.eof()) {
        const std::string oz = symbols.getString(ozPos);
        // Matches the prefix only: "00201010001" goes, a 002 further inside the number stays.
        if (oz.rfind("002", 0) == 0 && !symbols.deleteRecord()) {
            app::CLOSEDB(icons.get());
            return app::NOTSAVED(handle, symbols.path() + "\r\n" + common::trimSpaces(oz));
        }
        symbols.skip(1);
    }
    // Only frees the space of the deleted records; a table in shared use keeps them marked.
    (void)symbols.pack();

    auto rows = groupTable();
    app::CONVERTICONDIALOG canvas(owner);
    canvas.show();
    const std::string target = joinFolder(symbolSettings().symbolFileDirectory(), "002");
    std::error_code ec;
    std::filesystem::create_directories(target, ec);

    for (icons->goTop(); !icons->eof(); icons->skip(1)) {
        const std::string name = oldSymbolName(icons->getString("SYMBOL"));
        const std::string dwg = joinFolder(inDir, name + ".DWG");
        const std::string sld = joinFolder(sldDir, name + ".SLD");
        // An icon lacking either file is passed over before its group is counted, so the numbers
        // have no gaps.
        if (!common::FINDFILE(dwg) || !common::FINDFILE(sld)) continue;
        const std::string oldId = common::upperAscii(common::trimSpaces(icons->getString("ID")));
        GroupRow& row = rowOf(rows, oldId);
        common::COPYFILE32(fs::resolvePath(dwg).string(), joinFolder(target, name + ".DWG"), false);
        common::COPYFILE32(fs::resolvePath(sld).string(), joinFolder(target, name + ".SLD"), false);
        // Takes the path without an extension and runs once both copies are in the target folder.
        canvas.CONVERTIMAGE(joinFolder(target, name));
        ++row.count;
        int insMode = 1;
        // Group V wins over the INSMODE field: V gives 3, a field value of V gives 2, anything
        // else 1.
        if (oldId == "V")
            insMode = 3;
        else if (common::upperAscii(common::trimSpaces(icons->getString("INSMODE"))) == "V")
            insMode = 2;
        // The third symbol of group V gets "0020101" and "0003", so "00201010003".
        const std::string oz = std::string(row.oz) + common::LEAD0(row.count, 4);
        // The chain stops at the first failed write, and commit is then not called.
        bool ok = symbols.appendBlank() && symbols.putString("OZ", oz) &&
                  symbols.putString("DESCR", icons->getString("DESCR", true)) && symbols.putString("DWG", name) &&
                  symbols.putNumber("INSMODE", insMode);
        for (const char* f : {"SX", "SY", "LX", "LY", "VX", "VY"}) ok = ok && symbols.putString(f, "1");
        // Records committed for earlier icons stay in the table when a later one fails.
        if (!(ok && symbols.commit())) {
            canvas.hide();
            app::CLOSEDB(icons.get());
            return app::NOTSAVED(handle, symbols.path() + "\r\n" + oz);
        }
    }
    canvas.hide();
    app::CLOSEDB(icons.get());
    return true;
}

}  // namespace tamo::symbols
