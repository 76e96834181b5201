// How sheets print: column widths and row heights fitted to their contents,
// page headers, breaks, paper, print areas and titles, hidden columns.
#include "platform/office/xlsxparts.h"

#include <algorithm>

#include <fmt/format.h>

namespace tamo::office {

namespace {

// The characters a number takes as a format code shows it: its digits with
// the code's decimals and thousands separators, the code's literals; a date
// or time code, as long as the code.
std::size_t shownNumberWidth(const std::string& stored, const std::string& code) {
    // A date or time code is recognised by its letters and the lack of any digit placeholder, so
    // "dd.mm.yyyy" counts as 10 characters. A code that mixes both, as "ss.00" does, goes on to
    // the number path below.
    if (code.find_first_of("yYdDhHsS") != std::string::npos && code.find_first_of("0#") == std::string::npos)
        return code.size();
    double v = 0;
    // Text that does not start with a number, and codes that prescribe no digits, leave nothing to
    // format, so the stored length is the answer.
    if (neutralNumber(stored, v) == 0 || code.empty() || code == "General" || code == "@") return stored.size();
    const auto point = code.find('.');
    int decimals = 0;
    // Counting stops at the first character that is no digit placeholder, so "0.00%" has two
    // decimals.
    if (point != std::string::npos)
        for (std::size_t i = point + 1; i < code.size() && (code[i] == '0' || code[i] == '#'); ++i) ++decimals;
    // A comma groups thousands only when it stands before the decimal point. Without a point the
    // limit becomes the code's length, and a comma anywhere counts.
    const bool grouping = code.find(',') != std::string::npos && code.find(',') < std::min(point, code.size());
    // The sign is left out here and added to the width separately, so that the position of the
    // point equals the number of whole digits.
    const std::string digits = fmt::format("{:.{}f}", std::fabs(v), decimals);
    const std::size_t whole = std::min(digits.find('.'), digits.size());
    // For 1234567.5 under "#,##0.00" the digits are "1234567.50", 10 characters with 7 before the
    // point. (7 - 1) / 3 adds 2 separators, which makes the 12 characters of "1,234,567.50".
    std::size_t width = digits.size() + (v < 0 ? 1 : 0) + (grouping && whole > 3 ? (whole - 1) / 3 : 0);
    // Quoted literals and the percent sign.
    bool quoted = false;
    // The quotation marks themselves take no width: a trailing " kg" in quotes adds 3.
    for (char ch : code) {
        if (ch == '"')
            quoted = !quoted;
        else if (quoted || ch == '%')
            ++width;
    }
    // The result is at least the stored length, so 0.123456 under "0.00" still reserves 8
    // characters.
    return std::max(width, stored.size());
}

}  // namespace

// Works in two passes: every row is measured first, collecting the widest content of each column,
// and the column elements are written afterwards. With noRowFit the row heights stay as they are,
// but cells are still aligned to the top and columns still fitted.
void Workbook::autoFit(bool noRowFit) {
    if (!current_) return;
    pugi::xml_node ws = d->sheetRoot(current_);
    pugi::xml_node sd = d->sheetData(ws, false);
    if (!sd) return;
    d->settle(0, 0);
    std::map<int, std::size_t> widest;  // column -> characters
    const auto fitRow = [&](pugi::xml_node r) {
        std::size_t lines = 1;
        for (auto c : r.children("c")) {
            int col = 0;
            long row = 0;
            // A cell whose reference cannot be read belongs to no known column, so it is neither
            // measured nor restyled.
            if (!splitCellRef(c.attribute("r").value(), col, row)) continue;
            const std::string text = d->textOf(c);
            // A number shows as its format writes it (decimals, thousands
            // separators, literals), which may be wider than its stored text.
            if (const char* t = c.attribute("t").value(); (*t == '\0' || std::string_view(t) == "n") && !text.empty()) {
                // Without a styles part there is no format to look up, and id 0 stands in for the
                // cell's number format.
                const int id = d->hasStyles ? d->xfAt(c.attribute("s").as_int()).attribute("numFmtId").as_int() : 0;
                std::string code = builtinCode(id);
                // A format the workbook defines itself takes precedence over the built-in code of
                // the same id.
                if (d->hasStyles)
                    for (auto f : d->styles.document_element().child("numFmts").children("numFmt"))
                        if (f.attribute("numFmtId").as_int() == id) code = f.attribute("formatCode").value();
                // Only the first section of the code is measured: "0.00;[Red]-0.00" is judged by
                // "0.00". The stored text still passes through the line loop below, and the larger
                // of both widths stays.
                widest[col] = std::max(widest[col], shownNumberWidth(text, code.substr(0, code.find(';'))));
            }
            // The column has to hold the longest single line, not the whole text. "a", a line feed
            // and "bcd" give a width of 3 and two lines; a line feed at the end opens one more,
            // empty line. Empty text counts as one line of width 0.
            std::size_t n = 1, start = 0;
            for (;;) {
                const auto lf = text.find('\n', start);
                const std::string line = text.substr(start, lf == std::string::npos ? std::string::npos : lf - start);
                widest[col] = std::max(widest[col], utf8Length(line));
                if (lf == std::string::npos) break;
                start = lf + 1;
                ++n;
            }
            lines = std::max(lines, n);
            StyleChange top;
            top.top = true;
            // The new style starts from the one already in effect for the cell and changes only
            // the vertical alignment, so its font, borders and number format should be carried
            // along by the base style.
            const int s = d->styleFor(d->baseStyle(ws, r, c, col), top);
            // Style 0 is what a cell without the attribute has anyway, so the attribute is added
            // only for another style. One that is already there is overwritten even with 0, or the
            // old style would stay.
            if (s != 0 || c.attribute("s")) {
                pugi::xml_attribute a = c.attribute("s");
                (a ? a : c.append_attribute("s")).set_value(s);
            }
        }
        if (noRowFit) return;
        // Earlier heights are dropped even for a row of one line, which then falls back to the
        // sheet's default height. Only rows with line feeds get a height of their own: three lines
        // make 45 points.
        r.remove_attribute("ht");
        r.remove_attribute("customHeight");
        if (lines > 1) {
            r.append_attribute("ht").set_value(15.0 * static_cast<double>(lines));
            r.append_attribute("customHeight").set_value(1);
        }
    };
    if (SheetInfo::RowIndex* index = d->rowIndexOf(sd)) {
        // Row by row: each is put into the tree, fitted and taken out again.
        for (auto it = index->rows.begin(); it != index->rows.end(); ++it) {
            pugi::xml_node r = Impl::intoTree(*index, it);
            if (!r) continue;
            fitRow(r);
            // The change is reported while the row is still in the tree, and only then is the row
            // taken out; keep this order, since fitRow has just altered the node.
            Impl::edited(*index, it);
            Impl::outOfTree(*index, it->first);
        }
    } else {
        for (auto r : sd.children("row")) fitRow(r);
    }
    // One column element per fitted column; ranges around it keep their own.
    pugi::xml_node cols = ws.child("cols");
    // Column elements have to precede the sheet data, and an empty list is not valid there, so
    // none is made when no cell was measured.
    if (!cols && !widest.empty()) cols = ws.insert_child_before("cols", sd);
    for (const auto& [col, chars] : widest) {
        // A column whose cells are all empty was entered with width 0 and keeps whatever width it
        // had.
        if (chars == 0) continue;
        pugi::xml_node hit;
        for (auto c : cols.children("col"))
            if (c.attribute("min").as_int() <= col && col <= c.attribute("max").as_int()) hit = c;
        if (hit) {
            // Both bounds are read before anything changes. Fitting column 4 in an element for 2
            // to 6 leaves a copy for 2 to 3, a copy for 5 to 6, and the element itself narrowed to
            // 4; the copies keep the old width and style.
            const int lo = hit.attribute("min").as_int(), hi = hit.attribute("max").as_int();
            if (lo < col) {
                pugi::xml_node left = cols.insert_copy_before(hit, hit);
                left.attribute("max").set_value(col - 1);
            }
            if (hi > col) {
                pugi::xml_node right = cols.insert_copy_after(hit, hit);
                right.attribute("min").set_value(col + 1);
            }
            hit.attribute("min").set_value(col);
            hit.attribute("max").set_value(col);
        } else {
            // The first element that starts further right marks the place, which keeps the list in
            // ascending column order.
            pugi::xml_node before;
            for (auto c : cols.children("col"))
                if (c.attribute("min").as_int() > col) {
                    before = c;
                    break;
                }
            hit = before ? cols.insert_child_before("col", before) : cols.append_child("col");
            hit.append_attribute("min").set_value(col);
            hit.append_attribute("max").set_value(col);
        }
        // Ten characters give 13.5. The factor and the constant leave room for wide letters and
        // cell padding; 255 is the widest column the format allows and is reached at 220
        // characters.
        const double width = std::min(255.0, static_cast<double>(chars) * 1.15 + 2.0);
        // Setting a value on a missing attribute does nothing in pugixml, so all three have to
        // exist before they are written.
        for (const char* a : {"width", "customWidth", "bestFit"})
            if (!hit.attribute(a)) hit.append_attribute(a);
        hit.attribute("width").set_value(width);
        hit.attribute("customWidth").set_value(1);
        hit.attribute("bestFit").set_value(1);
    }
    // Sheet numbers start at 1 and the vector at 0; a current sheet of 0 means none and was turned
    // away at the top.
    d->sheets[static_cast<std::size_t>(current_ - 1)].dirty = true;
}

// Sets a row's height from the line feeds in its cells, but not below the given minimum in points.
// Two lines with a minimum of 20 give 30 points; one line with the same minimum gives 20.
void Workbook::fitRowHeight(long row, double minimum) {
    if (!current_ || row < 1) return;
    d->settle(current_, row);
    pugi::xml_node sd = d->sheetData(d->sheetRoot(current_), true);
    pugi::xml_node r = d->rowNode(sd, row, true);
    std::size_t lines = 1;
    for (auto c : r.children("c")) {
        const std::string text = d->textOf(c);
        lines = std::max<std::size_t>(lines, 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
    }
    // The pinned font's line is 15 points high.
    const double height = std::max(15.0 * static_cast<double>(lines), minimum);
    // Cleared before the test, so a one-line row with a minimum of 15 or less ends without a
    // height of its own, even if it had one.
    r.remove_attribute("ht");
    r.remove_attribute("customHeight");
    if (lines > 1 || minimum > 15.0) {
        r.append_attribute("ht").set_value(height);
        r.append_attribute("customHeight").set_value(1);
    }
    d->touch(current_);
}

// An element that covers the column but states no width is passed over. No result means that the
// sheet's default width applies or that the column name is invalid.
std::optional<double> Workbook::columnWidth(const std::string& column) const {
    const int col = columnNumber(column);
    if (!current_ || !col) return std::nullopt;
    for (auto c : d->sheetRoot(current_).child("cols").children("col"))
        if (c.attribute("min").as_int() <= col && col <= c.attribute("max").as_int() && c.attribute("width"))
            return c.attribute("width").as_double();
    return std::nullopt;
}

std::optional<double> Workbook::rowHeight(long row) const {
    if (!current_) return std::nullopt;
    d->settle(current_, row);
    pugi::xml_node sd = d->sheetData(d->sheetRoot(current_), false);
    pugi::xml_node r = sd ? d->rowNode(sd, row, false) : pugi::xml_node();
    // A row that is not there and one without a stored height are answered alike: neither has a
    // height of its own.
    if (!r || !r.attribute("ht")) return std::nullopt;
    return r.attribute("ht").as_double();
}

bool Workbook::replaceInHeaders(const std::string& placeholder, const std::string& value) {
    // An empty placeholder would match at every position and keep the replacing loop from ending.
    if (!current_ || placeholder.empty()) return false;
    // "&" starts a header code; a literal one is doubled.
    std::string shown;
    for (char c : xmlSafe(value)) shown += c == '&' ? std::string("&&") : std::string(1, c);
    bool any = false;
    pugi::xml_node hf = d->sheetRoot(current_).child("headerFooter");
    for (const char* name : {"oddHeader", "evenHeader", "firstHeader"}) {
        pugi::xml_node h = hf.child(name);
        if (!h) continue;
        std::string text = h.text().get();
        bool changed = false;
        // The search goes on behind the inserted text, so a value that itself contains the
        // placeholder is not replaced again without end.
        for (std::size_t at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, at + shown.size())) {
            text.replace(at, placeholder.size(), shown);
            changed = true;
        }
        if (changed) {
            h.text().set(text.c_str());
            any = true;
        }
    }
    if (any) d->sheets[static_cast<std::size_t>(current_ - 1)].dirty = true;
    return any;
}

// Gives the raw text with its section and field codes. Missing elements yield empty nodes in
// pugixml, so a sheet without a header returns an empty string.
std::string Workbook::header() const {
    if (!current_) return {};
    return d->sheetRoot(current_).child("headerFooter").child("oddHeader").text().get();
}

void Workbook::setHeader(const std::string& text) {
    if (!current_) return;
    pugi::xml_node ws = d->sheetRoot(current_);
    pugi::xml_node hf = ws.child("headerFooter");
    if (!hf) {
        // Its place in the sheet: after the page margins and page setup.
        pugi::xml_node after;
        for (const char* n : {"sheetData", "printOptions", "pageMargins", "pageSetup"})
            if (ws.child(n)) after = ws.child(n);
        hf = after ? ws.insert_child_after("headerFooter", after) : ws.append_child("headerFooter");
    }
    pugi::xml_node h = hf.child("oddHeader");
    // The odd page header has to be the first child of its parent, ahead of any footer or other
    // header.
    if (!h) h = hf.prepend_child("oddHeader");
    // An ampersand is not doubled here, unlike in replaceInHeaders: the text is expected to carry
    // header codes.
    h.text().set(xmlSafe(text).c_str());
    d->sheets[static_cast<std::size_t>(current_ - 1)].dirty = true;
}

// ---- header parts ---------------------------------------------------------------------------------

Workbook::HeaderParts Workbook::headerParts() const {
    HeaderParts parts;
    const std::string text = header();
    // Text before any section code belongs to the centre.
    std::string* into = &parts.centre;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Codes are read as pairs. In "&&L" the first two characters are a literal ampersand and
        // the L is plain text, not the start of the left section. A single ampersand at the very
        // end is copied as it is.
        if (text[i] == '&' && i + 1 < text.size()) {
            const char code = text[i + 1];
            if (code == 'L' || code == 'C' || code == 'R') {
                // A section code that occurs again continues its part, since text is appended to
                // what the part already holds.
                into = code == 'L' ? &parts.left : code == 'C' ? &parts.centre : &parts.right;
                ++i;
                continue;
            }
            *into += text.substr(i, 2);
            ++i;
            continue;
        }
        *into += text[i];
    }
    return parts;
}

