#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>
#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/promptdlg.h"
#include "app/values/appvalues.h"
#include "app/values/settingslinks.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/strings.h"
#include "platform/gui/messagebox.h"
#include "tender/filters/admintools.h"
#include "tender/filters/kxfilters.h"

namespace tamo::tender::filters {

namespace {

// Items whose trimmed OZ is longer than this are room data.
constexpr std::size_t kRpRoomOzLength = 12;
// Characters taken from a line of the room file.
constexpr std::size_t kRpLineLength = 150;
constexpr const char* kRpMacro = "($S4).($S3).($N3)";

void rpTrace(const std::string& line) { app::settingsLinks().debugOutput(line); }

// One line without its line end, at most kRpLineLength characters; false at
// the end of the file.
bool rpReadLine(std::istream& in, std::string& line) {
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kRpLineLength) line.resize(kRpLineLength);
    return true;
}

// The words of a descriptor split at "."; empty words are dropped.
std::vector<std::string> rpWords(const std::string& descriptor) {
    std::vector<std::string> words;
    std::string word;
    for (char c : descriptor + ".") {
        if (c != '.') {
            word += c;
        } else if (!common::trimSpaces(word).empty()) {
            words.push_back(common::trimSpaces(word));
            word.clear();
        } else {
            word.clear();
        }
    }
    return words;
}

// Removes the room data (items with a trimmed OZ longer than 12 characters)
// from the building structure. False when the table could not be had.
bool rpDeleteRooms(const std::string& table) {
    app::OXDBSERVERPTR db;
    if (!app::OPENDBSHARED(table, {{app::projectFile("OXOBSIX1.NTX"), "OZ"}}, false, db, true)) return false;
    bool ok = true;
    for (std::uint32_t r = 1; r <= db->lastRec(); ++r) {
        if (!db->goTo(r) || db->deleted()) continue;
        if (common::trimSpaces(db->getString("OZ")).size() > kRpRoomOzLength) ok = db->deleteRecord() && ok;
    }
    ok = db->pack() && ok;
    return ok;
}

// The data text of a room: the outline as a region block.
std::string rpRegion(const std::vector<std::string>& outline) {
    std::string data = "[REGION]\r\n180.0\r\n";
    for (const std::string& line : outline) data += line + "\r\n";
    return data + "[ENDREGION]\r\n";
}

// The items by shortcut, looked up once per room (the first in tree order wins).
class RpShortcuts {
public:
    explicit RpShortcuts(const classification::OYOBS& tree) {
        for (const auto& item : tree._XAOBLIST) {
            const std::string shortcut = common::trimSpaces(item->_XCSHORTCUT);
            if (!shortcut.empty()) byShortcut_.emplace(shortcut, item);
        }
    }

    classification::OYOBPTR seek(const std::string& shortcut) const {
        const auto it = byShortcut_.find(shortcut);
        if (it != byShortcut_.end()) return it->second;
        rpTrace("<<<Nicht gefunden: " + shortcut + ">>>");
        return nullptr;
    }

private:
    std::unordered_map<std::string, classification::OYOBPTR> byShortcut_;
};

// One room block of the file: a lead line, the descriptor, then the outline
// lines up to "[END]". False at the end of the file.
bool rpReadRoom(std::istream& in, std::string& descriptor, std::vector<std::string>& outline) {
    std::string lead;
    if (!rpReadLine(in, lead) || !rpReadLine(in, descriptor)) return false;
    descriptor = common::trimSpaces(descriptor);
    outline.clear();
    for (std::string line; rpReadLine(in, line) && line != "[END]";) outline.push_back(line);
    return true;
}

// A room into the tree below its building and storey. A descriptor without
// building, storey and number names no room; a room already stored keeps
// its outline.
void rpStoreRoom(classification::OYOBS& tree, const classification::OYOSYSTEMPTR& system, const RpShortcuts& shortcuts,
                 const std::string& descriptor, const std::vector<std::string>& outline) {
    const std::vector<std::string> words = rpWords(descriptor);
    if (words.size() < 3) {
        rpTrace("RP-Import: descriptor skipped: " + descriptor);
        return;
    }
    const classification::OYOBPTR a = shortcuts.seek(words[0]);
    const classification::OYOBPTR b = shortcuts.seek(words[1]);
    if (!a || !b) return;
    const classification::OZMASKE& mask = *system->_XOOZMASK;
    const std::string oz = "301" + mask.GETTITELOZPARTS(b->_XCOZ, 3, 3) + mask.GETTITELOZPARTS(a->_XCOZ, 4, 4) +
                           words[2];
    rpTrace("STORING: " + oz);
    if (tree.THISOBEXISTS(oz)) return;
    (void)tree.INSERTOB(std::make_shared<classification::OYOB>(system, system->_XCOZ + oz, "", "", kRpMacro, false,
                                                               Value(rpRegion(outline))),
                        true, false);
}

}  // namespace

