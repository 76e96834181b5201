// The German edition's drawing-number register on tables it creates itself:
// table creation, numbering, saving with index history, the project tree,
// search and the drawing-number list.
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/values/appvalues.h"
#include "common/date.h"
#include "common/value.h"
#include "drawings/registers/oxzl.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/resource.h"
#include "platform/gui/testdriver.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/tests/tender_testenv.h"
#include "testsupport/testsupport.h"

#include <QTreeWidget>

namespace {

namespace sfs = std::filesystem;
namespace dbf = tamo::dbf;
using tamo::Value;
using tamo::drawings::OXZL;
using tamo::drawings::ZVDATA;

// The tests save through the register and then read the tables back with a second, shared
// dbf::Table or through the register's own cursor. Edition, date format and dbf modes are
// process-wide settings, so they are set again before each test rather than taken as another test
// left them.
class OxzlRegisterTest : public ::testing::Test {
protected:
    void SetUp() override {
        tamo::gui::ensureApplication();
        tamo::gui::test::reset();
        tamo::setDateFormat("DD.MM.YY");
        tamo::app::setZuvEditionSwitch(false);
        dbf::setDeletedHidden(true);
        dbf::setAnsi(true);
    }
    std::string dir() const { return dir_.string(); }

    // Only the fields a test varies are parameters. An empty ind or knrInd stands for a drawing
    // without that index, and the external number is derived, as in "K-4711-IN-0001". The date
    // text "02.04.24" fits the DD.MM.YY format set in SetUp.
    static ZVDATA data(const std::string& number, const std::string& ind, const std::string& knrInd,
                       const std::string& status = "1") {
        ZVDATA d;
        d.created = tamo::Date::fromYmd(2024, 4, 1);
        d.docType = "CAD";
        d.number = number;
        d.index = ind;
        d.indexDate = "02.04.24";
        d.indexBy = "mk";
        d.extNumber = "K-" + number;
        d.extIndex = knrInd;
        d.title = "Plan " + number;
        d.statusInt = status;
        d.fileRef = "/srv/P/4711|IN-0007";
        return d;
    }
    static tamo::tender::KXPROJEKTANGABEN project(const std::string& nr, const std::string& name) {
        tamo::tender::KXPROJEKTANGABEN p;
        p._XCPROJEKTNUMMER = nr;
        p._XCPROJEKTBEZ = name;
        return p;
    }
    // Returns the archived states of one drawing in table order, as the kind of change and
    // "internal/external" index. In the expectations below, kind 1 is an internal change, 2 an
    // external one and 3 both at once. The table is opened shared because the register under test
    // is still alive.
    std::vector<std::pair<int, std::string>> history(const std::string& dwg) {
        dbf::Table h;
        EXPECT_TRUE(h.open((dir_ / "OXZLHIS.DBF").string(), dbf::Share::Shared));
        std::vector<std::pair<int, std::string>> out;
        for (h.goTop(); !h.eof(); h.skip(1))
            if (!h.deleted() && h.getString("DWG", true) == dwg)
                out.emplace_back(static_cast<int>(h.getNumber("INDTYPE")),
                                 h.getString("IND", true) + "/" + h.getString("KNR_IND", true));
        return out;
    }

