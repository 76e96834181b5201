/*
 * Writes and reads fixed-width records that begin with "$" and a two-digit type, with columns
 * counted from 1 and one byte to a character. On the way out, INIT lays down a blank record, the
 * SA methods put their fields into it and WRITEREC sends it to the file. On the way in,
 * MORVENCHECKFILE judges the whole file, MORVENIMPORT::INIT hands a line to the SATZART method of
 * its type, and the mask and position functions turn the parts read into numbers of the bill.
 * Writer, reader and checker each carry their own column numbers, so a change to the layout has to
 * be made in all of them.
 */
#include "tender/filters/morven.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "classification/ozmaske.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/codepage/codepage.h"
#include "tender/formats/gaeb90records.h"

namespace tamo::tender::filters {

namespace {

// Texts are converted before they are cut to a field: in the code page a character is one byte, so
// a width in bytes is a width in columns and a cut cannot split a character.
std::string mvOem(std::string_view utf8) { return cp::fromUtf8(utf8, cp::CodePage::CP850); }
std::string mvAnsi(std::string_view utf8) { return cp::fromUtf8(utf8, cp::CodePage::CP1252); }

std::string mvBlanksToZero(std::string s) {
    for (char& c : s)
        if (c == ' ') c = '0';
    return s;
}

// A material code "123456X_ABC": the part behind "_" goes to record 20, the
// character before it is the processing kind of record 21.
bool mvSplitCode(const std::string& code) { return code.size() >= 8 && code[7] == '_'; }

}  // namespace

// ---- writing

void MORVENEXPORTREC::INIT(std::string_view type) {
    // A type shorter than two characters is padded, so the record is 145 characters long whatever
    // comes in: "$", two for the type, 141 blanks and the closing "$".
    std::string t(type.substr(0, 2));
    t.resize(2, ' ');
    text_ = "$" + t + std::string(141, ' ') + "$";
}

// Overwrites in place and cuts what exceeds the width, so later columns never move. Shorter bytes
// leave the rest of the field as it was, which is blank only after INIT; a field must end before
// column 145, where the closing "$" stands.
void MORVENEXPORTREC::put(std::size_t column, std::size_t width, std::string_view bytes) {
    const std::size_t n = std::min(width, bytes.size());
    text_.replace(column - 1, n, bytes.substr(0, n));
}

void MORVENEXPORTREC::SA01(std::time_t now) {
    std::tm local{};
    ::localtime_r(&now, &local);
    char date[16], clock[16];
    std::strftime(date, sizeof date, "%Y%m%d", &local);
    std::strftime(clock, sizeof clock, "%H%M%S", &local);
    put(4, 7, "MORVEN2");
    put(14, 8, date);
    put(22, 6, clock);
    // This mark in columns 32 to 36 is how SATZART01 and MORVENCHECKFILE know a file of this
    // export. Its last character is also read as _XCINDEXUSED, so the index counts as used.
    put(32, 5, "0000K");
}

void MORVENEXPORTREC::SA02(std::string_view mask) { put(4, 17, mvAnsi(mask)); }

void MORVENEXPORTREC::SA10(std::string_view projectNumber, std::string_view editor, std::string_view description) {
    std::string number = mvAnsi(projectNumber).substr(0, 8);
    // Right-aligned in columns 4 to 11: "1234" goes in behind four blanks. The cut to 8 above
    // keeps the subtraction from wrapping below zero.
    put(4, 8, std::string(8 - number.size(), ' ') + number);
    put(14, 15, mvAnsi(editor));
    put(29, 40, mvAnsi(description));
    put(79, 5, "00001");
}

void MORVENEXPORTREC::PUTPOSOZ(const MORVENPOSITION& pos) {
    std::string oz = common::rtrimSpaces(pos.OZ);
    // The sub-position follows the number without a gap and only when it is not zero. With the
    // mask 1122PPPPI, "01020010A" and "002" give "01020010A002", which morvenPositionOz parts
    // again after the mask's nine characters.
    if (num::val(pos.UPOS) != 0) oz += pos.UPOS;
    put(4, 14, oz);
}

void MORVENEXPORTREC::SA20(const MORVENPOSITION& pos) {
    PUTPOSOZ(pos);
    std::string code = common::trimSpaces(pos.MATCODE);
    if (mvSplitCode(code)) code = code.substr(8);
    put(33, 20, mvOem(code));
    // Lines end at a line feed; the character before it (the CR) is dropped.
    const std::string text = mvOem(pos.KURZTEXT);
    std::vector<std::string> lines;
    std::size_t from = 0;
    // At most three lines fit the record; text behind the third is dropped. An empty text still
    // yields one empty line, which writes nothing.
    while (lines.size() < 3) {
        const auto lf = text.find('\n', from);
        if (lf == std::string::npos) {
            lines.push_back(text.substr(from));
            break;
        }
        // A line feed directly at the start of a line has no character before it to drop; without
        // the test, the length would wrap around and take in the rest of the text.
        lines.push_back(text.substr(from, lf > from ? lf - from - 1 : 0));
        from = lf + 1;
    }
    // The lines start at columns 53, 83 and 113; the third ends at 142, just before the "U" that
    // marks a sub-position.
    for (std::size_t i = 0; i < lines.size(); ++i) put(53 + 30 * i, 30, lines[i]);
    if (num::val(pos.UPOS) != 0) put(143, 1, "U");
}

// Stops at the first number that does not fit its field and names it in badField, if given. The
// record is then only partly filled and must not be written.
bool MORVENEXPORTREC::SA21(const MORVENPOSITION& pos, double quantity, std::string* badField) {
    PUTPOSOZ(pos);
    // SATZART21 turns the prices round for kind "4"; with "0" they are read back with the sign
    // they are written with.
    put(18, 1, "0");
    const std::string code = common::trimSpaces(pos.MATCODE);
    if (mvSplitCode(code)) put(19, 1, code.substr(6, 1));
    put(33, 2, mvOem(common::trimSpaces(pos.EINHEIT)).substr(0, 2));
    put(35, 2, mvOem(common::trimSpaces(pos.KG)).substr(0, 2));
    struct Field {
        const char* name;
        double value;
        std::size_t column;
        int width, decimals;
    };
    // Column, width and decimals must agree with the GETFLOAT calls in SATZART21, since the record
    // itself shows no decimal point.
    const Field fields[] = {{"MENGE", quantity, 20, 8, 2},        {"KOSTEN", pos.KOSTEN, 43, 8, 2},
                            {"MONTAGEM", pos.MONTAGEM, 83, 7, 2}, {"MONTAGEH", pos.MONTAGEH, 90, 5, 0},
                            {"EP1", pos.EP1, 95, 8, 2},           {"EP2", pos.EP2, 103, 8, 2}};
    for (const Field& f : fields) {
        const auto text = FORMATFLOAT(f.value, f.width, f.decimals);
        if (!text) {
            if (badField) *badField = f.name;
            return false;
        }
        put(f.column, static_cast<std::size_t>(f.width), *text);
    }
    return true;
}

// Takes a single line of the long text; what exceeds 60 characters is cut, so longer lines have to
// be split before the call.
void MORVENEXPORTREC::SA25(const MORVENPOSITION& pos, std::string_view line) {
    PUTPOSOZ(pos);
    put(18, 60, mvOem(line));
}

void MORVENEXPORTREC::SA30(std::string_view titleOz, std::string_view titleText) {
    put(4, 14, mvOem(titleOz));
    put(18, 60, mvOem(titleText));
}

// Gives a number as digits with an implied decimal point, the reverse of GETFLOAT. For width 8 and
// two decimals, 12.5 becomes "00001250" and -12.5 becomes "-0001250", the minus costing one whole
// digit. nullopt means the value is not finite or needs more digits than the field has.
std::optional<std::string> MORVENEXPORTREC::FORMATFLOAT(double value, int width, int decimals) {
    if (!std::isfinite(value)) return std::nullopt;
    // Rounded before the width is tested, so that 999999.996 is judged as 1000000.00, which needs
    // a seventh whole digit. A value that rounds to zero, such as 0.004, is written as blanks, and
    // GETFLOAT reads blanks as 0.
    const double rounded = num::roundHalfAway(value, decimals);
    if (rounded == 0) return std::string(static_cast<std::size_t>(width), ' ');
    const bool negative = rounded < 0;
    const int wholeWidth = width - decimals - (negative ? 1 : 0);
    if (!gaebValueFits(std::fabs(rounded), wholeWidth, decimals, false)) return std::nullopt;
    long long whole = 0, digits = 0;
    (void)SPLITFLOAT(std::fabs(rounded), 0, decimals, whole, digits);
    std::string out = (negative ? "-" : "") + common::LEAD0(whole, wholeWidth);
    // The decimals arrive as a whole number: for 3.05 that is 5, and the padding restores "05".
    if (decimals > 0) out += common::LEAD0(digits, decimals);
    return out;
}

// True means that the stream took the whole line and its line end. Since the stream buffers, a
// full disk may show only when it is flushed or closed.
bool MORVENEXPORTREC::WRITEREC(std::FILE* file) const {
    if (!file) return false;
    const std::string line = text_ + "\r\n";
    return std::fwrite(line.data(), 1, line.size(), file) == line.size();
}

// ---- reading

std::string MORVENIMPORT::col(std::size_t column, std::size_t width) const {
    // Lines may end early, for instance without their trailing blanks: a field behind the end
    // reads as empty. The cut is made on the bytes of the raw line and converted afterwards, so an
    // umlaut does not shift the columns.
    if (column == 0 || column > line_.size()) return {};
    return cp::toUtf8(std::string_view(line_).substr(column - 1, width), cp::CodePage::CP850);
}

double MORVENIMPORT::GETFLOAT(std::size_t column, int width, int decimals) const {
    const std::string field = col(column, static_cast<std::size_t>(width));
    if (common::trimSpaces(field).empty()) return 0;
    if (decimals <= 0) return num::val(common::trimSpaces(field));
    const std::size_t whole = static_cast<std::size_t>(width - decimals);
    // The point goes in behind the whole digits before any trimming, because their number is fixed
    // by the column: "    1250" with two decimals becomes "    12.50" and reads as 12.5. A field
    // cut off by the line's end keeps the digits it has.
    std::string text = field.substr(0, std::min(whole, field.size())) + ".";
    if (field.size() > whole) text += field.substr(whole);
    return num::val(common::trimSpaces(text));
}

// Expects a fresh object for each line: fields of other record types are not cleared, and
// SATZART20 appends to _XCKURZTEXT. A type without a method, the end record 99 among them, sets
// _XSIRC to -1.
void MORVENIMPORT::INIT(std::string_view line) {
    line_ = std::string(line);
    _XCSATZART = col(2, 2);
    if (_XCSATZART == "01")
        SATZART01();
    else if (_XCSATZART == "02")
        SATZART02();
    else if (_XCSATZART == "10")
        SATZART10();
    else if (_XCSATZART == "20")
        SATZART20();
    else if (_XCSATZART == "21")
        SATZART21();
    else if (_XCSATZART == "25")
        SATZART25();
    else if (_XCSATZART == "30")
        SATZART30();
    else if (_XCSATZART == "40")
        SATZART40();
    else if (_XCSATZART == "50")
        SATZART50();
    else
        _XSIRC = -1;
}

void MORVENIMPORT::SATZART01() {
    _XCFILEID = col(32, 5);
    _XLKXEXPORT = _XCFILEID == "0000K";
    _XCINDEXUSED = col(36, 1);
    // A line that ends before column 36 counts as one with a blank there, which morvenSystemMask
    // takes as no index.
    if (_XCINDEXUSED.empty()) _XCINDEXUSED = " ";
}

void MORVENIMPORT::SATZART02() {
    std::string mask;
    for (char c : col(4, 14))
        if (c != 'U') mask += c;
    _XCOZMASKE = common::trimSpaces(mask);
    std::int16_t subs = 0;
    // Counts over the whole line, not just the 14 columns of the mask above. "1122PPPPIUUU" gives
    // the mask "1122PPPPI" and a sub-position length of 3.
    for (char c : line_)
        if (c == 'U') ++subs;
    _XSIUPOSLENGTH = subs;
}

void MORVENIMPORT::SATZART10() {
    _XCANGEBOTSNR = common::trimSpaces(col(6, 6));
    _XCNACHTRAGSNR = common::trimSpaces(col(12, 2));
    _XCBEARBEITER = common::trimSpaces(col(14, 15));
    _XCPROJEKTBEZ = common::trimSpaces(col(29, 40));
    _XCKUNDE = common::trimSpaces(col(69, 10));
}

void MORVENIMPORT::posOz(bool trimPos) {
    // Trimmed on the right first, so that only blanks inside or in front become zeros and the
    // length stays: "01 2  10" becomes "01020010".
    _XCOZ = mvBlanksToZero(common::rtrimSpaces(col(4, 14)));
    _XCS2 = common::rtrimSpaces(col(4, 2));
    _XCS3 = common::rtrimSpaces(col(6, 2));
    _XCS4 = common::rtrimSpaces(col(8, 2));
    _XCPOS = trimPos ? common::trimSpaces(col(10, 5)) : common::rtrimSpaces(col(10, 5));
    // The first three characters are the position, the rest its index: "010A" gives "010" and "A".
    // Without trimPos, leading blanks count towards the three.
    _XCSPLITPOS = _XCPOS.substr(0, std::min<std::size_t>(3, _XCPOS.size()));
    _XCSPLITINDEX = _XCPOS.size() > 3 ? _XCPOS.substr(3) : std::string();
    _XCUNTERPOS = common::rtrimSpaces(col(15, 3));
}

void MORVENIMPORT::SATZART20() {
    posOz(true);
    _XCIDENTNR = common::rtrimSpaces(col(18, 15));
    _XCCODENR = common::rtrimSpaces(col(33, 20));
    std::vector<std::string> lines{common::rtrimSpaces(col(53, 30)), common::rtrimSpaces(col(83, 30)),
                                   common::rtrimSpaces(col(113, 30))};
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    // Empty lines at the end are gone by now, but one in the middle stays: "A", "" and "C" become
    // "A\r\n\r\nC".
    for (std::size_t i = 0; i < lines.size(); ++i) _XCKURZTEXT += (i ? "\r\n" : "") + lines[i];
}

std::string MORVENIMPORT::mapUnit(std::string_view code) {
    std::string c(code);
    if (c == "01" || c == "1") return "St";
    if (c == "02" || c == "2") return "kg";
    if (c == "03" || c == "3" || c == "13") return "m";
    const std::string upper = common::upperAscii(c);
    // M is tested before S, so a unit with both letters becomes "m". Codes with neither, an empty
    // one or "0" included, go back unchanged, and CHECKLINE warns about those two.
    if (upper.find('M') != std::string::npos) return "m";
    if (upper.find('S') != std::string::npos) return "St";
    return c;
}

void MORVENIMPORT::SATZART21() {
    posOz(false);
    _XCPOSART = col(18, 1);
    _XCVERARBART = col(19, 1);
    _XFMENGE = GETFLOAT(20, 8, 2);
    _XFVAFAKT = GETFLOAT(28, 4, 3);
    _XCUN_VERDRAHTET = col(32, 1);
    _XCEINHEIT = mapUnit(common::trimSpaces(col(33, 2)));
    _XCAGS = common::trimSpaces(col(35, 2));
    _XCKG = common::trimSpaces(col(37, 2));
    _XFLPMAT = GETFLOAT(43, 8, 2);
    _XFMONTDM = GETFLOAT(75, 8, 2);
    _XFMONTMIN = GETFLOAT(83, 7, 2);
    _XFMONTSTD = GETFLOAT(90, 5, 0);
    _XFMATERIAL = GETFLOAT(95, 8, 2);
    _XFLOHN = GETFLOAT(103, 8, 2);
    _XFCUZAHL = GETFLOAT(123, 6, 0);
    _XFALZAHL = GETFLOAT(129, 6, 0);
    _XFPBZAHL = GETFLOAT(135, 6, 0);
    // Has to follow the reads above. Only the three prices change sign; quantity and times stay as
    // read.
    if (_XCPOSART == "4") {
        _XFMATERIAL = -_XFMATERIAL;
        _XFLOHN = -_XFLOHN;
        _XFLPMAT = -_XFLPMAT;
    }
}

void MORVENIMPORT::SATZART25() {
    posOz(false);
    _XCLANGTEXT = common::rtrimSpaces(col(18, 60));
}

void MORVENIMPORT::SATZART30() {
    _XCTITELOZ = mvBlanksToZero(common::rtrimSpaces(col(4, 14)));
    _XCTITELZ1 = common::rtrimSpaces(col(18, 60));
}

void MORVENIMPORT::SATZART40() {
    _XCAGS = common::trimSpaces(col(4, 2));
    // A width of 4 with 3 decimals leaves one whole digit: "1050" reads as 1.05.
    _XFHKFAKT = GETFLOAT(6, 4, 3);
    _XFEFAKT = GETFLOAT(49, 4, 3);
    _XFEKGFAKT = GETFLOAT(53, 4, 3);
}

void MORVENIMPORT::SATZART50() {
    _XFNECU = GETFLOAT(4, 6, 2);
    _XFNEAL = GETFLOAT(10, 6, 2);
    _XFNEPB = GETFLOAT(16, 6, 2);
    _XFORXLOHN = GETFLOAT(22, 5, 2);
    _XFFREMDLOHN = GETFLOAT(27, 5, 2);
    _XFWOCHENSTD = GETFLOAT(32, 2, 0);
    _XFAUSLOESE = GETFLOAT(34, 5, 2);
    _XCAUSLZONE = common::trimSpaces(col(39, 1));
    _XFAUSLAGEN = GETFLOAT(40, 5, 2);
}

// ---- masks

std::string GETORXGTEOZMASKEDEFINED(const classification::OZMASKE& mask) {
    const auto& a = mask.AOZMASKE();
    const auto level = [&a](std::size_t i) { return i < a.levels.size() ? a.levels[i] : 0; };
    const bool tail = a.position <= 4 && a.index <= 1;
    switch (mask.STUFIG()) {
    case 1:
        if (level(0) <= 2 && tail) return "11PPPPI";
        break;
    case 2:
        if (level(0) <= 2 && level(1) <= 2 && tail) return "1122PPPPI";
        break;
    case 3:
        if (level(0) <= 1 && level(1) <= 2 && level(2) <= 2 && tail) return "12233PPPP";
        break;
    default: break;
    }
    return mask.COZMASKE();
}

// ---- positions of an import

std::string morvenSystemMask(const std::vector<MORVENIMPORT>& records, bool index) {
    long long s2 = 0, s3 = 0, s4 = 0, pos = 0, splitPos = 0, splitIndex = 0;
    for (const MORVENIMPORT& r : records) {
        // A blank index column in record 01 overrides the caller's wish; as the mask is put
        // together after the loop, it does not matter where that record stands.
        if (r._XCSATZART == "01" && common::trimSpaces(r._XCINDEXUSED).empty()) index = false;
        if (r._XCSATZART != "20") continue;
        s2 = std::max(s2, static_cast<long long>(num::val(r._XCS2)));
        s3 = std::max(s3, static_cast<long long>(num::val(r._XCS3)));
        s4 = std::max(s4, static_cast<long long>(num::val(r._XCS4)));
        pos = std::max(pos, static_cast<long long>(num::val(r._XCPOS)));
        splitPos = std::max(splitPos, static_cast<long long>(num::val(r._XCSPLITPOS)));
        splitIndex = std::max(splitIndex, static_cast<long long>(num::val(r._XCSPLITINDEX)));
    }
    const auto digits = [](long long v, char c) {
        return v == 0 ? std::string() : std::string(std::to_string(v).size(), c);
    };
    std::string mask = digits(s2, '1') + digits(s3, '2') + digits(s4, '3');
    if (index)
        mask += digits(splitPos, 'P') + digits(splitIndex, 'I');
    else
        mask += digits(pos, 'P');
    return mask;
}

std::string morvenPositionOz(const MORVENIMPORT& record, const classification::OZMASKE& mask, bool ownExport,
                             bool index, std::string& upos) {
    // In a file of this export the number already has the mask's layout, so it is only cut at the
    // mask's length; what follows is the sub-position, filled up to three digits.
    if (ownExport) {
        const std::size_t n = mask.COZMASKE().size();
        const std::string rest = record._XCOZ.size() > n ? record._XCOZ.substr(n) : std::string();
        upos = common::LEAD0(static_cast<long long>(num::val(rest)), 3);
        return record._XCOZ.substr(0, std::min(n, record._XCOZ.size()));
    }
    const auto& a = mask.AOZMASKE();
    const std::string* levels[] = {&record._XCS2, &record._XCS3, &record._XCS4};
    std::string oz;
    // Other files are rebuilt part by part at the mask's widths: under "112PPP", the parts 1, 3
    // and 5 without an index become "01", "3" and "005", together "013005".
    for (int k = 0; k < mask.STUFIG() && k < 3; ++k)
        oz += common::LEAD0(static_cast<long long>(num::val(*levels[k])), a.levels[static_cast<std::size_t>(k)]);
    std::string last;
    if (index) {
        oz += common::LEAD0(static_cast<long long>(num::val(record._XCSPLITPOS)), a.position);
        last = record._XCSPLITINDEX;
        if (static_cast<int>(last.size()) > a.index) last = last.substr(0, static_cast<std::size_t>(a.index));
        // The cut above makes sure the difference is not negative. The index is right-aligned: "A"
        // in a width of 2 becomes " A".
        last.insert(0, static_cast<std::size_t>(a.index) - last.size(), ' ');
    } else {
        last = common::LEAD0(static_cast<long long>(num::val(record._XCPOS)), a.position);
    }
    if (last != std::string(static_cast<std::size_t>(a.index), '0')) oz += last;
    upos = common::LEAD0(static_cast<long long>(num::val(record._XCUNTERPOS)), 3);
    return oz;
}

// ---- log

MORVENLOGFILE::MORVENLOGFILE(const std::string& importFile, bool ownExport, const classification::OZMASKE& mask)
    : ORXLOGFILE(importFile, "MORVEN-Import"), ownExport_(ownExport), mask_(mask) {}

void MORVENLOGFILE::LOG(std::string_view kind, std::string_view message) {
    std::string line = std::to_string(ILINE());
    if (line.size() < 7) line.insert(0, 7 - line.size(), ' ');
    line = "Zeile: " + line + " ";
    // Only with an own export does pos_ follow the mask's layout, which the conversion needs; for
    // other files the line number has to do.
    if (ownExport_ && !pos_.empty()) line += "Pos: " + mask_.OZINTERN2EXTERN(pos_) + " ";
    writeLine(line + std::string(kind) + " " + std::string(message));
}

bool MORVENLOGFILE::CHECKLINE(const MORVENIMPORT& record) {
    // Counts the line itself, so it must be called once for every line, even those not imported,
    // or the log names wrong lines. The number and pos_ are set before the first message because
    // LOG prints both.
    ILINE(ILINE() + 1);
    pos_ = record._XCOZ;
    const std::string& type = record._XCSATZART;
    if (!ownExport_ && (type == "20" || type == "21" || type == "25") && num::val(record._XCPOS) == 0) {
        LOGERROR("Position = 0");
        return false;
    }
    if (type == "20" && record._XCKURZTEXT.empty()) LOGWARNING("Kurztext fehlt");
    if (type == "21" && (record._XCEINHEIT == "0" || record._XCEINHEIT.empty())) LOGWARNING("Einheit fehlt");
    return true;
}

namespace {

// A number field of a record: blanks, or digits with a minus allowed first.
bool morvenNumberField(std::string_view line, std::size_t column, std::size_t width) {
    // A field behind the line's end counts as blank, just as col reads it. A blank between digits
    // is refused: "1 2" fails, "-12" passes.
    if (column > line.size()) return true;
    std::string field = common::trimSpaces(line.substr(column - 1, width));
    if (!field.empty() && field[0] == '-') field.erase(0, 1);
    return field.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

// Goes through the whole file and returns the first fault found. A fault number of 0 stands for
// the file as a whole, where no single line is to blame.
std::optional<IMPORTFAULT> MORVENCHECKFILE(std::string_view bytes) {
    if (auto fault = importCheckLines(bytes)) return fault;
    static const std::vector<std::string_view> kTypes = {"01", "02", "10", "20", "21", "25", "30", "40", "50", "99"};
    // Column and width of the number fields SATZART21 reads with GETFLOAT; a field added there
    // needs its pair here to be checked.
    static const std::pair<std::size_t, std::size_t> kNumbers21[] = {
        {20, 8}, {28, 4}, {43, 8}, {75, 8}, {83, 7}, {90, 5}, {95, 8}, {103, 8}, {123, 6}, {129, 6}, {135, 6}};
    bool own = false, content = false;
    std::string_view lastType;
    long number = 0;
    for (const std::string_view line : importLines(bytes)) {
        ++number;
        // Blank lines are counted but not judged, so reported numbers match the file and blank
        // lines may follow the end record. The test also guarantees a first character for line[0]
        // below.
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        // The reader takes 150 characters of a line: a longer one would be cut.
        if (line.size() > 150) return IMPORTFAULT{number, "Die Zeile ist länger als 150 Zeichen.", {}};
        const std::string_view type = line.substr(1, 2);
        if (line[0] != '$' || std::find(kTypes.begin(), kTypes.end(), type) == kTypes.end())
            return IMPORTFAULT{number, "Unbekannte Satzart:", std::string(line.substr(0, 20))};
        // Nothing follows the end record (a file read twice over has more).
        if (lastType == "99") return IMPORTFAULT{number, "Nach dem Schlusssatz 99 folgt ein weiterer Satz.", {}};
        if (type == "01" && line.size() >= 36 && line.substr(31, 5) == "0000K") own = true;
        if (type == "20" || type == "30") content = true;
        if (type == "21")
            for (const auto& [column, width] : kNumbers21)
                if (!morvenNumberField(line, column, width))
                    return IMPORTFAULT{
                        number, "Ungültige Zahl:",
                        common::trimSpaces(line.substr(column - 1, std::min(width, line.size() - column + 1)))};
        lastType = type;
    }
    if (!content) return IMPORTFAULT{0, "Die Datei enthält keine Überschrift und keine Position.", {}};
    // Only the export's own files must close with record 99, which shows that they are complete;
    // other files may end without it.
    if (own && lastType != "99") return IMPORTFAULT{0, "Die Datei ist unvollständig: der Schlusssatz 99 fehlt.", {}};
    return std::nullopt;
}

}  // namespace tamo::tender::filters
