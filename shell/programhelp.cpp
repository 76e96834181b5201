#include "shell/programhelp.h"

#include <exception>
#include <map>
#include <set>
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
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\t') break;
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') out += text[++i];
            continue;
        }
        out += text[i];
    }
    return out;
}

void collect(const std::vector<gui::MenuItemResource>& items, const std::string& path,
             std::map<std::string, std::string>& out) {
    for (const auto& item : items) {
        const std::string here = path.empty() ? plainText(item.text) : path + " > " + plainText(item.text);
        if (item.type == gui::MenuItemResource::Popup)
            collect(item.children, here, out);
        else if (item.type == gui::MenuItemResource::Item && !item.operation.empty())
            out.emplace(item.operation, here);  // the first place a command sits wins
    }
}

// The standard menu first; commands only an edition's menu holds come after.
// The English editions read the English menus only.
std::map<std::string, std::string> menuPaths(bool english) {
    static const std::vector<const char*> all = {"TAMOCADMENU",     "TAMOCADMENU_UK",      "MVLTMENU_US",
                                                 "TAMOCADMENU_ZUV", "TAMOCADMENU_RUDURAZ", "TAMOCADMENU_VELSK_ST",
                                                 "TAMOCADCMENU"};
    static const std::vector<const char*> englishMenus = {"TAMOCADMENU_UK", "MVLTMENU_US"};
    std::map<std::string, std::string> out;
    for (const char* menu : english ? englishMenus : all) {
        try {
            collect(gui::menuResource(menu).items, {}, out);
        } catch (const std::exception&) {
            // A menu the build lacks names no command.
        }
    }
    return out;
}

// Commands of the English menus that the German menu lacks: the main window
// offers them only in an English edition whose translator is in online mode.
std::set<std::string> englishOnly() {
    std::map<std::string, std::string> german, english;
    try {
        collect(gui::menuResource("TAMOCADMENU").items, {}, german);
        collect(gui::menuResource("TAMOCADMENU_UK").items, {}, english);
    } catch (const std::exception&) {
        return {};
    }
    std::set<std::string> out;
    for (const auto& [op, path] : english)
        if (!german.count(op)) out.insert(op);
    return out;
}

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
    return {};
}

std::string padded(std::string s, std::size_t width) {
    if (s.size() < width) s.append(width - s.size(), ' ');
    return s;
}

}  // namespace

std::string mainWindowCommandHelp(bool english) {
    const auto paths = menuPaths(english);
    const auto translatorOnly = englishOnly();
    std::string out;
    for (const std::string& name : mainWindowCommandNames()) {
        if (!userCommand(name)) continue;
        // What the command opens, in the words of the edition menus' item;
        // those menus are not shown on this system, so not their path.
        const auto p = paths.find(name);
        std::string what = "(no item text)";
        if (p != paths.end()) {
            const auto last = p->second.rfind(" > ");
            what = last == std::string::npos ? p->second : p->second.substr(last + 3);
        }
        if (translatorOnly.count(name)) what += " (English editions with the GUI translator switched on only)";
        out += "  " + padded(name, 24) + " " + what + "\n";
    }
    return out;
}

std::string serviceHelp() {
    using K = cadlink::DispatchRow::Kind;
    std::string out;
    for (const auto& row : cadlink::dispatchTable()) {
        std::string what;
        switch (row.kind) {
        case K::None: what = "hands back only"; break;
        case K::Dialog: what = "dialog " + std::string(row.target); break;
        case K::Routine: what = "runs " + std::string(row.target); break;
        case K::ProjectSwitch: what = "switches to the CAD side's project"; break;
        case K::JobCancel: what = "cancels the current CAD dialog"; break;
        }
        const std::string arg = argumentText(row.arg);
        if (!arg.empty()) what += " (" + arg + ")";
        if (*row.ukTarget) what += "; British edition: " + std::string(row.ukTarget);
        if (row.undefined) what += "; not in this program: answered as unknown";
        if (row.keepCadEnabled) what += "; the CAD window stays enabled";
        out += "  " + padded(std::to_string(row.service), 5) + " " + what + "\n";
    }
    return out;
}

}  // namespace tamo::shell
