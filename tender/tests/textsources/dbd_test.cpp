// The outside catalogue text library: the binding through the installation's
// settings file, the exchange of positions with the library (played by the
// fake library built with the tests), the tagged text and the refresh of a
// revision's catalogue-linked positions.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "app/values/appvalues.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/plugin/plugin.h"
#include "platform/profile/profile.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/tests/positions_testenv.h"
#include "tender/textsources/dbd.h"
#include "testsupport/testsupport.h"

using namespace tamo;
namespace gt = tamo::gui::test;
using tender::DBD;
using tender::DBDIDENT;
using tender::DBDPOS;
using tender::DBDTEXTERG;

namespace {

// The libraries lie in the plugins folder of the build; the second one, fakedbd_incomplete.so,
// lacks an entry point.
std::string dbdFakePath(const char* name = "fakedbd.so") {
    return (std::filesystem::path(TAMO_BINARY_DIR) / "plugins" / name).string();
}

// Returns the lines that end in a line feed; text after the last one is dropped. "a\nb\n" gives a
// and b, "a\nb" gives just a.
std::vector<std::string> dbdLines(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
        if (c == '\n') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    return out;
}

// The fake library as the tests script it and read its calls.
class DbdFake {
public:
    // Loads the same file that the DBD object binds. Within one process both share one copy of the
    // library and its data, which is why a script set here steers the DBD object and its calls can
    // be read here.
    explicit DbdFake(const std::string& path) {
        EXPECT_TRUE(lib_.load(path)) << lib_.error();
        clear();
    }
    void script(const std::string& text) {
        if (auto fn = lib_.function<void (*)(const char*)>("FakeDbdScript")) fn(text.c_str());
    }
    std::vector<std::string> calls() const {
        auto fn = lib_.function<const char* (*)()>("FakeDbdCalls");
        // A library without this entry gives an empty list instead of a failure.
        return fn ? dbdLines(fn()) : std::vector<std::string>{};
    }
    // Forgets the recorded calls but leaves the script in force; bound() relies on that.
    void clear() {
        if (auto fn = lib_.function<void (*)()>("FakeDbdClearCalls")) fn();
    }

private:
    plugin::Library lib_;
};

// Holds its own handle on the fake library for the whole test, so the calls can still be read
// after the DBD object is gone, including the Logout made while it is destroyed.
class DbdLibrary : public tender_test::RevisionEnv {
protected:
    void SetUp() override {
        RevisionEnv::SetUp();
        fake = std::make_unique<DbdFake>(dbdFakePath());
    }
    void TearDown() override {
        fake.reset();
        RevisionEnv::TearDown();
    }
    // The cache has to be cleared after writing, or a value read earlier could still be used at
    // the next binding.
    void dll32(const std::string& value) {
        EXPECT_TRUE(profile::writeString(ini / "ITSCLASS.INI", "SYSTEM", "DLL32", value));
        profile::clearCache();
    }
    // Key and script must be in place before makeLibraryDbd, because it logs in at once. The calls
    // are cleared afterwards, so the lists compared in the tests begin after the Login line.
    std::unique_ptr<DBD> bound(const std::string& script) {
        dll32(dbdFakePath());
        fake->script(script);
        auto dbd = tender::makeLibraryDbd(4711);
        EXPECT_TRUE(dbd->LOGGEDIN());
        fake->clear();
        return dbd;
    }
    std::unique_ptr<DbdFake> fake;
};

// In sync each number answers one poll: 0 means not finished, 1 finished. The first group in
// idents has four numbers, the later ones three, since they leave out the leading 5 that applies
// to them as well. A bar separates the lines of the long text.
const char* const kDbdDelivered =
    "sync=0,0,1\nktxt=Mauerwerk\nidents=5,10,1,2;-3,0,4;-7,2,2\neinheit=m2\nrtf={\\rtf1 x}\n"
    "ltxt=Zeile eins|Zeile zwei\nkennung=STLB-BAU 012 345\nkatalog=LB012\ntxterg=-3:Zusatz A\ntxterg=-7:Zusatz B\n";

}  // namespace

// ---------------------------------------------------------------------------
// Binding

