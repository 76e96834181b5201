/*
 * Proposes the name of the exchange file for a lighting calculation and lets the user pick or name
 * an STF file of the current project. OXDLX derives folder and name from a typed path or from the
 * next free number; its mode flags have to be set before, since they decide the extension.
 * GETDLXFILES lists the project's STF files with their room names for DLXFILESDIALOG, which opens
 * DLXNEWFILEDIALOG for a new name. Both dialogs leave their result in IRC and CSTFFILE, to be read
 * after SHOW returns.
 */
#include "lighting/oxdlx.h"

#include <QDialog>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "app/values/oyinifile.h"
#include "common/fileutil.h"
#include "common/findfile.h"
#include "common/strings.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"

namespace tamo::lighting {

namespace {

// Either separator at the end of the folder is accepted, so none is doubled; an empty folder
// leaves the name relative.
std::string dlxJoin(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    const char last = dir.back();
    return last == '/' || last == '\\' ? dir + name : dir + "/" + name;
}

bool dlxIsStf(const std::string& name) {
    if (name.size() < 4) return false;
    return common::upperAscii(name.substr(name.size() - 4)) == ".STF";
}

}  // namespace

// --- OXDLX -------------------------------------------------------------------

std::string OXDLX::EXTENSION() const {
    // The interchange mode wins when both flags are set.
    if (_XLLXI) return ".LXI";
    return _XLRELUX ? ".ASC" : ".STF";
}

std::string OXDLX::GETNEXTEXPORTFILE() const {
    const std::string word = app::_T("Raum");
    // Gaps are filled: with numbers 1 and 3 in the folder, the answer is number 2. The name is not
    // reserved, so a second call gives the same one until the file exists.
    for (int n = 1;; ++n) {
        const std::string name = word + std::to_string(n) + EXTENSION();
        if (!common::FINDFILE(dlxJoin(_XCEXPORTDIR, name))) return name;
    }
}

OXDLX& OXDLX::SETEXPORTDEFAULTFILE(const std::string& file) {
    return SETEXPORTDEFAULTFILE(file, app::currentProjectDirectory());
}

OXDLX& OXDLX::SETEXPORTDEFAULTFILE(const std::string& file, const std::string& folder) {
    if (file.empty() || !VALIDFILENAME(file)) {
        // The folder has to be set first, because GETNEXTEXPORTFILE looks for taken names in it.
        _XCEXPORTDIR = folder;
        _XCEXPORTFILENAME = GETNEXTEXPORTFILE();
        return *this;
    }
    std::string drive, dir, name, ext;
    common::OXSPLITPATH(file, drive, dir, name, ext);
    // In RELUX mode "C:\jobs\hall.txt" gives the folder "C:\jobs\" and the name "hall.ASC"; the
    // typed extension is dropped.
    _XCEXPORTDIR = drive + dir;
    _XCEXPORTFILENAME = name + EXTENSION();
    return *this;
}

bool VALIDFILENAME(const std::string& path) { return common::VALID_FILENAME(path); }

std::string STFGETROOM1(const std::string& file) {
    app::OYINIFILE ini(file);
    return cp::utf8Left(ini.GETSTRINGVALUE("Room1", "Name"), 40);
}

int GETDLXFILES(std::vector<std::string>& entries) {
    const std::string dir = app::currentProjectDirectory();
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code forms keep an unreadable folder from throwing; the list then simply ends
    // there.
    for (std::filesystem::directory_iterator it(fs::resolvePath(dir), ec), end; !ec && it != end; it.increment(ec)) {
        // A separate code, so that one entry that cannot be examined is skipped without ending the
        // loop.
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc)) continue;
        const std::string name = it->path().filename().string();
        if (dlxIsStf(name)) names.push_back(name);
    }
    // A directory is walked in no defined order; sorting gives the list a steady one.
    std::sort(names.begin(), names.end());
    int count = 0;
    for (const auto& name : names) {
        const std::string room = STFGETROOM1(dlxJoin(dir, name));
        // A file without a room name is left out and not counted. Entries are appended, so what
        // the caller's list held before stays in it.
        if (room.empty()) continue;
        entries.push_back(name + "\t" + room);
        ++count;
    }
    return count;
}

// --- DLXFILESDIALOG ------------------------------------------------------------

