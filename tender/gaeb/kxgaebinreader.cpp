// The two readers of the GAEB import dialog: the GAEB 90 import reader that
// rebuilds the current revision from the working copy, with the key pass
// that checks its positions first, and the cost import.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QDialog>

#include "app/mbox.h"
#include "app/oopendbf.h"
#include "app/tablerebuild.h"
#include "app/tableset.h"
#include "classification/ozmaske.h"
#include "common/error.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "common/tenderlink.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "tender/formats/gaeb90records.h"
#include "tender/filters/importpipeline.h"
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
std::string gaebInPositionOz(const std::string& ozField, const OZMASKE& mask) {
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
              "Fehler in Import-Datei:\r\nPositionsnummer " + mask_->OZINTERN2EXTERN(internalOz) +
                  " doppelt vergeben.",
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

bool KXGAEBINDIALOG::keepWorkingCopy() {
    if (workDir_ == projectDir_) return true;
    std::vector<std::string> names;
    for (const char* name : {"GAEBIN.DAT", "GAEBIN.LOG"})
        if (fs::fileExists(fs::join(workDir_, name).string())) names.emplace_back(name);
    if (!change_.extend(names)) return false;
    for (const std::string& name : names) {
        const std::optional<std::string> bytes = fs::readFile(fs::join(workDir_, name).string());
        if (!bytes || !fs::writeFileAtomic(fs::join(projectDir_, name).string(), *bytes)) return false;
    }
    return true;
}

bool KXGAEBINDIALOG::GETGAEBDATA() {
    ERRMSG("Lese Austauschdatei ...");
    const std::optional<std::string> bytes = gaebImportReadWorkingCopy(*this, workDir_, exchangeFile_);
    if (!bytes) return false;
    // A file cut short (at a line end too) lacks its end record: refused
    // whole before the revision is touched.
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
        app::MBOX(me, "Kann Austauschdatei " + exchangeFile_ + " nicht öffnen.", "Fehler",
                  gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
        return false;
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

bool KXGAEBINDIALOG::readRevision(const std::vector<std::string>& lines, bool extended) {
    const app::WindowHandle me = app::handleOf(window());
    OZMASKE& mask = *mask_;
    KXPROJEKTANGABEN& pa = *pa_;
    // The file is read into memory first; the revision's tables are
    // replaced only once it was read to its end.
    KXPROJEKTANGABEN settings = pa;
    // The titles read, looked up by OZ; sorted into the title list once at the end.
    std::set<std::string> titleOzs;
    std::vector<TITEL> newTitles;
    // No other title read so far lies below the title (OZs below one share
    // its digits as their start and follow it in the sorted set).
    const auto titleCanHavePos = [&](const std::string& oz) {
        const std::string wanted = common::trimSpaces(oz);
        const auto next = titleOzs.upper_bound(wanted);
        return next == titleOzs.end() || next->compare(0, wanted.size(), wanted) != 0;
    };
    std::vector<GaebInPosition> rows;
    std::vector<GaebInDiscount> discounts;
    // The keys {OZ, LB/UB code, sub-position} appended so far.
    std::set<std::string> keys;
    const auto keyOf = [](const std::string& oz, const std::string& code, const std::string& upos) {
        return padded(oz, 20) + padded(code, 5) + padded(upos, 3);
    };

    std::string clauseOz = mask.BUILDOZ("V1", 0, "");
    int clauseCounter = 500;
    std::string currentTitle;
    std::optional<TITEL> pendingTitle;
    std::string currentPos;
    std::string code;
    bool skip = false;
    // The record appended last (price, time and text records apply to it)
    // is rows.back().
    const auto append = [&](GaebInPosition row) {
        keys.insert(keyOf(row.oz, row.lbub, row.upos));
        rows.push_back(std::move(row));
    };
    const auto titleDiscount = [&](const std::string& oz, double factor, double amount) {
        if (factor != 1) {
            discounts.push_back({oz, "", false, 0, (factor - 1) * 100});
        } else if (std::fabs(amount) > 0) {
            discounts.push_back({oz, "", true, toBase(amount), 0});
        }
    };

    // The sub-position number of the last record 71, for the next record 21.
    std::string pendingSub;
    // A block takes the lines of its type that follow it; the first other
    // line is the next one processed.
    std::size_t i = 0;
    const auto block = [&](const std::string& type) {
        std::vector<std::string> out;
        while (i < lines.size() && GETKXGAEBSA(lines[i]) == type) out.push_back(lines[i++]);
        return out;
    };
    while (i < lines.size()) {
        const std::string& line = lines[i];
        const std::string type = GETKXGAEBSA(line);
        if (type == "T1" || type == "12" || type == "25" || type == "26") {
            const std::vector<std::string> blockLines = block(type);
            if (type == "T1") {
                GaebInPosition clause;
                clause.oz = clauseOz;
                clause.upos = common::LEAD0(clauseCounter++, 3);
                clause.posart1 = "V";
                for (const std::string& r : blockLines) {
                    std::string t;
                    (void)GETKXGAEBSAT1(r, t);
                    clause.langtext += padded(t, 72) + "\r\n";
                }
                append(std::move(clause));
            } else if (type == "12") {
                // A title text before any title has no title to belong to.
                if (!pendingTitle) continue;
                std::string lineText[2];
                for (std::size_t n = 0; n < blockLines.size() && n < 2; ++n) {
                    (void)GETKXGAEBSA12(blockLines[n], lineText[n]);
                    lineText[n] = common::rtrimSpaces(lineText[n]);
                }
                if (titleOzs.insert(pendingTitle->OZ).second)
                    newTitles.push_back({pendingTitle->OZ, lineText[0], lineText[1]});
            } else {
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
                // Texts before any row have nothing to apply to.
                if (skip || rows.empty()) continue;
                if (type == "25") {
                    rows.back().kurztext = text;
                    rows.back().knrkt = textKeys;
                } else {
                    rows.back().langtext = text;
                    rows.back().knrlt = textKeys;
                }
            }
            continue;
        }
        ++i;
        if (type == "00") {
            clauseOz = mask.BUILDOZ("V2", 0, "");
            clauseCounter = 500;
        } else if (type == "02") {
            std::string description;
            (void)GETKXGAEBSA02(line, description);
            settings._XCPROJEKTBEZ = common::rtrimSpaces(description);
        } else if (type == "06") {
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
        } else if (type == "11") {
            std::string oz;
            (void)GETKXGAEBSA11(line, oz);
            const std::size_t width = std::min<std::size_t>(oz.size(), static_cast<std::size_t>(mask.SITITELSIZE()));
            currentTitle = blanksToZeros(common::rtrimSpaces(oz.substr(0, width)));
            pendingTitle = TITEL{currentTitle, "", ""};
        } else if (type == "20") {
            skip = false;
            GaebInPosition hint;
            hint.oz = mask.BUILDOZ(currentTitle, 0, "");
            hint.upos = "500";
            if (!rows.empty() &&
                common::trimSpaces(mask.EXTRACTTITELFROMOZ(rows.back().oz)) == common::trimSpaces(currentTitle)) {
                hint.oz = rows.back().oz;
                hint.lbub = rows.back().lbub;
                const long long prev = std::llround(num::val(rows.back().upos));
                hint.upos = common::LEAD0(prev > 0 ? prev + 1 : 500, 3);
            }
            hint.posart1 = "H";
            append(std::move(hint));
        } else if (type == "21") {
            skip = false;
            std::string oz, art1, art2, typ, zz, sign, qty, unit, catFlag, catRef, status;
            (void)GETKXGAEBSA21(line, oz, art1, art2, typ, zz, sign, qty, unit, catFlag, catRef, status);
            // A hint position: no row, and its prices, times and texts are dropped.
            if (art1 == "H") {
                skip = true;
                continue;
            }
            // The extended file leaves levels of value zero blank.
            currentPos = extended ? mask.OZEXTERN2INTERN(mask.OZINTERN2EXTERN(KXGAEBFORMATOZ(oz, mask)))
                                  : gaebInPositionOz(oz, mask);
            code = gaebInPositionCode(typ);
            std::string upos = "000";
            if (extended && !pendingSub.empty()) {
                upos = pendingSub;
                pendingSub.clear();
            }
            if (keys.count(keyOf(currentPos, code, upos))) {
                duplicateMessage(currentPos);
                return false;
            }
            GaebInPosition pos;
            pos.upos = upos;
            if (extended && catFlag == "1") {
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
            pos.oz = currentPos;
            pos.lbub = code;
            pos.einheit = unit;
            pos.posart1 = art1;
            pos.posart2 = art2;
            pos.postyp = typ;
            if (!common::trimSpaces(zz).empty()) {
                const std::string z = padded(zz, 4);
                pos.zz = blanksToZeros(z.substr(0, 3) + "." + z.substr(3, 1));
            }
            append(std::move(pos));
        } else if (type == "22" || type == "23") {
            // Prices before any row, or of a passed-over position, have nothing to apply to.
            if (skip || rows.empty()) continue;
            std::string oz;
            double price = 0, total = 0, factor = 1;
            if (type == "22") {
                (void)GETKXGAEBSA22(line, oz, price, total);
            } else {
                (void)GETKXGAEBSA23(line, oz, price, total, factor);
                if (factor != 1) discounts.push_back({currentPos, currentPos, false, 0, (factor - 1) * 100});
            }
            rows.back().ep = toBase(price);
        } else if (type == "24") {
            skip = false;
            // A sub-description before any position has none to belong to
            // (this covers one before any row); the key pass skips it alike.
            if (currentPos.empty()) continue;
            std::string number, sign, qty, unit, catFlag, catRef;
            (void)GETKXGAEBSA24(line, number, sign, qty, unit, catFlag, catRef);
            code = gaebInSubCode(number);
            if (keys.count(keyOf(currentPos, code, "000"))) {
                duplicateMessage(currentPos);
                return false;
            }
            GaebInPosition sub;
            sub.oz = currentPos;
            sub.menge = BUILDKXGAEBMENGE(sign, qty);
            sub.einheit = unit;
            sub.lbub = code;
            if (catFlag == "1") {
                const std::string ref = padded(catRef, 17);
                sub.jj = ref.substr(0, 2);
                sub.lb = ref.substr(2, 3);
                sub.matcode = ref.substr(5);
            }
            append(std::move(sub));
        } else if (type == "30") {
            // A time before any row, or of a passed-over position, has nothing to apply to.
            if (skip || rows.empty()) continue;
            long hours = 0, minutes = 0;
            double c[4] = {0, 0, 0, 0};
            (void)GETKXGAEBSA30(line, hours, minutes, c[0], c[1], c[2], c[3]);
            GaebInPosition& row = rows.back();
            row.hours = static_cast<double>(hours);
            row.minutes = static_cast<double>(minutes);
            const bool used[4] = {settings._XLEPAN1, settings._XLEPAN2, settings._XLEPAN3, settings._XLEPAN4};
            double* ep[4] = {&row.ep1, &row.ep2, &row.ep3, &row.ep4};
            for (int n = 0; n < 4; ++n)
                if (used[n]) *ep[n] = toBase(c[n]);
            // Component 1 takes what the components lack of the unit price.
            const double sum = row.ep1 + row.ep2 + row.ep3 + row.ep4;
            if (sum != 0) row.ep1 = row.ep1 + (row.ep - sum);
        } else if (extended && type == "71") {
            (void)GETKXKXXGAEBSA71(line, pendingSub);
        } else if (extended && type == "72") {
            // Values before any row, or of a passed-over position, have nothing to apply to.
            if (skip || rows.empty()) continue;
            GaebInPosition& row = rows.back();
            const int kind = GETKXKXXGAEBSA72KIND(line);
            if (kind >= 1 && kind <= 4) {
                double amount = 0;
                (void)GETKXKXXGAEBSA72KOSTEN(line, amount);
                double* costs[4] = {&row.kosten, &row.kosten1, &row.kosten2, &row.kosten3};
                *costs[kind - 1] = toBase(amount);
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
    }

    ERRMSG("Bilde Kurztexte ...");
    for (GaebInPosition& row : rows) row.dspstring = BUILDDSPSTRING(row.kurztext, row.langtext, 80);
    // Positions, quantity records, discounts, titles and settings change as
    // one unit: cut off or failed anywhere, the revision stays as it was.
    // OK started the unit before it opened the tables; a caller that opened
    // them itself gets it from here.
    const auto fail = [&] {
        const int error = errno;
        // The tables close before their files are put back.
        closeTables();
        change_.rollback();
        (void)filters::IMPORTNOTSAVED(me, projectDir_, (std::filesystem::path(projectDir_) / GETKXSET()).string(),
                                      "Das Leistungsverzeichnis konnte nicht vollständig gespeichert werden.", error);
        return false;
    };
    errno = 0;
    if (!beginRevisionChange() || !replaceRevision(rows, discounts)) return fail();
    pa = settings;
    LVTITEL& titles = *tables_->titles();
    titles.ATITEL() = std::move(newTitles);
    titles.SORTTITEL();
    bool saved = pa.SAVE2DB((std::filesystem::path(projectDir_) / GETKXSET()).string());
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
    const bool positionsWritten =
        rebuild(*tables_->positions()->ODB(), rows.size(),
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

bool KXGAEBINDIALOG::GETGAEBKOSTEN() {
    const app::WindowHandle me = app::handleOf(window());
    ERRMSG("Lese Austauschdatei ...");
    if (!gaebImportReadWorkingCopy(*this, workDir_, exchangeFile_)) return false;
    const std::optional<std::string> bytes = fs::readFile(exchangeFile_);
    if (!bytes) {
        app::MBOX(me, "Kann Austauschdatei " + exchangeFile_ + " nicht öffnen.", "Fehler",
                  gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
        return false;
    }
    OZMASKE& mask = *mask_;
    LV& lv = *tables_->positions();
    app::OXDBSERVER& db = *lv.ODB();
    bool written = true;
    std::string code = kNoCode;
    for (const std::string& line : gaebInLines(*bytes, get<gui::Button>("RBOEM").isChecked())) {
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
            const std::string key = KXGAEBFORMATOZ(oz, mask);
            if (lv.SEEKPOS(key, code, "000")) {
                written = db.PUTDATA({{"KOSTEN", Value(price)}}, false) && written;
            } else {
                app::MBOX(me, "Position: " + mask.OZINTERN2DSP(key, code, "000") +
                                  "nicht gefunden.",
                          "Warnung", gui::MB_ICONINFORMATION | gui::MB_TASKMODAL, true);
            }
        }
    }
    written = db.commit() && written;
    if (!written) {
        app::MBOX(me, "Die Kosten konnten nicht vollständig gespeichert werden.", "Fehler",
                  gui::MB_ICONERROR | gui::MB_TASKMODAL);
        return false;
    }
    return true;
}

}  // namespace tamo::tender
