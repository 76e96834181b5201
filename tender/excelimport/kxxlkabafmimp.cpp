#include "tender/excelimport/kxxlkabafmimp.h"

#include <QWidget>

#include <algorithm>
#include <any>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/values/appvalues.h"
#include "app/ui/mbox.h"
#include "app/tables/oopendbf.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "app/text/translator.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/strings.h"
#include "common/tenderlink.h"
#include "common/value.h"
#include "platform/dbf/dbf.h"
#include "tender/excelimport/kxxlkabafm.h"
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

bool KXXLKABAFMIMP::IMPORTDATA(gui::ListView& lv, bool importWarnings) {
    if (!OMASSEN() || !OMASSEN()->ODB() || !OOBS() || !OOBS()->_XOOSYSTEM) return false;
    const app::WindowHandle ownerHandle = importOwner(lv);
    const auto fail = [&](const char* text) {
        app::MBOX(ownerHandle, app::_T(text, "MBOX"), app::_T("Fehler", "MBOX"),
                  gui::MB_OK | gui::MB_ICONSTOP | gui::MB_TASKMODAL, true);
        return false;
    };

    // 1. The item the boards are filed under.
    const auto* setup = app::appObject();
    app::OYINIFILE ini((std::filesystem::path(setup ? setup->CSOFT2() : std::string(".")) / "OYOS.INI").string());
    const std::string boardParent = ini.GETSTRINGVALUE("OSYSTEM1", "UVOZ", "1");

    // 2. The project-wide ordering terms, with the revision's system.
    classification::OYOBS& tree = *OOBS();
    const std::string projectTable =
        (std::filesystem::path(app::currentProjectDirectory()) / "KXOBSG.DBF").string();
    (void)CHECKKXOBS(projectTable);
    classification::OYOBS projectTree(projectTable, tree._XOOSYSTEM);
    if (projectTree._XSIRC != 0) return fail("Die Ordnungsbegriffe konnten nicht geöffnet werden.");

    // 3. The quantity records by ordering term and position.
    if (!OMASSEN()->setOrderByName(KXDBNAME(common::currentRevisionNumber(), "KXMAOB1")))
        return fail("Die Massen-Datei konnte nicht geöffnet werden.");

    // A term of the project-wide tree, also in the revision's tree: an item
    // there takes the name (and loses its designation macro), a missing one
    // is copied to its sorted place without parents and change notices.
    const auto fileTerm = [&](const std::string& parent, const std::string& name, int level) {
        const std::string oz = projectTree.INSERTLITERAL(parent, name, level);
        if (oz.empty()) return oz;
        if (const auto item = tree.SEEKOB(oz)) {
            item->_XCDESCR = name;
            item->_XCMACRO.clear();
        } else if (const auto source = projectTree.SEEKOB(oz)) {
            (void)tree.INSERTOB(std::make_shared<classification::OYOB>(*source), true, false);
        }
        return oz;
    };

    const auto oz2Field = _XOIMPFIELDS.GETFIELDBYCODE(KFIELDOZ2);
    const auto menge2Field = _XOIMPFIELDS.GETFIELDBYCODE(KFIELDMENGE2);
    bool writeFailed = false;
    // 4. The rows in list order.
    for (int no = 1; no <= lv.itemCount(); ++no) {
        gui::ListViewItem item;
        if (!startImportRow(lv, no, importWarnings, item)) continue;
        lv.setCurrentItemNo(no);

        int result = KIMPORTOK;
        IMPMESSAGES messages = impMessages(item);
        const auto addError = [&](const char* text) {
            messages.emplace_back(KSTATUSERROR,
                                  app::_T("Fehler :") + " " + kxxlimpLabel(app::_T("<Import>")) + ": " + app::_T(text));
            result = KIMPORTERROR;
            writeFailed = true;
        };
        // MENGE holds 10 places with 3 decimals: a larger quantity is
        // refused with a message, never cut.
        const auto write = [&](const std::string& oz, double quantity, const std::string& line) {
            if (dbf::strNumber(quantity, 10, 3).find('*') != std::string::npos)
                addError("Wert zu groß für das Feld.");
            else if (!WRITEMENGE(oz, quantity, line))
                addError("Der Datensatz konnte nicht gespeichert werden.");
        };
        const std::string board = fileTerm(boardParent, kxxlimpText(item, "UV"), 2);
        const std::string line = board.empty() ? board : fileTerm(board, kxxlimpText(item, "LINIE"), 3);
        if (line.empty()) {
            addError("Die Ordnungsbegriffe konnten nicht gespeichert werden.");
        } else {
            if (const std::string cable = kabAfmOz(item, "OZ1"); !cable.empty())
                write(cable, kxxlimpValue(item, "MENGE1"), line);
            if (oz2Field)
                if (const std::string conduit = kabAfmOz(item, oz2Field->_XSLVNAME); !conduit.empty())
                    write(conduit, menge2Field ? kxxlimpValue(item, menge2Field->_XSLVNAME) : 0.0, line);
        }
        item.values[kStatusColumn] = std::move(messages);
        item.image = result;
        (void)lv.setItem(no, item);
    }

    // 5. Both trees back into their tables.
    if (!tree.SAVE2DB() || !projectTree.SAVE2DB())
        return fail("Die Ordnungsbegriffe konnten nicht gespeichert werden.");
    if (writeFailed) return fail("Nicht alle Massen konnten gespeichert werden.");
    return true;
}

}  // namespace tamo::tender
