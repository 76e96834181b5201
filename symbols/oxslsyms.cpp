/*
 * Reads and rewrites the symbol table, group by group, and shows a group in a list view. SYMS2LV
 * loads a group into _XACURRENT, which the numbering and rewriting methods then work on. The order
 * of a group is the order of its record numbers, so placing a symbol in the middle means writing
 * the whole group again. That takes three steps in fixed order: DELETECURRENTSYMGROUP locks and
 * notes the old records, the list is changed in memory, and WRITECURRENTSYMGROUP appends the list
 * and deletes the noted records. _XODB is null when the table could not be opened.
 */
#include "symbols/oxslsyms.h"
#include "symbols/symutil.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

#include <QPixmap>

#include "app/storage/tableset.h"
#include "app/values/oyinifile.h"
#include "app/values/settingslinks.h"
#include "classification/ozmaske.h"
#include "common/fileutil.h"
#include "common/findfile.h"
#include "common/resources.h"
#include "common/strings.h"
#include "data/dbstruct.h"
#include "platform/fs/fs.h"
#include "symbols/symlinks.h"

namespace tamo::symbols {

namespace {

using util::imageLists;
using util::joinPath;
using util::kCharWidth;
using util::keepImageList;
using util::startsWith;

}  // namespace

// Used both for the check of an existing table in the constructor and for newTableStructure, so a
// field added here reaches old and new tables alike.
const dbf::Structure& OXSLSYMS::upgradeFields() {
    static const dbf::Structure s = {
        {"CONVAL", 'N', 10, 3},   {"VGTYPE", 'N', 3, 0},  {"EA", 'M', 10, 0},        {"KCFG", 'M', 10, 0},
        {"VIS", 'C', 40, 0},      {"USER1", 'C', 10, 0},  {"USER2", 'C', 10, 0},     {"USER3", 'C', 10, 0},
        {"USER4", 'C', 10, 0},    {"USER5", 'C', 10, 0},  {"IFCCLASS", 'N', 3, 0},   {"CLEAR1", 'C', 40, 0},
        {"CLEAR2", 'C', 40, 0},   {"PHASE", 'N', 1, 0},   {"ELEVATION", 'C', 10, 0}, {"TAGSTYLE", 'N', 3, 0},
        {"BKFAMILY", 'C', 30, 0}, {"BKPART", 'C', 30, 0},
    };
    return s;
}

dbf::Structure OXSLSYMS::newTableStructure() {
    using W = OxslBaseWidths;
    dbf::Structure s = {
        {"OZ", 'C', W::OZ, 0},   {"DESCR", 'C', W::DESCR, 0}, {"DWG", 'C', W::DWG, 0}, {"INSMODE", 'N', W::INSMODE, 0},
        {"SX", 'C', W::SIZE, 0}, {"SY", 'C', W::SIZE, 0},     {"LX", 'C', W::SIZE, 0}, {"LY", 'C', W::SIZE, 0},
        {"VX", 'C', W::SIZE, 0}, {"VY", 'C', W::SIZE, 0},
    };
    for (const auto& f : upgradeFields()) s.push_back(f);
    return s;
}

OXSLSYMS::OXSLSYMS(OZMASKPTR mask, bool shared) : _XLSHARED(shared), mask_(std::move(mask)) {
    auto& settings = symbolSettings();
    const std::string master = settings.masterDataDirectory();
    // An empty separator is allowed; SEEKDWG then compares whole names.
    _XCBLOCKSEPARATOR = app::OYINIFILE(joinPath(master, "OXSL.INI")).GETSTRINGVALUE("CL", "BLOCKSEPARATOR");
    _XCCIRCUITATTNAME =
        app::OYINIFILE(joinPath(master, "UDA.INI")).GETSTRINGVALUE("Equipment", "UDA_CIRCUIT_ID_NAME", "Circuit ID");

    const std::string dir = settings.libraryDataDirectory();
    const std::string table = joinPath(dir, "OXSL.DBF");
    // The structure check and the removal of the index both come before the open below, while this
    // object does not yet hold the files.
    const std::string index = joinPath(dir, "OXSL.IX1");
    // Fields added by the start-up check stay: the check never removes a field.
    if (data::CHECKDBFSTRUCTURE(table, upgradeFields()) == 1) common::DELETE_IF_EXIST(index);
    // A failed open leaves the object usable but empty: _XODB is null, and the methods that read
    // or write the table test for that.
    if (!app::OPENDBSHARED(table, {{index, "OZ"}}, true, _XODB, !shared)) {
        _XODB.reset();
        _XSIRC = -1;
    }
}

OXSLSYMS::~OXSLSYMS() { DESTROY(); }

void OXSLSYMS::DESTROY() {
    if (_XODB) _XODB->close();
    _XODB.reset();
}

OXSLSYMPTR OXSLSYMS::GETSYM(std::string_view symbolOz) {
    const std::string wanted = common::trimSpaces(symbolOz);
    // A blank text is turned away because every key begins with it.
    if (wanted.empty() || !_XODB) return nullptr;
    // The index seek matches any key that begins with the text; only the
    // symbol with exactly this OZ is meant.
    _XODB->seek(wanted, true);
    while (!_XODB->eof()) {
        const std::string oz = common::trimSpaces(_XODB->getString("OZ"));
        // Keys come in index order, so the first one that does not begin with the wanted text ends
        // the search.
        if (!startsWith(oz, wanted)) break;
        if (oz == wanted) return std::make_shared<OXSLSYM>(*_XODB, mask_);
        _XODB->skip(1);
    }
    return nullptr;
}

// Finds the first symbol below the OZ prefix whose DWG matches the cell name, ignoring ASCII case,
// and returns its trimmed OZ. Empty means no match or no open table. The search moves the table's
// record position.
std::string OXSLSYMS::SEEKDWG(std::string_view ozPrefix, std::string_view cellName) {
    if (!_XODB) return {};
    const std::string prefix(ozPrefix);
    _XODB->seek(prefix, true);
    if (_XODB->eof()) return {};
    // Cuts a name at the first separator. With "#" as separator, "Pump#7" gives "PUMP" and so
    // matches a DWG field of "pump" as well as "Pump#A".
    auto cut = [this](std::string_view text) {
        const auto at = _XCBLOCKSEPARATOR.empty() ? std::string_view::npos : text.find(_XCBLOCKSEPARATOR);
        return common::upperAscii(at == std::string_view::npos ? common::trimSpaces(text)
                                                               : std::string(text.substr(0, at)));
    };
    const std::string key = _XCBLOCKSEPARATOR.empty() ? common::upperAscii(std::string(cellName)) : cut(cellName);
    while (!_XODB->eof()) {
        const std::string oz = _XODB->getString("OZ");
        if (!startsWith(oz, prefix)) break;
        const std::string dwg = _XODB->getString("DWG");
        const std::string candidate = _XCBLOCKSEPARATOR.empty() ? common::upperAscii(common::trimSpaces(dwg))
                                                                : cut(dwg);
        if (candidate == key) return common::trimSpaces(oz);
        _XODB->skip(1);
    }
    return {};
}

// Returns the place the symbol really got, which differs from the requested position when that
// lies outside the list.
int OXSLSYMS::NEWSYM(const std::string& group, int position) {
    auto symbol = std::make_shared<OXSLSYM>(group + OXSLSYM::numberText(position), mask_);
    symbol->_XSIIMAGEINDEX = 1;
    symbol->_XSIINSMODE = OXSLSYM::KINSMODES;
    // The locks come before the insertion, so a declined lock leaves _XACURRENT without the new
    // symbol.
    if (!DELETECURRENTSYMGROUP()) return 0;
    const int result = INSERTSYMS({symbol}, position, group);
    return WRITECURRENTSYMGROUP() ? result : 0;
}

// Gaps are not filled: numbers 1 and 4 give 5. The count starts from 1, so an empty list gives 2.
long OXSLSYMS::GETNEWNR() const {
    long highest = 1;
    for (const auto& s : _XACURRENT)
        if (s) highest = std::max<long>(highest, s->_XSINR);
    return highest + 1;
}

bool OXSLSYMS::ISFREENR(long number) const {
    return std::none_of(_XACURRENT.begin(), _XACURRENT.end(),
                        [&](const OXSLSYMPTR& s) { return s && s->_XSINR == number; });
}

// Works on the list in memory only. A symbol keeps its number while no listed symbol has it.
// Example: the list holds 1, 2, 3 and symbols 4 and 2 go in at position 2. The first replacement
// number is 4; symbol 4 is free and stays, symbol 2 is taken, and as 4 is now taken too it becomes
// 5. The list reads 1, 4, 5, 2, 3 and the result is 3, the place of the last one inserted.
int OXSLSYMS::INSERTSYMS(const std::vector<OXSLSYMPTR>& symbols, int position, const std::string& group) {
    long next = GETNEWNR();
    // A position below 1 goes to the front, one past the end is appended.
    int p = std::clamp(position, 1, static_cast<int>(_XACURRENT.size()) + 1);
    for (const auto& symbol : symbols) {
        if (!symbol) continue;
        if (!ISFREENR(symbol->_XSINR)) {
            // A number kept by an earlier symbol of this call may lie at or
            // beyond the first replacement number: skip every taken one.
            while (!ISFREENR(next)) ++next;
            symbol->_XSINR = static_cast<std::int32_t>(next++);
        }
        symbol->CHANGEGROUP(group);
        _XACURRENT.insert(_XACURRENT.begin() + (p - 1), symbol);
        ++p;
    }
    return p - 1;
}

// Deletes nothing itself. After true the locks stay held and WRITECURRENTSYMGROUP has to follow.
// Call it before changing the list: a symbol taken out earlier would not be noted, and its record
// would stay in the table.
bool OXSLSYMS::DELETECURRENTSYMGROUP() {
    noted_.clear();
    rewritePending_ = false;
    if (!_XODB) return false;
    // The originals stay until the new records are written; holding their
    // locks now lets a declined one stop the rewrite before anything changed.
    for (const auto& symbol : _XACURRENT) {
        // A symbol without a record number has not been written yet, so there is nothing to lock
        // or delete for it.
        if (!symbol || symbol->_XIRECNO <= 0) continue;
        const auto recno = static_cast<std::uint32_t>(symbol->_XIRECNO);
        if (!_XODB->goTo(recno) || !_XODB->LOCKREC(symbol->_XCDESCR)) {
            _XODB->unlock();
            noted_.clear();
            return false;
        }
        noted_.push_back(recno);
    }
    // Set for an empty list as well, so that the first symbol of a group can be written.
    rewritePending_ = true;
    return true;
}

// Serves the case where the caller runs the unit: the new records are taken out singly, and the
// unit itself is left for the caller to end.
void OXSLSYMS::rollBack(const std::vector<std::uint32_t>& appended) {
    for (auto recno : appended)
        if (_XODB->goTo(recno) && _XODB->rlock(recno)) {
            // Undoing after a failure the caller reports: a copy that stays is removed by hand.
            (void)_XODB->deleteRecord();
            (void)_XODB->commit();
        }
    _XODB->unlock();
}

bool OXSLSYMS::WRITECURRENTSYMGROUP() {
    if (!rewritePending_ || !_XODB) return false;
    // Cleared before any work, so each successful DELETECURRENTSYMGROUP allows one attempt, even
    // if that attempt fails.
    rewritePending_ = false;
    const std::vector<std::uint32_t> noted = std::move(noted_);
    noted_.clear();
    std::vector<std::uint32_t> appended;
    std::vector<std::pair<OXSLSYMPTR, std::int32_t>> before;
    // The new records and the deleted originals come as one unit: a write
    // that fails (a full disk) puts the table, its memo and its index back,
    // where deleting the new records again would meet the same full disk and
    // leave them beside the originals. A unit the caller runs takes them in.
    const std::string folder = fs::folderOf(_XODB->path());
    app::TableSetChange ownUnit;
    app::TableSetChange* unit = app::runningTableSetChange(folder);
    if (!unit) {
        std::vector<std::string> files;
        // A table opened exclusively is named to the unit by its files: table, memo if there is
        // one, and each index. A shared one is handed over as an open table instead.
        if (!_XODB->isShared()) {
            files = {fs::fileNameOf(_XODB->path())};
            if (!_XODB->memoPath().empty()) files.push_back(fs::fileNameOf(_XODB->memoPath()));
            for (int order = 1; order <= _XODB->indexCount(); ++order)
                files.push_back(fs::fileNameOf(_XODB->indexFile(order)));
        }
        const std::vector<dbf::Table*> shared = _XODB->isShared() ? std::vector<dbf::Table*>{_XODB.get()}
                                                                  : std::vector<dbf::Table*>{};
        if (!ownUnit.begin(folder, files, {}, shared)) {
            _XODB->unlock();
            return false;
        }
        unit = &ownUnit;
    }
    // Puts back the symbols' record numbers along with the table; otherwise they would point at
    // records that are gone, and the next rewrite would lock and delete the wrong ones.
    auto fail = [&] {
        if (unit == &ownUnit)
            ownUnit.rollback();
        else
            rollBack(appended);
        _XODB->unlock();
        for (auto& [symbol, recno] : before) symbol->_XIRECNO = recno;
        return false;
    };
    for (const auto& symbol : _XACURRENT) {
        if (!symbol) continue;
        // An append ends the locks held so far and locks the new record.
        if (!_XODB->appendBlank()) return fail();
        const std::uint32_t recno = _XODB->recNo();
        appended.push_back(recno);
        if (!_XODB->LOCKREC(symbol->_XCDESCR) || !symbol->SAVE2DB(*_XODB) || !_XODB->commit()) return fail();
        // The old number must be saved before the next line overwrites it. A symbol that failed
        // above is not in this list and still has its old number.
        before.emplace_back(symbol, symbol->_XIRECNO);
        symbol->_XIRECNO = static_cast<std::int32_t>(recno);
    }
    // The originals go only when every new record is written and every
    // original is held again.
    for (auto recno : noted)
        if (!_XODB->goTo(recno) || !_XODB->LOCKREC()) return fail();
    bool ok = true;
    // The running result stands last in the condition, so the remaining originals are still tried
    // after one has failed.
    for (auto recno : noted) {
        _XODB->goTo(recno);
        ok = _XODB->deleteRecord() && _XODB->commit() && ok;
    }
    // Only a unit begun here is committed here; a unit of the caller stays open for the caller to
    // finish.
    if (!ok || (unit == &ownUnit && !ownUnit.commit())) return fail();
    _XODB->unlock();
    return true;
}

// Returns the given symbols whose files were deleted, so with keepFiles the result is empty.
// Symbols without a record, or whose record cannot be reached or locked, are passed over.
std::vector<OXSLSYMPTR> OXSLSYMS::DELETESYMS(const std::vector<OXSLSYMPTR>& symbols, bool keepFiles) {
    std::vector<OXSLSYMPTR> filesDeleted;
    if (!_XODB) return filesDeleted;
    for (const auto& given : symbols) {
        if (!given || given->_XIRECNO <= 0 || !_XODB->goTo(static_cast<std::uint32_t>(given->_XIRECNO))) continue;
        // Read again from the table, so that the lock text and the files to delete come from the
        // stored record and not from a list that may be out of date.
        auto fresh = std::make_shared<OXSLSYM>(*_XODB, mask_);
        if (!_XODB->LOCKREC(fresh->_XCDESCR)) continue;
        const bool deleted = _XODB->deleteRecord() && _XODB->commit();
        _XODB->unlock();
        // A record that could not be deleted keeps its symbol, files and position.
        if (!deleted) continue;
        if (keepFiles) {
            fresh->DELETE3DPOSITION(true);
            continue;
        }
        // Files go only when no symbol of the same library is found with this DWG. Names that
        // agree up to the block separator count as the same, so the files stay for them too. The
        // search has to follow the delete, or the symbol would find itself.
        if (SEEKDWG(fresh->_XCLIB, fresh->_XCDWG).empty()) {
            filesDeleted.push_back(given);
            fresh->DELETEFILES();
        }
        fresh->DELETE3DPOSITION();
    }
    return filesDeleted;
}

std::vector<OXSLSYMPTR> OXSLSYMS::collect(const std::string& group, std::vector<std::string>* pictures) {
    std::vector<OXSLSYMPTR> list;
    if (!_XODB || group.empty()) return list;
    // The group must be exactly as long as the mask's title part. With a title size of 6, "003001"
    // takes in "003001005"; a shorter group, or no mask, gives an empty list.
    const auto t = static_cast<std::size_t>(mask_ ? mask_->SITITELSIZE() : 0);
    _XODB->seek(group, true);
    while (!_XODB->eof()) {
        const std::string oz = _XODB->getString("OZ");
        if (oz.substr(0, t) != group) break;
        auto symbol = std::make_shared<OXSLSYM>(*_XODB, mask_);
        if (pictures) {
            if (common::FINDFILE(symbol->CBMP40FILE())) {
                pictures->push_back(symbol->CBMP40FILE());
                // Picture numbers start at 2 because SYMS2LV puts the placeholder first in the
                // image list: after the first file is added the size is 1, which gives 2. A symbol
                // without a picture file gets 0.
                symbol->_XSIIMAGEINDEX = static_cast<std::int16_t>(pictures->size() + 1);
            } else {
                symbol->_XSIIMAGEINDEX = 0;
            }
        }
        list.push_back(symbol);
        _XODB->skip(1);
    }
    // The index delivers the records by OZ, but the order the user sees is the order of the
    // records, as WRITECURRENTSYMGROUP appended them.
    std::stable_sort(list.begin(), list.end(),
                     [](const OXSLSYMPTR& a, const OXSLSYMPTR& b) { return a->_XIRECNO < b->_XIRECNO; });
    return list;
}

// Leaves _XACURRENT alone, so another group can be read while one is being edited.
std::vector<OXSLSYMPTR> OXSLSYMS::SYMS2ARRAY(const std::string& group) { return collect(group, nullptr); }

// Makes the group the current one for NEWSYM and the rewrite methods. If selectOz is found in the
// group, it takes precedence over selectPosition.
bool OXSLSYMS::SYMS2LV(gui::ListView& listView, const std::string& group, int selectPosition,
                       const std::string& selectOz) {
    listView.deleteAll();
    std::vector<std::string> pictures;
    _XACURRENT = collect(group, &pictures);
    for (std::size_t j = 0; j < _XACURRENT.size(); ++j) {
        auto& symbol = _XACURRENT[j];
        const int place = static_cast<int>(j) + 1;
        if (!selectOz.empty() && symbol->_XCOZ == selectOz) selectPosition = place;
        symbol->_XSIITEMINDEX = static_cast<std::int16_t>(place);
        listView.addItem(symbol->BUILDLVITEM());
    }
    // The order is tied to the numbers given by collect: placeholder first, then the files in the
    // order they were found.
    auto images = std::make_unique<gui::ImageList>(40, 40);
    images->add(common::BMPOXSLNOSLD().pixmap());
    for (const auto& file : pictures) images->addFile(file);
    listView.setSmallImageList(keepImageList(listView, std::move(images)));
    // The test for rows is needed because std::clamp is undefined when its upper bound lies below
    // the lower one.
    if (listView.itemCount() > 0) listView.setCurrentItemNo(std::clamp(selectPosition, 1, listView.itemCount()));
    return true;
}

bool OXSLSYMS::SETUPLV(gui::ListView& listView, int numberWidth) {
    auto& links = app::settingsLinks();
    while (listView.columnCount() > 0) listView.removeColumn(listView.column(1).name);
    listView.addColumn({"SYM_SLD", links.translate("Symbol"), 6 * kCharWidth, 0});
    listView.addColumn({"SYM_NR", links.translate("Nr"), numberWidth * kCharWidth, 0});
    listView.addColumn({"SYM_DESCR", links.translate("Kurztext"), 40 * kCharWidth, 0});
    // An empty list of smaller pictures stands in until SYMS2LV sets its own.
    listView.setSmallImageList(keepImageList(listView, std::make_unique<gui::ImageList>(25, 25)));
    return true;
}

// Looked up by the address of the list view. The map keeps ownership, so callers must not delete
// the result.
const gui::ImageList* symbolImageList(const gui::ListView& listView) {
    auto it = imageLists().find(&listView);
    return it == imageLists().end() ? nullptr : it->second.get();
}

// "Pump 1/2" becomes "Pump_1_2". Trimming comes first so that the blanks it removes do not turn
// into underscores. Different names can end up equal: "A B" and "A/B" both give "A_B".
std::string OXSLSYMS::FORMATDGNAME(std::string_view name) {
    std::string out = common::trimSpaces(name);
    std::replace(out.begin(), out.end(), ' ', '_');
    std::replace(out.begin(), out.end(), '/', '_');
    return out;
}

}  // namespace tamo::symbols
