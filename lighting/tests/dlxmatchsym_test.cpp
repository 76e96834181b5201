// Matching imported luminaires to library symbols: the distinct list, the
// matching tables and where they lie, the list view, the layers and the
// result list for the CAD side.
#include <QDialog>

#include "app/ui/oxbasedialog.h"
#include "app/ui/oxlv.h"
#include "data/tablechecks.h"
#include "lighting/tests/lightingfixture.h"
#include "platform/gui/messagebox.h"
#include "symbols/oxslsyms.h"

namespace lighting_test {
namespace {

namespace gt = tamo::gui::test;
using List = std::vector<std::string>;

// A dialog that only carries a list view for the engine.
class ListHost : public app::_OXBASEDIALOG {
public:
    // The window name is that of the matching dialog, because lv() looks up the LVDLX control by
    // name in it.
    ListHost() : _OXBASEDIALOG(nullptr, "DIALUXMATCHSYMWIN") {}
    gui::ListView& lv() { return get<gui::ListView>("LVDLX"); }
};

class MatchEngine : public LightingTest {
protected:
    // The place used by an import with relux false while the library folder can be written and no
    // managed workspace is active.
    std::string dlxTable() { return libraryFolder() + "/DLXSYM.DBF"; }
};

TEST(LuminaireBody, BodyTextByShapeAndEdition) {
    struct Case {
        int shape;
        double length, width, depth;
        bool us;
        std::string body;
    };
    // Shape 1 gives a CY text with the length alone, shape 0 a CU text with length and width, any
    // other shape tried here an empty text. A depth of 0 is replaced by 0.100, or by 0.250 for the
    // US cylinder. The field after the depth is 1 in the rows with a replaced depth and 2 in the
    // row that brings its own 0.075.
    const Case cases[] = {
        {1, 0.6, 0, 0, false, "CY;0.600;0.00;0.100;1;0.00;0.00;0"},
        {1, 0.6, 0, 0, true, "CY;0.600;0.00;0.250;1;0.00;0.00;0"},
        {0, 1.2, 0.3, 0, false, "CU;1.200;0.300;0.100;1;0.00;0.00;0"},
        {0, 1.2, 0.3, 0.075, true, "CU;1.200;0.300;0.075;2;0.00;0.00;0"},
        {2, 1.2, 0.3, 0.1, false, ""},
        {-1, 1.2, 0.3, 0.1, true, ""},
    };
    for (const auto& c : cases) {
        DIALUXSYM l;
        l._XISHAPE = c.shape;
        l._XFLENGTH = c.length;
        l._XFWIDTH = c.width;
        l._XFDEPTH = c.depth;
        EXPECT_EQ(l.BUILDVISSTRING(c.us), c.body) << c.shape << " " << c.us;
    }
}

TEST_F(MatchEngine, DistinctRowsAndOnlyAssignedLuminairesInTheResults) {
    std::vector<DIALUXSYMPTR> lums;
    lums.reserve(10);
    // Numbers 0, 1, 2, 5, 6 and 7 belong to A, and 3, 4, 8 and 9 to B. Each has its own x, so its
    // point text identifies it in the result list.
    for (int i = 0; i < 10; ++i)
        lums.push_back(
            luminaire(i % 5 < 3 ? "Hersteller A" : "Hersteller B", i % 5 < 3 ? "A-1" : "B-2", "Leuchte", i, 0, 2.5));
    DLXMATCHSYM match(lums, false);
    ASSERT_EQ(match._XSIRC, 0);
    ASSERT_EQ(match._XALUMS.size(), 2u);
    // The distinct list holds the first luminaire of each key as the same object, not as a copy. A
    // symbol set through the list is therefore set on the caller's luminaire as well.
    EXPECT_EQ(match._XALUMS[0], lums[0]);
    EXPECT_EQ(match._XALUMS[1], lums[3]);

    // Only the first luminaire of A gets a symbol. The other five must find it through their
    // manufacturer and order number.
    match._XALUMS[0]->_XOSYM = symbol("00201020001");
    ListHost host;
    // The order matters: first the columns, then the rows, then the layers, which are determined
    // from the list view, and last the results, which need those layers.
    match.SETUPLV(host.lv(), false);
    match.LEUCHTEN2LV(host.lv(), 1);
    ASSERT_TRUE(match.GETLAYER(host.lv()));
    ASSERT_TRUE(match.WRITERESULTS(nullptr, lums));
    int placed = 0;
    for (int i = 0; i < 10; ++i)
        placed += std::count(match._XARESULTS.begin(), match._XARESULTS.end(),
                             common::OXGPOINT3D(i, 0, 2.5).ASSTRING());
    EXPECT_EQ(placed, 6);
    for (int i : {3, 4, 8, 9})
        EXPECT_EQ(
            std::count(match._XARESULTS.begin(), match._XARESULTS.end(), common::OXGPOINT3D(i, 0, 2.5).ASSTRING()), 0);
}

// Assignments stored by one import are found by the next one, per key.
TEST_F(MatchEngine, AssignmentsAreFoundAgainByManufacturerAndOrderNumber) {
    // 38 letters and two umlauts make exactly 40 characters, the width of the field, but more
    // bytes in UTF-8. Cutting by bytes would lose or split an umlaut. The " GmbH" added below
    // falls outside the field.
    const std::string long40 = std::string(38, 'M') + "ÄÖ";
    // Alpha and Beta share the order number 4711, so a search by order number alone would give one
    // of them the wrong symbol.
    std::vector<DIALUXSYMPTR> first = {
        luminaire("Alpha", "4711", "Rasterleuchte"),
        luminaire("Beta", "4711", "Downlight"),
        luminaire(long40 + " GmbH", "99", "Lang"),
    };
    {
        // The matcher lives in a block of its own, so it is gone before the table is read and
        // opened again.
        DLXMATCHSYM match(first, false);
        ASSERT_EQ(match._XSIRC, 0);
        ASSERT_EQ(match._XALUMS.size(), 3u);
        first[0]->_XOSYM = symbol("00201010001", "001001");
        first[1]->_XOSYM = symbol("00201010004", "001002");
        first[2]->_XOSYM = symbol("00201010003");
        ASSERT_TRUE(match.SAVE2DB());
    }
    EXPECT_EQ(tableRows(dlxTable()),
              (List{"Alpha|4711|Rasterleuchte|00201010001|001001", "Beta|4711|Downlight|00201010004|001002",
                    long40 + "|99|Lang|00201010003|"}));
    // Read by a reader that is not ours: the OEM mark and the same rows.
    EXPECT_EQ(dbfreadRows(dlxTable()), (List{"cp850", "Alpha|4711|00201010001|001001", "Beta|4711|00201010004|001002",
                                             long40 + "|99|00201010003|"}));

    struct Case {
        std::string man, order;
        std::string symbolOz, typeOz;  // empty: unassigned
    };
    // The order number has to match as a whole: 47110 must not find the row of 4711. A known order
    // number under another manufacturer finds nothing either.
    const Case cases[] = {
        {"Alpha", "4711", "00201010001", "001001"},
        {"Beta", "4711", "00201010004", "001002"},
        {long40 + " AG", "99", "00201010003", ""},  // the same first 40 characters share the row
        {"Gamma", "4711", "", ""},
        {"Alpha", "47110", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.man + "/" + c.order);
        // A new matcher looks its luminaires up while it is constructed; no further call is needed
        // before the symbol can be read.
        DLXMATCHSYM again({luminaire(c.man, c.order)}, false);
        ASSERT_EQ(again._XSIRC, 0);
        const auto& sym = again._XALUMS.front()->_XOSYM;
        EXPECT_EQ(sym ? sym->_XCOZ : std::string(), c.symbolOz);
        EXPECT_EQ(sym ? sym->_XCTYPEOZ : std::string(), c.typeOz);
        // The found symbol carries its type's tag data, as one chosen by hand.
        if (!sym) continue;
        // The same symbol taken directly from the fixture serves as the reference. Its tag data is
        // first checked to be filled, otherwise comparing two empty texts would prove nothing.
        const auto chosen = symbol(c.symbolOz, c.typeOz);
        ASSERT_TRUE(chosen);
        EXPECT_FALSE(chosen->_XC5002.empty());
        EXPECT_EQ(sym->_XC5001, chosen->_XC5001);
        EXPECT_EQ(sym->_XC5002, chosen->_XC5002);
        EXPECT_EQ(sym->_XC5003, chosen->_XC5003);
    }
    EXPECT_EQ(tableRows(dlxTable()).size(), 3u) << "looking up stores nothing";
}

// RELUX and interchange-file imports share one table, DIALux imports and the
// round trip the other.
TEST_F(MatchEngine, ReluxAndDialuxKeepTablesOfTheirOwn) {
    {
        DLXMATCHSYM relux({luminaire("Alpha", "1")}, true);
        ASSERT_EQ(relux._XSIRC, 0);
        relux._XALUMS[0]->_XOSYM = symbol("00201010001");
        EXPECT_TRUE(relux.SAVE2DB());
    }
    EXPECT_TRUE(stdfs::exists(libraryFolder() + "/RLXSYM.DBF"));
    EXPECT_TRUE(stdfs::exists(libraryFolder() + "/RLXSYM.NTX"));
    // The match table is made in the DOS code page; tables made after it
    // are marked for Windows again.
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(libraryFolder() + "/RLXSYM.DBF", dbf::Share::Shared));
        EXPECT_EQ(t.codePage(), dbf::CodePage::CP850);
    }
    // The code page for new tables is a global switch, so a matcher that left it on DOS would
    // change tables created later elsewhere.
    EXPECT_TRUE(dbf::ansi());
    // The same luminaire is looked up in both tables. Only the RELUX one was saved with a symbol,
    // so the DIALux lookup must come back without one.
    for (bool relux : {true, false}) {
        DLXMATCHSYM again({luminaire("Alpha", "1")}, relux);
        ASSERT_EQ(again._XSIRC, 0);
        EXPECT_EQ(again._XALUMS[0]->_XOSYM != nullptr, relux);
        EXPECT_EQ(again._XCBASENAME, libraryFolder() + (relux ? "/RLXSYM" : "/DLXSYM"));
    }
}

