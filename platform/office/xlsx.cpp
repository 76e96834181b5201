/*
 * Reads and changes spreadsheet packages in place: a zip is unpacked into named parts, the parts
 * being edited are held as XML trees, and what changed is printed back over the rest on saving.
 * The workbook layer loads each sheet on its first use and keeps a current sheet, 0 until an open
 * succeeds, to which most cell calls apply. Rows move between tree nodes and printed text to limit
 * memory, so a call first settles the rows, then takes node handles, and marks the sheet dirty
 * when done. Formulas stored without a value are computed by a small parser that reads cells back
 * through the workbook.
 */
#include "platform/office/xlsx.h"

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string_view>

#include <fmt/format.h>
#include <pugixml.hpp>

namespace tamo::office {

namespace {

namespace sfs = std::filesystem;

// A workbook larger than this unpacked is refused rather than read into memory.
constexpr std::uint64_t kMaxUnpacked = 256ull << 20;

// The number at the start of a text as strtod reads it in the neutral locale
// (leading blanks, a sign, digits with "." and an exponent), whatever the
// process locale says; the characters read, 0 when there is no number.
std::size_t neutralNumber(std::string_view s, double& v) {
    // The result counts from the start of s, with blanks and sign included, so a caller can
    // compare it with the whole length. For " +1.5x" one blank and the plus are passed, 1.5 is
    // read, and 5 is returned. When nothing is read, v keeps its old value.
    std::size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    const bool plus = i < s.size() && s[i] == '+';  // from_chars takes a minus only
    if (plus) ++i;
    // Once the plus is skipped, from_chars would accept a following minus, and "+-5" would read as
    // -5.
    if (plus && i < s.size() && s[i] == '-') return 0;
    const auto r = std::from_chars(s.data() + i, s.data() + s.size(), v);
    // from_chars also reads "inf" and "nan", as strtod does, so a caller that needs a finite value
    // has to test for it.
    if (r.ec == std::errc::invalid_argument) return 0;
    if (r.ec == std::errc::result_out_of_range) {
        // As strtod: too large is infinite, too small is zero.
        const std::string_view text = s.substr(i, static_cast<std::size_t>(r.ptr - (s.data() + i)));
        // from_chars leaves v untouched when out of range, so the value is chosen here by the sign
        // of the exponent: "1e999" becomes infinity, "-1e-999" becomes -0.0.
        const auto e = text.find_first_of("eE");
        const bool tiny = e != std::string_view::npos && e + 1 < text.size() && text[e + 1] == '-';
        v = std::copysign(tiny ? 0.0 : HUGE_VAL, !text.empty() && text[0] == '-' ? -1.0 : 1.0);
    }
    return static_cast<std::size_t>(r.ptr - s.data());
}

// The length is compared first because the sizes are unsigned: for an s shorter than the tail the
// subtraction would wrap to a huge offset.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Appends what pugixml writes to a string.
struct StringWriter : pugi::xml_writer {
    explicit StringWriter(std::string& to) : out(to) {}
    void write(const void* data, std::size_t size) override { out.append(static_cast<const char*>(data), size); }
    // A reference, not a copy: the string must outlive the writer, and text already in it is kept.
    std::string& out;
};

// Raw format adds no line breaks or indentation. That matters because parse() keeps blank text
// that is the only child of an element, so padding added here could come back as content.
std::string serialize(const pugi::xml_document& doc) {
    std::string out;
    StringWriter w(out);
    doc.save(w, "", pugi::format_raw, pugi::encoding_utf8);
    return out;
}

// A null text gives false just as malformed XML does, so the result of Package::part() can be
// passed on without a test of its own. The declaration is kept as a node, so serialize() writes
// back the one that was read.
bool parse(pugi::xml_document& doc, const std::string* text) {
    // A cell text of blanks alone is kept.
    return text && doc.load_buffer(text->data(), text->size(),
                                   pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single,
                                   pugi::encoding_utf8);
}

// The folder of a part ("xl/workbook.xml" -> "xl/").
std::string partFolder(const std::string& part) {
    // The slash stays at the end so that folder and file name join by plain concatenation; a part
    // at the top level has the empty folder.
    const auto slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// A relationship target resolved against the folder of its source part.
std::string resolveTarget(const std::string& folder, const std::string& target) {
    // A target with a leading slash counts from the package root and ignores the folder; part
    // names are stored without that slash.
    if (!target.empty() && target[0] == '/') return target.substr(1);
    // Steps are resolved one by one: folder "xl/worksheets/" with target
    // "../drawings/drawing1.xml" pushes xl and worksheets, pops worksheets, and gives
    // "xl/drawings/drawing1.xml". A ".." at the root is dropped.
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

// A plain decimal a spreadsheet keeps exactly: at most 15 significant digits
// (longer digit strings, such as article numbers, stay text).
bool isNumber(const std::string& s) {
    // Accepted is an optional minus, at least one digit, and after a point at least one more.
    // "+5", ".5", "5.", "1e3" and texts with blanks are refused, and setCell() then stores them as
    // text.
    std::size_t i = 0;
    if (i < s.size() && s[i] == '-') ++i;
    const std::size_t start = i;
    std::size_t significant = 0;
    bool leading = true;
    // Zeros before the first other digit are not counted, on either side of the point: "0.00123"
    // has 3 significant digits. Trailing zeros do count, so "1.500" has 4.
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
    // "1234567890123456" has 16 significant digits and is refused. The length limit is separate,
    // because leading zeros do not add to the significant count and could otherwise make the text
    // as long as one likes.
    return i == s.size() && significant <= 15 && s.size() <= 24;
}

// Counts characters, not bytes: continuation bytes have the form 10xxxxxx and are passed over, so
// a two-byte letter counts once. autoFit() measures lines with it.
std::size_t utf8Length(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// The attribute "r:id" whatever prefix the relationships namespace has.
std::string relId(const pugi::xml_node& node) {
    // The first match wins. The colon is part of the test, so an attribute such as "sheetId" does
    // not match.
    for (auto a : node.attributes()) {
        const std::string n = a.name();
        if (n == "id" || endsWith(n, ":id")) return a.value();
    }
    return {};
}

// Built-in number formats Excel knows by id.
int builtinFormat(const std::string& code) {
    // The reverse of builtinCode(); an entry changed in one table has to be changed in the other,
    // or a format written by its id reads back under another code. -1 tells numberFormatId() to
    // look for or define a format of the workbook's own.
    static const std::map<std::string, int> builtin = {
        {"General", 0}, {"0", 1},      {"0.00", 2},      {"#,##0", 3},     {"#,##0.00", 4},
        {"0%", 9},      {"0.00%", 10}, {"0.00E+00", 11}, {"mm-dd-yy", 14}, {"@", 49},
    };
    const auto it = builtin.find(code);
    return it == builtin.end() ? -1 : it->second;
}

std::string builtinCode(int id) {
    // Empty for an id that is not listed. dateStyled() relies on that: with an empty code
    // isDateFormat() judges by the id instead.
    static const std::map<int, std::string> codes = {
        {0, "General"}, {1, "0"},      {2, "0.00"},      {3, "#,##0"},     {4, "#,##0.00"},
        {9, "0%"},      {10, "0.00%"}, {11, "0.00E+00"}, {14, "mm-dd-yy"}, {49, "@"},
    };
    const auto it = codes.find(id);
    return it == codes.end() ? std::string() : it->second;
}

// The row of a cell reference, 0 when it is none.
long refRow(const std::string& ref) {
    int col = 0;
    long row = 0;
    // As the row for settle() to keep, 0 matches nothing, since indexed rows have numbers from 1
    // on.
    return splitCellRef(ref, col, row) ? row : 0;
}

// Rewrites the list's "count" from the element children it holds now, so it has to run after the
// child was added. The node is passed by value, but it is a handle and the tree itself changes.
void setCount(pugi::xml_node list) {
    std::size_t n = 0;
    for (auto c : list.children()) n += c.type() == pugi::node_element ? 1 : 0;
    if (!list.attribute("count")) list.append_attribute("count");
    list.attribute("count").set_value(static_cast<unsigned long long>(n));
}

}  // namespace

// XML 1.0 allows no control characters below 0x20 except tab, line feed and carriage return, not
// even as escapes. The others are dropped here; bytes from 0x80 up pass, so UTF-8 sequences stay
// whole.
std::string xmlSafe(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text)
        if (c >= 0x20 || c == '\t' || c == '\n' || c == '\r') out += static_cast<char>(c);
    return out;
}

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
    // The limit is tested on the size an entry declares, added up over the entries, before its
    // buffer is allocated. Reading below never takes more than that declared size.
    std::uint64_t total = 0;
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !st.name) continue;
        const std::string name = st.name;
        // Names ending in a slash are folder entries and carry no content.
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
        // A short read and the -1 of a failed read both differ from the declared size and end
        // here. An empty entry is not read at all and passes as 0 equal to 0.
        if (got != static_cast<zip_int64_t>(data.size())) {
            error_ = path + ": " + name + ": damaged";
            zip_close(z);
            return false;
        }
        // A name that occurs twice is listed once and the later content wins, which keeps order_
        // and parts_ holding the same names. save() depends on this when it looks up each listed
        // name.
        if (!parts_.count(name)) order_.push_back(name);
        parts_[name] = std::move(data);
    }
    // The archive was only read, so it is dropped without any attempt to write it.
    zip_discard(z);
    return true;
}

namespace {

// A part handed to the zip writer in pieces: read as one run of bytes, its
// size and time told as a buffer's would be, so that the file is the same.
struct PieceSource {
    // Neither the list nor the bytes belong to this object; both must stay alive and unchanged
    // until the archive has been closed.
    const std::vector<std::string_view>* pieces = nullptr;
    zip_uint64_t size = 0, pos = 0;
    std::size_t piece = 0, inPiece = 0;  // where pos lies
    std::time_t mtime = 0;
    zip_error_t error{};

    // Works out piece and inPiece from pos and has to follow every jump of pos. With pieces "abc",
    // "", "de" and pos 3, the 3 uses up the first piece, the empty one is passed, and the place is
    // the "d". At the end, piece equals the number of pieces.
    void place() {
        piece = 0;
        inPiece = static_cast<std::size_t>(pos);
        while (piece < pieces->size() && inPiece >= (*pieces)[piece].size()) inPiece -= (*pieces)[piece++].size();
    }
    // Fills the buffer across piece borders: from "abc" and "de" a request for 4 bytes copies 3,
    // then 1, and leaves piece 1 at offset 1. Fewer than len bytes are returned only at the end,
    // and 0 after it.
    zip_int64_t read(char* out, zip_uint64_t len) {
        zip_uint64_t done = 0;
        while (done < len && piece < pieces->size()) {
            const std::string_view p = (*pieces)[piece];
            const std::size_t n = std::min<std::size_t>(p.size() - inPiece, static_cast<std::size_t>(len - done));
            std::memcpy(out + done, p.data() + inPiece, n);
            done += n;
            inPiece += n;
            // Also true for an empty piece, where n is 0; without the step onwards the loop would
            // stay on it for ever.
            if (inPiece == p.size()) {
                ++piece;
                inPiece = 0;
            }
        }
        pos += done;
        return static_cast<zip_int64_t>(done);
    }
};

// libzip drives the source through this one function: the command selects the action, data and len
// are its buffer or arguments, and -1 means failure with the reason left in s.error.
zip_int64_t pieceCallback(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto& s = *static_cast<PieceSource*>(state);
    switch (cmd) {
    case ZIP_SOURCE_OPEN:
        // The source can be opened again after it was read, so opening always starts from the
        // first byte.
        s.pos = 0;
        s.place();
        return 0;
    case ZIP_SOURCE_READ: return s.read(static_cast<char*>(data), len);
    case ZIP_SOURCE_CLOSE:
    // Nothing is released here, as the state is an element of the vector in Package::save(), which
    // destroys it.
    case ZIP_SOURCE_FREE: return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, len, &s.error);
        if (!st) return -1;
        zip_stat_init(st);
        st->mtime = s.mtime;
        st->size = s.size;
        // The pieces are handed over uncompressed, so both sizes are equal and the method is
        // "stored". This describes what the source delivers, not how the entry ends up in the
        // archive.
        st->comp_size = s.size;
        st->comp_method = ZIP_CM_STORE;
        st->encryption_method = ZIP_EM_NONE;
        // libzip looks only at the fields named in this mask, so a field set above without its
        // flag would be ignored.
        st->valid = ZIP_STAT_MTIME | ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD |
                    ZIP_STAT_ENCRYPTION_METHOD;
        return sizeof(*st);
    }
    case ZIP_SOURCE_GET_FILE_ATTRIBUTES: {
        auto* a = ZIP_SOURCE_GET_ARGS(zip_file_attributes_t, data, len, &s.error);
        if (!a) return -1;
        zip_file_attributes_init(a);
        return sizeof(*a);
    }
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&s.error, data, len);
    case ZIP_SOURCE_SEEK: {
        // The helper turns the offset and its origin into an absolute position between 0 and the
        // size; for anything outside it sets the error and answers a negative number.
        const zip_int64_t at = zip_source_seek_compute_offset(s.pos, s.size, data, len, &s.error);
        if (at < 0) return -1;
        s.pos = static_cast<zip_uint64_t>(at);
        s.place();
        return 0;
    }
    case ZIP_SOURCE_TELL: return static_cast<zip_int64_t>(s.pos);
    case ZIP_SOURCE_SUPPORTS:
        // Must name the commands handled in this switch. Without seek and tell in the list libzip
        // would treat the source as one that cannot be repositioned. The -1 ends the argument
        // list.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                              ZIP_SOURCE_SUPPORTS, ZIP_SOURCE_GET_FILE_ATTRIBUTES, -1);
    default: zip_error_set(&s.error, ZIP_ER_OPNOTSUPP, 0); return -1;
    }
}

}  // namespace

bool Package::save(const std::string& path) const { return save(path, {}); }

