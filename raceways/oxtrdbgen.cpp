#include "raceways/oxtrdbgen.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>
#include "app/tables/oopendbf.h"
#include "app/tables/tablerebuild.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "app/values/settingslinks.h"
#include "common/fileutil.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "data/dbstruct.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"

namespace tamo::raceways {

namespace {

namespace stdfs = std::filesystem;

std::string dbgenJoin(const std::string& folder, const std::string& name) {
    return fs::join(fs::resolvePath(folder), name).string();
}

// The path with ".DBT" in place of its extension.
std::string dbgenMemoPath(const std::string& table) { return common::FILENAMEWITHOUTEXTENSION(table) + ".DBT"; }

// A cache file replaced through a temporary name, so a reader never finds
// half a file under the real name. A missing source is skipped.
bool dbgenCopyReplacing(const std::string& source, const std::string& target) {
    if (!common::FINDFILE(source)) return false;
    const std::string part = target + ".part";
    if (!common::COPYFILE32(source, part, false)) return false;
    std::error_code ec;
    stdfs::rename(fs::resolvePath(part), fs::resolvePath(target), ec);
    if (ec) {
        common::DELETE_IF_EXIST(part);
        return false;
    }
    return true;
}

std::string dbgenTwoDecimals(double value) {
    const double r = num::roundHalfAway(value, 2);
    return fmt::format("{:.2f}", r == 0.0 ? 0.0 : r);
}

// Millimetres to thousandths of a foot; widths near the usual sizes snapped.
double dbgenToFeet(double mm, bool snap) {
    const double v = mm * (1.0 / 304.8) * 1000.0;
    if (snap)
        for (double w : {750.0, 1000.0, 2000.0})
            if (std::fabs(v - w) < 2.0) return w;
    return v;
}

}  // namespace

// ---- creation -----------------------------------------------------------------------------

RwEngineFolders RwEngineFolders::fromProgram() {
    RwEngineFolders f;
    f.temp = fs::exchangeFolder().string();
    f.project = app::noProjectOpen() ? std::string() : app::currentProjectDirectory();
    if (const app::OYSETUP* setup = app::appObject()) {
        f.masterData = setup->CSOFT2();
        f.us = setup->_XLUS;
    }
    if (const app::OXDSETUP* ws = app::workspaceSetup()) f.cableSupport = ws->_XCMVLT_MWS_CSS;
    return f;
}

OXTRDBGEN::OXTRDBGEN() : folders_(RwEngineFolders::fromProgram()) { INIT(); }
OXTRDBGEN::OXTRDBGEN(RwEngineFolders folders) : folders_(std::move(folders)) { INIT(); }
OXTRDBGEN::~OXTRDBGEN() { DESTROY(); }

void OXTRDBGEN::INIT() {
    if (!folders_.us) _XFSCALEFACTOR = 0.001;
    SETDBNAME();
    CHECKDBS();
    OPENDBS();
    if (_XSIRC == -1) {
        CLOSEDBS();
        return;
    }
    if (!folders_.project.empty()) {
        const std::string project = dbgenJoin(folders_.project, "CSSGEN.INI");
        // An existing project copy is the project's own; never replaced.
        if (!common::FINDFILE(project) && !folders_.masterData.empty())
            common::COPYFILE32(dbgenJoin(folders_.masterData, "CSSGEN.INI"), project, true);
        _XOINIFILE = std::make_shared<app::OYINIFILE>(project);
    }
    _XORULES = std::make_unique<OXTRDBGENRULES>(_XOINIFILE);
    SETFACTORINCH();
    _XOPREFERENCES = std::make_unique<OXTRPREFERENCES>(folders_.masterData);
}

bool OXTRDBGEN::SETDBNAME() {
    const std::string master = folders_.masterData;
    const std::string masterIni = master.empty() ? std::string() : dbgenJoin(master, "RACEWAY.INI");
    const std::string masterTable = master.empty() ? std::string("RACEWAY.DBF") : dbgenJoin(master, "RACEWAY.DBF");
    if (masterIni.empty()) {
        _XCDBDEVICES = masterTable;
        return true;
    }
    app::OYINIFILE ini(masterIni);
    if (!ini.GETBOOLVALUE("Settings", "LocalCache", false)) {
        _XCDBDEVICES = masterTable;
        return true;
    }
    // The cache is private to this user: a configured folder that does not
    // exist here (another installation's drive path) counts as missing, and
    // nothing is written back into the shared master file.
    const std::string configured = fs::normalizeSeparators(ini.GETSTRINGVALUE("Settings", "LocalCacheFolder"));
    std::error_code ec;
    std::string folder;
    if (!configured.empty() && stdfs::is_directory(fs::resolvePath(configured), ec))
        folder = fs::resolvePath(configured).string();
    else
        folder = fs::exchangeFolder().string();
    _XCDBDEVICES = dbgenJoin(folder, "RACEWAY.DBF");
    const std::string cacheIni = dbgenJoin(folder, "RACEWAY.INI");

    const double masterVersion = ini.GETFLOATVALUE("Settings", "LocalCacheVersion", 0);
    double cacheVersion = 0;
    if (common::FINDFILE(cacheIni)) {
        app::OYINIFILE cache(cacheIni);
        cacheVersion = cache.GETFLOATVALUE("Settings", "LocalCacheVersion", 0);
    }
    if (common::FINDFILE(_XCDBDEVICES) && !(masterVersion > cacheVersion)) return true;

    // The INI carries the version, so it goes last: a refresh cut short
    // leaves the old version behind and the next engine refreshes again.
    dbgenCopyReplacing(masterTable, _XCDBDEVICES);
    dbgenCopyReplacing(dbgenMemoPath(masterTable), dbgenMemoPath(_XCDBDEVICES));
    if (!folders_.cableSupport.empty())
        dbgenCopyReplacing(dbgenJoin(folders_.cableSupport, "VLTCELLS.CEL"), dbgenJoin(folder, "VLTCELLS.CEL"));
    for (int order = 1; order <= 3; ++order) common::DELETE_IF_EXIST(INDEXFILE(_XCDBDEVICES, order));
    dbgenCopyReplacing(masterIni, cacheIni);
    return true;
}

OXTRDBGEN& OXTRDBGEN::CHECKDBS() {
    if (folders_.masterData.empty() || common::FINDFILE(_XCDBDEVICES)) return *this;
    // The full field list the device search reads (and TYPE, which the
    // device database generator writes), so a created table opens with its
    // three indexes.
    const dbf::Structure fields = {
        {"OZ", 'C', 20, 0},        {"DESCR", 'C', 50, 0},    {"DRAWING", 'M', 10, 0},    {"CONNECTS", 'N', 2, 0},
        {"STRUCTURE", 'M', 10, 0}, {"METRICS", 'M', 10, 0},  {"DRAWING_2D", 'M', 10, 0}, {"DEV_GROUP", 'N', 2, 0},
        {"PROPS", 'M', 10, 0},     {"IDSTRING", 'C', 40, 0}, {"ILINES", 'M', 10, 0},     {"PROD_CODE", 'C', 40, 0},
        {"UNIT", 'C', 10, 0},      {"QUANT", 'N', 12, 3},    {"ATTRIBS", 'M', 10, 0},    {"TYPE", 'C', 40, 0},
    };
    const bool ansi = dbf::ansi();
    dbf::setAnsi(false);
    try {
        data::CREATEDBF(_XCDBDEVICES, fields);
    } catch (...) {
        dbf::setAnsi(ansi);
        throw;
    }
    dbf::setAnsi(ansi);
    return *this;
}

std::string OXTRDBGEN::INDEXFILE(const std::string& table, int order) {
    return common::FILENAMEWITHOUTEXTENSION(common::trimSpaces(table)) + ".IX" + std::to_string(order);
}

std::vector<IndexSpecPair> OXTRDBGEN::indexSpecs() const {
    return {{INDEXFILE(_XCDBDEVICES, 1), "OZ + str(DEV_GROUP,2) + str(CONNECTS,2)"},
            {INDEXFILE(_XCDBDEVICES, 2), "str(CONNECTS,2)"},
            {INDEXFILE(_XCDBDEVICES, 3), "substr(OZ,1,8) + IDSTRING"}};
}

bool OXTRDBGEN::OPENDBS() {
    app::OXDBSERVERPTR db;
    // No master-data folder (no application): nothing to open, and no table
    // is created in the working directory.
    if (folders_.masterData.empty()) {
        _XSIRC = -1;
        return false;
    }
    if (!app::OPENDBSHARED(_XCDBDEVICES, indexSpecs(), false, db)) {
        _XSIRC = -1;
        return false;
    }
    db->setOrder(KDEVICEORDEROZ);
    _XODBDEVICES = std::move(db);
    deviceFieldsOf_ = nullptr;
    deviceGroups_.clear();
    return true;
}

OXTRDBGEN& OXTRDBGEN::CLOSEDBS() {
    if (_XODBDEVICES) {
        app::CLOSEDB(_XODBDEVICES.get());
        _XODBDEVICES.reset();
    }
    deviceFieldsOf_ = nullptr;
    deviceGroups_.clear();
    return *this;
}

void OXTRDBGEN::DESTROY() { CLOSEDBS(); }

bool OXTRDBGEN::rebuildIndexes(app::OXDBSERVER& table) {
    for (const auto& [file, key] : indexSpecs()) {
        if (table.createIndex(file, key)) continue;
        // An index of the old keys would miss the renumbered records: none
        // is kept, the next opening builds them.
        (void)app::FILENOTCREATED(app::OYPARENTWINDOW(), file);
        std::error_code ec;
        for (const auto& index : indexSpecs()) std::filesystem::remove(index.first, ec);
        return false;
    }
    return true;
}

bool OXTRDBGEN::OPENDBEXCLUSIVE() {
    CLOSEDBS();
    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(_XCDBDEVICES, "", false, db)) {
        _XSIRC = -1;
        return false;
    }
    _XODBDEVICES = std::move(db);
    deviceFieldsOf_ = nullptr;
    const bool numbered = BUILDOZS();
    // The keys changed with the indexes closed: the index files are built
    // anew, or seeks would miss the renumbered records.
    const bool indexed = rebuildIndexes(*_XODBDEVICES);
    CLOSEDBS();
    const bool reopened = OPENDBS();
    return reopened && numbered && indexed;
}

