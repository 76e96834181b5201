#include "tender/excelimport/kxxlmaimp.h"

#include <QWidget>

#include <algorithm>
#include <any>
#include <cerrno>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/storage/tableset.h"
#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/fms.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "classification/ozmaske.h"
#include "common/tenderlink.h"
#include "common/value.h"
#include "platform/codepage/codepage.h"
#include "platform/dbf/dbf.h"
#include "tender/filters/importnothing.h"
#include "tender/model/kxtables.h"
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

// One row of the sheet as it goes into the tables: its record (with the
// quantity evaluated), the term it files in OZ mode or the text it files
// in text mode, and the messages and result the row ends with.
struct KXXLMAIMP::MAROW {
    int no = 0;
    gui::ListViewItem item;
    IMPMESSAGES messages;
    int result = KIMPORTOK;
    bool withRecord = false;
    std::string oz;
    double quantity = 0;
    bool isFormula = false;
    std::string formula;
    std::string termOz;                  // OBOZ1 in OZ mode
    std::string newTermOz, newTermText;  // a term of OZ mode to create, with its text
    std::string text;                    // the term text of text mode
    // Adds an error of the import to the row's messages.
    void addError(const std::string& text);
    bool takes() const { return withRecord || !newTermOz.empty() || !text.empty(); }
};

void KXXLMAIMP::MAROW::addError(const std::string& text) {
    messages.emplace_back(KSTATUSERROR, app::_T("Fehler :") + " " + kxxlimpLabel(app::_T("<Import>")) + ": " + text);
    result = KIMPORTERROR;
}

std::vector<KXXLMAIMP::MAROW> KXXLMAIMP::CHECKROWS(gui::ListView& lv, bool importWarnings, bool ozMode) {
    std::vector<MAROW> rows;
    for (int no = 1; no <= lv.itemCount(); ++no) {
        MAROW row;
        row.no = no;
        if (!startImportRow(lv, no, importWarnings, row.item)) continue;
        lv.setCurrentItemNo(no);
        if (CHECKROW(row, ozMode)) {
            rows.push_back(std::move(row));
        } else {
            row.item.values[kStatusColumn] = row.messages;
            row.item.image = KIMPORTERROR;
            (void)lv.setItem(no, row.item);
        }
    }
    return rows;
}

bool KXXLMAIMP::CHECKROW(MAROW& row, bool ozMode) {
    const auto termTextField = _XOIMPFIELDS.GETFIELDBYCODE(KFIELDOB);
    const auto formulaField = _XOIMPFIELDS.GETFIELDBYCODE(KFIELDMENGEAFM);
    const gui::ListViewItem& item = row.item;
    row.messages = impMessages(item);
    row.formula = formulaField ? kxxlimpText(item, formulaField->_XSLVNAME) : std::string();
    // The ordering term's text is stored in a field of its own width:
    // a longer one is refused, never cut.
    row.text = termTextField ? kxxlimpText(item, termTextField->_XSLVNAME) : std::string();
    if (termTextField && cp::utf8Length(row.text) > kxxlimpTermWidth()) {
        row.addError(kxxlimpLabel(termTextField->_XCHEADER) + ": " + app::_T("Der Eintrag ist zu lang für das Feld."));
        return false;
    }
    ROWPOSITION(row, !formulaField || !maImpBlank(row.formula));
    ROWTERM(row, ozMode);
    if (row.withRecord && !ROWQUANTITY(row)) return false;
    if (!termTextField || ozMode || maImpBlank(row.text)) row.text.clear();
    // A refused row that leaves neither a record nor a term takes nothing.
    return row.takes() || row.result != KIMPORTERROR;
}

