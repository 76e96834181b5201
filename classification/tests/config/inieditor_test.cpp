// The INI editor's key and section model: key names in the settings file,
// the key description read from the metadata file and the input check.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "classification/config/cfgmaninifile.h"
#include "classification/config/inieditor.h"
#include "classification/config/inieditordlg.h"
#include "classification/config/inikey.h"
#include "classification/config/inisection.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/resource.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "testsupport/testsupport.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

namespace inieditor_test {

namespace sfs = std::filesystem;
using tamo::classification::OXCFGMANINIFILE;
using tamo::classification::OXINIEDITOR;
using tamo::classification::OXINIKEY;
using tamo::classification::OXINISECTION;

// Fixture for tests that need a metadata file but no application setup: a temporary folder, plus a
// helper that turns a text into a metadata object.
class IniEditorModelTest : public ::testing::Test {
protected:
    // The optional lets the folder be created here and removed in TearDown, so tests do not see
    // one another's files.
    void SetUp() override {
        folder_.emplace("inieditor");
        dir_ = folder_->path();
    }
    void TearDown() override { folder_.reset(); }

    // Writes to the same path on each call, so a later call replaces the file an earlier object
    // was built on. The stream is a temporary and closes at the end of its statement, which means
    // the text is on disk before the object is constructed. Binary mode keeps the \r\n line ends
    // as given.
    std::shared_ptr<OXCFGMANINIFILE> metadata(const std::string& text) const {
        const std::string path = (dir_ / "TEST.INI.MTD").string();
        std::ofstream(path, std::ios::binary) << text;
        return std::make_shared<OXCFGMANINIFILE>(path, false, false);
    }

    std::optional<tamo::testsupport::TempFolder> folder_;
    sfs::path dir_;
};

// One combination of the settings that decide how a key is called in the settings file, with the
// resulting name.
struct IniKeyNameCase {
    int groupIndex;
    int pattern;
    bool nameAsPrefix;
    std::string expected;
};

// With prefix L3, index 2 and name NAME, the counter-key pattern gives L3 + 2 + NAME = L32NAME and
// the key-counter pattern gives L3 + NAME + 2 = L3NAME2. The name-as-prefix flag drops the index,
// giving L3NAME. An index of 0 or -1 means the key is in no group, and the prefix is then left out
// as well, whatever the pattern.
TEST(IniEditorKeyName, FollowsGroupIndexPatternAndNameAsPrefix) {
    const std::vector<IniKeyNameCase> cases = {
        {2, OXINIKEY::KKEYPATTERNPREFIXCOUNTERKEY, false, "L32NAME"},
        {2, OXINIKEY::KKEYPATTERNPREFIXKEYCOUNTER, false, "L3NAME2"},
        {2, OXINIKEY::KKEYPATTERNPREFIXKEYCOUNTER, true, "L3NAME"},
        {0, OXINIKEY::KKEYPATTERNPREFIXKEYCOUNTER, false, "NAME"},
        {-1, OXINIKEY::KKEYPATTERNPREFIXCOUNTERKEY, true, "NAME"},
    };
    for (const auto& c : cases) {
        // The name goes in with trailing blanks, and the expected names have none: a blank kept
        // here would end up inside L3NAME2.
        OXINIKEY key("NAME  ", "SECTION");
        // The setter keeps the prefix trimmed; the name trims it again.
        key.SETPREFIX(" L3 ");
        EXPECT_EQ(key.CPREFIX(), "L3");
        key.SETGROUPINDEX(c.groupIndex);
        key.SETKEYPATTERN(c.pattern);
        key.SETNAMEASPREFIX(c.nameAsPrefix);
        EXPECT_EQ(key.CNAME(), c.expected) << c.groupIndex << "/" << c.pattern << "/" << c.nameAsPrefix;
    }
    // A key set up through INIT instead of the two-argument constructor must start with the same
    // usable defaults: index before the name, and no name used as prefix.
    OXINIKEY fresh;
    fresh.INIT("K", "S");
    EXPECT_EQ(fresh._XIKEYPATTERN, OXINIKEY::KKEYPATTERNPREFIXCOUNTERKEY);
    EXPECT_FALSE(fresh._XLNAMEASPREFIX);
    EXPECT_EQ(fresh.CSECTION(), "S");
}

// The first metadata section spells its header and entries in mixed case while the lookup asks for
// S1_K1, so this also pins that section and entry names are matched without regard to case.
TEST_F(IniEditorModelTest, KeyDescriptionIsReadWithItsDefaults) {
    const auto md = metadata(
        "[sections]\r\nSECTIONS=1\r\n"
        "[s1_k1]\r\nName=WIDTH\r\nDescr=Breite\r\nType=N\r\nLen=6\r\nDec=2\r\nMin=-1.5\r\nMax=99\r\n"
        "AllowEmpty=1\r\nReadOnly=1\r\nVisible=0\r\nDefault=12\r\n"
        "[S1_K2]\r\nNAME=TEXT\r\n");
    OXINIKEY full("WIDTH", "MAIN");
    full.GETMETADATA("S1_K1", md);
    EXPECT_EQ(full.CDESCR(), "Breite");
    EXPECT_EQ(full.CTYPE(), "N");
    EXPECT_EQ(full.ILENGTH(), 6);
    EXPECT_EQ(full.IDECIMALS(), 2);
    EXPECT_DOUBLE_EQ(full.FMIN(), -1.5);
    EXPECT_DOUBLE_EQ(full.FMAX(), 99);
    EXPECT_TRUE(full.LALLOWEMPTY());
    EXPECT_TRUE(full.ISREADONLY());
    EXPECT_FALSE(full.LVISIBLE());
    EXPECT_EQ(full.CDEFAULT(), "12");
    // Compares the pointers: the key keeps the very metadata object it was read from, not a copy.
    EXPECT_EQ(full.OMETADATA(), md);

    // A section with nothing but a name gives empty texts, zero numbers and false flags, with one
    // exception: a key is visible unless the metadata says VISIBLE=0.
    OXINIKEY bare("TEXT", "MAIN");
    bare.GETMETADATA("S1_K2", md);
    EXPECT_EQ(bare.CDESCR(), "");
    EXPECT_EQ(bare.CTYPE(), "");
    EXPECT_EQ(bare.ILENGTH(), 0);
    EXPECT_EQ(bare.IDECIMALS(), 0);
    EXPECT_FALSE(bare.LALLOWEMPTY());
    EXPECT_FALSE(bare.LREADONLY());
    EXPECT_TRUE(bare.LVISIBLE());
    EXPECT_EQ(bare.CDEFAULT(), "");
}

// Reading from a file that does not exist behaves like reading an empty description, and the last
// check makes sure that the read did not create the file.
TEST_F(IniEditorModelTest, MissingMetadataFileReadsAsEmptyDescription) {
    auto md = std::make_shared<OXCFGMANINIFILE>((dir_ / "NONE.MTD").string(), false, false);
    OXINIKEY key("K", "S");
    key.GETMETADATA("S1_K1", md);
    EXPECT_EQ(key.CDESCR(), "");
    EXPECT_TRUE(key.LVISIBLE());
    EXPECT_FALSE(sfs::exists(dir_ / "NONE.MTD"));
}

// One input check. When value is set, it is what gets checked; when it is nullopt, controlText and
// controlVisible decide. message is the single error expected when ok is false and stays empty
// otherwise.
struct IniKeyCheckCase {
    std::string description;  // the key's metadata section body
    // Optional because an empty string is a value to be checked, while nullopt tells the check to
    // look at the control instead.
    std::optional<std::string> value;
    std::string controlText;
    bool controlVisible;
    bool ok;
    std::string message;
};

// The rows fix several rules that are easy to break. Length counts characters, so five umlauts and
// accented letters fit LEN=5 although they take more bytes in UTF-8. A missing LEN reads as 0 and
// refuses even "a". With DEC=0 the limits are cut to whole numbers: MIN=1.9 becomes 1, so "1"
// passes and the message says 1 ... 10. A negative DEC switches the numeric check off, and type D
// is not checked.
TEST_F(IniEditorModelTest, InputCheckFollowsTheDescription) {
    const std::vector<IniKeyCheckCase> cases = {
        {"TYPE=C\r\nLEN=5\r\n", std::string("   "), "", true, false, "Leereingabe nicht erlaubt."},
        {"TYPE=C\r\nLEN=5\r\nALLOWEMPTY=1\r\n", std::string(""), "", true, true, ""},
        {"TYPE=C\r\nLEN=5\r\n", std::string("abcdef"), "", true, false, "Zeichenkette zu lang (max. 5)."},
        {"TYPE=C\r\nLEN=5\r\n", std::string("abcde"), "", true, true, ""},
        {"TYPE=C\r\nLEN=5\r\n", std::string("äöüßé"), "", true, true, ""},
        {"TYPE=C\r\n", std::string("a"), "", true, false, "Zeichenkette zu lang (max. 0)."},
        {"TYPE=N\r\nDEC=0\r\nMIN=1.9\r\nMAX=10\r\n", std::string("11"), "", true, false,
         "Ungültiger ganzzahliger Wert (1 ... 10)."},
        {"TYPE=N\r\nDEC=0\r\nMIN=1.9\r\nMAX=10\r\n", std::string("1"), "", true, true, ""},
        {"TYPE=N\r\nDEC=0\r\nMIN=1.9\r\nMAX=10\r\n", std::string("2x"), "", true, false,
         "Ungültiger ganzzahliger Wert (1 ... 10)."},
        {"TYPE=N\r\nDEC=2\r\nMIN=0\r\nMAX=2.5\r\n", std::string("3"), "", true, false,
         "Ungültiger numerischer Wert (0 ... 2.5)."},
        {"TYPE=N\r\nDEC=2\r\nMIN=0\r\nMAX=2.5\r\n", std::string("2"), "", true, true, ""},
        {"TYPE=N\r\nDEC=-1\r\n", std::string("abc"), "", true, true, ""},
        {"TYPE=D\r\n", std::string("whatever"), "", true, true, ""},
        // Without a value a hidden control is not checked at all.
        {"TYPE=C\r\nLEN=1\r\n", std::nullopt, "", false, true, ""},
        // Without a value the visible control's trimmed text is checked.
        {"TYPE=C\r\nLEN=3\r\n", std::nullopt, "  abc  ", true, true, ""},
        {"TYPE=C\r\nLEN=3\r\n", std::nullopt, "   ", true, false, "Leereingabe nicht erlaubt."},
    };
    for (const auto& c : cases) {
        // The description is written and read anew for each row, so no limit from the row before
        // can remain in the key.
        const auto md = metadata("[S1_K1]\r\nNAME=K\r\n" + c.description);
        OXINIKEY key("K", "S");
        key.GETMETADATA("S1_K1", md);
        // Results of an earlier check never linger.
        key._XSIRC = -1;
        key._XAERRORS = {"old"};
        // The label tells a row without a value from a row with an empty one, which would
        // otherwise look alike in a failure report.
        const std::string label = c.description + "/" + c.value.value_or("<none>");
        EXPECT_EQ(key.CHECKINPUT(c.value, c.controlText, c.controlVisible), c.ok) << label;
        EXPECT_EQ(key._XSIRC, c.ok ? 0 : -1) << label;
        if (c.ok) {
            EXPECT_TRUE(key._XAERRORS.empty()) << label;
        } else {
            // Must be a fatal check, because front() on an empty vector in the next line is
            // undefined behaviour.
            ASSERT_EQ(key._XAERRORS.size(), 1u) << label;
            EXPECT_EQ(key._XAERRORS.front(), c.message) << label;
        }
    }
}

// The labels are padded to 14 characters, counted as characters and not bytes: "Länge" has five
// letters and gets nine blanks. Numbers appear without trailing zeros (-1.5, 99), the type is
// trimmed from " N " to N, and the empty flag is shown as ja or nein. The lines are joined by \r\n
// with none after the last, which the exact comparison and the ends_with check both depend on.
TEST_F(IniEditorModelTest, DescriptionTextHasSevenPaddedLines) {
    const auto md = metadata(
        "[S1_K1]\r\nNAME=WIDTH\r\nTYPE= N \r\nLEN=6\r\nDEC=2\r\nMIN=-1.5\r\nMAX=99\r\nALLOWEMPTY=1\r\n"
        "[S1_K2]\r\nNAME=TEXT\r\nTYPE=C\r\n");
    OXINIKEY width("WIDTH", "MAIN");
    width.GETMETADATA("S1_K1", md);
    EXPECT_EQ(width.GETMETADATASTRING(),
              "Name          WIDTH\r\n"
              "Typ           N\r\n"
              "Länge         6\r\n"
              "Dezimal       2\r\n"
              "Min           -1.5\r\n"
              "Max           99\r\n"
              "Leer          ja");
    OXINIKEY text("TEXT", "MAIN");
    text.GETMETADATA("S1_K2", md);
    const std::string shown = text.GETMETADATASTRING();
    EXPECT_NE(shown.find("Typ           C\r\n"), std::string::npos);
    EXPECT_TRUE(shown.ends_with("\r\nLeer          nein")) << shown;
}

// A settings file and its metadata file in the master-data directory.
class IniEditorLoadTest : public ::testing::Test {
protected:
    // The order matters. TEMP and the startup file have to be in place before the setup object is
    // constructed, the settings folder is redirected after that, and the master-data directory is
    // asked for once the application object is registered.
    void SetUp() override {
        folder_.emplace("inieditorload");
        dir_ = folder_->path();
        sfs::create_directories(dir_ / "data");
        sfs::create_directories(dir_ / "ini");
        const char* temp = std::getenv("TEMP");
        // Remembers whether TEMP was set at all, so that TearDown can remove the variable again
        // instead of leaving it behind as an empty one.
        oldTemp_ = temp ? std::optional<std::string>(temp) : std::nullopt;
        setenv("TEMP", dir_.c_str(), 1);
        write((dir_ / "MVLT_STARTUP.INI").string(),
              "[DE_DIRECTORY_LOCAL]\r\nDATA=" + (dir_ / "data").string() + "\r\n");
        // Taken before the setup object exists, because constructing that object changes the
        // settings folder; reading it later would save the wrong folder for TearDown.
        oldIni_ = tamo::app::iniDirectory();
        write((dir_ / "ini" / "MVLT.INI").string(), "");
        setup_ = std::make_unique<tamo::app::OYSETUP>("MVLT.INI", "LOCAL");
        // The setup object points the settings at the program's folder, which
        // every test process shares: this run keeps its own.
        tamo::app::setIniDirectory((dir_ / "ini").string());
        // Confirms that the redirection reached the setup object that already exists. If it fails,
        // GoogleTest skips the test body and still runs TearDown, so nothing is loaded or written
        // under a shared folder.
        ASSERT_EQ(setup_->CINIFILE(), (dir_ / "ini" / "MVLT.INI").string());
        setup_->CLICENSE("DE");
        setup_->SETUP();
        tamo::app::setAppObject(setup_.get());
        sfs::create_directories(tamo::app::masterDataDirectory());
    }
    // Undoes SetUp in a fixed order: the global application pointer is cleared before the object
    // it points to is destroyed, then the settings folder and TEMP go back to their old values,
    // and the folder is removed last, when nothing refers to it through those globals.
    void TearDown() override {
        tamo::app::setAppObject(nullptr);
        setup_.reset();
        tamo::app::setIniDirectory(oldIni_);
        if (oldTemp_)
            setenv("TEMP", oldTemp_->c_str(), 1);
        else
            unsetenv("TEMP");
        folder_.reset();
    }