std::string OXTRDBGEN::GETDRAWINGNAME(app::OXDBSERVER& record) const {
    const char* field = _XL2D ? "DRAWING_2D" : "DRAWING";
    if (record.fieldPos(field) == 0) return {};
    const int pos = record.fieldPos(field);
    const std::string text = record.field(pos).type == 'M' ? record.getMemo(pos) : record.getString(pos);
    return common::trimSpaces(text);
}

OXTRDBGEN& OXTRDBGEN::REFRESHPREFERENCES() {
    if (_XOPREFERENCES) _XOPREFERENCES->GETDATA();
    return *this;
}

// ---- runs ---------------------------------------------------------------------------------

// The device table's records and the generator's rules read once for one
// run, and let go after it: the next run reads them as they are then.
class OXTRDBGEN::HeldDeviceGroups {
public:
    explicit HeldDeviceGroups(OXTRDBGEN& engine) : engine_(engine) {
        engine_.deviceGroups_.clear();
        engine_.holdDeviceGroups_ = true;
        if (engine_._XORULES) engine_._XORULES->holdValues(true);
    }
    ~HeldDeviceGroups() {
        engine_.holdDeviceGroups_ = false;
        engine_.deviceGroups_.clear();
        if (engine_._XORULES) engine_._XORULES->holdValues(false);
    }
    HeldDeviceGroups(const HeldDeviceGroups&) = delete;
    HeldDeviceGroups& operator=(const HeldDeviceGroups&) = delete;

private:
    OXTRDBGEN& engine_;
};

