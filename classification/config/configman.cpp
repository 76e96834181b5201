/*
 * Loads the list of managed settings files, shows it in a list view and carries out the actions on
 * a file. GETINIFILEDATA rebuilds the file objects from the list file, and FILLINIFILELISTVIEW
 * turns them into rows that refer back by position, so the two have to run as a pair. The
 * switching and copying actions share one path: clear the messages, run CHECKSTRUCTURE, back up
 * what would be lost, then replace or delete. Check results are kept by file name apart from the
 * file objects and so survive a reload. Messages gathered by a check stay in _XAMESSAGES until
 * they are cleared, and the error log is written from them.
 */
#include "classification/config/configman.h"

#include <algorithm>

#include "app/text/translator.h"
#include "app/ui/errorhandler.h"
#include "app/ui/laterdialog.h"
#include "app/ui/oxlv.h"
#include "app/values/appvalues.h"
#include "app/values/countedread.h"
#include "common/fileutil.h"
#include "common/strings.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"

namespace tamo::classification {

namespace {

// List columns are sized in characters of the dialog font.
constexpr int kCfgCharWidth = 7;
// The second button is the default, so confirming without choosing answers No and leaves the files
// as they are.
constexpr unsigned kCfgAsk = gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_DEFBUTTON2 | gui::MB_TASKMODAL;
constexpr const char* kCfgListFile = "CFGMAN.INI";

// Paths compare without regard to case and with either separator.
std::string cfgComparable(std::string_view path) {
    return fs::foldCase(fs::normalizeSeparators(common::trimSpaces(path)));
}

// Looks for the folder anywhere in the path, not just at its start. An empty folder is refused
// because an empty string is found in every path and would make each file count as lying there.
bool cfgContains(std::string_view path, std::string_view folder) {
    const std::string dir = cfgComparable(folder);
    return !dir.empty() && cfgComparable(path).find(dir) != std::string::npos;
}

// The result means something only with a project open; SETINITOPROJECT, COPYINIFROMPROJECT and
// errorLogPath test for that before they come here.
std::string cfgProjectFile(const std::string& name) {
    return fs::join(common::trimSpaces(app::currentProjectDirectory()), common::trimSpaces(name)).string();
}

std::string cfgMasterFile(const std::string& name) {
    return fs::join(app::masterDataDirectory(), common::trimSpaces(name)).string();
}

}  // namespace

OXCONFIGMAN::OXCONFIGMAN(app::WindowHandle owner) : owner_(owner) {}

// Drops the old file objects and builds new ones, so positions stored in an earlier filling of the
// list view no longer apply. A listed file that does not exist still gets an object, which shows
// the user the gap; its location KLOCATIONNONE is what later keeps it out of checks and disables
// the actions on it.
bool OXCONFIGMAN::GETINIFILEDATA() {
    app::OYINIFILE list(app::masterDataFile(kCfgListFile));
    _XAOXINIFILES.clear();
    const int count = app::COUNTEDENTRIES(list, "INIFILES", "HOWMANY", [](int i) {
        return app::COUNTEDENTRY{"INIFILES", "ITEM" + std::to_string(i)};
    });
    for (int i = 1; i <= count; ++i) {
        const std::string item = "ITEM" + std::to_string(i);
        const std::string name = list.GETSTRINGVALUE("INIFILES", item);
        // The master-data path is only the starting point: the constructor may move the object to
        // the project copy or a release file. From here on CFILE() tells which file is meant, not
        // the name in the list.
        auto file = std::make_shared<OXCFGMANINIFILE>(cfgMasterFile(name), true);
        // The list file names each subsystem in German: shown in the edition's words.
        file->_XCSUBSYS = app::_T(common::trimSpaces(list.GETSTRINGVALUE("INIFILES", item + "DESCR")));
        // Taken from the resolved path, the name includes a release suffix. If OXV.INI was
        // resolved to OXV.INI.R4.3, the file is listed, checked and copied under the longer name.
        file->_XCFILENAME = fs::fileNameOf(file->CFILE());
        if (fs::fileExists(file->CFILE())) {
            file->_XCFILENAMEKEY = name;
            file->_XCCOMMENT = common::trimSpaces(file->GETSTRINGVALUE("DESCRIPTION", "NOTE"));
            file->_XILOCATION = GETINIFILELOCATION(*file);
        } else {
            file->_XCCOMMENT = app::_T("Datei nicht vorhanden.");
            file->_XILOCATION = KLOCATIONNONE;
        }
        _XAOXINIFILES.push_back(std::move(file));
    }
    // Sorting comes after translation, so the order follows the words shown. Being stable, it
    // keeps files of one subsystem in the order of the list file.
    std::stable_sort(_XAOXINIFILES.begin(), _XAOXINIFILES.end(),
                     [](const auto& a, const auto& b) { return a->_XCSUBSYS < b->_XCSUBSYS; });
    return true;
}

// The master data is asked first, so a path that contains both folders counts as global. Without
// an open project the project folder is not compared at all.
int OXCONFIGMAN::GETINIFILELOCATION(const OXCFGMANINIFILE& file) const {
    if (cfgContains(file.CFILE(), app::masterDataDirectory())) return KLOCATIONGLOBAL;
    if (!app::noProjectOpen() && cfgContains(file.CFILE(), app::currentProjectDirectory())) return KLOCATIONPROJECT;
    return KLOCATIONNONE;
}

// Existing columns are removed first, so the dialog can call this on every refresh without
// doubling them. Widths are character counts times kCfgCharWidth: 25 characters give 175.
void OXCONFIGMAN::BUILDINIFILELISTVIEW(app::OXLV& listView) const {
    while (listView.columnCount() > 0) listView.removeColumn(listView.column(1).name);
    listView.ADDCOLUMN({"COL_INIFILE_SUBSYS", "Subsystem", 25 * kCfgCharWidth, 0});
    listView.ADDCOLUMN({"COL_INIFILE_NAME", "Datei", 14 * kCfgCharWidth, 0});
    listView.ADDCOLUMN({"COL_INIFILE_DESCR", "Version", 13 * kCfgCharWidth, 0});
    listView.ADDCOLUMN({"COL_INIFILE_STATUS", "Ort", 7 * kCfgCharWidth, 0});
    listView.ADDCOLUMN({"COL_INIFILE_CHECKSTATUS", "Status", 7 * kCfgCharWidth, 0});
}

void OXCONFIGMAN::FILLINIFILELISTVIEW(app::OXLV& listView) const {
    listView.deleteAll();
    int position = 0;
    for (const auto& file : _XAOXINIFILES) {
        ++position;
        gui::ListViewItem row;
        row.texts["COL_INIFILE_SUBSYS"] = common::trimSpaces(file->_XCSUBSYS);
        row.texts["COL_INIFILE_NAME"] = common::trimSpaces(file->_XCFILENAME);
        // The 1-based place in _XAOXINIFILES travels with the row, and the dialog's selectedFile
        // turns it back into the file object. Changing the order of the vector without refilling
        // the list would make rows point at other files.
        row.values["COL_INIFILE_NAME"] = position;
        row.texts["COL_INIFILE_DESCR"] = common::trimSpaces(file->_XCCOMMENT);
        row.texts["COL_INIFILE_STATUS"] = file->_XILOCATION == KLOCATIONGLOBAL    ? app::_T("Global")
                                          : file->_XILOCATION == KLOCATIONPROJECT ? app::_T("Projekt")
                                                                                  : app::_T("Fehlt");
        // Stored as an int next to the text because the dialog decides by this value which buttons
        // to enable; it casts to exactly int, and another type would read as a missing file.
        row.values["COL_INIFILE_STATUS"] = file->_XILOCATION;
        const int status = GETCHECKSTATUS(file->_XCFILENAME);
        row.texts["COL_INIFILE_CHECKSTATUS"] = status == KCHECKOK      ? app::_T("OK")
                                               : status == KCHECKERROR ? app::_T("Fehler")
                                                                       : std::string("-");
        listView.addItem(row);
    }
}

// Checks the file that an action would make active and returns whether the action may go on. For a
// switch or a copy it is first compared with the file it replaces, the reference, and after that
// its ordering systems are tested against the databases. Failures leave their text in _XAMESSAGES;
// showing it is left to the caller.
bool OXCONFIGMAN::CHECKSTRUCTURE(OXCFGMANINIFILE& file, int action) {
    std::string examined;
    std::string reference;
    switch (action) {
    case KACTIONCHECK:
    case KACTIONSETPROJECT: examined = file.CFILE(); break;
    case KACTIONSETGLOBAL:
        // Going back to the master data makes its file the one examined, while the project copy
        // still in use serves as the reference.
        examined = cfgMasterFile(file._XCFILENAME);
        reference = file.CFILE();
        break;
    case KACTIONCOPY:
        examined = file.CFILE();
        // A copy from another project is compared with the project file it would overwrite, or
        // with the master data's file when the project has none yet.
        reference = cfgProjectFile(file._XCFILENAME);
        if (!fs::fileExists(reference)) reference = cfgMasterFile(file._XCFILENAME);
        break;
    default: return false;
    }
    (void)_OXDATACHECK.GETDATATOCHECK(examined);
    // With no database to check against nothing can contradict the file. This exit records
    // KCHECKOK for every action, whereas the later ones store a status for KACTIONCHECK alone.
    if (_OXDATACHECK.IANZDBSTOCHECK() < 1) {
        SETCHECKSTATUS(file._XCFILENAME, KCHECKOK);
        return true;
    }
    const OXCFGMANOSYSTEMS systems(examined);
    const std::string head = "Subsystem: " + file._XCSUBSYS + "\r\n\r\n";
    // Emptied here so that report lists just the lines found for this file, even when several
    // files are checked in a row.
    _OXDATACHECK._XAERRORS.clear();
    const auto report = [this, &head](const char* what) {
        _XAMESSAGES.push_back(head + app::_T(what) + "\r\n");
        for (const auto& line : _OXDATACHECK._XAERRORS) _XAMESSAGES.push_back(common::trimSpaces(line) + "\r\n");
    };
    // Only switching to global and copying set a reference. A failed comparison ends the check
    // before the databases are looked at and leaves the recorded status as it was.
    if (!reference.empty()) {
        const OXCFGMANOSYSTEMS referenceSystems(reference);
        if (!_OXDATACHECK.COMPAREINIFILES(systems, referenceSystems)) {
            report("Fehler beim Vergleich der Ordnungssysteme der INI-Dateien");
            return false;
        }
    }
    if (_OXDATACHECK.CECKINIFILEOZMASK(systems)) {
        if (action == KACTIONCHECK) SETCHECKSTATUS(file._XCFILENAME, KCHECKOK);
        return true;
    }
    if (action == KACTIONCHECK) SETCHECKSTATUS(file._XCFILENAME, KCHECKERROR);
    report("Fehler beim Vergleich Ordnungssystem INI gegen Datenbank");
    return false;
}

bool OXCONFIGMAN::ask(const std::string& question) const {
    return app::MBOX(owner_, question, "Anfrage", kCfgAsk) == gui::IDYES;
}

void OXCONFIGMAN::failure(const std::string& what, const std::string& path) const {
    app::MBOX(owner_, what + "\n" + path, app::_T("Fehler", "MBOX"), gui::MB_ICONSTOP | gui::MB_TASKMODAL, true);
}

// Returns false in every case, so that an action can leave with the result of this call after a
// failed check.
bool OXCONFIGMAN::showMessagesAndFail() {
    if (!_XAMESSAGES.empty()) SHOWCFGMANERRORLOG();
    return false;
}

std::string OXCONFIGMAN::SAVEFILE(const std::string& path) {
    const std::string source = common::trimSpaces(path);
    for (int n = 1;; ++n) {
        std::string backup = source + ".sa" + std::to_string(n);
        if (common::FINDFILE(backup)) continue;
        // The first free name takes the copy; a copy that could not be made
        // leaves no backup to rely on.
        if (common::COPYFILE32(source, backup, true) && common::FINDFILE(backup)) return backup;
        return {};
    }
}

// The order protects the target: backup first, then the whole source is read, and only then is the
// target written. A target that does not exist yet needs no backup. Contents move as raw bytes, so
// the file's encoding is untouched.
bool OXCONFIGMAN::replaceWithCopy(const std::string& source, const std::string& target) {
    if (fs::fileExists(target) && SAVEFILE(target).empty()) {
        failure(app::_T("Die Sicherungskopie konnte nicht geschrieben werden; die Datei bleibt unverändert:", "MBOX"),
                target);
        return false;
    }
    const auto bytes = fs::readFile(fs::resolvePath(source));
    if (!bytes || !fs::writeFileAtomic(fs::resolvePath(target), *bytes)) {
        failure(app::_T("Die Datei konnte nicht kopiert werden:", "MBOX"), target);
        return false;
    }
    return true;
}

bool OXCONFIGMAN::SETINITOGLOBAL(OXCFGMANINIFILE& file) {
    // Only a project copy is switched off; the master data's file stays.
    if (GETINIFILELOCATION(file) != KLOCATIONPROJECT) return false;
    if (!ask("Globale INI-Datei auf Projekt aktivieren ?")) return false;
    CLEARMESSAGES();
    // The check runs before anything is changed, so a refusal leaves the project copy active.
    if (!CHECKSTRUCTURE(file, KACTIONSETGLOBAL)) return showMessagesAndFail();
    // The project copy survives as its backup; without one it stays active.
    if (SAVEFILE(file.CFILE()).empty()) {
        failure(app::_T("Die Sicherungskopie konnte nicht geschrieben werden; die Datei bleibt unverändert:", "MBOX"),
                file.CFILE());
        return false;
    }
    // Deleting the copy is the whole switch: no setting records it, and the next GETINIFILEDATA
    // finds no project copy and resolves to the master data again.
    if (!common::DELETE_IF_EXIST(file.CFILE())) {
        failure(app::_T("Die Projektdatei konnte nicht gelöscht werden:", "MBOX"), file.CFILE());
        return false;
    }
    return true;
}

// On success the object passed in still names the source file; the list has to be reloaded before
// it shows the new project copy.
bool OXCONFIGMAN::SETINITOPROJECT(OXCFGMANINIFILE& file) {
    if (app::noProjectOpen()) return false;
    if (!ask("INI-Datei auf Projekt kopieren ?")) return false;
    CLEARMESSAGES();
    if (!CHECKSTRUCTURE(file, KACTIONSETPROJECT)) return showMessagesAndFail();
    return replaceWithCopy(file.CFILE(), cfgProjectFile(file._XCFILENAME));
}

bool OXCONFIGMAN::COPYINIFROMPROJECT(const std::string& otherProjectFile) {
    if (app::noProjectOpen()) return false;
    // Both flags are off so that exactly the other project's file is opened. With the defaults, a
    // copy in the current project would take its place and be copied onto itself.
    OXCFGMANINIFILE other(otherProjectFile, false, false);
    // Set by hand because the constructor does not fill it, and both the check and the target path
    // below depend on it.
    other._XCFILENAME = fs::fileNameOf(common::trimSpaces(otherProjectFile));
    CLEARMESSAGES();
    if (!CHECKSTRUCTURE(other, KACTIONCOPY)) return showMessagesAndFail();
    return replaceWithCopy(other.CFILE(), cfgProjectFile(other._XCFILENAME));
}

bool OXCONFIGMAN::EDITINIFILE(OXCFGMANINIFILE& file) {
    if (SAVEFILE(file.CFILE()).empty()) {
        failure(app::_T("Die Sicherungskopie konnte nicht geschrieben werden; die Datei wird nicht geöffnet:", "MBOX"),
                file.CFILE());
        return false;
    }
    // The desktop's opener gets the path as one argument, through no shell;
    // the manager does not wait for it.
    (void)app::showTextFile(file.CFILE());
    // True says that a backup exists and the opener was called, not that the user has finished
    // editing.
    return true;
}

int OXCONFIGMAN::GETCHECKSTATUS(const std::string& fileName) const {
    const std::string name = common::trimSpaces(fileName);
    for (const auto& result : _XACHECKRESULTS)
        if (result._XCINIFILENAME == name) return result._XICHECKSTATUS;
    return KCHECKUNKNOWN;
}

// Keeps one entry per trimmed name: a known name is updated in place and a new one appended. The
// comparison respects case, as in GETCHECKSTATUS.
void OXCONFIGMAN::SETCHECKSTATUS(const std::string& fileName, int status) {
    const std::string name = common::trimSpaces(fileName);
    for (auto& result : _XACHECKRESULTS) {
        if (result._XCINIFILENAME == name) {
            result._XICHECKSTATUS = status;
            return;
        }
    }
    _XACHECKRESULTS.push_back({name, status});
}

// Has to run at the start of an action, otherwise the log would mix in the messages of an earlier
// one.
void OXCONFIGMAN::CLEARMESSAGES() {
    _XAMESSAGES.clear();
    _OXDATACHECK._XAERRORS.clear();
}

std::string OXCONFIGMAN::errorLogText() const {
    std::string text = app::_T("Beim Überprüfen der Datenstrukturen sind Fehler aufgetreten:") + "\r\n\r\n";
    for (const auto& message : _XAMESSAGES) text += message + "\r\n";
    return text;
}

std::string OXCONFIGMAN::errorLogPath() {
    // Without a project the log goes to the exchange folder, not to a folder
    // named after the placeholder.
    if (app::noProjectOpen()) return fs::join(fs::exchangeFolder(), "CFGMAN.ERR").string();
    return cfgProjectFile("CFGMAN.ERR");
}

void OXCONFIGMAN::SHOWCFGMANERRORLOG() {
    const std::string path = errorLogPath();
    // The text is UTF-8 in memory and is stored as CP1252. Writing precedes the dialog because the
    // dialog receives just the path; if writing fails, the user gets a message box and no log is
    // opened.
    if (!fs::writeFileAtomic(fs::resolvePath(path), cp::fromUtf8(errorLogText(), cp::CodePage::CP1252))) {
        failure(app::_T("Das Fehlerprotokoll konnte nicht geschrieben werden:", "MBOX"), path);
        return;
    }
    (void)app::showLaterDialog("KXFILTERLOGFILEDIALOG", owner_, {Value(path), Value(false)});
}

}  // namespace tamo::classification
