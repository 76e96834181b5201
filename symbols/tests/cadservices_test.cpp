// The CAD services that reach the symbol library, run through the simulator
// on the program's own links: the document manager builds the library from
// the settings, and the service routines answer from it.
#include "app/values/appvalues.h"
#include "cadlink/cadroutines.h"
#include "cadlink/dispatchtable.h"
#include "cadlink/tamocadole.h"
#include "objects/objectroutines.h"
#include "objects/oxi.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "platform/profile/profile.h"
#include "symbols/docmanlibrary.h"
#include "symbols/tests/libfixture.h"
#include "testsupport/programcad.h"
#include "tools/cadsim/cadsim.h"

#include <QDialog>

namespace tamo::symbols::testing {
namespace {

namespace stdfs = std::filesystem;
namespace gt = gui::test;
using objects::OXI;
using List = std::vector<std::string>;

// A test writes a request, runs the service with call() and then reads the answer. Dialogs and
// message boxes come up while the service runs, so their handlers and queued answers have to be
// set before call().
class CadServices : public testsupport::InstalledProgramCadTest {
protected:
    // The fixture library is written under data/METADATA, so the check on CSOFT2 makes sure that
    // the program looks in that same folder before the files are built. The guarded calls end the
    // setup when installing or starting fails.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(install("symcad", {"data/SYMLIBS"}));
        ASSERT_EQ(ole_->CSOFT2(), (dir_ / "data/METADATA").string());
        buildFixture();
        ASSERT_NO_FATAL_FAILURE(startCad());
        cadlink::registerCadRoutines();
        objects::installObjectRoutines();
        installSymbolDialogs();
        docs_ = std::make_unique<objects::OXIDOCMANAGER>();
        symbols::installDocumentSymbolLibrary();
        objects::installDocManager(docs_.get());
    }
    // The global pointer and the library factory are cleared before docs_ is destroyed, so nothing
    // can reach a dead manager through them. The installation goes last, once the manager is gone.
    void TearDown() override {
        objects::installDocManager(nullptr);
        objects::setSymbolLibraryFactory(nullptr);
        docs_.reset();
        setSymbolDialogLinks(nullptr);
        uninstall();
    }

    // The fixture library in the installation's own folders.
    void buildFixture() {
        // Deriving from LibraryTest is only a way to call its buildLibrary: the using line makes
        // it public here, and TestBody must be defined before a gtest class can be instantiated.
        // gtest does not run this object, so the SetUp and TearDown of LibraryTest do not take
        // place.
        struct Builder : LibraryTest {
            void TestBody() override {}
            using LibraryTest::buildLibrary;
        } builder;
        builder.buildLibrary((dir_ / "data/METADATA").string());
    }

    // A service that does not finish within the wait, or ends with an error, fails here with its
    // number or error text. The asserts leave only this helper, so the calling test still goes on
    // to its own checks.
    void call(int service) {
        auto c = sim_->service(service);
        ASSERT_TRUE(c.wait(10000)) << "service " << service;
        ASSERT_FALSE(c.isError()) << c.errorText();
    }
    std::string cell(const std::string& name) const { return (dir_ / "data/SYMLIBS/002" / name).string(); }