bool OXTRDBGEN::GENDATA() {
    _XARESULT.clear();
    _XARESULTDATA.clear();
    // Without a device table there is nothing to search: an empty result,
    // and an empty file, so the CAD side builds nothing of an earlier run.
    if (_XSIRC == -1) {
        CREATESCRIPT_III();
        return false;
    }
    // A damaged graph (its message shown): nothing of it is built, and the
    // CAD side gets an empty answer.
    if (!IMPORTCADDATA()) {
        CREATESCRIPT_III();
        return false;
    }
    const HeldDeviceGroups held(*this);
    // Once per import: a second OFFSET would move the points again.
    OFFSET();
    BUILDJOINS();
    // A part a node and at least one a run: the lists grow once, not by
    // copying themselves over and over.
    const std::size_t expected = _XANODEROWS.size() + _XAEDGEROWS.size();
    _XARESULT.reserve(expected);
    _XARESULTDATA.reserve(expected);
    // The node passes: the count is read again before each node, since the
    // steps may remove nodes.
    for (int i = 1; i <= INODES(); ++i) {
        OXTRNODE node;
        if (!GETNODEDATABYINDEX(i, node)) continue;
        searchNodeDevice(node);
    }
    _XAEDGESPROCESSED.clear();
    for (int i = 1; i <= INODES(); ++i) {
        OXTRNODE node;
        if (!GETNODEDATABYINDEX(i, node)) continue;
        BUILDTRAYS(node);
    }
    GETEXTENDEDDATA();
    if (_XOINIFILE && _XOINIFILE->GETBOOLVALUE("SETTINGS", "DEBUG", false)) CREATESCRIPT_II();
    return CREATESCRIPT_III();
}