// The given pieces replace the content of parts of the same name for this file only; the package
// keeps its own text. Parts are written in the order of order_, and a piece whose name is not
// listed there is not written.
bool Package::save(const std::string& path, const Pieces& pieces) const {
    error_.clear();
    // The new file is built beside the target, so the final rename stays within one folder and
    // replaces the old file in a single step. Until then a failure leaves the old file as it was.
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
    // Read while the archive is closed, so they live until then.
    std::vector<PieceSource> sources(pieces.size());
    // Releases the error objects on every way out of the function. It is declared after the vector
    // and is therefore destroyed before it.
    struct Finish {
        std::vector<PieceSource>& sources;
        ~Finish() {
            for (PieceSource& ps : sources) zip_error_fini(&ps.error);
        }
    } finish{sources};
    std::size_t used = 0;
    for (const auto& name : order_) {
        zip_source_t* src = nullptr;
        if (const auto given = pieces.find(name); given != pieces.end()) {
            PieceSource& ps = sources[used++];
            ps.pieces = &given->second;
            for (const std::string_view p : given->second) ps.size += p.size();
            ps.mtime = std::time(nullptr);
            zip_error_init(&ps.error);
            src = zip_source_function(z, pieceCallback, &ps);
        } else {
            // The buffer source gets a pointer and no ownership (the last argument is 0), so the
            // package's text must not change before zip_close().
            const std::string& data = parts_.at(name);
            src = zip_source_buffer(z, data.data(), data.size(), 0);
        }
        // Once added, the source belongs to the archive. Only when adding fails is it still the
        // caller's to free.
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
    // The sources are read, compressed and written during this call, so most write errors appear
    // here. A failed close leaves the archive open, hence the discard.
    if (zip_close(z) != 0) {
        error_ = temp + ": " + zip_strerror(z);
        zip_discard(z);
        sfs::remove(temp, ec);
        return false;
    }
    // On the disk before it takes the name: a cut after the rename finds
    // the whole new file, a cut before it the previous one.
    const int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!synced) {
        error_ = temp + ": " + std::strerror(errno);
        sfs::remove(temp, ec);
        return false;
    }
    sfs::rename(temp, path, ec);
    if (ec) {
        error_ = path + ": " + ec.message();
        sfs::remove(temp, ec);
        return false;
    }
    const sfs::path folder = sfs::path(path).parent_path();
    // The rename is an entry in the folder, so the folder is synced too to make the new name last.
    // It is done as far as possible: the file is already complete, and a failure here is not
    // reported.
    if (const int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

// Both containers change together. A part that was stored is listed exactly once, so the search
// below finds it.
void Package::removePart(const std::string& name) {
    if (parts_.erase(name) == 0) return;
    order_.erase(std::find(order_.begin(), order_.end(), name));
}

// The pointer leads into the package's own storage: replacing the part changes the text behind it,
// removing the part ends it. Null stands for a part that is not there.
const std::string* Package::part(const std::string& name) const {
    const auto it = parts_.find(name);
    return it == parts_.end() ? nullptr : &it->second;
}

void Package::setPart(const std::string& name, std::string data) {
    // A replaced part keeps its place in the order and a new one goes last, so the parts of a
    // loaded file are written back in the order they came in.
    if (!parts_.count(name)) order_.push_back(name);
    parts_[name] = std::move(data);
}

// ---- cell references ----------------------------------------------------------------------------

int columnNumber(const std::string& letters) {
    // Column letters are a base 26 count without a zero: "AB" is 1 * 26 + 2 = 28 and "XFD" is
    // 16384, the last column. Three letters at most also keeps n far from overflow. 0 means no
    // column.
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
        // The shift by one makes up for the missing zero digit: 28 gives 27 % 26 = 1, "B", then 27
        // / 26 = 1, which gives "A", together "AB". Digits come out lowest first and are inserted
        // in front.
        const int r = (number - 1) % 26;
        out.insert(out.begin(), static_cast<char>('A' + r));
        number = (number - 1) / 26;
    }
    return out;
}

bool splitCellRef(const std::string& ref, int& column, long& row) {
    std::size_t i = 0;
    while (i < ref.size() && std::isalpha(static_cast<unsigned char>(ref[i]))) ++i;
    // Accepts plain references only; "$" has to be removed by the caller. The outputs can be
    // changed even when false is returned, so they are to be used only after true.
    column = columnNumber(ref.substr(0, i));
    // Seven digits hold the largest row, 1048576, and keep the sum below from overflowing. A
    // reference without digits is refused here as well.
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

// One worksheet of the workbook. The tree is null until sheetRoot() needs it, and a sheet that is
// never loaded is saved with the bytes it had.
struct SheetInfo {
    std::string name;
    std::string part;
    std::unique_ptr<pugi::xml_document> doc;
    // Set by whatever changes the sheet. save() prints only sheets that have it, so a change made
    // without it is not written.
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
        // The node the index was built for. rowIndexOf() compares it to see whether the index
        // still fits and builds it anew when it does not.
        pugi::xml_node sheetData;
        // False until built, and also for a sheet found out of order; settle() and sheetPieces()
        // then leave the rows in the tree.
        bool ordered = false;
        std::map<long, Row> rows;
        std::set<long> inTree;    // rows with a node in the tree
        std::set<long> leavable;  // of those, rows that can be taken out (written or kept as text before)
    } rowIndex;
};

// Parsing a row back from the text it was printed as: line ends stay as
// printed (a carriage return of a cell text is written as it is).
constexpr unsigned kRowParse = (pugi::parse_default | pugi::parse_ws_pcdata_single) & ~pugi::parse_eol;
// Rows a sheet keeps in the tree beyond the loaded ones before the others
// are taken out again; a writer going back and forth between a few rows
// does not print and parse them at every cell.
constexpr std::size_t kRowsInTree = 8;

// What a style request changes on a cell's format; unset parts are kept.
struct StyleChange {
    // An empty optional keeps what the format has, so bold set to false removes bold while bold
    // unset leaves it. The plain flags can only switch something on. Each field also has to appear
    // in the memo key of styleFor().
    std::optional<std::string> numberFormat;
    std::optional<bool> bold;
    bool right = false;
    bool wrap = false;
    bool top = false;
    bool vcenter = false;
    // A place in the list of fills; 0, the empty fill, takes a colour away.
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

// The place of a name in an order list. A name that is not listed gets N and so ranks behind all
// listed ones, which makes placedChild() insert before elements it does not know.
template <std::size_t N>
int orderOf(const char* const (&order)[N], const std::string& name) {
    for (std::size_t i = 0; i < N; ++i)
        if (name == order[i]) return static_cast<int>(i);
    return static_cast<int>(N);
}

// The child of that name, made in its place when missing.
template <std::size_t N>
pugi::xml_node placedChild(pugi::xml_node parent, const char* name, const char* const (&order)[N]) {
    if (pugi::xml_node c = parent.child(name)) return c;
    // The new element goes before the first one that ranks higher: "mergeCells" in a sheet with
    // sheetData and pageMargins is placed between the two. Spreadsheet programs may reject a part
    // whose children are out of order.
    const int want = orderOf(order, name);
    for (auto c : parent.children())
        if (c.type() == pugi::node_element && orderOf(order, c.name()) > want)
            return parent.insert_child_before(name, c);
    return parent.append_child(name);
}

}  // namespace

// ---- formulas without a stored value --------------------------------------------------------------

namespace {

// What a part of a formula came to: a number, a spreadsheet error that
// passes on ("#DIV/0!"), or nothing this reader can compute.
struct Calc {
    enum class State { Number, Error, Unknown };
    // Unknown is the starting state, so a result nobody filled in counts as not computed rather
    // than as 0.
    State state = State::Unknown;
    double number = 0;
    std::string error;
    // The one gate for computed numbers: an overflow to infinity or a NaN becomes "#NUM!", so a
    // Number always holds a finite value.
    static Calc of(double v) { return std::isfinite(v) ? Calc{State::Number, v, {}} : failed("#NUM!"); }
    static Calc failed(std::string e) { return {State::Error, 0, std::move(e)}; }
    static Calc unknown() { return {}; }
};

// The formulas an import needs, over cells of the formula's own sheet:
// numbers, cell references, + - * / with parentheses and unary signs, SUM
// over ranges, cells and expressions. Anything else (other functions, other
// sheets, texts, comparisons) is unknown, never a guess.
class FormulaCalc {
public:
    // The value of a referenced cell, and the sum of a range (column and
    // row bounds inclusive), both as the caller reads its cells.
    using CellAt = std::function<Calc(int column, long row)>;
    using SumOf = std::function<Calc(int column1, long row1, int column2, long row2)>;

    // The text is a view and must outlive the calculator. The depth is a reference because a
    // referenced formula gets a calculator of its own, and all of them count into the same
    // nesting.
    FormulaCalc(std::string_view text, CellAt cell, SumOf sum, int& depth)
        : s_(text), cell_(std::move(cell)), sum_(std::move(sum)), depth_(depth) {}

    Calc run() {
        Calc v = expr();
        skipBlanks();
        // The whole text has to be used up. In "2^3" the parser stops after the 2, and this test
        // turns the result into unknown instead of answering 2.
        return i_ == s_.size() ? v : Calc::unknown();
    }

private:
    // Nesting beyond this (parentheses and referenced formulas together) is
    // refused rather than followed down the stack.
    static constexpr int kMaxDepth = 1000;

    // Counts a level for as long as it lives, so that every return path gives it back.
    struct Deeper {
        int& depth;
        explicit Deeper(int& d) : depth(d) { ++depth; }
        ~Deeper() { --depth; }
    };

    void skipBlanks() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\r' || s_[i_] == '\t')) ++i_;
    }
    bool take(char c) {
        // Blanks are passed even when c does not follow; callers may rely on standing at a
        // character that is not blank.
        skipBlanks();
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }

    static Calc apply(char op, const Calc& a, const Calc& b) {
        // The left error wins over the right one, so "1/0+..." stays "#DIV/0!" whatever number or
        // error is added.
        if (a.state != Calc::State::Number) return a;
        if (b.state != Calc::State::Number) return b;
        switch (op) {
        case '+': return Calc::of(a.number + b.number);
        case '-': return Calc::of(a.number - b.number);
        case '*': return Calc::of(a.number * b.number);
        default: return b.number == 0 ? Calc::failed("#DIV/0!") : Calc::of(a.number / b.number);
        }
    }

    // Operators of equal rank are applied as they come, from left to right: "10-2-3" goes 10, 8,
    // 5.
    Calc expr() {
        Deeper deeper(depth_);
        if (depth_ > kMaxDepth) return Calc::unknown();
        Calc v = term();
        for (;;) {
            // Only unknown stops the reading; an error is carried on while the rest is still
            // parsed. So a part further right that cannot be computed makes the whole unknown, and
            // the place in the text stays right after an error.
            if (v.state == Calc::State::Unknown) return v;
            skipBlanks();
            if (i_ >= s_.size() || (s_[i_] != '+' && s_[i_] != '-')) return v;
            const char op = s_[i_++];
            Calc rhs = term();
            if (rhs.state == Calc::State::Unknown) return rhs;
            v = apply(op, v, rhs);
        }
    }
    // Binds tighter than expr(), as each operand of + and - is a whole term: in "2+3*4" the 3*4 is
    // finished before it is added.
    Calc term() {
        Calc v = unary();
        for (;;) {
            if (v.state == Calc::State::Unknown) return v;
            skipBlanks();
            if (i_ >= s_.size() || (s_[i_] != '*' && s_[i_] != '/')) return v;
            const char op = s_[i_++];
            Calc rhs = unary();
            if (rhs.state == Calc::State::Unknown) return rhs;
            v = apply(op, v, rhs);
        }
    }
    // A sign belongs to the operand next to it, so "-2*3" is (-2)*3 and "--5" is 5. Long rows of
    // signs recurse here, hence the depth check of its own.
    Calc unary() {
        Deeper deeper(depth_);
        if (depth_ > kMaxDepth) return Calc::unknown();
        if (take('+')) return unary();
        if (take('-')) {
            Calc v = unary();
            // An error or an unknown passes through with its sign ignored.
            if (v.state == Calc::State::Number) v.number = -v.number;
            return v;
        }
        return primary();
    }

    // A cell reference at the current place ("B7", "$B$7"), read when one is there.
    bool reference(int& column, long& row) {
        skipBlanks();
        // Works on a position of its own and moves i_ only on success, so after false the caller
        // can try the same text as a function name.
        std::size_t k = i_;
        if (k < s_.size() && s_[k] == '$') ++k;
        const std::size_t letters = k;
        while (k < s_.size() && std::isalpha(static_cast<unsigned char>(s_[k]))) ++k;
        const std::string col(s_.substr(letters, k - letters));
        if (k < s_.size() && s_[k] == '$') ++k;
        const std::size_t digits = k;
        while (k < s_.size() && std::isdigit(static_cast<unsigned char>(s_[k]))) ++k;
        if (col.empty() || k == digits || k - digits > 7) return false;
        // A name that goes on ("A1B", "LOG10(") is no reference.
        if (k < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[k])) || s_[k] == '_' || s_[k] == '(' ||
                              s_[k] == '!' || s_[k] == '.'))
            return false;
        // The "$" signs are left out here, as splitCellRef() takes none; it also refuses columns
        // after XFD and row 0.
        if (!splitCellRef(col + std::string(s_.substr(digits, k - digits)), column, row)) return false;
        i_ = k;
        return true;
    }

    // "B2:C9" or "B2" where a range may stand; false (nothing read) for anything else.
    bool range(int& c1, long& r1, int& c2, long& r2) {
        const std::size_t start = i_;
        if (!reference(c1, r1)) return false;
        c2 = c1;
        r2 = r1;
        // Once the colon is taken the text must go on with a second cell; otherwise everything is
        // put back and expr() gets its try.
        if (take(':') && !reference(c2, r2)) {
            i_ = start;
            return false;
        }
        // Only a whole argument counts as a range: "B2+1" is an expression.
        skipBlanks();
        if (i_ < s_.size() && s_[i_] != ',' && s_[i_] != ')') {
            i_ = start;
            return false;
        }
        // A range may be written from any corner: "C9:B2" becomes column 2 to 3 and row 2 to 9, as
        // the summing callback expects.
        if (c1 > c2) std::swap(c1, c2);
        if (r1 > r2) std::swap(r1, r2);
        return true;
    }

    Calc sum() {
        // "SUM()" is 0. An error in one argument stays in the total while the following arguments
        // are still read, so an unknown one further on decides.
        Calc total = Calc::of(0);
        if (take(')')) return total;
        do {
            int c1 = 0, c2 = 0;
            long r1 = 0, r2 = 0;
            // A lone cell counts as a range here, which matters for texts: with a text in B2,
            // "SUM(B2)" passes over it, while "SUM(B2+1)" is an expression and comes out unknown.
            Calc part = range(c1, r1, c2, r2) ? sum_(c1, r1, c2, r2) : expr();
            if (part.state == Calc::State::Unknown) return part;
            total = apply('+', total, part);
        } while (take(','));
        return take(')') ? total : Calc::unknown();
    }

    Calc primary() {
        skipBlanks();
        if (i_ >= s_.size()) return Calc::unknown();
        if (take('(')) {
            const Calc v = expr();
            return take(')') ? v : Calc::unknown();
        }
        const char c = s_[i_];
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
            // Digits and points are collected first and judged afterwards: from "1.2.3"
            // neutralNumber() reads 3 of the 5 characters, which makes the formula unknown.
            std::size_t k = i_;
            while (k < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[k])) || s_[k] == '.')) ++k;
            // The exponent is taken only when a digit follows. In "2E" the "E" is left over, and
            // run() then refuses the text.
            if (k < s_.size() && (s_[k] == 'E' || s_[k] == 'e')) {
                std::size_t e = k + 1;
                if (e < s_.size() && (s_[e] == '+' || s_[e] == '-')) ++e;
                if (e < s_.size() && std::isdigit(static_cast<unsigned char>(s_[e]))) {
                    k = e;
                    while (k < s_.size() && std::isdigit(static_cast<unsigned char>(s_[k]))) ++k;
                }
            }
            const std::string number(s_.substr(i_, k - i_));
            double v = 0;
            if (neutralNumber(number, v) != number.size()) return Calc::unknown();
            i_ = k;
            return Calc::of(v);
        }
        int column = 0;
        long row = 0;
        // Tried before function names, as both begin with letters. reference() turns down "SUM("
        // for want of digits.
        if (reference(column, row)) return cell_(column, row);
        std::size_t k = i_;
        while (k < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[k])) || s_[k] == '.' || s_[k] == '_')) ++k;
        std::string name(s_.substr(i_, k - i_));
        // Function names are matched without regard to case, so "sum(" works too.
        for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        if (name != "SUM") return Calc::unknown();
        i_ = k;
        if (!take('(')) return Calc::unknown();
        return sum();
    }

    std::string_view s_;
    // The first character not yet read. A method that fails to match puts it back to where it
    // began, except for blanks passed.
    std::size_t i_ = 0;
    CellAt cell_;
    SumOf sum_;
    int& depth_;
};

}  // namespace

