// The workbook's package: its parts read from and written to the zip file,
// the parts of an empty workbook, cell references.
#include "platform/office/xlsxparts.h"

#include "platform/fs/fault.h"
#include "platform/zip/libzip.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

namespace tamo::office {

// Drops the control bytes that XML 1.0 cannot hold even in escaped form and keeps tab, line feed
// and carriage return. Bytes from 0x80 up pass through, so UTF-8 sequences stay whole. Markup
// characters such as & and < are not escaped here.
std::string xmlSafe(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text)
        if (c >= 0x20 || c == '\t' || c == '\n' || c == '\r') out += static_cast<char>(c);
    return out;
}

// ---- package ------------------------------------------------------------------------------------

bool Package::load(const std::string& path) {
    // The old content goes first, so a false return leaves at most the parts read before the
    // failure, not the previous package. Use the parts only after a true return.
    parts_.clear();
    order_.clear();
    error_.clear();
    if (!zip::loadLibZip()) {
        error_ = path + ": " + zip::libZipError();
        return false;
    }
    int err = 0;
    zip_t* z = zip::lz().zip_open(path.c_str(), ZIP_RDONLY, &err);
    if (!z) {
        zip_error_t ze;
        zip::lz().zip_error_init_with_code(&ze, err);
        // zip_error_fini frees the text that zip_error_strerror returns, so the message is copied
        // into error_ before it.
        error_ = path + ": " + zip::lz().zip_error_strerror(&ze);
        zip::lz().zip_error_fini(&ze);
        return false;
    }
    std::uint64_t total = 0;
    const zip_int64_t n = zip::lz().zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip::lz().zip_stat_init(&st);
        if (zip::lz().zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !st.name) continue;
        const std::string name = st.name;
        // A name ending in a slash is a folder entry and carries no content, so it does not become
        // a part.
        if (name.empty() || name.back() == '/') continue;
        total += st.size;
        if (total > kMaxUnpacked) {
            error_ = path + ": too large";
            zip::lz().zip_close(z);
            return false;
        }
        std::string data(static_cast<std::size_t>(st.size), '\0');
        zip_file_t* f = zip::lz().zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
        if (!f) {
            error_ = path + ": " + name + ": " + zip::lz().zip_strerror(z);
            zip::lz().zip_close(z);
            return false;
        }
        // An empty entry skips the read and counts as 0 bytes. Otherwise a short read gives a
        // smaller count and a read error gives -1, so the one comparison below catches both.
        const zip_int64_t got = data.empty() ? 0 : zip::lz().zip_fread(f, data.data(), data.size());
        zip::lz().zip_fclose(f);
        if (got != static_cast<zip_int64_t>(data.size())) {
            error_ = path + ": " + name + ": damaged";
            zip::lz().zip_close(z);
            return false;
        }
        // If the archive holds a name twice, the later content replaces the earlier and the name
        // keeps its first place. Names in order_ stay unique this way, which removePart and save
        // count on.
        if (!parts_.count(name)) order_.push_back(name);
        parts_[name] = std::move(data);
    }
    // Nothing was changed, so the handle is dropped without any attempt to write.
    zip::lz().zip_discard(z);
    return true;
}

namespace {

// A part handed to the zip writer in pieces: read as one run of bytes, its
// size and time told as a buffer's would be, so that the file is the same.
struct PieceSource {
    const std::vector<std::string_view>* pieces = nullptr;
    zip_uint64_t size = 0, pos = 0;
    std::size_t piece = 0, inPiece = 0;  // where pos lies
    std::time_t mtime = 0;
    zip_error_t error{};

