// The workbook: opening and saving, the sheets' rows and cells, the values
// they hold and the formulas written into them.
#include "platform/office/xlsxparts.h"

#include <algorithm>
#include <cstdlib>
#include <deque>

namespace tamo::office {

// A sheet is parsed on its first use and the tree is kept, so opening a workbook parses no
// worksheet and save can tell untouched sheets by their missing doc. The index is 1-based and must
// be in range, since nothing here checks it. A part that does not parse gets a worksheet element,
// so callers still have a root to work on.
pugi::xml_node Workbook::Impl::sheetRoot(int index) {
    SheetInfo& s = sheets[static_cast<std::size_t>(index - 1)];
    if (!s.doc) {
        s.doc = std::make_unique<pugi::xml_document>();
        if (!parse(*s.doc, pkg.part(s.part))) s.doc->append_child("worksheet");
    }
    return s.doc->document_element();
}

pugi::xml_node Workbook::Impl::sheetData(pugi::xml_node ws, bool create) {
    pugi::xml_node sd = ws.child("sheetData");
    if (!sd && create) sd = ws.append_child("sheetData");
    return sd;
}

// Finds a row through the sheet's index, bringing it back into the tree when it is held as text.
// Asking with create also marks the row as changed, so whoever means to edit a row must pass true:
// after an edit through a plain look-up, a kept text would still count as current and the edit
// would be lost when the row leaves the tree.
pugi::xml_node Workbook::Impl::rowNode(pugi::xml_node sd, long row, bool create) {
    SheetInfo::RowIndex* index = rowIndexOf(sd);
    if (!index) return scanRowNode(sd, row, create);
    auto it = index->rows.lower_bound(row);
    if (it != index->rows.end() && it->first == row) {
        pugi::xml_node r = intoTree(*index, it);
        if (create && r) edited(*index, it);
        return r;
    }
    if (!create) return {};
    // Only rows in the tree can serve as a neighbour. With rows 3 and 9 in the tree and 5 held as
    // text, a new row 4 goes before 9; its place before 5 comes from the ordered map when the
    // sheet is written.
    const auto next = index->inTree.upper_bound(row);
    pugi::xml_node r = next != index->inTree.end() ? sd.insert_child_before("row", index->rows.at(*next).node)
                                                   : sd.append_child("row");
    r.append_attribute("r").set_value(static_cast<long long>(row));
    SheetInfo::RowIndex::Row entry;
    entry.node = r;
    entry.changed = true;
    index->rows.emplace_hint(it, row, std::move(entry));
    index->inTree.insert(row);
    index->leavable.insert(row);
    return r;
}

// Parses the row's text in a scratch document and copies it before the next higher row in the
// tree, which keeps the tree ascending. The text is kept beside the node, so a row that was only
// read can leave again without being printed. Text that does not parse gives an empty node and
// leaves the index as it was.
pugi::xml_node Workbook::Impl::intoTree(SheetInfo::RowIndex& index,
                                        std::map<long, SheetInfo::RowIndex::Row>::iterator it) {
    SheetInfo::RowIndex::Row& row = it->second;
    if (row.node) return row.node;
    pugi::xml_document scratch;
    if (!scratch.load_buffer(row.text.data(), row.text.size(), kRowParse, pugi::encoding_utf8) ||
        !scratch.document_element())
        return {};
    const auto next = index.inTree.upper_bound(it->first);
    row.node = next != index.inTree.end()
                   ? index.sheetData.insert_copy_before(scratch.document_element(), index.rows.at(*next).node)
                   : index.sheetData.append_copy(scratch.document_element());
    row.changed = false;
    index.inTree.insert(it->first);
    index.leavable.insert(it->first);
    return row.node;
}

// The first edit makes the kept text stale, so it is dropped and its memory given back. A row that
// came with the parsed sheet becomes leavable here, as its first edit is what puts it on that
// list.
void Workbook::Impl::edited(SheetInfo::RowIndex& index, std::map<long, SheetInfo::RowIndex::Row>::iterator it) {
    if (!it->second.changed) std::string().swap(it->second.text);
    it->second.changed = true;
    index.leavable.insert(it->first);
}

// Turns a row back into text and deletes its node. Handles to the row or its cells are dead
// afterwards, so this must not run while a caller still uses them.
void Workbook::Impl::outOfTree(SheetInfo::RowIndex& index, long rowNumber) {
    const auto it = index.rows.find(rowNumber);
    if (it == index.rows.end() || !it->second.node) return;
    SheetInfo::RowIndex::Row& row = it->second;
    // An empty text means the row came with the parsed sheet and was never printed. An unchanged
    // row with text needs no printing, because its text still matches the node.
    if (row.changed || row.text.empty()) {
        row.text.clear();
        StringWriter w(row.text);
        row.node.print(w, "", pugi::format_raw, pugi::encoding_utf8);
        row.text.shrink_to_fit();
    }
    index.sheetData.remove_child(row.node);
    row.node = pugi::xml_node();
    row.changed = false;
    index.inTree.erase(rowNumber);
    index.leavable.erase(rowNumber);
}

// Bounds the memory that row nodes take: once a sheet has more than kRowsInTree leavable rows,
// they all go back to text in one batch, except the row about to be used. It looks at every sheet,
// not just the current one. Call it before fetching nodes, never between fetching and using them.
void Workbook::Impl::settle(int sheet, long keep) {
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        SheetInfo::RowIndex& index = sheets[i].rowIndex;
        if (!index.ordered || index.leavable.size() <= kRowsInTree) continue;
        const bool here = static_cast<int>(i) + 1 == sheet;
        // Copied first, because outOfTree erases from leavable while the loop runs.
        const std::vector<long> rows(index.leavable.begin(), index.leavable.end());
        for (long r : rows)
            if (!here || r != keep) outOfTree(index, r);
    }
}