TEST_F(DbdLibrary, WithoutALibraryNothingIsBoundAndChoosingSaysSo) {
    struct Case {
        const char* name;
        std::string dll32;  // "<none>": no settings file, "<nokey>": file without the key
        std::string script;
        std::vector<std::string> calls;  // of the complete fake
    };
    const std::vector<Case> cases{
        {"no settings file", "<none>", "", {}},
        {"no key", "<nokey>", "", {}},
        {"relative path with a folder", "plugins/fakedbd.so", "", {}},
        {"missing file", "/nonexistent/fakedbd.so", "", {}},
        {"missing bare name", "nosuchlib.so", "", {}},
        {"login refused", dbdFakePath(), "login=1\n", {"Login 4711 2 0 0"}},
    };
    for (const Case& c : cases) {
        // Each case starts without the file and with an empty cache, so that no key of the case
        // before is found.
        std::filesystem::remove(ini / "ITSCLASS.INI");
        profile::clearCache();
        if (c.dll32 == "<nokey>")
            EXPECT_TRUE(profile::writeString(ini / "ITSCLASS.INI", "SYSTEM", "OTHER", "x"));
        else if (c.dll32 != "<none>")
            dll32(c.dll32);
        fake->script(c.script);
        fake->clear();
        gt::reset();
        gt::setActive(true);
        // An object comes back in all these cases; the failed binding shows in LOGGEDIN and the
        // code -1 and brings up no box. The box appears when NEWPOS is called.
        auto dbd = tender::makeLibraryDbd(4711);
        EXPECT_FALSE(dbd->LOGGEDIN()) << c.name;
        EXPECT_EQ(dbd->_XSIRC, -1) << c.name;
        EXPECT_TRUE(gt::shownBoxes().empty()) << c.name;
        gt::queueAnswer(gui::IDOK);
        EXPECT_FALSE(dbd->NEWPOS(0)) << c.name;
        ASSERT_EQ(gt::shownBoxes().size(), 1u) << c.name;
        EXPECT_EQ(gt::shownBoxes()[0].text, "Kann keine Verbindung zu StLB-Bau aufbauen.") << c.name;
        EXPECT_TRUE(gt::shownBoxes()[0].caption.ends_with("Fehler")) << c.name;
        EXPECT_EQ(dbd->_XOPOS, nullptr) << c.name;
        // Destroyed before the calls are compared: after a refused login the list must hold the
        // Login alone, with no Logout.
        dbd.reset();
        EXPECT_EQ(fake->calls(), c.calls) << c.name;
    }
}

TEST_F(DbdLibrary, ALibraryLackingOneEntryPointIsNotBoundAndNoneIsCalled) {
    // This is another file with a call record of its own, so it needs its own handle besides the
    // fixture's.
    DbdFake incomplete(dbdFakePath("fakedbd_incomplete.so"));
    dll32(dbdFakePath("fakedbd_incomplete.so"));
    auto dbd = tender::makeLibraryDbd(4711);
    EXPECT_FALSE(dbd->LOGGEDIN());
    EXPECT_EQ(dbd->_XSIRC, -1);
    // The record is read after destruction, which shows that neither binding nor releasing the
    // object called into the library.
    dbd.reset();
    EXPECT_TRUE(incomplete.calls().empty());
}

TEST_F(DbdLibrary, ABareNameIsTakenFromThePluginFolderAndLogsIn) {
    dll32("fakedbd.so");
    auto dbd = tender::makeLibraryDbd(4711);
    EXPECT_TRUE(dbd->LOGGEDIN());
    EXPECT_EQ(dbd->_XSIRC, 0);
    dbd.reset();
    // The calls turn up in the handle that was loaded by full path, so the bare name led to the
    // same file.
    EXPECT_EQ(fake->calls(), (std::vector<std::string>{"Login 4711 2 0 0", "Logout"}));
}

TEST(DbdLibraryPath, BareNamesLieInThePluginFolderAndFoldersAreRefused) {
    const std::string plugins = (std::filesystem::path(app::programDirectory()) / "plugins").string();
    EXPECT_EQ(tender::DBDLIBRARYPATH("dbd.so"), plugins + "/dbd.so");
    EXPECT_EQ(tender::DBDLIBRARYPATH("/opt/dbd/dbd.so"), "/opt/dbd/dbd.so");
    // An empty result means refused. Slash and backslash both count as folder separators, and "."
    // and ".." are refused although they contain neither; an absolute path, as above, is returned
    // unchanged.
    for (const char* refused : {"", "sub/dbd.so", "./dbd.so", "..\\dbd.dll", ".", ".."})
        EXPECT_EQ(tender::DBDLIBRARYPATH(refused), "") << refused;
}

