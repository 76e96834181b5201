/*
 * Lets the user browse a revision's quantity records either by ordering term or by position of the
 * bill of quantities. RVNAV opens the tables, holds the selection and passes calls to the current
 * view; a view fills records_ with record numbers of the quantity table, and the list asks for its
 * cells by row and column. Both views move the cursors of the same quantity and position tables,
 * so code that needs a certain record has to go to it first. INITVIEW selects the view's index
 * before anything is sought. ISYNCREC carries the chosen record from one view to the other and,
 * through DESTROY, to the next run.
 */
#include "editions/navigator/rvnav.h"

#include <algorithm>
#include <filesystem>

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/progresswin.h"
#include "app/values/appvalues.h"
#include "app/values/inputcheck.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "classification/ozmaske.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "common/tenderlink.h"
#include "editions/cadvis/rvvis.h"
#include "editions/cadvis/rvvisdialog.h"
#include "editions/navigator/rvnavmark.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/model/lv.h"
#include "tender/model/lvtitel.h"
#include "tender/model/massen.h"

namespace tamo::editions {

namespace {

constexpr const char* kRvNavView = "RVNAV_VIEW";

// The record number only means something within one revision's table, so each revision has its own
// key, for example "RVNAV_SYNCREC_3" for revision 3.
std::string rvNavSyncKey(int revision) { return "RVNAV_SYNCREC_" + std::to_string(revision); }

// Null without an application object or its defaults; callers then use view 1 and neither read nor
// store a sync record.
app::OYDEFAULTS* rvNavDefaults() {
    app::OYSETUP* setup = app::appObject();
    return setup ? setup->_XODEFAULTS.get() : nullptr;
}

std::string rvNavFile(const std::string& dir, const std::string& name) {
    return (std::filesystem::path(dir) / name).string();
}

// A money-like value as the details page shows it: width 10, 2 decimals.
std::string rvNavAmount(double value) { return common::trimSpaces(num::str(value, 10, 2)); }

// Built the same way from a position and from a quantity record, so the two can be compared, and
// the result serves as the seek key in the quantity table.
std::string rvNavPositionKey(app::OXDBSERVER& db) {
    return db.getString("OZ") + db.getString("LB_UB") + db.getString("UPOS");
}

}  // namespace

// Both views leave such rows out of records_, so they cannot be selected, marked or synchronised
// to.
bool KXISCOMMENT(double inputMode) { return inputMode == 9 || inputMode == 10; }

// ---------------------------------------------------------------- base view

RVNAVVIEW::RVNAVVIEW(RVNAV& nav) : nav_(nav) {}

bool RVNAVVIEW::INITDATA() {
    loaded_ = true;
    return true;
}

bool RVNAVVIEW::UPDATEVIEW() {
    records_.clear();
    // The same row number may now stand for another record, so toRow must not rely on the row it
    // remembers.
    rebuilt_ = true;
    return true;
}

// Reports the row count with an empty selection; callers that want rows selected report again
// afterwards.
bool RVNAVVIEW::REFRESHVIEW() {
    rebuilt_ = true;
    if (nav_.onListChanged) nav_.onListChanged(static_cast<int>(records_.size()), {});
    return true;
}

RVNAVCELL RVNAVVIEW::LVUPDATEEVENT(int, int) { return {}; }

bool RVNAVVIEW::UPDATEDETAILS() {
    details_.clear();
    detailsText_.clear();
    return true;
}

// Rows count from 1, so row 1 is records_[0]. The result 0 means no such row, and callers test for
// it before moving a table.
std::uint32_t RVNAVVIEW::GETRECBYINDEX(int row) const {
    if (row < 1 || row > static_cast<int>(records_.size())) return 0;
    return records_[static_cast<std::size_t>(row - 1)];
}

// Of several selected rows the first one counts; 0 when none is selected.
std::uint32_t RVNAVVIEW::GETSYNCREC() const {
    return nav_.ASELECTED().empty() ? 0 : GETRECBYINDEX(nav_.ASELECTED().front());
}

// The reverse of GETRECBYINDEX, with 0 for a record the list does not hold.
int RVNAVVIEW::rowOf(std::uint32_t record) const {
    const auto it = std::find(records_.begin(), records_.end(), record);
    return it == records_.end() ? 0 : static_cast<int>(it - records_.begin()) + 1;
}

// ------------------------------------------------------ by ordering terms

bool RVNAVVIEWOB3::INITVIEW() {
    // UPDATEVIEW seeks by OBOZ1. The other view switches the shared table to its own index, so the
    // order is set again each time this view is entered.
    nav_.OMASSEN()->setOrderByName(tender::KXDBNAME(nav_.revision(), "KXMAOB1"));
    // The first entry only sets the starting term; later ones fill the list again for the term
    // last chosen.
    if (loaded_) return UPDATEVIEW();
    INITDATA();
    return true;
}

bool RVNAVVIEWOB3::INITDATA() {
    if (loaded_) return false;
    term_ = "0";
    return RVNAVVIEW::INITDATA();
}

std::vector<std::pair<std::string, std::string>> RVNAVVIEWOB3::treeEntries() const {
    // The entry "0" stands for quantities without a term and is there even when the tree is empty.
    std::vector<std::pair<std::string, std::string>> out{{"0", app::_T("<ohne>")}};
    if (classification::OYOBS* obs = nav_.OOBS())
        for (const auto& ob : obs->_XAOBLIST) out.emplace_back(ob->_XCOZ, ob->_XCDISPLAYSTRING);
    return out;
}

// Accepts "0" or a term of the tree and leaves the old term in place otherwise. The list is not
// refilled here; UPDATEVIEW has to follow.
bool RVNAVVIEWOB3::SELECTTERM(const std::string& name) {
    const std::string key = common::trimSpaces(name);
    classification::OYOBS* obs = nav_.OOBS();
    if (key != "0" && (key.empty() || !obs || !obs->THISOBEXISTS(key))) return false;
    term_ = key;
    return true;
}

bool RVNAVVIEWOB3::UPDATEVIEW() {
    RVNAVVIEW::UPDATEVIEW();
    app::OXDBSERVER& q = *nav_.OMASSEN()->ODB();
    // The index starts with OBOZ1 at its full width: the padded key finds
    // "1" before "10".
    std::string key = term_;
    const int width = q.fieldPos("OBOZ1") > 0 ? q.field(q.fieldPos("OBOZ1")).length : 0;
    if (static_cast<int>(key.size()) < width) key.resize(static_cast<std::size_t>(width), ' ');
    q.goTop();
    // A term without quantities is no failure: the list is simply empty.
    if (!q.seek(key) || !q.found()) return true;
    // The index keeps equal terms together, so the walk can stop at the first record with another
    // one.
    for (; !q.eof() && q.getString("OBOZ1", true) == term_; q.skip())
        if (!KXISCOMMENT(q.getNumber("INPUTMODE"))) records_.push_back(q.recNo());
    return true;
}

bool RVNAVVIEWOB3::toRow(int row, bool seekPosition) {
    app::OXDBSERVER& q = *nav_.OMASSEN()->ODB();
    const std::uint32_t record = GETRECBYINDEX(row);
    if (record == 0) return false;
    // The list asks for one cell at a time. The position is sought once per row, and the row's
    // other columns use the remembered result.
    if (row != lastRow_ || rebuilt_) {
        lastRow_ = row;
        rebuilt_ = false;
        q.goTo(record);
        // Stays false when the caller does not want the position, as in the view by bill of
        // quantities.
        positionFound_ = seekPosition &&
                         nav_.OLV()->SEEKPOS(q.getString("OZ"), q.getString("LB_UB"), q.getString("UPOS"));
    } else if (q.recNo() != record) {
        // Something else moved the table since: the cached position still holds.
        q.goTo(record);
    }
    return true;
}

RVNAVCELL RVNAVVIEWOB3::commonCell(int column) {
    app::OXDBSERVER& q = *nav_.OMASSEN()->ODB();
    switch (column) {
    // The mark is a MENGE2 above 0. MARKSELECTED copies MENGE into it, so a record with quantity 0
    // shows no X after marking either.
    case 2: return {q.getNumber("MENGE2") > 0 ? "X" : "", -1};
    case 3: return {nav_.OOZMASKE()->OZINTERN2DSP(q.getString("OZ"), q.getString("LB_UB"), q.getString("UPOS")), -1};
    case 4: {
        const app::OYSETUP* setup = app::appObject();
        return {common::trimSpaces(num::str(q.getNumber("MENGE"), 9, setup ? setup->SIDECIMALS() : 2)), -1};
    }
    default: return {};
    }
}

RVNAVCELL RVNAVVIEWOB3::LVUPDATEEVENT(int row, int column) {
    if (!toRow(row, true)) return {};
    // GETLVITEMIMAGEINDEX counts from 1 and the cell from 0, so image 3 becomes 2; -1 means no
    // image.
    if (column == 1) return {"", positionFound_ ? nav_.OLV()->GETLVITEMIMAGEINDEX() - 1 : -1};
    if (column == 5) {
        if (!positionFound_) return {app::_T("Position nicht gefunden !"), -1};
        return {nav_.OLV()->ODB()->getString("DSPSTRING", true), -1};
    }
    return commonCell(column);
}

bool RVNAVVIEWOB3::UPDATEDETAILS() {
    // Clears the old details first, so each early return below leaves the details page empty.
    RVNAVVIEW::UPDATEDETAILS();
    if (nav_.ASELECTED().size() != 1) return false;
    const std::uint32_t record = GETRECBYINDEX(nav_.ASELECTED().front());
    app::OXDBSERVER& q = *nav_.OMASSEN()->ODB();
    if (record == 0 || !q.goTo(record)) return false;
    tender::LV& lv = *nav_.OLV();
    if (!lv.SEEKPOS(q.getString("OZ"), q.getString("LB_UB"), q.getString("UPOS"))) return false;
    app::OXDBSERVER& p = *lv.ODB();
    details_.push_back({app::_T("Material-Code"), common::trimSpaces(p.getString("MATCODE"))});
    details_.push_back({app::_T("Einheitspreis"), rvNavAmount(p.getNumber("EP"))});
    const tender::KXPROJEKTANGABEN& pa = *nav_.OPA();
    const std::pair<bool, const std::string*> shares[] = {{pa._XLEPAN1, &pa._XCBEZEPAN1},
                                                          {pa._XLEPAN2, &pa._XCBEZEPAN2},
                                                          {pa._XLEPAN3, &pa._XCBEZEPAN3},
                                                          {pa._XLEPAN4, &pa._XCBEZEPAN4}};
    // Only the price shares switched on in the project data appear, each under its own caption.
    // With just the second one on, a single line shows field EP2 under _XCBEZEPAN2.
    for (int n = 1; n <= 4; ++n)
        if (shares[n - 1].first)
            details_.push_back({*shares[n - 1].second, rvNavAmount(p.getNumber("EP" + std::to_string(n)))});
    // The caption is spelt as the program has always shown it.
    details_.push_back({app::_T("Kosten-Guppe"), common::trimSpaces(p.getString("KG"))});
    details_.push_back({app::_T("Kosten"), rvNavAmount(p.getNumber("KOSTEN"))});
    details_.push_back({app::_T("Montage [h]"), common::trimSpaces(p.getString("MONTAGEH"))});
    details_.push_back({app::_T("Montage [min]"), rvNavAmount(p.getNumber("MONTAGEM"))});
    detailsText_ = p.getMemo("LANGTEXT");
    return true;
}

bool RVNAVVIEWOB3::SYNC(bool) {
    // 0 means that no record was remembered.
    if (nav_.ISYNCREC == 0) return false;
    app::OXDBSERVER& q = *nav_.OMASSEN()->ODB();
    if (!q.goTo(nav_.ISYNCREC)) return false;
    // A term the tree does not hold leaves the tree and the list as they are.
    if (SELECTTERM(q.getString("OBOZ1", true))) {
        UPDATEVIEW();
        REFRESHVIEW();
    }
    // The row is 0 when the record is not listed, for example a comment; the selection then
    // becomes empty.
    const int row = rowOf(nav_.ISYNCREC);
    nav_.SETSELECTED(row > 0 ? std::vector<int>{row} : std::vector<int>{});
    // REFRESHVIEW has reported an empty selection, so the list is told the row now. UPDATEDETAILS
    // comes last because it reads the selection.
    if (nav_.onListChanged) nav_.onListChanged(static_cast<int>(records_.size()), nav_.ASELECTED());
    UPDATEDETAILS();
    return true;
}

// --------------------------------------------------- by bill of quantities

bool RVNAVVIEWSPECS::INITVIEW() {
    // UPDATEVIEW seeks by the position key, which needs this index in place of the one by terms.
    nav_.OMASSEN()->setOrderByName(tender::KXDBNAME(nav_.revision(), "KXMAOZ"));
    if (loaded_) return UPDATEVIEW();
    INITDATA();
    return true;
}

bool RVNAVVIEWSPECS::INITDATA() {
    if (loaded_) return false;
    // The tree's first title is selected, or every position without titles.
    const auto& titles = nav_.OTITEL()->ATITEL();
    title_ = titles.empty() ? std::string() : common::trimSpaces(titles.front().OZ);
    DISPLAYTITEL();
    SETPOS();
    // The view lists titles, not the ordering terms of the view it builds on.
    return RVNAVVIEW::INITDATA();  // NOLINT(bugprone-parent-virtual-call)
}

// Changes the title only; DISPLAYTITEL and SETPOS have to follow before the positions match it. An
// unknown title leaves the old one selected.
bool RVNAVVIEWSPECS::SELECTTITLE(const std::string& titleOz) {
    const std::string oz = common::trimSpaces(titleOz);
    if (!nav_.OTITEL()->SEEKTITEL(oz)) return false;
    title_ = oz;
    return true;
}

bool RVNAVVIEWSPECS::DISPLAYTITEL() {
    positions_.clear();
    posRow_ = 0;
    tender::LV& lv = *nav_.OLV();
    app::OXDBSERVER* db = lv.ODB();
    if (!db) return false;
    // As the position table lists a title: the positions whose title part is
    // the title, in key order, the filtered kinds left out.
    const classification::OZMASKE& mask = *nav_.OOZMASKE();
    // Keeps record numbers only; SETPOS goes back to the record when its data is needed.
    auto take = [&] {
        if (!db->deleted() && !lv.SKIPUBUPOS() && !lv.CHECKFILTERED()) positions_.push_back(db->recNo());
    };
    if (title_.empty()) {
        for (db->goTop(); !db->eof(); db->skip()) take();
    } else {
        db->seek(title_, true);
        // The prefix ends the walk, and the mask then picks the exact title: under "01" the
        // positions of a title "0102" are passed over, not taken.
        for (; !db->eof() && db->getString("OZ").rfind(title_, 0) == 0; db->skip())
            if (mask.EXTRACTTITELFROMOZ(db->getString("OZ")) == title_) take();
    }
    // Row 0 stands for no position, which SETPOS turns into posRec_ 0 and UPDATEVIEW into an empty
    // list.
    if (!positions_.empty()) posRow_ = 1;
    return true;
}

bool RVNAVVIEWSPECS::SETPOS() {
    // Reset before the check, so that a failed call does not leave the previous position selected.
    posRec_ = 0;
    posImage_ = -1;
    if (posRow_ < 1 || posRow_ > static_cast<int>(positions_.size())) return false;
    posRec_ = positions_[static_cast<std::size_t>(posRow_ - 1)];
    tender::LV& lv = *nav_.OLV();
    // Looked up once here, since every row of the list belongs to this position and shows its
    // image.
    if (lv.ODB()->goTo(posRec_)) posImage_ = lv.GETLVITEMIMAGEINDEX() - 1;
    return true;
}

// Gives the row counted from 1, or 0 when the position is not among those of the title, for
// example because it is filtered out.
int RVNAVVIEWSPECS::SEEKPOSINLVBYREC(std::uint32_t record) const {
    const auto it = std::find(positions_.begin(), positions_.end(), record);
    return it == positions_.end() ? 0 : static_cast<int>(it - positions_.begin()) + 1;
}

bool RVNAVVIEWSPECS::UPDATEVIEW() {
    RVNAVVIEW::UPDATEVIEW();  // NOLINT(bugprone-parent-virtual-call): as INITDATA
    if (posRec_ == 0) return false;
    app::OXDBSERVER& p = *nav_.OLV()->ODB();
    if (!p.goTo(posRec_)) return false;
    // Taken from the position table and sought in the quantity table; the walk ends at the first
    // quantity of another position.
    const std::string key = rvNavPositionKey(p);
    app::OXDBSERVER& q = *nav_.OMASSEN()->ODB();
    q.goTop();
    if (!q.seek(key) || !q.found()) return true;
    for (; !q.eof() && rvNavPositionKey(q) == key; q.skip())
        if (!KXISCOMMENT(q.getNumber("INPUTMODE"))) records_.push_back(q.recNo());
    return true;
}

RVNAVCELL RVNAVVIEWSPECS::LVUPDATEEVENT(int row, int column) {
    // Every row belongs to the selected position: only the record moves.
    if (!toRow(row, false)) return {};
    if (column == 1) return {"", posImage_};
    if (column == 5) {
        const std::string term = nav_.OMASSEN()->ODB()->getString("OBOZ1", true);
        // An empty term and "0" both count as no term.
        if (term.empty() || term == "0") return {app::_T("<ohne>"), -1};
        // Without a tree the bare OZ is shown.
        return {nav_.OOBS() ? nav_.OOBS()->GETDISPLAYSTRING(term) : term, -1};
    }
    return commonCell(column);
}

bool RVNAVVIEWSPECS::SYNC(bool updateNavigation) {
    if (nav_.ISYNCREC == 0) return false;
    app::OXDBSERVER& q = *nav_.OMASSEN()->ODB();
    if (!q.goTo(nav_.ISYNCREC)) return false;
    // The title change refills the positions and the list.
    if (SELECTTITLE(nav_.OOZMASKE()->EXTRACTTITELFROMOZ(q.getString("OZ")))) {
        DISPLAYTITEL();
        SETPOS();
        UPDATEVIEW();
        REFRESHVIEW();
    }
    if (updateNavigation) UPDATENAV();
    // The refill has walked the quantity table, so the record is fetched again before its position
    // is sought.
    q.goTo(nav_.ISYNCREC);
    tender::LV& lv = *nav_.OLV();
    if (!lv.SEEKPOS(q.getString("OZ"), q.getString("LB_UB"), q.getString("UPOS"))) return false;
    SELECTPOSITIONROW(SEEKPOSINLVBYREC(lv.ODB()->recNo()));
    SETSELECTEDNAV();
    // The refill after the title change listed the title's first position; this one lists the
    // position of the remembered record.
    UPDATEVIEW();
    REFRESHVIEW();
    const int row = rowOf(nav_.ISYNCREC);
    nav_.SETSELECTED(row > 0 ? std::vector<int>{row} : std::vector<int>{});
    if (nav_.onListChanged) nav_.onListChanged(static_cast<int>(records_.size()), nav_.ASELECTED());
    UPDATEDETAILS();
    return true;
}

// ------------------------------------------------------------------ search

RVNAVSEEK::RVNAVSEEK(app::OXDBSERVER& table, gui::ComboBox* combo, gui::Control* message, tender::LV& positions)
    : OYSEEK(table, combo, message), lv_(positions) {}

// Reads the text as a position number first, then as a title number. If neither fits, SEEKINDB
// searches by text, so this has to run before each new search.
void RVNAVSEEK::SETSEEKMODE(const classification::OZMASKE& mask, const std::string& text) {
    std::string oz = mask.OZEXTERN2INTERN(text);
    if (oz.empty()) oz = mask.TITELOZEXTERN2INTERN(text);
    _XLOZ = !oz.empty();
    _XCOZ = oz;
}

bool RVNAVSEEK::SEEKINDB(const std::string& upperText) {
    // Compares the beginning only: a title number finds the quantities of all positions whose OZ
    // starts with it.
    if (_XLOZ) return !_XCOZ.empty() && db_.getString("OZ").compare(0, _XCOZ.size(), _XCOZ) == 0;
    app::OXDBSERVER* pos = lv_.ODB();
    if (!pos) return false;
    // The position table is shared with the views, so its cursor is put back after the look-up.
    const std::uint32_t kept = pos->recNo();
    bool match = false;
    if (lv_.SEEKPOS(db_.getString("OZ"), db_.getString("LB_UB"), db_.getString("UPOS"))) {
        // The position table's own search decides, on the position found.
        tender::LVSEEK byText(*pos, nullptr, nullptr);
        match = byText.SEEKINDB(upperText);
    }
    pos->goTo(kept);
    return match;
}

// ------------------------------------------------------------------- model

RVNAV::RVNAV(QWidget* owner)
    : owner_(owner), revision_(common::currentRevisionNumber()), directory_(app::currentProjectDirectory()) {
    // On failure the views and current_ stay null, so a caller has to check _XSIRC before using
    // the navigator.
    if (!INITDATA()) {
        _XSIRC = -1;
        closeTables();
        return;
    }
    ob3_ = std::make_unique<RVNAVVIEWOB3>(*this);
    specs_ = std::make_unique<RVNAVVIEWSPECS>(*this);
    current_ = ob3_.get();
    // A negative stored number is raised to 0, which means no remembered record.
    if (app::OYDEFAULTS* store = rvNavDefaults())
        ISYNCREC = static_cast<std::uint32_t>(
            std::max(0.0, store->GETDEFAULT(rvNavSyncKey(revision_), Value(0)).numberOr(0)));
}

RVNAV::~RVNAV() = default;

bool RVNAV::INITDATA() {
    const std::string& dir = directory_;
    auto file = [&](const char* name) { return rvNavFile(dir, tender::KXDBNAME(revision_, name)); };
    // The revision's ordering terms in the first system of the default
    // definitions; a tree that cannot be read is an empty one.
    classification::OYOSYSTEMS systems;
    obs_ = std::make_shared<classification::OYOBS>(file("KXOBS.DBF"), systems.GETOSYSTEMBYINDEX(1));
    // The project data supplies the mask, and the tables are built on references to both, so this
    // order has to stay.
    pa_ = tender::KXGETPA(owner_, rvNavFile(dir, tender::GETKXSET()));
    if (!pa_) return false;
    mask_ = std::make_shared<classification::OZMASKE>(pa_->_XCOZMASKE);
    if (mask_->_XSIRC != 0) return false;
    using tender::RevisionTable;
    tables_.emplace(dir, revision_, *mask_, *pa_, tender::RevisionPositionsMode{.outputMode = true});
    if (!tables_->open({RevisionTable::Titles, RevisionTable::Discounts, RevisionTable::Positions})) return false;
    // Supplementary positions ("H") stay out of the navigator's lists.
    tables_->positions()->_XAFILTER = {"H"};
    return tables_->open({RevisionTable::Quantities});
}

void RVNAV::closeTables() { tables_.reset(); }

// Any stored value other than 2 gives view 1, so a damaged setting still opens a view.
int RVNAV::VIEWS2LB() const {
    app::OYDEFAULTS* store = rvNavDefaults();
    const int value = store ? static_cast<int>(store->GETDEFAULT(kRvNavView, Value(1)).numberOr(1)) : 1;
    return value == 2 ? 2 : 1;
}

// A value other than 1 or 2 keeps the current view. viewValue_ is taken from the view in use, not
// from the argument, so DESTROY stores what was really shown.
bool RVNAV::INITVIEW(int value) {
    if (value == 1)
        current_ = ob3_.get();
    else if (value == 2)
        current_ = specs_.get();
    if (current_ == ob3_.get())
        viewValue_ = 1;
    else
        viewValue_ = 2;
    return current_->INITVIEW();
}

// Fills the list, then selects its first row, then builds the details, which depend on that
// selection. An empty list selects nothing.
bool RVNAV::UPDATEVIEW() {
    current_->UPDATEVIEW();
    current_->REFRESHVIEW();
    std::vector<int> rows;
    if (!current_->records().empty()) rows.push_back(1);
    if (onListChanged) onListChanged(static_cast<int>(current_->records().size()), rows);
    SETSELECTED(rows);
    current_->UPDATEDETAILS();
    return true;
}

bool RVNAV::REFRESHVIEW(bool keepSelection) {
    current_->REFRESHVIEW();
    // The view's refresh has just reported an empty selection; this second report gives the list
    // its rows back.
    if (keepSelection && onListChanged) onListChanged(static_cast<int>(current_->records().size()), selected_);
    return true;
}

bool RVNAV::SETSELECTED(std::vector<int> rows) {
    selected_ = std::move(rows);
    if (onSelectionChanged) onSelectionChanged();
    return true;
}

bool RVNAV::SETSYNCREC() {
    // Cleared first, so that without a selection SYNCVIEW finds nothing to go to instead of an
    // older record.
    ISYNCREC = 0;
    if (selected_.empty()) return false;
    ISYNCREC = current_->GETSYNCREC();
    return true;
}

bool RVNAV::SYNCVIEW(bool updateNavigation) {
    // The number may come from an earlier run, and the table may have fewer records by now.
    if (ISYNCREC > tables_->quantities()->ODB()->lastRec()) return false;
    current_->SYNC(updateNavigation);
    return true;
}

bool RVNAV::MARKSELECTED(bool mark) {
    app::OXDBSERVER& q = *tables_->quantities()->ODB();
    bool ok = true;
    for (int row : selected_) {
        const std::uint32_t record = current_->GETRECBYINDEX(row);
        if (record == 0 || !q.goTo(record)) continue;
        const double value = mark ? q.getNumber("MENGE") : 0.0;
        // The write stands before "&& ok", so the remaining rows are still written after one has
        // failed.
        ok = q.PUTDATA({{std::string("MENGE2"), Value(value)}}, false) && ok;
    }
    // For the same reason the commit comes first: it runs even when a row failed, and the result
    // is then false.
    return q.commit() && ok;
}

bool RVNAV::MARKPOS(const std::string& status, QWidget* progressOwner) {
    return ENUMRVNAVRECORDS(
        *tables_->quantities()->ODB(), app::_T("Markiere Massendatensätze ..."), progressOwner,
        [&](app::OXDBSERVER& q) {
            // Quantities without a position, or whose position has another status, are passed over
            // with true and stay as they are.
            if (!tables_->positions()->SEEKPOS(q.getString("OZ"), q.getString("LB_UB"), q.getString("UPOS")))
                return true;
            if (tables_->positions()->ODB()->getString("PSTATUS", true) != status) return true;
            return ENUMRVNAVMARKFUNCMARK(q);
        });
}

bool RVNAV::CURRENTRECHASVISDATA() {
    if (selected_.empty()) return false;
    app::OXDBSERVER& q = *tables_->quantities()->ODB();
    // The cursor is put back, so asking does not disturb whoever is reading the table. Only the
    // first selected row is looked at.
    const std::uint32_t kept = q.recNo();
    const std::uint32_t record = current_->GETRECBYINDEX(selected_.front());
    bool has = false;
    if (record != 0 && q.goTo(record)) has = !common::trimSpaces(q.getMemo("VISDATA")).empty();
    q.goTo(kept);
    return has;
}

RVVIS& RVNAV::VISDATA() {
    if (!vis_) vis_ = std::make_unique<RVVIS>();
    // The object is used again for each call; without this the data of the last selection would
    // stay in it.
    vis_->REINIT();
    app::OXDBSERVER& q = *tables_->quantities()->ODB();
    for (int row : selected_) {
        const std::uint32_t record = current_->GETRECBYINDEX(row);
        if (record != 0 && q.goTo(record)) vis_->ADDVISDATA(q.getMemo("VISDATA"));
    }
    vis_->SORT();
    // The reference stays valid as long as the navigator, but the next call replaces the contents.
    return *vis_;
}

bool RVNAV::VIS() {
    RVVIS& data = VISDATA();
    RVVISDIALOG dlg(owner_, false, data);
    dlg.SHOW();
    return true;
}

void RVNAV::DESTROY() {
    // After a failed start nothing is stored, so the view and record saved earlier are kept.
    if (_XSIRC == 0) {
        SETSYNCREC();
        if (app::OYDEFAULTS* store = rvNavDefaults()) {
            // VIEWS2LB reads this value back, and the constructor reads the record number.
            store->SETDEFAULT(kRvNavView, Value(viewValue_));
            store->SETDEFAULT(rvNavSyncKey(revision_), Value(static_cast<double>(ISYNCREC)));
        }
    }
    closeTables();
}

}  // namespace tamo::editions
