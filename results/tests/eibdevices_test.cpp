// The building-bus product data: refused while its table cannot be loaded.
#include <gtest/gtest.h>

#include <any>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "classification/oyobs.h"
#include "common/strings.h"
#include "data/tablechecks.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/testdriver.h"
#include "results/resultlinks.h"
#include "testsupport/testsupport.h"

namespace tamo::results {
namespace {

namespace stdfs = std::filesystem;

// Gives each test its own program folder: a temp directory with the start settings, a data
// directory with METADATA below it, and an OYSETUP installed as the application object. SetUp
// changes state that outlives the fixture (TEMP, the settings directory, the application object,
// the test GUI), so whatever is added there needs its counterpart in TearDown.
class EibSpecs : public ::testing::Test {
protected:
    void SetUp() override {
        gui::ensureApplication();
        gui::test::reset();
        gui::test::setActive(true);
        folder_ = std::make_unique<testsupport::TempFolder>("eibspecs");
        const stdfs::path temp = folder_->path() / "temp";
        stdfs::create_directories(temp);
        ::setenv("TEMP", temp.c_str(), 1);
        master_ = folder_->path() / "data" / "METADATA";
        stdfs::create_directories(master_);
        // DATA names the parent of master_, so METADATA lies below the data directory that the
        // settings give.
        testsupport::writeAll(temp / "MVLT_STARTUP.INI",
                              "[DE_DIRECTORY_LOCAL]\r\nDATA=" + (folder_->path() / "data").string() + "\r\n");
        // Has to be read before OYSETUP is constructed, because the constructor moves the settings
        // directory. Read later, TearDown would put back the moved value.
        oldIni_ = app::iniDirectory();
        setup_ = std::make_unique<app::OYSETUP>("MVLT.INI", "LOCAL");
        // The setup object points the settings at the program's folder, which
        // every test process shares: this run keeps its own.
        app::setIniDirectory(folder_->path().string());
        // Proves that the redirect took effect before SETUP runs. A fatal failure here skips the
        // test body but still runs TearDown.
        ASSERT_EQ(setup_->CINIFILE(), (folder_->path() / "MVLT.INI").string());
        setup_->CLICENSE("DE");
        setup_->SETUP();
        app::setAppObject(setup_.get());
        // The third system has four levels, as many as the tree uses for maker, product,
        // description and application. Its mask gives the first level four places: "0083" fits,
        // "12345" does not.
        const std::string systems =
            "[OSYSTEMDEF]\r\nHowMany=3\r\n"
            "[OSYSTEM1]\r\nOZ=001\r\nLevels=1\r\nOZMask=11\r\nDescr=A\r\n"
            "[OSYSTEM2]\r\nOZ=002\r\nLevels=1\r\nOZMask=11\r\nDescr=B\r\n"
            "[OSYSTEM3]\r\nOZ=003\r\nLevels=4\r\nOZMask=1111222333444\r\nDescr=EIB\r\n";
        // The same definitions go under the plain name and the name with the release suffix, so
        // either name leads to the same systems.
        for (const std::string& name :
             {std::string("OXI.INI"), "OXI.INI" + app::OYINIFILE::releaseSuffix(app::OYDEFAULTS::GETVERSIONSTRING())})
            testsupport::writeAll(master_ / name, systems);
    }
    void TearDown() override {
        // The application object is a bare pointer into setup_, so it is cleared before setup_ is
        // destroyed.
        app::setAppObject(nullptr);
        setup_.reset();
        app::setIniDirectory(oldIni_);
        gui::test::reset();
        ::unsetenv("TEMP");
    }

