/*
 * Renders a table as sectioned text and appends it to the caller's string piece by piece, so a
 * failure midway leaves the part already written there. One read-only Table handle serves the
 * whole run: header facts and field layout first, then the records, then for each index its
 * entries in order and the outcome of the requested seeks. SET DELETED is a program-wide switch,
 * so the dump keeps the caller's setting, turns hiding off for its own walks and puts the setting
 * back at the end. The first failed memo or index stops the later sections and supplies the error
 * text.
 */
#include "platform/dbf/dump.h"
#include "platform/dbf/expr.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

namespace tamo::dbf {

namespace {

// Drops the folder, so the dump reads the same wherever the table lies: "data/x.dbf" gives
// "x.dbf".
std::string baseName(const std::string& p) {
    auto s = p.find_last_of('/');
    return s == std::string::npos ? p : p.substr(s + 1);
}

// CP1252 leaves the switch by break and shares the final return. Without a default label the
// compiler can warn when an enumerator has no case.
const char* pageName(CodePage p) {
    switch (p) {
    case CodePage::CP437: return "cp437";
    case CodePage::CP850: return "cp850";
    case CodePage::CP1252: break;
    }
    return "cp1252";
}

std::string hex2(unsigned v) {
    char b[8];
    std::snprintf(b, sizeof b, "0x%02X", v & 0xFF);
    return b;
}

std::string rtrim(std::string s) {
    // A text of blanks alone gives npos and is erased from 0, so it becomes empty; "AB  " gives e
    // = 1 and is erased from 2.
    auto e = s.find_last_not_of(' ');
    s.erase(e == std::string::npos ? 0 : e + 1);
    return s;
}

// The key of the current entry as the dump shows it.
std::string keyText(Table& t, int order) {
    // Numeric keys are stored in a sortable form that numericKeyText turns back into a number.
    // Text keys lose the blanks that pad them to the key length and are then converted to UTF-8.
    std::string raw = t.currentKeyRaw();
    if (t.indexKeyType(order) == 'N') return numericKeyText(raw, t.indexKeyDecimals(order));
    return quoteText(cp::toUtf8(rtrim(raw), t.codePage()));
}

// seek() also answers false when the key is merely absent, so a false result counts as an error
// only if the status is not Ok as well.
std::string seekResult(Table& t, int order, const DumpSeek& s) {
    bool good;
    if (t.indexKeyType(order) == 'N')
        good = t.seek(detail::parseDecimal(s.key), s.soft) || t.status() == Status::Ok;
    else
        good = t.seek(s.key, s.soft) || t.status() == Status::Ok;
    if (!good) return "error=" + quoteText(t.lastError());
    std::string r = std::string("found=") + (t.found() ? "yes" : "no") + " recno=" + std::to_string(t.recNo()) +
                    " eof=" + (t.eof() ? "yes" : "no");
    // At the end of file there is no current entry whose key could be shown.
    if (!t.eof()) r += " key=" + keyText(t, order);
    return r;
}

}  // namespace

std::string quoteText(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        // Where char is signed, a byte from 0x80 up would be negative and pass the test below
        // 0x20. As unsigned it is copied as it is, which keeps UTF-8 sequences whole.
        auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        default:
            if (u < 0x20 || u == 0x7F) {
                char b[8];
                std::snprintf(b, sizeof b, "\\x%02X", u);
                out += b;
            } else {
                out += c;
            }
        }
    }
    out += '"';
    return out;
}

