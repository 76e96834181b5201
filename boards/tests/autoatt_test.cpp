// The value history of the attributes, the edit defaults and the automatic
// attribute rules on attribute fixtures.
#include "boards/tests/board_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <set>

#include "app/tests/workbook_readback.h"
#include "boards/schematicsetup.h"
#include "platform/fs/fault.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "testsupport/forklimit.h"

using namespace tamo;
using namespace tamo::boards;

namespace {

namespace drv = tamo::gui::test;
namespace stdfs = std::filesystem;

// A definition for the history and the rules.
OXATTDEF histDef(int code, int inputMethod, bool autoOverwrite = false, bool lqIntDim = false) {
    // Both flags of attDef are set here, so a definition takes part in the automatic methods and
    // in the value history unless a test clears one afterwards, as for 1043 and 1072.
    OXATTDEF d = board_test::attDef(code, "A" + std::to_string(code), true, true);
    d._XSIINPMETHOD = static_cast<std::int16_t>(inputMethod);
    d._XLAUTOOVWR = autoOverwrite;
    d._XLLQINTDIM = lqIntDim;
    return d;
}

// "ATTCODE|ATTVAL|T/F" of every record of a history table, in record order.
std::vector<std::string> historyRows(const std::string& file) {
    std::vector<std::string> out;
    dbf::Table t;
    // A table that does not open gives an empty list, the same as a table without records, so a
    // caller expecting rows fails on the comparison and not here.
    if (!t.open(file, dbf::Share::Shared)) return out;
    for (t.goTop(); !t.eof(); t.skip(1))
        out.push_back(std::to_string(static_cast<int>(t.getNumber("ATTCODE"))) + "|" + t.getString("ATTVAL", true) +
                      "|" + (t.getLogical("LASTVAL") ? "T" : "F"));
    return out;
}

std::shared_ptr<gui::DialogResource> listResource() {
    // The resource is parsed from text in memory, so the pick list tests need no resource file.
    // The one control is the list box LBVALS, which the tests fetch by that name.
    return std::make_shared<gui::DialogResource>(gui::parseDialogResource(
        "DIALOG HISTTEST 0 0 200 120 \"t\"\nFONT \"MS Sans Serif\" 8\n100 LISTBOX LBVALS \"\" 2 2 100 100\n",
        "HISTTEST.dlg"));
}

class History : public board_test::BoardEnv {
protected:
    void SetUp() override {
        BoardEnv::SetUp();
        // The second number decides where a value is remembered: 2 for the project's table, 1 for
        // the master data's table, 0 for nowhere. 1042 is the one definition here that lets a
        // default overwrite a value already present.
        defs = std::make_shared<OXATTDEFS>(
            std::vector<OXATTDEF>{histDef(1027, 2), histDef(1040, 1), histDef(1041, 0), histDef(1042, 2, true)});
    }
    // The history finds the input method through the definition, so an attribute gets its
    // definition from defs before it is handed over. The tag is the code as text.
    OXATTRIB attrib(int code, const std::string& value) {
        OXATTRIB a(std::to_string(code), value);
        defs->SETATTDEF(a);
        return a;
    }
    std::string projectTable() const { return proj + "/OXATTV.DBF"; }
    std::shared_ptr<OXATTDEFS> defs;
};

TEST_F(History, StoringMovesTheLastValueMark) {
    OXATTVALS vals(md.string(), proj);
    ASSERT_EQ(vals._XSIRC, 0);
    EXPECT_TRUE(vals.STOREATTRIB(attrib(1027, "B16")));
    // Trailing blanks do not make a new value: the table still has one record afterwards.
    EXPECT_TRUE(vals.STOREATTRIB(attrib(1027, "B16  ")));
    EXPECT_EQ(historyRows(projectTable()), (std::vector<std::string>{"1027|B16|T"}));
    EXPECT_TRUE(vals.STOREATTRIB(attrib(1027, "C10")));
    EXPECT_EQ(historyRows(projectTable()), (std::vector<std::string>{"1027|B16|F", "1027|C10|T"}));
    EXPECT_EQ(vals.GETDEFAULT(attrib(1027, "")), "C10");
    // Storing a value that is already known appends nothing. The mark returns to the first record
    // and leaves C10, so the record order stays B16, C10 while T and F change places.
    EXPECT_TRUE(vals.STOREATTRIB(attrib(1027, "B16")));
    EXPECT_EQ(historyRows(projectTable()), (std::vector<std::string>{"1027|B16|T", "1027|C10|F"}));

    // Input method 1 goes to the master data's table; a long value keeps 40 characters.
    const std::string longValue(45, 'x');
    // The 45 characters are cut to the width of the ATTVAL field, and the default read back below
    // is the cut text, not the one passed in.
    EXPECT_TRUE(vals.STOREATTRIB(attrib(1040, longValue)));
    EXPECT_EQ(historyRows((md / "OXATTV.DBF").string()),
              (std::vector<std::string>{"1040|" + std::string(40, 'x') + "|T"}));
    EXPECT_EQ(vals.GETDEFAULT(attrib(1040, "")), std::string(40, 'x'));

    // Nothing for an empty value or input method 0.
    EXPECT_FALSE(vals.STOREATTRIB(attrib(1027, "")));
    EXPECT_FALSE(vals.STOREATTRIB(attrib(1041, "5")));
    EXPECT_EQ(vals.GETDEFAULT(attrib(1041, "")), "");
    EXPECT_EQ(historyRows(projectTable()).size(), 2u);
}

// A value whose write fails, or whose clearing of the former mark fails, is
// not answered as stored, at whichever call the disk gives up.
TEST_F(History, AValueThatCannotBeWrittenIsNotAnsweredAsStored) {
    long failed = 0;
    // The loop has no fixed end because the number of disk calls in one store is not known here.
    // Round n lets call n fail. If a store made three calls, rounds 1 to 3 would fail and round 4
    // would inject nothing, which ends the loop.
    for (long n = 1;; ++n) {
        SCOPED_TRACE("EIO at call " + std::to_string(n));
        OXATTVALS vals(md.string(), proj);
        // B16 is stored before the fault is armed, so it holds the mark and the next store has to
        // clear that mark as well as write its own value.
        ASSERT_TRUE(vals.STOREATTRIB(attrib(1027, "B16")));
        fs::failCalls(EIO, n, 1);
        // The value differs in each round (C1, C2, ...), so the store cannot be satisfied by a
        // record of an earlier round.
        const bool stored = vals.STOREATTRIB(attrib(1027, "C" + std::to_string(n)));
        // The count is read before the fault is cleared, and the fault is cleared before the
        // checks, so that later file access in this test works normally again.
        const long injected = fs::faultsInjected();
        fs::clearFault();
        if (injected == 0) {
            EXPECT_TRUE(stored);
            break;
        }
        EXPECT_FALSE(stored);
        ++failed;
    }
    // At least two different calls must have failed. Otherwise the loop would not have reached
    // both the writing of the value and the clearing of the old mark.
    EXPECT_GT(failed, 1);
}

TEST_F(History, ValuesInAPickList) {
    OXATTVALS vals(md.string(), proj);
    // The values go in as 10, 2, 1 but are listed as 1, 10, 2: the order is that of text, not of
    // numbers and not of storing.
    for (const char* v : {"10", "2", "1"}) ASSERT_TRUE(vals.STOREATTRIB(attrib(1027, v)));
    gui::Dialog dlg(nullptr, listResource());
    auto& lb = dlg.get<gui::ListBox>("LBVALS");
    struct Case {
        std::string current;
        int selected;
    };
    // The second member is the expected selection, counted from 1. The current value is selected
    // if it is remembered, so 10 gives item 2 and 2 gives item 3. An unknown value such as 7, or
    // an empty one, falls back to item 1.
    for (const Case& c : {Case{"10", 2}, Case{"2", 3}, Case{"7", 1}, Case{"", 1}}) {
        ASSERT_TRUE(vals.VALS2LISTBOX(lb, attrib(1027, c.current))) << c.current;
        std::vector<std::string> texts;
        for (int i = 1; i <= lb.itemCount(); ++i) texts.push_back(lb.itemText(i));
        EXPECT_EQ(texts, (std::vector<std::string>{"1", "10", "2"}));
        EXPECT_EQ(lb.currentItemNo(), c.selected) << c.current;
    }
    // The picked value goes; the others stay.
    ASSERT_TRUE(vals.VALS2LISTBOX(lb, attrib(1027, "")));
    // Each item carries a number as its value, and DELETEVAL takes that number, not the text. Item
    // 2 is 10, so 1 and 2 remain. The list has to be filled again to show the change.
    EXPECT_TRUE(vals.DELETEVAL(static_cast<std::uint32_t>(std::stoul(lb.itemValue(2)))));
    ASSERT_TRUE(vals.VALS2LISTBOX(lb, attrib(1027, "")));
    EXPECT_EQ(lb.itemCount(), 2);
    EXPECT_EQ(lb.itemText(1), "1");
    EXPECT_EQ(lb.itemText(2), "2");

    // No table for the input method, no value of the code.
    EXPECT_FALSE(vals.VALS2LISTBOX(lb, attrib(1041, "")));
    // A failed fill also empties the list, so the two entries of the former call do not stay
    // visible for another attribute.
    EXPECT_EQ(lb.itemCount(), 0);
    EXPECT_FALSE(vals.VALS2LISTBOX(lb, attrib(1042, "")));
}

TEST_F(History, DefaultsIntoTheAttributes) {
    OXATTVALS vals(md.string(), proj);
    ASSERT_TRUE(vals.STOREATTRIB(attrib(1027, "B16")));
    OXATTRIBS list(defs);
    // The stored form is a line with the code followed by a line with its value, each ended by CR
    // LF. The first argument gives the codes the list is built from.
    list.READFROMUVDB({1027, 1042}, "1027\r\n5\r\n1042\r\n5\r\n");
    vals.STOREDEFAULTS2ATTS(list);
    // 1027 keeps 5 without AUTOOVWR; 1042 has it and nothing remembered.
    EXPECT_EQ(list.GETATTRIB(1027)->_XCVALUE, "5");
    // Overwriting applies even when the history has nothing to offer: the 5 is replaced by an
    // empty value.
    EXPECT_EQ(list.GETATTRIB(1042)->_XCVALUE, "");
    ASSERT_TRUE(vals.STOREATTRIB(attrib(1042, "C32")));
    list.GETATTRIB(1042)->_XCVALUE = "5";
    // An empty value is filled from the history without AUTOOVWR, so 1027 takes B16 here although
    // it kept its 5 above.
    list.GETATTRIB(1027)->_XCVALUE = "";
    vals.STOREDEFAULTS2ATTS(list);
    EXPECT_EQ(list.GETATTRIB(1027)->_XCVALUE, "B16");
    EXPECT_EQ(list.GETATTRIB(1042)->_XCVALUE, "C32");

    // STOREATTRIBS takes the attributes whose definition asks for it.
    OXATTDEF noHistory = histDef(1043, 2);
    // Input method 2 would allow storing, so it is this cleared flag alone that keeps the X of
    // 1043 out of the table below.
    noHistory._XLINPDEF = false;
    auto defs2 = std::make_shared<OXATTDEFS>(std::vector<OXATTDEF>{histDef(1027, 2), noHistory});
    OXATTRIBS list2(defs2);
    list2.READFROMUVDB({1027, 1043}, "1027\r\nD40\r\n1043\r\nX\r\n");
    vals.STOREATTRIBS(list2);
    // The mark is kept per code. Storing D40 takes it from B16, while C32 of 1042 keeps its own.
    EXPECT_EQ(historyRows(projectTable()), (std::vector<std::string>{"1027|B16|F", "1042|C32|T", "1027|D40|T"}));
}

TEST_F(History, CreatedTablesAsOtherProgramsReadThem) {
    { OXATTVALS vals(md.string(), proj); }
    // The script prints the language driver byte and then name, type, length and decimals of each
    // field on one line, so the expected text below fixes the layout as a foreign reader sees it.
    const std::string script =
        "import sys, dbfread\n"
        "t = dbfread.DBF(sys.argv[1], load=False)\n"
        "print(t.header.language_driver, ' '.join('%s %s %d %d' % (f.name, f.type, f.length, f.decimal_count) "
        "for f in t.fields))\n";
    for (const std::string& file : {projectTable(), (md / "OXATTV.DBF").string()}) {
        EXPECT_TRUE(stdfs::exists(stdfs::path(file).replace_extension(".NTX"))) << file;
        EXPECT_EQ(readback::python(script, {file}, false).out, std::to_string(dbf::languageByte(cp::CodePage::CP850)) +
                                                                   " ATTCODE N 4 0 ATTVAL C 40 0 LASTVAL L 1 0\n")
            << file;
    }
}

TEST_F(History, TwoProcessesStoringAtOnceLoseNothing) {
    { OXATTVALS vals(md.string(), proj); }
    constexpr int kEach = 25;
    std::vector<pid_t> children;
    for (char who : {'A', 'B'}) {
        const pid_t pid = tamo::testsupport::forkWithTimeLimit();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Each child opens its own history after the fork, so the two processes share no open
            // table and have to coordinate through the files. The tables already exist, because
            // the block at the start of the test created and closed them.
            OXATTVALS vals(md.string(), proj);
            int stored = 0;
            for (int i = 0; i < kEach; ++i) stored += vals.STOREATTRIB(attrib(1027, who + std::to_string(i))) ? 1 : 0;
            // The child leaves through _exit, which runs no destructors, so the history is closed
            // by hand first. _exit also keeps the child from running the rest of the test program.
            vals.DESTROY();
            ::_exit(stored == kEach ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child ended by a signal fails the first condition. An exit status of 0 means that all
        // 25 of its stores were answered as stored.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::set<std::string> values;
    // The last two characters, the bar and the mark, are cut off: 1027|A0|T becomes 1027|A0. In
    // the set a value stored twice counts once, so 50 entries mean that no value of either process
    // was lost.
    for (const auto& row : historyRows(projectTable())) values.insert(row.substr(0, row.size() - 2));
    EXPECT_EQ(values.size(), 2u * kEach);
    // The index still finds every value of the code.
    OXATTVALS vals(md.string(), proj);
    gui::Dialog dlg(nullptr, listResource());
    ASSERT_TRUE(vals.VALS2LISTBOX(dlg.get<gui::ListBox>("LBVALS"), attrib(1027, "")));
    EXPECT_EQ(dlg.get<gui::ListBox>("LBVALS").itemCount(), 2 * kEach);
}

TEST_F(History, ATableThatCannotBeOpenedStopsTheHistory) {
    lang_test::writeAll(stdfs::path(proj) / "OXATTV.DBF", "not a table");
    // The answers are queued before the history is opened, because its message boxes come up
    // during the constructor and would otherwise find no answer.
    drv::queueAnswer(gui::IDNO);
    drv::queueAnswer(gui::IDNO);
    OXATTVALS vals(md.string(), proj);
    EXPECT_EQ(vals._XSIRC, -1);
    // 1040 belongs to the master data's table, which was not damaged. It is refused all the same:
    // one table that does not open stops the history for both.
    EXPECT_FALSE(vals.STOREATTRIB(attrib(1040, "B16")));
    EXPECT_FALSE(drv::shownBoxes().empty());
    // Without a project the project's table cannot be opened either.
    OXATTVALS noProject(md.string(), "");
    EXPECT_EQ(noProject._XSIRC, -1);
}

TEST(EditDefaults, PresetsAndTakingThemOver) {
    OXATTEDITDEFAULTS defaults;
    EXPECT_EQ(defaults.GETDEFAULT(1000), "1");
    EXPECT_EQ(defaults.GETDEFAULT(1080), "1");
    EXPECT_EQ(defaults.GETDEFAULT(1079), "");
    // SEEKDEFAULT answers a position counted from 1. The presets 1000 and 1080 take positions 1
    // and 2.
    EXPECT_EQ(defaults.SEEKDEFAULT(1080), 2);

    auto defs = std::make_shared<OXATTDEFS>(std::vector<OXATTDEF>{histDef(1000, 0), histDef(1027, 0, true)});
    OXATTRIBS list(defs);
    list.READFROMUVDB({1000, 1027}, "1000\r\n5\r\n1027\r\n5\r\n");
    // 1000 has a default of 1 but keeps its 5, as it does not allow overwriting. 1027 allows it
    // and has no default yet, so its 5 becomes empty.
    defaults.STOREDEFAULTS2ATTS(list);
    EXPECT_EQ(list.GETATTRIB(1000)->_XCVALUE, "5");
    EXPECT_EQ(list.GETATTRIB(1027)->_XCVALUE, "");
    list.GETATTRIB(1000)->_XCVALUE = "7";
    list.GETATTRIB(1027)->_XCVALUE = "B16";
    defaults.SETDEFAULTSFROMATTS(list);
    EXPECT_EQ(defaults.GETDEFAULT(1000), "7");
    EXPECT_EQ(defaults.GETDEFAULT(1027), "B16");
    // Taking over values replaces the default of a known code and adds an unknown one at the end,
    // so 1027 follows the two presets as number 3.
    EXPECT_EQ(defaults.SEEKDEFAULT(1027), 3);
}

// ---- rules ----

// Keeps the error texts the rules report.
class RecordingServer : public OXAUTOATTSERVER {
public:
    using OXAUTOATTSERVER::OXAUTOATTSERVER;
    void AUTOATTERRMSG(const std::string& text) override { errors.push_back(text); }
    // The clearing goes into the same list as the error texts, so a test sees whether the rule
    // cleared, reported, or did both, and in which order.
    void AUTOATTCLEARERRMSG() override { errors.push_back("<clear>"); }
    std::vector<std::string> errors;
};

class Rules : public board_test::BoardEnv {
protected:
    void SetUp() override {
        BoardEnv::SetUp();
        // This replaces the text written by the base class and adds the table from rated current
        // to cross-section. It has to come before the settings are created, so that they can find
        // the section.
        writeOxvIni(std::string(board_test::kOxvIni) + "[LQINTERN]\r\n32=6 mm2\r\n16=2,5 mm2\r\n");
        settings = std::make_unique<OXVSETTINGS>();
        // The prefix differs from the Blatt of the INI file, so the page texts expected below show
        // that the rules take it from this settings object.
        settings->_XCPAGEPREFIX = "Bl.";
        std::vector<OXATTDEF> d;
        for (int code : {1000, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1027, 1070, 1071, 1079, 1080, 1081, 1082,
                         1083, 1132, 1133})
            d.push_back(histDef(code, 2));
        // 1040 to 1042 are marked as sources for the internal cross-section. The codes above are
        // not, which the failing case with 1000 relies on.
        d.push_back(histDef(1040, 2, false, true));
        d.push_back(histDef(1041, 2, false, true));
        d.push_back(histDef(1042, 0, false, true));
        OXATTDEF hidden = histDef(1072, 2);
        // With this flag off the rules must leave 1072 alone. The tests put it in their lists to
        // see that its value survives.
        hidden._XLINTERDSP = false;
        d.push_back(hidden);
        defs = std::make_shared<OXATTDEFS>(d);
    }
    // The values of the list, in list order.
    static std::vector<std::string> values(const OXATTRIBS& list) {
        std::vector<std::string> out;
        for (const auto& a : list.list()) out.push_back(a->_XCVALUE);
        return out;
    }
    OXATTRIBS list(const std::vector<int>& codes, const std::string& stored = {}) {
        OXATTRIBS l(defs);
        l.READFROMUVDB(codes, stored);
        return l;
    }
    std::unique_ptr<OXVSETTINGS> settings;
    std::shared_ptr<OXATTDEFS> defs;
};

TEST_F(Rules, EquipmentIdentifiers) {
    struct Case {
        int scheme;
        std::string circuit, busbar;
        std::vector<std::string> values;
        int rc;
    };
    // 1070 occurs twice so that counting shows: scheme 1 numbers per letter and gives 3F1, 3K1,
    // 3F2. Scheme 3 leaves the number off for 1071, which occurs once, and gives 3K. Scheme 2 puts
    // the busbar in front and does not count, so both 1070 become SV1F3.
    const std::vector<int> codes = {1070, 1071, 1070, 1072};
    for (const Case& c :
         {Case{1, "3", "SV1", {"3F1", "3K1", "3F2", "x"}, 0}, Case{3, "3", "SV1", {"3F1", "3K", "3F2", "x"}, 0},
          Case{2, "3", "SV1", {"SV1F3", "SV1K3", "SV1F3", "x"}, 0}, Case{4, "3", "SV1", {"x", "x", "x", "x"}, 0},
          Case{1, "", "SV1", {"x", "x", "x", "x"}, -1}, Case{1, "3", "", {"x", "x", "x", "x"}, -1}}) {
        settings->_XSIKLEMMENBEZ = static_cast<std::int16_t>(c.scheme);
        OXATTRIBS l = list(codes);
        // Every value starts as x, so an attribute the rule did not touch can be told from one it
        // emptied.
        for (const auto& a : l.list()) a->_XCVALUE = "x";
        OXAUTOATTSERVER::Values v;
        v.circuit = c.circuit;
        v.busbar = c.busbar;
        OXAUTOATTSERVER server(v, &l, settings.get(), nullptr);
        OXAUTOATTMETHODBMKZ rule(server);
        EXPECT_EQ(rule._XSIRC, c.rc) << c.scheme << c.circuit << c.busbar;
        // The rule decides in its constructor whether it can run. Without a circuit or a busbar it
        // answers -1, is not invoked, and the values stay as they were.
        if (rule._XSIRC == 0) {
            EXPECT_TRUE(rule.INVOKE());
        }
        EXPECT_EQ(values(l), c.values) << c.scheme << c.circuit << c.busbar;
    }
    // A second run of the same rule object counts on.
    settings->_XSIKLEMMENBEZ = 1;
    OXATTRIBS l = list(codes);
    OXAUTOATTSERVER::Values v;
    v.busbar = "SV1";
    v.circuit = "3";
    OXAUTOATTSERVER server(v, &l, settings.get(), nullptr);
    OXAUTOATTMETHODBMKZ rule(server);
    rule.INVOKE();
    // The first run uses F1, K1 and F2, so the second one goes on with F3, K2 and F4. The last
    // value stays empty because 1072 is not an automatic attribute.
    rule.INVOKE();
    EXPECT_EQ(values(l), (std::vector<std::string>{"3F3", "3K2", "3F4", ""}));
}

TEST_F(Rules, Terminals) {
    struct Case {
        int scheme;
        bool adjust;
        std::vector<int> codes;
        std::vector<std::string> values;
    };
    // 1008 takes the phase of the circuit, here L3, while 1009 to 1011 stand for L1 to L3, 1012
    // for N and 1013 for PE. In a list without 1012 the last one becomes PEN.
    const std::vector<int> all = {1000, 1008, 1009, 1010, 1011, 1012, 1013};
    for (const Case& c : {
             Case{1, true, all, {"12", "12L3", "12L1", "12L2", "12L3", "12N", "12PE"}},
             Case{3, true, {1000, 1008, 1013}, {"12", "12L3", "12PEN"}},
             Case{1, false, all, {"12", "x", "x", "x", "x", "x", "x"}},
             Case{2, true, all, {"x", "x", "12", "12", "12", "N", "PE"}},
             Case{2, false, {1000, 1013}, {"x", "PEN"}},
             Case{4, true, all, {"12", "L3", "L1", "L2", "L3", "N", "PE"}},
             Case{4, false, all, {"12", "x", "x", "x", "x", "x", "x"}},
         }) {
        settings->_XSIKLEMMENBEZ = static_cast<std::int16_t>(c.scheme);
        // Without adjusting, schemes 1 and 4 write the circuit to 1000 and leave the rest at x.
        // Scheme 2 never writes 1000 here, and still sets 1013 when adjusting is off.
        settings->_XLADJUSTKLEMMEN = c.adjust;
        OXATTRIBS l = list(c.codes);
        for (const auto& a : l.list()) a->_XCVALUE = "x";
        OXAUTOATTSERVER::Values v;
        v.circuit = "12";
        v.phase = "L3";
        OXAUTOATTSERVER server(v, &l, settings.get(), nullptr);
        OXAUTOATTMETHODKLEMMEN rule(server);
        ASSERT_EQ(rule._XSIRC, 0);
        EXPECT_TRUE(rule.INVOKE());
        EXPECT_EQ(values(l), c.values) << c.scheme << c.adjust << c.codes.size();
    }
    OXATTRIBS l = list(all);
    OXAUTOATTSERVER noCircuit({}, &l, settings.get(), nullptr);
    EXPECT_EQ(OXAUTOATTMETHODKLEMMEN(noCircuit)._XSIRC, -1);
    // The engine's server counts conductors from the terminal codes.
    OXATTRIBS pe = list({1013});
    OXATTRIBS none = list({1000});
    EXPECT_EQ(OXAUTOATTSERVER({}, &l, nullptr, nullptr).AUTOATTGETLEITER(), 5);
    // 1013 without 1012 is a PEN terminal and counts as four conductors. With both present there
    // are five, and a list without terminal codes gives 0.
    EXPECT_EQ(OXAUTOATTSERVER({}, &pe, nullptr, nullptr).AUTOATTGETLEITER(), 4);
    EXPECT_EQ(OXAUTOATTSERVER({}, &none, nullptr, nullptr).AUTOATTGETLEITER(), 0);
}

TEST_F(Rules, InternalCrossSection) {
    struct Case {
        std::vector<int> codes;
        std::string stored;
        bool ok;
        std::string value;
        std::vector<std::string> errors;
    };
    for (const Case& c : {
             Case{{1040, 1041, 1042, 1027},
                  "1040\r\nB16\r\n1041\r\nC32\r\n1042\r\n3x2,5\r\n",
                  true,
                  "6 mm2",
                  {"<clear>"}},
             Case{{1040, 1027}, "1040\r\nB16\r\n", true, "2,5 mm2", {"<clear>"}},
             Case{{1000, 1027},
                  "1000\r\n40\r\n1027\r\nold\r\n",
                  false,
                  "old",
                  {"Kann max. Gerätedimension nicht ermitteln"}},
             Case{{1040, 1027},
                  "1040\r\nD40A\r\n1027\r\nold\r\n",
                  false,
                  "old",
                  {"Kann internen Leiterquerschnitt für <40> nicht ermitteln."}},
         }) {
        // The largest rated current picks the entry: B16 and C32 give 32 and so 6 mm2, B16 alone
        // gives 2,5 mm2. D40A gives 40, which has no entry, so the rule fails and names the 40.
        OXATTRIBS l = list(c.codes, c.stored);
        RecordingServer server(OXAUTOATTSERVER::Values{}, &l, settings.get(), nullptr);
        OXAUTOATTMETHODLQINTERN rule(server);
        EXPECT_EQ(rule.INVOKE(), c.ok) << c.stored;
        // On failure the old text of 1027 has to stay. The message list then holds the error
        // without a clear, while success leaves just the clear.
        EXPECT_EQ(l.GETATTRIB(1027)->_XCVALUE, c.value) << c.stored;
        EXPECT_EQ(server.errors, c.errors) << c.stored;
    }
    // The first group of digits counts: 00 in NH00 gives 0 although 125 follows, and C 32/3 stops
    // at the slash with 32. Text without digits gives 0.
    EXPECT_EQ(OXAUTOATTMETHODLQINTERN::GETDIMVAL("NH00 125A"), 0);
    EXPECT_EQ(OXAUTOATTMETHODLQINTERN::GETDIMVAL("C 32/3"), 32);
    EXPECT_EQ(OXAUTOATTMETHODLQINTERN::GETDIMVAL(""), 0);
}

TEST_F(Rules, CrossReferencesPowerAndDefaults) {
    struct Case {
        std::string from, to;
        std::vector<std::string> values;
    };
    const std::vector<int> codes = {1079, 1080, 1081, 1082, 1083, 1132, 1133, 1072};
    // The second case has no pages: 1082 and 1083 must then be empty rather than hold the bare
    // prefix.
    for (const Case& c : {Case{"4", "7", {"SS2", "SS1", "SS1", "Bl. 4", "Bl. 7", "2", "9", "x"}},
                          Case{"", "", {"SS2", "SS1", "SS1", "", "", "2", "9", "x"}}}) {
        OXATTRIBS l = list(codes);
        l.GETATTRIB(1072)->_XCVALUE = "x";
        OXAUTOATTSERVER::Values v;
        v.busbar = "SS1";
        v.targetBusbar = "SS2";
        v.pageFrom = c.from;
        v.pageTo = c.to;
        v.page = "2";
        v.lastPage = "9";
        OXAUTOATTSERVER server(v, &l, settings.get(), nullptr);
        OXAUTOATTMETHODLINKS rule(server);
        ASSERT_TRUE(rule._XLINVOKE);
        EXPECT_TRUE(rule.INVOKE());
        EXPECT_EQ(values(l), c.values) << c.from;
    }

    OXATTRIBS power = list({1006, 1007, 1000}, "1000\r\n4\r\n");
    OXAUTOATTSERVER::Values v;
    v.power = "2.50";
    v.installedPower = "1.75";
    OXAUTOATTSERVER server(v, &power, settings.get(), nullptr);
    OXAUTOATTMETHODLEISTUNG leistung(server);
    EXPECT_TRUE(leistung.INVOKE());
    // The power texts are taken as they are, with their trailing zero, and 1000, which is not a
    // code of this rule, keeps its 4.
    EXPECT_EQ(values(power), (std::vector<std::string>{"2.50", "1.75", "4"}));
    // No attribute of its codes: nothing to run.
    OXATTRIBS other = list({1000});
    OXAUTOATTSERVER otherServer(v, &other, settings.get(), nullptr);
    EXPECT_FALSE(OXAUTOATTMETHODLEISTUNG(otherServer)._XLINVOKE);

    OXATTVALS history(md.string(), proj);
    OXATTRIB remembered("1000", "17");
    // The definition is attached by hand, since this attribute does not come from a list. Its
    // input method 2 sends the value to the project's table.
    defs->SETATTDEF(remembered);
    ASSERT_TRUE(history.STOREATTRIB(remembered));
    OXATTRIBS withDefaults = list({1000, 1006}, "1006\r\n3\r\n");
    OXAUTOATTSERVER defaultsServer({}, &withDefaults, settings.get(), &history);
    OXAUTOATTMETHODDEFAULTS defaults(defaultsServer);
    EXPECT_TRUE(defaults._XLINVOKE);
    EXPECT_TRUE(defaults.INVOKE());
    // The empty 1000 takes the remembered 17. 1006 already has a 3 and does not allow overwriting,
    // so it keeps it.
    EXPECT_EQ(values(withDefaults), (std::vector<std::string>{"17", "3"}));
}

TEST_F(Rules, TheProgramsSchematicDataOffersEveryRule) {
    SCHEMATICDATA program;
    OXATTRIBS l = list({1000});
    OXAUTOATTSERVER::Values v;
    v.busbar = "SV1";
    v.circuit = "3";
    OXAUTOATTSERVER server(v, &l, settings.get(), nullptr);
    for (const char* name : {"OXAUTOATTMETHODDEFAULTS", "OXAUTOATTMETHODBMKZ", "OXAUTOATTMETHODLQINTERN",
                             "OXAUTOATTMETHODLINKS", "OXAUTOATTMETHODLEISTUNG", "OXAUTOATTMETHODKLEMMEN"})
        EXPECT_NE(program.makeAutoAttMethod(name, server), nullptr) << name;
    // An unknown name is answered with a null pointer, so whoever asks for a rule by name has to
    // check the result.
    EXPECT_EQ(program.makeAutoAttMethod("OXAUTOATTMETHODNONE", server), nullptr);
}

}  // namespace
