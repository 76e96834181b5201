// The 3D export: symbol bodies with clearances and hangers, raceway hangers
// with the dynamic cylinder, written as the CAD side's job and compared with
// golden exchange files.
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/text/translator.h"
#include "app/values/exchangefile.h"
#include "objects/oxi.h"
#include "objects/oxiobject.h"
#include "objects/proplinks.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "raceways/oxvis3dnew.h"
#include "raceways/tests/hangersymfixture.h"
#include "symbols/docmanlibrary.h"
#include "symbols/oxsl.h"
#include "symbols/oxslsym.h"
#include "symbols/oxslsyms.h"
#include "symbols/oxsymvis.h"
#include "symbols/tests/libfixture.h"

namespace tamo::raceways::hangertest {
namespace {

using objects::OXI;

// Builds the fixture symbol library into a folder of our choice.
struct Vis3dLibraryBuilder : symbols::testing::LibraryTest {
    void TestBody() override {}
    using LibraryTest::buildLibrary;
};

class Vis3dExport : public HangerSymFixture {
protected:
    void SetUp() override {
        HangerSymFixture::SetUp();
        if (HasFatalFailure()) return;
        Vis3dLibraryBuilder builder;
        builder.buildLibrary(master());
        settings_.master = master();
        settings_.symbols = (dir_ / "SYMLIBS").string();
        symbols::setSymbolSettings(&settings_);
        symbols::installDocumentSymbolLibrary();
        installVis3dExport();
        ASSERT_TRUE(symbols::documentLibrary());
    }
    void TearDown() override {
        objects::setSymbolLibraryFactory(nullptr);
        symbols::setSymbolSettings(nullptr);
        HangerSymFixture::TearDown();
    }

    // The library symbol's 3D texts, as the symbol manager stores them.
    static void libraryBody(const std::string& oz, const std::string& vis, const std::string& clear1 = "",
                            const std::string& clear2 = "") {
        symbols::OXSLSYMS& symbols = *symbols::documentLibrary()->_XOSYMS;
        symbols::OXSLSYMPTR s = symbols.GETSYM(oz);
        ASSERT_TRUE(s) << oz;
        s->_XCVIS = vis;
        s->_XCCL1 = clear1;
        s->_XCCL2 = clear2;
        ASSERT_TRUE(s->REFRESH(*symbols._XODB));
    }

    static objects::OXIOBJECTPTR object(const Props& props, const std::string& drawing = "in-0001") {
        auto o = std::make_shared<objects::OXIOBJECT>();
        o->SETUPOBJECT(props.front().second);
        for (std::size_t i = 1; i < props.size(); ++i) o->SETPROPVALUE(props[i].first, props[i].second);
        o->_XCDWG = drawing;
        return o;
    }

    // The job as the CAD side reads it, one entry per line.
    static Strings job() {
        const auto bytes = fs::readFile(app::exchangeSeqFilePath());
        Strings lines;
        if (!bytes) return lines;
        std::stringstream in(cp::toUtf8(*bytes, cp::CodePage::CP1252));
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }
    // A golden job; "{VIS}" stands for the 3D folder, "{SYM}" for the symbol files.
    Strings golden(const std::string& name) const {
        std::ifstream in(std::string(TAMO_SOURCE_DIR) + "/raceways/tests/fixtures/vis3d/" + name);
        Strings lines;
        for (std::string line; std::getline(in, line);) {
            for (const auto& [key, value] :
                 {std::pair<std::string, std::string>{"{VIS}", symbols::visFolder()}, {"{SYM}", settings_.symbols}})
                if (const auto at = line.find(key); at != std::string::npos) line.replace(at, key.size(), value);
            lines.push_back(line);
        }
        return lines;
    }

