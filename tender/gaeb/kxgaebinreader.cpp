// The two readers of the GAEB import dialog: the GAEB 90 import reader that
// rebuilds the current revision from the working copy, with the key pass
// that checks its positions first, and the cost import.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QDialog>

#include "app/storage/tableset.h"
#include "app/tables/oopendbf.h"
#include "app/tables/tablerebuild.h"
#include "app/ui/mbox.h"
#include "classification/ozmaske.h"
#include "common/error.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "common/tenderlink.h"
#include "common/value.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "tender/filters/importnothing.h"
#include "tender/filters/importpipeline.h"
#include "tender/formats/gaeb90records.h"
#include "tender/gaeb/gaebcheck.h"
#include "tender/gaeb/gaebimportsteps.h"
#include "tender/gaeb/kxgaebindlg.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/model/lv.h"
#include "tender/model/lvnachl.h"
#include "tender/model/lvtitel.h"
#include "tender/model/massen.h"

namespace tamo::tender {

namespace {

const std::string kNoCode(5, ' ');

std::vector<std::string> gaebInLines(const std::string& bytes, bool oem) {
    std::vector<std::string> lines;
    GaebLineReader reader(bytes, oem);
    while (auto line = reader.next()) lines.push_back(std::move(*line));
    return lines;
}

std::string blanksToZeros(std::string text) {
    for (char& c : text)
        if (c == ' ') c = '0';
    return text;
}

// The key rules the reader and its key pass share: the position of a record
// 21 in internal form with title levels of value zero as zeros, and its
// LB/UB code; the code of a sub-description 24.
std::string gaebInPositionOz(const std::string& ozField, const classification::OZMASKE& mask) {
    return mask.OZEXTERN2INTERN(mask.OZINTERN2EXTERN(KXGAEBFORMATOZ(ozField, mask)), true);
}
std::string gaebInPositionCode(const std::string& postyp) { return postyp == "L" ? "LB 00" : kNoCode; }
std::string gaebInSubCode(const std::string& number) {
    return "UB " + common::LEAD0(static_cast<long long>(std::lround(num::val(number))), 2);
}

// A text blank-padded to the width (in characters) when shorter.
std::string padded(std::string text, std::size_t width) {
    std::size_t chars = 0;
    for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
    if (chars < width) text.append(width - chars, ' ');
    return text;
}

bool writeGaebInPosition(app::OXDBSERVER& to, const GaebInPosition& r) {
    return to.PUTDATA({{"OZ", Value(r.oz)},
                       {"LB_UB", Value(padded(r.lbub, 5))},
                       {"UPOS", Value(padded(r.upos, 3))},
                       {"POSART1", Value(r.posart1)},
                       {"POSART2", Value(r.posart2)},
                       {"POSTYP", Value(r.postyp)},
                       {"ZZ", Value(r.zz)},
                       {"PSTATUS", Value(r.pstatus)},
                       {"PSTATDESCR", Value(r.pstatdescr)},
                       {"MENGE", Value(r.menge)},
                       {"EINHEIT", Value(r.einheit)},
                       {"JJ", Value(r.jj)},
                       {"LB", Value(r.lb)},
                       {"MATCODE", Value(r.matcode)},
                       {"KURZTEXT", Value(r.kurztext)},
                       {"KNRKT", Value(r.knrkt)},
                       {"LANGTEXT", Value(r.langtext)},
                       {"KNRLT", Value(r.knrlt)},
                       {"DSPSTRING", Value(r.dspstring)},
                       {"EP", Value(r.ep)},
                       {"EP1", Value(r.ep1)},
                       {"EP2", Value(r.ep2)},
                       {"EP3", Value(r.ep3)},
                       {"EP4", Value(r.ep4)},
                       {"MONTAGEH", Value(r.hours)},
                       {"MONTAGEM", Value(r.minutes)},
                       {"KOSTEN", Value(r.kosten)},
                       {"KOSTEN1", Value(r.kosten1)},
                       {"KOSTEN2", Value(r.kosten2)},
                       {"KOSTEN3", Value(r.kosten3)}},
                      false);
}

}  // namespace

void KXGAEBINDIALOG::duplicateMessage(const std::string& internalOz) {
    app::MBOX(app::handleOf(window()),
              "Fehler in Import-Datei:\r\nPositionsnummer " + mask_->OZINTERN2EXTERN(internalOz) + " doppelt vergeben.",
              "Fehler", gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
}

bool KXGAEBINDIALOG::checkKeysUnique() {
    const std::optional<std::string> bytes = fs::readFile(workingCopy());
    // An unreadable working copy is reported by the reader itself.
    if (!bytes) return true;
    std::set<std::string> keys;
    std::string position;
    for (const std::string& line : gaebInLines(*bytes, get<gui::Button>("RBOEM").isChecked())) {
        const std::string type = GETKXGAEBSA(line);
        std::string code;
        if (type == "21") {
            std::string oz, art1, art2, typ, zz, sign, qty, unit, catFlag, catRef, status;
            (void)GETKXGAEBSA21(line, oz, art1, art2, typ, zz, sign, qty, unit, catFlag, catRef, status);
            if (art1 == "H") continue;
            position = gaebInPositionOz(oz, *mask_);
            code = gaebInPositionCode(typ);
        } else if (type == "24") {
            if (position.empty()) continue;
            std::string number, sign, qty, unit, catFlag, catRef;
            (void)GETKXGAEBSA24(line, number, sign, qty, unit, catFlag, catRef);
            code = gaebInSubCode(number);
        } else {
            continue;
        }
        if (!keys.insert(padded(position, 20) + code).second) {
            duplicateMessage(position);
            return false;
        }
    }
    return true;
}

bool KXGAEBINDIALOG::checkWorkingCopy(const std::string& bytes) {
    if (const auto fault = GAEBCHECKRECORDS(bytes)) {
        filters::IMPORTREFUSED(app::handleOf(window()), exchangeFile_, *fault);
        return false;
    }
    return true;
}

bool KXGAEBINDIALOG::keepWorkingCopy() { return gaebImportKeepWorkingCopy(change_, workDir_, projectDir_); }

bool KXGAEBINDIALOG::GETGAEBDATA() {
    ERRMSG("Lese Austauschdatei ...");
    const std::optional<std::string> bytes = gaebImportReadWorkingCopy(*this, workDir_, exchangeFile_);
    if (!bytes) return false;
    // A file cut short is refused whole before the revision is touched.
    if (!checkWorkingCopy(*bytes)) return false;
    return readRevision(gaebInLines(*bytes, get<gui::Button>("RBOEM").isChecked()), false);
}

// The extended file is read as it is: the working copy of the conversion
// would not keep the records 70 to 72. A file that does not begin with the
// marker is refused before anything is read into the revision.
bool KXGAEBINDIALOG::GETKXXGAEBDATA() {
    const app::WindowHandle me = app::handleOf(window());
    ERRMSG("Lese Austauschdatei ...");
    const std::optional<std::string> bytes = fs::readFile(exchangeFile_);
    if (!bytes) {
        return app::EXCHANGEFILENOTOPENED(me, exchangeFile_);
    }
    const std::vector<std::string> lines = gaebInLines(*bytes, get<gui::Button>("RBOEM").isChecked());
    if (lines.empty() || GETKXGAEBSA(lines.front()) != "70") {
        app::MBOX(me, "Austauschdatei " + exchangeFile_ + " hat falsches Format.", "Fehler",
                  gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
        return false;
    }
    // A file cut short or with garbage after the marker is refused whole.
    if (const auto fault = GAEBCHECKRECORDS(*bytes)) {
        filters::IMPORTREFUSED(me, exchangeFile_, *fault);
        return false;
    }
    return readRevision(lines, true);
}

// What the reader takes out of the records: the settings, titles, rows and
// discounts that replace the revision's.
struct GaebInRead {
    KXPROJEKTANGABEN settings;
    // The titles read, looked up by OZ; sorted into the title list once at the end.
    std::set<std::string> titleOzs;
    std::vector<TITEL> titles;
    // The row appended last (price, time and text records apply to it) is
    // rows.back().
    std::vector<GaebInPosition> rows;
    std::vector<GaebInDiscount> discounts;
};

namespace {

// The record loop both readers share: each record or block of records of a
// file into the rows, titles, discounts and settings it makes. The file is
// read into memory only; nothing of the revision changes here.
class GaebInRecords {
public:
    GaebInRecords(const std::vector<std::string>& lines, bool extended, classification::OZMASKE& mask,
                  std::function<double(double)> toBase, GaebInRead& out)
        : lines_(lines),
          extended_(extended),
          mask_(mask),
          toBase_(std::move(toBase)),
          out_(out),
          clauseOz_(mask.BUILDOZ("V1", 0, "")) {}

    // Reads every record; the internal OZ of the first key {OZ, LB/UB code,
    // sub-position} that comes twice stops it, nullopt when none does.
    std::optional<std::string> read() {
        while (i_ < lines_.size()) {
            const std::string& line = lines_[i_];
            const std::string type = GETKXGAEBSA(line);
            if (type == "T1" || type == "12" || type == "25" || type == "26") {
                blockRecords(type, block(type));
                continue;
            }
            ++i_;
            if (!record(type, line)) return twice_;
        }
        return std::nullopt;
    }

private:
    static std::string keyOf(const std::string& oz, const std::string& code, const std::string& upos) {
        return padded(oz, 20) + padded(code, 5) + padded(upos, 3);
    }

    // A block takes the lines of its type that follow it; the first other
    // line is the next one processed.
    std::vector<std::string> block(const std::string& type) {
        std::vector<std::string> out;
        while (i_ < lines_.size() && GETKXGAEBSA(lines_[i_]) == type) out.push_back(lines_[i_++]);
        return out;
    }

    void append(GaebInPosition row) {
        keys_.insert(keyOf(row.oz, row.lbub, row.upos));
        out_.rows.push_back(std::move(row));
    }

    // Prices, times, texts and values before any row, or of a passed-over
    // position, have nothing to apply to.
    bool nothingToApplyTo() const { return skip_ || out_.rows.empty(); }

    // No other title read so far lies below the title (OZs below one share
    // its digits as their start and follow it in the sorted set).
    bool titleCanHavePos(const std::string& oz) const {
        const std::string wanted = common::trimSpaces(oz);
        const auto next = out_.titleOzs.upper_bound(wanted);
        return next == out_.titleOzs.end() || next->compare(0, wanted.size(), wanted) != 0;
    }

    void titleDiscount(const std::string& oz, double factor, double amount) {
        if (factor != 1) {
            out_.discounts.push_back({oz, "", false, 0, (factor - 1) * 100});
        } else if (std::fabs(amount) > 0) {
            out_.discounts.push_back({oz, "", true, toBase_(amount), 0});
        }
    }

    void blockRecords(const std::string& type, const std::vector<std::string>& blockLines) {
        if (type == "T1") {
            clause(blockLines);
        } else if (type == "12") {
            titleText(blockLines);
        } else {
            positionText(type, blockLines);
        }
    }

    // The single records; FALSE when a key came twice.
    bool record(const std::string& type, const std::string& line) {
        if (type == "00") {
            clauseOz_ = mask_.BUILDOZ("V2", 0, "");
            clauseCounter_ = 500;
        } else if (type == "02") {
            description(line);
        } else if (type == "06") {
            componentLabels(line);
        } else if (type == "11") {
            title(line);
        } else if (type == "20") {
            hint();
        } else if (type == "21") {
            return position(line);
        } else if (type == "22" || type == "23") {
            prices(type, line);
        } else if (type == "24") {
            return subDescription(line);
        } else if (type == "30") {
            times(line);
        } else if (extended_ && type == "71") {
            (void)GETKXKXXGAEBSA71(line, pendingSub_);
        } else if (extended_ && type == "72") {
            extendedValues(line);
        } else if (type == "32") {
            std::string titleOz;
            double total = 0, factor = 1, amount = 0;
            (void)GETKXGAEBSA32(line, titleOz, total, factor, amount);
            if (titleCanHavePos(titleOz)) titleDiscount(titleOz, factor, amount);
        } else if (type == "99") {
            double net = 0, factor = 1, amount = 0;
            (void)GETKXGAEBSA99(line, net, factor, amount);
            titleDiscount("0", factor, amount);
        }
        return true;
    }

    // T1: a clause of the preliminary text, as a row of its own.
    void clause(const std::vector<std::string>& blockLines) {
        GaebInPosition clause;
        clause.oz = clauseOz_;
        clause.upos = common::LEAD0(clauseCounter_++, 3);
        clause.posart1 = "V";
        for (const std::string& r : blockLines) {
            std::string t;
            (void)GETKXGAEBSAT1(r, t);
            clause.langtext += padded(t, 72) + "\r\n";
        }
        append(std::move(clause));
    }

    // 12: the text of the title before it.
    void titleText(const std::vector<std::string>& blockLines) {
        // A title text before any title has no title to belong to.
        if (!pendingTitle_) return;
        std::string lineText[2];
        for (std::size_t n = 0; n < blockLines.size() && n < 2; ++n) {
            (void)GETKXGAEBSA12(blockLines[n], lineText[n]);
            lineText[n] = common::rtrimSpaces(lineText[n]);
        }
        if (out_.titleOzs.insert(pendingTitle_->OZ).second)
            out_.titles.push_back({pendingTitle_->OZ, lineText[0], lineText[1]});
    }

    // 25 and 26: the short and the long text of the row before them.
    void positionText(const std::string& type, const std::vector<std::string>& blockLines) {
        std::string text, textKeys;
        for (const std::string& r : blockLines) {
            std::string key, t;
            if (type == "25") {
                (void)GETKXGAEBSA25(r, key, t);
                text += common::rtrimSpaces(t) + "\r\n";
                textKeys += padded(key, 2) + "\r\n";
            } else {
                (void)GETKXGAEBSA26(r, key, t);
                text += padded(t, 55) + "\r\n";
                textKeys += padded(key, 3) + "\r\n";
            }
        }
        if (nothingToApplyTo()) return;
        if (type == "25") {
            out_.rows.back().kurztext = text;
            out_.rows.back().knrkt = textKeys;
        } else {
            out_.rows.back().langtext = text;
            out_.rows.back().knrlt = textKeys;
        }
    }

    // 02: the project's description.
    void description(const std::string& line) {
        std::string description;
        (void)GETKXGAEBSA02(line, description);
        out_.settings._XCPROJEKTBEZ = common::rtrimSpaces(description);
    }

    // 06: the labels of the price components the file uses.
    void componentLabels(const std::string& line) {
        KXPROJEKTANGABEN& settings = out_.settings;
        std::string label[4];
        (void)GETKXGAEBSA06(line, label[0], label[1], label[2], label[3]);
        std::string* labels[4] = {&settings._XCBEZEPAN1, &settings._XCBEZEPAN2, &settings._XCBEZEPAN3,
                                  &settings._XCBEZEPAN4};
        bool* used[4] = {&settings._XLEPAN1, &settings._XLEPAN2, &settings._XLEPAN3, &settings._XLEPAN4};
        for (int n = 0; n < 4; ++n) {
            const std::string trimmed = common::trimSpaces(label[n]);
            if (trimmed.empty()) continue;
            *labels[n] = trimmed;
            *used[n] = true;
        }
    }

    // 11: the title the following records belong to.
    void title(const std::string& line) {
        std::string oz;
        (void)GETKXGAEBSA11(line, oz);
        const std::size_t width = std::min<std::size_t>(oz.size(), static_cast<std::size_t>(mask_.SITITELSIZE()));
        currentTitle_ = blanksToZeros(common::rtrimSpaces(oz.substr(0, width)));
        pendingTitle_ = TITEL{currentTitle_, "", ""};
    }

    // 20: a hint of the title, as a row after the title's last one.
    void hint() {
        skip_ = false;
        const std::vector<GaebInPosition>& rows = out_.rows;
        GaebInPosition hint;
        hint.oz = mask_.BUILDOZ(currentTitle_, 0, "");
        hint.upos = "500";
        if (!rows.empty() &&
            common::trimSpaces(mask_.EXTRACTTITELFROMOZ(rows.back().oz)) == common::trimSpaces(currentTitle_)) {
            hint.oz = rows.back().oz;
            hint.lbub = rows.back().lbub;
            const long long prev = std::llround(num::val(rows.back().upos));
            hint.upos = common::LEAD0(prev > 0 ? prev + 1 : 500, 3);
        }
        hint.posart1 = "H";
        append(std::move(hint));
    }

    // 21: a position; FALSE when its key came before.
    bool position(const std::string& line) {
        skip_ = false;
        std::string oz, art1, art2, typ, zz, sign, qty, unit, catFlag, catRef, status;
        (void)GETKXGAEBSA21(line, oz, art1, art2, typ, zz, sign, qty, unit, catFlag, catRef, status);
        // A hint position: no row, and its prices, times and texts are dropped.
        if (art1 == "H") {
            skip_ = true;
            return true;
        }
        // The extended file leaves levels of value zero blank.
        currentPos_ = extended_ ? mask_.OZEXTERN2INTERN(mask_.OZINTERN2EXTERN(KXGAEBFORMATOZ(oz, mask_)))
                                : gaebInPositionOz(oz, mask_);
        code_ = gaebInPositionCode(typ);
        std::string upos = "000";
        if (extended_ && !pendingSub_.empty()) {
            upos = pendingSub_;
            pendingSub_.clear();
        }
        if (keys_.count(keyOf(currentPos_, code_, upos))) {
            twice_ = currentPos_;
            return false;
        }
        GaebInPosition pos;
        pos.upos = upos;
        if (extended_ && catFlag == "1") {
            const std::string ref = padded(catRef, 17);
            pos.jj = ref.substr(0, 2);
            pos.lb = ref.substr(2, 3);
            pos.matcode = common::rtrimSpaces(ref.substr(2));
        }
        if (common::trimSpaces(status).empty()) {
            pos.pstatus = "A";
        } else {
            pos.pstatus = "N";
            if (padded(status, 3) != "X  ") pos.pstatdescr = status;
        }
        pos.menge = BUILDKXGAEBMENGE(sign, qty);
        pos.oz = currentPos_;
        pos.lbub = code_;
        pos.einheit = unit;
        pos.posart1 = art1;
        pos.posart2 = art2;
        pos.postyp = typ;
        if (!common::trimSpaces(zz).empty()) {
            const std::string z = padded(zz, 4);
            pos.zz = blanksToZeros(z.substr(0, 3) + "." + z.substr(3, 1));
        }
        append(std::move(pos));
        return true;
    }

    // 22 and 23: the unit price of the row before; 23 with the position's discount.
    void prices(const std::string& type, const std::string& line) {
        if (nothingToApplyTo()) return;
        std::string oz;
        double price = 0, total = 0, factor = 1;
        if (type == "22") {
            (void)GETKXGAEBSA22(line, oz, price, total);
        } else {
            (void)GETKXGAEBSA23(line, oz, price, total, factor);
            if (factor != 1) out_.discounts.push_back({currentPos_, currentPos_, false, 0, (factor - 1) * 100});
        }
        out_.rows.back().ep = toBase_(price);
    }

    // 24: a sub-description of the position; FALSE when its key came before.
    bool subDescription(const std::string& line) {
        skip_ = false;
        // A sub-description before any position has none to belong to
        // (this covers one before any row); the key pass skips it alike.
        if (currentPos_.empty()) return true;
        std::string number, sign, qty, unit, catFlag, catRef;
        (void)GETKXGAEBSA24(line, number, sign, qty, unit, catFlag, catRef);
        code_ = gaebInSubCode(number);
        if (keys_.count(keyOf(currentPos_, code_, "000"))) {
            twice_ = currentPos_;
            return false;
        }
        GaebInPosition sub;
        sub.oz = currentPos_;
        sub.menge = BUILDKXGAEBMENGE(sign, qty);
        sub.einheit = unit;
        sub.lbub = code_;
        if (catFlag == "1") {
            const std::string ref = padded(catRef, 17);
            sub.jj = ref.substr(0, 2);
            sub.lb = ref.substr(2, 3);
            sub.matcode = ref.substr(5);
        }
        append(std::move(sub));
        return true;
    }

    // 30: the assembly time and the price components of the row before.
    void times(const std::string& line) {
        if (nothingToApplyTo()) return;
        const KXPROJEKTANGABEN& settings = out_.settings;
        long hours = 0, minutes = 0;
        double c[4] = {0, 0, 0, 0};
        (void)GETKXGAEBSA30(line, hours, minutes, c[0], c[1], c[2], c[3]);
        GaebInPosition& row = out_.rows.back();
        row.hours = static_cast<double>(hours);
        row.minutes = static_cast<double>(minutes);
        const bool used[4] = {settings._XLEPAN1, settings._XLEPAN2, settings._XLEPAN3, settings._XLEPAN4};
        double* ep[4] = {&row.ep1, &row.ep2, &row.ep3, &row.ep4};
        for (int n = 0; n < 4; ++n)
            if (used[n]) *ep[n] = toBase_(c[n]);
        // Component 1 takes what the components lack of the unit price.
        const double sum = row.ep1 + row.ep2 + row.ep3 + row.ep4;
        if (sum != 0) row.ep1 = row.ep1 + (row.ep - sum);
    }

    // 72 of the extended file: costs, material code or time of the row before.
    void extendedValues(const std::string& line) {
        if (nothingToApplyTo()) return;
        GaebInPosition& row = out_.rows.back();
        const int kind = GETKXKXXGAEBSA72KIND(line);
        if (kind >= 1 && kind <= 4) {
            double amount = 0;
            (void)GETKXKXXGAEBSA72KOSTEN(line, amount);
            double* costs[4] = {&row.kosten, &row.kosten1, &row.kosten2, &row.kosten3};
            *costs[kind - 1] = toBase_(amount);
        } else if (kind == 5) {
            // The whole code as the extended export wrote it: a piece of
            // it would lose the first character that tells its kind.
            std::string matcode;
            (void)GETKXKXXGAEBSA72MATCODE(line, matcode);
            row.matcode = common::rtrimSpaces(matcode);
        } else if (kind == 6) {
            long hours = 0, minutes = 0;
            (void)GETKXKXXGAEBSA72STUNDEN(line, hours, minutes);
            row.hours = static_cast<double>(hours);
            row.minutes = static_cast<double>(minutes);
        }
        // Kind 7 (the SAP code) and any later kind are not kept.
    }

    const std::vector<std::string>& lines_;
    const bool extended_;
    classification::OZMASKE& mask_;
    const std::function<double(double)> toBase_;
    GaebInRead& out_;
    std::size_t i_ = 0;
    // The keys {OZ, LB/UB code, sub-position} appended so far.
    std::set<std::string> keys_;
    std::optional<std::string> twice_;
    std::string clauseOz_;
    int clauseCounter_ = 500;
    std::string currentTitle_;
    std::optional<TITEL> pendingTitle_;
    std::string currentPos_;
    std::string code_;
    bool skip_ = false;
    // The sub-position number of the last record 71, for the next record 21.
    std::string pendingSub_;
};

}  // namespace

bool KXGAEBINDIALOG::readRecords(const std::vector<std::string>& lines, bool extended, GaebInRead& read) {
    const auto toBaseCurrency = [this](double amount) { return toBase(amount); };
    if (const auto twice = GaebInRecords(lines, extended, *mask_, toBaseCurrency, read).read()) {
        duplicateMessage(*twice);
        return false;
    }
    // A file without a single row would empty the revision.
    if (read.rows.empty()) {
        filters::IMPORTTOOKNOTHING(app::handleOf(window()), exchangeFile_);
        return false;
    }
    return true;
}

bool KXGAEBINDIALOG::checkWhole(bool extended) {
    const std::optional<std::string> bytes = fs::readFile(extended ? exchangeFile_ : workingCopy());
    // An unreadable file is reported by the content check.
    return !bytes || checkWorkingCopy(*bytes);
}

bool KXGAEBINDIALOG::extendedFile() const {
    const std::optional<std::string> bytes = fs::readFile(exchangeFile_);
    return bytes && bytes->compare(0, 2, "70") == 0;
}

bool KXGAEBINDIALOG::checkReadable(bool extended) {
    const std::optional<std::string> bytes = fs::readFile(extended ? exchangeFile_ : workingCopy());
    // An unreadable file is reported by the reader itself.
    if (!bytes) return true;
    GaebInRead read{*pa_, {}, {}, {}, {}};
    if (!readRecords(gaebInLines(*bytes, get<gui::Button>("RBOEM").isChecked()), extended, read)) return false;
    // Every value fits its field of the position table: a wider one would
    // stop the writer half way.
    std::vector<std::vector<std::pair<std::string, Value>>> values;
    values.reserve(read.rows.size());
    for (const GaebInPosition& r : read.rows)
        values.push_back({{"MENGE", Value(r.menge)},
                          {"EP", Value(r.ep)},
                          {"EP1", Value(r.ep1)},
                          {"EP2", Value(r.ep2)},
                          {"EP3", Value(r.ep3)},
                          {"EP4", Value(r.ep4)},
                          {"KOSTEN", Value(r.kosten)},
                          {"KOSTEN1", Value(r.kosten1)},
                          {"KOSTEN2", Value(r.kosten2)},
                          {"KOSTEN3", Value(r.kosten3)},
                          {"MONTAGEH", Value(r.hours)},
                          {"MONTAGEM", Value(r.minutes)},
                          {"EINHEIT", Value(r.einheit)},
                          {"MATCODE", Value(r.matcode)},
                          {"PSTATDESCR", Value(r.pstatdescr)}});
    const std::string table = fs::join(projectDir_, KXDBNAME(common::currentRevisionNumber(), "KXLVPOS.DBF")).string();
    if (auto fault = filters::importRowsMisfit(table, values)) {
        // The number as it reads, without the blanks of its column.
        if (const std::size_t colon = fault->detail.find(": "); colon != std::string::npos)
            fault->detail = fault->detail.substr(0, colon + 2) + common::trimSpaces(fault->detail.substr(colon + 2));
        filters::IMPORTREFUSED(app::handleOf(window()), exchangeFile_, *fault);
        return false;
    }
    return true;
}

bool KXGAEBINDIALOG::readRevision(const std::vector<std::string>& lines, bool extended) {
    GaebInRead read{*pa_, {}, {}, {}, {}};
    if (!readRecords(lines, extended, read)) return false;
    ERRMSG("Bilde Kurztexte ...");
    for (GaebInPosition& row : read.rows) row.dspstring = BUILDDSPSTRING(row.kurztext, row.langtext, 80);
    return writeRevision(read);
}

// Positions, quantity records, discounts, titles and settings change as one
// unit: cut off or failed anywhere, the revision stays as it was. OK started
// the unit before it opened the tables; a caller that opened them itself
// gets it from here.
bool KXGAEBINDIALOG::writeRevision(GaebInRead& read) {
    const app::WindowHandle me = app::handleOf(window());
    const auto settingsFile = [&] { return (std::filesystem::path(projectDir_) / GETKXSET()).string(); };
    const auto fail = [&] {
        const int error = errno;
        // The tables close before their files are put back.
        closeTables();
        change_.rollback();
        (void)filters::IMPORTNOTSAVED(me, projectDir_, settingsFile(),
                                      "Das Leistungsverzeichnis konnte nicht vollständig gespeichert werden.", error);
        return false;
    };
    errno = 0;
    if (!beginRevisionChange()) return fail();
    // A caller that did not open the tables has them opened in the unit
    // (opening may bring their layout up to date); one that cannot be
    // opened stops silently, as OK does.
    if (!tables_ && !openRevisionTables()) {
        change_.rollback();
        return false;
    }
    if (!replaceRevision(read.rows, read.discounts)) return fail();
    *pa_ = read.settings;
    LVTITEL& titles = *tables_->titles();
    titles.ATITEL() = std::move(read.titles);
    titles.SORTTITEL();
    bool saved = pa_->SAVE2DB(settingsFile());
    saved = titles.SAVE2DB() && saved;
    if (!saved || !keepWorkingCopy()) return fail();
    // Whatever closing still writes is on disk before the unit ends.
    closeTables();
    if (!change_.commit()) return fail();
    return true;
}

// The positions replace the position table and the quantity records are
// emptied, each in one rebuild that leaves the table as it was when it
// fails; then the bill's discounts are replaced. The position table comes
// first: when it cannot be written, nothing of the revision has changed.
bool KXGAEBINDIALOG::replaceRevision(const std::vector<GaebInPosition>& rows,
                                     const std::vector<GaebInDiscount>& discounts) {
    const int revision = common::currentRevisionNumber();
    const auto rebuild = [](app::OXDBSERVER& held, std::size_t count, const app::RowWriter& write) {
        held.closeIndexes();
        try {
            return app::rebuildTableFromRows(held, held.structure(), count, write);
        } catch (const Error&) {
            return false;
        }
    };
    const bool positionsWritten = rebuild(
        *tables_->positions()->ODB(), rows.size(),
        [&](std::size_t n, app::OXDBSERVER& to) { return writeGaebInPosition(to, rows[n]); });
    tables_->close(RevisionTable::Positions);
    if (!positionsWritten) return false;
    // The records were replaced: the next opening builds the index anew.
    std::error_code ec;
    std::filesystem::remove(std::filesystem::path(projectDir_) / KXDBNAME(revision, "KXLVPOS.NTX"), ec);
    bool ok = rebuild(*tables_->quantities()->ODB(), 0, [](std::size_t, app::OXDBSERVER&) { return true; });
    tables_->close(RevisionTable::Quantities);
    MASSEN::REMOVEINDEXES(projectDir_, revision);
    LVNACHL& nachl = *tables_->discounts();
    ok = nachl.INITNACHLDATA(true) && ok;
    for (const GaebInDiscount& d : discounts)
        ok = nachl.ADDNACHL(nullptr, d.oz, d.ozTo, d.fixed, d.amount, d.percent) && ok;
    return ok;
}

// One price record of the cost file: the position and code it is looked up
// under, and the unit price as the file gives it.
struct GaebInCost {
    std::string oz, code;
    double price = 0;
};

namespace {

// The price records of the file, each under the code of the last
// sub-description since its position.
std::vector<GaebInCost> gaebInCosts(const std::vector<std::string>& lines, classification::OZMASKE& mask) {
    std::vector<GaebInCost> costs;
    std::string code = kNoCode;
    for (const std::string& line : lines) {
        const std::string type = GETKXGAEBSA(line);
        if (type == "21") {
            // A main position: its prices are not looked up under the code of
            // an earlier position's sub-description.
            code = kNoCode;
        } else if (type == "24") {
            std::string number, sign, qty, unit, catFlag, catRef;
            (void)GETKXGAEBSA24(line, number, sign, qty, unit, catFlag, catRef);
            code = gaebInSubCode(number);
        } else if (type == "22" || type == "23") {
            std::string oz;
            double price = 0, total = 0;
            (void)GETKXGAEBSA22(line, oz, price, total);
            costs.push_back({KXGAEBFORMATOZ(oz, mask), code, price});
        }
    }
    return costs;
}

// The layout of a table on disk (held by no one): read, not changed;
// nullopt when it cannot be opened.
std::optional<dbf::Structure> gaebInTableLayout(const std::string& table) {
    dbf::Table t;
    if (!t.open(fs::resolvePath(std::string_view(table)).string(), dbf::Share::Shared, std::nullopt, true))
        return std::nullopt;
    dbf::Structure structure = t.structure();
    t.close();
    return structure;
}

// The first price wider than the cost field of the position table's
// layout, the number as it reads (without the blanks of its column);
// nullopt when all fit or the layout is not known.
std::optional<filters::IMPORTFAULT> gaebInCostMisfit(const std::optional<dbf::Structure>& structure,
                                                     const std::vector<GaebInCost>& costs) {
    if (!structure) return std::nullopt;
    const auto f = std::find_if(structure->begin(), structure->end(),
                                [](const dbf::FieldDef& d) { return d.name == "KOSTEN"; });
    if (f == structure->end()) return std::nullopt;
    for (const GaebInCost& c : costs)
        if (!std::isfinite(c.price) || dbf::strNumber(c.price, f->length, f->decimals).find('*') != std::string::npos)
            return filters::IMPORTFAULT{0, "Wert zu groß für das Feld",
                                        "KOSTEN: " + common::trimSpaces(dbf::strNumber(c.price, 30, f->decimals))};
    return std::nullopt;
}

}  // namespace

// The whole file is read and checked (records, end record, every price fits
// the cost field) before the unit begins; the positions are looked up in it
// and the costs written, so that a refusal or a failed write leaves the
// revision as it was.
bool KXGAEBINDIALOG::GETGAEBKOSTEN() {
    const app::WindowHandle me = app::handleOf(window());
    ERRMSG("Lese Austauschdatei ...");
    std::vector<GaebInCost> costs;
    std::vector<const GaebInCost*> found;
    filters::IMPORTSTEPS steps;
    steps.check = [&] { return readCosts(costs); };
    steps.build = [&] { return findCosts(costs, found); };
    steps.apply = [&] { return writeCosts(found); };
    steps.notSavedText = "Die Kosten konnten nicht vollständig gespeichert werden.";
    const filters::IMPORTUNITFILES unit{projectDir_, {}, {KXDBNAME(common::currentRevisionNumber(), "")}, {}};
    const filters::IMPORTOUTCOME outcome = filters::RUNIMPORT(me, exchangeFile_, unit, change_, steps);
    if (outcome != filters::IMPORTOUTCOME::Done) closeTables();
    return outcome == filters::IMPORTOUTCOME::Done;
}

std::string KXGAEBINDIALOG::costTable() const {
    return fs::join(projectDir_, KXDBNAME(common::currentRevisionNumber(), "KXLVPOS.DBF")).string();
}

std::optional<filters::IMPORTFAULT> KXGAEBINDIALOG::readCosts(std::vector<GaebInCost>& costs) {
    if (!gaebImportReadWorkingCopy(*this, workDir_, exchangeFile_)) return filters::IMPORTFAULT{};
    const std::optional<std::string> bytes = fs::readFile(exchangeFile_);
    if (!bytes) {
        (void)app::EXCHANGEFILENOTOPENED(app::handleOf(window()), exchangeFile_);
        return filters::IMPORTFAULT{};
    }
    // A file cut short is refused before a cost is taken.
    if (auto fault = GAEBCHECKRECORDS(*bytes)) return fault;
    costs = gaebInCosts(gaebInLines(*bytes, get<gui::Button>("RBOEM").isChecked()), *mask_);
    return gaebInCostMisfit(
        tables_ ? std::optional(tables_->positions()->ODB()->structure()) : gaebInTableLayout(costTable()), costs);
}

// The positions the prices belong to; those not there are named and
// passed over.
filters::IMPORTOUTCOME KXGAEBINDIALOG::findCosts(const std::vector<GaebInCost>& costs,
                                                 std::vector<const GaebInCost*>& found) {
    // A caller that did not open the tables has them opened in the unit.
    if (!tables_ && !openRevisionTables()) return filters::IMPORTOUTCOME::Refused;
    LV& lv = *tables_->positions();
    for (const GaebInCost& c : costs) {
        if (lv.SEEKPOS(c.oz, c.code, "000")) {
            found.push_back(&c);
        } else {
            app::MBOX(app::handleOf(window()),
                      "Position: " + mask_->OZINTERN2DSP(c.oz, c.code, "000") + "nicht gefunden.", "Warnung",
                      gui::MB_ICONINFORMATION | gui::MB_TASKMODAL, true);
        }
    }
    return filters::IMPORTOUTCOME::Done;
}

filters::IMPORTOUTCOME KXGAEBINDIALOG::writeCosts(const std::vector<const GaebInCost*>& found) {
    LV& lv = *tables_->positions();
    app::OXDBSERVER& db = *lv.ODB();
    errno = 0;
    bool written = true;
    for (const GaebInCost* c : found)
        written = written && lv.SEEKPOS(c->oz, c->code, "000") && db.PUTDATA({{"KOSTEN", Value(c->price)}}, false);
    written = written && db.commit();
    const int error = errno;
    // Whatever closing still writes is on disk before the unit ends; the
    // unit is undone with nothing of the revision held open.
    closeTables();
    if (!written)
        return filters::IMPORTNOTSAVED(app::handleOf(window()), projectDir_, costTable(),
                                       "Die Kosten konnten nicht vollständig gespeichert werden.", error);
    return filters::IMPORTOUTCOME::Done;
}

}  // namespace tamo::tender
