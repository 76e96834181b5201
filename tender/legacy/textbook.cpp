#include "tender/legacy/textbook.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "app/storage/tableset.h"
#include "app/tables/tablerebuild.h"
#include "app/values/appvalues.h"
#include "app/values/inputcheck.h"
#include "app/values/oysetup.h"
#include "common/fileutil.h"
#include "common/findfile.h"
#include "common/numtext.h"
#include "common/value.h"
#include "data/dbstruct.h"
#include "platform/codepage/codepage.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/profile/profile.h"
#include "tender/textsources/stlb.h"

namespace tamo::tender {

const char* const kLbRuler =
    "11122334455123412345678901234567891231234567890123456789012345678901234567890123456789012345";
const char* const kLbHeader =
    "|Code      |ME |Kurztext          |KN|Langtext                                              ";

namespace {

namespace stdfs = std::filesystem;

// Characters from..from+len-1 (1-based) of a UTF-8 text, shorter or empty
// where the text ends.
std::string lbColumns(const std::string& line, std::size_t from, std::size_t len) {
    std::string out;
    std::size_t pos = 0, column = 0;
    while (pos < line.size()) {
        const char32_t c = cp::utf8Next(line, pos);
        ++column;
        if (column >= from + len) break;
        if (column >= from) cp::appendUtf8(out, c);
    }
    return out;
}

std::string lbPadTo(std::string s, std::size_t width) {
    const std::size_t n = cp::utf8Length(s);
    if (n < width) s.append(width - n, ' ');
    return s;
}

bool lbPutFields(app::OXDBSERVER& to, const LBLINEFIELDS& f) {
    return to.putString("T1", f.t1) && to.putString("T2", f.t2) && to.putString("T3", f.t3) &&
           to.putString("T4", f.t4) && to.putString("T5", f.t5) && to.putString("AE", f.ae) &&
           to.putString("TEXT", f.text) && to.putString("KNR", f.knr) && to.putString("KURZTEXT", f.kurztext);
}

// Replaces the whole content of the held book (exclusive, no index) with
// the rows, then recomputes the chains and builds the T1 index. The caller
// holds the book's files in a unit that puts them back when this fails.
bool lbReplaceRows(app::OXDBSERVERPTR& held, const std::string& number, const std::vector<LBLINEFIELDS>& rows) {
    const std::string table = held->path();
    const dbf::Structure structure = held->structure();
    if (!app::rebuildTableFromRows(*held, structure, rows.size(),
                                   [&](std::size_t i, app::OXDBSERVER& to) { return lbPutFields(to, rows[i]); }))
        return false;
    // The rows are in place; the chains and the index follow in a new open.
    app::OXDBSERVER book;
    if (!book.open(table, dbf::Share::Exclusive)) return false;
    const bool ok = LBDOSPOINTERS(book) && book.flush() && book.createIndex(lbIndexOf(number), "T1");
    book.close();
    return ok;
}

// The files a rewrite of the book changes, kept so that a failed write (a
// full disk, an I/O error) or a kill leaves the book, its index and its
// backup as they were.
bool lbBeginUnit(app::TableSetChange& unit, const std::string& number, bool backup) {
    std::vector<std::string> files = {"LB" + number + ".DBF", "T1" + number + ".NTX"};
    if (backup) files.push_back("LB" + number + ".BAK");
    return unit.begin(stdfs::path(lbTableOf(number)).parent_path().string(), files);
}

// Ends the unit: committed when the rewrite went through, else put back.
bool lbEndUnit(app::TableSetChange& unit, bool ok) {
    if (ok) return unit.commit();
    unit.rollback();
    return false;
}

std::string lbProjectFile(const std::string& name) {
    return (stdfs::path(app::currentProjectDirectory()) / name).string();
}

}  // namespace

LBLINEFIELDS LBLINE2FIELDS(const std::string& line) {
    LBLINEFIELDS f;
    f.t1 = lbColumns(line, 1, 3);
    f.t2 = lbColumns(line, 4, 2);
    f.t3 = lbColumns(line, 6, 2);
    f.t4 = lbColumns(line, 8, 2);
    f.t5 = lbColumns(line, 10, 2);
    f.ae = lbColumns(line, 12, 4);
    f.kurztext = lbColumns(line, 16, 19);
    f.knr = lbColumns(line, 35, 3);
    f.text = lbColumns(line, 38, 55);
    return f;
}

std::string LBRECORD2LINE(app::OXDBSERVER& book) {
    std::string line;
    for (const auto& [name, width] : {std::pair<const char*, std::size_t>{"T1", 3},
                                      {"T2", 2},
                                      {"T3", 2},
                                      {"T4", 2},
                                      {"T5", 2},
                                      {"AE", 4},
                                      {"KURZTEXT", 19},
                                      {"KNR", 3}})
        line += lbPadTo(book.getString(name), width);
    return line + common::rtrimSpaces(book.getString("TEXT"));
}

std::string lbMasterFile(const std::string& name) {
    app::OYSETUP* s = app::appObject();
    return (stdfs::path(s ? s->CSOFT2() : std::string()) / name).string();
}
std::string lbTableOf(const std::string& number) { return lbMasterFile("LB" + number + ".DBF"); }
std::string lbIndexOf(const std::string& number) { return lbMasterFile("T1" + number + ".NTX"); }

bool WRITELBLINES(const std::string& number, const common::StringArray& lines, bool silent) {
    const std::string table = lbTableOf(number);
    fs::clearWriteFailure();
    app::TableSetChange unit;
    if (!lbBeginUnit(unit, number, true)) return false;
    // The backup of the book as it was; nothing to copy when it is missing.
    // A backup the disk does not take stops the save.
    if (common::FINDFILE(table) && !common::COPYFILE32(table, lbMasterFile("LB" + number + ".BAK"), false))
        return lbEndUnit(unit, false);
    app::OXDBSERVERPTR held;
    // The backup stays when the book is held elsewhere: it is the book as it is.
    if (!app::OOPEN_DBF(table, "", false, held, silent)) {
        (void)unit.commit();
        return false;
    }
    std::vector<LBLINEFIELDS> rows;
    rows.reserve(lines.size());
    for (const std::string& line : lines) rows.push_back(LBLINE2FIELDS(line));
    const bool ok = lbReplaceRows(held, number, rows);
    held.reset();
    return lbEndUnit(unit, ok);
}

LbRead READLBTEXT(const std::string& number, std::size_t stopAt, std::string& text, bool silent) {
    text.clear();
    app::OXDBSERVERPTR book;
    if (!app::OOPEN_DBF(lbTableOf(number), "", true, book, silent)) return LbRead::NotOpened;
    std::size_t chars = 0;
    for (book->goTop(); !book->eof(); book->skip(1)) {
        if (chars > stopAt) {
            text.clear();
            return LbRead::TooLarge;
        }
        const std::string line = LBRECORD2LINE(*book) + "\r\n";
        chars += cp::utf8Length(line);
        text += line;
    }
    return LbRead::Ok;
}

LbExport WRITELBEXCHANGE(const std::string& number, const std::string& file, bool silent) {
    app::OXDBSERVERPTR book;
    if (!app::OOPEN_DBF(lbTableOf(number), "", true, book, silent)) return LbExport::NotOpened;
    std::string bytes = std::string(kLbRuler) + "\r\n";
    for (book->goTop(); !book->eof(); book->skip(1))
        bytes += cp::fromUtf8(LBRECORD2LINE(*book), cp::CodePage::CP1252) + "\r\n";
    book->close();
    // Written aside and renamed over the file: the text system's file before
    // stays whole when the disk does not take the new one.
    fs::clearWriteFailure();
    return fs::writeFileAtomic(fs::resolvePath(file), bytes) ? LbExport::Ok : LbExport::FileFailed;
}

LbImport READLBEXCHANGE(const std::string& number, const std::string& file, bool silent) {
    {
        std::ifstream probe(fs::resolvePath(file), std::ios::binary);
        if (!probe) return LbImport::NoFile;
    }
    const std::string work = lbProjectFile("LBIMP.TMP");
    std::error_code ec;
    stdfs::remove(fs::resolvePath(work), ec);
    // The work table is a plain Windows table.
    const bool wasAnsi = dbf::ansi();
    dbf::setAnsi(true);
    const bool created = data::CREATEDBF(work, {{"FELD", 'C', 132, 0}});
    dbf::setAnsi(wasAnsi);
    app::OXDBSERVERPTR tmp;
    if (!created || !app::OOPEN_DBF(work, "", false, tmp, silent)) return LbImport::WorkTableFailed;
    if (!data::APPENDSIMPLESDF(*tmp, file, cp::CodePage::CP1252)) return LbImport::WorkTableFailed;
    common::StringArray lines;
    for (tmp->goTop(); !tmp->eof(); tmp->skip(1)) {
        const std::string line = common::rtrimSpaces(tmp->getString("FELD"));
        // The ruler (the first line, and any copy of it) is no book line.
        if (line.find(kLbRuler) != std::string::npos) continue;
        lines.push_back(line);
    }
    tmp->close();
    return WRITELBLINES(number, lines, silent) ? LbImport::Ok : LbImport::BookFailed;
}

// ---- publisher files

namespace {

std::string beuthIni() { return lbMasterFile("DAVUVEZ.INI"); }

}  // namespace

bool SETBEUTHFORMAT(bool newLayout) {
    return profile::writeString(beuthIni(), "FORMATE", "BEUTH105NewVersion", newLayout ? "1" : "0");
}

bool GETBEUTHFORMAT() {
    const std::string value = profile::getString(beuthIni(), "FORMATE", "BEUTH105NewVersion", "TAMO_NIL", 41);
    if (value == "TAMO_NIL") {
        // The new layout is the one publishers ship today; a settings file
        // that cannot take the key still converts in it.
        (void)SETBEUTHFORMAT(true);
        return true;
    }
    return num::leadingNumber(value) == 1;
}

bool CHECKLBNR(const std::string& number) {
    return number.size() == 3 && app::IS_THIS_STRING_AN_INTEGER(number) && (number[0] == '0' || number[0] == '9');
}

LBLINEFIELDS beuthLineFields(const std::string& line, bool newLayout) {
    const std::size_t shift = newLayout ? 3 : 0;
    LBLINEFIELDS f;
    f.t1 = lbColumns(line, 1 + shift, 3);
    f.t2 = lbColumns(line, 4 + shift, 2);
    f.t3 = lbColumns(line, 6 + shift, 2);
    f.t4 = lbColumns(line, 8 + shift, 2);
    f.t5 = lbColumns(line, 10 + shift, 2);
    f.ae = lbColumns(line, 12 + shift, 4);
    f.text = lbColumns(line, 16 + shift, 55);
    f.knr = lbColumns(line, newLayout ? 76 : 71, 3);
    f.kurztext = lbColumns(line, newLayout ? 79 : 74, 19);
    return f;
}

namespace {

// Copies the publisher file to LBIMP.ASC and reads it into a fresh LBPRV.TMP
// (FELD, 105 characters, one record per line) in the file's code page.
bool stlbWorkTable(const std::string& file, bool oem, app::OXDBSERVERPTR& tmp, bool silent) {
    const std::string asc = lbProjectFile("LBIMP.ASC");
    const std::string work = lbProjectFile("LBPRV.TMP");
    std::error_code ec;
    // A copy left read-only by an earlier run is made writable first.
    if (stdfs::exists(fs::resolvePath(asc), ec))
        stdfs::permissions(fs::resolvePath(asc), stdfs::perms::owner_write, stdfs::perm_options::add, ec);
    if (!common::COPYFILE32(file, asc, false)) return false;
    stdfs::remove(fs::resolvePath(work), ec);
    const bool wasAnsi = dbf::ansi();
    dbf::setAnsi(!oem);
    const bool created = data::CREATEDBF(work, {{"FELD", 'C', 105, 0}});
    dbf::setAnsi(wasAnsi);
    if (!created || !app::OOPEN_DBF(work, "", false, tmp, silent)) return false;
    return data::APPENDSIMPLESDF(*tmp, asc, oem ? cp::CodePage::CP850 : cp::CodePage::CP1252);
}

void stlbRemoveWorkFiles() {
    std::error_code ec;
    stdfs::remove(fs::resolvePath(lbProjectFile("LBPRV.TMP")), ec);
    stdfs::remove(fs::resolvePath(lbProjectFile("LBIMP.ASC")), ec);
}

}  // namespace

bool PREVIEWSTLBFILE(const std::string& file, bool oem, std::size_t count, std::string& text, bool silent) {
    text.clear();
    {
        std::ifstream probe(fs::resolvePath(file), std::ios::binary);
        if (!probe) return false;
    }
    app::OXDBSERVERPTR tmp;
    if (!stlbWorkTable(file, oem, tmp, silent)) {
        if (tmp) tmp->close();
        return false;
    }
    std::size_t n = 0;
    for (tmp->goTop(); !tmp->eof() && n < count; tmp->skip(1), ++n)
        text += common::rtrimSpaces(tmp->getString("FELD")) + "\r\n";
    tmp->close();
    return true;
}

LbConvert CONVERTSTLBFILE(const std::string& file, const std::string& number, bool oem, bool newLayout, bool silent) {
    const std::string target = lbTableOf(number);
    fs::clearWriteFailure();
    // A book created here goes again when the conversion fails.
    app::TableSetChange unit;
    if (!lbBeginUnit(unit, number, false)) return LbConvert::BookFailed;
    if (!CHECK_LB(target)) {
        (void)lbEndUnit(unit, false);
        return LbConvert::BookFailed;
    }
    app::OXDBSERVERPTR book;
    if (!app::OOPEN_DBF(target, "", false, book, silent)) {
        (void)lbEndUnit(unit, false);
        return LbConvert::BookFailed;
    }
    {
        std::ifstream probe(fs::resolvePath(file), std::ios::binary);
        if (!probe) {
            book.reset();
            (void)unit.commit();
            return LbConvert::NoFile;
        }
    }
    // The work table is filled before the book is touched: a file that
    // cannot be read in leaves the book as it was.
    app::OXDBSERVERPTR tmp;
    if (!stlbWorkTable(file, oem, tmp, silent)) {
        if (tmp) tmp->close();
        stlbRemoveWorkFiles();
        book.reset();
        (void)lbEndUnit(unit, false);
        return LbConvert::WorkTableFailed;
    }
    std::vector<LBLINEFIELDS> rows;
    for (tmp->goTop(); !tmp->eof(); tmp->skip(1)) rows.push_back(beuthLineFields(tmp->getString("FELD"), newLayout));
    tmp->close();
    const bool ok = lbReplaceRows(book, number, rows);
    book.reset();
    stlbRemoveWorkFiles();
    return lbEndUnit(unit, ok) ? LbConvert::Ok : LbConvert::BookFailed;
}

}  // namespace tamo::tender
