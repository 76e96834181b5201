// The package object's work folder and its reading of the master-data options.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/values/appvalues.h"
#include "common/date.h"
#include "common/numtext.h"
#include "exchange/tpx.h"
#include "platform/dbf/dbf.h"
#include "testsupport/testsupport.h"

namespace tpx_test {

using namespace tamo;
namespace tfs = std::filesystem;

// The package object puts its work folder under TEMP, so each test points TEMP at a folder of its
// own and gives the old value back afterwards.
class TpxObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        tmp_ = std::make_unique<testsupport::TempFolder>("tpx");
        dir_ = tmp_->path();
        // The flag keeps a TEMP that was set but empty apart from one that was not set at all.
        // TearDown() restores the first and removes the variable for the second.
        if (const char* t = std::getenv("TEMP")) oldTemp_ = t, hadTemp_ = true;
        ::setenv("TEMP", dir_.c_str(), 1);
        oldProject_ = app::currentProjectDirectory();
    }
    void TearDown() override {
        if (hadTemp_) {
            ::setenv("TEMP", oldTemp_.c_str(), 1);
        } else {
            ::unsetenv("TEMP");
        }
        app::setCurrentProjectDirectory(oldProject_);
    }
    std::string writeOptions(const std::string& text) const {
        std::string ini = (dir_ / "TPX.INI").string();
        // Binary mode keeps the line ends as given. The unnamed stream closes at the end of the
        // statement, so the file is complete when the path is returned.
        std::ofstream(ini, std::ios::binary) << text;
        return ini;
    }

    std::unique_ptr<testsupport::TempFolder> tmp_;
    tfs::path dir_;
    std::string oldTemp_, oldProject_;
    bool hadTemp_ = false;
};

TEST_F(TpxObjectTest, WorkFolderLiesInTheExchangeFolder) {
    app::setCurrentProjectDirectory((dir_ / "PROJ").string());
    // Without an argument the object takes the current project folder, which therefore has to be
    // set first. The work folder follows TEMP and not the project.
    exchange::TPX current;
    EXPECT_EQ(current.projectFolder(), (dir_ / "PROJ").string());
    EXPECT_EQ(current.CIMPDIR(), dir_.string() + "/TPX");
    exchange::TPX other("/somewhere/P2");
    EXPECT_EQ(other.projectFolder(), "/somewhere/P2");
    EXPECT_EQ(other._XIERRORS, 0);
    EXPECT_EQ(other._XCERRMSG, "");
    EXPECT_EQ(exchange::TPX::KSTATUSCOLLISIONFATAL(), 4);
}

TEST_F(TpxObjectTest, DescriptionShowsDateAuthorAndComment) {
    exchange::TPX tpx("/p");
    tpx.DCREATIONDATE(Date::fromYmd(2026, 3, 4));
    tpx.setAuthor("WS-07");
    tpx.setComment("Zweiter Stand");
    // dtoc() is used on the expected side as well, so the test does not depend on the date format
    // in force.
    EXPECT_EQ(tpx.CINFO(), "Exportiert am  : " + dtoc(Date::fromYmd(2026, 3, 4)) +
                               " von: WS-07\r\nKommentar      :\r\n----------------\r\nZweiter Stand");
    // Nothing read yet: blank date, no author, no comment.
    EXPECT_EQ(exchange::TPX("/p").CINFO(),
              "Exportiert am  : " + dtoc(Date()) + " von: \r\nKommentar      :\r\n----------------\r\n");
}

struct TpxOptionCase {
    const char* name;
    const char* ini;  // nullptr: no option file at all
    bool v, eib, cable, ilib;
};

// An option is on when its key is missing, its value is empty or its value is 1; 0, 2 and yes turn
// it off. In YesIsOff, V=yes and ILIB=2 are off, while EIB and CABLE have no key and stay on.
const TpxOptionCase kTpxOptionCases[] = {
    {"NoFile", nullptr, true, true, true, true},
    {"AllOn", "[SUBSYSTEMS]\r\nV=1\r\nEIB=1\r\nCABLE=1\r\nILIB=1\r\n", true, true, true, true},
    {"AllOff", "[SUBSYSTEMS]\r\nV=0\r\nEIB=0\r\nCABLE=0\r\nILIB=0\r\n", false, false, false, false},
    {"EmptyValueIsOn", "[SUBSYSTEMS]\r\nV=\r\nEIB=0\r\n", true, false, true, true},
    {"MissingKeyIsOn", "[SUBSYSTEMS]\r\nEIB=0\r\nCABLE=0\r\nILIB=0\r\n", true, false, false, false},
    {"YesIsOff", "[SUBSYSTEMS]\r\nV=yes\r\nILIB=2\r\n", false, true, true, false},
    {"OtherSectionIgnored", "[General]\r\nV=0\r\n", true, true, true, true},
};

