#include "tender/excelimport/kxxlmaimp.h"

#include <QWidget>

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/values/fms.h"
#include "app/ui/mbox.h"
#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "classification/ozmaske.h"
#include "common/value.h"
#include "platform/dbf/dbf.h"
#include "tender/model/lv.h"
#include "tender/model/massen.h"

namespace tamo::tender {

namespace {

struct MaImpField {
    int code;
    const char* header;
    const char* column;
    int width;
    int margin;
};

const std::vector<MaImpField>& maImpFields() {
    static const std::vector<MaImpField> fields = {
        {KXXLIMP::KFIELDOZ, "OZ", "OZ", 10, 0},
        {KXXLIMP::KFIELDOBOZ, "Ordnungsbegriff [OZ]", "OBOZ", 15, 0},
        {KXXLIMP::KFIELDOB, "Ordnungsbegriff [TEXT]", "OB", 15, 0},
        {KXXLIMP::KFIELDMENGEAFM, "Mengenansatz", "MENGEAFM", 10, 1},
    };
    return fields;
}

bool maImpBlank(const std::string& text) { return text.find_first_not_of(" \r\n\t") == std::string::npos; }

}  // namespace

void KXXLMAIMP::SETUPFIELDS() {
    KXXLIMP::SETUPFIELDS();
    _XCIMPNAME = "Kalkumax Excel-Import";
    for (const auto& f : maImpFields()) {
        addImportField(f.code, f.header, f.column, f.width, f.margin, f.code == KFIELDOZ);
    }
}

bool KXXLMAIMP::IMPORTDATA(gui::ListView& lv, bool importWarnings) {
    if (!OLV() || !OMASSEN() || !OMASSEN()->ODB() || !OOBS() || !OOBS()->_XOOSYSTEM || !OOZMASKE()) return false;
    const app::WindowHandle ownerHandle = importOwner(lv);
    const auto fail = [&](const char* text) {
        app::MBOX(ownerHandle, app::_T(text, "MBOX"), app::_T("Fehler", "MBOX"),
                  gui::MB_OK | gui::MB_ICONSTOP | gui::MB_TASKMODAL, true);
        return false;
    };
    app::OXDBSERVER& records = *OMASSEN()->ODB();

    // 1. Start from no quantity records when asked.
    if (app::MBOX(ownerHandle, "Bestehende Massen-Datei löschen ?", "Anfrage",
                  gui::MB_YESNO | gui::MB_DEFBUTTON2 | gui::MB_ICONQUESTION | gui::MB_TASKMODAL) == gui::IDYES &&
        !records.zap())
        return fail("Die bestehende Massen-Datei konnte nicht gelöscht werden.");

    // 2. OZ mode files each record under the term OZ of its row; text mode
    // collects the texts with the records carrying them and files them at
    // the end.
    classification::OYOBS& tree = *OOBS();
    const classification::OYOSYSTEMPTR system = tree._XOOSYSTEM;
    const auto ozField = _XOIMPFIELDS.GETFIELDBYCODE(KFIELDOZ);
    const auto termOzField = _XOIMPFIELDS.GETFIELDBYCODE(KFIELDOBOZ);
    const auto termTextField = _XOIMPFIELDS.GETFIELDBYCODE(KFIELDOB);
    const auto formulaField = _XOIMPFIELDS.GETFIELDBYCODE(KFIELDMENGEAFM);
    const bool ozMode = termOzField != nullptr;
    std::map<std::string, std::vector<std::uint32_t>> texts;

    bool writeFailed = false;
    // 3. The rows in sheet order; the list follows the import.
    for (int no = 1; no <= lv.itemCount(); ++no) {
        gui::ListViewItem item;
        if (!startImportRow(lv, no, importWarnings, item)) continue;
        lv.setCurrentItemNo(no);

        IMPMESSAGES messages = impMessages(item);
        int result = KIMPORTOK;
        const auto addError = [&](const std::string& text) {
            messages.emplace_back(KSTATUSERROR,
                                  app::_T("Fehler :") + " " + kxxlimpLabel(app::_T("<Import>")) + ": " + text);
            result = KIMPORTERROR;
        };
        const std::string formula = formulaField ? kxxlimpText(item, formulaField->_XSLVNAME) : std::string();
        const bool hasQuantity = !formulaField || !maImpBlank(formula);
        const std::any* ozValue = item.columnValue(ozField ? ozField->_XSLVNAME : std::string("OZ"));
        const auto* oz = ozValue ? std::any_cast<KXXLOZ>(ozValue) : nullptr;

        // The position: a title OZ names none.
        bool withRecord = false;
        if (hasQuantity && oz) {
            if (!oz->title && OLV()->SEEKPOS(oz->oz, "     ", "000"))
                withRecord = true;
            else
                addError(app::_T("Ordnungszahl") + " " + OOZMASKE()->OZINTERN2EXTERN(oz->oz) + " " +
                         app::_T("nicht gefunden."));
        }
        // The ordering term, also for a row without a record: in OZ mode a
        // missing term is created (with its parents) under the row's text.
        std::string termOz = ozMode ? "0" : "";
        const std::string text = termTextField ? kxxlimpText(item, termTextField->_XSLVNAME) : std::string();
        if (termTextField && ozMode) {
            termOz = kxxlimpText(item, termOzField->_XSLVNAME);
            if (termOz.empty()) termOz = "0";
            if (termOz != "0" && !tree.THISOBEXISTS(termOz))
                (void)tree.INSERTOB(std::make_shared<classification::OYOB>(system, system->_XCOZ + termOz, text));
        }

        if (withRecord) {
            // The quantity; after a formula error the record keeps 0 and the
            // row's other fields are still applied.
            double quantity = 0;
            std::string error;
            if (!app::FMS(formula, quantity, error)) {
                quantity = 0;
                addError(app::_T(error));
            }
            const bool isFormula = quantity != kxxlimpNumber(formula);
            std::vector<std::pair<app::FieldRef, Value>> pairs = {
                {std::string("OZ"), Value(oz->oz)},       {std::string("LB_UB"), Value("     ")},
                {std::string("UPOS"), Value("000")},      {std::string("OBOZ1"), Value(termOz)},
                {std::string("MENGE"), Value(quantity)}, {std::string("INPUTMODE"), Value(isFormula ? 3.0 : 2.0)}};
            if (isFormula) pairs.emplace_back(std::string("FMS"), Value(formula));
            // MENGE holds 10 places with 3 decimals: a larger quantity is
            // refused, never cut.
            if (dbf::strNumber(quantity, 10, 3).find('*') != std::string::npos) {
                addError(app::_T("Wert zu groß für das Feld."));
                withRecord = false;
            } else if (!records.PUTDATA(pairs, true)) {
                addError(app::_T("Der Datensatz konnte nicht gespeichert werden."));
                writeFailed = true;
                withRecord = false;
            }
        }
        // Text mode: the text with the records carrying it, filed at the end.
        if (termTextField && !ozMode && !maImpBlank(text)) {
            auto& list = texts[text];
            if (withRecord) list.push_back(records.recNo());
        }

        item.values[kStatusColumn] = std::move(messages);
        item.image = result;
        (void)lv.setItem(no, item);
    }

    // 4. The collected texts under the import item, in ascending order.
    if (!texts.empty()) {
        const std::string parent = system->_XCXLIMPOZ;
        const int level = system->_XOOZMASK ? system->_XOOZMASK->THISTITELSTUFIG(parent) + 1 : 1;
        for (const auto& [text, recnos] : texts) {
            const std::string termOz = tree.INSERTLITERAL(parent, text, level);
            if (termOz.empty()) {
                writeFailed = true;
                continue;
            }
            for (const std::uint32_t recno : recnos)
                if (!records.goTo(recno) || !records.PUTDATA({{std::string("OBOZ1"), Value(termOz)}}, false))
                    writeFailed = true;
        }
    }

    // 5. The tree back into its table.
    if (!tree.SAVE2DB()) return fail("Die Ordnungsbegriffe konnten nicht gespeichert werden.");
    if (writeFailed) return fail("Nicht alle Massen konnten gespeichert werden.");
    return true;
}

}  // namespace tamo::tender