// Gives the sheet's XML as views: the text before the rows, one piece for each row in ascending
// order, and the text after them. The views point into outer and into the index's row texts, so
// neither may change while the pieces are in use. The rows leave the tree on the way, which ends
// every node handle into them.
std::vector<std::string_view> Workbook::Impl::sheetPieces(int sheet, std::string& outer) {
    SheetInfo& s = sheets[static_cast<std::size_t>(sheet - 1)];
    SheetInfo::RowIndex& index = s.rowIndex;
    if (!s.doc) sheetRoot(sheet);
    if (!index.ordered || index.rows.empty() || !index.sheetData) {
        outer = serialize(*s.doc);
        return {outer};
    }
    const std::vector<long> held(index.inTree.begin(), index.inTree.end());
    for (long r : held) outOfTree(index, r);
    static constexpr const char* kMark = "tamo-rows";
    // With its rows gone, sheetData would print as an empty element with no place to put them. The
    // processing instruction marks that place in the printed text and is taken out of the tree
    // again at once.
    pugi::xml_node mark = index.sheetData.append_child(pugi::node_pi);
    mark.set_name(kMark);
    outer = serialize(*s.doc);
    index.sheetData.remove_child(mark);
    const std::string printed = std::string("<?") + kMark + "?>";
    const auto at = outer.find(printed);
    // The split is only sure when the mark occurs exactly once. Otherwise all rows return to the
    // tree and the sheet is printed as one piece.
    if (at == std::string::npos || outer.find(printed, at + 1) != std::string::npos) {
        // The mark is not the template's own text: written from the whole tree.
        for (auto it = index.rows.begin(); it != index.rows.end(); ++it) intoTree(index, it);
        outer = serialize(*s.doc);
        return {outer};
    }
    std::vector<std::string_view> pieces;
    pieces.reserve(index.rows.size() + 2);
    const std::string_view all(outer);
    pieces.push_back(all.substr(0, at));
    for (const auto& [n, row] : index.rows) pieces.emplace_back(row.text);
    pieces.push_back(all.substr(at + printed.size()));
    return pieces;
}

std::string Workbook::Impl::sheetText(int sheet) {
    std::string outer;
    const std::vector<std::string_view> pieces = sheetPieces(sheet, outer);
    std::size_t size = 0;
    for (const std::string_view p : pieces) size += p.size();
    std::string out;
    out.reserve(size);
    for (const std::string_view p : pieces) out += p;
    return out;
}

