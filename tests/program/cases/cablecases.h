#pragma once
// Helpers shared by the cable manager cases: the demo's cabling structure,
// the cable table's indexes and the rows of a table read from its bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dbf/dbf.h"
#include "tests/program/harness.h"
#include "testsupport/testsupport.h"
#include "tools/cadsim/cadsim.h"

namespace tamo::harness::cablecase {

// An item table (OZ, DESCR) holding these rows: made new, or the existing one added to.
inline bool ccItemRows(const std::string& file, const std::vector<std::pair<std::string, std::string>>& items,
                       bool create) {
    dbf::Table t;
    if (create ? !t.create(file, {{"OZ", 'C', 23, 0}, {"DESCR", 'C', 60, 0}}) : !t.open(file, dbf::Share::Exclusive))
        return false;
    for (const auto& [oz, descr] : items) {
        EXPECT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putString("OZ", oz));
        EXPECT_TRUE(t.putString("DESCR", descr));
        if (!t.commit()) return false;
    }
    return true;
}

// A case with a cabling situation of its own starts without the demo's
// cables: the cable table goes, and the project check makes it anew, empty.
inline void ccWithoutDemoCables(const std::string& demo) {
    for (const char* f : {"CMDATA.DBF", "CMDATA.DBT", "CMDATA.IX1", "CMDATA.IX2", "CMDATA.IX3", "CMDATA.IX4"})
        std::filesystem::remove(demo + "/" + f);
}

// An item of the cabling system 010 a case enters: its number without the
// system's ("01" a board, "0101" the board's first line), its description
// and its shortcut.
struct CcItem {
    std::string oz;
    std::string descr;
    std::string shortcut = "";
};

// Board 01 of the demo's cabling system 010 with two lines, in place of the
// demo's boards and cables; the lines named in the edition's language, as
// its user names them.
inline std::string ccLineName(const std::string& edition, int no) {
    return (edition == "US" || edition == "UK" ? "Line " : "Linie ") + std::to_string(no);
}
inline bool ccBoardWithTwoLines(const std::string& demo, const std::string& edition = "DE") {
    ccWithoutDemoCables(demo);
    return ccItemRows(demo + "/CMSTRUCT.DBF",
                      {{"01001", edition == "US" || edition == "UK" ? "DB 1" : "UV 1"},
                       {"0100101", ccLineName(edition, 1)},
                       {"0100102", ccLineName(edition, 2)}},
                      true);
}

// Rows written into the cable table beside the program: its indexes go, so
// that the program builds them anew.
inline void ccDropCableIndexes(const std::string& demo) {
    for (const char* ix : {"CMDATA.IX1", "CMDATA.IX2", "CMDATA.IX3", "CMDATA.IX4"})
        std::filesystem::remove(demo + "/" + ix);
}

// The rows of a dBASE table read straight from its bytes, not through the
// program's table layer: each live record as field name -> trimmed text.
inline std::vector<std::map<std::string, std::string>> ccRawRows(const std::string& file) {
    const std::string b = tamo::testsupport::readAll(file);
    std::vector<std::map<std::string, std::string>> out;
    if (b.size() < 32) return out;
    auto u16 = [&b](std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
    };
    const std::size_t count = u16(4) | u16(6) << 16, header = u16(8), length = u16(10);
    struct Field {
        std::string name;
        std::size_t offset, length;
    };
    std::vector<Field> fields;
    std::size_t offset = 1;
    for (std::size_t at = 32; at + 32 <= header && b[at] != '\x0D'; at += 32) {
        std::string name = b.substr(at, 11);
        name = name.substr(0, name.find('\0'));
        const auto width = static_cast<std::size_t>(static_cast<unsigned char>(b[at + 16]));
        fields.push_back({name, offset, width});
        offset += width;
    }
    for (std::size_t r = 0; r < count && header + (r + 1) * length <= b.size(); ++r) {
        const std::size_t at = header + r * length;
        if (b[at] == '*') continue;
        std::map<std::string, std::string> row;
        for (const auto& f : fields) {
            std::string v = b.substr(at + f.offset, f.length);
            v.erase(v.find_last_not_of(' ') + 1);
            v.erase(0, v.find_first_not_of(' ') == std::string::npos ? v.size() : v.find_first_not_of(' '));
            row[f.name] = v;
        }
        out.push_back(row);
    }
    return out;
}

// The explorers a user of the cable manager reaches: the cabling system 1
// of OXCM.INI (the demo's 010) or the riser structure.
enum class CcExplorer { Cabling, Risers };

