#include "platform/office/xlsx.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include <pugixml.hpp>

namespace tamo::office {

namespace {

namespace sfs = std::filesystem;

// A workbook larger than this unpacked is refused rather than read into memory.
constexpr std::uint64_t kMaxUnpacked = 256ull << 20;

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string serialize(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
}

bool parse(pugi::xml_document& doc, const std::string* text) {
    return text && doc.load_buffer(text->data(), text->size(), pugi::parse_default | pugi::parse_declaration,
                                   pugi::encoding_utf8);
}

// The folder of a part ("xl/workbook.xml" -> "xl/").
std::string partFolder(const std::string& part) {
    const auto slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// A relationship target resolved against the folder of its source part.
std::string resolveTarget(const std::string& folder, const std::string& target) {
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
std::string relsOf(const std::string& part) {
    const std::string folder = partFolder(part);
    return folder + "_rels/" + part.substr(folder.size()) + ".rels";
}

// Characters XML 1.0 cannot hold are left out of a written text.
std::string xmlSafe(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text)
        if (c >= 0x20 || c == '\t' || c == '\n' || c == '\r') out += static_cast<char>(c);
    return out;
}

bool isNumber(const std::string& s) {
    std::size_t i = 0;
    if (i < s.size() && s[i] == '-') ++i;
    const std::size_t start = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    if (i == start) return false;
    if (i < s.size() && s[i] == '.') {
        const std::size_t frac = ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
        if (i == frac) return false;
    }
    return i == s.size() && s.size() <= 15;
}

std::size_t utf8Length(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// The attribute "r:id" whatever prefix the relationships namespace has.
std::string relId(const pugi::xml_node& node) {
    for (auto a : node.attributes()) {
        const std::string n = a.name();
        if (n == "id" || endsWith(n, ":id")) return a.value();
    }
    return {};
}

// Built-in number formats Excel knows by id.
int builtinFormat(const std::string& code) {
    static const std::map<std::string, int> builtin = {
        {"General", 0}, {"0", 1},     {"0.00", 2},       {"#,##0", 3},     {"#,##0.00", 4},
        {"0%", 9},      {"0.00%", 10}, {"0.00E+00", 11}, {"mm-dd-yy", 14}, {"@", 49},
    };
    const auto it = builtin.find(code);
    return it == builtin.end() ? -1 : it->second;
}

std::string builtinCode(int id) {
    static const std::map<int, std::string> codes = {
        {0, "General"}, {1, "0"},     {2, "0.00"},       {3, "#,##0"},     {4, "#,##0.00"},
        {9, "0%"},      {10, "0.00%"}, {11, "0.00E+00"}, {14, "mm-dd-yy"}, {49, "@"},
    };
    const auto it = codes.find(id);
    return it == codes.end() ? std::string() : it->second;
}

void setCount(pugi::xml_node list) {
    std::size_t n = 0;
    for (auto c : list.children()) n += c.type() == pugi::node_element ? 1 : 0;
    if (!list.attribute("count")) list.append_attribute("count");
    list.attribute("count").set_value(static_cast<unsigned long long>(n));
}

}  // namespace

// ---- package ------------------------------------------------------------------------------------

bool Package::load(const std::string& path) {
    parts_.clear();
    order_.clear();
    error_.clear();
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &err);
    if (!z) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, err);
        error_ = path + ": " + zip_error_strerror(&ze);
        zip_error_fini(&ze);
        return false;
    }
    std::uint64_t total = 0;
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !st.name) continue;
        const std::string name = st.name;
        if (name.empty() || name.back() == '/') continue;
        total += st.size;
        if (total > kMaxUnpacked) {
            error_ = path + ": too large";
            zip_close(z);
            return false;
        }
        std::string data(static_cast<std::size_t>(st.size), '\0');
        zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
        if (!f) {
            error_ = path + ": " + name + ": " + zip_strerror(z);
            zip_close(z);
            return false;
        }
        const zip_int64_t got = data.empty() ? 0 : zip_fread(f, data.data(), data.size());
        zip_fclose(f);
        if (got != static_cast<zip_int64_t>(data.size())) {
            error_ = path + ": " + name + ": damaged";
            zip_close(z);
            return false;
        }
        if (!parts_.count(name)) order_.push_back(name);
        parts_[name] = std::move(data);
    }
    zip_discard(z);
    return true;
}

