/*
 * Fills Excel workbooks with take-off lists and summaries from the quantity and position servers,
 * on a frame that opens the workbook, places values by column id and closes it. The lists select
 * an order of the quantity server, walk its records and seek the matching position for each row;
 * the summary by position walks the positions instead and seeks their quantities. What a row shows
 * depends on where both servers stand, so seeking and merging come before writing. Closing fills
 * the header, writes the workbook and puts the servers back where opening found them.
 */
#include "tender/reports/kxaufmreports.h"

#include "app/oxxl.h"
#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "classification/ozmaske.h"
#include "common/strings.h"
#include "common/tenderlink.h"
#include "data/stationid.h"
#include "platform/fs/fs.h"
#include "tender/kxreportowner.h"
#include "tender/model/kxpreis.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/model/lv.h"
#include "tender/model/massen.h"
#include "tender/revisionlinks.h"

namespace tamo::tender::reports {

namespace {

// Excel's text format: a sheet number or an item number stays as written instead of being turned
// into a number.
constexpr const char* kText = "@";
// German separators, the point for thousands and the comma for decimals. A "?" keeps a blank for a
// digit that is not there, so the decimal commas line up: 1234.5 shows as 1.234,5 with two blanks
// behind it.
constexpr const char* kQuantity = "?.??0,???";
constexpr const char* kAmount = "?.??0,??";

// The target/actual comparison by take-off line; it shares the take-off
// list by position.
constexpr long kTargetActualByItem = 12;

// Column ids of the take-off rows and their sum lines.
enum : long {
    // The ids are looked up in the report definition, which maps them to columns; a changed value
    // here would no longer meet its column there.
    kNumber = 1,
    kPosText = 2,
    kCode = 3,
    kFormula = 4,
    kQty = 5,
    kOb1 = 6,
    kOb3 = 7,
    kSheet = 8,
    kLine = 9,
    kIndex = 10,
    kPosQty = 11,
    kTakeOff = 12,
    kPercent = 13,
    kUnitPrice = 16,
    kTotal = 21,
    kTermText = 92,
    // The next two ids carry the same value, plain and bold; the report definition decides which
    // of them gets a column.
    kEntered = 93,
    kEnteredBold = 94,
    kTermNumber = 95,
    kNotes = 96,
    kUnit = 97,     // the quantity's unit: the take-off's own, else its position's
    kDrawing = 98,  // the drawing the quantity was taken from
};

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, as it would be found at every place
// without end.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A label the German edition writes as it stands; an English edition
// writes it in English, as it does every other text of its workbooks.
std::string inEdition(const char* label) {
    // Without an application object the German label is used.
    const app::OYSETUP* setup = app::appObject();
    return setup && setup->_XLUK ? app::_T(label) : std::string(label);
}

// A text cell prepared for several lines, used for position texts, formulas and notes.
app::OXXLCELL memo(const std::string& text, bool right = false, bool bold = false) {
    app::OXXLCELL cell(text, kText, right, bold);
    cell.FORMATMEMO();
    return cell;
}

}  // namespace

// The status must come trimmed, since it is compared as a whole; the other fields of the argument
// are not looked at, and positionNumber passes them empty.
std::string reportSupplementMark(const KXREPORTPOSTEXT& position) {
    return position.status == "N" ? "<N>" : std::string();
}

// An empty long text stays empty; the short text does not step in for it.
std::string reportPositionText(const KXREPORTPOSTEXT& position, bool longText) {
    return common::trimSpaces(longText ? position.langtext : position.kurztext);
}

// ---- the frame ----------------------------------------------------------------------------------

KXREPORTWRITER::KXREPORTWRITER(KXREPORTOPTIONS options, KXREPORTOWNER& owner, const KXREPORT& report)
    : options_(std::move(options)), owner_(owner), report_(report) {}

// Defined here, where the included headers make the types of the members complete.
KXREPORTWRITER::~KXREPORTWRITER() = default;

// Without an application object the path is just the template's file name.
std::string KXREPORTWRITER::templatePath() const {
    const app::OYSETUP* setup = app::appObject();
    return fs::join(setup ? setup->CPROF() : std::string(), report_._XCFNAME).string();
}

std::string KXREPORTWRITER::targetPath() const { return app::projectFile(report_.XLSFILENAME()); }

// Callers get a reference in any case: when the owner has no project data, or before the workbook
// is opened, it is to one shared default object that lives as long as the program.
const KXPROJEKTANGABEN& KXREPORTWRITER::project() const {
    static const KXPROJEKTANGABEN none;
    return project_ ? *project_ : none;
}

// Must succeed before anything is written. On failure it returns before any member is set or a
// server is touched, so a report can simply return false without closing. Either server may be
// missing afterwards, which is why the reports test the pointers before they walk.
bool KXREPORTWRITER::OPENWORKBOOK() {
    auto xl = std::make_unique<KXXL>(templatePath(), targetPath(), data::OXGETTEMP());
    // The Excel writer has told the user why.
    if (xl->_XSIRC != 0) return false;
    // From here the members belong to this run; order and record are noted before a report selects
    // its own order.
    xl_ = std::move(xl);
    project_ = owner_.OPA();
    lv_ = owner_.OLV();
    positions_ = lv_ ? lv_->ODB() : nullptr;
    const auto massen = owner_.OMASSEN();
    quantities_ = massen ? massen->ODB() : nullptr;
    if (quantities_) {
        quantityOrder_ = quantities_->order();
        quantityRecord_ = quantities_->recNo();
    }
    if (positions_) positionRecord_ = positions_->recNo();
    return true;
}

// The order is fixed: header and column fitting need the open writer, and WRITEWORKBOOK gives it
// up. The servers are restored whether or not the writing succeeded, and the result tells only
// about the writing.
bool KXREPORTWRITER::CLOSEWORKBOOK(bool autoform) {
    FILLHEADER();
    if (autoform) xl_->AUTOFORM();
    const bool written = WRITEWORKBOOK();
    RESTORESERVERS();
    return written;
}

void KXREPORTWRITER::FILLHEADER(const std::string& title) {
    const auto revisions = owner_.OREVS();
    // Stands in when the owner has no revisions; it has to outlive the HEADER call, which gets it
    // by reference or copies it.
    const ProjectRevisions none;
    xl_->HEADER(project(), revisions ? *revisions : none, common::currentRevisionTakeOffNumber(), options_._XCUSER,
                options_._XCDATE, options_._XIAUFMVON, options_._XIAUFMBIS, title);
}

// The writer is gone after this call even if it failed, so nothing may be PUT into the workbook
// any more.
bool KXREPORTWRITER::WRITEWORKBOOK() {
    const bool written = xl_->DESTROY();
    xl_.reset();
    return written;
}

// The editor's servers stand where they stood before the report; its
// position list reads the position server's record too.
void KXREPORTWRITER::RESTORESERVERS() {
    // The quantity server needs its order back as well, because selectOrder changed it. In the
    // position server the take-off reports only seek and skip, so its record is enough.
    if (quantities_) {
        quantities_->setOrder(quantityOrder_);
        quantities_->goTo(quantityRecord_);
    }
    if (positions_) positions_->goTo(positionRecord_);
}

// An id the report definition gives no column is dropped silently. That lets one row method serve
// several lists: it offers all its fields, and the definition picks those that appear.
void KXREPORTWRITER::PUT(long id, long row, app::OXXLCELL value) {
    const std::string column = report_.GETCOL(id);
    if (column.empty()) return;
    // An empty value is left out by the writer itself.
    (void)xl_->CELL(column, row, value);
}

// With the marked option the quantity is taken from MENGE2 instead of MENGE, and every sum in the
// take-off reports follows, as they all add up through here. Needs a quantity server.
double KXREPORTWRITER::ownQuantity() const { return quantities_->getNumber(options_._XLMARKED ? "MENGE2" : "MENGE"); }

// Records with input mode 9 give no row of their own. A zero quantity is left out only with the
// marked option; otherwise a record with MENGE 0 is still listed.
bool KXREPORTWRITER::accepted() const {
    if (quantities_->getNumber("INPUTMODE") == 9) return false;
    return !(options_._XLMARKED && quantities_->getNumber("MENGE2") == 0);
}

// The three parts are joined as stored, untrimmed, because the result is compared with the key
// REPAUFMZ builds from the same fields of a position and is used to seek one; trimming a part
// would shift those behind it.
std::string KXREPORTWRITER::quantityKey() const {
    return quantities_->getString("OZ") + quantities_->getString("LB_UB") + quantities_->getString("UPOS");
}

// Reports no result: the row methods read the position from wherever this leaves the server and
// take its end as "no such position".
void KXREPORTWRITER::seekPosition(const std::string& key) {
    if (positions_) positions_->seek(key);
}

// The number and the supplement mark are joined by a blank that is there without a mark too: with
// no mask, the OZ "0010" gives "0010 <N>" for status N and "0010 " for another one.
std::string KXREPORTWRITER::positionNumber() const {
    if (!positions_ || positions_->eof()) return {};
    const classification::OZPOSITIONKEY key{positions_->getString("OZ"), positions_->getString("LB_UB"),
                                            positions_->getString("UPOS"), positions_->getString("POSART1"),
                                            positions_->getString("POSART2")};
    const auto mask = owner_.OOZMASKE();
    const std::string number = mask ? mask->OZINTERN2PRINT(key) : common::trimSpaces(key.OZ);
    return number + " " + reportSupplementMark({"", "", positions_->getString("PSTATUS", true)});
}

// Empty when the last seek left no position, so the quantity row is still written, just without a
// text.
std::string KXREPORTWRITER::positionText() const {
    if (!positions_ || positions_->eof()) return {};
    return reportPositionText(
        {positions_->getMemo("LANGTEXT"), positions_->getMemo("KURZTEXT"), positions_->getString("PSTATUS", true)},
        options_._XLLANGTEXT);
}

// Call it before goTop: the lists find their groups by comparing neighbouring records, so equal
// keys must follow one another. The order's name is made up with the current revision number.
// Without quantities nothing happens.
void KXREPORTWRITER::selectOrder(const std::string& name) {
    const auto massen = owner_.OMASSEN();
    if (massen) (void)massen->setOrderByName(KXDBNAME(common::currentRevisionNumber(), name));
}

// ---- take-off lines -----------------------------------------------------------------------------

double KXAUFMREPORTS::GETAUFMMENGE() {
    // For take-off type 1 this moves the quantity server to the last record of the line, so the
    // caller's own skip(1) then reaches the next line. Records of 2.5 and 1.5 with equal line
    // fields return 4 and leave the server on the second. For other types the record's own
    // quantity is returned and the server stays.
    app::OXDBSERVER& q = *quantities();
    double sum = ownQuantity();
    if (project()._XSIAFMTYPE != 1) return sum;
    // A take-off line may be stored as several records in a row; the
    // ordering term is no part of the line.
    auto line = [&q] {
        return q.getString("AUFM_NR") + "|" + q.getString("AUFM_BLATT") + "|" + q.getString("AUFM_ZEILE") +
               q.getString("AUFM_INDEX") + "|" + q.getString("OZ") + q.getString("LB_UB") + q.getString("UPOS");
    };
    // Taken before the first skip, as the comparison needs the fields of the record the call
    // started on.
    const std::string first = line();
    while (q.skip(1) && !q.eof() && line() == first) sum += ownQuantity();
    // The loop stops one record behind the line, or at the end; without the step back the caller's
    // skip would pass over the first record of the next line.
    q.skip(-1);
    return sum;
}

// Empty when the owner has no term catalogue.
std::string KXAUFMREPORTS::termDisplay() const {
    const classification::OYOBS* obs = owner_.OOBS();
    return obs ? obs->GETDISPLAYSTRING(common::trimSpaces(quantities()->getString("OBOZ1")), true) : std::string();
}

// The mask gets the term as stored; only the fallback without catalogue, system or mask trims it.
std::string KXAUFMREPORTS::termTitle() const {
    const std::string term = quantities()->getString("OBOZ1");
    const classification::OYOBS* obs = owner_.OOBS();
    if (!obs || !obs->_XOOSYSTEM || !obs->_XOOSYSTEM->_XOOZMASK) return common::trimSpaces(term);
    return obs->_XOOSYSTEM->_XOOZMASK->TITELOZINTERN2EXTERN(term);
}

// The take-off lists' column headings, two rows above the first: each
// placed field with its name, the quantity beside its unit, the code "91"
// of a take-off line named as such.
void KXAUFMREPORTS::REPAUFMHEADINGS(bool targetActual) {
    static const std::pair<long, const char*> kHeadings[] = {{kNumber, "OZ"},
                                                             {kPosText, "Kurztext"},
                                                             {kCode, "Kz."},
                                                             {kFormula, "Ansatz"},
                                                             {kQty, "Menge"},
                                                             {kPosQty, "Soll-Menge"},
                                                             {kUnit, "Einheit"},
                                                             {kDrawing, "Zeichnung"},
                                                             {kTermNumber, "Bauwerk/Raum"},
                                                             {kOb1, "Bauteil"},
                                                             {kSheet, "Blatt"},
                                                             {kLine, "Zeile"},
                                                             {kIndex, "Index"},
                                                             {kUnitPrice, "Einheitspreis"},
                                                             {kTotal, "Gesamtpreis"}};
    // A start row of 3 puts the headings in row 1; with 1 or 2 there is no room above the list and
    // they are left out.
    const long row = report_._XISTARTROW - 2;
    if (row < 1) return;
    for (const auto& [id, label] : kHeadings) {
        // Beside the position's quantity the take-off's is the actual one.
        const char* text = targetActual && id == kQty ? "Ist-Menge" : label;
        PUT(id, row, app::OXXLCELL(inEdition(text), kText, false, true));
    }
}

// Writes the quantity record and the position the servers stand on, so the position must be sought
// first. A merged quantity comes in as an argument, because after GETAUFMMENGE the record holds
// only its own share. A continuation leaves out number and text of the position, sameTerm the
// display text of the term. Returns the row's total, which REPAUFMBL adds up by sheet.
double KXAUFMREPORTS::REPAUFMROW(long row, bool continuation, std::optional<double> quantity, bool sameTerm) {
    app::OXDBSERVER& q = *quantities();
    const double qty = quantity ? *quantity : ownQuantity();
    const bool lines = project()._XSIAFMTYPE != 1;
    const bool formula = q.getNumber("INPUTMODE") == 3;
    const std::string fms = common::trimSpaces(q.getMemo("FMS"));
    if (!continuation) {
        PUT(kNumber, row, app::OXXLCELL(positionNumber()));
        PUT(kPosText, row, memo(positionText()));
    }
    if (lines) PUT(kCode, row, app::OXXLCELL("91"));
    // Formulas are shown with decimal commas, so 2.5*3.10 reads 2,5*3,10. With the marked option
    // the column stays empty, since the quantity beside it is then MENGE2.
    if (lines && !options_._XLMARKED && formula) PUT(kFormula, row, memo(replaced(fms, ".", ",")));
    PUT(kQty, row, app::OXXLCELL(qty, kQuantity, true));
    // The take-off's own unit wins; the position's is used only when that is blank and the
    // position was found.
    std::string unit = common::trimSpaces(q.getString("EINHEIT"));
    if (unit.empty() && positions() && !positions()->eof())
        unit = common::trimSpaces(positions()->getString("EINHEIT"));
    PUT(kUnit, row, app::OXXLCELL(unit));
    PUT(kDrawing, row, app::OXXLCELL(common::trimSpaces(q.getString("CADDWG"))));
    // What was entered: the formula as stored for input mode 3, otherwise the number in MENGE,
    // also when the row's quantity is MENGE2 or a merged sum.
    for (const long id : {kEntered, kEnteredBold}) {
        const bool bold = id == kEnteredBold;
        PUT(id, row, formula ? memo(fms, true, bold) : app::OXXLCELL(q.getNumber("MENGE"), kQuantity, true, bold));
    }
    PUT(kOb1, row, app::OXXLCELL(q.getString("OB1", true)));
    std::string ob3 = q.getString("OB3_1", true);
    // The second part is added only when it has text, so no comma is left hanging.
    if (!common::isEmptyText(q.getString("OB3_2"))) ob3 += ", " + q.getString("OB3_2", true);
    PUT(kOb3, row, app::OXXLCELL(ob3));
    PUT(kTermNumber, row, app::OXXLCELL(termTitle(), kText, true));
    if (!sameTerm) PUT(kTermText, row, app::OXXLCELL(termDisplay()));
    PUT(kSheet, row, app::OXXLCELL(common::trimSpaces(q.getString("AUFM_BLATT")), kText, true));
    PUT(kLine, row, app::OXXLCELL(common::trimSpaces(q.getString("AUFM_ZEILE")), kText, true));
    PUT(kIndex, row, app::OXXLCELL(common::trimSpaces(q.getString("AUFM_INDEX")), kText, true));
    // The line break added at the end is the one the memo preparation takes
    // off, so every line of the notes stays; soft breaks count as hard ones.
    const std::string notes = replaced(q.getMemo("NOTES") + "\r\n", "\xC2\x8D\n", "\r\n");
    PUT(kNotes, row, memo(common::trimSpaces(notes)));

    // The total converts the product, not the converted unit price times
    // the quantity. Without its position the row has neither.
    const bool found = positions() && !positions()->eof();
    // The price is read only with a found position; otherwise it is 0 and the row adds nothing to
    // a sheet's sum.
    const double ep = found && lv() ? lv()->EP() : 0;
    const double unitPrice = KXROUNDPREIS(KXEURO(ep, project()));
    // A position that carries no total amount still shows its unit price, but its total is 0 and
    // so stays out of the sums.
    const double total = found && POSHASGB(*positions()) ? KXROUNDPREIS(KXEURO(qty * ep, project())) : 0;
    PUT(kUnitPrice, row, app::OXXLCELL(unitPrice, kAmount, true));
    PUT(kTotal, row, app::OXXLCELL(total, kAmount, true));
    return total;
}

// The sum line of one position in REPAUFMOZ; it adds up quantities, whereas REPAUFMBLATTSUMME
// shows amounts.
void KXAUFMREPORTS::REPAUFMSUMME(long row, double sum) {
    PUT(kCode, row, app::OXXLCELL("*"));
    PUT(kFormula, row, app::OXXLCELL(app::_T("Summe")));
    PUT(kQty, row, app::OXXLCELL(sum, kQuantity, true, true));
}

void KXAUFMREPORTS::REPAUFMBLATTSUMME(long row, const std::string& label, double sum) {
    PUT(kPosText, row, memo(label, false, true));
    PUT(kCode, row, app::OXXLCELL("*", kText, false, true));
    PUT(kTotal, row, app::OXXLCELL(sum, kAmount, true, true));
}

// The list by sheet. The row counter always points at the next free row. With sums, a sheet in
// rows 10 and 11 gets its sum in row 12 and the next sheet starts in row 14; without sums one
// blank row is left and it starts in row 13.
bool KXAUFMREPORTS::REPAUFMBL(bool sums) {
    if (!OPENWORKBOOK()) return false;
    REPAUFMHEADINGS();
    xl().CURFIELDS(report_._XACURFIELDS, project()._XCCURCUR);
    if (app::OXDBSERVER* q = quantities()) {
        selectOrder("KXMAPBL");
        long row = report_._XISTARTROW;
        std::optional<std::string> previous;
        double sheetSum = 0;
        double grandTotal = 0;
        // Labels the line with the sheet in previous, so it must run before previous takes the new
        // sheet, and only once a record was listed. It adds the sheet to the grand total and
        // starts the next one at zero, but leaves the row counter to the caller.
        auto sheetLine = [&] {
            REPAUFMBLATTSUMME(row, inEdition("Summe Blatt") + " " + common::trimSpaces(*previous), sheetSum);
            grandTotal += sheetSum;
            sheetSum = 0;
        };
        for (q->goTop(); !q->eof(); q->skip(1)) {
            if (!accepted()) continue;
            const std::string sheet = q->getString("AUFM_BLATT");
            if (previous && sheet != *previous) {
                if (sums) {
                    sheetLine();
                    ++row;
                }
                ++row;
            }
            previous = sheet;
            seekPosition(quantityKey());
            // Merge first, write afterwards: the row then reads its other fields from the last
            // record of the line.
            const double quantity = GETAUFMMENGE();
            sheetSum += REPAUFMROW(row, false, quantity);
            ++row;
        }
        // Without a record there is no last sheet, and no sum line either.
        if (sums && previous) {
            // The last sheet has no following record to trigger its sum, so it is closed here; the
            // grand total follows after one blank row.
            sheetLine();
            row += 2;
            REPAUFMBLATTSUMME(row, inEdition("GesamtSumme"), grandTotal);
        }
    }
    return CLOSEWORKBOOK(true);
}

// The list by position, also used for the comparison of target and actual by line. Only the first
// row of a position carries its number and text. Lines in rows 10 and 11 get their sum in row 12,
// and the next position starts in row 14.
bool KXAUFMREPORTS::REPAUFMOZ() {
    if (!OPENWORKBOOK()) return false;
    REPAUFMHEADINGS(report_._XIRID == kTargetActualByItem);
    long row = report_._XISTARTROW;
    double positionSum = 0;
    if (app::OXDBSERVER* q = quantities()) {
        selectOrder("KXMAOZ");
        std::optional<std::string> previous;
        bool continuation = false;
        for (q->goTop(); !q->eof(); q->skip(1)) {
            if (!accepted()) continue;
            const std::string key = quantityKey();
            if (previous && key != *previous) {
                // Row still points at the free row below the last line, so the sum lands there
                // before the counter moves on.
                REPAUFMSUMME(row, positionSum);
                positionSum = 0;
                row += 2;
                continuation = false;
            } else if (previous) {
                continuation = true;
            }
            previous = key;
            const double quantity = GETAUFMMENGE();
            positionSum += quantity;
            seekPosition(key);
            (void)REPAUFMROW(row, continuation, quantity);
            ++row;
        }
    }
    // Closes the last position. It also runs when no line was listed, then with a sum of 0 in the
    // start row.
    REPAUFMSUMME(row, positionSum);
    return CLOSEWORKBOOK(report_._XLAUTOFORM);
}

// The list by term, without sums. Its groups are set apart by two blank rows: after rows 10 and 11
// the next term starts in row 14, and only the first row of a term gets its display text.
bool KXAUFMREPORTS::REPAUFMOB() {
    if (!OPENWORKBOOK()) return false;
    REPAUFMHEADINGS();
    if (app::OXDBSERVER* q = quantities()) {
        selectOrder("KXMAOB1");
        long row = report_._XISTARTROW;
        std::optional<std::string> previous;
        for (q->goTop(); !q->eof(); q->skip(1)) {
            if (!accepted()) continue;
            const std::string term = q->getString("OBOZ1");
            const bool sameTerm = previous && *previous == term;
            if (previous && !sameTerm) row += 2;
            previous = term;
            const double quantity = GETAUFMMENGE();
            seekPosition(quantityKey());
            (void)REPAUFMROW(row, false, quantity, sameTerm);
            ++row;
        }
    }
    return CLOSEWORKBOOK(report_._XLAUTOFORM);
}

// ---- take-off summaries -------------------------------------------------------------------------

void KXAUFMREPORTS::REPAUFMZPOS(long row) {
    PUT(kNumber, row, app::OXXLCELL(positionNumber()));
    PUT(kPosText, row, memo(positionText()));
}

// The sum of the take-offs before the range. Nothing is written when the lowest take-off number is
// not below the start of the range, as there can be no earlier ones.
void KXAUFMREPORTS::REPAUFMZBISHER(long row, double sum, bool flag) {
    if (options_._XIAUFMMIN >= options_._XIAUFMVON) return;
    PUT(kTakeOff, row, app::OXXLCELL(inEdition("Summe bisher"), kText, false, flag));
    PUT(kQty, row, app::OXXLCELL(sum, kQuantity, true, flag));
}

// One take-off line of the summary. Number and text of the position are missing on purpose, as
// REPAUFMZPOS has put them in the heading row; the take-off number stands here instead.
void KXAUFMREPORTS::REPAUFMZROW(long row, std::optional<double> quantity) {
    app::OXDBSERVER& q = *quantities();
    const bool lines = project()._XSIAFMTYPE != 1;
    PUT(kTakeOff, row, app::OXXLCELL(common::trimSpaces(q.getString("AUFM_NR")), kText, true));
    if (lines) PUT(kCode, row, app::OXXLCELL("91"));
    if (lines && !options_._XLMARKED && q.getNumber("INPUTMODE") == 3)
        PUT(kFormula, row, memo(common::trimSpaces(q.getMemo("FMS"))));
    PUT(kQty, row, app::OXXLCELL(quantity ? *quantity : ownQuantity(), kQuantity, true));
    PUT(kOb1, row, app::OXXLCELL(q.getString("OB1", true)));
    std::string ob3 = q.getString("OB3_1", true);
    if (!common::isEmptyText(q.getString("OB3_2"))) ob3 += ", " + q.getString("OB3_2", true);
    PUT(kOb3, row, app::OXXLCELL(ob3));
    PUT(kTermText, row, app::OXXLCELL(termDisplay()));
    PUT(kSheet, row, app::OXXLCELL(common::trimSpaces(q.getString("AUFM_BLATT")), kText, true));
    PUT(kLine, row, app::OXXLCELL(common::trimSpaces(q.getString("AUFM_ZEILE")), kText, true));
    PUT(kIndex, row, app::OXXLCELL(common::trimSpaces(q.getString("AUFM_INDEX")), kText, true));
}

// With single lines above it the sum is bold and reads "Summe 3"; without them it is itself the
// listing's row for take-off 3 and shows just the number.
void KXAUFMREPORTS::REPAUFMZSUMME(long row, long takeOff, double sum, bool flag) {
    const std::string number = std::to_string(takeOff);
    PUT(kTakeOff, row, app::OXXLCELL(flag ? inEdition("Summe") + " " + number : number, kText, true, flag));
    PUT(kQty, row, app::OXXLCELL(sum, kQuantity, true, flag));
}

// Reads the planned quantity from the position server, which must still stand on the position
// summed up. The percentage is actual against planned, 45 of 60 giving 75; a planned quantity of 0
// shows "-" instead of dividing by it.
void KXAUFMREPORTS::REPAUFMZENDSUMME(long row, double total, bool flag) {
    const double planned = positions()->getNumber("MENGE");
    PUT(kPosQty, row, app::OXXLCELL(planned, kQuantity, true, flag));
    PUT(kTakeOff, row, app::OXXLCELL("*", kText, true, flag));
    PUT(kQty, row, app::OXXLCELL(total, kQuantity, true, flag));
    PUT(kPercent, row,
        planned == 0 ? app::OXXLCELL("-", kText, true, flag)
                     : app::OXXLCELL(total / planned * 100, kAmount, true, flag));
}

// The summary by position. Here the position server drives the walk, so seekPosition must not be
// called inside it. With take-offs 1 and 2 and no single lines, a heading in row 10 is followed by
// the sums in rows 11 and 12 and the closing line in row 13; the next position starts in row 15.
bool KXAUFMREPORTS::REPAUFMZ(bool takeOffRows) {
    if (!OPENWORKBOOK()) return false;
    app::OXDBSERVER* p = positions();
    app::OXDBSERVER* q = quantities();
    if (p && q) {
        selectOrder("KXMAPOZ");
        long row = report_._XISTARTROW;
        for (p->goTop(); !p->eof(); p->skip(1)) {
            const std::string kind = p->getString("POSART1");
            if (kind == "H" || kind == "V") continue;
            const std::string key = p->getString("OZ") + p->getString("LB_UB") + p->getString("UPOS");
            // Whether the position has a quantity at all: every record of
            // the key counts here, comment records included.
            double present = 0;
            // A first pass over the records, only to decide whether the position is listed. It
            // runs past the key, so the second pass has to seek again.
            if (q->seek(key) && q->found())
                for (; !q->eof() && quantityKey() == key; q->skip(1)) present += ownQuantity();
            double earlier = 0;
            double listed = 0;
            double takeOffSum = 0;
            std::optional<long> current;
            // Positions without a quantity appear only when the whole bill is asked for; they get
            // a heading and a closing line.
            if (present == 0 && !options_._XLLVALL) continue;
            REPAUFMZPOS(row);
            if (present != 0 && q->seek(key) && q->found()) {
                for (; !q->eof() && quantityKey() == key; q->skip(1)) {
                    if (!accepted()) continue;
                    const double quantity = GETAUFMMENGE();
                    // Read after the merge, which is harmless because the take-off number is one
                    // of the fields that make up a line.
                    const long takeOff = static_cast<long>(q->getNumber("AUFM_NR"));
                    // Take-offs before the range are not listed but still count in the closing
                    // line. With a range from 3 and quantities of 10, 5 and 7 in take-offs 1, 3
                    // and 4, the earlier sum is 10 and the closing total 22. This counts on the
                    // order giving lower take-off numbers first.
                    if (takeOff < options_._XIAUFMVON) {
                        earlier += quantity;
                        continue;
                    }
                    // At the first listed take-off the counter is still on the heading row, so the
                    // earlier sum stands beside the position's number.
                    if (!current) REPAUFMZBISHER(row, earlier, takeOffRows);
                    if (current && takeOff != *current) {
                        ++row;
                        REPAUFMZSUMME(row, *current, takeOffSum, takeOffRows);
                        takeOffSum = 0;
                    }
                    if (takeOffRows) {
                        ++row;
                        REPAUFMZROW(row, quantity);
                    }
                    current = takeOff;
                    listed += quantity;
                    takeOffSum += quantity;
                }
            }
            // The last take-off still needs its sum. When none was in the range, the earlier sum
            // has not been written yet and goes into the heading row now.
            if (current) {
                ++row;
                REPAUFMZSUMME(row, *current, takeOffSum, takeOffRows);
            } else {
                REPAUFMZBISHER(row, earlier, takeOffRows);
            }
            ++row;
            REPAUFMZENDSUMME(row, listed + earlier, takeOffRows);
            row += 2;
        }
    }
    return CLOSEWORKBOOK(true);
}

// ---- target/actual ------------------------------------------------------------------------------

bool KXAUFMREPORTS::REPSOLLIST() {
    // One row per position with target and actual quantity. Records are added up one by one, so
    // the lines need no merging by GETAUFMMENGE. A group whose quantities add up to 0 gets no row.
    if (!OPENWORKBOOK()) return false;
    REPAUFMHEADINGS(true);
    if (app::OXDBSERVER* q = quantities()) {
        selectOrder("KXMAOZ");
        long row = report_._XISTARTROW;
        std::optional<std::string> previous;
        double sum = 0;
        // A group's row shows the take-off fields of its last counted record.
        std::uint32_t last = 0;
        // Moves the quantity server back to the group's last counted record; a caller in the
        // middle of the walk must return it to its own place. The position server has to stand on
        // the group's position already.
        auto writeGroup = [&] {
            q->goTo(last);
            (void)REPAUFMROW(row, false, sum);
            // The target: the quantity the bill of quantities gives the position.
            if (positions() && !positions()->eof())
                PUT(kPosQty, row, app::OXXLCELL(positions()->getNumber("MENGE"), kQuantity, true));
            sum = 0;
            ++row;
        };
        for (q->goTop(); !q->eof(); q->skip(1)) {
            if (!accepted()) continue;
            const std::string key = quantityKey();
            // Runs before the new key is sought, so the position server still stands on the
            // finished group. For records A 2, A 3 and B 4, reaching B writes 5 for A from its
            // second record and then returns to B.
            if (previous && key != *previous && sum != 0) {
                const std::uint32_t here = q->recNo();
                writeGroup();
                q->goTo(here);
            }
            previous = key;
            sum += ownQuantity();
            last = q->recNo();
            seekPosition(key);
        }
        // The last group has no following key to close it; the walk is over, so the server need
        // not go back.
        if (previous && sum != 0) writeGroup();
    }
    return CLOSEWORKBOOK(true);
}

}  // namespace tamo::tender::reports