// Finds the sheet that owns this sheetData by comparing document roots and builds its row index on
// first use, or anew when the sheetData node is another one. Null means that no index can be used,
// and callers then walk the row elements themselves.
SheetInfo::RowIndex* Workbook::Impl::rowIndexOf(pugi::xml_node sd) {
    const pugi::xml_node root = sd.root();
    for (SheetInfo& s : sheets) {
        if (!s.doc || static_cast<const pugi::xml_node&>(*s.doc) != root) continue;
        SheetInfo::RowIndex& index = s.rowIndex;
        if (index.sheetData != sd) {
            index.sheetData = sd;
            index.rows.clear();
            index.inTree.clear();
            index.leavable.clear();
            index.ordered = true;
            long previous = 0;
            for (auto r : sd.children("row")) {
                const long n = r.attribute("r").as_llong();
                // The index relies on row numbers that are at least 1 and strictly rising. Rows 1,
                // 2, 2 or a row without a number (read as 0) break that, so the sheet is marked
                // unordered and stays entirely in the tree; the mark is remembered, so the rows
                // are not checked again on each call.
                if (n <= previous) {
                    index.ordered = false;
                    index.rows.clear();
                    index.inTree.clear();
                    break;
                }
                SheetInfo::RowIndex::Row entry;
                entry.node = r;
                index.rows.emplace_hint(index.rows.end(), n, std::move(entry));
                index.inTree.insert(index.inTree.end(), n);
                previous = n;
            }
        }
        return index.ordered ? &index : nullptr;
    }
    return nullptr;
}

// The way without an index: a walk over the row elements that stops at the first higher number. A
// new row goes before that one, or at the end when there is none.
pugi::xml_node Workbook::Impl::scanRowNode(pugi::xml_node sd, long row, bool create) {
    // Outputs are written top down: most rows go after the last one.
    pugi::xml_node last = sd.last_child();
    if (create && last && std::string(last.name()) == "row" && last.attribute("r").as_llong() < row) {
        pugi::xml_node r = sd.append_child("row");
        r.append_attribute("r").set_value(static_cast<long long>(row));
        return r;
    }
    pugi::xml_node before;
    for (auto r : sd.children("row")) {
        const long n = r.attribute("r").as_llong();
        if (n == row) return r;
        if (n > row) {
            before = r;
            break;
        }
    }
    if (!create) return {};
    pugi::xml_node r = before ? sd.insert_child_before("row", before) : sd.append_child("row");
    r.append_attribute("r").set_value(static_cast<long long>(row));
    return r;
}

// Columns are compared as numbers, since by letters "AA" (27) would sort before "Z" (26). A
// missing cell is inserted before the first higher column, so the cells of a row stay in order;
// cells whose reference cannot be read are passed over.
pugi::xml_node Workbook::Impl::cellNode(pugi::xml_node rowNode, int column, long row, bool create) {
    pugi::xml_node last = rowNode.last_child();
    int lastCol = 0;
    long lastRow = 0;
    // Rows are mostly filled from left to right, so a column beyond the last cell is appended
    // without a walk. splitCellRef has to come before the comparison, because it sets lastCol. An
    // equal column falls through to the loop, which returns the existing cell.
    if (create && last && std::string(last.name()) == "c" &&
        splitCellRef(last.attribute("r").value(), lastCol, lastRow) && lastCol < column) {
        pugi::xml_node c = rowNode.append_child("c");
        c.append_attribute("r").set_value((columnLetters(column) + std::to_string(row)).c_str());
        return c;
    }
    pugi::xml_node before;
    for (auto c : rowNode.children("c")) {
        int col = 0;
        long r = 0;
        if (!splitCellRef(c.attribute("r").value(), col, r)) continue;
        if (col == column) return c;
        if (col > column) {
            before = c;
            break;
        }
    }
    if (!create) return {};
    pugi::xml_node c = before ? rowNode.insert_child_before("c", before) : rowNode.append_child("c");
    c.append_attribute("r").set_value((columnLetters(column) + std::to_string(row)).c_str());
    return c;
}