bool Package::save(const std::string& path) const {
    error_.clear();
    const std::string temp = path + ".part~";
    std::error_code ec;
    sfs::remove(temp, ec);
    int err = 0;
    zip_t* z = zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) {
        error_ = temp + ": cannot be created";
        return false;
    }
    bool ok = true;
    for (const auto& name : order_) {
        const std::string& data = parts_.at(name);
        zip_source_t* src = zip_source_buffer(z, data.data(), data.size(), 0);
        if (!src || zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            if (src) zip_source_free(src);
            error_ = temp + ": " + zip_strerror(z);
            ok = false;
            break;
        }
    }
    if (!ok) {
        zip_discard(z);
        sfs::remove(temp, ec);
        return false;
    }
    if (zip_close(z) != 0) {
        error_ = temp + ": " + zip_strerror(z);
        zip_discard(z);
        sfs::remove(temp, ec);
        return false;
    }
    sfs::rename(temp, path, ec);
    if (ec) {
        error_ = path + ": " + ec.message();
        sfs::remove(temp, ec);
        return false;
    }
    return true;
}

const std::string* Package::part(const std::string& name) const {
    const auto it = parts_.find(name);
    return it == parts_.end() ? nullptr : &it->second;
}

void Package::setPart(const std::string& name, std::string data) {
    if (!parts_.count(name)) order_.push_back(name);
    parts_[name] = std::move(data);
}

// ---- cell references ----------------------------------------------------------------------------

int columnNumber(const std::string& letters) {
    if (letters.empty() || letters.size() > 3) return 0;
    int n = 0;
    for (char c : letters) {
        const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (u < 'A' || u > 'Z') return 0;
        n = n * 26 + (u - 'A' + 1);
    }
    return n <= 16384 ? n : 0;
}

std::string columnLetters(int number) {
    std::string out;
    if (number <= 0 || number > 16384) return out;
    while (number > 0) {
        const int r = (number - 1) % 26;
        out.insert(out.begin(), static_cast<char>('A' + r));
        number = (number - 1) / 26;
    }
    return out;
}

bool splitCellRef(const std::string& ref, int& column, long& row) {
    std::size_t i = 0;
    while (i < ref.size() && std::isalpha(static_cast<unsigned char>(ref[i]))) ++i;
    column = columnNumber(ref.substr(0, i));
    if (column == 0 || i == ref.size() || ref.size() - i > 7) return false;
    row = 0;
    for (std::size_t k = i; k < ref.size(); ++k) {
        if (!std::isdigit(static_cast<unsigned char>(ref[k]))) return false;
        row = row * 10 + (ref[k] - '0');
    }
    return row >= 1 && row <= 1048576;
}

// ---- workbook -----------------------------------------------------------------------------------

namespace {

struct SheetInfo {
    std::string name;
    std::string part;
    std::unique_ptr<pugi::xml_document> doc;
    bool dirty = false;
};

// What a style request changes on a cell's format; unset parts are kept.
struct StyleChange {
    std::optional<std::string> numberFormat;
    std::optional<bool> bold;
    bool right = false;
    bool wrap = false;
    bool top = false;
};

}  // namespace

struct Workbook::Impl {
    Package pkg;
    std::string workbookPart;
    std::string stylesPart;
    std::vector<SheetInfo> sheets;
    std::vector<std::string> shared;
    pugi::xml_document styles;
    bool hasStyles = false;
    bool stylesDirty = false;
    std::map<std::string, int> xfCache;      // serialized xf -> index
    std::map<std::pair<int, bool>, int> boldFonts;

    pugi::xml_node sheetRoot(int index) {
        SheetInfo& s = sheets[static_cast<std::size_t>(index - 1)];
        if (!s.doc) {
            s.doc = std::make_unique<pugi::xml_document>();
            if (!parse(*s.doc, pkg.part(s.part))) s.doc->append_child("worksheet");
        }
        return s.doc->document_element();
    }

