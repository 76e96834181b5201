#include "results/output/oxbs.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/oxxl.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/oysetup.h"
#include "boards/panels/uspanel.h"
#include "cables/oxcm.h"
#include "cables/oxkabelstamm.h"
#include "classification/osystempick.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "objects/oxi.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "objects/uda.h"
#include "platform/gui/messagebox.h"
#include "platform/office/xlsx.h"
#include "results/output/reportwriters.h"
#include "results/output/voltagedialog.h"
#include "results/resultlinks.h"
#include "tender/model/kxprojektangaben.h"

#include "app/tables/oopendbf.h"
#include "app/values/appvalues.h"
#include "app/values/inputcheck.h"
#include "app/values/oyinifile.h"
#include "common/numtext.h"
#include "symbols/oxvgtypes.h"

namespace tamo::results::schedule {

namespace {

const char* const kListSections[OXBS::LIST_COUNT] = {
    "PHASE", "DESCR",      "TYPE",         "POLES",   "BREAKER",   "BREAKER_SIZE", "BREAKER_TYPE",
    "AMPS",  "CABLE_TYPE", "CIRCUIT_TYPE", "COMMENT", "COND_SIZE", "PROTCOND_SIZE"};

const char* const kHeaderKeys[OXBS::HEADER_COUNT] = {"PanelName",    "Location",     "DemandFactor_Percent",
                                                     "ADDITIONAL_A", "ADDITIONAL_B", "ADDITIONAL_C",
                                                     "PROJECTNO",    "PROJECT",      "REVISION",
                                                     "DATE"};

// The format file's path up to the last dot of its name (the folder may hold
// dots of its own).
std::string stemOf(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    const auto dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
    return path.substr(0, dot);
}

bool sizeCharacter(char c) {
    const char thousands = num::thousandsSeparator();
    return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || (thousands != 0 && c == thousands);
}

// The room of the panel's board symbol in the project's building tree:
// its description and short name; empty without a board symbol or when the
// room is not found.
std::string panelLocation(const boards::USPANEL& panel) {
    if (!panel._XOOBJECT) return {};
    const std::string roomOz = panel._XOOBJECT->GETPROPVALUE(objects::OXI::KPROPOB3OZ);
    objects::OXIDOCMANAGER* dm = objects::docManager();
    if (roomOz.empty() || !dm) return {};
    const classification::OYOBS* building = dm->GETESOBS(true);
    const auto room = building ? building->SEEKOB(roomOz) : nullptr;
    return room ? room->_XCDESCR + " " + room->_XCSHORTCUT : std::string();
}

// The characters of a text, a UTF-8 sequence counted once.
std::size_t characters(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// The columns of a schedule sheet as wide as its table needs: the slot
// rows and the heading row above them, each heading line apart. A text of
// the header block above runs on over the empty cells to its right and
// widens its column only where the next cell is filled; its numbers and
// dates always count. So the sheet prints one page wide at a legible size.
// A slot's text stands as the heading of its column does.
void fitScheduleColumns(office::Workbook& wb, long tableTop) {
    constexpr int kLastColumn = 26;
    // A date shows in the program's format, at most ten characters.
    constexpr std::size_t kDateCharacters = 10;
    const long last = wb.lastRow();
    for (int col = 1; col <= kLastColumn; ++col) {
        const std::string letters = office::columnLetters(col);
        std::size_t widest = 0;
        bool used = false;
        for (long row = 1; row <= last; ++row) {
            const auto value = wb.cellValue(letters + std::to_string(row));
            if (value.kind == office::CellValue::Kind::Empty) continue;
            used = true;
            const std::string text = wb.cellText(letters + std::to_string(row));
            if (value.kind == office::CellValue::Kind::Date) {
                widest = std::max(widest, kDateCharacters);
                continue;
            }
            // A text under a heading that stands right stands right too: a
            // schedule's right half mirrors its left.
            if (row > tableTop && value.kind == office::CellValue::Kind::Text &&
                wb.cellRight(letters + std::to_string(tableTop)) && !wb.cellRight(letters + std::to_string(row))) {
                office::CellFormat right;
                right.numberFormat = "@";
                right.right = true;
                (void)wb.setCell(letters, row, text, right);
            }
            if (row < tableTop && value.kind == office::CellValue::Kind::Text &&
                wb.cellText(office::columnLetters(col + 1) + std::to_string(row)).empty())
                continue;
            std::size_t start = 0;
            for (;;) {
                const auto lf = text.find('\n', start);
                widest = std::max(widest, characters(text.substr(start, lf == std::string::npos ? lf : lf - start)));
                if (lf == std::string::npos) break;
                start = lf + 1;
            }
        }
        // A column of header texts alone keeps the width fitted to them.
        if (used && widest > 0) (void)wb.setColumnWidth(letters, static_cast<double>(widest) * 1.15 + 2.0);
    }
}

}  // namespace

OXBS::OXBS(std::string formatFile) : _XCFORMATFILE(std::move(formatFile)) {
    // The workbooks are written as .xlsx; the template sits beside the
    // format file under the same stem.
    _XCTEMPLATE = stemOf(_XCFORMATFILE) + ".xlsx";
    _XCOUTPUT = app::projectFile("Panel_Schedule.xlsx");
    (void)GETCFG(_XCFORMATFILE);
}

const char* OXBS::listSection(List list) { return kListSections[list]; }

std::string OXBS::cell(List list, std::size_t n) const {
    const auto& cells = _XACELLS[list];
    return n >= 1 && n <= cells.size() ? cells[n - 1] : std::string();
}

bool OXBS::GETCFG(const std::string& formatFile) {
    for (auto& cells : _XACELLS) cells.clear();
    _XAUDANAMES.clear();
    _XAUDACELLS.clear();
    app::OYINIFILE ini(formatFile);
    _XFVERSION = ini.GETFLOATVALUE("Settings", "Version", 1, true);
    for (int l = 0; l < LIST_COUNT; ++l) {
        const int howMany = ini.GETINTVALUE(kListSections[l], "HowMany", 0);
        for (int n = 1; n <= howMany; ++n)
            _XACELLS[l].push_back(ini.GETSTRINGVALUE(kListSections[l], "Cell" + std::to_string(n)));
    }
    const int udas = ini.GETINTVALUE("HEADER", "UDAs", 0);
    for (int k = 1; k <= udas; ++k) {
        const std::string n = std::to_string(k);
        _XAUDANAMES.push_back(ini.GETSTRINGVALUE("HEADER", "UDA" + n + "Name"));
        _XAUDACELLS.push_back(ini.GETSTRINGVALUE("HEADER", "UDA" + n + "Cell"));
    }
    for (int h = 0; h < HEADER_COUNT; ++h) _XAHEADER[h] = ini.GETSTRINGVALUE("HEADER", kHeaderKeys[h]);
    _XCVOLTAGEUDA = ini.GETSTRINGVALUE("HEADER", "VOLTAGE_UDA");
    _XCVOLTAGECELL = ini.GETSTRINGVALUE("HEADER", "VOLTAGE_CELL");
    _XCCOSPHIUDA = ini.GETSTRINGVALUE("HEADER", "COSPHI_UDA");
    return true;
}

std::string OXBS::GETBREAKERSIZE(const std::string& breaker) {
    std::string size;
    for (char c : breaker)
        if (sizeCharacter(c)) size += c;
    return size;
}

std::string OXBS::GETBREAKERTYPE(const std::string& breaker) {
    std::string type;
    for (char c : breaker)
        if (!sizeCharacter(c)) type += c;
    return type;
}

std::pair<int, int> OXBS::voltages(double attribute) {
    double u3 = attribute;
    // A panel without a voltage of its own is fed by the project's supply.
    if (u3 <= 0) {
        double u1Project = 0, cosPhi = 0;
        (void)GETVOLTAGE(u1Project, u3, cosPhi);  // always TRUE
    }
    int u1 = static_cast<int>(u3 / std::sqrt(3.0));
    // A phase voltage below 1 would divide the currents by zero: such a
    // voltage counts as missing.
    if (u1 < 1) {
        u3 = 400;
        u1 = 230;
    }
    return {static_cast<int>(u3), u1};
}

double OXBS::slotCurrent(double load, int breakerType, double u3, double u1, double cosPhi) {
    if (breakerType != 3) return load / u1;
    // "3 pole, 1 circuit": each slot carries a third of the circuit's load;
    // its current is the circuit's three-phase current.
    const double c = cosPhi > 0 && cosPhi <= 1 ? cosPhi : 1;
    return load * 3 / (std::sqrt(3.0) * u3 * c);
}

bool OXBS::GENPSF(const std::shared_ptr<classification::OYOBS>& tree,
                  const std::vector<std::shared_ptr<classification::OYOB>>& panels, const std::string& revision,
                  const Date& date) {
    if (!tree || panels.empty()) return false;
    // The edition's project settings: the English editions keep them in "PROJECT.DBF".
    tender::KXPROJEKTANGABEN project(app::projectFile(tender::GETKXSET()));
    if (project._XSIRC == -1) return false;
    app::OXXL xl(_XCTEMPLATE, _XCOUTPUT);
    if (xl._XSIRC != 0) return false;
    cables::OXKABELSTAMM cableData;
    cableData.INIT();

    // At most kMaxPanelSheets sheets; the panels beyond get none.
    const std::size_t count = std::min(panels.size(), kMaxPanelSheets);
    xl.RENAMESHEET(xl.OLASTSHEET(), sheetName(panels[0]->_XCDESCR));
    const int templateSheet = xl.OSHEET();
    for (std::size_t i = 1; i < count; ++i) xl.COPYSHEET(templateSheet, sheetName(panels[i]->_XCDESCR));

    // The engine with the project's cable data and drawings: the circuits'
    // loads come from the cables of their lines. A project without cable
    // data (or drawings) has no cables, and its slots carry no load.
    auto engine = cables::OXCM::INIT();
    if (!engine || engine->_XSIRC == -1) engine = std::make_shared<cables::OXCM>();
    engine->_XOOBS(tree);
    const app::OYSETUP* setup = app::appObject();
    const bool uk = setup && setup->_XLUK;
    const bool us = setup && setup->_XLUS;
    auto put = [&xl](const std::string& address, const std::string& text) {
        if (!address.empty()) (void)xl.CELLNFSTR(address, text);
    };
    // The heading row stands above the first row of the slot cells.
    long tableTop = 0;
    for (const auto& cells : _XACELLS)
        for (const auto& address : cells)
            if (const std::string row = app::OXXL::GETROW(address); !row.empty() && row.size() <= 7) {
                const long r = std::stol(row) - 1;
                if (tableTop == 0 || r < tableTop) tableTop = r;
            }
    for (std::size_t i = 0; i < count; ++i) {
        xl.SWITCH(static_cast<int>(i) + 1);
        boards::USPANEL panel(engine);
        (void)panel.READFROMOB(panels[i], *tree);
        const auto udas = panel.OUDAS();
        auto attribute = [&udas](const std::string& name) {
            return udas && !name.empty() ? udas->GETATTRIBVALUEBYNAME(name) : std::string();
        };
        const auto [u3, u1] = voltages(num::val(attribute(_XCVOLTAGEUDA)));
        const double cosPhi = num::val(attribute(_XCCOSPHIUDA));
        put(_XCVOLTAGECELL, std::to_string(u3) + ", 3ph " + std::to_string(u1) + ", 1ph");
        for (std::size_t k = 0; k < _XAUDANAMES.size() && k < _XAUDACELLS.size(); ++k) {
            std::string text = attribute(_XAUDANAMES[k]);
            // "\n" in an attribute stands for a line break.
            for (auto pos = text.find("\\n"); pos != std::string::npos; pos = text.find("\\n", pos + 1))
                text.replace(pos, 2, "\n");
            put(_XAUDACELLS[k], text);
        }
        (void)panel.SETUPPANEL(true);
        (void)panel.CALC(true, true);
        put(_XAHEADER[DEMANDFACTOR], num::shortestText(panel._XFDEMANDFACTOR * 100));
        for (Header h : {ADDITIONAL_A, ADDITIONAL_B, ADDITIONAL_C})
            put(_XAHEADER[h], num::shortestText(panel._XFADDITIONALLOAD / 3));
        put(_XAHEADER[PANELNAME], panels[i]->_XCDESCR);
        put(_XAHEADER[PROJECT], project._XCPROJEKTBEZ);
        put(_XAHEADER[PROJECTNO], project._XCPROJEKTNUMMER);
        put(_XAHEADER[REVISION], revision);
        // A date a spreadsheet can sort and reformat, not its text.
        if (const std::string& at = _XAHEADER[DATE]; !at.empty()) {
            const std::string digits = app::OXXL::GETROW(at);
            app::OXXLCELL day = app::OXXLCELL::ofDate(date);
            if (!digits.empty() && digits.size() <= 7)
                (void)xl.CELL(app::OXXL::GETCOL(at), std::stol(digits), day, true);
        }
        put(_XAHEADER[LOCATION], panelLocation(panel));

        for (int j = 1; j <= panel.ISLOTS(); ++j) {
            const auto slot = panel.GETSLOTBYINDEX(j);
            if (!slot) continue;
            const auto n = static_cast<std::size_t>(slot->_XISLOT);
            const int poles = slot->_XIBREAKERPOLES;
            const std::string& breaker = slot->_XCBREAKER;
            const auto& circuit = slot->_XOCIRC;
            auto write = [&](List list, const std::string& text, bool merge) {
                const std::string address = cell(list, n);
                if (address.empty()) return;
                // A column of numbers shows its empty slots' mark where its
                // numbers stand, under its heading.
                const bool figures = list == POLES || list == PHASE || list == AMPS;
                if (const std::string row = app::OXXL::GETROW(address);
                    figures && text == KNONE() && !row.empty() && row.size() <= 7) {
                    app::OXXLCELL mark(text, "@", true);
                    (void)xl.CELL(app::OXXL::GETCOL(address), std::stol(row), mark);
                    return;
                }
                put(address, text);
                if (merge && uk && (poles == 3 || poles == 2)) (void)xl.MERGECELLS(address, poles);
            };
            if (circuit) {
                std::string cable = circuit->_XCCABLENAME;
                while (!cable.empty() && cable.back() == ' ') cable.pop_back();
                while (!cable.empty() && cable.front() == ' ') cable.erase(0, 1);
                write(CABLE_TYPE, cable, true);
                if (const auto dim = cableData.SEEKKABEL(circuit->_XCCABLENAME, circuit->_XCCABLETYPE)) {
                    write(COND_SIZE, num::toText(dim->_XFSIZECOND, 1), true);
                    write(PROTCOND_SIZE, num::toText(dim->_XFSIZEPROT, 1), true);
                }
            }
            write(DESCR, slot->_XCCIRCLOAD, true);
            write(CIRCUIT_TYPE, slot->_XCCIRCUITTYPE, true);
            write(COMMENT, slot->_XCCOMMENT, true);
            write(POLES, poles > 0 ? std::to_string(poles) : KNONE(), false);
            write(BREAKER, breaker.empty() ? KNONE() : breaker, false);
            write(BREAKER_SIZE, breaker.empty() ? KNONE() : GETBREAKERSIZE(breaker), true);
            write(BREAKER_TYPE, breaker.empty() ? KNONE() : GETBREAKERTYPE(breaker), true);
            const double load = slot->FLOAD();
            write(PHASE, load > 0 ? num::toText(us ? load : load * 0.001, 2) : KNONE(), false);
            write(AMPS, load > 0 ? num::toText(slotCurrent(load, slot->_XIBREAKERTYPE, u3, u1, cosPhi), 2) : KNONE(),
                  false);
            const std::string loadType = slot->CLOADTYPE();
            if (!loadType.empty()) write(TYPE, loadType, false);
        }
        // The form's columns take the width of what the panel put in them;
        // its rows keep the form's heights.
        xl.AUTOFORM(true);
        if (auto* wb = xl.OEXCEL97(); wb && tableTop > 0) fitScheduleColumns(*wb, tableTop);
    }
    // The page header's date as the sheet's own date cell shows it, in the
    // program's date format (a spreadsheet's own date code follows the reader).
    (void)xl.WRITEHEADERITEM("$D$", dtoc(date));
    xl.SWITCH(1);
    const bool written = xl.DESTROY();
    if (written && panels.size() > kMaxPanelSheets)
        app::MBOX(app::OYPARENTWINDOW(), app::_T("Es wurden nur die ersten 254 Verteilungen ausgegeben."),
                  app::_T("Info"), gui::MB_ICONINFORMATION | gui::MB_TASKMODAL, true);
    return written;
}

bool OXBS::GEN() {
    app::OXXL xl(_XCTEMPLATE, _XCOUTPUT);
    if (xl._XSIRC != 0) return false;
    app::OXDBSERVERPTR table;
    if (!app::OOPEN_DBF(app::projectFile("GLS.DBF"), "", true, table)) {
        // The copy of the template stays as it was made.
        (void)xl.DESTROY();
        return false;
    }
    const symbols::OXVGTYPES classes;
    auto put = [&xl, this](List list, std::size_t row, const std::string& text) {
        const std::string address = cell(list, row);
        if (!address.empty()) (void)xl.CELLNFSTR(address, text);
    };
    (void)table->goTop();
    const std::string board = table->eof() ? std::string() : table->getString("DIST", true);
    std::size_t r = 0;
    while (!table->eof() && table->getString("DIST", true) == board) {
        const std::string line = table->getString("LINENR", true);
        double load = table->getNumber("CONVAL");
        int classId = static_cast<int>(table->getNumber("VGTYPE"));
        int phases = static_cast<int>(table->getNumber("PHASE"));
        (void)table->skip();
        while (!table->eof() && table->getString("LINENR", true) == line) {
            load += table->getNumber("CONVAL");
            const int other = static_cast<int>(table->getNumber("VGTYPE"));
            if (classId == 0) {
                classId = other;
            } else {
                const auto current = classes.GETTYPEBYID(classId);
                const auto candidate = classes.GETTYPEBYID(other);
                // The lower priority number wins; equal ones keep the first.
                if (current && candidate && candidate->_XSIPRIO < current->_XSIPRIO) classId = other;
            }
            phases = std::max(phases, static_cast<int>(table->getNumber("PHASE")));
            (void)table->skip();
        }
        const int poles = std::max(phases, 1);
        ++r;
        const auto type = classes.GETTYPEBYID(classId);
        if (type) {
            if (classes._XLFACTOR1) load *= type->_XFFACTOR1;
            if (classes._XLFACTOR2) load *= type->_XFFACTOR2;
            if (classes._XLFACTOR3) load *= type->_XFFACTOR3;
            put(TYPE, r, type->_XCCALCCODE);
            if (!type->_XCBREAKER.empty()) {
                put(BREAKER, r, type->_XCBREAKER);
                put(BREAKER_SIZE, r, GETBREAKERSIZE(type->_XCBREAKER));
                put(BREAKER_TYPE, r, GETBREAKERTYPE(type->_XCBREAKER));
            }
        }
        put(POLES, r, std::to_string(poles));
        put(DESCR, r, line);
        if (poles >= 1 && poles <= 3) {
            const std::string share = num::toText(load / poles, 2);
            for (int k = 0; k < poles; ++k) {
                put(PHASE, r + k, share);
                if (k > 0 && type) put(TYPE, r + k, type->_XCCALCCODE);
            }
            r += static_cast<std::size_t>(poles - 1);
        }
    }
    (void)app::CLOSEDB(table.get());
    return xl.DESTROY();
}

std::string OXBS::sheetName(const std::string& description) { return app::MAKEVALIDFILENAME(description, true); }

bool writePanelSchedules(const std::string& formatFile, const Value& structure, const Value& panels,
                         const std::string& revision, const Value& date) {
    const auto ref = structure.objectAs<classification::OYOBSREF>();
    if (!ref || !ref->TREE()) return false;
    // The writer's tree must outlive the run; a borrowed one is not owned.
    std::shared_ptr<classification::OYOBS> tree =
        ref->owned ? ref->owned : std::shared_ptr<classification::OYOBS>(ref->tree, [](classification::OYOBS*) {});
    std::vector<std::shared_ptr<classification::OYOB>> items;
    if (panels.isArray())
        for (const auto& oz : panels.array())
            if (auto item = tree->SEEKOB(oz.textOr())) items.push_back(std::move(item));
    if (items.empty()) return false;
    const Date when = date.isDate() ? date.date() : Date::today();
    OXBS writer(formatFile);
    return writer.GENPSF(tree, items, revision, when);
}

void installPanelScheduleWriter() {
    setPanelScheduleWriter([](const results::PanelScheduleDoor& door, const Value& structure, const Value& panels,
                              const std::string& revision, const Value& date) {
        return writePanelSchedules(door.formatFile(), structure, panels, revision, date);
    });
}

}  // namespace tamo::results::schedule

namespace tamo::results {

bool writeBoardSchedule(const std::string& formatFile) { return schedule::OXBS(formatFile).GEN(); }

}  // namespace tamo::results
