#include "tender/excelimport/kxxllvimp.h"

#include <QWidget>

#include <any>
#include <cerrno>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/storage/tableset.h"
#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "classification/ozmaske.h"
#include "common/strings.h"
#include "common/tenderlink.h"
#include "common/value.h"
#include "platform/codepage/codepage.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fault.h"
#include "tender/curindlg.h"
#include "tender/filters/importnothing.h"
#include "tender/import/importpipeline.h"
#include "tender/model/kxpreis.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/model/lv.h"
#include "tender/model/lvtitel.h"
#include "tender/model/massen.h"

namespace tamo::tender {

namespace {

// How a field's value reaches the position table.
enum class LvImpKind { Oz, Text, LongText, Number, Price };

struct LvImpField {
    int code;
    const char* header;
    const char* column;  // the table field; also the list view's column name
    int width;
    int margin;
    LvImpKind kind;
};

const std::vector<LvImpField>& lvImpFields() {
    static const std::vector<LvImpField> fields = {
        {KXXLIMP::KFIELDOZ, "OZ", "OZ", 10, 0, LvImpKind::Oz},
        {KXXLIMP::KFIELDMATCODE, "Material-Code", "MATCODE", 15, 0, LvImpKind::Text},
        {KXXLIMP::KFIELDKURZTEXT, "Kurztext", "KURZTEXT", 15, 0, LvImpKind::Text},
        {KXXLIMP::KFIELDLANGTEXT, "Langtext", "LANGTEXT", 15, 0, LvImpKind::LongText},
        {KXXLIMP::KFIELDMENGE, "Menge", "MENGE", 10, 1, LvImpKind::Number},
        {KXXLIMP::KFIELDEINHEIT, "Einheit", "EINHEIT", 10, 0, LvImpKind::Text},
        {KXXLIMP::KFIELDEP, "EP", "EP", 10, 1, LvImpKind::Price},
        {KXXLIMP::KFIELDEP1, "EP1", "EP1", 10, 1, LvImpKind::Price},
        {KXXLIMP::KFIELDEP2, "EP2", "EP2", 10, 1, LvImpKind::Price},
        {KXXLIMP::KFIELDEP3, "EP3", "EP3", 10, 1, LvImpKind::Price},
        {KXXLIMP::KFIELDEP4, "EP4", "EP4", 10, 1, LvImpKind::Price},
        {KXXLIMP::KFIELDKOSTEN, "Kosten", "KOSTEN", 10, 1, LvImpKind::Price},
        {KXXLIMP::KFIELDMONTAGE_H, "Montage [h]", "MONTAGEH", 10, 1, LvImpKind::Number},
        {KXXLIMP::KFIELDMONTAGE_M, "Montage [m]", "MONTAGEM", 10, 1, LvImpKind::Number},
        {KXXLIMP::KFIELDCOSTCENTER, "Kostengruppe", "KG", 10, 0, LvImpKind::Text},
    };
    return fields;
}

const LvImpField* lvImpFieldByCode(int code) {
    for (const auto& f : lvImpFields())
        if (f.code == code) return &f;
    return nullptr;
}

// The width of a title's line in the title table.
std::size_t lvImpTitleWidth() {
    for (const auto& f : layouts::kxlvtitel())
        if (f.name == "TITELZ1") return static_cast<std::size_t>(f.length);
    return 40;
}

}  // namespace

void KXXLLVIMP::SETUPFIELDS() {
    KXXLIMP::SETUPFIELDS();
    _XCIMPNAME = "Kalkumax Excel-Import";
    for (const auto& f : lvImpFields()) {
        addImportField(f.code, app::_T(f.header), f.column, f.width, f.margin, f.code == KFIELDOZ);
    }
}

// One row of the sheet as it goes into the tables: a title with its line
// 1, or a position with its values checked against their fields.
struct KXXLLVIMP::LVIMPROW {
    int no = 0;
    gui::ListViewItem item;
    std::string oz;
    bool title = false;
    bool haveLine1 = false;
    std::string line1;
    std::vector<std::pair<app::FieldRef, Value>> pairs;
    bool haveShort = false, haveLong = false;
    std::string shortText, longText;
    bool written = false;  // marked as taken once the unit has committed
};

void KXXLLVIMP::REFUSEROW(gui::ListView& lv, int no, gui::ListViewItem& item, const std::string& reason) {
    IMPMESSAGES messages = impMessages(item);
    messages.emplace_back(KSTATUSERROR, app::_T("Fehler :") + " " + reason);
    item.values[kStatusColumn] = std::move(messages);
    item.image = KIMPORTERROR;
    (void)lv.setItem(no, item);
}

std::string KXXLLVIMP::POSITIONVALUES(LVIMPROW& row, const std::string& incoming) {
    KXPROJEKTANGABEN& pa = *OPA();
    app::OXDBSERVER& db = *OLV()->ODB();
    const gui::ListViewItem& item = row.item;
    row.pairs = {{std::string("OZ"), Value(row.oz)},
                 {std::string("UPOS"), Value("000")},
                 {std::string("LB_UB"), Value("     ")}};
    std::string refused;
    for (const auto& field : _XOIMPFIELDS._XAFIELDS) {
        const LvImpField* def = lvImpFieldByCode(field->_XSICODE);
        if (!def || def->kind == LvImpKind::Oz) continue;
        const int pos = db.fieldPos(def->column);
        if (pos <= 0) continue;
        const dbf::FieldDef& target = db.field(pos);
        Value value;
        switch (def->kind) {
        case LvImpKind::Text: {
            const std::string text = kxxlimpText(item, field->_XSLVNAME);
            if (target.type == 'C' && cp::utf8Length(text) > static_cast<std::size_t>(target.length) && refused.empty())
                refused = kxxlimpLabel(field->_XCHEADER) + ": " + app::_T("Der Eintrag ist zu lang für das Feld.");
            value = text;
            if (def->code == KFIELDKURZTEXT) {
                row.haveShort = true;
                row.shortText = text;
            }
            break;
        }
        case LvImpKind::LongText: {
            const std::string text = kxxlimpText(item, field->_XSLVNAME);
            row.longText = common::ARRAY2MEMO(common::MEMO2ARRAY(text, 55));
            row.haveLong = true;
            value = row.longText;
            break;
        }
        case LvImpKind::Number:
        case LvImpKind::Price: {
            double number = kxxlimpValue(item, field->_XSLVNAME);
            if (def->kind == LvImpKind::Price) number = KXROUNDPREIS(KXEUROCUR2BASECUR(number, pa, incoming));
            if (dbf::strNumber(number, target.length, target.decimals).find('*') != std::string::npos &&
                refused.empty())
                refused = kxxlimpLabel(field->_XCHEADER) + ": " + app::_T("Wert zu groß für das Feld.");
            value = number;
            break;
        }
        case LvImpKind::Oz: break;
        }
        row.pairs.emplace_back(std::string(def->column), std::move(value));
    }
    return refused;
}

std::vector<KXXLLVIMP::LVIMPROW> KXXLLVIMP::CHECKROWS(gui::ListView& lv, bool importWarnings,
                                                      const std::string& incoming, int& failed,
                                                      std::optional<tender::IMPORTFAULT>& duplicate) {
    std::vector<LVIMPROW> rows;
    // The bill holds one row per OZ: a second row of one is no update of
    // the first but a sheet that holds its bill twice or a typing error.
    tender::IMPORTKEYS positionsSeen;
    for (int no = 1; no <= lv.itemCount(); ++no) {
        LVIMPROW row;
        row.no = no;
        gui::ListViewItem& item = row.item;
        if (!startImportRow(lv, no, importWarnings, item)) continue;

        const std::any* ozValue = item.columnValue(_XOIMPFIELDS.GETFIELDBYCODE(KFIELDOZ)
                                                       ? _XOIMPFIELDS.GETFIELDBYCODE(KFIELDOZ)->_XSLVNAME
                                                       : std::string("OZ"));
        const auto* oz = ozValue ? std::any_cast<KXXLOZ>(ozValue) : nullptr;
        if (!oz) continue;
        row.oz = oz->oz;

        if (oz->title) {
            if (CHECKTITLE(lv, row))
                rows.push_back(std::move(row));
            else
                ++failed;
            continue;
        }

        if (!positionsSeen.add(oz->oz)) {
            duplicate = tender::importDuplicateOz(kxxlimpSheetRow(item), OOZMASKE()->OZINTERN2EXTERN(oz->oz));
            return {};
        }
        // A position row: the values first, checked against their fields,
        // so that a row that cannot be stored leaves the tables untouched.
        const std::string refused = POSITIONVALUES(row, incoming);
        if (!refused.empty()) {
            REFUSEROW(lv, no, item, refused);
            ++failed;
            continue;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

bool KXXLLVIMP::CHECKTITLE(gui::ListView& lv, LVIMPROW& row) {
    const auto shortField = _XOIMPFIELDS.GETFIELDBYCODE(KFIELDKURZTEXT);
    row.title = true;
    row.haveLine1 = shortField != nullptr;
    row.line1 = shortField ? kxxlimpText(row.item, shortField->_XSLVNAME) : std::string();
    // A line 1 the title table cannot hold is refused, never cut.
    if (cp::utf8Length(row.line1) <= lvImpTitleWidth()) return true;
    REFUSEROW(lv, row.no, row.item,
              kxxlimpLabel(shortField->_XCHEADER) + ": " + app::_T("Der Eintrag ist zu lang für das Feld."));
    return false;
}

bool KXXLLVIMP::WRITEROWS(std::vector<LVIMPROW>& rows) {
    LVTITEL& titles = *OTITEL();
    LV& positions = *OLV();
    classification::OZMASKE& mask = *OOZMASKE();
    app::OXDBSERVER& db = *positions.ODB();
    // Each title is looked up in the list once, not once per row.
    std::set<std::string> knownTitles;
    const auto addMissingTitle = [&titles, &knownTitles](const std::string& title) {
        if (!knownTitles.insert(title).second) return;
        if (!titles.THISTITELEXISTS(title)) titles.INSERTTITEL(title, "", "");
    };
    for (LVIMPROW& row : rows) {
        if (row.title) {
            addMissingTitle(row.oz);
            if (row.haveLine1) (void)titles.CHANGETITEL(row.oz, row.oz, row.line1, "", true);
        } else {
            addMissingTitle(mask.EXTRACTTITELFROMOZ(row.oz));
            const bool found = positions.SEEKPOS(row.oz, "     ", "000");
            // The display text from the texts the record holds after this row.
            if (!row.haveShort) row.shortText = found ? db.getMemo("KURZTEXT") : std::string();
            if (!row.haveLong) row.longText = found ? db.getMemo("LANGTEXT") : std::string();
            row.pairs.emplace_back(std::string("DSPSTRING"), Value(BUILDDSPSTRING(row.shortText, row.longText, 80)));
            if (row.longText.empty() && !row.shortText.empty())
                row.pairs.emplace_back(std::string("LANGTEXT"), Value(row.shortText));
            // The values were checked against their fields: a row that is
            // not stored is a failed write, which ends the import.
            if (!db.PUTDATA(row.pairs, !found)) return false;
        }
        row.written = true;
    }
    return true;
}

bool KXXLLVIMP::INCOMINGCURRENCY(gui::ListView& lv, std::string& incoming) {
    KXPROJEKTANGABEN& pa = *OPA();
    const app::OYSETUP* setup = app::appObject();
    if (setup && setup->_XLUK) {
        // Only for this import: the settings are not saved.
        pa._XCCURBASE = KXEDITIONCURRENCY();
        pa._XCCURCUR = pa._XCCURBASE;
        incoming = pa._XCCURBASE;
        return true;
    }
    CURINDIALOG currency(lv.widget() ? lv.widget()->window() : nullptr, false, &pa, "");
    currency.SHOW();
    if (currency._XSIRC != 0) return false;
    incoming = currency._XCCUR;
    return true;
}

void KXXLLVIMP::SAYRESULT(gui::ListView& lv, int failed) {
    const app::WindowHandle ownerHandle = importOwner(lv);
    if (failed > 0)
        app::MBOX(ownerHandle, app::_T("Nicht übernommene Datensätze:", "MBOX") + " " + std::to_string(failed),
                  app::_T("Fehler", "MBOX"), gui::MB_OK | gui::MB_ICONSTOP | gui::MB_TASKMODAL, true);
    // Every row left out (errors, or warnings not taken) and none refused:
    // said, not ended as if imported.
    bool anyTaken = false;
    for (int i = 1; i <= lv.itemCount() && !anyTaken; ++i) anyTaken = lv.itemRef(i)->image == KIMPORTOK;
    if (failed == 0 && !anyTaken) filters::IMPORTTOOKNOTHING(ownerHandle, workbookPath());
}

// One import of the list: what its steps read, ask and leave for the
// closing message.
struct KXXLLVIMP::LVIMPRUN {
    LVIMPRUN(gui::ListView& list, bool warnings, app::WindowHandle ownerHandle)
        : lv(list), importWarnings(warnings), owner(ownerHandle) {}

    gui::ListView& lv;
    bool importWarnings;
    app::WindowHandle owner;
    std::string incoming;
    int failed = 0;
    bool emptyFirst = false, nothing = false;
    std::vector<LVIMPROW> rows;
    app::TableSetChange change;
};

bool KXXLLVIMP::IMPORTDATA(gui::ListView& lv, bool importWarnings) {
    if (!OPA() || !OTITEL() || !OLV() || !OLV()->ODB() || !OMASSEN() || !OMASSEN()->ODB()) return false;
    LVIMPRUN run(lv, importWarnings, importOwner(lv));
    // 1. The currency of the incoming prices.
    if (!INCOMINGCURRENCY(lv, run.incoming)) return false;
    const std::string revision = KXDBNAME(common::currentRevisionNumber(), "");
    tender::IMPORTUNITFILES unit{app::currentProjectDirectory(), {}, {revision}, {}};
    tender::IMPORTSTEPS steps;
    steps.check = [&] { return CHECKSHEET(run); };
    steps.ask = [&] { return ASKEMPTY(run); };
    steps.apply = [&] { return APPLYROWS(run); };
    return ENDIMPORT(run, tender::RUNIMPORT(run.owner, workbookPath(), unit, run.change, steps));
}

// 3. Every row of the sheet checked against its fields before the bill changes.
std::optional<tender::IMPORTFAULT> KXXLLVIMP::CHECKSHEET(LVIMPRUN& run) {
    std::optional<tender::IMPORTFAULT> duplicate;
    run.rows = CHECKROWS(run.lv, run.importWarnings, run.incoming, run.failed, duplicate);
    if (duplicate) return duplicate;
    // No row to take: nothing is asked or changed; the closing message
    // says why.
    run.nothing = run.rows.empty();
    return run.nothing ? std::optional(tender::IMPORTFAULT{}) : std::nullopt;
}

// 2. Start from an empty bill when asked; discounts and surcharges stay.
tender::IMPORTOUTCOME KXXLLVIMP::ASKEMPTY(LVIMPRUN& run) {
    run.emptyFirst = app::MBOX(run.owner, "Bestehende LV-Datei löschen ?", "Anfrage",
                               gui::MB_YESNO | gui::MB_DEFBUTTON2 | gui::MB_ICONQUESTION | gui::MB_TASKMODAL) ==
                     gui::IDYES;
    return tender::IMPORTOUTCOME::Done;
}

namespace {

// A write of the import failed: the file the table engine saw fail (a memo,
// an index) or else `table`, and why. The pipeline puts the revision back.
tender::IMPORTOUTCOME lvImpNotSaved(app::WindowHandle owner, const std::string& table, const std::string& ownText,
                                    int error) {
    const auto failure = fs::takeWriteFailure();
    return tender::IMPORTNOTSAVED(owner, app::currentProjectDirectory(), failure ? failure->file : table, ownText,
                                  failure ? failure->error : error);
}

std::string lvImpTitleTable() { return app::projectFile(KXDBNAME(common::currentRevisionNumber(), "KXLVTITEL.DBF")); }

}  // namespace

tender::IMPORTOUTCOME KXXLLVIMP::APPLYROWS(LVIMPRUN& run) {
    errno = 0;
    fs::clearWriteFailure();
    if (run.emptyFirst) {
        const bool titles = EMPTYTITEL();
        const int error = errno;
        if (!titles)
            return lvImpNotSaved(run.owner, lvImpTitleTable(), "Das bestehende LV konnte nicht gelöscht werden.",
                                 error);
        for (app::OXDBSERVER* db : {OLV()->ODB(), OMASSEN()->ODB()}) {
            errno = 0;
            if (!db->zap()) {
                const int zapError = errno;
                return lvImpNotSaved(run.owner, db->path(), "Das bestehende LV konnte nicht gelöscht werden.",
                                     zapError);
            }
        }
    }
    const auto written = writing(run.owner, {}, [&] {
        errno = 0;
        if (WRITEROWS(run.rows)) return tender::IMPORTOUTCOME::Done;
        const int error = errno;
        return lvImpNotSaved(run.owner, OLV()->ODB()->path(), {}, error);
    });
    if (written != tender::IMPORTOUTCOME::Done) return written;
    // 4. The title list back into its table. The positions and quantity
    // records are on disk before the unit ends, their memo headers and
    // record counts included: nothing the closing would still write may
    // come after it. Titles that could not be saved would leave
    // positions without them.
    errno = 0;
    if (!OTITEL()->SAVE2DB()) {
        const int error = errno;
        return lvImpNotSaved(run.owner, lvImpTitleTable(), "Die Titel konnten nicht gespeichert werden.", error);
    }
    for (app::OXDBSERVER* db : {OLV()->ODB(), OMASSEN()->ODB()}) {
        errno = 0;
        if (!db->flush()) {
            const int error = errno;
            return lvImpNotSaved(run.owner, db->path(), {}, error);
        }
    }
    // The pipeline commits the unit.
    return tender::IMPORTOUTCOME::Done;
}

bool KXXLLVIMP::ENDIMPORT(LVIMPRUN& run, tender::IMPORTOUTCOME outcome) {
    // A unit put back leaves the handles on the files it let go.
    if (outcome != tender::IMPORTOUTCOME::Done) REOPENTABLES();
    // Rows show as taken only when what they wrote is kept: a failed save
    // or a refusal marks none.
    if (outcome == tender::IMPORTOUTCOME::Done)
        for (LVIMPROW& row : run.rows)
            if (row.written) {
                row.item.image = KIMPORTOK;
                (void)run.lv.setItem(row.no, row.item);
            }
    if (run.nothing) {
        SAYRESULT(run.lv, run.failed);
        return true;
    }
    // Refused, a write that failed (said so, the revision as it was), or
    // the unit could not begin.
    if (outcome != tender::IMPORTOUTCOME::Done) return false;
    SAYRESULT(run.lv, run.failed);
    return true;
}

}  // namespace tamo::tender