    // dir_ is initialised from folder_, and members are initialised in declaration order, so
    // folder_ must stay first.
    tamo::testsupport::TempFolder folder_{"oxzlreg"};
    const sfs::path dir_ = folder_.path();
};

// List and tree controls without a dialog around them, for the register to fill. The controls get
// raw pointers to the widgets, so the widgets are declared first: they exist before the controls
// and are destroyed after them.
struct OxzlTestViews {
    OxzlTestViews() {
        lres.kind = tamo::gui::Kind::ListView;
        lv = std::make_unique<tamo::gui::ListView>(nullptr, lres, lw.get());
        tres.kind = tamo::gui::Kind::TreeView;
        tv = std::make_unique<tamo::gui::TreeView>(nullptr, tres, tw.get());
    }
    std::vector<std::string> column(const std::string& name) const {
        std::vector<std::string> out;
        // Items are counted from 1, so the last one is itemCount() itself.
        for (int i = 1; i <= lv->itemCount(); ++i) out.push_back(lv->text(i, name));
        return out;
    }
    tamo::gui::ControlResource lres, tres;
    std::unique_ptr<QTreeWidget> lw = std::make_unique<QTreeWidget>(), tw = std::make_unique<QTreeWidget>();
    std::unique_ptr<tamo::gui::ListView> lv;
    std::unique_ptr<tamo::gui::TreeView> tv;
};

TEST_F(OxzlRegisterTest, CreatesBothTablesInTheOemCodePage) {
    OXZL reg(dir());
    ASSERT_EQ(reg._XSIRC, 0);
    // The tables are made in cp850, yet the ANSI mode set in SetUp must still be on after the
    // constructor has run.
    EXPECT_EQ(dbf::ansi(), true);
    const auto s = tender_test::readStructures({(dir_ / "OXZL.DBF").string(), (dir_ / "OXZLHIS.DBF").string()});
    ASSERT_EQ(s.size(), 2u);
    // Each field reads as name, type, length and decimals; the code page follows the bar. Order
    // and widths are part of the expectation, so any change to the table layout shows up here.
    EXPECT_EQ(s[0],
              "ID C4.0, AKTUELL L1.0, STATUS C1.0, PROJEKTNR C40.0, PROJEKT C40.0, DWG C30.0, TITEL C50.0, "
              "ERST_DAT D8.0, IND C2.0, IND_DAT D8.0, IND_BY C10.0, STATUS1 C1.0, GEN_DAT D8.0, STATUS2 C1.0, "
              "REV_DAT D8.0, K_NR C20.0, KNR_IND C2.0, KNR_IND_DA D8.0, KNR_IND_BY C10.0, STATUSINT C2.0, "
              "STATUSEXT C2.0, XREF C50.0, INDEXXREF C2.0, FNAME C255.0 | cp850");
    EXPECT_EQ(s[1],
              "INDTYPE N1.0, DWG C30.0, IND C3.0, IND_DAT D8.0, IND_BY C10.0, STATUSINT C2.0, KNR_IND C3.0, "
              "KNR_IND_DA D8.0, KNR_IND_BY C10.0, STATUSEXT C2.0 | cp850");
}

TEST_F(OxzlRegisterTest, NewNumberOfADrawingListRow) {
    dbf::Table list;
    ASSERT_TRUE(list.create((dir_ / "PLAN_LIS.DBF").string(), {{"ART", 'C', 2}, {"NR", 'N', 6}}));
    for (int nr : {7, 12345}) {
        ASSERT_TRUE(list.appendBlank());
        ASSERT_TRUE(list.putString("ART", "IN"));
        ASSERT_TRUE(list.putNumber("NR", nr));
    }
    ASSERT_TRUE(list.goTo(1));
    // The number is built from the project number and the list's current row, ART and NR. NR is
    // filled with zeros to four digits, so 7 gives 0007, while 12345 keeps all five digits.
    EXPECT_EQ(OXZL::NEWDWGNR("4711", list), "4711-IN-0007");
    ASSERT_TRUE(list.goTo(2));
    EXPECT_EQ(OXZL::NEWDWGNR("4711", list), "4711-IN-12345");
}

TEST_F(OxzlRegisterTest, SavingArchivesTheIndexStateBeforeAChange) {
    OXZL reg(dir());
    const auto p = project("4711", "Neubau");
    // A first internal index archives nothing; a first external one the empty state.
    ASSERT_TRUE(reg.SAVEDATA(true, &p, data("4711-IN-0001", "A", "")));
    ASSERT_TRUE(reg.SAVEDATA(true, &p, data("4711-IN-0002", "", "a")));
    EXPECT_TRUE(history("4711-IN-0001").empty());
    // "/" is the state before the save, with both indexes still empty.
    EXPECT_EQ(history("4711-IN-0002"), (std::vector<std::pair<int, std::string>>{{2, "/"}}));
    ASSERT_TRUE(reg.SAVEDATA(false, &p, data("4711-IN-0001", "B", "")));
    // The row holds the old index A, not the new B, which stands in the register itself.
    EXPECT_EQ(history("4711-IN-0001"), (std::vector<std::pair<int, std::string>>{{1, "A/"}}));
    // Here 1 after 10 is a change (no begins-with comparison).
    ASSERT_TRUE(reg.SAVEDATA(false, &p, data("4711-IN-0001", "10", "")));
    ASSERT_TRUE(reg.SAVEDATA(false, &p, data("4711-IN-0001", "1", "")));
    // Three changes have left three rows: A before B, B before 10, and 10 before 1.
    EXPECT_EQ(history("4711-IN-0001").size(), 3u);
    ASSERT_TRUE(reg.SAVEDATA(false, &p, data("4711-IN-0002", "A", "b")));
    // The internal index went from empty to A in the same save, but a first internal index does
    // not count as a change. The kind therefore stays 2, and the old state is "/a".
    EXPECT_EQ(history("4711-IN-0002").back(), (std::pair<int, std::string>{2, "/a"}));
    ASSERT_TRUE(reg.SAVEDATA(false, &p, data("4711-IN-0002", "B", "c")));
    // Both indexes change here, A to B and b to c, which gives one row of kind 3 rather than two
    // rows.
    EXPECT_EQ(history("4711-IN-0002").back(), (std::pair<int, std::string>{3, "A/b"}));
    // Clearing the external index archives nothing.
    ASSERT_TRUE(reg.SAVEDATA(false, &p, data("4711-IN-0002", "B", "")));
    // Still the rows "/", "/a" and "A/b": the internal index stayed B, and dropping c added
    // nothing.
    EXPECT_EQ(history("4711-IN-0002").size(), 3u);
    ASSERT_TRUE(reg.SEEKDWGNR("4711-IN-0002"));
    EXPECT_EQ(reg.ODB()->getString("PROJEKTNR", true), "4711");
    EXPECT_EQ(reg.ODB()->getString("FNAME", true), "/srv/P/4711|IN-0007");
    // An unknown existing number is refused and nothing is written.
    tamo::gui::test::queueAnswer(tamo::gui::IDOK);
    // The refusal shows a message box, which takes the OK queued above.
    EXPECT_FALSE(reg.SAVEDATA(false, &p, data("4711-IN-0099", "A", "")));
    EXPECT_FALSE(reg.SEEKDWGNR("4711-IN-0099"));
}

TEST_F(OxzlRegisterTest, ProjectTreeSearchAndList) {
    OXZL reg(dir());
    OxzlTestViews v;
    reg.PROJECTS2TV(*v.tv);
    // An empty register gives an empty tree with nothing selected.
    EXPECT_EQ(v.tv->count(), 0);
    EXPECT_EQ(v.tv->selectedItem(), "");
    const auto a = project("4711", "Neubau");
    const auto none = project("", "Ohne Nummer");
    ASSERT_TRUE(reg.SAVEDATA(true, &a, data("4711-IN-0001", "A", "", "1")));
    ASSERT_TRUE(reg.SAVEDATA(true, &none, data("0-IN-0012", "A", "", "10")));
    ASSERT_TRUE(reg.SAVEDATA(true, &a, data("4711-IN-0012", "A", "", "")));
    reg.PROJECTS2TV(*v.tv);
    // Drawings without a project number are gathered under the kNoProject key, which comes first
    // although 4711 was saved before it. In the label the missing number leaves only the blank
    // before the name.
    EXPECT_EQ(v.tv->children(""), (std::vector<std::string>{OXZL::kNoProject, "4711"}));
    EXPECT_EQ(v.tv->text(OXZL::kNoProject), " Ohne Nummer");
    EXPECT_EQ(v.tv->selectedItem(), OXZL::kNoProject);

    // An empty return means a hit, and _XSSEEKRESULT then names the tree item it belongs to. The
    // first call passes true to begin a search; the later ones pass false to go on from the last
    // hit. Lower-case "in-0012" finds 0-IN-0012 first and 4711-IN-0012 next.
    ASSERT_EQ(reg.SEEK("in-0012", true, true), "");
    EXPECT_EQ(reg._XSSEEKRESULT, OXZL::kNoProject);
    ASSERT_EQ(reg.SEEK("in-0012", false, true), "");
    EXPECT_EQ(reg._XSSEEKRESULT, "4711");
    EXPECT_EQ(reg.SEEK("in-0012", false, true), "Ende des Suchbereichs.");
    // Asking again after the end gives the same message; the search does not wrap round to the
    // first hit.
    EXPECT_EQ(reg.SEEK("in-0012", false, true), "Ende des Suchbereichs.");

    // The tree item carries its project key as a Value inside a std::any. The cast throws if
    // PROJECTS2TV stores another type there.
    const Value key = std::any_cast<Value>(v.tv->itemRef("4711")->value);
    ASSERT_TRUE(reg.ZL2LV(*v.lv, key, true, true, "", false));
    EXPECT_EQ(v.lv->columnCount(), 10);
    EXPECT_EQ(v.column("ZL_INTERN"), (std::vector<std::string>{"4711-IN-0001", "4711-IN-0012"}));
    // An empty status never passes an active filter; ",," is no filter.
    ASSERT_TRUE(reg.ZL2LV(*v.lv, key, true, true, "1,2", true));
    // 4711-IN-0001 has status 1 and stays; 4711-IN-0012 was saved with an empty status and drops
    // out.
    EXPECT_EQ(v.column("ZL_INTERN"), (std::vector<std::string>{"4711-IN-0001"}));
    ASSERT_TRUE(reg.ZL2LV(*v.lv, key, true, true, ",,", true));
    EXPECT_EQ(v.lv->itemCount(), 2);
    const Value other = std::any_cast<Value>(v.tv->itemRef(OXZL::kNoProject)->value);
    ASSERT_TRUE(reg.ZL2LV(*v.lv, other, true, true, "1,2", true));
    // The only drawing here has status 10. It must not pass the filter "1,2" just because it
    // begins with 1: entries are compared whole.
    EXPECT_EQ(v.lv->itemCount(), 0);
}

}  // namespace