// A look-up that adds neither row nor cell. Sheet 0, which is what current_ holds without a
// workbook, a bad reference and a missing cell all give an empty node, and the readers below rely
// on that. The result is valid only until the next settle that moves its row out.
pugi::xml_node Workbook::Impl::findCell(int sheet, const std::string& ref) {
    int col = 0;
    long row = 0;
    if (sheet < 1 || !splitCellRef(ref, col, row)) return {};
    pugi::xml_node sd = sheetData(sheetRoot(sheet), false);
    if (!sd) return {};
    pugi::xml_node r = rowNode(sd, row, false);
    return r ? cellNode(r, col, row, false) : pugi::xml_node();
}

// Joins the runs of an inline text, leaving out phonetic hints (rPh), which are reading aids and
// not part of the text. Type "s" holds an index into the shared strings, and an index past their
// end gives an empty text. Any other type gives the raw content of v, so a date comes back as its
// serial number.
std::string Workbook::Impl::textOf(pugi::xml_node c) const {
    if (!c) return {};
    const std::string t = c.attribute("t").value();
    if (t == "inlineStr") {
        std::string out;
        for (auto n : c.child("is").select_nodes(".//t"))
            if (std::string(n.node().parent().name()) != "rPh") out += n.node().text().get();
        return out;
    }
    std::string v = c.child("v").text().get();
    if (t == "s") {
        const auto i = static_cast<std::size_t>(std::strtoul(v.c_str(), nullptr, 10));
        return i < shared.size() ? shared[i] : std::string();
    }
    return v;
}

// A name starting with a dot, such as ".png", declares a type for the whole extension; any other
// name declares one part, written with a leading slash. An entry that already exists keeps its
// type.
void Workbook::Impl::addContentType(const std::string& name, const std::string& type) {
    editPart("[Content_Types].xml", [&](pugi::xml_node types) {
        const bool byExtension = !name.empty() && name[0] == '.';
        const char* kind = byExtension ? "Default" : "Override";
        const char* key = byExtension ? "Extension" : "PartName";
        const std::string value = byExtension ? name.substr(1) : "/" + name;
        for (auto t : types.children(kind))
            if (value == t.attribute(key).value()) return false;
        // Extension entries go before the first Override, which keeps the two kinds grouped.
        pugi::xml_node t = byExtension && types.child("Override")
                               ? types.insert_child_before(kind, types.child("Override"))
                               : types.append_child(kind);
        t.append_attribute(key).set_value(value.c_str());
        t.append_attribute("ContentType").set_value(type.c_str());
        return true;
    });
}

// Adds a relationship to the source part, making its relationships part when there is none, and
// returns the new id for the source's XML to refer to. The id is the lowest free one: with rId1
// and rId3 in use it is rId2. The target is written as given.
std::string Workbook::Impl::addRelationship(const std::string& source, const std::string& type,
                                            const std::string& target) {
    const std::string relsPart = relsOf(source);
    if (!pkg.has(relsPart))
        pkg.setPart(relsPart,
                    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"/>");
    std::string id;
    editPart(relsPart, [&](pugi::xml_node rels) {
        std::set<std::string> used;
        for (auto r : rels.children("Relationship")) used.insert(r.attribute("Id").value());
        for (int n = 1; id.empty(); ++n)
            if (!used.count("rId" + std::to_string(n))) id = "rId" + std::to_string(n);
        pugi::xml_node r = rels.append_child("Relationship");
        r.append_attribute("Id").set_value(id.c_str());
        r.append_attribute("Type").set_value(type.c_str());
        r.append_attribute("Target").set_value(target.c_str());
        return true;
    });
    return id;
}

// Returns the lowest numbered name not in the package. It reserves nothing, so the part must be
// set before the next call, or the same name comes back.
std::string Workbook::Impl::freePart(const std::string& prefix, const std::string& suffix) const {
    for (int n = 1;; ++n) {
        std::string name = prefix + std::to_string(n) + suffix;
        if (!pkg.has(name)) return name;
    }
}

Workbook::Workbook() : d(std::make_unique<Impl>()) {}
// The destructor and the moves are defined here because unique_ptr needs the complete Impl, which
// the public header only declares. A moved-from workbook has no Impl and must be loaded, opened or
// assigned before any other use.
Workbook::~Workbook() = default;
Workbook::Workbook(Workbook&&) noexcept = default;
Workbook& Workbook::operator=(Workbook&&) noexcept = default;