// ---------------------------------------------------------------------------
// Taking positions from the library

TEST_F(DbdLibrary, NewPosWaitsForTheLibraryAndReadsThePositionBack) {
    auto dbd = bound(kDbdDelivered);
    ASSERT_TRUE(dbd->NEWPOS(0));
    ASSERT_NE(dbd->_XOPOS, nullptr);
    const DBDPOS& pos = *dbd->_XOPOS;
    // The library is asked for the length first, and that number goes into the next call:
    // Mauerwerk has 9 letters, hence GetKtxt 9 in the list below. The RTF text works the same way,
    // also with 9 characters.
    EXPECT_EQ(pos._XSILENKURZTEXT, 9);
    EXPECT_EQ(pos._XCKURZTEXT, "Mauerwerk");
    ASSERT_EQ(pos.IHOWMANYIDENTS(), 3);
    // The library names the 5 just once, with the first identifier; reading back carries it over
    // to the other two.
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(pos.GETIDENTBYINDEX(i)._XSITLG, 5) << i;
    EXPECT_EQ(pos.GETIDENTBYINDEX(2)._XSIMERKMAL, -3);
    EXPECT_EQ(pos.GETIDENTBYINDEX(3)._XSIAUSPRAEGUNG, 2);
    EXPECT_EQ(pos._XCEINHEIT, "m2");
    EXPECT_EQ(pos._XILENRTF, 9);
    EXPECT_EQ(pos._XCRTF, "{\\rtf1 x}");
    EXPECT_EQ(pos._XALANGTEXT, (common::StringArray{"Zeile eins", "Zeile zwei"}));
    EXPECT_EQ(pos._XCKENNUNG, "STLB-BAU 012 345");
    EXPECT_EQ(pos._XCKATALOG, "LB012");
    // Only the negative characteristics fetch a supplement.
    ASSERT_EQ(pos.IHOWMANYTEXTERG(), 2);
    EXPECT_EQ(pos.GETTEXTERGBYINDEX(1)._XSIMERKMAL, -3);
    EXPECT_EQ(pos.GETTEXTERGBYINDEX(1)._XCTEXT, "Zusatz A");
    EXPECT_EQ(pos.GETTEXTERGBYINDEX(2)._XSIMERKMAL, -7);
    EXPECT_EQ(pos.GETTEXTERGBYINDEX(2)._XCTEXT, "Zusatz B");
    // The leading 0 in EnableEx stands for a call without a current position. Sync is polled until
    // it gives 1, and nothing is read before that. Lists are read until the library has no more:
    // three identifiers take GetFirstIdent and three GetNextIdent, the last of which finds the
    // end. The supplements come last because their numbers are taken from the identifiers.
    EXPECT_EQ(fake->calls(), (std::vector<std::string>{"EnableEx 0 0 [] 0 65535 65535 65535 65535 []",
                                                       "Sync 0",
                                                       "Sync 0",
                                                       "Sync 1",
                                                       "GetLenKtxt",
                                                       "GetKtxt 9",
                                                       "GetFirstIdent",
                                                       "GetNextIdent",
                                                       "GetNextIdent",
                                                       "GetNextIdent",
                                                       "GetEinheit",
                                                       "GetLenRTFLtxt",
                                                       "GetRTFLtxt 9",
                                                       "GetFirstLtxt",
                                                       "GetNextLtxt",
                                                       "GetNextLtxt",
                                                       "GetKennung",
                                                       "GetKatalogName",
                                                       "GetTxtErg -3",
                                                       "GetTxtErg -7"}));
    EXPECT_TRUE(gt::shownBoxes().empty());
}

