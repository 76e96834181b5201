// Raceway system types, trunking sizes and boxes over fixture files, their
// list fillers and the project's default products in "CSSGEN.INI".
#include "raceways/oxvstypes.h"

#include <functional>

#include "app/values/oydefaults.h"
#include "app/values/oyinifile.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "raceways/rwlinks.h"
#include "raceways/tests/rwfixture.h"
#include "testsupport/faultloop.h"

namespace tamo::raceways {
namespace {

using raceway_test::RacewayEnv;
namespace stdfs = std::filesystem;

// Gives each test its own master folder with the fixture files and a project folder that starts
// without "CSSGEN.INI", so default products begin at 1 unless a test writes that file.
class VsTypes : public RacewayEnv {
protected:
    void SetUp() override {
        RacewayEnv::SetUp();
        master_ = folder_->path() / "METADATA";
        project_ = folder_->path() / "PROJECT";
        stdfs::create_directories(project_);
        for (const char* name : {"OXVS.INI", "OXTRUNKING.INI"})
            testsupport::writeAll(master_ / name,
                                  testsupport::readAll(stdfs::path(raceway_test::fixtureFolder()) / "vstypes" / name));
        // The settings class reads the release's copy of "OXVS.INI".
        const std::string suffix = app::OYINIFILE::releaseSuffix(app::OYDEFAULTS::GETVERSIONSTRING());
        // With an empty suffix the copy would have the same name as its source, and copy_file
        // fails on an existing target, so it is made only for a real suffix.
        if (!suffix.empty()) stdfs::copy_file(master_ / "OXVS.INI", master_ / ("OXVS.INI" + suffix));
    }
    // Reads the files anew on each call, so a second call shows what has been saved since.
    OXVSTYPES types() { return OXVSTYPES(master_.string(), project_.string()); }
    std::string cssgen() { return testsupport::readAll(project_ / "CSSGEN.INI"); }
    static std::vector<std::string> texts(const VsList& l) {
        std::vector<std::string> out;
        for (int i = 1; i <= l.itemCount(); ++i) out.push_back(l.itemText(i));
        return out;
    }

    stdfs::path master_, project_;
};

TEST_F(VsTypes, ReadsIdsClassesAndSubTypes) {
    const auto t = types();
    ASSERT_EQ(t._XATYPES.size(), 5u);
    struct Row {
        int id;
        std::int16_t cls;
        std::string descr;
        std::size_t subtypes;  // with "<ohne>"
    };
    // The order is that of the entries in the file, not of the ids: 12 stands before 4. A sub-type
    // count of 1 means the type has none of its own, as "<ohne>" with id 0 is put first in each
    // list.
    const Row want[] = {{1, OXVSTYPE::KTYPETRAY, "Kabelrinne", 4},
                        {2, OXVSTYPE::KTYPETRUNK, "Kanal", 3},
                        {12, OXVSTYPE::KTYPECONDUIT, "Rohr", 1},
                        {4, OXVSTYPE::KTYPEOTHER, "Sonstige", 1},
                        {7, OXVSTYPE::KTYPEOTHER, "Ohne Form", 1}};
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t._XATYPES[i]->_XIID, want[i].id);
        EXPECT_EQ(t._XATYPES[i]->_XSICLASSID, want[i].cls);
        EXPECT_EQ(t._XATYPES[i]->_XCDESCR, want[i].descr);
        EXPECT_EQ(t._XATYPES[i]->_XASUBTYPES.size(), want[i].subtypes);
        EXPECT_EQ(t._XATYPES[i]->_XASUBTYPES[0], (std::pair<std::string, int>{"<ohne>", 0}));
        // No "CSSGEN.INI" yet: product 1.
        EXPECT_EQ(t._XATYPES[i]->_XIDEFAULTPRODUCT, 1);
    }
    // A sub-type without "ID" has id 0.
    EXPECT_EQ(t._XATYPES[0]->_XASUBTYPES[3], (std::pair<std::string, int>{"Rinne ohne ID", 0}));
    EXPECT_EQ(OXVSTYPE::classOfShape(0), OXVSTYPE::KTYPEOTHER);
    ASSERT_EQ(t._XOTRUNKING->_XATRUNKS.size(), 3u);
    EXPECT_EQ(t._XOTRUNKING->_XATRUNKS[1]->_XIID, 2);
    // The trunk's text names depth before width: this entry is listed as "Kanal 60 x 110" further
    // down.
    EXPECT_EQ(t._XOTRUNKING->_XATRUNKS[1]->_XFWIDTH, 110);
    EXPECT_EQ(t._XOTRUNKING->_XATRUNKS[1]->_XFDEPTH, 60);
    EXPECT_EQ(t._XOTRUNKING->_XATRUNKS[1]->_XFFILLFACT, 3300);
}

