/*
 * Builds two plain-text listings, one of the main-window commands and one of the service numbers,
 * and returns them as strings without printing anything. For the commands, the menus of one
 * edition are flattened into a map from command name to menu path. Each listed command then takes
 * its text from that map, else from a fixed bilingual table, else from a stock phrase. The
 * services come straight from the dispatch table, one line per row. Both listings go through the
 * same line formatter, and no state is kept between calls.
 */
#include "shell/programhelp.h"

#include <exception>
#include <map>
#include <string>
#include <vector>

#include "cadlink/dispatchtable.h"
#include "platform/gui/shellwindow.h"
#include "shell/mainwincmds.h"

namespace tamo::shell {

namespace {

// The menu text as a user reads it: no mnemonic marks, no shortcut column.
std::string plainText(const std::string& text) {
    std::string out;
    // A single mark is dropped and a doubled one stands for a literal ampersand: "Save &&
    // E&xit\tCtrl+Q" becomes "Save & Exit".
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\t') break;
        if (text[i] == '&') {
            // The bounds test lets a mark at the very end of the text be dropped without reading
            // past it; the increment consumes the second mark of a pair so that it is not taken
            // for a new mnemonic.
            if (i + 1 < text.size() && text[i + 1] == '&') out += text[++i];
            continue;
        }
        out += text[i];
    }
    return out;
}

// Walks the menu tree depth first and passes the path so far down to the children. Entries that
// are neither popups nor items with an operation, separators for instance, add nothing to the map.
void collect(const std::vector<gui::MenuItemResource>& items, const std::string& path,
             std::map<std::string, std::string>& out) {
    for (const auto& item : items) {
        // The separator goes in only below the top level, so a path never starts with " > ";
        // mainWindowCommandHelp cuts the path at this same string, so the two must change
        // together.
        const std::string here = path.empty() ? plainText(item.text) : path + " > " + plainText(item.text);
        if (item.type == gui::MenuItemResource::Popup)
            collect(item.children, here, out);
        else if (item.type == gui::MenuItemResource::Item && !item.operation.empty())
            out.emplace(item.operation, here);  // the first place a command sits wins
    }
}

// The menus an edition reads its command texts from, its own first. The
// German edition's customer menus name commands its standard menu lacks.
std::vector<const char*> editionMenus(const std::string& edition) {
    // The edition is matched exactly, case included, and any value other than "UK" or "US" falls
    // through to the German list. The order within that list matters, because collect keeps the
    // first text found for a command.
    if (edition == "UK") return {"TAMOCADMENU_UK"};
    if (edition == "US") return {"MVLTMENU_US"};
    return {"TAMOCADMENU", "TAMOCADMENU_ZUV", "TAMOCADMENU_RUDURAZ", "TAMOCADMENU_VELSK_ST", "TAMOCADCMENU"};
}

std::map<std::string, std::string> menuPaths(const std::string& edition) {
    std::map<std::string, std::string> out;
    for (const char* menu : editionMenus(edition)) {
        // The try sits inside the loop so that a menu that fails to load costs only its own texts
        // and the later menus are still read.
        try {
            collect(gui::menuResource(menu).items, {}, out);
        } catch (const std::exception&) {
            // A menu the build lacks names no command.
        }
    }
    return out;
}

// What a command opens where the edition's menus have no item for it: the
// German and the English words of the window it opens.
struct CommandText {
    // Compared whole and case-sensitively with the command name; the two texts are printed as they
    // stand, without passing through plainText, so they must carry no mnemonic marks.
    const char* operation;
    const char* german;
    const char* english;
};
// Searched from top to bottom, so the lookup does not depend on the alphabetical order. The names
// must stay unique: the search does not stop at a hit, and a second row for the same command would
// override the first.
constexpr CommandText kCommandTexts[] = {
    {"ABOUTEVENT", "Über tamoCAD ...", "About tamoCAD ..."},
    {"ADREVENT", "Gebäudestruktur", "Building structure"},
    {"AOKEVENT", "Anlagen- und Ortskennzeichnung", "Label Manager / Location Code"},
    {"CFGMANEVENT", "Konfigurations-Manager", "Configuration Manager"},
    {"CLASHEVENT", "Kollisionsprüfung auswerten (NavisWorks)", "Review Clash Detection (NavisWorks)"},
    {"CMEVENT", "Verkabelungsstruktur", "Cabling structure"},
    {"CMLINKSEVENT", "Steigetrassen", "DWG Link Matrix"},
    {"DWGLISTEVENT", "Zeichnungsverwaltung", "Drawing register"},
    {"DWGMANEVENT", "Zeichnungs-Manager", "Drawing Manager"},
    {"DWGMANREORGEVENT", "Zeichnungs-Datenbank reorganisieren", "Reorganise Drawing Database"},
    {"EXPORTEVENT", "Export-Assistent", "TPX Export Wizard"},
    {"HOMEPAGEEVENT", "tamoSystem HomePage", "tamoCAD home page"},
    {"IMPORTEVENT", "Import-Assistent", "TPX Import Wizard"},
    {"KABELSTAMMEVENT", "Kabel-Stammdaten", "Cable Data"},
    {"LVBASELVEVENT", "Basis-LV festlegen", "BOQ Database Manager"},
    {"LVBROWSEREVENT", "LV-Browser", "BOQ Browser"},
    {"LVEXCELIMPORTEVENT", "LV einlesen über Excel-Schnittstelle", "Excel-Import Manager"},
    {"LVEXPORTEVENT", "LV ausgeben über Firmenschnittstelle", "Export BOQ via Interface"},
    {"LVGAEBINEVENT", "LV einlesen über GAEB-Schnittstelle", "Import BOQ via GAEB"},
    {"LVGAEBOUTEVENT", "LV ausgeben über GAEB-Schnittstelle", "Export BOQ via GAEB"},
    {"LVIMPORTEVENT", "LV einlesen über Firmenschnittstelle", "Import BOQ via Interface"},
    {"OB3EVENT", "Gebäude-Manager", "Building Manager"},
    {"OXADREVENT", "Adressen", "Addresses"},
    {"OXLVEVENT", "LV-Navigator", "BOQ Editor"},
    {"OXMEVENT", "Ergebnis-Manager", "Output Manager"},
    {"OYLANGEVENT", "Spracheinstellungen", "Language Settings"},
    {"PROJEKTANGABENEVENT", "Projektangaben", "Project Settings"},
    {"PROJEKTWAHLEVENT", "Projekt-Navigator", "Project Navigator"},
    {"REORGPROJECTEVENT", "Projektdatenbanken reorganisieren", "Reorganise Project Database"},
    {"REORGSOFT2EVENT", "Stammdatenbanken reorganisieren", "Reorganise Application Database"},
    {"RLTCLANMANEVENT", "Resourcen-Übersicht", "Resources"},
    {"RLTCSTATIONIDEVENT", "Arbeitsstation einrichten", "Client Setup"},
    {"RVGAEBOUTEVENT", "LV/Massen ausgeben über GAEB-Schnittstelle", "Export BOQ and quantities via GAEB"},
    {"RVINDOUTEVENT", "LV/Massen ausgeben über Firmenschnittstelle", "Export BOQ and quantities via Interface"},
    {"RVNAVEVENT", "tamoCAD RV - Navigator", "tamoCAD RV - Navigator"},
    {"STVERT1EVENT", "Stammdaten einpolige Schaltbilder", "Single-line schematic master data"},
    {"STVERTEVENT", "Stammdaten allpolige Schaltbilder", "All-pole schematic master data"},
    {"SUPPORTEVENT", "tamoSystem Support", "tamoCAD support"},
    {"SYMMANEVENT", "Symbol-Manager", "Symbol Manager"},
    {"TAMOCADHELPEVENT", "Hilfe", "Help"},
    {"TOOLSEVENT", "Tools und Add-Ins", "Tools and add-ins"},
    {"UVMANEVENT1P", "Verteiler-Manager einpolig", "Distribution Manager, single-line"},
    {"UVMANEVENT3P", "Verteiler-Manager allpolig", "Distribution Manager, all-pole"},
    {"VAEVENT", "Verlegearten", "Cable Installation Types"},
    {"ZUVDWGMANEVENT", "Zeichnungs-Manager (Installationspläne)", "Drawing Manager (installation drawings)"},
    {"ZUVMASSENEVENT", "Massenermittlung", "Quantity take-off"},
    {"ZUVSERIENPLOTEVENT", "Serienplots", "Batch plots"},
    {"ZVEVENT", "Zeichnungsnummern", "Drawing numbers"},
};

// The GUI translator's commands: the installation ships no translator mode.
bool translatorCommand(const std::string& operation) {
    return operation == "TRANSLATIONEVENT" || operation == "MANTRANSEVENT";
}

// An empty result means the row passes no argument, and serviceHelp then leaves out the
// parentheses.
std::string argumentText(cadlink::DispatchRow::Arg arg) {
    using A = cadlink::DispatchRow::Arg;
    switch (arg) {
    case A::None: return {};
    case A::False: return "FALSE";
    case A::True: return "TRUE";
    case A::Int0: return "0";
    case A::Int1: return "1";
    case A::Int2: return "2";
    case A::Pick: return "pick";
    case A::NoHeight: return "no height";
    case A::Projekt: return "project tables";
    case A::Stamm: return "master tables";
    case A::TranslateFlag: return "translate flag";
    }
    // Reached only by a value outside the enumerators listed above, which then reads like no
    // argument.
    return {};
}

// One help line: "  ", the name padded to `width`, a blank, the text. Built
// in place: moving a short string out of a concatenation makes the
// optimiser warn of a bound it cannot see.
void appendLine(std::string& out, const std::string& name, std::size_t width, const std::string& text) {
    out.append("  ").append(name);
    // The test also keeps the unsigned subtraction from wrapping round when a name is longer than
    // the column; such a name just pushes its text to the right. With width 24, "VAEVENT" (7
    // characters) gets 17 blanks and then the separating one.
    if (name.size() < width) out.append(width - name.size(), ' ');
    out.append(" ").append(text).append("\n");
}

}  // namespace

