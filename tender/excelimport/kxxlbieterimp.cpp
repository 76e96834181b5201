#include "tender/excelimport/kxxlbieterimp.h"

#include <QWidget>

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/mbox.h"
#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "classification/ozmaske.h"
#include "common/value.h"
#include "platform/dbf/dbf.h"
#include "tender/curindlg.h"
#include "tender/model/kxbieterfields.h"
#include "tender/model/kxpreis.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/lv.h"

namespace tamo::tender {

namespace {

struct BieterImpField {
    int code;
    const char* header;
    std::string KXBIETERFIELDS::*column;  // the bidder's column in the position table
};

const std::vector<BieterImpField>& bieterImpFields() {
    static const std::vector<BieterImpField> fields = {
        {KXXLIMP::KFIELDOZ, "OZ", nullptr},
        {KXXLIMP::KFIELDEP1, "EP1", &KXBIETERFIELDS::_XCEP1},
        {KXXLIMP::KFIELDEP2, "EP2", &KXBIETERFIELDS::_XCEP2},
        {KXXLIMP::KFIELDEP3, "EP3", &KXBIETERFIELDS::_XCEP3},
        {KXXLIMP::KFIELDEP4, "EP4", &KXBIETERFIELDS::_XCEP4},
        {KXXLIMP::KFIELDEP, "EP", &KXBIETERFIELDS::_XCEP},
        {KXXLIMP::KFIELDGB, "GB", &KXBIETERFIELDS::_XCGB},
    };
    return fields;
}

const BieterImpField* bieterImpFieldByCode(int code) {
    for (const auto& f : bieterImpFields())
        if (f.code == code) return &f;
    return nullptr;
}

}  // namespace

void KXXLBIETERIMP::SETUPFIELDS() {
    KXXLIMP::SETUPFIELDS();
    _XCIMPNAME = "Kalkumax Bieter Excel-Import";
    for (const auto& f : bieterImpFields()) {
        const bool compulsory = f.code == KFIELDOZ;
        addImportField(f.code, f.header, f.header, 10, compulsory ? 0 : 1, compulsory);
    }
}

bool KXXLBIETERIMP::IMPORTDATA(gui::ListView& lv, bool importWarnings) {
    // Without a bidder there are no columns to write.
    if (!_XOBIETERFIELDS || !OPA() || !OLV() || !OLV()->ODB() || !OOZMASKE()) return false;
    KXPROJEKTANGABEN& pa = *OPA();
    QWidget* owner = lv.widget() ? lv.widget()->window() : nullptr;
    const app::WindowHandle ownerHandle = importOwner(lv);
    const auto fail = [&](const char* text) {
        app::MBOX(ownerHandle, app::_T(text, "MBOX"), app::_T("Fehler", "MBOX"),
                  gui::MB_OK | gui::MB_ICONSTOP | gui::MB_TASKMODAL, true);
        return false;
    };

    // 1. The currency of the offer, in every edition.
    CURINDIALOG currency(owner, false, &pa, "");
    currency.SHOW();
    if (currency._XSIRC != 0) return false;
    const std::string incoming = currency._XCCUR;
    const auto amount = [&](double value) { return KXROUNDPREIS(KXEUROCUR2BASECUR(value, pa, incoming)); };

    // 2. The position table works on this bidder from now on.
    LV& positions = *OLV();
    positions._XOBIETERFIELDS = _XOBIETERFIELDS;
    app::OXDBSERVER& db = *positions.ODB();
    const KXBIETERFIELDS& bidder = *_XOBIETERFIELDS;

    // 3. Start from no prices, or from the bidder's stored title sums.
    if (app::MBOX(ownerHandle, "Bestehende Angebotspreise löschen ?", "Anfrage",
                  gui::MB_YESNO | gui::MB_DEFBUTTON1 | gui::MB_ICONQUESTION | gui::MB_TASKMODAL) == gui::IDYES) {
        std::vector<std::pair<app::FieldRef, Value>> zeros;
        for (const std::string* column : {&bidder._XCEP1, &bidder._XCEP2, &bidder._XCEP3, &bidder._XCEP4,
                                          &bidder._XCEP, &bidder._XCGB})
            if (db.fieldPos(*column) > 0) zeros.emplace_back(*column, Value(0.0));
        const std::uint32_t count = db.lastRec();
        for (std::uint32_t rec = 1; rec <= count; ++rec)
            if (!db.goTo(rec) || !db.PUTDATA(zeros, false)) return fail("Die Angebotspreise konnten nicht gelöscht werden.");
        positions.CLEARBIETERTITELSUMMEN();
    } else if (!positions.LOADBIETERTITELSUMMENFROMDB()) {
        return fail("Die Titelsummen des Bieters konnten nicht gelesen werden.");
    }

    const auto ozField = _XOIMPFIELDS.GETFIELDBYCODE(KFIELDOZ);
    int failed = 0;
    // 4. The rows in sheet order.
    for (int no = 1; no <= lv.itemCount(); ++no) {
        gui::ListViewItem item;
        if (!startImportRow(lv, no, importWarnings, item)) continue;

        IMPMESSAGES messages = impMessages(item);
        const auto refuse = [&](const std::string& text) {
            messages.emplace_back(KSTATUSERROR,
                                  app::_T("Fehler :") + " " + kxxlimpLabel(app::_T("<Import>")) + ": " + text);
            item.values[kStatusColumn] = std::move(messages);
            item.image = KIMPORTERROR;
            (void)lv.setItem(no, item);
            ++failed;
        };
        const std::string ozColumn = ozField ? ozField->_XSLVNAME : std::string("OZ");
        const std::any* ozValue = item.columnValue(ozColumn);
        const auto* oz = ozValue ? std::any_cast<KXXLOZ>(ozValue) : nullptr;
        if (!oz) continue;
        // A sub-description is never priced; only the capital letters count.
        const auto shown = item.texts.find(ozColumn);
        if (shown != item.texts.end() && shown->second.find("UB") != std::string::npos) {
            refuse(app::_T("Position ist eine Unterbeschreibung."));
            continue;
        }
        if (!oz->title && !positions.SEEKPOS(oz->oz, "     ", "000") && !positions.SEEKPOS(oz->oz, "LB 00", "000")) {
            refuse(app::_T("Ordnungszahl") + " " + OOZMASKE()->OZINTERN2EXTERN(oz->oz) + " " +
                   app::_T("nicht gefunden."));
            continue;
        }

        // The prices: a position's into its record, a title's GB into the
        // held title sums (0 or less keeps the sum held); EP on a title row
        // counts nothing.
        std::vector<std::pair<app::FieldRef, Value>> pairs;
        std::string refused;
        for (const auto& field : _XOIMPFIELDS._XAFIELDS) {
            const BieterImpField* def = bieterImpFieldByCode(field->_XSICODE);
            if (!def || !def->column) continue;
            if (oz->title) {
                if (def->code != KFIELDGB) continue;
                const double sum = kxxlimpNumber(kxxlimpText(item, field->_XSLVNAME));
                if (sum > 0) positions.STOREBIETERTITELSUMME(oz->oz, amount(sum));
                continue;
            }
            const std::string& column = bidder.*(def->column);
            const int pos = db.fieldPos(column);
            if (pos <= 0) continue;
            const double value = amount(kxxlimpValue(item, field->_XSLVNAME));
            const dbf::FieldDef& target = db.field(pos);
            if (dbf::strNumber(value, target.length, target.decimals).find('*') != std::string::npos &&
                refused.empty())
                refused = kxxlimpLabel(field->_XCHEADER) + ": " + app::_T("Wert zu groß für das Feld.");
            pairs.emplace_back(column, Value(value));
        }
        if (!refused.empty()) {
            refuse(refused);
            continue;
        }
        if (!pairs.empty() && !db.PUTDATA(pairs, false)) {
            refuse(app::_T("Der Datensatz konnte nicht gespeichert werden."));
            continue;
        }
        item.values[kStatusColumn] = std::move(messages);
        item.image = KIMPORTOK;
        (void)lv.setItem(no, item);
    }

    // 5. The title sums and the bidder's total into the title table.
    if (!positions.SAVEBIETERTITELSUMMEN2DB()) return fail("Die Titelsummen des Bieters konnten nicht gespeichert werden.");
    return true;
}

}  // namespace tamo::tender