TEST_F(MatchEngine, TablePlaceFollowsFolderRightsAndWorkspace) {
    // A plain file where the library folder should be takes no test file.
    const std::string blocked = dir_.string() + "/notafolder";
    // This stands in for a read-only folder without changing any folder rights: no file can be
    // created below a plain file.
    std::ofstream(blocked) << "x";
    app::OXDSETUP ws((dir_ / "ws.ini").string());
    struct Case {
        bool readOnly, managed, relux;
        std::string base;
    };
    // The folder's rights are decided first: a library folder that cannot be written leads to the
    // master folder even when the workspace is managed, as the fourth row shows. Only with a
    // writable library does a managed workspace move the tables into the project. The kind of
    // import changes just the first letters of the name.
    const Case cases[] = {
        {false, false, false, libraryFolder() + "/DLXSYM"},
        {true, false, false, settings().master + "/DLXSYM_002"},
        {true, false, true, settings().master + "/RLXSYM_002"},
        {true, true, false, settings().master + "/DLXSYM_002"},
        {false, true, false, project() + "/DLXSYM"},
        {false, true, true, project() + "/RLXSYM"},
    };
    const std::string symbolsDir = settings().symbols;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        settings().symbols = c.readOnly ? blocked : symbolsDir;
        ws._XLACTIVE = c.managed;
        app::setWorkspaceSetup(&ws);
        // BASENAME is asked on its own first; the matcher built next must then really create its
        // files at that place, and they must remain after DESTROY.
        EXPECT_EQ(DLXMATCHSYM::BASENAME(c.relux), c.base);
        DLXMATCHSYM match({luminaire("A", "1")}, c.relux);
        EXPECT_EQ(match._XSIRC, 0);
        match.DESTROY();
        EXPECT_TRUE(stdfs::exists(c.base + ".DBF"));
        EXPECT_TRUE(stdfs::exists(c.base + ".NTX"));
    }
}