// A row the control no longer holds answers nothing, even where the
// binding still keeps its value (the control cleared on its own).
TEST_F(VsTypes, RowsTheControlNoLongerHoldsAnswerNoType) {
    const auto t = types();
    auto& box = combo("CBSYSTEM");
    VsList l(box);
    t.TYPES2LB(l, 1, false);
    ASSERT_EQ(l.itemCount(), 5);
    ASSERT_TRUE(l.type(5));
    // Empties the control directly, behind the list's back. Afterwards it has one row while the
    // binding was filled for five, so rows 2 and 5 must be refused although they answered before;
    // 0 and 6 were never valid.
    box.clear();
    box.addItem("Kabelrinne");
    for (int row : {0, 2, 5, 6}) {
        SCOPED_TRACE(row);
        EXPECT_FALSE(l.type(row));
    }
    ASSERT_TRUE(l.type(1));
    EXPECT_EQ(l.type(1)->_XCDESCR, "Kabelrinne");
}

TEST_F(VsTypes, DefaultProductsReadThreeDigitKeysThenFourDigitKeys) {
    // Type 1 has both keys and takes 2 from "001", not 3 from "0001". Type 12 takes 9 from "012",
    // which shows that keys are formed from the id, not the position in the list, and that values
    // need no leading zeros.
    testsupport::writeAll(project_ / "CSSGEN.INI",
                          "[DEFAULTS]\r\n001=002\r\n0001=0003\r\n0002=0004\r\n012=9\r\n0012=0001\r\n");
    const auto t = types();
    EXPECT_EQ(t.GETTYPEBYID(1)->_XIDEFAULTPRODUCT, 2);   // the three-digit key wins
    EXPECT_EQ(t.GETTYPEBYID(2)->_XIDEFAULTPRODUCT, 4);   // only the four-digit key
    EXPECT_EQ(t.GETTYPEBYID(12)->_XIDEFAULTPRODUCT, 9);  // "Item3ID" 12: key "012"
    EXPECT_EQ(t.GETTYPEBYID(7)->_XIDEFAULTPRODUCT, 1);   // neither
}

TEST_F(VsTypes, GetTypeByIdOfAnUnknownIdIsAnEmptyTypeWithIdMinusOne) {
    const auto t = types();
    const auto none = t.GETTYPEBYID(99);
    // The answer for an unknown id is an object, not null, so callers detect it by the id -1. The
    // box lookup further down does return null.
    ASSERT_TRUE(none);
    EXPECT_EQ(none->_XIID, -1);
    EXPECT_EQ(none->_XSICLASSID, 0);
    EXPECT_EQ(none->_XCDESCR, "");
    EXPECT_EQ(t.GETTYPEBYID(12)->_XCDESCR, "Rohr");
}