// The script a user answers the cable manager with to reach an explorer:
// the cabling system 1 chosen and its structure button, or the riser
// structure's button; the manager closed after the explorer.
inline std::string ccManagerScript(const Program& p, CcExplorer which) {
    if (which == CcExplorer::Risers) return "dialog OXCMDIALOG\n  press PBLINKDEF\n  press PBCLOSE\n";
    return "dialog OXCMDIALOG\n  set CBSYSTEM " + scriptWord(p.dataText("Installationsbus")) +
           "\n  press PBSTRUCT\n  press PBCLOSE\n";
}

// The CAD side opens the cable manager (service 506) on the demo's first
// drawing. False when the service gave no answer or did not end the call.
inline bool ccOpenCableManager(Program& p) {
    const std::string demo = p.layout().projects() + "/Demo";
    return p.cad().writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}) && p.service(506) &&
           p.cad().readAnswer().status == "TERMINATE";
}

// Runs an explorer as its user reaches it, through the cable manager;
// `script` answers the explorer and its item dialogs, "yes" to every
// question; the run's script is set back as it was and shown() starts after
// the explorer. What went wrong, with what the explorer showed; "" when it
// ran through.
inline std::string ccRunExplorer(Program& p, CcExplorer which, const std::string& script, std::string& log) {
    const std::string before = p.script();
    const std::size_t failed = p.shown("fail").size();
    const std::size_t dialogsBefore = p.shown("dialog").size();
    p.setScript(ccManagerScript(p, which) + script + "box 6\n");
    const bool ran = ccOpenCableManager(p);
    p.setScript(before);
    const bool refused = p.shown("fail").size() != failed;
    bool opened = false;
    const auto dialogs = p.shown("dialog");
    for (std::size_t i = dialogsBefore; i < dialogs.size(); ++i) opened = opened || dialogs[i].at(1) == "OSYSTEMDIALOG";
    log = dump(p);
    // What the case checks of the run's screens comes after the cabling.
    p.shownFromHere();
    if (!ran) return "the cable manager did not run" + log;
    if (!opened) return "the cable manager opened no explorer" + log;
    if (refused) return "the explorer refused a step" + log;
    return "";
}

// "OZ DESCR" of the cabling system 010's items, sorted.
inline std::vector<std::string> ccCablingItems(const Program& p) {
    std::vector<std::string> out;
    dbf::Table t;
    if (!t.open(p.layout().projects() + "/Demo/CMSTRUCT.DBF", dbf::Share::Shared, std::nullopt, true)) return out;
    for (std::uint32_t r = 1; r <= t.lastRec(); ++r) {
        t.goTo(r);
        const std::string oz = t.getString("OZ", true);
        if (!t.deleted() && oz.rfind("010", 0) == 0) out.push_back(oz + " " + t.getString("DESCR", true));
    }
    std::sort(out.begin(), out.end());
    return out;
}

inline std::string ccItemsText(const std::vector<std::string>& items) {
    std::string text;
    for (const auto& s : items) text += "\n  " + s;
    return text.empty() ? std::string(" nothing") : text;
}

// The cabling system 010 of a case, entered as its user enters it once the
// project is chosen: the cable manager's structure explorer deletes the demo's
// boards (their lines' cables go with them), then makes each item new below
// its board, in order. What went wrong; "" when the structure holds the
// items and the demo's lines left no cable behind. With `besideDemo` the
// demo's boards stay and the items come beside them.
// The script that deletes the demo's top items 01 and 02 of an explorer's
// structure (unless `besideDemo`), then makes `items` new, each
// below its parent item, and ends the explorer with OK.
inline std::string ccExplorerScript(const std::vector<CcItem>& items, bool besideDemo) {
    std::string explorer = "dialog OSYSTEMDIALOG\n";
    if (!besideDemo) explorer += "  set TVOSYSTEM 01\n  press PBDEL\n  set TVOSYSTEM 02\n  press PBDEL\n";
    std::string editor = "dialog OBNEWDIALOG\n";
    for (const CcItem& i : items) {
        explorer += "  set TVOSYSTEM " + (i.oz.size() > 2 ? i.oz.substr(0, i.oz.size() - 2) : std::string("0")) +
                    "\n  press PBNEW\n";
        editor += "  set SLEOZ " + i.oz.substr(i.oz.size() - 2) + "\n  set SLEDESCR " + scriptWord(i.descr) + "\n";
        if (!i.shortcut.empty()) editor += "  set SLESHORTCUT " + scriptWord(i.shortcut) + "\n";
        editor += "  press PBOK\n";
        if (&i != &items.back()) editor += "  next\n";
    }
    return explorer + "  press PBOK\n" + editor;
}