TEST_F(MatchEngine, OlderTableGetsTheSubtypeFieldAndANewIndex) {
    {
        // The old table has to carry the DOS mark like a real match table. The mark is set at
        // creation, so the switch is turned back right after it.
        dbf::setAnsi(false);
        dbf::Table t;
        ASSERT_TRUE(t.create(
            dlxTable(),
            {{"ORDERNR", 'C', 40, 0}, {"MANUFACT", 'C', 40, 0}, {"LNAME", 'C', 60, 0}, {"SYMOZ", 'C', 20, 0}}));
        dbf::setAnsi(true);
        EXPECT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putString("ORDERNR", "4711"));
        EXPECT_TRUE(t.putString("MANUFACT", "Alpha"));
        EXPECT_TRUE(t.putString("SYMOZ", "00201010001"));
        EXPECT_TRUE(t.commit());
        // An index of the old table; it cannot serve the new structure.
        ASSERT_TRUE(t.createIndex(libraryFolder() + "/DLXSYM.NTX", "MANUFACT + ORDERNR"));
        // The table is released before its index time is taken and before the matcher opens it to
        // change the structure.
        t.close();
    }
    const auto oldIndexTime = stdfs::last_write_time(libraryFolder() + "/DLXSYM.NTX");
    DLXMATCHSYM match({luminaire("Alpha", "4711")}, false);
    ASSERT_EQ(match._XSIRC, 0);
    // The row written before the change is still found by its key, and its new field is empty.
    ASSERT_TRUE(match._XALUMS[0]->_XOSYM);
    EXPECT_EQ(match._XALUMS[0]->_XOSYM->_XCOZ, "00201010001");
    EXPECT_EQ(match._XALUMS[0]->_XOSYM->_XCTYPEOZ, "");
    EXPECT_GT(match._XODB->fieldPos("TYPEOZ"), 0);
    EXPECT_NE(stdfs::last_write_time(libraryFolder() + "/DLXSYM.NTX"), oldIndexTime);
    match._XALUMS[0]->_XOSYM->_XCTYPEOZ = "001001";
    ASSERT_TRUE(match.SAVE2DB());
    match.DESTROY();
    // There is one row, so saving updated the old one instead of appending a second. LNAME was
    // never filled above and now holds the luminaire's text.
    EXPECT_EQ(tableRows(dlxTable()), List{"Alpha|4711|Leuchte|00201010001|001001"});
}

