// DIN 276 cost groups: the two catalogue tables made on first need (read
// back with dbfread), the project's edition setting and the picking dialog.
#include "tender/legacy/din276.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/tests/workbook_readback.h"
#include "app/values/appvalues.h"
#include "data/dbstruct.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "tender/tests/tender_testenv.h"

using namespace tamo;
using namespace tamo::tender::legacy;
namespace gt = tamo::gui::test;
namespace stdfs = std::filesystem;

namespace {

// Puts the screenshots under the build folder. Creating a folder that is already there does
// nothing, so the tests may call this in any order and as often as they like.
std::string din276Png(const std::string& name) {
    const stdfs::path dir = stdfs::path(TAMO_BINARY_DIR) / "screenshots" / "legacy";
    stdfs::create_directories(dir);
    return (dir / name).string();
}

class Din276Test : public tender_test::TenderEnv {
protected:
    std::string kgTable(const char* name) const { return (master / name).string(); }
    std::string lvIni() const { return in("LV.INI"); }
    // Code, title lines and description as dbfread reads them in cp850.
    std::vector<std::string> rows(const char* name) {
        // One line comes back for each record and one more with the code page at the end, so the
        // size is the record count plus one: 16 old groups give 17 lines. repr prints an empty
        // memo as None and a line break as \r\n in letters, which keeps a record with a long
        // description on one line.
        const auto r = readback::python(
            "import sys, dbfread\n"
            "t = dbfread.DBF(sys.argv[1], encoding='cp850')\n"
            "for rec in t:\n"
            "  print(repr([rec['KGR'], rec['TITELZ1'], rec['TITELZ2'], rec['DESCR']]))\n"
            "print('codepage', t.encoding)\n",
            {kgTable(name)});
        // EXPECT and not ASSERT, because the fatal form returns without a value and does not
        // compile in a method that returns the rows.
        EXPECT_EQ(r.status, 0) << r.out;
        return readback::lines(r.out, "");
    }
    // Item numbers count from 1. The event is sent by hand after the selection is set, so the
    // dialog's reaction to a choice does not depend on whether the setter raises it.
    static void pick(gui::Dialog& d, int no) {
        auto& list = d.get<gui::ListBox>("LBKGR");
        list.setCurrentItemNo(no);
        list.notify(gui::Event::SelectionChanged);
    }
};

TEST_F(Din276Test, WithoutProjectSettingOpensOnTheOldEditionAndMakesBothTables) {
    // The test rests on the setting being absent: the old edition must come from the default and
    // not from a stored 0.
    ASSERT_FALSE(stdfs::exists(lvIni()));
    DIN276DIALOG dlg(nullptr);
    EXPECT_EQ(dlg.IRC, 2);
    EXPECT_TRUE(dlg.get<gui::Button>("RBOLD").isChecked());
    EXPECT_FALSE(dlg.get<gui::Button>("RBNEW").isChecked());
    const auto& list = dlg.get<gui::ListBox>("LBKGR");
    ASSERT_EQ(list.itemCount(), 16);
    EXPECT_EQ(list.itemText(1), "2.1\tÖffentliche Erschließung");
    EXPECT_EQ(list.itemText(16), "5.7.5\tBeleuchtung");
    EXPECT_EQ(list.currentItemNo(), 1);
    // The field shows the title at the table's full width of 40. The title has 24 characters, so
    // 16 blanks follow; the umlaut and the ß count as one character each, not by their bytes.
    EXPECT_EQ(dlg.get<gui::Edit>("SLEZ1").text(), "Öffentliche Erschließung" + std::string(16, ' '));
    dlg.show();
    EXPECT_TRUE(dlg.savePng(din276Png("DIN276DIALOG.png")));

    const auto oldRows = rows(kKg276Old);
    ASSERT_EQ(oldRows.size(), 17u);
    EXPECT_EQ(oldRows[4], "['3.2.5', 'Elektrischer Strom', '(außer für Heizzwecke) und Blitzschutz', None]");
    EXPECT_EQ(oldRows[5],
              "['3.2.6', 'Fernmeldetechnik', '', '- Fernsprech- und Kommunikationstechnik\\r\\n- Sonstige "
              "Fernmeldetechnik']");
    EXPECT_EQ(oldRows.back(), "codepage cp850");
    // The dialog opened on the old edition, yet the table of the new one must exist and be filled
    // as well: 27 groups and the code page line.
    const auto newRows = rows(kKg276New);
    ASSERT_EQ(newRows.size(), 28u);
    EXPECT_EQ(newRows[0], "['220', 'ÖFFENTLICHE ERSCHLIESSUNG', '', None]");
    EXPECT_EQ(newRows[19],
              "['459', 'Fernmelde- und informationstechnische', 'Anlagen, sonstiges', 'Verlegesysteme, soweit nicht "
              "in Kostengruppe 444 erfaßt,\\r\\nFernwirkanlagen, Parkleitsysteme']");
    EXPECT_EQ(newRows[26], "['736', 'Technische Ausrüstung - Honorar', '', None]");
    EXPECT_EQ(tender_test::readStructures({kgTable(kKg276New)}),
              (std::vector<std::string>{"KGR C10.0, TITELZ1 C40.0, TITELZ2 C40.0, DESCR M10.0 | cp850"}));
    // The engine's ANSI mode is on again after the creation.
    EXPECT_TRUE(dbf::ansi());
}

TEST_F(Din276Test, EditionSettingOfTheProject) {
    // The value is judged as a number, and whatever is not zero means the new edition: 2 and -1
    // count like 1. An empty value and a word such as "neu" count like 0 and give the old edition.
    struct Case {
        const char* value;
        bool lNew;
    } cases[] = {{"1", true}, {"2", true}, {"0", false}, {"", false}, {"neu", false}, {"-1", true}};
    for (const Case& c : cases) {
        ASSERT_TRUE(profile::writeString(lvIni(), "DIN276", "NEU", c.value));
        EXPECT_EQ(GETDIN276NEW(), c.lNew) << c.value;
    }
    ASSERT_TRUE(profile::writeString(lvIni(), "DIN276", "NEU", "2"));
    DIN276DIALOG dlg(nullptr);
    EXPECT_TRUE(dlg.get<gui::Button>("RBNEW").isChecked());
    EXPECT_EQ(dlg.get<gui::ListBox>("LBKGR").itemCount(), 27);
    ASSERT_TRUE(SETDIN276NEW(false));
    // The default "-" tells a missing key from a stored one, so this proves that "0" was written
    // over the "2" and the key not just removed.
    EXPECT_EQ(profile::getString(lvIni(), "DIN276", "NEU", "-"), "0");
    EXPECT_FALSE(GETDIN276NEW());
}

TEST_F(Din276Test, SettingTheEditionThatCannotBeWrittenIsReported) {
    // A folder in the place of LV.INI makes the write fail without any change of access rights.
    stdfs::create_directories(lvIni());
    EXPECT_FALSE(SETDIN276NEW(true));
}

TEST_F(Din276Test, DeletedTableIsMadeAgainAndAnExistingOneNeverRefilled) {
    std::vector<CostGroupEntry> data;
    ASSERT_TRUE(GETDIN276(data));
    ASSERT_EQ(data.size(), 16u);
    EXPECT_EQ(data[4].display, "3.2.5\tElektrischer Strom");
    // The values stand in field order, so index 2 is TITELZ2. They keep the width of the field: 38
    // characters of text and two blanks make 40.
    EXPECT_EQ(data[4].values[2], "(außer für Heizzwecke) und Blitzschutz  ");
    ASSERT_TRUE(stdfs::remove(kgTable(kKg276New)));
    // The old table emptied by hand stays empty.
    ASSERT_TRUE(data::CREATEDBF(kgTable(kKg276Old), kg276Fields()));
    ASSERT_TRUE(GETDIN276(data));
    EXPECT_TRUE(data.empty());
    // Reading the old edition also brought back the deleted table of the new one. The single line
    // left for the old table below is the code page line, so no record was filled in.
    EXPECT_EQ(rows(kKg276New).size(), 28u);
    EXPECT_EQ(rows(kKg276Old).size(), 1u);
    // An empty list: OK takes nothing and ends like Cancel.
    DIN276DIALOG dlg(nullptr);
    EXPECT_EQ(dlg.get<gui::ListBox>("LBKGR").itemCount(), 0);
    EXPECT_EQ(dlg.get<gui::Edit>("SLEZ1").text(), "");
    // The handler has to be in place before execModal, which does not return until the dialog is
    // ended from inside.
    gt::onDialog("DIN276DIALOG", [](gui::Dialog& d) { d.press("PBOK"); });
    (void)dlg.execModal();
    EXPECT_EQ(dlg.IRC, 2);
    EXPECT_EQ(dlg.CKGR, "");
}

TEST_F(Din276Test, ChosenGroupGivesCodeAndBothTitleLines) {
    ASSERT_TRUE(SETDIN276NEW(true));
    // The item counts from 1 while the rows read back count from 0: item 20 is the group 459 that
    // stands at index 19 of the new table. The title lines are expected without the padding that
    // the dialog's own fields show.
    struct Case {
        int item;
        const char* kgr;
        const char* zeile1;
        const char* zeile2;
    } cases[] = {{5, "441", "Hoch- und Mittelspannungsanlagen", ""},
                 {20, "459", "Fernmelde- und informationstechnische", "Anlagen, sonstiges"}};
    for (const Case& c : cases) {
        DIN276DIALOG dlg(nullptr);
        gt::onDialog("DIN276DIALOG", [&](gui::Dialog& d) {
            pick(d, c.item);
            d.press("PBOK");
        });
        EXPECT_EQ(dlg.execModal(), 0);
        EXPECT_EQ(dlg.IRC, 0);
        EXPECT_EQ(dlg.CKGR, c.kgr);
        EXPECT_EQ(dlg.CZEILE1, c.zeile1);
        EXPECT_EQ(dlg.CZEILE2, c.zeile2);
    }
}

TEST_F(Din276Test, DescriptionShownInItsLines) {
    ASSERT_TRUE(SETDIN276NEW(true));
    DIN276DIALOG dlg(nullptr);
    pick(dlg, 6);
    const auto& descr = dlg.get<gui::Edit>("MLEDESCR");
    EXPECT_EQ(descr.text(),
              "Stromerzeugungsagregate einschließlich Kühlung, Abgasanlagen\r\nund Brennstoffversorgung, zentrale "
              "Batterie- und unterbrech-\r\nungsfreie Stromversorgunganlagen, photovoltaische Anlagen");
    dlg.show();
    // Two line breaks in the text make three lines, so no line is wrapped a second time. The title
    // below is cut at 28 characters, its own length, to leave out the padding.
    EXPECT_EQ(descr.lineCount(), 3);
    EXPECT_EQ(dlg.get<gui::Edit>("SLEZ1").text().substr(0, 28), "Eigenstromversorgungsanlagen");
    EXPECT_TRUE(dlg.savePng(din276Png("DIN276DIALOG-new.png")));
}

TEST_F(Din276Test, SwitchingTheEditionIsWrittenAtOnceEvenOnCancel) {
    DIN276DIALOG dlg(nullptr);
    gt::onDialog("DIN276DIALOG", [](gui::Dialog& d) {
        d.press("RBNEW");
        EXPECT_EQ(d.get<gui::ListBox>("LBKGR").itemCount(), 27);
        EXPECT_EQ(d.get<gui::ListBox>("LBKGR").currentItemNo(), 1);
        d.press("PBCANCEL");
    });
    (void)dlg.execModal();
    EXPECT_EQ(dlg.IRC, 2);
    // Cancel ends with code 2 but takes nothing back: the press on RBNEW had already stored "1".
    EXPECT_EQ(profile::getString(lvIni(), "DIN276", "NEU", "-"), "1");
}

TEST_F(Din276Test, TableThatCannotBeOpenedGivesNoDialog) {
    // A folder with the table's name can neither be opened as a table nor be replaced by a new
    // one. The queued No answers the box that reports it, and IRC -1 tells this failure from the 2
    // of a cancelled dialog.
    stdfs::create_directories(kgTable(kKg276Old));
    gt::queueAnswer(gui::IDNO);
    DIN276DIALOG dlg(nullptr);
    EXPECT_EQ(dlg.IRC, -1);
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_NE(gt::shownBoxes()[0].text.find("KG276A.DBF"), std::string::npos);
    // The table of the other edition was made all the same.
    EXPECT_EQ(rows(kKg276New).size(), 28u);
}

TEST_F(Din276Test, EditionSwitchToATableThatCannotBeOpenedKeepsTheList) {
    stdfs::create_directories(kgTable(kKg276New));
    DIN276DIALOG dlg(nullptr);
    // The blocked table belongs to the edition that is not shown, so the dialog still opens
    // normally; the failure comes with the switch.
    ASSERT_EQ(dlg.IRC, 2);
    gt::queueAnswer(gui::IDNO);
    dlg.press("RBNEW");
    EXPECT_EQ(dlg.IRC, -1);
    EXPECT_EQ(dlg.get<gui::ListBox>("LBKGR").itemCount(), 16);
    pick(dlg, 5);
    gt::onDialog("DIN276DIALOG", [](gui::Dialog& d) { d.press("PBOK"); });
    (void)dlg.execModal();
    // The -1 of the failed switch does not stick: the old list is still usable, and OK with its
    // fifth entry sets the code to 0.
    EXPECT_EQ(dlg.IRC, 0);
    EXPECT_EQ(dlg.CKGR, "3.2.5");
}

}  // namespace
