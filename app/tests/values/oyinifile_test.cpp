/*
 * Checks OYINIFILE, which reads and writes typed values in an INI file and first decides which
 * file a name stands for. A bare name lies in the INI directory, but for the subsystem files the
 * open project's version can add a release suffix, and a copy in the project folder goes first.
 * After a read, _XLNOSUCHENTRY tells whether the key was missing. A OneLook holds the file's
 * content for a run of reads, until its scope ends or something is written through the object.
 */
#include "app/values/oyinifile.h"

#include <functional>

#include "app/tests/settings_testenv.h"
#include "app/values/appvalues.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"

using namespace tamo::app;
using namespace settings_test;

namespace {

class IniFile : public SettingsEnv {};

class FakeTranslator : public SettingsLinks {
public:
    // The wrapping shows in a result which texts went through translation.
    std::string translate(const std::string& text) override { return "T(" + text + ")"; }
};

}  // namespace

TEST_F(IniFile, BareNameLiesInIniDirectoryAndPathsKeepTheirCase) {
    // A bare name is joined to the INI directory; a name with a path is taken as it stands.
    EXPECT_EQ(OYINIFILE("Some.ini").CFILE(), (ini / "Some.ini").string());
    const std::string abs = (root / "Mixed" / "Case.Ini").string();
    EXPECT_EQ(OYINIFILE(abs).CFILE(), abs);
    // A backslash makes the name a path too.
    EXPECT_EQ(OYINIFILE("sub\\file.ini").CFILE(), "sub\\file.ini");
    EXPECT_EQ(_INIFILE("A.INI"), (ini / "A.INI").string());
    EXPECT_EQ(_USERINIFILE("A.INI"), "A.INI");
    setIniDirectory("");
    // With no INI directory the name stays bare and gets no leading slash, which would point to
    // the root.
    EXPECT_EQ(_INIFILE("A.INI"), "A.INI");
}

TEST_F(IniFile, TypedReads) {
    writeAll(ini / "T.INI",
             "[S]\r\nEmpty=\r\nNum=42\r\nText=abc\r\nReal=2.5\r\nNil=oyNIL_TOKEN\r\nQuoted=\" x \"\r\n"
             "One=1\r\nTrue=TRUE\r\nTwo=2\r\nYes=YES\r\n");
    OYINIFILE f("t.ini");  // the file is found whatever the case of its name

    // Empty value versus missing key.
    EXPECT_EQ(f.GETINTVALUE("S", "Empty", 7), 0);
    EXPECT_FALSE(f._XLNOSUCHENTRY);
    EXPECT_EQ(f.GETINTVALUE("S", "Missing", 7), 7);
    EXPECT_TRUE(f._XLNOSUCHENTRY);
    EXPECT_EQ(f.GETINTVALUE("s", "NUM", 7), 42);
    // Each read sets the flag anew, so it must be looked at before the next one.
    EXPECT_FALSE(f._XLNOSUCHENTRY);
    EXPECT_EQ(f.GETINTVALUE("S", "Text", 7), 0);
    EXPECT_DOUBLE_EQ(f.GETFLOATVALUE("S", "Real", 1.5), 2.5);
    EXPECT_DOUBLE_EQ(f.GETFLOATVALUE("S", "Nope", 1.5), 1.5);

    // The missing-key marker stored as a value reads as missing.
    EXPECT_EQ(f.GETSTRINGVALUE("S", "Nil", "dflt"), "dflt");
    EXPECT_TRUE(f._XLNOSUCHENTRY);
    // The quotes go, and the blanks they protect stay.
    EXPECT_EQ(f.GETSTRINGVALUE("S", "Quoted"), " x ");
    EXPECT_TRUE(f.GETDATA("S", "Missing", tamo::Value(5.0)) == tamo::Value(5.0));  // default comes back unchanged

    // Logical values.
    struct Case {
        const char* key;
        bool def;
        bool expect;
    } cases[] = {
        {"One", false, true},  {"True", false, false},  {"Two", true, false},    {"Yes", true, false},
        {"Empty", true, true}, {"Empty", false, false}, {"Missing", true, true}, {"Missing", false, false},
    };
    // 1 and TRUE are true. Other text such as 2 or YES is false even when the default is true, but
    // an empty value gives the default, unlike in GETINTVALUE.
    for (const auto& c : cases) EXPECT_EQ(f.GETBOOLVALUE("S", c.key, c.def), c.expect) << c.key << c.def;
}

