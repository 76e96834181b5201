/*
 * Turns a catalogue position into a tagged text and back. DATA2TAG writes the catalogue name, the
 * identifiers and the supplements as lines between markers; TAG2DATA empties the two lists and
 * refills them through ADDIDENT and ADDTEXTERG, walking the lines with one index. The two must
 * change together, because the numbers carry no names and are told apart only by their order.
 */
#include "tender/dbdpos.h"

#include <cstdlib>

namespace tamo::tender {

bool DBDPOS::ADDIDENT(const DBDIDENT& ident) {
    _XAIDENTS.push_back(ident);
    return true;
}

bool DBDPOS::RESETIDENTS() {
    _XAIDENTS.clear();
    return true;
}

bool DBDPOS::ADDTEXTERG(const DBDTEXTERG& erg) {
    _XATEXTERG.push_back(erg);
    return true;
}

bool DBDPOS::RESETTEXTERG() {
    _XATEXTERG.clear();
    return true;
}

std::string DBDPOS::CLANGTEXT() const {
    std::string text;
    for (const auto& line : _XALANGTEXT) text += line + "\r\n";
    return text;
}

std::string DBDPOS::DATA2TAG() const {
    std::string tag;
    const auto line = [&tag](const std::string& text) { tag += text + "\r\n"; };
    const auto number = [&line](int value) { line(std::to_string(value)); };
    line("[KATALOG]");
    line(_XCKATALOG);
    line("[ENDKATALOG]");
    line("[IDENTS]");
    for (std::size_t i = 0; i < _XAIDENTS.size(); ++i) {
        // The first identifier takes four lines and each later one three, so two identifiers give
        // seven number lines. TAG2DATA counts on exactly this.
        if (i == 0) number(_XAIDENTS[i]._XSITLG);
        number(_XAIDENTS[i]._XSIMERKMAL);
        number(_XAIDENTS[i]._XSIINDEXMERKMAL);
        number(_XAIDENTS[i]._XSIAUSPRAEGUNG);
    }
    line("[ENDIDENTS]");
    for (const auto& erg : _XATEXTERG) {
        line("[TEXTERG]");
        number(erg._XSIMERKMAL);
        for (const auto& text : common::MEMO2ARRAYCRLF(erg._XCTEXT)) line(text);
        line("[ENDTEXTERG]");
    }
    return tag;
}

namespace {

// A number line of the tagged text: a signed decimal number, 0 without one.
std::int16_t dbdNumber(const std::string& text) {
    return static_cast<std::int16_t>(std::strtol(text.c_str(), nullptr, 10));
}

}  // namespace

bool DBDPOS::TAG2DATA(const std::string& tagged) {
    (void)RESETIDENTS();
    (void)RESETTEXTERG();
    const common::StringArray lines = common::MEMO2ARRAYCRLF(tagged);
    const std::size_t n = lines.size();
    // A text cut short keeps what was read up to its end: every step looks
    // at the lines that are there and stops at the last.
    std::size_t i = 0;
    while (i < n) {
        const std::string& line = lines[i];
        if (line == "[KATALOG]") {
            if (i + 1 < n) _XCKATALOG = lines[i + 1];
            // Steps over the marker, the name and the end marker at once; beyond the last line the
            // loop simply ends.
            i += 3;
        } else if (line == "[IDENTS]") {
            ++i;
            if (i < n && lines[i] != "[ENDIDENTS]") {
                // All four lines must be there, or the partial identifier is dropped: with n = 5
                // and i = 2, 6 > 5 ends the reading.
                if (i + 4 > n) return true;
                DBDIDENT first;
                first._XSITLG = dbdNumber(lines[i]);
                first._XSIMERKMAL = dbdNumber(lines[i + 1]);
                first._XSIINDEXMERKMAL = dbdNumber(lines[i + 2]);
                first._XSIAUSPRAEGUNG = dbdNumber(lines[i + 3]);
                (void)ADDIDENT(first);
                i += 4;
                while (i < n && lines[i] != "[ENDIDENTS]") {
                    if (i + 3 > n) return true;
                    DBDIDENT next;
                    next._XSIMERKMAL = dbdNumber(lines[i]);
                    next._XSIINDEXMERKMAL = dbdNumber(lines[i + 1]);
                    next._XSIAUSPRAEGUNG = dbdNumber(lines[i + 2]);
                    (void)ADDIDENT(next);
                    i += 3;
                }
            }
            ++i;
        } else if (line == "[TEXTERG]") {
            if (i + 1 >= n) return true;
            DBDTEXTERG erg;
            erg._XSIMERKMAL = dbdNumber(lines[i + 1]);
            // From here on the text lines follow, and each gets its CR LF back.
            i += 2;
            while (i < n && lines[i] != "[ENDTEXTERG]") erg._XCTEXT += lines[i++] + "\r\n";
            (void)ADDTEXTERG(erg);
            ++i;
        } else {
            // A line outside the known blocks is passed over.
            ++i;
        }
    }
    return true;
}

}  // namespace tamo::tender
