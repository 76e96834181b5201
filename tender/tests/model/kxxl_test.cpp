// The tendering sheet headers: the placeholders filled from the project data
// and the current revision, in the page header only, the workbook read back.
#include "tender/kxxl.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "app/tests/workbook_readback.h"
#include "app/ui/errorhandler.h"
#include "common/date.h"
#include "common/tenderlink.h"
#include "platform/office/xlsx.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/revisionlinks.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::tender;

namespace {

// Each test hands project data and revisions to a KXXL that turns the template into the target
// file, then reads that file back. The current revision, the date format and the workbook opening
// switch live outside the fixture, so TearDown has to put them back for the tests that follow.
class TenderHeaders : public ::testing::Test {
protected:
    void SetUp() override {
        app::setWorkbookOpening(false);
        // Blanks on both sides and a second line: the tests expect $PA$ to give "Stadt
        // Musterhausen", the first line trimmed.
        project._XCADRESSEAUFTRAGGEBER = "  Stadt Musterhausen  \r\nRathausplatz 1";
        project._XCPROJEKTNUMMER = "P-17";
        // In a header "&" starts a format code, so this name has to come out as "Schule && Halle".
        project._XCPROJEKTBEZ = "Schule & Halle";
        project._XCBESTELLNR = "B-4711";
        // Revision 3 with its invoice number (element 18), revision 5 without.
        for (int rev : {3, 5}) {
            // Elements count from 0 here: element 18 is e[17], and e[2] holds the number that the
            // lookup compares.
            KXREVENTRY e(kRevEntrySize);
            e[1] = Value("Stand " + std::to_string(rev));
            e[2] = Value(rev);
            e[17] = Value(rev == 3 ? "RE-2026-03" : "");
            revs.AREVS.push_back(e);
        }
        common::setCurrentRevisionNumber(3);
        common::setCurrentRevisionDescription("Nachtrag 1");
    }
    void TearDown() override {
        common::setCurrentRevisionNumber(0);
        common::setCurrentRevisionDescription("");
        app::setWorkbookOpening(true);
        setDateFormat("DD.MM.YY");
    }

    // A template whose page header is `header` and whose footer holds placeholders too.
    std::string makeTemplate(const std::string& header) {
        // Saved once through Workbook for the header, then opened again as a package, because the
        // footer is put in as text in the sheet's XML.
        office::Workbook wb;
        EXPECT_TRUE(wb.open(office::emptyWorkbook("Aufmass")));
        wb.setHeader(header);
        std::string path = tmp.file("Aufmass.xlsx");
        EXPECT_TRUE(wb.save(path));
        // The footer, added to the sheet as an office program keeps it.
        office::Package p;
        EXPECT_TRUE(p.load(path));
        std::string sheet = *p.part("xl/worksheets/sheet1.xml");
        const auto at = sheet.find("</oddHeader>");
        // 12 is the length of "</oddHeader>", so the footer lands directly behind the header
        // element, the order the sheet format asks for. "&amp;" is the XML form of "&".
        sheet.insert(at + 12, "<oddFooter>&amp;L$PB$ $T$&amp;R$D$</oddFooter>");
        p.setPart("xl/worksheets/sheet1.xml", sheet);
        EXPECT_TRUE(p.save(path));
        return path;
    }

    // Reads the file from disk, so call it after DESTROY has succeeded on the KXXL that writes the
    // target.
    office::Workbook::HeaderParts written() {
        office::Workbook wb;
        EXPECT_TRUE(wb.load(target)) << wb.error();
        return wb.headerParts();
    }