    // Finds the piece and the offset inside it for pos by taking whole pieces off the front. With
    // pieces of 3, 0 and 5 bytes, pos 3 passes the first two and gives piece 2, offset 0; pos 8
    // gives piece 3, which is the end. Must run after each direct change of pos, since read goes
    // by piece and inPiece alone.
    void place() {
        piece = 0;
        inPiece = static_cast<std::size_t>(pos);
        while (piece < pieces->size() && inPiece >= (*pieces)[piece].size()) inPiece -= (*pieces)[piece++].size();
    }
    // Copies across piece borders until len is filled or the pieces run out, so a short count
    // means the end was reached and 0 means nothing is left. An empty piece copies nothing and is
    // stepped over.
    zip_int64_t read(char* out, zip_uint64_t len) {
        zip_uint64_t done = 0;
        while (done < len && piece < pieces->size()) {
            const std::string_view p = (*pieces)[piece];
            const std::size_t n = std::min<std::size_t>(p.size() - inPiece, static_cast<std::size_t>(len - done));
            std::memcpy(out + done, p.data() + inPiece, n);
            done += n;
            inPiece += n;
            if (inPiece == p.size()) {
                ++piece;
                inPiece = 0;
            }
        }
        pos += done;
        return static_cast<zip_int64_t>(done);
    }
};

// Answers libzip's requests for one PieceSource. Failures return -1 with the reason left in
// s.error, which libzip then collects through ZIP_SOURCE_ERROR.
zip_int64_t pieceCallback(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto& s = *static_cast<PieceSource*>(state);
    switch (cmd) {
    case ZIP_SOURCE_OPEN:
        s.pos = 0;
        s.place();
        return 0;
    case ZIP_SOURCE_READ: return s.read(static_cast<char*>(data), len);
    // Nothing is released here: the PieceSource belongs to the vector in save and the bytes belong
    // to the caller.
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE: return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = zip::sourceArgs<zip_stat_t>(data, len, &s.error);
        if (!st) return -1;
        zip::lz().zip_stat_init(st);
        st->mtime = s.mtime;
        st->size = s.size;
        st->comp_size = s.size;
        // Describes the bytes this source delivers, which are plain, hence equal size and
        // compressed size. It does not choose how the entry is packed in the archive.
        st->comp_method = ZIP_CM_STORE;
        st->encryption_method = ZIP_EM_NONE;
        st->valid = ZIP_STAT_MTIME | ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD |
                    ZIP_STAT_ENCRYPTION_METHOD;
        return sizeof(*st);
    }
    case ZIP_SOURCE_GET_FILE_ATTRIBUTES: {
        auto* a = zip::sourceArgs<zip_file_attributes_t>(data, len, &s.error);
        if (!a) return -1;
        zip::lz().zip_file_attributes_init(a);
        return sizeof(*a);
    }
    case ZIP_SOURCE_ERROR: return zip::lz().zip_error_to_data(&s.error, data, len);
    case ZIP_SOURCE_SEEK: {
        // Works out the target from start, current position or end, and refuses one outside 0 to
        // size, so pos stays in range for place.
        const zip_int64_t at = zip::lz().zip_source_seek_compute_offset(s.pos, s.size, data, len, &s.error);
        if (at < 0) return -1;
        s.pos = static_cast<zip_uint64_t>(at);
        s.place();
        return 0;
    }
    case ZIP_SOURCE_TELL: return static_cast<zip_int64_t>(s.pos);
    // libzip asks this to learn what the source can do. A command handled above must also be
    // listed here, and -1 ends the list.
    case ZIP_SOURCE_SUPPORTS:
        return zip::lz().zip_source_make_command_bitmap(
            ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
            ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS, ZIP_SOURCE_GET_FILE_ATTRIBUTES, -1);
    default: zip::lz().zip_error_set(&s.error, ZIP_ER_OPNOTSUPP, 0); return -1;
    }
}

}  // namespace

bool Package::save(const std::string& path) const { return save(path, {}); }