TEST_F(MatchEngine, SymbolTheLibraryLostLeavesTheLuminaireUnassigned) {
    {
        DLXMATCHSYM match({luminaire("Alpha", "1")}, false);
        auto gone = symbol("00201010001");
        // The number is altered on the symbol object only, so saving stores one that the library
        // does not contain. The next lookup finds the row but no symbol for it.
        gone->_XCOZ = "00201019999";
        match._XALUMS[0]->_XOSYM = gone;
        EXPECT_TRUE(match.SAVE2DB());
    }
    DLXMATCHSYM again({luminaire("Alpha", "1")}, false);
    EXPECT_FALSE(again._XALUMS[0]->_XOSYM);
}

// A row held by another workstation: declining the retry keeps that row as it
// was, the other rows are stored, and the answer says that not all were.
TEST_F(MatchEngine, DeclinedLockKeepsThatRowOnly) {
    {
        DLXMATCHSYM match({luminaire("Alpha", "1"), luminaire("Beta", "2")}, false);
        // Rows are stored for unassigned luminaires too. This creates record 1 for Alpha and
        // record 2 for Beta, which the lock below depends on.
        EXPECT_TRUE(match.SAVE2DB());
    }
    dbf::Table held;
    // The callback reports L only if opening the table, going to record 1 and locking it all
    // worked. Without the check on that answer the test could run with no lock held.
    testsupport::HoldingChild holder(
        [&] { return (held.open(dlxTable(), dbf::Share::Shared) && held.goTo(1) && held.rlock()) ? 'L' : 'x'; });
    ASSERT_EQ(holder.answer(), 'L');
    DLXMATCHSYM match({luminaire("Alpha", "1"), luminaire("Beta", "2")}, false);
    match._XALUMS[0]->_XOSYM = symbol("00201010001");
    match._XALUMS[1]->_XOSYM = symbol("00201010004");
    // The answer has to be queued before saving, because the box appears in the middle of SAVE2DB.
    gt::queueAnswer(gui::IDNO);
    EXPECT_FALSE(match.SAVE2DB());
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_NE(gt::shownBoxes()[0].text.find("'Leuchte'"), std::string::npos) << gt::shownBoxes()[0].text;
    // The lock is given up and the matcher closed before the rows are read. Alpha still has no
    // symbol, while Beta, stored after the refusal, has its own.
    holder.release();
    match.DESTROY();
    EXPECT_EQ(tableRows(dlxTable()), (List{"Alpha|1|Leuchte||", "Beta|2|Leuchte|00201010004|"}));
}