TEST_F(VsTypes, TypeListSelection) {
    const auto t = types();
    VsList l(combo("CBSYSTEM"));
    struct Case {
        int wanted;
        bool withNone;
        int row;
        std::string text;
    };
    // Id 0 selects "<ohne>" when that row is offered. The unknown id 99 falls back to the first
    // real type, which is row 2 with "<ohne>" and row 1 without. Id 12 is the third type, so its
    // row moves from 3 to 4 in the same way.
    const Case cases[] = {
        {99, true, 2, "Kabelrinne"}, {0, true, 1, "<ohne>"}, {99, false, 1, "Kabelrinne"},
        {12, false, 3, "Rohr"},      {12, true, 4, "Rohr"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.wanted) + (c.withNone ? " with none" : ""));
        // The same list is refilled for each case, so filling has to replace the old rows; the
        // counts of 5 and 6 would grow otherwise.
        t.TYPES2LB(l, c.wanted, c.withNone);
        EXPECT_EQ(l.itemCount(), c.withNone ? 6 : 5);
        EXPECT_EQ(l.currentItemNo(), c.row);
        EXPECT_EQ(l.itemText(l.currentItemNo()), c.text);
        ASSERT_TRUE(l.type(l.currentItemNo()));
        EXPECT_EQ(l.type(l.currentItemNo())->_XCDESCR, c.text);
    }
    // No types: the list stays empty.
    for (const auto& e : stdfs::directory_iterator(master_))
        if (e.path().filename().string().rfind("OXVS.INI", 0) == 0) stdfs::remove(e.path());
    // The release's copy was removed along with "OXVS.INI", as the types would still be read from
    // it. The refill must also clear the six rows left by the last case, and row 0 then means no
    // selection.
    const auto empty = types();
    empty.TYPES2LB(l, 3, false);
    EXPECT_EQ(l.itemCount(), 0);
    EXPECT_EQ(l.currentItemNo(), 0);
}

TEST_F(VsTypes, SubTypeListSelection) {
    const auto t = types();
    VsList l(dialog().get<gui::ListBox>("LBFITTING"));
    const auto& tray = *t.GETTYPEBYID(1);
    // Sub-type 2 is the second of its type, so it sits on row 3 behind "<ohne>" and on row 2
    // without it. The unknown id 77 selects row 1.
    tray.SUBTYPES2LB(l, 2, true);
    EXPECT_EQ(texts(l), (std::vector<std::string>{"<ohne>", "Rinne A", "Rinne B", "Rinne ohne ID"}));
    EXPECT_EQ(l.currentItemNo(), 3);
    EXPECT_EQ(l.subType(3), 2);
    tray.SUBTYPES2LB(l, 2, false);
    EXPECT_EQ(l.currentItemNo(), 2);
    tray.SUBTYPES2LB(l, 77, false);
    EXPECT_EQ(l.currentItemNo(), 1);
    // A type without sub-types and without "<ohne>": empty.
    t.GETTYPEBYID(12)->SUBTYPES2LB(l, 1, false);
    EXPECT_EQ(l.itemCount(), 0);
    t.GETTYPEBYID(12)->SUBTYPES2LB(l, 1, true);
    EXPECT_EQ(texts(l), std::vector<std::string>{"<ohne>"});
}

