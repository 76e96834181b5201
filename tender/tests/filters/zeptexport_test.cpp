// The ZEPT offer file written from the five templates of the profile folder:
// the titles that hold positions, the replaced template lines, the long-text
// lines, and the stops for a template or a file that cannot be used.
#include "tender/filters/zeptexport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/date.h"
#include "common/strings.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/filters/kxfilters.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/tests/positions_testenv.h"
#include "testsupport/faultloop.h"

using namespace tamo;
namespace gt = tamo::gui::test;
namespace zf = tamo::tender::filters;

namespace {

struct ZeptExportRow {
    std::string oz, upos = "000", posart1 = "N", posart2 = "N";
    double menge = 0;
    std::string dsp, langtext;
};

class ZeptExport : public tender_test::RevisionEnv {
protected:
    void SetUp() override {
        RevisionEnv::SetUp();
        gt::reset();
        ASSERT_TRUE(tender::CHECK_KXSET(in(tender::GETKXSET())));
        tender::KXPROJEKTANGABEN p(in(tender::GETKXSET()));
        p._XCOZMASKE = "11PPPP";
        ASSERT_TRUE(p.SAVE2DB(in(tender::GETKXSET())));
        // Each template line names its template and number: "HEAD 7".
        zeptTemplate("ZEPTHEAD.EXP", "HEAD", 40);
        zeptTemplate("ZEPTTITL.EXP", "TITL", 4);
        zeptTemplate("ZEPTTIDA.EXP", "TIDA", 12);
        zeptTemplate("ZEPTBLA.EXP", "BLA", 11);
        zeptTemplate("ZEPTBLE.EXP", "BLE", 7);
        file = in("offer.zep");
    }
    std::string profFile(const std::string& name) const {
        return (std::filesystem::path(setup->CPROF()) / name).string();
    }
    void zeptTemplate(const std::string& name, const std::string& tag, int count) {
        std::string text;
        for (int i = 1; i <= count; ++i) text += tag + " " + std::to_string(i) + "   \r\n";
        ASSERT_TRUE(fs::writeFileAtomic(profFile(name), text, false));
    }
    void zeptRows(const std::vector<std::string>& titleOzs, const std::vector<ZeptExportRow>& rows) {
        titles(titleOzs);
        ASSERT_TRUE(tender::CHECKKXLVPOS(posTable()));
        dbf::Table t;
        ASSERT_TRUE(t.open(posTable(), dbf::Share::Exclusive));
        for (const ZeptExportRow& r : rows) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", r.oz));
            EXPECT_TRUE(t.putString("UPOS", r.upos));
            EXPECT_TRUE(t.putString("POSART1", r.posart1));
            EXPECT_TRUE(t.putString("POSART2", r.posart2));
            EXPECT_TRUE(t.putNumber("MENGE", r.menge));
            EXPECT_TRUE(t.putString("DSPSTRING", r.dsp));
            EXPECT_TRUE(t.putMemo("LANGTEXT", r.langtext));
        }
    }
    std::vector<std::string> zeptLines() const {
        const auto bytes = fs::readFile(file);
        if (!bytes) return {"<no file>"};
        EXPECT_EQ(bytes->find('\n') == std::string::npos || bytes->find("\r\n") != std::string::npos, true);
        return common::MEMO2ARRAYCRLF(*bytes);
    }
    std::string file;
};