// The inverse of headerParts: the parts are written back with their codes untouched, and empty
// ones leave no section code behind.
void Workbook::setHeaderParts(const HeaderParts& parts) {
    std::string text;
    if (!parts.left.empty()) text += "&L" + parts.left;
    if (!parts.centre.empty()) text += "&C" + parts.centre;
    if (!parts.right.empty()) text += "&R" + parts.right;
    // An unchanged header returns before the sheet is marked as changed. A header without section
    // codes does count as different: "Title" is read as the centre and comes back as "&CTitle".
    if (text == header()) return;
    setHeader(text);
}

// ---- pages ----------------------------------------------------------------------------------------

bool Workbook::addRowBreak(long beforeRow) {
    // No break can stand before the first row, and 1048576 is the last row a sheet has.
    if (!current_ || beforeRow < 2 || beforeRow > 1048576) return false;
    pugi::xml_node ws = d->sheetRoot(current_);
    pugi::xml_node breaks = placedChild(ws, "rowBreaks", kSheetOrder);
    // A break is stored under the row above it: a page that starts at row 11 has the id 10.
    const long id = beforeRow - 1;
    pugi::xml_node before;
    for (auto b : breaks.children("brk")) {
        // Asking for a break that already exists succeeds and changes nothing, so repeated calls
        // add no duplicates.
        if (b.attribute("id").as_llong() == id) return true;
        if (!before && b.attribute("id").as_llong() > id) before = b;
    }
    pugi::xml_node b = before ? breaks.insert_child_before("brk", before) : breaks.append_child("brk");
    b.append_attribute("id").set_value(static_cast<long long>(id));
    // 16383 is the last column counted from 0, so the break runs across the full width of the
    // sheet.
    b.append_attribute("max").set_value(16383);
    b.append_attribute("man").set_value(1);
    // Has to come before the lines below, which copy the fresh count into the manual one.
    setCount(breaks);
    pugi::xml_attribute manual = breaks.attribute("manualBreakCount");
    (manual ? manual : breaks.append_attribute("manualBreakCount")).set_value(breaks.attribute("count").value());
    d->touch(current_);
    return true;
}