    // Replaces the file with exactly these bytes; the tests that compare whole files need the line
    // ends untouched.
    static void write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string read(const std::string& path) { return tamo::testsupport::readAll(path); }
    std::string settingsPath() const { return (dir_ / "TEST.INI").string(); }
    // Writes the settings file and, if mtd is given, the metadata file beside the master data.
    // With nullopt the metadata on disk stays as it is: a test that has written it earlier loads a
    // second editor from it, and a test that has not gets the case of missing metadata.
    std::shared_ptr<OXCFGMANINIFILE> settings(const std::string& text, const std::optional<std::string>& mtd) const {
        write(settingsPath(), text);
        if (mtd) write(tamo::app::masterDataDirectory() + "/TEST.INI.MTD", *mtd);
        auto file = std::make_shared<OXCFGMANINIFILE>(settingsPath(), false, false);
        // The name has trailing blanks on purpose, whereas the metadata file written above is
        // called TEST.INI.MTD without them, so the padded name must still lead to that file.
        file->_XCFILENAME = "TEST.INI  ";
        return file;
    }

    std::optional<tamo::testsupport::TempFolder> folder_;
    sfs::path dir_;
    std::optional<std::string> oldTemp_;
    std::string oldIni_;
    // Owned here while the application holds a plain pointer to it, which is why TearDown
    // unregisters it before the reset.
    std::unique_ptr<tamo::app::OYSETUP> setup_;
};

// The loaded tree as indented lines: nodes as type:text, keys as name=value
// (a hidden key marked so), in the order the tree shows them.
void inieditorDump(const OXINISECTION& node, int depth, std::vector<std::string>& out) {
    // Two blanks per level. Keys are put out before child nodes, and both are addressed by indexes
    // starting at 1, up to and including the count.
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    out.push_back(indent + std::to_string(node.ITYPE()) + ":" + node.CDESCR());
    for (int k = 1; k <= node.IHOWMANYKEYS(); ++k) {
        const auto* key = node.GETKEYBYINDEX(k);
        out.push_back(indent + "  " + key->CNAME() + "=" + key->CVALUE() + (key->LVISIBLE() ? "" : " (hidden)"));
    }
    for (int n = 1; n <= node.IHOWMANYNODES(); ++n) inieditorDump(*node.GETNODEBYINDEX(n), depth + 1, out);
}

// Walks the sections first and the section groups after them, starting at depth 0. Since the
// result is a flat list of lines, a difference in order, nesting, name, value or visibility shows
// up in one comparison.
std::vector<std::string> inieditorDump(const OXINIEDITOR& editor) {
    std::vector<std::string> out;
    for (const auto& node : editor.sections()) inieditorDump(*node, 0, out);
    for (const auto& node : editor.sectionGroups()) inieditorDump(*node, 0, out);
    return out;
}

// Collects the IDs of a node, its keys and its child nodes into one list, as nodes and keys share
// one range of numbers and must not collide with each other.
void inieditorIds(const OXINISECTION& node, std::vector<int>& out) {
    out.push_back(node.IID());
    for (int k = 1; k <= node.IHOWMANYKEYS(); ++k) out.push_back(node.GETKEYBYINDEX(k)->IID());
    for (int n = 1; n <= node.IHOWMANYNODES(); ++n) inieditorIds(*node.GETNODEBYINDEX(n), out);
}

std::vector<int> inieditorIds(const OXINIEDITOR& editor) {
    std::vector<int> out;
    for (const auto& node : editor.sections()) inieditorIds(*node, out);
    for (const auto& node : editor.sectionGroups()) inieditorIds(*node, out);
    return out;
}

// The section names spell the path in the tree: S1_KG2_KG1_K1 is the first key of the first key
// group nested in the second key group of section 1. The samples cover both name patterns
// (Keypattern=2 gives LNAME1, the default gives B1NAME), a name used as prefix (BOX + WIDTH =
// BOXWIDTH), a hidden key, a default, a list of numbered keys and a section group.
const char* const kIniEditorMtd =
    "[SECTIONS]\r\nSECTIONS=2\r\nSectionGroups=1\r\n"
    "[S1]\r\nName=MAIN\r\nDescr=Main\r\nKeys=3\r\nKeyGroups=2\r\n"
    "[S1_K1]\r\nNAME=TITLE\r\n"
    "[S1_K2]\r\nNAME=UNITS\r\nDEFAULT=mm\r\n"
    "[S1_K3]\r\nNAME=GONE\r\n"
    "[S1_KG1]\r\nDescr=Lines\r\nPrefix= L \r\nNameKey=name\r\nKeypattern=2\r\nNumberKey=LCOUNT\r\nKeys=2\r\nVarKeys=1\r\n"
    "[S1_KG1_K1]\r\nNAME=NAME\r\n"
    "[S1_KG1_K2]\r\nNAME=WIDTH\r\nVISIBLE=0\r\n"
    "[S1_KG1_VK1]\r\nDescr=Points\r\nNAME=P\r\nNumberKey=NP\r\n"
    "[S1_KG2]\r\nDescr=Boxes\r\nPrefix=B\r\nNameKey=NAME\r\nNameasPrefix=1\r\nKeys=2\r\nKeyGroups=1\r\n"
    "[S1_KG2_K1]\r\nNAME=NAME\r\n"
    "[S1_KG2_K2]\r\nNAME=WIDTH\r\n"
    "[S1_KG2_KG1]\r\nDescr=Parts\r\nPrefix=P\r\nNameKey=PN\r\nKeys=1\r\n"
    "[S1_KG2_KG1_K1]\r\nNAME=PN\r\n"
    "[S2]\r\nName=OTHER\r\nDescr=Second\r\nKeys=1\r\n"
    "[S2_K1]\r\nNAME=NOTE\r\n"
    "[SG1]\r\nDescr=Projects\r\nPrefix=PRJ\r\nNameKey=Title\r\nNumberSection=PROJECTS\r\nNumberKey=HowMany\r\nKeys=1\r\n"
    "[SG1_K1]\r\nNAME=Title\r\n";

// Matched to the metadata above, with deliberate gaps: UNITS and GONE are absent, NOTE is present
// but empty, PRJ2 has no Title, and PRJ3 is missing in front of PRJ4. The points of the first line
// are LP11 and LP21: prefix L, key P with the point's number, then the line's index.
const char* const kIniEditorSettings =
    "[MAIN]\r\nTITLE=Hello\r\nLCOUNT=2\r\nLNAME1=First\r\nLWIDTH1=10\r\nL1NP=2\r\nLP11=a\r\nLP21=b\r\n"
    "LNAME2=Second\r\nLWIDTH2=20\r\nB1NAME=BOX\r\nBOXWIDTH=5\r\nB1P1PN=part\r\n"
    "[OTHER]\r\nNOTE=\r\n"
    "[PRJ1]\r\nTitle=Alpha\r\n"
    "[PRJ2]\r\nOther=x\r\n"
    "[PRJ4]\r\nTitle=Beyond\r\n";

// An empty value is shown (NOTE=), a missing key without a default is not (GONE), and a missing
// key with one appears with it (UNITS=mm). No [PROJECTS] section gives a count, so the projects
// are taken in sequence up to the first gap: PRJ1 and PRJ2 appear, PRJ4 does not. PRJ2 has no
// title and is shown by its number, 2.
TEST_F(IniEditorLoadTest, LoadsTheDescribedTreeInOrder) {
    OXINIEDITOR editor(settings(kIniEditorSettings, std::string(kIniEditorMtd)));
    EXPECT_EQ(editor._XSIRC, 0);
    EXPECT_TRUE(editor._XAERRORS.empty());
    const std::vector<std::string> expected = {
        "1:Main",
        "  TITLE=Hello",
        "  UNITS=mm",
        "  2:Lines",
        "    3:First",
        "      LNAME1=First",
        "      LWIDTH1=10 (hidden)",
        "      6:Points",
        "        LP11=a",
        "        LP21=b",
        "    3:Second",
        "      LNAME2=Second",
        "      LWIDTH2=20 (hidden)",
        "      6:Points",
        "  2:Boxes",
        "    3:BOX",
        "      B1NAME=BOX",
        "      BOXWIDTH=5",
        "      2:Parts",
        "        3:part",
        "          B1P1PN=part",
        "1:Second",
        "  NOTE=",
        "4:Projects",
        "  5:Alpha",
        "    Title=Alpha",
        "  5:2",
    };
    EXPECT_EQ(inieditorDump(editor), expected);
    // The missing key with a default was written; the one without is left out.
    const std::string text = read(settingsPath());
    // Loading is not free of side effects: the default of an absent key goes into the settings
    // file, while an absent key without a default must not leave a trace there.
    EXPECT_NE(text.find("UNITS=mm"), std::string::npos);
    EXPECT_EQ(text.find("GONE"), std::string::npos);
    EXPECT_EQ(text.find("PRJ2]\r\nOther=x\r\nTitle"), std::string::npos);

    auto ids = inieditorIds(editor);
    // Sorting puts equal IDs next to each other, so adjacent_find reveals a duplicate and the
    // front element is the lowest ID handed out.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids.front(), 2);
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    // Loads the same tree again from the metadata still on disk. The numbering begins at 2 once
    // more, so the ID counter belongs to the editor and does not run on from one editor to the
    // next.
    OXINIEDITOR second(settings(kIniEditorSettings, std::nullopt));
    auto again = inieditorIds(second);
    EXPECT_EQ(*std::min_element(again.begin(), again.end()), 2);
}

// A key group item is named by its name key; without one by the key of the
// group's prefix and its index; without that too "Item " and the index.
TEST_F(IniEditorLoadTest, KeyGroupItemNamesFallBackToThePrefixKeyThenItsIndex) {
    // Item 1 has its name key. Item 2 has one that holds blanks, which counts as no name, so the
    // value of L2 is used. Item 3 has neither and becomes "Item 3". The name key is not among the
    // group's described keys here, which shows that the name is read without needing such a
    // description.
    OXINIEDITOR editor(settings("[MAIN]\r\nLCOUNT=3\r\nL1NAME=Named\r\nL2=ByPrefix\r\nL2NAME=  \r\nL3W=x\r\n",
                                std::string("[SECTIONS]\r\nSECTIONS=1\r\n[S1]\r\nName=MAIN\r\nDescr=Main\r\n"
                                            "KeyGroups=1\r\n[S1_KG1]\r\nDescr=Lines\r\nPrefix=L\r\nNameKey=NAME\r\n"
                                            "NumberKey=LCOUNT\r\nKeys=1\r\n[S1_KG1_K1]\r\nNAME=W\r\n")));
    EXPECT_EQ(editor._XSIRC, 0);
    std::vector<std::string> items;
    // Item lines sit at depth 2, so they start with four blanks followed by "3:"; cutting these
    // six characters leaves the item's text.
    for (const auto& line : inieditorDump(editor))
        if (line.rfind("    3:", 0) == 0) items.push_back(line.substr(6));
    EXPECT_EQ(items, (std::vector<std::string>{"Named", "ByPrefix", "Item 3"}));
}

// Without the [SECTIONS] header there are no counts, and the [S1] description is not searched for.
// The result is an empty tree and no error, unlike a metadata file that does not exist.
TEST_F(IniEditorLoadTest, MetadataWithoutHeaderGivesAnEmptyTree) {
    OXINIEDITOR editor(settings(kIniEditorSettings, std::string("[S1]\r\nName=MAIN\r\nKeys=1\r\n")));
    EXPECT_EQ(editor._XSIRC, 0);
    EXPECT_TRUE(inieditorDump(editor).empty());
}

// The fixture's folder is new, so passing no metadata means there is no such file. The editor
// reports one error, leaves the tree empty, and neither changes the settings nor creates the
// metadata file.
TEST_F(IniEditorLoadTest, MissingMetadataFileIsReported) {
    const std::string before = kIniEditorSettings;
    OXINIEDITOR editor(settings(before, std::nullopt));
    EXPECT_EQ(editor._XSIRC, -1);
    ASSERT_EQ(editor._XAERRORS.size(), 1u);
    EXPECT_EQ(editor._XAERRORS.front(), "Metadatei nicht vorhanden.");
    EXPECT_TRUE(inieditorDump(editor).empty());
    EXPECT_EQ(read(settingsPath()), before);
    EXPECT_FALSE(sfs::exists(tamo::app::masterDataDirectory() + "/TEST.INI.MTD"));
}

// With Keypattern=3 the group itself stays in the tree but gets no items, even though L1NAME is in
// the settings.
TEST_F(IniEditorLoadTest, UnknownKeyPatternGivesAGroupWithoutItems) {
    OXINIEDITOR editor(
        settings("[MAIN]\r\nL1NAME=x\r\n",
                 std::string("[SECTIONS]\r\nSECTIONS=1\r\n[S1]\r\nName=MAIN\r\nDescr=Main\r\nKeyGroups=1\r\n"
                             "[S1_KG1]\r\nDescr=Odd\r\nPrefix=L\r\nKeypattern=3\r\nKeys=1\r\n"
                             "[S1_KG1_K1]\r\nNAME=NAME\r\nDEFAULT=d\r\n")));
    EXPECT_EQ(inieditorDump(editor), (std::vector<std::string>{"1:Main", "  2:Odd"}));
    // The described key has a default, and the file must still be byte for byte the same: a
    // default is written for a key that belongs to an item, and here there is none.
    EXPECT_EQ(read(settingsPath()), "[MAIN]\r\nL1NAME=x\r\n");
}

// Works on the section class directly: the names of group items, the search for a description,
// deep copies and deletion by index.
TEST_F(IniEditorLoadTest, SectionModelNamesCountsAndCopies) {
    OXINIEDITOR editor(settings(kIniEditorSettings, std::string(kIniEditorMtd)));
    // A section group item: its section and, without its name key, its number as text.
    OXINISECTION item("ignored", "SG1");
    // The blanks around the prefix must not get into the section name: trimmed prefix PRJ and
    // index 3 make PRJ3. The name given to the constructor plays no part in it.
    item._XCKEYPREFIX = " PRJ ";
    item._XCNAMEKEY = "Title";
    item.SETGROUPINDEX(3);
    EXPECT_EQ(item.CNAME(), "PRJ3");
    // The sample settings have no PRJ3 section, so there is no title to read and the number itself
    // becomes the text.
    EXPECT_EQ(item.GETSECTIONGROUPITEMNAME(*editor._XOINIFILE, 3), "3");

    auto& main = *editor.sections().front();
    auto& lines = *main.GETNODEBYINDEX(1);
    // The description is padded with blanks and is found all the same, so trailing blanks do not
    // count in the comparison.
    EXPECT_TRUE(lines.DESCRIPTIONEXISTS("First   "));
    EXPECT_FALSE(lines.DESCRIPTIONEXISTS("Third"));

    OXINISECTION copy;
    // The editor is passed along because the copy needs IDs of its own: the loop below demands
    // that no ID of the copy occurs in the source, while the two dumps, which leave IDs out, must
    // be equal.
    ASSERT_TRUE(copy.CLONE(lines, editor));
    std::vector<int> sourceIds;
    inieditorIds(lines, sourceIds);
    std::vector<int> copyIds;
    inieditorIds(copy, copyIds);
    ASSERT_EQ(copyIds.size(), sourceIds.size());
    for (int id : copyIds) EXPECT_EQ(std::find(sourceIds.begin(), sourceIds.end(), id), sourceIds.end()) << id;
    std::vector<std::string> sourceDump, copyDump;
    inieditorDump(lines, 0, sourceDump);
    inieditorDump(copy, 0, copyDump);
    EXPECT_EQ(copyDump, sourceDump);
    // Counts the lines so that two equally empty dumps cannot pass: 1 for the group, 6 for First
    // with two keys, the Points node and two points, and 4 for Second, whose Points node is empty,
    // make 11.
    EXPECT_EQ(sourceDump.size(), 11u);

    // Deleting the first of two items leaves the second as the first.
    ASSERT_TRUE(copy.DELETENODE(1));
    EXPECT_EQ(copy.IHOWMANYNODES(), 1);
    EXPECT_EQ(copy.GETNODEBYINDEX(1)->CDESCR(), "Second");
    // After the deletion one item is left, so index 2 is out of range and is refused with false.
    // The source still has both items, which shows that the copy shares no nodes with it.
    EXPECT_FALSE(copy.DELETENODE(2));
    EXPECT_EQ(lines.IHOWMANYNODES(), 2);
}

// The tree view's items below a parent as indented lines: a node's text, a
// key's name in the settings file; every item's name must be its object's ID.
void inieditorTree(const tamo::gui::TreeView& tree, const std::string& parent, int depth,
                   std::vector<std::string>& out) {
    // Children are reached by item name, not by text. The name is the ID as text, so the tests can
    // find the tree item of a known node or key directly.
    for (const auto& name : tree.children(parent)) {
        const auto item = tree.item(name);
        const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
        // The pointer form of any_cast gives null when another type is stored, so it serves as the
        // test for a key. The stored type has to match exactly, including const.
        if (const auto* key = std::any_cast<const OXINIKEY*>(&item->value)) {
            EXPECT_EQ(name, std::to_string((*key)->IID()));
            out.push_back(indent + (*key)->CNAME());
        } else {
            // The value form throws std::bad_any_cast if the item holds neither a key nor a node,
            // so an item with foreign content makes the test fail.
            const auto* node = std::any_cast<const OXINISECTION*>(item->value);
            EXPECT_EQ(name, std::to_string(node->IID()));
            out.push_back(indent + item->text);
        }
        inieditorTree(tree, name, depth + 1, out);
    }
}

// Builds a small dialog from resource text, as the tree and the metadata field need a real window
// to live in.
TEST_F(IniEditorLoadTest, TreeViewShowsNodesAndVisibleKeys) {
    // The last argument 0 keeps a platform that the environment has already chosen. The variable
    // must be set before ensureApplication, because Qt reads it when the application object is
    // created.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    tamo::gui::ensureApplication();
    const auto res = tamo::gui::parseDialogResource(
        "DIALOG INIEDITTESTWIN 0 0 200 200 \"Test\"\n"
        "1 TREEVIEW TVKEYS \"\" 2 2 190 120 LINES BUTTONS\n"
        "2 MLEDIT MLEMETA \"\" 2 125 190 70 READONLY\n",
        "INIEDITTESTWIN.dlg");
    tamo::gui::Dialog dlg(nullptr, std::make_shared<const tamo::gui::DialogResource>(res));
    auto& tree = *static_cast<tamo::gui::TreeView*>(dlg.control("TVKEYS"));
    // An item left over from earlier use. It is missing from the expected list below, so building
    // the view has to clear the tree first.
    tamo::gui::TreeViewItem stale;
    stale.name = "stale";
    ASSERT_TRUE(tree.addItem("", stale));

    OXINIEDITOR editor(settings(kIniEditorSettings, std::string(kIniEditorMtd)));
    editor.BUILDKEYLISTVIEW(tree);
    std::vector<std::string> shown;
    inieditorTree(tree, "", 0, shown);
    // Hidden keys (LWIDTH1, LWIDTH2) are left out; section group items sit under their group.
    const std::vector<std::string> expected = {
        "Main",           "  TITLE",      "  UNITS",      "  Lines",          "    First",
        "      LNAME1",   "      Points", "        LP11", "        LP21",     "    Second",
        "      LNAME2",   "      Points", "  Boxes",      "    BOX",          "      B1NAME",
        "      BOXWIDTH", "      Parts",  "        part", "          B1P1PN", "Second",
        "  NOTE",         "Projects",     "  Alpha",      "    Title",        "  2",
    };
    EXPECT_EQ(shown, expected);
    // The tree must be repainting again afterwards; with updates left switched off it would hold
    // the new items without showing them.
    EXPECT_TRUE(tree.widget()->updatesEnabled());

    auto& meta = *static_cast<tamo::gui::Edit*>(dlg.control("MLEMETA"));
    const auto& title = *editor.sections().front()->GETKEYBYINDEX(1);
    OXINIEDITOR::DISPLAYMETADATA(title, meta);
    EXPECT_EQ(meta.text(), title.GETMETADATASTRING());
    EXPECT_NE(meta.text().find("TITLE"), std::string::npos);
}

// Editing: a dialog with the tree view the operations work on.
class IniEditorEditTest : public IniEditorLoadTest {
protected:
    // The base SetUp comes first, since the editor needs the settings environment. The test driver
    // is reset so that message boxes and queued answers of an earlier test do not count in this
    // one.
    void SetUp() override {
        IniEditorLoadTest::SetUp();
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        tamo::gui::ensureApplication();
        tamo::gui::test::reset();
        const auto res = tamo::gui::parseDialogResource(
            "DIALOG INIEDITEDITWIN 0 0 200 200 \"Test\"\n1 TREEVIEW TVKEYS \"\" 2 2 190 190 LINES BUTTONS\n",
            "INIEDITEDITWIN.dlg");
        dlg_ = std::make_unique<tamo::gui::Dialog>(nullptr, std::make_shared<const tamo::gui::DialogResource>(res));
    }
    // The dialog is destroyed before the base class takes down the application object and the
    // folder.
    void TearDown() override {
        dlg_.reset();
        IniEditorLoadTest::TearDown();
    }
    tamo::gui::TreeView& tree() { return *static_cast<tamo::gui::TreeView*>(dlg_->control("TVKEYS")); }
    // Loads the editor and shows it in the tree.
    void open(const std::string& ini, const std::string& mtd) {
        // The tree items hold plain pointers to the editor's nodes and keys. Replacing the editor
        // leaves them pointing at destroyed objects, so the tree has to be rebuilt right after it,
        // as the next line does.
        editor_ = std::make_unique<OXINIEDITOR>(settings(ini, mtd));
        editor_->BUILDKEYLISTVIEW(tree());
    }
    // Selects the tree item of the node with that text below the parent's item.
    void select(const OXINISECTION& node) { ASSERT_TRUE(tree().selectItem(std::to_string(node.IID()))); }
    std::string value(const std::string& section, const std::string& key) const {
        return tamo::profile::getString(settingsPath(), section, key, "<none>");
    }
    // The texts of the items directly below the group, in display order; nested items are not
    // included.
    std::vector<std::string> itemTexts(const OXINISECTION& group) {
        std::vector<std::string> out;
        for (const auto& name : tree().children(std::to_string(group.IID()))) out.push_back(tree().text(name));
        return out;
    }

