// The parts of the workbook reader and writer (xlsx*.cpp): the helpers they
// share, the row and cell index of a sheet, and the workbook's own state.
// Only the writer's own sources include it.
#pragma once

#include "platform/office/xlsx.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string_view>
#include <tuple>

#include <pugixml.hpp>

namespace tamo::office {

namespace sfs = std::filesystem;

// A workbook larger than this unpacked is refused rather than read into memory.
inline constexpr std::uint64_t kMaxUnpacked = 256ull << 20;

// The number at the start of a text as strtod reads it in the neutral locale
// (leading blanks, a sign, digits with "." and an exponent), whatever the
// process locale says; the characters read, 0 when there is no number.
inline std::size_t neutralNumber(std::string_view s, double& v) {
    std::size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    const bool plus = i < s.size() && s[i] == '+';  // from_chars takes a minus only
    if (plus) ++i;
    if (plus && i < s.size() && s[i] == '-') return 0;
    const auto r = std::from_chars(s.data() + i, s.data() + s.size(), v);
    if (r.ec == std::errc::invalid_argument) return 0;
    if (r.ec == std::errc::result_out_of_range) {
        // As strtod: too large is infinite, too small is zero.
        const std::string_view text = s.substr(i, static_cast<std::size_t>(r.ptr - (s.data() + i)));
        const auto e = text.find_first_of("eE");
        const bool tiny = e != std::string_view::npos && e + 1 < text.size() && text[e + 1] == '-';
        v = std::copysign(tiny ? 0.0 : HUGE_VAL, !text.empty() && text[0] == '-' ? -1.0 : 1.0);
    }
    return static_cast<std::size_t>(r.ptr - s.data());
}

inline bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Appends what pugixml writes to a string.
struct StringWriter : pugi::xml_writer {
    explicit StringWriter(std::string& to) : out(to) {}
    void write(const void* data, std::size_t size) override { out.append(static_cast<const char*>(data), size); }
    std::string& out;
};

inline std::string serialize(const pugi::xml_document& doc) {
    std::string out;
    StringWriter w(out);
    doc.save(w, "", pugi::format_raw, pugi::encoding_utf8);
    return out;
}

inline bool parse(pugi::xml_document& doc, const std::string* text) {
    // A cell text of blanks alone is kept.
    return text && doc.load_buffer(text->data(), text->size(),
                                   pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single,
                                   pugi::encoding_utf8);
}

// The folder of a part ("xl/workbook.xml" -> "xl/").
inline std::string partFolder(const std::string& part) {
    const auto slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// A relationship target resolved against the folder of its source part.
inline std::string resolveTarget(const std::string& folder, const std::string& target) {
    if (!target.empty() && target[0] == '/') return target.substr(1);
    std::vector<std::string> parts;
    std::string item;
    std::istringstream in(folder + target);
    while (std::getline(in, item, '/')) {
        if (item.empty() || item == ".") continue;
        if (item == "..") {
            if (!parts.empty()) parts.pop_back();
        } else {
            parts.push_back(item);
        }
    }
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : "/") + p;
    return out;
}

// The relationships part of a part ("xl/workbook.xml" -> "xl/_rels/workbook.xml.rels").
inline std::string relsOf(const std::string& part) {
    const std::string folder = partFolder(part);
    return folder + "_rels/" + part.substr(folder.size()) + ".rels";
}

// A plain decimal a spreadsheet keeps exactly: at most 15 significant digits
// (longer digit strings, such as article numbers, stay text).
inline bool isNumber(const std::string& s) {
    std::size_t i = 0;
    if (i < s.size() && s[i] == '-') ++i;
    const std::size_t start = i;
    std::size_t significant = 0;
    bool leading = true;
    auto digit = [&](char c) {
        if (leading && c == '0') return;
        leading = false;
        ++significant;
    };
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) digit(s[i++]);
    if (i == start) return false;
    if (i < s.size() && s[i] == '.') {
        const std::size_t frac = ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) digit(s[i++]);
        if (i == frac) return false;
    }
    return i == s.size() && significant <= 15 && s.size() <= 24;
}