TEST_F(IniFile, LongValueIsCutTo511Characters) {
    const std::string longValue(600, 'x');
    writeAll(ini / "L.INI", "[S]\r\nK=" + longValue + "\r\n");
    OYINIFILE f("L.INI");
    EXPECT_EQ(f.GETSTRINGVALUE("S", "K").size(), 511u);
}

TEST_F(IniFile, WritesAndWriteBack) {
    OYINIFILE f("W.INI");
    EXPECT_TRUE(f.PUTDATA("A", "K", "v"));
    EXPECT_TRUE(f.SETBOOLVALUE("A", "B1", true));
    EXPECT_TRUE(f.SETBOOLVALUE("A", "B0", false));
    // SETNUMVALUE returns the object so that calls can be chained; the answer of the write is not
    // visible here.
    f.SETNUMVALUE("A", "N", 2.25).SETNUMVALUE("A", "I", 42);
    EXPECT_EQ(f.GETSTRINGVALUE("A", "B1"), "1");
    EXPECT_EQ(f.GETSTRINGVALUE("A", "B0"), "0");
    EXPECT_EQ(f.GETSTRINGVALUE("A", "N"), "2.25");
    EXPECT_EQ(f.GETSTRINGVALUE("A", "I"), "42");

    // The last argument writes the default into the file when the key is missing, so the next read
    // finds 9 without a default.
    EXPECT_EQ(f.GETINTVALUE("A", "New", 9, true), 9);
    EXPECT_EQ(f.GETSTRINGVALUE("A", "New"), "9");
    // A number as key is the same as its text: 17 is read back as "17".
    EXPECT_EQ(f.GETSTRINGVALUE("A", 17, "seventeen", true), "seventeen");
    EXPECT_EQ(f.GETSTRINGVALUE("A", "17"), "seventeen");
    EXPECT_DOUBLE_EQ(f.GETFLOATVALUE("A", 18, 0.5, true), 0.5);
    EXPECT_EQ(f.GETSTRINGVALUE("A", "18"), "0.5");

    EXPECT_TRUE(f.DELETEKEY("A", "K"));
    EXPECT_EQ(f.GETSTRINGVALUE("A", "K", "gone"), "gone");
    EXPECT_TRUE(f.DELETESECTION("A"));
    EXPECT_EQ(f.GETSTRINGVALUE("A", "N", "gone"), "gone");
}

TEST_F(IniFile, OneLookAnswersFromTheFileAsItWasAndEndsWithAWrite) {
    OYINIFILE f("LOOK.INI");
    {
        // Missing when the look begins: it stays missing for the look's reads.
        const OYINIFILE::OneLook look(f);
        // Written past the object, so the running look does not notice it.
        writeAll(ini / "LOOK.INI", "[S]\r\nK=1\r\n");
        EXPECT_EQ(f.GETINTVALUE("S", "K", 7), 7);
        EXPECT_TRUE(f._XLNOSUCHENTRY);
    }
    // The next step looks afresh and sees the file that appeared.
    EXPECT_EQ(f.GETINTVALUE("S", "K", 7), 1);
    {
        const OYINIFILE::OneLook look(f);
        EXPECT_EQ(f.GETSTRINGVALUE("S", "K"), "1");
        writeAll(ini / "LOOK.INI", "[S]\r\nK=22\r\n");
        EXPECT_EQ(f.GETSTRINGVALUE("S", "K"), "1");
        // A copy made during the look reads the file itself.
        OYINIFILE copy = f;
        // The copy sees 22 while f still answers 1: the held content is not handed on to a copy.
        EXPECT_EQ(copy.GETSTRINGVALUE("S", "K"), "22");
        // A write through the object ends the look: its own value reads back.
        EXPECT_TRUE(f.PUTDATA("S", "J", "3"));
        EXPECT_EQ(f.GETSTRINGVALUE("S", "J"), "3");
        // The write went into the file as it now is, not into the held content; otherwise K would
        // have gone back to 1.
        EXPECT_EQ(f.GETSTRINGVALUE("S", "K"), "22");
    }
    struct Case {
        const char* name;
        std::function<bool(OYINIFILE&)> change;
    } cases[] = {
        {"delete key", [](OYINIFILE& g) { return g.DELETEKEY("S", "K"); }},
        {"delete section", [](OYINIFILE& g) { return g.DELETESECTION("S"); }},
    };
    for (const auto& c : cases) {
        writeAll(ini / "LOOK.INI", "[S]\r\nK=4\r\n");
        // Begun after the file is rewritten, and anew in each round, so that each deletion has a
        // running look to end.
        const OYINIFILE::OneLook look(f);
        EXPECT_EQ(f.GETSTRINGVALUE("S", "K"), "4") << c.name;
        EXPECT_TRUE(c.change(f)) << c.name;
        EXPECT_EQ(f.GETSTRINGVALUE("S", "K", "gone"), "gone") << c.name;
    }
}

