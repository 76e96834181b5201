/*
 * Turns the rows of a project's PLAN_LIS.DBF and the CAD files of its drawing folder into five
 * lists: four by the row's ART code, the fifth for files that no listed row claims. GETDWGS and
 * READFOREIGNDWGS both run readDrawingGroups and differ in the DrawingListUse they pass, which
 * decides whether the table may be adapted and rows deleted. The folder is listed first, rows are
 * then matched against it by case-folded name, and leftover files are appended last. The result is
 * built in a local and moved out at the end, so an early failure leaves the caller's lists as they
 * were.
 */
#include "drawings/customer/dwggroups.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <unordered_set>

#include "app/tables/oopendbf.h"
#include "app/ui/apphelpers.h"
#include "app/values/appvalues.h"
#include "app/values/cpmap.h"
#include "common/date.h"
#include "common/strings.h"
#include "data/dbstruct.h"
#include "data/projnav.h"
#include "drawings/drawutil.h"
#include "platform/codepage/asciicase.h"
#include "platform/fs/fs.h"
#include "platform/gui/resource.h"

namespace tamo::drawings {

namespace {

namespace sfs = std::filesystem;
using util::cadExtension;

// A column the table lacks reads as empty text, so a foreign list that was not adapted, and may
// have no FNAME, can still be read.
std::string fieldText(const app::OXDBSERVER& t, const char* field) {
    return t.fieldPos(field) > 0 ? t.getString(field) : std::string();
}

// Any non-blank content counts as set and becomes "x"; a blank or missing field gives one blank,
// not an empty text.
std::string flag(const app::OXDBSERVER& t, const char* field) {
    return common::trimSpaces(fieldText(t, field)).empty() ? " " : "x";
}

// The CAD files of the folder by their names without extension (in the
// case stored), sorted; false when the folder cannot be listed.
bool listCadFiles(const std::string& folder, const std::string& extension, std::vector<std::string>& names) {
    std::error_code ec;
    sfs::directory_iterator it(fs::resolvePath(fs::normalizeSeparators(folder)), ec);
    if (ec) return false;
    for (const sfs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) return false;
        const sfs::path& p = it->path();
        if (fs::equalNoCase(p.extension().string(), extension)) names.push_back(p.stem().string());
    }
    // A failed increment turns the iterator into the end iterator, so the loop stops before its
    // own check and the error shows only here.
    if (ec) return false;
    std::sort(names.begin(), names.end());
    return true;
}

}  // namespace

std::string customerDrawingFolder() {
    const app::CP* cp = app::pathMapping();
    return cp && cp->_XLACTIVE ? cp->DB2DSP(app::GCDOC()) : app::GCDOC();
}

bool isPlainFileName(const std::string& name) {
    if (name == "." || name == ".." || !common::ISVALIDFILENAME(name, false)) return false;
    // The cast matters where char is signed: the bytes of an umlaut would be negative and pass for
    // control characters.
    return std::none_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 32; });
}

namespace {

// How the group lists treat the drawing list they are read from.
enum class DrawingListUse {
    Own,         // adapted to the current structure; rows without file deleted
    OwnKeepAll,  // adapted; every row kept
    Foreign,     // left exactly as it is; rows without file not listed
};

bool readDrawingGroups(const std::string& projectDir, const std::string& drawingFolder, DrawingGroups& groups,
                       DrawingListUse use) {
    const std::string table = (fs::Path(projectDir) / "PLAN_LIS.DBF").string();
    const bool foreign = use == DrawingListUse::Foreign;
    const bool keepMissing = use == DrawingListUse::OwnKeepAll;
    // The test on foreign comes first, so the structure check cannot touch another project's
    // table.
    if (!foreign && data::CHECKDBFSTRUCTURE(table, {{"FNAME", 'C', 50, 0}}) == -1) return false;
    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(table, "", true, db)) return false;

    const std::string extension = cadExtension();
    std::vector<std::string> files;
    // A folder that cannot be listed says nothing about missing files: every
    // row stays, and no file is taken for another drawing file.
    const bool listed = listCadFiles(drawingFolder, extension, files);
    std::unordered_set<std::string> present;
    for (const auto& f : files) present.insert(fs::foldCase(f));