// Characteristic 0 is no supplement's number: only the negative one asks.
TEST_F(DbdLibrary, CharacteristicZeroFetchesNoSupplement) {
    // The script offers a supplement for 0 as well, so a wrong request would bring in the text
    // Falsch and not go unnoticed.
    auto dbd = bound("sync=0,0,1\nktxt=Wand\nidents=5,0,1,1;-2,0,1;4,0,1\ntxterg=0:Falsch\ntxterg=-2:Zusatz\n");
    ASSERT_TRUE(dbd->NEWPOS(0));
    ASSERT_NE(dbd->_XOPOS, nullptr);
    const DBDPOS& pos = *dbd->_XOPOS;
    ASSERT_EQ(pos.IHOWMANYIDENTS(), 3);
    EXPECT_EQ(pos.GETIDENTBYINDEX(1)._XSIMERKMAL, 0);
    ASSERT_EQ(pos.IHOWMANYTEXTERG(), 1);
    EXPECT_EQ(pos.GETTEXTERGBYINDEX(1)._XSIMERKMAL, -2);
    EXPECT_EQ(pos.GETTEXTERGBYINDEX(1)._XCTEXT, "Zusatz");
    std::vector<std::string> asked;
    for (const std::string& call : fake->calls())
        if (call.rfind("GetTxtErg", 0) == 0) asked.push_back(call);
    EXPECT_EQ(asked, (std::vector<std::string>{"GetTxtErg -2"}));
}

TEST_F(DbdLibrary, CancelAndErrorsKeepTheCurrentPosition) {
    struct Case {
        const char* sync;
        std::vector<std::string> boxes;  // text of each box shown
    };
    // A poll result of 2 is a cancel and ends without a box. A result other than 0, 1 and 2 is
    // reported with its number; "0,7" waits through one poll and then fails with 7.
    for (const Case& c : {Case{"2", {}}, Case{"0,7", {"Fehler: 7"}}, Case{"-1", {"Fehler: -1"}}}) {
        gt::reset();
        gt::setActive(true);
        auto dbd = bound(std::string("sync=") + c.sync + "\n");
        auto before = std::make_shared<DBDPOS>();
        before->_XCKURZTEXT = "vorher";
        dbd->_XOPOS = before;
        // One answer is queued for each box expected, so the cancel case runs with none.
        for (std::size_t i = 0; i < c.boxes.size(); ++i) gt::queueAnswer(gui::IDOK);
        EXPECT_FALSE(dbd->NEWPOS(0)) << c.sync;
        // Compares the pointers: the very same object must still be current, not a copy with equal
        // texts.
        EXPECT_EQ(dbd->_XOPOS, before) << c.sync;
        EXPECT_EQ(dbd->_XOPOS->_XCKURZTEXT, "vorher") << c.sync;
        ASSERT_EQ(gt::shownBoxes().size(), c.boxes.size()) << c.sync;
        for (std::size_t i = 0; i < c.boxes.size(); ++i) {
            EXPECT_EQ(gt::shownBoxes()[i].text, c.boxes[i]);
            EXPECT_TRUE(gt::shownBoxes()[i].caption.ends_with("Info"));
            EXPECT_EQ(gt::shownBoxes()[i].flags & gui::MB_ICONINFORMATION, gui::MB_ICONINFORMATION);
        }
        const auto calls = fake->calls();
        // GetLenKtxt is the first call of reading back, so its absence shows that reading never
        // began.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "GetLenKtxt"), 0) << c.sync;
    }
}

TEST_F(DbdLibrary, NewPosWithACurrentPositionSendsItAndEditsIt) {
    auto dbd = bound(kDbdDelivered);
    auto current = std::make_shared<DBDPOS>();
    current->_XCKATALOG = "K1";
    (void)current->ADDIDENT({3, 1, 2, 3});
    current->_XALANGTEXT = {"eins"};
    dbd->_XOPOS = current;
    ASSERT_TRUE(dbd->NEWPOS(0));
    // NEWPOS puts a new object in place of the current one, unlike EDITPOS, which fills the one
    // that is there.
    EXPECT_NE(dbd->_XOPOS, current);
    const auto calls = fake->calls();
    ASSERT_GE(calls.size(), 4u);
    // The current position is sent before the library is opened, and the leading 1 in EnableEx,
    // against 0 without a position, marks that there is one to edit.
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 4),
              (std::vector<std::string>{"SetKat K1", "SetFirstIdent 3 1 2 3", "SetFirstLtxt eins",
                                        "EnableEx 1 0 [] 0 65535 65535 65535 65535 []"}));
}

TEST_F(DbdLibrary, EditPosReadsBackIntoTheSameObject) {
    auto dbd = bound(kDbdDelivered);
    auto current = std::make_shared<DBDPOS>();
    (void)current->ADDIDENT({3, 1, 2, 3});
    dbd->_XOPOS = current;
    ASSERT_TRUE(dbd->EDITPOS(0));
    EXPECT_EQ(dbd->_XOPOS, current);
    EXPECT_EQ(current->_XCKURZTEXT, "Mauerwerk");
    // The identifier added above is replaced: the result is the three delivered ones, not four.
    EXPECT_EQ(current->IHOWMANYIDENTS(), 3);
    const auto calls = fake->calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "EnableEx 1 0 [] 0 65535 65535 65535 65535 []"), calls.end());
}

