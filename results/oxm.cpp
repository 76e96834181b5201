#include "results/oxm.h"

#include <algorithm>
#include <any>
#include <cerrno>
#include <filesystem>

#include "app/storage/tableset.h"
#include "app/text/translator.h"
#include "app/ui/oxlv.h"
#include "app/values/appvalues.h"
#include "app/values/countedread.h"
#include "app/values/oydefaults.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "common/error.h"
#include "common/fileutil.h"
#include "common/findfile.h"
#include "common/strings.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/profile/profile.h"

namespace tamo::results {

namespace {

constexpr int kOxmCharWidth = 6;

struct OxmColumn {
    const char* name;
    const char* caption;
    int chars;
    bool right = false;
};

void addOxmColumns(gui::ListView& lv, std::initializer_list<OxmColumn> cols) {
    for (const auto& c : cols) app::addListColumn(lv, {c.name, c.caption, c.chars * kOxmCharWidth, c.right ? 1 : 0});
    // No icons: the empty list of 1 x 16 only sets the row height.
    gui::setIconRowHeight(lv);
}

// Makes the item current alone; nothing beyond the last item.
void oxmMakeCurrent(gui::ListView& lv, int no) {
    lv.deselectAll();
    if (no < 1 || no > lv.itemCount()) return;
    lv.setCurrentItemNo(no);
    lv.setFocusedItem(no);
    lv.ensureVisible(no);
}

template <class R, class F>
bool oxmRowsToView(gui::ListView& lv, const std::vector<std::shared_ptr<R>>& records, F cells) {
    lv.deleteAll();
    for (const auto& r : records) {
        gui::ListViewItem item;
        item.value = r;
        cells(*r, item.texts);
        lv.addItem(item);
    }
    oxmMakeCurrent(lv, 1);
    return true;
}

// A listed file counts when it lies in the project folder once letter case,
// "." and "..", and links are resolved: a list file names the project's own
// drawings and quantity files, never a file elsewhere (another project whose
// folder name starts like this one's, a link leading out). Only a whole path
// names a file; a relative name, a drive letter or a NUL names none.
bool oxmInsideProjectFolder(const std::string& path, const std::string& project) {
    if (project.empty() || path.empty() || path.find('\0') != std::string::npos) return false;
    const std::string normal = fs::normalizeSeparators(path);
    if (normal.front() != '/') return false;
    return fs::insideFolder(normal, fs::normalizeSeparators(project));
}

// A list file names the project's files relative to the project folder, so a
// project moved, copied or restored elsewhere keeps its list; one outside it
// (which the list never takes) keeps its whole path.
std::string oxmEntryOf(const std::string& path, const std::string& project) {
    const std::string folder = fs::normalizeSeparators(project) + "/";
    const std::string normal = fs::normalizeSeparators(path);
    if (!project.empty() && normal.size() > folder.size() && normal.compare(0, folder.size(), folder) == 0)
        return normal.substr(folder.size());
    return path;
}

// An entry read back: a relative one lies in the project folder; a whole
// path, a drive letter or an empty entry stays as it is.
std::string oxmPathOf(const std::string& entry, const std::string& project) {
    const std::string normal = fs::normalizeSeparators(entry);
    if (normal.empty() || normal.front() == '/' || project.empty()) return entry;
    if (normal.size() > 1 && normal[1] == ':') return entry;
    return fs::normalizeSeparators(project) + "/" + normal;
}

}  // namespace

OXM::OXM() = default;

// ---- drawing list

bool OXM::SETUPDWGLV(gui::ListView& lv) {
    addOxmColumns(lv, {{"DWG_LOGICAL", "Plan-Nr.", 8}, {"DWG_PHYSICAL", "Datei-Name", 60}});
    return true;
}

bool OXM::DWGS2LV(gui::ListView& lv, int itemNo) {
    lv.deleteAll();
    for (const auto& d : _XODWGS.ADWGS()) {
        gui::ListViewItem item;
        item.values["DWG_LOGICAL"] = d;
        item.texts["DWG_LOGICAL"] = d->_XCLOGICALNAME;
        item.texts["DWG_PHYSICAL"] = d->_XCMATFILE;
        lv.addItem(item);
    }
    oxmMakeCurrent(lv, itemNo);
    return true;
}

bool OXM::FILES2DWGS(std::vector<std::string>& files) {
    // Byte order keeps the paths of one folder together, so its drawing list
    // is opened once.
    std::sort(files.begin(), files.end());
    // A copy: every path is held against the project the list began with.
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
    const std::string project = app::currentProjectDirectory();
    app::OXDBSERVERPTR list;
    std::string listPath;
    bool ok = true;
    for (const std::string& path : files) {
        if (!oxmInsideProjectFolder(path, project)) continue;
        std::string drive, dir, name, ext;
        common::OXSPLITPATH(path, drive, dir, name, ext);
        if (common::upperAscii(ext) == ".TQF") {
            auto d = std::make_shared<drawings::OXDWG>();
            d->_XCMATFILE = path;
            d->_XCID = "TQF";
            d->_XCLOGICALNAME = "TQF-Datei";
            _XODWGS.ADDDWG(d);
            continue;
        }
        const std::string wanted = drive + dir + "PLAN_LIS.DBF";
        if (wanted != listPath || !list) {
            app::CLOSEDB(list.get());
            list.reset();
            listPath = wanted;
            if (!app::OOPEN_DBF(wanted, "", true, list)) {
                ok = false;
                break;
            }
        }
        auto d = std::make_shared<drawings::OXDWG>(list.get(), nullptr, name, true);
        if (d->_XSIRC == -1) continue;
        // The list shows the file as it is on disk, where the drawing list
        // spells its name in another case (one look per chosen file).
        if (fs::equalPaths(d->_XCMATFILE, path)) {
            std::error_code ec;
            const std::string onDisk = fs::resolvePath(path).string();
            if (onDisk != d->_XCMATFILE && std::filesystem::is_regular_file(onDisk, ec)) d->_XCMATFILE = onDisk;
        }
        if (_XODWGS.SEEKDWG(*d)) continue;
        _XODWGS.ADDDWG(d);
    }
    app::CLOSEDB(list.get());
    return ok;
}

bool OXM::WRITEOXMFILE(const std::string& path) {
    // A fresh file, whole or not at all: no key of a longer earlier list
    // survives, and a write that fails (a full disk) leaves the old list.
    const std::string file = app::OYINIFILE(path).CFILE();
    const auto& dwgs = _XODWGS.ADWGS();
    const std::string& project = app::currentProjectDirectory();
    std::string text = "[Drawings]\r\nHowMany=" + std::to_string(dwgs.size()) + "\r\n";
    for (std::size_t i = 0; i < dwgs.size(); ++i)
        text += "File" + std::to_string(i + 1) + "=" + oxmEntryOf(dwgs[i]->_XCMATFILE, project) + "\r\n";
    if (!fs::writeFileAtomic(file, profile::textToDisk(text), false)) return false;
    profile::clearCache();
    return true;
}

bool OXM::LOADOXMFILE(const std::string& path) {
    app::OYINIFILE ini(path);
    // Without a count the list's own length is taken; a count the file
    // states is checked against the entries it holds.
    int n = ini.GETINTVALUE("Drawings", "HowMany", _XODWGS.IHOWMANY());
    if (!ini._XLNOSUCHENTRY) {
        n = app::COUNTEDENTRIES(ini.CFILE(), n, [](int i) {
            return app::COUNTEDENTRY{"Drawings", "File" + std::to_string(i)};
        });
    }
    std::vector<std::string> files;
    const std::string& project = app::currentProjectDirectory();
    for (int i = 1; i <= n; ++i)
        files.push_back(oxmPathOf(ini.GETSTRINGVALUE("Drawings", "File" + std::to_string(i), ""), project));
    _XODWGS = drawings::OXDWGS();
    FILES2DWGS(files);
    return true;
}

drawings::OXDWGPTR drawingOfItem(const gui::ListView& lv, int itemNo) {
    if (const gui::ListViewItem* it = lv.itemRef(itemNo))
        if (const std::any* v = it->columnValue("DWG_LOGICAL"))
            if (auto p = std::any_cast<drawings::OXDWGPTR>(v)) return *p;
    return nullptr;
}

// ---- incompleteness lists

bool OXM::SETUPKABZLERRLV(gui::ListView& lv) {
    addOxmColumns(lv, {{"KABZL_KNR", "Kabel/Linie", 15}, {"KABZL_DWG", "DWG", 15}, {"KABZL_ERR", "Hinweis", 40, true}});
    return true;
}

bool OXM::KABZLERR2LV(gui::ListView& lv) {
    return oxmRowsToView(lv, _XAKABZLERRORS, [](const OXMKABZLERROR& r, auto& t) {
        t["KABZL_KNR"] = r._XCKNR;
        t["KABZL_DWG"] = r._XCDWG;
        t["KABZL_ERR"] = r._XCERR;
    });
}

bool OXM::SETUPKABELERRLV(gui::ListView& lv) {
    addOxmColumns(lv, {{"KABEL_ART", "Kabel", 9},
                       {"KABEL_DIM", "Dimension", 8},
                       {"KABEL_VA", "Verlegeart", 18},
                       {"KABEL_OZ", "OZ", 10, true},
                       {"KABEL_ERR", "Hinweis", 25, true}});
    return true;
}

bool OXM::KABELERR2LV(gui::ListView& lv) {
    return oxmRowsToView(lv, _XAKABELERRORS, [](const OXMKABELERROR& r, auto& t) {
        t["KABEL_ART"] = r._XCKABELART;
        t["KABEL_DIM"] = r._XCKABELDIM;
        t["KABEL_VA"] = r._XCVA;
        t["KABEL_OZ"] = r._XCOZ;
        t["KABEL_ERR"] = r._XCERR;
    });
}

bool OXM::SETUPEIBERRLV(gui::ListView& lv) {
    addOxmColumns(lv, {{"EIB_SYM", "Symbol", 20},
                       {"EIB_ADR", "Adresse", 10},
                       {"EIB_SPEC", "EIB-Spezifikation", 25},
                       {"EIB_ORT", "Einbauort", 25}});
    return true;
}

bool OXM::EIBERR2LV(gui::ListView& lv) {
    return oxmRowsToView(lv, _XAEIBERRORS, [](const OXMEIBERROR& r, auto& t) {
        t["EIB_SYM"] = r._XCSYM;
        t["EIB_ADR"] = r._XCADR;
        t["EIB_SPEC"] = r._XCEIBSPEC;
        t["EIB_ORT"] = r._XCORT;
    });
}

bool OXM::SETUPVERTERRLV(gui::ListView& lv) {
    addOxmColumns(lv, {{"VERT_DESCR", "Material", 20},
                       {"VERT_TYPE", "Ausführung", 14},
                       {"VERT_OZ", "OZ", 10, true},
                       {"VERT_ERR", "Hinweis", 25, true}});
    return true;
}

bool OXM::VERTERR2LV(gui::ListView& lv) {
    return oxmRowsToView(lv, _XAVERTERRORS, [](const OXMVERTERROR& r, auto& t) {
        t["VERT_DESCR"] = r._XCDESCR;
        t["VERT_TYPE"] = r._XCTYPE;
        t["VERT_OZ"] = r._XCOZ;
        t["VERT_ERR"] = r._XCERR;
    });
}

bool OXM::SETUPVSERRLV(gui::ListView& lv) {
    addOxmColumns(lv, {{"VS_DESCR", "Material", 20},
                       {"VS_TYPE", "Ausführung", 14},
                       {"VS_OZ", "OZ", 10, true},
                       {"VS_ERR", "Hinweis", 25, true}});
    return true;
}

bool OXM::VSERR2LV(gui::ListView& lv) {
    return oxmRowsToView(lv, _XAVSERRORS, [](const OXMVSERROR& r, auto& t) {
        t["VS_DESCR"] = r._XCDESCR;
        t["VS_TYPE"] = r._XCTYPE;
        t["VS_OZ"] = r._XCOZ;
        t["VS_ERR"] = r._XCERR;
    });
}

// ---- intermediate tables

namespace {

app::OYDEFAULTS* stepSettings() {
    app::OYSETUP* setup = app::appObject();
    if (!setup || !setup->_XODEFAULTS) return nullptr;
    // Only a store kept in the project folder belongs to its units.
    const std::filesystem::path file(setup->_XODEFAULTS->defaultsFile());
    return fs::equalPaths(file.parent_path().string(), app::currentProjectDirectory()) ? setup->_XODEFAULTS.get()
                                                                                       : nullptr;
}

}  // namespace

std::string STEPSETTINGSFILE() {
    const app::OYDEFAULTS* store = stepSettings();
    return store ? fs::fileNameOf(store->defaultsFile()) : std::string();
}

bool WRITESTEPSETTINGS() {
    app::OYDEFAULTS* store = stepSettings();
    if (!store || store->MAKEPERSISTENT()) return true;
    if (!fs::lastWriteFailure()) fs::noteWriteFailure(store->defaultsFile(), errno);
    return false;
}

bool RUNEVALUATIONUNIT(std::string& notSaved, const std::vector<std::string>& filesIn,
                       const std::vector<dbf::Table*>& shared, const std::function<bool()>& body) {
    fs::clearWriteFailure();
    const std::string& folder = app::currentProjectDirectory();
    std::vector<std::string> files = filesIn;
    const std::string settings = STEPSETTINGSFILE();
    if (!settings.empty()) files.push_back(settings);
    const auto named = [&] {
        if (!notSaved.empty()) return;
        if (const auto failure = fs::lastWriteFailure(); failure && !failure->file.empty())
            notSaved = failure->file;
        else if (!files.empty())
            notSaved = fs::join(folder, files.front()).string();
    };
    app::TableSetChange unit;
    if (!unit.begin(folder, files, {}, shared)) {
        named();
        return false;
    }
    bool done = false;
    try {
        done = body() && WRITESTEPSETTINGS();
    } catch (const tamo::Error&) {
        // A write the disk refused deep inside a list's writer (a memo that
        // cannot grow) is the unit's failed write, said with its file and
        // reason; any other error goes on to the error handler.
        if (!fs::lastWriteFailure()) throw;
    }
    if (done && !unit.commit()) {
        done = false;
        named();
    }
    if (!done) {
        unit.rollback();
        // Only a failed write is said here; the body said its other reasons.
        if (notSaved.empty() && fs::lastWriteFailure()) named();
    }
    return done;
}

bool RECREATEINTERMEDIATEDBF(const std::string& table, const dbf::Structure& fields,
                             const std::vector<std::string>& indexFiles, app::OXDBSERVERPTR& out) {
    out.reset();
    if (common::FINDFILE(table)) {
        // Held exclusively while its files go, so no reader loses it unseen.
        app::OXDBSERVERPTR old;
        if (!app::OOPEN_DBF(table, "", false, old)) return false;
        const std::string base = common::FILENAMEWITHOUTEXTENSION(table);
        for (const char* memo : {".DBT", ".FPT", ".dbt", ".fpt"}) common::DELETE_IF_EXIST(base + memo);
        for (const auto& ix : indexFiles) common::DELETE_IF_EXIST(ix);
        common::DELETE_IF_EXIST(table);
        app::CLOSEDB(old.get());
    } else {
        for (const auto& ix : indexFiles) common::DELETE_IF_EXIST(ix);
    }
    // Marked as an OEM-character-set table.
    const bool ansi = dbf::ansi();
    dbf::setAnsi(false);
    dbf::Table t;
    const bool created = t.create(fs::resolvePath(fs::normalizeSeparators(table)).string(), fields);
    t.close();
    dbf::setAnsi(ansi);
    if (!created) return false;
    return app::OOPEN_DBF(table, "", false, out);
}

}  // namespace tamo::results