int Workbook::rowBreakCount(int sheet) const {
    if (sheet < 1 || sheet > sheetCount()) return 0;
    int n = 0;
    for (auto b : d->sheetRoot(sheet).child("rowBreaks").children("brk")) {
        (void)b;
        ++n;
    }
    return n;
}

// The number takes effect only together with its flag, so both are written.
bool Workbook::setFirstPageNumber(int sheet, long number) {
    if (sheet < 1 || sheet > sheetCount()) return false;
    pugi::xml_node setup = placedChild(d->sheetRoot(sheet), "pageSetup", kSheetOrder);
    for (const char* a : {"firstPageNumber", "useFirstPageNumber"})
        if (!setup.attribute(a)) setup.append_attribute(a);
    setup.attribute("firstPageNumber").set_value(static_cast<long long>(number));
    setup.attribute("useFirstPageNumber").set_value(1);
    d->touch(sheet);
    return true;
}

bool Workbook::setFitToPageWidth(int sheet) {
    if (sheet < 1 || sheet > sheetCount()) return false;
    pugi::xml_node root = d->sheetRoot(sheet);
    // pageSetUpPr is the last child sheetPr may have.
    pugi::xml_node props = placedChild(root, "sheetPr", kSheetOrder);
    pugi::xml_node fit = props.child("pageSetUpPr");
    if (!fit) fit = props.append_child("pageSetUpPr");
    if (!fit.attribute("fitToPage")) fit.append_attribute("fitToPage");
    fit.attribute("fitToPage").set_value(1);
    pugi::xml_node setup = placedChild(root, "pageSetup", kSheetOrder);
    for (const char* a : {"fitToWidth", "fitToHeight"})
        if (!setup.attribute(a)) setup.append_attribute(a);
    setup.attribute("fitToWidth").set_value(1);
    // Zero leaves the number of pages down open. If it were missing, its default of 1 would
    // squeeze the whole list onto a single page.
    setup.attribute("fitToHeight").set_value(0);
    d->touch(sheet);
    return true;
}

