/*
 * Loads a cable from its database record, packs and unpacks the texts kept in its memo fields, and
 * derives its names and dimension texts. Loading fills the plain fields first and then unpacks the
 * line information and the additional cables, whose layouts are fixed by line position, so each
 * memo reader and its writer must change together. A name comes either from the expanded name
 * macro, held in _XCKNAME, or from the line's description and a number. Macros that refer to the
 * cable's ends need the end symbols attached before the name is built.
 */
#include "cables/oxcmcable.h"
#include "cables/cableutil.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "classification/oyobs.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/dbf/dbf.h"
#include "symbols/oxslsym.h"

namespace tamo::cables {

namespace {

// A number read with the program's decimal separator.
using util::readNumber;

using util::shortDecimalText;

std::string intText(long long value) { return std::to_string(value); }

// The lines of a memo: split at LF, the character before each LF dropped,
// text after the last line end kept.
std::vector<std::string> memoLines(const std::string& memo) { return common::MEMO2ARRAYCRLF(memo); }

}  // namespace

// The number is cut to an integer and padded to at least three digits, with the sign put before
// the padding: "L1" with "7" gives "L1-007", with "-5" it gives "L1--005". Longer numbers are not
// cut.
std::string OXCM::BUILDKNR(const std::string& text, const std::string& number) {
    const auto n = static_cast<long long>(num::val(number));
    std::string digits = std::to_string(n < 0 ? -n : n);
    if (digits.size() < 3) digits = std::string(3 - digits.size(), '0') + digits;
    return text + "-" + (n < 0 ? "-" : "") + digits;
}

std::string OXCMADDCABLE::GETDIMENSION() const {
    return _XSIANZAHL > 1 ? intText(_XSIANZAHL) + "x" + _XCKABELDIM : _XCKABELDIM;
}

// The padded form wins when both flags are set and leaves out the count. Its columns are 50 and 25
// wide; a longer text is not cut and shifts what follows.
std::string OXCMADDCABLE::ASSTRING(bool padded, bool countOnly) const {
    auto pad = [](std::string s, std::size_t w) {
        if (s.size() < w) s.append(w - s.size(), ' ');
        return s;
    };
    if (padded) return pad(_XCKABELART, 50) + " " + pad(_XCKABELDIM, 25);
    if (countOnly) return intText(_XSIANZAHL);
    if (_XSIANZAHL > 1)
        return common::rtrimSpaces(_XCKABELART) + " " + intText(_XSIANZAHL) + "x" + common::rtrimSpaces(_XCKABELDIM);
    return common::rtrimSpaces(_XCKABELART) + " " + common::rtrimSpaces(_XCKABELDIM);
}

// The structure may be null: BUILDNAME then returns an empty text, and ADJUSTCLADR falls back to
// the structure of the engine.
OXCMCABLE::OXCMCABLE(OXCMPTR engine, std::shared_ptr<classification::OYOBS> structure)
    : _XOOBS(std::move(structure)), _XOCM(std::move(engine)) {}

// Reads the record the table stands on. DWG, SYSNR and LINENR are kept as they come, because they
// are later joined into keys; the link fields are trimmed so that blanks count as empty.
OXCMCABLE& OXCMCABLE::READFROMDB(dbf::Table& t) {
    _XCDWG = t.getString("DWG");
    _XCSYSNR = t.getString("SYSNR");
    _XCLINENR = t.getString("LINENR");
    _XCKNR = t.getString("KNR");
    _XCSORTNR = t.getString("SORTNR");
    _XCKABELART = t.getString("KABEL_ART");
    _XCKABELDIM = t.getString("KABEL_DIM");
    _XCVA = t.getString("VA");
    _XCHFROM = t.getString("HFROM");
    _XCHTO = t.getString("HTO");
    _XATRHANDLES.clear();
    for (auto& line : memoLines(t.getMemo("TR")))
        if (!line.empty()) _XATRHANDLES.push_back(line);
    // The stored length is the free part, which a store writes back: a cable
    // stored again before it is measured keeps it.
    _XFLENGTH = t.getNumber("MENGE");
    _XFLENGTHP = _XFLENGTH;
    _XCLINKFF = common::trimSpaces(t.getString("LINKFF"));
    _XCLINKFT = common::trimSpaces(t.getString("LINKFT"));
    _XCLINKTF = common::trimSpaces(t.getString("LINKTF"));
    _XCLINKTT = common::trimSpaces(t.getString("LINKTT"));
    // Read as wide as its field: the blanks of an empty one are no designation.
    _XCKNAME = common::trimSpaces(t.getString("KNAME"));
    MEMO2LINEINFO(t.getMemo("LINEINFO"));
    _XIRECNO = static_cast<std::int32_t>(t.recNo());
    // A count of zero or less is raised to 1, so a cable stands for at least one.
    _XSIANZAHL = static_cast<std::int16_t>(std::max(1.0, t.getNumber("ANZAHL")));
    MEMO2ADDCABLE(t.getMemo("ZUSKAB"));
    return *this;
}

// Copies what the cable is and what it connects, but not its record number, drawing, line, number,
// name or lengths: the target keeps its own identity. The end symbols are not copied either, only
// their handles.
OXCMCABLE& OXCMCABLE::CLONE(const OXCMCABLE& s) {
    _XCKABELART = s._XCKABELART;
    _XCKABELDIM = s._XCKABELDIM;
    _XCVA = s._XCVA;
    _XSIANZAHL = s._XSIANZAHL;
    _XAADDCABLE = s._XAADDCABLE;
    _XATRHANDLES = s._XATRHANDLES;
    _XCHFROM = s._XCHFROM;
    _XCHTO = s._XCHTO;
    _XCLINKFF = s._XCLINKFF;
    _XCLINKFT = s._XCLINKFT;
    _XCLINKTF = s._XCLINKTF;
    _XCLINKTT = s._XCLINKTT;
    return *this;
}

// The record number is part of the comparison, so two records with the same contents are not
// equal.
bool OXCMCABLE::ISEQUALTO(const OXCMCABLE& o) const {
    return _XIRECNO == o._XIRECNO && _XCDWG == o._XCDWG && _XCLINENR == o._XCLINENR && _XCKNR == o._XCKNR &&
           _XCSORTNR == o._XCSORTNR;
}

std::string OXCMCABLE::GETDIMENSION() const {
    return _XSIANZAHL > 1 ? intText(_XSIANZAHL) + "x" + _XCKABELDIM : _XCKABELDIM;
}

bool OXCMCABLE::GET3P() const { return common::upperAscii(_XCKABELDIM).find("5X") != std::string::npos; }

std::string OXCMCABLE::GETUSWIRESIZE() const {
    const auto p = _XCKABELDIM.find('-');
    return p == std::string::npos ? std::string() : _XCKABELDIM.substr(0, p);
}

// Takes the number after the last X, up to a slash: "4x150/70" gives 150. Without an X the result
// is 0.
double OXCMCABLE::GETCONDUCTORSIZE() const {
    const std::string s = common::trimSpaces(common::upperAscii(_XCKABELDIM));
    const auto x = s.rfind('X');
    if (x == std::string::npos) return 0;
    std::string t = s.substr(x + 1);
    if (const auto slash = t.find('/'); slash != std::string::npos) t = t.substr(0, slash);
    return readNumber(t);
}

std::string OXCMCABLE::BUILDKNRSUFFIX() const { return _XSIANZAHL > 1 ? "/1-" + intText(_XSIANZAHL) : std::string(); }

// The line is looked up first, so even a cable with its own name gets an empty text when its line
// is not found. Line "L1", number "7" and a count of 3 give "L1-007/1-3".
std::string OXCMCABLE::BUILDNAME(const std::string& number) const {
    auto item = _XOOBS ? _XOOBS->SEEKOB(_XCLINENR) : nullptr;
    if (!item) return {};
    if (!_XCKNAME.empty()) return _XCKNAME + BUILDKNRSUFFIX();
    return OXCM::BUILDKNR(item->_XCDESCR, number) + BUILDKNRSUFFIX();
}

// Follows the same rules as BUILDNAME, but finds the line in a table. The seek has to come first,
// since the description is read from the record it lands on.
std::string OXCMCABLE::BUILDNAMEBYOBDB(dbf::Table& items, const std::string& number) const {
    if (!items.isOpen() || !items.seek(_XCSYSNR + _XCLINENR)) return {};
    if (!_XCKNAME.empty()) return _XCKNAME + BUILDKNRSUFFIX();
    return OXCM::BUILDKNR(common::trimSpaces(items.getString("DESCR")), number) + BUILDKNRSUFFIX();
}

std::string OXCMCABLE::BUILDLEITUNGIDSTRING() const { return _XCSYSNR + _XCLINENR + _XCKNR; }

// Overwrites _XCKNAME with the engine's macro, its tags replaced. Without an engine or with an
// empty macro the name becomes empty, and the name builders go back to description and number.
bool OXCMCABLE::SETCNAME() {
    const std::string macro = _XOCM ? _XOCM->_XCCABLENOMACRO : std::string();
    std::vector<std::string> tags;
    for (std::size_t from = 0;;) {
        const auto open = macro.find("($", from);
        if (open == std::string::npos) break;
        const auto close = macro.find(')', open);
        if (close == std::string::npos) break;
        tags.push_back(macro.substr(open, close - open + 1));
        // Searching goes on just behind the opening bracket, not behind the tag, so a tag that
        // starts inside another one is collected too.
        from = open + 1;
    }
    std::string name = macro;
    for (const auto& tag : tags) {
        const auto words = common::GETSTRWORDSDELIMITERALLOWEMPTY(tag.substr(2, tag.size() - 3), ',');
        auto param = [&words](std::size_t i) { return i < words.size() ? words[i] : std::string(); };
        const std::string code = param(0);
        std::string value;
        if (code == "N") {
            value = common::LEAD0(static_cast<long long>(num::val(_XCKNR)), static_cast<int>(num::val(param(1))));
        } else if (code == "U1" || code == "U2") {
            const auto& end = code == "U1" ? _XOSYMBOLFROM : _XOSYMBOLTO;
            // An end without a symbol, or whose symbol has no _XOSLSYM, shows as a question mark
            // instead of failing.
            if (!end || !end->_XOSLSYM) {
                value = "?";
            } else {
                const auto& s = *end->_XOSLSYM;
                const std::string which = param(1);
                const std::string field = which == "1"   ? s._XCUSER1
                                          : which == "2" ? s._XCUSER2
                                          : which == "3" ? s._XCUSER3
                                          : which == "4" ? s._XCUSER4
                                          : which == "5" ? s._XCUSER5
                                                         : std::string();
                // Start counts from 1, and a missing length means 0 and so an empty value. With
                // ($U1,2,3,4) and "ABCDEFG" in _XCUSER2, the value is "CDEF". A start behind the
                // end of the field gives an empty text, where substr could throw.
                const long start = std::max(1L, static_cast<long>(num::val(param(2))));
                const long len = std::max(0L, static_cast<long>(num::val(param(3))));
                value = static_cast<std::size_t>(start) <= field.size()
                            ? field.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(len))
                            : std::string();
            }
        } else {
            continue;  // unknown code: the tag stays
        }
        // Replaces every occurrence of the tag and goes on behind the inserted value, so a value
        // that itself contains the tag cannot cause an endless loop.
        for (std::size_t p = name.find(tag); p != std::string::npos; p = name.find(tag, p + value.size()))
            name.replace(p, tag.size(), value);
    }
    _XCKNAME = name;
    return true;
}

