// A census of the CAD services: the demo project chosen, every service number
// of the dispatch table is called once with a bare request in the demo
// drawing, each dialog answered by Escape, and each answer is checked against
// its row: a dialog row shows its class (or what the dialog says when the
// demo lacks what it needs, named below), a routine row runs, and the
// unknown-service box comes only for the classes the program does not define
// and for those that open issues still build. It runs in each edition, and
// nothing a dialog, window, box or menu shows may lack its term there; no
// dialog or box of an English edition shows a word of the German edition.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "cadlink/dispatchtable.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

// Classes defined nowhere in the program.
const std::set<int> kCensusUndefined = {2, 8, 34, 748, 753, 772, 773};

// Classes and routines still to be built, with the issue that builds each.
// Remove a row once its issue has landed: the census then expects the
// dialog or the routine.
struct CensusLater {
    const char* target;
    int issue;
};
const std::map<int, CensusLater> kCensusLater = {};

// Dialogs that a bare request in the demo drawing does not show: what they
// need from the CAD side or the demo, and the box that says so (their own,
// else the CAD link's). The CAD side gets a cancel from each.
struct CensusNeed {
    const char* needs;
    const char* says;
};
constexpr const char* kCensusRefused =
    "Der Dialog kann nicht geöffnet werden: was er braucht, fehlt oder ist nicht lesbar.";
const std::map<int, CensusNeed> kCensusNeeds = {
    {507, {"an address system configured for the labelling manager", "Beschriftungs-Manager ist nicht konfiguriert."}},
    {521, {"the schematic library (\"1P\"/\"3P\") as parameter", kCensusRefused}},
    {522, {"the schematic library (\"1P\"/\"3P\") as parameter", kCensusRefused}},
    {703, {"the drawing's settings object in the CAD selection", "Kann CAD-Voreinstellungen nicht finden."}},
    {708, {"a selected object", "Die Objekte der CAD-Seite können nicht gelesen werden."}},
    {720, {"a selected route", kCensusRefused}},
    {724, {"the property's caption and number as parameters", kCensusRefused}},
    {739, {"a selected route", kCensusRefused}},
    {741, {"the drawing's settings object in the CAD selection", kCensusRefused}},
    {745, {"the folder to configure as parameter", kCensusRefused}},
    {746, {"the drawing file as parameter", kCensusRefused}},
    {767, {"the opening's width, height and level as parameters", kCensusRefused}},
    {768, {"the opening's size as parameters and one selected opening", kCensusRefused}},
    {777, {"selected symbols", kCensusRefused}},
    {780, {"selected routes", kCensusRefused}},
    {786, {"the DGN file and its folder as parameters", kCensusRefused}},
    {798, {"a selected route", kCensusRefused}},
    {805, {"selected objects to link", kCensusRefused}},
    {815, {"a picked raceway", kCensusRefused}},
    {826, {"a picked raceway", kCensusRefused}},
};

// Dialogs whose German words (settings files and headings not yet given
// their English terms) an English edition still shows.
const std::set<std::string> kCensusGermanStill = {};

// The unknown-service box, in the edition's language: caption and text.
bool censusUnknownBox(const std::vector<std::string>& entry, int service, const std::string& edition) {
    const bool german = edition == "DE";
    return entry.size() > 2 && entry[0] == "box" && entry[1].ends_with(german ? " Fehler" : " Error") &&
           entry[2] == (german ? "Unbekannter IPC-Service: " : "Unknown IPC service: ") + std::to_string(service);
}