std::string mainWindowCommandHelp(const std::string& edition) {
    const auto paths = menuPaths(edition);
    const bool english = edition == "UK" || edition == "US";
    std::string out;
    for (const std::string& name : mainWindowCommandNames()) {
        // Left out here means only left out of the help text; nothing is disabled.
        if (!userCommand(name) || translatorCommand(name)) continue;
        // What the command opens, in the words of the edition menus' item;
        // those menus are not shown on this system, so not their path.
        std::string what;
        if (const auto p = paths.find(name); p != paths.end()) {
            // Only the part after the last separator is kept: "A > B > C" gives "C", the 3 being
            // the length of " > ". A top-level item has no separator and is taken whole.
            const auto last = p->second.rfind(" > ");
            what = last == std::string::npos ? p->second : p->second.substr(last + 3);
        } else {
            for (const CommandText& t : kCommandTexts)
                if (name == t.operation) what = english ? t.english : t.german;
        }
        // Also catches a menu item whose text is empty once stripped, since a command found in the
        // menus does not go on to the table.
        if (what.empty()) what = english ? "(opens no window of its own)" : "(öffnet kein eigenes Fenster)";
        appendLine(out, name, 24, what);
    }
    return out;
}

// Unlike the command help this takes no edition: its words are English throughout, and a differing
// British target is added to the same line.
std::string serviceHelp() {
    using K = cadlink::DispatchRow::Kind;
    std::string out;
    for (const auto& row : cadlink::dispatchTable()) {
        std::string what;
        // The target is read only for dialogs and routines; the other kinds are described by fixed
        // words.
        switch (row.kind) {
        case K::None: what = "hands back only"; break;
        case K::Dialog: what = "dialog " + std::string(row.target); break;
        case K::Routine: what = "runs " + std::string(row.target); break;
        case K::ProjectSwitch: what = "switches to the CAD side's project"; break;
        case K::JobCancel: what = "cancels the current CAD dialog"; break;
        }
        const std::string arg = argumentText(row.arg);
        if (!arg.empty()) what += " (" + arg + ")";
        // The target is dereferenced here, so it must point to a string even when there is no
        // British variant; an empty one adds nothing.
        if (*row.ukTarget) what += "; British edition: " + std::string(row.ukTarget);
        if (row.undefined) what += "; not in this program: answered as unknown";
        if (row.keepCadEnabled) what += "; the CAD window stays enabled";
        // Service 790 is padded to five places, so its text starts after eight characters: two
        // blanks, the padded number and the separating blank.
        appendLine(out, std::to_string(row.service), 5, what);
    }
    return out;
}

}  // namespace tamo::shell
