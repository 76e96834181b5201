/*
 * Holds what the Excel imports share: reading numbers from cell text, checking cells, opening the
 * project's tables and reporting failed writes. INIT loads the project settings and the OZ mask,
 * then opens the tables, which need both. VALIDATEFIELD reads a cell's number, lets checkCell
 * choose the test by field code, and stores the typed value and status in the list item. The OZ
 * cell of a row must be checked before its other cells, because it sets titleRow_, which decides
 * whether position fields are tested. Importers later use startImportRow to pick the rows they may
 * take.
 */
#include "tender/excelimport/kxxlimp.h"

#include <QWidget>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <optional>
#include <system_error>

#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "classification/ozmaske.h"
#include "common/error.h"
#include "common/numtext.h"
#include "common/tenderlink.h"
#include "data/tablechecks.h"
#include "platform/codepage/codepage.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/model/lv.h"
#include "tender/model/lvnachl.h"
#include "tender/model/lvtitel.h"
#include "tender/model/massen.h"
#include "tender/model/revisiontables.h"

namespace tamo::tender {

namespace {

std::string kxxlFile(const std::string& folder, const std::string& name) {
    return (std::filesystem::path(folder) / name).string();
}

// Only spaces count as blank, so a cell holding a tab or a line break is not empty.
bool kxxlEmpty(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

std::string kxxlDotted(std::string text) {
    for (char& c : text)
        if (c == ',') c = '.';
    return text;
}

// Every line feed as carriage return and line feed (one already so stays).
std::string kxxlCrLf(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A carriage return is added only where none stands before the line feed: "a\nb" gets one,
        // "a\r\nb" stays as it is, so a second pass changes nothing.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

// Names the fields in which an ambiguous number refuses the cell. A new numeric field has to be
// added here as well, or its ambiguous texts pass without an error.
bool kxxlNumberField(int code) {
    switch (code) {
    case KXXLIMP::KFIELDMENGE:
    case KXXLIMP::KFIELDMENGEAFM:
    case KXXLIMP::KFIELDMENGE1:
    case KXXLIMP::KFIELDMENGE2:
    case KXXLIMP::KFIELDEP:
    case KXXLIMP::KFIELDEP1:
    case KXXLIMP::KFIELDEP2:
    case KXXLIMP::KFIELDEP3:
    case KXXLIMP::KFIELDEP4:
    case KXXLIMP::KFIELDKOSTEN:
    case KXXLIMP::KFIELDGB:
    case KXXLIMP::KFIELDMONTAGE_H:
    case KXXLIMP::KFIELDMONTAGE_M: return true;
    default: return false;
    }
}

}  // namespace

namespace {

// The end of a number's run from `i`: digits and separators, up to the
// first other character.
std::size_t kxxlRunEnd(const std::string& text, std::size_t i) {
    // The cast is needed because isdigit is undefined for negative char values, which bytes of
    // umlauts can be.
    while (i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.' || text[i] == ','))
        ++i;
    return i;
}

// The separator that marks the decimals (0: none) and the grouping one of a
// run; `ambiguous` for a lone separator that could be either.
struct KxxlSeparators {
    // A 0 means that the run has no separator of that kind; callers test these as conditions.
    char point = 0, group = 0;
    bool ambiguous = false;
};
// Decides by the count and place of the separators first; the edition's decimal character matters
// only for a lone separator.
KxxlSeparators kxxlSeparators(const std::string& run, char decimal) {
    KxxlSeparators out;
    const std::size_t dots = static_cast<std::size_t>(std::count(run.begin(), run.end(), '.'));
    const std::size_t commas = static_cast<std::size_t>(std::count(run.begin(), run.end(), ','));
    if (dots > 0 && commas > 0) {
        // With both kinds present the last one marks the decimals: "1.234,56" gives ',' as point
        // and '.' as group, "1,234.56" the reverse.
        out.point = run[run.find_last_of(".,")];
        out.group = out.point == '.' ? ',' : '.';
    } else if (dots + commas > 1) {
        // Several separators of one kind can only be grouping, as in "1.234.567", so no decimals
        // are set.
        out.group = dots > 0 ? '.' : ',';
    } else if (dots + commas == 1) {
        const char sep = dots > 0 ? '.' : ',';
        const std::size_t at = run.find(sep), after = run.size() - at - 1;
        // With ',' as decimal, "1.234" could be 1234 or 1.234 and is ambiguous. "1.5", "0.125" and
        // "1234.567" are not, since they cannot be grouped thousands, so their dot marks decimals.
        // With '.' as decimal, "1.234" is simply read as 1.234.
        out.ambiguous = sep != decimal && after == 3 && at > 0 && at <= 3 && run[0] != '0';
        if (!out.ambiguous) out.point = sep;
    }
    return out;
}

// Grouping stands before the decimals only, every group of three digits;
// the decimals hold no separator.
bool kxxlGrouped(const std::string& whole, char point, char group) {
    // A decimal separator found again in the whole part rules the number out; the caller has
    // already cut the text at the last one.
    bool grouped = whole.find(point ? point : '\0') == std::string::npos;
    std::size_t last = std::string::npos;
    for (std::size_t p = whole.find(group); grouped && p != std::string::npos; p = whole.find(group, p + 1)) {
        // The first group has one to three digits, and each later separator stands four places
        // after the one before.
        grouped = last == std::string::npos ? p > 0 && p <= 3 : p - last == 4;
        last = p;
    }
    // Checks the last group, which has no separator behind it. For "1.234.567" the last dot is at
    // index 5 and the size is 9, so the difference is 4 and three digits follow. "12.34" gives 3
    // and fails.
    return grouped && whole.size() - last == 4;
}

// The digits of a run as a number, those from `decimals` on as its
// decimals; nullopt for a run without a digit.
std::optional<double> kxxlDigits(const std::string& run, std::size_t decimals) {
    double value = 0, scale = 0.1;
    bool digits = false;
    for (std::size_t k = 0; k < run.size(); ++k) {
        const char c = run[k];
        if (!std::isdigit(static_cast<unsigned char>(c))) continue;
        digits = true;
        if (k < decimals || decimals == std::string::npos) {
            value = value * 10 + (c - '0');
        } else {
            value += (c - '0') * scale;
            scale /= 10;
        }
    }
    return digits ? std::optional(value) : std::nullopt;
}

}  // namespace

// Reads the number at the start of a text and ignores what follows, which only clears the `whole`
// flag: "12 m" gives 12 but is not whole. A blank after the sign leaves no digits to read, so no
// value is set.
KXXLNUMBER kxxlimpReadNumber(const std::string& text, char decimal) {
    KXXLNUMBER out;
    std::size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos) return out;
    double sign = 1;
    if (text[i] == '-' || text[i] == '+') {
        sign = text[i] == '-' ? -1 : 1;
        ++i;
    }
    const std::size_t end = kxxlRunEnd(text, i);
    // Separators at the end are dropped before the run is judged, so "12." reads as 12 and its dot
    // is not taken for a decimal mark.
    std::string run = text.substr(i, end - i);
    while (!run.empty() && !std::isdigit(static_cast<unsigned char>(run.back()))) run.pop_back();
    const KxxlSeparators sep = kxxlSeparators(run, decimal);
    // The last occurrence is used, so that an earlier one stays in the whole part, where
    // kxxlGrouped rejects it.
    const std::size_t decimals = sep.point ? run.rfind(sep.point) : std::string::npos;
    // Bad grouping is reported the same way as a lone separator with two readings: "1.23.4" is
    // ambiguous, and no value is set for it.
    if (sep.ambiguous || (sep.group && !kxxlGrouped(run.substr(0, decimals), sep.point, sep.group))) {
        out.ambiguous = true;
        return out;
    }
    const std::optional<double> value = kxxlDigits(run, decimals);
    if (!value) return out;
    out.value = sign * *value;
    // Looks on from the end of the full run, not the trimmed one, so a separator dropped above
    // does not count as further text.
    out.whole = text.find_first_not_of(" \t", end) == std::string::npos;
    return out;
}

char kxxlimpEditionDecimal() {
    const app::OYSETUP* s = app::appObject();
    // Without an application object the comma applies, as in every edition other than the two
    // tested.
    return s && (s->_XLUK || s->_XLUS) ? '.' : ',';
}

// Drops the flags, so a caller cannot tell an unreadable or ambiguous text from the value alone;
// use kxxlimpReadNumber where that matters.
double kxxlimpNumber(const std::string& text) { return kxxlimpReadNumber(text, kxxlimpEditionDecimal()).value; }

std::string kxxlimpLabel(const std::string& header) {
    // Length is counted in characters and not in bytes, so that labels with umlauts are padded to
    // the same 20 places as the others.
    std::string out = cp::utf8Left(header, 20);
    for (std::size_t n = cp::utf8Length(out); n < 20; ++n) out += ' ';
    return out;
}

std::string kxxlimpText(const gui::ListViewItem& item, const std::string& column) {
    const std::any* v = item.columnValue(column);
    // The cast matches the exact type: a cell already converted to a double or a KXXLOZ gives an
    // empty string here.
    const auto* s = v ? std::any_cast<std::string>(v) : nullptr;
    return s ? *s : std::string();
}

double kxxlimpValue(const gui::ListViewItem& item, const std::string& column) {
    const std::any* v = item.columnValue(column);
    if (!v) return 0;
    if (const auto* n = std::any_cast<double>(v)) return *n;
    // Text is read with '.' as decimal point whatever the edition. Cells that checkPositionCell
    // converted are doubles and take the branch above.
    if (const auto* s = std::any_cast<std::string>(v)) return kxxlimpReadNumber(*s, '.').value;
    return 0;
}

long kxxlimpSheetRow(const gui::ListViewItem& item) {
    const auto text = item.texts.find(IMP::kRowColumn);
    if (text == item.texts.end()) return 0;
    long row = 0;
    const char* begin = text->second.data();
    const auto [end, error] = std::from_chars(begin, begin + text->second.size(), row);
    // The whole text must be a number: "12" gives 12, while "12a", an empty text or one too large
    // for a long gives 0, the same result as a missing row column.
    return error == std::errc() && end == begin + text->second.size() ? row : 0;
}

std::size_t kxxlimpTermWidth() {
    // Takes the width from the table layout so that it follows the DESCR field; 35 applies only if
    // the layout has no such field.
    for (const auto& f : data::layouts::itemTable())
        if (f.name == "DESCR") return static_cast<std::size_t>(f.length);
    return 35;
}

KXXLIMP::~KXXLIMP() = default;

// Failure is reported only through _XSIRC, set to -1, so callers must test it before they use the
// tables.
void KXXLIMP::INIT() {
    XLIMP::INIT();
    const std::string& folder = app::currentProjectDirectory();
    pa_ = KXGETPA(nullptr, kxxlFile(folder, GETKXSET()), true, false);
    if (!pa_) {
        _XSIRC = -1;
        return;
    }
    // The mask has to exist before openTables, which dereferences both mask_ and pa_.
    mask_ = std::make_shared<classification::OZMASKE>(pa_->_XCOZMASKE);
    if (!openTables()) _XSIRC = -1;
}

bool KXXLIMP::openTables() {
    const std::string& folder = app::currentProjectDirectory();
    const int revision = common::currentRevisionNumber();
    // A table that cannot be opened closes those opened before it.
    RevisionTables tables(folder, revision, *mask_, *pa_);
    // The members are assigned only after all four tables are open, so a failure here leaves them
    // as they were.
    if (!tables.open(
            {RevisionTable::Titles, RevisionTable::Positions, RevisionTable::Discounts, RevisionTable::Quantities}))
        return false;
    titel_ = tables.titles();
    lv_ = tables.positions();
    nachl_ = tables.discounts();
    massen_ = tables.quantities();
    const classification::OYOSYSTEMS systems;
    obs_ = std::make_shared<classification::OYOBS>(kxxlFile(folder, KXDBNAME(revision, "KXOBS.DBF")),
                                                   systems.GETOSYSTEMBYINDEX(1));
    return true;
}

// Reads the tables afresh with the settings and the mask kept from INIT. Pointers taken from this
// object earlier still refer to the old table objects and must be fetched again.
void KXXLIMP::REOPENTABLES() {
    if (!pa_ || !mask_) return;
    // Must come before the resets, since it reaches the tables through the pointers that are
    // dropped next. If opening then fails, the members stay null, which is why the cell checks
    // test them.
    DESTROY();
    titel_.reset();
    lv_.reset();
    nachl_.reset();
    massen_.reset();
    obs_.reset();
    if (!openTables()) _XSIRC = -1;
}

// Tests each pointer, so it can also be called when INIT failed before the tables were opened.
void KXXLIMP::DESTROY() {
    if (lv_) lv_->DESTROY();
    if (nachl_) nachl_->DESTROY();
    if (massen_) massen_->DESTROY();
}

// Copies the row into `item` and clears the mark of an earlier run, also for rows that are then
// left out. True means that the row may be imported: no error, and no warning unless warnings are
// accepted.
bool KXXLIMP::startImportRow(gui::ListView& lv, int no, bool importWarnings, gui::ListViewItem& item) {
    const gui::ListViewItem* stored = lv.itemRef(no);
    if (!stored) return false;
    item = *stored;
    item.image = KIMPORTNONE;
    (void)lv.setItem(no, item);
    return !(item.stateImage == KSTATUSERROR || (item.stateImage == KSTATUSWARNING && !importWarnings));
}

app::WindowHandle KXXLIMP::importOwner(gui::ListView& lv) {
    // A list without a widget falls back to the application's parent window, so messages still
    // have an owner.
    QWidget* owner = lv.widget() ? lv.widget()->window() : nullptr;
    return owner ? app::handleOf(owner) : app::OYPARENTWINDOW();
}

tender::IMPORTOUTCOME KXXLIMP::writing(app::WindowHandle owner, const std::string& ownText,
                                       const std::function<tender::IMPORTOUTCOME()>& writes) {
    try {
        return writes();
    } catch (const Error& e) {
        // errno is saved first because the calls that build the message arguments could change it.
        // Only Error is caught; other exceptions pass through.
        const int error = errno;
        return tender::IMPORTNOTSAVED(owner, app::currentProjectDirectory(), e.argument(), ownText, error);
    }
}

// A compulsory field goes straight into the import fields with its sheet column. Any other goes
// into the free fields, and the column argument is then not used.
void KXXLIMP::addImportField(int code, const std::string& header, const std::string& lvName, int lvSize, int lvMargin,
                             bool compulsory, const std::string& column) {
    auto field = std::make_shared<IMPFIELD>(static_cast<std::int16_t>(code), header, lvName,
                                            static_cast<std::int16_t>(lvSize), static_cast<std::int16_t>(lvMargin),
                                            compulsory);
    if (compulsory) {
        field->_XCCOL = column;
        _XOIMPFIELDS.ADDFIELD(field);
    } else {
        _XOFREEFIELDS.ADDFIELD(field);
    }
}

bool KXXLIMP::EMPTYTITEL() {
    if (!titel_ || !mask_) return false;
    auto emptied = std::make_shared<LVTITEL>(titel_->tableFile(), *mask_, true);
    // The old title table is replaced only when the new object reports no error; otherwise titel_
    // keeps pointing to the old one.
    if (emptied->_XSIRC != 0) return false;
    titel_ = std::move(emptied);
    return true;
}

double KXXLIMP::VAL(const std::string& text) const { return kxxlimpNumber(text); }

bool KXXLIMP::GETDATA(gui::ListView& lv) {
    // Looked up before the base class reads the sheet, and anew on each call, because the index
    // depends on the fields assigned at that time.
    _SIDONEFIELD = static_cast<std::int16_t>(_XOIMPFIELDS.GETFIELDINDEXBYCODE(KFIELDERLEDIGT));
    return XLIMP::GETDATA(lv);
}

// One cell as it is checked: its text read, and the status, message and
// value the check ends with.
struct KXXLIMP::CELLCHECK {
    CELLCHECK(const std::string& cellText, KXXLNUMBER read)
        : text(cellText), empty(kxxlEmpty(cellText)), number(read) {}

    // A reference, so the text must outlive the check; VALIDATEFIELD holds both for the length of
    // one call.
    const std::string& text;
    bool empty;
    KXXLNUMBER number;
    int status = KSTATUSOK;
    std::string message;
    // Starts as a string copy of the cell. Fields whose check sets no value therefore stay text in
    // the list.
    std::any value = text;

    // Sets the status without looking at the earlier one, so a warning raised after a refusal
    // would replace the error. Checks have to refuse last.
    void warnIf(bool condition, const char* what) {
        if (!condition) return;
        status = KSTATUSWARNING;
        message = what;
    }
    void refuse(const char* what) {
        status = KSTATUSERROR;
        message = what;
    }
    // A quantity's text as the tables take it: the number read, or a
    // formula with "." as decimal point.
    std::string quantityText() const {
        // "1.234,5" read with a decimal comma becomes "1234.5". "3,5*2" is not a number as a
        // whole, so the text is kept as a formula and becomes "3.5*2".
        return number.whole && !number.ambiguous ? num::shortestText(number.value) : kxxlDotted(text);
    }
};

bool KXXLIMP::VALIDATEFIELD(const IMPFIELD& field, const std::string& text, gui::ListViewItem& item) {
    // A number cell's text has "." as its decimal point; a text cell is read
    // the way the edition writes numbers.
    CELLCHECK cell(text, kxxlimpReadNumber(text, numberCell() ? '.' : kxxlimpEditionDecimal()));
    // Runs before the ambiguity test below, so that its error replaces any warning set here, such
    // as the one for a value of 0. That test also covers title rows, whose price cells are
    // otherwise not checked.
    checkCell(field._XSICODE, cell);
    // A number that reads two ways is never stored as a guess: the row is
    // refused and says why.
    if (cell.number.ambiguous && kxxlNumberField(field._XSICODE))
        cell.refuse("Zahl nicht eindeutig: Dezimal- und Tausendertrennzeichen angeben.");
    // Only values that are still text get their line ends changed; numbers and KXXLOZ values are
    // stored as they are.
    if (const auto* s = std::any_cast<std::string>(&cell.value)) cell.value = kxxlCrLf(*s);
    item.values[field._XSLVNAME] = cell.value;
    (void)DISPLAYSTATUS(cell.status, item, &field, cell.message.empty() ? std::string() : app::_T(cell.message));
    // The result does not tell whether the cell was good; that is in the status passed to
    // DISPLAYSTATUS.
    return true;
}

void KXXLIMP::checkCell(int code, CELLCHECK& cell) {
    switch (code) {
    case KFIELDOZ: checkOzCell(cell); break;
    case KFIELDOZ1:
    case KFIELDOZ2: checkOtherOzCell(code, cell); break;
    case KFIELDMENGE1:
    case KFIELDMENGE2:
        // Only a quantity other than 0 enters its code in _XAROWCODES, so a blank or zero cell
        // leaves no entry.
        if (cell.number.value != 0) _XAROWCODES.push_back(code);
        cell.value = cell.quantityText();
        break;
    case KFIELDKURZTEXT: cell.warnIf(cell.empty, "leeres Datenfeld."); break;
    case KFIELDOBOZ: checkTermOzCell(cell); break;
    default:
        // The other fields belong to positions: a title row passes them over.
        if (!titleRow_) checkPositionCell(code, cell);
        break;
    }
}

// The row's own OZ: a title, a position the mask reads, or an error. It
// tells the cells after it whether the row is a title's.
void KXXLIMP::checkOzCell(CELLCHECK& cell) {
    if (cell.empty) return cell.refuse("leeres Datenfeld.");
    // The title reading is tried first, and only a text that gives no title OZ is tested as a
    // position.
    if (const std::string title = mask_ ? mask_->TITELOZEXTERN2INTERN(cell.text) : std::string(); !title.empty()) {
        titleRow_ = true;
        cell.value = KXXLOZ{true, title};
        return;
    }
    titleRow_ = false;
    if (mask_ && mask_->ANALYZEKEYBOARDINPUT(cell.text))
        cell.value = KXXLOZ{false, mask_->_XCKI_OZ};
    else
        cell.refuse("Ungültige Ordnungszahl.");
}

// A further OZ of the row (blank allowed): a position the bill holds.
void KXXLIMP::checkOtherOzCell(int code, CELLCHECK& cell) {
    if (cell.empty) return;
    if (!mask_ || !mask_->ANALYZEKEYBOARDINPUT(cell.text)) return cell.refuse("Ungültige Ordnungszahl.");
    cell.value = KXXLOZ{false, mask_->_XCKI_OZ};
    // The code is entered only for a position that was found. Without an open position table the
    // OZ counts as not found.
    if (lv_ && lv_->SEEKPOS(mask_->_XCKI_OZ, "     ", "000"))
        _XAROWCODES.push_back(code);
    else
        cell.refuse("Ordnungszahl nicht gefunden.");
}

// An ordering term's OZ in the mask of the project's first system; a
// blank one files under the root ("0").
void KXXLIMP::checkTermOzCell(CELLCHECK& cell) const {
    if (cell.empty) {
        cell.warnIf(true, "leeres Datenfeld.");
        cell.value = std::string("0");
        return;
    }
    const auto system = obs_ ? obs_->_XOOSYSTEM : nullptr;
    // A missing system or mask gives an empty result, which is refused below like an OZ that the
    // mask cannot read.
    const std::string oz = system && system->_XOOZMASK ? system->_XOOZMASK->TITELOZEXTERN2INTERN(cell.text)
                                                       : std::string();
    if (oz.empty())
        cell.refuse("Ungültige OZ Ordnungsbegriff.");
    else
        cell.value = oz;
}

// Codes without a case here keep their text and the OK status.
void KXXLIMP::checkPositionCell(int code, CELLCHECK& cell) {
    switch (code) {
    case KFIELDLANGTEXT:
    case KFIELDEINHEIT:
    case KFIELDOB: cell.warnIf(cell.empty, "leeres Datenfeld."); break;
    case KFIELDMENGEAFM:
        cell.warnIf(cell.number.value == 0, "Wert = 0.");
        // Stored as text and not as a double because the cell may hold a formula, which a number
        // would lose.
        cell.value = cell.quantityText();
        break;
    case KFIELDMENGE:
    case KFIELDEP:
    case KFIELDGB:
    case KFIELDEP1:
    case KFIELDEP2:
    case KFIELDEP3:
    case KFIELDEP4:
    case KFIELDKOSTEN:
        cell.value = cell.number.value;
        // The 0 may come from a blank cell, a text without a number or a real zero. All three get
        // the same warning, and the row is then imported only when warnings are accepted.
        cell.warnIf(cell.number.value == 0, "Wert = 0.");
        break;
    case KFIELDMONTAGE_H:
    // A value of 0 raises no warning for these two fields, unlike the prices above.
    case KFIELDMONTAGE_M: cell.value = cell.number.value; break;
    default: break;
    }
}

}  // namespace tamo::tender