struct Workbook::Impl {
    Package pkg;
    std::string workbookPart;
    std::string stylesPart;
    std::vector<SheetInfo> sheets;
    // Texts by the index that cells of type "s" store, so entries keep the place they had in the
    // file.
    std::vector<std::string> shared;
    pugi::xml_document styles;
    bool hasStyles = false;
    bool stylesDirty = false;
    // Has to match the cellXfs list of the styles; makeStyle() fills it on its first use and adds
    // to both together.
    std::map<std::string, int> xfCache;  // serialized xf -> index
    // From a font and the boldness wanted to the font made for it, so a request that comes again
    // does not add another copy.
    std::map<std::pair<int, bool>, int> boldFonts;
    // Formats already made: a cell format and a change always give the same
    // format, as formats are only ever added.
    std::map<std::string, int> styleMemo;
    int active = 1;  // the sheet the workbook opens on

    pugi::xml_node sheetRoot(int index) {
        // Sheets are numbered from 1 outside and from 0 in the vector; the caller has checked the
        // range.
        SheetInfo& s = sheets[static_cast<std::size_t>(index - 1)];
        // Parsed on first use and then kept. A part that is missing gets a bare worksheet element,
        // so there is a root to work on. Loading alone does not mark the sheet dirty.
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

    // The row element, made in row order when asked; asking to make it
    // marks it as edited.
    pugi::xml_node rowNode(pugi::xml_node sd, long row, bool create) {
        SheetInfo::RowIndex* index = rowIndexOf(sd);
        if (!index) return scanRowNode(sd, row, create);
        // Gives the row itself or the place to add it, which also serves as the hint for the
        // insertion below.
        auto it = index->rows.lower_bound(row);
        if (it != index->rows.end() && it->first == row) {
            pugi::xml_node r = intoTree(*index, it);
            if (create && r) edited(*index, it);
            return r;
        }
        if (!create) return {};
        // Only rows with a node can serve as the anchor. With row 3 held as text and row 7 in the
        // tree, a new row 5 goes before row 7; its order against row 3 comes from the map when the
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

    // A row's element, put back into the tree from its text when it is out.
    static pugi::xml_node intoTree(SheetInfo::RowIndex& index, std::map<long, SheetInfo::RowIndex::Row>::iterator it) {
        // A null result means the text did not parse, so callers test the node. A caller that goes
        // on to change the row must call edited(): otherwise outOfTree() finds the old text still
        // there and drops the node with the change.
        SheetInfo::RowIndex::Row& row = it->second;
        if (row.node) return row.node;
        pugi::xml_document scratch;
        if (!scratch.load_buffer(row.text.data(), row.text.size(), kRowParse, pugi::encoding_utf8) ||
            !scratch.document_element())
            return {};
        const auto next = index.inTree.upper_bound(it->first);
        // The parsed row belongs to the scratch document, which ends with this function, so a copy
        // is placed into the sheet. The text is kept: if the row is only read, it can leave again
        // without being printed.
        row.node = next != index.inTree.end()
                       ? index.sheetData.insert_copy_before(scratch.document_element(), index.rows.at(*next).node)
                       : index.sheetData.append_copy(scratch.document_element());
        row.changed = false;
        index.inTree.insert(it->first);
        index.leavable.insert(it->first);
        return row.node;
    }

    static void edited(SheetInfo::RowIndex& index, std::map<long, SheetInfo::RowIndex::Row>::iterator it) {
        // Swapped with an empty string because clear() would keep the memory. The old text no
        // longer matches the row and would otherwise be held beside the tree.
        if (!it->second.changed) std::string().swap(it->second.text);
        it->second.changed = true;
        // A row loaded with the sheet may not leave the tree until it has been edited once; from
        // here on settle() can take it out.
        index.leavable.insert(it->first);
    }

    // Takes a row out of the tree, printed as it would be written.
    static void outOfTree(SheetInfo::RowIndex& index, long rowNumber) {
        const auto it = index.rows.find(rowNumber);
        if (it == index.rows.end() || !it->second.node) return;
        SheetInfo::RowIndex::Row& row = it->second;
        // Printed only when it was edited or never printed before; a row that was just looked at
        // still has its text.
        if (row.changed || row.text.empty()) {
            row.text.clear();
            StringWriter w(row.text);
            row.node.print(w, "", pugi::format_raw, pugi::encoding_utf8);
            row.text.shrink_to_fit();
        }
        // Every handle to this row or its cells ends here. From now on the text is the only copy
        // of the row.
        index.sheetData.remove_child(row.node);
        row.node = pugi::xml_node();
        row.changed = false;
        index.inTree.erase(rowNumber);
        index.leavable.erase(rowNumber);
    }

    // Before a look at one row: when the sheets hold more rows in the tree
    // than a writer needs at a time, all but that row leave it.
    void settle(int sheet, long keep) {
        // Has to run before a method takes row or cell nodes, since it may remove them. Sheet 0
        // matches none, so settle(0, 0) lets the rows of all sheets go, still only where more than
        // kRowsInTree have gathered.
        for (std::size_t i = 0; i < sheets.size(); ++i) {
            SheetInfo::RowIndex& index = sheets[i].rowIndex;
            if (!index.ordered || index.leavable.size() <= kRowsInTree) continue;
            const bool here = static_cast<int>(i) + 1 == sheet;
            // A copy of the list, because outOfTree() erases from the set being walked.
            const std::vector<long> rows(index.leavable.begin(), index.leavable.end());
            for (long r : rows)
                if (!here || r != keep) outOfTree(index, r);
        }
    }

    // The sheet's XML as it is written: the tree with the rows held as text
    // set in their places.
    // The sheet part as it is written, in pieces: the sheet's XML around its
    // rows, printed into `outer`, and the rows' texts as they are held, in row
    // order. Where the sheet is not written from its rows' texts, `outer`
    // holds the whole part and is the one piece.
    std::vector<std::string_view> sheetPieces(int sheet, std::string& outer) {
        SheetInfo& s = sheets[static_cast<std::size_t>(sheet - 1)];
        SheetInfo::RowIndex& index = s.rowIndex;
        if (!s.doc) sheetRoot(sheet);
        // An empty, unordered or never indexed sheet is printed from its tree. The views point
        // into `outer` and into the row texts, so neither may change or move while the pieces are
        // in use.
        if (!index.ordered || index.rows.empty() || !index.sheetData) {
            outer = serialize(*s.doc);
            return {outer};
        }
        // All rows leave, so every row has a valid text and the tree left to print is small.
        const std::vector<long> held(index.inTree.begin(), index.inTree.end());
        for (long r : held) outOfTree(index, r);
        static constexpr const char* kMark = "tamo-rows";
        // A processing instruction marks the place of the rows. Without it an empty sheetData
        // would be printed as one closed tag with no inside. The text comes out as
        // "<sheetData><?tamo-rows?></sheetData>" and is cut before and after the mark.
        pugi::xml_node mark = index.sheetData.append_child(pugi::node_pi);
        mark.set_name(kMark);
        outer = serialize(*s.doc);
        index.sheetData.remove_child(mark);
        const std::string printed = std::string("<?") + kMark + "?>";
        const auto at = outer.find(printed);
        // The mark must occur exactly once; if some other text of the sheet contains it, the cut
        // could be made in the wrong place.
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

    std::string sheetText(int sheet) {
        std::string outer;
        const std::vector<std::string_view> pieces = sheetPieces(sheet, outer);
        // The pieces are added up first so that the result is allocated once at its final size.
        std::size_t size = 0;
        for (const std::string_view p : pieces) size += p.size();
        std::string out;
        out.reserve(size);
        for (const std::string_view p : pieces) out += p;
        return out;
    }

    // The index of the sheet that holds this sheet data, built when missing;
    // none when the rows are out of order.
    SheetInfo::RowIndex* rowIndexOf(pugi::xml_node sd) {
        // A node does not know its sheet, so the sheet is found by the document the node belongs
        // to.
        const pugi::xml_node root = sd.root();
        for (SheetInfo& s : sheets) {
            if (!s.doc || static_cast<const pugi::xml_node&>(*s.doc) != root) continue;
            SheetInfo::RowIndex& index = s.rowIndex;
            // Also true on the first call, when nothing is remembered yet. The node is stored
            // before the rows are read, so an unordered sheet is recognised once and not walked
            // again at each look-up.
            if (index.sheetData != sd) {
                index.sheetData = sd;
                index.rows.clear();
                index.inTree.clear();
                index.leavable.clear();
                index.ordered = true;
                long previous = 0;
                for (auto r : sd.children("row")) {
                    const long n = r.attribute("r").as_llong();
                    // Catches rows out of order, doubled rows, and rows without a number, which
                    // read as 0. For 1, 2, 2 the third row ends the index, and the sheet is
                    // searched row by row.
                    if (n <= previous) {
                        index.ordered = false;
                        index.rows.clear();
                        index.inTree.clear();
                        break;
                    }
                    SheetInfo::RowIndex::Row entry;
                    entry.node = r;
                    // Loaded rows start in the tree without text and are not leavable, so reading
                    // alone never forces them to be printed.
                    index.rows.emplace_hint(index.rows.end(), n, std::move(entry));
                    index.inTree.insert(index.inTree.end(), n);
                    previous = n;
                }
            }
            return index.ordered ? &index : nullptr;
        }
        return nullptr;
    }

    // The way for sheets without an index. A row found by its number is returned; a new one goes
    // before the first row with a higher number, or last.
    static pugi::xml_node scanRowNode(pugi::xml_node sd, long row, bool create) {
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
        // Rows are mostly filled from left to right, so a cell beyond the last one is appended
        // without walking the row. For the same column or an earlier one the search below decides.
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
            // A cell whose reference cannot be read is passed over; it is neither found nor used
            // as the place to insert.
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

    // Never creates anything. The null node it may return can be read like any other and answers
    // empty values, so many callers chain on it untested. Sheet 0, when no workbook is open, ends
    // here too.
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
        // The text of an inline cell may be split into several formatted runs, which are joined.
        // Texts under "rPh" are reading aids for the characters and not part of the content.
        if (t == "inlineStr") {
            std::string out;
            for (auto n : c.child("is").select_nodes(".//t"))
                if (std::string(n.node().parent().name()) != "rPh") out += n.node().text().get();
            return out;
        }
        std::string v = c.child("v").text().get();
        if (t == "s") {
            const auto i = static_cast<std::size_t>(std::strtoul(v.c_str(), nullptr, 10));
            // An index beyond the list reads as an empty text.
            return i < shared.size() ? shared[i] : std::string();
        }
        // For other types this is the stored text as it stands: the digits of a number, the 0 or 1
        // of a truth value, the last result of a formula.
        return v;
    }

    // The style index a cell starts from: its own, its row's, its column's.
    int baseStyle(pugi::xml_node ws, pugi::xml_node row, pugi::xml_node c, int column) const {
        if (c.attribute("s")) return c.attribute("s").as_int();
        // A row's style counts only with "customFormat" set; without it the attribute is not in
        // force.
        if (row.attribute("s") && row.attribute("customFormat").as_bool()) return row.attribute("s").as_int();
        for (auto col : ws.child("cols").children("col"))
            if (col.attribute("min").as_int() <= column && column <= col.attribute("max").as_int() &&
                col.attribute("style"))
                return col.attribute("style").as_int();
        return 0;
    }

    pugi::xml_node xfAt(int index) {
        // Formats have no id of their own; cells refer to them by their place in the list. An
        // index past the end gives the null node, whose attributes read as 0 or empty.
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
        // Ids up to 163 are left to the built-in formats, so the first format of the workbook's
        // own gets 164, and each later one a number above the highest in use.
        int highest = 163;
        for (auto f : fmts.children("numFmt")) {
            if (code == f.attribute("formatCode").value()) return f.attribute("numFmtId").as_int();
            highest = std::max(highest, f.attribute("numFmtId").as_int());
        }
        // The number formats have to be the first child of the styles.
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
        // A font that already is as asked is used as it is, so asking twice does not add a font.
        if (static_cast<bool>(font.child("b")) == bold) return fontId;
        const auto key = std::make_pair(fontId, bold);
        if (auto it = boldFonts.find(key); it != boldFonts.end()) return it->second;
        pugi::xml_node fonts = styles.document_element().child("fonts");
        // The font is copied and the copy changed, because other cell formats may refer to the
        // original.
        pugi::xml_node copy = fonts.append_copy(font);
        if (bold)
            copy.prepend_child("b");
        else
            copy.remove_child("b");
        setCount(fonts);
        // Starting at -1 gives the place of the last font, the copy: with two fonts before, it is
        // 2.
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
        // The key spells out every field of the change. Base 3 with bold and right gives
        // "3|0|br----"; the 0 or 1 before the number format tells an unset format from a given
        // one. A field missing here would let two different changes share one format.
        std::string memoKey = std::to_string(base) + '|' + (ch.numberFormat ? "1" + *ch.numberFormat : "0") + '|' +
                              (ch.bold ? (*ch.bold ? "b" : "n") : "-") + (ch.right ? "r" : "-") +
                              (ch.wrap ? "w" : "-") + (ch.top ? "t" : "-") + (ch.vcenter ? "v" : "-") +
                              (ch.fillId ? std::to_string(*ch.fillId) : "-");
        if (const auto it = styleMemo.find(memoKey); it != styleMemo.end()) return it->second;
        const int made = makeStyle(base, ch);
        styleMemo.emplace(std::move(memoKey), made);
        return made;
    }

    int makeStyle(int base, const StyleChange& ch) {
        pugi::xml_node root = styles.document_element();
        pugi::xml_node xfs = root.child("cellXfs");
        if (!xfs) {
            xfs = root.append_child("cellXfs");
            pugi::xml_node xf = xfs.append_child("xf");
            for (const char* a : {"numFmtId", "fontId", "fillId", "borderId", "xfId"})
                xf.append_attribute(a).set_value(0);
            setCount(xfs);
        }
        // A base that is not in the list falls back to format 0, and without that to an empty one.
        pugi::xml_node from = xfAt(base);
        if (!from) from = xfAt(0);
        // The change is made on a copy outside the styles, so an equal format can be found first
        // and nothing is added for it.
        pugi::xml_document scratch;
        pugi::xml_node xf = from ? scratch.append_copy(from) : scratch.append_child("xf");
        // Sets an attribute in place or adds it, so none occurs twice.
        auto attr = [&](const char* name) {
            pugi::xml_attribute a = xf.attribute(name);
            return a ? a : xf.append_attribute(name);
        };
        if (ch.numberFormat) {
            // The "apply" attributes tell the reader that the cell format's own setting counts,
            // not that of the named style behind it.
            attr("numFmtId").set_value(numberFormatId(*ch.numberFormat));
            attr("applyNumberFormat").set_value(1);
        }
        if (ch.bold) {
            attr("fontId").set_value(fontWithBold(xf.attribute("fontId").as_int(), *ch.bold));
            attr("applyFont").set_value(1);
        }
        if (ch.fillId) {
            attr("fillId").set_value(*ch.fillId);
            attr("applyFill").set_value(1);
        }
        if (ch.right || ch.wrap || ch.top || ch.vcenter) {
            pugi::xml_node al = xf.child("alignment");
            // The alignment comes before any other child a cell format can have.
            if (!al) al = xf.prepend_child("alignment");
            auto set = [&](const char* name, const char* value) {
                pugi::xml_attribute a = al.attribute(name);
                (a ? a : al.append_attribute(name)).set_value(value);
            };
            if (ch.right) set("horizontal", "right");
            if (ch.wrap) set("wrapText", "1");
            if (ch.top) set("vertical", "top");
            // Written after the top setting to the same attribute, so centre wins when both are
            // asked for.
            if (ch.vcenter) set("vertical", "center");
            attr("applyAlignment").set_value(1);
        }
        // Two formats are equal when they print the same. The order of attributes matters for
        // that, so an equal format written in another order is simply not shared.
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
                // emplace keeps the first of several equal formats, while the counter goes on for
                // each, so the indexes stay true.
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
        // The new format is the last in the list. Indexes given out earlier stay valid, because
        // formats are neither moved nor removed.
        return n - 1;
    }

    // The fill of a solid colour ("FFRRGGBB"), added when the styles lack it.
    int solidFill(const std::string& argb) {
        // Colours are compared as text, so the same colour in other letter case is added as a fill
        // of its own.
        pugi::xml_node root = styles.document_element();
        pugi::xml_node fills = placedChildOfStyles(root, "fills");
        int i = 0;
        for (auto f : fills.children("fill")) {
            pugi::xml_node pf = f.child("patternFill");
            if (std::string(pf.attribute("patternType").value()) == "solid" &&
                argb == pf.child("fgColor").attribute("rgb").value())
                return i;
            ++i;
        }
        // Programs reserve the first two places for these patterns whatever is written there, so a
        // colour put at 0 or 1 would not show. In a list that was empty the first colour gets
        // index 2.
        if (i == 0) {
            // The two fills every workbook starts with.
            fills.append_child("fill").append_child("patternFill").append_attribute("patternType").set_value("none");
            fills.append_child("fill").append_child("patternFill").append_attribute("patternType").set_value("gray125");
            i = 2;
        }
        pugi::xml_node pf = fills.append_child("fill").append_child("patternFill");
        pf.append_attribute("patternType").set_value("solid");
        // For a solid pattern the foreground colour is the one that fills the cell.
        pf.append_child("fgColor").append_attribute("rgb").set_value(argb.c_str());
        pf.append_child("bgColor").append_attribute("indexed").set_value(64);
        setCount(fills);
        stylesDirty = true;
        // The loop counted the fills that were there, which is the place of the one just added.
        return i;
    }

    static pugi::xml_node placedChildOfStyles(pugi::xml_node root, const char* name) {
        static constexpr const char* order[] = {"numFmts",      "fonts",   "fills",      "borders",
                                                "cellStyleXfs", "cellXfs", "cellStyles", "dxfs",
                                                "tableStyles",  "colors",  "extLst"};
        return placedChild(root, name, order);
    }

    void restyle(pugi::xml_node ws, pugi::xml_node row, pugi::xml_node c, int column, const StyleChange& ch) {
        const int s = styleFor(baseStyle(ws, row, c, column), ch);
        // Format 0 is the default and needs no attribute; it is written only to replace one that
        // is there.
        if (s != 0 || c.attribute("s")) {
            pugi::xml_attribute a = c.attribute("s");
            (a ? a : c.append_attribute("s")).set_value(s);
        }
    }

    void touch(int sheet) { sheets[static_cast<std::size_t>(sheet - 1)].dirty = true; }

    // Edits a part held as XML.
    template <typename F>
    bool editPart(const std::string& name, F&& edit) {
        // The part is parsed, changed and printed back at once. When the callback answers false
        // nothing is stored, which callers use for "already there". Not for worksheets: once
        // loaded and dirty, their tree is written over the part.
        pugi::xml_document doc;
        if (!parse(doc, pkg.part(name))) return false;
        if (!edit(doc.document_element())) return false;
        pkg.setPart(name, serialize(doc));
        return true;
    }

    // A content type for one part, or for an extension when name starts with ".".
    void addContentType(const std::string& name, const std::string& type) {
        editPart("[Content_Types].xml", [&](pugi::xml_node types) {
            const bool byExtension = !name.empty() && name[0] == '.';
            const char* kind = byExtension ? "Default" : "Override";
            const char* key = byExtension ? "Extension" : "PartName";
            // For ".png" this is the extension "png"; for a part it is the name with the leading
            // slash that the content types ask for.
            const std::string value = byExtension ? name.substr(1) : "/" + name;
            for (auto t : types.children(kind))
                if (value == t.attribute(key).value()) return false;
            // The defaults for extensions are kept together ahead of the entries for single parts.
            pugi::xml_node t = byExtension && types.child("Override")
                                   ? types.insert_child_before(kind, types.child("Override"))
                                   : types.append_child(kind);
            t.append_attribute(key).set_value(value.c_str());
            t.append_attribute("ContentType").set_value(type.c_str());
            return true;
        });
    }

    // Adds a relationship of a part and answers its id.
    std::string addRelationship(const std::string& source, const std::string& type, const std::string& target) {
        // Relationships are stored in a part of their own beside the source, made here with the
        // first one. The id returned is empty when that part cannot be parsed.
        const std::string relsPart = relsOf(source);
        if (!pkg.has(relsPart))
            pkg.setPart(relsPart,
                        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"/>");
        std::string id;
        editPart(relsPart, [&](pugi::xml_node rels) {
            // The lowest free number is taken: with rId1 and rId3 in use the new one is rId2. Ids
            // have to be unique only within this one part.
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

    // The workbook's own format code of a number format id, empty when it
    // defines none.
    std::string ownFormatCode(int id) {
        for (auto f : styles.document_element().child("numFmts").children("numFmt"))
            if (f.attribute("numFmtId").as_int() == id) return f.attribute("formatCode").value();
        return {};
    }
    bool dateStyled(pugi::xml_node c) {
        if (!hasStyles) return false;
        const int id = xfAt(c.attribute("s").as_int()).attribute("numFmtId").as_int();
        // A code the workbook defines comes first, then the built-in one. For a built-in id
        // outside the short table the code stays empty and the id decides.
        std::string code = ownFormatCode(id);
        if (code.empty()) code = builtinCode(id);
        return isDateFormat(id, code);
    }

    // The cells of one look-up of a formula's value: those computed, those
    // being computed (a cell met again refers to itself), the nesting.
    struct Evaluation {
        // Cells are computed within this one sheet, as the formulas read here cannot name another.
        int sheet = 0;
        // Handed by reference to each calculator of the look-up.
        int depth = 0;
        std::map<std::pair<long, int>, CellValue> done;
        std::set<std::pair<long, int>> open;
    };

    // The typed value of a cell as cellValue() describes it.
    CellValue valueOf(pugi::xml_node c, Evaluation& ev) {
        CellValue out;
        if (!c) return out;
        const std::string t = c.attribute("t").value();
        const pugi::xml_node v = c.child("v");
        const pugi::xml_node f = c.child("f");
        // No value, or an empty one where only a number could stand (as
        // openpyxl writes formulas): the formula is all there is.
        if (f && (!v || (*v.text().get() == '\0' && (t.empty() || t == "n")))) return computed(c, f, ev);
        if (t == "inlineStr" || t == "s" || t == "str") {
            // The result text of a formula that has no value is left as an empty cell, not as a
            // text of length 0.
            if (t == "str" && !v) return out;
            out.kind = CellValue::Kind::Text;
            out.text = textOf(c);
            return out;
        }
        if (!v) return out;
        const std::string raw = v.text().get();
        if (t == "b") {
            out.kind = CellValue::Kind::Boolean;
            out.number = raw == "1" || raw == "true" ? 1 : 0;
        } else if (t == "e") {
            out.kind = CellValue::Kind::Error;
            out.text = raw;
        } else if (t == "d") {
            // An ISO date text: kept as the text, the reader decides.
            out.kind = CellValue::Kind::Text;
            out.text = raw;
        } else {
            // A value that does not begin with a number leaves the cell without one instead of
            // reading as 0.
            if (neutralNumber(raw, out.number) == 0) return out;
            // Dates are stored as plain day numbers; only the cell's number format tells them
            // apart.
            out.kind = dateStyled(c) ? CellValue::Kind::Date : CellValue::Kind::Number;
        }
        return out;
    }

    // A referenced cell as a formula's operand.
    Calc operand(int column, long row, Evaluation& ev, bool inRange) {
        // inRange tells a cell summed over from one named in an expression; they differ for texts
        // and truth values.
        const CellValue v = valueAt(column, row, ev);
        switch (v.kind) {
        case CellValue::Kind::Empty: return Calc::of(0);
        case CellValue::Kind::Number:
        case CellValue::Kind::Date: return Calc::of(v.number);
        // A sum over cells passes over texts and truth values, as spreadsheets do.
        case CellValue::Kind::Boolean: return inRange ? Calc::of(0) : Calc::of(v.number);
        case CellValue::Kind::Text: return inRange ? Calc::of(0) : Calc::unknown();
        case CellValue::Kind::Error: return Calc::failed(v.text);
        case CellValue::Kind::Uncomputed: return Calc::unknown();
        }
        return Calc::unknown();
    }

    CellValue valueAt(int column, long row, Evaluation& ev) {
        const std::pair<long, int> key{row, column};
        // Each cell is computed once in a look-up. Without this a column where every cell is the
        // one above added to itself would double the work with each row.
        if (const auto it = ev.done.find(key); it != ev.done.end()) return it->second;
        // A circle ends here. Reading A1 "=B1" with B1 "=A1" opens B1, then A1, then meets B1
        // while it is open; that is uncomputed, and the answer passes back up to the first cell.
        if (ev.open.count(key)) return {CellValue::Kind::Uncomputed, {}, 0};
        ev.open.insert(key);
        // The row may be put back into the tree for this, but none may be taken out during an
        // evaluation, since the calls further up still hold their cells.
        CellValue v = valueOf(findCell(ev.sheet, columnLetters(column) + std::to_string(row)), ev);
        ev.open.erase(key);
        ev.done.emplace(key, v);
        return v;
    }

    // The sum of the cells of a range that the sheet holds, row by row.
    Calc rangeSum(int c1, long r1, int c2, long r2, Evaluation& ev) {
        // Walks only the cells that exist, so a range over a whole column costs no more than the
        // rows the sheet holds.
        Calc total = Calc::of(0);
        const pugi::xml_node sd = sheetData(sheetRoot(ev.sheet), false);
        if (!sd) return total;
        // Adds one row to the total and answers unknown to stop the walk; the 0 returned at the
        // end just means "go on".
        const auto addRow = [&](pugi::xml_node r, long row) {
            for (auto c : r.children("c")) {
                int col = 0;
                long at = 0;
                if (!splitCellRef(c.attribute("r").value(), col, at) || col < c1 || col > c2) continue;
                Calc part = operand(col, row, ev, true);
                if (part.state == Calc::State::Unknown) return part;
                // The first error stays as the total. The cells after it are still read, because
                // an unknown one makes the whole sum unknown.
                if (total.state == Calc::State::Number)
                    total = part.state == Calc::State::Number ? Calc::of(total.number + part.number) : part;
            }
            return Calc::of(0);
        };
        if (SheetInfo::RowIndex* index = rowIndexOf(sd)) {
            // Computing a cell may move other rows into the tree but adds none to the map, so the
            // iterator stays valid.
            for (auto it = index->rows.lower_bound(r1); it != index->rows.end() && it->first <= r2; ++it)
                if (addRow(intoTree(*index, it), it->first).state == Calc::State::Unknown) return Calc::unknown();
        } else {
            for (auto r : sd.children("row")) {
                const long n = r.attribute("r").as_llong();
                if (n >= r1 && n <= r2 && addRow(r, n).state == Calc::State::Unknown) return Calc::unknown();
            }
        }
        return total;
    }

    // A formula saved without its value: computed where the reader can.
    CellValue computed(pugi::xml_node c, pugi::xml_node f, Evaluation& ev) {
        const std::string text = f.text().get();
        // Where no value can be computed, the caller gets the formula's text with "=" in front in
        // its place.
        CellValue out{CellValue::Kind::Uncomputed, "=" + text, 0};
        // Shared and array formulas are written once for many cells.
        if (text.empty() || f.attribute("t")) return out;
        // The callbacks lead back to operand() and rangeSum() with the same evaluation, so
        // referenced formulas share its results, its open cells and its depth.
        FormulaCalc calc(
            text, [&](int column, long row) { return operand(column, row, ev, false); },
            [&](int c1, long r1, int c2, long r2) { return rangeSum(c1, r1, c2, r2, ev); }, ev.depth);
        const Calc v = calc.run();
        if (v.state == Calc::State::Unknown) return out;
        if (v.state == Calc::State::Error) return {CellValue::Kind::Error, v.error, 0};
        // The cell's own format decides between date and number: "=A1+30" is a date when the cell
        // with the formula is formatted as one.
        return {dateStyled(c) ? CellValue::Kind::Date : CellValue::Kind::Number, {}, v.number};
    }

    // A part name not yet in the package: prefix, number, suffix.
    std::string freePart(const std::string& prefix, const std::string& suffix) const {
        for (int n = 1;; ++n) {
            std::string name = prefix + std::to_string(n) + suffix;
            if (!pkg.has(name)) return name;
        }
    }
};

Workbook::Workbook() : d(std::make_unique<Impl>()) {}
// Defaulted here and not where the class is declared, as destroying or moving the held Impl needs
// its complete type.
Workbook::~Workbook() = default;
Workbook::Workbook(Workbook&&) noexcept = default;
Workbook& Workbook::operator=(Workbook&&) noexcept = default;

bool Workbook::load(const std::string& path) {
    Package pkg;
    if (!pkg.load(path)) {
        // A failed load leaves an empty workbook and no current sheet, not the one that was open
        // before.
        d = std::make_unique<Impl>();
        current_ = 0;
        error_ = pkg.error();
        return false;
    }
    return open(std::move(pkg), path);
}

bool Workbook::open(Package package, const std::string& path) {
    // Everything starts afresh, so no cached format, sheet tree or row index of an earlier
    // workbook can be used with the new styles.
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
    // Sheets, styles and shared strings are named by relationship id, so the table is read before
    // the sheet list.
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
        // The view counts all tabs, while the list here holds worksheets only. With a worksheet, a
        // chart sheet and a worksheet and activeTab 2, one sheet has been stored when the third
        // tab comes, so the active sheet is 2.
        if (tab++ == activeTab) d->active = static_cast<int>(d->sheets.size()) + 1;
        const auto it = targets.find(relId(s));
        // Left out are tabs that are not worksheets and those whose part is missing; the sheet
        // numbers used here run without them.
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
                    // Added even when empty, since leaving one out would shift the index of each
                    // text after it.
                    d->shared.push_back(text);
                }
        }
    }
    d->hasStyles = !d->stylesPart.empty() && parse(d->styles, d->pkg.part(d->stylesPart)) &&
                   d->styles.document_element();
    // Set last: a current sheet other than 0 is the sign that the workbook opened, and the methods
    // test it.
    current_ = 1;
    return true;
}

bool Workbook::save(const std::string& path) {
    error_.clear();
    if (!current_) {
        error_ = "no workbook";
        return false;
    }
    // The changed sheets are written from what holds them, not from a copy.
    for (int i = 1; i <= sheetCount(); ++i)
        if (d->sheets[static_cast<std::size_t>(i - 1)].doc) keepPrintLegible(i);
    // A deque, because the pieces are views into these strings: a growing vector would move them,
    // and the views would point to the old place.
    std::deque<std::string> outers;
    Package::Pieces pieces;
    // The flags stay set after saving, and the package keeps its old sheet text, so a second save
    // writes the changed sheets again from their trees.
    for (std::size_t i = 0; i < d->sheets.size(); ++i)
        if (d->sheets[i].doc && d->sheets[i].dirty)
            pieces[d->sheets[i].part] = d->sheetPieces(static_cast<int>(i) + 1, outers.emplace_back());
    if (d->hasStyles && d->stylesDirty) d->pkg.setPart(d->stylesPart, serialize(d->styles));
    // Formulas of the template see the written values when the file is opened.
    pugi::xml_document wb;
    if (parse(wb, d->pkg.part(d->workbookPart))) {
        pugi::xml_node root = wb.document_element();
        // The loop below ends with the last of the elements that have to stand before calcPr, so
        // that it is inserted in its place.
        pugi::xml_node calc = root.child("calcPr");
        if (!calc) {
            pugi::xml_node after;
            for (const char* n : {"sheets", "functionGroups", "externalReferences", "definedNames"})
                if (root.child(n)) after = root.child(n);
            calc = after ? root.insert_child_after("calcPr", after) : root.append_child("calcPr");
        }
        // Tells the spreadsheet program to compute all formulas on opening. setFormula() stores no
        // result, and stored results of other formulas may be out of date.
        pugi::xml_attribute a = calc.attribute("fullCalcOnLoad");
        (a ? a : calc.append_attribute("fullCalcOnLoad")).set_value("1");
        d->pkg.setPart(d->workbookPart, serialize(wb));
    }
    // The row texts and the strings in `outers` are read during this call; nothing may touch the
    // sheets before it returns.
    if (!d->pkg.save(path, pieces)) {
        error_ = d->pkg.error();
        return false;
    }
    return true;
}

int Workbook::activeSheet() const {
    // The stored number can lie past the end, for one when the active tab is a chart sheet behind
    // the last worksheet; then the first sheet is taken, or 0 when there is none.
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

bool Workbook::selectSheet(const std::string& name) {
    // Names are compared exactly, upper and lower case included.
    for (int i = 1; i <= sheetCount(); ++i)
        if (sheetName(i) == name) return selectSheet(i);
    return false;
}

bool Workbook::setCell(const std::string& column, long row, const std::string& value, const CellFormat& format) {
    const int col = columnNumber(column);
    if (!current_ || col == 0 || row < 1 || row > 1048576) return false;
    // Done before any node is taken. The row about to be written is kept, so filling it cell by
    // cell does not print and parse it each time.
    d->settle(current_, row);
    pugi::xml_node ws = d->sheetRoot(current_);
    pugi::xml_node sd = d->sheetData(ws, true);
    pugi::xml_node r = d->rowNode(sd, row, true);
    // The handles r and c stay valid to the end, as nothing after this takes rows out of the tree.
    pugi::xml_node c = Impl::cellNode(r, col, row, true);
    r.remove_attribute("spans");  // a hint of the template that may no longer hold
    const std::string text = xmlSafe(value);
    StyleChange ch;
    if (!format.numberFormat.empty()) ch.numberFormat = format.numberFormat;
    ch.bold = format.bold;
    ch.right = format.right;
    // Line breaks show only in a cell that wraps, so the wrap is switched on by the text itself.
    ch.wrap = text.find('\n') != std::string::npos;
    // Read before the content is replaced. For a new cell it yields the row's or column's style,
    // so a cell added to a prepared template looks like its surroundings.
    const int base = d->baseStyle(ws, r, c, col);
    const int style = d->styleFor(base, ch);
    while (c.first_child()) c.remove_child(c.first_child());
    // The old type goes with the old content; left in place, a number written over a shared string
    // would be read as an index.
    c.remove_attribute("t");
    if (style != 0 || c.attribute("s")) {
        pugi::xml_attribute s = c.attribute("s");
        (s ? s : c.append_attribute("s")).set_value(style);
    }
    // Text stays text in a cell formatted as text, whoever set the format.
    const bool asText = format.numberFormat.empty()
                            ? d->hasStyles && d->xfAt(style).attribute("numFmtId").as_int() == 49
                            : format.numberFormat == "@";
    if (!asText && isNumber(text)) {
        // The text is stored as given and not converted, so "12.50" keeps its last zero in the
        // file.
        c.append_child("v").text().set(text.c_str());
    } else {
        // Texts are written into the cell itself, which leaves the shared string table, and the
        // indexes other cells use, alone.
        c.append_attribute("t").set_value("inlineStr");
        pugi::xml_node t = c.append_child("is").append_child("t");
        // Without this, readers may drop blanks at the start and end of the text.
        t.append_attribute("xml:space").set_value("preserve");
        // An empty text is an empty element, as it reads back.
        if (!text.empty()) t.text().set(text.c_str());
    }
    d->sheets[static_cast<std::size_t>(current_ - 1)].dirty = true;
    return true;
}

std::string Workbook::cellText(const std::string& ref) const {
    // Settling changes only how rows are held, not what they contain, so the reading methods may
    // do it too.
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
            // The loop stays in the quoted part until the closing quote, so in "\"Day \"0" the D
            // and y are not taken for date letters.
            inQuote = c != '"';
            continue;
        }
        if (c == '"') {
            inQuote = true;
        } else if (c == '\\' || c == '_' || c == '*') {
            // Each of these takes the next character with it: an escaped one, the one whose width
            // is left free, the one that fills the cell.
            ++i;
        } else if (c == '[') {
            const auto close = code.find(']', i);
            if (close == std::string::npos) return false;
            const std::string inner = code.substr(i + 1, close - i - 1);
            // "[h]" or "[mm]" is elapsed time and makes a date format; "[Red]" also begins with a
            // bracket but holds other letters and is skipped, so its d does not count.
            if (!inner.empty() && std::string("hHmMsS").find(inner[0]) != std::string::npos &&
                inner.find_first_not_of("hHmMsS") == std::string::npos)
                return true;
            i = close;
        } else if (std::string("dDmMyYhHsS").find(c) != std::string::npos) {
            // One unquoted letter is enough. "E" is not among them, so "0.00E+00" stays a number
            // format, and so does "General".
            return true;
        }
    }
    return false;
}

CellValue Workbook::cellValue(const std::string& ref) const {
    if (!current_) return {};
    d->settle(current_, refRow(ref));
    // A plain cell costs no look-up list: only formulas fill one.
    Impl::Evaluation ev;
    ev.sheet = current_;
    // The starting cell goes straight to valueOf(); only the cells a formula refers to are entered
    // in the evaluation.
    return d->valueOf(d->findCell(current_, ref), ev);
}

bool Workbook::cellBold(const std::string& ref) const {
    d->settle(current_, refRow(ref));
    pugi::xml_node c = d->findCell(current_, ref);
    // A cell leads to its format by index, and the format leads to its font. A cell without a
    // style attribute reads as index 0, the default format.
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
    // The alignment is read from the cell's own format; a format without one answers false through
    // the null node.
    return d->xfAt(c.attribute("s").as_int()).child("alignment").attribute("wrapText").as_bool();
}

std::string Workbook::cellNumberFormat(const std::string& ref) const {
    d->settle(current_, refRow(ref));
    pugi::xml_node c = d->findCell(current_, ref);
    if (!c || !d->hasStyles) return {};
    // The result is empty when the id is neither defined in the styles nor in the built-in table.
    const int id = d->xfAt(c.attribute("s").as_int()).attribute("numFmtId").as_int();
    for (auto f : d->styles.document_element().child("numFmts").children("numFmt"))
        if (f.attribute("numFmtId").as_int() == id) return f.attribute("formatCode").value();
    return builtinCode(id);
}

long Workbook::lastRow() const {
    if (!current_) return 0;
    // Sheet 0 keeps no row, so rows left over from writing leave the tree before the walk.
    d->settle(0, 0);
    pugi::xml_node sd = d->sheetData(d->sheetRoot(current_), false);
    if (SheetInfo::RowIndex* index = sd ? d->rowIndexOf(sd) : nullptr) {
        // Searched from the end. Rows without cells, such as those that only have a height, are
        // passed over. The base of a reverse iterator points one element further, hence std::prev.
        for (auto it = index->rows.rbegin(); it != index->rows.rend(); ++it)
            if (Impl::intoTree(*index, std::prev(it.base())).child("c")) return it->first;
        return 0;
    }
    long last = 0;
    // Rows out of order have to be looked at one and all, as the highest number may stand
    // anywhere.
    for (auto r : sd.children("row"))
        if (r.child("c")) last = std::max<long>(last, r.attribute("r").as_llong());
    return last;
}

namespace {

// The characters a number takes as a format code shows it: its digits with
// the code's decimals and thousands separators, the code's literals; a date
// or time code, as long as the code.
std::size_t shownNumberWidth(const std::string& stored, const std::string& code) {
    // A code with date letters and no digit places; the code itself is about as long as what it
    // shows.
    if (code.find_first_of("yYdDhHsS") != std::string::npos && code.find_first_of("0#") == std::string::npos)
        return code.size();
    double v = 0;
    if (neutralNumber(stored, v) == 0 || code.empty() || code == "General" || code == "@") return stored.size();
    const auto point = code.find('.');
    int decimals = 0;
    if (point != std::string::npos)
        for (std::size_t i = point + 1; i < code.size() && (code[i] == '0' || code[i] == '#'); ++i) ++decimals;
    // A comma counts as grouping only before the decimal point; without a point the whole code is
    // searched.
    const bool grouping = code.find(',') != std::string::npos && code.find(',') < std::min(point, code.size());
    const std::string digits = fmt::format("{:.{}f}", std::fabs(v), decimals);
    const std::size_t whole = std::min(digits.find('.'), digits.size());
    // For 1234567.5 under "#,##0.00" the digits are "1234567.50", 10 characters; 7 whole digits
    // take (7 - 1) / 3 = 2 separators, so the width is 12.
    std::size_t width = digits.size() + (v < 0 ? 1 : 0) + (grouping && whole > 3 ? (whole - 1) / 3 : 0);
    // Quoted literals and the percent sign.
    bool quoted = false;
    for (char ch : code) {
        if (ch == '"')
            quoted = !quoted;
        else if (quoted || ch == '%')
            ++width;
    }
    // Never less than the stored text, so the estimate can only widen a column.
    return std::max(width, stored.size());
}

}  // namespace

void Workbook::autoFit(bool noRowFit) {
    if (!current_) return;
    pugi::xml_node ws = d->sheetRoot(current_);
    pugi::xml_node sd = d->sheetData(ws, false);
    if (!sd) return;
    // The rows are settled before the walk, which then brings them in one at a time. ws and sd
    // stay valid, as only rows are removed.
    d->settle(0, 0);
    std::map<int, std::size_t> widest;  // column -> characters
    // Notes the widest line per column, aligns each cell to the top, and sets the row's height
    // from the cell with the most lines.
    const auto fitRow = [&](pugi::xml_node r) {
        std::size_t lines = 1;
        for (auto c : r.children("c")) {
            int col = 0;
            long row = 0;
            if (!splitCellRef(c.attribute("r").value(), col, row)) continue;
            const std::string text = d->textOf(c);
            // A number shows as its format writes it (decimals, thousands
            // separators, literals), which may be wider than its stored text.
            if (const char* t = c.attribute("t").value(); (*t == '\0' || std::string_view(t) == "n") && !text.empty()) {
                const int id = d->hasStyles ? d->xfAt(c.attribute("s").as_int()).attribute("numFmtId").as_int() : 0;
                std::string code = builtinCode(id);
                if (d->hasStyles)
                    for (auto f : d->styles.document_element().child("numFmts").children("numFmt"))
                        if (f.attribute("numFmtId").as_int() == id) code = f.attribute("formatCode").value();
                // Only the first section of the code is measured; the sections after a semicolon
                // are for negative numbers, zeros and texts.
                widest[col] = std::max(widest[col], shownNumberWidth(text, code.substr(0, code.find(';'))));
            }
            // Each line is measured by itself, so a cell with breaks needs the width of its
            // longest line, not of the whole text.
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
        // The widths and alignments are done at this point; just the row heights are left as they
        // are.
        if (noRowFit) return;
        // The old height goes first, so a row that needs one line falls back to the default
        // height.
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
            // The row came from its text, so it must be marked before it leaves; otherwise the old
            // text would be kept and the fitted row lost.
            Impl::edited(*index, it);
            Impl::outOfTree(*index, it->first);
        }
    } else {
        for (auto r : sd.children("row")) fitRow(r);
    }
    // One column element per fitted column; ranges around it keep their own.
    pugi::xml_node cols = ws.child("cols");
    // The column list has to stand before the sheet data.
    if (!cols && !widest.empty()) cols = ws.insert_child_before("cols", sd);
    for (const auto& [col, chars] : widest) {
        // A column with nothing but empty texts keeps the width it has.
        if (chars == 0) continue;
        pugi::xml_node hit;
        for (auto c : cols.children("col"))
            if (c.attribute("min").as_int() <= col && col <= c.attribute("max").as_int()) hit = c;
        if (hit) {
            // An element for several columns is split around the fitted one: for 2 to 5 and column
            // 3 there remain 2 to 2, 3 to 3 and 4 to 5. The copies carry the old width and style
            // along.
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
            // Column elements stay in ascending order, so a new one goes before the first that
            // begins further right.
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
        // Room is added for wide letters and the cell's edges, with 255 as the largest width
        // allowed: 20 characters give 20 * 1.15 + 2 = 25.
        const double width = std::min(255.0, static_cast<double>(chars) * 1.15 + 2.0);
        for (const char* a : {"width", "customWidth", "bestFit"})
            if (!hit.attribute(a)) hit.append_attribute(a);
        hit.attribute("width").set_value(width);
        hit.attribute("customWidth").set_value(1);
        hit.attribute("bestFit").set_value(1);
    }
    d->sheets[static_cast<std::size_t>(current_ - 1)].dirty = true;
}

void Workbook::fitRowHeight(long row, double minimum) {
    if (!current_ || row < 1) return;
    d->settle(current_, row);
    pugi::xml_node sd = d->sheetData(d->sheetRoot(current_), true);
    // The row is made if it is missing, so a minimum height can also be given to an empty row.
    pugi::xml_node r = d->rowNode(sd, row, true);
    std::size_t lines = 1;
    for (auto c : r.children("c")) {
        const std::string text = d->textOf(c);
        // Only line breaks in the text are counted, not lines that come from wrapping at the
        // column's width.
        lines = std::max<std::size_t>(lines, 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
    }
    // The pinned font's line is 15 points high.
    const double height = std::max(15.0 * static_cast<double>(lines), minimum);
    r.remove_attribute("ht");
    r.remove_attribute("customHeight");
    // A single line with a minimum up to 15 gets no height at all and follows the sheet's default.
    if (lines > 1 || minimum > 15.0) {
        r.append_attribute("ht").set_value(height);
        r.append_attribute("customHeight").set_value(1);
    }
    d->touch(current_);
}

std::optional<double> Workbook::columnWidth(const std::string& column) const {
    const int col = columnNumber(column);
    if (!current_ || !col) return std::nullopt;
    // Empty when no element covers the column or the element has no width; the caller then has to
    // think of the sheet's default.
    for (auto c : d->sheetRoot(current_).child("cols").children("col"))
        if (c.attribute("min").as_int() <= col && col <= c.attribute("max").as_int() && c.attribute("width"))
            return c.attribute("width").as_double();
    return std::nullopt;
}

std::optional<double> Workbook::rowHeight(long row) const {
    if (!current_) return std::nullopt;
    d->settle(current_, row);
    pugi::xml_node sd = d->sheetData(d->sheetRoot(current_), false);
    // Only looked up, not made, so asking for a height does not add a row.
    pugi::xml_node r = sd ? d->rowNode(sd, row, false) : pugi::xml_node();
    if (!r || !r.attribute("ht")) return std::nullopt;
    return r.attribute("ht").as_double();
}

bool Workbook::replaceInHeaders(const std::string& placeholder, const std::string& value) {
    // An empty placeholder would be found at every position and the replacement would not end.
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
        // The search goes on behind the inserted text, so a value that contains the placeholder
        // itself is not replaced again.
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
    // The text is written with its codes as given; a literal "&" has to come doubled from the
    // caller, unlike in replaceInHeaders().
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
        // Other codes are copied as a pair. That keeps "&&L" apart from a section code: the
        // doubled "&" is taken together and the L is plain text. "&LLeft&CPage &P" gives left
        // "Left" and centre "Page &P".
        if (text[i] == '&' && i + 1 < text.size()) {
            const char code = text[i + 1];
            if (code == 'L' || code == 'C' || code == 'R') {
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

void Workbook::setHeaderParts(const HeaderParts& parts) {
    std::string text;
    if (!parts.left.empty()) text += "&L" + parts.left;
    if (!parts.centre.empty()) text += "&C" + parts.centre;
    if (!parts.right.empty()) text += "&R" + parts.right;
    // An unchanged header is not written, so the sheet is not marked as changed for it.
    if (text == header()) return;
    setHeader(text);
}

// ---- formulas, fills, merges ----------------------------------------------------------------------

bool Workbook::setFormula(const std::string& column, long row, const std::string& formula) {
    const int col = columnNumber(column);
    if (!current_ || col == 0 || row < 1 || row > 1048576) return false;
    d->settle(current_, row);
    pugi::xml_node ws = d->sheetRoot(current_);
    pugi::xml_node r = d->rowNode(d->sheetData(ws, true), row, true);
    pugi::xml_node c = Impl::cellNode(r, col, row, true);
    r.remove_attribute("spans");
    while (c.first_child()) c.remove_child(c.first_child());
    c.remove_attribute("t");
    // The file stores formulas without the leading "=", while callers may pass it; cellFormula()
    // puts it back.
    const std::string body = xmlSafe(!formula.empty() && formula[0] == '=' ? formula.substr(1) : formula);
    pugi::xml_node f = c.append_child("f");
    if (!body.empty()) f.text().set(body.c_str());
    d->touch(current_);
    return true;
}

std::string Workbook::cellFormula(const std::string& ref) const {
    d->settle(current_, refRow(ref));
    pugi::xml_node c = d->findCell(current_, ref);
    if (!c || !c.child("f")) return {};
    // A cell that only shares another cell's formula can have an empty element and then answers
    // "=" alone.
    return std::string("=") + c.child("f").text().get();
}

bool Workbook::cellIsNumber(const std::string& ref) const {
    d->settle(current_, refRow(ref));
    pugi::xml_node c = d->findCell(current_, ref);
    const std::string t = c.attribute("t").value();
    // A formula does not count, even with a number stored as its result. For a missing cell the
    // node itself makes the answer false.
    return c && !c.child("f") && c.child("v") && (t.empty() || t == "n");
}

bool Workbook::setFill(const std::string& ref, const std::string& argb) {
    int col = 0;
    long row = 0;
    if (!current_ || !d->hasStyles || !splitCellRef(ref, col, row)) return false;
    d->settle(current_, row);
    pugi::xml_node ws = d->sheetRoot(current_);
    pugi::xml_node r = d->rowNode(d->sheetData(ws, true), row, true);
    pugi::xml_node c = Impl::cellNode(r, col, row, true);
    r.remove_attribute("spans");
    StyleChange ch;
    // An empty colour removes the fill. The fill has to exist before restyle(), which only refers
    // to it by index.
    ch.fillId = argb.empty() ? 0 : d->solidFill(argb);
    d->restyle(ws, r, c, col, ch);
    d->touch(current_);
    return true;
}

std::string Workbook::cellFill(const std::string& ref) const {
    d->settle(current_, refRow(ref));
    pugi::xml_node c = d->findCell(current_, ref);
    if (!c || !d->hasStyles) return {};
    const int fillId = d->xfAt(c.attribute("s").as_int()).attribute("fillId").as_int();
    int i = 0;
    for (auto f : d->styles.document_element().child("fills").children("fill"))
        if (i++ == fillId) {
            pugi::xml_node pf = f.child("patternFill");
            // Patterns other than solid answer empty, and so does a solid fill whose colour is not
            // given as an rgb value.
            if (std::string(pf.attribute("patternType").value()) != "solid") return {};
            return pf.child("fgColor").attribute("rgb").value();
        }
    return {};
}

void Workbook::removeConditionalFormats(const std::string& ref) {
    int col = 0;
    long row = 0;
    if (!current_ || !splitCellRef(ref, col, row)) return;
    pugi::xml_node ws = d->sheetRoot(current_);
    auto cell = [](int c, long r) { return columnLetters(c) + std::to_string(r); };
    auto range = [&](int c1, long r1, int c2, long r2) {
        return c1 == c2 && r1 == r2 ? cell(c1, r1) : cell(c1, r1) + ":" + cell(c2, r2);
    };
    std::vector<pugi::xml_node> emptied;
    bool changed = false;
    for (auto cf : ws.children("conditionalFormatting")) {
        // One format may apply to several ranges separated by blanks. Each is handled alone, and
        // the list is put together again from what is left.
        std::istringstream in(cf.attribute("sqref").value());
        std::string part, kept;
        bool hit = false;
        while (in >> part) {
            const auto colon = part.find(':');
            int c1 = 0, c2 = 0;
            long r1 = 0, r2 = 0;
            // A single cell is treated as a range of one; the comma expression sets the end equal
            // to the start and counts as true.
            const bool ok = splitCellRef(part.substr(0, colon), c1, r1) &&
                            (colon == std::string::npos ? (c2 = c1, r2 = r1, true)
                                                        : splitCellRef(part.substr(colon + 1), c2, r2));
            std::vector<std::string> pieces;
            if (!ok || col < c1 || col > c2 || row < r1 || row > r2) {
                pieces.push_back(part);
            } else {
                // The range is cut into up to four pieces around the cell: "A1:C3" without B2
                // becomes "A1:C1 A2 C2 A3:C3". Pieces that would be empty are left out.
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
    // Removed after the walk, because taking a node out while its list is being walked would break
    // the loop.
    for (auto cf : emptied) ws.remove_child(cf);
    if (changed) d->touch(current_);
}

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
    // Only the upper left cell shows in a merged range, so it alone is made and centred. The other
    // cells are not touched.
    pugi::xml_node c = Impl::cellNode(r, c1, r1, true);
    r.remove_attribute("spans");
    StyleChange ch;
    ch.vcenter = true;
    d->restyle(ws, r, c, c1, ch);
    // Built from the parsed numbers, so a range typed in lower case is compared with the entries
    // in the usual form.
    const std::string ref = columnLetters(c1) + std::to_string(r1) + ":" + columnLetters(c2) + std::to_string(r2);
    pugi::xml_node merges = placedChild(ws, "mergeCells", kSheetOrder);
    for (auto m : merges.children("mergeCell"))
        if (ref == m.attribute("ref").value()) return true;
    merges.append_child("mergeCell").append_attribute("ref").set_value(ref.c_str());
    setCount(merges);
    d->touch(current_);
    return true;
}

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
    // Only the vertical alignment is added; content and the rest of the format stay.
    d->restyle(ws, r, c, col, ch);
    d->touch(current_);
    return true;
}

void Workbook::clearRange(long firstRow, const std::string& lastColumn, long lastRow) {
    const int last = columnNumber(lastColumn);
    if (!current_ || last == 0) return;
    d->settle(0, 0);
    pugi::xml_node ws = d->sheetRoot(current_);
    pugi::xml_node sd = d->sheetData(ws, false);
    // Works on columns 1 to lastColumn. The cells remain with number format, font and borders;
    // only content and fill are taken away.
    const auto clearRow = [&](pugi::xml_node r) {
        for (auto c : r.children("c")) {
            int col = 0;
            long row = 0;
            if (!splitCellRef(c.attribute("r").value(), col, row) || col > last) continue;
            while (c.first_child()) c.remove_child(c.first_child());
            c.remove_attribute("t");
            if (d->hasStyles && c.attribute("s")) {
                StyleChange ch;
                ch.fillId = 0;
                d->restyle(ws, r, c, col, ch);
            }
        }
    };
    if (SheetInfo::RowIndex* index = sd ? d->rowIndexOf(sd) : nullptr) {
        for (auto it = index->rows.lower_bound(firstRow); it != index->rows.end() && it->first <= lastRow; ++it) {
            pugi::xml_node r = Impl::intoTree(*index, it);
            if (!r) continue;
            clearRow(r);
            // Marked as edited before leaving the tree, so that the cleared row is printed and the
            // text held before is not used again.
            Impl::edited(*index, it);
            Impl::outOfTree(*index, it->first);
        }
    } else {
        for (auto r : sd.children("row")) {
            const long n = r.attribute("r").as_llong();
            if (n >= firstRow && n <= lastRow) clearRow(r);
        }
    }
    d->touch(current_);
}

// ---- pages ----------------------------------------------------------------------------------------

bool Workbook::addRowBreak(long beforeRow) {
    if (!current_ || beforeRow < 2 || beforeRow > 1048576) return false;
    pugi::xml_node ws = d->sheetRoot(current_);
    pugi::xml_node breaks = placedChild(ws, "rowBreaks", kSheetOrder);
    // A break is stored under the number of the row above it: a page that begins with row 10 has
    // the break 9. Row 1 therefore cannot have one.
    const long id = beforeRow - 1;
    pugi::xml_node before;
    for (auto b : breaks.children("brk")) {
        if (b.attribute("id").as_llong() == id) return true;
        // Remembers the first break further down, so the list stays in ascending order.
        if (!before && b.attribute("id").as_llong() > id) before = b;
    }
    pugi::xml_node b = before ? breaks.insert_child_before("brk", before) : breaks.append_child("brk");
    b.append_attribute("id").set_value(static_cast<long long>(id));
    b.append_attribute("max").set_value(16383);
    b.append_attribute("man").set_value(1);
    setCount(breaks);
    // The count just written is taken for the manual breaks too, so every break of the list is
    // declared as set by hand.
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

bool Workbook::setFirstPageNumber(int sheet, long number) {
    if (sheet < 1 || sheet > sheetCount()) return false;
    pugi::xml_node setup = placedChild(d->sheetRoot(sheet), "pageSetup", kSheetOrder);
    // The number alone has no effect; the second attribute tells the program to use it. Both are
    // added only when missing.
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
    // This flag switches the sheet from a fixed scale to fitting; the page counts set below have
    // no effect without it.
    if (!fit.attribute("fitToPage")) fit.append_attribute("fitToPage");
    fit.attribute("fitToPage").set_value(1);
    pugi::xml_node setup = placedChild(root, "pageSetup", kSheetOrder);
    for (const char* a : {"fitToWidth", "fitToHeight"})
        if (!setup.attribute(a)) setup.append_attribute(a);
    setup.attribute("fitToWidth").set_value(1);
    // 0 leaves the number of pages down open, so only the width is shrunk. keepPrintLegible() may
    // replace the fitting by a fixed scale on saving.
    setup.attribute("fitToHeight").set_value(0);
    d->touch(sheet);
    return true;
}

namespace {

// A list shrunk to its page's width stays readable down to this scale (the
// templates' 10 point face at 8 point); a wider list keeps that scale and
// runs on to further pages across.
constexpr int kLegibleScale = 80;

double attributeNumber(pugi::xml_node n, const char* name, double fallback) {
    double v = 0;
    const char* text = n.attribute(name).value();
    // The fallback stands in for a missing attribute, an empty one, and one that does not begin
    // with a number.
    return *text && neutralNumber(text, v) ? v : fallback;
}

// The width in points the columns of a sheet print at full size, as far as
// its column elements give widths (7 pixels a character and 5 of padding).
double printedWidthPt(pugi::xml_node ws) {
    double pt = 0;
    for (auto c : ws.child("cols").children("col")) {
        if (c.attribute("hidden").as_bool() || !c.attribute("width")) continue;
        // One element can stand for several columns, each counted with the same width.
        const int span = std::max(1, c.attribute("max").as_int() - c.attribute("min").as_int() + 1);
        // A width of 10 characters gives 10 * 7 + 5 = 75 pixels, and at 0.75 points a pixel 56.25
        // points. Pixels are cut to whole ones before they are turned into points.
        pt += span * (std::floor(attributeNumber(c, "width", 0) * 7 + 5) * 0.75);
    }
    return pt;
}

// The width in points a sheet's page leaves between its side margins.
double usableWidthPt(pugi::xml_node ws) {
    pugi::xml_node setup = ws.child("pageSetup");
    const int paper = setup.attribute("paperSize").as_int(9);
    // Sizes are known for the codes 1 and 8; any other is measured like 9, which is also the value
    // when no paper is set.
    double w = paper == 1 ? 612.0 : paper == 8 ? 841.9 : 595.3;
    double h = paper == 1 ? 792.0 : paper == 8 ? 1190.6 : 841.9;
    if (std::string_view(setup.attribute("orientation").value()) == "landscape") std::swap(w, h);
    pugi::xml_node m = ws.child("pageMargins");
    // Margins are given in inches of 72 points. Landscape on the default paper with both margins
    // at 0.7 leaves 841.9 - 100.8 = 741.1 points.
    return w - 72.0 * (attributeNumber(m, "left", 0.7) + attributeNumber(m, "right", 0.7));
}

}  // namespace

void Workbook::keepPrintLegible(int sheet) {
    if (sheet < 1 || sheet > sheetCount()) return;
    pugi::xml_node ws = d->sheetRoot(sheet);
    pugi::xml_node fit = ws.child("sheetPr").child("pageSetUpPr");
    pugi::xml_node setup = ws.child("pageSetup");
    // Acts only on sheets that are fitted to one page across; a missing page count means 1.
    if (!fit.attribute("fitToPage").as_bool() || setup.attribute("fitToWidth").as_int(1) != 1) return;
    const double total = printedWidthPt(ws);
    // Compares the scale that fitting would need with the limit. With 755.5 points usable, columns
    // up to about 944 points still fit at 80 percent and are left alone. A sheet without any
    // column width cannot be judged and is left as well.
    if (total <= 0 || usableWidthPt(ws) * 100 >= total * kLegibleScale) return;
    // Fitting has to be switched off together with its page counts, as the fixed scale is ignored
    // while it is on.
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
    return d->sheetRoot(sheet).child("pageSetup").attribute("paperSize").as_int(9);
}

namespace {

// A sheet name as a formula writes it: in apostrophes, its own doubled.
std::string quotedSheet(const std::string& name) {
    std::string out = "'";
    // "Q1's" becomes "'Q1''s'". The quotes are put around each name, as they are allowed even
    // where they are not needed.
    for (char c : name) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

// "A1:F20" as "$A$1:$F$20"; empty when a part is no cell.
std::string absoluteRange(const std::string& range) {
    std::string out;
    std::size_t start = 0;
    for (;;) {
        const auto colon = range.find(':', start);
        std::string cell = range.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        // Signs already there are removed first, so "$A$1:F20" and "A1:F20" give the same result.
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
    // The format counts sheets from 0 here, so sheet 1 is written as "0".
    const std::string local = std::to_string(sheet - 1);
    return d->editPart(d->workbookPart, [&](pugi::xml_node wb) {
        pugi::xml_node names = placedChild(wb, "definedNames", kWorkbookOrder);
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
    // For a sheet "Data" and "A1:F20" the text is "'Data'!$A$1:$F$20".
    return setSheetDefinedName(current_, "_xlnm.Print_Area", quotedSheet(sheetName(current_)) + "!" + area);
}

bool Workbook::setPrintTitleRows(int sheet, long first, long last) {
    if (sheet < 1 || sheet > sheetCount() || first < 1 || last < first || last > 1048576) return false;
    // Whole rows are written without columns: rows 1 to 2 of "Data" are "'Data'!$1:$2".
    return setSheetDefinedName(sheet, "_xlnm.Print_Titles",
                               quotedSheet(sheetName(sheet)) + "!$" + std::to_string(first) + ":$" +
                                   std::to_string(last));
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
        // The copies on both sides are made before the element is narrowed: they take over its
        // width and style, and each corrects only the border that touches the column. For 1 to 4
        // and column 1 there is no left part, and 2 to 4 remains on the right.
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

void setAttribute(pugi::xml_node n, const char* name, const char* value) {
    pugi::xml_attribute a = n.attribute(name);
    (a ? a : n.append_attribute(name)).set_value(value);
}

}  // namespace

bool Workbook::setColumnWidth(const std::string& column, double width) {
    const int col = columnNumber(column);
    if (!current_ || !col || width <= 0 || width > 255) return false;
    pugi::xml_node ws = d->sheetRoot(current_);
    pugi::xml_node c = singleColumn(ws, d->sheetData(ws, false), col);
    // Formatted by fmt, which writes a point as the decimal sign whatever the process locale is.
    setAttribute(c, "width", fmt::format("{:f}", width).c_str());
    setAttribute(c, "customWidth", "1");
    // The width is now a chosen one and no longer the result of fitting to the content.
    c.remove_attribute("bestFit");
    d->touch(current_);
    return true;
}

bool Workbook::hideColumn(const std::string& column) {
    const int col = columnNumber(column);
    if (!current_ || !col) return false;
    pugi::xml_node ws = d->sheetRoot(current_);
    // The column gets an element of its own first, so neighbours that shared its range stay
    // visible.
    pugi::xml_node c = singleColumn(ws, d->sheetData(ws, false), col);
    if (!c.attribute("width")) c.append_attribute("width").set_value(0);
    setAttribute(c, "hidden", "1");
    d->touch(current_);
    return true;
}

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
    setAttribute(placedChild(d->sheetRoot(sheet), "pageSetup", kSheetOrder), "orientation", "landscape");
    d->touch(sheet);
    return true;
}

bool Workbook::hideSheet(int sheet) {
    if (sheet < 1 || sheet > sheetCount()) return false;
    // Looks for the first other sheet that is visible; it also becomes the active one if the sheet
    // being hidden was active.
    int shown = 0;
    for (int i = 1; i <= sheetCount() && !shown; ++i)
        if (i != sheet && !sheetHidden(i)) shown = i;
    if (!shown) return false;  // a workbook keeps one visible sheet
    const std::string name = sheetName(sheet);
    const bool ok = d->editPart(d->workbookPart, [&](pugi::xml_node wb) {
        for (auto s : wb.child("sheets").children("sheet"))
            if (name == s.attribute("name").value()) setAttribute(s, "state", "hidden");
        // The workbook must not open on a hidden sheet, so the view is moved along with it.
        if (d->active == sheet) {
            pugi::xml_node view = wb.child("bookViews").child("workbookView");
            if (view) setAttribute(view, "activeTab", std::to_string(shown - 1).c_str());
        }
        return true;
    });
    if (!ok) return false;
    // A selected tab that is hidden would still belong to the selection, so its mark is taken off.
    for (auto v : d->sheetRoot(sheet).child("sheetViews").children("sheetView")) v.remove_attribute("tabSelected");
    d->touch(sheet);
    // Changed only after the workbook part was written, so both agree when the edit fails.
    if (d->active == sheet) d->active = shown;
    return true;
}

bool Workbook::sheetHidden(int sheet) const {
    if (sheet < 1 || sheet > sheetCount()) return false;
    const std::string name = sheetName(sheet);
    // The state is read from the workbook part at each call and not kept, so it matches what
    // hideSheet() wrote. Only the state "hidden" counts.
    pugi::xml_document wb;
    if (!parse(wb, d->pkg.part(d->workbookPart))) return false;
    for (auto s : wb.document_element().child("sheets").children("sheet"))
        if (name == s.attribute("name").value()) return std::string(s.attribute("state").value()) == "hidden";
    return false;
}

// ---- sheets ---------------------------------------------------------------------------------------

std::string fitSheetName(const std::string& wanted, const std::vector<std::string>& taken) {
    // Spreadsheet programs treat sheet names that differ only in case as the same, so names are
    // compared in lower case; only ASCII letters are folded.
    auto folded = [](std::string s) {
        for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    auto used = [&](const std::string& name) {
        for (const auto& t : taken)
            if (folded(t) == folded(name)) return true;
        return false;
    };
    // Cut to n characters without splitting one.
    auto cut = [](const std::string& s, std::size_t n) {
        std::size_t chars = 0, i = 0;
        for (; i < s.size(); ++i) {
            // A new character begins at each byte that is not a continuation byte. The cut is made
            // there, so the result remains valid UTF-8.
            if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
                if (chars == n) break;
                ++chars;
            }
        }
        return s.substr(0, i);
    };
    std::string name = xmlSafe(wanted);
    for (auto& c : name)
        if (std::string(":\\/?*[]").find(c) != std::string::npos) c = '_';
    if (name.empty()) name = "_";
    // 31 characters is the longest sheet name the format allows.
    name = cut(name, 31);
    if (!used(name)) return name;
    for (int n = 2;; ++n) {
        const std::string tail = " (" + std::to_string(n) + ")";
        // The name gives way to the number: a taken name of 31 characters is cut to 27, and " (2)"
        // brings it back to 31. From 10 on the tail is one character longer and the cut one
        // shorter.
        std::string candidate = cut(name, 31 - tail.size()) + tail;
        if (!used(candidate)) return candidate;
    }
}

int Workbook::copySheet(int index, const std::string& name) {
    if (index < 1 || index > sheetCount()) return 0;
    std::vector<std::string> taken;
    for (int i = 1; i <= sheetCount(); ++i) taken.push_back(sheetName(i));
    const std::string newName = fitSheetName(name, taken);
    const std::string part = d->freePart("xl/worksheets/sheet", ".xml");
    // The copy: cells, merges and print settings; its pictures and the
    // links to the source's other parts stay with the source.
    pugi::xml_document copy;
    {
        // The text is taken from the sheet as it stands now, with edits not yet saved; the package
        // may still hold the older part.
        const std::string whole = d->sheetText(index);
        pugi::xml_document source;
        // Parsed with line ends as printed, so a carriage return inside a cell text reaches the
        // copy.
        if (!source.load_buffer(whole.data(), whole.size(), kRowParse | pugi::parse_declaration, pugi::encoding_utf8))
            return 0;
        copy.append_copy(source.document_element());
    }
    pugi::xml_node ws = copy.document_element();
    // These elements point to other parts by relationship ids of the source. The copy has no
    // relationships, so the ids would lead nowhere.
    for (const char* n : {"drawing", "legacyDrawing", "legacyDrawingHF", "picture", "oleObjects", "controls",
                          "tableParts", "hyperlinks"})
        ws.remove_child(n);
    ws.child("pageSetup").remove_attribute("r:id");
    // Two selected tabs would be opened as a group, where typing in one changes both.
    for (auto v : ws.child("sheetViews").children("sheetView")) v.remove_attribute("tabSelected");
    d->pkg.setPart(part, serialize(copy));
    d->addContentType(part, "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml");
    const std::string folder = partFolder(d->workbookPart);
    // Relative to the workbook's folder where possible: "xl/worksheets/sheet2.xml" seen from "xl/"
    // is "worksheets/sheet2.xml". Otherwise it is given from the package root.
    const std::string target = part.compare(0, folder.size(), folder) == 0 ? part.substr(folder.size()) : "/" + part;
    const std::string rid = d->addRelationship(
        d->workbookPart, "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet", target);
    const std::string oldName = sheetName(index);
    const bool ok = d->editPart(d->workbookPart, [&](pugi::xml_node wb) {
        pugi::xml_node sheets = wb.child("sheets");
        // The sheet id must be unique in the workbook and is not the tab's place; one above the
        // highest is free.
        unsigned maxId = 0;
        for (auto s : sheets.children("sheet")) maxId = std::max(maxId, s.attribute("sheetId").as_uint());
        pugi::xml_node s = sheets.append_child("sheet");
        s.append_attribute("name").set_value(newName.c_str());
        s.append_attribute("sheetId").set_value(maxId + 1);
        s.append_attribute("r:id").set_value(rid.c_str());
        // The source's own names, now naming the copy.
        pugi::xml_node names = wb.child("definedNames");
        // The copy is not in the list yet, so the count is its number from 0: with two sheets
        // there, it gets "2".
        const std::string from = std::to_string(index - 1), to = std::to_string(sheetCount());
        // Collected before copying, because the copies are appended to the list being walked.
        std::vector<pugi::xml_node> own;
        for (auto n : names.children("definedName"))
            if (from == n.attribute("localSheetId").value()) own.push_back(n);
        for (auto n : own) {
            pugi::xml_node c = names.append_copy(n);
            c.attribute("localSheetId").set_value(to.c_str());
            std::string text = c.text().get();
            // A name may refer to the sheet with or without apostrophes, so both forms are
            // replaced.
            for (const std::string& old : {quotedSheet(oldName) + "!", oldName + "!"})
                for (auto at = text.find(old); at != std::string::npos; at = text.find(old, at + 1))
                    text.replace(at, old.size(), quotedSheet(newName) + "!");
            c.text().set(text.c_str());
        }
        return true;
    });
    if (!ok) return 0;
    // Neither tree nor dirty mark is set: the part is already in the package and is parsed from
    // there on first use.
    SheetInfo info;
    info.name = newName;
    info.part = part;
    d->sheets.push_back(std::move(info));
    return sheetCount();
}

std::string Workbook::renameSheet(int index, const std::string& name) {
    if (index < 1 || index > sheetCount()) return {};
    std::vector<std::string> taken;
    for (int i = 1; i <= sheetCount(); ++i)
        if (i != index) taken.push_back(sheetName(i));
    std::string newName = fitSheetName(name, taken);
    const std::string oldName = sheetName(index);
    d->editPart(d->workbookPart, [&](pugi::xml_node wb) {
        for (auto s : wb.child("sheets").children("sheet"))
            if (oldName == s.attribute("name").value()) s.attribute("name").set_value(newName.c_str());
        // Defined names such as print areas spell out the sheet name and would otherwise go on
        // pointing to the old one.
        for (auto n : wb.child("definedNames").children("definedName")) {
            std::string text = n.text().get();
            for (const std::string& old : {quotedSheet(oldName) + "!", oldName + "!"})
                for (auto at = text.find(old); at != std::string::npos; at = text.find(old, at + 1))
                    text.replace(at, old.size(), quotedSheet(newName) + "!");
            n.text().set(text.c_str());
        }
        return true;
    });
    d->sheets[static_cast<std::size_t>(index - 1)].name = newName;
    // The name as it was fitted, which can differ from the one asked for; callers should go on
    // with this one.
    return newName;
}

// ---- pictures -------------------------------------------------------------------------------------

bool Workbook::insertPicture(const std::string& ref, const std::string& png, double widthPt, double heightPt,
                             double offsetXPt, double offsetYPt) {
    int col = 0;
    long row = 0;
    if (!current_ || png.empty() || !splitCellRef(ref, col, row)) return false;
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const std::string sheetPart = d->sheets[static_cast<std::size_t>(current_ - 1)].part;
    pugi::xml_node ws = d->sheetRoot(current_);
    // The sheet's drawing, made with the first picture.
    std::string drawingPart;
    // The sheet names its drawing only by id; the part is found through the sheet's relationships.
    // When that leads nowhere, drawingPart stays empty and a new drawing is made.
    if (pugi::xml_node dr = ws.child("drawing")) {
        pugi::xml_document rels;
        if (parse(rels, d->pkg.part(relsOf(sheetPart))))
            for (auto r : rels.document_element().children("Relationship"))
                if (relId(dr) == r.attribute("Id").value())
                    drawingPart = resolveTarget(partFolder(sheetPart), r.attribute("Target").value());
    }
    const std::string xdr = "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing";
    const std::string a = "http://schemas.openxmlformats.org/drawingml/2006/main";
    if (drawingPart.empty() || !d->pkg.has(drawingPart)) {
        drawingPart = d->freePart("xl/drawings/drawing", ".xml");
        d->pkg.setPart(drawingPart,
                       "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<xdr:wsDr xmlns:xdr=\"" + xdr +
                           "\" xmlns:a=\"" + a + "\" xmlns:r=\"" + rel + "\"/>");
        d->addContentType(drawingPart, "application/vnd.openxmlformats-officedocument.drawing+xml");
        const std::string rid = d->addRelationship(sheetPart, rel + "/drawing", "/" + drawingPart);
        // An element whose drawing was not found is taken out first, since a sheet can have only
        // one.
        ws.remove_child("drawing");
        pugi::xml_node dr = placedChild(ws, "drawing", kSheetOrder);
        // The "r:" prefix of the id needs its namespace declared on the sheet, which one without
        // links may lack.
        if (!ws.attribute("xmlns:r")) ws.append_attribute("xmlns:r").set_value(rel.c_str());
        dr.append_attribute("r:id").set_value(rid.c_str());
    }
    // Every picture is stored as a part of its own, even if the same image is inserted twice.
    const std::string media = d->freePart("xl/media/image", ".png");
    d->pkg.setPart(media, png);
    d->addContentType(".png", "image/png");
    // The id belongs to the relationships of the drawing, not of the sheet, because the drawing is
    // what refers to the image.
    const std::string imageId = d->addRelationship(drawingPart, rel + "/image", "/" + media);
    constexpr double kEmuPerPt = 12700.0;
    // Drawings measure in units of 12700 to the point, as whole numbers: 10 points are "127000".
    auto emu = [](double pt) { return std::to_string(std::llround(pt * kEmuPerPt)); };
    const bool ok = d->editPart(drawingPart, [&](pugi::xml_node root) {
        // Gives each picture the next number within the drawing: the first gets 2, the second 3.
        int shapes = 1;
        for (auto n : root.children()) {
            (void)n;
            ++shapes;
        }
        const std::string id = std::to_string(shapes + 1);
        // The anchor is tied to one cell and carries its own size, so the picture moves with the
        // cell but is not stretched with it. Column and row count from 0 here, hence the
        // subtractions.
        const std::string xml = "<xdr:oneCellAnchor xmlns:xdr=\"" + xdr + "\" xmlns:a=\"" + a + "\" xmlns:r=\"" + rel +
                                "\">"
                                "<xdr:from><xdr:col>" +
                                std::to_string(col - 1) + "</xdr:col><xdr:colOff>" + emu(offsetXPt) +
                                "</xdr:colOff><xdr:row>" + std::to_string(row - 1) + "</xdr:row><xdr:rowOff>" +
                                emu(offsetYPt) + "</xdr:rowOff></xdr:from><xdr:ext cx=\"" + emu(widthPt) + "\" cy=\"" +
                                emu(heightPt) +
                                "\"/>"
                                "<xdr:pic><xdr:nvPicPr><xdr:cNvPr id=\"" +
                                id + "\" name=\"Picture " + id +
                                "\"/>"
                                "<xdr:cNvPicPr><a:picLocks noChangeAspect=\"1\"/></xdr:cNvPicPr></xdr:nvPicPr>"
                                "<xdr:blipFill><a:blip r:embed=\"" +
                                imageId +
                                "\"/><a:stretch><a:fillRect/></a:stretch></xdr:blipFill>"
                                "<xdr:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"" +
                                emu(widthPt) + "\" cy=\"" + emu(heightPt) +
                                "\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></xdr:spPr></xdr:pic>"
                                "<xdr:clientData/></xdr:oneCellAnchor>";
        pugi::xml_document anchor;
        if (!anchor.load_string(xml.c_str())) return false;
        pugi::xml_node n = root.append_copy(anchor.document_element());
        // The drawing made above declares these on its root, so the anchor does not need to repeat
        // them.
        for (const char* ns : {"xmlns:xdr", "xmlns:a", "xmlns:r"}) n.remove_attribute(ns);
        return true;
    });
    d->touch(current_);
    return ok;
}

Package emptyWorkbook(const std::string& sheetName) {
    const std::string ns = "http://schemas.openxmlformats.org/";
    const std::string rel = ns + "officeDocument/2006/relationships";
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    Package p;
    // Stored first and therefore the first entry of the file, followed by the package
    // relationships that lead to the workbook.
    p.setPart(
        "[Content_Types].xml",
        xml + "<Types xmlns=\"" + ns +
            "package/2006/content-types\">"
            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
            "<Override PartName=\"/xl/workbook.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
            "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
            "<Override PartName=\"/xl/styles.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
            "</Types>");
    p.setPart("_rels/.rels", xml + "<Relationships xmlns=\"" + ns +
                                 "package/2006/relationships\">"
                                 "<Relationship Id=\"rId1\" Type=\"" +
                                 rel +
                                 "/officeDocument\" "
                                 "Target=\"xl/workbook.xml\"/></Relationships>");
    // Built as a tree rather than as text, because the sheet name comes from outside and may hold
    // characters that have to be escaped.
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
    p.setPart("xl/_rels/workbook.xml.rels", xml + "<Relationships xmlns=\"" + ns +
                                                "package/2006/relationships\">"
                                                "<Relationship Id=\"rId1\" Type=\"" +
                                                rel +
                                                "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                                                "<Relationship Id=\"rId2\" Type=\"" +
                                                rel +
                                                "/styles\" Target=\"styles.xml\"/>"
                                                "</Relationships>");
    // Holds what the styling code counts on: the two reserved fills at 0 and 1, so the first
    // colour gets 2, and a cell format 0 as the base for new ones.
    p.setPart(
        "xl/styles.xml",
        xml + "<styleSheet xmlns=\"" + ns +
            "spreadsheetml/2006/main\">"
            "<fonts count=\"2\"><font><sz val=\"10\"/><name val=\"Arial\"/></font>"
            "<font><b/><sz val=\"10\"/><name val=\"Arial\"/></font></fonts>"
            "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
            "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
            "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
            "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
            "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
            "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
            "</styleSheet>");
    // An empty sheetData is already in place, so rows, columns and page settings find their order
    // around it.
    p.setPart("xl/worksheets/sheet1.xml",
              xml + "<worksheet xmlns=\"" + ns + "spreadsheetml/2006/main\" xmlns:r=\"" + rel +
                  "\">"
                  "<sheetData/>"
                  "<pageMargins left=\"0.6\" right=\"0.6\" top=\"0.9\" bottom=\"0.8\" header=\"0.4\" footer=\"0.4\"/>"
                  "<pageSetup paperSize=\"9\" orientation=\"landscape\"/>"
                  "</worksheet>");
    return p;
}

}  // namespace tamo::office
