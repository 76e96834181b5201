/*
 * Defines the bill-of-materials layout and its row key, wraps the open table for the material
 * writers, and names a raceway fitting from its branches. SEEK commits the row last written before
 * it searches, so that a writer finds that row instead of adding it twice. Failed commits and
 * appends stay recorded in one flag, and the first path refused for its text is kept with its
 * cause. OXVSCONMAT works apart from the table and just fills two texts.
 */
#include "results/oxstkl.h"

#include <cmath>
#include <vector>

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "common/numtext.h"
#include "objects/oxiobject.h"
#include "platform/codepage/codepage.h"

namespace tamo::results {

const dbf::Structure& stklLayout() {
    static const dbf::Structure s{{"SORTNR", 'C', 4, 0},     {"MATERIAL", 'C', 128, 0}, {"PCODE", 'C', 20, 0},
                                  {"AUSF", 'C', 80, 0},      {"TYPESHORT", 'C', 10, 0}, {"MENGE", 'N', 10, 2},
                                  {"DESCRSYM", 'C', 128, 0}, {"BMP", 'C', 512, 0},      {"UDA", 'M', 10, 0},
                                  {"OBJ", 'M', 10, 0},       {"CONVAL", 'N', 10, 3}};
    return s;
}

// Counts characters, not bytes: "Stück" has 5 characters in 6 bytes and gets 3 blanks at width 8.
// The width must not be negative, as the cast would turn it into a huge number.
std::string stklPad(const std::string& text, int width) {
    const auto w = static_cast<std::size_t>(width);
    const std::size_t n = cp::utf8Length(text);
    if (n >= w) return cp::utf8Left(text, w);
    return text + std::string(w - n, ' ');
}

std::string stklKey(const std::string& sortNr, const std::string& material, const std::string& pcode,
                    const std::string& design) {
    // The parts fill 4 + 128 + 20 + 80 = 232 characters, matching the fields of kStklIndexKey in
    // order and width. A width changed in stklLayout has to change here too.
    return stklPad(sortNr, 4) + stklPad(material, 128) + stklPad(pcode, 20) + stklPad(design, 80);
}

// ---- the disk table

bool OXSTKLTABLE::SEEK(const std::string& key) {
    // The row written last joins the index before the next seek.
    if (!t_.commit()) failed_ = true;
    // A failed commit sets the flag, but the search still runs.
    found_ = t_.seek(key);
    return found_;
}

bool OXSTKLTABLE::APPEND() {
    // Cleared first, so FOUND is false after an append whether or not it worked.
    found_ = false;
    if (t_.appendBlank()) return true;
    failed_ = true;
    return false;
}

std::string OXSTKLTABLE::GETTEXT(const std::string& field) { return t_.FIELDGET(field).textOr(); }

bool OXSTKLTABLE::PUTTEXT(const std::string& field, const std::string& value) {
    return t_.FIELDPUT(field, Value(value));
}

bool OXSTKLTABLE::PUTPATH(const std::string& field, const std::string& value) {
    if (t_.PUTPATH(field, value)) return true;
    const dbf::Cause why = t_.cause();
    // Just the two causes that lie in the path text are remembered; other failures are only
    // returned.
    if (why != dbf::Cause::NotInCodePage && why != dbf::Cause::TooLong) return false;
    if (refusedPath_.empty()) {
        refusedPath_ = value;
        refusedCause_ = why;
    }
    return false;
}

double OXSTKLTABLE::GETNUM(const std::string& field) { return t_.FIELDGET(field).numberOr(); }

bool OXSTKLTABLE::PUTNUM(const std::string& field, double value) { return t_.FIELDPUT(field, Value(value)); }

// ---- connection fittings

namespace {

// Whole millimetres of a size in metres; the guard keeps 0.29 from giving 289.
long conmatMillimetres(const std::string& text) {
    // Fractions of a millimetre are dropped: 0.1259 gives 125.
    return static_cast<long>(std::floor(num::val(text) * 1000.0 + 1e-6));
}

std::string conmatWord(const char* word) { return app::_L(app::_T(word)); }

// The first and last of the sizes without repeats, when there are one or two.
bool conmatTwoSizes(const std::vector<long>& sizes, std::string& out) {
    std::vector<long> distinct;
    for (long s : sizes) {
        bool seen = false;
        for (long d : distinct) seen = seen || d == s;
        if (!seen) distinct.push_back(s);
    }
    // Sizes 200, 200, 100 give "200 / 100", and a single size gives "200 / 200" because front and
    // back are then the same element. Three different sizes fail and leave out untouched.
    if (distinct.empty() || distinct.size() > 2) return false;
    out = std::to_string(distinct.front()) + " / " + std::to_string(distinct.back());
    return true;
}

}  // namespace

void OXVSCONMAT::INIT() {
    _XCDESCR.clear();
    _XCTYPE.clear();
}

bool OXVSCONMAT::READFROMOBJECT(const objects::OXIOBJECT& object) {
    const std::string text = object.GETPROPVALUE(114);
    if (text.empty()) return false;
    std::vector<std::string> words;
    std::string cur;
    // The added ";" closes the last word, so nothing is left in cur after the loop.
    for (char c : text + ";") {
        if (c != ';') {
            cur += c;
        } else if (!cur.empty()) {
            words.push_back(cur);
            cur.clear();
        }
    }
    if (words.empty()) return false;
    std::vector<long> a90, a180, a270, other;
    for (const auto& w : words) {
        const auto comma = w.find(',');
        // A word without a comma adds no branch but still counts as a word, so a text of such
        // words alone ends in the last case below.
        if (comma == std::string::npos) continue;
        const long size = conmatMillimetres(w.substr(0, comma));
        // The angle loses its fraction, and one other than 90, 180 or 270 goes to other, which
        // rules out the three named shapes.
        const long angle = static_cast<long>(num::val(w.substr(comma + 1)));
        if (angle == 90)
            a90.push_back(size);
        else if (angle == 180)
            a180.push_back(size);
        else if (angle == 270)
            a270.push_back(size);
        else
            other.push_back(size);
    }
    _XCDESCR = conmatWord("Formstück");
    std::string sizes;
    // Example: "0.1,90;0.1,270" puts 100 in both lists and gives the size 100.
    if (a90.size() == 1 && a180.empty() && a270.size() == 1 && other.empty() && a90[0] == a270[0]) {
        _XCTYPE = conmatWord("Winkel") + " 90° / " + std::to_string(a90[0]);
    } else if (a90.size() == 2 && a180.size() == 1 && a270.empty() && other.empty() &&
               conmatTwoSizes({a90[0], a90[1], a180[0]}, sizes)) {
        _XCTYPE = conmatWord("T-Stück") + ", " + sizes;
    } else if (a90.size() == 4 && a180.empty() && a270.empty() && other.empty() && conmatTwoSizes(a90, sizes)) {
        _XCTYPE = conmatWord("Kreuzung") + ", " + sizes;
    } else {
        // Also taken by a T-piece or crossing whose branches have more than two different sizes.
        _XCTYPE = conmatWord("Anfertigung");
    }
    return true;
}

}  // namespace tamo::results
