// The two readers of the GAEB import dialog: the GAEB 90 import reader that
// rebuilds the current revision from the working copy, with the key pass
// that checks its positions first, and the cost import.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/mbox.h"
#include "app/oopendbf.h"
#include "classification/ozmaske.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "tender/gaeb/gaeb90records.h"
#include "tender/gaeb/kxgaebindlg.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/model/lv.h"
#include "tender/model/lvnachl.h"
#include "tender/model/lvtitel.h"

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

// Columns 3 onwards of a line cut to the width, blank-padded when short.
std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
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

bool KXGAEBINDIALOG::GETGAEBDATA() {
    const app::WindowHandle me = app::handleOf(window());
    ERRMSG("Lese Austauschdatei ...");
    const std::optional<std::string> bytes = fs::readFile(workingCopy());
    if (!bytes) {
        app::MBOX(me, "Kann Austauschdatei " + exchangeFile_ + " nicht öffnen.", "Fehler",
                  gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
        return false;
    }
    OZMASKE& mask = *mask_;
    LV& lv = *lv_;
    app::OXDBSERVER& db = *lv.ODB();
    KXPROJEKTANGABEN& pa = *pa_;
    bool written = nachl_->INITNACHLDATA(true);

    std::string clauseOz = mask.BUILDOZ("V1", 0, "");
    int clauseCounter = 500;
    std::string currentTitle;
    std::optional<TITEL> pendingTitle;
    std::string currentPos;
    std::string code;
    bool skip = false;
    // The record appended last; price, time and text records apply to it.
    std::uint32_t currentRec = 0;

    const auto append = [&](std::vector<std::pair<app::FieldRef, Value>> fields) {
        if (db.PUTDATA(fields, true)) {
            currentRec = db.recNo();
        } else {
            written = false;
        }
    };
    const auto put = [&](std::vector<std::pair<app::FieldRef, Value>> fields) {
        written = db.goTo(currentRec) && db.PUTDATA(fields, false) && written;
    };
    const auto addDiscount = [&](const std::string& oz, double factor, double amount) {
        if (factor != 1) {
            written = nachl_->ADDNACHL(nullptr, oz, "", false, 0, (factor - 1) * 100) && written;
        } else if (std::fabs(amount) > 0) {
            written = nachl_->ADDNACHL(nullptr, oz, "", true, toBase(amount), 0) && written;
        }
    };

    const std::vector<std::string> lines = gaebInLines(*bytes, get<gui::Button>("RBOEM").isChecked());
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
            const std::vector<std::string> rows = block(type);
            if (type == "T1") {
                std::string text;
                for (const std::string& r : rows) {
                    std::string t;
                    (void)GETKXGAEBSAT1(r, t);
                    text += padded(t, 72) + "\r\n";
                }
                append({{"OZ", Value(clauseOz)},
                        {"LB_UB", Value(kNoCode)},
                        {"UPOS", Value(common::LEAD0(clauseCounter++, 3))},
                        {"POSART1", Value("V")},
                        {"LANGTEXT", Value(text)}});
            } else if (type == "12") {
                // A title text before any title has no title to belong to.
                if (!pendingTitle) continue;
                std::string lineText[2];
                for (std::size_t n = 0; n < rows.size() && n < 2; ++n) {
                    (void)GETKXGAEBSA12(rows[n], lineText[n]);
                    lineText[n] = common::rtrimSpaces(lineText[n]);
                }
                if (!titles_->THISTITELEXISTS(pendingTitle->OZ))
                    titles_->INSERTTITEL(pendingTitle->OZ, lineText[0], lineText[1], true);
            } else {
                std::string text, keys;
                for (const std::string& r : rows) {
                    std::string key, t;
                    if (type == "25") {
                        (void)GETKXGAEBSA25(r, key, t);
                        text += common::rtrimSpaces(t) + "\r\n";
                        keys += padded(key, 2) + "\r\n";
                    } else {
                        (void)GETKXGAEBSA26(r, key, t);
                        text += padded(t, 55) + "\r\n";
                        keys += padded(key, 3) + "\r\n";
                    }
                }
                if (skip || currentRec == 0) continue;
                if (type == "25") {
                    put({{"KURZTEXT", Value(text)}, {"KNRKT", Value(keys)}});
                } else {
                    put({{"LANGTEXT", Value(text)}, {"KNRLT", Value(keys)}});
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
            pa._XCPROJEKTBEZ = common::rtrimSpaces(description);
        } else if (type == "06") {
            std::string label[4];
            (void)GETKXGAEBSA06(line, label[0], label[1], label[2], label[3]);
            std::string* labels[4] = {&pa._XCBEZEPAN1, &pa._XCBEZEPAN2, &pa._XCBEZEPAN3, &pa._XCBEZEPAN4};
            bool* used[4] = {&pa._XLEPAN1, &pa._XLEPAN2, &pa._XLEPAN3, &pa._XLEPAN4};
            for (int n = 0; n < 4; ++n) {
                const std::string trimmed = common::trimSpaces(label[n]);
                if (trimmed.empty()) continue;
                *labels[n] = trimmed;
                *used[n] = true;
            }
        } else if (type == "11") {
            std::string oz;
            (void)GETKXGAEBSA11(line, oz);
            currentTitle = blanksToZeros(common::rtrimSpaces(oz.substr(0, std::min<std::size_t>(
                                                                             oz.size(), mask.SITITELSIZE()))));
            pendingTitle = TITEL{currentTitle, "", ""};
        } else if (type == "20") {
            skip = false;
            std::string oz = mask.BUILDOZ(currentTitle, 0, "");
            std::string lbub = kNoCode;
            int upos = 500;
            if (currentRec != 0 && db.goTo(currentRec)) {
                const std::string recOz = db.getString("OZ");
                if (common::trimSpaces(mask.EXTRACTTITELFROMOZ(recOz)) == common::trimSpaces(currentTitle)) {
                    oz = recOz;
                    lbub = db.getString("LB_UB");
                    const int prev = static_cast<int>(std::lround(num::val(db.getString("UPOS"))));
                    upos = prev > 0 ? prev + 1 : 500;
                }
            }
            append({{"OZ", Value(oz)},
                    {"LB_UB", Value(lbub)},
                    {"UPOS", Value(common::LEAD0(upos, 3))},
                    {"POSART1", Value("H")}});
        } else if (type == "21") {
            skip = false;
            std::string oz, art1, art2, typ, zz, sign, qty, unit, catFlag, catRef, status;
            (void)GETKXGAEBSA21(line, oz, art1, art2, typ, zz, sign, qty, unit, catFlag, catRef, status);
            // A hint position: no row, and its prices, times and texts are dropped.
            if (art1 == "H") {
                skip = true;
                continue;
            }
            currentPos = gaebInPositionOz(oz, mask);
            code = gaebInPositionCode(typ);
            if (lv.SEEKPOS(currentPos, code, "000")) {
                duplicateMessage(currentPos);
                return false;
            }
            std::vector<std::pair<app::FieldRef, Value>> fields;
            if (common::trimSpaces(status).empty()) {
                fields.push_back({"PSTATUS", Value("A")});
            } else {
                fields.push_back({"PSTATUS", Value("N")});
                if (padded(status, 3) != "X  ") fields.push_back({"PSTATDESCR", Value(status)});
            }
            fields.push_back({"MENGE", Value(BUILDKXGAEBMENGE(sign, qty))});
            fields.push_back({"OZ", Value(currentPos)});
            fields.push_back({"LB_UB", Value(code)});
            fields.push_back({"UPOS", Value("000")});
            fields.push_back({"EINHEIT", Value(unit)});
            fields.push_back({"POSART1", Value(art1)});
            fields.push_back({"POSART2", Value(art2)});
            fields.push_back({"POSTYP", Value(typ)});
            if (!common::trimSpaces(zz).empty()) {
                const std::string z = padded(zz, 4);
                fields.push_back({"ZZ", Value(blanksToZeros(z.substr(0, 3) + "." + z.substr(3, 1)))});
            }
            append(fields);
        } else if (type == "22" || type == "23") {
            // Prices before any row, or of a passed-over position, have nothing to apply to.
            if (skip || currentRec == 0) continue;
            std::string oz;
            double price = 0, total = 0, factor = 1;
            if (type == "22") {
                (void)GETKXGAEBSA22(line, oz, price, total);
            } else {
                (void)GETKXGAEBSA23(line, oz, price, total, factor);
                if (factor != 1)
                    written = nachl_->ADDNACHL(nullptr, currentPos, currentPos, false, 0, (factor - 1) * 100) &&
                              written;
            }
            put({{"EP", Value(toBase(price))}});
        } else if (type == "24") {
            skip = false;
            if (currentRec == 0) continue;
            std::string number, sign, qty, unit, catFlag, catRef;
            (void)GETKXGAEBSA24(line, number, sign, qty, unit, catFlag, catRef);
            code = gaebInSubCode(number);
            if (lv.SEEKPOS(currentPos, code, "000")) {
                duplicateMessage(currentPos);
                return false;
            }
            std::vector<std::pair<app::FieldRef, Value>> fields{{"OZ", Value(currentPos)},
                                                                {"MENGE", Value(BUILDKXGAEBMENGE(sign, qty))},
                                                                {"EINHEIT", Value(unit)},
                                                                {"LB_UB", Value(code)},
                                                                {"UPOS", Value("000")}};
            if (catFlag == "1") {
                const std::string ref = padded(catRef, 17);
                fields.push_back({"JJ", Value(ref.substr(0, 2))});
                fields.push_back({"LB", Value(ref.substr(2, 3))});
                fields.push_back({"MATCODE", Value(ref.substr(5))});
            }
            append(fields);
        } else if (type == "30") {
            if (skip || currentRec == 0) continue;
            long hours = 0, minutes = 0;
            double c[4] = {0, 0, 0, 0};
            (void)GETKXGAEBSA30(line, hours, minutes, c[0], c[1], c[2], c[3]);
            const bool used[4] = {pa._XLEPAN1, pa._XLEPAN2, pa._XLEPAN3, pa._XLEPAN4};
            const char* names[4] = {"EP1", "EP2", "EP3", "EP4"};
            std::vector<std::pair<app::FieldRef, Value>> fields{{"MONTAGEH", Value(static_cast<double>(hours))},
                                                                {"MONTAGEM", Value(static_cast<double>(minutes))}};
            for (int n = 0; n < 4; ++n)
                if (used[n]) fields.push_back({names[n], Value(toBase(c[n]))});
            put(fields);
            if (!db.goTo(currentRec)) continue;
            const double sum = db.getNumber("EP1") + db.getNumber("EP2") + db.getNumber("EP3") + db.getNumber("EP4");
            if (sum != 0) put({{"EP1", Value(db.getNumber("EP1") + db.getNumber("EP") - sum)}});
        } else if (type == "32") {
            std::string titleOz;
            double total = 0, factor = 1, amount = 0;
            (void)GETKXGAEBSA32(line, titleOz, total, factor, amount);
            if (titles_->TITELCANHAVEPOS(titleOz)) addDiscount(titleOz, factor, amount);
        } else if (type == "99") {
            double net = 0, factor = 1, amount = 0;
            (void)GETKXGAEBSA99(line, net, factor, amount);
            addDiscount("0", factor, amount);
        }
    }

    written = db.commit() && written;
    if (!pa.SAVE2DB((std::filesystem::path(projectDir_) / GETKXSET()).string())) written = false;
    written = titles_->SAVE2DB() && written;
    ERRMSG("Bilde Kurztexte ...");
    for (db.goTop(); !db.eof(); db.skip(1)) {
        const std::string dsp = BUILDDSPSTRING(db.getMemo("KURZTEXT"), db.getMemo("LANGTEXT"), 80);
        written = db.PUTDATA({{"DSPSTRING", Value(dsp)}}, false) && written;
    }
    written = db.commit() && written;
    if (!written) {
        app::MBOX(me, "Das Leistungsverzeichnis konnte nicht vollständig gespeichert werden.", "Fehler",
                  gui::MB_ICONERROR | gui::MB_TASKMODAL);
        return false;
    }
    return true;
}

bool KXGAEBINDIALOG::GETGAEBKOSTEN() {
    const app::WindowHandle me = app::handleOf(window());
    ERRMSG("Lese Austauschdatei ...");
    if (!fs::readFile(workingCopy())) {
        app::MBOX(me, "Kann Austauschdatei " + exchangeFile_ + " nicht öffnen.", "Fehler",
                  gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
        return false;
    }
    const std::optional<std::string> bytes = fs::readFile(exchangeFile_);
    if (!bytes) {
        app::MBOX(me, "Kann Austauschdatei " + exchangeFile_ + " nicht öffnen.", "Fehler",
                  gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
        return false;
    }
    OZMASKE& mask = *mask_;
    LV& lv = *lv_;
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