    std::unique_ptr<objects::OXIDOCMANAGER> docs_;
};

// The request's parts come back in the list: H=2.20 as "2.2" in the eighth entry, T as the ninth
// and R as the twenty-third. The list has 34 entries, one more than the 33 an object gets from
// service 825, which has no rotation entry.
TEST_F(CadServices, ToolboxInsertionAnswersTheInsertionList) {
    int offered = 0;
    gt::onDialog("OXSLPICKLAYERDIALOG", [&](gui::Dialog& d) {
        offered = d.get<gui::ListBox>("LBLAYER").itemCount();
        d.get<gui::ListBox>("LBLAYER").setCurrentItemNo(1);
        d.press("PBOK");
    });
    sim_->writeRequest("CALL_INITIAL", {"S=00201010001 H=2.20 T=001001 R=45"});
    call(725);
    auto a = sim_->readAnswer();
    EXPECT_EQ(offered, 2);
    EXPECT_EQ(a.status, "JOB");
    EXPECT_EQ(
        a.parameters,
        (List{cell("LAMP1"), "1", "E-LICHT-SYM", "2", "1.5", "0.8", "00201010001", "2.2", "001001", "AB", "TYP",
              // the exchange file keeps no trailing blanks of a value
              "0007E-LICHT-TXT", "Deckenleuchten", "Deckenleuchte", "NONE;NONE;A.IES", "2.40", "2", "3DSYMBOL", "NONE",
              "", "", "", "45", "Aufbauleuchte", "Electrical", "UDAs", "Lighting/Luminaire/@LUM_PRODUCT", "Lux 1",
              "Lighting/Extra/@IES", "A.IES", "Lighting/Luminaire/@Circuit_ID", "K7", "/@LUM_PRODUCT", "Lux 1"}));
    EXPECT_EQ(docs_->buildCounts().symbolLibrary, 1);

    // A symbol sized by the user: the size dialog opens for the CAD side;
    // cancelled, nothing is inserted.
    gt::onDialog("OXSLPICKLAYERDIALOG", [](gui::Dialog& d) { d.press("PBOK"); });
    gt::onDialog("OXSLDIMDIALOG", [](gui::Dialog& d) {
        d.get<gui::Edit>("SLELENGTH").setCaption("3");
        d.press("PBOK");
    });
    sim_->writeRequest("CALL_INITIAL", {"S=00201010002 T=001001"});
    call(725);
    a = sim_->readAnswer();
    EXPECT_EQ(a.status, "JOB");
    ASSERT_GE(a.parameters.size(), 6u);
    // The typed length 3 turns into "1.5" in the fifth entry, where service 825 gives "0.5" for
    // the same symbol; the sixth entry is "2" in both.
    EXPECT_EQ(a.parameters[4], "1.5");
    EXPECT_EQ(a.parameters[5], "2");
    gt::onDialog("OXSLDIMDIALOG", [](gui::Dialog& d) { d.press("PBCANCEL"); });
    sim_->writeRequest("CALL_INITIAL", {"S=00201010002 T=001001"});
    call(725);
    a = sim_->readAnswer();
    EXPECT_EQ(a.status, "CANCEL");
    EXPECT_TRUE(a.parameters.empty());
    EXPECT_FALSE(ole_->_XLLOCKNTFYCAD);

    // A symbol the library lacks.
    gt::queueAnswer(gui::IDOK);
    sim_->writeRequest("CALL_INITIAL", {"S=00299990001"});
    call(725);
    EXPECT_EQ(sim_->readAnswer().status, "CANCEL");
}

// The document's library hands its symbols' first three user fields on
// (the output lists print them as codes).
TEST_F(CadServices, DocumentLibrarySymbolsCarryTheirUserCodes) {
    {
        // The table is opened exclusively, so the block has to close it before the library reads
        // the same file. The library is asked for only afterwards and so sees the new values.
        dbf::Table t;
        ASSERT_TRUE(t.open((dir_ / "data/METADATA/OXSL.DBF").string(), dbf::Share::Exclusive));
        bool found = false;
        for (t.goTop(); !t.eof(); t.skip()) {
            if (t.getString("OZ", true) != "00201010001") continue;
            found = true;
            EXPECT_TRUE(t.putString("USER1", "512"));
            EXPECT_TRUE(t.putString("USER2", "B"));
            EXPECT_TRUE(t.putString("USER3", "C"));
            EXPECT_TRUE(t.commit());
        }
        ASSERT_TRUE(found);
    }
    objects::SymbolLibrary* lib = docs_->GETSLOBJECT();
    ASSERT_TRUE(lib);
    const auto sym = lib->GETSYM("00201010001");
    ASSERT_TRUE(sym);
    EXPECT_EQ(sym->_XCUSER1 + "|" + sym->_XCUSER2 + "|" + sym->_XCUSER3, "512|B|C");
}

TEST_F(CadServices, BlockImportAndDataGroupUpdate) {
    // Block names in the import list carry no library number, so the project setting says that 002
    // is searched.
    EXPECT_TRUE(profile::writeString((dir_ / "proj/MVLT.INI").string(), "SymLib", "Current", "002"));
    ASSERT_TRUE(fs::writeFileAtomic(dir_ / "temp/OXIMPORT.DB", "band\r\nFREMD\r\n"));
    call(712);
    // A block takes five lines: its name as sent, OZ, group, description and an empty line. The
    // lower-case "band" finds the cell BAND, while FREMD is unknown and keeps its name followed by
    // four empty lines.
    EXPECT_EQ(fs::readFile(dir_ / "temp/OXIMPORT.CAD").value_or("<missing>"),
              "band\r\n00201010002\r\nDeckenleuchten\r\nLichtband\r\n\r\nFREMD\r\n\r\n\r\n\r\n\r\n");

    // H1 is a known symbol whose property 21, "3/1", must turn up as the Circuit_ID value; H2 has
    // an OZ the library lacks.
    ASSERT_TRUE(cadsim::CadSim::writeObjects(
        "OXIDB.IPC", {{{OXI::KPROPOBJECTTYPE, std::string(OXI::KOBJECTTYPESYM)},
                       {2, "H1"},
                       {3, "00201010002"},
                       {4, "001001"},
                       {21, "3/1"}},
                      {{OXI::KPROPOBJECTTYPE, std::string(OXI::KOBJECTTYPESYM)}, {2, "H2"}, {3, "00299990001"}}}));
    call(825);
    auto a = sim_->readAnswer();
    EXPECT_EQ(a.status, "JOB");
    List first = {cell("BAND"),
                  "3",
                  "",
                  "",
                  "0.5",
                  "2",
                  "00201010002",
                  "0",
                  "001001",
                  "AB",
                  "TYP",
                  "0007E-LICHT-TXT",
                  "Deckenleuchten",
                  "Lichtband",
                  "NONE;NONE;A.IES",
                  "",
                  "0",
                  "3DSYMBOL",
                  "NONE",
                  "",
                  "",
                  "",
                  "Aufbauleuchte",
                  "Electrical",
                  "UDAs",
                  "Lighting/Luminaire/@LUM_PRODUCT",
                  "Lux 1",
                  "Lighting/Extra/@IES",
                  "A.IES",
                  "Lighting/Luminaire/@Circuit_ID",
                  "3/1",
                  "/@LUM_PRODUCT",
                  "Lux 1"};
    // An unknown symbol still fills its 33 places: 22 empty ones, then 11 in which the attribute
    // names stay and their values are blank. A reader that steps by 33 thus stays in line with the
    // objects.
    List second(22, "");
    second.insert(second.end(), {"", "Electrical", "UDAs", "Lighting/Luminaire/@LUM_PRODUCT", "", "Lighting/Extra/@IES",
                                 "", "Lighting/Luminaire/@Circuit_ID", "", "/@LUM_PRODUCT", ""});
    first.insert(first.end(), second.begin(), second.end());
    EXPECT_EQ(a.parameters, first);
}

TEST_F(CadServices, TagTextsComeFromTheLibrary) {
    objects::OXIOBJECT o;
    o.SETUPOBJECT(OXI::KOBJECTTYPESYM);
    o.SETPROPVALUE(OXI::KPROPSYMOZ, "00201010001");
    o.SETPROPVALUE(OXI::KPROPTYPE, "001001");
    o.SETPROPVALUE(5004, "stale tag of a code the group no longer lists");
    ASSERT_TRUE(o.UPDATEATTRIBUTES(nullptr, nullptr, {}));
    EXPECT_EQ(o.GETPROPVALUE(5001), "AB");
    EXPECT_EQ(o.GETPROPVALUE(5002), "TYP");
    EXPECT_EQ(o.GETPROPVALUE(5003), "0007E-LICHT-TXT");
    EXPECT_EQ(o.GETPROPVALUE(5004), "");
    // The elevation tag the library added when it was missing.
    EXPECT_EQ(o.GETPROPVALUE(5173), "VLT_ELEVATION");
    EXPECT_EQ(o.GETPROPVALUE(5174), "0");
    EXPECT_EQ(o.GETPROPVALUE(OXI::KPROPTAGSTYLE), "2");

    // A group without the type tag drops the type slots.
    o.SETPROPVALUE(OXI::KPROPSYMOZ, "00201020001");
    // The object still holds the slots of the first group, so this run shows that UPDATEATTRIBUTES
    // clears old tags and sets the tag style back from "2" to "0" instead of only adding.
    ASSERT_TRUE(o.UPDATEATTRIBUTES(nullptr, nullptr, {}));
    EXPECT_EQ(o.GETPROPVALUE(5001), "");
    EXPECT_EQ(o.GETPROPVALUE(5173), "");
    EXPECT_EQ(o.GETPROPVALUE(OXI::KPROPTAGSTYLE), "0");
}

TEST_F(CadServices, LayerServicesAndSystemLayers) {
    EXPECT_TRUE(profile::writeString((dir_ / "proj/MVLT.INI").string(), "SymLib", "Current", "002"));
    // Service 510 translates the layer name, E_LICHT to E-LICHT-SYM with colour 2; a name without
    // an entry comes back unchanged with colour "0" after one message box. Service 740 answers the
    // same E_LICHT with CANCEL and no box.
    struct Case {
        int service;
        const char* name;
        const char* status;
        List params;
        int boxes;
    } cases[] = {
        {510, "E_LICHT", "TERMINATE", {"E-LICHT-SYM", "2"}, 0},
        {740, "E_LICHT", "CANCEL", {}, 0},
        {510, "E_NIRGENDS", "TERMINATE", {"E_NIRGENDS", "0"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset also empties the record of shown boxes, so the count below belongs to this
        // case alone; the test mode is then switched on again.
        gt::reset();
        gt::setActive(true);
        if (c.boxes) gt::queueAnswer(gui::IDOK);
        sim_->writeRequest("CALL_INITIAL", {c.name});
        call(c.service);
        auto a = sim_->readAnswer();
        EXPECT_EQ(a.status, c.status);
        EXPECT_EQ(a.parameters, c.params);
        EXPECT_EQ(static_cast<int>(gt::shownBoxes().size()), c.boxes);
    }

    OXSL* lib = documentLibrary();
    ASSERT_TRUE(lib);
    auto layer = lib->GETSYSTEMLAYER(nullptr, "E_LICHT");
    ASSERT_TRUE(layer);
    EXPECT_EQ(lib->_XCINSLAYER, "E-LICHT-SYM");
    EXPECT_EQ(lib->_XCINSCOLOR, "2");
    gt::reset();
    gt::setActive(true);
    gt::queueAnswer(gui::IDOK);
    EXPECT_FALSE(lib->GETSYSTEMLAYER(nullptr, "E__VORANSICHT"));
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "tamoCAD-Layer nicht konfiguriert: E__VORANSICHT");
    // A failed lookup must not touch the insertion layer: the value of the E_LICHT call before it
    // is still there.
    EXPECT_EQ(lib->_XCINSLAYER, "E-LICHT-SYM");

    // Several replacements: the user picks one; a cancelled choice gives no
    // layer and keeps the last insertion layer.
    gt::onDialog("OXSLPICKLAYERDIALOG", [](gui::Dialog& d) {
        d.get<gui::ListBox>("LBLAYER").setCurrentItemNo(2);
        d.press("PBOK");
    });
    ASSERT_TRUE(lib->GETSYSTEMLAYER(nullptr, "E_STECKDOSEN"));
    EXPECT_EQ(lib->_XCINSLAYER, "E-LICHT-2");
    // The colour is handed on as text; "abc" is neither turned into a number nor refused.
    EXPECT_EQ(lib->_XCINSCOLOR, "abc");
    gt::onDialog("OXSLPICKLAYERDIALOG", [](gui::Dialog& d) { d.press("PBCANCEL"); });
    EXPECT_FALSE(lib->GETSYSTEMLAYER(nullptr, "E_STECKDOSEN"));
    EXPECT_EQ(lib->_XCINSLAYER, "E-LICHT-2");
}

TEST_F(CadServices, ObjectFilterKeepsTheSymbolsOfGroupsWithTheApplication) {
    // H1 lies in a group with application 001, H2 in a group without it, and H3 has an OZ the
    // library does not know; only H1 may pass.
    ASSERT_TRUE(cadsim::CadSim::writeObjects(
        "OXIDB.IPC", {{{OXI::KPROPOBJECTTYPE, std::string(OXI::KOBJECTTYPESYM)}, {2, "H1"}, {3, "00201010001"}},
                      {{OXI::KPROPOBJECTTYPE, std::string(OXI::KOBJECTTYPESYM)}, {2, "H2"}, {3, "00201020001"}},
                      {{OXI::KPROPOBJECTTYPE, std::string(OXI::KOBJECTTYPESYM)}, {2, "H3"}, {3, "00299990001"}}}));
    sim_->writeRequest("CALL_INITIAL", {"001"});
    call(707);
    EXPECT_EQ(sim_->readAnswer().status, "JOB");
    auto kept = cadsim::CadSim::readObjects("OXICAD.IPC");
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->size(), 1u);
    bool h1 = false;
    for (const auto& [id, value] : kept->front())
        if (id == 2) h1 = value == "H1";
    EXPECT_TRUE(h1);
}

}  // namespace
}  // namespace tamo::symbols::testing