// The list's columns, all left-aligned; the short text of the other program
// is named after the file read (the UK edition reads RELUX as DIALux).
TEST_F(MatchEngine, ListColumnsAreLeftAlignedAndNameTheOtherProgram) {
    struct Case {
        bool relux, uk;
        const char* otherText;
    };
    for (const Case c : {Case{false, false, "Kurztext DIALux"}, Case{true, false, "Kurztext RELUX"},
                         Case{true, true, "Kurztext DIALux"}}) {
        SCOPED_TRACE(std::to_string(c.relux) + std::to_string(c.uk));
        // The edition flag belongs to the shared setup and not to the matcher, so it is set before
        // each matcher is built and put back at the end.
        setup_->_XLUK = c.uk;
        // The columns do not depend on the luminaires; an empty list is enough to set them up.
        DLXMATCHSYM match({}, c.relux);
        ListHost host;
        match.SETUPLV(host.lv(), c.relux);
        std::vector<std::string> captions;
        for (int i = 1; i <= host.lv().columnCount(); ++i) {
            captions.push_back(host.lv().column(i).caption);
            EXPECT_EQ(host.lv().column(i).alignment, 0) << host.lv().column(i).name;
        }
        EXPECT_EQ(captions, (std::vector<std::string>{"Symbol", "Hersteller", "Artikel-Nr", c.otherText,
                                                      "Kurztext MVLT", "Symbol-Nr"}));
    }
    setup_->_XLUK = false;
}

TEST_F(MatchEngine, ListRowsShowSymbolPictureOrWhyNot) {
    std::vector<DIALUXSYMPTR> lums = {luminaire("Alpha", "1", "Mit Bild"), luminaire("Beta", "2", "Ohne Bild"),
                                      luminaire("Gamma", "3", "Frei"), luminaire("Delta", "4", "Pendel")};
    DLXMATCHSYM match(lums, false);
    lums[0]->_XOSYM = symbol("00201010001", "001001");
    lums[1]->_XOSYM = symbol("00201010003");
    lums[3]->_XOSYM = symbol("00201010004");
    ListHost host;
    match.SETUPLV(host.lv(), false);
    match.LEUCHTEN2LV(host.lv(), 4);
    struct Row {
        int image;
        std::string man, order, shortText, descr, number;
    };
    // Image 1 is the shared placeholder for a luminaire without a symbol and for one whose symbol
    // has no picture. Real pictures follow from 2 on in the order of the rows: Alpha gets 2 and
    // Delta 3. The description joins the type to the symbol's text with a bar when a type is set.
    // Beta has a symbol assigned, yet its number column stays empty.
    const Row rows[] = {
        {2, "Alpha", "1", "Mit Bild", "Deckenleuchte | AB", "00201010001"},
        {1, "Beta", "2", "Ohne Bild", "Symbol nicht in Bibliothek!", ""},
        {1, "Gamma", "3", "Frei", "Nicht zugeordnet.", ""},
        {3, "Delta", "4", "Pendel", "Pendel", "00201010004"},
    };
    auto& lv = host.lv();
    ASSERT_EQ(lv.itemCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const auto& r = rows[i];
        const auto* item = lv.itemRef(i + 1);
        SCOPED_TRACE(r.man);
        EXPECT_EQ(item->image, r.image);
        EXPECT_EQ(item->text("SYM_MAN"), r.man);
        EXPECT_EQ(item->text("SYM_ORDERNR"), r.order);
        EXPECT_EQ(item->text("SYM_DESCRDLX"), r.shortText);
        EXPECT_EQ(item->text("SYM_DESCR"), r.descr);
        EXPECT_EQ(item->text("SYM_NR"), r.number);
        // Items count from 1 and luminaires from 0. Each row carries the luminaire itself, so code
        // working on the list can go back from a row to its object.
        EXPECT_EQ(std::any_cast<DIALUXSYMPTR>(item->value), lums[i]);
    }
    EXPECT_EQ(lv.selectedItems(), std::vector<int>{4});
    const auto* images = symbols::symbolImageList(lv);
    ASSERT_TRUE(images);
    EXPECT_EQ(images->width(), 40);
    // One placeholder and two pictures for four rows.
    EXPECT_EQ(images->count(), 3);
}