TEST_F(IniFile, FailedWritesAnswerFalse) {
    writeAll(root / "plainfile", "not a folder");
    // The folder part of the path is a plain file, so the writes must fail, and the read falls
    // back to its default.
    OYINIFILE f((root / "plainfile" / "X.INI").string());
    EXPECT_FALSE(f.PUTDATA("A", "K", "v"));
    EXPECT_FALSE(f.SETBOOLVALUE("A", "K", true));
    EXPECT_EQ(f.GETSTRINGVALUE("A", "K", "none"), "none");
}

TEST_F(IniFile, Collection) {
    tamo::gui::test::reset();
    tamo::gui::test::setActive(true);
    writeAll(ini / "C.INI",
             "[List]\r\nHowMany=3\r\nItem1=first\r\nItem2=\r\nItem3=third\r\n[Huge]\r\nHowMany=999999999\r\n"
             "Item1=a\r\n[Gap]\r\nHowMany=3\r\nItem1=a\r\nItem3=c\r\n");
    OYINIFILE f("C.INI");
    const auto plain = f.GETCOLLECTION("List");
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_EQ(plain[0].text(), "first");
    // An empty item is still an item; only a missing key ends the list.
    EXPECT_EQ(plain[1].text(), "");
    EXPECT_EQ(plain[2].text(), "third");
    EXPECT_TRUE(tamo::gui::test::shownBoxes().empty());

    FakeTranslator t;
    setSettingsLinks(&t);
    // The result is now pairs of text and number, led by a translated entry with number 0. The
    // items keep their numbers from the file, so the third item has number 3 at index 3.
    const auto pairs = f.GETCOLLECTION("List", true, true);
    ASSERT_EQ(pairs.size(), 4u);
    EXPECT_EQ(pairs[0].array()[0].text(), "T(<ohne>)");
    EXPECT_EQ(pairs[0].array()[1].number(), 0);
    EXPECT_EQ(pairs[3].array()[0].text(), "third");
    EXPECT_EQ(pairs[3].array()[1].number(), 3);
    // The leading entry comes even when the section does not exist.
    EXPECT_EQ(f.GETCOLLECTION("Missing", false, true).size(), 1u);
    // The translator is a local of this test, so the link to it is taken back before it goes.
    setSettingsLinks(nullptr);

    // A count beyond the items ends at the first missing one, with a message naming file and entry.
    struct Case {
        const char* section;
        std::size_t size;
        const char* missing;
    };
    // In Gap, Item3 exists but is not reached, because reading stops at the missing Item2. In Huge
    // the same rule keeps the large count from mattering.
    for (const Case c : {Case{"Huge", 1, "C.INI: [Huge] Item2"}, Case{"Gap", 1, "C.INI: [Gap] Item2"}}) {
        tamo::gui::test::reset();
        tamo::gui::test::setActive(true);
        tamo::gui::test::queueAnswer(tamo::gui::IDOK);
        EXPECT_EQ(f.GETCOLLECTION(c.section).size(), c.size) << c.section;
        ASSERT_EQ(tamo::gui::test::shownBoxes().size(), 1u) << c.section;
        EXPECT_NE(tamo::gui::test::shownBoxes()[0].text.find(c.missing), std::string::npos)
            << tamo::gui::test::shownBoxes()[0].text;
    }
}