TEST_F(ZeptExport, TitlesWithPositionsPositionBlocksAndLongTexts) {
    const std::string longText(120, 'x');
    zeptRows({"01", "02", "03"},
             {{"020010", "000", "N", "N", 12.5, "Kabel \"NYM\" verlegen und anschliessen", longText},
              {"020010", "001", "N", "N", 3, "Unterposition", "u"},
              {"020020", "000", "H", "N", 0, "Hinweis", "h"},
              {"020030", "000", "N", "E", 4, "Eventual", ""},
              {"030010", "000", "N", "N", 1, "Dritter", "Sag \"ja\""}});
    EXPECT_FALSE(zf::EXPORTVTZEPT(0, file));
    const std::vector<std::string> lines = zeptLines();
    std::vector<std::string> expected;
    for (int i = 1; i <= 40; ++i) expected.push_back("HEAD " + std::to_string(i));
    const std::string today = "\"" + dtoc(Date::today()) + "\"";
    expected[35] = today;
    expected[36] = today;
    // Title 01 has no position below it: the others are numbered from 01.
    expected.insert(expected.end(), {"TITL 1", "TITL 2", "\"0001K01\",\" 2     Titel 02\"", "TITL 4"});
    expected.insert(expected.end(), {"TITL 1", "TITL 2", "\"0001K02\",\" 3     Titel 03\"", "TITL 4"});
    expected.push_back("\"[EOFAngebot]\"");
    auto tida = [&expected](const std::string& nn, const std::string& text) {
        expected.push_back("[Titeldatei:0001K" + nn + ".ANG");
        for (int i = 2; i <= 9; ++i) expected.push_back("TIDA " + std::to_string(i));
        expected.push_back("\"0001\",\"10\",\"" + nn + "\",\"" + text + "\"");
        expected.insert(expected.end(), {"TIDA 11", "TIDA 12"});
    };
    // The display text is taken as its field holds it, filled with blanks.
    auto pad20 = [](const std::string& t) { return t + std::string(20 - t.size(), ' '); };
    auto block = [&expected, &pad20](const std::string& oz, const std::string& offered, const std::string& d1,
                                     const std::string& d2, const std::vector<std::string>& text,
                                     const std::string& menge) {
        expected.push_back("\"" + oz + std::string(20 - oz.size(), ' ') + "\"");
        for (int i = 2; i <= 11; ++i) {
            if (i == 6)
                expected.push_back(offered);
            else if (i == 9)
                expected.push_back("\"" + pad20(d1) + "\"");
            else if (i == 10)
                expected.push_back("\"" + pad20(d2) + "\"");
            else
                expected.push_back("BLA " + std::to_string(i));
        }
        expected.insert(expected.end(), text.begin(), text.end());
        for (int i = 1; i <= 7; ++i) expected.push_back(i == 6 ? menge : "BLE " + std::to_string(i));
    };
    // External OZs as the mask writes them, blanks for leading zeros.
    tida("01", " 2     Titel 02");
    // 120 characters: 55, 55 and 10 with the closing quote in column 56.
    block(" 2.  10", "12.500", "Kabel ''NYM'' verleg", "en und anschliessen",
          {"\"" + std::string(55, 'x'), std::string(55, 'x'), std::string(10, 'x') + std::string(45, ' ') + "\""},
          "12.500");
    // No total: 0 offered, the quantity after the text; empty text: two quotes.
    block(" 2.  30", "0.000", "Eventual", "", {"\"\""}, "4.000");
    expected.push_back("[TitelEnde]");
    tida("02", " 3     Titel 03");
    block(" 3.  10", "1.000", "Dritter", "", {"\"Sag ''ja''" + std::string(45, ' ') + "\""}, "1.000");
    expected.push_back("[TitelEnde]");
    expected.push_back("[INI]");
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
}

TEST_F(ZeptExport, QuantityFormatAndQuotes) {
    EXPECT_EQ(zf::ZEPTFORMATMENGE(12.5), "    12.500");
    EXPECT_EQ(zf::ZEPTFORMATMENGE(0), "     0.000");
    EXPECT_EQ(zf::ZEPTFORMATMENGE(-3.25), "    -3.250");
    EXPECT_EQ(zf::ZEPTSTRINGINTERN2EXTERN("a\"b\"\""), "a''b''''");
    EXPECT_EQ(zf::zeptLongTextLines(""), std::vector<std::string>{"\"\""});
}

// A template with fewer lines than the last it replaces cannot be used: the
// export stops with its message and the lines written before stay.
TEST_F(ZeptExport, ATemplateTooShortStopsWithItsMessage) {
    zeptRows({"02"}, {{"020010", "000", "N", "N", 1, "Eins", "e"}});
    zeptTemplate("ZEPTTIDA.EXP", "TIDA", 9);
    gt::queueAnswer(gui::IDOK);
    EXPECT_TRUE(zf::EXPORTVTZEPT(0, file));
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "Fehler beim Einlesen von: " + profFile("ZEPTTIDA.EXP") + ".");
    EXPECT_NE(gt::shownBoxes()[0].caption.find("Fehler"), std::string::npos);
    const std::vector<std::string> lines = zeptLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "\"[EOFAngebot]\"");
}