// What a run showed with the translator's mark in place of a text: a dialog's
// or window's caption, a box's caption or text, and every control, list
// caption and menu item the program logged as untranslated.
std::vector<std::string> censusUntranslated(const Program& p) {
    std::vector<std::string> out;
    const std::string mark = "<<untranslated>>";
    for (const auto& e : p.shown()) {
        if (e.empty()) continue;
        const std::string& kind = e[0];
        if (kind == "layout") {
            if (e.size() > 5 && e[4] == "untranslated") out.push_back(unescape(e[5]));
            continue;
        }
        if (kind != "dialog" && kind != "window" && kind != "box" && kind != "control") continue;
        for (std::size_t i = 1; i < e.size(); ++i)
            if (unescape(e[i]).find(mark) != std::string::npos) {
                std::string line = kind;
                for (std::size_t j = 1; j < e.size(); ++j) line += " " + unescape(e[j]);
                out.push_back(line);
                break;
            }
    }
    return out;
}

class ProgramServiceCensus : public ::testing::TestWithParam<const char*> {};

TEST_P(ProgramServiceCensus, EveryServiceAnswersAsItsRowSays) {
    const std::string edition = GetParam();
    // The lists name rows of the table and nothing twice.
    for (int n : kCensusUndefined) {
        const auto* row = cadlink::findDispatchRow(n);
        ASSERT_NE(row, nullptr) << n;
        EXPECT_TRUE(row->undefined) << n;
    }
    for (const auto& [n, later] : kCensusLater) {
        const auto* row = cadlink::findDispatchRow(n);
        ASSERT_NE(row, nullptr) << n;
        EXPECT_STREQ(row->target, later.target) << n;
        EXPECT_FALSE(row->undefined) << n;
        EXPECT_EQ(kCensusNeeds.count(n), 0u) << n;
    }
    for (const auto& [n, need] : kCensusNeeds) {
        const auto* row = cadlink::findDispatchRow(n);
        ASSERT_NE(row, nullptr) << n;
        EXPECT_EQ(row->kind, cadlink::DispatchRow::Kind::Dialog) << n;
    }

    Program p("census-" + edition, edition);
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    // What the services hand the CAD side there: the selection, the object
    // and block answers, the region file, the fitting result, the library
    // overview, the tag work table a cancelled tag dialog leaves, and the 3D
    // export's job.
    for (const char* f :
         {"OXIDB.IPC", "OXICAD.IPC", "OXIMPORT.CAD", "OXGM.RP", "CSSGEN.DB", "doclib", "OXATTRIB.TMP", "OXIPC.SEQ"})
        p.allowFile(f);
    // Every dialog of the table is answered by Escape; boxes get their
    // cancelling answer.
    // A table the demo lacks is not retried: the English retry question
    // would otherwise meet the navigator's "Query" answer.
    std::string script = std::string("box 7 \"retry?\"\n") + kChooseDemo;
    std::set<std::string> escaped;
    for (const auto& row : cadlink::dispatchTable())
        if (row.kind == cadlink::DispatchRow::Kind::Dialog && escaped.insert(row.target).second)
            script += "dialog " + std::string(row.target) + "\n  escape\n";
    // The English editions' classes of a row, where they have their own.
    for (const auto& row : cadlink::dispatchTable())
        if (*row.ukTarget && escaped.insert(row.ukTarget).second)
            script += "dialog " + std::string(row.ukTarget) + "\n  escape\n";
    p.setScript(script);
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);

    int opened = 0, unknown = 0, routines = 0, needing = 0;
    for (const auto& row : cadlink::dispatchTable()) {
        const int n = row.service;
        const std::size_t before = p.shown().size();
        ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
        // A service that hangs or takes the program down ends the census.
        ASSERT_TRUE(p.service(n)) << "service " << n << " does not answer" << dump(p);
        ASSERT_TRUE(p.running()) << "service " << n << ": " << p.problem() << dump(p);
        const auto all = p.shown();
        const std::vector<std::vector<std::string>> now(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
        std::vector<std::string> dialogs;
        bool unknownBox = false;
        std::vector<std::string> boxes;
        for (const auto& e : now) {
            if (e.at(0) == "dialog") dialogs.push_back(e.at(1));
            if (e.at(0) == "box") boxes.push_back(e.size() > 2 ? e[2] : "");
            if (censusUnknownBox(e, n, edition)) unknownBox = true;
            EXPECT_NE(e.at(0), "fail") << "service " << n << dump(p);
        }
        const bool expectUnknown = kCensusUndefined.count(n) || kCensusLater.count(n);
        EXPECT_EQ(unknownBox, expectUnknown)
            << "service " << n << " (" << row.target << ")"
            << (expectUnknown ? " no longer answers as unknown: take it off the census list" : " answers as unknown")
            << dump(p);
        if (unknownBox) {
            ++unknown;
            EXPECT_EQ(cad.readAnswer().status, "CANCEL") << n;
            EXPECT_TRUE(dialogs.empty()) << n << dump(p);
            continue;
        }
        if (row.kind == cadlink::DispatchRow::Kind::Dialog) {
            const auto need = kCensusNeeds.find(n);
            if (need == kCensusNeeds.end()) {
                ++opened;
                ASSERT_FALSE(dialogs.empty()) << "service " << n << " shows no " << row.target << dump(p);
                const std::string expected = edition != "DE" && *row.ukTarget ? row.ukTarget : row.target;
                EXPECT_EQ(dialogs.front(), expected) << "service " << n << dump(p);
            } else {
                ++needing;
                EXPECT_TRUE(dialogs.empty())
                    << "service " << n << " shows its dialog: take it off the needs" << dump(p);
                // No refusal without a word: one box, and the CAD side's answer.
                ASSERT_EQ(boxes.size(), 1u) << "service " << n << dump(p);
                EXPECT_NE(unescape(boxes[0]).find(p.uiText(need->second.says)), std::string::npos)
                    << "service " << n << dump(p);
                EXPECT_EQ(cad.readAnswer().status, "CANCEL") << "service " << n;
            }
        } else if (row.kind == cadlink::DispatchRow::Kind::Routine) {
            ++routines;
        }
        // Control is back with the CAD side, except where the routine keeps
        // it (the notification and the call-back of a dialog in process) or a
        // dialog stays open beside CAD.
        if (!row.noHandBack && !row.keepCadEnabled) {
            EXPECT_TRUE(cad.window().enabled()) << "service " << n << " leaves the CAD window disabled" << dump(p);
        }
    }
    // The census in figures.
    std::printf(
        "census: %d dialogs shown, %d dialogs need more than the demo gives, %d routines run, "
        "%d services unknown (%zu undefined, %zu still to be built)\n",
        opened, needing, routines, unknown, kCensusUndefined.size(), kCensusLater.size());
    EXPECT_EQ(unknown, static_cast<int>(kCensusUndefined.size() + kCensusLater.size()));
    // Nothing the census showed, the main window's menu included, lacks its
    // term in the edition's language.
    std::string untranslated;
    for (const auto& u : censusUntranslated(p)) untranslated += "  " + u + "\n";
    EXPECT_TRUE(untranslated.empty()) << edition << " edition, shown untranslated:\n" << untranslated;
    // Nor does a dialog or box of an English edition show a word of the German one.
    // The dialogs still showing German ones are listed: the list only shrinks.
    if (edition != "DE") {
        std::string german;
        std::set<std::string> stillSeen;
        for (const auto& g : germanInPictures(p.pictureDir())) {
            const std::string dialog = g.substr(0, g.find(".txt:"));
            if (kCensusGermanStill.count(dialog))
                stillSeen.insert(dialog);
            else
                german += "  " + g + "\n";
        }
        EXPECT_TRUE(german.empty()) << edition << " edition, German words shown:\n" << german;
        for (const auto& d : kCensusGermanStill)
            EXPECT_TRUE(stillSeen.count(d)) << d << " shows no German word now: take it off the list";
    }
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

INSTANTIATE_TEST_SUITE_P(Editions, ProgramServiceCensus, ::testing::Values("DE", "US", "UK"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

}  // namespace
}  // namespace tamo::harness