namespace {

// A list shrunk to its page's width stays readable down to this scale (the
// templates' 10 point face at 8 point); a wider list keeps that scale and
// runs on to further pages across.
constexpr int kLegibleScale = 80;

// The fallback covers a missing or empty attribute and one that does not start with a number; a
// stored 0 is returned as 0.
double attributeNumber(pugi::xml_node n, const char* name, double fallback) {
    double v = 0;
    const char* text = n.attribute(name).value();
    return *text && neutralNumber(text, v) ? v : fallback;
}

// A reader without the templates' face prints with the one it has in its
// place, and sizes the columns by that face's characters: DejaVu Sans, the
// face a Linux desktop substitutes, is up to a fifth wider than Arial.
constexpr double kReaderFaceAllowance = 1.2;

// The width in points the columns of a sheet may print at full size in any
// reader, as far as its column elements give widths (7 pixels a character
// and 5 of padding in the templates' face, widened by the allowance).
double printedWidthPt(pugi::xml_node ws) {
    double pt = 0;
    for (auto c : ws.child("cols").children("col")) {
        // Hidden columns take no space on paper. Columns without a stated width are left out of
        // the sum, so a sheet that gives no widths adds up to 0.
        if (c.attribute("hidden").as_bool() || !c.attribute("width")) continue;
        const int span = std::max(1, c.attribute("max").as_int() - c.attribute("min").as_int() + 1);
        // A width of 10 makes 75 pixels, at 0.75 points each 56.25 points; with the allowance
        // applied at the end it counts as 67.5.
        pt += span * (std::floor(attributeNumber(c, "width", 0) * 7 + 5) * 0.75);
    }
    return pt * kReaderFaceAllowance;
}

// The width in points a sheet's page leaves between its side margins.
double usableWidthPt(pugi::xml_node ws) {
    pugi::xml_node setup = ws.child("pageSetup");
    // Paper 9 is A4 and the default; 1 is Letter and 8 is A3. Other codes are measured as A4.
    const int paper = setup.attribute("paperSize").as_int(9);
    double w = paper == 1 ? 612.0 : paper == 8 ? 841.9 : 595.3;
    double h = paper == 1 ? 792.0 : paper == 8 ? 1190.6 : 841.9;
    if (std::string_view(setup.attribute("orientation").value()) == "landscape") std::swap(w, h);
    pugi::xml_node m = ws.child("pageMargins");
    // Margins are stored in inches, 72 points each. Portrait A4 with side margins of 0.7 leaves
    // 595.3 - 100.8 = 494.5 points.
    return w - 72.0 * (attributeNumber(m, "left", 0.7) + attributeNumber(m, "right", 0.7));
}

}  // namespace

