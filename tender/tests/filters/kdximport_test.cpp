// The KDX import into the current revision: the file's mask against the
// project's, the positions option, the update mode with its unmatched list,
// prices in the base currency, the cost roll-up, times and the quantity
// take-over.
#include "tender/filters/kdximport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include "platform/dbf/dbf.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/filters/kxfilters.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/tests/positions_testenv.h"
#include "testsupport/faultloop.h"
#include "testsupport/foldersnapshot.h"
#include "testsupport/killtest.h"
#include "testsupport/testsupport.h"

using namespace tamo;
namespace gt = tamo::gui::test;
namespace zf = tamo::tender::filters;

namespace {

// One record for the position table. The defaults describe a plain main position, so {"01020010"}
// alone is enough: sub-number "000" and kind N in both fields. The number is written as the table
// keeps it, without the dots of the file.
struct KdxImportRow {
    std::string oz, upos = "000", posart1 = "N", posart2 = "N";
    double menge = 0, kosten = 0;
    // Marks a record whose text the import left alone, since the texts from kdxPos begin with
    // "Kabel".
    std::string kurz = "alt";
};

// The ticks the fixture sets in the options dialog. With pos switched off the import runs in
// update mode.
struct KdxChoice {
    bool pos = true, preise = true, kosten = true, zeiten = true;
};

// Fixture for the import tests. A test sets the project's mask and currency, fills the tables,
// writes the file with kdxFile and calls IMPORTKDX; the handlers installed in SetUp answer the
// dialogs, and kdxRecords reads the tables back for comparison.
class KdxImport : public tender_test::RevisionEnv {
protected:
    void SetUp() override {
        RevisionEnv::SetUp();
        tender::KXCHECKDBS(project.string());
        ASSERT_TRUE(tender::CHECK_KXREVS(in("KXREVS.DBF")));
        {
            // The inner block closes the list again; it is opened exclusively and must not stay
            // open while other code uses it.
            dbf::Table list;
            ASSERT_TRUE(list.open(in("KXREVS.DBF"), dbf::Share::Exclusive));
            ASSERT_TRUE(list.appendBlank());
            EXPECT_TRUE(list.putNumber("REVID", 3));
            EXPECT_TRUE(list.commit());
        }
        // Starting point for the tests: mask 11PPPP and base currency EUR. Tests that need
        // something else call kdxSettings again before they write rows.
        kdxSettings("11PPPP", "EUR");
        ASSERT_TRUE(tender::CHECKKXLVPOS(posTable()));
        ASSERT_TRUE(tender::CHECKKXLVTITEL(titleTable()));
        ASSERT_TRUE(tender::CHECKKXMA(maTable()));
        // The reset has to come before the handlers are installed. A test that resets the driver
        // later has to install the handler for the options dialog again.
        gt::reset();
        // The handler looks at choice and cancelOptions when the dialog appears, not now, so a
        // test can still change them after SetUp. On a cancel the boxes are not touched.
        gt::onDialog("KDXOPTIONSDIALOG", [this](gui::Dialog& d) {
            ++optionsShown;
            if (cancelOptions) return d.press("PBCANCEL");
            d.get<gui::CheckBox>("CBPOS").setChecked(choice.pos);
            d.get<gui::CheckBox>("CBPREISE").setChecked(choice.preise);
            d.get<gui::CheckBox>("CBKOSTEN").setChecked(choice.kosten);
            d.get<gui::CheckBox>("CBZEITEN").setChecked(choice.zeiten);
            d.press("PBOK");
        });
        gt::onDialog("OZNOGOODDIALOG", [this](gui::Dialog& d) {
            auto& list = d.get<gui::ListBox>("LBNOGOOD");
            // List items count from 1. An entry is the number as in the file, a comma, the
            // sub-number, a tab and the short text with its line ends turned into blanks, as in
            // "01.02.0020,000", tab, "Kabel 01.02.0020 NYM ".
            for (int i = 1; i <= list.itemCount(); ++i) unmatched.push_back(list.itemText(i));
            d.press("PUSHBUTTON1");
        });
        file = in("import.kdx");
    }
    // Loads the stored settings, changes the mask and the two currencies and saves, so the other
    // settings stay. A failed ASSERT leaves only this helper; the calling test goes on.
    void kdxSettings(const std::string& maskText, const std::string& base) {
        ASSERT_TRUE(tender::CHECK_KXSET(in(tender::GETKXSET())));
        tender::KXPROJEKTANGABEN p(in(tender::GETKXSET()));
        p._XCOZMASKE = maskText;
        p._XCCURBASE = p._XCCURCUR = base;
        ASSERT_TRUE(p.SAVE2DB(in(tender::GETKXSET())));
    }
    // Reads the settings from disk at each call, so a test sees what the import really saved.
    tender::KXPROJEKTANGABEN kdxStored() const { return tender::KXPROJEKTANGABEN(in(tender::GETKXSET())); }
    // Appends to the rows already there. The table is closed when the helper returns, which the
    // import needs because it is opened exclusively here.
    void kdxRows(const std::vector<KdxImportRow>& rows) {
        dbf::Table t;
        ASSERT_TRUE(t.open(posTable(), dbf::Share::Exclusive));
        for (const KdxImportRow& r : rows) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", r.oz));
            EXPECT_TRUE(t.putString("UPOS", r.upos));
            EXPECT_TRUE(t.putString("POSART1", r.posart1));
            EXPECT_TRUE(t.putString("POSART2", r.posart2));
            EXPECT_TRUE(t.putNumber("MENGE", r.menge));
            EXPECT_TRUE(t.putNumber("KOSTEN", r.kosten));
            EXPECT_TRUE(t.putMemo("KURZTEXT", r.kurz));
        }
    }
    // A file with the settings lines given, the titles and positions as
    // sections (each a block of "key=value" lines).
    void kdxFile(const std::string& settings, const std::string& currency, const std::vector<std::string>& titles,
                 const std::vector<std::string>& positions) {
        // The counts come from the lists, so the file is consistent in itself. The extra settings
        // lines follow directly and thus still belong to [Settings]; they must end with a line
        // end, or [Projekt] would not start on a line of its own.
        std::string text = "[Settings]\r\nVersion=1\r\nTitel=" + std::to_string(titles.size()) +
                           "\r\nPos=" + std::to_string(positions.size()) + "\r\n" + settings +
                           "[Projekt]\r\nWaehrung=" + currency + "\r\n";
        for (std::size_t i = 0; i < titles.size(); ++i) text += "[Titel" + std::to_string(i + 1) + "]\r\n" + titles[i];
        for (std::size_t i = 0; i < positions.size(); ++i)
            text += "[Pos" + std::to_string(i + 1) + "]\r\n" + positions[i];
        std::ofstream(file, std::ios::binary) << text;
    }
    // The two short text lines arrive in the table as "Kabel 01.02.0010\r\nNYM\r\n". Further
    // entries such as "Menge=2\r\n" go into more, each with its line end.
    static std::string kdxPos(const std::string& oz, const std::string& upos, const std::string& more = "") {
        return "OZ=" + oz + "\r\nUPos=" + upos + "\r\nKurzText1=Kabel " + oz + "\r\nKurzText2=NYM\r\n" + more;
    }
    // Gives one text per live record, the fields joined by "|". The result is sorted, so the order
    // in the table plays no part. The sort goes by bytes: "0102|Keller" comes before "01|Rohbau"
    // because "0" is smaller than "|".
    static std::vector<std::string> kdxRecords(const std::string& table, const std::vector<std::string>& fields) {
        std::vector<std::string> out;
        dbf::Table t;
        // A table that cannot be opened gives a text of its own, so it cannot pass for an empty
        // table.
        if (!t.open(table, dbf::Share::Shared)) return {"<cannot open>"};
        for (std::uint32_t r = 1; r <= t.lastRec(); ++r) {
            if (!t.goTo(r) || t.deleted()) continue;
            std::string line;
            for (const auto& f : fields) {
                // An empty field at the start gets no bar after it, so the callers put a field
                // first that is filled, such as OZ.
                if (!line.empty()) line += "|";
                const auto& def = t.field(t.fieldPos(f));
                if (def.type == 'M') {
                    line += t.getMemo(f);
                } else if (def.type == 'N') {
                    // Two decimals whatever the field's own format, so -1 reads "-1.00" in the
                    // expected texts.
                    line += fmt::format("{:.2f}", t.getNumber(f));
                } else {
                    line += t.getString(f, true);
                }
            }
            out.push_back(line);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    // The boxes count from the last reset of the driver, so a test with several imports sees the
    // earlier ones too.
    std::vector<std::string> boxTexts() const {
        std::vector<std::string> out;
        for (const auto& b : gt::shownBoxes()) out.push_back(b.text);
        return out;
    }

    std::string file;
    KdxChoice choice;
    bool cancelOptions = false;
    int optionsShown = 0;
    std::vector<std::string> unmatched;
};

// Without "Struktur" the mask follows from the position numbers and, with
// the positions option, becomes the project's with the share names; titles
// and positions replace the revision's, one quantity record per main position.
TEST_F(KdxImport, DerivedMaskTitlesAndPositionsReplaceTheRevision) {
    // The project starts with mask 11PPPP. The numbers in the file have groups of 2, 2 and 4
    // characters, as in 01.02.0010, from which the import has to arrive at 1122PPPPI.
    kdxFile("EP1Descr=Lohn\r\nEP1ID=1\r\nEP2Descr=Stoff\r\nEP2ID=0\r\n", "EUR",
            {"OZ=01\r\nDescr=Rohbau\r\n", "OZ=01.02\r\nDescr=Keller\r\n"},
            {kdxPos("01.02.0010", "000",
                    "Menge=12.5\r\nEinheit=m\r\nMATCODE=M-1\r\nLangText1=Lang\r\nEP1=1.25\r\n"
                    "EP2=2\r\nKosten=7\r\nStunden=2.75\r\n"),
             kdxPos("01.02.0010", "001", "Menge=1\r\nKosten=3\r\n"),
             kdxPos("01.02.0010", "002", "Menge=2\r\nKosten=4\r\n"),
             kdxPos("01.02.0020", "000", "Menge=5\r\nKosten=9\r\n")});
    ASSERT_EQ(zf::IMPORTKDX(0, file, true), 0);
    // The revision was empty, so the question to overwrite does not come up.
    EXPECT_TRUE(gt::shownBoxes().empty());
    EXPECT_EQ(kdxRecords(titleTable(), {"OZ", "TITELZ1"}), (std::vector<std::string>{"0102|Keller", "01|Rohbau"}));
    // In the first record EP is the sum of the shares, 1.25 + 2 = 3.25, and 2.75 hours are split
    // into 2 hours and 45 minutes. Its costs of 7 match the sum of its two sub-positions, 3 + 4.
    EXPECT_EQ(kdxRecords(posTable(), {"OZ", "UPOS", "MENGE", "EINHEIT", "MATCODE", "KURZTEXT", "LANGTEXT", "EP1", "EP2",
                                      "EP", "KOSTEN", "MONTAGEH", "MONTAGEM"}),
              (std::vector<std::string>{
                  "01020010|000|12.50|m|M-1|Kabel 01.02.0010\r\nNYM\r\n|Lang\r\n|1.25|2.00|3.25|7.00|2.00|45.00",
                  "01020010|001|1.00|||Kabel 01.02.0010\r\nNYM\r\n||0.00|0.00|0.00|3.00|0.00|0.00",
                  "01020010|002|2.00|||Kabel 01.02.0010\r\nNYM\r\n||0.00|0.00|0.00|4.00|0.00|0.00",
                  "01020020|000|5.00|||Kabel 01.02.0020\r\nNYM\r\n||0.00|0.00|0.00|9.00|0.00|0.00"}));
    // Index 3 is the position 01.02.0020, the last one in the sorted list. It has no long text, so
    // the display text is built from the short text alone.
    EXPECT_EQ(kdxRecords(posTable(), {"DSPSTRING"})[3], tender::BUILDDSPSTRING("Kabel 01.02.0020\r\nNYM\r\n", "", 80));
    // Four positions give two quantity records, as the sub-positions 001 and 002 get none.
    EXPECT_EQ(kdxRecords(maTable(), {"OZ", "UPOS", "NROB1", "OB1", "MENGE", "INPUTMODE"}),
              (std::vector<std::string>{"01020010|000|-1.00|<Allgemein>|12.50|2.00",
                                        "01020020|000|-1.00|<Allgemein>|5.00|2.00"}));
    const auto p = kdxStored();
    // The share names are saved along with the mask. EP1ID=1 switches the first share on and
    // EP2ID=0 leaves the second off, although both have a name.
    EXPECT_EQ(p._XCOZMASKE, "1122PPPPI");
    EXPECT_EQ(p._XCBEZEPAN1, "Lohn");
    EXPECT_TRUE(p._XLEPAN1);
    EXPECT_EQ(p._XCBEZEPAN2, "Stoff");
    EXPECT_FALSE(p._XLEPAN2);
}

TEST_F(KdxImport, MaskThatCannotBeDerivedIsRefused) {
    kdxFile("", "EUR", {}, {kdxPos("1.A.2", "000"), kdxPos("1.2.B", "000")});
    // The refusal shows a box, and the driver needs an answer waiting for it. The refusal comes
    // before the options dialog, whose counter stays 0.
    gt::queueAnswer(gui::IDOK);
    EXPECT_EQ(zf::IMPORTKDX(0, file, false), 1);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Fehlerhafte LV-Struktur."});
    EXPECT_EQ(optionsShown, 0);
}

// Once a revision holds positions the project's mask is locked: only the
// same mask text is accepted.
TEST_F(KdxImport, ALockedMaskAcceptsOnlyTheSameText) {
    kdxSettings("1122PPPPI", "EUR");
    kdxRows({{"01020010"}});
    struct Case {
        const char* struktur;
        std::int16_t result;
        int options;
    };
    // Both cases return 1, so the result alone does not tell them apart. The foreign mask is
    // refused with a box before the options dialog; the same mask gets as far as the dialog, which
    // is then cancelled.
    for (const Case& c : {Case{"11PPPP", 1, 0}, Case{"1122PPPPI", 1, 1}}) {
        // The reset clears the boxes of the case before, so the box count below starts at 0, and
        // the dialog handler is installed anew after it.
        gt::reset();
        optionsShown = 0;
        cancelOptions = true;
        gt::onDialog("KDXOPTIONSDIALOG", [this](gui::Dialog& d) {
            ++optionsShown;
            d.press("PBCANCEL");
        });
        kdxFile(std::string("Struktur=") + c.struktur + "\r\n", "EUR", {}, {kdxPos("01.0010", "000")});
        // An answer is queued only where a box is expected; a spare one would wait for a later
        // box.
        if (c.options == 0) gt::queueAnswer(gui::IDOK);
        EXPECT_EQ(zf::IMPORTKDX(0, file, false), c.result) << c.struktur;
        EXPECT_EQ(optionsShown, c.options) << c.struktur;
        if (c.options == 0) {
            ASSERT_EQ(boxTexts().size(), 1u);
            EXPECT_EQ(boxTexts()[0], "Ungültige OZ-Maske in KDX-Datei:11PPPP\r\nOZ-Maske in diesem Projekt: 1122PPPPI");
        }
    }
    EXPECT_EQ(kdxRecords(posTable(), {"OZ"}), std::vector<std::string>{"01020010"});
}

// Update mode: a missing sub-position under an existing main position is
// appended with its values, a missing main position is listed; the costs of
// the sub-positions roll into their main position, a main position alone
// keeps its own; the titles stay as they were.
TEST_F(KdxImport, UpdateModeAppendsSubPositionsAndListsTheUnmatched) {
    kdxSettings("1122PPPPI", "EUR");
    titles({"01", "0102"});
    // The main position 01020010 has costs of 50 that do not match its sub-position; 01020030 has
    // no sub-positions.
    kdxRows({{"01020010", "000", "N", "N", 3, 50},
             {"01020010", "001", "N", "N", 1, 1},
             {"01020030", "000", "N", "N", 7, 8}});
    choice.pos = false;
    // Costs of 01020010: the file gives 10 for sub-position 001 and 5 for 002, so the main
    // position gets 15 in place of 50. 01020030 stands alone and takes 6 from the file. The
    // existing rows keep quantity and text; only the appended 002 takes those from the file, with
    // 1.5 hours as 1 hour and 30 minutes.
    kdxFile("Struktur=1122PPPPI\r\n", "EUR", {"OZ=05\r\nDescr=Neu\r\n"},
            {kdxPos("01.02.0010", "001", "Kosten=10\r\nEP1=2\r\n"),
             kdxPos("01.02.0010", "002", "Menge=4\r\nEinheit=St\r\nKosten=5\r\nStunden=1.5\r\n"),
             kdxPos("01.02.0020", "000", "Kosten=99\r\n"), kdxPos("01.02.0030", "000", "Kosten=6\r\n"),
             kdxPos("01.02.0040", "002"), kdxPos("1.2.3.4.5", "000")});
    ASSERT_EQ(zf::IMPORTKDX(0, file, false), 0);
    EXPECT_EQ(
        kdxRecords(posTable(), {"OZ", "UPOS", "MENGE", "EINHEIT", "KURZTEXT", "EP1", "KOSTEN", "MONTAGEH", "MONTAGEM"}),
        (std::vector<std::string>{"01020010|000|3.00||alt|0.00|15.00|0.00|0.00",
                                  "01020010|001|1.00||alt|2.00|10.00|0.00|0.00",
                                  "01020010|002|4.00|St|Kabel 01.02.0010\r\nNYM\r\n|0.00|5.00|1.00|30.00",
                                  "01020030|000|7.00||alt|0.00|6.00|0.00|0.00"}));
    // A sub-position whose main position is missing, and a number that does
    // not fit the mask, are listed too.
    EXPECT_EQ(unmatched, (std::vector<std::string>{"01.02.0020,000\tKabel 01.02.0020 NYM ",
                                                   "01.02.0040,002\tKabel 01.02.0040 NYM ",
                                                   "1.2.3.4.5,000\tKabel 1.2.3.4.5 NYM "}));
    EXPECT_EQ(kdxRecords(titleTable(), {"OZ", "TITELZ1"}),
              (std::vector<std::string>{"0102|Titel 0102", "01|Titel 01"}));
    EXPECT_EQ(kdxStored()._XCOZMASKE, "1122PPPPI");
}

// The amounts converted into the project's base currency.
TEST_F(KdxImport, PricesAndCostsInTheBaseCurrency) {
    struct Case {
        const char *base, *file;
        double ep1, kosten;
    };
    // The fixed rate is 1 EUR = 1.95583 DEM. From EUR to DEM 10 becomes 19.5583, stored as 19.56,
    // and 100 becomes 195.58; the other way 10 / 1.95583 gives 5.11 and 100 gives 51.13. With
    // equal currencies the amounts stay.
    for (const Case& c : {Case{"DEM", "EUR", 19.56, 195.58}, Case{"EUR", "DEM", 5.11, 51.13},
                          Case{"EUR", "EUR", 10, 100}, Case{"DEM", "DEM", 10, 100}}) {
        gt::reset();
        gt::onDialog("KDXOPTIONSDIALOG", [](gui::Dialog& d) {
            for (const char* box : {"CBPOS", "CBPREISE", "CBKOSTEN", "CBZEITEN"})
                d.get<gui::CheckBox>(box).setChecked(true);
            d.press("PBOK");
        });
        kdxSettings("1122PPPPI", c.base);
        {
            // The rows of the case before are removed, so the revision is empty and no question to
            // overwrite appears. The block closes the table before the import runs.
            dbf::Table t;
            ASSERT_TRUE(t.open(posTable(), dbf::Share::Exclusive));
            ASSERT_TRUE(t.zap());
        }
        kdxFile("Struktur=1122PPPPI\r\n", c.file, {}, {kdxPos("01.02.0010", "000", "EP1=10\r\nKosten=100\r\n")});
        ASSERT_EQ(zf::IMPORTKDX(0, file, false), 0) << c.base << c.file;
        // EP1 is the only share in the file, so the total EP has to equal the converted share.
        EXPECT_EQ(kdxRecords(posTable(), {"EP1", "EP", "KOSTEN"}), std::vector<std::string>{[&c] {
                      return fmt::format("{:.2f}|{:.2f}|{:.2f}", c.ep1, c.ep1, c.kosten);
                  }()})
            << c.base << " " << c.file;
    }
}

// The take-over skips notes, contract clauses, alternatives and positions
// without total.
TEST_F(KdxImport, TakeOverSkipsPositionsWithoutAQuantityOfTheirOwn) {
    kdxSettings("1122PPPPI", "EUR");
    // One row for each reason to be left out: kinds H, V and A in the first field, E in the
    // second, and a sub-position. Only the first row is a main position with N in both.
    kdxRows({{"01020010", "000", "N", "N", 1},
             {"01020020", "000", "H", "N", 2},
             {"01020030", "000", "V", "N", 3},
             {"01020040", "000", "A", "N", 4},
             {"01020050", "000", "N", "E", 5},
             {"01020010", "001", "N", "N", 6}});
    // With the four options off and no positions in the file, the quantities can only come from
    // the rows already in the table.
    choice = {false, false, false, false};
    kdxFile("Struktur=1122PPPPI\r\n", "EUR", {}, {});
    ASSERT_EQ(zf::IMPORTKDX(0, file, true), 0);
    EXPECT_EQ(kdxRecords(maTable(), {"OZ", "MENGE"}), std::vector<std::string>{"01020010|1.00"});
}

// No to the overwrite question changes nothing: neither the positions nor
// the project's mask and share names.
TEST_F(KdxImport, NoToTheOverwriteQuestionKeepsPositionsAndSettings) {
    kdxSettings("1122PPPPI", "EUR");
    titles({"01"});
    kdxRows({{"01020010"}});
    // The file would bring a new title, a new position and a new share name, so each of the checks
    // below would notice a part that was written in spite of the No.
    kdxFile("Struktur=1122PPPPI\r\nEP1Descr=Lohn\r\nEP1ID=1\r\n", "EUR", {"OZ=07\r\nDescr=Neu\r\n"},
            {kdxPos("07.01.0010", "000")});
    gt::queueAnswer(gui::IDNO);
    EXPECT_EQ(zf::IMPORTKDX(0, file, false), 1);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Vorhandene LV-Datenbank wird überschrieben.\r\nFortfahren ?"});
    EXPECT_EQ(kdxRecords(posTable(), {"OZ"}), std::vector<std::string>{"01020010"});
    EXPECT_EQ(kdxRecords(titleTable(), {"OZ"}), std::vector<std::string>{"01"});
    // The share name was never set in this test, so it still equals the one of a newly built
    // settings object and not "Lohn".
    EXPECT_EQ(kdxStored()._XCBEZEPAN1, tender::KXPROJEKTANGABEN()._XCBEZEPAN1);
}

TEST_F(KdxImport, LauncherRunsFilter100WithTheTakeOverFlag) {
    kdxFile("Struktur=1122PPPPI\r\n", "EUR", {}, {kdxPos("01.02.0010", "000", "Menge=2\r\n")});
    // The filter has to be registered under its number 100 before the launcher can find it.
    zf::installKdxFilter();
    zf::FILTERCALL call;
    call.id = 100;
    call.mode = 1;
    call.file = file;
    // This flag stands for the third argument of IMPORTKDX, so the position's quantity of 2 has to
    // arrive in the quantity table as well.
    call.quantities = true;
    EXPECT_EQ(zf::KXFILTERS::LAUNCHFILTER(call), 0);
    EXPECT_EQ(kdxRecords(maTable(), {"OZ", "MENGE"}), std::vector<std::string>{"01020010|2.00"});
    // An empty routine takes the filter out again, so that later tests do not find it registered.
    zf::installFilterRoutine(100, {});
}

}  // namespace

namespace {

// A hostile file is refused whole with the file, the line or section and the
// reason; the project folder stays byte for byte as it was.
struct KdxHostile {
    // name labels the case in the output, text is the full content of the file, and reason is a
    // part of the message the box has to contain.
    const char* name;
    std::string text;
    const char* reason;
};

TEST_F(KdxImport, HostileFilesAreRefusedWholeAndTheProjectStaysAsItWas) {
    // A valid file with one title and three positions; most of the cases below are made from it by
    // one change.
    kdxFile("Struktur=11PPPP\r\n", "EUR", {"OZ=01\r\nDescr=Rohbau\r\n"},
            {kdxPos("01.0010", "000", "Menge=1\r\n"), kdxPos("01.0020", "000", "Menge=2\r\n"),
             kdxPos("01.0030", "000", "Menge=3\r\n")});
    const std::string whole = tamo::testsupport::readAll(file);
    // Changes the first occurrence only. The text searched for has to be in the file, since
    // replace throws when find gives no position. With "01.0030" the OZ line is changed and the
    // short text keeps the old number.
    const auto replaced = [&whole](const std::string& from, const std::string& to) {
        std::string text = whole;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    std::string random;
    // A fixed start value gives the same bytes in each run. Unsigned arithmetic wraps round on
    // overflow, and bits 16 to 23 of the state are taken as the next byte.
    unsigned state = 99;
    for (int i = 0; i < 8192; ++i) {
        state = state * 1103515245u + 12345u;
        random += static_cast<char>((state >> 16) & 0xff);
    }
    std::string withNul = whole;
    // Overwrites the "M" of "Menge=2", so the length of the file stays the same.
    withNul[withNul.find("Menge=2")] = '\0';
    // A count that is too high is reported with the first missing section, [Pos4] after three
    // positions. The cut by 4 characters takes "=3\r\n" off the last line and leaves "Menge"
    // without a line end.
    const std::vector<KdxHostile> cases = {
        {"empty", "", "Die Datei ist leer."},
        {"one byte", "x", "der Abschnitt [Settings] fehlt"},
        {"cut at half", whole.substr(0, whole.size() / 2), "die Liste endet vor dem fehlenden Eintrag. [Pos"},
        {"cut inside a record", whole.substr(0, whole.size() - 4), "ihre letzte Zeile bricht ab"},
        {"random bytes", random, "NUL"},
        {"NUL bytes", withNul, "NUL-Zeichen"},
        {"Pos=2000000000", replaced("Pos=3", "Pos=2000000000"), "[Pos4]"},
        {"Titel=2000000000", replaced("Titel=1", "Titel=2000000000"), "[Titel2]"},
        {"Pos=1e47", replaced("Pos=3", "Pos=1" + std::string(47, '0')), "Pos=1000"},
        {"quantity 1e308", replaced("Menge=2", "Menge=1" + std::string(308, '0')), "Menge=1000"},
        {"hours 5.3e25", replaced("Menge=2", "Stunden=53" + std::string(24, '0')), "Stunden=53"},
        {"overlong unit", replaced("Menge=2", "Einheit=" + std::string(40, 'm')), "EINHEIT"},
        // A number given twice (as in a file read twice over), refused as the GAEB import refuses it.
        {"a number twice", replaced("01.0030", "01.0010"), "Positionsnummer doppelt vergeben:"},
        // The settings-file class reads 511 characters of a value: a longer one is never cut.
        {"overlong line", replaced("Menge=2", "KurzText1=" + std::string(5000, 'k')),
         "Ein Wert ist länger als 511 Zeichen: KurzText1"},
        {"the file twice", whole + whole, "Abschnitt doppelt vorhanden: [Settings]"},
        {"4 MB", whole + "[Rest]\r\n" + std::string(4 << 20, 'x'), "ihre letzte Zeile bricht ab"},
    };
    // The project holds a position and a quantity beforehand, so an import that empties or
    // replaces the tables would show in the snapshot.
    kdxRows({{"010010"}});
    quantities({{"010010", 1}});
    for (const KdxHostile& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
        // The driver is not reset between the cases, so the boxes add up and the count before the
        // import is needed.
        const std::size_t shown = gt::shownBoxes().size();
        gt::queueAnswer(gui::IDOK);
        // The import file lies in the project folder too, so the snapshot is taken after it was
        // written.
        const auto before = testsupport::folderSnapshot(project);
        EXPECT_EQ(zf::IMPORTKDX(0, file, true), 1);
        EXPECT_EQ(testsupport::folderChanges(before, testsupport::folderSnapshot(project)), "");
        const std::vector<std::string> all = boxTexts();
        // Exactly one more box: the refusal comes without the question to overwrite being asked
        // first.
        ASSERT_EQ(all.size(), shown + 1);
        const std::string& box = all.back();
        // Searching backwards from position 0 can only match at the start, so this checks that the
        // message begins with the text and the path of the file.
        EXPECT_EQ(box.rfind("Die Datei wurde nicht eingelesen, nichts wurde geändert.\r\n" + file, 0), 0u) << box;
        EXPECT_NE(box.find(c.reason), std::string::npos) << box;
    }
    // A No to the overwrite question leaves the folder byte for byte as it was.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << whole;
    {
        gt::queueAnswer(gui::IDNO);
        const auto before = testsupport::folderSnapshot(project);
        EXPECT_EQ(zf::IMPORTKDX(0, file, true), 1);
        EXPECT_EQ(testsupport::folderChanges(before, testsupport::folderSnapshot(project)), "");
        EXPECT_EQ(boxTexts().back(), "Vorhandene LV-Datenbank wird überschrieben.\r\nFortfahren ?");
    }
    // Four megabytes of positions are taken whole.
    {
        std::string big = "[Settings]\r\nStruktur=11PPPP\r\nTitel=1\r\nPos=";
        // The sections are built apart from the head, because the number for Pos= is known only
        // when the size is reached.
        std::string sections = "[Projekt]\r\nWaehrung=EUR\r\n[Titel1]\r\nOZ=01\r\nDescr=Rohbau\r\n";
        int n = 0;
        while (sections.size() < (4u << 20)) {
            ++n;
            char oz[16];
            std::snprintf(oz, sizeof oz, "01.%04d", n % 10000);
            // Number and sub-number together stay unique: n = 9999 gives 01.9999 with 0, and n =
            // 10001 would give 01.0001 with 1. At about 450 bytes a section, 4 MB are reached
            // before n gets to 10000.
            sections += "[Pos" + std::to_string(n) + "]\r\nOZ=" + oz + "\r\nUPos=" + std::to_string(n / 10000) +
                        "\r\nMenge=1\r\nKurzText1=" + std::string(400, 't') + "\r\n";
        }
        std::ofstream(file, std::ios::binary | std::ios::trunc) << big + std::to_string(n) + "\r\n" + sections;
        gt::queueAnswer(gui::IDYES);
        EXPECT_EQ(zf::IMPORTKDX(0, file, false), 0) << boxTexts().back();
        // The count equals n exactly, so the old position 010010 was replaced and not added to.
        EXPECT_EQ(kdxRecords(posTable(), {"OZ"}).size(), static_cast<std::size_t>(n));
    }
    // The whole file is taken.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << whole;
    gt::queueAnswer(gui::IDYES);
    EXPECT_EQ(zf::IMPORTKDX(0, file, false), 0);
    // The large import before it is gone as well; only the three positions of this file remain.
    EXPECT_EQ(kdxRecords(posTable(), {"OZ", "MENGE"}),
              (std::vector<std::string>{"010010|1.00", "010020|2.00", "010030|3.00"}));
}

}  // namespace

// Killed at any moment, the import leaves the revision and the settings
// wholly as they were or wholly imported.
TEST_F(KdxImport, KilledAtAnyMomentTheRevisionIsWhollyOldOrWhollyNew) {
    kdxSettings("1122PPPPI", "EUR");
    titles({"01"});
    kdxRows({{"01020010"}, {"01020020"}});
    kdxFile("Struktur=1122PPPPI\r\nEP1Descr=Lohn\r\nEP1ID=1\r\n", "EUR", {"OZ=07\r\nDescr=Neu\r\n"},
            {kdxPos("07.01.0010", "000", "Menge=3\r\n"), kdxPos("07.01.0020", "000", "Menge=4\r\n")});
    // The copies are made outside the project folder, so a killed run cannot touch the original
    // they are taken from.
    testsupport::TempFolder work;
    // The first function sets up a run by copying the project with its import file, the second
    // performs the import on that copy. The answer Yes is queued inside the run, as the copy
    // already holds positions.
    const auto counts = testsupport::killLoop(
        work.path(), [this](const std::filesystem::path& dir) { std::filesystem::copy(project, dir); },
        [](const std::filesystem::path& dir) {
            gt::queueAnswer(gui::IDYES);
            return zf::IMPORTKDX(0, (dir / "import.kdx").string(), true) == 0;
        });
    // Each run has to be counted as old or as new; one that ended between the two would be missing
    // from the sum of 30.
    EXPECT_EQ(counts.whollyOld + counts.whollyNew, 30);
}

// Each write of the import fails in turn, as a disk that fills there and as
// one I/O error, with the quantities taken over: the revision and the
// settings stay wholly as they were or are wholly imported, and the box
// names the file and why.
TEST_F(KdxImport, EveryWriteFailsInTurnAndTheRevisionIsWhollyOldOrWhollyNew) {
    kdxSettings("1122PPPPI", "EUR");
    titles({"01"});
    kdxRows({{"01020010"}, {"01020020"}});
    quantities({{"01020010", 2}});
    kdxFile("Struktur=1122PPPPI\r\nEP1Descr=Lohn\r\nEP1ID=1\r\n", "EUR", {"OZ=07\r\nDescr=Neu\r\n"},
            {kdxPos("07.01.0010", "000", "Menge=3\r\n"), kdxPos("07.01.0010", "001", "Menge=1\r\n"),
             kdxPos("07.01.0020", "000", "Menge=4\r\n")});
    // The empty handler drops the failure reports of the dialog driver; the runs are judged by the
    // counts below instead.
    gt::setFailureHandler([](const std::string&) {});
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        const auto counts = testsupport::faultLoop(project.string(), error, onwards, [&] {
            // The question to overwrite comes only where no write failed before it.
            if (gt::pendingAnswers() == 0) gt::queueAnswer(gui::IDYES);
            // Only boxes from here on belong to this run, so a message from an earlier failure
            // cannot be taken for this one.
            const std::size_t shown = gt::shownBoxes().size();
            testsupport::RunAnswer a;
            a.ok = zf::IMPORTKDX(0, file, true) == 0;
            a.box = testsupport::boxesSince(shown);
            return a;
        });
        testsupport::printFaultLoop("KDX import", error, counts);
        EXPECT_EQ(counts.problems, "");
        // Shows that the faults really struck; with no failed call the zero counts below would
        // mean nothing.
        EXPECT_GT(counts.failedCalls, 5);
        // The four counts are added up, so a single run with a mixed or emptied revision, a
        // success reported in spite of the fault, or a box without the file and reason is enough
        // to fail.
        EXPECT_EQ(counts.mixed + counts.empty + counts.successes + counts.unnamed, 0);
    }
}
