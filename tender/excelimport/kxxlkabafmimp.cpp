#include "tender/excelimport/kxxlkabafmimp.h"

#include <QWidget>

#include <algorithm>
#include <any>
#include <cerrno>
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
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/strings.h"
#include "common/tenderlink.h"
#include "common/value.h"
#include "platform/codepage/codepage.h"
#include "platform/dbf/dbf.h"
#include "tender/excelimport/kxxlkabafm.h"
#include "tender/filters/importnothing.h"
#include "tender/model/kxtables.h"
#include "tender/model/massen.h"

namespace tamo::tender {

namespace {

struct KabAfmImpField {
    int code;
    const char* header;
    const char* column;
    int width;
    int margin;
    const char* defaultColumn;  // empty: offered among the free fields
};

const std::vector<KabAfmImpField>& kabAfmImpFields() {
    static const std::vector<KabAfmImpField> fields = {
        {KXXLIMP::KFIELDUV, "Verteiler", "UV", 15, 0, "A"},
        {KXXLIMP::KFIELDLINIE, "Linie", "LINIE", 15, 0, "B"},
        {KXXLIMP::KFIELDOZ1, "OZ Kabel", "OZ1", 15, 0, "C"},
        {KXXLIMP::KFIELDMENGE1, "Menge Kabel", "MENGE1", 10, 1, "D"},
        {KXXLIMP::KFIELDOZ2, "OZ Rohr", "OZ2", 15, 0, ""},
        {KXXLIMP::KFIELDMENGE2, "Menge Rohr", "MENGE2", 10, 1, ""},
        {KXXLIMP::KFIELDERLEDIGT, "Erledigt", "ERLEDIGT", 10, 0, ""},
    };
    return fields;
}

// The width of the ordering-term OZ in the quantity records' order key.
constexpr std::size_t kKabAfmTermKeyWidth = 20;

// The OZ a cable or conduit cell stands for; empty for an empty cell.
std::string kabAfmOz(const gui::ListViewItem& item, const std::string& column) {
    const std::any* value = item.columnValue(column);
    const auto* oz = value ? std::any_cast<KXXLOZ>(value) : nullptr;
    return oz ? oz->oz : std::string();
}

}  // namespace

void KXXLKABAFMIMP::SETUPFIELDS() {
    KXXLIMP::SETUPFIELDS();
    _XCIMPNAME = "Kalkumax-Import tamoCAD Kabelaufmass";
    for (const auto& f : kabAfmImpFields())
        addImportField(f.code, f.header, f.column, f.width, f.margin, *f.defaultColumn != '\0', f.defaultColumn);
}

bool KXXLKABAFMIMP::POSTCHECK() {
    const auto present = [this](int code) {
        return std::find(_XAROWCODES.begin(), _XAROWCODES.end(), code) != _XAROWCODES.end();
    };
    const bool cable = present(KFIELDOZ1) && present(KFIELDMENGE1);
    const bool conduit = present(KFIELDOZ2) && present(KFIELDMENGE2);
    if (cable && conduit) return true;
    if (cable) return !present(KFIELDOZ2) && !present(KFIELDMENGE2);
    if (conduit) return !present(KFIELDOZ1) && !present(KFIELDMENGE1);
    return false;
}

bool KXXLKABAFMIMP::WRITEMENGE(const std::string& oz, double quantity, const std::string& termOz) {
    if (!OMASSEN() || !OMASSEN()->ODB()) return false;
    app::OXDBSERVER& records = *OMASSEN()->ODB();
    std::string key = termOz;
    if (key.size() < kKabAfmTermKeyWidth) key.resize(kKabAfmTermKeyWidth, ' ');
    // MENGE holds 10 places with 3 decimals: a sum beyond is refused, never cut.
    const auto fits = [](double menge) { return dbf::strNumber(menge, 10, 3).find('*') == std::string::npos; };
    if (records.seek(key + oz)) {
        for (; !records.eof(); (void)records.skip()) {
            if (records.getString("OBOZ1", true) != common::trimSpaces(termOz) ||
                records.getString("OZ", true) != common::trimSpaces(oz))
                break;
            std::string formula = records.getMemo("FMS");
            if (!FMSAPPENDMENGE(quantity, formula)) continue;
            if (records.getNumber("AUFM_BLATT") != 0 || !records.getString("AUFM_ZEILE", true).empty()) continue;
            const double sum = records.getNumber("MENGE") + quantity;
            if (!fits(sum)) continue;
            return records.PUTDATA({{std::string("MENGE"), Value(sum)}, {std::string("FMS"), Value(formula)}}, false);
        }
    }
    if (!fits(quantity)) return false;
    std::string formula;
    (void)FMSAPPENDMENGE(quantity, formula);
    return records.PUTDATA({{std::string("OZ"), Value(oz)},
                            {std::string("LB_UB"), Value("     ")},
                            {std::string("UPOS"), Value("000")},
                            {std::string("OBOZ1"), Value(termOz)},
                            {std::string("INPUTMODE"), Value(3.0)},
                            {std::string("MENGE"), Value(quantity)},
                            {std::string("FMS"), Value(formula)}},
                           true);
}

// One row of the sheet as it goes into the tables: board and line, and the
// quantity of each position it names (an empty OZ names none).
struct KXXLKABAFMIMP::KABAFMROW {
    int no = 0;
    gui::ListViewItem item;
    IMPMESSAGES messages;
    int result = KIMPORTOK;
    std::string board, line;
    std::vector<std::pair<std::string, double>> quantities;
};

std::vector<KXXLKABAFMIMP::KABAFMROW> KXXLKABAFMIMP::CHECKROWS(gui::ListView& lv, bool importWarnings) {
    const auto oz2Field = _XOIMPFIELDS.GETFIELDBYCODE(KFIELDOZ2);
    const auto menge2Field = _XOIMPFIELDS.GETFIELDBYCODE(KFIELDMENGE2);
    std::vector<KABAFMROW> rows;
    for (int no = 1; no <= lv.itemCount(); ++no) {
        KABAFMROW row;
        row.no = no;
        gui::ListViewItem& item = row.item;
        if (!startImportRow(lv, no, importWarnings, item)) continue;
        lv.setCurrentItemNo(no);
        row.messages = impMessages(item);
        row.board = kxxlimpText(item, "UV");
        row.line = kxxlimpText(item, "LINIE");
        if (const std::string cable = kabAfmOz(item, "OZ1"); !cable.empty())
            row.quantities.emplace_back(cable, kxxlimpValue(item, "MENGE1"));
        if (oz2Field)
            if (const std::string conduit = kabAfmOz(item, oz2Field->_XSLVNAME); !conduit.empty())
                row.quantities.emplace_back(conduit, menge2Field ? kxxlimpValue(item, menge2Field->_XSLVNAME) : 0.0);
        // Board and line become term descriptions, each quantity a record
        // of 10 places with 3 decimals: a value beyond refuses the row with
        // a message, never cut.
        const char* refused = nullptr;
        if (cp::utf8Length(row.board) > kxxlimpTermWidth() || cp::utf8Length(row.line) > kxxlimpTermWidth())
            refused = "Der Eintrag ist zu lang für das Feld.";
        for (const auto& [oz, quantity] : row.quantities)
            if (!refused && dbf::strNumber(quantity, 10, 3).find('*') != std::string::npos)
                refused = "Wert zu groß für das Feld.";
        if (refused) {
            row.messages.emplace_back(KSTATUSERROR, app::_T("Fehler :") + " " + kxxlimpLabel(app::_T("<Import>")) +
                                                        ": " + app::_T(refused));
            item.values[kStatusColumn] = std::move(row.messages);
            item.image = KIMPORTERROR;
            (void)lv.setItem(no, item);
            ++refusedRows_;
            continue;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

namespace {

// The item the boards are filed under, as the ordering systems' settings
// name it.
std::string kabafmBoardParent() {
    const auto* setup = app::appObject();
    app::OYINIFILE ini((std::filesystem::path(setup ? setup->CSOFT2() : std::string(".")) / "OYOS.INI").string());
    return ini.GETSTRINGVALUE("OSYSTEM1", "UVOZ", "1");
}

// A term of the project-wide tree, also in the revision's tree: an item
// there takes the name (and loses its designation macro), a missing one is
// copied to its sorted place without parents and change notices. Its OZ;
// empty when no number is left under the parent.
std::string kabafmFileTerm(classification::OYOBS& projectTree, classification::OYOBS& tree, const std::string& parent,
                           const std::string& name, int level) {
    std::string oz = projectTree.INSERTLITERAL(parent, name, level);
    if (oz.empty()) return oz;
    if (const auto item = tree.SEEKOB(oz)) {
        item->_XCDESCR = name;
        item->_XCMACRO.clear();
    } else if (const auto source = projectTree.SEEKOB(oz)) {
        (void)tree.INSERTOB(std::make_shared<classification::OYOB>(*source), true, false);
    }
    return oz;
}

}  // namespace

tender::IMPORTOUTCOME KXXLKABAFMIMP::WRITEROWS(app::WindowHandle owner, std::vector<KABAFMROW>& rows) {
    const std::string& folder = app::currentProjectDirectory();
    const auto notSaved = [&](const char* text, const std::string& table) {
        const int error = errno;
        return tender::IMPORTNOTSAVED(owner, folder, table, text, error);
    };
    // 1. The item the boards are filed under.
    const std::string boardParent = kabafmBoardParent();

    // 2. The project-wide ordering terms, with the revision's system.
    classification::OYOBS& tree = *OOBS();
    const std::string projectTable = (std::filesystem::path(folder) / "KXOBSG.DBF").string();
    (void)CHECKKXOBS(projectTable);
    classification::OYOBS projectTree(projectTable, tree._XOOSYSTEM);
    if (projectTree._XSIRC != 0) return notSaved("Die Ordnungsbegriffe konnten nicht geöffnet werden.", projectTable);

    // 3. The quantity records by ordering term and position.
    if (!OMASSEN()->setOrderByName(KXDBNAME(common::currentRevisionNumber(), "KXMAOB1")))
        return notSaved("Die Massen-Datei konnte nicht geöffnet werden.", OMASSEN()->ODB()->path());

    const auto fileTerm = [&](const std::string& parent, const std::string& name, int level) {
        return kabafmFileTerm(projectTree, tree, parent, name, level);
    };
    // 4. The rows in list order.
    for (KABAFMROW& row : rows) {
        const std::string board = fileTerm(boardParent, row.board, 2);
        const std::string line = board.empty() ? board : fileTerm(board, row.line, 3);
        if (line.empty()) {
            // No free number left under the board item: this row only.
            row.messages.emplace_back(KSTATUSERROR,
                                      app::_T("Fehler :") + " " + kxxlimpLabel(app::_T("<Import>")) + ": " +
                                          app::_T("Die Ordnungsbegriffe konnten nicht gespeichert werden.", "MBOX"));
            row.result = KIMPORTERROR;
            continue;
        }
        for (const auto& [oz, quantity] : row.quantities)
            if (!WRITEMENGE(oz, quantity, line))
                return notSaved("Nicht alle Massen konnten gespeichert werden.", OMASSEN()->ODB()->path());
    }

    // 5. Both trees back into their tables; the records on disk before the
    // unit ends.
    if (!tree.SAVE2DB()) return notSaved("Die Ordnungsbegriffe konnten nicht gespeichert werden.", tree._XCTABLEFILE);
    if (!projectTree.SAVE2DB()) return notSaved("Die Ordnungsbegriffe konnten nicht gespeichert werden.", projectTable);
    if (!OMASSEN()->ODB()->flush())
        return notSaved("Nicht alle Massen konnten gespeichert werden.", OMASSEN()->ODB()->path());
    return tender::IMPORTOUTCOME::Done;
}

bool KXXLKABAFMIMP::IMPORTDATA(gui::ListView& lv, bool importWarnings) {
    if (!OMASSEN() || !OMASSEN()->ODB() || !OOBS() || !OOBS()->_XOOSYSTEM) return false;
    const app::WindowHandle ownerHandle = importOwner(lv);
    std::vector<KABAFMROW> rows;
    bool nothing = false;
    refusedRows_ = 0;
    const std::string revision = KXDBNAME(common::currentRevisionNumber(), "");
    // The revision's tables and the project-wide terms (made when missing).
    tender::IMPORTUNITFILES unit{app::currentProjectDirectory(), {}, {revision, "KXOBSG"}, {}};
    app::TableSetChange change;
    tender::IMPORTSTEPS steps;
    steps.check = [&]() -> std::optional<tender::IMPORTFAULT> {
        rows = CHECKROWS(lv, importWarnings);
        nothing = rows.empty();
        return nothing ? std::optional(tender::IMPORTFAULT{}) : std::nullopt;
    };
    steps.apply = [&] {
        return writing(ownerHandle, "Nicht alle Massen konnten gespeichert werden.",
                       [&] { return WRITEROWS(ownerHandle, rows); });
    };
    const tender::IMPORTOUTCOME outcome = tender::RUNIMPORT(ownerHandle, workbookPath(), unit, change, steps);
    // A unit put back leaves the handles on the files it let go.
    if (outcome != tender::IMPORTOUTCOME::Done) REOPENTABLES();
    if (nothing) {
        filters::IMPORTTOOKNOTHING(ownerHandle, workbookPath());
        return true;
    }
    if (outcome != tender::IMPORTOUTCOME::Done) return false;
    bool allFiled = refusedRows_ == 0;
    for (KABAFMROW& row : rows) {
        row.item.values[kStatusColumn] = std::move(row.messages);
        row.item.image = row.result;
        (void)lv.setItem(row.no, row.item);
        allFiled = allFiled && row.result == KIMPORTOK;
    }
    if (!allFiled) {
        app::MBOX(ownerHandle, app::_T("Nicht alle Massen konnten gespeichert werden.", "MBOX"),
                  app::_T("Fehler", "MBOX"), gui::MB_OK | gui::MB_ICONSTOP | gui::MB_TASKMODAL, true);
        return false;
    }
    return true;
}

}  // namespace tamo::tender
