/*
 * Takes the checked rows of the import list and writes their prices into one bidder's columns.
 * IMPORTDATA asks for the currency and hands three steps to RUNIMPORT, which share the row list
 * and two flags through captured references. CHECKROWS finds the record of each position and lets
 * PRICES convert its amounts, so WRITEROWS needs only record numbers and ready values. Positions
 * are written straight to the table, while title sums are collected in the LV object and saved
 * after the rows. ENDIMPORT turns the outcome into the row marks and the return value.
 */
#include "tender/excelimport/kxxlbieterimp.h"

#include <QWidget>

#include <any>
#include <cerrno>
#include <cstdint>
#include <filesystem>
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
#include "classification/ozmaske.h"
#include "common/tenderlink.h"
#include "common/value.h"
#include "platform/dbf/dbf.h"
#include "tender/curindlg.h"
#include "tender/filters/importnothing.h"
#include "tender/model/kxbieterfields.h"
#include "tender/model/kxpreis.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/model/lv.h"

namespace tamo::tender {

namespace {

// Ties an import field code to a member of KXBIETERFIELDS. The pointer to member names the column
// only once a bidder is given, so one table serves every bidder.
struct BieterImpField {
    int code;
    const char* header;
    std::string KXBIETERFIELDS::*column;  // the bidder's column in the position table
};

const std::vector<BieterImpField>& bieterImpFields() {
    // The OZ entry has no column because it finds the record and is not written; PRICES skips
    // entries with a null column.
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

// Returns null for a code outside the table, so callers must test the result before using it.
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
        // The compulsory flag also decides the list: addImportField puts the OZ among the import
        // fields and the prices among the free fields. PRICES walks the import fields only, so a
        // price still among the free ones is not written.
        const bool compulsory = f.code == KFIELDOZ;
        addImportField(f.code, f.header, f.header, 10, compulsory ? 0 : 1, compulsory);
    }
}

// One row of the sheet as it goes into the bidder's columns: a position's
// record and its prices, or a title's sum (none when 0 or less).
struct KXXLBIETERIMP::BIETERROW {
    // Row number in the list, counted from 1; ENDIMPORT uses it to put the item back in its place.
    int no = 0;
    // A copy of the list's row, not a reference: changes to it show only after setItem.
    gui::ListViewItem item;
    bool title = false;
    std::string oz;
    // Record number of the position as found by the check; stays 0 for a title, which has no
    // record here.
    std::uint32_t record = 0;
    std::vector<std::pair<app::FieldRef, Value>> pairs;
    std::optional<double> sum;
};

// Fills the row's pairs or its sum as it goes, even after a value was found too large. The caller
// must therefore drop the row when the returned text is not empty.
std::string KXXLBIETERIMP::PRICES(BIETERROW& row, const std::string& incoming) {
    KXPROJEKTANGABEN& pa = *OPA();
    app::OXDBSERVER& db = *OLV()->ODB();
    const KXBIETERFIELDS& bidder = *_XOBIETERFIELDS;
    // Conversion comes before rounding, so the size test and the table both see the final amount
    // in the project's currency.
    const auto amount = [&](double value) { return KXROUNDPREIS(KXEUROCUR2BASECUR(value, pa, incoming)); };
    // A number too wide for its field is formatted as asterisks, so a '*' in the text means
    // overflow. With length 12 and 2 decimals, 999999999.99 takes exactly 12 characters and fits,
    // while 1000000000.00 needs 13 and does not.
    const auto fits = [](double value, int length, int decimals) {
        return dbf::strNumber(value, length, decimals).find('*') == std::string::npos;
    };
    // A position's prices go into its record, a title's GB into the held
    // title sums (0 or less keeps the sum held); EP on a title row counts
    // nothing.
    std::string refused;
    for (const auto& field : _XOIMPFIELDS._XAFIELDS) {
        const BieterImpField* def = bieterImpFieldByCode(field->_XSICODE);
        if (!def || !def->column) continue;
        const auto tooLarge = [&] {
            // Only the first field that is too large is named; later ones leave the text as it is.
            if (refused.empty())
                refused = kxxlimpLabel(field->_XCHEADER) + ": " + app::_T("Wert zu groß für das Feld.");
        };
        if (row.title) {
            if (def->code != KFIELDGB) continue;
            // checkCell passes over the price cells of a title row, so the GB is still text here
            // and has to be read as a number first. Position prices were already turned into
            // doubles.
            const double sum = kxxlimpNumber(kxxlimpText(row.item, field->_XSLVNAME));
            // Written as a negation so that a value that is not a number is skipped too, along
            // with 0 and negative sums.
            if (!(sum > 0)) continue;
            row.sum = amount(sum);
            // The title table's sum column, as the bidder's columns are made.
            if (!fits(*row.sum, 12, 2)) tooLarge();
            continue;
        }
        const std::string& column = bidder.*(def->column);
        const int pos = db.fieldPos(column);
        // A column the position table does not have is passed over without a message; the row's
        // other prices are still taken.
        if (pos <= 0) continue;
        // A cell without a readable price gives 0, and that 0 is written over the stored price.
        // Such a row carries a warning from its check, so it gets this far only when rows with
        // warnings are imported.
        const double value = amount(kxxlimpValue(row.item, field->_XSLVNAME));
        const dbf::FieldDef& target = db.field(pos);
        if (!fits(value, target.length, target.decimals)) tooLarge();
        row.pairs.emplace_back(column, Value(value));
    }
    return refused;
}

void KXXLBIETERIMP::REFUSEROW(gui::ListView& lv, int no, gui::ListViewItem& item, const std::string& text) {
    // The messages already on the row are fetched first and the new one is added at the end, so
    // earlier warnings stay readable.
    IMPMESSAGES messages = impMessages(item);
    messages.emplace_back(KSTATUSERROR, app::_T("Fehler :") + " " + kxxlimpLabel(app::_T("<Import>")) + ": " + text);
    item.values[kStatusColumn] = std::move(messages);
    item.image = KIMPORTERROR;
    (void)lv.setItem(no, item);
}

// Two kinds of failure are kept apart: a refused row is marked and the loop goes on, while a
// duplicate position returns a fault at once and ends the check.
std::optional<tender::IMPORTFAULT> KXXLBIETERIMP::CHECKROWS(gui::ListView& lv, bool importWarnings,
                                                            const std::string& incoming, std::vector<BIETERROW>& rows) {
    LV& positions = *OLV();
    app::OXDBSERVER& db = *positions.ODB();
    const auto ozField = _XOIMPFIELDS.GETFIELDBYCODE(KFIELDOZ);
    // Without an assigned OZ field the column is looked up under the plain name "OZ", the list
    // name SETUPFIELDS gives it.
    const std::string ozColumn = ozField ? ozField->_XSLVNAME : std::string("OZ");
    // The bidder's columns hold one price per position: a second row of one
    // would silently replace the first.
    tender::IMPORTKEYS seen;
    for (int no = 1; no <= lv.itemCount(); ++no) {
        BIETERROW row;
        row.no = no;
        gui::ListViewItem& item = row.item;
        // Rows with errors, and rows with warnings when these are not wanted, are left out here
        // and so do not count as duplicates either.
        if (!startImportRow(lv, no, importWarnings, item)) continue;
        const auto refuse = [&](const std::string& text) { REFUSEROW(lv, no, item, text); };
        const std::any* ozValue = item.columnValue(ozColumn);
        // The cast gives null unless the cell's check stored a KXXLOZ; an OZ that was refused is
        // still plain text and the row is skipped.
        const auto* oz = ozValue ? std::any_cast<KXXLOZ>(ozValue) : nullptr;
        if (!oz) continue;
        // A sub-description is never priced; only the capital letters count.
        const auto shown = item.texts.find(ozColumn);
        // The search runs on the text shown in the list, not on the converted OZ, and is
        // case-sensitive.
        if (shown != item.texts.end() && shown->second.find("UB") != std::string::npos) {
            refuse(app::_T("Position ist eine Unterbeschreibung."));
            continue;
        }
        row.title = oz->title;
        row.oz = oz->oz;
        if (!oz->title) {
            // The second key is tried only when the first finds nothing. A successful seek leaves
            // the table on the record that recNo reads below, so no other move of the table may
            // come between.
            if (!positions.SEEKPOS(oz->oz, "     ", "000") && !positions.SEEKPOS(oz->oz, "LB 00", "000")) {
                refuse(app::_T("Ordnungszahl") + " " + OOZMASKE()->OZINTERN2EXTERN(oz->oz) + " " +
                       app::_T("nicht gefunden."));
                continue;
            }
            row.record = db.recNo();
            // The OZ is noted before the prices are tested. If the first of two equal rows is then
            // refused for a price too large, the second still stops the whole import.
            if (!seen.add(oz->oz))
                return tender::importDuplicateOz(kxxlimpSheetRow(item), OOZMASKE()->OZINTERN2EXTERN(oz->oz));
        }

        const std::string refused = PRICES(row, incoming);
        if (!refused.empty()) {
            refuse(refused);
            continue;
        }
        // A title without a usable sum is kept as well, so a sheet of such rows does not count as
        // empty.
        rows.push_back(std::move(row));
    }
    return std::nullopt;
}

// The order matters: the title sums must be cleared or loaded before the rows add theirs, and
// saved after the last row. Any failed step returns at once and leaves the rest unwritten.
tender::IMPORTOUTCOME KXXLBIETERIMP::WRITEROWS(app::WindowHandle owner, const std::vector<BIETERROW>& rows,
                                               bool clearFirst) {
    LV& positions = *OLV();
    app::OXDBSERVER& db = *positions.ODB();
    const KXBIETERFIELDS& bidder = *_XOBIETERFIELDS;
    const std::string& folder = app::currentProjectDirectory();
    const auto notSaved = [&](const char* text, const std::string& table) {
        // errno is copied before anything else runs, since later calls may overwrite it.
        const int error = errno;
        return tender::IMPORTNOTSAVED(owner, folder, table, text, error);
    };
    // Start from no prices, or from the bidder's stored title sums.
    if (clearFirst) {
        std::vector<std::pair<app::FieldRef, Value>> zeros;
        // Only columns present in the table are set to 0, the same test PRICES makes before it
        // writes.
        for (const std::string* column :
             {&bidder._XCEP1, &bidder._XCEP2, &bidder._XCEP3, &bidder._XCEP4, &bidder._XCEP, &bidder._XCGB})
            if (db.fieldPos(*column) > 0) zeros.emplace_back(*column, Value(0.0));
        const std::uint32_t count = db.lastRec();
        // Records are numbered from 1 and visited by number, so positions that the sheet does not
        // name lose their prices too.
        for (std::uint32_t rec = 1; rec <= count; ++rec)
            if (!db.goTo(rec) || !db.PUTDATA(zeros, false))
                return notSaved("Die Angebotspreise konnten nicht gelöscht werden.", db.path());
        positions.CLEARBIETERTITELSUMMEN();
    } else if (!positions.LOADBIETERTITELSUMMENFROMDB()) {
        app::MBOX(owner, app::_T("Die Titelsummen des Bieters konnten nicht gelesen werden.", "MBOX"),
                  app::_T("Fehler", "MBOX"), gui::MB_OK | gui::MB_ICONSTOP | gui::MB_TASKMODAL, true);
        return tender::IMPORTOUTCOME::Refused;
    }
    for (const BIETERROW& row : rows) {
        if (row.title) {
            // A title without a sum leaves the held value alone: 0 after clearing is not forced
            // here, and a stored sum that was loaded stays.
            if (row.sum) positions.STOREBIETERTITELSUMME(row.oz, *row.sum);
            continue;
        }
        // A row with no price columns is skipped, which spares moving to its record. The record
        // numbers come from the check, so records must not be added or reordered in between.
        if (!row.pairs.empty() && (!db.goTo(row.record) || !db.PUTDATA(row.pairs, false)))
            return notSaved("Die Angebotspreise konnten nicht gespeichert werden.", db.path());
    }
    // The title sums and the bidder's total into the title table; the
    // prices on disk before the unit ends.
    if (!positions.SAVEBIETERTITELSUMMEN2DB())
        return notSaved("Die Titelsummen des Bieters konnten nicht gespeichert werden.",
                        (std::filesystem::path(app::currentProjectDirectory()) /
                         KXDBNAME(common::currentRevisionNumber(), "KXLVTITEL.DBF"))
                            .string());
    if (!db.flush()) return notSaved("Die Angebotspreise konnten nicht gespeichert werden.", db.path());
    return tender::IMPORTOUTCOME::Done;
}

bool KXXLBIETERIMP::IMPORTDATA(gui::ListView& lv, bool importWarnings) {
    // Without a bidder there are no columns to write.
    if (!_XOBIETERFIELDS || !OPA() || !OLV() || !OLV()->ODB() || !OOZMASKE()) return false;
    KXPROJEKTANGABEN& pa = *OPA();
    QWidget* owner = lv.widget() ? lv.widget()->window() : nullptr;
    const app::WindowHandle ownerHandle = importOwner(lv);

    // 1. The currency of the offer, in every edition.
    CURINDIALOG currency(owner, false, &pa, "");
    currency.SHOW();
    // Leaving the dialog with any other code ends the import before a row is checked or a table
    // touched.
    if (currency._XSIRC != 0) return false;
    const std::string incoming = currency._XCCUR;

    // 2. The position table works on this bidder from now on.
    OLV()->_XOBIETERFIELDS = _XOBIETERFIELDS;

    std::vector<BIETERROW> rows;
    bool nothing = false, clearFirst = false;
    const std::string revision = KXDBNAME(common::currentRevisionNumber(), "");
    tender::IMPORTUNITFILES unit{app::currentProjectDirectory(), {}, {revision}, {}};
    app::TableSetChange change;
    tender::IMPORTSTEPS steps;
    // 4. Every row checked before the bill changes.
    steps.check = [&]() -> std::optional<tender::IMPORTFAULT> {
        if (auto fault = CHECKROWS(lv, importWarnings, incoming, rows)) return fault;
        nothing = rows.empty();
        // An empty list is reported as a fault without details, which stops the run before
        // anything is written. The flag tells ENDIMPORT that this was an empty sheet and not a
        // refusal.
        return nothing ? std::optional(tender::IMPORTFAULT{}) : std::nullopt;
    };
    // 3. Start from no prices, or from the bidder's stored title sums.
    steps.ask = [&] {
        // Answering no is a valid choice and not a cancel: the step returns Done either way, and
        // the answer only sets clearFirst.
        clearFirst = app::MBOX(ownerHandle, "Bestehende Angebotspreise löschen ?", "Anfrage",
                               gui::MB_YESNO | gui::MB_DEFBUTTON1 | gui::MB_ICONQUESTION | gui::MB_TASKMODAL) ==
                     gui::IDYES;
        return tender::IMPORTOUTCOME::Done;
    };
    // 5. The rows and the title sums.
    steps.apply = [&] {
        // The wrapper turns an Error thrown while writing into a "not saved" outcome, so RUNIMPORT
        // gets a result instead of an exception.
        return writing(ownerHandle, "Die Angebotspreise konnten nicht gespeichert werden.",
                       [&] { return WRITEROWS(ownerHandle, rows, clearFirst); });
    };
    const tender::IMPORTOUTCOME outcome = tender::RUNIMPORT(ownerHandle, workbookPath(), unit, change, steps);
    return ENDIMPORT(lv, rows, outcome, nothing);
}

bool KXXLBIETERIMP::ENDIMPORT(gui::ListView& lv, std::vector<BIETERROW>& rows, tender::IMPORTOUTCOME outcome,
                              bool nothing) {
    // A unit put back leaves the handles on the files it let go.
    if (outcome != tender::IMPORTOUTCOME::Done) REOPENTABLES();
    // Tested before the outcome, because an empty sheet also ends without Done and would otherwise
    // return false.
    if (nothing) {
        filters::IMPORTTOOKNOTHING(importOwner(lv), workbookPath());
        return true;
    }
    if (outcome != tender::IMPORTOUTCOME::Done) return false;
    // Rows are marked as imported only now, after the whole unit succeeded; the check had set
    // their image to KIMPORTNONE.
    for (BIETERROW& row : rows) {
        row.item.image = KIMPORTOK;
        (void)lv.setItem(row.no, row.item);
    }
    return true;
}

}  // namespace tamo::tender