TEST_F(DbdLibrary, Pos2DbdSendsInOrderAndNothingWithoutIdentifier) {
    auto dbd = bound("");
    dbd->_XOPOS = std::make_shared<DBDPOS>();
    dbd->_XOPOS->_XALANGTEXT = {"eins"};
    // A long text alone is not enough: without an identifier POS2DBD returns false before its
    // first call.
    EXPECT_FALSE(dbd->POS2DBD());
    EXPECT_TRUE(fake->calls().empty());

    DBDPOS& pos = *dbd->_XOPOS;
    pos._XCKATALOG = "Kät";
    (void)pos.ADDIDENT({4, -1, 2, 3});
    (void)pos.ADDIDENT({0, 5, 6, 7});
    pos._XALANGTEXT = {};
    (void)pos.ADDTEXTERG({-1, "Text"});
    // The first identifier goes out with four numbers, the following ones with three: of 0, 5, 6,
    // 7 the leading 0 is left out.
    EXPECT_TRUE(dbd->POS2DBD());
    // No long-text line: no long-text call at all. Texts go out in cp1252.
    EXPECT_EQ(fake->calls(), (std::vector<std::string>{"SetKat K\xe4t", "SetFirstIdent 4 -1 2 3", "SetNextIdent 5 6 7",
                                                       "SetTxtErg -1 Text"}));
    fake->clear();
    pos._XALANGTEXT = {"eins", "zwei", "drei"};
    EXPECT_TRUE(dbd->POS2DBD());
    const auto calls = fake->calls();
    // SetKat, SetFirstIdent and SetNextIdent take places 0 to 2, so the long text starts at place
    // 3.
    EXPECT_EQ(std::vector<std::string>(calls.begin() + 3, calls.begin() + 6),
              (std::vector<std::string>{"SetFirstLtxt eins", "SetNextLtxt zwei", "SetNextLtxt drei"}));
}

// ---------------------------------------------------------------------------
// The catalogue position and its tagged text

TEST(DbdPosition, LongTextEndsEveryLineWithCrLf) {
    DBDPOS pos;
    EXPECT_EQ(pos.CLANGTEXT(), "");
    pos._XALANGTEXT = {"eins", "zwei"};
    // The last line gets its ending too, while a position without lines gives an empty string and
    // not a lone CR LF.
    EXPECT_EQ(pos.CLANGTEXT(), "eins\r\nzwei\r\n");
}

TEST(DbdPosition, TaggedTextWritesAndReadsBack) {
    DBDPOS pos;
    pos._XCKATALOG = "LB012";
    (void)pos.ADDIDENT({5, 10, 1, 2});
    (void)pos.ADDIDENT({5, -3, 0, 4});
    (void)pos.ADDTEXTERG({-3, "Zeile 1\r\nZeile 2"});
    const std::string tag = pos.DATA2TAG();
    // The leading number is written once, ahead of the first identifier: 5, 10, 1, 2 and then -3,
    // 0, 4. The 5 of the second identifier is therefore not in the text.
    EXPECT_EQ(tag,
              "[KATALOG]\r\nLB012\r\n[ENDKATALOG]\r\n[IDENTS]\r\n5\r\n10\r\n1\r\n2\r\n-3\r\n0\r\n4\r\n[ENDIDENTS]\r\n"
              "[TEXTERG]\r\n-3\r\nZeile 1\r\nZeile 2\r\n[ENDTEXTERG]\r\n");
    DBDPOS back;
    (void)back.ADDIDENT({1, 1, 1, 1});
    EXPECT_TRUE(back.TAG2DATA(tag));
    EXPECT_EQ(back._XCKATALOG, "LB012");
    // Reading starts afresh, so the identifier put into back beforehand is gone and two remain,
    // not three.
    ASSERT_EQ(back.IHOWMANYIDENTS(), 2);
    EXPECT_EQ(back.GETIDENTBYINDEX(1)._XSITLG, 5);
    EXPECT_EQ(back.GETIDENTBYINDEX(1)._XSIAUSPRAEGUNG, 2);
    // The tagged text has no leading number for the second identifier, and reading sets it to 0;
    // here it is not carried over as it is when reading from the library.
    EXPECT_EQ(back.GETIDENTBYINDEX(2)._XSITLG, 0);
    EXPECT_EQ(back.GETIDENTBYINDEX(2)._XSIMERKMAL, -3);
    EXPECT_EQ(back.GETIDENTBYINDEX(2)._XSIAUSPRAEGUNG, 4);
    ASSERT_EQ(back.IHOWMANYTEXTERG(), 1);
    EXPECT_EQ(back.GETTEXTERGBYINDEX(1)._XSIMERKMAL, -3);
    // Reading ends every line of a supplement with CR LF, so the text comes back two characters
    // longer than it was stored.
    EXPECT_EQ(back.GETTEXTERGBYINDEX(1)._XCTEXT, "Zeile 1\r\nZeile 2\r\n");
}

