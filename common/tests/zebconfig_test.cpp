/*
 * Tests typed configuration values over three kinds of storage: a plain map, INI files and an
 * emulated registry. The map isolates the conversion between values and texts, which the base
 * class does on top of the two virtual string methods. The INI and registry tests share a fixture
 * that gives each test its own temporary folder and points the registry store at a file in it.
 * Values are often written through one call and read back through another, or looked at in the raw
 * store, so both directions are checked separately.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "common/zebconfigfile.h"
#include "common/zebinifile.h"
#include "common/zebregistry.h"
#include "testsupport/testsupport.h"

namespace fsys = std::filesystem;
using tamo::Date;
using tamo::Value;
using namespace tamo::common;
namespace reg = tamo::registry;

namespace {

// The base class over a plain map, so its typed values are seen on their own.
class MapStore : public ZEBCONFIGFILE {
public:
    // The default is returned for an absent entry alone; a stored empty text comes back as it is.
    // Looking up with find keeps a read from creating the entry.
    std::string GETSTRING(const std::string& s, const std::string& e, const std::string& def) override {
        auto it = values.find(s + "|" + e);
        return it == values.end() ? def : it->second;
    }
    // Returning the store itself is what allows chained writes.
    ZEBCONFIGFILE& WRITESTRING(const std::string& s, const std::string& e, const std::string& t) override {
        values[s + "|" + e] = t;
        return *this;
    }
    std::map<std::string, std::string> values;
};

class ZebConfigStore : public ::testing::Test {
protected:
    // The store path is changed before a test body touches the registry and reset afterwards, so
    // entries cannot carry over from one test to the next.
    void SetUp() override { reg::setStorePath(dir_ / "registry.txt"); }
    void TearDown() override { reg::setStorePath({}); }
    std::string read(const fsys::path& p) { return tamo::testsupport::readAll(p); }
    tamo::testsupport::TempFolder folder_{"zebcfg"};
    // Initialised from folder_, so it has to be declared after it: members are constructed in the
    // order of their declaration.
    const fsys::path dir_ = folder_.path();
};

}  // namespace

TEST(ZebConfigFile, TypedValuesRoundTrip) {
    MapStore m;
    const Date xmas = Date::fromYmd(2001, 12, 24);
    // A date is stored as year, month and day without separators, so 24 December 2001 becomes
    // "20011224". Logical values become ".T." and ".F.".
    m.WRITEVALUE("S", "D", Value(xmas));
    m.WRITEVALUE("S", "T", Value(true));
    m.WRITEVALUE("S", "F", Value(false));
    m.WRITEVALUE("S", "N", Value(12.5));
    m.WRITEVALUE("S", "C", Value("text"));
    EXPECT_EQ(m.values["S|D"], "20011224");
    EXPECT_EQ(m.values["S|T"], ".T.");
    EXPECT_EQ(m.values["S|F"], ".F.");
    // With a nil default there is no type to infer, so the wanted type is passed explicitly.
    EXPECT_EQ(m.GETVALUE("S", "D", Value(), Value::Type::Date), Value(xmas));
    EXPECT_EQ(m.GETVALUE("S", "D", Value(Date())), Value(xmas));  // the default's type
    EXPECT_EQ(m.GETVALUE("S", "T", Value(false)), Value(true));
    EXPECT_EQ(m.GETVALUE("S", "F", Value(true)), Value(false));
    EXPECT_EQ(m.GETVALUE("S", "N", Value(0)), Value(12.5));
    EXPECT_EQ(m.GETVALUE("S", "C"), Value("text"));
}

TEST(ZebConfigFile, ConversionsOfStoredTexts) {
    struct Case {
        const char* stored;
        Value::Type type;
        Value want;
    };
    // Conversion never fails loudly. A logical is true for ".T." in either case, while "T", "1"
    // and "YES" give false. A number is read from the leading part, so "  42abc" gives 42 and
    // "abc" gives 0. 30 February gives an empty date, and a type with no text form gives nil.
    const Case cases[] = {
        {".t.", Value::Type::Logical, Value(true)},     {"T", Value::Type::Logical, Value(false)},
        {"1", Value::Type::Logical, Value(false)},      {"YES", Value::Type::Logical, Value(false)},
        {"  42abc", Value::Type::Number, Value(42)},    {"abc", Value::Type::Number, Value(0)},
        {"20010230", Value::Type::Date, Value(Date())}, {"x", Value::Type::Array, Value()},
    };
    for (const auto& c : cases) {
        MapStore m;
        m.values["S|E"] = c.stored;
        // The default is a text here, so the explicit type has to win over the type of the
        // default.
        EXPECT_EQ(m.GETVALUE("S", "E", Value(" "), c.type), c.want) << c.stored;
    }
    MapStore m;
    EXPECT_EQ(m.GETVALUE("S", "missing", Value(5)), Value(5));
    // Without a default a missing entry reads as one blank, not as nil.
    EXPECT_EQ(m.GETVALUE("S", "missing"), Value(" "));
    // Upper-casing applies to the default too and covers the umlaut.
    EXPECT_EQ(m.GETSTRINGUPPER("S", "missing", "äbc"), "ÄBC");
}

TEST_F(ZebConfigStore, IniTrimmingDefaultsAndIntegers) {
    const std::string path = (dir_ / "t.ini").string();
    { std::ofstream(path) << "[S]\r\nA=abc   \r\n"; }
    // The temporary stream above is closed at the end of its statement, so the text is on disk
    // before the first read.
    ZEBINIFILE ini(path);
    EXPECT_EQ(ini.GETSTRING("S", "A"), "abc");
    EXPECT_EQ(ini.GETSTRING("S", "missing"), "");
    // Trailing blanks are cut from the default just as from a stored text.
    EXPECT_EQ(ini.GETSTRING("S", "missing", "x  "), "x");
    EXPECT_EQ(ini.GETINT("S", "missing"), 0u);
    ini.WRITEINT("S", "N", 42);
    // New lines are written with CR LF, like those already in the file.
    EXPECT_NE(read(path).find("N=42\r\n"), std::string::npos);
    // Section and entry names are matched without regard to case.
    EXPECT_EQ(ini.GETINT("s", "n"), 42u);
    EXPECT_EQ(ini.FULLPATH(), path);
    EXPECT_EQ(ini.FILENAME(), "t.ini");
}

TEST_F(ZebConfigStore, IniSectionsInOrderAndDeletion) {
    const std::string path = (dir_ / "s.ini").string();
    ZEBINIFILE ini(path);
    ini.WRITESTRING("X", "A", "1").WRITESTRING("X", "B", "x").WRITESTRING("Y", "C", "3");
    ini.WRITEVALUE("Y", "D", Value(Date::fromYmd(2001, 12, 24)));
    EXPECT_EQ(ini.GETVALUE("Y", "D", Value(), Value::Type::Date), Value(Date::fromYmd(2001, 12, 24)));
    const std::vector<std::pair<std::string, std::string>> want = {{"A", "1"}, {"B", "x"}};
    EXPECT_EQ(ini.GETSECTION("X"), want);
    EXPECT_EQ(ini.GETSECTIONS(), (std::vector<std::string>{"X", "Y"}));
    ini.DELETEENTRY("X", "A");
    EXPECT_EQ(ini.GETENTRIES("X"), std::vector<std::string>{"B"});
    ZEBINIFILE other(path);  // a second object sees the writes at once
    other.DELETESECTION("X");
    EXPECT_EQ(ini.GETSECTIONS(), std::vector<std::string>{"Y"});
    // Reading a file that does not exist gives an empty list and no error.
    EXPECT_TRUE(ZEBINIFILE((dir_ / "none.ini").string()).GETSECTIONS().empty());
}

TEST_F(ZebConfigStore, WinIniAndBareNamesLieInTheWindowsDirectory) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // The text is copied before setenv runs, because the pointer from getenv may no longer be
    // valid once the variable changes.
    const std::string keep = old ? old : "";
    setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    ZEBWININIFILE win;
    EXPECT_EQ(win.FULLPATH(), (dir_ / "tamocad" / "windows" / "WIN.INI").string());
    EXPECT_EQ(win.FILENAME(), "WIN.INI");
    win.WRITESTRING("windows", "device", "lp");
    // A name without a folder is looked up in the same Windows directory, and "win.ini" finds the
    // file created as "WIN.INI".
    EXPECT_EQ(ZEBINIFILE("win.ini").GETSTRING("WINDOWS", "Device"), "lp");
    // A variable that was unset before is removed again; setting it to an empty text would be a
    // different state for later tests.
    if (old)
        setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

TEST(ZebIniFile, StringArrayInBlock) {
    // Strings are read up to the first empty one: "a", then "bc", then the second of two zeros
    // ends the list, so "z" is not reached. A block that begins with a zero therefore gives no
    // strings.
    const char block[] = {'a', 0, 'b', 'c', 0, 0, 'z', 0};
    EXPECT_EQ(ZEBGETSTRINGARRAYINPSZ(block), (std::vector<std::string>{"a", "bc"}));
    const char empty[] = {0, 'a', 0, 0};
    EXPECT_TRUE(ZEBGETSTRINGARRAYINPSZ(empty).empty());
    EXPECT_TRUE(ZEBGETSTRINGARRAYINPSZ(nullptr).empty());
}

TEST_F(ZebConfigStore, RegistryMissingKeyStoresItsDefault) {
    ZEBREGISTRY r("Software\\Tamo");
    EXPECT_EQ(r.USEKEY(), reg::HKEY_LOCAL_MACHINE);
    // An unknown root is ignored and the answer is the root still in use. Without an argument
    // USEKEY just reports it.
    EXPECT_EQ(r.USEKEY(0x12345), reg::HKEY_LOCAL_MACHINE);
    EXPECT_EQ(r.USEKEY(reg::HKEY_CURRENT_USER), reg::HKEY_CURRENT_USER);
    EXPECT_EQ(r.BUILDSUBKEY(), "Software\\Tamo");
    EXPECT_EQ(r.BUILDSUBKEY("S"), "Software\\Tamo\\S");

    // The key S does not exist yet, so the trimmed default is returned and also stored. LASTERROR
    // still reports 2, the Windows code for not found, although the caller got a usable text.
    EXPECT_EQ(r.GETSTRING("S", "E", "dflt  "), "dflt");
    EXPECT_EQ(r.LASTERROR(), 2);
    reg::RegValue v;
    ASSERT_EQ(reg::queryValue(reg::HKEY_CURRENT_USER, "Software\\Tamo\\S", "E", v), 0);
    EXPECT_EQ(v.type, reg::REG_SZ);
    EXPECT_EQ(r.GETSTRING("S", "E"), "dflt");
    EXPECT_EQ(r.LASTERROR(), 0);

    // a missing value in an existing key reads empty and stores nothing
    EXPECT_EQ(r.GETSTRING("S", "other", "zz"), "");
    EXPECT_EQ(r.LASTERROR(), 2);
    EXPECT_NE(reg::queryValue(reg::HKEY_CURRENT_USER, "Software\\Tamo\\S", "other", v), 0);

    EXPECT_EQ(r.GETINT("N", "I", 17), 17);
    EXPECT_EQ(r.LASTERROR(), 2);
    // No default is passed, so 17 can come only from the value the previous call stored.
    EXPECT_EQ(r.GETINT("N", "I"), 17);
    EXPECT_EQ(r.GETINT("S", "E"), 0);  // a REG_SZ value
}

TEST_F(ZebConfigStore, RegistryValueTypes) {
    ZEBREGISTRY r("K");
    r.USEKEY(reg::HKEY_USERS);
    reg::createKey(reg::HKEY_USERS, "K\\T", "");
    // Four 0xFF bytes are read as a signed 32-bit number, hence -1 and not 4294967295.
    reg::setValue(reg::HKEY_USERS, "K\\T", "dw", reg::REG_DWORD, std::string("\xFF\xFF\xFF\xFF", 4));
    // The length is given because the text holds zero bytes and would otherwise end at the first.
    // Read big-endian, 0 0 1 0 is 1 * 256 = 256.
    reg::setValue(reg::HKEY_USERS, "K\\T", "be", reg::REG_DWORD_BIG_ENDIAN, std::string("\0\0\1\0", 4));
    reg::setValue(reg::HKEY_USERS, "K\\T", "bin", reg::REG_BINARY, "abc");
    reg::setValue(reg::HKEY_USERS, "K\\T", "q", reg::REG_QWORD, std::string(8, '\1'));
    EXPECT_EQ(r.GETINT("T", "dw"), -1);
    EXPECT_EQ(r.GETSTRING("T", "dw"), "-1");
    EXPECT_EQ(r.GETINT("T", "be"), 256);
    EXPECT_EQ(r.GETSTRING("T", "be"), "256");
    // The last byte of binary data is dropped as if it were a closing zero, so "abc" reads as
    // "ab".
    EXPECT_EQ(r.GETSTRING("T", "bin"), "ab");
    EXPECT_EQ(r.GETSTRING("T", "q"), "");
    const auto sec = r.GETSECTION("T");
    ASSERT_EQ(sec.size(), 3u);  // the 64-bit value is left out
    EXPECT_EQ(sec[0].name, "dw");
    EXPECT_EQ(sec[0].value, Value(-1));
    EXPECT_EQ(sec[1].value, Value(256));
    EXPECT_EQ(sec[1].type, 5u);
    EXPECT_EQ(sec[2].value, Value("ab"));
    // The list of names still includes "q", which the section above leaves out: four names against
    // three values.
    EXPECT_EQ(r.GETENTRIES("T").size(), 4u);

    r.WRITESTRING("T", "long", std::string(3000, 'y'));
    reg::RegValue v;
    reg::queryValue(reg::HKEY_USERS, "K\\T", "long", v);
    EXPECT_EQ(v.data.size(), 2049u);  // 2048 characters and the zero
    r.WRITESTRING("T", "s", "abc  ");
    EXPECT_EQ(r.GETSTRING("T", "s"), "abc");
    r.DELETEENTRY("T", "s");
    EXPECT_EQ(r.LASTERROR(), 0);
    // Deleting an entry that is already gone reports code 2.
    r.DELETEENTRY("T", "s");
    EXPECT_EQ(r.LASTERROR(), 2);
}

TEST_F(ZebConfigStore, RegistryRecursiveDelete) {
    ZEBREGISTRY r("Base");
    // Writing creates the missing keys on the way, here Base, Top, A and Deep.
    r.WRITESTRING("Top\\A\\Deep", "v", "1");
    r.WRITESTRING("Top\\B", "v", "2");
    r.WRITESTRING("Other", "v", "3");
    EXPECT_EQ(r.GETSECTIONS(), (std::vector<std::string>{"Other", "Top"}));
    // Top still has the subkeys A and B, so deleting this one key is refused with code 5.
    // DELETESECTION below removes the subkeys as well.
    r.DELETEONESECTION("Top");
    EXPECT_EQ(r.LASTERROR(), 5);
    EXPECT_TRUE(r.DELETESECTION("Top"));
    EXPECT_EQ(reg::openKey(reg::HKEY_LOCAL_MACHINE, "Base\\Top"), 2);
    EXPECT_EQ(r.GETSECTIONS(), std::vector<std::string>{"Other"});
    EXPECT_TRUE(r.DELETESECTION(""));  // the base key itself
    EXPECT_EQ(reg::openKey(reg::HKEY_LOCAL_MACHINE, "Base"), 2);
}
