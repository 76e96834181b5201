// The edition menus held against their tables: every popup, item and
// separator in menu order with its caption, status-line text, help context
// and command; the toolbar buttons with their tooltips; the accelerator keys.
// A deviation is named by menu and item.
#include <gtest/gtest.h>

#include <QDir>
#include <QMainWindow>
#include <QPixmap>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/menus.h"
#include "editions/menus.h"
#include "platform/gui/application.h"
#include "platform/gui/render.h"
#include "platform/gui/shellwindow.h"
#include "platform/gui/testdriver.h"

using namespace tamo;

namespace {

// One row of a menu table: kind 'P' popup (on the bar or inside the popup
// named by parent), 'I' item, 'S' separator (its number counts but it is no item).
struct MenuTableRow {
    int id;
    char kind;
    int parent;
    const char* caption;
    const char* status;
    const char* help;
    const char* command;
};

const std::vector<MenuTableRow> kMVLT_US = {
    {15182, 'P', 0, "&Info", "Info", "", ""},
    {15183, 'I', 15182, "&About MVLT Database Server ...", "About tamoCAD ", "About tamoCAD", "ABOUTEVENT"},
    {15184, 'I', 15182, "&GUI Translator", "", "", "TRANSLATIONEVENT"},
    {15185, 'I', 15182, "GUI Translator &Manual", "", "", "MANTRANSEVENT"},
};
const std::vector<MenuTableRow> kZUV = {
    {1224, 'P', 0, "&Projekt", "Eingeben und Ändern von Projektvorgaben", "File", ""},
    {1225, 'I', 1224, "&Projekt-Navigator", "Aktuelles Projekt wählen, Projekte anlegen", "Projektwahl",
     "PROJEKTWAHLEVENT"},
    {1226, 'S', 1224, "", "", "", ""},
    {1227, 'I', 1224, "Projekt&angaben", "Eingeben und Ändern der Projektangaben", "Projektangaben",
     "PROJEKTANGABENEVENT"},
    {1228, 'S', 1224, "", "", "", ""},
    {1229, 'I', 1224, "&Zeichnungsverwaltung", "Zeichnungsverwaltung", "", "DWGLISTEVENT"},
    {1230, 'S', 1224, "", "", "", ""},
    {1231, 'I', 1224, "&Ende\tALT+F4", "tamoCAD verlassen", "Ende", "TAMOCADENDE"},
    {1232, 'P', 0, "&Zeichnungen", "interaktive Planbearbeitung", "", ""},
    {1233, 'I', 1232, "&Zeichnungs-Manager", "Installationspläne aufrufen, anlegen und kopieren", "", "ZUVDWGMANEVENT"},
    {1234, 'S', 1232, "", "", "", ""},
    {1235, 'I', 1232, "Serien&plots", "Vorher markierte Zeichnungen im Stapel hintereinander ausgeben", "SerienPlots",
     "ZUVSERIENPLOTEVENT"},
    {1236, 'P', 0, "&Massenermittlung", "", "", ""},
    {1237, 'I', 1236, "&Massenermittlung", "Massenermittlung aus Installationsplänen", "", "ZUVMASSENEVENT"},
    {1238, 'P', 0, "&Info", "Info", "", ""},
    {1239, 'I', 1238, "&Hilfe\tF1", "Hilfe zu tamoCAD ...", "", "TAMOCADHELPEVENT"},
    {1240, 'I', 1238, "&Über tamoCAD ...", "Über tamoCAD ...", "Über tamoCAD", "ABOUTEVENT"},
};
const std::vector<MenuTableRow> kVELSK_ST = {
    {558, 'P', 0, "&Projekt", "Eingeben und Ändern von Projektvorgaben", "File", ""},
    {32001, 'I', 558, "Projekt-&Navigator\tSTRG+P", "Aktuelles Projekt wählen, Projekte anlegen", "Projektwahl",
     "PROJEKTWAHLEVENT"},
    {560, 'S', 558, "", "", "", ""},
    {561, 'I', 558, "Projekt&angaben\tSTRG+A", "Eingeben und Ändern der Projektangaben", "Projektangaben",
     "PROJEKTANGABENEVENT"},
    {562, 'S', 558, "", "", "", ""},
    {563, 'I', 558, "&Tools und Add-Ins", "Tools und Addins aufrufen", "", "TOOLSEVENT"},
    {564, 'S', 558, "", "", "", ""},
    {565, 'I', 558, "&Ende\tALT+F4", "tamoCAD verlassen", "Ende", "TAMOCADENDE"},
    {566, 'P', 0, "CAD-&Bearbeitung", "interaktive Planbearbeitung", "", ""},
    {567, 'I', 566, "&Zeichnungs-Manager\tSTRG+Z", "CAD-Zeichnungen aufrufen, anlegen und kopieren", "", "DWGMANEVENT"},
    {568, 'S', 566, "", "", "", ""},
    {569, 'I', 566, "Zeichnungsdatenbank &reorgansieren", "Zeichnungsdatenbank reorganisieren", "", "DWGMANREORGEVENT"},
    {570, 'P', 0, "&Datenbank-Bearbeitung", "", "", ""},
    {571, 'I', 570, "&Gebäude-Manager", "", "", "OB3EVENT"},
    {572, 'S', 570, "", "", "", ""},
    {573, 'I', 570, "&Kabel-Stammdaten", "", "", "KABELSTAMMEVENT"},
    {574, 'I', 570, "&Verlegearten", "", "", "VAEVENT"},
    {575, 'I', 570, "&Steigetrassen", "", "", "CMLINKSEVENT"},
    {576, 'S', 570, "", "", "", ""},
    {577, 'I', 570, "Symbol-&Manager", "", "", "SYMMANEVENT"},
    {578, 'P', 0, "&Leistungsverzeichnis", "Massen, LV, Kabelzugliste, EIB ...", "", ""},
    {579, 'I', 578, "&Basis-LV festlegen", "Vorhandenes LV aus Kalkumax als Basis-LV festlegen", "", "LVBASELVEVENT"},
    {580, 'S', 578, "", "", "", ""},
    {581, 'I', 578, "LV &einlesen über Firmenschnittstelle", "", "", "LVIMPORTEVENT"},
    {582, 'I', 578, "LV einlesen über &GAEB-Schnittstelle", "LV einlesen über GAEB-Schnittstelle", "", "LVGAEBINEVENT"},
    {583, 'S', 578, "", "", "", ""},
    {584, 'I', 578, "&LV-Browser", "LV ansehen", "", "LVBROWSEREVENT"},
    {585, 'S', 578, "", "", "", ""},
    {586, 'I', 578, "Kalkumax LV-&Navigator", "", "", "OXLVEVENT"},
    {587, 'S', 578, "", "", "", ""},
    {588, 'I', 578, "LV ausgeben über &Firmenschnittstelle", "LV ausgeben über Firmenschnittstelle", "",
     "LVEXPORTEVENT"},
    {589, 'I', 578, "LV ausgeben über &GAEB-Schnittstelle", "LV ausgeben über GAEB-Schnittstelle", "",
     "LVGAEBOUTEVENT"},
    {590, 'P', 0, "CAD-&Auswertung", "", "", ""},
    {591, 'I', 590, "&Ergebnis-Manager\tSTRG+E", "Stückliste, LV, Kabelzugliste, Serienplot, EIB ...", "", "OXMEVENT"},
    {592, 'P', 0, "&Netzwerk", "", "", ""},
    {593, 'I', 592, "&Arbeitsstations-Name", "Eindeutige Bezeichnung für Arbeitsstation", "", "RLTCSTATIONIDEVENT"},
    {594, 'S', 592, "", "", "", ""},
    {595, 'I', 592, "&Resourcen-Übersicht", "Übersicht über alle gesperrten Resourcen der Arbeitsgruppe", "",
     "RLTCLANMANEVENT"},
    {596, 'P', 0, "&Info", "Info", "", ""},
    {597, 'I', 596, "&Hilfe\tF1", "Hilfe zu tamoCAD ...", "", "TAMOCADHELPEVENT"},
    {598, 'I', 596, "&Über tamoCAD ...", "Über tamoCAD ...", "Über tamoCAD", "ABOUTEVENT"},
};
const std::vector<MenuTableRow> kRUDURAZ = {
    {16574, 'P', 0, "&Projekt", "Eingeben und Ändern von Projektvorgaben", "File", ""},
    {32001, 'I', 16574, "Projekt-&Navigator", "Aktuelles Projekt wählen, Projekte anlegen", "Projektwahl",
     "PROJEKTWAHLEVENT"},
    {16576, 'S', 16574, "", "", "", ""},
    {16577, 'I', 16574, "Projekt&angaben", "Eingeben und Ändern der Projektangaben", "Projektangaben",
     "PROJEKTANGABENEVENT"},
    {16578, 'S', 16574, "", "", "", ""},
    {16579, 'I', 16574, "&Spracheinstellungen", "", "", "OYLANGEVENT"},
    {16580, 'S', 16574, "", "", "", ""},
    {16581, 'I', 16574, "&Konfigurations-Manager", "Konfigurations-Manager aufrufen", "", "CFGMANEVENT"},
    {16582, 'S', 16574, "", "", "", ""},
    {16583, 'P', 16574, "&Netzwerk", "", "", ""},
    {16584, 'I', 16583, "&Arbeitsstation einrichten", "Eindeutigen Namen für Arbeitsstation vergeben", "",
     "RLTCSTATIONIDEVENT"},
    {16585, 'S', 16583, "", "", "", ""},
    {16586, 'I', 16583, "&Resourcen-Übersicht", "Übersicht über die gesperrten Resourcen in der Arbeitsgruppe", "",
     "RLTCLANMANEVENT"},
    {16587, 'S', 16574, "", "", "", ""},
    {16588, 'P', 16574, "&Dienstprogramme", "", "", ""},
    {16589, 'I', 16588, "&Projektdatenbanken reorganisieren", "Projektdatenbanken reorganisieren und komprimieren", "",
     "REORGPROJECTEVENT"},
    {16590, 'S', 16588, "", "", "", ""},
    {16591, 'I', 16588, "&Stammdatenbanken reorganisieren", "Stammdatenbanken reorganisieren und komprimieren", "",
     "REORGSOFT2EVENT"},
    {16592, 'S', 16574, "", "", "", ""},
    {16593, 'P', 16574, "Projektdatenaustausch (TP&X)", "", "", ""},
    {16594, 'I', 16593, "&Import-Assistent", "Projekt-Daten (TPX) importieren", "", "IMPORTEVENT"},
    {16595, 'S', 16593, "", "", "", ""},
    {16596, 'I', 16593, "&Export-Assistent", "Projekt-Daten (TPX) exportieren", "", "EXPORTEVENT"},
    {16597, 'S', 16574, "", "", "", ""},
    {16598, 'I', 16574, "&Ende\tALT+F4", "tamoCAD verlassen", "Ende", "TAMOCADENDE"},
    {16599, 'P', 0, "CAD-&Bearbeitung", "interaktive Planbearbeitung", "", ""},
    {16600, 'I', 16599, "&Zeichnungs-Manager", "CAD-Zeichnungen aufrufen, anlegen und kopieren", "", "DWGMANEVENT"},
    {16601, 'S', 16599, "", "", "", ""},
    {16602, 'I', 16599, "Zeichnungsdatenbank &reorganisieren", "Zeichnungsdatenbank reorganisieren", "",
     "DWGMANREORGEVENT"},
    {16603, 'P', 0, "&Datenbank-Bearbeitung", "", "", ""},
    {16604, 'I', 16603, "&Gebäude-Manager", "Gebäude-Manager aufrufen", "", "OB3EVENT"},
    {16605, 'S', 16603, "", "", "", ""},
    {16606, 'I', 16603, "&Kabel-Stammdaten", "Kabel-Stammdaten verwalten", "", "KABELSTAMMEVENT"},
    {16607, 'I', 16603, "&Verlegearten", "Verlegearten verwalten", "", "VAEVENT"},
    {16608, 'I', 16603, "&Steigetrassen", "Steigetrassen verwalten", "", "CMLINKSEVENT"},
    {16609, 'S', 16603, "", "", "", ""},
    {16610, 'I', 16603, "Symbol-&Manager", "Symbol-Manager konfigurieren", "", "SYMMANEVENT"},
    {16611, 'S', 16603, "", "", "", ""},
    {16612, 'I', 16603, "Anlagen- und &Ortskennzeichnung", "Anlagen- und Ortskennzeichnungen verwalten", "",
     "AOKEVENT"},
    {16613, 'P', 0, "&Leistungsverzeichnis", "Massen, LV, Kabelzugliste, EIB ...", "", ""},
    {16614, 'I', 16613, "&Basis-LV festlegen", "Vorhandenes LV aus Kalkumax als Basis-LV festlegen", "",
     "LVBASELVEVENT"},
    {16615, 'S', 16613, "", "", "", ""},
    {16616, 'I', 16613, "LV &einlesen über Firmenschnittstelle", "", "", "LVIMPORTEVENT"},
    {16617, 'I', 16613, "LV einlesen über &GAEB-Schnittstelle", "LV einlesen über GAEB-Schnittstelle", "",
     "LVGAEBINEVENT"},
    {16618, 'S', 16613, "", "", "", ""},
    {16619, 'I', 16613, "&LV-Browser", "LV ansehen", "", "LVBROWSEREVENT"},
    {16620, 'S', 16613, "", "", "", ""},
    {16621, 'I', 16613, "Kalkumax LV-&Navigator", "", "", "OXLVEVENT"},
    {16622, 'S', 16613, "", "", "", ""},
    {16623, 'I', 16613, "LV ausgeben über &Firmenschnittstelle", "LV ausgeben über Firmenschnittstelle", "",
     "LVEXPORTEVENT"},
    {16624, 'I', 16613, "LV ausgeben über &GAEB-Schnittstelle", "LV ausgeben über GAEB-Schnittstelle", "",
     "LVGAEBOUTEVENT"},
    {16625, 'P', 0, "CAD-&Auswertung", "", "", ""},
    {16626, 'I', 16625, "&Ergebnis-Manager", "Stückliste, LV, Kabelzugliste, Serienplot, EIB ...", "", "OXMEVENT"},
    {16627, 'P', 0, "&Info", "Info", "", ""},
    {16628, 'I', 16627, "&Hilfe\tF1", "Hilfe zu tamoCAD ...", "", "TAMOCADHELPEVENT"},
    {16629, 'S', 16627, "", "", "", ""},
    {16630, 'P', 16627, "&Internet", "", "", ""},
    {16631, 'I', 16630, "tamoSystem &HomePage\tSTRG+I", "", "", "HOMEPAGEEVENT"},
    {16632, 'S', 16630, "", "", "", ""},
    {16633, 'I', 16630, "tamoSystem &Support\tSTRG+S", "", "", "SUPPORTEVENT"},
    {16634, 'S', 16627, "", "", "", ""},
    {16635, 'I', 16627, "&Über tamoCAD ...", "Über tamoCAD ...", "Über tamoCAD", "ABOUTEVENT"},
};
// The UK menu speaks English throughout: its status-line texts and the key
// names shown beside the captions ("Ctrl+P", not "STRG+P").
const std::vector<MenuTableRow> kUK = {
    {12831, 'P', 0, "&Project", "Enter and change the project settings", "File", ""},
    {12832, 'I', 12831, "&Project Navigator\tCtrl+P", "Choose, edit, create projects", "Projektwahl",
     "PROJEKTWAHLEVENT"},
    {12833, 'S', 12831, "", "", "", ""},
    {12834, 'I', 12831, "Project &Settings\tCtrl+S", "Set project details", "Projektangaben", "PROJEKTANGABENEVENT"},
    {12835, 'S', 12831, "", "", "", ""},
    {12836, 'I', 12831, "&Configuration Manager", "Edit, check project configuration", "", "CFGMANEVENT"},
    {12837, 'S', 12831, "", "", "", ""},
    {12838, 'P', 12831, "&Network", "", "", ""},
    {12839, 'I', 12838, "&Client Setup", "Setup unique client ID", "", "RLTCSTATIONIDEVENT"},
    {12840, 'S', 12838, "", "", "", ""},
    {12841, 'I', 12838, "&Resources", "Show workgroup network resources", "", "RLTCLANMANEVENT"},
    {12842, 'S', 12831, "", "", "", ""},
    {12843, 'P', 12831, "&Tools", "Run tools and add-ins", "", ""},
    {12844, 'I', 12843, "Reorganise &Project Database", "Compress and reorganise project database", "",
     "REORGPROJECTEVENT"},
    {12845, 'S', 12843, "", "", "", ""},
    {12846, 'I', 12843, "Reorganise &Application Database", "Compress and reorganise application databases", "",
     "REORGSOFT2EVENT"},
    {12847, 'S', 12831, "", "", "", ""},
    {12848, 'P', 12831, "Import/Export  (TP&X)", "", "", ""},
    {12849, 'I', 12848, "TPX &Import Wizzard", "Import project data (TPX)", "", "IMPORTEVENT"},
    {12850, 'S', 12848, "", "", "", ""},
    {12851, 'I', 12848, "TPX &Export Wizzard", "Export project data (TPX)", "", "EXPORTEVENT"},
    {12852, 'S', 12831, "", "", "", ""},
    {12853, 'I', 12831, "&Exit\tALT+F4", "Quit tamoCAD", "Ende", "TAMOCADENDE"},
    {12854, 'P', 0, "&CAD", "Interactive drawing work", "", ""},
    {12855, 'I', 12854, "&Drawing Manager\tCtrl+D", "Create, edit, launch CAD drawings", "", "DWGMANEVENT"},
    {12856, 'S', 12854, "", "", "", ""},
    {12857, 'I', 12854, "&Reorganise Drawing Database", "Reorganise drawing database", "", "DWGMANREORGEVENT"},
    {12858, 'S', 12854, "", "", "", ""},
    {12859, 'I', 12854, "&Review Clash Detection (NavisWorks)", "Review clash dectection results from NavisWorks", "",
     "CLASHEVENT"},
    {12860, 'P', 0, "&Database", "", "", ""},
    {12861, 'I', 12860, "&Building Manager", "Manage building structure", "", "OB3EVENT"},
    {12862, 'S', 12860, "", "", "", ""},
    {12863, 'I', 12860, "&Cable Data", "Access to cable database", "", "KABELSTAMMEVENT"},
    {12864, 'I', 12860, "Cable &Installation Types", "Create, edit cable mounting details", "", "VAEVENT"},
    {12865, 'I', 12860, "&DWG Link Matrix", "Create, edit vertical cable routes", "", "CMLINKSEVENT"},
    {12866, 'S', 12860, "", "", "", ""},
    {12867, 'I', 12860, "Label Manager / &Location Code ", "Create, edit location keys", "", "AOKEVENT"},
    {12868, 'S', 12860, "", "", "", ""},
    {12869, 'I', 12860, "&Symbol Manager", "Manage symbol-libraries", "", "SYMMANEVENT"},
    {12870, 'P', 0, "&tamoCAD RV", "Quantities, BOQ, cable pulling list, EIB ...", "", ""},
    // This status text names the bill-of-quantities databases as such.
    {12871, 'I', 12870, "&BOQ Database Manager", "Create bill-of-quantities databases, edit properties", "",
     "LVBASELVEVENT"},
    {12872, 'S', 12870, "", "", "", ""},
    {12873, 'I', 12870, "&Import BOQ via Interface", "Import Bill of Quantity via Interface", "", "LVIMPORTEVENT"},
    {12874, 'S', 12870, "", "", "", ""},
    {12875, 'I', 12870, "&Excel-Import Manager", "Import specifications from MS-Excel", "", "LVEXCELIMPORTEVENT"},
    {12876, 'S', 12870, "", "", "", ""},
    {12877, 'I', 12870, "BOQ &Editor", "View, edit specifications", "", "OXLVEVENT"},
    {12878, 'S', 12870, "", "", "", ""},
    {12879, 'I', 12870, "tamoCAD RV - Navigator", "Review, edit Quantities", "", "RVNAVEVENT"},
    {12880, 'S', 12870, "", "", "", ""},
    {12881, 'I', 12870, "Export BOQ via Interface", "Export Bill of Quantity via Interface", "", "RVINDOUTEVENT"},
    {12882, 'P', 0, "tamoCAD &Wartis", "", "", ""},
    {12883, 'I', 12882, "Device Manager", "Launch Device Manager", "", "FMDEVICEMANEVENT"},
    {12884, 'S', 12882, "", "", "", ""},
    {12885, 'I', 12882, "Maintenance Control Center", "Launch Maintenance Control Center", "", "FMMCCEVENT"},
    {12886, 'P', 0, "&Output", "", "", ""},
    {12887, 'I', 12886, "&Output Manager\tCtrl+O", "Bill of quantity, cable list, diagrams, other outputs ...", "",
     "OXMEVENT"},
    {12888, 'P', 0, "&Info", "Info", "", ""},
    {12889, 'I', 12888, "&Help\tF1", "Help on tamoCAD ...", "", "TAMOCADHELPEVENT"},
    {12890, 'S', 12888, "", "", "", ""},
    {12891, 'P', 12888, "&Internet", "", "", ""},
    {12892, 'I', 12891, "tamoCAD &HomePage UK\tCtrl+I", "tamoCAD Homepage UK", "", "HOMEPAGEEVENT"},
    {12893, 'S', 12891, "", "", "", ""},
    {12894, 'I', 12891, "tamoCAD &Support UK\tCtrl+S", "tamoCAD support page UK", "", "SUPPORTEVENT"},
    {12895, 'S', 12888, "", "", "", ""},
    {12896, 'I', 12888, "&About tamoCAD ...", "About tamoCAD ", "About tamoCAD", "ABOUTEVENT"},
    {12897, 'I', 12888, "&GUI Translator", "", "", "TRANSLATIONEVENT"},
    {12898, 'I', 12888, "GUI Translator &Manual", "", "", "MANTRANSEVENT"},
};

struct MenuTableButton {
    int id;  // 0: separator
    const char* tooltip;
};

struct MenuTable {
    const char* name;
    std::function<std::unique_ptr<app::MENU>(gui::ShellWindow*)> make;
    const std::vector<MenuTableRow>* rows;
    std::vector<MenuTableButton> toolbar;  // empty: the menu has none
    std::set<std::pair<std::string, int>> keys;
};

template <class M>
std::function<std::unique_ptr<app::MENU>(gui::ShellWindow*)> makeMenu() {
    return [](gui::ShellWindow* w) { return std::make_unique<M>(w); };
}

const std::vector<MenuTable>& editionMenuTables() {
    static const std::vector<MenuTable> tables = {
        {"MVLTMENU_US", makeMenu<editions::MVLTMENU_US>(), &kMVLT_US, {}, {}},
        {"TAMOCADMENU_ZUV",
         makeMenu<editions::TAMOCADMENU_ZUV>(),
         &kZUV,
         {{1225, ""}, {0, ""}, {1235, ""}, {1239, ""}, {0, ""}, {1231, "tamoCAD ZUV verlassen"}},
         {{"Alt+F4", 1231}, {"F1", 1239}}},
        {"TAMOCADMENU_VELSK_ST",
         makeMenu<editions::TAMOCADMENU_VELSK_ST>(),
         &kVELSK_ST,
         {{32001, ""}, {0, ""}, {0, ""}, {597, ""}, {0, ""}, {0, ""}, {565, "tamoCAD verlassen"}},
         {{"Ctrl+P", 32001}, {"Ctrl+A", 561}, {"Alt+F4", 565}, {"Ctrl+Z", 567}, {"Ctrl+E", 591}, {"F1", 597}}},
        {"TAMOCADMENU_RUDURAZ",
         makeMenu<editions::TAMOCADMENU_RUDURAZ>(),
         &kRUDURAZ,
         {{32001, ""}, {0, ""}, {0, ""}, {16628, ""}, {0, ""}, {0, ""}, {16598, "tamoCAD verlassen"}},
         {{"Alt+F4", 16598}, {"F1", 16628}, {"Ctrl+I", 16631}, {"Ctrl+S", 16633}}},
        // The English toolbar shows its captions as tooltips; its keys are
        // the ones its captions show, Ctrl+S on the project settings.
        {"TAMOCADMENU_UK",
         makeMenu<editions::TAMOCADMENU_UK>(),
         &kUK,
         {{12832, "Project Navigator"},
          {12834, "Project Settings"},
          {12855, "Drawing Manager"},
          {12879, "tamoCAD RV"},
          {12885, "tamoCAD Wartis"},
          {12887, "Output Manager"},
          {12889, "Help"},
          {12896, "Info"},
          {12894, "Support"},
          {12897, "GUI Translator"},
          {12853, "Exit"}},
         {{"Ctrl+P", 12832},
          {"Ctrl+S", 12834},
          {"Alt+F4", 12853},
          {"Ctrl+D", 12855},
          {"Ctrl+O", 12887},
          {"F1", 12889},
          {"Ctrl+I", 12892}}},
    };
    return tables;
}

// The resource flattened into table rows; separators carry no number.
void flattenMenu(const app::MENU& menu, const std::vector<gui::MenuItemResource>& items, int parent,
                 std::vector<MenuTableRow>& out, std::vector<std::string>& texts) {
    for (const auto& it : items) {
        const app::MENU::Item* reg = it.type == gui::MenuItemResource::Separator ? nullptr : menu.item(it.id);
        // Keep the texts alive beside the rows.
        texts.push_back(it.text);
        texts.push_back(it.statusText);
        texts.push_back(reg ? reg->helpContext : std::string());
        texts.push_back(it.operation);
        const char kind = it.type == gui::MenuItemResource::Popup       ? 'P'
                          : it.type == gui::MenuItemResource::Separator ? 'S'
                                                                        : 'I';
        out.push_back({kind == 'S' ? 0 : it.id, kind, parent, nullptr, nullptr, nullptr, nullptr});
        if (it.type == gui::MenuItemResource::Popup) flattenMenu(menu, it.children, it.id, out, texts);
    }
}

std::string describeMenuRow(const MenuTableRow& r) {
    const char* kind = r.kind == 'P' ? "popup" : r.kind == 'S' ? "separator" : "item";
    return std::string(kind) + " " + std::to_string(r.id) + " in " + std::to_string(r.parent);
}

// Every deviation of the menu object from its table, one line each.
std::vector<std::string> menuDeviations(const MenuTable& table, const app::MENU& menu) {
    std::vector<std::string> out;
    std::vector<MenuTableRow> rows;
    std::vector<std::string> texts;
    texts.reserve(4096);
    flattenMenu(menu, menu.resource().items, 0, rows, texts);
    const auto& want = *table.rows;
    const std::size_t n = std::max(rows.size(), want.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (i >= rows.size()) {
            out.push_back("missing: " + describeMenuRow(want[i]) + " \"" + want[i].caption + "\"");
            continue;
        }
        if (i >= want.size()) {
            out.push_back("extra: " + describeMenuRow(rows[i]) + " \"" + texts[4 * i] + "\"");
            continue;
        }
        const MenuTableRow& w = want[i];
        MenuTableRow h = rows[i];
        if (h.kind == 'S') h.id = w.kind == 'S' ? w.id : 0;
        if (h.kind != w.kind || h.id != w.id || h.parent != w.parent) {
            out.push_back("at " + std::to_string(i + 1) + ": " + describeMenuRow(h) + " where the table has " +
                          describeMenuRow(w));
            continue;
        }
        const std::pair<const char*, const char*> fields[] = {
            {"caption", w.caption}, {"status-line text", w.status}, {"help context", w.help}, {"command", w.command}};
        for (int f = 0; f < 4; ++f)
            if (texts[4 * i + f] != fields[f].second)
                out.push_back(describeMenuRow(w) + ": " + fields[f].first + " \"" + texts[4 * i + f] +
                              "\" where the table has \"" + fields[f].second + "\"");
    }
    // Toolbar: buttons and separators in order, tooltips.
    if (table.toolbar.empty() != !menu.toolbar()) out.push_back(menu.toolbar() ? "a toolbar" : "no toolbar");
    if (menu.toolbar()) {
        const auto& buttons = menu.toolbar()->buttons;
        if (buttons.size() != table.toolbar.size())
            out.push_back("toolbar: " + std::to_string(buttons.size()) + " entries where the table has " +
                          std::to_string(table.toolbar.size()));
        for (std::size_t i = 0; i < std::min(buttons.size(), table.toolbar.size()); ++i) {
            const int id = buttons[i].image ? buttons[i].id : 0;
            if (id != table.toolbar[i].id || buttons[i].tooltip != table.toolbar[i].tooltip)
                out.push_back("toolbar " + std::to_string(i + 1) + ": " + std::to_string(id) + " \"" +
                              buttons[i].tooltip + "\" where the table has " + std::to_string(table.toolbar[i].id) +
                              " \"" + table.toolbar[i].tooltip + "\"");
        }
    }
    // Accelerators: the same keys for the same items, and each class loads its menu's table.
    if (table.keys.empty() != !menu.accelerator())
        out.push_back(menu.accelerator() ? "accelerators" : "no accelerators");
    if (menu.accelerator()) {
        std::set<std::pair<std::string, int>> keys(menu.accelerator()->keys.begin(), menu.accelerator()->keys.end());
        for (const auto& k : keys)
            if (!table.keys.count(k))
                out.push_back("key " + k.first + " runs " + std::to_string(k.second) + ", not in the table");
        for (const auto& k : table.keys)
            if (!keys.count(k)) out.push_back("key " + k.first + " for " + std::to_string(k.second) + " is missing");
    }
    return out;
}

class EditionMenuTables : public ::testing::Test {
protected:
    void SetUp() override {
        gui::ensureApplication();
        gui::test::reset();
    }
};

TEST_F(EditionMenuTables, EveryEditionMenuMatchesItsTable) {
    for (const auto& table : editionMenuTables()) {
        SCOPED_TRACE(table.name);
        gui::ShellWindow win("tamoCAD");
        auto menu = table.make(&win);
        ASSERT_EQ(menu->name(), table.name);
        std::string all;
        for (const auto& d : menuDeviations(table, *menu)) all += "\n  " + d;
        EXPECT_TRUE(all.empty()) << table.name << " deviates from its table:" << all;
    }
}

TEST_F(EditionMenuTables, AcceleratorClassesLoadTheirMenusKeys) {
    const std::pair<std::string, app::ACCELERATOR> cases[] = {
        {"TAMOCADMENU_ZUV", editions::TAMOCADMENU_ZUV_ACCELERATOR()},
        {"TAMOCADMENU_VELSK_ST", editions::TAMOCADMENU_VELSK_ST_ACCELERATOR()},
        {"TAMOCADMENU_RUDURAZ", editions::TAMOCADMENU_RUDURAZ_ACCELERATOR()},
        {"TAMOCADMENU_UK", editions::TAMOCADMENU_UK_ACCELERATOR()},
    };
    for (const auto& [name, acc] : cases) {
        SCOPED_TRACE(name);
        const auto& table = *std::find_if(editionMenuTables().begin(), editionMenuTables().end(),
                                          // Clang 14 cannot capture a structured binding.
                                          [&name = name](const MenuTable& t) { return t.name == name; });
        std::set<std::pair<std::string, int>> keys(acc.resource().keys.begin(), acc.resource().keys.end());
        EXPECT_EQ(keys, table.keys);
    }
}

// What an English edition's menu shows (captions with their key names, and the
// status-line texts) holds no German letter or key name.
TEST_F(EditionMenuTables, TheEnglishMenusShowNoGerman) {
    for (const auto* rows : {&kUK, &kMVLT_US})
        for (const MenuTableRow& row : *rows)
            for (const std::string text : {row.caption, row.status}) {
                SCOPED_TRACE(std::to_string(row.id) + " " + text);
                EXPECT_EQ(text.find("STRG"), std::string::npos);
                for (const char* letter : {"ä", "ö", "ü", "Ä", "Ö", "Ü", "ß"})
                    EXPECT_EQ(text.find(letter), std::string::npos) << letter;
            }
}

// The table check itself finds a changed caption and a missing key.
TEST_F(EditionMenuTables, DeviationsAreNamed) {
    MenuTable table = editionMenuTables()[1];
    std::vector<MenuTableRow> rows = *table.rows;
    rows[1].caption = "&Projekt-Navigator ...";
    table.rows = &rows;
    table.keys.insert({"Ctrl+P", 1225});
    gui::ShellWindow win("tamoCAD");
    auto menu = table.make(&win);
    EXPECT_EQ(menuDeviations(table, *menu),
              (std::vector<std::string>{
                  "item 1225 in 1224: caption \"&Projekt-Navigator\" where the table has \"&Projekt-Navigator ...\"",
                  "key Ctrl+P for 1225 is missing"}));
}

// The images of the same command are the same in every menu.
TEST_F(EditionMenuTables, SameCommandSameImage) {
    std::map<std::string, std::set<int>> images;
    for (const auto& table : editionMenuTables()) {
        gui::ShellWindow win("tamoCAD");
        auto menu = table.make(&win);
        if (!menu->toolbar()) continue;
        for (const auto& b : menu->toolbar()->buttons)
            if (b.image) images[menu->item(b.id)->operation].insert(b.image);
    }
    for (const char* op : {"PROJEKTWAHLEVENT", "TAMOCADHELPEVENT", "TAMOCADENDE"}) {
        ASSERT_EQ(images.count(op), 1u) << op;
        EXPECT_EQ(images[op].size(), 1u) << op;
    }
}

// The three customer menus with their toolbars, saved for a reviewer.
TEST_F(EditionMenuTables, CustomerMenuPictures) {
    const std::string dir = std::string(TAMO_BINARY_DIR) + "/screenshots";
    QDir().mkpath(QString::fromStdString(dir));
    for (const auto& table : editionMenuTables()) {
        const std::string name = table.name;
        if (name == "MVLTMENU_US" || name == "TAMOCADMENU_UK") continue;
        gui::ShellWindow w("tamoCAD");
        auto menu = table.make(&w);
        menu->show();
        w.window()->resize(720, 110);
        EXPECT_TRUE(tamo::gui::savePng(w.window()->grab().toImage(), dir + "/" + name + ".png")) << name;
    }
}

}  // namespace