// The device pass of a node: its fitting, or hinges where the slope changes
// and nothing fits.
void OXTRDBGEN::searchNodeDevice(OXTRNODE& node) {
    const std::size_t mark = _XARESULT.size();
    SEARCHDEVICESINDB(node);
    if (DRAWHINGES(node) && node._XLHASSLOPE && node.IHOWMANYEDGES() == 2 && node._XODEVICE->UNKNOWN()) {
        hingeSearchFrom_ = mark;
        INSERTHINGES(node);
        hingeSearchFrom_ = 0;
    }
}

bool OXTRDBGEN::GENFITTINGDATA(const RWFITTING& fitting) {
    _XARESULT.clear();
    _XARESULTDATA.clear();
    if (_XSIRC == -1) return false;
    if (!IMPORTCADDATA()) return false;
    const HeldDeviceGroups held(*this);
    for (int i = 1; i <= INODES(); ++i) {
        OXTRNODE node;
        node._XFROTATION = fitting._XFANGLE;
        if (!GETNODEDATABYINDEX(i, node)) continue;
        searchNodeDevice(node);
    }
    return true;
}

bool OXTRDBGEN::CONVERT2FEET() {
    // The pass rewrites the shared table: it holds it exclusively meanwhile,
    // and the converted table takes the old one's place only when complete,
    // so that a failed pass leaves no record converted (a second pass would
    // convert those twice). Record numbers and keys stay: the indexes hold.
    CLOSEDBS();
    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(_XCDBDEVICES, "", false, db)) {
        OPENDBS();
        return false;
    }
    const auto convert = [](int group, const std::string& memo) {
        std::string props;
        for (const std::string& line : common::MEMO2ARRAYCRLF(memo)) {
            if (common::isEmptyText(line)) continue;
            const auto parts = common::GETSTRWORDSDELIMITERALLOWEMPTY(line, ',');
            auto num = [&](std::size_t k) { return k < parts.size() ? num::val(parts[k]) : 0.0; };
            if (group == KDEVICEGROUPTRAYS) {
                props += dbgenTwoDecimals(dbgenToFeet(num(0), true)) + "," +
                         dbgenTwoDecimals(dbgenToFeet(num(1), false)) + "," +
                         dbgenTwoDecimals(dbgenToFeet(num(2), false)) + "\r\n";
            } else {
                props += (parts.empty() ? std::string() : parts[0]) + "," +
                         dbgenTwoDecimals(dbgenToFeet(num(1), true)) + "," +
                         dbgenTwoDecimals(dbgenToFeet(num(2), false)) + "," +
                         dbgenTwoDecimals(dbgenToFeet(num(3), false));
                // The slope is no length: kept as read.
                if (parts.size() > 4) props += "," + parts[4];
                props += "\r\n";
            }
        }
        return props;
    };
    app::OXDBSERVER& held = *db;
    held.setOrder(0);
    // Every record in its place, deleted ones too (marked again).
    const bool ok = app::rebuildTableFromRows(
        held, held.structure(), held.lastRec(), [&](std::size_t i, app::OXDBSERVER& to) {
            if (!held.goTo(static_cast<std::uint32_t>(i + 1))) return false;
            app::copyRowByName(held, to);
            const int group = static_cast<int>(held.getNumber("DEV_GROUP"));
            bool written = true;
            if (group == KDEVICEGROUPCOMMON || group == KDEVICEGROUPHINGES || group == KDEVICEGROUPTRAYS)
                written = to.putMemo("PROPS", convert(group, held.getMemo("PROPS")));
            if (written && held.deleted()) written = to.deleteRecord();
            return written;
        });
    // The rebuild closed the table in either case.
    db.reset();
    OPENDBS();
    return ok;
}

// ---- program-wide engine ------------------------------------------------------------------

namespace {
std::unique_ptr<OXTRDBGEN>& dbgenProgramEngine() {
    static std::unique_ptr<OXTRDBGEN> engine;
    return engine;
}
}  // namespace

OXTRDBGEN& GETRWENGINEOBJECT() {
    auto& engine = dbgenProgramEngine();
    if (!engine) engine = std::make_unique<OXTRDBGEN>();
    return *engine;
}

void DESTROYRWENGINEOBJECT() {
    auto& engine = dbgenProgramEngine();
    if (!engine) return;
    engine.reset();
    app::settingsLinks().debugOutput("fitting generator destroyed");
}

bool rwEngineCreated() { return dbgenProgramEngine() != nullptr; }

}  // namespace tamo::raceways
