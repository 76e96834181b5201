// What a user meets first, per edition: the demo starts German; the English
// editions show the same dialogs and boxes in English throughout.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

// Chooses the sample project, on the way declining a Yes/No question: the
// change of its version (German), the set-up of a project database in an
// empty folder (English editions, which show no version button). Then answers
// the About box and the station-name dialog, logging their texts.
const char* kAnswers =
    "  press OCCPBOK\n"
    "dialog VERSIONDIALOG\n"
    "  check RB41 1\n"
    "  press PBOK\n"
    "  press PBCANCEL\n"
    "box 7 version\n"
    "box 7 Version\n"
    "box 6 Query\n"
    "box 6 Einrichten\n"
    "dialog OYABOUTDIALOG\n"
    "  show FTVERSION\n"
    "  show FTENV\n"
    "  show FTINI\n"
    "  show FTBIN\n"
    "  show FTDATA\n"
    "  show PUSHBUTTON1\n"
    "  press PUSHBUTTON1\n"
    "dialog STATIONIDEDITDIALOG\n"
    "  show FIXEDTEXT1\n"
    "  show FIXEDTEXT2\n"
    "  show FIXEDTEXT5\n"
    "  show PBOK\n"
    "  show PBCANCEL\n"
    "  press PBCANCEL\n";

std::string script(bool english) {
    if (!english) return std::string("dialog CADPNDIALOG\n  set ODCTVDIR Demo\n  press OCCPBCONFIG\n") + kAnswers;
    return std::string(
               "box 7 database\n"
               "dialog CADPNDIALOG\n"
               "  set ODCTVDIR Demo\n"
               "  show OCCPBCONFIG\n"
               "  set ODCTVDIR Leer\n"
               "  press OCCPBOK\n"
               "  set ODCTVDIR Demo\n") +
           kAnswers;
}

struct Seen {
    std::map<std::string, std::string> captions;  // dialog class -> caption
    std::map<std::string, std::string> texts;     // control name -> text shown
};

// The project comes from the navigator where the edition's menu offers it,
// else from the CAD side; the English runs open the navigator by its command
// (no English edition's menu offers it) so that its texts stay English. The
// station name: the menu's command, else service 788 of the CAD side.
Seen showDialogs(Program& p, bool english = false) {
    Seen r;
    // An empty folder beside the demo project.
    if (english) std::filesystem::create_directories(p.layout().projects() + "/Leer");
    p.setScript(script(english));
    if (!p.start()) return r;
    auto& cad = p.cad();
    if (!(english ? cad.command("PROJEKTWAHLEVENT") : p.chooseProject()) || !cad.command("ABOUTEVENT")) return r;
    if (!(p.menuChoosesProject() ? cad.command("RLTCSTATIONIDEVENT") : p.service(788))) return r;
    for (const auto& d : p.shown("dialog")) r.captions[d.at(1)] = d.size() > 2 ? d.at(2) : "";
    for (const auto& c : p.shown("control")) r.texts[c.at(2)] = c.size() > 3 ? unescape(c.at(3)) : "";
    return r;
}

bool startsWith(const std::string& s, const std::string& head) { return s.compare(0, head.size(), head) == 0; }