    // Declared before target, whose initialiser already asks this folder for a file name.
    testsupport::TempFolder tmp{"kxxl"};
    std::string target = tmp.file("Ausgabe.xlsx");
    KXPROJEKTANGABEN project;
    ProjectRevisions revs;
};

// Each case sets its own client and current revision, since $PA$ and $RN$ depend on them. Brackets
// around a placeholder make an empty replacement visible: "[$RN$]" becomes "[]" both for revision
// 9, which is not listed, and for revision 5, whose invoice number is empty.
TEST_F(TenderHeaders, HeaderFillsEveryPlaceholder) {
    struct Case {
        const char* what;
        std::string header;
        int currentRevision;
        std::string client;
        std::string title;
        std::string left, centre, right;
    } cases[] = {
        {"all", "&L$T$|$PA$|$PN$&C$PB$|$BN$|$RN$|$AUFM$&R$B$|$D$|$AVON$|$ABIS$|$BS$", 3,
         "  Stadt Musterhausen  \r\nRathausplatz 1", "Aufmaß", "Aufmaß|Stadt Musterhausen|P-17",
         "Schule && Halle|B-4711|RE-2026-03|12", "Blatt B|17.12.2026|100|250|Nachtrag 1"},
        {"B, BN, BS apart", "&C$BS$/$B$/$BN$/$B$", 3, "x", "", "", "Nachtrag 1/Blatt B/B-4711/Blatt B", ""},
        {"no client", "&L[$PA$]", 3, "", "", "[]", "", ""},
        {"no title", "&L[$T$]&R$PN$", 3, "x", "", "[]", "", "P-17"},
        {"revision not in the list", "&L[$RN$]", 9, "x", "", "[]", "", ""},
        {"revision without invoice number", "&L[$RN$]", 5, "x", "", "[]", "", ""},
        {"no placeholders", "&LListe&C&\"-,Bold\"Aufmaß&RSeite &P", 3, "x", "", "Liste", "&\"-,Bold\"Aufmaß",
         "Seite &P"},
    };
    for (const auto& c : cases) {
        project._XCADRESSEAUFTRAGGEBER = c.client;
        common::setCurrentRevisionNumber(c.currentRevision);
        {
            KXXL xl(makeTemplate(c.header), target);
            ASSERT_EQ(xl._XSIRC, 0) << c.what;
            // In the first case 12 fills $AUFM$, 100 fills $AVON$ and 250 fills $ABIS$; $BS$ takes
            // its text from the current revision's description set in SetUp.
            xl.HEADER(project, revs, 12, "Blatt B", "17.12.2026", 100, 250, c.title);
            EXPECT_TRUE(xl.DESTROY()) << c.what;
        }
        const auto parts = written();
        EXPECT_EQ(parts.left, c.left) << c.what;
        EXPECT_EQ(parts.centre, c.centre) << c.what;
        EXPECT_EQ(parts.right, c.right) << c.what;
    }
}

// Uses a second reader, openpyxl, so the result does not rest on the project's own reading of what
// it wrote.
TEST_F(TenderHeaders, FooterUntouchedAndReadByOthers) {
    {
        KXXL xl(makeTemplate("&L$PB$&R$T$"), target);
        ASSERT_EQ(xl._XSIRC, 0);
        xl.HEADER(project, revs, 1, "", "heute", 1, 2, "Titel");
        ASSERT_TRUE(xl.DESTROY());
    }
    const auto r = readback::openpyxl(target);
    ASSERT_EQ(r.status, 0) << r.out;
    // The three parts are joined by "|", hence the empty middle between "Halle" and "Titel".
    EXPECT_EQ(readback::lines(r.out, "header "), std::vector<std::string>{"header Schule && Halle||Titel"});
    EXPECT_EQ(readback::lines(r.out, "footer "), std::vector<std::string>{"footer $PB$ $T$||$D$"});
}

TEST_F(TenderHeaders, AddressAndTimeHeaders) {
    // Needed for $DV$ and $DB$ further down, which are expected with a four-digit year.
    setDateFormat("DD.MM.YYYY");
    {
        KXXL xl(makeTemplate("&L$PA$ $PN$ $PB$ $BN$&C$T$&R$D$ $DV$-$DB$"), target);
        ASSERT_EQ(xl._XSIRC, 0);
        // APHEADER has no period to fill in, so $DV$ and $DB$ must stay in the text as they are.
        xl.APHEADER(project, "heute", "Rechnung");
        ASSERT_TRUE(xl.DESTROY());
    }
    auto parts = written();
    EXPECT_EQ(parts.left, "Stadt Musterhausen P-17 Schule && Halle B-4711");
    EXPECT_EQ(parts.centre, "Rechnung");
    EXPECT_EQ(parts.right, "heute $DV$-$DB$");
    {
        KXXL xl(makeTemplate("&L$PA$&C$T$&R$D$ $DV$-$DB$"), target);
        ASSERT_EQ(xl._XSIRC, 0);
        // The counterpart: the period is filled with both dates, while $T$ stays because no title
        // is passed.
        xl.TIMEHEADER(project, "heute", Date::fromYmd(2026, 1, 5), Date::fromYmd(2026, 3, 31));
        ASSERT_TRUE(xl.DESTROY());
    }
    parts = written();
    EXPECT_EQ(parts.left, "Stadt Musterhausen");
    EXPECT_EQ(parts.centre, "$T$");
    EXPECT_EQ(parts.right, "heute 05.01.2026-31.03.2026");
}

// Revision 4 is stored before revision 2, so a position cannot be mistaken for a number: 4 is
// found at 1, 2 at 2. Positions count from 1, which leaves 0 for "not found"; GETREV answers 0
// with an empty entry, so a failed lookup can be passed on.
TEST(RevisionListLookup, PositionAndRecord) {
    ProjectRevisions revs;
    for (int rev : {4, 2}) {
        KXREVENTRY e(kRevEntrySize);
        e[2] = Value(rev);
        revs.AREVS.push_back(e);
    }
    EXPECT_EQ(revs.GETREVINDEX(4), 1);
    EXPECT_EQ(revs.GETREVINDEX(2), 2);
    EXPECT_EQ(revs.GETREVINDEX(7), 0);
    EXPECT_EQ(revs.GETREV(2)[2].number(), 2);
    EXPECT_TRUE(revs.GETREV(0).empty());
    EXPECT_TRUE(revs.GETREV(3).empty());
}

}  // namespace