// A failed load also drops the workbook held before: a fresh Impl and current_ 0 make later calls
// find nothing, instead of working on the old sheets.
bool Workbook::load(const std::string& path) {
    Package pkg;
    if (!pkg.load(path)) {
        d = std::make_unique<Impl>();
        current_ = 0;
        error_ = pkg.error();
        return false;
    }
    return open(std::move(pkg), path);
}

// Follows the relationships from the package to the workbook part and from there to the sheets,
// styles and shared strings, as part names are not fixed by the format. current_ stays 0 until
// everything needed is found, so after a failure the editing calls refuse to work.
bool Workbook::open(Package package, const std::string& path) {
    d = std::make_unique<Impl>();
    current_ = 0;
    error_.clear();
    d->pkg = std::move(package);
    // The workbook part named by the package relationships.
    pugi::xml_document rels;
    if (parse(rels, d->pkg.part("_rels/.rels")))
        for (auto r : rels.document_element().children("Relationship"))
            if (endsWith(r.attribute("Type").value(), "/officeDocument"))
                d->workbookPart = resolveTarget("", r.attribute("Target").value());
    pugi::xml_document wb;
    if (d->workbookPart.empty() || !parse(wb, d->pkg.part(d->workbookPart))) {
        error_ = path + ": no workbook";
        return false;
    }
    std::map<std::string, std::pair<std::string, std::string>> targets;  // id -> type, part
    pugi::xml_document wbRels;
    if (parse(wbRels, d->pkg.part(relsOf(d->workbookPart))))
        for (auto r : wbRels.document_element().children("Relationship"))
            targets[r.attribute("Id").value()] = {
                r.attribute("Type").value(), resolveTarget(partFolder(d->workbookPart), r.attribute("Target").value())};
    // The workbook view names the active tab by its place among all sheets.
    const int activeTab =
        wb.document_element().child("bookViews").child("workbookView").attribute("activeTab").as_int();
    int tab = 0;
    for (auto s : wb.document_element().child("sheets").children("sheet")) {
        // activeTab counts every tab, chart sheets included, while sheets holds worksheets only,
        // so the place is translated. With a worksheet, a chart sheet and a worksheet, activeTab 2
        // gives sheet 2. If the active tab is itself skipped, the next worksheet takes its place,
        // and activeSheet handles the case that none follows.
        if (tab++ == activeTab) d->active = static_cast<int>(d->sheets.size()) + 1;
        const auto it = targets.find(relId(s));
        if (it == targets.end() || !endsWith(it->second.first, "/worksheet") || !d->pkg.has(it->second.second))
            continue;
        SheetInfo info;
        info.name = s.attribute("name").value();
        info.part = it->second.second;
        d->sheets.push_back(std::move(info));
    }
    if (d->sheets.empty()) {
        error_ = path + ": no worksheet";
        return false;
    }
    for (const auto& [id, t] : targets) {
        if (endsWith(t.first, "/styles")) d->stylesPart = t.second;
        if (endsWith(t.first, "/sharedStrings")) {
            pugi::xml_document sst;
            if (parse(sst, d->pkg.part(t.second)))
                for (auto si : sst.document_element().children("si")) {
                    std::string text;
                    for (auto n : si.select_nodes(".//t"))
                        if (std::string(n.node().parent().name()) != "rPh") text += n.node().text().get();
                    // Empty entries are kept too, because cells refer to shared strings by
                    // position.
                    d->shared.push_back(text);
                }
        }
    }
    d->hasStyles = !d->stylesPart.empty() && parse(d->styles, d->pkg.part(d->stylesPart)) &&
                   d->styles.document_element();
    current_ = 1;
    return true;
}