// DE takes its project from the CAD side; the German customer edition VELSK-ST
// from the navigator, which asks before it changes the project's version.
TEST(Editions, DemoStartsGermanWithTheProgramsOwnTexts) {
    for (const std::string edition : {"DE", "VELSK-ST"}) {
        SCOPED_TRACE(edition);
        Program p(edition == "DE" ? "edition-de" : "edition-velsk", edition);
        ASSERT_TRUE(p.laidOut()) << p.problem();
        const Seen r = showDialogs(p);
        ASSERT_EQ(r.captions.count("OYABOUTDIALOG"), 1u) << dump(p);
        ASSERT_EQ(r.captions.count("STATIONIDEDITDIALOG"), 1u) << dump(p);
        EXPECT_EQ(r.captions.at("STATIONIDEDITDIALOG"), "Arbeitsstations-Name");
        EXPECT_TRUE(startsWith(r.texts.at("FTENV"), "Umgebung  :")) << r.texts.at("FTENV");
        EXPECT_TRUE(startsWith(r.texts.at("FTBIN"), "Progamme  :")) << r.texts.at("FTBIN");
        EXPECT_TRUE(startsWith(r.texts.at("FTDATA"), "Daten     :")) << r.texts.at("FTDATA");
        EXPECT_EQ(r.texts.at("FIXEDTEXT1"), "Der Arbeitsstations-Name ist undefinert.");
        EXPECT_EQ(r.texts.at("FIXEDTEXT5"), "Arbeitsstations-Name:");
        EXPECT_EQ(r.texts.at("PBCANCEL"), "Abbruch");
        bool yesNo = false;
        for (const auto& b : p.shown("box"))
            if (b.at(2).find("Projekt-Version wirklich") != std::string::npos) {
                EXPECT_EQ(b.at(4), "&Ja|&Nein");
                yesNo = true;
            }
        EXPECT_EQ(yesNo, p.menuChoosesProject()) << dump(p);
        EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
        EXPECT_GE(p.keepPictures().size(), p.menuChoosesProject() ? 3u : 2u);
        EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    }
}

TEST(Editions, EnglishEditionsShowEnglishTextsAndButtons) {
    for (const std::string edition : {"US", "UK"}) {
        SCOPED_TRACE(edition);
        Program p("edition-" + edition, edition);
        ASSERT_TRUE(p.laidOut()) << p.problem();
        const Seen r = showDialogs(p, true);
        ASSERT_EQ(r.captions.count("OYABOUTDIALOG"), 1u) << dump(p);
        ASSERT_EQ(r.captions.count("STATIONIDEDITDIALOG"), 1u) << dump(p);
        EXPECT_EQ(r.captions.at("STATIONIDEDITDIALOG"), "Workstation Name");
        EXPECT_TRUE(startsWith(r.texts.at("FTBIN"), "Programs  :")) << r.texts.at("FTBIN");
        EXPECT_EQ(r.texts.at("FIXEDTEXT1"), "The workstation name is not defined.");
        EXPECT_EQ(r.texts.at("FIXEDTEXT5"), "Workstation name:");
        EXPECT_EQ(r.texts.at("PBCANCEL"), "Cancel");
        for (const auto& [name, text] : r.texts) {
            EXPECT_EQ(text.find("<<untranslated>>"), std::string::npos) << name << ": " << text;
            EXPECT_EQ(text.find("Arbeitsstation"), std::string::npos) << name << ": " << text;
        }
        for (const auto& [cls, caption] : r.captions)
            EXPECT_EQ(caption.find("<<untranslated>>"), std::string::npos) << cls;
        // The navigator offers no project version.
        bool versionHidden = false;
        for (const auto& c : p.shown("control"))
            if (c.at(2) == "OCCPBCONFIG") versionHidden = c.back() == "hidden";
        EXPECT_TRUE(versionHidden) << dump(p);
        EXPECT_EQ(r.captions.count("VERSIONDIALOG"), 0u) << dump(p);
        // Every box shown carries English texts; a question English buttons.
        bool yesNo = false;
        for (const auto& b : p.shown("box")) {
            ASSERT_GE(b.size(), 5u) << dump(p);
            EXPECT_EQ(b.at(2).find("<<untranslated>>"), std::string::npos) << b.at(2);
            EXPECT_EQ(b.at(4).find("&Ja"), std::string::npos) << b.at(4);
            if (b.at(2).find("project database") != std::string::npos) {
                EXPECT_EQ(b.at(4), "&Yes|&No") << dump(p);
                EXPECT_EQ(b.at(3), "7");
                yesNo = true;
            }
        }
        EXPECT_TRUE(yesNo) << dump(p);
        EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
        EXPECT_GE(p.keepPictures().size(), 3u);
        EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    }
}

}  // namespace
}  // namespace tamo::harness