// With fewer than four lines nothing is changed and false is returned. The position of an address
// in the fourth line matters: ADJUSTCLADR takes the first entry as the starting count of the first
// sub-line, and so on.
bool OXCMCABLE::MEMO2LINEINFO(const std::string& memo) {
    const auto lines = memoLines(memo);
    if (lines.size() < 4) return false;
    _XFLINKEDLENGTH = readNumber(lines[0]);
    _XFLINKEDCONVAL = readNumber(lines[1]);
    _XILINKEDHOWMANY = static_cast<std::int32_t>(num::val(lines[2]));
    _XALINKEDADR.clear();
    for (const auto& field : common::GETSTRWORDSDELIMITERALLOWEMPTY(lines[3], ';'))
        _XALINKEDADR.emplace_back(readNumber(field));
    return true;
}

// An unset address leaves its place empty between the semicolons, so the later ones keep their
// positions. The last line end makes an empty address list still count as the fourth line that
// MEMO2LINEINFO requires.
std::string OXCMCABLE::LINEINFO2MEMO() const {
    std::string adr;
    for (std::size_t i = 0; i < _XALINKEDADR.size(); ++i) {
        if (i) adr += ";";
        if (_XALINKEDADR[i]) adr += shortDecimalText(*_XALINKEDADR[i]);
    }
    return shortDecimalText(_XFLINKEDLENGTH) + "\r\n" + shortDecimalText(_XFLINKEDCONVAL) + "\r\n" +
           intText(_XILINKEDHOWMANY) + "\r\n" + adr + "\r\n";
}

