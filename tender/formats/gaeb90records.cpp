/*
 * Turns tender values into 80-column exchange lines and takes such lines apart again. A builder
 * formats its values to fixed widths and hands the data to line, which adds the record type and
 * the running number; KXGAEBOUT then converts and writes the finished text. On the way back
 * GaebLineReader yields one line at a time, GETKXGAEBSA gives its type, and the matching reader
 * cuts the fields out by column. The caller's counter is shared by all builders, so they must be
 * called in the order in which the lines are to stand in the file. Builder and reader of a record
 * rely on the same column positions and have to be changed together.
 */
#include "tender/formats/gaeb90records.h"

#include <cmath>

#include "classification/ozmaske.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "tender/model/kxprojektangaben.h"

namespace tamo::tender {

namespace {

constexpr int kLineWidth = 80;

// The text cut or padded with blanks to `width` characters.
std::string field(std::string_view text, int width) {
    // Widths count characters, not bytes: an umlaut takes two bytes in UTF-8 but one column. The
    // number of blanks therefore comes from utf8Length; out.size() would leave such a line too
    // short after conversion to a single-byte code page.
    std::string out = cp::utf8Left(text, static_cast<std::size_t>(width));
    const std::size_t length = cp::utf8Length(out);
    if (length < static_cast<std::size_t>(width)) out.append(static_cast<std::size_t>(width) - length, ' ');
    return out;
}

std::string blanks(int width) { return std::string(static_cast<std::size_t>(width), ' '); }

// Record type, the data columns 3-74 and the counter.
std::string line(std::string_view type, const std::string& data, long& counter) {
    // Cutting or padding the data to 72 keeps the counter in columns 75 to 80 whatever a builder
    // passes. The counter is written first and raised afterwards, so the caller's starting value
    // is the number of the first line.
    std::string out = field(type, 2) + field(data, 72) + common::LEAD0(counter, 6);
    ++counter;
    return out;
}

double numberAt(std::string_view text, std::size_t from, std::size_t to) {
    return num::val(gaebColumns(text, from, to));
}

double factorAt(std::string_view text, std::size_t from) {
    // One whole digit and six decimals without a point: 1050000 is 1 + 50000 * 0.000001 = 1.05.
    // The builders leave the field blank for a factor of 1, so a sum of 0 is read as 1; a field of
    // zeros reads as 1 too.
    const double f = numberAt(text, from, from) + numberAt(text, from + 1, from + 6) * 0.000001;
    return f == 0 ? 1.0 : f;
}

// The digits of a formatted number: separators of the program's setting removed.
std::string withoutSeparators(const std::string& text) {
    std::string out;
    const char decimal = num::decimalSeparator();
    const char thousands = num::thousandsSeparator();
    for (char c : text)
        if (c != decimal && (thousands == 0 || c != thousands)) out += c;
    return out;
}

std::string digits(double value, int width, int decimals) {
    // One extra column is requested because the decimal separator is removed again. 12.5 with
    // width 10 and 2 decimals is formatted in 11 columns as 12.50, becomes 1250 and ends as
    // 0000001250.
    std::string text = withoutSeparators(num::toText(std::fabs(value), width + 1, decimals));
    // Right-aligned: the last `width` characters carry the number.
    if (text.size() > static_cast<std::size_t>(width))
        text = text.substr(text.size() - static_cast<std::size_t>(width));
    for (char& c : text)
        if (c == ' ') c = '0';
    if (text.size() < static_cast<std::size_t>(width))
        text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    return text;
}

// Follows the order and separators of the program's date format but always writes a two-digit
// year. With DD.MM.YYYY, 5 March 2024 becomes 05.03.24, which fits the eight date columns of
// record 01. An empty date gives an empty text, which the builder pads to blanks.
std::string shortDate(const Date& date) {
    if (date.isEmpty()) return {};
    std::string format = dateFormat();
    std::string out;
    for (std::size_t i = 0; i < format.size();) {
        // The four-letter year has to be tested before the two-letter one, otherwise YYYY would
        // match YY twice and the year would appear two times.
        if (format.compare(i, 4, "YYYY") == 0) {
            out += common::LEAD0(date.year() % 100, 2);
            i += 4;
        } else if (format.compare(i, 2, "YY") == 0) {
            out += common::LEAD0(date.year() % 100, 2);
            i += 2;
        } else if (format.compare(i, 2, "MM") == 0) {
            out += common::LEAD0(date.month(), 2);
            i += 2;
        } else if (format.compare(i, 2, "DD") == 0) {
            out += common::LEAD0(date.day(), 2);
            i += 2;
        } else {
            out += format[i++];
        }
    }
    return out;
}

// A code field of 30 characters as read: a line cut short reads as blanks.
std::string padded30(const std::string& text) { return field(text, 30); }

std::string quantitySign(bool negative) { return negative ? "-" : " "; }

}  // namespace

cp::CodePage gaebCodePage(bool oem) { return oem ? cp::CodePage::CP850 : cp::CodePage::CP1252; }

std::string KXGAEBFORMATPREIS(double value, int width) { return digits(value, width, 2); }

std::string KXGAEBFORMATFLOAT(double value, int width, int decimals) { return digits(value, width, decimals); }

// Splits the formatted text, not the number, so both parts come from the same rounding. The
// decimals are returned as an integer and lose their leading zeros: 12.05 with 3 decimals gives 12
// and 50, and the caller must pad the 50 back to three digits.
bool SPLITFLOAT(double value, int width, int decimals, long long& whole, long long& decimalDigits) {
    const std::string text = num::toText(value, width, decimals);
    std::string plain;
    const char thousands = num::thousandsSeparator();
    for (char c : text)
        if (thousands == 0 || c != thousands) plain += c;
    // With no decimals requested the separator is not looked for, and the whole text is taken as
    // the integer part.
    const auto sep = decimals > 0 ? plain.find(num::decimalSeparator()) : std::string::npos;
    if (sep == std::string::npos) {
        whole = static_cast<long long>(num::val(plain));
        decimalDigits = 0;
        return true;
    }
    whole = static_cast<long long>(num::val(plain.substr(0, sep)));
    decimalDigits = static_cast<long long>(num::val(plain.substr(sep + 1)));
    return true;
}

std::string KXGAEBFORMATMENGE(double quantity) {
    long long whole = 0, decimals = 0;
    (void)SPLITFLOAT(std::fabs(quantity), 12, 3, whole, decimals);
    // Width 12 above is eight whole digits, the separator and three decimals. LEAD0 restores the
    // zeros that the split dropped: 12.05 gives 00000012 and 050.
    return common::LEAD0(whole, 8) + common::LEAD0(decimals, 3);
}

// Counterpart of KXGAEBFORMATMENGE, fed with the sign and quantity texts that the readers of
// records 21 and 24 return. A minus with 00000012500 becomes -00000012.500 and so -12.5. Trimming
// removes the blank that stands in the sign column of a positive quantity.
double BUILDKXGAEBMENGE(std::string_view signColumn, std::string_view quantityField) {
    const std::string text = std::string(signColumn) + gaebColumns(quantityField, 1, 8) + "." +
                             gaebColumns(quantityField, 9, 11);
    std::string trimmed = common::trimSpaces(text);
    return num::val(trimmed);
}

bool gaebValueFits(double value, int wholeDigits, int decimals, bool allowNegative) {
    if (!std::isfinite(value)) return false;
    // The check uses the rounded value because that is what gets written: 99999999.996 with 8
    // whole digits and 2 decimals rounds to 100000000 and is refused. A tiny negative such as
    // -0.001 rounds to zero and passes even where negative values are not allowed.
    const double rounded = num::roundHalfAway(value, decimals);
    if (rounded < 0 && !allowNegative) return false;
    return std::fabs(rounded) < std::pow(10.0, wholeDigits);
}

// Blanks inside the number part become zeros as well as those added at its end: with a part of 8
// characters, " 1 2  10" turns into 01020010. The index is appended afterwards, so a blank index
// is not turned into a zero.
std::string KXGAEBFORMATOZ(std::string_view oz, const classification::OZMASKE& mask) {
    std::string head = gaebColumns(oz, 1, mask.SIZEWITHOUTINDEX());
    head = field(head, mask.SIZEWITHOUTINDEX());
    for (char& c : head)
        if (c == ' ') c = '0';
    return head + mask.EXTRACTINDEXFROMOZ(oz);
}

// The OZ is handed on exactly as it stands in the file, filled zeros included. The readers pass it
// through here, so a conversion for all of them has its place in this function.
std::string KXGAEBINFORMATOZ(std::string_view oz) { return std::string(oz); }

std::string KXGAEBSAT0(long& counter) { return line("T0", {}, counter); }
std::string KXGAEBSAT1(long& counter, std::string_view text) { return line("T1", field(text, 72), counter); }
std::string KXGAEBSAT9(long& counter) { return line("T9", {}, counter); }

std::string KXGAEBSA00(long& counter, std::string_view phase, std::string_view kind, std::string_view ozMask,
                       std::string_view version) {
    // The blanks put the phase in columns 11 and 12, the kind in 13, the mask in 63 to 71 and the
    // version in 72 and 73, where GETKXGAEBSA00 looks for them.
    return line("00", blanks(8) + field(phase, 2) + field(kind, 1) + blanks(49) + field(ozMask, 9) + field(version, 2),
                counter);
}

std::string KXGAEBSA01(long& counter, std::string_view description, const Date& date) {
    return line("01", field(description, 40) + field(shortDate(date), 8), counter);
}

std::string KXGAEBSA02(long& counter, std::string_view text) { return line("02", field(text, 60), counter); }
std::string KXGAEBSA03(long& counter, std::string_view text) { return line("03", field(text, 60), counter); }
std::string KXGAEBSA04(long& counter, std::string_view text) { return line("04", field(text, 60), counter); }

std::string KXGAEBSA06(long& counter, const KXPROJEKTANGABEN& pa, std::string_view extraLabel) {
    const bool used[4] = {pa._XLEPAN1, pa._XLEPAN2, pa._XLEPAN3, pa._XLEPAN4};
    const std::string* labels[4] = {&pa._XCBEZEPAN1, &pa._XCBEZEPAN2, &pa._XCBEZEPAN3, &pa._XCBEZEPAN4};
    int count = 0;
    std::string data;
    for (int i = 0; i < 4; ++i) {
        if (used[i]) ++count;
        // An unused share still takes its 14 columns, so each label keeps its fixed place: the
        // first starts at column 18, the fourth at 60. The leading digit holds only the number of
        // shares in use, not which ones they are.
        data += used[i] ? field(*labels[i], 14) : blanks(14);
    }
    return line("06", std::to_string(count) + field(extraLabel, 14) + data, counter);
}

std::string KXGAEBSA08(long& counter, std::string_view code, std::string_view name) {
    return line("08", field(code, 6) + field(name, 50), counter);
}

std::string KXGAEBSA11(long& counter, std::string_view oz, std::string_view kind) {
    return line("11", field(oz, 9) + field(kind, 1), counter);
}

std::string KXGAEBSA12(long& counter, std::string_view text) { return line("12", field(text, 40), counter); }

std::string KXGAEBSA20(long& counter, std::string_view catalogueFlag, std::string_view catalogueRef) {
    return line("20", blanks(2) + field(catalogueFlag, 1) + field(catalogueRef, 17), counter);
}

std::string KXGAEBSA21(long& counter, std::string_view oz, std::string_view posart1, std::string_view posart2,
                       std::string_view postyp, std::string_view zz, std::string_view quantity, std::string_view unit,
                       std::string_view textKeyFlag, std::string_view blankFlag, std::string_view catalogueFlag,
                       std::string_view catalogueRef, std::string_view status, bool negative) {
    // ZZ is stored with a point as its fourth character, which the record leaves out.
    const std::string zzText = gaebColumns(zz, 1, 3) + gaebColumns(zz, 5, 5);
    // Without a catalogue reference the flag is left blank, whatever the caller passed.
    const std::string flag = common::trimSpaces(catalogueRef).empty() ? " " : field(catalogueFlag, 1);
    // textKeyFlag and blankFlag are inserted without cutting or padding. Both must be exactly one
    // character, otherwise the catalogue flag and reference move away from columns 44 and 45 to
    // 61.
    const std::string data = field(oz, 9) + field(posart1, 1) + field(posart2, 1) + field(postyp, 1) +
                             field(zzText, 4) + blanks(4) + quantitySign(negative) + field(quantity, 11) +
                             field(unit, 4) + field(status, 3) + std::string(textKeyFlag) + std::string(blankFlag) +
                             flag + field(catalogueRef, 17);
    return line("21", data, counter);
}

std::string KXGAEBSA22(long& counter, std::string_view oz, double unitPrice, double total) {
    // The single blank is column 12 and the two blanks are 23 and 24, which puts the unit price in
    // 13 to 22 and the total in 25 to 36. A sign is not written; negative prices appear as their
    // magnitude.
    return line("22", field(oz, 9) + " " + KXGAEBFORMATPREIS(unitPrice, 10) + blanks(2) + KXGAEBFORMATPREIS(total, 12),
                counter);
}

std::string KXGAEBSA23(long& counter, std::string_view oz, double unitPrice, double total, double factor) {
    // A factor of 1 is left blank, which factorAt reads back as 1. The 12 blanks below bring the
    // field to column 49.
    const std::string f = factor == 1 ? blanks(7) : KXGAEBFORMATFLOAT(factor, 7, 6);
    return line("23",
                field(oz, 9) + " " + KXGAEBFORMATPREIS(unitPrice, 10) + blanks(2) + KXGAEBFORMATPREIS(total, 12) +
                    blanks(12) + f,
                counter);
}

std::string KXGAEBSA24(long& counter, std::string_view number, std::string_view quantity, std::string_view unit,
                       std::string_view textKeyFlag, std::string_view blankFlag, std::string_view catalogueFlag,
                       std::string_view catalogueRef, bool negative) {
    // As in record 21, the two flags before the catalogue flag must be one character each to keep
    // the reference in columns 24 to 40.
    const std::string data = field(number, 2) + quantitySign(negative) + field(quantity, 11) + field(unit, 4) +
                             std::string(textKeyFlag) + std::string(blankFlag) + field(catalogueFlag, 1) +
                             field(catalogueRef, 17);
    return line("24", data, counter);
}

std::string KXGAEBSA25(long& counter, std::string_view text, std::string_view textKey) {
    return line("25", field(text, 70) + field(textKey, 2), counter);
}

std::string KXGAEBSA26(long& counter, std::string_view key12, std::string_view key3, std::string_view text) {
    return line("26", field(key12, 2) + field(key3, 1) + field(text, 55), counter);
}

void gaebNormaliseTime(long& hours, long& minutes) {
    // Minutes below 60 stay as they are; 135 minutes add 2 hours and leave 15.
    if (minutes >= 60) {
        hours += minutes / 60;
        minutes %= 60;
    }
}

std::string KXGAEBSA30(long& counter, long hours, long minutes, double ep1, double ep2, double ep3, double ep4,
                       const KXPROJEKTANGABEN& /*pa*/, double unitPrice) {
    // The carry has to come first: 60 minutes would give 10000 below, one digit more than the four
    // columns hold, while 59 give 9833.
    gaebNormaliseTime(hours, minutes);
    const double sum = ep1 + ep2 + ep3 + ep4;
    // The first share absorbs the rounding difference so that the four add up to the unit price:
    // 3.33 three times and 0 with a price of 10.00 raises the first to 3.34. When the shares add
    // up to 0 there is nothing to adjust, and they are written as given.
    if (sum != 0) ep1 += unitPrice - sum;
    // Integer division cuts the fraction off: 20 minutes give 3333, slightly less than a third of
    // an hour. The readers round up for this reason and arrive at 20 again.
    const long tenThousandths = minutes * 10000 / 60;
    const std::string data = common::LEAD0(hours, 6) + common::LEAD0(tenThousandths, 4) + KXGAEBFORMATPREIS(ep1, 10) +
                             KXGAEBFORMATPREIS(ep2, 10) + KXGAEBFORMATPREIS(ep3, 10) + KXGAEBFORMATPREIS(ep4, 10);
    return line("30", data, counter);
}

std::string KXGAEBSA31(long& counter, std::string_view oz) {
    const std::string text(oz);
    const long first = static_cast<long>(num::val(gaebColumns(text, 1, 2)));
    const long second = static_cast<long>(num::val(gaebColumns(text, 3, 4)));
    // An OZ with a first level but nothing in the second is written as its first two characters
    // only, so 0100 becomes 01 followed by blanks. 0102 is kept whole, and so is an OZ whose first
    // two columns are blank or zero.
    const std::string written = (first != 0 && second == 0) ? gaebColumns(text, 1, 2) : text;
    return line("31", field(written, 9), counter);
}

std::string KXGAEBSA32(long& counter, std::string_view oz, double total, double factor, double amount) {
    const std::string f = factor == 1 ? blanks(7) : KXGAEBFORMATFLOAT(factor, 7, 6);
    // The amount format drops the sign, so it goes into column 32, directly before the amount.
    // GETKXGAEBSA32 passes that column to gaebAmount.
    const std::string sign = amount < 0 ? "-" : " ";
    const std::string a = amount == 0 ? blanks(12) : KXGAEBFORMATPREIS(amount, 12);
    return line("32", field(oz, 9) + " " + KXGAEBFORMATPREIS(total, 12) + f + sign + a, counter);
}

std::string KXGAEBSA99(long& counter, double vatRate, double netTotal, double grossBase, long positions, double factor,
                       double amount) {
    const std::string net = netTotal == 0 ? blanks(12) : KXGAEBFORMATPREIS(netTotal, 12);
    const std::string f = factor == 1 ? blanks(7) : KXGAEBFORMATFLOAT(factor, 7, 6);
    const std::string rate = vatRate == 0 ? blanks(4) : KXGAEBFORMATPREIS(vatRate, 4);
    // The tax is put on grossBase, not on netTotal; netTotal only decides whether the field is
    // filled. A base of 100 at a rate of 19 gives 119.00, written as 000000011900. The rate itself
    // is written with two decimals in four digits, here 1900.
    const std::string gross = (netTotal == 0 || vatRate == 0) ? blanks(12)
                                                              : KXGAEBFORMATPREIS(grossBase * (1 + vatRate / 100), 12);
    const std::string sign = amount < 0 ? "-" : " ";
    const std::string a = amount == 0 ? blanks(12) : KXGAEBFORMATPREIS(amount, 12);
    // The fields add up to exactly 72 columns, so the number of positions ends in column 74, right
    // before the line counter. A field made wider here would push its last digits out of the line.
    return line("99", net + f + rate + gross + sign + a + blanks(19) + common::LEAD0(positions, 5), counter);
}

std::string KXKXXGAEBSA70(long& counter) { return line("70", "0001KXXGAEB", counter); }

std::string KXKXXGAEBSA71(long& counter, long number) { return line("71", "0001" + common::LEAD0(number, 3), counter); }

std::string KXKXXGAEBSA72(long& counter, int kind, std::string_view text, double amount) {
    std::string data;
    // The data starts at column 7 for every kind, but its width depends on the kind. The reader
    // therefore needs GETKXKXXGAEBSA72KIND first to choose the matching function for the rest of
    // the line.
    if (kind >= 1 && kind <= 4) {
        data = KXGAEBFORMATPREIS(amount, 10);
    } else if (kind == 6) {
        data = field(text, 10);
    } else {
        data = field(text, 30);
    }
    return line("72", common::LEAD0(kind, 4) + data, counter);
}

std::string kxxGaebTimeText(long hours, long minutes) {
    // The parameters are copies, so the carry does not reach the caller's values. 2 hours and 90
    // minutes become 3 hours and 30 minutes, written as 0000035000.
    gaebNormaliseTime(hours, minutes);
    return common::LEAD0(hours, 6) + common::LEAD0(minutes * 10000 / 60, 4);
}

bool GETKXKXXGAEBSA71(std::string_view line, std::string& number) {
    number = gaebColumns(line, 7, 9);
    return true;
}

int GETKXKXXGAEBSA72KIND(std::string_view line) { return static_cast<int>(numberAt(line, 3, 6)); }

bool GETKXKXXGAEBSA72KOSTEN(std::string_view line, double& amount) {
    amount = gaebAmount(line, 7, 8);
    return true;
}

bool GETKXKXXGAEBSA72MATCODE(std::string_view line, std::string& code) {
    // The code comes back with its trailing blanks, 30 characters long, so a comparison with a
    // trimmed code has to trim it first.
    code = padded30(gaebColumns(line, 7, 36));
    return true;
}

bool GETKXKXXGAEBSA72STUNDEN(std::string_view line, long& hours, long& minutes) {
    hours = static_cast<long>(numberAt(line, 7, 12));
    // Whole numbers throughout: the rounding up is not upset by
    // floating-point noise (3500 gives exactly 21).
    const long tenThousandths = static_cast<long>(numberAt(line, 13, 16));
    // Adding 9999 before the integer division rounds up and undoes the cut made when writing: 3333
    // gives 199980 + 9999 = 209979 and so 20 minutes, where plain division would give 19.
    minutes = (tenThousandths * 60 + 9999) / 10000;
    return true;
}

bool GETKXKXXGAEBSA72SAPCODE(std::string_view line, std::string& code) {
    code = padded30(gaebColumns(line, 7, 36));
    return true;
}

std::string gaebColumns(std::string_view line, std::size_t from, std::size_t to) {
    // The lengths are unsigned, so a range that ends before it starts could wrap to a huge width.
    // It is answered with an empty text instead.
    return to < from ? std::string() : common::columnText(line, from, to - from + 1);
}

double gaebAmount(std::string_view line, std::size_t from, std::size_t wholeDigits, std::size_t signColumn) {
    const std::string whole = gaebColumns(line, from, from + wholeDigits - 1);
    const std::size_t first = whole.find_first_not_of(" \t");
    // The sign is looked up in the text because the number can lose it: a whole part of -0000000
    // with decimals 50 has the value 0, yet the amount is -0.50.
    const bool minus = (first != std::string::npos && whole[first] == '-') ||
                       (signColumn != 0 && gaebColumns(line, signColumn, signColumn) == "-");
    // Whole and decimal digits taken as magnitudes, the sign put on their sum.
    const std::string decimals = gaebColumns(line, from + wholeDigits, from + wholeDigits + 1);
    const double amount = std::fabs(num::val(whole)) + std::fabs(num::val(decimals)) * 0.01;
    return minus ? -amount : amount;
}

std::string GETKXGAEBSA(std::string_view line) { return gaebColumns(line, 1, 2); }

bool GETKXGAEBSA00(std::string_view line, std::string& phase, std::string& kind, std::string& ozMask,
                   std::string& version) {
    phase = gaebColumns(line, 11, 12);
    kind = gaebColumns(line, 13, 13);
    ozMask = gaebColumns(line, 63, 71);
    version = gaebColumns(line, 72, 73);
    return true;
}

bool GETKXGAEBSA02(std::string_view line, std::string& description) {
    description = gaebColumns(line, 3, 60);
    return true;
}

bool GETKXGAEBSA06(std::string_view line, std::string& label1, std::string& label2, std::string& label3,
                   std::string& label4) {
    label1 = gaebColumns(line, 18, 31);
    label2 = gaebColumns(line, 32, 45);
    label3 = gaebColumns(line, 46, 59);
    label4 = gaebColumns(line, 60, 73);
    return true;
}

bool GETKXGAEBSA08(std::string_view line, std::string& code) {
    // The code is trimmed here, unlike the texts of the neighbouring readers, which keep the
    // padding of their columns.
    code = common::trimSpaces(gaebColumns(line, 3, 8));
    return true;
}

bool GETKXGAEBSA11(std::string_view line, std::string& oz) {
    oz = KXGAEBINFORMATOZ(gaebColumns(line, 3, 11));
    return true;
}

bool GETKXGAEBSA12(std::string_view line, std::string& text) {
    text = gaebColumns(line, 3, 42);
    return true;
}

bool GETKXGAEBSA21(std::string_view line, std::string& oz, std::string& posart1, std::string& posart2,
                   std::string& postyp, std::string& zz, std::string& sign, std::string& quantity, std::string& unit,
                   std::string& catalogueFlag, std::string& catalogueRef, std::string& status) {
    // The fields stay text. ZZ comes back as four characters without the point it is stored with,
    // and sign and quantity are returned apart for BUILDKXGAEBMENGE to join.
    oz = KXGAEBINFORMATOZ(gaebColumns(line, 3, 11));
    posart1 = gaebColumns(line, 12, 12);
    posart2 = gaebColumns(line, 13, 13);
    postyp = gaebColumns(line, 14, 14);
    zz = gaebColumns(line, 15, 18);
    sign = gaebColumns(line, 23, 23);
    quantity = gaebColumns(line, 24, 34);
    unit = gaebColumns(line, 35, 38);
    catalogueFlag = gaebColumns(line, 44, 44);
    catalogueRef = gaebColumns(line, 45, 61);
    status = gaebColumns(line, 39, 41);
    return true;
}

bool GETKXGAEBSA22(std::string_view line, std::string& oz, double& unitPrice, double& total) {
    oz = KXGAEBINFORMATOZ(gaebColumns(line, 3, 11));
    unitPrice = gaebAmount(line, 13, 8);
    total = gaebAmount(line, 25, 10);
    return true;
}

bool GETKXGAEBSA23(std::string_view line, std::string& oz, double& unitPrice, double& total, double& factor) {
    (void)GETKXGAEBSA22(line, oz, unitPrice, total);
    // Record 23 has the columns of record 22 with the factor added behind them, so a change to the
    // layout of 22 affects both.
    factor = factorAt(line, 49);
    return true;
}

bool GETKXGAEBSA24(std::string_view line, std::string& number, std::string& sign, std::string& quantity,
                   std::string& unit, std::string& catalogueFlag, std::string& catalogueRef) {
    number = gaebColumns(line, 3, 4);
    sign = gaebColumns(line, 5, 5);
    quantity = gaebColumns(line, 6, 16);
    unit = gaebColumns(line, 17, 20);
    catalogueFlag = gaebColumns(line, 23, 23);
    catalogueRef = gaebColumns(line, 24, 40);
    return true;
}

bool GETKXGAEBSA25(std::string_view line, std::string& textKey, std::string& text) {
    textKey = gaebColumns(line, 73, 74);
    text = gaebColumns(line, 3, 72);
    return true;
}

bool GETKXGAEBSA26(std::string_view line, std::string& textKey, std::string& text) {
    // The key is returned as one text of three characters, although KXGAEBSA26 takes it in two
    // pieces of two and one.
    textKey = gaebColumns(line, 3, 5);
    text = gaebColumns(line, 6, 60);
    return true;
}

bool GETKXGAEBSA30(std::string_view line, long& hours, long& minutes, double& ep1, double& ep2, double& ep3,
                   double& ep4) {
    hours = static_cast<long>(numberAt(line, 3, 8));
    const long tenThousandths = static_cast<long>(numberAt(line, 9, 12));
    minutes = (tenThousandths * 60 + 9999) / 10000;
    ep1 = gaebAmount(line, 13, 8);
    ep2 = gaebAmount(line, 23, 8);
    ep3 = gaebAmount(line, 33, 8);
    ep4 = gaebAmount(line, 43, 8);
    return true;
}

bool GETKXGAEBSA32(std::string_view line, std::string& oz, double& total, double& factor, double& amount) {
    oz = KXGAEBINFORMATOZ(gaebColumns(line, 3, 11));
    total = gaebAmount(line, 13, 10);
    factor = factorAt(line, 25);
    amount = gaebAmount(line, 33, 10, 32);
    return true;
}

bool GETKXGAEBSA99(std::string_view line, double& netTotal, double& factor, double& amount) {
    netTotal = gaebAmount(line, 3, 10);
    factor = factorAt(line, 15);
    amount = gaebAmount(line, 39, 10, 38);
    return true;
}

bool GETKXGAEBSAT1(std::string_view line, std::string& text) {
    text = gaebColumns(line, 3, 74);
    return true;
}

bool KXGAEBOUT(bool oem, std::FILE* file, std::string_view line) {
    if (!file) return false;
    // The comparison below uses the length after conversion, since an umlaut shrinks from two
    // bytes to one. fwrite may only fill a buffer, so a full disk can show up as late as fflush or
    // fclose.
    const std::string bytes = cp::fromUtf8(line, gaebCodePage(oem));
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

std::optional<std::string> GaebLineReader::next() {
    // An empty line inside the file comes back as an empty string; only the end of the data gives
    // nullopt. A final line without a line break is still returned, and a break at the very end
    // does not produce an extra empty line.
    if (pos_ >= bytes_.size()) return std::nullopt;
    std::size_t end = bytes_.find('\n', pos_);
    const std::size_t stop = end == std::string::npos ? bytes_.size() : end;
    std::string raw = bytes_.substr(pos_, stop - pos_);
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    // The position moves behind the whole line before the cut to kMaxLine, so the rest of an
    // overlong line is skipped and not returned as a line of its own.
    pos_ = end == std::string::npos ? bytes_.size() : end + 1;
    // Single-byte code pages: a byte is a character.
    if (raw.size() > kMaxLine) raw.resize(kMaxLine);
    // The conversion comes after the cut because in UTF-8 a character may take several bytes, and
    // a cut by bytes could then split one.
    return cp::toUtf8(raw, oem_ ? cp::CodePage::CP850 : cp::CodePage::CP1252);
}

}  // namespace tamo::tender
