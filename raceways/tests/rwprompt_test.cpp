#include "raceways/rwprompt.h"

#include <cstdlib>
#include <iostream>
#include <utility>

#include "app/values/oysetup.h"
#include "common/rwpromptlink.h"
#include "raceways/rwdata.h"
#include "raceways/rwlinks.h"
#include "raceways/tests/rwfixture.h"

namespace tamo::raceways {
namespace {

using raceway_test::fixtureFolder;
using raceway_test::RacewayEnv;
namespace stdfs = std::filesystem;

class Prompts : public RacewayEnv {};

TEST_F(Prompts, SystemAndPartDescriptions) {
    RWPROMPT prompt(fixtureFolder());
    ASSERT_EQ(prompt._XAPROMPTSYSTEMS.size(), 3u);
    ASSERT_EQ(prompt._XAPROMPTPARTS.size(), 11u);
    struct Case {
        int id;
        const char* descr;
    } systems[] = {{7, "Kabelrinne RKS"}, {30, "Kabelkanal BK"}, {8, ""}, {0, ""}};
    for (const auto& c : systems) EXPECT_EQ(prompt.GETSYSTEMDESCRBYID(c.id), c.descr) << c.id;

    struct Tag {
        const char* tag;
        const char* descr;
    } parts[] = {
        {"RED_x_200_100", "Reduzierstueck"},  // "RED_": the first five characters
        {"RED", "Reduzierung kurz"},          // "RED" alone: whole
        {"REDx", ""},                         // "RED" but not "RED_": whole
        {"red_xyz_1", "Kleine Reduzierung"},
        {"BEND_90", "Bogen 90 Grad"},
        {"bend_90", ""},
        {"", ""},
    };
    for (const auto& c : parts) EXPECT_EQ(prompt.GETPARTDESCRBYTAG(c.tag), c.descr) << c.tag;
}

TEST_F(Prompts, MissingFileGivesEmptyTexts) {
    RWPROMPT prompt((folder_->path() / "none").string());
    EXPECT_TRUE(prompt._XAPROMPTSYSTEMS.empty());
    EXPECT_EQ(prompt.GETSYSTEMDESCRBYID(7), "");
    EXPECT_EQ(prompt.GETPARTDESCRBYTAG("BEND_90"), "");
    RWPREFS prefs((folder_->path() / "none").string());
    EXPECT_TRUE(prefs._XAPREFDESCRS.empty());
}

TEST_F(Prompts, PromptsAndPreferencesReadTheMasterFileEvenWithLocalCache) {
    const stdfs::path cache = folder_->path() / "cache";
    testsupport::writeAll(cache / "RACEWAY.INI",
                          "[PROMPT_SYSTEMS]\r\nHowMany=1\r\nS1_ID=7\r\nS1_DESCR=Cache\r\n"
                          "[PREFERENCES]\r\nHOWMANY=1\r\n[PREFERENCE_1]\r\nDESCR=Cache\r\n");
    const std::string master = masterWith("master", "LocalCache=1\r\nLocalCacheFolder=" + cache.string() + "\r\n");
    EXPECT_EQ(RWDATA(master).catalogueFile(), (cache / "RACEWAY.INI").string());
    EXPECT_EQ(RWPROMPT(master).GETSYSTEMDESCRBYID(7), "Kabelrinne RKS");
    EXPECT_EQ(RWPREFS(master)._XAPREFDESCRS.size(), 4u);
}

TEST_F(Prompts, PreferencesFillTheCheckList) {
    RWPREFS prefs(fixtureFolder());
    // [PREFERENCES] counts four; the fourth has no description.
    EXPECT_EQ(prefs._XAPREFDESCRS,
              (std::vector<std::string>{"Bogen statt T-Stueck", "Kurze Geraden", "Steigbogen 45 Grad", ""}));
    ASSERT_TRUE(prefs._XOPREFINI);

    auto& lv = dialog().get<gui::ListView>("LVPREFS");
    prefs.SETUPLV(lv);
    ASSERT_EQ(lv.columnCount(), 1);
    EXPECT_EQ(lv.column(1).name, "RWPREF_DESCR");
    EXPECT_EQ(lv.column(1).caption, "Beschreibung");
    EXPECT_EQ(lv.column(1).alignment, 0);
    ASSERT_TRUE(gui::keptImageLists(lv).images);
    EXPECT_EQ(gui::keptImageLists(lv).images->width(), 1);
    EXPECT_EQ(gui::keptImageLists(lv).images->height(), 16);
    EXPECT_EQ(gui::keptImageLists(lv).images->count(), 0);

    prefs.PREFS2LV(lv, {"1", "3"});
    ASSERT_EQ(lv.itemCount(), 4);
    const int expected[] = {2, 1, 2, 1};
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(lv.itemRef(n)->stateImage, expected[n - 1]) << n;
    EXPECT_EQ(lv.text(2, "RWPREF_DESCR"), "Kurze Geraden");
    EXPECT_EQ(lv.text(4, "RWPREF_DESCR"), "");

    // Not cleared first; numbers compare as their decimal texts.
    prefs.PREFS2LV(lv, {"01", "4"});
    ASSERT_EQ(lv.itemCount(), 8);
    EXPECT_EQ(lv.itemRef(5)->stateImage, 1);
    EXPECT_EQ(lv.itemRef(8)->stateImage, 2);
}

// The program's wiring hands the cable engine this reader through the
// prompt door, on the application's master-data folder.
TEST_F(Prompts, ProgramLinksGiveTheCableEngineTheseTexts) {
    const stdfs::path data = folder_->path() / "data";
    testsupport::writeAll(data / "METADATA" / "RACEWAY.INI",
                          testsupport::readAll(stdfs::path(fixtureFolder()) / "RACEWAY.INI"));
    testsupport::writeAll(temp_ / "MVLT_STARTUP.INI", "[US_DIRECTORY_LOCAL]\r\nDATA=" + data.string() + "\r\n");
    // Copies: both are set anew below and put back at the end.
    std::string oldIni = app::iniDirectory(), oldPrefs = app::userPrefDirectory();
    app::OYSETUP setup("MVLT.INI", "LOCAL");
    // The setup object points the settings at the program's folder, which
    // every test process shares: this run keeps its own.
    app::setIniDirectory(folder_->path().string());
    ASSERT_EQ(setup.CINIFILE(), (folder_->path() / "MVLT.INI").string());
    setup.CLICENSE("US");
    setup.SETUP();
    app::setAppObject(&setup);

    common::setRwPromptMaker(nullptr);
    EXPECT_EQ(common::makeRwPrompt()->GETSYSTEMDESCRBYID(7), "");  // the built-in door

    installRacewayLinks();
    const auto prompt = common::makeRwPrompt();
    EXPECT_EQ(prompt->GETSYSTEMDESCRBYID(30), "Kabelkanal BK");
    EXPECT_EQ(prompt->GETPARTDESCRBYTAG("RED_x_100_60"), "Reduzierstueck");

    // The program's one catalogue: read on first use from the same folder,
    // then kept. The first use is asked in a process of its own, which no
    // earlier test of this binary has touched; it ends without the exit
    // handlers, so that a leak check at exit cannot change its code.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            RWDATA& catalogue = GETRWDATAOBJECT();
            std::cerr << catalogue._XASYSTEMS.size() << " systems from " << catalogue.catalogueFile();
            const bool read = catalogue._XASYSTEMS.size() == 2u &&
                              catalogue.catalogueFile() == (data / "METADATA" / "RACEWAY.INI").string();
            std::_Exit(read && &GETRWDATAOBJECT() == &catalogue ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "2 systems from ");

    // The US edition's vertical-continuation length.
    setup._XLUS = false;
    EXPECT_DOUBLE_EQ(RWDATA::KVERTAPPENDLENGTH(), 0.025);
    setup._XLUS = true;
    EXPECT_DOUBLE_EQ(RWDATA::KVERTAPPENDLENGTH(), 0.1);

    common::setRwPromptMaker(nullptr);
    app::setAppObject(nullptr);
    app::setIniDirectory(std::move(oldIni));
    app::setUserPrefDirectory(oldPrefs);
}

}  // namespace
}  // namespace tamo::raceways
