/*
 * Walks the lines of a GAEB 90 file once, front to back, and turns them into rows, prices and
 * totals held in memory. Two reader classes look up a handler by record kind; the handler consumes
 * one record or a whole run of them and answers the line to go on with. Texts and prices go to the
 * row appended last, so the order of the records decides where they land. The offer reader is a
 * plain loop without handlers. It builds its position keys through the same storedKeyParts as the
 * bill reader, which gives both the same key form.
 */
#include "tender/gaeb90/gaeb90bill.h"

#include <algorithm>
#include <map>

#include "common/numtext.h"
#include "common/strings.h"
#include "tender/gaeb90/gaeb90in.h"
#include "tender/gaeb90/gaeb90layout.h"
#include "tender/gaeb90/gaeb90records.h"
#include "tender/import/importpipeline.h"
#include "tender/model/lv.h"

namespace tamo::tender {

namespace {

constexpr const char* kGaebLineEnd = "\r\n";
// The order is what counts: INT2OZ4 reads the character at n - 1 and OZ42INT answers the place
// found plus 1, so the two are inverse for 1 to 36. For example 2 is "1", 11 is "A" and 36 is "Z".
constexpr std::string_view kOzAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The text filled with blanks to `width` characters; a longer one is kept.
std::string billPadded(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

// A complete bill as it is read: the rows of both tables, the header lines
// and the counters of the text keys.
class GaebBillReader : public GaebBillRead {
public:
    GaebBillReader(int phase, std::string mask, bool rules1990, std::string awardedUnit, std::string awardedTotal)
        : phase_(phase),
          mask_(std::move(mask)),
          rules1990_(rules1990),
          awardedUnit_(std::move(awardedUnit)),
          awardedTotal_(std::move(awardedTotal)) {}

    using Lines = std::vector<std::string>;
    // Reads the record at the line given and answers the line after it.
    using Handler = std::size_t (GaebBillReader::*)(const Lines&, std::size_t);

    void read(const Lines& lines, const std::function<void()>& step);

private:
    // Adds a text row under the current levels and position, with the next free running character
    // as its index. The reference points into the vector `positions` and is good only until the
    // next row is appended.
    LegacyRow& appendText() {
        LegacyRow row;
        row.set("OZ1", billNumberText(level1_, 2));
        row.set("OZ2", billNumberText(level2_, 2));
        row.set("OZ3", billNumberText(position_, 4));
        row.set("OZ4", INT2OZ4(textCounter_));
        // Moved on after use, so texts in a row get different indexes: with the counter at 2 the
        // first text gets "1", the next one "2".
        ++textCounter_;
        row.set("POSART1", "H");
        positions.push_back(std::move(row));
        return positions.back();
    }
    // With marker "1" the key is split after its second character: "85123 " gives JJ "85" and
    // MATCODE "123". A key of two characters or fewer leaves the code empty. With another marker
    // the key is ignored and the row counts as free text.
    static void setTextSource(LegacyRow& row, const std::string& marker, const std::string& key) {
        if (marker == "1") {
            const std::string code = common::rtrimSpaces(key.size() > 2 ? key.substr(2) : std::string());
            row.set("JJ", key.substr(0, std::min<std::size_t>(2, key.size())));
            row.set("MATCODE", code);
            const int type = GETLBTYPE(code);
            row.set("LB", type == 3 || type == 4 ? "ZVEH" : "StLB");
        } else {
            row.set("LB", "FREITEXT");
        }
    }
    static const std::map<std::string, Handler>& handlers();
    std::size_t header(const Lines& lines, std::size_t i);
    std::size_t contractText(const Lines& lines, std::size_t i);
    std::size_t title(const Lines& lines, std::size_t i);
    std::size_t titleLines(const Lines& lines, std::size_t i);
    std::size_t textRecord(const Lines& lines, std::size_t i);
    std::size_t positionRecord(const Lines& lines, std::size_t i);
    std::size_t estimatePrice(const Lines& lines, std::size_t i);
    std::size_t awardedPrice(const Lines& lines, std::size_t i);
    std::size_t subDescription(const Lines& lines, std::size_t i);
    std::size_t shortText(const Lines& lines, std::size_t i);
    std::size_t longText(const Lines& lines, std::size_t i);
    void position(const std::string& line);
    // The price a record 22 or 23 brings, with the total or the product.
    void price(const std::string& unitField, const std::string& totalField, double unitPrice, double total) {
        // A price before the first row has nothing to belong to and is dropped.
        if (positions.empty()) return;
        LegacyRow& row = positions.back();
        row.set(unitField, unitPrice);
        // Rows with POSART1 "H" or "A" or POSART2 "E" get the unit price but no total. For the
        // others a total of 0 counts as not given and is worked out from MENGE, which must already
        // be in the row: 3.333 x 2 = 6.666 is stored as 6.67.
        if (row.text("POSART1") != "H" && row.text("POSART1") != "A" && row.text("POSART2") != "E")
            row.set(totalField, total != 0 ? total : common::OYROUND(unitPrice * row.number("MENGE"), 2));
    }

    int phase_;
    std::string mask_;
    bool rules1990_;
    std::string awardedUnit_, awardedTotal_;
    // The place in the bill that new text rows are numbered from; title() and position() set it
    // anew. The counter starts at 2 because INT2OZ4 turns 2 into "1".
    int level1_ = 0, level2_ = 0, position_ = 0, textCounter_ = 2;
    // Line of the position being read, counted from 1, for the report of a duplicate.
    long line_ = 0;
    // The joined stored keys of the positions read so far; an add() that answers false is taken as
    // a number given twice.
    IMPORTKEYS keys_;
};

// Builds the row of a position and then sets the levels, position number and text counter, so that
// the texts after it are numbered under it.
void GaebBillReader::position(const std::string& line) {
    std::string oz, posart1, posart2, postyp, zz, unit, marker, key;
    double quantity = 0;
    (void)GETGAEBSA21(line, oz, posart1, posart2, postyp, zz, quantity, unit, marker, key);
    std::string p1, p2, p3, p4;
    (void)SPLITPOSOZ(mask_, oz, p1, p2, p3, p4);
    const LvKeyParts parts = storedKeyParts(p1, p2, p3, p4);
    // The key is tested in its stored form, so "01" and " 1" count as the same level. add() stands
    // first in the condition so that keys go on being recorded after a duplicate was found. Only
    // the first duplicate is reported, and its row is still appended.
    if (!keys_.add(parts.oz1 + parts.oz2 + parts.oz3 + parts.oz4) && !duplicate)
        duplicate = importDuplicateOz(line_, billJoinedNumber({parts.oz1, parts.oz2, parts.oz3, parts.oz4}));
    LegacyRow row;
    row.set("OZ1", parts.oz1);
    row.set("OZ2", parts.oz2);
    row.set("OZ3", parts.oz3);
    row.set("OZ4", parts.oz4);
    row.set("POSART1", posart1);
    row.set("POSART2", posart2);
    row.set("POSTYP", postyp);
    // Marks the head row of a position with sub-descriptions; those get "UB 01" and so on in the
    // same field.
    if (postyp == "L") row.set("LB_UB", "LB 00");
    // The first three characters and the fourth are read as two numbers and joined by a point:
    // "0122" becomes "012.2". A blank field is left unset.
    if (!common::trimSpaces(zz).empty())
        row.set("ZZ", common::LEAD0(static_cast<long long>(num::val(zz.substr(0, 3))), 3) + "." +
                          common::LEAD0(static_cast<long long>(num::val(zz.substr(3, 1))), 1));
    row.set("MENGE", quantity);
    row.set("EINHEIT", unit);
    setTextSource(row, marker, key);
    positions.push_back(std::move(row));
    level1_ = static_cast<int>(num::val(p1));
    level2_ = static_cast<int>(num::val(p2));
    position_ = static_cast<int>(num::val(p3));
    // Takes the index as it was split off, not the stored OZ4. After index "B", place 12, the
    // counter becomes 13 and the next text gets "C".
    textCounter_ = firstTextCounter(parts.index);
}

// The kind of the record at `i`; blank past the last line.
std::string billKindAt(const std::vector<std::string>& lines, std::size_t i) {
    // The blank kind matches none of the kinds the loops ask for, so a run at the end of the file
    // stops without a bounds check of its own.
    return i < lines.size() ? GETGAEBSA(lines[i]) : std::string();
}

// The table is built on the first call and shared by all readers. Kinds 01 and 02 share a handler,
// which tells them apart itself.
const std::map<std::string, GaebBillReader::Handler>& GaebBillReader::handlers() {
    static const std::map<std::string, Handler> table = {
        {"01", &GaebBillReader::header},         {"02", &GaebBillReader::header},
        {"T0", &GaebBillReader::contractText},   {"11", &GaebBillReader::title},
        {"12", &GaebBillReader::titleLines},     {"20", &GaebBillReader::textRecord},
        {"21", &GaebBillReader::positionRecord}, {"22", &GaebBillReader::estimatePrice},
        {"23", &GaebBillReader::awardedPrice},   {"24", &GaebBillReader::subDescription},
        {"25", &GaebBillReader::shortText},      {"26", &GaebBillReader::longText},
    };
    return table;
}

// Record 99 and every kind without a handler: nothing to keep.
void GaebBillReader::read(const Lines& lines, const std::function<void()>& step) {
    std::size_t i = 0;
    while (i < lines.size()) {
        if (step) step();
        const auto handler = handlers().find(GETGAEBSA(lines[i]));
        // The loop ends only because handlers answer a line beyond `i`. Those reading runs do so
        // too, since they are entered on a line of their own kind. A run taken by one handler call
        // counts as one step.
        i = handler == handlers().end() ? i + 1 : (this->*handler->second)(lines, i);
    }
}

std::size_t GaebBillReader::header(const Lines& lines, std::size_t i) {
    std::string text;
    if (GETGAEBSA(lines[i]) == "01") {
        (void)GETGAEBSA01(lines[i], text);
        // The flag tells a record with an empty text from no record at all. A later record of the
        // same kind replaces the text.
        header1 = text, hasHeader1 = true;
    } else {
        (void)GETGAEBSA02(lines[i], text);
        header2 = text, hasHeader2 = true;
    }
    return i + 1;
}

// Gathers the T1 lines after a T0 into one text row of type H, numbered like the other texts at
// the current place.
std::size_t GaebBillReader::contractText(const Lines& lines, std::size_t i) {
    // The reference may be kept across the loop because nothing is appended to `positions` before
    // its last use.
    LegacyRow& row = appendText();
    row.set("LB", "FREITEXT");
    std::string longText;
    std::size_t next = i + 1;
    for (; billKindAt(lines, next) == "T1"; ++next) {
        std::string text;
        (void)GETGAEBSAT1(lines[next], text);
        longText += common::trimSpaces(text) + kGaebLineEnd;
    }
    row.set("LANGTEXT", longText);
    // The closing line (T9) is passed over; a further contract text is read next.
    if (next < lines.size() && billKindAt(lines, next) != "T0") ++next;
    return next;
}

std::size_t GaebBillReader::title(const Lines& lines, std::size_t i) {
    std::string groz, l1 = " 0", l2 = " 0";
    (void)GETGAEBSA11(lines[i], groz);
    (void)SPLITGROZ(mask_, groz, l1, l2);
    const int n1 = static_cast<int>(num::val(l1)), n2 = static_cast<int>(num::val(l2));
    // A title whose two levels both read as 0 gives no row and leaves the numbering where it was.
    if (n1 != 0 || n2 != 0) {
        LegacyRow row;
        row.set("STUFE1", n1);
        row.set("STUFE2", n2);
        titles.push_back(std::move(row));
        // Texts between the title and its first position therefore get position number 0 and the
        // indexes "1", "2" and on.
        level1_ = n1, level2_ = n2, position_ = 0, textCounter_ = 2;
    }
    return i + 1;
}

// The first two lines of a title's text; further ones are passed over.
std::size_t GaebBillReader::titleLines(const Lines& lines, std::size_t i) {
    std::size_t n = 0;
    for (; billKindAt(lines, i + n) == "12"; ++n) {
        std::string text;
        (void)GETGAEBSA12(lines[i + n], text);
        // Lines before the first title have no row to go to; they are still counted in `n`, so the
        // run is consumed either way.
        if (n < 2 && !titles.empty()) titles.back().set(n == 0 ? "TITELZ1" : "TITELZ2", text);
    }
    return i + n;
}

std::size_t GaebBillReader::textRecord(const Lines& lines, std::size_t i) {
    std::string marker, key;
    (void)GETGAEBSA20(lines[i], marker, key);
    // The new row is now the last one, so the short and long text lines that follow are stored in
    // it.
    setTextSource(appendText(), marker, key);
    return i + 1;
}

std::size_t GaebBillReader::positionRecord(const Lines& lines, std::size_t i) {
    const std::string& line = lines[i];
    // The position type is read straight from its column, because it decides whether the record
    // becomes a position or a text before the whole line is taken apart.
    if (rules1990_ || gaebText(line, gaeb90::Sa21::postyp) != "H") {
        line_ = static_cast<long>(i) + 1;
        position(line);
        return i + 1;
    }
    // A 1985 file gives its texts as positions of type H.
    std::string oz, posart1, posart2, postyp, zz, unit, marker, key;
    double quantity = 0;
    (void)GETGAEBSA21(line, oz, posart1, posart2, postyp, zz, quantity, unit, marker, key);
    setTextSource(appendText(), marker, key);
    // After the text with index "Z", the counter is 37 and INT2OZ4 answers "-", meaning the
    // alphabet is used up. Further texts go on under the next position number, starting at "1"
    // again.
    if (INT2OZ4(textCounter_) == "-") ++position_, textCounter_ = 2;
    return i + 1;
}

// The estimate's prices: read from a file of phase 82 only.
std::size_t GaebBillReader::estimatePrice(const Lines& lines, std::size_t i) {
    if (phase_ != 82) return i + 1;
    std::string oz;
    double unitPrice = 0, total = 0;
    (void)GETGAEBSA22(lines[i], oz, unitPrice, total);
    price("K_EP", "K_GP", unitPrice, total);
    return i + 1;
}

// The awarded prices: read from a file of phase 86 only.
std::size_t GaebBillReader::awardedPrice(const Lines& lines, std::size_t i) {
    if (phase_ != 86) return i + 1;
    std::string oz;
    double unitPrice = 0, total = 0;
    (void)GETGAEBSA23(lines[i], oz, unitPrice, total);
    price(awardedUnit_, awardedTotal_, unitPrice, total);
    return i + 1;
}

// Adds a row of its own below the current position. The counter is read but not moved on, so
// sub-descriptions following one another share OZ1 to OZ4 and are told apart by LB_UB, where
// number "3" gives "UB 03".
std::size_t GaebBillReader::subDescription(const Lines& lines, std::size_t i) {
    std::string number, unit, marker, key;
    double quantity = 0;
    (void)GETGAEBSA24(lines[i], number, quantity, unit, marker, key);
    LegacyRow row;
    row.set("OZ1", billNumberText(level1_, 2));
    row.set("OZ2", billNumberText(level2_, 2));
    row.set("OZ3", billNumberText(position_, 4));
    row.set("OZ4", INT2OZ4(textCounter_));
    row.set("LB_UB", "UB " + common::LEAD0(static_cast<long long>(num::val(number)), 2));
    row.set("MENGE", quantity);
    row.set("EINHEIT", unit);
    row.set("POSART1", "N");
    setTextSource(row, marker, key);
    // From here on texts and prices go to the sub-description, no longer to the position above it.
    positions.push_back(std::move(row));
    return i + 1;
}

// The run of short-text lines, with their keys, for the last row.
std::size_t GaebBillReader::shortText(const Lines& lines, std::size_t i) {
    // Both lists grow together, one entry per line, so that a text and its key have the same place
    // when KTGAEB2STRING joins the run.
    std::vector<std::string> texts, keys;
    for (; billKindAt(lines, i) == "25"; ++i) {
        std::string text, key;
        (void)GETGAEBSA25(lines[i], text, key);
        texts.push_back(text);
        keys.push_back(key);
    }
    if (!positions.empty()) {
        const GaebShortText joined = KTGAEB2STRING(texts, keys);
        // Set, not added: a second run of short-text lines for the same row replaces the first,
        // unlike the long text.
        positions.back().set("KURZTEXT", joined.text);
        positions.back().set("KNRKT", joined.keys);
    }
    return i;
}

// The run of long-text lines, with their keys, added to the last row's.
std::size_t GaebBillReader::longText(const Lines& lines, std::size_t i) {
    std::string added, keys;
    for (; billKindAt(lines, i) == "26"; ++i) {
        std::string key, text;
        (void)GETGAEBSA26(lines[i], key, text);
        added += common::trimSpaces(text) + kGaebLineEnd;
        // One key line is written for each text line, in the same order, so line n of KNRLT
        // belongs to line n of the added text. A key "7" is filled to "7  ".
        keys += billPadded(key, 3) + kGaebLineEnd;
    }
    if (!positions.empty()) {
        LegacyRow& row = positions.back();
        // Appending keeps what is already there, so a long text interrupted by other records, or
        // one begun by T1 lines, is continued.
        row.set("LANGTEXT", row.text("LANGTEXT") + added);
        row.set("KNRLT", row.text("KNRLT") + keys);
    }
    return i;
}

// Reads the records of the file, each kind by its handler.
class GenericGaebReader {
public:
    using Lines = std::vector<std::string>;
    // Only a reference is kept; the lines must outlive the reader.
    explicit GenericGaebReader(const Lines& lines) : lines_(lines) {}

    GenericGaebContent read(const std::function<void()>& step);

private:
    // Reads the record at the line given and answers the line after it.
    using Handler = std::size_t (GenericGaebReader::*)(std::size_t);
    static const std::map<std::string, Handler>& handlers();

    std::string kindAt(std::size_t i) const { return i < lines_.size() ? GETGAEBSA(lines_[i]) : std::string(); }
    // A passed-over record goes with the text lines after it: they would
    // otherwise land in the item before.
    std::size_t pastTexts(std::size_t i) const {
        while (kindAt(i) == "25" || kindAt(i) == "26") ++i;
        return i;
    }
    std::size_t group(std::size_t i);
    std::size_t groupLines(std::size_t i);
    std::size_t passedOver(std::size_t i) { return pastTexts(i + 1); }
    std::size_t item(std::size_t i);
    std::size_t price(std::size_t i);
    std::size_t texts(std::size_t i);

    const Lines& lines_;
    GenericGaebContent out_;
};

const std::map<std::string, GenericGaebReader::Handler>& GenericGaebReader::handlers() {
    static const std::map<std::string, Handler> table = {
        {"11", &GenericGaebReader::group},      {"12", &GenericGaebReader::groupLines},
        {"20", &GenericGaebReader::passedOver}, {"21", &GenericGaebReader::item},
        {"22", &GenericGaebReader::price},      {"23", &GenericGaebReader::price},
        {"25", &GenericGaebReader::texts},      {"26", &GenericGaebReader::texts},
    };
    return table;
}

// Every other kind: nothing to keep.
GenericGaebContent GenericGaebReader::read(const std::function<void()>& step) {
    std::size_t i = 0;
    while (i < lines_.size()) {
        if (step) step();
        const auto handler = handlers().find(GETGAEBSA(lines_[i]));
        i = handler == handlers().end() ? i + 1 : (this->*handler->second)(i);
    }
    // The content is moved out, so a reader object serves for one read.
    return std::move(out_);
}

std::size_t GenericGaebReader::group(std::size_t i) {
    std::string groz;
    (void)GETGAEBSA11(lines_[i], groz);
    LegacyRow row;
    // The number is kept as read, not split into levels, so no mask is needed here. item() copies
    // it to tie an item to its group.
    row.set("GROZ", groz);
    out_.groups.push_back(std::move(row));
    return i + 1;
}

// The first two lines of a group's text; further ones are passed over.
std::size_t GenericGaebReader::groupLines(std::size_t i) {
    std::size_t n = 0;
    for (; kindAt(i + n) == "12"; ++n) {
        std::string text;
        (void)GETGAEBSA12(lines_[i + n], text);
        if (n < 2 && !out_.groups.empty()) out_.groups.back().set(n == 0 ? "TITELZ1" : "TITELZ2", text);
    }
    return i + n;
}

// A position is an item of the last group, a text position passed over.
std::size_t GenericGaebReader::item(std::size_t i) {
    std::string oz, posart1, posart2, postyp, zz, unit, marker, key;
    double quantity = 0;
    (void)GETGAEBSA21(lines_[i], oz, posart1, posart2, postyp, zz, quantity, unit, marker, key);
    // Without this skip the texts of the H position would be added to the item before it, as
    // texts() writes to the last item.
    if (postyp == "H" || postyp == "h") return pastTexts(i + 1);
    std::string code = common::trimSpaces(oz);
    // Trimming comes first, so leading blanks vanish and only inner ones become zeros: " 1 2  10"
    // gives "1020010".
    std::replace(code.begin(), code.end(), ' ', '0');
    LegacyRow row;
    // A position before the first title gets an empty GROZ.
    row.set("GROZ", out_.groups.empty() ? std::string() : out_.groups.back().text("GROZ"));
    row.set("MATCODE", code);
    row.set("EINHEIT", unit);
    out_.items.push_back(std::move(row));
    return i + 1;
}

std::size_t GenericGaebReader::price(std::size_t i) {
    std::string oz;
    double unitPrice = 0, total = 0;
    (void)GETGAEBSA22(lines_[i], oz, unitPrice, total);
    // Only the unit price is kept; a further price record for the same item replaces it.
    if (!out_.items.empty()) out_.items.back().set("EP", unitPrice);
    return i + 1;
}

// A run of short-text (25) or long-text (26) lines, added to the last item's.
std::size_t GenericGaebReader::texts(std::size_t i) {
    // The kind is fixed for the whole run. When 26 lines follow 25 lines, the loop ends at the
    // change and read() calls again for the other field.
    const std::string kind = GETGAEBSA(lines_[i]);
    const std::string field = kind == "25" ? "KURZTEXT" : "LANGTEXT";
    std::string text;
    for (; kindAt(i) == kind; ++i) {
        std::string t, key;
        if (kind == "25")
            (void)GETGAEBSA25(lines_[i], t, key);
        else
            (void)GETGAEBSA26(lines_[i], key, t);
        text += t + kGaebLineEnd;
    }
    // Added to what the field holds, so several runs of one kind gather in the same item. With no
    // item yet, the run is read and dropped.
    if (!out_.items.empty()) out_.items.back().set(field, out_.items.back().text(field) + text);
    return i;
}

}  // namespace

// A field set again keeps its first place in the order and only changes its value; a new one goes
// to the end. Names are compared exactly, case included.
void LegacyRow::set(const std::string& field, Value value) {
    for (auto& [name, v] : values_)
        if (name == field) {
            v = std::move(value);
            return;
        }
    values_.emplace_back(field, std::move(value));
}

Value LegacyRow::get(const std::string& field) const {
    for (const auto& [name, v] : values_)
        if (name == field) return v;
    // A field never set gives an empty Value, so callers such as longText() can read a field
    // before writing it.
    return {};
}

std::string INT2OZ4(int n) {
    if (n == 0) return " ";
    // Also keeps the index below within the alphabet. positionRecord() relies on the "-" to notice
    // that the characters are used up.
    if (n < 1 || n > static_cast<int>(kOzAlphabet.size())) return "-";
    return std::string(1, kOzAlphabet[static_cast<std::size_t>(n - 1)]);
}

int OZ42INT(std::string_view x) {
    // An empty or longer text gives 0 just like a character outside the alphabet, such as a blank
    // or a lower-case letter.
    if (x.size() != 1) return 0;
    const std::size_t at = kOzAlphabet.find(x.front());
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

int firstTextCounter(std::string_view positionIndex) {
    const int place = OZ42INT(positionIndex);
    // An index "0" has place 1 and so also leads to 2, the same start as no index.
    return place == 0 ? 2 : place + 1;
}

std::string billNumberText(double value, int width) { return num::str(value, width, 0); }

std::string billJoinedNumber(std::initializer_list<std::string> parts) {
    std::string out;
    for (const std::string& p : parts) {
        const std::string part = common::trimSpaces(p);
        // The point is put only before a part that has something in front of it, so a blank index
        // leaves "1.2.10" without a trailing point.
        if (!part.empty()) out += (out.empty() ? "" : ".") + part;
    }
    return out;
}

LvKeyParts storedKeyParts(const std::string& oz1, const std::string& oz2, const std::string& oz3,
                          const std::string& oz4) {
    // Reading the parts as numbers and writing them at a set width makes keys comparable: "1",
    // "2", "10" and "0" become " 1", " 2", "  10" and " ". The last member keeps the index as
    // given. The values must stand in the order of the struct's members.
    return {billNumberText(num::val(oz1), 2), billNumberText(num::val(oz2), 2), billNumberText(num::val(oz3), 4),
            oz4 == "0" ? std::string(" ") : oz4, oz4};
}

GaebBillRead readGaebBill(const std::vector<std::string>& lines, int phase, const std::string& mask, bool rules1990,
                          const std::string& awardedUnitField, const std::string& awardedTotalField,
                          const std::function<void()>& step) {
    GaebBillReader reader(phase, mask, rules1990, awardedUnitField, awardedTotalField);
    reader.read(lines, step);
    // Moves out only the result part of the reader; its counters and keys end with it.
    return std::move(static_cast<GaebBillRead&>(reader));
}

GaebOfferRead readGaebOffer(const std::vector<std::string>& lines, const std::string& mask) {
    GaebOfferRead out;
    IMPORTKEYS keys;
    // True only while the last position record is a 23, so it also ensures that `offered` is not
    // empty when a record 30 reaches for its last entry.
    bool sharesTaken = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::string kind = GETGAEBSA(line);
        const long number = static_cast<long>(i) + 1;
        if (kind == "23") {
            std::string oz, p1, p2, p3, p4;
            OfferPrice price;
            (void)GETGAEBSA23(line, oz, price.unitPrice, price.total);
            (void)SPLITPOSOZ(mask, oz, p1, p2, p3, p4);
            const LvKeyParts parts = storedKeyParts(p1, p2, p3, p4);
            price.key = parts.oz1 + parts.oz2 + parts.oz3 + parts.oz4;
            // Listed as the user reads it: "1.2.10", an index after a further point.
            price.shown = billJoinedNumber({parts.oz1, parts.oz2, parts.oz3, parts.oz4});
            // Priced twice, one price would silently win over the other.
            if (!keys.add(price.key) && !out.duplicate) out.duplicate = importDuplicateOz(number, price.shown);
            // A position priced twice is still listed; it is up to the caller to look at
            // `duplicate`.
            out.offered.push_back(std::move(price));
            sharesTaken = true;
        } else if (kind == "24") {
            sharesTaken = false;  // the shares of a sub-description are not kept
        } else if (kind == "30") {
            double share1 = 0, share2 = 0;
            (void)GETGAEBSA30(line, share1, share2);
            if (sharesTaken) out.offered.back().shares = std::pair{share1, share2};
        } else if (kind == "32") {
            std::string oz;
            double total = 0;
            (void)GETGAEBSA32(line, oz, total);
            // The levels are taken from columns 1-2 and 3-4 of the number without the mask: "0102"
            // gives " 1" and " 2", in the width of the stored keys.
            out.totals.push_back({billNumberText(num::val(common::columnText(oz, 1, 2)), 2),
                                  billNumberText(num::val(common::columnText(oz, 3, 2)), 2), total});
        } else if (kind == "99") {
            double total = 0;
            (void)GETGAEBSA99(line, total);
            out.totals.push_back({"-1", "-1", total});
        }
    }
    return out;
}

GenericGaebContent readGenericGaeb(const std::vector<std::string>& lines, const std::function<void()>& step) {
    return GenericGaebReader(lines).read(step);
}

}  // namespace tamo::tender