    symbols::testing::FakeSettings settings_;
};

TEST_F(Vis3dExport, SymbolsWithBodiesClearancesAndHangers) {
    libraryBody("00201010001", "CU;0.5;0.3;1.2;2;0;0;0", "1;9;9;9;9;9;9", "1;0;0;-0.5;2;2;2.5");
    libraryBody("00201010002", "LI");
    const std::vector<objects::OXIOBJECTPTR> list = {
        // Own box 1, the library's box 2, one hanger at an absolute height.
        object({{1, "oxISym"},
                {2, "S1"},
                {3, "00201010001"},
                {9, "1,2,0"},
                {97, "180"},
                {441, "1;0.1;0;0;1;1;1"},
                {411, "2;3;0.100;0.250;1;2.5"}}),
        // The library body "LI" stands for no body at all.
        object({{1, "oxISym"}, {2, "S2"}, {3, "00201010002"}, {9, "3,4,0"}}),
        // A symbol the library lacks contributes nothing.
        object({{1, "oxISym"}, {2, "S3"}, {3, "00299999999"}, {95, "CU;1;1;1;1;0;0;0"}}),
        // Its own body in property 95 and no hangers.
        object({{1, "oxISym"}, {2, "S4"}, {3, "00201010001"}, {9, "5,6,0"}, {95, "TU;0.2;0;3;4;0;0;1"}}),
    };
    EXPECT_TRUE(raceways::OXVIS3DNEW(list));
    EXPECT_EQ(job(), golden("symbols.seq"));
}

TEST_F(Vis3dExport, RacewayWithDynamicCylinderUpToItsBracket) {
    const std::vector<objects::OXIOBJECTPTR> list = {
        object({{1, "oxITr"},
                {2, "R1"},
                {411, "4;2;0.000;0.000;1;2.8"},
                {412, "6;2;0.150;-0.020;1;2.5"},
                {413, "1;1;0;0;1;2"},
                {414, "77;1;0;0;1;2"}}),
        // A dynamic cylinder without a readable hanger 2 writes nothing.
        object({{1, "oxITr"}, {2, "R2"}, {411, "4;2;0.000;0.000;1;2.8"}, {415, "3;0;0.000;0.000;2;001"}}),
    };
    EXPECT_TRUE(raceways::OXVIS3DNEW(list));
    EXPECT_EQ(job(), golden("raceways.seq"));
}

// Without a symbol library every symbol is skipped; raceways still count.
TEST_F(Vis3dExport, WithoutLibraryOnlyRacewaysAreWritten) {
    objects::setSymbolLibraryFactory(nullptr);
    docs_->RESETSL();
    ASSERT_FALSE(symbols::documentLibrary());
    const std::vector<objects::OXIOBJECTPTR> list = {
        object({{1, "oxISym"}, {2, "S1"}, {3, "00201010001"}, {95, "CU;1;1;1;1;0;0;0"}}),
        object({{1, "oxITr"}, {2, "R1"}, {413, "1;1;0;0;1;2"}}),
    };
    EXPECT_TRUE(raceways::OXVIS3DNEW(list));
    const Strings j = job();
    ASSERT_EQ(j.size(), 14u);
    EXPECT_EQ(Strings(j.begin(), j.begin() + 4), (Strings{"JOB", "12", "HANGER", "R1"}));
}

TEST_F(Vis3dExport, EmptyListStillWritesTheJob) {
    EXPECT_TRUE(raceways::OXVIS3DNEW({}));
    EXPECT_EQ(job(), (Strings{"JOB", "0"}));
}

TEST_F(Vis3dExport, DrawingNameOfEachObjectBecomesTheLogicalName) {
    const std::vector<objects::OXIOBJECTPTR> list = {
        object({{1, "oxITr"}, {2, "R1"}, {412, "1;1;0;0;1;2"}}, "og-0002"),
    };
    EXPECT_TRUE(raceways::OXVIS3DNEW(list));
    EXPECT_EQ(docs_->_XODOC->_XCLOGICALNAME, "og-0002");
    EXPECT_EQ(job()[2], "HANGER");
}

// Service 756 through the CAD side: the objects of "OXIDB.IPC", the job in
// "OXIPC.SEQ", and control back to the CAD window.
TEST_F(Vis3dExport, ServiceFromTheCadSide) {
    libraryBody("00201010001", "NO");
    selection({symbol("S9", {{3, "00201010001"}, {9, "7,8,0"}})});
    const std::size_t from = sim_->windowRecord().size();
    sim_->writeRequest("CALL_INITIAL", {});
    auto c = sim_->service(756);
    ASSERT_TRUE(c.wait(10000));
    EXPECT_FALSE(c.isError()) << c.errorText();
    EXPECT_EQ(job(), (Strings{"JOB", "15", "3DSYMBOL", "S9", "NONE", "7,8,0", "CLEARANCE", "0", "0,0,0", "0,0,0", "0",
                              "0,0,0", "0,0,0", "NONE", "NONE", "NONE", "NONE"}));
    ASSERT_TRUE(sim_->waitForWindowCall("Raise", from));
    const auto& calls = sim_->windowRecord();
    EXPECT_EQ(Strings(calls.begin() + static_cast<long>(from), calls.end()), (Strings{"Enable", "Raise"}));
}

// A job that cannot be written is no success, and the user hears of it.
TEST_F(Vis3dExport, UnwrittenJobIsSaid) {
    std::filesystem::remove(app::exchangeSeqFilePath());
    std::filesystem::create_directories(app::exchangeSeqFilePath());  // a folder where the file goes
    EXPECT_FALSE(raceways::OXVIS3DNEW({}));
    EXPECT_TRUE(gui::test::shownBoxes().empty());
    gui::test::queueAnswer(1);
    EXPECT_FALSE(objects::OXVIS3DNEW({}));
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(gui::test::shownBoxes()[0].text,
              app::_T("Die 3D-Daten für CAD konnten nicht geschrieben werden.", "MBOX"));
    std::filesystem::remove_all(app::exchangeSeqFilePath());
}

// The hanger dialogs and the 3D page reach the export through the link.
TEST_F(Vis3dExport, LinkOfThePropertyPagesWritesTheJob) {
    std::filesystem::remove(app::exchangeSeqFilePath());
    EXPECT_TRUE(objects::OXVIS3DNEW({}));
    EXPECT_EQ(job(), (Strings{"JOB", "0"}));
}

}  // namespace
}  // namespace tamo::raceways::hangertest