    pugi::xml_node sheetData(pugi::xml_node ws, bool create) {
        pugi::xml_node sd = ws.child("sheetData");
        if (!sd && create) sd = ws.append_child("sheetData");
        return sd;
    }

    // The row element, made in row order when asked.
    static pugi::xml_node rowNode(pugi::xml_node sd, long row, bool create) {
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

    static pugi::xml_node cellNode(pugi::xml_node rowNode, int column, long row, bool create) {
        pugi::xml_node last = rowNode.last_child();
        int lastCol = 0;
        long lastRow = 0;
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

    pugi::xml_node findCell(int sheet, const std::string& ref) {
        int col = 0;
        long row = 0;
        if (sheet < 1 || !splitCellRef(ref, col, row)) return {};
        pugi::xml_node sd = sheetData(sheetRoot(sheet), false);
        if (!sd) return {};
        pugi::xml_node r = rowNode(sd, row, false);
        return r ? cellNode(r, col, row, false) : pugi::xml_node();
    }

    std::string textOf(pugi::xml_node c) const {
        if (!c) return {};
        const std::string t = c.attribute("t").value();
        if (t == "inlineStr") {
            std::string out;
            for (auto n : c.child("is").select_nodes(".//t"))
                if (std::string(n.node().parent().name()) != "rPh") out += n.node().text().get();
            return out;
        }
        const std::string v = c.child("v").text().get();
        if (t == "s") {
            const auto i = static_cast<std::size_t>(std::strtoul(v.c_str(), nullptr, 10));
            return i < shared.size() ? shared[i] : std::string();
        }
        return v;
    }

    // The style index a cell starts from: its own, its row's, its column's.
    int baseStyle(pugi::xml_node ws, pugi::xml_node row, pugi::xml_node c, int column) const {
        if (c.attribute("s")) return c.attribute("s").as_int();
        if (row.attribute("s") && row.attribute("customFormat").as_bool()) return row.attribute("s").as_int();
        for (auto col : ws.child("cols").children("col"))
            if (col.attribute("min").as_int() <= column && column <= col.attribute("max").as_int() &&
                col.attribute("style"))
                return col.attribute("style").as_int();
        return 0;
    }

    pugi::xml_node xfAt(int index) {
        int i = 0;
        for (auto xf : styles.document_element().child("cellXfs").children("xf"))
            if (i++ == index) return xf;
        return {};
    }

    pugi::xml_node fontAt(int index) {
        int i = 0;
        for (auto f : styles.document_element().child("fonts").children("font"))
            if (i++ == index) return f;
        return {};
    }

    int numberFormatId(const std::string& code) {
        const int b = builtinFormat(code);
        if (b >= 0) return b;
        pugi::xml_node root = styles.document_element();
        pugi::xml_node fmts = root.child("numFmts");
        int highest = 163;
        for (auto f : fmts.children("numFmt")) {
            if (code == f.attribute("formatCode").value()) return f.attribute("numFmtId").as_int();
            highest = std::max(highest, f.attribute("numFmtId").as_int());
        }
        if (!fmts) fmts = root.prepend_child("numFmts");
        pugi::xml_node f = fmts.append_child("numFmt");
        f.append_attribute("numFmtId").set_value(highest + 1);
        f.append_attribute("formatCode").set_value(code.c_str());
        setCount(fmts);
        return highest + 1;
    }

    int fontWithBold(int fontId, bool bold) {
        pugi::xml_node font = fontAt(fontId);
        if (!font) return fontId;
        if (static_cast<bool>(font.child("b")) == bold) return fontId;
        const auto key = std::make_pair(fontId, bold);
        if (auto it = boldFonts.find(key); it != boldFonts.end()) return it->second;
        pugi::xml_node fonts = styles.document_element().child("fonts");
        pugi::xml_node copy = fonts.append_copy(font);
        if (bold)
            copy.prepend_child("b");
        else
            copy.remove_child("b");
        setCount(fonts);
        int n = -1;
        for (auto f : fonts.children("font")) {
            (void)f;
            ++n;
        }
        boldFonts[key] = n;
        return n;
    }

    // The index of a cell format: the base format with the change made,
    // shared with an equal format already there.
    int styleFor(int base, const StyleChange& ch) {
        if (!hasStyles) return base;
        pugi::xml_node root = styles.document_element();
        pugi::xml_node xfs = root.child("cellXfs");
        if (!xfs) {
            xfs = root.append_child("cellXfs");
            pugi::xml_node xf = xfs.append_child("xf");
            for (const char* a : {"numFmtId", "fontId", "fillId", "borderId", "xfId"})
                xf.append_attribute(a).set_value(0);
            setCount(xfs);
        }
        pugi::xml_node from = xfAt(base);
        if (!from) from = xfAt(0);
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
            attr("fontId").set_value(fontWithBold(xf.attribute("fontId").as_int(), *ch.bold));
            attr("applyFont").set_value(1);
        }
        if (ch.right || ch.wrap || ch.top) {
            pugi::xml_node al = xf.child("alignment");
            if (!al) al = xf.prepend_child("alignment");
            auto set = [&](const char* name, const char* value) {
                pugi::xml_attribute a = al.attribute(name);
                (a ? a : al.append_attribute(name)).set_value(value);
            };
            if (ch.right) set("horizontal", "right");
            if (ch.wrap) set("wrapText", "1");
            if (ch.top) set("vertical", "top");
            attr("applyAlignment").set_value(1);
        }
        const std::string key = [&] {
            std::ostringstream out;
            xf.print(out, "", pugi::format_raw);
            return out.str();
        }();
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
        int n = 0;
        for (auto x : xfs.children("xf")) {
            (void)x;
            ++n;
        }
        xfCache.emplace(key, n - 1);
        stylesDirty = true;
        return n - 1;
    }
};

Workbook::Workbook() : d(std::make_unique<Impl>()) {}
Workbook::~Workbook() = default;
Workbook::Workbook(Workbook&&) noexcept = default;
Workbook& Workbook::operator=(Workbook&&) noexcept = default;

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
                r.attribute("Type").value(),
                resolveTarget(partFolder(d->workbookPart), r.attribute("Target").value())};
    for (auto s : wb.document_element().child("sheets").children("sheet")) {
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
                    d->shared.push_back(text);
                }
        }
    }
    d->hasStyles = !d->stylesPart.empty() && parse(d->styles, d->pkg.part(d->stylesPart)) &&
                   d->styles.document_element();
    current_ = 1;
    return true;
}