TEST(DbdPosition, AnEmptyIdentifierBlockGivesNoIdentifier) {
    DBDPOS pos;
    const std::string tag = pos.DATA2TAG();
    // Without supplements the [TEXTERG] block is left out altogether, whereas an empty catalogue
    // name still takes its line.
    EXPECT_EQ(tag, "[KATALOG]\r\n\r\n[ENDKATALOG]\r\n[IDENTS]\r\n[ENDIDENTS]\r\n");
    DBDPOS back;
    (void)back.ADDTEXTERG({-1, "alt"});
    EXPECT_TRUE(back.TAG2DATA(tag));
    EXPECT_EQ(back.IHOWMANYIDENTS(), 0);
    // The text has no supplement block, and yet the old supplement must go.
    EXPECT_EQ(back.IHOWMANYTEXTERG(), 0);
}

TEST(DbdPosition, ATextCutShortKeepsWhatWasRead) {
    struct Case {
        const char* tag;
        int idents;
        int supplements;
        const char* lastText;
    };
    // An identifier counts once its last number is there: four lines for the first, three for each
    // later one. So 5, 1, 2 gives none; 5, 1, 2, 3, 4, 5 gives one and drops the rest; a further 6
    // completes the second. A supplement keeps the text that was read before the cut.
    const std::vector<Case> cases{
        {"[KATALOG]\r\nK\r\n[ENDKATALOG]\r\n[IDENTS]\r\n5\r\n1\r\n2", 0, 0, ""},
        {"[IDENTS]\r\n5\r\n1\r\n2\r\n3\r\n4\r\n5", 1, 0, ""},
        {"[IDENTS]\r\n5\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n[TEXTERG]", 2, 0, ""},
        {"[IDENTS]\r\n[ENDIDENTS]\r\n[TEXTERG]\r\n-2\r\nnoch", 0, 1, "noch\r\n"},
        {"[KATALOG]", 0, 0, ""},
        {"[IDENTS]\r\nx\r\n\r\n-\r\n7\r\n[ENDIDENTS]", 1, 0, ""},
    };
    for (const Case& c : cases) {
        DBDPOS pos;
        EXPECT_TRUE(pos.TAG2DATA(c.tag)) << c.tag;
        EXPECT_EQ(pos.IHOWMANYIDENTS(), c.idents) << c.tag;
        ASSERT_EQ(pos.IHOWMANYTEXTERG(), c.supplements) << c.tag;
        if (c.supplements) {
            EXPECT_EQ(pos.GETTEXTERGBYINDEX(c.supplements)._XCTEXT, c.lastText) << c.tag;
        }
    }
    DBDPOS numbers;
    EXPECT_TRUE(numbers.TAG2DATA("[IDENTS]\r\nx\r\n\r\n-\r\n7\r\n[ENDIDENTS]"));
    ASSERT_EQ(numbers.IHOWMANYIDENTS(), 1);
    // Lines that are no number are read as 0 and still take their place; if they were skipped, the
    // 7 would not land in the fourth field.
    EXPECT_EQ(numbers.GETIDENTBYINDEX(1)._XSITLG, 0);
    EXPECT_EQ(numbers.GETIDENTBYINDEX(1)._XSIAUSPRAEGUNG, 7);
}

// ---------------------------------------------------------------------------
// The refresh of a revision

