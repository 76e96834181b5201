#pragma once
// GAEB 90 records: one builder per record type that turns values into one
// 80-column line (record type, 72 data columns, six-digit line counter), the
// line writer, one reader per record type, and the number and OZ formats the
// exporters and importers share.
//
// Lines are built and read in characters (UTF-8 inside the program); the
// code page is applied to the whole line when it is written or read.
// "OEM-Ascii (DOS)" is cp850, "Ansi-Ascii (MS-Windows)" cp1252; a character
// the code page lacks is written "?".
//
// Number fields carry no separator: they are formatted through the program's
// own separator setting and that separator is removed again, so the bytes
// are the same under any setting and any machine locale. Signs are never
// part of a number field: the formats take the absolute value, and records
// with a sign column get the sign there.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "common/date.h"
#include "platform/codepage/codepage.h"

namespace tamo::classification {
class OZMASKE;
}  // namespace tamo::classification

namespace tamo::tender {

class KXPROJEKTANGABEN;

// The code page of an exchange file.
cp::CodePage gaebCodePage(bool oem);

// Number formats.
std::string KXGAEBFORMATPREIS(double value, int width);
std::string KXGAEBFORMATFLOAT(double value, int width, int decimals);
// The 11-digit quantity of the absolute value (the sign goes into the
// record's sign column).
std::string KXGAEBFORMATMENGE(double quantity);
double BUILDKXGAEBMENGE(std::string_view signColumn, std::string_view quantityField);
bool SPLITFLOAT(double value, int width, int decimals, long long& whole, long long& decimalDigits);
// True when the value, rounded to `decimals`, has at most `wholeDigits`
// whole digits (and is not negative unless `signed`).
bool gaebValueFits(double value, int wholeDigits, int decimals, bool allowNegative);

// OZ.
std::string KXGAEBFORMATOZ(std::string_view oz, const classification::OZMASKE& mask);
std::string KXGAEBINFORMATOZ(std::string_view oz);

// Builders: each writes the counter into the line and adds 1.
std::string KXGAEBSAT0(long& counter);
std::string KXGAEBSAT1(long& counter, std::string_view text);
std::string KXGAEBSAT9(long& counter);
std::string KXGAEBSA00(long& counter, std::string_view phase, std::string_view kind, std::string_view ozMask,
                       std::string_view version);
std::string KXGAEBSA01(long& counter, std::string_view description, const Date& date);
std::string KXGAEBSA02(long& counter, std::string_view text);
std::string KXGAEBSA03(long& counter, std::string_view text);
std::string KXGAEBSA04(long& counter, std::string_view text);
std::string KXGAEBSA06(long& counter, const KXPROJEKTANGABEN& pa, std::string_view extraLabel);
std::string KXGAEBSA08(long& counter, std::string_view code, std::string_view name);
std::string KXGAEBSA11(long& counter, std::string_view oz, std::string_view kind);
std::string KXGAEBSA12(long& counter, std::string_view text);
std::string KXGAEBSA20(long& counter, std::string_view catalogueFlag, std::string_view catalogueRef);
// `negative` puts "-" into the quantity's sign column (column 23).
std::string KXGAEBSA21(long& counter, std::string_view oz, std::string_view posart1, std::string_view posart2,
                       std::string_view postyp, std::string_view zz, std::string_view quantity, std::string_view unit,
                       std::string_view textKeyFlag, std::string_view blankFlag, std::string_view catalogueFlag,
                       std::string_view catalogueRef, std::string_view status, bool negative = false);
std::string KXGAEBSA22(long& counter, std::string_view oz, double unitPrice, double total);
std::string KXGAEBSA23(long& counter, std::string_view oz, double unitPrice, double total, double factor);
// `negative` puts "-" into the quantity's sign column (column 5).
std::string KXGAEBSA24(long& counter, std::string_view number, std::string_view quantity, std::string_view unit,
                       std::string_view textKeyFlag, std::string_view blankFlag, std::string_view catalogueFlag,
                       std::string_view catalogueRef, bool negative = false);
std::string KXGAEBSA25(long& counter, std::string_view text, std::string_view textKey);
std::string KXGAEBSA26(long& counter, std::string_view key12, std::string_view key3, std::string_view text);
// Minutes of 60 or more are carried into the hours (75 minutes: 1 hour 15).
std::string KXGAEBSA30(long& counter, long hours, long minutes, double ep1, double ep2, double ep3, double ep4,
                       const KXPROJEKTANGABEN& pa, double unitPrice);
std::string KXGAEBSA31(long& counter, std::string_view oz);
std::string KXGAEBSA32(long& counter, std::string_view oz, double total, double factor, double amount);
std::string KXGAEBSA99(long& counter, double vatRate, double netTotal, double grossBase, long positions, double factor,
                       double amount);

// The program's own extension records: 70 marks an extended exchange file,
// 71 carries the sub-position number of the row whose records follow, 72 one
// value of the row written before it (kinds 1-4 the costs, 5 the material
// code, 6 the assembly time, 7 a SAP code).
std::string KXKXXGAEBSA70(long& counter);
// `number` 0-999, written as three digits.
std::string KXKXXGAEBSA71(long& counter, long number);
// Kinds 1-4 write `amount` (amount 10, no sign: the caller refuses negative
// ones), kind 5 `text` cut or padded to 30, kind 6 the ready 10-character
// time `text`.
std::string KXKXXGAEBSA72(long& counter, int kind, std::string_view text, double amount);
// The ten characters of an assembly time of record 72: whole hours in six
// digits and the minutes in ten-thousandths of an hour in four; minutes of
// 60 or more are carried into the hours first.
std::string kxxGaebTimeText(long hours, long minutes);
bool GETKXKXXGAEBSA71(std::string_view line, std::string& number);
// The kind of a record 72 (columns 3-6).
int GETKXKXXGAEBSA72KIND(std::string_view line);
bool GETKXKXXGAEBSA72KOSTEN(std::string_view line, double& amount);
bool GETKXKXXGAEBSA72MATCODE(std::string_view line, std::string& code);
// Minutes rounded up to whole ones; the hours are never raised, so 9999
// reads as 60 minutes.
bool GETKXKXXGAEBSA72STUNDEN(std::string_view line, long& hours, long& minutes);
bool GETKXKXXGAEBSA72SAPCODE(std::string_view line, std::string& code);

// Hours and minutes as record 30 writes them, after the carry.
void gaebNormaliseTime(long& hours, long& minutes);

// Columns `from`-`to` (1-based, inclusive) of a record line in characters;
// what lies beyond the line's end reads empty. Every reader of GAEB 90
// records takes its fields through this one helper.
std::string gaebColumns(std::string_view line, std::size_t from, std::size_t to);

// The one amount reader of GAEB 90 records: `wholeDigits` whole-digit
// columns from `from` and the two decimal columns after them, without a
// point ("00000012" "05" is 12.05). Leading blanks are skipped, blank columns
// read 0. A minus written in the whole-digit field applies to the whole
// amount ("-0000005" "25" is -5.25, not -5 + 0.25), and so does a "-" in the
// record's sign column `signColumn` (0: the record has none).
double gaebAmount(std::string_view line, std::size_t from, std::size_t wholeDigits, std::size_t signColumn = 0);

// Readers: the line in characters (UTF-8); columns beyond its end read empty.
std::string GETKXGAEBSA(std::string_view line);
bool GETKXGAEBSA00(std::string_view line, std::string& phase, std::string& kind, std::string& ozMask,
                   std::string& version);
bool GETKXGAEBSA02(std::string_view line, std::string& description);
bool GETKXGAEBSA06(std::string_view line, std::string& label1, std::string& label2, std::string& label3,
                   std::string& label4);
bool GETKXGAEBSA08(std::string_view line, std::string& code);
bool GETKXGAEBSA11(std::string_view line, std::string& oz);
bool GETKXGAEBSA12(std::string_view line, std::string& text);
bool GETKXGAEBSA21(std::string_view line, std::string& oz, std::string& posart1, std::string& posart2,
                   std::string& postyp, std::string& zz, std::string& sign, std::string& quantity, std::string& unit,
                   std::string& catalogueFlag, std::string& catalogueRef, std::string& status);
bool GETKXGAEBSA22(std::string_view line, std::string& oz, double& unitPrice, double& total);
bool GETKXGAEBSA23(std::string_view line, std::string& oz, double& unitPrice, double& total, double& factor);
bool GETKXGAEBSA24(std::string_view line, std::string& number, std::string& sign, std::string& quantity,
                   std::string& unit, std::string& catalogueFlag, std::string& catalogueRef);
bool GETKXGAEBSA25(std::string_view line, std::string& textKey, std::string& text);
bool GETKXGAEBSA26(std::string_view line, std::string& textKey, std::string& text);
bool GETKXGAEBSA30(std::string_view line, long& hours, long& minutes, double& ep1, double& ep2, double& ep3,
                   double& ep4);
bool GETKXGAEBSA32(std::string_view line, std::string& oz, double& total, double& factor, double& amount);
bool GETKXGAEBSA99(std::string_view line, double& netTotal, double& factor, double& amount);
bool GETKXGAEBSAT1(std::string_view line, std::string& text);

// Writes the line (CR LF already appended) to the open file in the code page
// of the OEM flag. FALSE when the file did not take every byte.
[[nodiscard]] bool KXGAEBOUT(bool oem, std::FILE* file, std::string_view line);

// Reads an exchange file line by line: at most 150 characters a line (the
// rest of a longer line is passed over), CR LF or LF ends a line, each line
// converted from the file's code page.
class GaebLineReader {
public:
    GaebLineReader(std::string bytes, bool oem) : bytes_(std::move(bytes)), oem_(oem) {}
    static constexpr std::size_t kMaxLine = 150;
    std::optional<std::string> next();

private:
    std::string bytes_;
    bool oem_;
    std::size_t pos_ = 0;
};

}  // namespace tamo::tender