TEST_F(ZeptExport, AMissingTemplateStopsWithItsMessage) {
    zeptRows({"02"}, {{"020010", "000", "N", "N", 1, "Eins", "e"}});
    std::filesystem::remove(profFile("ZEPTHEAD.EXP"));
    gt::queueAnswer(gui::IDOK);
    EXPECT_TRUE(zf::EXPORTVTZEPT(0, file));
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
}

// A folder standing where the file goes: reported, never success.
TEST_F(ZeptExport, AFileThatCannotBeCreatedIsReported) {
    zeptRows({"02"}, {{"020010", "000", "N", "N", 1, "Eins", "e"}});
    std::filesystem::create_directories(file);
    gt::queueAnswer(gui::IDOK);
    EXPECT_TRUE(zf::EXPORTVTZEPT(0, file));
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "Fehler beim Anlegen der Datei:\r\n" + file);
    EXPECT_TRUE(std::filesystem::is_directory(file));
}

// Each write of the export fails in turn, as a disk that fills there and as
// one I/O error: the offer file before stays whole under its name, never cut
// or empty, the export counts as stopped and the box names the file and why.
TEST_F(ZeptExport, EveryWriteFailsInTurnAndTheFileBeforeStays) {
    zeptRows({"02"},
             {{"020010", "000", "N", "N", 2, "Eins", "Langtext eins"}, {"020020", "000", "N", "N", 3, "Zwei", ""}});
    // The tables as an opening leaves them (brought up to date, indexed).
    EXPECT_FALSE(zf::EXPORTVTZEPT(0, file));
    ASSERT_TRUE(fs::writeFileAtomic(file, "the offer before\r\n", false));
    gt::setFailureHandler([](const std::string&) {});
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        const auto counts = testsupport::faultLoop(project.string(), error, onwards, [&] {
            const std::size_t shown = gt::shownBoxes().size();
            testsupport::RunAnswer a;
            a.ok = !zf::EXPORTVTZEPT(0, file);
            a.box = testsupport::boxesSince(shown);
            return a;
        });
        testsupport::printFaultLoop("ZEPT export", error, counts);
        EXPECT_EQ(counts.problems, "");
        EXPECT_GE(counts.failedCalls, 3);
        EXPECT_EQ(counts.mixed + counts.empty + counts.successes + counts.unnamed, 0);
    }
}

TEST_F(ZeptExport, LauncherRunsFilter12) {
    zeptRows({"02"}, {{"020010", "000", "N", "N", 1, "Eins", "e"}});
    zf::installZeptFilters();
    zf::FILTERCALL call;
    call.id = 12;
    call.mode = 4;
    call.file = file;
    EXPECT_EQ(zf::KXFILTERS::LAUNCHFILTER(call), 0);
    EXPECT_TRUE(std::filesystem::exists(file));
    zf::installFilterRoutine(12, {});
}

}  // namespace
// Tables still to be brought up to date that cannot be, on a full disk or
// at an I/O error: the export stops, the box names the file and why, and the
// offer file before stays.
TEST_F(ZeptExport, TablesThatCannotBeBroughtUpToDateStopWithTheFileAndWhy) {
    zeptRows({"02"}, {{"020010", "000", "N", "N", 2, "Eins", "Langtext eins"}});
    ASSERT_TRUE(fs::writeFileAtomic(file, "the offer before\r\n", false));
    const std::string positionsBefore = testsupport::readAll(posTable());
    gt::setFailureHandler([](const std::string&) {});
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        SCOPED_TRACE(error);
        const std::size_t shown = gt::shownBoxes().size();
        fs::failCalls(error, 1, onwards ? -1 : 1);
        EXPECT_TRUE(zf::EXPORTVTZEPT(0, file));
        fs::clearFault();
        const std::string box = testsupport::boxesSince(shown);
        // The table or the copy it is rebuilt in.
        EXPECT_NE(box.find(posTable().substr(0, posTable().size() - 4)), std::string::npos) << box;
        EXPECT_NE(box.find(app::writeFailureReason(error)), std::string::npos) << box;
        EXPECT_EQ(testsupport::readAll(file), "the offer before\r\n");
        EXPECT_EQ(testsupport::readAll(posTable()), positionsBefore);
    }
}
