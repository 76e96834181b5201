/*
 * Opens the position table of a bill of quantities and serves it to lists, price calculation and
 * the quantity table. An exclusive opening first brings fields, marks and index up to date as one
 * unit; a shared one takes the table as it is. Nearly all later work depends on the current record
 * of db_: SEEKPOS or a walk places it, then prices, list lines and keys are read from it. The 28
 * characters of OZ, LB_UB and UPOS tie a position to its records in the quantity table, which are
 * gathered by number before they are deleted, restored or given a new key. Title sums of a bidder
 * are kept in memory between loading and saving.
 */
#include "tender/model/lv.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/storage/rebuildrecovery.h"
#include "app/storage/tableset.h"
#include "app/tables/oopendbf.h"
#include "app/tables/tablerebuild.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/inputcheck.h"
#include "app/values/oysetup.h"
#include "common/error.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "common/tenderlink.h"
#include "data/dbstruct.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "tender/model/kxbieterfields.h"
#include "tender/model/kxpreis.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/model/massen.h"

namespace tamo::tender {

namespace {

// The widths of the three key fields in the position table. They have to match layouts::kxlvpos,
// because SEEKPOS builds its 28-character key from them.
constexpr int kOzWidth = 20;
constexpr int kCodeWidth = 5;
constexpr int kUposWidth = 3;

// The price and cost fields every position table must carry.
const dbf::Structure& priceFields() {
    // KOSTEN1 to KOSTEN3 are missing from the layout that CHECKKXLVPOS creates, so these are the
    // fields a fresh table still lacks.
    static const dbf::Structure fields = [] {
        dbf::Structure s;
        for (const char* name : {"EP", "EP1", "EP2", "EP3", "EP4", "KOSTEN", "KOSTEN1", "KOSTEN2", "KOSTEN3"})
            s.push_back({name, 'N', 10, 2});
        return s;
    }();
    return fields;
}

// Cuts or fills with blanks to exactly the given width: "01" with width 5 becomes "01" and three
// blanks. An empty text becomes all blanks, which is how a blank code is stored.
std::string padCut(std::string_view text, std::size_t width) {
    std::string s(text.substr(0, std::min(text.size(), width)));
    s.resize(width, ' ');
    return s;
}

std::string rightTrim(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

bool isBlank(std::string_view s) { return s.find_first_not_of(" \t\r\n") == std::string_view::npos; }

// The numeric value of a sub-position text (blank counts as 0).
long uposValue(std::string_view upos) { return std::atol(std::string(upos).c_str()); }

// Characters, not bytes: display texts hold umlauts.
int textLength(std::string_view s) {
    // In UTF-8 the bytes after the first of a character have the bit pattern 10xxxxxx. They are
    // not counted, so "Tür" is 3 characters although it takes 4 bytes.
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

// Index keys are built in this order from the full field widths. SEEKPOS, BUILDPOSSEEKSTRING and
// massenRecords join the fields the same way; another order here would make their searches fail.
const char* LV::keyExpression() { return "OZ + LB_UB + UPOS"; }

// The outcome of the opening is left in _XSIRC: 0 for success, -1 for failure. After a failure db_
// is null, a state that methods such as SEEKPOS and number test before they read.
LV::LV(const std::string& table, const std::string& index, classification::OZMASKE& mask, KXPROJEKTANGABEN& pa,
       bool outputMode, bool shared)
    : mask_(mask), step_(pa._XSILVSTEPSIZE), pa_(pa), outputMode_(outputMode) {
    _XSIRC = 0;
    const bool opened = shared ? openShared(table, index) : openExclusive(table, index);
    if (!opened) {
        db_.reset();
        _XSIRC = -1;
        return;
    }
    GETPOSDATA();
}

LV::~LV() { CLOSEDB(); }

// A copy source may be another project's older table: it is only read, so
// it gets no structure check (which would rebuild it and drop its index).
bool LV::openShared(const std::string& table, const std::string& index) {
    return app::OOPEN_DBF(table, index, true, db_);
}

// The table is opened without its index, since an upgrade changes record numbers and would make
// the old index wrong. Fields and marks are settled first, and the index is attached or built
// after that.
bool LV::openExclusive(const std::string& table, const std::string& index) {
    if (!app::OOPEN_DBF(table, "", false, db_)) return false;
    const std::string ix = index.empty() ? std::string() : fs::resolvePath(index).string();
    bool upgrade = false;
    const dbf::Structure next = data::upgradedStructure(db_->structure(), priceFields(), upgrade);
    // The search for due marks reads records and is skipped when fields are missing anyway, as the
    // rebuild is followed by marking. A null structure tells bringUpToDate that only marks are to
    // be written.
    if ((upgrade || marksDue()) && !bringUpToDate(ix, upgrade ? &next : nullptr)) return false;
    if (ix.empty()) return true;
    // bringUpToDate may already have built the index and left it open; then nothing is to be done
    // here. An index file that was present while only marks changed is opened now, and it still
    // fits, because neither POSART2 nor PSTATUS is part of the key.
    if (db_->indexCount() == 0) {
        // Forgets earlier failures, so that the question after the attempt concerns this index
        // alone.
        fs::clearWriteFailure();
        const bool ok = fs::fileExists(ix) ? db_->openIndex(ix, true) : db_->createIndex(ix, keyExpression());
        if (!ok) {
            // An index that could not be built (a full disk) is said; the
            // table stays as it is.
            if (fs::lastWriteFailure()) (void)app::NOTSAVED(app::OYPARENTWINDOW(), db_->path());
            return false;
        }
    }
    db_->goTop();
    return true;
}

// The kind of a position follows the setting of totals for positions on
// demand, and a position without status is a normal one ("A").
bool LV::markRecord(bool write) {
    // The result has two meanings. Without write it says whether the current record needs a
    // change; with write it says whether the changes were stored, which is also true when there
    // were none. With _XLBEDARFMITGB on, an "E" becomes "M", and POSHASGB, which refuses "E", then
    // no longer excludes the position for that reason. A field the table lacks is left out of both
    // the test and the writing.
    const int posart2 = db_->fieldPos("POSART2");
    const int pstatus = db_->fieldPos("PSTATUS");
    const std::string kind = posart2 > 0 ? db_->getString(posart2, true) : std::string();
    const std::string wanted = kind == "M" && !pa_._XLBEDARFMITGB  ? "E"
                               : kind == "E" && pa_._XLBEDARFMITGB ? "M"
                                                                   : kind;
    const bool status = pstatus > 0 && isBlank(db_->getString(pstatus));
    if (!write) return wanted != kind || status;
    bool ok = wanted == kind || db_->FIELDPUT(posart2, wanted);
    if (status) ok = db_->FIELDPUT(pstatus, std::string("A")) && ok;
    return ok;
}

// Stops at the first record that needs a mark; a table that is up to date is read to its end. The
// current record is moved, which does no harm because openExclusive goes to the top afterwards.
bool LV::marksDue() {
    const std::uint32_t count = db_->lastRec();
    for (std::uint32_t rec = 1; rec <= count; ++rec)
        if (db_->goTo(rec) && markRecord(false)) return true;
    return false;
}

// next is null when only marks are due. On success db_ is open on the finished table, inside a
// change of its own or one already running. On failure db_ is closed and null, the user has been
// told, and the constructor turns the result into _XSIRC -1.
bool LV::bringUpToDate(const std::string& index, const dbf::Structure* next) {
    // The added fields, the marks and the index go in as one unit: a write
    // that fails (a full disk, an I/O error) leaves every file as it was,
    // never some records marked and others not. The table is held by this
    // workstation alone: its files are kept beside it and go back whole.
    const std::string table = db_->path();
    const std::string folder = std::filesystem::path(table).parent_path().string();
    std::vector<std::string> files{fs::fileNameOf(table), fs::fileNameOf(app::memoNameFor(table))};
    // The unit covers files of one folder, so an index kept elsewhere is not part of it.
    if (!index.empty() && std::filesystem::path(index).parent_path() == folder) files.push_back(fs::fileNameOf(index));
    // Cleared so that the test after begin can tell a failed write from the other reason for a
    // refusal, a change already running in this folder.
    fs::clearWriteFailure();
    app::TableSetChange unit;
    const bool begun = unit.begin(folder, files);
    // Inside a change of the folder that runs already (an import): that one
    // keeps the files.
    if (!begun && (fs::lastWriteFailure() || !fs::fileExists(app::tableSetMarker(folder)))) {
        CLOSEDB();
        return app::NOTSAVED(app::OYPARENTWINDOW(), table);
    }
    bool ok = true;
    try {
        if (next) {
            ok = app::rebuildTable(*db_, *next, app::copyRowByName);
            // The upgrade drops deleted records, so record numbers change: an
            // index of the old numbers must not be used.
            if (ok && !index.empty()) {
                std::error_code ec;
                std::filesystem::remove(index, ec);
            }
            // The handle is opened anew on the rebuilt file, and without an index, because the old
            // one has just been removed.
            ok = ok && app::OOPEN_DBF(table, "", false, db_);
        }
        // After a failed rebuild or reopening the count is 0 and db_ is not touched; within the
        // loop the first record that fails ends the marking.
        const std::uint32_t count = ok ? db_->lastRec() : 0;
        for (std::uint32_t rec = 1; ok && rec <= count; ++rec)
            if (db_->goTo(rec)) ok = markRecord(true) && db_->commit();
        // Reached after an upgrade, or when there never was an index file. An existing one is left
        // for openExclusive to open.
        if (ok && !index.empty() && !fs::fileExists(index)) ok = db_->createIndex(index, keyExpression());
        // The table's data has to be written out before the unit commits, since the commit gives
        // up the kept files that a rollback would need.
        ok = ok && db_->flush();
    } catch (const Error&) {
        // The table turned out damaged or unwritable: the unit goes back.
        ok = false;
    }
    // A commit that fails has put the files back.
    if (ok && (!begun || unit.commit())) return true;
    // The handle goes before its files are put back.
    CLOSEDB();
    unit.rollback();
    return app::NOTSAVED(app::OYPARENTWINDOW(), table);
}

// Counts physical records, so positions marked as deleted but not yet packed are included.
long LV::IPOSCOUNT() const { return db_ ? static_cast<long>(db_->lastRec()) : 0; }

// May be called repeatedly; the destructor calls it again, and a null db_ makes that a no-op.
LV& LV::CLOSEDB() {
    if (db_) {
        app::CLOSEDB(db_.get());
        db_.reset();
    }
    return *this;
}

// Finds a position by its exact stored texts and makes it the current record, which callers rely
// on for their next reads. The sub-position is compared as text, not as a number: "000" is found,
// "0" is padded to "0" and two blanks and is not the same key. The index must be attached for the
// search to work.
bool LV::SEEKPOS(std::string_view oz, std::string_view code, std::string_view upos) {
    if (!db_) return false;
    const std::string key = padCut(oz, kOzWidth) + padCut(code, kCodeWidth) + padCut(upos, kUposWidth);
    return db_->seek(key) && db_->found();
}

// The result has three elements even for a null item, so callers may use the indexes 0 to 2
// unchecked. The values behind the columns are read and not the displayed texts, because
// BUILDLVITEM blanks those out on follow-up lines.
std::vector<std::string> LV::GETPOSFROMLVITEM(const gui::ListViewItem* item) {
    std::vector<std::string> key(3);
    if (!item) return key;
    const char* columns[] = {"LV_OZ", "LV_LBUB", "LV_UPOS"};
    for (int i = 0; i < 3; ++i)
        if (const std::any* v = item->columnValue(columns[i]))
            if (const auto* text = std::any_cast<std::string>(v)) key[i] = *text;
    return key;
}

// Old remembered groups are dropped first, so that a later PASTEMASSEN restores the records of
// this deletion alone. A position that is no longer found is passed over and does not count as a
// failure. A failed deletion does not stop the rest but makes the result FALSE.
bool LV::DELPOS(const std::vector<gui::ListViewItem>& items) {
    RESETDELETEDMASSEN();
    if (!db_) return true;
    bool ok = true;
    for (const gui::ListViewItem& item : items) {
        const std::vector<std::string> key = GETPOSFROMLVITEM(&item);
        if (!SEEKPOS(key[0], key[1], key[2])) continue;
        // Has to run before the position is deleted, because it takes the key from the current
        // record.
        DELETEMASSEN();
        ok = db_->deleteRecord() && db_->commit() && ok;
    }
    return ok;
}

// The key of the current record, with the blanks that fill the fields left in; trimmed parts would
// shift the later ones and match nothing in the quantity table.
std::string LV::BUILDPOSSEEKSTRING() const {
    if (!db_) return {};
    return db_->getString("OZ") + db_->getString("LB_UB") + db_->getString("UPOS");
}

// Sub-lines are positions with a number other than 0 in UPOS, such as "010", and lines whose code
// begins with "UB". "000" and a blank UPOS both count as main line.
bool LV::isSubLine() const {
    return uposValue(db_->getString("UPOS")) != 0 || startsWith(db_->getString("LB_UB"), "UB");
}

// The forced mode goes first and works in every mode. Otherwise sub-lines are hidden only in
// output mode, and there only when the project setting _XLUBUPOS is off.
bool LV::SKIPUBUPOS() const {
    if (!db_) return false;
    if (LFORCESKIPUBUPOS && isSubLine()) return true;
    if (!outputMode_) return false;
    return !pa_._XLUBUPOS && isSubLine();
}

// UPOS 0 needs no further test. For "010" the main position with the same OZ and code and UPOS
// "000" must exist. Success moves the current record to that main position, and errMsg_ is written
// only on refusal.
bool LV::UPOSVALID(std::string_view oz, std::string_view code, std::string_view upos) {
    if (uposValue(upos) == 0) return true;
    if (SEEKPOS(oz, code, "000")) return true;
    errMsg_ = "Ungültige Unterposition, keine Hauptposition (UPos=0) vorhanden.";
    return false;
}

// Three cases: a blank code is accepted; a code beginning "LB" with UPOS 0 is refused when that OZ
// already has it; another code, such as "UB 01", needs the line "LB 00" with UPOS "000" under the
// same OZ. Like UPOSVALID it moves the current record when it searches.
bool LV::UBVALID(std::string_view oz, std::string_view code, std::string_view upos) {
    if (isBlank(code)) return true;
    if (startsWith(code, "LB")) {
        if (uposValue(upos) != 0) return true;
        if (SEEKPOS(oz, code, "000")) {
            errMsg_ = "Leitbeschreibung zu dieser OZ bereits vorhanden.";
            return false;
        }
        return true;
    }
    if (SEEKPOS(oz, "LB 00", "000")) return true;
    errMsg_ = "Ungültige Unterbeschreibung, keine Leitbeschreibung vorhanden.";
    return false;
}

std::string LV::FORMATEINHEITSPREIS(double value) const { return app::OXSTR(value, 2); }
std::string LV::FORMATGESAMTBETRAG(double value) const { return app::OXSTR(value, 2); }

// A field the table does not have counts as 0. That matters for shared openings, where an older
// table may lack price fields because it gets no structure check.
double LV::number(const std::string& field) const {
    if (!db_) return 0;
    const int pos = db_->fieldPos(field);
    return pos > 0 ? db_->getNumber(pos) : 0;
}

// The second argument points to a member of KXBIETERFIELDS that holds a field name. With a bidder
// set, that name is read instead of the position's own field, so EP2 and its siblings serve both
// cases with the same call.
double LV::price(const char* own, const std::string KXBIETERFIELDS::*bidder) const {
    return number(_XOBIETERFIELDS ? (*_XOBIETERFIELDS).*bidder : std::string(own));
}

double LV::EP() const { return price("EP", &KXBIETERFIELDS::_XCEP); }
double LV::EP1() const { return price("EP1", &KXBIETERFIELDS::_XCEP1); }
double LV::EP2() const { return price("EP2", &KXBIETERFIELDS::_XCEP2); }
double LV::EP3() const { return price("EP3", &KXBIETERFIELDS::_XCEP3); }
double LV::EP4() const { return price("EP4", &KXBIETERFIELDS::_XCEP4); }

double LV::GB() const { return GB(number("MENGE")); }

// With a bidder set the quantity is not used: the bidder's stored total is converted and rounded.
// Otherwise the unit price is converted first, then multiplied, and the product is rounded last,
// so 2.50 at 3 units gives 7.50 where no conversion applies. Positions refused by POSHASGB give 0.
double LV::GB(double quantity) const {
    if (!db_ || !POSHASGB(*db_)) return 0;
    if (_XOBIETERFIELDS) return KXROUNDPREIS(KXEURO(number(_XOBIETERFIELDS->_XCGB), pa_));
    return KXROUNDPREIS(KXEURO(number("EP"), pa_) * quantity);
}

double LV::CALCEP() const {
    if (!_XOBIETERFIELDS) return 0;
    const KXBIETERFIELDS& b = *_XOBIETERFIELDS;
    const std::pair<bool, const std::string*> shares[] = {
        {pa_._XLEPAN1, &b._XCEP1}, {pa_._XLEPAN2, &b._XCEP2}, {pa_._XLEPAN3, &b._XCEP3}, {pa_._XLEPAN4, &b._XCEP4}};
    double sum = 0;
    bool any = false;
    for (const auto& [on, field] : shares) {
        if (!on) continue;
        any = true;
        sum += number(*field);
    }
    return any ? KXROUNDPREIS(sum) : number(b._XCEP);
}

bool LV::SKIPPOS() const {
    if (!_XOBIETERFIELDS || !db_) return false;
    const int pos = db_->fieldPos(_XOBIETERFIELDS->_XCSKIP);
    return pos > 0 && db_->getLogical(pos);
}

std::string LV::SKIPPOSDESCR() const {
    if (!_XOBIETERFIELDS || !db_) return {};
    const int pos = db_->fieldPos(_XOBIETERFIELDS->_XCSKIPDESCR);
    return pos > 0 ? rightTrim(db_->getString(pos)) : std::string();
}

// A new key is appended to titleSums_ and its place, counted from 1, goes into the index; a known
// key keeps its place and gets the new amount. The order of the two lines matters, since size()
// gives the right place only after appending.
LV& LV::STOREBIETERTITELSUMME(const std::string& key, double amount) {
    if (const int at = SEEKBIETERTITELSUMME(key)) {
        titleSums_[at - 1].second = amount;
    } else {
        titleSums_.emplace_back(key, amount);
        titleSumIndex_.emplace(key, titleSums_.size());
    }
    return *this;
}

LV& LV::CLEARBIETERTITELSUMMEN() {
    titleSums_.clear();
    titleSumIndex_.clear();
    return *this;
}

// An unknown title gives 0, the same as a title with a stored sum of 0.
double LV::GETBIETERTITELSUMME(const std::string& key) const {
    const int at = SEEKBIETERTITELSUMME(key);
    return at ? titleSums_[at - 1].second : 0;
}

// Places count from 1 so that 0 can mean not found; callers subtract 1 to reach the element.
int LV::SEEKBIETERTITELSUMME(const std::string& key) const {
    const auto at = titleSumIndex_.find(key);
    return at == titleSumIndex_.end() ? 0 : static_cast<int>(at->second);
}

std::string LV::titleTable() const {
    return (std::filesystem::path(app::currentProjectDirectory()) /
            KXDBNAME(common::currentRevisionNumber(), "KXLVTITEL.DBF"))
        .string();
}

// The sums in memory are cleared only after the table could be opened, so a FALSE leaves them as
// they were. The title table is that of the current revision in the current project, whichever
// table db_ has open.
bool LV::LOADBIETERTITELSUMMENFROMDB() {
    if (!_XOBIETERFIELDS) return false;
    app::OXDBSERVERPTR t;
    if (!app::OOPEN_DBF(titleTable(), "", true, t)) return false;
    CLEARBIETERTITELSUMMEN();
    const int gb = t->fieldPos(_XOBIETERFIELDS->_XCGB);
    const int gbt = t->fieldPos(_XOBIETERFIELDS->_XCGBT);
    const std::uint32_t count = t->lastRec();
    for (std::uint32_t rec = 1; rec <= count; ++rec) {
        if (!t->goTo(rec)) continue;
        // The first of equal keys is the one found.
        const auto hold = [this](std::string key, double amount) {
            // The key is copied into the list before it is moved into the index; the other way
            // round the list would receive an emptied text.
            titleSums_.emplace_back(key, amount);
            titleSumIndex_.emplace(std::move(key), titleSums_.size());
        };
        // The grand total is stored in the first record only, in a field of its own, and is kept
        // in memory under the key "0". SAVEBIETERTITELSUMMEN2DB writes it back to the same place.
        if (rec == 1) hold("0", gbt > 0 ? t->getNumber(gbt) : 0);
        hold(common::trimSpaces(t->getString("OZ")), gb > 0 ? t->getNumber(gb) : 0);
    }
    return true;
}

// Goes through the records of the table, not through the sums: a title without a sum in memory is
// set to 0, and a sum whose title is not in the table is not written. Trimming OZ must match the
// loading, as the trimmed text is the key.
bool LV::SAVEBIETERTITELSUMMEN2DB() {
    if (!_XOBIETERFIELDS) return false;
    app::OXDBSERVERPTR t;
    if (!app::OOPEN_DBF(titleTable(), "", false, t)) return false;
    const int gb = t->fieldPos(_XOBIETERFIELDS->_XCGB);
    const int gbt = t->fieldPos(_XOBIETERFIELDS->_XCGBT);
    const std::uint32_t count = t->lastRec();
    bool ok = true;
    for (std::uint32_t rec = 1; rec <= count; ++rec) {
        if (!t->goTo(rec)) continue;
        if (gb > 0) ok = t->FIELDPUT(gb, Value(GETBIETERTITELSUMME(common::trimSpaces(t->getString("OZ"))))) && ok;
        if (rec == 1 && gbt > 0) ok = t->FIELDPUT(gbt, Value(GETBIETERTITELSUMME("0"))) && ok;
        ok = t->commit() && ok;
    }
    return ok;
}

// Through OXSTR: the program-wide separator setting, not the machine's locale.
std::string LV::FORMATMENGE(double quantity) const {
    const app::OYSETUP* setup = app::appObject();
    std::string text = app::OXSTR(quantity, setup ? setup->SIDECIMALS() : 2);
    // A text without separator is returned before zeros are cut, otherwise "100" would shrink to
    // "1". With separator "12,500" becomes "12,5", and "12,000" loses first its zeros and then the
    // separator.
    if (text.find(num::decimalSeparator()) == std::string::npos) return text;
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == num::decimalSeparator()) text.pop_back();
    return text;
}

// The tests run by rank. A bidder's incomplete or inconsistent price gives 7 and hides everything
// else; then status "O" gives 6 and "N" gives 5; then the kind of line decides: 1 main position, 2
// sub-position, 3 "UB" line, 4 "UB" line with sub-position. Positions the bidder skips are spared
// the price test.
int LV::GETLVITEMIMAGEINDEX() const {
    if (!db_) return 1;
    if (_XOBIETERFIELDS && !SKIPPOS()) {
        const double ep = EP();
        // Shares of 10.00 and 2.50 beside a unit price of 12.00 lead to 7, as does a missing
        // price.
        if (ep == 0 || CALCEP() != ep) return 7;
        if (POSHASGB(*db_)) {
            const double gb = number(_XOBIETERFIELDS->_XCGB);
            // The stored total has to equal quantity times unit price rounded to 2 places: 3 units
            // at 12.50 need 37.50. Unlike GB, this works on the stored numbers without currency
            // conversion.
            if (gb == 0 || gb != common::OYROUND(number("MENGE") * ep, 2)) return 7;
        }
    }
    const std::string status = db_->getString("PSTATUS", true);
    if (status == "O") return 6;
    if (status == "N") return 5;
    const bool ub = startsWith(db_->getString("LB_UB"), "UB");
    if (uposValue(db_->getString("UPOS")) != 0) return ub ? 4 : 2;
    return ub ? 3 : 1;
}

gui::ListViewItem LV::BUILDLVITEM(const gui::ListView& list, bool fullOz, bool everyLine) const {
    gui::ListViewItem item;
    BUILDLVITEM(item, list, fullOz, everyLine);
    return item;
}

// Fills the line from the current record and leaves that record current. Each key column gets a
// text for display and a value with the raw field; sorting, searching and deleting use the values,
// so the texts may be shortened or blanked freely. Without a table the item stays unchanged.
void LV::BUILDLVITEM(gui::ListViewItem& item, const gui::ListView& list, bool fullOz, bool everyLine) const {
    if (!db_) return;
    const std::uint32_t rec = db_->recNo();
    const std::string oz = db_->getString("OZ");
    const std::string code = db_->getString("LB_UB");
    const std::string upos = db_->getString("UPOS");
    item.image = GETLVITEMIMAGEINDEX();
    // The record number is kept as a long, and SEEKPOSINLVBYREC reads it back with exactly that
    // type; another integer type would not be found.
    item.values["LV_IMAGE"] = static_cast<long>(rec);
    const std::string marker = classification::OZMASKE::BUILDPOSART(db_->getString("POSART1"),
                                                                    db_->getString("POSART2"));
    item.values["LV_POSART"] = marker;
    item.texts["LV_POSART"] = marker;  // the list shows the marker
    bool followUp = false;
    if (!everyLine) {
        // Looks at the neighbour before this record in the current order. When it has the same OZ,
        // the OZ is not displayed again. The goTo afterwards is essential, because the fields
        // below and the loops that call this continue from the original record.
        db_->skip(-1);
        if (!db_->bof() && db_->getString("OZ") == oz) followUp = true;
        db_->goTo(rec);
    }
    const std::string blank = " ";
    if (followUp)
        item.texts["LV_OZ"] = blank;
    else if (fullOz)
        item.texts["LV_OZ"] = mask_.OZINTERN2EXTERN(mask_.EXTRACTTITELFROMOZ(oz) + mask_.EXTRACTPOSFROMOZ(oz));
    else
        item.texts["LV_OZ"] = classification::OZMASKE::POSOZINTERN2EXTERN(mask_.EXTRACTPOSFROMOZ(oz));
    item.values["LV_OZ"] = oz;
    const int sub = uposValue(upos);
    const std::string trimmedCode = common::rtrimSpaces(code);
    // The index is displayed on the main line alone, that is with UPOS 0 and a code that is blank
    // or "LB 00".
    item.texts["LV_INDEX"] = ((isBlank(code) || trimmedCode == "LB 00") && sub == 0)
                                 ? classification::OZMASKE::INDEXOZINTERN2EXTERN(mask_.EXTRACTINDEXFROMOZ(oz))
                                 : blank;
    item.texts["LV_LBUB"] = sub == 0 ? code : blank;
    item.values["LV_LBUB"] = code;
    char digits[16];
    // Sub-position 5 is displayed as "005".
    std::snprintf(digits, sizeof digits, "%03d", sub);
    item.texts["LV_UPOS"] = sub != 0 ? std::string(digits) : blank;
    item.values["LV_UPOS"] = upos;
    // Lines of kind "H" and "V" show neither price nor quantity; for the others these are worked
    // out only when the list has the column.
    const std::string kind = db_->getString("POSART1", true);
    if (kind != "H" && kind != "V") {
        if (list.columnNo("LV_EP") > 0) item.texts["LV_EP"] = FORMATEINHEITSPREIS(EP());
        if (list.columnNo("LV_MENGE") > 0) {
            const app::OYSETUP* setup = app::appObject();
            item.texts["LV_MENGE"] = app::OXSTR(number("MENGE"), setup ? setup->SIDECIMALS() : 2);
        }
    }
    item.texts["LV_KURZTEXT"] = common::rtrimSpaces(db_->getString("DSPSTRING"));
}

// Shows the current record as a new, selected line. The result repeats sort: TRUE tells the caller
// that the lines were rearranged and line numbers noted earlier may no longer hold.
bool LV::ADDPOS2LV(gui::ListView& list, bool sort) {
    const int no = list.addItem(BUILDLVITEM(list));
    list.deselectAll();
    list.selectItem(no);
    if (sort) {
        list.sort([](const gui::ListViewItem& a, const gui::ListViewItem& b) {
            // Compares OZ, then code, then sub-position as texts, which gives the order of the
            // table's index because the values are raw fields of fixed width.
            const auto ka = GETPOSFROMLVITEM(&a), kb = GETPOSFROMLVITEM(&b);
            return ka < kb ? -1 : (kb < ka ? 1 : 0);
        });
        if (int first = list.currentItemNo()) list.ensureVisible(first);
    }
    return sort;
}

// Replaces a line by one built from the current record, so the caller must stand on that position.
// It is built with everyLine, so the OZ is displayed even when the line above has the same one.
bool LV::CHANGEPOSINLV(gui::ListView& list, int itemNo, bool sort, bool select) {
    gui::ListViewItem item = BUILDLVITEM(list, false, true);
    list.deleteItem(itemNo);
    list.insertItem(item, itemNo);
    if (select) list.selectItem(itemNo);
    if (sort)
        list.sort([](const gui::ListViewItem& a, const gui::ListViewItem& b) {
            const auto ka = GETPOSFROMLVITEM(&a), kb = GETPOSFROMLVITEM(&b);
            return ka < kb ? -1 : (kb < ka ? 1 : 0);
        });
    return sort;
}

bool LV::DELPOSINLV(const std::vector<int>& itemNos, gui::ListView& list) {
    if (itemNos.empty()) return true;
    std::vector<int> nos = itemNos;
    std::sort(nos.begin(), nos.end());
    for (auto it = nos.rbegin(); it != nos.rend(); ++it) list.deleteItem(*it);
    if (list.itemCount() > 0) list.setCurrentItemNo(std::max(1, itemNos.front() - 1));
    return true;
}

// Runs through the whole list because lines that do not match must lose their selection. The texts
// have to equal the raw values including filling blanks. TRUE also comes back when nothing
// matched.
bool LV::SELECTLVITEMBYOZDATA(gui::ListView& list, std::string_view oz, std::string_view code, std::string_view upos) {
    for (int no = 1; no <= list.itemCount(); ++no) {
        const auto key = GETPOSFROMLVITEM(list.itemRef(no));
        if (key[0] == oz && key[1] == code && key[2] == upos) {
            list.selectItem(no);
            list.setFocusedItem(no);
            list.ensureVisible(no);
        } else {
            list.selectItem(no, false);
        }
    }
    return true;
}

// Returns the number of the line built from the current record, counted from 1, or 0 when it is
// not listed.
int LV::SEEKPOSINLVBYREC(const gui::ListView& list) const {
    if (!db_) return 0;
    const long rec = static_cast<long>(db_->recNo());
    for (int no = 1; no <= list.itemCount(); ++no)
        if (const std::any* v = list.itemRef(no)->columnValue("LV_IMAGE"))
            if (const auto* r = std::any_cast<long>(v); r && *r == rec) return no;
    return 0;
}

// An empty title lists the whole table. Otherwise the result is FALSE when no position begins with
// the title, and the list is then already empty. Wait cursor and held updates end with the
// function, on each way out.
bool LV::TITEL2LV(const std::string& titleOz, gui::ListView& list) {
    gui::WaitCursor busy;
    gui::UpdatesHeld held(list);
    list.deleteAll();
    if (!db_) return false;
    // BUILDLVITEM returns to the record it started from, so the skip in the loops goes on from the
    // right place.
    auto take = [&] {
        if (!SKIPUBUPOS() && !CHECKFILTERED()) list.addItem(BUILDLVITEM(list));
    };
    if (titleOz.empty()) {
        for (db_->goTop(); !db_->eof(); db_->skip()) take();
    } else {
        // The search may stop on the next higher key instead of a match, hence the test that the
        // OZ found really begins with the title.
        db_->seek(titleOz, true);
        if (db_->eof() || db_->getString("OZ").rfind(titleOz, 0) != 0) return false;
        // Positions of deeper titles contain the same text and keep the loop going, but only those
        // whose own title equals titleOz are taken.
        for (; !db_->eof() && db_->getString("OZ").find(titleOz) != std::string::npos; db_->skip())
            if (mask_.EXTRACTTITELFROMOZ(db_->getString("OZ")) == titleOz) take();
    }
    if (list.itemCount() > 0) list.setCurrentItemNo(1);
    return true;
}

// Lists the positions of one status in table order and afterwards returns to the record that was
// current. selectRecord names the record whose line becomes current; 0 matches no record, so the
// first line is taken, as it is when that record has another status.
void LV::statusToList(gui::ListView& list, const char* status, std::uint32_t selectRecord) {
    list.deleteAll();
    if (!db_) return;
    const std::uint32_t current = db_->recNo();
    int selectNo = 1;
    for (db_->goTop(); !db_->eof(); db_->skip()) {
        if (db_->getString("PSTATUS", true) != status) continue;
        const std::string oz = db_->getString("OZ");
        const std::string code = db_->getString("LB_UB");
        const std::string upos = db_->getString("UPOS");
        const std::string posart1 = db_->getString("POSART1");
        const std::string posart2 = db_->getString("POSART2");
        gui::ListViewItem item;
        item.image = GETLVITEMIMAGEINDEX();
        item.values["LV_IMAGE"] = static_cast<long>(db_->recNo());
        const std::string marker = classification::OZMASKE::BUILDPOSART(posart1, posart2);
        item.values["LV_POSART"] = marker;
        item.texts["LV_POSART"] = marker;
        item.texts["LV_OZ"] = mask_.OZINTERN2PRINT(oz, code, upos, posart1, posart2);
        item.texts["LV_NT"] = common::trimSpaces(db_->getString("PSTATDESCR"));
        // The key is joined from the untrimmed fields. Without a quantity table the search finds
        // nothing and the column says no.
        item.texts["LV_MASSEN"] = massenRecords(oz + code + upos).empty() ? app::_T("Nein") : app::_T("Ja");
        item.texts["LV_KURZTEXT"] = common::rtrimSpaces(db_->getString("DSPSTRING"));
        const int no = list.addItem(item);
        if (db_->recNo() == selectRecord) selectNo = no;
    }
    db_->goTo(current);
    if (list.itemCount() > 0) list.setCurrentItemNo(selectNo);
}

LV& LV::NT2LV(gui::ListView& list) {
    statusToList(list, "N", 0);
    return *this;
}

LV& LV::OFFEN2LV(gui::ListView& list, std::uint32_t selectRecord) {
    statusToList(list, "O", selectRecord);
    return *this;
}

// The kind filter names the kinds to leave out: the pickers pass {"H"} to
// offer every position but the notes, {"H", "M"} to leave out material
// positions as well.
bool LV::CHECKFILTERED() const {
    // An empty filter leaves nothing out. Only the codes in the two loops are looked at: a "V" in
    // the filter, for example, has no effect. With {"H", "M"} a position goes when its POSART1 is
    // "H" or its POSART2 is "M".
    if (_XAFILTER.empty() || !db_) return false;
    auto holds = [this](const std::string& code) {
        return std::find(_XAFILTER.begin(), _XAFILTER.end(), code) != _XAFILTER.end();
    };
    const std::string kind = db_->getString("POSART1", true);
    const std::string mark = db_->getString("POSART2", true);
    for (const char* k : {"N", "G", "A", "H"})
        if (kind == k && holds(k)) return true;
    for (const char* m : {"M", "E"})
        if (mark == m && holds(m)) return true;
    return false;
}

// Notes order and record of the quantity table at the moment it is handed over; MASSENRESTOREORDER
// returns to this state, not to the one before the last MASSENSETORDER. A null pointer detaches
// the table.
void LV::MASSEN(std::shared_ptr<tender::MASSEN> massen) {
    massen_ = std::move(massen);
    app::OXDBSERVER* q = massen_ ? massen_->ODB() : nullptr;
    massenOrder_ = q ? q->order() : 0;
    massenRecord_ = q ? q->recNo() : 0;
}

bool LV::MASSENSETORDER() {
    if (!massen_ || !massen_->ODB()) return false;
    std::string name = KXDBNAME(common::currentRevisionNumber(), "KXMAOZ");
    return massen_->setOrderByName(name);
}

// The order is set first and the record last, so that the noted record ends up as the current one.
bool LV::MASSENRESTOREORDER() {
    app::OXDBSERVER* q = massen_ ? massen_->ODB() : nullptr;
    if (!q) return false;
    q->setOrder(massenOrder_);
    return q->goTo(massenRecord_);
}

// The records under a position key, found in the key order of the
// quantity table (order 1).
std::vector<std::uint32_t> LV::massenRecords(const std::string& key) const {
    // Numbers are collected in a list because callers go on to delete records or change their
    // keys, which would disturb a walk along that same key order. The quantity table is left
    // standing elsewhere than before.
    std::vector<std::uint32_t> recs;
    app::OXDBSERVER* q = massen_ ? massen_->ODB() : nullptr;
    if (!q || !q->seek(key) || !q->found()) return recs;
    while (!q->eof() && q->getString("OZ") + q->getString("LB_UB") + q->getString("UPOS") == key) {
        recs.push_back(q->recNo());
        if (!q->skip(1)) break;
    }
    return recs;
}

// Parts without a value leave their field unchanged. Callers must have checked that the quantity
// table exists, and they do the commit themselves: PASTEMASSEN for each record, the others once
// for the whole group.
void LV::writeMassenKey(std::uint32_t rec, const std::optional<std::string>& oz, const std::optional<std::string>& code,
                        const std::optional<std::string>& upos) {
    app::OXDBSERVER& q = *massen_->ODB();
    if (!q.goTo(rec)) return;
    if (oz) q.FIELDPUT("OZ", Value(*oz));
    if (code) q.FIELDPUT("LB_UB", Value(*code));
    if (upos) q.FIELDPUT("UPOS", Value(*upos));
}

// Deletes the quantities of the current position. Their numbers are remembered together with the
// key, even when there are none, so that the groups stay in step with the positions deleted. TRUE
// means that at least one record was found and every deletion worked.
bool LV::DELETEMASSEN(bool noRemember) {
    if (!db_ || !massen_ || !massen_->ODB()) return false;
    const std::string key = BUILDPOSSEEKSTRING();
    const std::vector<std::uint32_t> recs = massenRecords(key);
    if (!noRemember) deleted_.push_back({key, recs});
    app::OXDBSERVER& q = *massen_->ODB();
    bool ok = true;
    for (std::uint32_t rec : recs)
        if (q.goTo(rec)) ok = q.deleteRecord() && q.commit() && ok;
    return ok && !recs.empty();
}

// Searches with the key the position record still has, so it must be called before that record
// gets its new one. FALSE also means that the position had no quantities.
bool LV::CHANGEMASSENOZ(const std::optional<std::string>& oz, const std::optional<std::string>& code,
                        const std::optional<std::string>& upos) {
    if (!db_ || !massen_ || !massen_->ODB()) return false;
    // Numbers first: a changed key moves the record within the order.
    const std::vector<std::uint32_t> recs = massenRecords(BUILDPOSSEEKSTRING());
    for (std::uint32_t rec : recs) writeMassenKey(rec, oz, code, upos);
    const bool ok = massen_->ODB()->commit();
    return ok && !recs.empty();
}

LV& LV::RESETDELETEDMASSEN() {
    deleted_.clear();
    return *this;
}

bool LV::PASTEMASSEN(const std::vector<std::vector<std::string>>& newKeys) { return PASTEMASSEN(newKeys, deleted_); }

// Takes back deletions by record number, which works as long as the table has not been packed
// since. Group i belongs to newKeys[i], so both lists must have the same order.
bool LV::PASTEMASSEN(const std::vector<std::vector<std::string>>& newKeys, const std::vector<DeletedMassen>& groups) {
    if (!massen_ || !massen_->ODB()) return true;
    app::OXDBSERVER& q = *massen_->ODB();
    bool ok = true;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        // Without a matching entry of exactly three parts the records come back under their old
        // key.
        const bool hasKey = i < newKeys.size() && newKeys[i].size() == 3;
        for (std::uint32_t rec : groups[i].records) {
            if (!q.goTo(rec)) continue;
            ok = q.recall() && ok;
            if (hasKey) writeMassenKey(rec, newKeys[i][0], newKeys[i][1], newKeys[i][2]);
            ok = q.commit() && ok;
        }
    }
    return ok;
}

// Collects the records of every old key before the first one is changed. When 010 becomes 020 and
// 020 becomes 030, a search at the second step would also find the records just moved to 020 and
// carry them on to 030.
void LV::beginRekeyRun(const std::vector<std::string>& oldKeys) {
    rekeyRun_.clear();
    inRekeyRun_ = true;
    for (const std::string& key : oldKeys) rekeyRun_[key] = massenRecords(key);
}

bool LV::rekeyInRun(const std::string& oldKey, const std::string& oz, const std::string& code,
                    const std::string& upos) {
    auto it = rekeyRun_.find(oldKey);
    if (it == rekeyRun_.end() || !massen_ || !massen_->ODB()) return false;
    for (std::uint32_t rec : it->second) writeMassenKey(rec, oz, code, upos);
    const bool any = massen_->ODB()->commit() && !it->second.empty();
    // Each old key is used up once; a second call with it gives FALSE and changes nothing.
    rekeyRun_.erase(it);
    return any;
}

void LV::endRekeyRun() {
    rekeyRun_.clear();
    inRekeyRun_ = false;
}

// Adds the quantities of all measured records to their positions. With reset the old quantities
// are first set to 0 and positions that remain at 0 are deleted at the end, followed by the titles
// through PURGETITEL. Without reset the sums go on top of what is stored, so running it twice
// counts everything twice.
bool LV::MASSEN2LV(tender::MASSEN& massen, LVTITEL& titles, bool reset) {
    if (!db_ || !massen.ODB()) return false;
    const std::uint32_t count = db_->lastRec();
    if (reset)
        for (std::uint32_t rec = 1; rec <= count; ++rec)
            if (db_->goTo(rec)) db_->FIELDPUT("MENGE", Value(0.0));
    app::OXDBSERVER& q = *massen.ODB();
    for (q.goTop(); !q.eof(); q.skip(1)) {
        if (q.deleted()) continue;
        // SEEKPOS makes the position current, which the next line reads and writes. Quantities
        // without a position are passed over.
        if (!SEEKPOS(q.getString("OZ"), q.getString("LB_UB"), q.getString("UPOS"))) continue;
        db_->FIELDPUT("MENGE", Value(db_->getNumber("MENGE") + q.getNumber("MENGE")));
    }
    bool ok = true;
    if (reset)
        for (std::uint32_t rec = 1; rec <= count; ++rec)
            if (db_->goTo(rec) && !db_->deleted() && db_->getNumber("MENGE") == 0)
                ok = db_->deleteRecord() && db_->commit() && ok;
    ok = db_->commit() && ok;
    if (reset) PURGETITEL(titles);
    return ok;
}

// No total for kind "E" in POSART2, kind "A" in POSART1, or lines whose code begins with "UB". GB
// and the image choice both ask here, so the rule is kept in one place.
bool POSHASGB(app::OXDBSERVER& db) {
    if (db.getString("POSART2", true) == "E") return false;
    if (db.getString("POSART1", true) == "A") return false;
    if (startsWith(db.getString("LB_UB"), "UB")) return false;
    return true;
}

// The order of the tests decides: "01.2" gives 3 because of the point in third place, although its
// first character alone would give 1. "012" gives 1, "912" gives 2, and a capital "E" at the front
// gives 4. Case is ignored for "STLB-Bau" only.
int GETLBTYPE(std::string_view code) {
    const std::string head = common::upperAscii(code.substr(0, std::min<std::size_t>(code.size(), 8)));
    if (head == "STLB-BAU") return 5;
    if (code.size() >= 3 && code[2] == '.') return 3;
    if (code.empty()) return 0;
    switch (code[0]) {
    case 'E': return 4;
    case '0': return 1;
    case '9': return 2;
    default: return 0;
    }
}

// The first line is taken whole, even when it is longer than maxLength; the limit applies to the
// words added from later lines. A new line is joined with two blanks, further words with one:
// "Rohr" and "DN 100" give "Rohr  DN 100", 12 characters, while a limit of 11 stops after "DN".
// When the short text is empty or begins with a blank line, the long text is used.
std::string BUILDDSPSTRING(std::string_view shortText, std::string_view longText, int maxLength) {
    common::StringArray lines = common::MEMO2ARRAY(shortText, 35);
    if (lines.empty() || isBlank(lines[0])) lines = common::MEMO2ARRAY(longText, 55);
    if (lines.empty()) return {};
    std::string result = rightTrim(lines[0]);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const common::StringArray words = common::GETSTRWORDSDELIMITERS(rightTrim(lines[i]), {' ', ','});
        for (std::size_t w = 0; w < words.size(); ++w) {
            const std::string add = (w == 0 ? "  " : " ") + words[w];
            if (textLength(result) + textLength(add) > maxLength) return result;
            result += add;
        }
    }
    return result;
}

// The second argument is the code as stored in PSTATUS; GETLVITEMIMAGEINDEX tests for the same
// letters. The entries are added to those already present, as the control is not cleared here.
bool INITPSTATUSCONTROL(gui::ComboBox& control) {
    control.addItem(app::_T("in Auftrags-LV enthalten"), "A");
    control.addItem(app::_T("offen, noch nicht beauftragt"), "O");
    control.addItem(app::_T("Nachtrag"), "N");
    return true;
}

// Offers codes for POSART1 and selects the first entry: "N" when service positions are allowed,
// otherwise "V" or "H". Clearing first allows the control to be filled again for another section.
bool INITPOSARTCONTROL(gui::ComboBox& control, bool servicePositions, bool contractSection) {
    control.clear();
    if (servicePositions) control.addItem(app::_T("Leistungsposition"), "N");
    if (contractSection)
        control.addItem(app::_T("Vertragliche Regelung"), "V");
    else
        control.addItem(app::_T("Hinweistext"), "H");
    control.setCurrentItemNo(1);
    return true;
}

}  // namespace tamo::tender
