/*
 * Turns the titles and position rows of a bill into numbered text records, gathered in a memory
 * stream and stored in one go. run drives it: head records, then for each title its rows through
 * rowStep and its end through endTitle, then the closing sums. Records go out through emitRecord,
 * which also slips in a waiting record 71. The line counter, the last exported OZ, the pending
 * sub-position number and the cursor of the position table are shared state, so a record has to be
 * emitted before the next one is built. A value that does not fit throws Refused, a failed write
 * throws WriteFailed, and run turns both into an error line.
 */
#include "tender/gaeb90/gaeb90writer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "app/tables/oopendbf.h"
#include "classification/ozmaske.h"
#include "common/findfile.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "tender/gaeb90/gaeb90records.h"
#include "tender/model/kxpreis.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/lv.h"
#include "tender/model/lvnachl.h"
#include "tender/model/lvtitel.h"
#include "tender/model/massen.h"
#include "tender/model/titelsumme.h"

namespace tamo::tender {

namespace {

// An empty prefix matches any text, so callers that loop on a prefix must rule out an empty one
// themselves.
bool startsWith(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// Amount fields: whole digits of amount 10 and 12.
constexpr int kAmount10 = 8;
// Ten whole digits plus the two decimals passed to gaebValueFits make the 12 of the name;
// kAmount10 is 8 + 2 in the same way.
constexpr int kAmount12 = 10;
// Largest count of five digits; rowStep stops the run as soon as it is passed, not just at the
// closing record.
constexpr long kMaxPositions = 99999;
// Largest number the six-digit line counter at the end of a record can hold.
constexpr long kMaxLines = 999999;

}  // namespace

// The owner is kept by reference and the tables inside the input as plain pointers; the writer
// frees none of them, so they must outlive it.
KXGAEBWRITER::KXGAEBWRITER(GAEBOUTINPUT input, GAEBOUTOWNER& owner) : input_(std::move(input)), owner_(owner) {}

// The name is fixed, so a later successful run in the same project folder replaces the file of the
// earlier one.
std::string KXGAEBWRITER::tempFile() const {
    return (std::filesystem::path(input_.projectFolder) / "GAEBOUT.DAT").string();
}

std::vector<std::string> KXGAEBWRITER::textLines(std::string_view memo) {
    if (common::isEmptyText(memo)) return {};
    // A soft line break (U+008D before the line feed) counts as a hard one.
    std::string text(memo);
    const std::string soft = "\xC2\x8D\n";
    // The search goes on behind the two bytes just put in (CR LF), not behind the three that were
    // taken out, so two soft breaks in a row are both found.
    for (std::size_t at = text.find(soft); at != std::string::npos; at = text.find(soft, at + 2))
        text.replace(at, soft.size(), "\r\n");
    std::vector<std::string> lines = common::MEMO2ARRAYCRLF(text);
    for (std::string& line : lines) line = common::rtrimSpaces(line);
    return lines;
}

// Converts first and rounds last, so the rounding applies to the amount in the currency that is
// written.
double KXGAEBWRITER::exportAmount(double value) const { return KXROUNDPREIS(KXEURO(value, *input_.pa)); }

// Ends the run by exception; the message becomes the dialog's error line. With a blank OZ, as for
// sums of the whole bill, that part is left out: "Wert passt nicht in Satzart 99."
void KXGAEBWRITER::refuse(const std::string& record, const std::string& oz) const {
    std::string text = "Wert passt nicht in Satzart " + record;
    const std::string trimmed = common::trimSpaces(oz);
    if (!trimmed.empty()) text += ", OZ " + common::trimSpaces(input_.mask->OZINTERN2EXTERN(trimmed));
    throw Refused{text + "."};
}

void KXGAEBWRITER::check(bool fits, const std::string& record, const std::string& oz) const {
    if (!fits) refuse(record, oz);
}

// Expects a record that was built just now, since it takes counter_ - 1 as that record's number.
void KXGAEBWRITER::emitRecord(const std::string& record) {
    // The record 71 of a row stands directly before its first record, so a
    // row the filters leave out gets none.
    if (pendingSub_ >= 0) {
        const long number = pendingSub_;
        // Cleared before the two nested calls below, which would otherwise come back into this
        // branch without end.
        pendingSub_ = -1;
        // The row's record was built last, with the counter before this
        // one: the record 71 takes that number and the row's record the next.
        long at = counter_ - 1;
        const std::string sub = KXKXXGAEBSA71(at, number);
        // The last six characters of a record are its line number. Example: the row's record was
        // built as 000041 and counter_ is 42; the record 71 gets 41, the row's record is rewritten
        // to 000042 and counter_ moves to 43.
        const std::string renumbered = record.substr(0, record.size() - 6) + common::LEAD0(counter_, 6);
        ++counter_;
        emitRecord(sub);
        emitRecord(renumbered);
        return;
    }
    // The record in hand already carries counter_ - 1, so number 999999 is still written and the
    // one after it is refused under its own record type.
    if (counter_ - 1 > kMaxLines) refuse(record.substr(0, 2), {});
    if (!KXGAEBOUT(input_.oem, file_, record + "\r\n")) throw WriteFailed{};
}

bool KXGAEBWRITER::KXXUPEXISTS() {
    app::OXDBSERVER& db = *input_.positions->ODB();
    const std::string oz = db.getString("OZ");
    const std::uint32_t current = db.recNo();
    std::string nextOz, nextUpos, nextPosart1;
    // The look ahead moves the shared cursor. On the last row the three texts stay empty, and goTo
    // brings the caller back to its row in either case.
    if (db.skip(1) && !db.eof()) {
        nextOz = db.getString("OZ");
        nextUpos = db.getString("UPOS");
        nextPosart1 = db.getString("POSART1");
    }
    (void)db.goTo(current);
    if (nextPosart1 == "H") return false;
    return num::val(nextUpos) != 0 && oz == nextOz;
}

// Converts and checks all four costs and the time before the first record 72 goes out. The second
// argument numbers the six records: 1 to 4 for the costs, 5 for the material code, 6 for the time.
void KXGAEBWRITER::writeValueRecords(const std::string& oz) {
    app::OXDBSERVER& db = *input_.positions->ODB();
    const char* costs[4] = {"KOSTEN", "KOSTEN1", "KOSTEN2", "KOSTEN3"};
    double amounts[4];
    for (int i = 0; i < 4; ++i) {
        amounts[i] = exportAmount(db.getNumber(costs[i]));
        check(gaebValueFits(amounts[i], kAmount10, 2, false), "72", oz);
    }
    long hours = static_cast<long>(db.getNumber("MONTAGEH"));
    long minutes = static_cast<long>(db.getNumber("MONTAGEM"));
    gaebNormaliseTime(hours, minutes);
    check(hours >= 0 && hours <= 999999 && minutes >= 0, "72", oz);
    for (int i = 0; i < 4; ++i) emitRecord(KXKXXGAEBSA72(counter_, i + 1, {}, amounts[i]));
    emitRecord(KXKXXGAEBSA72(counter_, 5, db.getString("MATCODE"), 0));
    emitRecord(KXKXXGAEBSA72(counter_, 6, kxxGaebTimeText(hours, minutes), 0));
}

// Writes the rows whose OZ starts with the prefix as text blocks. It moves the cursor of the
// position table, so it runs before and after the title loop, not within it.
void KXGAEBWRITER::clauseBlock(const std::string& prefix) {
    app::OXDBSERVER& db = *input_.positions->ODB();
    bool any = false;
    (void)db.seek(prefix, true);
    while (!db.eof() && startsWith(db.getString("OZ"), prefix)) {
        if (db.deleted()) {
            if (!db.skip(1)) break;
            continue;
        }
        // Set for live rows alone: a prefix with no rows, or just deleted ones, writes neither T0
        // nor T9.
        any = true;
        emitRecord(KXGAEBSAT0(counter_));
        for (const std::string& line : textLines(db.getMemo("LANGTEXT"))) emitRecord(KXGAEBSAT1(counter_, line));
        if (!db.skip(1)) break;
    }
    // One T9 closes the whole run of rows, however many T0 came before. GAEBCHECKRECORDS rejects a
    // file whose last T0 has no T9 behind it.
    if (any) emitRecord(KXGAEBSAT9(counter_));
}

// Exports the current row, or leaves it out by returning early, and adds its total to the three
// sums of its title. The cursor must stand on a live row and is still there on return.
void KXGAEBWRITER::rowStep(TITELSUMME& discounted, TITELSUMME& plain, double& titleNet) {
    app::OXDBSERVER& db = *input_.positions->ODB();
    const std::string oz = db.getString("OZ");
    const std::string lbub = db.getString("LB_UB");
    const std::string upos = db.getString("UPOS");
    const std::string posart1 = db.getString("POSART1");
    const bool hint = posart1 == "H";

    // Sub-positions belong to the extended file; hints pass here even with a sub-position number.
    if (num::val(upos) != 0 && !hint && !extended_) return;
    if (phase("84") && hint) return;
    if (extended_) {
        if (num::val(upos) != 0 && !hint) {
            pendingSub_ = static_cast<long>(num::val(upos));
        } else if (KXXUPEXISTS()) {
            // A main row followed by sub-positions announces itself with number 0, so that 0 is a
            // real value and -1 has to stand for "none".
            pendingSub_ = 0;
        }
    }
    // A pending record 71 does not outlive the row it belongs to.
    struct ClearPending {
        long& pending;
        // Runs on early returns and on exceptions as well. Without it, a row dropped by the
        // open-only or quantity filter could hand its number on to a later row.
        ~ClearPending() { pending = -1; }
    } clearPending{pendingSub_};

    const std::string jj = db.getString("JJ");
    const bool catalogue = !common::trimSpaces(jj).empty();
    const std::string catalogueFlag = catalogue ? "1" : " ";
    const std::string catalogueRef = catalogue ? jj + db.getString("MATCODE") : std::string();

    if (hint) {
        emitRecord(KXGAEBSA20(counter_, catalogueFlag, catalogueRef));
        for (const std::string& line : textLines(db.getMemo("LANGTEXT")))
            emitRecord(KXGAEBSA26(counter_, "  ", " ", line));
        return;
    }

    if (input_.openOnly && db.getString("PSTATUS") != "O") return;

    const std::string ozTrimmed = common::trimSpaces(oz);
    double quantity = 0;
    // A further row of an OZ already exported, such as a sub-description, takes the quantity
    // stored in the row itself. The first exported row of an OZ sums it from the quantity table
    // instead.
    if (ozTrimmed == lastOz_) {
        quantity = db.getNumber("MENGE");
    } else {
        app::OXDBSERVER* q = input_.quantities ? input_.quantities->ODB() : nullptr;
        const std::string key = oz + lbub + upos;
        if (q && q->seek(key) && q->found()) {
            // Several quantity rows may share the key, and they lie together because the table is
            // ordered by it. Example: 2.5, a deleted 4 and 1.5 give 4.0.
            while (!q->eof() && q->getString("OZ") + q->getString("LB_UB") + q->getString("UPOS") == key) {
                if (!q->deleted()) quantity += q->getNumber("MENGE");
                if (!q->skip(1)) break;
            }
        }
        // Entries that cancel out, such as 2 and -2, count as no quantity too, so the row is
        // dropped unless all positions are wanted.
        if (quantity == 0 && !input_.allPositions) return;
    }

    const std::string kt = db.getMemo("KNRKT");
    const std::string lt = db.getMemo("KNRLT");
    const std::string textKeyFlag = (!kt.empty() || !lt.empty()) ? "X" : " ";
    // Set after the filters have passed: a main row that was left out does not make the next row
    // of its OZ count as a further one.
    lastOz_ = ozTrimmed;
    const bool subDescription = startsWith(lbub, "UB");

    if (!phase("84")) {
        std::string status;
        if (db.getString("PSTATUS") == "N") {
            const std::string descr = db.getString("PSTATDESCR");
            // A blank description falls back to N padded to the three characters of the status
            // field.
            status = common::trimSpaces(descr).empty() ? "N  " : cp::utf8Left(descr, 3);
        }
        const std::string zz = db.getString("ZZ");
        check(gaebValueFits(quantity, 8, 3, true), subDescription ? "24" : "21", oz);
        const std::string formatted = KXGAEBFORMATMENGE(quantity);
        // Tests the rounded quantity, so -0.0004 rounds to zero and does not get the negative
        // mark.
        const bool negative = num::roundHalfAway(quantity, 3) < 0;
        if (!subDescription) {
            ++positionCount_;
            const std::string postyp = lbub == "LB 00" ? std::string("L") : db.getString("POSTYP");
            emitRecord(KXGAEBSA21(counter_, oz, posart1, db.getString("POSART2"), postyp, zz, formatted,
                                  db.getString("EINHEIT"), textKeyFlag, " ", catalogueFlag, catalogueRef, status,
                                  negative));
        } else {
            ++positionCount_;
            // The number follows the three characters "UB ": "UB 07" gives "07".
            emitRecord(KXGAEBSA24(counter_, lbub.substr(3, 2), formatted, db.getString("EINHEIT"), textKeyFlag, " ",
                                  catalogueFlag, catalogueRef, negative));
        }
    }

    if (!subDescription) {
        double factor = 1;
        // Phase 84 writes no record 21 or 24, where the other phases count, so the position is
        // counted here.
        if (phase("84")) ++positionCount_;
        // The unit price is converted like totals and components, so a file in
        // another currency stays consistent; equal currencies change nothing.
        const double ep = exportAmount(db.getNumber("EP"));
        // Rounded once from the stored price times the quantity, not from the rounded ep, so it
        // can differ slightly from ep times quantity.
        const double total = exportAmount(db.getNumber("EP") * quantity);
        const bool hasTotal = POSHASGB(db);
        if (phase("82")) {
            check(gaebValueFits(ep, kAmount10, 2, false) && gaebValueFits(total, kAmount12, 2, false), "22", oz);
            emitRecord(KXGAEBSA22(counter_, oz, ep, total));
        } else if (phase("84") || phase("86")) {
            factor = input_.discounts ? input_.discounts->GETPOSNACHLFAKTOR(oz) : 1.0;
            // A position without a total still gets its record 23 with its unit price, but with 0
            // as total, and stays out of the sums below.
            const double written = hasTotal ? total : 0;
            check(gaebValueFits(ep, kAmount10, 2, false) && gaebValueFits(written, kAmount12, 2, false) &&
                      gaebValueFits(factor, 1, 6, false),
                  "23", oz);
            emitRecord(KXGAEBSA23(counter_, oz, ep, written, factor));
            if (input_.components) {
                long hours = static_cast<long>(db.getNumber("MONTAGEH"));
                long minutes = static_cast<long>(db.getNumber("MONTAGEM"));
                gaebNormaliseTime(hours, minutes);
                double parts[4] = {exportAmount(db.getNumber("EP1")), exportAmount(db.getNumber("EP2")),
                                   exportAmount(db.getNumber("EP3")), exportAmount(db.getNumber("EP4"))};
                const double sum = parts[0] + parts[1] + parts[2] + parts[3];
                // Rounding can leave the four parts short of the unit price, and the first part
                // takes the difference. Example: ep 10.00 with parts 3.33, 3.33, 3.33 and 0 sums
                // to 9.99, so 3.34 is what gets checked. The record builder receives the unchanged
                // parts together with ep.
                const double first = sum != 0 ? parts[0] + ep - sum : parts[0];
                bool fits = hours >= 0 && hours <= 999999 && minutes >= 0 && gaebValueFits(first, kAmount10, 2, false);
                for (int i = 1; i < 4; ++i) fits = fits && gaebValueFits(parts[i], kAmount10, 2, false);
                check(fits, "30", oz);
                emitRecord(
                    KXGAEBSA30(counter_, hours, minutes, parts[0], parts[1], parts[2], parts[3], *input_.pa, ep));
            }
        }
        if (hasTotal) {
            titleNet += total;
            plain._XFGP += total;
            // The discount factor goes in before rounding. Outside phases 84 and 86 it is still 1,
            // so the discounted sum then equals the plain one.
            discounted._XFGP += exportAmount(db.getNumber("EP") * quantity * factor);
        }
    }
    check(positionCount_ <= kMaxPositions, "99", {});

    if (!phase("84")) {
        const std::vector<std::string> keys = textLines(kt);
        const std::vector<std::string> shortLines = textLines(db.getMemo("KURZTEXT"));
        // Text keys belong to lines by index. Lines beyond the last key get an empty key, and keys
        // beyond the last line are not written.
        for (std::size_t i = 0; i < shortLines.size(); ++i)
            emitRecord(KXGAEBSA25(counter_, shortLines[i], i < keys.size() ? keys[i] : std::string()));
        const std::vector<std::string> longKeys = textLines(lt);
        const std::vector<std::string> longLines = textLines(db.getMemo("LANGTEXT"));
        for (std::size_t i = 0; i < longLines.size(); ++i) {
            const std::string key = i < longKeys.size() ? longKeys[i] : std::string();
            // The first two characters and the third go into separate arguments: "AB1" becomes
            // "AB" and "1".
            emitRecord(KXGAEBSA26(counter_, cp::utf8Left(key, 2), key.size() > 2 ? key.substr(2, 1) : std::string(),
                                  longLines[i]));
        }
    }
    if (extended_) writeValueRecords(oz);
}

// Closes one title: record 31 except in phase 84, record 32 with the sums in phases 84 and 86
// alone.
void KXGAEBWRITER::endTitle(const std::string& oz, TITELSUMMEN& collection) {
    if (!phase("84")) emitRecord(KXGAEBSA31(counter_, oz));
    if (!phase("84") && !phase("86")) return;
    const KXPROJEKTANGABEN& pa = *input_.pa;
    const double factor = input_.discounts ? input_.discounts->GETTITELNACHLVAL(oz, true, pa) : 1.0;
    const double amount = input_.discounts ? input_.discounts->GETTITELNACHLVAL(oz, false, pa) : 0.0;
    // The collection holds the plain sums, so the total is the one before discount; the discount
    // stands beside it as factor and amount. Unlike the total, the amount may be negative.
    const double total = collection.BUILDSUMME(oz, {}, *input_.titles)->_XFGP;
    check(gaebValueFits(total, kAmount12, 2, false) && gaebValueFits(factor, 1, 6, false) &&
              gaebValueFits(amount, kAmount12, 2, true),
          "32", oz);
    emitRecord(KXGAEBSA32(counter_, oz, total, factor, amount));
}

bool KXGAEBWRITER::WRITEGAEBFILE() {
    extended_ = false;
    return run();
}

bool KXGAEBWRITER::WRITEKXXGAEBFILE() {
    extended_ = true;
    return run();
}

bool KXGAEBWRITER::run() {
    const std::string name = common::trimSpaces(input_.fileName);
    // The question concerns the exchange file the user chose, although the run itself writes the
    // temporary one. A No ends here with nothing touched and no error shown.
    if (common::FINDFILE(name) && !owner_.askYesNo("Datei " + name + " existiert bereits. Überschreiben ?", "Anfrage"))
        return false;

    const std::string cannotCreate = "Kann Datei " + name + " nicht erzeugen";
    const std::string path = tempFile();
    // The records are gathered in memory and put in place whole: a run that
    // fails leaves the file of the run before, never a cut one.
    char* buffer = nullptr;
    std::size_t size = 0;
    file_ = ::open_memstream(&buffer, &size);
    if (!file_) {
        owner_.showError(cannotCreate);
        owner_.focusFileField();
        return false;
    }
    // Reset on each run, so that one writer can export several times and numbering starts at 1
    // again.
    counter_ = 1;
    positionCount_ = 0;
    lastOz_.clear();
    pendingSub_ = -1;

    std::string refusal;
    bool written = false;
    try {
        // Discounts that cannot be prepared end the run like a failed write, with the "cannot
        // create" line.
        if (input_.discounts && !input_.discounts->INITNACHLDATA()) throw WriteFailed{};
        const KXPROJEKTANGABEN& pa = *input_.pa;
        TITELSUMME boqDiscounted({}, "GesamtSumme");
        TITELSUMMEN collection;
        double boqNet = 0;

        if (extended_) emitRecord(KXKXXGAEBSA70(counter_));
        if (!phase("84")) clauseBlock("V1");
        emitRecord(KXGAEBSA00(counter_, input_.phase, "L", pa._XCOZMASKE, "90"));
        emitRecord(KXGAEBSA01(counter_, pa._XCPROJEKTBEZ, input_.today));
        emitRecord(KXGAEBSA02(counter_, pa._XCPROJEKTBEZ));
        emitRecord(KXGAEBSA03(counter_, pa.CAUFTRAGGEBER()));
        emitRecord(KXGAEBSA04(counter_, pa.CAUFTRAGNEHMER()));
        emitRecord(KXGAEBSA06(counter_, pa, phase("86") ? "Montagezeit" : ""));
        emitRecord(KXGAEBSA08(counter_, pa._XCCURCUR, pa._XCCURCUR));

        app::OXDBSERVER& db = *input_.positions->ODB();
        // Titles whose end is not written yet, outermost first.
        std::vector<std::string> open;
        const std::vector<TITEL>& titles = input_.titles->ATITEL();
        for (std::size_t i = 0; i < titles.size(); ++i) {
            const TITEL& title = titles[i];
            const std::string titleOz = common::trimSpaces(title.OZ);
            open.push_back(titleOz);
            if (!phase("84")) {
                emitRecord(KXGAEBSA11(counter_, title.OZ, "N"));
                emitRecord(KXGAEBSA12(counter_, title.Z1));
                if (!title.Z2.empty()) emitRecord(KXGAEBSA12(counter_, title.Z2));
            }
            double titleNet = 0;
            auto discounted = std::make_shared<TITELSUMME>(title.OZ, title.Z1);
            auto plain = std::make_shared<TITELSUMME>(title.OZ, title.Z1);
            const std::string prefix = input_.titles->BUILDTITELSEEKSTRING(title.OZ);
            (void)db.seek(prefix, true);
            // BUILDTITELSEEKSTRING may give an empty prefix; without the test for it, the loop
            // would take in the remaining rows of the table.
            while (!db.eof() && !prefix.empty() && startsWith(db.getString("OZ"), prefix)) {
                // The prefix of an upper title also covers the rows of its subtitles. Comparing
                // the row's own title keeps such a row from being exported twice.
                if (!db.deleted() && common::trimSpaces(input_.mask->EXTRACTTITELFROMOZ(db.getString("OZ"))) == titleOz)
                    rowStep(*discounted, *plain, titleNet);
                if (!db.skip(1)) break;
            }
            boqNet += titleNet;
            // A title without net value adds nothing to the bill's discounted sum or to the
            // collection, though its records are still written.
            if (titleNet != 0) {
                if (input_.discounts) (void)input_.discounts->GETTITELNACHLDATA(*discounted, pa);
                boqDiscounted._XFGP += discounted->_XFGP;
                (void)collection.ADDSUMME(plain);
            }
            if (i + 1 < titles.size()) {
                const std::string next = common::trimSpaces(titles[i + 1].OZ);
                // Closes the titles that do not contain the next one, innermost first. Example:
                // with "01" and "0101" open, a next title "0102" ends just "0101", while "02" ends
                // "0101" and then "01". Going backwards also lets erase leave the entries still to
                // be visited in place.
                for (std::size_t k = open.size(); k-- > 0;) {
                    if (startsWith(next, open[k])) continue;
                    endTitle(open[k], collection);
                    open.erase(open.begin() + static_cast<std::ptrdiff_t>(k));
                }
            }
        }
        // No title follows the last one, so those still open are ended here, again from the inside
        // out.
        for (std::size_t k = open.size(); k-- > 0;) endTitle(open[k], collection);

        const double factor = input_.discounts ? input_.discounts->GETGESAMTNACHLVAL(true, pa) : 1.0;
        const double amount = input_.discounts ? input_.discounts->GETGESAMTNACHLVAL(false, pa) : 0.0;
        if (boqNet != 0 && input_.discounts) (void)input_.discounts->GETGESAMTNACHLDATA(boqDiscounted);
        check(positionCount_ <= kMaxPositions, "99", {});
        if (phase("82") || phase("84") || phase("86")) {
            // Gross serves the check alone; the record gets the tax rate and the net sums.
            // Example: 1000 at a rate of 19 gives 1190.
            const double gross = boqDiscounted._XFGP * (1 + pa._XFUST / 100);
            check(gaebValueFits(boqNet, kAmount12, 2, false) && gaebValueFits(gross, kAmount12, 2, false) &&
                      gaebValueFits(factor, 1, 6, false) && gaebValueFits(amount, kAmount12, 2, true) &&
                      gaebValueFits(pa._XFUST, 2, 2, false),
                  "99", {});
            emitRecord(KXGAEBSA99(counter_, pa._XFUST, boqNet, boqDiscounted._XFGP, positionCount_, factor, amount));
        } else {
            // Phases without prices get zero sums and a neutral discount (factor 1, amount 0), but
            // the tax rate is written and so still has to fit.
            check(gaebValueFits(pa._XFUST, 2, 2, false), "99", {});
            emitRecord(KXGAEBSA99(counter_, pa._XFUST, 0, 0, positionCount_, 1, 0));
        }
        if (!phase("84")) clauseBlock("V2");
        // Reached when the last record went out; an exception on the way leaves it false, and
        // nothing is stored.
        written = true;
    } catch (const Refused& r) {
        refusal = r.message;
    } catch (const WriteFailed&) {
    }

    // Every write was checked; the closing (which flushes) is checked too.
    fs::clearWriteFailure();
    // Closed after a failed run too. For a memory stream, buffer and size are final once it is
    // flushed or closed, so the close must come before they are read; the buffer then belongs to
    // the caller, hence the free below.
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    // The order of the && matters: without a complete run and a good close the store is not tried,
    // and the earlier file stays.
    const bool stored = written && closed && fs::writeFileAtomic(fs::resolvePath(path), std::string_view(buffer, size));
    std::free(buffer);
    if (stored) return true;

    owner_.showError(refusal.empty() ? cannotCreate : refusal);
    // A value that does not fit is no fault of the file name, so the focus stays where it is.
    if (!refusal.empty()) return false;
    owner_.focusFileField();
    // The error line names the exchange file; the box names the file the
    // disk did not take and why.
    if (written) owner_.fileNotWritten(path);
    return false;
}

}  // namespace tamo::tender
