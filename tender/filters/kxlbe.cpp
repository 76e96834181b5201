#include "tender/filters/kxlbe.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

#include "app/appvalues.h"
#include "app/mbox.h"
#include "app/oopendbf.h"
#include "app/translator.h"
#include "classification/ozmaske.h"
#include "common/strings.h"
#include "common/tenderlink.h"
#include "platform/fs/fs.h"
#include "tender/filters/b2063rec.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/model/lvtitel.h"

namespace tamo::tender::filters {

namespace {

std::string lbeTrim(std::string_view s) { return common::trimSpaces(s); }

// One listing line: 80 columns and CR LF.
std::string lbeListingLine(std::string_view number, std::string_view kind, std::string_view rest) {
    std::string line = b2063Text(number, 17) + b2063Text(kind, 1) + b2063Text("", 62);
    const std::string tail = std::string(rest).substr(0, 62);
    line.replace(18, tail.size(), tail);
    return line + "\r\n";
}

// A short text on one line: its line breaks dropped.
std::string lbeOneLine(std::string text) {
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 2);
    return text;
}

struct LbePosition {
    std::string key;  // OZ + LB_UB + UPOS as stored
    std::string oz, lbub, status, shortText, unit;
    double quantity = 0;
};

std::int16_t lbeTooLong(app::WindowHandle owner, const std::string& oz) {
    (void)app::MBOX(owner, app::_T("Menge zu groß für die Ausgabe, Position ", "MBOX") + oz,
                    app::_T("Fehler", "MBOX"), gui::MB_OK | gui::MB_ICONERROR, true);
    return 1;
}

}  // namespace

std::int16_t EXPORTLBE(FILTERCALL& call, const LBEEXPORTOPTIONS& options) {
    const app::WindowHandle owner = call.dialog;
    if (call.file.empty()) {
        if (call.errorLine) call.errorLine("Es wurde keine Datei angegeben.");
        return -1;
    }
    auto pa = KXGETPA(app::ownWidgetOf(owner), app::projectFile(GETKXSET()));
    if (!pa) return 1;
    const std::string maskText = lbeTrim(pa->_XCOZMASKE);
    if (maskText != "1122PPI" && maskText != "112233PPI") {
        (void)app::MBOX(owner,
                        app::_T("Ausgeben von LBE-Dateien z.Z. nur in Struktur 1122PPI oder 112233PPI möglich.",
                                "MBOX") +
                            app::_T("Momentane Projekteinstellung: ", "MBOX") + pa->_XCOZMASKE,
                        app::_T("Info", "MBOX"), gui::MB_OK | gui::MB_ICONINFORMATION, true);
        return -1;
    }
    OZMASKE mask(maskText);
    const std::string prefix(maskText == "112233PPI" ? 7 : 9, ' ');

    const int revision = common::currentRevisionNumber();
    LVTITEL titles(app::projectFile(KXDBNAME(revision, "KXLVTITEL.DBF")), mask);
    if (titles._XSIRC == -1) return -1;
    // Title numbers to first lines, looked up once per title change.
    std::map<std::string, std::string> titleText;
    for (const TITEL& t : titles.ATITEL()) titleText.emplace(lbeTrim(t.OZ), t.Z1);

    app::OXDBSERVERPTR pos;
    if (!app::OOPEN_DBF(app::projectFile(KXDBNAME(revision, "KXLVPOS.DBF")), "", false, pos) || !pos) return 1;
    std::vector<LbePosition> positions;
    for (pos->goTop(); !pos->eof(); pos->skip(1)) {
        if (pos->deleted()) continue;
        LbePosition p;
        p.oz = pos->getString("OZ");
        p.lbub = pos->getString("LB_UB");
        p.key = p.oz + p.lbub + pos->getString("UPOS");
        p.status = lbeTrim(pos->getString("PSTATUS"));
        p.shortText = pos->FIELDGET("KURZTEXT").textOr();
        p.unit = pos->getString("EINHEIT");
        p.quantity = pos->getNumber("MENGE");
        positions.push_back(std::move(p));
    }
    app::CLOSEDB(pos.get());
    std::sort(positions.begin(), positions.end(),
              [](const LbePosition& a, const LbePosition& b) { return a.key < b.key; });

    // The quantity records summed per position key in one pass.
    std::map<std::string, double> measured;
    if (!options.positionQuantities) {
        app::OXDBSERVERPTR ma;
        if (!app::OOPEN_DBF(app::projectFile(KXDBNAME(revision, "KXMA.DBF")), "", true, ma) || !ma) return 1;
        for (ma->goTop(); !ma->eof(); ma->skip(1)) {
            if (ma->deleted()) continue;
            measured[ma->getString("OZ") + ma->getString("LB_UB") + ma->getString("UPOS")] += ma->getNumber("MENGE");
        }
        app::CLOSEDB(ma.get());
    }

    // The whole file is built first, so a quantity too wide for its columns
    // is refused before anything is written.
    std::string out;
    if (options.listing) {
        out += lbeListingLine("", "", b2063Text("Ostreva SOFTWARE", 62));
        out += lbeListingLine("", "0", b2063Text("tamoCAD Masssenermittlung", 62));
    }
    std::string lastTitle;
    bool anyTitle = false;
    for (const LbePosition& p : positions) {
        if (options.onlyOpen && p.status != "O") continue;
        if (p.lbub.rfind("UB", 0) == 0) continue;
        double quantity = p.quantity;
        if (!options.positionQuantities) {
            const auto found = measured.find(p.key);
            quantity = found == measured.end() ? 0 : found->second;
            if (options.onlyMeasured && quantity == 0) continue;
        }
        const std::string oz = lbeTrim(p.oz);
        if (options.listing) {
            const std::string amount = b2063Hundredths(quantity, 12);
            if (amount.find('*') != std::string::npos) return lbeTooLong(owner, oz);
            const std::string head = oz.substr(0, 2);
            if (!anyTitle || head != lastTitle) {
                // A position without a level-1 title still gets a title line:
                // its two leading characters and no text.
                const auto title = titleText.find(head);
                out += lbeListingLine(prefix + head, "2",
                                      b2063Text(title == titleText.end() ? std::string() : lbeOneLine(title->second), 36));
                lastTitle = head;
                anyTitle = true;
            }
            out += lbeListingLine(prefix + oz, "2",
                                  b2063Text(lbeOneLine(p.shortText), 36) + amount + b2063Text(p.unit, 4));
        } else {
            B2063REC rec(oz, "N");
            rec.SAN(p.shortText, p.status, p.unit, quantity);
            if (rec.record().find('*') != std::string::npos) return lbeTooLong(owner, oz);
            out += rec.record();
        }
    }

    std::ofstream file(fs::resolvePath(call.file), std::ios::binary | std::ios::trunc);
    if (file) file.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (file) file.close();
    if (!file) {
        (void)app::MBOX(owner, app::_T("Fehler beim Anlegen der Datei:", "MBOX") + "\r\n" + call.file,
                        app::_T("Fehler", "MBOX"), gui::MB_OK | gui::MB_ICONERROR, true);
        return 1;
    }
    return 0;
}

void installLbeFilters() {
    installFilterRoutine(15, [](FILTERCALL& call) {
        LBEEXPORTOPTIONS options;
        options.onlyOpen = call.openOnly;
        options.onlyMeasured = call.measuredOnly;
        options.positionQuantities = call.mode != 4;
        return EXPORTLBE(call, options);
    });
}

}  // namespace tamo::tender::filters