    DrawingGroups out;
    std::unordered_set<std::string> inGroups;
    // Another project names its older drawings after its own files.
    const std::string current = foreign ? drawingFolder : app::currentProjectDirectory();
    for (db->goTop(); !db->eof(); db->skip(1)) {
        if (db->deleted()) continue;
        const std::string art = common::trimSpaces(db->getString("ART"));
        const auto nr = static_cast<long long>(db->getNumber("NR"));
        const std::string stored = common::trimSpaces(fieldText(*db, "FNAME"));
        // Skipping here, before the file check, keeps such a row from being deleted as well as
        // from being listed.
        if (!stored.empty() && !isPlainFileName(stored)) continue;
        std::string name = stored;
        if (name.empty()) {
            // Older projects named their drawings with three digits.
            const std::string older = art + "-" + common::LEAD0(nr, 3);
            name = fs::fileExists(fs::Path(current) / (older + ".DWG")) ? older : art + "-" + common::LEAD0(nr, 4);
        }
        if (!listed || keepMissing || present.count(fs::foldCase(name))) {
            const auto code = std::find(kDrawingGroupCodes.begin(), kDrawingGroupCodes.end(), art);
            // A row with an unknown ART is left out without being noted in inGroups, so its file
            // turns up in group 5.
            if (code == kDrawingGroupCodes.end()) continue;
            const std::string title = common::trimSpaces(fieldText(*db, "INHALT"));
            // The title is shown only for a drawing without a stored name: "IN-0007.DWG
            // <Erdgeschoss>", but just "Keller.DWG" once FNAME is filled.
            const std::string display = name + extension +
                                        (stored.empty() && !title.empty() ? " <" + title + ">" : std::string());
            out[static_cast<std::size_t>(code - kDrawingGroupCodes.begin())].push_back(
                {Value(art + "-" + common::LEAD0(nr, 4)), Value(name), Value(display),
                 Value(Date::stod(db->getDate("ERST_DATUM"))), Value(flag(*db, "AUSGEBEN")),
                 Value(flag(*db, "MAS_AUS")), Value(flag(*db, "IN_VT")), Value(db->getNumber("IST")),
                 Value(db->getNumber("VON")), Value(common::trimSpaces(fieldText(*db, "DWGNR")))});
            inGroups.insert(fs::foldCase(name));
        } else if (!foreign) {
            // The drawing's file has gone: its row goes too.
            if (db->DELETEWITHLOCK()) (void)db->commit();
            db->unlock();
        }
    }
    app::CLOSEDB(db.get());

    for (const auto& f : files) {
        if (inGroups.count(fs::foldCase(f))) continue;
        // The base name goes in upper case; it stays so in the list when the lookup is switched
        // off or finds no file.
        const std::string real = GETREALFILENAMECHECKSETTING(
            (fs::Path(drawingFolder) / (cp::upperAscii(f) + extension)).string());
        out[4].push_back({Value(std::string()), Value(fs::baseNameOf(real)), Value(real)});
    }
    groups = std::move(out);
    return true;
}

}  // namespace

bool GETDWGS(const std::string& projectDir, const std::string& drawingFolder, DrawingGroups& groups, bool keepMissing) {
    return readDrawingGroups(projectDir, drawingFolder, groups,
                             keepMissing ? DrawingListUse::OwnKeepAll : DrawingListUse::Own);
}

bool READFOREIGNDWGS(const std::string& projectDir, const std::string& drawingFolder, DrawingGroups& groups) {
    return readDrawingGroups(projectDir, drawingFolder, groups, DrawingListUse::Foreign);
}

std::string GETREALFILENAMECHECKSETTING(const std::string& path) {
    std::string given = fs::fileNameOf(path);
    if (!data::PNGETREALNAME()) return given;
    const sfs::path real = fs::resolvePath(fs::normalizeSeparators(path));
    std::error_code ec;
    if (!sfs::exists(real, ec)) return given;
    const std::string name = real.filename().string();
    return name.size() > 260 ? name.substr(0, 260) : name;
}

}  // namespace tamo::drawings