    std::unique_ptr<tamo::gui::Dialog> dlg_;
    std::unique_ptr<OXINIEDITOR> editor_;
};

// Lines with a count key that is itself described as a key of the section, so a changed count has
// to reach the file and that key's value in the model as well.
const char* const kIniEditLinesMtd =
    "[SECTIONS]\r\nSECTIONS=1\r\n"
    "[S1]\r\nName=MAIN\r\nDescr=Main\r\nKeys=1\r\nKeyGroups=1\r\n"
    "[S1_K1]\r\nNAME=LCOUNT\r\n"
    "[S1_KG1]\r\nDescr=Lines\r\nPrefix=L\r\nNameKey=NAME\r\nNumberKey=LCOUNT\r\nAllowCopy=1\r\nKeys=2\r\nVarKeys=1\r\n"
    "[S1_KG1_K1]\r\nNAME=NAME\r\n"
    "[S1_KG1_K2]\r\nNAME=WIDTH\r\n"
    "[S1_KG1_VK1]\r\nDescr=Points\r\nNAME=P\r\nNumberKey=NP\r\n";

// The copy goes to the end, not behind its source: copying item 1 of 3 creates item 4, writes its
// keys as L4..., including the point and its count, and raises LCOUNT from 3 to 4.
TEST_F(IniEditorEditTest, CopyingAKeyGroupItemNumbersAndNamesTheCopy) {
    open(
        "[MAIN]\r\nLCOUNT=3\r\nL1NAME=Main\r\nL1WIDTH=7\r\nL1NP=1\r\nL1P1=x\r\n"
        "L2NAME=Side\r\nL2WIDTH=8\r\nL3NAME=Top\r\nL3WIDTH=9\r\n",
        kIniEditLinesMtd);
    auto& main = *editor_->sections().front();
    auto& lines = *main.GETNODEBYINDEX(1);
    // Kept as a pointer across two copies, so adding items to the group must not move the existing
    // nodes.
    auto* first = lines.GETNODEBYINDEX(1);
    select(*first);
    ASSERT_TRUE(editor_->COPYKEYGROUPITEM(tree()));
    ASSERT_EQ(lines.IHOWMANYNODES(), 4);
    const auto& copy = *lines.GETNODEBYINDEX(4);
    EXPECT_EQ(copy.CDESCR(), "Kopie (1) von Main");
    EXPECT_EQ(copy.IGROUPINDEX(), 4);
    EXPECT_EQ(value("MAIN", "L4NAME"), "Kopie (1) von Main");
    EXPECT_EQ(value("MAIN", "L4WIDTH"), "7");
    EXPECT_EQ(value("MAIN", "L4NP"), "1");
    EXPECT_EQ(value("MAIN", "L4P1"), "x");
    EXPECT_EQ(value("MAIN", "LCOUNT"), "4");
    // The count key described in the section shows the new count too.
    EXPECT_EQ(main.GETKEYBYINDEX(1)->CVALUE(), "4");
    // The source is as it was.
    EXPECT_EQ(value("MAIN", "L1NAME"), "Main");
    EXPECT_EQ(first->GETKEYBYINDEX(1)->CNAME(), "L1NAME");
    EXPECT_EQ(tree().selectedItem(), std::to_string(copy.IID()));
    EXPECT_EQ(itemTexts(lines), (std::vector<std::string>{"Main", "Side", "Top", "Kopie (1) von Main"}));

    select(*first);
    ASSERT_TRUE(editor_->COPYKEYGROUPITEM(tree()));
    // "Kopie (1) von Main" is taken by now, so the number in the name rises to 2. The source's own
    // name stays the base, and copies do not nest in the text.
    EXPECT_EQ(lines.GETNODEBYINDEX(5)->CDESCR(), "Kopie (2) von Main");
    EXPECT_EQ(value("MAIN", "L5NAME"), "Kopie (2) von Main");
    EXPECT_EQ(value("MAIN", "LCOUNT"), "5");

    // A fresh editor finds what the copies wrote.
    OXINIEDITOR again(settings(read(settingsPath()), std::nullopt));
    EXPECT_EQ(again.sections().front()->GETNODEBYINDEX(1)->IHOWMANYNODES(), 5);
}

// This group has no NumberKey, so the number of items follows from the keys found in the file.
TEST_F(IniEditorEditTest, CopyingWithoutCountKeyWritesNoCount) {
    const std::string mtd =
        "[SECTIONS]\r\nSECTIONS=1\r\n[S1]\r\nName=MAIN\r\nDescr=Main\r\nKeyGroups=1\r\n"
        "[S1_KG1]\r\nDescr=Lines\r\nPrefix=L\r\nNameKey=NAME\r\nKeypattern=2\r\nKeys=1\r\n"
        "[S1_KG1_K1]\r\nNAME=NAME\r\n";
    open("[MAIN]\r\nLNAME1=a\r\nLNAME2=b\r\n", mtd);
    auto& lines = *editor_->sections().front()->GETNODEBYINDEX(1);
    select(*lines.GETNODEBYINDEX(2));
    ASSERT_TRUE(editor_->COPYKEYGROUPITEM(tree()));
    // Compares the whole file, which shows that LNAME3 is the sole addition and no count key has
    // been invented. Keypattern=2 puts the new index behind the name.
    EXPECT_EQ(read(settingsPath()), "[MAIN]\r\nLNAME1=a\r\nLNAME2=b\r\nLNAME3=Kopie (1) von b\r\n");
    OXINIEDITOR again(settings(read(settingsPath()), std::nullopt));
    EXPECT_EQ(again.sections().front()->GETNODEBYINDEX(1)->IHOWMANYNODES(), 3);
}

// Deleting item 2 of 4 moves c from 3 to 2 and d from 4 to 3, because items are found by
// consecutive numbers. Keys that have no counterpart in the moved item must go: d has no points,
// so L3P1 disappears instead of staying behind from c.
TEST_F(IniEditorEditTest, DeletingAKeyGroupItemRenumbersTheLaterItems) {
    open(
        "[MAIN]\r\nLCOUNT=4\r\nL1NAME=a\r\nL1WIDTH=1\r\nL2NAME=b\r\nL2WIDTH=2\r\nL2NP=1\r\nL2P1=p2\r\n"
        "L3NAME=c\r\nL3WIDTH=3\r\nL3NP=1\r\nL3P1=p3\r\nL4NAME=d\r\nL4WIDTH=4\r\n",
        kIniEditLinesMtd);
    auto& main = *editor_->sections().front();
    auto& lines = *main.GETNODEBYINDEX(1);
    select(*lines.GETNODEBYINDEX(2));
    ASSERT_TRUE(editor_->DELETEKEYGROUPITEM(tree()));
    EXPECT_EQ(value("MAIN", "LCOUNT"), "3");
    EXPECT_EQ(main.GETKEYBYINDEX(1)->CVALUE(), "3");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"L1NAME", "a"},      {"L1WIDTH", "1"},      {"L2NAME", "c"},    {"L2WIDTH", "3"},
        {"L2NP", "1"},        {"L2P1", "p3"},        {"L3NAME", "d"},    {"L3WIDTH", "4"},
        {"L4NAME", "<none>"}, {"L4WIDTH", "<none>"}, {"L3P1", "<none>"}, {"L4NP", "<none>"},
    };
    for (const auto& [key, v] : expected) EXPECT_EQ(value("MAIN", key), v) << key;
    // The model and the tree follow: items 1 ... 3 without gaps.
    ASSERT_EQ(lines.IHOWMANYNODES(), 3);
    // The nodes in memory need the new index too, and their keys must build their names from it;
    // otherwise a later save would write to the old names.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(lines.GETNODEBYINDEX(i)->IGROUPINDEX(), i);
        EXPECT_EQ(lines.GETNODEBYINDEX(i)->GETKEYBYINDEX(1)->CNAME(), "L" + std::to_string(i) + "NAME");
    }
    EXPECT_EQ(itemTexts(lines), (std::vector<std::string>{"a", "c", "d"}));
    // The deleted item can no longer be selected, so the selection moves up to the group.
    EXPECT_EQ(tree().selectedItem(), std::to_string(lines.IID()));
}