TEST_F(VsTypes, SizeAndBoxListSelection) {
    const auto t = types();
    VsList l(combo("CBSIZE"));
    // Size 9 does not exist, so the first real size on row 2 is selected, behind "<individuell>".
    // Asking for 0 selects "<individuell>" itself, whose trunk has id 0.
    t._XOTRUNKING->TRUNKS2LB(l, 9, true);
    EXPECT_EQ(l.itemCount(), 4);
    EXPECT_EQ(l.currentItemNo(), 2);
    t._XOTRUNKING->TRUNKS2LB(l, 0, true);
    EXPECT_EQ(l.itemText(l.currentItemNo()), "<individuell>");
    EXPECT_EQ(l.trunk(1)->_XIID, 0);
    t._XOTRUNKING->TRUNKS2LB(l, 3, true);
    EXPECT_EQ(l.currentItemNo(), 4);
    t._XOTRUNKING->TRUNKS2LB(l, 3, false);
    EXPECT_EQ(l.currentItemNo(), 3);

    // Trunk types get the sizes, never "<individuell>"; others only it.
    t.ITEMS2LB(*t.GETTYPEBYID(2), l, 2);
    EXPECT_EQ(texts(l), (std::vector<std::string>{"Kanal 40 x 60", "Kanal 60 x 110", "Kanal 80 x 170"}));
    EXPECT_EQ(l.currentItemNo(), 2);
    // A tray, a conduit and another type: the wanted size 2 has no effect, since the single row
    // "<individuell>" is selected.
    for (int id : {1, 12, 4}) {
        SCOPED_TRACE(id);
        t.ITEMS2LB(*t.GETTYPEBYID(id), l, 2);
        EXPECT_EQ(texts(l), std::vector<std::string>{"<individuell>"});
        EXPECT_EQ(l.currentItemNo(), 1);
        EXPECT_EQ(l.trunk(1)->_XIID, 0);
    }

    OXBOXES boxes(master_.string());
    VsList b(combo("CBFITTING"));
    struct Case {
        int wanted, row;
    };
    // Unlike the type and size lists, an unknown box id such as 3 or -1 selects "<ohne>" on row 1,
    // not the first real box.
    for (const Case c : {Case{2, 3}, Case{1, 2}, Case{3, 1}, Case{0, 1}, Case{-1, 1}}) {
        SCOPED_TRACE(c.wanted);
        boxes.BOXES2LB(b, c.wanted);
        EXPECT_EQ(texts(b), (std::vector<std::string>{"<ohne>", "Geraetedose", "Abzweigdose"}));
        EXPECT_EQ(b.currentItemNo(), c.row);
    }
    EXPECT_EQ(b.box(1)->_XIID, 0);
    ASSERT_TRUE(boxes.GETBOXBYID(2));
    EXPECT_EQ(boxes.GETBOXBYID(2)->_XCDESCR, "Abzweigdose");
    // "<ohne>" exists in the filled list only: the lookup answers null for id 0 just as for an
    // unknown id.
    EXPECT_EQ(boxes.GETBOXBYID(3), nullptr);
    EXPECT_EQ(boxes.GETBOXBYID(0), nullptr);
}

TEST_F(VsTypes, MissingFilesGiveEmptyLists) {
    stdfs::remove_all(master_);
    const auto t = types();
    EXPECT_TRUE(t._XATYPES.empty());
    EXPECT_TRUE(t._XOTRUNKING->_XATRUNKS.empty());
    OXBOXES boxes(master_.string());
    VsList b(combo("CBFITTING"));
    boxes.BOXES2LB(b, 1);
    // The box list offers "<ohne>" even with nothing to read, whereas the type list without
    // "<ohne>" stays empty.
    EXPECT_EQ(texts(b), std::vector<std::string>{"<ohne>"});
}

TEST_F(VsTypes, SavingWritesBothKeyWidths) {
    auto t = types();
    // The lookup hands out the object held in the type list, not a copy, so a change made through
    // it is what gets saved.
    t.GETTYPEBYID(7)->_XIDEFAULTPRODUCT = 5;
    t.GETTYPEBYID(12)->_XIDEFAULTPRODUCT = 0;
    ASSERT_TRUE(t.SAVEPRODUCTDEFAULTS());
    // The fallback "-" tells a key that was not written from one with a value.
    auto get = [this](const char* key) { return profile::getString(project_ / "CSSGEN.INI", "DEFAULTS", key, "-"); };
    // The value is padded to the width of its key. Both keys must carry the same product, because
    // the three-digit one wins on reading and a stale value there would hide the new one.
    EXPECT_EQ(get("007"), "005");
    EXPECT_EQ(get("0007"), "0005");
    EXPECT_EQ(get("012"), "000");
    EXPECT_EQ(get("0012"), "0000");
    // This type was not changed, yet its default is written out too.
    EXPECT_EQ(get("001"), "001");
    // Read back the same.
    EXPECT_EQ(types().GETTYPEBYID(7)->_XIDEFAULTPRODUCT, 5);

    // From id 1000 on the keys coincide and the four-digit value stays.
    t._XATYPES[0]->_XIID = 1234;
    // Padding to three or four digits leaves "1234" as it is, so both writes hit one key: "005"
    // first, then "0005", which remains.
    t._XATYPES[0]->_XIDEFAULTPRODUCT = 5;
    ASSERT_TRUE(t.SAVEPRODUCTDEFAULTS());
    EXPECT_EQ(get("1234"), "0005");
}