    std::unique_ptr<testsupport::TempFolder> folder_;
    stdfs::path master_;
    std::string oldIni_;
    std::unique_ptr<app::OYSETUP> setup_;
};

// The fixture puts only the OXI files into METADATA, so there is no OXETS2.DBF to load. The
// failure must show in the status alone, without a message box.
TEST_F(EibSpecs, WithoutTheTableTheStatusIsMinusOneAndNothingAsks) {
    OXEIBSPECS specs;
    EXPECT_EQ(specs._XSIRC, -1);
    EXPECT_TRUE(gui::test::shownBoxes().empty());
}

TEST_F(EibSpecs, TheTableOpensAsTheProductTree) {
    // The product table has to exist before OXEIBSPECS is constructed, since the constructor does
    // the loading. The new table gives status 0 and a tree with no entries.
    ASSERT_TRUE(data::CHECKKXOBS((master_ / "OXETS2.DBF").string()));
    OXEIBSPECS specs;
    EXPECT_EQ(specs._XSIRC, 0);
    ASSERT_NE(specs._XOEIBOBS, nullptr);
    EXPECT_EQ(specs._XOEIBOBS->IHOWMANY(), 0);
}

// ---- the flat product table and the manufacturer names

class EibFlatTable : public EibSpecs {
protected:
    std::string flat() const { return (folder_->path() / "EIBFLAT.DBF").string(); }
    // The flat table open on a new blank row.
    void openWithRow(app::OXDBSERVER& t) {
        // ASSERT macros return from the function they stand in, which is why this helper returns
        // void.
        ASSERT_TRUE(OXEIBSPECS::CHECKDB(flat()));
        ASSERT_TRUE(t.open(flat()));
        ASSERT_TRUE(t.appendBlank());
    }
    // The arguments run maker number, maker name, product, application, description. The seek
    // string uses another order, so take care when comparing the two.
    static OXEIBSPEC busDevice(const std::string& man, const std::string& name, const std::string& prod,
                               const std::string& app, const std::string& descr) {
        OXEIBSPEC s;
        s._XCMAN = man;
        s._XCMANNAME = name;
        s._XCPROD = prod;
        s._XCAPP = app;
        s._XCDESCR = descr;
        return s;
    }
};

TEST_F(EibFlatTable, CheckDbCreatesTheOemTableOnce) {
    // The new table is CP850 although ANSI mode is on. Checking the mode after CHECKDB shows that
    // creating the table does not leave it switched.
    dbf::setAnsi(true);
    ASSERT_TRUE(OXEIBSPECS::CHECKDB(flat()));
    EXPECT_TRUE(dbf::ansi());
    {
        app::OXDBSERVER t;
        ASSERT_TRUE(t.open(flat()));
        EXPECT_EQ(t.codePage(), dbf::CodePage::CP850);
        std::string fields;
        // Joins name, type and length so that one comparison covers the order as well. The lengths
        // add up to 3 + 30 + 40 + 30 + 30 = 133, the size of the seek string.
        for (const auto& f : t.structure()) fields += f.name + " " + f.type + std::to_string(f.length) + ";";
        EXPECT_EQ(fields, "MAN C3;MANNAME C30;PROD C40;APP C30;DESCR C30;");
        ASSERT_TRUE(t.appendBlank());
        ASSERT_TRUE(t.PUTFITTING({{"MAN", Value(std::string("83"))}}));
        ASSERT_TRUE(t.commit());
    }
    // An existing table stays as it is.
    ASSERT_TRUE(OXEIBSPECS::CHECKDB(flat()));
    app::OXDBSERVER t;
    ASSERT_TRUE(t.open(flat()));
    // The row with "83" is still there; a table created anew would have none.
    EXPECT_EQ(t.lastRec(), 1u);
}

TEST_F(EibFlatTable, CheckDbReportsATableThatCannotBeCreated) {
    // The folder "missing" is never made, so the file cannot be created in it.
    EXPECT_FALSE(OXEIBSPECS::CHECKDB((folder_->path() / "missing" / "EIBFLAT.DBF").string()));
}

TEST_F(EibFlatTable, RecordRoundTripKeepsAStoredNameWhenNoneIsGiven) {
    app::OXDBSERVER t;
    openWithRow(t);
    ASSERT_TRUE(busDevice("83", "Gira", "Schalter", "Schalten", "Taster").SAVE2DB(t));
    // SAVE2DB writes to the current row and appends nothing, so this goes over the Gira record.
    // The empty maker name leaves "Gira" standing while the other four fields change.
    ASSERT_TRUE(busDevice("84", "", "Aktor", "Dimmen", "Dimmer").SAVE2DB(t));
    OXEIBSPEC back;
    back.INITFROMDB(t);
    EXPECT_EQ(back._XCMAN, "84");
    EXPECT_EQ(back._XCMANNAME, "Gira");
    EXPECT_EQ(back._XCPROD, "Aktor");
    EXPECT_EQ(back._XCAPP, "Dimmen");
    EXPECT_EQ(back._XCDESCR, "Dimmer");
    // A product longer than its 40 characters is refused, not cut.
    EXPECT_FALSE(busDevice("85", "", std::string(41, 'p'), "", "").SAVE2DB(t));
    back.INITFROMDB(t);
    EXPECT_EQ(back._XCPROD, "Aktor");
}

TEST_F(EibFlatTable, SeekStringIsTheFivePaddedFields) {
    const std::string key = busDevice("83", "Gira", "Schalter", "Schalten", "Taster").CDBSEEKSTRING();
    ASSERT_EQ(key.size(), 133u);
    // The order is maker name, number, description, product, application, each padded to its field
    // length: "Gira" gets 30 - 4 = 26 blanks and "Schalter" 40 - 8 = 32.
    EXPECT_EQ(key, std::string("Gira") + std::string(26, ' ') + "83 " + "Taster" + std::string(24, ' ') + "Schalter" +
                       std::string(32, ' ') + "Schalten" + std::string(22, ' '));
    EXPECT_EQ(OXEIBSPEC().CDBSEEKSTRING(), std::string(133, ' '));
}

TEST_F(EibFlatTable, RefTableGivesTheFirstDataRowOfTheKey) {
    const std::string ref = (folder_->path() / "EIBREF.DBF").string();
    dbf::Structure layout = OXEIBSPECS::flatLayout();
    // The three reference columns go in front of the flat fields, so PROD and the others no longer
    // stand at their flat positions.
    layout.insert(layout.begin(), {{"CADSYM", 'C', 8, 0}, {"REFERENZ", 'N', 6, 0}, {"ID", 'C', 5, 0}});
    {
        dbf::Table t;
        ASSERT_TRUE(t.create(ref, layout));
        struct Row {
            const char* sym;
            int ref;
            const char* id;
            const char* prod;
        };
        // The rows around SYM1 with 5 differ in one point each: another number, a HEAD row ahead
        // of the data, a second data row, another symbol with the same number. Only "erster" is
        // right.
        for (const Row& r : std::vector<Row>{{"SYM1", 4, "OXDAT", "vorher"},
                                             {"SYM1", 5, "HEAD", "kopf"},
                                             {"SYM1", 5, "OXDAT", "erster"},
                                             {"SYM1", 5, "OXDAT", "zweiter"},
                                             {"SYM2", 7, "HEAD", "nur kopf"},
                                             {"SYM3", 5, "OXDAT", "danach"}}) {
            ASSERT_TRUE(t.appendBlank());
            ASSERT_TRUE(t.putString("CADSYM", r.sym));
            ASSERT_TRUE(t.putNumber("REFERENZ", r.ref));
            ASSERT_TRUE(t.putString("ID", r.id));
            ASSERT_TRUE(t.putString("PROD", r.prod));
            ASSERT_TRUE(t.commit());
        }
        // STR pads the number on the left to six places, so 5 becomes five blanks and "5" after
        // the eight characters of CADSYM.
        ASSERT_TRUE(t.createIndex((folder_->path() / "EIBREF.NTX").string(), "CADSYM+STR(REFERENZ,6)"));
    }
    app::OXDBSERVER t;
    ASSERT_TRUE(t.open(ref));
    ASSERT_TRUE(t.openIndex((folder_->path() / "EIBREF.NTX").string()));
    OXEIBSPEC s;
    EXPECT_TRUE(s.INITFROMREFDB(t, "SYM1", 5));
    EXPECT_EQ(s._XCPROD, "erster");
    // A key without a data row leaves the record as it was.
    EXPECT_TRUE(s.INITFROMREFDB(t, "SYM2", 7));
    EXPECT_EQ(s._XCPROD, "erster");
    EXPECT_FALSE(s.INITFROMREFDB(t, "SYM9", 5));
    EXPECT_FALSE(s.INITFROMREFDB(t, "SYM1", 6));
    EXPECT_EQ(s._XCPROD, "erster");
}

TEST_F(EibFlatTable, ManufacturerNamesReplaceAppendAndGoBackToTheTable) {
    OXEIBMANNAMES names;
    names.ADDMANNAME({"83", "Gira"});
    names.ADDMANNAME({"2", "ABB"});
    // A known number gets the new name in its old place, so the list stays at two entries with
    // "83" first.
    names.ADDMANNAME({"83", "Gira GmbH"});
    ASSERT_EQ(names._XANAMES.size(), 2u);
    EXPECT_EQ(names._XANAMES[0]._XCMANNAME, "Gira GmbH");
    EXPECT_EQ(names._XANAMES[1]._XCMAN, "2");

    app::OXDBSERVER t;
    openWithRow(t);
    ASSERT_TRUE(busDevice("83", "Alt", "P1", "", "").SAVE2DB(t));
    // Adds a second row for maker 83 and one for maker 5, both without a name.
    for (const auto& [man, prod] : std::vector<std::pair<std::string, std::string>>{{"83", "P2"}, {"5", "P3"}}) {
        ASSERT_TRUE(t.appendBlank());
        ASSERT_TRUE(busDevice(man, "", prod, "", "").SAVE2DB(t));
    }
    ASSERT_TRUE(t.commit());
    OXEIBMANNAMES read;
    read.INITFROMDB(t);
    // Three rows give one entry, because the two rows without a maker name add nothing.
    ASSERT_EQ(read._XANAMES.size(), 1u);
    EXPECT_EQ(read._XANAMES[0]._XCMANNAME, "Alt");
    ASSERT_TRUE(names.MANNAMES2DB(t));
    std::vector<std::string> stored;
    for (bool at = t.goTop(); at && !t.eof(); at = t.skip())
        stored.push_back(common::rtrimSpaces(t.FIELDGET("MAN").textOr()) + "=" +
                         common::rtrimSpaces(t.FIELDGET("MANNAME").textOr()));
    // Both rows of 83 take the name from the list. Maker 5 is not in the list and stays blank, and
    // ABB, which has no row, does not create one.
    EXPECT_EQ(stored, (std::vector<std::string>{"83=Gira GmbH", "83=Gira GmbH", "5="}));
}

TEST_F(EibFlatTable, ListRowCarriesTheRecord) {
    auto s = std::make_shared<OXEIBSPEC>(busDevice("83", "Gira", "Schalter", "Schalten", "Taster"));
    // The row's value holds the shared pointer passed in, so the last check compares identity, not
    // contents. The any_cast needs exactly this pointer type and throws on another.
    const gui::ListViewItem row = s->BUILDLVITEM(s);
    EXPECT_EQ(row.text("EIB_MAN"), "83");
    EXPECT_EQ(row.text("EIB_MANNAME"), "Gira");
    EXPECT_EQ(row.text("EIB_PROD"), "Schalter");
    EXPECT_EQ(row.text("EIB_APP"), "Schalten");
    EXPECT_EQ(row.text("EIB_DESCR"), "Taster");
    EXPECT_EQ(std::any_cast<std::shared_ptr<OXEIBSPEC>>(row.value), s);
}

TEST_F(EibSpecs, DevicesEnterTheTreeOncePerLevel) {
    ASSERT_TRUE(data::CHECKKXOBS((master_ / "OXETS2.DBF").string()));
    OXEIBSPECS specs;
    ASSERT_EQ(specs._XSIRC, 0);
    OXEIBSPEC s;
    s._XCMAN = "83";
    s._XCPROD = "Schalter";
    s._XCDESCR = "Taster";
    s._XCAPP = "Schalten";
    EXPECT_TRUE(specs.ADDEIBSPEC(s));
    // "83" and "0083" are the same maker once filled with zeros to four places, so this call
    // succeeds but adds no entry.
    s._XCMAN = "0083";
    EXPECT_TRUE(specs.ADDEIBSPEC(s));
    s._XCDESCR = "Taster 2f";
    EXPECT_TRUE(specs.ADDEIBSPEC(s));
    // Maker, product, two descriptions, an application under each.
    EXPECT_EQ(specs._XOEIBOBS->IHOWMANY(), 1 + 1 + 2 + 2);
    EXPECT_NE(specs._XOEIBOBS->SEEKOB("0083"), nullptr);
    s._XCMAN = "12345";
    // Five characters do not fit the four places of the first level, so the device is refused.
    EXPECT_FALSE(specs.ADDEIBSPEC(s));
}

}  // namespace
}  // namespace tamo::results