// The outer index is part of the nested names: when box 2 becomes box 1, B2P1PN and B2P2PN have to
// become B1P1PN and B1P2PN, while the index of the part stays.
TEST_F(IniEditorEditTest, RenumberingCarriesNestedGroupsAlong) {
    const std::string mtd =
        "[SECTIONS]\r\nSECTIONS=1\r\n[S1]\r\nName=MAIN\r\nDescr=Main\r\nKeyGroups=1\r\n"
        "[S1_KG1]\r\nDescr=Boxes\r\nPrefix=B\r\nNameKey=NAME\r\nNumberKey=BCOUNT\r\nKeys=1\r\nKeyGroups=1\r\n"
        "[S1_KG1_K1]\r\nNAME=NAME\r\n"
        "[S1_KG1_KG1]\r\nDescr=Parts\r\nPrefix=P\r\nNameKey=PN\r\nKeys=1\r\n"
        "[S1_KG1_KG1_K1]\r\nNAME=PN\r\n";
    open("[MAIN]\r\nBCOUNT=2\r\nB1NAME=box\r\nB1P1PN=part\r\nB2NAME=cup\r\nB2P1PN=lid\r\nB2P2PN=handle\r\n", mtd);
    auto& boxes = *editor_->sections().front()->GETNODEBYINDEX(1);
    select(*boxes.GETNODEBYINDEX(1));
    ASSERT_TRUE(editor_->DELETEKEYGROUPITEM(tree()));
    EXPECT_EQ(read(settingsPath()), "[MAIN]\r\nBCOUNT=1\r\nB1NAME=cup\r\nB1P1PN=lid\r\nB1P2PN=handle\r\n");
    // The copy of the remaining item writes its nested items under its own number.
    select(*boxes.GETNODEBYINDEX(1));
    ASSERT_TRUE(editor_->COPYKEYGROUPITEM(tree()));
    EXPECT_EQ(value("MAIN", "B2NAME"), "Kopie (1) von cup");
    EXPECT_EQ(value("MAIN", "B2P1PN"), "lid");
    EXPECT_EQ(value("MAIN", "B2P2PN"), "handle");
    EXPECT_EQ(value("MAIN", "BCOUNT"), "2");
}