TEST_F(VsTypes, SavingIntoAProjectWithoutTheFileCopiesTheMastersFirst) {
    testsupport::writeAll(master_ / "CSSGEN.INI", "[RULES]\r\nKeep=1\r\n[DEFAULTS]\r\n0001=0002\r\n");
    auto t = types();
    // The master's 0002 for type 1 does not count while the project has no file. Saving then
    // writes the value in memory, so the copied 0002 becomes 0001, while the unrelated "Keep"
    // entry comes along with the copy.
    EXPECT_EQ(t.GETTYPEBYID(1)->_XIDEFAULTPRODUCT, 1);  // the master copy is not read
    ASSERT_TRUE(t.SAVEPRODUCTDEFAULTS());
    EXPECT_EQ(profile::getString(project_ / "CSSGEN.INI", "RULES", "Keep", ""), "1");
    EXPECT_EQ(profile::getString(project_ / "CSSGEN.INI", "DEFAULTS", "0001", ""), "0001");
    // Without a project there is nowhere to write.
    OXVSTYPES noProject(master_.string(), "");
    EXPECT_FALSE(noProject.SAVEPRODUCTDEFAULTS());
}

// Each write of the defaults fails in turn, as a disk that fills there and
// as one I/O error, into a project file and into a project without one (the
// master's copy first): every type's default stays as it was, no copy is
// left behind, the save answers a failure and the dialog's box names the
// file and why.
TEST_F(VsTypes, EveryWriteOfTheDefaultsFailsInTurnAndTheFileBeforeStays) {
    testsupport::writeAll(master_ / "CSSGEN.INI", "[RULES]\r\nKeep=1\r\n");
    for (const bool projectFile : {true, false}) {
        SCOPED_TRACE(projectFile);
        if (projectFile)
            testsupport::writeAll(project_ / "CSSGEN.INI", "[DEFAULTS]\r\n001=009\r\n; note\r\n");
        else
            stdfs::remove(project_ / "CSSGEN.INI");
        for (const auto& [error, onwards] : testsupport::kFaultModes) {
            const auto counts = testsupport::faultLoop(project_.string(), error, onwards, [&] {
                // Loaded inside the loop body so that each run starts from the files as they are
                // then. Two types are changed, so a save that took over just one of them can be
                // told from a complete one.
                auto t = types();
                t.GETTYPEBYID(7)->_XIDEFAULTPRODUCT = 5;
                t.GETTYPEBYID(1)->_XIDEFAULTPRODUCT = 2;
                const bool ok = t.SAVEPRODUCTDEFAULTS();
                // Pairs the outcome with the message expected for it: none after success,
                // otherwise the box naming the defaults file.
                return testsupport::RunAnswer{ok,
                                              ok ? std::string() : testsupport::notSavedBox(t.productDefaultsFile())};
            });
            testsupport::printFaultLoop("raceway default products", error, counts);
            EXPECT_EQ(counts.problems, "");
            // Guards against a loop that proves nothing: at least three calls must really have
            // failed.
            EXPECT_GE(counts.failedCalls, 3);
            EXPECT_EQ(counts.mixed + counts.empty + counts.successes + counts.unnamed, 0);
            for (const auto& e : stdfs::directory_iterator(project_))
                EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
        }
    }
}