// The position of a row with a quantity: a title OZ names none.
void KXXLMAIMP::ROWPOSITION(MAROW& row, bool hasQuantity) {
    const auto ozField = _XOIMPFIELDS.GETFIELDBYCODE(KFIELDOZ);
    const std::any* ozValue = row.item.columnValue(ozField ? ozField->_XSLVNAME : std::string("OZ"));
    const auto* oz = ozValue ? std::any_cast<KXXLOZ>(ozValue) : nullptr;
    if (!hasQuantity || !oz) return;
    if (!oz->title && OLV()->SEEKPOS(oz->oz, "     ", "000")) {
        row.withRecord = true;
        row.oz = oz->oz;
    } else {
        row.addError(app::_T("Ordnungszahl") + " " + OOZMASKE()->OZINTERN2EXTERN(oz->oz) + " " +
                     app::_T("nicht gefunden."));
    }
}

// The ordering term, also for a row without a record: in OZ mode a
// missing term is created (with its parents) under the row's text.
void KXXLMAIMP::ROWTERM(MAROW& row, bool ozMode) {
    row.termOz = ozMode ? "0" : "";
    if (!_XOIMPFIELDS.GETFIELDBYCODE(KFIELDOB) || !ozMode) return;
    row.termOz = kxxlimpText(row.item, _XOIMPFIELDS.GETFIELDBYCODE(KFIELDOBOZ)->_XSLVNAME);
    if (row.termOz.empty()) row.termOz = "0";
    if (row.termOz != "0" && !OOBS()->THISOBEXISTS(row.termOz)) {
        row.newTermOz = row.termOz;
        row.newTermText = row.text;
    }
}

// The quantity of a row with a record; after a formula error the record
// keeps 0 and the row's other fields are still applied. FALSE when it does
// not fit the record.
bool KXXLMAIMP::ROWQUANTITY(MAROW& row) {
    std::string error;
    if (!app::FMS(row.formula, row.quantity, error)) {
        row.quantity = 0;
        row.addError(app::_T(error));
    }
    row.isFormula = row.quantity != kxxlimpNumber(row.formula);
    // MENGE holds 10 places with 3 decimals: a row with a larger quantity
    // is refused whole (its term too), never cut.
    if (dbf::strNumber(row.quantity, 10, 3).find('*') == std::string::npos) return true;
    row.addError(app::_T("Wert zu groß für das Feld."));
    return false;
}

tender::IMPORTOUTCOME KXXLMAIMP::WRITEROWS(app::WindowHandle owner, const std::vector<MAROW>& rows, bool deleteFirst) {
    app::OXDBSERVER& records = *OMASSEN()->ODB();
    classification::OYOBS& tree = *OOBS();
    const classification::OYOSYSTEMPTR system = tree._XOOSYSTEM;
    const std::string& folder = app::currentProjectDirectory();
    const auto notSaved = [&](const char* text, const std::string& table) {
        const int error = errno;
        return tender::IMPORTNOTSAVED(owner, folder, table, text, error);
    };
    // 1. Start from no quantity records when asked.
    if (deleteFirst && !records.zap())
        return notSaved("Die bestehende Massen-Datei konnte nicht gelöscht werden.", records.path());

    // 2. OZ mode files the new terms in row order; text mode files the
    // collected texts under the import item, in ascending order.
    for (const MAROW& row : rows)
        if (!row.newTermOz.empty() && !tree.THISOBEXISTS(row.newTermOz))
            (void)tree.INSERTOB(
                std::make_shared<classification::OYOB>(system, system->_XCOZ + row.newTermOz, row.newTermText));
    std::map<std::string, std::string> filed;
    for (const MAROW& row : rows)
        if (!row.text.empty()) filed.emplace(row.text, std::string());
    if (!filed.empty()) {
        const std::string parent = system->_XCXLIMPOZ;
        const int level = system->_XOOZMASK ? system->_XOOZMASK->THISTITELSTUFIG(parent) + 1 : 1;
        for (auto& [text, termOz] : filed) {
            termOz = tree.INSERTLITERAL(parent, text, level);
            if (termOz.empty())
                return notSaved("Die Ordnungsbegriffe konnten nicht gespeichert werden.", tree._XCTABLEFILE);
        }
    }

    // 3. One record per row that has one.
    for (const MAROW& row : rows) {
        if (!row.withRecord) continue;
        const std::string termOz = row.text.empty() ? row.termOz : filed[row.text];
        std::vector<std::pair<app::FieldRef, Value>> pairs = {
            {std::string("OZ"), Value(row.oz)},          {std::string("LB_UB"), Value("     ")},
            {std::string("UPOS"), Value("000")},         {std::string("OBOZ1"), Value(termOz)},
            {std::string("MENGE"), Value(row.quantity)}, {std::string("INPUTMODE"), Value(row.isFormula ? 3.0 : 2.0)}};
        if (row.isFormula) pairs.emplace_back(std::string("FMS"), Value(row.formula));
        if (!records.PUTDATA(pairs, true))
            return notSaved("Nicht alle Massen konnten gespeichert werden.", records.path());
    }

    // 4. The tree back into its table; the records on disk before the unit ends.
    if (!tree.SAVE2DB()) return notSaved("Die Ordnungsbegriffe konnten nicht gespeichert werden.", tree._XCTABLEFILE);
    if (!records.flush()) return notSaved("Nicht alle Massen konnten gespeichert werden.", records.path());
    return tender::IMPORTOUTCOME::Done;
}

