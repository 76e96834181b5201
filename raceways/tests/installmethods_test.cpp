// The installation methods of a project folder: creating and upgrading the
// table, lookups, the list fillers and writing the list back beside another
// workstation.
#include <fstream>

#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"

#include <fmt/format.h>
#include "cables/valinks.h"
#include "cadlink/dispatchtable.h"
#include "common/strings.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "raceways/dialogs/installmethoddialogs.h"
#include "raceways/installmethods.h"
#include "raceways/tests/vafixture.h"
#include "testsupport/testsupport.h"

namespace tamo::raceways {
namespace {

using va_test::VaEnv;
namespace stdfs = std::filesystem;

class InstallMethods : public VaEnv {};

// The header of a dBASE file read by hand: language byte and fields.
struct RawHeader {
    // Stays -1 when the file is too short to hold a header.
    int language = -1;
    std::vector<std::string> fields;  // "NAME C 3 0"
};
// Decodes the bytes directly instead of using dbf::Table, so the check does not depend on the code
// that wrote the file. A dBASE header has 32 bytes, followed by one 32-byte descriptor per field
// and the end mark 0x0D.
RawHeader rawHeader(const std::string& file) {
    RawHeader h;
    const std::string bytes = tamo::testsupport::readAll(file);
    // Unsigned, so that bytes above 127 do not turn into negative numbers.
    const std::vector<unsigned char> b(bytes.begin(), bytes.end());
    if (b.size() < 32) return h;
    h.language = b[29];
    // With four fields the descriptors start at 32, 64, 96 and 128 and the mark stands at 160. The
    // size check ends the loop in a file cut off before its mark.
    for (std::size_t at = 32; at + 32 <= b.size() && b[at] != 0x0D; at += 32) {
        std::string name(reinterpret_cast<const char*>(&b[at]), 11);
        // Names are padded with zero bytes. One that fills all 11 has none, and find() then
        // returns npos, which keeps the whole name.
        name = name.substr(0, name.find('\0'));
        h.fields.push_back(name + " " + static_cast<char>(b[at + 11]) + " " + std::to_string(b[at + 16]) + " " +
                           std::to_string(b[at + 17]));
    }
    return h;
}

TEST_F(InstallMethods, MissingTableIsCreatedOemMarkedAndTheListBoxShowsOnlyNoMethod) {
    // The second argument is true in the tests that call SAVE2DB and false for lists that are only
    // read. The table is created even with false.
    VAS vas(project_.string(), false);
    EXPECT_EQ(vas._XSIRC, 0);
    EXPECT_EQ(vas.IHOWMANYVAS(), 0);
    const RawHeader h = rawHeader(table());
    EXPECT_EQ(h.language, 0x02);  // code page 850
    EXPECT_EQ(h.fields,
              (std::vector<std::string>{"VACODE C 3 0", "VADESCR C 35 0", "USEHEIGHT L 1 0", "HEIGHT N 6 2"}));
    auto& lb = dialog().get<gui::ListBox>("LBFITTING");
    // "XY" is no known code, so the selection falls to the first item, whose empty value stands
    // for no method.
    vas.VAS2LB(lb, "XY");
    ASSERT_EQ(lb.itemCount(), 1);
    EXPECT_EQ(lb.itemText(1), "<ohne Verlegungsart>");
    EXPECT_EQ(lb.itemValue(1), "");
    EXPECT_EQ(lb.currentItemNo(), 1);
}

TEST_F(InstallMethods, DamagedTableGivesStatusMinusOneAndAnEmptyList) {
    testsupport::writeAll(stdfs::path(table()), std::string("not a table at all"));
    // Queued before the list is built, because the constructor itself opens the table and runs
    // into the prompts.
    for (int i = 0; i < 2; ++i) gui::test::queueAnswer(gui::IDNO);
    VAS vas(project_.string(), true);
    EXPECT_EQ(vas._XSIRC, -1);
    EXPECT_EQ(vas.IHOWMANYVAS(), 0);
    EXPECT_FALSE(vas.isOpen());
    vas.SAVE2DB();  // nothing open: nothing written
    EXPECT_EQ(testsupport::readAll(stdfs::path(table())), "not a table at all");
    // Only the table layer's retry prompts, declined.
    ASSERT_FALSE(gui::test::shownBoxes().empty());
    // This loop would pass on an empty list, hence the check before it that a box was shown.
    for (const auto& b : gui::test::shownBoxes()) EXPECT_NE(b.text.find("Wiederholen"), std::string::npos) << b.text;
}

TEST_F(InstallMethods, TwoFieldTableGainsTheHeightFields) {
    {
        // Lives only in this block, so the table object is gone before the list opens and upgrades
        // the same file.
        dbf::Table t;
        ASSERT_TRUE(t.create(table(), {{"VACODE", 'C', 3, 0}, {"VADESCR", 'C', 35, 0}}));
        ASSERT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putString("VACODE", "UP"));
        EXPECT_TRUE(t.putString("VADESCR", "Unterputz"));
        ASSERT_TRUE(t.commit());
    }
    VAS vas(project_.string(), false);
    ASSERT_EQ(vas._XSIRC, 0);
    EXPECT_EQ(rawHeader(table()).fields.size(), 4u);
    ASSERT_EQ(vas.IHOWMANYVAS(), 1);
    const auto va = vas.GETVABYINDEX(1);
    // Codes are held padded to the field's three characters, whereas records() gives them without
    // the padding.
    EXPECT_EQ(va->_XCCODE, "UP ");
    EXPECT_FALSE(va->_XLHEIGHT);
    EXPECT_EQ(va->_XFHEIGHT, 0.0);
    // The record from before the upgrade keeps its texts and reads as having no height: flag F,
    // value 0.00.
    EXPECT_EQ(records(), (std::vector<std::string>{"UP|Unterputz|F|0.00"}));
}

TEST_F(InstallMethods, LookupsAndFillers) {
    // Written out of order on purpose of the sorting check: AB, C and UP must come out at 1, 2 and
    // 3.
    writeTable({{"UP", "Unterputz"}, {"AB", "Abgehängt", true, 2.5}, {"C", "Kanal"}});
    VAS vas(project_.string(), false);
    ASSERT_EQ(vas.IHOWMANYVAS(), 3);
    // Sorted in plain character order of the codes.
    EXPECT_EQ(vas.GETVABYINDEX(1)->_XCCODE, "AB ");
    EXPECT_EQ(vas.GETVABYINDEX(2)->_XCCODE, "C  ");
    EXPECT_EQ(vas.GETVABYINDEX(3)->_XCCODE, "UP ");
    EXPECT_EQ(vas.GETVABYINDEX(4), nullptr);

    struct Seek {
        const char* code;
        int position;
    };
    // Outer spaces do not count, so " AB " finds position 1, but the rest must match in full:
    // neither "A" nor "UPX" finds anything. 0 means not found, also for the empty code.
    for (const Seek& s : {Seek{"A", 0}, Seek{" AB ", 1}, Seek{"AB", 1}, Seek{"UP", 3}, Seek{"UPX", 0}, Seek{"", 0}})
        EXPECT_EQ(vas.SEEKVA(s.code), s.position) << s.code;
    EXPECT_EQ(vas.GETVA("A"), nullptr);
    EXPECT_EQ(vas.GETVADESCR(""), "ohne Verlegungsart");
    // Five letters and 30 spaces make up the 35 of the field.
    EXPECT_EQ(vas.GETVADESCR("C"), "Kanal" + std::string(30, ' '));

    // Held at its field widths.
    const VA five("ABCDE", std::string(40, 'x'));
    EXPECT_EQ(five._XCCODE, "ABC");
    EXPECT_EQ(five._XCDESCR, std::string(35, 'x'));
    // The width counts characters, not bytes: Ü takes two bytes in UTF-8 and still gets two spaces
    // to make three. The leading space is dropped before padding.
    EXPECT_EQ(VA(" Ü ", "ä")._XCCODE, "Ü  ");

    auto& lv = dialog().get<gui::ListView>("LVPREFS");
    vas.SETUPLV(lv);
    ASSERT_EQ(lv.columnCount(), 3);
    EXPECT_EQ(lv.column(3).caption, "Inst.-Höhe");
    EXPECT_EQ(lv.column(3).alignment, 1);
    struct Pick {
        Value selection;
        int current;
    };
    // Text selects by the padded code: "C  " finds row 2, while "C", an unknown code or no value
    // leads to the last row. A number is a row position: below 1 it becomes 1, and 4, past the
    // three rows, selects nothing.
    for (const Pick& p : {Pick{Value(), 3}, Pick{Value("XX "), 3}, Pick{Value("C  "), 2}, Pick{Value("C"), 3},
                          Pick{Value(0.0), 1}, Pick{Value(-1.0), 1}, Pick{Value(2.0), 2}, Pick{Value(4.0), 0}}) {
        vas.VAS2LV(lv, p.selection);
        EXPECT_EQ(lv.currentItemNo(), p.current) << p.selection.textOr(fmt::format("{:f}", p.selection.numberOr()));
    }
    // Still three rows after eight fills, so each fill replaces the rows of the one before.
    ASSERT_EQ(lv.itemCount(), 3);
    // Cells show the texts without the padding that the method itself carries.
    EXPECT_EQ(lv.text(1, "VACODE"), "AB");
    EXPECT_EQ(lv.text(1, "VADESCR"), "Abgehängt");
    EXPECT_EQ(lv.text(1, "VAHEIGHT"), "2.50");
    EXPECT_EQ(lv.text(2, "VAHEIGHT"), "<ohne>");
    // The row's code value is the method itself.
    const auto* v = lv.itemRef(1)->columnValue("VACODE");
    ASSERT_NE(v, nullptr);
    // Compares pointers: the row shares the method with the list and holds no copy. any_cast
    // throws if the cell holds another type.
    EXPECT_EQ(std::any_cast<cables::VAPTR>(*v), vas.GETVABYINDEX(1));

    auto& lb = dialog().get<gui::ListBox>("LBFITTING");
    struct Box {
        const char* code;
        int current;
    };
    // The entry for no method comes first, so every method sits one below its list position: C is
    // 2 in the list and item 3 here. Unlike in the list view, spaces around the code do not
    // matter.
    for (const Box& b : {Box{"", 1}, Box{"ZZ", 1}, Box{" C ", 3}, Box{"UP", 4}}) {
        vas.VAS2LB(lb, b.code);
        EXPECT_EQ(lb.currentItemNo(), b.current) << b.code;
    }
    EXPECT_EQ(lb.itemValue(3), "C  ");
    auto& cb = dialog().get<gui::ComboBox>("CBSYSTEM");
    vas.VAS2LB(cb, "AB");
    EXPECT_EQ(cb.itemCount(), 4);
    EXPECT_EQ(cb.currentValue(), "AB ");

    // Two methods of one code: the later is selected.
    vas.ADDVA(std::make_shared<VA>("C", "Kanal 2"));
    vas.VAS2LB(lb, "C");
    EXPECT_EQ(lb.itemText(lb.currentItemNo()), "Kanal 2" + std::string(28, ' '));
}

TEST_F(InstallMethods, HeightColumnShowsFeetAndInchesInTheUsEdition) {
    writeTable({{"DE", "Decke", true, 10.5}});
    setup_->_XLUS = true;
    VAS vas(project_.string(), false);
    auto& lv = dialog().get<gui::ListView>("LVPREFS");
    vas.SETUPLV(lv);
    vas.VAS2LV(lv);
    // 10.5 is taken as feet, and the half foot is 6 inches.
    EXPECT_EQ(lv.text(1, "VAHEIGHT"), "10:6");
}

TEST_F(InstallMethods, EditingTheListAndWritingItBack) {
    writeTable({{"UP", "Unterputz"}, {"AP", "Aufputz"}});
    {
        VAS vas(project_.string(), true);
        ASSERT_TRUE(vas.isOpen());
        // Editing or deleting a code the list does not have returns false.
        EXPECT_FALSE(vas.EDITVA(VA("XX", ""), std::make_shared<VA>("XX", "x")));
        EXPECT_FALSE(vas.DELVA(VA("XX", "")));
        EXPECT_TRUE(vas.EDITVA(*vas.GETVA("UP"), std::make_shared<VA>("UP", "Unterputz neu", true, 1.2)));
        EXPECT_TRUE(vas.DELVA(*vas.GETVA("AP")));
        EXPECT_TRUE(vas.ADDVA(std::make_shared<VA>("DE", "Decke")));
        vas.SAVE2DB();
        EXPECT_TRUE(vas.unsaved().empty());
    }
    // Records keep the table's order, not the sorted one: UP stays first, AP is gone, and DE is
    // appended although it sorts before UP.
    EXPECT_EQ(records(), (std::vector<std::string>{"UP|Unterputz neu|T|1.20", "DE|Decke|F|0.00"}));

    // Another project's methods taken over: a present code replaced, the rest added, sorted.
    const stdfs::path other = folder_->path() / "OTHER";
    // Only the folder is made; the list creates the missing table in it.
    stdfs::create_directories(other);
    {
        VAS from(other.string(), true);
        from.ADDVA(std::make_shared<VA>("UP", "Unterputz fremd", true, 0.3));
        from.ADDVA(std::make_shared<VA>("AA", "Erster"));
        from.SAVE2DB();
    }
    VAS vas(project_.string(), true);
    const VAS from(other.string(), false);
    vas.MERGEVAS(from);
    // UP and DE were here, UP and AA come in: the shared code counts once, which leaves AA, DE and
    // UP.
    ASSERT_EQ(vas.IHOWMANYVAS(), 3);
    EXPECT_EQ(vas.GETVABYINDEX(1)->_XCCODE, "AA ");
    EXPECT_EQ(vas.GETVABYINDEX(2)->_XCCODE, "DE ");
    EXPECT_EQ(common::trimSpaces(vas.GETVADESCR("UP")), "Unterputz fremd");
    // Exact comparison works because 0.3 fits the field's two decimals and reads back as the same
    // number.
    EXPECT_EQ(vas.GETVA("UP")->_XFHEIGHT, 0.3);

    // ZAP then SAVE2DB: every record it read goes.
    vas.ZAP();
    vas.SAVE2DB();
    vas.DESTROY();
    EXPECT_TRUE(records().empty());
}

TEST_F(InstallMethods, HeightTooWideForItsFieldIsReportedNotCut) {
    writeTable({{"UP", "Unterputz"}});
    VAS vas(project_.string(), true);
    // The field is six characters wide with two decimals. "-150.00" and "-999.99" need seven each;
    // the lowest height that fits is -99.99.
    vas.EDITVA(*vas.GETVA("UP"), std::make_shared<VA>("UP", "Unterputz", true, -150.0));
    vas.ADDVA(std::make_shared<VA>("TI", "Tief", true, -999.99));
    // One answer is enough, as a single message names both codes.
    gui::test::queueAnswer(gui::IDOK);
    vas.SAVE2DB();
    EXPECT_EQ(vas.unsaved(), (std::vector<std::string>{"UP", "TI"}));
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_NE(gui::test::shownBoxes()[0].text.find("UP, TI"), std::string::npos);
    // UP keeps its old record whole, without the height flag being set on its own, and TI gets no
    // record at all.
    EXPECT_EQ(records(), (std::vector<std::string>{"UP|Unterputz|F|0.00"}));
}

TEST_F(InstallMethods, TwoRecordsOfOneCodeKeepBoth) {
    // The code cannot tell these two apart, so saving has to bring each method back to its own
    // record; otherwise one text would replace the other.
    writeTable({{"UP", "Eins"}, {"UP", "Zwei"}});
    VAS vas(project_.string(), true);
    ASSERT_EQ(vas.IHOWMANYVAS(), 2);
    vas.SAVE2DB();
    EXPECT_EQ(records(), (std::vector<std::string>{"UP|Eins|F|0.00", "UP|Zwei|F|0.00"}));
}

TEST_F(InstallMethods, RecordAddedByAnotherWorkstationAfterReadingSurvives) {
    writeTable({{"UP", "Unterputz"}, {"AP", "Aufputz"}});
    VAS vas(project_.string(), true);
    // The other workstation appends after this one read the table.
    testsupport::HoldingChild other([this] {
        dbf::Table t;
        if (!t.open(table(), dbf::Share::Shared) || !t.appendBlank()) return 'n';
        EXPECT_TRUE(t.putString("VACODE", "NEU"));
        EXPECT_TRUE(t.putString("VADESCR", "Von nebenan"));
        return t.commit() ? 'y' : 'n';
    });
    // Waiting for the answer fixes the order: the foreign record is in the table after this list
    // was read and before it is saved.
    ASSERT_EQ(other.answer(), 'y');
    other.release();
    vas.DELVA(*vas.GETVA("AP"));
    vas.SAVE2DB();
    // Only AP, which this list had read and deleted, disappears. NEU was never in the list, and
    // its absence there must not count as a deletion.
    EXPECT_EQ(records(), (std::vector<std::string>{"UP|Unterputz|F|0.00", "NEU|Von nebenan|F|0.00"}));
}

TEST_F(InstallMethods, RecordLockedByAnotherWorkstationPromptsAndStaysUnchanged) {
    writeTable({{"UP", "Unterputz"}, {"AP", "Aufputz"}});
    VAS vas(project_.string(), true);
    testsupport::HoldingChild other([this] {
        // Static, so the table and its record lock outlast the lambda's return and last until
        // release().
        static dbf::Table t;  // held while the parent writes
        return t.open(table(), dbf::Share::Shared) && t.goTo(1) && t.rlock() ? 'y' : 'n';
    });
    ASSERT_EQ(other.answer(), 'y');
    vas.EDITVA(*vas.GETVA("UP"), std::make_shared<VA>("UP", "Geändert"));
    vas.EDITVA(*vas.GETVA("AP"), std::make_shared<VA>("AP", "Auch geändert"));
    // Answers are used in the order queued: No declines the retry on the locked record, OK closes
    // the report that follows.
    gui::test::queueAnswer(gui::IDNO);  // no retry
    gui::test::queueAnswer(gui::IDOK);
    vas.SAVE2DB();
    other.release();
    ASSERT_GE(gui::test::shownBoxes().size(), 2u);
    EXPECT_NE(gui::test::shownBoxes()[0].text.find("gesperrt"), std::string::npos);
    EXPECT_NE(gui::test::shownBoxes().back().text.find("UP"), std::string::npos);
    // Only record 1 is locked. The edit of AP goes through, so one blocked record does not hold up
    // the others.
    EXPECT_EQ(vas.unsaved(), (std::vector<std::string>{"UP"}));
    // The locked record as it was and no second record of its code.
    EXPECT_EQ(records(), (std::vector<std::string>{"UP|Unterputz|F|0.00", "AP|Auch geändert|F|0.00"}));
}

TEST_F(InstallMethods, ProgramWiringPutsTheRealListBehindTheCableManagersDoor) {
    writeTable({{"UP", "Unterputz"}});
    // Installing replaces links that the whole program shares, so the previous ones are kept to be
    // put back.
    const cables::VALINKS before = cables::valinks();
    installInstallationMethods();
    const cables::VASPTR methods = cables::valinks().openVAS(project_.string(), false);
    // The links and dialog registrations are undone before the first assertion, so a failing check
    // cannot leave them behind for later tests. The opened list stays usable through its own
    // pointer.
    cables::setValinks(before);
    app::unregisterLaterDialog("VAPROPDIALOG");
    cadlink::unregisterDialogClass("TR3DDIALOG");
    cadlink::unregisterDialogClass("CSSGEN2DDIALOG");
    // The link returns the interface type; the cast shows that the list of this module stands
    // behind it and not a substitute.
    ASSERT_NE(dynamic_cast<VAS*>(methods.get()), nullptr);
    EXPECT_EQ(methods->SEEKVA("UP"), 1);
    EXPECT_EQ(common::trimSpaces(methods->GETVADESCR("UP")), "Unterputz");
}

}  // namespace
}  // namespace tamo::raceways