bool OXCMCABLE::MEMO2ADDCABLE(const std::string& memo) {
    _XAADDCABLE.clear();
    const auto lines = memoLines(memo);
    // Each additional cable takes five lines: a start marker, type, dimension, count and an end
    // marker. The markers are skipped by position and not compared. An incomplete rest is ignored:
    // 12 lines give two cables.
    for (std::size_t i = 0; i + 5 <= lines.size(); i += 5) {
        OXCMADDCABLE add;
        add._XCKABELART = common::rtrimSpaces(lines[i + 1]);
        add._XCKABELDIM = lines[i + 2];
        add._XSIANZAHL = static_cast<std::int16_t>(num::val(lines[i + 3]));
        _XAADDCABLE.push_back(std::move(add));
    }
    return true;
}

// Must write exactly five lines per cable in this order, since MEMO2ADDCABLE finds the values by
// counting lines.
std::string OXCMCABLE::ADDCABLE2MEMO() const {
    std::string out;
    for (const auto& a : _XAADDCABLE)
        out += "[BEGINCABLE]\r\n" + a._XCKABELART + "\r\n" + a._XCKABELDIM + "\r\n" + intText(a._XSIANZAHL) +
               "\r\n[END]\r\n";
    return out;
}

std::string OXCMCABLE::ADDCABLE2STRING(bool padded, bool countOnly) const {
    std::string out;
    for (const auto& a : _XAADDCABLE) out += a.ASSTRING(padded, countOnly) + "\r\n";
    return out;
}

}  // namespace tamo::cables
