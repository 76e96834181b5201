#pragma once
// One fixed-width record of an ÖNORM B 2063 (LB-E) exchange file: 88 content
// columns and CR LF. The record is built in the Windows (cp1252) character
// set, one byte a column; every operation replaces a column range by a value
// of exactly that width, so the record keeps its length.
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace tamo::app {
class OXDBSERVER;
}

namespace tamo::tender::filters {

class B2063REC {
public:
    B2063REC(std::string_view code, std::string_view kind) { INIT(code, kind); }

    // Columns 1-4 blank, 5-12 the trimmed code (cut to 8), 13 the kind, 14-88
    // blank, then CR LF.
    B2063REC& INIT(std::string_view code, std::string_view kind);

    B2063REC& SA0(std::string_view text, std::string_view date, std::string_view stamp);
    B2063REC& SA1(std::string_view text);
    B2063REC& SA2() { return *this; }
    B2063REC& SA3(std::string_view text);
    // The whole record becomes the tag line and CR LF (91 characters).
    B2063REC& SAB();
    B2063REC& SAE(std::string_view text);
    B2063REC& SAF(std::string_view text);
    // Position keyword from the current record of a position table.
    B2063REC& SAN(app::OXDBSERVER& positions, double quantity);
    // The same from the field values themselves.
    B2063REC& SAN(std::string_view shortText, std::string_view status, std::string_view unit, double quantity);
    B2063REC& SAO(long number, std::string_view text);
    B2063REC& SAS() { return *this; }
    B2063REC& SAT1() { return put(14, 1, "1"); }
    B2063REC& SAT2() { return put(14, 1, "2"); }
    B2063REC& SAU1() { return put(14, 1, "1"); }
    B2063REC& SAU2() { return put(14, 1, "2"); }
    B2063REC& SAW1() { return put(14, 1, "1"); }
    B2063REC& SAW2() { return put(14, 1, "2"); }
    B2063REC& SAX(std::string_view character);
    B2063REC& SAZ(double count, double amount);

    // Writes the record at the stream's position; false when the stream
    // refused it.
    [[nodiscard]] bool SAVE2FILE(std::ostream& out) const;

    // The record bytes (cp1252).
    const std::string& record() const { return _XCREC; }

    // The LB-HT electrical tag line: 88 columns and a TAB.
    static std::string CLBETAG();
    // A date text in the program's date format as YYYYMMDD; eight blanks
    // when it is no valid date.
    static std::string DATEEXTERN2INTERN(std::string_view date);

    std::int16_t _XSIRC = 0;

private:
    // Replaces columns from..from+width-1 (counted from 1) by the UTF-8 text,
    // converted, left-justified, blank-padded and cut at the width.
    B2063REC& put(std::size_t from, std::size_t width, std::string_view utf8);

    std::string _XCREC;
};

// The UTF-8 text in cp1252, left-justified, blank-padded and cut to exactly
// `width` bytes.
std::string b2063Text(std::string_view utf8, std::size_t width);

// A number with two decimals in `width` columns, its decimal point removed
// (width - 1 columns).
std::string b2063Hundredths(double value, int width);

}  // namespace tamo::tender::filters
