/*
 * Packs the tables listed in an INI file by copying each one and putting the copy in its place.
 * The engine's constructor picks the mode, GETDATAFROMINI collects the data sets of that mode, and
 * STARTREORG passes them to REORGDB in order, so the sets must be read before the run. Progress
 * and errors leave the engine as text lines through a callback, which the dialog appends to its
 * report field.
 */
#include "data/reorg.h"

#include "app/tables/oopendbf.h"
#include "app/values/appvalues.h"
#include "app/values/countedread.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "app/values/settingslinks.h"
#include "common/fileutil.h"
#include "common/strings.h"
#include "data/textutil.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace tamo::data {

namespace {

std::string T(const std::string& text) { return app::settingsLinks().translate(text); }

std::string joinPath(const std::string& dir, const std::string& name) {
    if (dir.empty() || dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

// The copy lies beside the table under a name of its own, so a stale copy of
// another table can never be taken for it.
std::string copyBase(const std::string& table) {
    return joinPath(fs::folderOf(table), fs::baseNameOf(table) + "_REORG");
}

// A file that is already absent counts as success, because std::filesystem::remove sets no error
// for it; REORGDB can therefore clear copies without asking whether they exist.
bool removeFile(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove(fs::resolvePath(path), ec);
    return !ec;
}

bool renameOver(const std::string& from, const std::string& to) {
    std::error_code ec;
    std::filesystem::rename(from, fs::resolvePath(to), ec);
    return !ec;
}

}  // namespace

// --- data set ---------------------------------------------------------------

OXDBDATASET::OXDBDATASET(const std::string& iniFile, const std::string& section, const ReorgDirs& dirs) {
    app::OYINIFILE ini(iniFile);
    name_ = ini.GETSTRINGVALUE(section, "NAME");
    dbf_ = ini.GETSTRINGVALUE(section, "DBF");
    dbt_ = ini.GETSTRINGVALUE(section, "DBT");
    dir_ = trimBlanks(ini.GETINTVALUE(section, "PROJECT", 0) == OXDBREORG::KMODEPROJEKTDATEN ? dirs.project
                                                                                             : dirs.master);
    const int k = app::COUNTEDENTRIES(ini, section, "IDX_HOWMANY", [&section](int j) {
        return app::COUNTEDENTRY{section, "IDX_" + std::to_string(j)};
    });
    // IDX_1 lands in indexes_[0]. Blank entries are kept, so positions still match the key
    // numbers, and resolve turns them away later.
    for (int j = 1; j <= k; ++j)
        indexes_.push_back(trimBlanks(ini.GETSTRINGVALUE(section, "IDX_" + std::to_string(j))));
}

// Separators are unified first, so the checks need to know only "/". A letter with a colon catches
// both C:/X.DBF and the drive-relative C:X.DBF. A ".." part is refused even if the path would end
// inside the folder: SUB/../X.DBF yields nullopt, while ..X.DBF passes because the whole part must
// match.
std::optional<std::string> OXDBDATASET::resolve(const std::string& name) const {
    const std::string n = fs::normalizeSeparators(trimBlanks(name));
    if (n.empty() || n.front() == '/') return std::nullopt;
    if (n.size() >= 2 && std::isalpha(static_cast<unsigned char>(n[0])) && n[1] == ':') return std::nullopt;
    for (const auto& part : std::filesystem::path(n))
        if (part == "..") return std::nullopt;
    return joinPath(dir_, n);
}

std::string OXDBDATASET::CTABLE() const { return joinPath(dir_, fs::normalizeSeparators(dbf_)); }
std::string OXDBDATASET::CDBT() const { return joinPath(dir_, fs::normalizeSeparators(dbt_)); }
// Counts from 1: n = 1 reads indexes_[0], and a number outside 1 to IHOWMANYINDIZES() gives an
// empty string.
std::string OXDBDATASET::GETINDEXFILEBYINDEX(int n) const {
    if (n < 1 || n > IHOWMANYINDIZES()) return {};
    return joinPath(dir_, fs::normalizeSeparators(indexes_[static_cast<std::size_t>(n - 1)]));
}

// --- engine -----------------------------------------------------------------

OXDBREORG::OXDBREORG(std::function<void(const std::string&)> report, const std::string& modeText,
                     std::function<void(const std::string&)> caption, ReorgDirs dirs)
    : report_(std::move(report)), dirs_(std::move(dirs)) {
    // Outer blanks and case are ignored, so " projekt " selects project mode. Text other than the
    // two known words leaves the master-data default and sets no caption.
    const std::string m = common::upperAscii(trimBlanks(modeText));
    if (m == "PROJEKT") {
        mode_ = KMODEPROJEKTDATEN;
        if (caption) caption(T("Projektdatenbanken reorganisieren"));
    } else if (m == "STAMM") {
        mode_ = KMODESTAMMDATEN;
        if (caption) caption(T("Stammdatenbanken reorganisieren"));
    }
}

// Folders passed in win; empty ones are filled at the time of the call, not at construction.
// Without a settings object the master folder stays empty, and joinPath then yields the bare name
// CFGMAN.INI.
ReorgDirs OXDBREORG::dirs() const {
    ReorgDirs d = dirs_;
    if (d.master.empty())
        if (const app::OYSETUP* s = app::appObject()) d.master = s->CSOFT2();
    if (d.project.empty()) d.project = app::currentProjectDirectory();
    return d;
}

bool OXDBREORG::GETDATAFROMINI() {
    const ReorgDirs d = dirs();
    const std::string ini = joinPath(d.master, "CFGMAN.INI");
    app::OYINIFILE cfg(ini);
    const int n = app::COUNTEDENTRIES(cfg, "DATASETS", "HOWMANY", [](int i) {
        return app::COUNTEDENTRY{"DATASET" + std::to_string(i), {}};
    });
    for (int i = 1; i <= n; ++i) {
        const std::string section = "DATASET" + std::to_string(i);
        // A set is taken only if its PROJECT number equals the mode, so a 2 is picked up by
        // neither. Sets are appended, hence a second call would list and reorganise them twice.
        if (cfg.GETINTVALUE(section, "PROJECT", 0) == mode_) sets_.emplace_back(ini, section, d);
    }
    return true;
}

bool OXDBREORG::STARTREORG() {
    for (const auto& set : sets_) {
        // The result is not used: a set that fails has already reported it, and the run goes on
        // with the next one.
        REORGDB(set);
        if (afterEach_) afterEach_();
    }
    return true;
}

void OXDBREORG::ADDLIST(const std::string& text) {
    if (report_) report_(text);
}

bool OXDBREORG::REORGDB(const OXDBDATASET& set) {
    const auto table = set.resolve(set.tableName());
    // A table that does not exist is no error here and leaves no line in the report.
    if (table && !fs::fileExists(*table)) return true;
    ADDLIST(T("Reorganisiere") + " " + set.CNAME());
    const std::string shown = table ? *table : set.CTABLE();
    const auto cannotOpen = [&] {
        ADDLIST(T("Fehler: Tabelle") + " " + shown + " " + T("kann nicht geöffnet werden"));
        return false;
    };
    if (!table) return cannotOpen();

    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(*table, "", false, db, true) || !db) return cannotOpen();

    // Stale copies of an earlier run must not be taken for this one.
    const std::string base = copyBase(*table);
    const std::string copyDbf = base + ".DBF", copyDbt = base + ".DBT";
    removeFile(copyDbf);
    removeFile(copyDbt);
    // Type M marks a memo field. Only with one must the copy have brought a DBT file along;
    // otherwise its absence is normal.
    const bool hasMemo = [&] {
        for (int p = 1; p <= db->fieldCount(); ++p)
            if (db->field(p).type == 'M') return true;
        return false;
    }();
    const bool copied = db->copyTo(copyDbf);
    db->close();
    db.reset();

    const auto failed = [&] {
        removeFile(copyDbf);
        removeFile(copyDbt);
        ADDLIST(T("Fehler: Tabelle") + " " + shown + " " + T("kann nicht reorganisiert werden"));
        return false;
    };
    if (!copied || !fs::fileExists(copyDbf) || (hasMemo && !fs::fileExists(copyDbt))) return failed();

    // The live files are replaced only by a finished copy.
    if (hasMemo) {
        // Without a configured memo name the table's own is used, so PV.DBF pairs with PV.DBT. A
        // configured name that resolve refuses ends in failed() before a live file has been
        // touched.
        const auto memo = trimBlanks(set.memoName()).empty()
                              ? std::optional<std::string>(fs::withExtension(*table, ".DBT"))
                              : set.resolve(set.memoName());
        if (!memo || !renameOver(copyDbt, *memo)) return failed();
    }
    if (!renameOver(copyDbf, *table)) return failed();
    removeFile(copyDbt);

    // Empty entries and names outside the folder delete nothing.
    for (const auto& idx : set.indexNames())
        if (auto p = set.resolve(idx); p && fs::fileExists(*p)) common::DELETE_IF_EXIST(*p);
    ADDLIST(set.CNAME() + " " + T("reorganisiert."));
    ADDLIST("");
    return true;
}

// --- dialog -------------------------------------------------------------------

DBREORGDIALOG::DBREORGDIALOG(QWidget* owner, bool calledByCad, const std::string& modeText, ReorgDirs dirs)
    : _OXBASEDIALOG(owner, "DBREORGWIN", calledByCad) {
    setClassName("DBREORGDIALOG");
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    // The caption callback runs inside the engine's constructor, when reorg_ is still null, so it
    // must not reach for the engine.
    reorg_ = std::make_unique<OXDBREORG>(
        [this](const std::string& line) {
            if (auto* c = control("MEREPORTS")) c->setCaption(c->caption() + line + "\r\n");
        },
        modeText,
        [this](const std::string& caption) {
            setCaption(caption);
            setOwnCaption(true);
        },
        std::move(dirs));
    // The sets are read once here; each press of PBOK works through this same list, so later edits
    // of the INI file need a new dialog.
    reorg_->GETDATAFROMINI();
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

void DBREORGDIALOG::PBOK() {
    if (auto* c = control("MEREPORTS")) c->setCaption("");
    reorg_->ADDLIST(app::settingsLinks().translate("<< Starte Reorganisation >>"));
    reorg_->ADDLIST("");
    reorg_->STARTREORG();
    reorg_->ADDLIST("");
    reorg_->ADDLIST(app::settingsLinks().translate("<< Reorganisation abgeschlossen >>"));
}

std::string DBREORGDIALOG::reportText() const {
    auto* c = control("MEREPORTS");
    return c ? c->caption() : std::string();
}

}  // namespace tamo::data