// Which kind of group is tried and whether its metadata allows it to become empty.
struct IniEditLastItemCase {
    bool sectionGroup;
    bool allowEmpty;
};

// Runs both kinds of group with and without AllowEmpty. Without the flag, deleting the sole item
// shows a message box and changes neither file nor tree model; with it, the item's keys or section
// go and the count becomes 0.
TEST_F(IniEditorEditTest, TheLastItemGoesOnlyWithAllowEmpty) {
    const std::vector<IniEditLastItemCase> cases = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const auto& c : cases) {
        // Clears boxes and answers of the previous round, since the checks below count the boxes
        // of this round alone.
        tamo::gui::test::reset();
        const std::string flag = c.allowEmpty ? "AllowEmpty=1\r\n" : "";
        const std::string mtd =
            "[SECTIONS]\r\nSECTIONS=1\r\nSectionGroups=1\r\n[S1]\r\nName=MAIN\r\nDescr=Main\r\nKeyGroups=1\r\n"
            "[S1_KG1]\r\nDescr=Lines\r\nPrefix=L\r\nNameKey=NAME\r\nNumberKey=LCOUNT\r\nKeys=1\r\n" +
            flag +
            "[S1_KG1_K1]\r\nNAME=NAME\r\n"
            "[SG1]\r\nDescr=Projects\r\nPrefix=PRJ\r\nNameKey=Title\r\nNumberSection=PROJECTS\r\nNumberKey=N\r\nKeys=1\r\n" +
            flag + "[SG1_K1]\r\nNAME=Title\r\n";
        const std::string before = "[MAIN]\r\nLCOUNT=1\r\nL1NAME=a\r\n[PROJECTS]\r\nN=1\r\n[PRJ1]\r\nTitle=x\r\n";
        open(before, mtd);
        // An answer is queued just where a box is expected. It has to be there beforehand, as the
        // box appears inside the delete call.
        if (!c.allowEmpty) tamo::gui::test::queueAnswer(tamo::gui::IDOK);
        auto& group = c.sectionGroup ? *editor_->sectionGroups().front()
                                     : *editor_->sections().front()->GETNODEBYINDEX(1);
        select(*group.GETNODEBYINDEX(1));
        const bool done = c.sectionGroup ? editor_->DELETESECTIONGROUPITEM(tree())
                                         : editor_->DELETEKEYGROUPITEM(tree());
        const std::string label = std::to_string(c.sectionGroup) + "/" + std::to_string(c.allowEmpty);
        if (c.allowEmpty) {
            EXPECT_TRUE(done) << label;
            EXPECT_TRUE(tamo::gui::test::shownBoxes().empty()) << label;
            EXPECT_EQ(group.IHOWMANYNODES(), 0) << label;
            if (c.sectionGroup) {
                EXPECT_EQ(value("PROJECTS", "N"), "0") << label;
                EXPECT_EQ(value("PRJ1", "Title"), "<none>") << label;
            } else {
                EXPECT_EQ(value("MAIN", "LCOUNT"), "0") << label;
                EXPECT_EQ(value("MAIN", "L1NAME"), "<none>") << label;
            }
        } else {
            EXPECT_FALSE(done) << label;
            ASSERT_EQ(tamo::gui::test::shownBoxes().size(), 1u) << label;
            EXPECT_EQ(tamo::gui::test::shownBoxes()[0].text, "Letztes Objekt kann nicht gelöscht werden") << label;
            EXPECT_NE(tamo::gui::test::shownBoxes()[0].caption.find("Information"), std::string::npos) << label;
            EXPECT_EQ(read(settingsPath()), before) << label;
            EXPECT_EQ(group.IHOWMANYNODES(), 1) << label;
        }
    }
}