// The order matters: formula results are stored and print scales settled first, since both may
// change sheets; then the pieces are taken, and nothing may touch the rows until the package is
// written. Sheets that were never parsed or not changed go out with the package's own bytes.
bool Workbook::save(const std::string& path) {
    error_.clear();
    if (!current_) {
        error_ = "no workbook";
        return false;
    }
    d->storeFormulaResults();
    // The changed sheets are written from what holds them, not from a copy.
    for (int i = 1; i <= sheetCount(); ++i)
        if (d->sheets[static_cast<std::size_t>(i - 1)].doc) keepPrintLegible(i);
    // The pieces hold views into these strings. A deque leaves its elements in place as it grows;
    // a vector would move them, and the views into short strings would dangle.
    std::deque<std::string> outers;
    Package::Pieces pieces;
    for (std::size_t i = 0; i < d->sheets.size(); ++i)
        if (d->sheets[i].doc && d->sheets[i].dirty)
            pieces[d->sheets[i].part] = d->sheetPieces(static_cast<int>(i) + 1, outers.emplace_back());
    if (d->hasStyles && d->stylesDirty) d->pkg.setPart(d->stylesPart, serialize(d->styles));
    // Formulas of the template see the written values when the file is opened.
    pugi::xml_document wb;
    if (parse(wb, d->pkg.part(d->workbookPart))) {
        pugi::xml_node root = wb.document_element();
        pugi::xml_node calc = root.child("calcPr");
        if (!calc) {
            pugi::xml_node after;
            // The schema fixes the order of the workbook's children, and calcPr comes after these
            // four. The last one present wins: with sheets and definedNames it goes behind
            // definedNames.
            for (const char* n : {"sheets", "functionGroups", "externalReferences", "definedNames"})
                if (root.child(n)) after = root.child(n);
            calc = after ? root.insert_child_after("calcPr", after) : root.append_child("calcPr");
        }
        pugi::xml_attribute a = calc.attribute("fullCalcOnLoad");
        (a ? a : calc.append_attribute("fullCalcOnLoad")).set_value("1");
        d->pkg.setPart(d->workbookPart, serialize(wb));
    }
    const bool saved = d->pkg.save(path, pieces);
    // The stored results are taken out again whether or not the write succeeded, but only after
    // it, because the pieces still pointed at the row texts until then.
    d->dropFormulaResults();
    if (!saved) {
        error_ = d->pkg.error();
        return false;
    }
    return true;
}

// Falls back to the first sheet when the recorded place lies outside the list, and to 0 when there
// are no sheets.
int Workbook::activeSheet() const {
    return d->active >= 1 && d->active <= sheetCount() ? d->active : (sheetCount() ? 1 : 0);
}

int Workbook::sheetCount() const { return static_cast<int>(d->sheets.size()); }

std::string Workbook::sheetName(int index) const {
    return index >= 1 && index <= sheetCount() ? d->sheets[static_cast<std::size_t>(index - 1)].name : std::string();
}

bool Workbook::selectSheet(int index) {
    if (index < 1 || index > sheetCount()) return false;
    current_ = index;
    return true;
}

// The name must match exactly, letter case included. When none matches, the current sheet stays
// selected.
bool Workbook::selectSheet(const std::string& name) {
    for (int i = 1; i <= sheetCount(); ++i)
        if (sheetName(i) == name) return selectSheet(i);
    return false;
}

// Replaces the content of a cell, an old formula included, but builds its style on the one already
// in force there. Returns false, with nothing written, when there is no workbook, the column is
// invalid or the row lies outside 1 to 1048576, the last row of the format.
bool Workbook::setCell(const std::string& column, long row, const std::string& value, const CellFormat& format) {
    const int col = columnNumber(column);
    if (!current_ || col == 0 || row < 1 || row > 1048576) return false;
    // Must come before the nodes are fetched, as it may delete row nodes; the target row is
    // exempt.
    d->settle(current_, row);
    pugi::xml_node ws = d->sheetRoot(current_);
    pugi::xml_node sd = d->sheetData(ws, true);
    pugi::xml_node r = d->rowNode(sd, row, true);
    pugi::xml_node c = Impl::cellNode(r, col, row, true);
    r.remove_attribute("spans");  // a hint of the template that may no longer hold
    const std::string text = xmlSafe(value);
    StyleChange ch;
    if (!format.numberFormat.empty()) ch.numberFormat = format.numberFormat;
    ch.bold = format.bold;
    ch.right = format.right;
    ch.wrap = text.find('\n') != std::string::npos;
    const int base = d->baseStyle(ws, r, c, col);
    const int style = d->styleFor(base, ch);
    while (c.first_child()) c.remove_child(c.first_child());
    c.remove_attribute("t");
    // A missing s attribute already means style 0, so none is added for it. An attribute that is
    // there must be overwritten even with 0, or the old style would stay.
    if (style != 0 || c.attribute("s")) {
        pugi::xml_attribute s = c.attribute("s");
        (s ? s : c.append_attribute("s")).set_value(style);
    }
    // Text stays text in a cell formatted as text, whoever set the format.
    const bool asText = format.numberFormat.empty()
                            ? d->hasStyles && d->xfAt(style).attribute("numFmtId").as_int() == 49
                            : format.numberFormat == "@";
    // With format "0.00" the value "12.5" is stored as a number; with "@", or with no format in a
    // cell already formatted as text, the same value is stored as a text.
    if (!asText && isNumber(text)) {
        c.append_child("v").text().set(text.c_str());
    } else {
        // Written as an inline string, so the shared strings need no change. The preserve
        // attribute keeps leading and trailing spaces.
        c.append_attribute("t").set_value("inlineStr");
        pugi::xml_node t = c.append_child("is").append_child("t");
        t.append_attribute("xml:space").set_value("preserve");
        // An empty text is an empty element, as it reads back.
        if (!text.empty()) t.text().set(text.c_str());
    }
    d->sheets[static_cast<std::size_t>(current_ - 1)].dirty = true;
    return true;
}

