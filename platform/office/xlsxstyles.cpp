// Cell formats: the styles part's formats, fonts and fills, the formats a
// change makes, fills, conditional formats, merged cells.
#include "platform/office/xlsxparts.h"

#include <algorithm>

namespace tamo::office {

// Finds the style index in force for a cell: its own s first, then the row's s if customFormat is
// set, then the first col entry whose min to max holds the column, else 0. With no style on cell
// or row, a col with min 2, max 4 and style 7 gives column 3 the style 7.
int Workbook::Impl::baseStyle(pugi::xml_node ws, pugi::xml_node row, pugi::xml_node c, int column) const {
    if (c.attribute("s")) return c.attribute("s").as_int();
    if (row.attribute("s") && row.attribute("customFormat").as_bool()) return row.attribute("s").as_int();
    for (auto col : ws.child("cols").children("col"))
        if (col.attribute("min").as_int() <= column && column <= col.attribute("max").as_int() &&
            col.attribute("style"))
            return col.attribute("style").as_int();
    return 0;
}

// Formats are referred to by position, so the xf nodes are counted from 0. An index below 0 or
// past the end gives a null node, whose attributes pugixml reads as empty, so as_int() on them
// yields 0.
pugi::xml_node Workbook::Impl::xfAt(int index) {
    int i = 0;
    for (auto xf : styles.document_element().child("cellXfs").children("xf"))
        if (i++ == index) return xf;
    return {};
}

pugi::xml_node Workbook::Impl::fontAt(int index) {
    int i = 0;
    for (auto f : styles.document_element().child("fonts").children("font"))
        if (i++ == index) return f;
    return {};
}

// Turns a format code into an id: a built-in id if there is one, else the id of an equal code
// already listed, else a new entry. The codes are compared as exact text.
int Workbook::Impl::numberFormatId(const std::string& code) {
    const int b = builtinFormat(code);
    if (b >= 0) return b;
    pugi::xml_node root = styles.document_element();
    pugi::xml_node fmts = root.child("numFmts");
    // Custom ids start at 164, so counting begins one below. An empty list hands out 164; a list
    // holding 164 and 170 hands out 171.
    int highest = 163;
    for (auto f : fmts.children("numFmt")) {
        if (code == f.attribute("formatCode").value()) return f.attribute("numFmtId").as_int();
        highest = std::max(highest, f.attribute("numFmtId").as_int());
    }
    // The schema puts numFmts before every other child of the style sheet, hence prepend rather
    // than append.
    if (!fmts) fmts = root.prepend_child("numFmts");
    pugi::xml_node f = fmts.append_child("numFmt");
    f.append_attribute("numFmtId").set_value(highest + 1);
    f.append_attribute("formatCode").set_value(code.c_str());
    setCount(fmts);
    return highest + 1;
}

// Gives the index of a font like fontId but with bold on or off. The id comes back unchanged when
// no such font exists or it already is as wanted. The original is never edited, since other
// formats may share it.
int Workbook::Impl::fontWithBold(int fontId, bool bold) {
    pugi::xml_node font = fontAt(fontId);
    if (!font) return fontId;
    if (static_cast<bool>(font.child("b")) == bold) return fontId;
    const auto key = std::make_pair(fontId, bold);
    // Without this lookup each format made from the same font would append another identical copy.
    if (auto it = boldFonts.find(key); it != boldFonts.end()) return it->second;
    pugi::xml_node fonts = styles.document_element().child("fonts");
    // The copy goes to the end because formats name fonts by position; inserting it earlier would
    // shift the fonts behind it.
    pugi::xml_node copy = fonts.append_copy(font);
    if (bold)
        copy.prepend_child("b");
    else
        copy.remove_child("b");
    setCount(fonts);
    // Starting at -1 makes n the index of the last font, the copy: with three fonts before, the
    // loop ends at 3.
    int n = -1;
    for (auto f : fonts.children("font")) {
        (void)f;
        ++n;
    }
    boldFonts[key] = n;
    return n;
}

// Memoizes makeStyle by base index and requested change, so restyling many cells alike builds the
// format once. Without a styles part the base index is handed back and the change has no effect.
int Workbook::Impl::styleFor(int base, const StyleChange& ch) {
    if (!hasStyles) return base;
    // Each field of the change needs its place in this key, or two different changes would share
    // one result. Base 4 with bold on and fill 2 gives "4|0|b----2". Bold has three states: on,
    // off and left alone.
    std::string memoKey = std::to_string(base) + '|' + (ch.numberFormat ? "1" + *ch.numberFormat : "0") + '|' +
                          (ch.bold ? (*ch.bold ? "b" : "n") : "-") + (ch.right ? "r" : "-") + (ch.wrap ? "w" : "-") +
                          (ch.top ? "t" : "-") + (ch.vcenter ? "v" : "-") +
                          (ch.fillId ? std::to_string(*ch.fillId) : "-");
    if (const auto it = styleMemo.find(memoKey); it != styleMemo.end()) return it->second;
    const int made = makeStyle(base, ch);
    styleMemo.emplace(std::move(memoKey), made);
    return made;
}

// Builds the changed format on a copy of the base one, then looks for an equal xf in cellXfs and
// appends the copy only if there is none. What the change does not mention stays as in the base.
int Workbook::Impl::makeStyle(int base, const StyleChange& ch) {
    pugi::xml_node root = styles.document_element();
    pugi::xml_node xfs = root.child("cellXfs");
    // Index 0 is what cells without a style use, so a newly made cellXfs gets a default entry
    // there before any other format is added.
    if (!xfs) {
        xfs = root.append_child("cellXfs");
        pugi::xml_node xf = xfs.append_child("xf");
        for (const char* a : {"numFmtId", "fontId", "fillId", "borderId", "xfId"}) xf.append_attribute(a).set_value(0);
        setCount(xfs);
    }
    // A base index that names no format falls back to the first one.
    pugi::xml_node from = xfAt(base);
    if (!from) from = xfAt(0);
    // The copy lives in a document of its own, so the shared xf stays untouched and nothing is
    // added to the styles before the comparison below.
    pugi::xml_document scratch;
    pugi::xml_node xf = from ? scratch.append_copy(from) : scratch.append_child("xf");
    auto attr = [&](const char* name) {
        pugi::xml_attribute a = xf.attribute(name);
        return a ? a : xf.append_attribute(name);
    };
    if (ch.numberFormat) {
        attr("numFmtId").set_value(numberFormatId(*ch.numberFormat));
        attr("applyNumberFormat").set_value(1);
    }
    if (ch.bold) {
        // The bold variant derives from the font the copy names now; a missing fontId reads as 0,
        // the first font.
        attr("fontId").set_value(fontWithBold(xf.attribute("fontId").as_int(), *ch.bold));
        attr("applyFont").set_value(1);
    }
    if (ch.fillId) {
        attr("fillId").set_value(*ch.fillId);
        attr("applyFill").set_value(1);
    }
    if (ch.right || ch.wrap || ch.top || ch.vcenter) {
        pugi::xml_node al = xf.child("alignment");
        // The schema wants alignment ahead of protection inside an xf, so a new one is put first.
        if (!al) al = xf.prepend_child("alignment");
        auto set = [&](const char* name, const char* value) {
            pugi::xml_attribute a = al.attribute(name);
            (a ? a : al.append_attribute(name)).set_value(value);
        };
        if (ch.right) set("horizontal", "right");
        if (ch.wrap) set("wrapText", "1");
        if (ch.top) set("vertical", "top");
        // Written after top, so center wins when a change asks for both.
        if (ch.vcenter) set("vertical", "center");
        attr("applyAlignment").set_value(1);
    }
    // The raw XML text, without indentation, serves as the identity of a format. Attribute order
    // counts: an equal format written in another order is not recognised, which costs only an
    // extra entry.
    const std::string key = [&] {
        std::ostringstream out;
        xf.print(out, "", pugi::format_raw);
        return out.str();
    }();
    // Filled from the existing formats on first use. emplace keeps the first entry for a text, so
    // duplicates in the file resolve to the lowest index.
    if (xfCache.empty()) {
        int i = 0;
        for (auto x : xfs.children("xf")) {
            std::ostringstream out;
            x.print(out, "", pugi::format_raw);
            xfCache.emplace(out.str(), i++);
        }
    }
    if (auto it = xfCache.find(key); it != xfCache.end()) return it->second;
    xfs.append_copy(xf);
    setCount(xfs);
    // Counts the entries including the new one, whose index is therefore n - 1: twelve formats
    // before give n = 13 and index 12.
    int n = 0;
    for (auto x : xfs.children("xf")) {
        (void)x;
        ++n;
    }
    xfCache.emplace(key, n - 1);
    stylesDirty = true;
    return n - 1;
}

// Gives the index of a solid fill of this colour, reusing one whose rgb text is exactly equal,
// case included.
int Workbook::Impl::solidFill(const std::string& argb) {
    pugi::xml_node root = styles.document_element();
    pugi::xml_node fills = placedChildOfStyles(root, "fills");
    // When the loop finds no match, i equals the number of fills and so is the index the appended
    // one gets: with five fills, 5.
    int i = 0;
    for (auto f : fills.children("fill")) {
        pugi::xml_node pf = f.child("patternFill");
        if (std::string(pf.attribute("patternType").value()) == "solid" &&
            argb == pf.child("fgColor").attribute("rgb").value())
            return i;
        ++i;
    }
    if (i == 0) {
        // The two fills every workbook starts with.
        fills.append_child("fill").append_child("patternFill").append_attribute("patternType").set_value("none");
        fills.append_child("fill").append_child("patternFill").append_attribute("patternType").set_value("gray125");
        i = 2;
    }
    pugi::xml_node pf = fills.append_child("fill").append_child("patternFill");
    pf.append_attribute("patternType").set_value("solid");
    pf.append_child("fgColor").append_attribute("rgb").set_value(argb.c_str());
    pf.append_child("bgColor").append_attribute("indexed").set_value(64);
    setCount(fills);
    stylesDirty = true;
    return i;
}

// The schema fixes the sequence of the style sheet's children; this list spells it out for
// placedChild.
pugi::xml_node Workbook::Impl::placedChildOfStyles(pugi::xml_node root, const char* name) {
    static constexpr const char* order[] = {"numFmts",    "fonts", "fills",       "borders", "cellStyleXfs", "cellXfs",
                                            "cellStyles", "dxfs",  "tableStyles", "colors",  "extLst"};
    return placedChild(root, name, order);
}

// Applies a change on top of the style the cell effectively has, including one inherited from row
// or column, and stores the outcome on the cell itself. Inherited formatting thus survives when
// the cell gets an s of its own.
void Workbook::Impl::restyle(pugi::xml_node ws, pugi::xml_node row, pugi::xml_node c, int column,
                             const StyleChange& ch) {
    const int s = styleFor(baseStyle(ws, row, c, column), ch);
    // Style 0 is the default for a missing s, so it is written only to replace an s already there.
    if (s != 0 || c.attribute("s")) {
        pugi::xml_attribute a = c.attribute("s");
        (a ? a : c.append_attribute("s")).set_value(s);
    }
}

std::string Workbook::Impl::ownFormatCode(int id) {
    for (auto f : styles.document_element().child("numFmts").children("numFmt"))
        if (f.attribute("numFmtId").as_int() == id) return f.attribute("formatCode").value();
    return {};
}

// Judges by the cell's own s only; without one, format 0 decides. A code defined in the file takes
// precedence over the built-in one for the same id.
bool Workbook::Impl::dateStyled(pugi::xml_node c) {
    if (!hasStyles) return false;
    const int id = xfAt(c.attribute("s").as_int()).attribute("numFmtId").as_int();
    std::string code = ownFormatCode(id);
    if (code.empty()) code = builtinCode(id);
    return isDateFormat(id, code);
}

// Fills one cell with a colour; an empty argb sets fill 0 instead. False when there is no current
// sheet, no styles part or the reference cannot be parsed.
bool Workbook::setFill(const std::string& ref, const std::string& argb) {
    int col = 0;
    long row = 0;
    if (!current_ || !d->hasStyles || !splitCellRef(ref, col, row)) return false;
    d->settle(current_, row);
    pugi::xml_node ws = d->sheetRoot(current_);
    pugi::xml_node r = d->rowNode(d->sheetData(ws, true), row, true);
    pugi::xml_node c = Impl::cellNode(r, col, row, true);
    // spans names the columns the row's cells cover, and the cell just fetched may lie outside
    // them. The attribute is an optional hint, so it can be dropped.
    r.remove_attribute("spans");
    StyleChange ch;
    ch.fillId = argb.empty() ? 0 : d->solidFill(argb);
    d->restyle(ws, r, c, col, ch);
    d->touch(current_);
    return true;
}

// Answers only for a solid fill with an explicit rgb colour. Other patterns, and colours given by
// theme or index, come back empty.
std::string Workbook::cellFill(const std::string& ref) const {
    d->settle(current_, refRow(ref));
    pugi::xml_node c = d->findCell(current_, ref);
    if (!c || !d->hasStyles) return {};
    const int fillId = d->xfAt(c.attribute("s").as_int()).attribute("fillId").as_int();
    int i = 0;
    for (auto f : d->styles.document_element().child("fills").children("fill"))
        if (i++ == fillId) {
            pugi::xml_node pf = f.child("patternFill");
            if (std::string(pf.attribute("patternType").value()) != "solid") return {};
            return pf.child("fgColor").attribute("rgb").value();
        }
    return {};
}

// Takes a single cell out of the conditional formats of the sheet. sqref holds ranges separated by
// blanks; each range containing the cell is replaced by up to four rectangles around it. For B2:D4
// and C3 the result is "B2:D2 B3 D3 B4:D4".
void Workbook::removeConditionalFormats(const std::string& ref) {
    int col = 0;
    long row = 0;
    if (!current_ || !splitCellRef(ref, col, row)) return;
    pugi::xml_node ws = d->sheetRoot(current_);
    auto cell = [](int c, long r) { return columnLetters(c) + std::to_string(r); };
    // Writes a one-cell range as B3, not B3:B3.
    auto range = [&](int c1, long r1, int c2, long r2) {
        return c1 == c2 && r1 == r2 ? cell(c1, r1) : cell(c1, r1) + ":" + cell(c2, r2);
    };
    std::vector<pugi::xml_node> emptied;
    bool changed = false;
    for (auto cf : ws.children("conditionalFormatting")) {
        std::istringstream in(cf.attribute("sqref").value());
        std::string part, kept;
        bool hit = false;
        while (in >> part) {
            const auto colon = part.find(':');
            int c1 = 0, c2 = 0;
            long r1 = 0, r2 = 0;
            // Without a colon the part is one cell, so the comma expression copies the first
            // corner to the second and yields true.
            const bool ok = splitCellRef(part.substr(0, colon), c1, r1) &&
                            (colon == std::string::npos ? (c2 = c1, r2 = r1, true)
                                                        : splitCellRef(part.substr(colon + 1), c2, r2));
            std::vector<std::string> pieces;
            // A part that does not parse or does not hold the cell is kept word for word.
            if (!ok || col < c1 || col > c2 || row < r1 || row > r2) {
                pieces.push_back(part);
            } else {
                hit = true;
                // Above, the cell's row left and right of it, below.
                if (row > r1) pieces.push_back(range(c1, r1, c2, row - 1));
                if (col > c1) pieces.push_back(range(c1, row, col - 1, row));
                if (col < c2) pieces.push_back(range(col + 1, row, c2, row));
                if (row < r2) pieces.push_back(range(c1, row + 1, c2, r2));
            }
            for (const auto& p : pieces) kept += (kept.empty() ? "" : " ") + p;
        }
        if (!hit) continue;
        changed = true;
        if (kept.empty())
            emptied.push_back(cf);
        else
            cf.attribute("sqref").set_value(kept.c_str());
    }
    // Formats left without any range are removed only now, because removing a node inside the loop
    // would break the iteration standing on it.
    for (auto cf : emptied) ws.remove_child(cf);
    if (changed) d->touch(current_);
}

// Merges a range given as two corners, top left first; a lone cell or reversed corners are
// refused. Only the top left cell is restyled, as that is the one a merged range displays.
bool Workbook::merge(const std::string& range) {
    const auto colon = range.find(':');
    int c1 = 0, c2 = 0;
    long r1 = 0, r2 = 0;
    if (!current_ || colon == std::string::npos || !splitCellRef(range.substr(0, colon), c1, r1) ||
        !splitCellRef(range.substr(colon + 1), c2, r2) || c2 < c1 || r2 < r1)
        return false;
    d->settle(current_, r1);
    pugi::xml_node ws = d->sheetRoot(current_);
    pugi::xml_node r = d->rowNode(d->sheetData(ws, true), r1, true);
    pugi::xml_node c = Impl::cellNode(r, c1, r1, true);
    r.remove_attribute("spans");
    StyleChange ch;
    ch.vcenter = true;
    d->restyle(ws, r, c, c1, ch);
    // Rebuilt from the parsed numbers, so the comparison with existing entries and the stored text
    // use one spelling.
    const std::string ref = columnLetters(c1) + std::to_string(r1) + ":" + columnLetters(c2) + std::to_string(r2);
    pugi::xml_node merges = placedChild(ws, "mergeCells", kSheetOrder);
    for (auto m : merges.children("mergeCell"))
        if (ref == m.attribute("ref").value()) return true;
    merges.append_child("mergeCell").append_attribute("ref").set_value(ref.c_str());
    setCount(merges);
    d->touch(current_);
    return true;
}

// Changes only the vertical alignment: makeStyle works on a copy of the effective format, so
// horizontal alignment, wrapping, font and fill remain.
bool Workbook::centreVertically(const std::string& ref) {
    int col = 0;
    long row = 0;
    if (!current_ || !splitCellRef(ref, col, row)) return false;
    d->settle(current_, row);
    pugi::xml_node ws = d->sheetRoot(current_);
    pugi::xml_node r = d->rowNode(d->sheetData(ws, true), row, true);
    pugi::xml_node c = Impl::cellNode(r, col, row, true);
    StyleChange ch;
    ch.vcenter = true;
    d->restyle(ws, r, c, col, ch);
    d->touch(current_);
    return true;
}

}  // namespace tamo::office
