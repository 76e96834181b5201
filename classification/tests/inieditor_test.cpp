// The INI editor's key and section model: key names in the settings file,
// the key description read from the metadata file and the input check.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "classification/config/cfgmaninifile.h"
#include "classification/config/inikey.h"

namespace inieditor_test {

namespace sfs = std::filesystem;
using tamo::classification::OXCFGMANINIFILE;
using tamo::classification::OXINIKEY;

// Gives each test its own temporary directory. The process id and test name in the path keep
// parallel runs apart.
class IniEditorModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = sfs::temp_directory_path() / ("inieditor-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was aborted may have left a directory of the same name; its files must not
        // leak into this test.
        sfs::remove_all(dir_);
        sfs::create_directories(dir_);
    }
    void TearDown() override { sfs::remove_all(dir_); }

    std::shared_ptr<OXCFGMANINIFILE> metadata(const std::string& text) const {
        const std::string path = (dir_ / "TEST.INI.MTD").string();
        // Binary mode keeps the \r\n line ends exactly as the test wrote them. The stream is a
        // temporary, so the file is flushed and closed before the next line hands its path on. A
        // second call in the same test overwrites the first text.
        std::ofstream(path, std::ios::binary) << text;
        return std::make_shared<OXCFGMANINIFILE>(path, false, false);
    }

    sfs::path dir_;
};

struct IniKeyNameCase {
    int groupIndex;
    int pattern;
    bool nameAsPrefix;
    std::string expected;
};

// With prefix L3, group index 2 and key NAME, the counter goes either before the key (L32NAME) or
// after it (L3NAME2). NameAsPrefix drops the counter and leaves L3NAME. A group index of 0 or
// below drops prefix and counter alike, whatever the pattern, and leaves NAME.
TEST(IniEditorKeyName, FollowsGroupIndexPatternAndNameAsPrefix) {
    const std::vector<IniKeyNameCase> cases = {
        {2, OXINIKEY::KKEYPATTERNPREFIXCOUNTERKEY, false, "L32NAME"},
        {2, OXINIKEY::KKEYPATTERNPREFIXKEYCOUNTER, false, "L3NAME2"},
        {2, OXINIKEY::KKEYPATTERNPREFIXKEYCOUNTER, true, "L3NAME"},
        {0, OXINIKEY::KKEYPATTERNPREFIXKEYCOUNTER, false, "NAME"},
        {-1, OXINIKEY::KKEYPATTERNPREFIXCOUNTERKEY, true, "NAME"},
    };
    for (const auto& c : cases) {
        // The trailing blanks must not reach the composed name, where they would end up between
        // key and counter.
        OXINIKEY key("NAME  ", "SECTION");
        // The setter keeps the prefix trimmed; the name trims it again.
        key.SETPREFIX(" L3 ");
        EXPECT_EQ(key.CPREFIX(), "L3");
        key.SETGROUPINDEX(c.groupIndex);
        key.SETKEYPATTERN(c.pattern);
        key.SETNAMEASPREFIX(c.nameAsPrefix);
        EXPECT_EQ(key.CNAME(), c.expected) << c.groupIndex << "/" << c.pattern << "/" << c.nameAsPrefix;
    }
    // A key set up through INIT alone must start with the counter-before-key pattern and without
    // NameAsPrefix.
    OXINIKEY fresh;
    fresh.INIT("K", "S");
    EXPECT_EQ(fresh._XIKEYPATTERN, OXINIKEY::KKEYPATTERNPREFIXCOUNTERKEY);
    EXPECT_FALSE(fresh._XLNAMEASPREFIX);
    EXPECT_EQ(fresh.CSECTION(), "S");
}

// The first section is written in lower case with mixed-case entries but is asked for as S1_K1, so
// section and entry names have to match regardless of case.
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
    // The key keeps the very object it was given; this compares pointers, not contents.
    EXPECT_EQ(full.OMETADATA(), md);

    // This section holds nothing but a name. Each missing entry reads as empty, 0 or false, except
    // visibility, which defaults to true so that an undescribed key still shows.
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

TEST_F(IniEditorModelTest, MissingMetadataFileReadsAsEmptyDescription) {
    auto md = std::make_shared<OXCFGMANINIFILE>((dir_ / "NONE.MTD").string(), false, false);
    OXINIKEY key("K", "S");
    key.GETMETADATA("S1_K1", md);
    EXPECT_EQ(key.CDESCR(), "");
    EXPECT_TRUE(key.LVISIBLE());
    // Reading through a missing file must not create it as a side effect.
    EXPECT_FALSE(sfs::exists(dir_ / "NONE.MTD"));
}

// One check: the value passed in, or the control's text and visibility when there is no value,
// with the expected outcome. The message is compared only when the check is expected to fail.
struct IniKeyCheckCase {
    std::string description;  // the key's metadata section body
    std::optional<std::string> value;
    std::string controlText;
    bool controlVisible;
    bool ok;
    std::string message;
};

// Length counts characters, not bytes: five umlauts and accented letters take ten bytes in UTF-8
// yet fit LEN=5. A missing LEN means 0, so even one letter is too long. With DEC=0 the limits lose
// their fraction: MIN=1.9 becomes 1, so 1 is accepted and the message names 1 ... 10. A negative
// DEC or type D lets any of the texts tried here through.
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
        // Each case rewrites the same metadata file, so the key and its description are created
        // afresh inside the loop.
        const auto md = metadata("[S1_K1]\r\nNAME=K\r\n" + c.description);
        OXINIKEY key("K", "S");
        key.GETMETADATA("S1_K1", md);
        // Results of an earlier check never linger.
        key._XSIRC = -1;
        key._XAERRORS = {"old"};
        const std::string label = c.description + "/" + c.value.value_or("<none>");
        EXPECT_EQ(key.CHECKINPUT(c.value, c.controlText, c.controlVisible), c.ok) << label;
        EXPECT_EQ(key._XSIRC, c.ok ? 0 : -1) << label;
        if (c.ok) {
            EXPECT_TRUE(key._XAERRORS.empty()) << label;
        } else {
            // Exactly one entry proves that the preset "old" was replaced and not added to. It
            // also has to hold before front() is called, which is undefined on an empty vector.
            ASSERT_EQ(key._XAERRORS.size(), 1u) << label;
            EXPECT_EQ(key._XAERRORS.front(), c.message) << label;
        }
    }
}

// Labels are padded to 14 characters, counted as characters, so "Länge" gets nine blanks although
// its umlaut takes two bytes. The type is written with blanks around it in the file and must come
// out trimmed.
TEST_F(IniEditorModelTest, DescriptionTextHasSevenPaddedLines) {
    const auto md = metadata("[S1_K1]\r\nNAME=WIDTH\r\nTYPE= N \r\nLEN=6\r\nDEC=2\r\nMIN=-1.5\r\nMAX=99\r\nALLOWEMPTY=1\r\n"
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
    // The last line carries no line break. A missing ALLOWEMPTY reads as "nein".
    EXPECT_TRUE(shown.ends_with("\r\nLeer          nein")) << shown;
}

}  // namespace inieditor_test
