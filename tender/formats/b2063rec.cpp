/*
 * Fills the fixed-width lines of a tender exchange file by overwriting column ranges in a single
 * byte string. INIT lays down the blank record, the record-type methods place their values in it,
 * nearly always through put, and SAVE2FILE sends the finished bytes to a stream. The methods share
 * that string, so a later call replaces whatever an earlier one left in the same columns.
 */
#include "tender/formats/b2063rec.h"

#include <algorithm>

#include "app/tables/oopendbf.h"
#include "common/date.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/codepage/codepage.h"

namespace tamo::tender::filters {

namespace {

constexpr std::size_t kB2063Content = 88;

}  // namespace

// The width is applied twice: first in characters, before the conversion, then in bytes by resize,
// which also pads a short text.
std::string b2063Text(std::string_view utf8, std::size_t width) {
    std::string bytes = cp::fromUtf8(cp::utf8Left(utf8, width), cp::CodePage::CP1252);
    bytes.resize(width, ' ');
    return bytes;
}

// 12.5 with width 12 ends in 12.50 and, once the point is gone, in 1250, eleven characters in all.
std::string b2063Hundredths(double value, int width) {
    std::string text = num::str(value, width, 2);
    text.erase(std::remove(text.begin(), text.end(), '.'), text.end());
    return text;
}

B2063REC& B2063REC::INIT(std::string_view code, std::string_view kind) {
    _XCREC.assign(kB2063Content, ' ');
    _XCREC += "\r\n";
    put(5, 8, common::trimSpaces(code));
    return put(13, 1, common::trimSpaces(kind));
}

// Columns count from 1, string positions from 0. std::string::replace throws when the start lies
// past the end, so INIT must have laid out the record first.
B2063REC& B2063REC::put(std::size_t from, std::size_t width, std::string_view utf8) {
    _XCREC.replace(from - 1, width, b2063Text(utf8, width));
    return *this;
}

B2063REC& B2063REC::SA0(std::string_view text, std::string_view date, std::string_view stamp) {
    put(16, 3, "001");
    put(20, 43, text);
    put(63, 8, DATEEXTERN2INTERN(date));
    put(80, 1, "S");
    return put(81, 8, stamp);
}

B2063REC& B2063REC::SA1(std::string_view text) { return put(16, 3, "001").put(20, 43, text); }
B2063REC& B2063REC::SA3(std::string_view text) { return put(16, 3, "001").put(20, 43, text); }
B2063REC& B2063REC::SAE(std::string_view text) { return put(20, 43, text); }
B2063REC& B2063REC::SAF(std::string_view text) { return put(20, 43, text); }

B2063REC& B2063REC::SAB() {
    // The code and kind set by INIT are lost here; INIT has to run again before an ordinary record
    // is filled.
    _XCREC = CLBETAG() + "\r\n";
    return *this;
}

B2063REC& B2063REC::SAN(app::OXDBSERVER& positions, double quantity) {
    return SAN(positions.FIELDGET("KURZTEXT").textOr(), positions.FIELDGET("PSTATUS").textOr(),
               positions.FIELDGET("EINHEIT").textOr(), quantity);
}

B2063REC& B2063REC::SAN(std::string_view shortText, std::string_view status, std::string_view unit, double quantity) {
    put(14, 4, "");
    // The first 43 characters without their line breaks, then padded.
    std::string text = cp::utf8Left(shortText, 43);
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) {
        text.erase(at, 2);
    }
    std::string field = b2063Text(text, 43);
    // The text is already padded, so positions 37 to 41 exist even when it is short. OFFEN lands
    // in record columns 57 to 61 and covers any text there.
    if (status == "O") field.replace(37, 5, "OFFEN");
    _XCREC.replace(19, 43, field);
    put(63, 11, b2063Hundredths(quantity, 12));
    return put(74, 2, cp::utf8Left(unit, 2));
}

B2063REC& B2063REC::SAO(long number, std::string_view text) {
    return put(16, 3, common::LEAD0(number, 3)).put(20, 43, text);
}

B2063REC& B2063REC::SAX(std::string_view character) { return put(15, 1, character); }

B2063REC& B2063REC::SAZ(double count, double amount) {
    put(20, 12, num::str(count, 12, 0));
    return put(56, 12, b2063Hundredths(amount, 13));
}

bool B2063REC::SAVE2FILE(std::ostream& out) const {
    out.write(_XCREC.data(), static_cast<std::streamsize>(_XCREC.size()));
    return static_cast<bool>(out);
}

std::string B2063REC::CLBETAG() {
    std::string tag(88, ' ');
    tag[12] = 'B';
    tag.replace(19, 41, "LB-Haustechnik BMwA Elektrotechnik Ver.04");
    tag.replace(62, 15, "ET041996102021T");
    return tag + '\t';
}

std::string B2063REC::DATEEXTERN2INTERN(std::string_view date) { return ctod(date).dtos(); }

}  // namespace tamo::tender::filters