namespace {

// The rows are written as brace lists, so the order of the members matters; stored() fills them in
// the same order.
struct DbdRefreshRow {
    std::string oz, matcode, unit, shortText, longText, knrkt;
};

// Holds the one identifier 5, 1, 2, 3, which reaches the library as "SetFirstIdent 5 1 2 3".
const char* const kDbdTag = "[KATALOG]\r\nLB012\r\n[ENDKATALOG]\r\n[IDENTS]\r\n5\r\n1\r\n2\r\n3\r\n[ENDIDENTS]\r\n";

// Adds a position table to the library fixture. A test writes the rows, runs DBDREFRESH and
// compares what the table then holds, memos included.
class DbdRefresh : public DbdLibrary {
protected:
    void settings() {
        ASSERT_TRUE(tender::CHECK_KXSET(in(tender::GETKXSET())));
        tender::KXPROJEKTANGABEN stored(in(tender::GETKXSET()));
        stored._XCOZMASKE = "1122PPPPI";
        ASSERT_TRUE(stored.SAVE2DB(in(tender::GETKXSET())));
    }
    void rows(const std::vector<DbdRefreshRow>& rows) {
        settings();
        ASSERT_TRUE(tender::CHECKKXLVPOS(posTable()));
        // Local on purpose: the exclusive hold must end with this method, since DBDREFRESH gives
        // up when the table is held elsewhere.
        dbf::Table t;
        ASSERT_TRUE(t.open(posTable(), dbf::Share::Exclusive));
        for (const auto& r : rows) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", r.oz));
            EXPECT_TRUE(t.putString("UPOS", "000"));
            EXPECT_TRUE(t.putString("POSART1", "N"));
            EXPECT_TRUE(t.putString("MATCODE", r.matcode));
            EXPECT_TRUE(t.putString("EINHEIT", r.unit));
            EXPECT_TRUE(t.putMemo("KURZTEXT", r.shortText));
            EXPECT_TRUE(t.putMemo("LANGTEXT", r.longText));
            EXPECT_TRUE(t.putMemo("KNRKT", r.knrkt));
        }
    }
    std::vector<DbdRefreshRow> stored() {
        std::vector<DbdRefreshRow> out;
        dbf::Table t;
        EXPECT_TRUE(t.open(posTable(), dbf::Share::Shared));
        // Record numbers start at 1, and the rows come back in the order in which rows() appended
        // them.
        for (std::uint32_t r = 1; r <= t.lastRec(); ++r) {
            EXPECT_TRUE(t.goTo(r));
            out.push_back({t.getString("OZ", true), t.getString("MATCODE", true), t.getString("EINHEIT", true),
                           t.getMemo("KURZTEXT"), t.getMemo("LANGTEXT"), t.getMemo("KNRKT")});
        }
        return out;
    }
    static void expectRows(const std::vector<DbdRefreshRow>& got, const std::vector<DbdRefreshRow>& want) {
        // The lengths must agree before the loop uses one index for both lists. A failure here
        // ends the helper, not the calling test.
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].oz, want[i].oz);
            EXPECT_EQ(got[i].matcode, want[i].matcode) << want[i].oz;
            EXPECT_EQ(got[i].unit, want[i].unit) << want[i].oz;
            EXPECT_EQ(got[i].shortText, want[i].shortText) << want[i].oz;
            EXPECT_EQ(got[i].longText, want[i].longText) << want[i].oz;
            EXPECT_EQ(got[i].knrkt, want[i].knrkt) << want[i].oz;
        }
    }
};

}  // namespace

