/*
 * Gathers a project's files and the chosen master data in a work folder and packs them into one
 * exchange package. PREPAREZIP drives the export: it reads the options, empties the work folder,
 * builds the nested subsystem archives, copies the project files and writes the information files;
 * ZIP then packs what is listed. The steps share one file list, files_, which each nested archive
 * consumes and which finally describes the package, so resets and order matter. A missing
 * mandatory file usually only adds to the error text and count, while a FALSE from a step ends the
 * preparation. The caller therefore has to look at both the result and _XIERRORS before it calls
 * ZIP.
 */
#include "exchange/tpx.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "common/fileutil.h"
#include "common/oxzip.h"
#include "common/strings.h"
#include "data/killdir.h"
#include "data/oyrltc.h"
#include "data/stationid.h"
#include "exchange/tpxfolders.h"
#include "objects/oxidocmanager.h"
#include "platform/codepage/codepage.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/profile/profile.h"
#include "tender/model/kxtables.h"

namespace tamo::exchange {

namespace {

namespace stdfs = std::filesystem;

// Message labels in their untranslated form: reportError passes them through app::_T, so callers
// must not translate them first.
constexpr const char* kTpxCopyFailed = "Fehler beim Kopieren der Datei:";
constexpr const char* kTpxNotFound = "Datei nicht gefunden:";
constexpr const char* kTpxNotWritten = "Datei kann nicht geschrieben werden:";
constexpr const char* kTpxNoFolder = "Verzeichnis kann nicht angelegt werden:";

// The names the package itself gives its entries: a project file of the
// same name never takes their place.
constexpr const char* kTpxOwnEntries[] = {"TPXDATA.INF", "TPXDATA.TXT", "V.DTA", "EIB.DTA", "CABLE.DTA", "ILIB.DTA"};

// One entry of a copy group. The flags default to false, so {"KXSET.DBF"} is a mandatory plain
// file, {"OXCM.INI", true} a mandatory settings file and {"ITYPES.DBF", false, true} an optional
// plain file.
struct TpxFile {
    const char* name;
    bool settings = false;  // taken in its effective copy
    bool optional = false;
};

const TpxFile kTpxSetFiles[] = {{"KXSET.DBF"}, {"KXSET.DBT"}};
const TpxFile kTpxCmFiles[] = {
    {"CMDATA.DBF"},  {"CMDATA.DBT"},  {"CMSTRUCT.DBF"},  {"CMSTRUCT.DBT"}, {"ITYPES.DBF", false, true},
    {"CMLINKS.DBF"}, {"CMLINKS.DBT"}, {"OXCM.INI", true}};
const TpxFile kTpxVsFiles[] = {{"OXVS.INI", true}};
const TpxFile kTpxGmFiles[] = {{"OXOBS.DBF"}, {"OXOBS.DBT"}, {"OXI.INI", true}, {"OYOS.INI", true}};
const TpxFile kTpxAdrFiles[] = {{"ADR.DBF"},         {"ADR.DBT"},         {"AOK.DBF"},           {"AOK.DBT"},
                                {"OXADR.INI", true}, {"OXAOK.INI", true}, {"AUTOADR.INI", true}, {"AUTOAOK.INI", true}};
const TpxFile kTpxUvFiles[] = {{"UVDATA1P.DBF"},   {"UVDATA1P.DBT"},   {"UVSTRUCT1P.DBF"},
                               {"UVSTRUCT1P.DBT"}, {"UVDATA3P.DBF"},   {"UVDATA3P.DBT"},
                               {"UVSTRUCT3P.DBF"}, {"UVSTRUCT3P.DBT"}, {"OXV.INI", true}};
const TpxFile kTpxDiagFiles[] = {{"OXDIAG.INI", true}};
const TpxFile kTpxLvFiles[] = {
    {"KABLINK.DBF"}, {"VERTLINK.DBF", false, true}, {"VSLINK.DBF", false, true}, {"TQFLINK.DBF", false, true}};
const TpxFile kTpxKxFiles[] = {{"KXTDATA.DBF"},   {"KXTDATA.DBT"}, {"KXTSTRUCT.DBF"},
                               {"KXTSTRUCT.DBT"}, {"KXREVS.DBF"},  {"KXREVS.DBT"}};
// Base names of the tables kept per revision. DATA2TEMP_KX turns each into the revision's own file
// name through KXDBNAME, so these names are not copied as they stand.
const TpxFile kTpxRevisionFiles[] = {{"KXLVTITEL.DBF"},
                                     {"KXLVPOS.DBF"},
                                     {"KXLVPOS.DBT"},
                                     {"KXNACHL.DBF"},
                                     {"KXMA.DBF"},
                                     {"KXMA.DBT"},
                                     {"KXOB1OB3.DBF"},
                                     {"KXOBS.DBF"},
                                     {"KXOBS.DBT"},
                                     {"OXRLDWG.DBF"},
                                     {"OXRLDATA.DBF"},
                                     {"OXRLDATA.DBT"},
                                     {"KXBIETER.DBF", false, true},
                                     {"KXBIETER.DBT", false, true}};
// The project's own settings files (no effective copy: these names are
// read from the project folder itself).
const TpxFile kTpxEtcFiles[] = {{"MVLT.INI", false, true},
                                {"OXDEFAULTS.INI", false, true},
                                {"OXDIAGSORT.INI", false, true},
                                {"KXDEFAULTS.INI", false, true},
                                {"KX.INI", false, true}};

// The file types taken from a symbol folder, in the order they are copied and listed; files with
// other extensions stay out of the library archive.
const char* const kTpxLibraryExtensions[] = {".DWG", ".SLD", ".BMP", ".DBF", ".DBT"};

// The plain files of a folder (no links, no hidden files), sorted by name.
std::vector<stdfs::path> tpxPlainFiles(const std::string& folder) {
    std::vector<stdfs::path> out;
    std::error_code ec;
    // A folder that is missing or cannot be read gives an empty result, and an error on the way
    // ends the loop with the names found so far; neither is reported to the caller.
    for (stdfs::directory_iterator it(fs::resolvePath(fs::normalizeSeparators(folder)), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name.front() == '.') continue;
        std::error_code sec;
        // symlink_status looks at the entry itself, so a link to a regular file is left out as
        // well.
        if (!stdfs::is_regular_file(it->symlink_status(sec))) continue;
        out.push_back(it->path());
    }
    // Directory iteration has no defined order; sorting without regard to case gives the copies
    // and the file list a repeatable one.
    std::sort(out.begin(), out.end(), [](const stdfs::path& a, const stdfs::path& b) {
        return fs::foldCase(a.filename().string()) < fs::foldCase(b.filename().string());
    });
    return out;
}

// False for a missing path, a folder and a link, even one that points to a regular file.
bool tpxIsPlainFile(const std::string& path) {
    std::error_code ec;
    return stdfs::is_regular_file(stdfs::symlink_status(path, ec));
}

// The extension is given with its dot and compared without regard to case: "plan.dwg" matches
// ".DWG".
bool tpxHasExtension(const stdfs::path& file, const char* ext) {
    return fs::equalNoCase(fs::extensionOf(file.filename().string()), ext);
}

// The name of the workstation: the lock manager's, else the one stored in
// the main settings file (never asked for here).
std::string tpxStationName() {
    // The lock manager is asked first because it needs no settings file. Without it and without an
    // application object the name is empty, and the information file then gets an empty author.
    if (const data::OYRLTC* rltc = data::programRltc()) return rltc->CSTATIONID();
    if (!app::appObject()) return {};
    return app::OYINIFILE(data::mainSettingsFile()).GETSTRINGVALUE("Login", "StationID");
}

// Without a document manager, or when the current number is blank, library "001" is taken, so the
// result is never empty; reduceLibraryTable relies on that, since an empty number would match
// every symbol.
std::string tpxCurrentLibrary() {
    objects::OXIDOCMANAGER* dm = objects::docManager();
    const std::string lib = dm ? common::trimSpaces(dm->GETCURRENTSYMLIBOZ()) : std::string();
    return lib.empty() ? std::string("001") : lib;
}

}  // namespace

TPX::TPX() : TPX(app::currentProjectDirectory()) {}

// Members are initialised in the order the class declares them, not in the order written here:
// workFolder_ is built from tempFolder_, so tempFolder_ must stay declared before it.
TPX::TPX(std::string projectFolder, ProgressLine owner)
    : owner_(std::move(owner)),
      projectFolder_(std::move(projectFolder)),
      tempFolder_(fs::exchangeFolder().string()),
      workFolder_(tempFolder_ + "/TPX") {}

// Defined here and not in the header because the unique_ptr members need the complete archive
// class to delete it, and the header only declares that class.
TPX::~TPX() = default;

std::string TPX::CINFO() const {
    return app::_T("Exportiert am  :") + " " + dtoc(creationDate_) + " " + app::_T("von:") + " " + author_ + "\r\n" +
           app::_T("Kommentar      :") + "\r\n" + "----------------\r\n" + comment_;
}

// Blanks around the value do not count: " 1 " is on and a value of blanks only is on like an empty
// one, while "0", "01" and "yes" are off.
bool tpxOptionOn(const std::string& value) {
    const std::string v = common::trimSpaces(value);
    return v.empty() || v == "1";
}

bool TPX::GETOPTIONS(const std::string& iniFile) {
    const auto option = [&](const char* key) {
        // The empty default makes a missing key look like an empty value, which tpxOptionOn takes
        // as on.
        return tpxOptionOn(profile::getString(iniFile, "SUBSYSTEMS", key, ""));
    };
    _XLV = option("V");
    _XLEIB = option("EIB");
    _XLCABLE = option("CABLE");
    _XLILIB = option("ILIB");
    return true;
}

// --- helpers ----------------------------------------------------------------

void TPX::progress(const std::string& text) const {
    // The progress receiver is optional; without one the export runs silently.
    if (owner_) owner_(text);
}

// Text and count change together, which lets a caller test _XIERRORS instead of the text. The
// label is translated, the name is appended as given, and each message ends with CR LF for the
// log.
void TPX::reportError(const std::string& label, const std::string& name) {
    _XCERRMSG += app::_T(label) + " " + name + "\r\n";
    ++_XIERRORS;
}

// A path that is already listed is skipped, so a file requested by two groups is packed once.
void TPX::listFile(const std::string& path) {
    for (const std::string& f : files_)
        if (fs::equalPaths(f, path)) return;
    files_.push_back(path);
}

std::string TPX::workFile(const std::string& name) const { return workFolder_ + "/" + name; }

std::string TPX::projectFile(const std::string& name) const { return fs::join(projectFolder_, name).string(); }

// The copy step shared by the project, settings and library files. `name` decides the name in the
// work folder and thus in the package, `reportedName` only appears in the error text. A failed
// copy is never listed; whether it counts as an error depends on `mandatory` alone.
bool TPX::copyIntoWork(const std::string& source, const std::string& name, const std::string& reportedName,
                       bool mandatory) {
    const std::string target = workFile(name);
    // Optional files that are missing stay out of the list: the archive step
    // only gets files that are there.
    if (common::COPYFILE32(source, target, false)) {
        listFile(target);
        return true;
    }
    if (mandatory) reportError(kTpxCopyFailed, reportedName);
    return false;
}

// --- copies -----------------------------------------------------------------

bool TPX::COPYFILECP2IMP(const std::string& name, bool mandatory) {
    (void)copyIntoWork(projectFile(name), name, name, mandatory);
    return true;
}

// The work copy carries the file name of the effective settings file, which may differ from
// `name`; an error still names the file that was asked for.
bool TPX::COPYINIFILECP2IMP(const std::string& name, bool mandatory) {
    // The settings-file class resolves the master data's copy to the
    // project's own copy (with its release suffix) when there is one.
    const std::string effective = app::OYINIFILE(app::masterDataFile(name)).CFILE();
    (void)copyIntoWork(effective, fs::fileNameOf(effective), name, mandatory);
    return true;
}

// With `direct` the master-data file itself enters the list, which saves a copy but means that it
// must not be changed or deleted afterwards. Tables that are to be reduced need the copying form.
bool TPX::COPYFILEDB2IMP(const std::string& name, bool mandatory, const std::string& folder, bool direct) {
    const std::string from = folder.empty() ? app::masterDataDirectory() : folder;
    const std::string source = fs::join(from, name).string();
    if (direct) {
        // Packed where it lies: a mandatory source that is not there is
        // named, or the archive step would fail without a word.
        if (mandatory && !tpxIsPlainFile(source)) {
            reportError(kTpxNotFound, source);
            return true;
        }
        listFile(source);
        return true;
    }
    (void)copyIntoWork(source, name, name, mandatory);
    return true;
}

// The list itself is not cleared, so it still names the deleted files until RESETFILES is called.
// A file in the work folder that is not listed, such as a finished nested archive, stays.
void TPX::DELETEFILES() {
    for (const std::string& f : files_) {
        if (!fs::equalPaths(fs::folderOf(f), workFolder_)) continue;  // master data stays
        std::error_code ec;
        stdfs::remove(f, ec);
    }
}

// --- preparation ------------------------------------------------------------

bool TPX::resetWorkFolder() {
    // The old work folder is removed without following a link: a link named
    // "TPX" goes as a link, what it points to is never touched. A folder that
    // cannot be emptied (it holds a subfolder or a hidden file) stays, and
    // only the files listed anew reach the package.
    struct stat st {};
    // lstat describes a link instead of its target, which is what keeps the two branches apart. A
    // plain file of this name is left alone and makes the check below fail.
    if (::lstat(workFolder_.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode))
            ::unlink(workFolder_.c_str());
        else if (S_ISDIR(st.st_mode))
            (void)data::KILLDIR(workFolder_, false, 0, false);
    }
    std::error_code ec;
    stdfs::create_directories(workFolder_, ec);
    // The folder is judged by what is there now and not by `ec`: create_directories also succeeds
    // on a link to a folder, which is refused here. An old folder that could not be emptied
    // passes.
    if (::lstat(workFolder_.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        reportError(kTpxNoFolder, workFolder_);
        return false;
    }
    return true;
}

// The nested archives come first, each with a file list of its own; then the list is built anew
// for the package. WRITEINFOFILE has to follow ILIB2TEMP, because it writes the library number
// taken there. A FALSE leaves the work folder as far as it was filled; the next call empties it.
bool TPX::PREPAREZIP(const std::string& comment, bool allFiles) {
    comment_ = comment;
    GETOPTIONS(app::masterDataFile("TPX.INI"));
    if (!resetWorkFolder()) return false;
    const std::pair<bool, bool (TPX::*)()> nested[] = {
        {_XLV, &TPX::V2TEMP}, {_XLEIB, &TPX::ETS2TEMP}, {_XLCABLE, &TPX::CABLE2TEMP}, {_XLILIB, &TPX::ILIB2TEMP}};
    for (const auto& [on, step] : nested) {
        if (!on) continue;
        // zipNested packs the whole list, so entries left by the step before would end up in this
        // archive too.
        RESETFILES();
        if (!(this->*step)()) return false;
    }
    RESETFILES();
    if (!DATA2TEMP(allFiles)) return false;
    if (!WRITEINFOFILE()) return false;
    const std::pair<bool, const char*> archives[] = {
        {_XLEIB, "EIB.DTA"}, {_XLCABLE, "CABLE.DTA"}, {_XLILIB, "ILIB.DTA"}, {_XLV, "V.DTA"}};
    // The nested archives are listed only now because the resets above would have dropped them.
    // One that is not there is left out, since the archive step should only get files that exist.
    for (const auto& [on, name] : archives)
        if (on && tpxIsPlainFile(workFile(name))) listFile(workFile(name));
    return true;
}

// Runs the groups in order and stops at the first that answers FALSE, which DATA2TEMP_DWGS does
// for a missing memo file and DATA2TEMP_KX for a revision table that cannot be opened.
// DATA2TEMP_ALL must come last: it takes what the groups have not listed.
bool TPX::DATA2TEMP(bool allFiles) {
    progress("Exportiere Zeichnungen ...");
    if (!DATA2TEMP_DWGS()) return false;
    progress("Exportiere Stammdaten ...");
    using Group = bool (TPX::*)();
    const Group groups[] = {&TPX::DATA2TEMP_SET, &TPX::DATA2TEMP_CM,    &TPX::DATA2TEMP_VS,   &TPX::DATA2TEMP_GM,
                            &TPX::DATA2TEMP_ADR, &TPX::DATA2TEMP_UVGEN, &TPX::DATA2TEMP_DIAG, &TPX::DATA2TEMP_LV,
                            &TPX::DATA2TEMP_KX,  &TPX::DATA2TEMP_ETC};
    for (Group g : groups) {
        // The tables of this group go along only when subsystem "V" is exported; without it their
        // absence is no error either.
        if (g == &TPX::DATA2TEMP_UVGEN && !_XLV) continue;
        if (!(this->*g)()) return false;
    }
    return !allFiles || DATA2TEMP_ALL();
}

namespace {

// Copies a group whose length the compiler takes from the array. The results are ignored because
// both copy methods answer TRUE in any case; a missing mandatory file is counted and the loop goes
// on with the next one.
template <std::size_t N>
void tpxCopyGroup(TPX& tpx, const TpxFile (&files)[N]) {
    for (const TpxFile& f : files) {
        if (f.settings)
            tpx.COPYINIFILECP2IMP(f.name, !f.optional);
        else
            tpx.COPYFILECP2IMP(f.name, !f.optional);
    }
}

}  // namespace

// Each drawing brings its companions of the same base name: "PLAN1.DWG" takes "PLAN1.TDB" with
// "PLAN1.DBT", and "PLAN1.MAS". A drawing without companions is complete as it is.
bool TPX::DATA2TEMP_DWGS() {
    for (const stdfs::path& dwg : tpxPlainFiles(projectFolder_)) {
        if (!tpxHasExtension(dwg, ".DWG")) continue;
        const std::string file = dwg.filename().string();
        const std::string base = fs::baseNameOf(file);
        COPYFILECP2IMP(file);
        if (fs::fileExists(projectFile(base + ".TDB"))) {
            // An object database is of no use without its memo file.
            if (!fs::fileExists(projectFile(base + ".DBT"))) {
                // Unlike other missing files this one ends the whole export: the FALSE passes
                // through DATA2TEMP to PREPAREZIP.
                reportError(kTpxNotFound, base + ".DBT");
                return false;
            }
            COPYFILECP2IMP(base + ".TDB");
            COPYFILECP2IMP(base + ".DBT");
        }
        // Tested first because COPYFILECP2IMP treats a file as mandatory by default and would
        // count the missing one as an error.
        if (fs::fileExists(projectFile(base + ".MAS"))) COPYFILECP2IMP(base + ".MAS");
    }
    const TpxFile list[] = {{"PLAN_LIS.DBF"}, {"PLAN_LIS.DBT"}, {"DWGMAN.DBF"}, {"DWGMAN.DBT"}, {"DWGMAN.INI", true}};
    tpxCopyGroup(*this, list);
    return true;
}

bool TPX::DATA2TEMP_SET() {
    tpxCopyGroup(*this, kTpxSetFiles);
    return true;
}

bool TPX::DATA2TEMP_CM() {
    tpxCopyGroup(*this, kTpxCmFiles);
    return true;
}

bool TPX::DATA2TEMP_VS() {
    tpxCopyGroup(*this, kTpxVsFiles);
    return true;
}

bool TPX::DATA2TEMP_GM() {
    tpxCopyGroup(*this, kTpxGmFiles);
    return true;
}

bool TPX::DATA2TEMP_ADR() {
    tpxCopyGroup(*this, kTpxAdrFiles);
    return true;
}

bool TPX::DATA2TEMP_UVGEN() {
    tpxCopyGroup(*this, kTpxUvFiles);
    return true;
}

bool TPX::DATA2TEMP_DIAG() {
    tpxCopyGroup(*this, kTpxDiagFiles);
    return true;
}

bool TPX::DATA2TEMP_LV() {
    tpxCopyGroup(*this, kTpxLvFiles);
    // These files have no fixed names, so they are found by extension; a project without them
    // causes no error.
    for (const stdfs::path& f : tpxPlainFiles(projectFolder_))
        if (tpxHasExtension(f, ".TQF")) COPYFILECP2IMP(f.filename().string());
    return true;
}

// The fixed tables are copied first, then "KXREVS.DBF" is read in the project folder to learn
// which revisions exist. Each of its records adds the 14 names of kTpxRevisionFiles, 12 of them
// mandatory: two revisions mean 28 copies tried, and up to 24 errors if their files are missing.
bool TPX::DATA2TEMP_KX() {
    tpxCopyGroup(*this, kTpxKxFiles);
    app::OXDBSERVERPTR revisions;
    if (!app::OOPEN_DBF(projectFile("KXREVS.DBF"), "", true, revisions)) return false;
    for (revisions->goTop(); !revisions->eof(); revisions->skip()) {
        const int revision = static_cast<int>(revisions->getNumber("REVID"));
        for (const TpxFile& f : kTpxRevisionFiles) COPYFILECP2IMP(tender::KXDBNAME(revision, f.name), !f.optional);
    }
    return true;
}

bool TPX::DATA2TEMP_ETC() {
    tpxCopyGroup(*this, kTpxEtcFiles);
    return true;
}

// Adds the remaining plain files of the project folder. They are copied as optional, so one that
// cannot be read is left out without an error.
bool TPX::DATA2TEMP_ALL() {
    for (const stdfs::path& f : tpxPlainFiles(projectFolder_)) {
        const std::string name = f.filename().string();
        // The nested archives already lie in the work folder at this point; copying a project file
        // named "V.DTA" there would overwrite the one just built.
        if (std::any_of(std::begin(kTpxOwnEntries), std::end(kTpxOwnEntries),
                        [&](const char* own) { return fs::equalNoCase(name, own); }))
            continue;
        const std::string target = workFile(name);
        // The list holds work-folder paths, so the comparison uses the target and not the source.
        // Files the groups have copied are not copied a second time.
        if (std::any_of(files_.begin(), files_.end(), [&](const std::string& l) { return fs::equalPaths(l, target); }))
            continue;
        (void)copyIntoWork(f.string(), name, name, false);
    }
    return true;
}

// --- nested archives --------------------------------------------------------

bool TPX::zipNested(const std::string& archive, bool storeFolders, bool recurse, bool fresh) {
    const std::string path = workFile(archive);
    if (fresh) {
        // An archive left from an earlier export would take the new entries beside its old ones.
        std::error_code ec;
        stdfs::remove(path, ec);
    }
    // The list is packed as it stands and is not cleared; a caller that adds a second batch to the
    // same archive must call RESETFILES in between.
    if (common::OXZIP(&zipOwner_, path, files_, storeFolders, recurse)) return true;
    reportError(kTpxNotWritten, archive);
    return false;
}

// Builds "V.DTA" in two passes, since folder names are stored or not for a whole pass: first the
// two tables under bare names into a fresh archive, then the symbol folders with their paths. The
// second pass has `fresh` off, or it would delete the tables just packed.
bool TPX::V2TEMP() {
    progress("Exportiere Subsystem 'Verteiler' ...");
    const std::string db = tpxFolder(&app::OYDEFAULTS::TPXGETV_DB);
    COPYFILEDB2IMP("OXATTS.DBF", true, db, true);
    COPYFILEDB2IMP("OXVDATA.DBF", true, db, true);
    if (!zipNested("V.DTA", false, false, true)) return false;
    // The schematic symbols keep their folders, so that the import puts them
    // back below its own schematic folders.
    RESETFILES();
    for (const auto getter : {&app::OYDEFAULTS::TPXGETV_1P, &app::OYDEFAULTS::TPXGETV_3P})
        listFile(fs::join(tpxFolder(getter), "*.*").string());
    return zipNested("V.DTA", true, true, false);
}

// The table and its memo file are listed where they lie in the master data; no copy is made, and a
// missing one is counted by COPYFILEDB2IMP.
bool TPX::ETS2TEMP() {
    progress("Exportiere Subsystem 'EIB' ...");
    const std::string db = tpxFolder(&app::OYDEFAULTS::TPXGET_EIB);
    COPYFILEDB2IMP("OXETS2.DBF", true, db, true);
    COPYFILEDB2IMP("OXETS2.DBT", true, db, true);
    return zipNested("EIB.DTA", false, false, true);
}

bool TPX::CABLE2TEMP() {
    progress("Exportiere Subsystem 'Kabel' ...");
    COPYFILEDB2IMP("CABLE.DBF", true, tpxFolder(&app::OYDEFAULTS::TPXGET_CABLE), true);
    return zipNested("CABLE.DTA", false, false, true);
}

// Works on the copy in the work folder, never on the master data. For the group table with library
// "002", "001002" and "005" stay while "001003" goes; in the symbol table an OZ starting with
// "002" stays and one starting with "001" goes.
bool TPX::reduceLibraryTable(const std::string& name, bool groupTable) {
    app::OXDBSERVERPTR table;
    if (!app::OOPEN_DBF(workFile(name), "", false, table)) return false;
    bool ok = true;
    // Deleting only marks a record and moves none, so the record numbers stay valid through the
    // loop; they change with pack, which therefore comes after it.
    const std::uint32_t last = table->lastRec();
    for (std::uint32_t r = 1; ok && r <= last; ++r) {
        if (!table->goTo(r) || table->deleted()) continue;
        const std::string oz = table->getString("OZ");
        // The group table keeps every group outside "001" and, below "001",
        // the library's own groups; the symbol table only the library's symbols.
        const std::string below = oz.substr(std::min<std::size_t>(3, oz.size()), 3);
        const bool drop = groupTable ? oz.compare(0, 3, "001") == 0 && below != libraryNumber_
                                     : oz.compare(0, libraryNumber_.size(), libraryNumber_) != 0;
        if (drop) ok = table->deleteRecord() && table->commit();
    }
    // Packing removes the marked records for good and is skipped after a failed deletion; the
    // table is closed in either case.
    ok = ok && table->pack();
    app::CLOSEDB(table.get());
    return ok;
}

bool TPX::ILIB2TEMP() {
    progress("Exportiere Subsystem 'Symbolbibliothek' ...");
    // Must be set before the tables are reduced, as reduceLibraryTable compares with it;
    // WRITEINFOFILE later stores the same number.
    libraryNumber_ = tpxCurrentLibrary();
    const std::string db = tpxFolder(&app::OYDEFAULTS::TPXGETILIB_DB);
    // Copied instead of listed directly because the table is reduced next. Its memo file is copied
    // along before the table is opened.
    for (const char* name : {"OXSL.INI", "OXSLGR.DBF", "OXSLGR.DBT"}) COPYFILEDB2IMP(name, true, db);
    if (!reduceLibraryTable("OXSLGR.DBF", true)) return false;
    for (const char* name : {"OXSL.DBF", "OXSL.DBT"}) COPYFILEDB2IMP(name, true, db);
    if (!reduceLibraryTable("OXSL.DBF", false)) return false;
    const std::string symbols = fs::join(tpxFolder(&app::OYDEFAULTS::TPXGETILIB_ILIB), libraryNumber_).string();
    // The folder is read once and then filtered per extension; a missing folder gives no files and
    // no error.
    const std::vector<stdfs::path> available = tpxPlainFiles(symbols);
    for (const char* ext : kTpxLibraryExtensions)
        for (const stdfs::path& f : available)
            if (tpxHasExtension(f, ext)) (void)copyIntoWork(f.string(), f.filename().string(), "", false);
    progress("Komprimiere Subsystem 'Symbolbibliothek' ...");
    // A library that could not be packed must not pass as carried: the
    // information file would name it and the package would lack it.
    (void)zipNested("ILIB.DTA", false, false, true);
    // Removes the loose copies, which would otherwise lie in the work folder beside the project
    // files. "ILIB.DTA" is not in the list and survives for PREPAREZIP to pick up.
    DELETEFILES();
    return true;
}

// --- information file and package -------------------------------------------

bool TPX::WRITEINFOFILE() {
    const std::string info = workFile(kTpxInfoFile);
    std::error_code ec;
    stdfs::remove(info, ec);  // keys of an old file would keep their places
    const app::OYSETUP* setup = app::appObject();
    const std::pair<const char*, std::string> subsystems[] = {{"V", _XLV ? "1" : "0"},
                                                              {"EIB", _XLEIB ? "1" : "0"},
                                                              {"CABLE", _XLCABLE ? "1" : "0"},
                                                              {"ILIB", _XLILIB ? "1" : "0"}};
    app::OYINIFILE ini(info);
    // The writes are chained, so the first that fails skips all later ones and the single check
    // below covers them together.
    bool ok = ini.PUTDATA("General", "Version", app::OYINIFILE::numberText(formatVersion())) &&
              ini.PUTDATA("Author", "Date", dtoc(Date::today())) && ini.PUTDATA("Author", "By", tpxStationName()) &&
              ini.PUTDATA("Author", "Version", setup ? setup->CBUILDINFO() : std::string());
    for (const auto& [key, value] : subsystems) ok = ok && ini.PUTDATA("SUBSYSTEMS", key, value);
    // The library number is written only when the library is carried; otherwise the key is there
    // with an empty value.
    ok = ok && ini.PUTDATA("Data", "ILIB", _XLILIB ? libraryNumber_ : std::string()) &&
         ini.PUTDATA("Data", "1P", tpxFolder(&app::OYDEFAULTS::TPXGETV_1P)) &&
         ini.PUTDATA("Data", "3P", tpxFolder(&app::OYDEFAULTS::TPXGETV_3P));
    if (!ok) {
        reportError(kTpxNotWritten, kTpxInfoFile);
        return false;
    }
    listFile(info);
    const std::string text = workFile(kTpxCommentFile);
    // Trailing blanks of the comment are dropped. An empty comment still gives a file, so the
    // package has the entry in any case.
    if (!fs::writeFileAtomic(text, common::rtrimSpaces(comment_))) {
        reportError(kTpxNotWritten, kTpxCommentFile);
        return false;
    }
    listFile(text);
    return true;
}

// The log is in the Windows code page, as the log viewer reads it.
bool TPX::writeLog() const {
    return fs::writeFileAtomic(projectFile(kTpxLogFile), cp::fromUtf8(_XCERRMSG, cp::CodePage::CP1252));
}

// Packs the list PREPAREZIP left, with bare entry names. A failure only shows in the result:
// nothing is added to the error text or count here, so the caller has to report it.
bool TPX::ZIP(const std::string& package) {
    progress("Komprimiere TPX-Datei ...");
    // Packed under a name of its own first: an earlier package is replaced
    // only by a complete one.
    const std::string partial = package + ".part";
    std::error_code ec;
    // A partial file left by an interrupted export would otherwise receive the new entries beside
    // its old ones.
    stdfs::remove(partial, ec);
    if (!common::OXZIP(&zipOwner_, partial, files_, false, false)) {
        stdfs::remove(partial, ec);
        return false;
    }
    stdfs::rename(partial, package, ec);
    // When the rename fails the earlier package is still in place, and only the partial file is
    // removed.
    if (ec) {
        stdfs::remove(partial, ec);
        return false;
    }
    return true;
}

// Only the file name counts, without regard to case, so a full path may be passed. The order of
// the joined fields is part of the key: LIB before FNAME, KABEL_ART before KABEL_DIM. Changing it,
// or the width of 4 for ATTCODE, would break lookups against keys built the old way.
std::string tpxRecordKey(const std::string& tableName, const dbf::Table& table) {
    const std::string name = fs::fileNameOf(tableName);
    if (fs::equalNoCase(name, "OXATTS.DBF")) return dbf::strNumber(table.getNumber("ATTCODE"), 4, 0);
    if (fs::equalNoCase(name, "OXVDATA.DBF")) return table.getString("LIB") + table.getString("FNAME");
    if (fs::equalNoCase(name, "OXSL.DBF") || fs::equalNoCase(name, "OXETS2.DBF")) return table.getString("OZ");
    if (fs::equalNoCase(name, "CABLE.DBF")) return table.getString("KABEL_ART") + table.getString("KABEL_DIM");
    return {};
}

}  // namespace tamo::exchange