inline std::size_t utf8Length(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// The attribute "r:id" whatever prefix the relationships namespace has.
inline std::string relId(const pugi::xml_node& node) {
    for (auto a : node.attributes()) {
        const std::string n = a.name();
        if (n == "id" || endsWith(n, ":id")) return a.value();
    }
    return {};
}

// Built-in number formats Excel knows by id.
inline int builtinFormat(const std::string& code) {
    static const std::map<std::string, int> builtin = {
        {"General", 0}, {"0", 1},      {"0.00", 2},      {"#,##0", 3},     {"#,##0.00", 4},
        {"0%", 9},      {"0.00%", 10}, {"0.00E+00", 11}, {"mm-dd-yy", 14}, {"@", 49},
    };
    const auto it = builtin.find(code);
    return it == builtin.end() ? -1 : it->second;
}

inline std::string builtinCode(int id) {
    static const std::map<int, std::string> codes = {
        {0, "General"}, {1, "0"},      {2, "0.00"},      {3, "#,##0"},     {4, "#,##0.00"},
        {9, "0%"},      {10, "0.00%"}, {11, "0.00E+00"}, {14, "mm-dd-yy"}, {49, "@"},
    };
    const auto it = codes.find(id);
    return it == codes.end() ? std::string() : it->second;
}

// The row of a cell reference, 0 when it is none.
inline long refRow(const std::string& ref) {
    int col = 0;
    long row = 0;
    return splitCellRef(ref, col, row) ? row : 0;
}

inline void setCount(pugi::xml_node list) {
    std::size_t n = 0;
    for (auto c : list.children()) n += c.type() == pugi::node_element ? 1 : 0;
    if (!list.attribute("count")) list.append_attribute("count");
    list.attribute("count").set_value(static_cast<unsigned long long>(n));
}

struct SheetInfo {
    std::string name;
    std::string part;
    std::unique_ptr<pugi::xml_document> doc;
    bool dirty = false;
    // The rows of the sheet's data by number, built on the first look-up
    // after loading and kept as rows are added; a sheet whose rows are not
    // numbered in increasing order is searched row by row instead.
    //
    // A row a writer has left is kept as its XML text, not as a tree: a
    // tree costs several times the text (a text cell is four nodes and four
    // attributes). A row is put back into the tree when it is looked at
    // again, and the sheet part is written from the texts in row order.
    struct RowIndex {
        struct Row {
            pugi::xml_node node;   // the row in the tree, or null
            std::string text;      // its XML while out of the tree, or since it was put back unchanged
            bool changed = false;  // edited since it was put back (its text no longer holds)
        };
        pugi::xml_node sheetData;
        bool ordered = false;
        std::map<long, Row> rows;
        std::set<long> inTree;    // rows with a node in the tree
        std::set<long> leavable;  // of those, rows that can be taken out (written or kept as text before)
    } rowIndex;
};

// Parsing a row back from the text it was printed as: line ends stay as
// printed (a carriage return of a cell text is written as it is).
inline constexpr unsigned kRowParse = (pugi::parse_default | pugi::parse_ws_pcdata_single) & ~pugi::parse_eol;
// Rows a sheet keeps in the tree beyond the loaded ones before the others
// are taken out again; a writer going back and forth between a few rows
// does not print and parse them at every cell.
inline constexpr std::size_t kRowsInTree = 8;

// What a style request changes on a cell's format; unset parts are kept.
struct StyleChange {
    std::optional<std::string> numberFormat;
    std::optional<bool> bold;
    bool right = false;
    bool wrap = false;
    bool top = false;
    bool vcenter = false;
    std::optional<int> fillId;
};

// The children of a worksheet in the order the format requires.
constexpr const char* kSheetOrder[] = {"sheetPr",
                                       "dimension",
                                       "sheetViews",
                                       "sheetFormatPr",
                                       "cols",
                                       "sheetData",
                                       "sheetCalcPr",
                                       "sheetProtection",
                                       "protectedRanges",
                                       "scenarios",
                                       "autoFilter",
                                       "sortState",
                                       "dataConsolidate",
                                       "customSheetViews",
                                       "mergeCells",
                                       "phoneticPr",
                                       "conditionalFormatting",
                                       "dataValidations",
                                       "hyperlinks",
                                       "printOptions",
                                       "pageMargins",
                                       "pageSetup",
                                       "headerFooter",
                                       "rowBreaks",
                                       "colBreaks",
                                       "customProperties",
                                       "cellWatches",
                                       "ignoredErrors",
                                       "smartTags",
                                       "drawing",
                                       "legacyDrawing",
                                       "legacyDrawingHF",
                                       "picture",
                                       "oleObjects",
                                       "controls",
                                       "webPublishItems",
                                       "tableParts",
                                       "extLst"};

// The children of a workbook in the order the format requires.
constexpr const char* kWorkbookOrder[] = {"fileVersion",    "fileSharing",
                                          "workbookPr",     "workbookProtection",
                                          "bookViews",      "sheets",
                                          "functionGroups", "externalReferences",
                                          "definedNames",   "calcPr",
                                          "oleSize",        "customWorkbookViews",
                                          "pivotCaches",    "smartTagPr",
                                          "smartTagTypes",  "webPublishing",
                                          "fileRecoveryPr", "webPublishObjects",
                                          "extLst"};

template <std::size_t N>
inline int orderOf(const char* const (&order)[N], const std::string& name) {
    for (std::size_t i = 0; i < N; ++i)
        if (name == order[i]) return static_cast<int>(i);
    return static_cast<int>(N);
}

// The child of that name, made in its place when missing.
template <std::size_t N>
inline pugi::xml_node placedChild(pugi::xml_node parent, const char* name, const char* const (&order)[N]) {
    if (pugi::xml_node c = parent.child(name)) return c;
    const int want = orderOf(order, name);
    for (auto c : parent.children())
        if (c.type() == pugi::node_element && orderOf(order, c.name()) > want)
            return parent.insert_child_before(name, c);
    return parent.append_child(name);
}

// A sheet name as a formula writes it: in apostrophes, its own doubled.
inline std::string quotedSheet(const std::string& name) {
    std::string out = "'";
    for (char c : name) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

// An attribute set, made when missing.
inline void setAttribute(pugi::xml_node n, const char* name, const char* value) {
    pugi::xml_attribute a = n.attribute(name);
    (a ? a : n.append_attribute(name)).set_value(value);
}

// What a part of a formula came to: a number, a spreadsheet error that
// passes on ("#DIV/0!"), or nothing this reader can compute.
struct Calc {
    enum class State { Number, Error, Unknown };
    State state = State::Unknown;
    double number = 0;
    std::string error;
    static Calc of(double v) { return std::isfinite(v) ? Calc{State::Number, v, {}} : failed("#NUM!"); }
    static Calc failed(std::string e) { return {State::Error, 0, std::move(e)}; }
    static Calc unknown() { return {}; }
};

struct Workbook::Impl {
    Package pkg;
    std::string workbookPart;
    std::string stylesPart;
    std::vector<SheetInfo> sheets;
    std::vector<std::string> shared;
    pugi::xml_document styles;
    bool hasStyles = false;
    bool stylesDirty = false;
    std::map<std::string, int> xfCache;  // serialized xf -> index
    std::map<std::pair<int, bool>, int> boldFonts;
    // Formats already made: a cell format and a change always give the same
    // format, as formats are only ever added.
    std::map<std::string, int> styleMemo;
    int active = 1;  // the sheet the workbook opens on
    // The cells this workbook was given formulas for (sheet, row, column):
    // each is saved with the value it computes to, so that a reader that
    // shows stored values shows it too.
    std::set<std::tuple<int, long, int>> formulas;
    // Before a save: every formula of `formulas` with its value computed
    // anew over the cells as they are now; one the evaluator cannot compute
    // is saved without a value, never with a guess. After the save the
    // values go again: the workbook's own look-ups compute from the cells.
    void storeFormulaResults();
    void dropFormulaResults();
    // The cell of one of `formulas` while it holds its formula, else none.
    pugi::xml_node formulaCell(int sheet, long row, int column);

    pugi::xml_node sheetRoot(int index);

    pugi::xml_node sheetData(pugi::xml_node ws, bool create);

    // The row element, made in row order when asked; asking to make it
    // marks it as edited.
    pugi::xml_node rowNode(pugi::xml_node sd, long row, bool create);

    // A row's element, put back into the tree from its text when it is out.
    static pugi::xml_node intoTree(SheetInfo::RowIndex& index, std::map<long, SheetInfo::RowIndex::Row>::iterator it);

    static void edited(SheetInfo::RowIndex& index, std::map<long, SheetInfo::RowIndex::Row>::iterator it);

    // Takes a row out of the tree, printed as it would be written.
    static void outOfTree(SheetInfo::RowIndex& index, long rowNumber);

    // Before a look at one row: when the sheets hold more rows in the tree
    // than a writer needs at a time, all but that row leave it.
    void settle(int sheet, long keep);

    // The sheet's XML as it is written: the tree with the rows held as text
    // set in their places.
    // The sheet part as it is written, in pieces: the sheet's XML around its
    // rows, printed into `outer`, and the rows' texts as they are held, in row
    // order. Where the sheet is not written from its rows' texts, `outer`
    // holds the whole part and is the one piece.
    std::vector<std::string_view> sheetPieces(int sheet, std::string& outer);

    std::string sheetText(int sheet);

    // The index of the sheet that holds this sheet data, built when missing;
    // none when the rows are out of order.
    SheetInfo::RowIndex* rowIndexOf(pugi::xml_node sd);

    static pugi::xml_node scanRowNode(pugi::xml_node sd, long row, bool create);

    static pugi::xml_node cellNode(pugi::xml_node rowNode, int column, long row, bool create);

    pugi::xml_node findCell(int sheet, const std::string& ref);

    std::string textOf(pugi::xml_node c) const;

    // The style index a cell starts from: its own, its row's, its column's.
    int baseStyle(pugi::xml_node ws, pugi::xml_node row, pugi::xml_node c, int column) const;

    pugi::xml_node xfAt(int index);

    pugi::xml_node fontAt(int index);

    int numberFormatId(const std::string& code);

    int fontWithBold(int fontId, bool bold);

    // The index of a cell format: the base format with the change made,
    // shared with an equal format already there.
    int styleFor(int base, const StyleChange& ch);

    int makeStyle(int base, const StyleChange& ch);

    // The fill of a solid colour ("FFRRGGBB"), added when the styles lack it.
    int solidFill(const std::string& argb);

    static pugi::xml_node placedChildOfStyles(pugi::xml_node root, const char* name);

    void restyle(pugi::xml_node ws, pugi::xml_node row, pugi::xml_node c, int column, const StyleChange& ch);

    void touch(int sheet) { sheets[static_cast<std::size_t>(sheet - 1)].dirty = true; }

    // Edits a part held as XML.
    template <typename F>
    bool editPart(const std::string& name, F&& edit) {
        pugi::xml_document doc;
        if (!parse(doc, pkg.part(name))) return false;
        if (!edit(doc.document_element())) return false;
        pkg.setPart(name, serialize(doc));
        return true;
    }

    // A content type for one part, or for an extension when name starts with ".".
    void addContentType(const std::string& name, const std::string& type);

    // Adds a relationship of a part and answers its id.
    std::string addRelationship(const std::string& source, const std::string& type, const std::string& target);

    // The workbook's own format code of a number format id, empty when it
    // defines none.
    std::string ownFormatCode(int id);
    bool dateStyled(pugi::xml_node c);

    // The cells of one look-up of a formula's value: those computed, those
    // being computed (a cell met again refers to itself), the nesting.
    struct Evaluation {
        int sheet = 0;
        int depth = 0;
        std::map<std::pair<long, int>, CellValue> done;
        std::set<std::pair<long, int>> open;
    };

    // The typed value of a cell as cellValue() describes it.
    CellValue valueOf(pugi::xml_node c, Evaluation& ev);

    // A referenced cell as a formula's operand.
    Calc operand(int column, long row, Evaluation& ev, bool inRange);

    CellValue valueAt(int column, long row, Evaluation& ev);

    // The sum of the cells of a range that the sheet holds, row by row.
    Calc rangeSum(int c1, long r1, int c2, long r2, Evaluation& ev);

    // A formula saved without its value: computed where the reader can.
    CellValue computed(pugi::xml_node c, pugi::xml_node f, Evaluation& ev);

    // A part name not yet in the package: prefix, number, suffix.
    std::string freePart(const std::string& prefix, const std::string& suffix) const;
};

}  // namespace tamo::office