bool KXXLMAIMP::IMPORTDATA(gui::ListView& lv, bool importWarnings) {
    if (!OLV() || !OMASSEN() || !OMASSEN()->ODB() || !OOBS() || !OOBS()->_XOOSYSTEM || !OOZMASKE()) return false;
    const app::WindowHandle ownerHandle = importOwner(lv);
    // OZ mode files each record under the term OZ of its row; text mode
    // collects the texts with the records carrying them.
    const bool ozMode = _XOIMPFIELDS.GETFIELDBYCODE(KFIELDOBOZ) != nullptr;

    std::vector<MAROW> rows;
    bool nothing = false, deleteFirst = false;
    const std::string revision = KXDBNAME(common::currentRevisionNumber(), "");
    tender::IMPORTUNITFILES unit{app::currentProjectDirectory(), {}, {revision}, {}};
    app::TableSetChange change;
    tender::IMPORTSTEPS steps;
    // Every row checked before the revision changes.
    steps.check = [&]() -> std::optional<tender::IMPORTFAULT> {
        rows = CHECKROWS(lv, importWarnings, ozMode);
        nothing = std::none_of(rows.begin(), rows.end(), [](const MAROW& row) { return row.takes(); });
        return nothing ? std::optional(tender::IMPORTFAULT{}) : std::nullopt;
    };
    steps.ask = [&] {
        deleteFirst = app::MBOX(ownerHandle, "Bestehende Massen-Datei löschen ?", "Anfrage",
                                gui::MB_YESNO | gui::MB_DEFBUTTON2 | gui::MB_ICONQUESTION | gui::MB_TASKMODAL) ==
                      gui::IDYES;
        return tender::IMPORTOUTCOME::Done;
    };
    steps.apply = [&] {
        return writing(ownerHandle, "Nicht alle Massen konnten gespeichert werden.",
                       [&] { return WRITEROWS(ownerHandle, rows, deleteFirst); });
    };
    const tender::IMPORTOUTCOME outcome = tender::RUNIMPORT(ownerHandle, workbookPath(), unit, change, steps);
    // A unit put back leaves the handles on the files it let go.
    if (outcome != tender::IMPORTOUTCOME::Done) REOPENTABLES();
    if (nothing) {
        filters::IMPORTTOOKNOTHING(ownerHandle, workbookPath());
        return true;
    }
    if (outcome != tender::IMPORTOUTCOME::Done) return false;
    // The list shows what each row ended as.
    for (MAROW& row : rows) {
        row.item.values[kStatusColumn] = std::move(row.messages);
        row.item.image = row.result;
        (void)lv.setItem(row.no, row.item);
    }
    return true;
}

}  // namespace tamo::tender
