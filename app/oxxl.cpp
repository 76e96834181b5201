#include "app/oxxl.h"

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <thread>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QString>

#include <fmt/format.h>

#include "app/text/translator.h"
#include "app/ui/errorhandler.h"
#include "app/ui/mbox.h"
#include "app/values/cpmap.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "app/values/usunits.h"
#include "common/strings.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/testdriver.h"
#include "platform/gui/testscript.h"
#include "platform/office/xlsx.h"
#include "platform/process/process.h"

namespace tamo::app {

namespace {

// The general token of the bills of quantities: such a value is never written.
constexpr std::string_view kGeneralToken = "<Allgemein>";
// The format markers of quantities and values the writers use.
constexpr std::string_view kQtyMarker1 = "?.??0_,_0_0_0";
constexpr std::string_view kQtyMarker2 = "?.??0,???";
constexpr std::string_view kValueMarker = "?.??0,??";
constexpr const char* kDefaultFormat = "?.??0,00";
// Excel refuses a number format for a longer text.
constexpr std::size_t kLongText = 250;

bool g_openWorkbooks = true;
std::string g_gapNote;

std::function<void(const std::string&)>& workbookOpener() {
    static std::function<void(const std::string&)> opener;
    return opener;
}

std::function<std::vector<std::string>()>& attachReader() {
    static std::function<std::vector<std::string>()> reader;
    return reader;
}

// A display to show the workbook on; a scripted run stands for a user at one.
bool displayPresent() {
    if (std::getenv("TAMO_GUI_SCRIPT")) return true;
    const char* qpa = std::getenv("QT_QPA_PLATFORM");
    if (qpa && std::string_view(qpa).rfind("offscreen", 0) == 0) return false;
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The data translation marks a text it has no term for ("!L!", "!LR!"); a
// workbook the user takes away shows the text alone.
std::string withoutMarks(std::string text) {
    replaceAll(text, "!LR!", "");
    replaceAll(text, "!L!", "");
    return text;
}

std::string withBars(std::string text) {
    replaceAll(text, ";", "|");
    return text;
}

// Empty, blank, or holding the general token: not written unless forced.
bool skipped(const std::string& value) {
    return common::trimSpaces(value).empty() || value.find(kGeneralToken) != std::string::npos;
}

void showOpenFailure() {
    // Two lines, each its own term.
    MBOX(OYPARENTWINDOW(),
         _T("Excel-Export wurde durch den Anwender abgebrochen", "MBOX") + "\r\n" +
             _T("oder die Datei ist bereits geöffnet (abweichender Pfadname).", "MBOX"),
         _T("Info", "MBOX"), gui::MB_OK | gui::MB_ICONINFORMATION | gui::MB_SYSTEMMODAL, true);
}

// The copy of the template could not be written: said with the reason where
// the disk gave one (full, failing), else as the open that failed.
void showCreateFailure(const std::string& target) {
    const auto failure = fs::lastWriteFailure();
    if (!failure || !fs::equalPaths(failure->file, target) || writeFailureReason(failure->error).empty()) {
        showOpenFailure();
        return;
    }
    MBOX(OYPARENTWINDOW(), _T("Datei kann nicht erstellt werden:", "MBOX") + "\r\n" + notSavedDetail(target),
         _T("Fehler", "MBOX"), gui::MB_OK | gui::MB_ICONSTOP, true);
}

// Whether a workbook can be put in place at `target`: a copy of the template
// is written beside it and taken away again; a folder standing in its place
// refuses.
bool targetWritable(const std::string& target, std::string_view templateBytes) {
    std::error_code ec;
    if (std::filesystem::is_directory(target, ec)) return false;
    const std::filesystem::path t(target);
    const std::string probe = (t.parent_path() / ("." + t.filename().string() + ".new~")).string();
    if (!fs::writeFileAtomic(probe, templateBytes, false)) {
        // The failure names the document, not the probe.
        if (const auto failure = fs::takeWriteFailure()) fs::noteWriteFailure(target, failure->error);
        return false;
    }
    std::filesystem::remove(probe, ec);
    return true;
}

// The template on disk: the name as given, found without regard to case.
std::string findTemplate(const std::string& path) {
    const std::string name = xlsxName(path);
    return fs::resolvePath(fs::normalizeSeparators(name)).string();
}

}  // namespace

void setWorkbookOpening(bool on) { g_openWorkbooks = on; }
void setDocumentGapNote(std::string note) { g_gapNote = std::move(note); }
void setWorkbookOpener(std::function<void(const std::string&)> opener) { workbookOpener() = std::move(opener); }
void setAttachReader(std::function<std::vector<std::string>()> reader) { attachReader() = std::move(reader); }

std::string colourOfIndex(int index) {
    // The default palette of 56 colours.
    static constexpr const char* palette[] = {
        "000000", "FFFFFF", "FF0000", "00FF00", "0000FF", "FFFF00", "FF00FF", "00FFFF", "800000", "008000",
        "000080", "808000", "800080", "008080", "C0C0C0", "808080", "9999FF", "993366", "FFFFCC", "CCFFFF",
        "660066", "FF8080", "0066CC", "CCCCFF", "000080", "FF00FF", "FFFF00", "00FFFF", "800080", "800000",
        "008080", "0000FF", "00CCFF", "CCFFFF", "CCFFCC", "FFFF99", "99CCFF", "FF99CC", "CC99FF", "FFCC99",
        "3366FF", "33CCCC", "99CC00", "FFCC00", "FF9900", "FF6600", "666699", "969696", "003366", "339966",
        "003300", "333300", "993300", "993366", "333399", "333333"};
    if (index == -4142) return "";
    if (index < 1 || index > 56) return "?";
    return std::string("FF") + palette[index - 1];
}

std::string fileNumberFormat(const std::string& format) {
    if (format == "STANDARD") return "General";
    std::string out = format;
    bool quoted = false;
    for (std::size_t i = 0; i < out.size(); ++i) {
        char& c = out[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == '\\' && i + 1 < out.size()) {
            ++i;  // an escaped character stands for itself
        } else if (!quoted && c == '.') {
            c = ',';
        } else if (!quoted && c == ',') {
            c = '.';
        }
    }
    return out;
}

std::string xlsxName(const std::string& path) {
    if (path.size() >= 4 && fs::equalNoCase(std::string_view(path).substr(path.size() - 4), ".xls"))
        return path.substr(0, path.size() - 4) + ".xlsx";
    return path;
}

// ---- cell values --------------------------------------------------------------------------------

OXXLCELL::OXXLCELL(const std::string& value, std::string format, bool right, bool bold)
    : _XCVALUE(value), _XCFORMAT(std::move(format)), _XLRIGHT(right), _XLBOLD(bold) {
    FIXASCII();
}

OXXLCELL::OXXLCELL(double value, std::string format, bool right, bool bold)
    // 15 significant digits, as a spreadsheet keeps them: a sum such as
    // 141.76999999999998 is 141.77, and stays a number.
    : _XCVALUE(fmt::format("{:.15g}", value)), _XCFORMAT(std::move(format)), _XLRIGHT(right), _XLBOLD(bold) {
    // Exponent notation of a small value ("6.1e-05") is no number to a
    // workbook cell: the same digits written out, as many decimals as a
    // cell's number holds.
    if (_XCVALUE.find_first_of("eE") != std::string::npos && std::fabs(value) < 1 && value != 0) {
        const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
        _XCVALUE = fmt::format("{:.{}f}", value, std::clamp(14 - exponent, 0, 21));
        if (_XCVALUE.find('.') != std::string::npos) {
            while (_XCVALUE.back() == '0') _XCVALUE.pop_back();
            if (_XCVALUE.back() == '.') _XCVALUE.pop_back();
        }
        if (_XCVALUE == "-0") _XCVALUE = "0";
    }
    replaceAll(_XCVALUE, ",", ".");
}

OXXLCELL OXXLCELL::ofDate(const Date& date, bool right, bool bold) {
    if (date.isEmpty()) return OXXLCELL(std::string(), "@", right, bold);
    std::string format;
    for (char c : dateFormat()) {
        // Separators stand for themselves; the writer reads the code in its own notation.
        if (c == '.' || c == '/') format += '\\';
        format += c;
    }
    return OXXLCELL(static_cast<double>(date.julian() - Date::fromYmd(1899, 12, 30).julian()), format, right, bold);
}

void OXXLCELL::FIXASCII() { replaceAll(_XCVALUE, "\"", "''"); }

OXXLCELL& OXXLCELL::FORMATMEMO() {
    replaceAll(_XCVALUE, "\r\n", "\n");
    // Only a break at the very end goes; a last line without one stays.
    if (!_XCVALUE.empty() && _XCVALUE.back() == '\n') _XCVALUE.pop_back();
    return *this;
}

// ---- the writer ---------------------------------------------------------------------------------

OXXL::OXXL(const std::string& templatePath, const std::string& targetPath, const std::string&, bool attach)
    : attach_(attach) {
    const OYSETUP* s = appObject();
    const std::string edition = s ? s->CLICENSE() : std::string("US");
    qtyFormat_ = valueFormat_ = kDefaultFormat;
    if (s) {
        OYINIFILE ini(s->CINIFILE());
        qtyFormat_ = ini.GETSTRINGVALUE("Excel", "XLSFormat_Qty_" + edition, kDefaultFormat);
        valueFormat_ = ini.GETSTRINGVALUE("Excel", "XLSFormat_Value_" + edition, kDefaultFormat);
    }
    OLEERRORFLAG = false;
    if (attach_) return;

    const CP* map = pathMapping();
    target_ = xlsxName(map ? map->DB2DSPFILE(targetPath) : targetPath);
    // The template is read; the old output stays until the new one is
    // written whole beside it and renamed over it (DESTROY), so a write that
    // fails leaves the old document, never the bare template or a cut file.
    wb_ = std::make_unique<office::Workbook>();
    const std::string source = findTemplate(templatePath);
    const auto bytes = fs::readFile(source);
    const bool read = bytes && wb_->load(source);
    if (!read || !targetWritable(target_, *bytes)) {
        if (read)
            showCreateFailure(target_);
        else
            showOpenFailure();
        _XSIRC = -1;
        wb_.reset();
        return;
    }
    open_ = true;
}

OXXL::~OXXL() {
    if (open_) (void)DESTROY();
}

bool OXXL::ready() const { return open_ && wb_; }

bool OXXL::failed() const {
    OLEERRORFLAG = true;
    return false;
}

int OXXL::sheetIndex(const SheetRef& sheet) const {
    if (!ready()) return 0;
    if (sheet.name.empty()) return sheet.index >= 1 && sheet.index <= wb_->sheetCount() ? sheet.index : 0;
    for (int i = 1; i <= wb_->sheetCount(); ++i)
        if (wb_->sheetName(i) == sheet.name) return i;
    return 0;
}

bool OXXL::CELL(const std::string& column, long row, OXXLCELL& value, bool noSelection, int colourIndex, bool force) {
    if (!ready()) return failed();
    const std::string address = column + std::to_string(row);
    if (!force && skipped(value._XCVALUE)) return false;
    const std::string text = withBars(withoutMarks(value._XCVALUE));
    if (colourIndex != -1) {
        const std::string argb = colourOfIndex(colourIndex);
        if (argb == "?" || !wb_->setFill(address, argb)) failed();
    }
    if (row != lastRow_ && !noSelection) SELECTCELL(address);
    lastRow_ = row;
    // The configured formats in place of the markers, kept in the value.
    if (value._XCFORMAT == kQtyMarker1) value._XCFORMAT = qtyFormat_;
    if (value._XCFORMAT == kQtyMarker2) value._XCFORMAT = qtyFormat_;
    if (value._XCFORMAT == kValueMarker) value._XCFORMAT = valueFormat_;
    office::CellFormat f;
    // A long text gets no number format ("General"), as Excel refuses one there.
    f.numberFormat = cp::utf8Length(value._XCVALUE) <= kLongText || value._XCFORMAT == "STANDARD"
                         ? fileNumberFormat(value._XCFORMAT)
                         : std::string("General");
    f.bold = value._XLBOLD;
    f.right = value._XLRIGHT;
    // Data is stored as text or as a plain number, never taken as a formula.
    if (!wb_->setCell(column, row, text, f)) return failed();
    return true;
}

OXXL& OXXL::ROW(const std::string& startColumn, long row, std::vector<OXXLCELL>& values) {
    // Single-letter columns only: the letter code counts on past "Z".
    const char start = startColumn.empty() ? 'A' : startColumn[0];
    for (std::size_t i = 0; i < values.size(); ++i)
        CELL(std::string(1, static_cast<char>(start + static_cast<int>(i))), row, values[i]);
    return *this;
}

bool OXXL::putText(const std::string& address, const std::string& text) {
    if (!ready()) return failed();
    const std::string column = GETCOL(address);
    const std::string digits = GETROW(address);
    const long row = digits.empty() || digits.size() > 7 ? 0 : std::stol(digits);
    office::CellFormat keep;  // no number format, alignment or weight changed
    if (!wb_->setCell(column, row, withoutMarks(text), keep)) return failed();
    return true;
}

bool OXXL::CELLNF(const std::string& column, long row, const OXXLCELL& value) {
    if (skipped(value._XCVALUE)) return false;
    return putText(column + std::to_string(row), withBars(value._XCVALUE));
}

bool OXXL::CELLNFSTR(const std::string& address, const std::string& text) {
    if (skipped(text)) return false;
    return putText(address, text);
}

bool OXXL::CELLNFSTRING(const std::string& address, const std::string& text) {
    if (skipped(text)) return false;
    return putText(address, withBars(text));
}

bool OXXL::CELLADD(const std::string& column, long row, const OXXLCELL& value, bool replace) {
    if (!ready()) return failed();
    const std::string address = column + std::to_string(row);
    std::string text = wb_->cellFormula(address);
    if (text.empty()) text = wb_->cellText(address);
    text = replace ? value._XCVALUE : text + value._XCVALUE;
    // A text that begins with "=" was asked for as a formula.
    if (!text.empty() && text[0] == '=') return wb_->setFormula(column, row, text) || failed();
    return putText(address, text);
}

bool OXXL::CELLFORMULARLOCAL(const std::string& column, long row, const std::string& formula,
                             bool deleteConditionalFormats, int colourIndex) {
    if (!ready()) return failed();
    const std::string address = column + std::to_string(row);
    if (!wb_->setFormula(column, row, formula)) return failed();
    if (deleteConditionalFormats) wb_->removeConditionalFormats(address);
    if (colourIndex != -1) {
        const std::string argb = colourOfIndex(colourIndex);
        if (argb == "?" || !wb_->setFill(address, argb)) failed();
    }
    return true;
}

bool OXXL::CELLBOLD(const std::string& column, long row) {
    if (!ready()) return failed();
    const std::string address = column + std::to_string(row);
    const std::string formula = wb_->cellFormula(address);
    if (!formula.empty()) return true;  // nothing else to keep in a formula cell
    office::CellFormat f;
    f.bold = true;
    // The value stays: written again as it reads.
    const std::string text = wb_->cellText(address);
    if (!wb_->setCell(column, row, text, f)) return failed();
    return true;
}

OXXL& OXXL::CURFIELDS(const std::vector<std::string>& addresses, const std::string& currency) {
    if (!ready()) {
        failed();
        return *this;
    }
    for (const auto& address : addresses) {
        std::string text = wb_->cellFormula(address);
        if (text.empty()) text = wb_->cellText(address);
        text = common::rtrimSpaces(text) + " [" + currency + "]";
        const std::string column = GETCOL(address);
        const std::string digits = GETROW(address);
        const long row = digits.empty() || digits.size() > 7 ? 0 : std::stol(digits);
        if (text[0] == '=') {
            if (!wb_->setFormula(column, row, text)) failed();
        } else {
            putText(address, text);
        }
    }
    return *this;
}

bool OXXL::SELECTCELL(const std::string& address) {
    if (!ready()) return failed();
    int col = 0;
    long row = 0;
    if (!office::splitCellRef(address, col, row)) return failed();
    activeCell_ = address;
    ++selections_;
    return true;
}

bool OXXL::MERGECELLS(const std::string& address, long rows) {
    if (!ready()) return failed();
    const std::string digits = GETROW(address);
    const long row = digits.empty() || digits.size() > 7 ? 0 : std::stol(digits);
    const std::string range = address + ":" + GETCOL(address) + std::to_string(row + rows - 1);
    if (rows < 1 || !wb_->merge(range)) return failed();
    return true;
}

bool OXXL::CLEAR(long row) {
    if (!ready() || row < 1) return failed();
    wb_->clearRange(row, "Z", 5000);
    return true;
}

std::string OXXL::GETCOL(const std::string& address) {
    std::string out;
    for (char c : address)
        if (!std::isdigit(static_cast<unsigned char>(c))) out += c;
    return out;
}

std::string OXXL::GETROW(const std::string& address) {
    std::string out;
    for (char c : address)
        if (std::isdigit(static_cast<unsigned char>(c))) out += c;
    return out;
}

// ---- sheets, pages, layout ----------------------------------------------------------------------

OXXL& OXXL::SWITCH(const SheetRef& sheet) {
    const int index = sheetIndex(sheet);
    if (!index || !wb_->selectSheet(index)) failed();
    return *this;
}

bool OXXL::ACTIVATESHEETBYNAME(const std::string& name) {
    SWITCH(SheetRef(name));
    return true;
}

int OXXL::OSHEET() const { return ready() ? wb_->currentSheet() : 0; }
int OXXL::OLASTSHEET() const { return ready() ? wb_->sheetCount() : 0; }

int OXXL::COPYSHEET(const SheetRef& sheet, const std::string& name) {
    const int index = sheetIndex(sheet);
    const int copy = index ? wb_->copySheet(index, name) : 0;
    if (!copy) failed();
    return copy;
}

std::string OXXL::RENAMESHEET(const SheetRef& sheet, const std::string& name) {
    const int index = sheetIndex(sheet);
    if (!index) {
        failed();
        return {};
    }
    return wb_->renameSheet(index, name);
}

OXXL& OXXL::AUTOFORM(bool noRowFit) {
    if (ready()) wb_->autoFit(noRowFit);
    return *this;
}

OXXL& OXXL::ROWHEIGHT(long firstRow, long lastRow, double minimumHeight) {
    if (!ready()) {
        failed();
        return *this;
    }
    for (long row = firstRow; row <= lastRow; ++row) wb_->fitRowHeight(row, minimumHeight);
    return *this;
}

OXXL& OXXL::SKIP(long row) {
    const std::string address = "A" + std::to_string(row);
    // The break goes before the active cell, the one just selected.
    if (SELECTCELL(address) && !wb_->addRowBreak(row)) failed();
    return *this;
}

OXXL& OXXL::CONTINUEPAGE(const SheetRef& sheetA, const SheetRef& sheetB) {
    SWITCH(sheetA);
    const int a = sheetIndex(sheetA), b = sheetIndex(sheetB);
    if (!a || !b || !wb_->setFirstPageNumber(b, wb_->rowBreakCount(a) + 2)) failed();
    return *this;
}

bool OXXL::PRINTAREA(const std::string& range) {
    if (!ready() || !wb_->setPrintArea(range)) return failed();
    return true;
}

bool OXXL::HIDEHELPERCOLUMN(const std::string& column) {
    if (!ready()) return failed();
    const int helper = office::columnNumber(column);
    if (helper < 2 || !wb_->hideColumn(column)) return failed();
    const long last = wb_->lastRow();
    int widest = 1;
    for (long row = 1; row <= last; ++row)
        for (int col = helper - 1; col > widest; --col)
            if (!wb_->cellText(office::columnLetters(col) + std::to_string(row)).empty() ||
                !wb_->cellFormula(office::columnLetters(col) + std::to_string(row)).empty()) {
                widest = col;
                break;
            }
    return PRINTAREA("A1:" + office::columnLetters(widest) + std::to_string(std::max(last, 1L)));
}

OXXL& OXXL::LENGTHUNITHEADINGS(long lastRow) {
    if (!ready() || USUNITS::mode() != USUNITS::Mode::Imperial) return *this;
    const int current = wb_->currentSheet();
    for (int sheet = 1; sheet <= wb_->sheetCount(); ++sheet) {
        if (!wb_->selectSheet(sheet)) continue;
        for (long row = 1; row <= lastRow; ++row)
            for (int col = 1; col <= 40; ++col) {
                const std::string column = office::columnLetters(col);
                std::string text = wb_->cellText(column + std::to_string(row));
                if ((text.find("m]") == std::string::npos && text.find("m²]") == std::string::npos) ||
                    wb_->cellIsNumber(column + std::to_string(row)))
                    continue;
                replaceAll(text, "[m]", "[ft]");
                replaceAll(text, "/m]", "/ft]");
                // An area of a drawing in feet is square feet.
                replaceAll(text, "[m²]", "[ft²]");
                replaceAll(text, "/m²]", "/ft²]");
                if (!wb_->setCell(column, row, text)) failed();
            }
    }
    if (current > 0) (void)wb_->selectSheet(current);
    return *this;
}

bool OXXL::picture(const std::string& address, const std::string& file, double size, double offset) {
    if (!ready() || !SELECTCELL(address)) return failed();
    QImage image;
    if (!image.load(QString::fromStdString(fs::resolvePath(fs::normalizeSeparators(file)).string()))) return failed();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return failed();
    if (!wb_->insertPicture(address, png.toStdString(), size, size, offset, offset)) return failed();
    return true;
}

bool OXXL::INSERTPICTURE(const std::string& address, const std::string& file, double size) {
    picture(address, file, size, 1.0);
    return true;
}

bool OXXL::INSERTPICTUREOLD(const std::string& address, const std::string& file, double size) {
    picture(address, file, size, 3.0);
    return true;
}

std::vector<std::string> OXXL::PEEKDATA() const {
    if (!attach_ || !attachReader()) return {};
    return attachReader()();
}

bool OXXL::DESTROY() {
    if (!open_) return false;
    open_ = false;
    if (!wb_->save(target_)) {
        // With the reason where the file layer noted it for this file (a full disk).
        const auto failure = fs::lastWriteFailure();
        const std::string what = failure && fs::equalPaths(failure->file, target_) ? notSavedDetail(target_) : target_;
        MBOX(OYPARENTWINDOW(), _T("Datei kann nicht erstellt werden:", "MBOX") + "\r\n" + what, _T("Fehler", "MBOX"),
             gui::MB_OK | gui::MB_ICONSTOP, true);
        return false;
    }
    OPENOFFICEDOCUMENT(target_);
    return true;
}

namespace {

// Hands the document to the desktop's opener and says whether it took it:
// xdg-open ends at once with a non-zero status when no program handles the
// file type; one still running after a moment runs the program itself.
bool openOnDesktop(const std::string& path) {
    // The path goes to the opener as one argument; nothing is interpreted.
    process::Process opener;
    if (opener.start("xdg-open", {path}) != 0) return false;
    for (int i = 0; i < 100 && opener.running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (opener.running()) return true;
    const int st = opener.status();
    return WIFEXITED(st) && WEXITSTATUS(st) == 0;
}

}  // namespace

void OPENOFFICEDOCUMENT(const std::string& path) {
    if (!g_openWorkbooks) return;
    if (workbookOpener()) {
        workbookOpener()(path);
        return;
    }
    // Tests of the program's parts open and tell nothing; a program run,
    // scripted or not, tells the user where the document is.
    if (gui::test::active() && !gui::test::scripted()) return;
    std::error_code ec;
    std::string full = std::filesystem::absolute(path, ec).lexically_normal().string();
    if (ec) full = path;
    const bool display = displayPresent();
    const bool opened = display && openOnDesktop(full);
    const std::string text =
        opened || !display
            ? _T("Das Dokument wurde geschrieben:", "MBOX") + "\r\n" + full
            : _T("Das Dokument wurde geschrieben, kann aber nicht geöffnet werden (kein Programm für diesen "
                 "Dateityp gefunden). Die Datei liegt hier:",
                 "MBOX") +
                  "\r\n" + full;
    // A document that leaves something out is never announced as whole.
    const bool whole = g_gapNote.empty();
    MBOX(OYPARENTWINDOW(), whole ? text : text + "\r\n\r\n" + g_gapNote, _T(whole ? "Info" : "Warnung", "MBOX"),
         gui::MB_OK | ((opened || !display) && whole ? gui::MB_ICONINFORMATION : gui::MB_ICONEXCLAMATION), true);
}

// ---- page headers -------------------------------------------------------------------------------

bool OXXL::WRITEHEADERITEM(const std::string& placeholder, const std::string& value) {
    return ready() && wb_->replaceInHeaders(placeholder, value);
}

OXXL& OXXL::WRITEHEADERITEMFAST(const std::string& placeholder, const std::string& value) {
    if (placeholder.empty()) return *this;
    // "&" starts a header code; a literal one is doubled.
    std::string shown;
    for (char c : value) shown += c == '&' ? std::string("&&") : std::string(1, c);
    for (auto& text : headerCache_) replaceAll(text, placeholder, shown);
    return *this;
}

void OXXL::LOADHEADERCACHE() {
    if (!ready()) return;
    const auto parts = wb_->headerParts();
    headerCache_ = {parts.left, parts.centre, parts.right};
}

void OXXL::STOREHEADERCACHE() {
    if (!ready()) return;
    wb_->setHeaderParts({headerCache_[0], headerCache_[1], headerCache_[2]});
}

OXXL& OXXL::STDHEADER(const std::string& projectDescription, const std::string& dateText) {
    WRITEHEADERITEM("$PB$", projectDescription);
    WRITEHEADERITEM("$D$", dateText);
    return *this;
}

OXXL& OXXL::ZLHEADER(const std::string& register_, const std::string& projectDescription,
                     const std::string& projectNumber) {
    WRITEHEADERITEM("$PZL$", register_);
    WRITEHEADERITEM("$PB$", projectDescription);
    WRITEHEADERITEM("$PN$", projectNumber);
    return *this;
}

OXXL& OXXL::RVHEADER(const std::string& value) {
    // The placeholder is these three characters; a "$" after them stays.
    WRITEHEADERITEM("$RV", value);
    return *this;
}

}  // namespace tamo::app
