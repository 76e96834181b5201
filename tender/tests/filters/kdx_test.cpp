// The readers of a KDX exchange file and the KDX options dialog.
#include "tender/filters/kdx.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/testdriver.h"
#include "tender/tests/tender_testenv.h"
#include "testsupport/forklimit.h"

using namespace tamo;
using tamo::tender::filters::KDXIMPORT;
using tamo::tender::filters::KDXOPTIONSDIALOG;
using tamo::tender::filters::KDXPOS;
using tamo::tender::filters::KDXSETTINGS;
namespace gt = tamo::gui::test;

namespace {

// Fixture for the reader tests: a test hands its text to kdxFile, builds a KDXIMPORT on the
// returned path and compares the fields and the results of the GET methods with that text.
class KdxReaders : public tender_test::TenderEnv {
protected:
    // The stream is a temporary, so it is closed at the end of its statement and the file is
    // complete before the path is handed out. Binary mode keeps the "\r\n" of the text as written.
    // A second call in the same test overwrites the first file.
    std::string kdxFile(const std::string& text) {
        std::string path = in("offer.kdx");
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

// The text mixes good entries with awkward ones: an ID that is no number, names in another letter
// case, a gap in the short text lines, a cost of "x", and Pos=2 with only one [Pos] section.
TEST_F(KdxReaders, SettingsProjectTitlesAndPositions) {
    KDXIMPORT kdx(
        kdxFile("[Settings]\r\nVersion=1.5\r\nPhase=83\r\nTitel=2\r\nPos=2\r\nStruktur=1122PPPPI\r\n"
                "EP1Descr=Lohn\r\nEP1ID=3\r\nEP2Descr=Stoff\r\nEP2ID=abc\r\nEP4Descr=Frei\r\nEP4ID=7\r\n"
                "[Projekt]\r\nWaehrung=eur\r\n"
                "[Titel1]\r\nOZ=01\r\nDescr=Rohbau\r\n"
                "[titel2]\r\noz=01.02\r\nDESCR=Keller\r\n"
                "[Pos1]\r\nOZ=01.02.0010\r\nUPos=1\r\nMenge=12.5\r\nEinheit=m\r\nMATCODE=M-1\r\n"
                "KurzText1=Kabel\r\nKurzText3=verloren\r\nLangText1=Zeile 1\r\nLangText2=\r\nLangText3=Zeile 3\r\n"
                "EP1=1.25\r\nEP2=2\r\nEP3=3\r\nEP4=4\r\nKosten=10.5\r\nKosten1=1\r\nKosten2=2\r\nKosten3=x\r\n"
                "Stunden=2.75\r\n"));
    // The counts, the version and the phase are there right after construction, before a GET
    // method is called.
    EXPECT_EQ(kdx._XITITEL, 2);
    EXPECT_EQ(kdx._XIPOS, 2);
    EXPECT_DOUBLE_EQ(kdx._XFVERSION, 1.5);
    EXPECT_EQ(kdx._XCPHASE, "83");

    const auto s = kdx.GETSETTINGS();
    EXPECT_EQ(s._XCOZMASKE, "1122PPPPI");
    EXPECT_EQ(s._XCEP1DESCR, "Lohn");
    EXPECT_EQ(s._XSIEP1ID, 3);
    EXPECT_EQ(s._XCEP2DESCR, "Stoff");
    EXPECT_EQ(s._XSIEP2ID, 0);  // no number
    EXPECT_EQ(s._XCEP3DESCR, "");
    EXPECT_EQ(s._XSIEP3ID, 0);
    EXPECT_EQ(s._XSIEP4ID, 7);
    // The file says "eur"; the reader gives the currency in capitals.
    EXPECT_EQ(kdx.GETPROJECT()._XCCURRENCY, "EUR");

    const auto t1 = kdx.GETTITEL(1);
    EXPECT_EQ(t1._XINR, 1);
    EXPECT_EQ(t1._XCOZ, "01");
    EXPECT_EQ(t1._XCDESCR, "Rohbau");
    // Names written in another letter case are found.
    const auto t2 = kdx.GETTITEL(2);
    EXPECT_EQ(t2._XCOZ, "01.02");
    EXPECT_EQ(t2._XCDESCR, "Keller");

    const KDXPOS p = kdx.GETPOS(1);
    EXPECT_EQ(p._XIPOS, 1);
    EXPECT_EQ(p._XCOZ, "01.02.0010");
    EXPECT_EQ(p._XCUPOS, "1");
    EXPECT_DOUBLE_EQ(p._XFMENGE, 12.5);
    EXPECT_EQ(p._XCEINHEIT, "m");
    EXPECT_EQ(p._XCMATCODE, "M-1");
    // Line 2 is missing: line 3 is not read.
    EXPECT_EQ(p._XCKURZTEXT, "Kabel\r\n");
    // An empty line in the middle stays.
    EXPECT_EQ(p._XCLANGTEXT, "Zeile 1\r\n\r\nZeile 3\r\n");
    EXPECT_DOUBLE_EQ(p._XFEP1, 1.25);
    EXPECT_DOUBLE_EQ(p._XFEP4, 4);
    EXPECT_DOUBLE_EQ(p._XFKOSTEN, 10.5);
    EXPECT_DOUBLE_EQ(p._XFKOSTEN2, 2);
    // Kosten3=x is no number and reads as 0, while Kosten2 before it keeps its value.
    EXPECT_DOUBLE_EQ(p._XFKOSTEN3, 0);
    EXPECT_DOUBLE_EQ(p._XFSTUNDEN, 2.75);

    // A count beyond the sections present gives an empty position.
    const KDXPOS none = kdx.GETPOS(2);
    EXPECT_EQ(none._XIPOS, 2);
    EXPECT_EQ(none._XCOZ, "");
    EXPECT_EQ(none._XCKURZTEXT, "");
    EXPECT_DOUBLE_EQ(none._XFMENGE, 0);
    // The array follows the count in Pos=, not the sections found: Pos=2 gives two entries, the
    // second one empty.
    EXPECT_EQ(kdx.GETOZARRAY(), (std::vector<std::string>{"01.02.0010", ""}));
}

TEST_F(KdxReaders, LongValueIsCutAt511) {
    // Of 600 characters 511 are kept, and the line end is added after the cut, so the short text
    // is 513 characters long.
    KDXIMPORT kdx(kdxFile("[Settings]\r\nPos=1\r\n[Pos1]\r\nKurzText1=" + std::string(600, 'x') + "\r\n"));
    EXPECT_EQ(kdx.GETPOS(1)._XCKURZTEXT, std::string(511, 'x') + "\r\n");
}

TEST_F(KdxReaders, MissingFileReadsAsEmpty) {
    KDXIMPORT kdx(in("missing.kdx"));
    EXPECT_EQ(kdx._XITITEL, 0);
    EXPECT_EQ(kdx._XIPOS, 0);
    EXPECT_EQ(kdx._XCPHASE, "");
    EXPECT_EQ(kdx.GETSETTINGS()._XCOZMASKE, "");
    EXPECT_EQ(kdx.GETPROJECT()._XCCURRENCY, "");
    // A position can be asked for although the count is 0; it comes back with empty texts and zero
    // amounts.
    const KDXPOS p = kdx.GETPOS(1);
    EXPECT_EQ(p._XCOZ, "");
    EXPECT_DOUBLE_EQ(p._XFEP1, 0);
    EXPECT_TRUE(kdx.GETOZARRAY().empty());
    EXPECT_FALSE(std::filesystem::exists(in("missing.kdx"))) << "the readers never write";
}

// Another process replaces the file over and over while it is read: every
// reading is refused or gives one version whole. The second version lacks
// its last position, so bytes of one version and values of the other would
// either pass an empty position or refuse a whole file.
TEST_F(KdxReaders, AFileReplacedDuringTheReadingGivesOneVersionOrAnError) {
    // Both versions announce this count in Pos=, also the one that holds a section less.
    constexpr int kPositions = 400;
    // The phase number also goes into EP1 of each section, so a position shows which version it
    // was read from: EP1=1 belongs to the whole file, EP1=2 to the cut one.
    const auto version = [](int phase, int sections) {
        std::string text = "[Settings]\r\nPhase=" + std::to_string(phase) + "\r\nPos=" + std::to_string(kPositions) +
                           "\r\n";
        for (int n = 1; n <= sections; ++n)
            text += "[Pos" + std::to_string(n) + "]\r\nOZ=" + std::to_string(n) + "\r\nEP1=" + std::to_string(phase) +
                    "\r\n";
        return text;
    };
    const std::string whole = version(1, kPositions), cut = version(2, kPositions - 1);
    const std::string path = kdxFile(whole);
    const pid_t writer = tamo::testsupport::forkWithTimeLimit();
    ASSERT_GE(writer, 0);
    // The child stays in this loop until it is killed below and so never runs the checks of the
    // parent.
    if (writer == 0) {
        for (int round = 0;; ++round) {
            // The new text is written under a side name and then renamed over the path. A rename
            // within one folder replaces the name in one step, so the path leads to a complete
            // file at each moment, old or new. Round 0 brings the cut version, as the whole one is
            // already in place.
            const std::string next = path + ".new";
            std::ofstream(next, std::ios::binary) << (round % 2 == 0 ? cut : whole);
            std::filesystem::rename(next, path);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }
    std::set<std::string> faults;
    for (int round = 0; round < 40; ++round) {
        KDXIMPORT kdx(path);
        // The cut version announces 400 positions and has 399, so it has to be refused. A reading
        // that passes CHECK must therefore be the whole version with phase 1. Reasons are
        // collected in a set and compared once the writer has ended.
        if (const auto fault = kdx.CHECK()) {
            faults.insert(fault->reason);
            continue;
        }
        EXPECT_EQ(kdx._XCPHASE, "1");
        EXPECT_EQ(kdx._XIPOS, kPositions);
        for (int n = 1; n <= kdx._XIPOS; ++n) {
            const KDXPOS p = kdx.GETPOS(n);
            // An empty OZ would mean that the missing last section was passed; the EP1 check after
            // it catches a value taken from the other version.
            ASSERT_EQ(p._XCOZ, std::to_string(n)) << "round " << round;
            ASSERT_DOUBLE_EQ(p._XFEP1, 1) << "round " << round;
        }
    }
    ::kill(writer, SIGKILL);
    // Waiting for the killed child makes sure that no further rename happens in the folder after
    // this point.
    ASSERT_EQ(::waitpid(writer, nullptr, 0), writer);
    for (const std::string& message : faults)
        EXPECT_TRUE(message == "Die Datei wurde während des Lesens geändert." ||
                    message == "Die Datei ist unvollständig: die Liste endet vor dem fehlenden Eintrag.")
            << message;
}

// The OZ of a title does not count as a position number: with Titel=1 and no Pos= entry the array
// stays empty.
TEST_F(KdxReaders, NoStructureAndNoPositionsGiveAnEmptyOzArray) {
    KDXIMPORT kdx(kdxFile("[Settings]\r\nTitel=1\r\n[Titel1]\r\nOZ=01\r\n"));
    EXPECT_EQ(kdx.GETSETTINGS()._XCOZMASKE, "");
    EXPECT_TRUE(kdx.GETOZARRAY().empty());
}

// Converting a floating-point number to an integer type that cannot hold it is undefined in C++,
// so such a value has to be refused before the cast.
TEST_F(KdxReaders, CountsAndIdsBeyondTheirRangeAreRefusedNotCast) {
    struct Case {
        const char* settings;
        int titles, positions;
    } cases[] = {{"Titel=100000000000000000000000000000000000000000000000\r\nPos=2\r\n", 0, 2},
                 {"Titel=1\r\nPos=-3000000000\r\n", 1, 0}};
    // The refused count becomes 0 and the other one in the same file is still read: the first case
    // gives 0 titles and 2 positions, the second 1 title and 0 positions.
    for (const Case& c : cases) {
        KDXIMPORT kdx(kdxFile(std::string("[Settings]\r\n") + c.settings));
        EXPECT_EQ(kdx._XSIRC, 1) << c.settings;
        EXPECT_EQ(kdx._XITITEL, c.titles) << c.settings;
        EXPECT_EQ(kdx._XIPOS, c.positions) << c.settings;
    }
    KDXIMPORT ids(kdxFile("[Settings]\r\nEP1ID=40000\r\nEP2ID=2\r\n"));
    // The constructor does not report the ID; the return code 1 comes with the settings from
    // GETSETTINGS. 40000 is dropped to 0 there, where a cast to 16 signed bits would give -25536,
    // and the ID 2 beside it is kept.
    EXPECT_EQ(ids._XSIRC, 0);
    const KDXSETTINGS settings = ids.GETSETTINGS();
    EXPECT_EQ(settings._XSIRC, 1);
    EXPECT_EQ(settings._XSIEP1ID, 0);
    EXPECT_EQ(settings._XSIEP2ID, 2);
}

// Fixture for the options dialog. The tests tick boxes and press buttons on the dialog object
// directly, then look at its fields and at the stored defaults.
class KdxOptionsDialog : public tender_test::TenderEnv {
protected:
    void SetUp() override {
        TenderEnv::SetUp();
        gui::ensureApplication();
    }
    void TearDown() override {
        gt::reset();
        TenderEnv::TearDown();
    }
    // The fallback is a text, so a tag that was never stored can be told from a stored false.
    Value kdxStored(const char* tag) { return setup->_XODEFAULTS->GETDEFAULT(tag, Value("<none>")); }
    static constexpr const char* kBoxes[] = {"CBPOS", "CBPREISE", "CBKOSTEN", "CBZEITEN"};
};

TEST_F(KdxOptionsDialog, StartsAllCheckedAndOkStoresTheFourDefaults) {
    KDXOPTIONSDIALOG d(nullptr);
    EXPECT_EQ(d.caption(), "KDX - Import");
    // Nothing has been stored yet in this test, so the boxes show their starting state.
    for (const char* box : kBoxes) EXPECT_TRUE(d.get<gui::CheckBox>(box).isChecked()) << box;
    const std::string dir = std::string(TAMO_BINARY_DIR) + "/screenshots";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(d.savePng(dir + "/KDXOptionsWIN.png"));

    // Two boxes are cleared and two stay ticked, so the results differ between neighbours and are
    // checked both in the dialog's fields and in the store.
    d.get<gui::CheckBox>("CBPREISE").setChecked(false);
    d.get<gui::CheckBox>("CBZEITEN").setChecked(false);
    d.press("PBOK");
    EXPECT_EQ(d._XSIRC, 0);
    EXPECT_TRUE(d._XLPOS);
    EXPECT_FALSE(d._XLPREISE);
    EXPECT_TRUE(d._XLKOSTEN);
    EXPECT_FALSE(d._XLZEITEN);
    EXPECT_TRUE(kdxStored("KDXIN_POS").logical());
    EXPECT_FALSE(kdxStored("KDXIN_PREISE").logical());
    EXPECT_TRUE(kdxStored("KDXIN_KOSTEN").logical());
    EXPECT_FALSE(kdxStored("KDXIN_ZEITEN").logical());

    // The next dialog starts as stored.
    KDXOPTIONSDIALOG again(nullptr);
    EXPECT_TRUE(again.get<gui::CheckBox>("CBPOS").isChecked());
    EXPECT_FALSE(again.get<gui::CheckBox>("CBPREISE").isChecked());
    EXPECT_FALSE(again.get<gui::CheckBox>("CBZEITEN").isChecked());
}

TEST_F(KdxOptionsDialog, CancelEndsWithTwoAndStoresNothing) {
    KDXOPTIONSDIALOG d(nullptr);
    // The box has to be ticked first, or clearing it before the cancel would prove nothing.
    ASSERT_TRUE(d.get<gui::CheckBox>("CBPOS").isChecked());
    d.get<gui::CheckBox>("CBPOS").setChecked(false);
    d.press("PBCANCEL");
    EXPECT_EQ(d._XSIRC, 2);
    // The box was checked from the store; it still says so.
    EXPECT_TRUE(kdxStored("KDXIN_POS").logicalOr(true));
}

}  // namespace