TEST_F(DbdRefresh, ChangesOnlyUnitAndShortTextOfCatalogueLinkedPositions) {
    // Rows 1 and 4 are linked: their code begins with STLB-BAU in some mix of upper and lower
    // case, and their tag holds an identifier. Row 2 has the code but an empty identifier block,
    // row 3 has neither, so both must stay as they are.
    const std::vector<DbdRefreshRow> before{
        {"01010010", "stlb-bau 012", "m", "alt 1", "Lang 1\r\nLang 2", kDbdTag},
        {"01010020", "STLB-BAU 013", "m", "alt 2", "Lang", "[IDENTS]\r\n[ENDIDENTS]\r\n"},
        {"01010030", "01.01001", "St", "ZVEH", "Text", "KEY"},
        {"01010040", "Stlb-Bau 014", "m", "alt 4", "", kDbdTag},
    };
    rows(before);
    dll32(dbdFakePath());
    // The library also delivers another code and other identifiers; the comparison below expects
    // MATCODE and KNRKT unchanged, so neither may be stored.
    fake->script("sync=1\nktxt=Neu\neinheit=m2\nkennung=STLB-BAU 999\nidents=9,9,9,9\n");
    fake->clear();
    EXPECT_EQ(tender::DBDREFRESH(0), 0);
    auto want = before;
    want[0].unit = "m2";
    want[0].shortText = "Neu";
    want[3].unit = "m2";
    want[3].shortText = "Neu";
    expectRows(stored(), want);
    const auto calls = fake->calls();
    EXPECT_EQ(calls.front(), "Login 0 2 0 0");
    EXPECT_EQ(calls.back(), "Logout");
    // Sent once for each linked position, so the count of 2 also shows that rows 2 and 3 never
    // reached the library.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "SetFirstIdent 5 1 2 3"), 2);
    // The stored long text is split at CR LF before it is sent: Lang 1 goes out as the first line,
    // Lang 2 as the next.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SetNextLtxt Lang 2"), calls.end());
    EXPECT_TRUE(gt::shownBoxes().empty());
}

TEST_F(DbdRefresh, AUnitTooLongForItsFieldKeepsTheStoredOne) {
    rows({{"01010010", "STLB-BAU 012", "m", "alt", "", kDbdTag}});
    dll32(dbdFakePath());
    // Seven characters do not fit into the unit field. The unit is then left alone rather than
    // cut, while the short text of the same position is still replaced.
    fake->script("sync=1\nktxt=Neu\neinheit=1234567\n");
    EXPECT_EQ(tender::DBDREFRESH(0), 0);
    expectRows(stored(), {{"01010010", "STLB-BAU 012", "m", "Neu", "", kDbdTag}});
}

TEST_F(DbdRefresh, WithoutCatalogueLinkedPositionsItBindsAndChangesNothing) {
    const std::vector<DbdRefreshRow> before{{"01010010", "01.01001", "St", "ZVEH", "Text", "KEY"}};
    rows(before);
    dll32(dbdFakePath());
    fake->script("sync=1\nktxt=Neu\n");
    fake->clear();
    EXPECT_EQ(tender::DBDREFRESH(0), 0);
    expectRows(stored(), before);
    // The library is bound before it is known whether a position needs it, so Login and Logout
    // appear with nothing between them.
    EXPECT_EQ(fake->calls(), (std::vector<std::string>{"Login 0 2 0 0", "Logout"}));
}

TEST_F(DbdRefresh, WithoutALibraryItSaysSoAndStops) {
    const std::vector<DbdRefreshRow> before{{"01010010", "STLB-BAU 012", "m", "alt", "", kDbdTag}};
    rows(before);
    gt::queueAnswer(gui::IDOK);
    // No DLL32 key was written in this test. The result is 1, against 0 for a finished run, and
    // the one box is the same as for NEWPOS.
    EXPECT_EQ(tender::DBDREFRESH(0), 1);
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "Kann keine Verbindung zu StLB-Bau aufbauen.");
    expectRows(stored(), before);
}

TEST_F(DbdRefresh, APositionTableHeldElsewhereStopsAfterTheRetryPrompt) {
    const std::vector<DbdRefreshRow> before{{"01010010", "STLB-BAU 012", "m", "alt", "", kDbdTag}};
    rows(before);
    dll32(dbdFakePath());
    fake->script("sync=1\nktxt=Neu\n");
    fake->clear();
    dbf::Table held;
    // The table has to be held before DBDREFRESH starts; the answer H confirms that the exclusive
    // open worked, and the hold lasts until release().
    testsupport::HoldingChild holder([&] { return held.open(posTable(), dbf::Share::Exclusive) ? 'H' : 'x'; });
    ASSERT_EQ(holder.answer(), 'H');
    // Four refusals are queued as a reserve; the test asks only that some box was shown, not how
    // many.
    for (int i = 0; i < 4; ++i) gt::queueAnswer(gui::IDNO);
    EXPECT_EQ(tender::DBDREFRESH(0), 1);
    // Released before the rows are compared, because stored() has to open the table itself.
    holder.release();
    EXPECT_FALSE(gt::shownBoxes().empty());
    // Not even a Login is recorded: the position table is tried first, and the library is bound
    // only once that table is open.
    EXPECT_TRUE(fake->calls().empty());
    expectRows(stored(), before);
}