// Takes only the parameter interface, because TpxObjectTest already is a test class and
// TestWithParam would bring in a second Test base.
class TpxOptionsTest : public TpxObjectTest, public ::testing::WithParamInterface<TpxOptionCase> {};

TEST_P(TpxOptionsTest, OptionRule) {
    const TpxOptionCase& c = GetParam();
    // Without option text the path is passed on but nothing is written there, and GETOPTIONS()
    // must still return true.
    const std::string ini = c.ini ? writeOptions(c.ini) : (dir_ / "TPX.INI").string();
    exchange::TPX tpx("/p");
    EXPECT_TRUE(tpx.GETOPTIONS(ini));
    EXPECT_EQ(tpx._XLV, c.v);
    EXPECT_EQ(tpx._XLEIB, c.eib);
    EXPECT_EQ(tpx._XLCABLE, c.cable);
    EXPECT_EQ(tpx._XLILIB, c.ilib);
}

INSTANTIATE_TEST_SUITE_P(Cases, TpxOptionsTest, ::testing::ValuesIn(kTpxOptionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The key of a master-data record, as the import compares them.
struct TpxRecordKeyCase {
    const char* name;
    const char* table;
    dbf::Structure fields;
    std::vector<std::pair<const char*, const char*>> values;  // numeric fields as text
    const char* key;
};

// Character fields enter the key at full field width: "1P" in 4 places and "LS" in 8 give 12
// characters. The attribute code is set to the right in 4 places although its field has 6, so 17
// becomes two blanks and 17. The lower-case table name shows that case does not matter, and the
// last row that an OZ field alone makes no key.
const TpxRecordKeyCase kTpxRecordKeyCases[] = {
    {"AttributeCodeRightAligned",
     "OXATTS.DBF",
     {{"ATTCODE", 'N', 6, 0}, {"ATTDESCR", 'C', 20, 0}},
     {{"ATTCODE", "17"}, {"ATTDESCR", "Farbe"}},
     "  17"},
    {"SymbolDataLibraryAndName",
     "oxvdata.dbf",
     {{"LIB", 'C', 4, 0}, {"FNAME", 'C', 8, 0}},
     {{"LIB", "1P"}, {"FNAME", "LS"}},
     "1P  LS      "},
    {"SymbolByOz", "OXSL.DBF", {{"OZ", 'C', 9, 0}, {"DESCR", 'C', 10, 0}}, {{"OZ", "002001"}}, "002001   "},
    {"BusDeviceByOz", "OXETS2.DBF", {{"OZ", 'C', 6, 0}}, {{"OZ", "12"}}, "12    "},
    {"CableTypeAndDimension",
     "CABLE.DBF",
     {{"KABEL_ART", 'C', 8, 0}, {"KABEL_DIM", 'C', 8, 0}},
     {{"KABEL_ART", "NYM-J"}, {"KABEL_DIM", "3x1,5"}},
     "NYM-J   3x1,5   "},
    {"OtherTableHasNoKey", "KXSET.DBF", {{"OZ", 'C', 6, 0}}, {{"OZ", "12"}}, ""},
};

class TpxRecordKeyTest : public TpxObjectTest, public ::testing::WithParamInterface<TpxRecordKeyCase> {};

TEST_P(TpxRecordKeyTest, KeyOfTheRecord) {
    const TpxRecordKeyCase& c = GetParam();
    dbf::Table t;
    ASSERT_TRUE(t.create((dir_ / c.table).string(), c.fields));
    ASSERT_TRUE(t.appendBlank());
    // Fields without a value in the case, such as DESCR in SymbolByOz, stay blank from
    // appendBlank().
    for (const auto& [field, value] : c.values) {
        // The values come as text for every field, so numeric fields need converting before they
        // are stored.
        if (t.field(t.fieldPos(field)).type == 'N') {
            ASSERT_TRUE(t.putNumber(field, tamo::num::leadingNumber(value)));
        } else {
            ASSERT_TRUE(t.putString(field, value));
        }
    }
    ASSERT_TRUE(t.commit());
    // The key is taken from the record the table stands on, here the one just written.
    EXPECT_EQ(exchange::tpxRecordKey(c.table, t), c.key);
}

INSTANTIATE_TEST_SUITE_P(Tables, TpxRecordKeyTest, ::testing::ValuesIn(kTpxRecordKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace tpx_test