// Release suffixes and project copies of the subsystem settings files.
TEST_F(IniFile, ReleaseSuffixWithoutProjectCopy) {
    const auto project = openProject("proj43");
    writeAll(project / "MVLT.INI", "[Version]\r\nVersion=4.3\r\n");
    writeAll(ini / "OXCM.INI.R4.3", "[S]\r\nFrom=release\r\n");
    writeAll(ini / "OXCM.INI", "[S]\r\nFrom=plain\r\n");
    OYINIFILE f("oxcm.ini");
    // The suffix is added to the name as it was given. The file on disk is in upper case and is
    // found all the same.
    EXPECT_EQ(f.CFILE(), (ini / "oxcm.ini").string() + ".R4.3");
    EXPECT_EQ(f.GETSTRINGVALUE("S", "From"), "release");
}

TEST_F(IniFile, ProjectCopyOfOlderRelease) {
    const auto project = openProject("proj41");
    writeAll(project / "MVLT.INI", "[Version]\r\nVersion=4.1\r\n");
    writeAll(project / "OXCM.INI", "[S]\r\nFrom=project\r\n");
    OYINIFILE f("oxcm.ini");
    // The project's own copy goes before the plain file in the INI directory.
    EXPECT_EQ(f.CFILE(), (project / "OXCM.INI").string());
    EXPECT_EQ(f.GETSTRINGVALUE("S", "From"), "project");
    // 4.1 has no suffix: without a project copy the plain global file serves.
    std::filesystem::remove(project / "OXCM.INI");
    EXPECT_EQ(OYINIFILE("OXCM.INI").CFILE(), (ini / "OXCM.INI").string());
}

TEST_F(IniFile, ReleaseSuffixTable) {
    EXPECT_EQ(OYINIFILE::releaseSuffix("4.2"), ".R4.2");
    EXPECT_EQ(OYINIFILE::releaseSuffix("4.21"), ".R4.21");
    EXPECT_EQ(OYINIFILE::releaseSuffix("4.3"), ".R4.3");
    EXPECT_EQ(OYINIFILE::releaseSuffix("4.1"), "");
    // The release is compared as text, not as a number: 4.30 is not taken for 4.3.
    EXPECT_EQ(OYINIFILE::releaseSuffix("4.30"), "");
}

TEST_F(IniFile, NoProjectOpen) {
    const auto cwd = std::filesystem::current_path();
    // The marker for an undefined project could be used by mistake as a relative path. Working
    // from the test's own folder makes such a stray folder visible.
    std::filesystem::current_path(root);
    OYINIFILE f("DWGMAN.INI");
    // With no project open the release counts as 4.3.
    EXPECT_EQ(f.CFILE(), (ini / "DWGMAN.INI").string() + ".R4.3");
    EXPECT_FALSE(std::filesystem::exists(root / kUndefinedProject));  // nothing written anywhere
    // The working directory belongs to the whole process and must be put back.
    std::filesystem::current_path(cwd);
}

TEST_F(IniFile, MissingVersionIsWrittenAs43) {
    const auto project = openProject("nover");
    OYINIFILE f("OXV.INI");
    EXPECT_EQ(f.CFILE(), (ini / "OXV.INI").string() + ".R4.3");
    // Finding the file also enters the missing version in the project's MVLT.INI.
    EXPECT_NE(readAll(project / "MVLT.INI").find("Version=4.3"), std::string::npos);
}

TEST_F(IniFile, ReleaseIndependentAndContainedNames) {
    const auto project = openProject("proj");
    writeAll(project / "MVLT.INI", "[Version]\r\nVersion=4.3\r\n");
    // No suffix, though the project is of release 4.3: this name does not depend on the release.
    EXPECT_EQ(OYINIFILE("OXM.INI").CFILE(), (ini / "OXM.INI").string());
    writeAll(project / "oxm.ini", "[S]\r\nK=1\r\n");  // found without regard to case
    EXPECT_EQ(OYINIFILE("OXM.INI").CFILE(), (project / "OXM.INI").string());
    // A name that merely contains a subsystem name is that subsystem's file.
    writeAll(project / "OXCM.INI.R4.3", "");
    // The project's file is answered under the subsystem's name, and the leading MY is dropped.
    // The file may be empty, since its being there is enough.
    EXPECT_EQ(OYINIFILE("MYOXCM.INI").CFILE(), (project / "OXCM.INI.R4.3").string());
    // Other names are left alone.
    EXPECT_EQ(OYINIFILE("OTHER.INI").CFILE(), (ini / "OTHER.INI").string());
}