TEST_F(VsTypes, RacewayBoxesAnswerByIdBehindTheDoor) {
    const auto boxes = makeRacewayBoxes(master_.string());
    const auto box = boxes->GETBOXBYID(2);
    // Behind this interface a box comes back as an optional value with its id and text, so an
    // unknown id and id 0 give no value where OXBOXES gives null.
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->id, 2);
    EXPECT_EQ(box->descr, "Abzweigdose");
    EXPECT_FALSE(boxes->GETBOXBYID(3).has_value());
    EXPECT_FALSE(boxes->GETBOXBYID(0).has_value());
}

// The counts of the type, trunking and box lists end at the first missing
// entry with a message naming file and entry; a huge count in a few bytes
// ends at once.
TEST_F(VsTypes, CountsBeyondTheEntriesEndTheListWithAMessage) {
    struct Case {
        const char* name;
        const char* file;
        std::string text;
        // Deferred, because the reading must happen after the loop has written the case's file and
        // cleared the cache.
        std::function<std::size_t()> read;
        std::size_t expected;
        const char* missing;
    };
    // The expected count is what was read before the gap. Of seven claimed sub-types one exists,
    // which makes 2 with "<ohne>". For trunking, T2 has a width but no description, and the
    // missing description ends the list after one entry. The box list holds no "<ohne>" of its
    // own, hence 0.
    const std::vector<Case> cases = {
        {"types", "OXVS.INI", "[VSTYPES]\r\nHowMany=2000000000\r\nItem1=A\r\n", [&] { return types()._XATYPES.size(); },
         1, "[VSTYPES] Item2"},
        {"subtypes", "OXVS.INI", "[VSTYPES]\r\nHowMany=1\r\nItem1=A\r\nItem1Subtypes=7\r\nItem1Subtype1=S\r\n",
         [&] { return types()._XATYPES.at(0)->_XASUBTYPES.size(); }, 2, "[VSTYPES] Item1Subtype2"},
        {"trunking", "OXTRUNKING.INI", "[TRUNKING]\r\nHowMany=2000000000\r\nT1Descr=A\r\nT2Width=3\r\n",
         [&] { return OXTRUNKING(master_.string())._XATRUNKS.size(); }, 1, "[TRUNKING] T2Descr"},
        {"boxes", "OXTRUNKING.INI", "[BOXES]\r\nHowMany=2000000000\r\n",
         [&] { return OXBOXES(master_.string())._XABOXES.size(); }, 0, "[BOXES] B1Descr"},
    };
    const std::string suffix = app::OYINIFILE::releaseSuffix(app::OYDEFAULTS::GETVERSIONSTRING());
    for (const Case& c : cases) {
        testsupport::writeAll(master_ / c.file, c.text);
        // The settings class reads the release's copy, so that has to carry the case's text as
        // well, or the fixture's entries would be read instead.
        if (!suffix.empty()) testsupport::writeAll(master_ / (std::string(c.file) + suffix), c.text);
        profile::clearCache();
        // Drops the boxes of the previous case, so the last one shown belongs to this read. The
        // answers are queued beforehand because the messages appear while the lists are being
        // read.
        gui::test::reset();
        gui::test::setActive(true);
        for (int i = 0; i < 4; ++i) gui::test::queueAnswer(gui::IDOK);
        EXPECT_EQ(c.read(), c.expected) << c.name;
        // Must stop the test when no box was shown, as back() on an empty list is undefined.
        ASSERT_FALSE(gui::test::shownBoxes().empty()) << c.name;
        EXPECT_NE(gui::test::shownBoxes().back().text.find(c.file), std::string::npos) << c.name;
        EXPECT_NE(gui::test::shownBoxes().back().text.find(": " + std::string(c.missing)), std::string::npos)
            << c.name << ": " << gui::test::shownBoxes().back().text;
    }
}

}  // namespace
}  // namespace tamo::raceways
