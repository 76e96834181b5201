#include "tender/textsources/stlb.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "common/findfile.h"
#include "common/numtext.h"
#include "common/value.h"
#include "data/dbstruct.h"
#include "tender/textsourcelinks.h"

namespace tamo::tender {

namespace {

namespace fs = std::filesystem;

std::string lbDir() {
    app::OYSETUP* s = app::appObject();
    return s ? s->CSOFT2() : std::string();
}

std::string lbFile(const std::string& name) { return (fs::path(lbDir()) / name).string(); }

bool lbBlank(const std::string& s) { return common::trimSpaces(s).empty(); }

// The number at the start of a text (leading blanks skipped), 0 when none.
double lbVal(const std::string& s) { return num::leadingNumber(s); }

std::string lbPad(std::string s, std::size_t width) {
    if (s.size() < width) s.append(width - s.size(), ' ');
    return s;
}

// Characters from..from+len-1 (1-based) of the text, shorter when it is.
std::string lbCut(const std::string& t, std::size_t from, std::size_t len) {
    return from - 1 < t.size() ? t.substr(from - 1, len) : std::string();
}

bool lbFilled(const std::string& t, std::size_t pos) { return pos - 1 < t.size() && t[pos - 1] != ' '; }

std::string lbField(app::OXDBSERVER& db, const char* name) { return db.getString(name); }

std::string lbTCode(app::OXDBSERVER& db) {
    return lbField(db, "T1") + lbField(db, "T2") + lbField(db, "T3") + lbField(db, "T4") + lbField(db, "T5");
}

// Matches a file name against "LB0??.DBF" / "LB9??.DBF" without regard to case.
bool lbNameMatches(const std::string& name, char first) {
    if (name.size() != 9) return false;
    std::string up = name;
    for (char& c : up) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return up.compare(0, 3, std::string("LB") + first) == 0 && up.compare(5, 4, ".DBF") == 0;
}

common::StringArray lbScan(bool standard) {
    common::StringArray out;
    std::error_code ec;
    const std::string dir = lbDir();
    if (dir.empty() || !fs::is_directory(dir, ec)) return out;
    for (const char first : {'0', '9'}) {
        if (first == '0' && !standard) continue;
        for (const auto& entry : fs::directory_iterator(dir, ec)) {
            const std::string name = entry.path().filename().string();
            if (!lbNameMatches(name, first)) continue;
            const std::string number = name.substr(2, 3);
            if (lbVal(number) != 0) out.push_back(number);
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

struct LevelRow {
    const char* name;
    std::vector<int> next, prev;
    int sameFrom, sameTo;
};

// Level 1..18 in order.
const LevelRow kLevels[18] = {
    {"T1 Links(1)", {3, 5}, {}, 1, 6},      {"T1 Links(2)", {4}, {}, 1, 6},        {"T1 Mitte", {4}, {1}, 1, 6},
    {"T1 Rechts(1)", {7, 9}, {2, 3}, 1, 6}, {"T1 Rechts(2)", {7, 9}, {1}, 1, 6},   {"T1", {7, 9}, {}, 1, 6},
    {"T2 Links", {8}, {6, 4, 5}, 7, 9},     {"T2 Rechts", {10, 12}, {7}, 7, 9},    {"T2", {10, 12}, {6, 4, 5}, 7, 9},
    {"T3 Links", {11}, {9, 8}, 10, 12},     {"T3 Rechts", {13, 15}, {10}, 10, 12}, {"T3", {13, 15}, {9, 8}, 10, 12},
    {"T4 Links", {14}, {12, 11}, 13, 15},   {"T4 Rechts", {16, 18}, {13}, 13, 15}, {"T4", {16, 18}, {12, 11}, 13, 15},
    {"T5 Links", {17}, {15, 14}, 16, 18},   {"T5 Rechts", {}, {16}, 16, 18},       {"T5", {}, {15, 14}, 16, 18},
};

const LevelRow* levelRow(int level) { return level >= 1 && level <= 18 ? &kLevels[level - 1] : nullptr; }

void addPart(TBLOCK& block, app::OXDBSERVER& book, const std::string& code) {
    TPART p;
    p.ordinal = static_cast<int>(block.size()) + 1;
    p.code = code;
    p.level = GETTLEVEL(code);
    p.keys = {lbField(book, "KNR")};
    p.lt = {common::rtrimSpaces(lbField(book, "TEXT"))};
    p.kt = {common::rtrimSpaces(lbField(book, "KURZTEXT"))};
    block.push_back(std::move(p));
}

void addContinuation(TBLOCK& block, app::OXDBSERVER& book) {
    if (block.empty()) return;
    TPART& p = block.back();
    p.keys.push_back(lbField(book, "KNR"));
    p.lt.push_back(common::rtrimSpaces(lbField(book, "TEXT")));
    p.kt.push_back(common::rtrimSpaces(lbField(book, "KURZTEXT")));
}

// One pass of the row pointers: `target` is RUECK going forward, VOR going
// backward. The remembered left T1 number is never reset, so the rows that
// start T1 groups form one chain through the book.
bool lbPointerRow(app::OXDBSERVER& book, std::uint32_t rec[7], const char* target) {
    const std::uint32_t self = book.recNo();
    const std::string t1 = lbPad(lbField(book, "T1"), 3);
    std::uint32_t value = 0;
    bool set = false;
    auto take = [&](std::uint32_t& remembered) {
        value = remembered;
        remembered = self;
        set = true;
    };
    if (!lbBlank(t1)) {
        if (t1[2] != ' ') take(rec[2]);
        if (t1[1] != ' ') take(rec[1]);
        if (t1[0] != ' ') {
            take(rec[0]);
            rec[1] = rec[2] = 0;
        }
        rec[3] = rec[4] = rec[5] = rec[6] = 0;
    } else if (!lbBlank(lbField(book, "T2"))) {
        take(rec[3]);
        rec[1] = rec[2] = rec[4] = rec[5] = rec[6] = 0;
    } else if (!lbBlank(lbField(book, "T3"))) {
        take(rec[4]);
        rec[5] = rec[6] = 0;
    } else if (!lbBlank(lbField(book, "T4"))) {
        take(rec[5]);
        rec[6] = 0;
    } else if (!lbBlank(lbField(book, "T5"))) {
        take(rec[6]);
    }
    if (!set) return true;
    return book.PUTDATA({{std::string(target), Value(static_cast<double>(value))}}, false);
}

}  // namespace

// ---- book files

common::StringArray SCANLBS() { return lbScan(true); }
common::StringArray SCANEIGENELBS() { return lbScan(false); }

std::vector<std::pair<std::string, app::OXDBSERVERPTR>> OPENLBS() {
    std::vector<std::pair<std::string, app::OXDBSERVERPTR>> out;
    for (const std::string& number : SCANLBS()) {
        app::OXDBSERVERPTR db;
        if (app::OOPEN_DBF(lbFile("LB" + number + ".DBF"), lbFile("T1" + number + ".NTX"), true, db))
            out.emplace_back(number, std::move(db));
    }
    return out;
}

bool CHECK_LB(const std::string& path) {
    if (common::FINDFILE(path)) return true;
    const dbf::Structure fields = {
        {"T1", 'C', 3, 0},        {"T2", 'C', 2, 0},  {"T3", 'C', 2, 0},    {"T4", 'C', 2, 0},
        {"T5", 'C', 2, 0},        {"AE", 'C', 4, 0},  {"TEXT", 'C', 55, 0}, {"KNR", 'C', 3, 0},
        {"KURZTEXT", 'C', 19, 0}, {"VOR", 'N', 5, 0}, {"RUECK", 'N', 5, 0}, {"LFDNR", 'N', 7, 0},
    };
    // Books are kept in the DOS code page.
    const bool wasAnsi = dbf::ansi();
    dbf::setAnsi(false);
    const bool ok = data::CREATEDBF(path, fields);
    dbf::setAnsi(wasAnsi);
    return ok;
}

bool LBDOSPOINTERS(app::OXDBSERVER& book) {
    book.setOrder(0);
    std::uint32_t rec[7] = {};
    for (book.goTop(); !book.eof(); book.skip(1))
        if (!lbPointerRow(book, rec, "RUECK")) return false;
    std::fill(std::begin(rec), std::end(rec), 0u);
    if (book.lastRec() == 0) return true;
    for (book.goBottom(); !book.bof(); book.skip(-1)) {
        const double lfdnr = static_cast<double>(book.recNo()) * 100;
        if (!book.PUTDATA({{std::string("LFDNR"), Value(lfdnr)}}, false)) return false;
        if (!lbPointerRow(book, rec, "VOR")) return false;
    }
    return true;
}

std::string GETLBAUSGABEJAHR(app::OXDBSERVER& book) {
    book.goTop();
    const std::string year = lbCut(lbField(book, "AE"), 3, 2);
    return lbVal(year) == 0 ? std::string("  ") : lbPad(year, 2);
}

bool SEEKT1(app::OXDBSERVER& book, const std::string& t1) {
    book.setOrder(1);
    // A blank code names no T1 (it would land on the first blank row).
    if (lbBlank(t1)) return false;
    bool found = book.seek(t1);
    if (!found) found = book.seek(lbPad(t1.substr(0, 1), 3));
    if (!found) found = book.seek(lbPad(t1.substr(0, 2), 3));
    if (!found) return false;
    const std::uint32_t recno = book.recNo();
    book.setOrder(0);
    book.goTo(recno);
    return true;
}

bool GETLBT1(app::OXDBSERVER& book, common::StringArray& codes, RecNos& recnos, common::StringArray& texts) {
    codes.clear();
    recnos.clear();
    texts.clear();
    book.setOrder(1);
    if (book.seek("001")) {
        // Back over the rows before "001" that have a T1; a book in which
        // every row has one stops at the top of the index.
        while (!lbBlank(lbField(book, "T1"))) {
            book.skip(-1);
            if (book.bof()) {
                book.goTop();
                break;
            }
        }
    } else {
        book.goTop();
    }
    const std::string name = fs::path(book.path()).filename().string();
    const bool book099 = lbCut(name, 3, 3) == "099";
    for (; !book.eof(); book.skip(1)) {
        const std::string code = lbPad(lbField(book, "T1"), 3);
        if (code[0] == ' ') continue;
        if (code == "000" && !book099) continue;
        if (code == "999") break;
        codes.push_back(code);
        recnos.push_back(book.recNo());
        texts.push_back(lbField(book, "TEXT"));
    }
    return true;
}

std::size_t SEEKT1ARRAY(const common::StringArray& codes, const std::string& code) {
    for (const std::size_t n : {3, 2, 1}) {
        const std::string want = lbPad(code.substr(0, std::min(n, code.size())), 3);
        const auto it = std::find(codes.begin(), codes.end(), want);
        if (it != codes.end()) return static_cast<std::size_t>(it - codes.begin()) + 1;
    }
    return 0;
}

bool READLBINHALT(app::OXDBSERVER* contents, const std::string& book, const common::StringArray& codes,
                  const RecNos& recnos, const common::StringArray& texts, LBINHALTGROUPS& groups,
                  common::StringArray& lines) {
    groups.clear();
    lines.clear();
    const std::string number = common::trimSpaces(book);
    if (!contents || !contents->seek(lbPad(number, 5))) {
        groups.push_back({codes, recnos, {}});
        lines.push_back(app::_T("Leistungsbereich") + " " + number);
        return false;
    }
    auto level = [contents](int i) { return contents->getNumber("LEVEL" + std::to_string(i)); };
    if (level(1) == 0 && level(2) == 0 && level(3) == 0 && level(4) == 0 && level(5) == 0) {
        groups.push_back({codes, recnos, {}});
        lines.push_back("\t" + common::rtrimSpaces(contents->getString("DESCR")));
        contents->skip(1);
    }
    for (; !contents->eof() && common::trimSpaces(contents->getString("LB")) == number; contents->skip(1)) {
        std::size_t at = SEEKT1ARRAY(codes, contents->getString("T1VON"));
        if (at == 0) continue;
        const double last = lbVal(contents->getString("T1BIS"));
        LBINHALTGROUP g;
        for (--at; at < codes.size() && lbVal(codes[at]) <= last; ++at) {
            g.codes.push_back(codes[at]);
            g.recnos.push_back(at < recnos.size() ? recnos[at] : 0);
            g.texts.push_back(at < texts.size() ? texts[at] : std::string());
        }
        if (g.codes.empty()) continue;
        groups.push_back(std::move(g));
        lines.push_back(BUILDLBINHALTNRDBF(*contents) + "\t" + common::rtrimSpaces(contents->getString("DESCR")));
    }
    return true;
}

bool CHECKLBININHALT(app::OXDBSERVER& contents, const std::string& book) {
    const std::string number = common::trimSpaces(book);
    if (contents.seek(lbPad(number, 5))) return true;
    return contents.PUTDATA(
        {{std::string("LB"), Value(number)}, {std::string("DESCR"), Value("Leistungsbereich " + number)}}, true);
}

std::string BUILDLBINHALTNRDBF(app::OXDBSERVER& contents) {
    common::StringArray levels;
    for (int i = 1; i <= 5; ++i) {
        const double v = contents.getNumber("LEVEL" + std::to_string(i));
        levels.push_back(std::to_string(static_cast<long long>(v)));
    }
    return BUILDLBINHALTNRARRAY(levels);
}

std::string BUILDLBINHALTNRARRAY(const common::StringArray& levels) {
    std::size_t deepest = 0;
    for (std::size_t i = 0; i < levels.size() && i < 5; ++i)
        if (lbVal(levels[i]) != 0) deepest = i + 1;
    std::string out;
    for (std::size_t i = 0; i < deepest; ++i) out += (i ? "." : "") + levels[i];
    return out;
}

bool GETT1LANGTEXT1LINE(app::OXDBSERVER& book, const std::string& t1, std::uint32_t recno, std::string& line) {
    if (recno != 0) {
        book.setOrder(0);
        book.goTo(recno);
    } else if (!SEEKT1(book, t1)) {
        return false;
    }
    line = lbField(book, "TEXT");
    return true;
}

bool GETT1LANGTEXT(app::OXDBSERVER& book, const std::string& t1, std::uint32_t recno, common::StringArray& lines) {
    if (recno != 0) {
        // The continuation rows follow in record order.
        book.setOrder(0);
        book.goTo(recno);
    } else if (!SEEKT1(book, t1)) {
        return false;
    }
    lines = {lbField(book, "TEXT")};
    for (book.skip(1); !book.eof() && lbBlank(lbTCode(book)); book.skip(1)) lines.push_back(lbField(book, "TEXT"));
    return true;
}

// ---- position data

std::string GETT1(const std::string& t) { return lbCut(t, 1, 3); }
std::string GETT1L1(const std::string& t) { return lbCut(t, 1, 1); }
std::string GETT1L2(const std::string& t) { return lbCut(t, 1, 2); }
std::string GETT1M(const std::string& t) { return lbCut(t, 2, 1); }
std::string GETT1R1(const std::string& t) { return lbCut(t, 3, 1); }
std::string GETT1R2(const std::string& t) { return lbCut(t, 2, 2); }
std::string GETT2(const std::string& t) { return lbCut(t, 4, 2); }
std::string GETT2L(const std::string& t) { return lbCut(t, 4, 1); }
std::string GETT2R(const std::string& t) { return lbCut(t, 5, 1); }
std::string GETT3(const std::string& t) { return lbCut(t, 6, 2); }
std::string GETT3L(const std::string& t) { return lbCut(t, 6, 1); }
std::string GETT3R(const std::string& t) { return lbCut(t, 7, 1); }
std::string GETT4(const std::string& t) { return lbCut(t, 8, 2); }
std::string GETT4L(const std::string& t) { return lbCut(t, 8, 1); }
std::string GETT4R(const std::string& t) { return lbCut(t, 9, 1); }
std::string GETT5(const std::string& t) { return lbCut(t, 10, 2); }
std::string GETT5L(const std::string& t) { return lbCut(t, 10, 1); }
std::string GETT5R(const std::string& t) { return lbCut(t, 11, 1); }

int GETTLEVEL(const std::string& t) {
    const bool c1 = lbFilled(t, 1), c2 = lbFilled(t, 2), c3 = lbFilled(t, 3);
    if (c1 || c2 || c3) {
        if (c1 && c2 && c3) return 6;
        if (c1 && !c2 && !c3) return 1;
        if (c1 && c2) return 2;
        if (c2 && !c3) return 3;
        if (!c1 && !c2) return 4;
        if (!c1) return 5;
        return 0;  // characters 1 and 3 without 2
    }
    for (int part = 0; part < 4; ++part) {
        const std::size_t left = 4 + 2 * static_cast<std::size_t>(part);
        const bool l = lbFilled(t, left), r = lbFilled(t, left + 1);
        if (l && r) return 9 + 3 * part;
        if (l) return 7 + 3 * part;
        if (r) return 8 + 3 * part;
    }
    return 0;
}

std::string GETTCODE(int level, const std::string& t) {
    switch (level) {
    case 1: return GETT1L1(t);
    case 2: return GETT1L2(t);
    case 3: return GETT1M(t);
    case 4: return GETT1R1(t);
    case 5: return GETT1R2(t);
    case 6: return GETT1(t);
    case 7: return GETT2L(t);
    case 8: return GETT2R(t);
    case 9: return GETT2(t);
    case 10: return GETT3L(t);
    case 11: return GETT3R(t);
    case 12: return GETT3(t);
    case 13: return GETT4L(t);
    case 14: return GETT4R(t);
    case 15: return GETT4(t);
    case 16: return GETT5L(t);
    case 17: return GETT5R(t);
    case 18: return GETT5(t);
    default: return {};
    }
}

std::string GETTKLARTEXT(int level) {
    const LevelRow* row = levelRow(level);
    return row ? row->name : std::string();
}

bool NEXTTLEVELS(int level, std::vector<int>& out) {
    const LevelRow* row = levelRow(level);
    out = row ? row->next : std::vector<int>{};
    return true;
}

bool PREVLEVELS(int level, std::vector<int>& out) {
    const LevelRow* row = levelRow(level);
    out = row ? row->prev : std::vector<int>{};
    return true;
}

bool SAMETLEVELS(int level, std::vector<int>& out) {
    out.clear();
    if (const LevelRow* row = levelRow(level))
        for (int l = row->sameFrom; l <= row->sameTo; ++l) out.push_back(l);
    return true;
}

bool GETSTLBPOS(app::OXDBSERVER& book, const std::string& t1, TBLOCK& block, TUNITS& units) {
    block.clear();
    units = {{0, "    "}};
    if (!SEEKT1(book, t1)) return false;
    units = {{lbVal(lbField(book, "T1")), lbField(book, "AE")}};
    const bool firstHasUnit = !lbBlank(lbField(book, "AE"));
    addPart(block, book, lbTCode(book));
    int level = block.back().level;
    book.skip(1);
    bool atGroupRow = false;
    while (!book.eof() && lbBlank(lbField(book, "AE"))) {
        const std::string code = lbTCode(book);
        if (lbBlank(code) && lbBlank(lbField(book, "KNR")) && lbBlank(lbField(book, "TEXT")) &&
            lbBlank(lbField(book, "KURZTEXT"))) {
            book.skip(1);
            continue;
        }
        if (lbPad(lbField(book, "T1"), 1)[0] == ' ') {
            if (lbBlank(code)) {
                addContinuation(block, book);
            } else {
                addPart(block, book, code);
                level = block.back().level;
            }
            book.skip(1);
            continue;
        }
        // A row starting another T1 group.
        if (firstHasUnit) {
            atGroupRow = true;
            break;
        }
        // A T1 made of pieces: on to the next row of a level that may
        // follow; at the end of the book the block is what was gathered.
        std::vector<int> next;
        (void)NEXTTLEVELS(level, next);
        do {
            book.skip(1);
        } while (!book.eof() && std::find(next.begin(), next.end(), GETTLEVEL(lbTCode(book))) == next.end());
    }
    if (!book.eof() && !lbBlank(lbField(book, "AE"))) units = {{lbVal(lbTCode(book)), lbField(book, "AE")}};
    // The rows with a blank T1 after that group row join the block.
    if (atGroupRow) book.skip(1);
    for (; !book.eof() && lbBlank(lbField(book, "T1")); book.skip(1)) {
        const std::string code = lbTCode(book);
        if (lbBlank(code))
            addContinuation(block, book);
        else
            addPart(block, book, code);
        if (!lbBlank(lbField(book, "AE"))) units.push_back({lbVal(code), lbField(book, "AE")});
    }
    for (TPART& p : block) p.piece = GETTCODE(p.level, p.code);
    for (TPART& p : block) p.jumps = GETTJUMPS(p.ordinal, block);
    return true;
}

std::vector<int> GETTJUMPS(int ordinal, const TBLOCK& block) {
    std::vector<int> out;
    if (ordinal < 1 || static_cast<std::size_t>(ordinal) >= block.size()) return out;
    std::vector<int> next;
    (void)NEXTTLEVELS(block[static_cast<std::size_t>(ordinal) - 1].level, next);
    if (next.empty()) return out;
    const int lowest = *std::min_element(next.begin(), next.end());
    for (std::size_t i = static_cast<std::size_t>(ordinal); i < block.size(); ++i) {
        const int level = block[i].level;
        if (!out.empty() && level < lowest) break;
        if (std::find(next.begin(), next.end(), level) != next.end()) out.push_back(block[i].ordinal);
    }
    return out;
}

std::size_t GETJUMP(const TBLOCK& block, const std::vector<int>& jumps, const std::string& rest) {
    if (lbBlank(rest)) return 0;
    for (std::size_t i = 0; i < jumps.size(); ++i) {
        const int ord = jumps[i];
        if (ord < 1 || static_cast<std::size_t>(ord) > block.size()) continue;
        const std::string& piece = block[static_cast<std::size_t>(ord) - 1].piece;
        if (rest.compare(0, piece.size(), piece) == 0 && rest.size() >= piece.size()) return i + 1;
    }
    return 0;
}

bool GETSTLBPOSDATAADD(POSDATA& data, const TPART& record) {
    const std::string firstLt = record.lt.empty() ? std::string() : record.lt.front();
    const std::string firstKt = record.kt.empty() ? std::string() : record.kt.front();
    if (lbVal(record.piece) == 0 && lbBlank(firstLt) && lbBlank(firstKt)) return false;
    for (std::size_t i = 0; i < record.keys.size(); ++i) {
        const std::string key = record.keys[i];
        data.ktKeys.push_back(key);
        data.kt.push_back(i < record.kt.size() ? record.kt[i] : std::string());
        data.ltKeys.push_back(key);
        data.lt.push_back(i < record.lt.size() ? record.lt[i] : std::string());
    }
    while (!data.kt.empty() && lbBlank(data.kt.back())) {
        data.kt.pop_back();
        if (!data.ktKeys.empty()) data.ktKeys.pop_back();
    }
    while (!data.lt.empty() && lbBlank(data.lt.back())) {
        data.lt.pop_back();
        if (!data.ltKeys.empty()) data.ltKeys.pop_back();
    }
    return true;
}

bool GETSTLBPOSDATA(app::OXDBSERVER* book, const std::string& code, POSDATA& out, bool useGiven, const TBLOCK& given) {
    const std::string number = code.substr(0, std::min<std::size_t>(3, code.size()));
    const std::string tpart = code.size() > 3 ? code.substr(3) : std::string();
    TBLOCK block;
    TUNITS units;
    bool found = false;
    if (book) {
        found = GETSTLBPOS(*book, tpart.substr(0, std::min<std::size_t>(3, tpart.size())), block, units);
    } else {
        const std::string table = lbFile("LB" + number + ".DBF");
        const std::string index = lbFile("T1" + number + ".NTX");
        if (!common::FINDFILE(table) || !common::FINDFILE(index)) return false;
        app::OXDBSERVERPTR own;
        if (!app::OOPEN_DBF(table, index, true, own)) return false;
        found = GETSTLBPOS(*own, tpart.substr(0, std::min<std::size_t>(3, tpart.size())), block, units);
    }
    if (!found || block.empty()) return false;
    TBLOCK chain{block.front()};
    std::size_t consumed = block.front().piece.size();
    while (tpart.size() >= consumed) {
        const std::size_t at = GETJUMP(block, chain.back().jumps, tpart.substr(consumed));
        if (at == 0) break;
        const TPART& next = block[static_cast<std::size_t>(chain.back().jumps[at - 1]) - 1];
        if (next.piece.empty()) break;
        chain.push_back(next);
        consumed += next.piece.size();
    }
    const double last = lbVal(chain.back().piece);
    const auto unit = std::find_if(units.begin(), units.end(), [last](const TUNIT& u) { return u.value == last; });
    out = POSDATA{};
    out.code = code;
    out.unit = unit != units.end() ? unit->unit : units.front().unit;
    if (useGiven) chain = given;
    for (const TPART& record : chain) (void)GETSTLBPOSDATAADD(out, record);
    return true;
}

// ---- the editor's link

namespace {

class StandardTextBookLinks : public TextSourceLinks {
public:
    bool GETSTLBPOSDATA(app::OXDBSERVER& book, const std::string& code, POSDATA& out) override {
        return tender::GETSTLBPOSDATA(&book, code, out);
    }
};

}  // namespace

void installStandardTextBooks() {
    static StandardTextBookLinks links;
    setTextSourceLinks(&links);
}

}  // namespace tamo::tender