// UniqueKey=Code makes the difference to the key groups above: a copied project may not repeat the
// code of another, so copying needs a new value from the user.
const char* const kIniEditProjectsMtd =
    "[SECTIONS]\r\nSectionGroups=1\r\n"
    "[SG1]\r\nDescr=Projects\r\nPrefix=PRJ\r\nNameKey=Title\r\nNumberSection=PROJECTS\r\nNumberKey=N\r\n"
    "UniqueKey=Code\r\nAllowCopy=1\r\nKeys=2\r\n"
    "[SG1_K1]\r\nNAME=Title\r\n"
    "[SG1_K2]\r\nNAME=Code\r\n";

// Records what the value prompt was given and answers as told.
struct IniEditPromptFake {
    // The result the prompt returns: 0 accepts the entered value, and the cancelling test uses -1.
    int answer = 0;
    std::string entered;
    int calls = 0;
    std::string keyValue;
    std::vector<std::string> used;
    tamo::classification::IniEditorValuePrompt prompt() {
        // The function holds a pointer to this object, so the fake has to outlive each call of the
        // prompt it hands out.
        return [this](OXINIKEY& key, const std::vector<std::string>& values) {
            ++calls;
            // Recorded before SETVALUE below replaces it; this is the value the editor had
            // prepared for the user.
            keyValue = key.CVALUE();
            used = values;
            if (answer == 0) key.SETVALUE(entered);
            return answer;
        };
    }
};

// The user is asked before anything is written: after the refusal, the file and the number of
// items are as they were. On acceptance the copy of PRJ1 becomes PRJ3 with the entered code, and
// the count goes from 2 to 3.
TEST_F(IniEditorEditTest, CopyingASectionGroupItemAsksForTheUniqueValue) {
    const std::string before =
        "[PROJECTS]\r\nN=2\r\n[PRJ1]\r\nTitle=Alpha\r\nCode=P1\r\n[PRJ2]\r\nTitle=Beta\r\nCode=P2\r\nExtra=e\r\n";
    open(before, kIniEditProjectsMtd);
    auto& group = *editor_->sectionGroups().front();
    IniEditPromptFake cancel;
    cancel.answer = -1;
    select(*group.GETNODEBYINDEX(1));
    EXPECT_FALSE(editor_->COPYSECTIONGROUPITEM(tree(), cancel.prompt()));
    EXPECT_EQ(cancel.calls, 1);
    EXPECT_EQ(read(settingsPath()), before);
    EXPECT_EQ(group.IHOWMANYNODES(), 2);

    IniEditPromptFake accept;
    accept.entered = "P9";
    select(*group.GETNODEBYINDEX(1));
    ASSERT_TRUE(editor_->COPYSECTIONGROUPITEM(tree(), accept.prompt()));
    // The key comes filled from the last item; every value in use is listed.
    EXPECT_EQ(accept.keyValue, "P2");
    EXPECT_EQ(accept.used, (std::vector<std::string>{"P1", "P2"}));
    EXPECT_EQ(value("PRJ3", "Title"), "Kopie (1) von Alpha");
    EXPECT_EQ(value("PRJ3", "Code"), "P9");
    EXPECT_EQ(value("PROJECTS", "N"), "3");
    EXPECT_EQ(value("PRJ1", "Code"), "P1");
    ASSERT_EQ(group.IHOWMANYNODES(), 3);
    EXPECT_EQ(group.GETNODEBYINDEX(3)->CNAME(), "PRJ3");
    EXPECT_EQ(tree().selectedItem(), std::to_string(group.GETNODEBYINDEX(3)->IID()));
    EXPECT_EQ(itemTexts(group), (std::vector<std::string>{"Alpha", "Beta", "Kopie (1) von Alpha"}));
}

// Deleting PRJ1 turns PRJ2 into PRJ1 by moving the whole section. Extra is unknown to the metadata
// and stands before the other keys; it must survive in its place, which would fail if just the
// described keys were carried over.
TEST_F(IniEditorEditTest, DeletingASectionGroupItemKeepsTheUndescribedKeysOfTheNext) {
    open("[PROJECTS]\r\nN=2\r\n[PRJ1]\r\nTitle=Alpha\r\nCode=P1\r\n[PRJ2]\r\nExtra=e\r\nTitle=Beta\r\nCode=P2\r\n",
         kIniEditProjectsMtd);
    auto& group = *editor_->sectionGroups().front();
    select(*group.GETNODEBYINDEX(1));
    ASSERT_TRUE(editor_->DELETESECTIONGROUPITEM(tree()));
    EXPECT_EQ(read(settingsPath()), "[PROJECTS]\r\nN=1\r\n[PRJ1]\r\nExtra=e\r\nTitle=Beta\r\nCode=P2\r\n");
    ASSERT_EQ(group.IHOWMANYNODES(), 1);
    EXPECT_EQ(group.GETNODEBYINDEX(1)->CNAME(), "PRJ1");
    // The keys carry their section's name themselves, so it has to be renewed along with the
    // node's, or a save would write to the vanished PRJ2.
    EXPECT_EQ(group.GETNODEBYINDEX(1)->GETKEYBYINDEX(1)->CSECTION(), "PRJ1");
    EXPECT_EQ(itemTexts(group), (std::vector<std::string>{"Beta"}));
}

// WIDTH is named by the item's name instead of its number, so a change of the name from A to B
// means that AWIDTH must be moved to BWIDTH with its value 5. NAME itself is numbered, and its
// stored value A is not touched by this call.
TEST_F(IniEditorEditTest, ANewItemNameMovesTheKeysNamedByIt) {
    const std::string mtd =
        "[SECTIONS]\r\nSECTIONS=1\r\n[S1]\r\nName=MAIN\r\nDescr=Main\r\nKeyGroups=1\r\n"
        "[S1_KG1]\r\nDescr=Boxes\r\nPrefix=B\r\nNameKey=NAME\r\nNameasPrefix=1\r\nKeys=2\r\n"
        "[S1_KG1_K1]\r\nNAME=NAME\r\n[S1_KG1_K2]\r\nNAME=WIDTH\r\n";
    open("[MAIN]\r\nB1NAME=A\r\nAWIDTH=5\r\n", mtd);
    auto& item = *editor_->sections().front()->GETNODEBYINDEX(1)->GETNODEBYINDEX(1);
    ASSERT_TRUE(editor_->UPDATEPREFIXES(item, "B", true, true));
    EXPECT_EQ(value("MAIN", "AWIDTH"), "<none>");
    EXPECT_EQ(value("MAIN", "BWIDTH"), "5");
    EXPECT_EQ(item.GETKEYBYINDEX(2)->CNAME(), "BWIDTH");
    // The key named by number stays where it is.
    EXPECT_EQ(value("MAIN", "B1NAME"), "A");
}

TEST_F(IniEditorEditTest, OperationsIgnoreASelectionOfAnotherKind) {
    open(kIniEditorSettings, kIniEditorMtd);
    const std::string before = read(settingsPath());
    auto& main = *editor_->sections().front();
    // Three selections that fit none of the operations: nothing selected, a section, and a key of
    // that section.
    for (const std::string& name :
         {std::string(), std::to_string(main.IID()), std::to_string(main.GETKEYBYINDEX(1)->IID())}) {
        if (!name.empty()) {
            ASSERT_TRUE(tree().selectItem(name));
        }
        EXPECT_FALSE(editor_->COPYKEYGROUPITEM(tree())) << name;
        EXPECT_FALSE(editor_->DELETEKEYGROUPITEM(tree())) << name;
        // An empty prompt is enough here because the selection is refused before a value would be
        // asked for.
        EXPECT_FALSE(editor_->COPYSECTIONGROUPITEM(tree(), {})) << name;
        EXPECT_FALSE(editor_->DELETESECTIONGROUPITEM(tree())) << name;
    }
    EXPECT_EQ(read(settingsPath()), before);
}

// The editor's dialogs on a fixture settings file and its metadata.
class IniEditorDialogTest : public IniEditorLoadTest {
protected:
    // Same preparations as for the editing tests, but without a dialog from resource text: the
    // tests open the editor's own dialog.
    void SetUp() override {
        IniEditorLoadTest::SetUp();
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        tamo::gui::ensureApplication();
        tamo::gui::test::reset();
    }
    std::unique_ptr<tamo::classification::INIEDITORDIALOG> open(const std::string& ini,
                                                                const std::optional<std::string>& mtd) {
        auto file = settings(ini, mtd);
        // The blanks on both sides must not show up in the window title, which is expected to end
        // in plain TEST.INI.
        file->_XCFILENAMEKEY = " TEST.INI ";
        return std::make_unique<tamo::classification::INIEDITORDIALOG>(nullptr, file);
    }
    // Selects the tree item whose text is `text` (the first one, depth first).
    static std::string find(const tamo::gui::TreeView& tree, const std::string& parent, const std::string& text) {
        for (const auto& name : tree.children(parent)) {
            if (tree.text(name) == text) return name;
            std::string below = find(tree, name, text);
            if (!below.empty()) return below;
        }
        return {};
    }
    // The fatal checks leave this helper, not the calling test, so a wrong text is reported here
    // and the test goes on with the old selection.
    static void select(tamo::classification::INIEDITORDIALOG& d, const std::string& text) {
        const std::string name = find(d.tree(), "", text);
        ASSERT_FALSE(name.empty()) << text;
        ASSERT_TRUE(d.tree().selectItem(name)) << text;
        // As a click does: the dialog hears of the new selection.
        d.tree().notify(tamo::gui::Event::SelectionChanged);
    }
    // Fetches the field from the current page on each call, so no reference is kept while the
    // selection changes.
    static tamo::gui::Edit& field(tamo::classification::INIEDITORDIALOG& d) {
        return d.page()->get<tamo::gui::Edit>("SLEKEYVALUE");
    }
    // Saves a picture of the dialog below the build folder. The directory is created on demand,
    // and no test compares the picture.
    static void shot(tamo::gui::Dialog& d, const std::string& name) {
        const sfs::path shots = sfs::path(TAMO_BINARY_DIR) / "screenshots" / "classification";
        sfs::create_directories(shots);
        d.savePng((shots / name).string());
    }
};