DLXFILESDIALOG::DLXFILESDIALOG(QWidget* owner) : DLXFILESWIN(owner) {
    setClassName("DLXFILESDIALOG");
    auto& list = get<gui::ListBox>("THELISTBOX1");
    std::vector<std::string> entries;
    GETDLXFILES(entries);
    for (const auto& e : entries) list.addItem(e);
    // The tab stop lines up the room names behind the tab GETDLXFILES puts between the two texts.
    list.setTabStops({70});
    if (entries.empty())
        get<gui::Button>("PUSHBUTTON1").disable();
    else
        list.setCurrentItemNo(1);
    on("PUSHBUTTON1", gui::Event::Clicked, [this] { PUSHBUTTON1(); });
    on("PUSHBUTTON2", gui::Event::Clicked, [this] { PUSHBUTTON2(); });
    on("PUSHBUTTON3", gui::Event::Clicked, [this] { PUSHBUTTON3(); });
}

void DLXFILESDIALOG::SHOW() { execModal(); }

void DLXFILESDIALOG::controlEvent(gui::Control& c, gui::Event ev) {
    DLXFILESWIN::controlEvent(c, ev);
    // A double click on a row acts like the first button.
    if (ev == gui::Event::DoubleClicked && c.name() == "THELISTBOX1") PUSHBUTTON1();
}

void DLXFILESDIALOG::PUSHBUTTON1() {
    const auto& list = get<gui::ListBox>("THELISTBOX1");
    const int at = list.currentItemNo();
    // Item numbers start at 1; with nothing selected the dialog stays open.
    if (at < 1) return;
    const std::string entry = list.itemText(at);
    // "hall.STF<TAB>Office" gives "hall.STF".
    CSTFFILE = entry.substr(0, entry.find('\t'));
    ENDDIALOG(0);
}

void DLXFILESDIALOG::PUSHBUTTON2() {
    DLXNEWFILEDIALOG dlg(this->window());
    dlg.SHOW();
    // Leaving the inner dialog without a name returns to this list, which stays open.
    if (dlg.IRC != 0) return;
    CSTFFILE = dlg.CSTFFILE;
    ENDDIALOG(0);
}

void DLXFILESDIALOG::PUSHBUTTON3() { ENDDIALOG(3); }

void DLXFILESDIALOG::ENDDIALOG(int code) {
    // SHOW returns nothing, so IRC is how its caller learns the outcome.
    IRC = code;
    endDialog(code);
}

// --- DLXNEWFILEDIALOG ----------------------------------------------------------

DLXNEWFILEDIALOG::DLXNEWFILEDIALOG(QWidget* owner) : DLXNEWFILEWIN(owner) {
    setClassName("DLXNEWFILEDIALOG");
    get<gui::FixedText>("ERRMSG").setErrorLineStyle();
    errorLine({});
    on("PUSHBUTTON1", gui::Event::Clicked, [this] { PUSHBUTTON1(); });
    on("PUSHBUTTON2", gui::Event::Clicked, [this] { PUSHBUTTON2(); });
}

void DLXNEWFILEDIALOG::SHOW() { execModal(); }

void DLXNEWFILEDIALOG::errorLine(const std::string& text) {
    auto& line = get<gui::FixedText>("ERRMSG");
    line.setCaption(text);
    if (text.empty())
        line.hide();
    else
        line.show();
}

// Existence is tested on its own because VALIDFILENAME also accepts a file that is already there.
// The plain-name test stands before VALIDFILENAME, which may create a test file, so that no such
// file is tried for a name it rejects.
void DLXNEWFILEDIALOG::PUSHBUTTON1() {
    const std::string name = common::trimSpaces(get<gui::Edit>("THESINGLELINEEDIT1").text()) + ".STF";
    const std::string path = dlxJoin(app::currentProjectDirectory(), name);
    if (common::FINDFILE(path)) {
        errorLine(app::_T("Datei ist bereits vorhanden."));
        return;
    }
    // A name with a folder in it would put the file outside the project directory.
    if (!common::ISVALIDFILENAME(name, false) || !VALIDFILENAME(path)) {
        errorLine(app::_T("Ungüliger Dateiname."));
        return;
    }
    CSTFFILE = name;
    ENDDIALOG(0);
}

void DLXNEWFILEDIALOG::PUSHBUTTON2() { ENDDIALOG(2); }

void DLXNEWFILEDIALOG::ENDDIALOG(int code) {
    IRC = code;
    endDialog(code);
}

}  // namespace tamo::lighting