// Although const, this and the other readers may move rows between tree and text, so two of them
// must not run at once on the same workbook.
std::string Workbook::cellText(const std::string& ref) const {
    d->settle(current_, refRow(ref));
    return d->textOf(d->findCell(current_, ref));
}

bool isDateFormat(int numFmtId, const std::string& code) {
    // A format the workbook writes out is read by its code, whatever its id
    // (some writers number their own formats from 100); the built-in date
    // and time formats are known by their ids.
    if (code.empty())
        return (numFmtId >= 14 && numFmtId <= 22) || (numFmtId >= 27 && numFmtId <= 36) ||
               (numFmtId >= 45 && numFmtId <= 47) || (numFmtId >= 50 && numFmtId <= 58);
    // Quoted texts, escaped characters and bracketed parts (colours, locales)
    // say nothing; elapsed-time brackets ("[h]") do.
    bool inQuote = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (inQuote) {
            inQuote = c != '"';
            continue;
        }
        if (c == '"') {
            inQuote = true;
        } else if (c == '\\' || c == '_' || c == '*') {
            // Each of these three characters takes the next one with it: a literal, a space of
            // that width, or a fill. Skipping it keeps the d in "0\d" from counting as a day.
            ++i;
        } else if (c == '[') {
            const auto close = code.find(']', i);
            if (close == std::string::npos) return false;
            const std::string inner = code.substr(i + 1, close - i - 1);
            // The whole bracket must consist of time letters. "[h]" or "[mm]" is elapsed time,
            // while "[Magenta]" starts with M but is a colour and is skipped.
            if (!inner.empty() && std::string("hHmMsS").find(inner[0]) != std::string::npos &&
                inner.find_first_not_of("hHmMsS") == std::string::npos)
                return true;
            i = close;
        } else if (std::string("dDmMyYhHsS").find(c) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The evaluation state lives for this one call, so nothing computed here can go stale when cells
// are edited later.
CellValue Workbook::cellValue(const std::string& ref) const {
    if (!current_) return {};
    d->settle(current_, refRow(ref));
    // A plain cell costs no look-up list: only formulas fill one.
    Impl::Evaluation ev;
    ev.sheet = current_;
    return d->valueOf(d->findCell(current_, ref), ev);
}

// Follows the cell's style index to its format record and from there to the font. A cell without a
// style index reads as style 0; a missing cell or a workbook without styles gives false.
bool Workbook::cellBold(const std::string& ref) const {
    d->settle(current_, refRow(ref));
    pugi::xml_node c = d->findCell(current_, ref);
    if (!c || !d->hasStyles) return false;
    pugi::xml_node xf = d->xfAt(c.attribute("s").as_int());
    return static_cast<bool>(d->fontAt(xf.attribute("fontId").as_int()).child("b"));
}

bool Workbook::cellRight(const std::string& ref) const {
    d->settle(current_, refRow(ref));
    pugi::xml_node c = d->findCell(current_, ref);
    if (!c || !d->hasStyles) return false;
    return std::string(d->xfAt(c.attribute("s").as_int()).child("alignment").attribute("horizontal").value()) ==
           "right";
}

bool Workbook::cellWraps(const std::string& ref) const {
    d->settle(current_, refRow(ref));
    pugi::xml_node c = d->findCell(current_, ref);
    if (!c || !d->hasStyles) return false;
    return d->xfAt(c.attribute("s").as_int()).child("alignment").attribute("wrapText").as_bool();
}

// A code written out in the workbook wins over the built-in one with the same id.
std::string Workbook::cellNumberFormat(const std::string& ref) const {
    d->settle(current_, refRow(ref));
    pugi::xml_node c = d->findCell(current_, ref);
    if (!c || !d->hasStyles) return {};
    const int id = d->xfAt(c.attribute("s").as_int()).attribute("numFmtId").as_int();
    for (auto f : d->styles.document_element().child("numFmts").children("numFmt"))
        if (f.attribute("numFmtId").as_int() == id) return f.attribute("formatCode").value();
    return builtinCode(id);
}

// Searches from the highest row down and stops at the first one that has a cell element. Rows that
// carry only a height or a format do not count, but a cell that is present and empty does.
long Workbook::lastRow() const {
    if (!current_) return 0;
    d->settle(0, 0);
    pugi::xml_node sd = d->sheetData(d->sheetRoot(current_), false);
    if (SheetInfo::RowIndex* index = sd ? d->rowIndexOf(sd) : nullptr) {
        // base() of a reverse iterator points one past its element, so std::prev gives the forward
        // iterator to the same row. A row held as text has to be parsed to see whether it has
        // cells; those brought in here can leave again at the next settle.
        for (auto it = index->rows.rbegin(); it != index->rows.rend(); ++it)
            if (Impl::intoTree(*index, std::prev(it.base())).child("c")) return it->first;
        return 0;
    }
    // Without a usable index the rows may be in any order, so all are checked and the highest
    // number is kept.
    long last = 0;
    for (auto r : sd.children("row"))
        if (r.child("c")) last = std::max<long>(last, r.attribute("r").as_llong());
    return last;
}

// ---- formulas -------------------------------------------------------------------------------------

bool Workbook::setFormula(const std::string& column, long row, const std::string& formula) {
    // The limits and the order of steps are those of setCell, but the cell's style is left alone.
    const int col = columnNumber(column);
    if (!current_ || col == 0 || row < 1 || row > 1048576) return false;
    d->settle(current_, row);
    pugi::xml_node ws = d->sheetRoot(current_);
    pugi::xml_node r = d->rowNode(d->sheetData(ws, true), row, true);
    pugi::xml_node c = Impl::cellNode(r, col, row, true);
    r.remove_attribute("spans");
    while (c.first_child()) c.remove_child(c.first_child());
    // The type described the old value; left in place, it would make the cell claim, for example,
    // to hold a shared string.
    c.remove_attribute("t");
    // "=A1+B1" and "A1+B1" store the same formula, as the file format keeps it without the equals
    // sign.
    const std::string body = xmlSafe(!formula.empty() && formula[0] == '=' ? formula.substr(1) : formula);
    pugi::xml_node f = c.append_child("f");
    if (!body.empty()) f.text().set(body.c_str());
    d->formulas.emplace(current_, row, col);
    d->touch(current_);
    return true;
}

std::string Workbook::cellFormula(const std::string& ref) const {
    d->settle(current_, refRow(ref));
    pugi::xml_node c = d->findCell(current_, ref);
    if (!c || !c.child("f")) return {};
    return std::string("=") + c.child("f").text().get();
}

// A number is a v element with no type or type "n"; a date therefore counts as a number too.
// Reading the type before checking the cell works because an empty pugixml node gives empty
// attributes.
bool Workbook::cellIsNumber(const std::string& ref) const {
    d->settle(current_, refRow(ref));
    pugi::xml_node c = d->findCell(current_, ref);
    const std::string t = c.attribute("t").value();
    return c && !c.child("f") && c.child("v") && (t.empty() || t == "n");
}

}  // namespace tamo::office