// Writes the whole archive under a temporary name and renames it over path at the end. Parts go
// out in order_; where pieces has the part's name, its bytes are used instead of the stored ones.
// A name in pieces that is not a part is not written, so the part has to be set beforehand.
bool Package::save(const std::string& path, const Pieces& pieces) const {
    error_.clear();
    // Next to the target, so the rename stays within one folder. A leftover from an interrupted
    // save is removed first.
    const std::string temp = path + ".part~";
    std::error_code ec;
    sfs::remove(temp, ec);
    if (!zip::loadLibZip()) {
        error_ = temp + ": " + zip::libZipError();
        return false;
    }
    // A failed write is noted under the document's own name, for the box
    // that reports it.
    const auto writeFailed = [&](int error) {
        error_ = path + ": " + std::strerror(error);
        fs::noteWriteFailure(path, error);
        sfs::remove(temp, ec);
        return false;
    };
    if (fs::injectedFault(path)) return writeFailed(errno);
    int err = 0;
    zip_t* z = zip::lz().zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) {
        error_ = temp + ": cannot be created";
        return false;
    }
    bool ok = true;
    // Read while the archive is closed, so they live until then.
    std::vector<PieceSource> sources(pieces.size());
    // Frees the error state on every return path. Being declared after sources, it is destroyed
    // before them.
    struct Finish {
        std::vector<PieceSource>& sources;
        ~Finish() {
            for (PieceSource& ps : sources) zip::lz().zip_error_fini(&ps.error);
        }
    } finish{sources};
    std::size_t used = 0;
    for (const auto& name : order_) {
        zip_source_t* src = nullptr;
        if (const auto given = pieces.find(name); given != pieces.end()) {
            PieceSource& ps = sources[used++];
            ps.pieces = &given->second;
            // The total must be known before the source is used, since both the stat and the seek
            // answers depend on it.
            for (const std::string_view p : given->second) ps.size += p.size();
            ps.mtime = std::time(nullptr);
            zip::lz().zip_error_init(&ps.error);
            src = zip::lz().zip_source_function(z, pieceCallback, &ps);
        } else {
            const std::string& data = parts_.at(name);
            // The last argument 0 leaves ownership of the buffer with parts_, so libzip reads the
            // string in place and it must stay unchanged until the archive is closed.
            src = zip::lz().zip_source_buffer(z, data.data(), data.size(), 0);
        }
        // Once zip_file_add succeeds the archive owns the source. Only when it fails is the source
        // still ours to free.
        if (!src || zip::lz().zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            if (src) zip::lz().zip_source_free(src);
            error_ = temp + ": " + zip::lz().zip_strerror(z);
            ok = false;
            break;
        }
    }
    if (!ok) {
        zip::lz().zip_discard(z);
        sfs::remove(temp, ec);
        return false;
    }
    if (fs::injectedFault(path)) {
        // Kept before zip_discard, which may change errno.
        const int error = errno;
        zip::lz().zip_discard(z);
        return writeFailed(error);
    }
    // Cleared so that a value left by an earlier call is not taken for the reason of a failed
    // close.
    errno = 0;
    // The parts are read, packed and written during this call. When it fails the handle stays
    // open, so the message is fetched first and the handle then discarded.
    if (zip::lz().zip_close(z) != 0) {
        const int error = errno;
        error_ = temp + ": " + zip::lz().zip_strerror(z);
        zip::lz().zip_discard(z);
        sfs::remove(temp, ec);
        // The disk's own reason where it gave one.
        if (fs::diskFullError(error) || error == EIO) fs::noteWriteFailure(path, error);
        return false;
    }
    // On the disk before it takes the name: a cut after the rename finds
    // the whole new file, a cut before it the previous one.
    const int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && !fs::injectedFault(fd) && ::fsync(fd) == 0;
    // Taken before close, which could overwrite it. It holds the reason of whichever step failed,
    // opening or syncing.
    const int syncError = errno;
    if (fd >= 0) ::close(fd);
    if (!synced) return writeFailed(syncError);
    if (fs::injectedFault(path)) return writeFailed(errno);
    sfs::rename(temp, path, ec);
    if (ec) {
        error_ = path + ": " + ec.message();
        sfs::remove(temp, ec);
        return false;
    }
    // The rename is an entry in the folder, so the folder is synced too. A bare file name has no
    // parent path and means the current folder. The new file is already in place, so the outcome
    // here does not change the result.
    const sfs::path folder = sfs::path(path).parent_path();
    if (const int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

// The early return matters: find below must hit, since erasing end() is undefined. It does as long
// as parts_ and order_ hold the same names.
void Package::removePart(const std::string& name) {
    if (parts_.erase(name) == 0) return;
    order_.erase(std::find(order_.begin(), order_.end(), name));
}

// Null when there is no such part. The pointer leads into the package's own storage and must not
// be used after the part is removed or the package is loaded again.
const std::string* Package::part(const std::string& name) const {
    const auto it = parts_.find(name);
    return it == parts_.end() ? nullptr : &it->second;
}

// Replacing a part keeps its place in the written file; a new one goes to the end.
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

// The reverse of columnNumber, empty for a number out of range. Taking 1 off first makes up for
// the missing zero digit: 28 gives B and leaves 1, which gives A, so AB; 26 gives Z and leaves 0.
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

// Splits a plain reference, so b12 gives column 2 and row 12. A reference with $ signs, a range or
// a missing row is refused. The outputs may already be changed when it returns false.
bool splitCellRef(const std::string& ref, int& column, long& row) {
    std::size_t i = 0;
    while (i < ref.size() && std::isalpha(static_cast<unsigned char>(ref[i]))) ++i;
    column = columnNumber(ref.substr(0, i));
    // Seven digits are enough for the last row, 1048576, and keep the sum below from overflowing.
    if (column == 0 || i == ref.size() || ref.size() - i > 7) return false;
    row = 0;
    for (std::size_t k = i; k < ref.size(); ++k) {
        if (!std::isdigit(static_cast<unsigned char>(ref[k]))) return false;
        row = row * 10 + (ref[k] - '0');
    }
    return row >= 1 && row <= 1048576;
}

// Builds the smallest set of parts with one sheet. A reader goes from _rels/.rels to
// xl/workbook.xml, and from there by r:id through the workbook's own relationships to the sheet,
// so names, ids and targets must agree across the parts.
Package emptyWorkbook(const std::string& sheetName) {
    const std::string ns = "http://schemas.openxmlformats.org/";
    const std::string rel = ns + "officeDocument/2006/relationships";
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    Package p;
    // Set first, so it is also the first entry written. A part whose type is not the default for
    // its extension needs an Override here.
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
    // Built as a tree rather than as text because the sheet name comes from the caller and may
    // need escaping.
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
    // Must match the worksheet's Id in xl/_rels/workbook.xml.rels, whose targets are relative to
    // the xl folder.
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
    // Cells without a style use entry 0 of cellXfs, the regular font. The bold font is there but
    // no format refers to it yet. Spreadsheet programs reserve the first two fills for none and
    // gray125, so further fills go after them, and each count must follow its list.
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
    // The schema fixes the order of these elements: sheetData, then pageMargins, then pageSetup.
    // The margins are in inches.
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