bool dumpTable(const std::string& table, std::optional<CodePage> page, const std::vector<DumpIndex>& indexes,
               std::string& out, std::string* error) {
    Table t;
    if (!t.open(table, Share::Shared, page, true)) {
        // This return comes before the SET DELETED switch is touched, so there is nothing to
        // restore yet.
        if (error) *error = t.lastError();
        return false;
    }
    const bool hidden = deletedHidden();
    setDeletedHidden(false);
    // Starts as zeros, so a file that stat cannot read is reported with size 0 and its last byte
    // as "none".
    struct stat st {};
    ::stat(t.path().c_str(), &st);
    std::string lastByte = "none";
    if (FILE* f = std::fopen(t.path().c_str(), "rb")) {
        if (st.st_size > 0 && std::fseek(f, -1, SEEK_END) == 0) lastByte = hex2(static_cast<unsigned>(std::fgetc(f)));
        std::fclose(f);
    }
    std::uint32_t deleted = 0;
    for (std::uint32_t r = 1; r <= t.lastRec(); ++r) {
        t.goTo(r);
        if (t.deleted()) ++deleted;
    }
    out += "[table]\n";
    out += "file " + baseName(t.path()) + "\n";
    out += "memo_file " + (t.memoPath().empty() ? std::string("-") : baseName(t.memoPath())) + "\n";
    out += std::string("code_page ") + pageName(t.codePage()) + "\n";
    out += "version_byte " + hex2(t.versionByte()) + "\n";
    out += "language_byte " + hex2(t.languageByteStored()) + "\n";
    out += "header_length " + std::to_string(t.headerLength()) + "\n";
    out += "record_length " + std::to_string(t.recordLength()) + "\n";
    out += "record_count " + std::to_string(t.lastRec()) + "\n";
    out += "deleted_count " + std::to_string(deleted) + "\n";
    out += "file_size " + std::to_string(st.st_size) + "\n";
    out += "eof_marker " + lastByte + "\n";
    out += "\n[structure]\n";
    for (int i = 1; i <= t.fieldCount(); ++i) {
        const FieldDef& f = t.field(i);
        out += f.name + " " + f.type + " " + std::to_string(f.length) + " " + std::to_string(f.decimals) + " " +
               std::to_string(t.fieldOffset(i)) + "\n";
    }
    out += "\n[records]\n";
    bool good = true;
    std::string err;
    for (std::uint32_t r = 1; r <= t.lastRec() && good; ++r) {
        t.goTo(r);
        out += std::to_string(r) + (t.deleted() ? " *" : " -");
        for (int i = 1; i <= t.fieldCount(); ++i) {
            const FieldDef& f = t.field(i);
            out += ' ';
            if (f.type == 'C') {
                out += quoteText(t.getString(i, true));
            } else if (f.type == 'M') {
                // The memo pointer is shown in braces without its blanks, then the text: a stored
                // "        12" gives {12}"...", a blank pointer {}.
                std::string raw = t.rawField(i);
                auto b = raw.find_first_not_of(' ');
                out += "{" + (b == std::string::npos ? std::string() : rtrim(raw.substr(b))) + "}";
                std::string text = t.getMemo(i);
                // getMemo returns an empty text on error, so only the status tells a failure from
                // an empty memo. The error text is taken at once because later calls on the handle
                // may replace it; the row is still finished before the loop ends.
                if (t.status() != Status::Ok) {
                    err = t.lastError();
                    good = false;
                }
                out += quoteText(text);
            } else {
                // N, L and D fields appear as their stored bytes, padding included, so the dump
                // shows what a parsed value would hide.
                out += quoteText(t.rawField(i));
            }
        }
        out += "\n";
    }
    out += "end records\n";
    for (const DumpIndex& di : indexes) {
        if (!good) break;
        // Opened without leave to rebuild: a stale index ends the dump with an error instead of
        // being written anew.
        if (!t.openIndex(di.file)) {
            err = t.lastError();
            good = false;
            break;
        }
        // Earlier indexes stay open, so the one just opened is taken as the last order.
        const int ord = t.indexCount();
        t.setOrder(ord);
        out += "\n[index " + baseName(di.file) + "]\n";
        out += "file " + baseName(di.file) + "\n";
        out += "key_expression " + t.indexExpression(ord) + "\n";
        out += std::string("key_type ") + t.indexKeyType(ord) + "\n";
        out += "key_length " + std::to_string(t.indexKeyLength(ord)) + "\n";
        out += "key_decimals " + std::to_string(t.indexKeyDecimals(ord)) + "\n";
        out += std::string("unique ") + (t.indexUnique(ord) ? "yes" : "no") + "\n";
        // Collected apart because key_count is printed before the entries but is known only after
        // the walk.
        std::string lines;
        std::uint32_t n = 0;
        for (t.goTop(); !t.eof(); t.skip(1)) {
            lines += std::to_string(t.recNo()) + " " + keyText(t, ord) + "\n";
            ++n;
        }
        // A damaged index ends the walk at the end of file like a complete one; the status tells
        // the two apart.
        if (t.status() != Status::Ok) {
            err = t.lastError();
            good = false;
            break;
        }
        out += "key_count " + std::to_string(n) + "\n";
        out += "order\n" + lines + "end order\n";
        out += "seeks\n";
        for (const DumpSeek& s : di.seeks) {
            out += "seek " + (t.indexKeyType(ord) == 'N' ? s.key : quoteText(s.key)) +
                   " soft=" + (s.soft ? "yes" : "no") + " => off: ";
            setDeletedHidden(false);
            out += seekResult(t, ord, s);
            setDeletedHidden(true);
            out += " | on: " + seekResult(t, ord, s) + "\n";
            // Hiding goes off again so that the walk of the next index lists deleted records too.
            setDeletedHidden(false);
        }
        out += "end seeks\n";
    }
    // The failures above leave their loops by break and so pass here. A return added in between
    // would leave the caller's switch changed.
    setDeletedHidden(hidden);
    if (!good && error) *error = err;
    return good;
}

}  // namespace tamo::dbf