// Chooses between shrinking to the page's width and a fixed scale by comparing the columns with
// the page. Paper, orientation, margins and column widths all enter the comparison, so they have
// to be set before this is called.
void Workbook::keepPrintLegible(int sheet) {
    if (sheet < 1 || sheet > sheetCount()) return;
    pugi::xml_node ws = d->sheetRoot(sheet);
    pugi::xml_node fit = ws.child("sheetPr").child("pageSetUpPr");
    pugi::xml_node setup = ws.child("pageSetup");
    const double total = printedWidthPt(ws);
    if (total <= 0) return;
    // True when the shrink needed is no stronger than the legible scale. With 494.5 usable points
    // that holds for columns up to about 618 points.
    const bool legibleShrunk = usableWidthPt(ws) * 100 >= total * kLegibleScale;
    if (!fit.attribute("fitToPage").as_bool()) {
        // A list at full size that one reader's face would push over its
        // page's edge, by less than a legible shrink takes back, is shrunk
        // to the page there rather than printing its last columns alone.
        if (!setup.attribute("scale") && !setup.attribute("fitToWidth") && total > usableWidthPt(ws) && legibleShrunk)
            (void)setFitToPageWidth(sheet);
        return;
    }
    // A missing fitToWidth means one page. A sheet fitted to another number of pages, or one that
    // stays legible, keeps its setting.
    if (setup.attribute("fitToWidth").as_int(1) != 1 || legibleShrunk) return;
    // A fixed scale counts only while fitting is off. Columns of 700 points on 494.5 would shrink
    // to about 70 percent; they get 80 instead and continue on a second page across.
    fit.attribute("fitToPage").set_value(0);
    setup.remove_attribute("fitToWidth");
    setup.remove_attribute("fitToHeight");
    pugi::xml_attribute scale = setup.attribute("scale");
    (scale ? scale : setup.append_attribute("scale")).set_value(kLegibleScale);
    d->touch(sheet);
}