TEST_F(MatchEngine, CancelledLayerChoiceStopsTheLayers) {
    std::vector<DIALUXSYMPTR> lums = {luminaire("Alpha", "1"), luminaire("Beta", "2"), luminaire("Gamma", "3")};
    DLXMATCHSYM match(lums, false);
    lums[0]->_XOSYM = symbol("00201020001");  // one layer: no question
    lums[2]->_XOSYM = symbol("00201010001");  // two layers
    ListHost host;
    match.SETUPLV(host.lv(), false);
    match.LEUCHTEN2LV(host.lv(), 1);
    ASSERT_TRUE(match.GETLAYER(host.lv()));
    // Three luminaires lead to a single question: Alpha's symbol has one layer and Beta has no
    // symbol. The row being asked about is selected, so the selection has moved from 1 to 3.
    EXPECT_EQ(layers_.asked, 1);
    EXPECT_EQ(host.lv().selectedItems(), std::vector<int>{3});
    EXPECT_EQ(match.layerOf(*lums[0]), (std::pair<std::string, std::string>{"E-LICHT-SYM", "2"}));
    EXPECT_EQ(match.layerOf(*lums[2]), (std::pair<std::string, std::string>{"E-LICHT-2", "abc"}));
    layers_.cancel = true;
    // Asking again repeats the question. A cancelled choice makes the whole call fail, and the
    // caller must not go on to write results.
    EXPECT_FALSE(match.GETLAYER(host.lv()));
}

// The result list: the header, then per placed luminaire the library's
// insertion data and the luminaire's own entries.
TEST_F(MatchEngine, ResultListGolden) {
    auto a1 = luminaire("Alpha", "4711", "Rasterleuchte", 1.5, 2.25, 2.8);
    a1->_XFROTATION = 90;
    a1->_XFLOAD = 84;
    a1->_XISHAPE = 0;
    a1->_XFLENGTH = 1.2;
    a1->_XFWIDTH = 0.3;
    a1->_XCLUM = " L1 ";
    a1->_XCIES = " A.IES ";
    a1->_XCNAME = " Produkt ";
    // It has the same key as a1 but a different text, point, rotation and height. The expected
    // list below shows which values are its own and which come from a1.
    auto a2 = luminaire("Alpha", "4711", "anders", 4, 5, 3.1);
    a2->_XFROTATION = 45.5;
    auto longOne = luminaire(std::string(40, 'H'), "7", std::string(80, 'k'), 1, 1, 1);
    longOne->_XCNAME = std::string(100, 'p');
    auto free = luminaire("Frei", "0");
    // The unassigned luminaire stands between two placed ones, so it must drop out without
    // disturbing the order.
    const std::vector<DIALUXSYMPTR> all = {a1, free, a2, longOne};

    struct Case {
        bool relux, take3d, luxoma;
    };
    for (const Case c : {Case{false, true, false}, Case{true, false, false}, Case{false, false, true}}) {
        SCOPED_TRACE(std::to_string(c.relux) + std::to_string(c.take3d) + std::to_string(c.luxoma));
        DLXMATCHSYM match(all, c.relux);
        ASSERT_EQ(match._XALUMS.size(), 3u);
        a1->_XOSYM = symbol("00201020001", "001001");
        longOne->_XOSYM = symbol("00201010001");
        ListHost host;
        match.SETUPLV(host.lv(), c.relux);
        match.LEUCHTEN2LV(host.lv(), 1);
        ASSERT_TRUE(match.GETLAYER(host.lv()));
        ASSERT_TRUE(match.WRITERESULTS(nullptr, all, true, c.take3d, false, "2", true, c.luxoma));

        // The header repeats the call's options as texts: true, take3d, false and "2". With luxoma
        // one more entry follows, which shifts all later ones by one place.
        List want = {"1", c.take3d ? "1" : "0", "0", "2"};
        if (c.luxoma) want.push_back("1");
        const std::string body = "CU;1.200;0.300;0.100;1;0.00;0.00;0";
        // lum is the luminaire being placed and d the one that represents its key in the distinct
        // list. The height comes from lum, the symbol and the body from d. The order inside an
        // entry is fixed: insertion data, body data, the luminaire's own values, then the tag
        // data.
        const auto entry = [&](const DIALUXSYMPTR& lum, const DIALUXSYMPTR& d, const std::string& layer,
                               const std::string& colour, const List& own) {
            List e;
            d->_XOSYM->SAVE2RESULTS(nullptr, layer, colour, &e, lum->_XOPOINT._XFZ, false, false, 1, 1, &library());
            d->_XOSYM->SAVEVIS2RESULTS(e, c.take3d ? std::optional<std::string>(d->BUILDVISSTRING()) : std::nullopt,
                                       &library());
            e.insert(e.end(), own.begin(), own.end());
            d->_XOSYM->SAVEUDAS2RESULTS(e, {}, &library());
            want.insert(want.end(), e.begin(), e.end());
        };
        // A RELUX import leaves the manufacturer out of the description. The type name is the IES
        // file with luxoma and the lamp text otherwise, both without the blanks around them.
        const std::string alphaDescr = c.relux ? "Rasterleuchte" : "Alpha: Rasterleuchte";
        const std::string typeName = c.luxoma ? "A.IES" : "L1";
        entry(a1, a1, "E-LICHT-SYM", "2",
              {"1.5,2.25,2.8", "90", "84", c.take3d ? body : "", "1.2", "0.3", typeName, alphaDescr, "Produkt"});
        // a2 keeps only its point and its rotation of 45.5. Load, size, body, description and
        // product name are those of a1, so its text "anders" does not appear.
        entry(a2, a1, "E-LICHT-SYM", "2",
              {"4,5,3.1", "45.5", "84", c.take3d ? body : "", "1.2", "0.3", typeName, alphaDescr, "Produkt"});
        // The joined text has 40 + 2 + 80 = 122 characters and is cut to 90. The 80 characters of
        // the RELUX form fit whole, and the product name of 100 is cut to 90 as well.
        const std::string longDescr = c.relux ? std::string(80, 'k')
                                              : (std::string(40, 'H') + ": " + std::string(80, 'k')).substr(0, 90);
        entry(longOne, longOne, "E-LICHT-2", "abc",
              {"1,1,1", "0", "0", c.take3d ? "CU;0.000;0.000;0.100;1;0.00;0.00;0" : "", "0", "0", "", longDescr,
               std::string(90, 'p')});
        EXPECT_EQ(match._XARESULTS, want);
        // The luminaires outlive the matcher, so their symbols are removed here to let the next
        // case begin unassigned.
        a1->_XOSYM.reset();
        longOne->_XOSYM.reset();
    }
}