inline std::string ccEnterCabling(Program& p, const std::vector<CcItem>& items, bool besideDemo = false) {
    std::string log;
    if (auto problem = ccRunExplorer(p, CcExplorer::Cabling, ccExplorerScript(items, besideDemo), log);
        !problem.empty())
        return problem;
    const auto stored = ccCablingItems(p);
    if (besideDemo) {
        for (const CcItem& i : items)
            if (std::find(stored.begin(), stored.end(), "010" + i.oz + " " + i.descr) == stored.end())
                return "the cabling system holds" + ccItemsText(stored) + log;
        return "";
    }
    // The demo's boards went with their lines' cables.
    for (const auto& r : ccRawRows(p.layout().projects() + "/Demo/CMDATA.DBF"))
        if (r.at("SYSNR") == "010")
            return "the cable " + r.at("DWG") + "/" + r.at("LINENR") + "/" + r.at("KNR") + " outlived its line" + log;
    std::vector<std::string> want;
    want.reserve(items.size());
    for (const CcItem& i : items) want.push_back("010" + i.oz + " " + i.descr);
    std::sort(want.begin(), want.end());
    if (stored != want) return "the cabling system holds" + ccItemsText(stored) + log;
    return "";
}

// Items of the demo's cabling system 010 renamed as their user renames them
// (number without the system's -> new description): the cable explorer
// edits each. What went wrong; "" when each has its new name.
inline std::string ccRenameCabling(Program& p, const std::map<std::string, std::string>& names) {
    std::string explorer = "dialog OSYSTEMDIALOG\n", editor = "dialog OBEDITDIALOG\n";
    std::size_t n = 0;
    for (const auto& [oz, descr] : names) {
        explorer += "  set TVOSYSTEM " + oz + "\n  press PBEDIT\n";
        editor += "  set SLEDESCR " + scriptWord(descr) + "\n  press PBOK\n";
        if (++n < names.size()) editor += "  next\n";
    }
    std::string log;
    if (auto problem = ccRunExplorer(p, CcExplorer::Cabling, explorer + "  press PBOK\n" + editor, log);
        !problem.empty())
        return problem;
    const auto stored = ccCablingItems(p);
    for (const auto& [oz, descr] : names)
        if (std::find(stored.begin(), stored.end(), "010" + oz + " " + descr) == stored.end())
            return "the cabling system holds" + ccItemsText(stored) + log;
    return "";
}

// The riser structure of a case (items without the system's number 004:
// "01" a storey, "0101" a shaft, "010101" a raceway), entered in the cable
// manager's riser explorer as ccEnterCabling enters the cabling: in place of
// the demo's storeys, or with `besideDemo` beside them. What went wrong; ""
// when the structure holds the items.
inline std::string ccEnterRisers(Program& p, const std::vector<CcItem>& items, bool besideDemo = false) {
    std::string log;
    if (auto problem = ccRunExplorer(p, CcExplorer::Risers, ccExplorerScript(items, besideDemo), log); !problem.empty())
        return problem;
    std::vector<std::string> stored, want;
    dbf::Table t;
    if (t.open(p.layout().projects() + "/Demo/CMLINKS.DBF", dbf::Share::Shared, std::nullopt, true))
        for (std::uint32_t r = 1; r <= t.lastRec(); ++r) {
            t.goTo(r);
            if (!t.deleted()) stored.push_back(t.getString("OZ", true) + " " + t.getString("DESCR", true));
        }
    want.reserve(items.size());
    for (const CcItem& i : items) want.push_back("004" + i.oz + " " + i.descr);
    std::sort(stored.begin(), stored.end());
    std::sort(want.begin(), want.end());
    const bool holds = besideDemo ? std::includes(stored.begin(), stored.end(), want.begin(), want.end())
                                  : stored == want;
    return holds ? "" : "the riser structure holds" + ccItemsText(stored) + log;
}

// The same board and lines entered through the program (ccEnterCabling).
inline std::vector<CcItem> ccBoardWithTwoLinesItems(const std::string& edition = "DE") {
    return {{"01", edition == "US" || edition == "UK" ? "DB 1" : "UV 1"},
            {"0101", ccLineName(edition, 1)},
            {"0102", ccLineName(edition, 2)}};
}

}  // namespace tamo::harness::cablecase