bool Workbook::setPaperSize(int sheet, int code) {
    if (sheet < 1 || sheet > sheetCount() || code < 1) return false;
    pugi::xml_node setup = placedChild(d->sheetRoot(sheet), "pageSetup", kSheetOrder);
    pugi::xml_attribute a = setup.attribute("paperSize");
    (a ? a : setup.append_attribute("paperSize")).set_value(code);
    d->touch(sheet);
    return true;
}

int Workbook::paperSize(int sheet) const {
    if (sheet < 1 || sheet > sheetCount()) return 0;
    // A sheet that names no paper is reported as 9, the same default usableWidthPt calculates
    // with; 0 is kept for a sheet that does not exist.
    return d->sheetRoot(sheet).child("pageSetup").attribute("paperSize").as_int(9);
}

namespace {

// "A1:F20" as "$A$1:$F$20"; empty when a part is no cell.
std::string absoluteRange(const std::string& range) {
    std::string out;
    std::size_t start = 0;
    for (;;) {
        const auto colon = range.find(':', start);
        std::string cell = range.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        // Existing dollar signs are removed first, so "$A$1:F20" and "A1:F20" give the same
        // result.
        cell.erase(std::remove(cell.begin(), cell.end(), '$'), cell.end());
        int col = 0;
        long row = 0;
        if (!splitCellRef(cell, col, row)) return {};
        out += (out.empty() ? "$" : ":$") + columnLetters(col) + "$" + std::to_string(row);
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return out;
}

}  // namespace

// The sheet's own defined name (print area, print titles), replaced or added.
bool Workbook::setSheetDefinedName(int sheet, const char* name, const std::string& text) {
    // The name's sheet index counts from 0: sheet 3 is stored as "2".
    const std::string local = std::to_string(sheet - 1);
    return d->editPart(d->workbookPart, [&](pugi::xml_node wb) {
        pugi::xml_node names = placedChild(wb, "definedNames", kWorkbookOrder);
        // Both the name and the sheet index have to match, as each sheet may have a print area of
        // its own under the same name.
        for (auto n : names.children("definedName"))
            if (std::string(n.attribute("name").value()) == name && local == n.attribute("localSheetId").value()) {
                n.text().set(text.c_str());
                return true;
            }
        pugi::xml_node n = names.append_child("definedName");
        n.append_attribute("name").set_value(name);
        n.append_attribute("localSheetId").set_value(local.c_str());
        n.text().set(text.c_str());
        return true;
    });
}

bool Workbook::setPrintArea(const std::string& range) {
    const std::string area = absoluteRange(range);
    if (!current_ || area.empty()) return false;
    return setSheetDefinedName(current_, "_xlnm.Print_Area", quotedSheet(sheetName(current_)) + "!" + area);
}

bool Workbook::setPrintTitleRows(int sheet, long first, long last) {
    if (first < 1) return false;
    return setPrintTitles(sheet, first, last, 0, 0);
}

bool Workbook::setPrintTitles(int sheet, long firstRow, long lastRow, int firstColumn, int lastColumn) {
    if (sheet < 1 || sheet > sheetCount()) return false;
    // A pair of zeros means that this kind of title is not wanted; a half-filled pair counts as
    // given and fails the range checks below.
    const bool rows = firstRow != 0 || lastRow != 0, columns = firstColumn != 0 || lastColumn != 0;
    if (!rows && !columns) return false;
    if (rows && (firstRow < 1 || lastRow < firstRow || lastRow > 1048576)) return false;
    if (columns && (firstColumn < 1 || lastColumn < firstColumn || lastColumn > 16384)) return false;
    // As spreadsheets write it: the columns first, then the rows.
    const std::string name = quotedSheet(sheetName(sheet));
    std::string text;
    // Columns 1 to 2 with rows 1 to 3 become the sheet name with "!$A:$B", a comma, and the name
    // again with "!$1:$3".
    if (columns) text = name + "!$" + columnLetters(firstColumn) + ":$" + columnLetters(lastColumn);
    if (rows)
        text += (text.empty() ? "" : ",") + name + "!$" + std::to_string(firstRow) + ":$" + std::to_string(lastRow);
    return setSheetDefinedName(sheet, "_xlnm.Print_Titles", text);
}

namespace {

// The column element of exactly one column of a sheet, split out of a range
// that holds it or made in order.
pugi::xml_node singleColumn(pugi::xml_node ws, pugi::xml_node sd, int col) {
    pugi::xml_node cols = ws.child("cols");
    if (!cols) cols = sd ? ws.insert_child_before("cols", sd) : placedChild(ws, "cols", kSheetOrder);
    for (auto c : cols.children("col")) {
        const int lo = c.attribute("min").as_int(), hi = c.attribute("max").as_int();
        if (lo > col || col > hi) continue;
        // The copies are taken while the element still has its old settings, so neighbours keep
        // their width and visibility. Returning right after the split also keeps the loop from
        // walking over the new elements.
        if (lo < col) cols.insert_copy_before(c, c).attribute("max").set_value(col - 1);
        if (hi > col) cols.insert_copy_after(c, c).attribute("min").set_value(col + 1);
        c.attribute("min").set_value(col);
        c.attribute("max").set_value(col);
        return c;
    }
    pugi::xml_node before;
    for (auto c : cols.children("col"))
        if (c.attribute("min").as_int() > col) {
            before = c;
            break;
        }
    pugi::xml_node c = before ? cols.insert_child_before("col", before) : cols.append_child("col");
    c.append_attribute("min").set_value(col);
    c.append_attribute("max").set_value(col);
    return c;
}

}  // namespace

bool Workbook::setColumnWidth(const std::string& column, double width) {
    const int col = columnNumber(column);
    if (!current_ || !col || width <= 0 || width > 255) return false;
    pugi::xml_node ws = d->sheetRoot(current_);
    pugi::xml_node c = singleColumn(ws, d->sheetData(ws, false), col);
    // Fixed notation with a decimal point, whatever the locale: 12.5 is written as "12.500000".
    setAttribute(c, "width", fmt::format("{:f}", width).c_str());
    setAttribute(c, "customWidth", "1");
    // The width is now set by hand, so the mark that it was fitted to the contents no longer
    // applies.
    c.remove_attribute("bestFit");
    d->touch(current_);
    return true;
}

bool Workbook::hideColumn(const std::string& column) {
    const int col = columnNumber(column);
    if (!current_ || !col) return false;
    pugi::xml_node ws = d->sheetRoot(current_);
    pugi::xml_node c = singleColumn(ws, d->sheetData(ws, false), col);
    // A width that is already there stays, so the column has its old size when it is shown again.
    if (!c.attribute("width")) c.append_attribute("width").set_value(0);
    setAttribute(c, "hidden", "1");
    d->touch(current_);
    return true;
}

// The first element covering the column decides; a column without one is visible.
bool Workbook::columnHidden(const std::string& column) const {
    const int col = columnNumber(column);
    if (!current_ || !col) return false;
    for (auto c : d->sheetRoot(current_).child("cols").children("col"))
        if (c.attribute("min").as_int() <= col && col <= c.attribute("max").as_int())
            return c.attribute("hidden").as_bool();
    return false;
}

bool Workbook::setLandscape(int sheet) {
    if (sheet < 1 || sheet > sheetCount()) return false;
    // usableWidthPt swaps the page's sides for this value, so the orientation belongs before a
    // call to keepPrintLegible.
    setAttribute(placedChild(d->sheetRoot(sheet), "pageSetup", kSheetOrder), "orientation", "landscape");
    d->touch(sheet);
    return true;
}

}  // namespace tamo::office