// A band symbol asks its size per luminaire; a cancelled size question leaves
// that luminaire out whole, never half an entry in the list.
TEST_F(MatchEngine, CancelledSizeQuestionLeavesTheLuminaireOutWhole) {
    auto band = luminaire("Band", "1", "Lichtband", 1, 1, 3);
    auto lamp = luminaire("Lamp", "2", "Leuchte", 2, 2, 3);
    DLXMATCHSYM match({band, lamp}, false);
    band->_XOSYM = symbol("00201010002");
    lamp->_XOSYM = symbol("00201020001");
    ListHost host;
    match.SETUPLV(host.lv(), false);
    match.LEUCHTEN2LV(host.lv(), 1);
    ASSERT_TRUE(match.GETLAYER(host.lv()));
    ASSERT_TRUE(match.WRITERESULTS(nullptr, {band, lamp}));
    // A second run with the lamp alone yields the expected list. Any piece the cancelled band had
    // left behind would make the two lists differ.
    DLXMATCHSYM alone({lamp}, false);
    // Assigned again after the constructor, because that is where the lookup in the table takes
    // place.
    lamp->_XOSYM = symbol("00201020001");
    alone.SETUPLV(host.lv(), false);
    alone.LEUCHTEN2LV(host.lv(), 1);
    ASSERT_TRUE(alone.GETLAYER(host.lv()));
    ASSERT_TRUE(alone.WRITERESULTS(nullptr, {lamp}));
    EXPECT_EQ(match._XARESULTS, alone._XARESULTS);
    // Only the band: nothing placed.
    EXPECT_FALSE(match.WRITERESULTS(nullptr, {band}));
}

TEST_F(MatchEngine, NothingAssignedWritesNoResults) {
    DLXMATCHSYM match({luminaire("Alpha", "1")}, false);
    // The list is filled beforehand to show that a call which places nothing leaves the earlier
    // results as they were, without writing even a header.
    match._XARESULTS = {"before"};
    EXPECT_FALSE(match.WRITERESULTS(nullptr, {luminaire("Alpha", "1")}, true, true, true, "NONE"));
    EXPECT_EQ(match._XARESULTS, List{"before"});
}

}  // namespace
}  // namespace lighting_test