bool Workbook::save(const std::string& path) {
    error_.clear();
    if (!current_) {
        error_ = "no workbook";
        return false;
    }
    for (auto& s : d->sheets)
        if (s.doc && s.dirty) d->pkg.setPart(s.part, serialize(*s.doc));
    if (d->hasStyles && d->stylesDirty) d->pkg.setPart(d->stylesPart, serialize(d->styles));
    // Formulas of the template see the written values when the file is opened.
    pugi::xml_document wb;
    if (parse(wb, d->pkg.part(d->workbookPart))) {
        pugi::xml_node root = wb.document_element();
        pugi::xml_node calc = root.child("calcPr");
        if (!calc) {
            pugi::xml_node after;
            for (const char* n : {"sheets", "functionGroups", "externalReferences", "definedNames"})
                if (root.child(n)) after = root.child(n);
            calc = after ? root.insert_child_after("calcPr", after) : root.append_child("calcPr");
        }
        pugi::xml_attribute a = calc.attribute("fullCalcOnLoad");
        (a ? a : calc.append_attribute("fullCalcOnLoad")).set_value("1");
        d->pkg.setPart(d->workbookPart, serialize(wb));
    }
    if (!d->pkg.save(path)) {
        error_ = d->pkg.error();
        return false;
    }
    return true;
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

bool Workbook::selectSheet(const std::string& name) {
    for (int i = 1; i <= sheetCount(); ++i)
        if (sheetName(i) == name) return selectSheet(i);
    return false;
}

bool Workbook::setCell(const std::string& column, long row, const std::string& value, const CellFormat& format) {
    const int col = columnNumber(column);
    if (!current_ || col == 0 || row < 1 || row > 1048576) return false;
    pugi::xml_node ws = d->sheetRoot(current_);
    pugi::xml_node sd = d->sheetData(ws, true);
    pugi::xml_node r = Impl::rowNode(sd, row, true);
    pugi::xml_node c = Impl::cellNode(r, col, row, true);
    r.remove_attribute("spans");   // a hint of the template that may no longer hold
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
    if (style != 0 || c.attribute("s")) {
        pugi::xml_attribute s = c.attribute("s");
        (s ? s : c.append_attribute("s")).set_value(style);
    }
    const std::string fmt = format.numberFormat;
    if (fmt != "@" && isNumber(text)) {
        c.append_child("v").text().set(text.c_str());
    } else {
        c.append_attribute("t").set_value("inlineStr");
        pugi::xml_node t = c.append_child("is").append_child("t");
        t.append_attribute("xml:space").set_value("preserve");
        t.text().set(text.c_str());
    }
    d->sheets[static_cast<std::size_t>(current_ - 1)].dirty = true;
    return true;
}

std::string Workbook::cellText(const std::string& ref) const { return d->textOf(d->findCell(current_, ref)); }

bool Workbook::cellBold(const std::string& ref) const {
    pugi::xml_node c = d->findCell(current_, ref);
    if (!c || !d->hasStyles) return false;
    pugi::xml_node xf = d->xfAt(c.attribute("s").as_int());
    return static_cast<bool>(d->fontAt(xf.attribute("fontId").as_int()).child("b"));
}

bool Workbook::cellRight(const std::string& ref) const {
    pugi::xml_node c = d->findCell(current_, ref);
    if (!c || !d->hasStyles) return false;
    return std::string(d->xfAt(c.attribute("s").as_int()).child("alignment").attribute("horizontal").value()) ==
           "right";
}

bool Workbook::cellWraps(const std::string& ref) const {
    pugi::xml_node c = d->findCell(current_, ref);
    if (!c || !d->hasStyles) return false;
    return d->xfAt(c.attribute("s").as_int()).child("alignment").attribute("wrapText").as_bool();
}

std::string Workbook::cellNumberFormat(const std::string& ref) const {
    pugi::xml_node c = d->findCell(current_, ref);
    if (!c || !d->hasStyles) return {};
    const int id = d->xfAt(c.attribute("s").as_int()).attribute("numFmtId").as_int();
    for (auto f : d->styles.document_element().child("numFmts").children("numFmt"))
        if (f.attribute("numFmtId").as_int() == id) return f.attribute("formatCode").value();
    return builtinCode(id);
}

long Workbook::lastRow() const {
    if (!current_) return 0;
    long last = 0;
    for (auto r : d->sheetData(d->sheetRoot(current_), false).children("row"))
        if (r.child("c")) last = std::max<long>(last, r.attribute("r").as_llong());
    return last;
}

void Workbook::autoFit(bool noRowFit) {
    if (!current_) return;
    pugi::xml_node ws = d->sheetRoot(current_);
    pugi::xml_node sd = d->sheetData(ws, false);
    if (!sd) return;
    std::map<int, std::size_t> widest;  // column -> characters
    for (auto r : sd.children("row")) {
        std::size_t lines = 1;
        for (auto c : r.children("c")) {
            int col = 0;
            long row = 0;
            if (!splitCellRef(c.attribute("r").value(), col, row)) continue;
            const std::string text = d->textOf(c);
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
            const int s = d->styleFor(d->baseStyle(ws, r, c, col), top);
            if (s != 0 || c.attribute("s")) {
                pugi::xml_attribute a = c.attribute("s");
                (a ? a : c.append_attribute("s")).set_value(s);
            }
        }
        if (noRowFit) continue;
        r.remove_attribute("ht");
        r.remove_attribute("customHeight");
        if (lines > 1) {
            r.append_attribute("ht").set_value(15.0 * static_cast<double>(lines));
            r.append_attribute("customHeight").set_value(1);
        }
    }
    // One column element per fitted column; ranges around it keep their own.
    pugi::xml_node cols = ws.child("cols");
    if (!cols && !widest.empty()) cols = ws.insert_child_before("cols", sd);
    for (const auto& [col, chars] : widest) {
        if (chars == 0) continue;
        pugi::xml_node hit;
        for (auto c : cols.children("col"))
            if (c.attribute("min").as_int() <= col && col <= c.attribute("max").as_int()) hit = c;
        if (hit) {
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
        const double width = std::min(255.0, static_cast<double>(chars) * 1.15 + 2.0);
        for (const char* a : {"width", "customWidth", "bestFit"})
            if (!hit.attribute(a)) hit.append_attribute(a);
        hit.attribute("width").set_value(width);
        hit.attribute("customWidth").set_value(1);
        hit.attribute("bestFit").set_value(1);
    }
    d->sheets[static_cast<std::size_t>(current_ - 1)].dirty = true;
}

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
    pugi::xml_node sd = d->sheetData(d->sheetRoot(current_), false);
    pugi::xml_node r = sd ? Impl::rowNode(sd, row, false) : pugi::xml_node();
    if (!r || !r.attribute("ht")) return std::nullopt;
    return r.attribute("ht").as_double();
}

bool Workbook::replaceInHeaders(const std::string& placeholder, const std::string& value) {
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
    if (!h) h = hf.prepend_child("oddHeader");
    h.text().set(xmlSafe(text).c_str());
    d->sheets[static_cast<std::size_t>(current_ - 1)].dirty = true;
}

Package emptyWorkbook(const std::string& sheetName) {
    const std::string ns = "http://schemas.openxmlformats.org/";
    const std::string rel = ns + "officeDocument/2006/relationships";
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    Package p;
    p.setPart("[Content_Types].xml",
              xml + "<Types xmlns=\"" + ns + "package/2006/content-types\">"
                    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                    "<Override PartName=\"/xl/workbook.xml\" "
                    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                    "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
                    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
                    "<Override PartName=\"/xl/styles.xml\" "
                    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
                    "</Types>");
    p.setPart("_rels/.rels", xml + "<Relationships xmlns=\"" + ns + "package/2006/relationships\">"
                                   "<Relationship Id=\"rId1\" Type=\"" + rel + "/officeDocument\" "
                                   "Target=\"xl/workbook.xml\"/></Relationships>");
    pugi::xml_document wb;
    pugi::xml_node decl = wb.append_child(pugi::node_declaration);
    decl.append_attribute("version").set_value("1.0");
    decl.append_attribute("encoding").set_value("UTF-8");
    decl.append_attribute("standalone").set_value("yes");
    pugi::xml_node w = wb.append_child("workbook");
    w.append_attribute("xmlns").set_value((ns + "spreadsheetml/2006/main").c_str());
    w.append_attribute("xmlns:r").set_value(rel.c_str());
    pugi::xml_node sheet = w.append_child("sheets").append_child("sheet");
    sheet.append_attribute("name").set_value(xmlSafe(sheetName).c_str());
    sheet.append_attribute("sheetId").set_value(1);
    sheet.append_attribute("r:id").set_value("rId1");
    p.setPart("xl/workbook.xml", serialize(wb));
    p.setPart("xl/_rels/workbook.xml.rels",
              xml + "<Relationships xmlns=\"" + ns + "package/2006/relationships\">"
                    "<Relationship Id=\"rId1\" Type=\"" + rel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                    "<Relationship Id=\"rId2\" Type=\"" + rel + "/styles\" Target=\"styles.xml\"/>"
                    "</Relationships>");
    p.setPart("xl/styles.xml",
              xml + "<styleSheet xmlns=\"" + ns + "spreadsheetml/2006/main\">"
                    "<fonts count=\"2\"><font><sz val=\"10\"/><name val=\"Arial\"/></font>"
                    "<font><b/><sz val=\"10\"/><name val=\"Arial\"/></font></fonts>"
                    "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
                    "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
                    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
                    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
                    "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
                    "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
                    "</styleSheet>");
    p.setPart("xl/worksheets/sheet1.xml",
              xml + "<worksheet xmlns=\"" + ns + "spreadsheetml/2006/main\" xmlns:r=\"" + rel + "\">"
                    "<sheetData/>"
                    "<pageMargins left=\"0.6\" right=\"0.6\" top=\"0.9\" bottom=\"0.8\" header=\"0.4\" footer=\"0.4\"/>"
                    "<pageSetup paperSize=\"9\" orientation=\"landscape\"/>"
                    "</worksheet>");
    return p;
}

}  // namespace tamo::office