// Chosen to give the page different states: an editable key, a read-only key, a group that allows
// copying, and a section group marked ReadOnly that does not.
const char* const kIniDlgMtd =
    "[SECTIONS]\r\nSECTIONS=1\r\nSectionGroups=1\r\n"
    "[S1]\r\nName=MAIN\r\nDescr=Main\r\nKeys=2\r\nKeyGroups=1\r\n"
    "[S1_K1]\r\nNAME=TITLE\r\nDESCR=Titel\r\nTYPE=C\r\nLEN=10\r\n"
    "[S1_K2]\r\nNAME=FIXED\r\nDESCR=Fest\r\nREADONLY=1\r\n"
    "[S1_KG1]\r\nDescr=Lines\r\nPrefix=L\r\nNameKey=NAME\r\nNumberKey=LCOUNT\r\nAllowCopy=1\r\nKeys=2\r\nVarKeys=1\r\n"
    "[S1_KG1_K1]\r\nNAME=NAME\r\nDESCR=Name\r\nTYPE=C\r\nLEN=20\r\n"
    "[S1_KG1_K2]\r\nNAME=WIDTH\r\nDESCR=Breite\r\nTYPE=N\r\nDEC=0\r\nMIN=1\r\nMAX=99\r\n"
    "[S1_KG1_VK1]\r\nDescr=Points\r\nNAME=P\r\nNumberKey=NP\r\n"
    "[SG1]\r\nDescr=Projects\r\nPrefix=PRJ\r\nNameKey=Title\r\nNumberSection=PROJECTS\r\nNumberKey=N\r\nReadOnly=1\r\nKeys=1\r\n"
    "[SG1_K1]\r\nNAME=Title\r\nDESCR=Projekttitel\r\n";
const char* const kIniDlgSettings =
    "[MAIN]\r\nTITLE=Hello\r\nFIXED=x\r\nLCOUNT=1\r\nL1NAME=First\r\nL1WIDTH=10\r\n[PROJECTS]\r\nN=1\r\n[PRJ1]\r\nTitle=Alpha\r\n";

// The expected state of the page for one selected tree item. The four flags stand for the value
// field and the save, copy and delete buttons; metadata tells whether the description field is
// filled.
struct IniDlgControlsCase {
    std::string item;
    std::string value;
    bool editable, save, copy, del;
    bool metadata;
};

// Selecting a key fills the field and the description; a node leaves both empty. Fest is
// read-only, so its value is shown but cannot be saved. First can be copied and deleted, Alpha
// cannot, as its group is read-only. That flag does not reach down to the keys: Alpha's title can
// still be edited.
TEST_F(IniEditorDialogTest, ThePageFollowsTheSelectedItem) {
    auto d = open(kIniDlgSettings, std::string(kIniDlgMtd));
    ASSERT_EQ(d->_XIRC, 0);
    EXPECT_EQ(d->caption(), "Editieren TEST.INI");
    auto& tabs = d->get<tamo::gui::TabControl>("TABVIEW1");
    EXPECT_EQ(tabs.pageCount(), 1);
    EXPECT_EQ(tabs.currentPage(), "TABKEYVALUE");
    EXPECT_FALSE(d->page()->control("PBSELECT")->isEnabled());
    const std::vector<IniDlgControlsCase> cases = {
        {"Main", "", false, false, false, false, false},
        {"Titel", "Hello", true, true, false, false, true},
        {"Fest", "x", false, false, false, false, true},
        {"Lines", "", false, false, false, false, false},
        {"First", "", false, false, true, true, false},
        {"Points", "", false, false, false, false, false},
        {"Projects", "", false, false, false, false, false},
        {"Alpha", "", false, false, false, false, false},
        {"Projekttitel", "Alpha", true, true, false, false, true},
    };
    for (const auto& c : cases) {
        select(*d, c.item);
        auto& page = *d->page();
        EXPECT_EQ(field(*d).text(), c.value) << c.item;
        EXPECT_EQ(field(*d).isReadOnly(), !c.editable) << c.item;
        EXPECT_EQ(page.control("PBSAVE")->isEnabled(), c.save) << c.item;
        EXPECT_EQ(page.control("PBCOPY")->isEnabled(), c.copy) << c.item;
        EXPECT_EQ(page.control("PBDELETE")->isEnabled(), c.del) << c.item;
        EXPECT_EQ(page.get<tamo::gui::Edit>("MLEMETADATA").text().empty(), !c.metadata) << c.item;
        // CANSAVE has to agree with the save button, because saving can also be started by the
        // Enter key and by OK, without using the button.
        EXPECT_EQ(page.CANSAVE(), c.save) << c.item;
    }
    select(*d, "Titel");
    EXPECT_NE(d->page()->get<tamo::gui::Edit>("MLEMETADATA").text().find("Name          TITLE\r\n"), std::string::npos);
    shot(*d, "INIEDITORDIALOG.png");
}

// Follows one dialog through a refused value, an ordinary value, and the renaming of a key group
// item and a section group item. The tree text changes just when the saved key is the one the item
// is named by.
TEST_F(IniEditorDialogTest, SavingChecksWritesAndRenamesTheItem) {
    auto d = open(kIniDlgSettings, std::string(kIniDlgMtd));
    const std::string before = read(settingsPath());
    // An invalid value: the key's first error, nothing written.
    select(*d, "Breite");
    field(*d).setText("abc");
    // Takes the focus away from the field first; otherwise the check below would pass even if the
    // refused save did not set it.
    d->tree().setFocus();
    d->page()->get<tamo::gui::Button>("PBSAVE").press();
    EXPECT_EQ(d->page()->control("ERRMSG")->caption(), "Ungültiger ganzzahliger Wert (1 ... 99).");
    // The field has the focus in its window (the window itself need not be active).
    EXPECT_EQ(field(*d).widget()->window()->focusWidget(), field(*d).widget());
    EXPECT_EQ(read(settingsPath()), before);
    // Another key of the item: written, the item's text stays.
    field(*d).setText(" 12 ");
    d->page()->get<tamo::gui::Button>("PBSAVE").press();
    EXPECT_EQ(d->page()->control("ERRMSG")->caption(), "");
    EXPECT_EQ(tamo::profile::getString(settingsPath(), "MAIN", "L1WIDTH", ""), "12");
    EXPECT_FALSE(find(d->tree(), "", "First").empty());
    // The item's name key: its tree text follows.
    select(*d, "Name");
    field(*d).setText("Renamed");
    d->page()->get<tamo::gui::Button>("PBSAVE").press();
    EXPECT_EQ(tamo::profile::getString(settingsPath(), "MAIN", "L1NAME", ""), "Renamed");
    EXPECT_TRUE(find(d->tree(), "", "First").empty());
    EXPECT_FALSE(find(d->tree(), "", "Renamed").empty());
    // The section group item's name key too.
    select(*d, "Projekttitel");
    field(*d).setText("Beta");
    d->page()->get<tamo::gui::Button>("PBSAVE").press();
    EXPECT_FALSE(find(d->tree(), "", "Beta").empty());
    // A section's key does not rename the section.
    select(*d, "Titel");
    field(*d).setText("World");
    d->page()->get<tamo::gui::Button>("PBSAVE").press();
    EXPECT_EQ(tamo::profile::getString(settingsPath(), "MAIN", "TITLE", ""), "World");
    EXPECT_FALSE(find(d->tree(), "", "Main").empty());
}

// A value the file gives back otherwise than it was typed (the settings
// reader takes the quotes off a quoted value) is not answered as saved.
TEST_F(IniEditorDialogTest, SavingReadsTheValueBackAndRefusesWhatDiffers) {
    auto d = open(kIniDlgSettings, std::string(kIniDlgMtd));
    // The second text has blanks outside the quotes: trimming removes those and leaves a quoted
    // value, which reads back without its quotes and is refused just like the first.
    for (const std::string typed : {"\"Typed\"", " \"Quoted\" "}) {
        select(*d, "Titel");
        field(*d).setText(typed);
        d->page()->get<tamo::gui::Button>("PBSAVE").press();
        EXPECT_EQ(d->page()->control("ERRMSG")->caption(), "Wert konnte nicht gespeichert werden") << typed;
        EXPECT_EQ(field(*d).widget()->window()->focusWidget(), field(*d).widget());
    }
    // What reads back as typed is saved.
    select(*d, "Titel");
    field(*d).setText("Plain");
    d->page()->get<tamo::gui::Button>("PBSAVE").press();
    EXPECT_EQ(d->page()->control("ERRMSG")->caption(), "");
    EXPECT_EQ(tamo::profile::getString(settingsPath(), "MAIN", "TITLE", ""), "Plain");
}

// The Enter key goes past the disabled save button, so the handler itself has to check that the
// selected item is a key and may be written.
TEST_F(IniEditorDialogTest, EnterSavesOnlyAWritableKey) {
    auto d = open(kIniDlgSettings, std::string(kIniDlgMtd));
    const std::string before = read(settingsPath());
    const auto enter = [&] {
        tamo::gui::KeyEvent up;
        // Sent as the release of key 13, the event the field is expected to act on.
        up.type = tamo::gui::KeyEvent::KeyUp;
        up.key = 13;
        field(*d).sendKey(up);
    };
    for (const std::string item : {"Main", "Fest"}) {
        select(*d, item);
        // Setting the text from code works on a read-only field too, so there really is a changed
        // text that Enter could wrongly save.
        field(*d).setText("changed");
        enter();
        EXPECT_EQ(read(settingsPath()), before) << item;
    }
    select(*d, "Titel");
    field(*d).setText("Typed");
    enter();
    EXPECT_EQ(tamo::profile::getString(settingsPath(), "MAIN", "TITLE", ""), "Typed");
}

