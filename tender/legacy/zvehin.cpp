/*
 * Merges a ZVEH text file into the master-data catalogue, code by code. PUSHBUTTON3 drives it:
 * openZvehCatalogue sees to table and index, LOADLINESTABLE turns the file into a work table of
 * lines, and mergeZvehFile copies these over after dropZvehCode has removed the old records of
 * each code. The catalogue must be open with its CODE index, because dropping relies on seek and
 * on equal codes being neighbours. Work table and file copy lie in the current project directory
 * and are removed after the load, whether it succeeded or not.
 */
#include "tender/legacy/zvehin.h"

#include <cctype>
#include <filesystem>

#include <QDialog>

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "common/strings.h"
#include "data/dbstruct.h"
#include "platform/gui/controls.h"
#include "platform/gui/filedialog.h"
#include "platform/gui/messagebox.h"
#include "tender/gaeb90/gaeb90in.h"
#include "tender/legacy/importpreview.h"

namespace tamo::tender::legacy {

namespace {

constexpr int kZvehCodeWidth = 8;

std::string zvehFile(const char* name) { return (std::filesystem::path(app::masterDataDirectory()) / name).string(); }

// The ZVEH text file is OEM-coded; its copy goes into a work table of 105
// characters a line.
PreviewFiles zvehWorkFiles() {
    return {"ZVIMP.ASC", "ZVPRV.TMP", {"FELD", 'C', 105, 0}, cp::CodePage::CP850, cp::CodePage::CP850};
}

// An index that cannot be built is said: the dialog would only clear its line.
bool buildIndex(app::OXDBSERVER& table) {
    return table.createIndex(zvehFile("ZVEH2.NTX"), "CODE") ||
           app::FILENOTCREATED(app::OYPARENTWINDOW(), zvehFile("ZVEH2.NTX"));
}

// A new or rebuilt table is indexed once, opened exclusively.
bool indexAnew() {
    app::OXDBSERVERPTR t;
    if (!app::OOPEN_DBF(zvehFile("ZVEH2.DBF"), "", false, t)) return false;
    const bool ok = buildIndex(*t);
    return ok;
}

// Gives the record kind as a capital, so "p" and "P" count alike, and a blank for an empty line.
// The cast to unsigned char is needed because toupper is undefined for negative values, which OEM
// umlauts can be.
char kindOf(const std::string& line) {
    return line.empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
}

}  // namespace

// Both the creation and the structure check in CHECK_ZVEH2 use this one list, so a field added
// here reaches new and existing tables.
const dbf::Structure& zveh2Fields() {
    static const dbf::Structure fields = {
        {"FELD", 'C', 45, 0}, {"CODE", 'C', kZvehCodeWidth, 0}, {"KURZTEXT", 'C', 40, 0}};
    return fields;
}

bool CHECK_ZVEH2() {
    const std::string table = zvehFile("ZVEH2.DBF");
    std::error_code ec;
    if (std::filesystem::exists(table, ec)) {
        // An older table gets the short-text field, keeping its character set.
        const int changed = data::CHECKDBFSTRUCTURE(table, zveh2Fields());
        // Negative means failure, 0 an unchanged table that keeps its index, and a positive result
        // a changed table whose index has to be built again.
        if (changed < 0) return false;
        return changed == 0 || indexAnew();
    }
    // The character-set flag is shared by the whole program, so the earlier setting is put back
    // even when the creation fails.
    const bool ansi = dbf::ansi();
    dbf::setAnsi(false);
    const bool created = data::CREATEDBF(table, zveh2Fields());
    dbf::setAnsi(ansi);
    return created && indexAnew();
}

namespace {

// The catalogue, checked and indexed, opened with its index.
bool openZvehCatalogue(app::OXDBSERVERPTR& catalogue) {
    if (!CHECK_ZVEH2()) return false;
    std::error_code ec;
    // CHECK_ZVEH2 indexes only a new or changed table; an index file missing beside an unchanged
    // table is made up for here.
    if (!std::filesystem::exists(zvehFile("ZVEH2.NTX"), ec) && !indexAnew()) return false;
    return app::OOPEN_DBF(zvehFile("ZVEH2.DBF"), zvehFile("ZVEH2.NTX"), false, catalogue);
}

// Every record the catalogue holds for the code goes (`replaced` then);
// FALSE when one cannot be deleted.
bool dropZvehCode(app::OXDBSERVER& catalogue, const std::string& code, bool& replaced) {
    // A code the catalogue does not hold is a success and leaves `replaced` as it was.
    if (!catalogue.seek(code) || !catalogue.found()) return true;
    replaced = true;
    // In index order the records of a code stand together, so the first different code ends the
    // loop. Both sides are trimmed because the field is padded to its width, and whole codes are
    // compared: dropping "AB1" stops at "AB12".
    while (!catalogue.eof() && common::rtrimSpaces(catalogue.getString("CODE")) == common::rtrimSpaces(code)) {
        if (!catalogue.deleteRecord()) return false;
        catalogue.skip();
    }
    return true;
}

// The position and text lines of the work table into the catalogue, each
// under the code of its position: the file's version of a code takes the
// place of the catalogue's. FALSE when a write fails.
bool mergeZvehFile(app::OXDBSERVER& work, app::OXDBSERVER& catalogue) {
    // Leading heading lines are passed over.
    while (!work.eof() && kindOf(work.getString(1)) == 'V') work.skip();
    // Carried from a position line to the text lines after it, which hold no code of their own.
    std::string code;
    bool replaced = false;
    for (; !work.eof(); work.skip()) {
        const std::string line = common::rtrimSpaces(work.getString(1));
        const char kind = kindOf(line);
        if (kind != 'P' && kind != 'T') continue;
        if (kind == 'P') {
            // Takes columns 2 to 9: "P12345678" gives "12345678".
            code = common::columnText(line, 2, kZvehCodeWidth);
            // Must come before the append, or the new position line would be deleted along with
            // the old ones. If a code occurs twice in the file, its second position line also
            // drops what the first one brought in, so the last version stays.
            if (!dropZvehCode(catalogue, code, replaced)) return false;
        }
        if (!catalogue.appendBlank() || !catalogue.putString("FELD", line) || !catalogue.putString("CODE", code) ||
            !catalogue.commit())
            return false;
    }
    // Packing waits until the end and is done once, and only if a code was replaced; a merge that
    // merely added records goes straight to the flush.
    return (!replaced || catalogue.pack()) && catalogue.flush();
}

}  // namespace

ZVEHINWIN::ZVEHINWIN(QWidget* owner) : _OXBASEDIALOG(owner, "ZVEHInWIN") {}

ZVEHINDIALOG::ZVEHINDIALOG(QWidget* owner) : ZVEHINWIN(owner) {
    setClassName("ZVEHINDIALOG");
    setErrorLine(control("ERRMSG"));
    if (auto* line = dynamic_cast<gui::FixedText*>(control("ERRMSG"))) line->setErrorLineStyle();
    CLEARERRMSG();
    on("PUSHBUTTON1", gui::Event::Clicked, [this] { PUSHBUTTON1(); });
    on("PUSHBUTTON2", gui::Event::Clicked, [this] { PUSHBUTTON2(); });
    on("PUSHBUTTON3", gui::Event::Clicked, [this] { PUSHBUTTON3(); });
    on("PUSHBUTTON4", gui::Event::Clicked, [this] { PUSHBUTTON4(); });
}

std::string ZVEHINDIALOG::path() const { return common::trimSpaces(get<gui::Edit>("THESINGLELINEEDIT1").text()); }

// Modes 2 and 3 require a path; with another mode the check only clears the error line. Preview
// and import both pass 2.
bool ZVEHINDIALOG::CHECKINPUT(int mode) {
    if ((mode == 2 || mode == 3) && path().empty()) {
        ERRMSG("Keine ZVEH-Textdatei angegeben.");
        get<gui::Edit>("THESINGLELINEEDIT1").setFocus();
        return false;
    }
    CLEARERRMSG();
    return true;
}

void ZVEHINDIALOG::PUSHBUTTON1() {
    gui::FileDialogOptions opt;
    opt.filters = {{"*.*", "*.*"}};
    const std::vector<std::string> chosen = gui::openFileDialog(window(), opt);
    if (chosen.empty()) return;
    get<gui::Edit>("THESINGLELINEEDIT1").setText(chosen.front());
    CLEARERRMSG();
}

void ZVEHINDIALOG::PUSHBUTTON2() {
    if (!CHECKINPUT(2)) return;
    const std::string file = path();
    if (!canReadFile(file)) {
        ERRMSG("Kann ZVEH-Textdatei nicht öffnen.");
        return;
    }
    if (!showPreview(*this, file, zvehWorkFiles(), "THEMULTILINEEDIT1", "FTPREVIEW")) CLEARERRMSG();
}

void ZVEHINDIALOG::PUSHBUTTON3() {
    if (!CHECKINPUT(2)) return;
    ERRMSG("Lese ZVEH-Daten ...");
    app::OXDBSERVERPTR catalogue;
    if (!openZvehCatalogue(catalogue)) {
        CLEARERRMSG();
        return;
    }
    const std::string file = path();
    if (!canReadFile(file)) {
        // From here on the catalogue is open, so this early exit has to close it too.
        app::CLOSEDB(catalogue.get());
        ERRMSG("Kann ZVEH-Textdatei nicht öffnen.");
        return;
    }
    const PreviewFiles files = zvehWorkFiles();
    const std::filesystem::path dir = app::currentProjectDirectory();
    app::OXDBSERVERPTR work;
    const bool loaded = LOADLINESTABLE(file, dir.string(), files.copyName, files.tableName, files.field,
                                       files.tablePage, files.filePage, work);
    // The short circuit keeps `work` from being dereferenced when the load failed.
    const bool merged = loaded && mergeZvehFile(*work, *catalogue);
    // Fetched while the catalogue is still open, for the message shown after closing.
    const std::string where = catalogue->path();
    if (loaded) app::CLOSEDB(work.get());
    app::CLOSEDB(catalogue.get());
    std::error_code ec;
    // Runs after the work table is closed, since Windows does not normally delete an open file.
    // The error code is ignored, so a file that was never made does no harm.
    std::filesystem::remove(dir / files.tableName, ec);
    std::filesystem::remove(dir / files.copyName, ec);
    CLEARERRMSG();
    // Only a failed merge is reported here; a failed load ends without this box.
    if (loaded && !merged)
        (void)app::MBOX(app::handleOf(window()),
                        app::_T("Die Datei konnte nicht geschrieben werden:", "MBOX") + "\r\n" + where,
                        app::_T("Fehler", "MBOX"), gui::MB_OK | gui::MB_ICONSTOP, true);
}

void ZVEHINDIALOG::PUSHBUTTON4() { (void)ENDDIALOG(0); }

}  // namespace tamo::tender::legacy