std::int16_t IMPORTRP(app::WindowHandle owner, const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        (void)app::EXCHANGEFILENOTOPENED(owner, file);
        return 1;
    }
    const std::string table = app::projectFile("OXOBS.DBF");
    if (app::MBOX(owner, "Raumdaten löschen ?", "Anfrage", gui::MB_YESNO | gui::MB_DEFBUTTON2) == gui::IDYES &&
        !rpDeleteRooms(table))
        return 1;

    app::PROMPTDIALOG prompt(app::ownWidgetOf(owner), "RP-Import");
    prompt.show();
    const classification::OYOSYSTEMS systems(app::masterDataFile("OXI.INI"));
    const classification::OYOSYSTEMPTR system = systems.GETOSYSTEMBYINDEX(1);
    if (!system || !system->_XOOZMASK) {
        prompt.hide();
        return 1;
    }
    classification::OYOBS tree(table, system);
    if (tree._XSIRC == -1) {
        prompt.hide();
        return 1;
    }
    const RpShortcuts shortcuts(tree);
    std::string descriptor;
    std::vector<std::string> outline;
    while (rpReadRoom(in, descriptor, outline)) {
        prompt.DISPLAY(app::_T("Raum: ", "APP_PROMPT") + descriptor, true);
        rpStoreRoom(tree, system, shortcuts, descriptor, outline);
    }
    prompt.hide();
    if (!tree.SAVE2DB()) {
        (void)app::MBOX(owner, app::_T("Die Daten konnten nicht gespeichert werden:", "MBOX") + " " + table,
                        app::_T("Fehler", "MBOX"), gui::MB_OK | gui::MB_ICONERROR | gui::MB_TASKMODAL);
        return 1;
    }
    return 0;
}

std::int16_t CHECKPERFORMANCE() {
    const std::string table = app::projectFile("ZVEH2.DBF");
    // Read only: the timing never needs to write the catalogue.
    std::FILE* f = std::fopen(table.c_str(), "rb");
    if (!f) rpTrace("CHECKPERFORMANCE: cannot open " + table);
    (void)app::MBOX(0, "START", "Info", gui::MB_OK | gui::MB_TASKMODAL);
    const auto start = std::chrono::steady_clock::now();
    char buffer[51] = {};
    for (int i = 0; f && i < 2000; ++i)
        if (std::fread(buffer, 1, 50, f) != 50) break;
    if (f) std::fclose(f);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    rpTrace(fmt::format("{:.3f}", elapsed.count()));
    return 0;
}

void installAdminToolFilters() {
    installFilterRoutine(5, [](FILTERCALL& call) { return ATCHANGEOZMASKE(call.dialog); });
    installFilterRoutine(901, [](FILTERCALL& call) { return IMPORTRP(call.dialog, call.file); });
    installFilterRoutine(902, [](FILTERCALL&) { return CHECKPERFORMANCE(); });
}

}  // namespace tamo::tender::filters