// Three endings, each with a dialog and settings file of its own. OK with no key selected ends
// with 0 and writes nothing. OK with an invalid value keeps the dialog open until the value is
// corrected (1000 is refused, 5 is accepted). Cancel ends with -1.
TEST_F(IniEditorDialogTest, OkSavesTheShownKeyAndCancelEndsWithMinusOne) {
    {
        auto d = open(kIniDlgSettings, std::string(kIniDlgMtd));
        const std::string before = read(settingsPath());
        select(*d, "Main");
        d->get<tamo::gui::Button>("PBOK").press();
        EXPECT_TRUE(d->isEnded());
        EXPECT_EQ(d->_XIRC, 0);
        EXPECT_EQ(read(settingsPath()), before);
    }
    {
        auto d = open(kIniDlgSettings, std::string(kIniDlgMtd));
        select(*d, "Breite");
        field(*d).setText("1000");
        d->PBOK();
        EXPECT_FALSE(d->isEnded());
        EXPECT_EQ(d->page()->control("ERRMSG")->caption(), "Ungültiger ganzzahliger Wert (1 ... 99).");
        field(*d).setText("5");
        d->PBOK();
        EXPECT_TRUE(d->isEnded());
        EXPECT_EQ(d->_XIRC, 0);
        EXPECT_EQ(tamo::profile::getString(settingsPath(), "MAIN", "L1WIDTH", ""), "5");
    }
    {
        auto d = open(kIniDlgSettings, std::string(kIniDlgMtd));
        d->get<tamo::gui::Button>("PBCANCEL").press();
        EXPECT_TRUE(d->isEnded());
        EXPECT_EQ(d->_XIRC, -1);
    }
}

TEST_F(IniEditorDialogTest, MissingMetadataShowsTheBoxAndEndsWithMinusOne) {
    // Queued before the dialog is opened, because the box already appears while the dialog is
    // being constructed.
    tamo::gui::test::queueAnswer(tamo::gui::IDOK);
    auto d = open(kIniDlgSettings, std::nullopt);
    EXPECT_EQ(d->_XIRC, -1);
    ASSERT_EQ(tamo::gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(tamo::gui::test::shownBoxes()[0].text, "Metadatei nicht vorhanden");
    EXPECT_NE(tamo::gui::test::shownBoxes()[0].caption.find("Fehler"), std::string::npos);
}

// After copying, the new item is selected, so pressing delete removes the copy and not the source.
// That brings LCOUNT back from 2 to 1 and moves the selection up to the group.
TEST_F(IniEditorDialogTest, CopyAndDeleteButtonsWorkTheSelectedItem) {
    auto d = open(kIniDlgSettings, std::string(kIniDlgMtd));
    select(*d, "First");
    d->page()->get<tamo::gui::Button>("PBCOPY").press();
    EXPECT_EQ(tamo::profile::getString(settingsPath(), "MAIN", "L2NAME", ""), "Kopie (1) von First");
    EXPECT_EQ(d->tree().text(d->tree().selectedItem()), "Kopie (1) von First");
    // The copy is selected and the page shows it.
    EXPECT_TRUE(d->page()->control("PBDELETE")->isEnabled());
    d->page()->get<tamo::gui::Button>("PBDELETE").press();
    EXPECT_EQ(tamo::profile::getString(settingsPath(), "MAIN", "L2NAME", "<none>"), "<none>");
    EXPECT_EQ(tamo::profile::getString(settingsPath(), "MAIN", "LCOUNT", ""), "1");
    EXPECT_EQ(d->tree().text(d->tree().selectedItem()), "Lines");
}

// A typed value, whether the prompt takes it, and what the key then holds; stored has no meaning
// for a refused value.
struct IniValuePromptCase {
    std::string typed;
    bool ok;
    std::string stored;
};

// With P10 in use, "P1" is refused because P10 begins with it, and "p10" because case does not
// count. The empty text is refused in spite of ALLOWEMPTY=1, since any value begins with it. An
// accepted value is trimmed but keeps its case: " p3 " is stored as p3.
TEST_F(IniEditorDialogTest, TheValuePromptRefusesAValueThatAUsedOneBeginsWith) {
    // The object is created before its file is written; the description is read later, when
    // GETMETADATA is called in the loop.
    const auto md = std::make_shared<OXCFGMANINIFILE>(tamo::app::masterDataDirectory() + "/P.MTD", false, false);
    write(tamo::app::masterDataDirectory() + "/P.MTD", "[K]\r\nNAME=Code\r\nDESCR=Kennung\r\nALLOWEMPTY=1\r\n");
    const std::vector<IniValuePromptCase> cases = {
        {"P3", true, "P3"},
        {" p3 ", true, "p3"},
        {"p10", false, ""},
        {"P1", false, ""},
        {"", false, ""},
        // A used value in small letters is taken in capitals too, and as it is.
        {"Q7", false, ""},
        {"q7", false, ""},
    };
    for (const auto& c : cases) {
        OXINIKEY key("Code", "PRJ1");
        key.GETMETADATA("K", md);
        // A value that differs from every typed one, so the check at the end of the round can tell
        // an untouched key from a changed one.
        key.SETVALUE("old");
        tamo::classification::INIEDITORVALUEDIALOG prompt(nullptr, key, {"P10", "q7"});
        EXPECT_EQ(prompt.caption(), "Wert für Kennung");
        prompt.get<tamo::gui::Edit>("SLEVALUE").setText(c.typed);
        if (c.typed == "P3") shot(prompt, "INIEDITORVALUEDIALOG.png");
        // A refused value takes the focus back to its field.
        prompt.show();
        // In Qt a widget reports focus just when its window is active, so the window is shown and
        // activated first. The focus is then put on the cancel button, so that finding it in the
        // field proves that the refusal moved it.
        QApplication::setActiveWindow(prompt.window());
        prompt.control("PBCANCEL")->setFocus();
        prompt.PBOK();
        EXPECT_EQ(prompt.isEnded(), c.ok) << c.typed;
        if (!c.ok) {
            EXPECT_TRUE(prompt.control("SLEVALUE")->hasFocus()) << c.typed;
        }
        EXPECT_EQ(prompt.control("ERRMSG")->caption(), c.ok ? "" : "Wert nicht eindeutig") << c.typed;
        EXPECT_EQ(key.CVALUE(), c.ok ? c.stored : "old") << c.typed;
        if (c.ok) {
            EXPECT_EQ(prompt._XIRC, 0);
        }
    }
    OXINIKEY key("Code", "PRJ1");
    key.GETMETADATA("K", md);
    key.SETVALUE("old");
    tamo::classification::INIEDITORVALUEDIALOG prompt(nullptr, key, {"P10"});
    // A value that would be accepted, so it is the cancel button alone that keeps it out of the
    // key.
    prompt.get<tamo::gui::Edit>("SLEVALUE").setText("P5");
    prompt.get<tamo::gui::Button>("PBCANCEL").press();
    EXPECT_EQ(prompt._XIRC, -1);
    EXPECT_EQ(key.CVALUE(), "old");
}

// Each count of the metadata or the settings stated as 2000000000: the
// editor loads at once, and a metadata list that ends short is named in
// one message (file and missing entry).
struct IniEditorHugeCount {
    // One count entry to be blown up: the file it stands in, the text to replace and its
    // replacement.
    const char* name;
    bool inMetadata;
    std::string from, to;
    const char* missing;  // the entry the message names; empty for settings counts (no message)
};

// The loops must end where the entries end, not at the stated count. For sections, section groups,
// keys and key groups the first missing entry is named: with three keys described, that is
// [S1_K4]. VarKeys and the counts in the settings file are bounded without a message.
TEST_F(IniEditorLoadTest, CountsOfTwoBillionAreBoundedByTheFile) {
    const std::vector<IniEditorHugeCount> cases = {
        {"SECTIONS", true, "SECTIONS=2", "SECTIONS=2000000000", "[S3]"},
        {"SectionGroups", true, "SectionGroups=1", "SectionGroups=2000000000", "[SG2]"},
        {"Keys", true, "Keys=3\r\nKeyGroups=2", "Keys=2000000000\r\nKeyGroups=2", "[S1_K4]"},
        {"KeyGroups", true, "KeyGroups=2", "KeyGroups=2000000000", "[S1_KG3]"},
        {"VarKeys", true, "VarKeys=1", "VarKeys=2000000000", ""},
        {"LCOUNT", false, "LCOUNT=2", "LCOUNT=2000000000", ""},
        {"L1NP", false, "L1NP=2", "L1NP=2000000000", ""},
        {"HowMany", false, "[PRJ1]", "[PROJECTS]\r\nHowMany=2000000000\r\n[PRJ1]", ""},
    };
    for (const IniEditorHugeCount& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh copies for each round, so one huge count is tried at a time.
        std::string mtd = kIniEditorMtd, ini = kIniEditorSettings;
        std::string& text = c.inMetadata ? mtd : ini;
        // Replaces the first occurrence. If the text to be replaced were not there, find would
        // return npos and replace would throw std::out_of_range, so a row that no longer fits the
        // sample texts fails at once.
        text.replace(text.find(c.from), c.from.size(), c.to);
        tamo::gui::test::reset();
        // Must come before the editor is constructed, as loading happens in its constructor and
        // shows the box there.
        if (*c.missing) tamo::gui::test::queueAnswer(tamo::gui::IDOK);
        OXINIEDITOR editor(settings(ini, mtd));
        // The sample tree has a few dozen nodes and keys at most, so the limit leaves ample room
        // and still catches a loop that follows the stated count.
        EXPECT_LT(inieditorIds(editor).size(), 1000u);
        const auto& boxes = tamo::gui::test::shownBoxes();
        if (*c.missing) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_NE(boxes[0].text.find("TEST.INI.MTD: " + std::string(c.missing)), std::string::npos)
                << boxes[0].text;
        } else {
            EXPECT_TRUE(boxes.empty());
        }
    }
    // Leaves no recorded boxes or unused answers behind for the tests that follow in the same
    // process.
    tamo::gui::test::reset();
}

}  // namespace inieditor_test
