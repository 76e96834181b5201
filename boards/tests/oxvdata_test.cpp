// The master data of the schematic symbols in "OXVDATA.DBF".
#include "boards/tests/board_fixture.h"

#include "app/values/settingslinks.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"

using namespace tamo;
using namespace tamo::boards;

namespace {

namespace stdfs = std::filesystem;

// Checks how the master record of a schematic symbol is found, created, changed and deleted in
// OXVDATA.DBF. SymbolData creates an empty table in the library directory, open() returns an
// initialised OXVDATA on it, and rows() reads the file directly, so a test can compare the stored
// record with the returned object. Debug lines are collected by the links class here, which lets
// one test follow a lookup step by step.
class TraceLinks : public app::SettingsLinks {
public:
    void debugOutput(const std::string& line) override { lines.push_back(line); }
    std::vector<std::string> lines;
};

class SymbolData : public board_test::BoardEnv {
protected:
    void SetUp() override {
        BoardEnv::SetUp();
        // The defaults need the project path first; the directories queried next are taken from
        // them.
        app::appObject()->_XODEFAULTS->TPXSET(proj);
        dir = app::appObject()->_XODEFAULTS->TPXGETV_DB();
        ASSERT_FALSE(dir.empty());
        lib1 = app::appObject()->_XODEFAULTS->TPXGETV_1P();
        dbf::Table t;
        ASSERT_TRUE(t.create(table(), OXVDATA::layout(), dbf::Share::Exclusive));
        // OXVDATA opens this table itself later, so the exclusive handle is given up as soon as
        // the empty file exists.
        t.close();
        app::setSettingsLinks(&trace);
    }
    void TearDown() override {
        // The links pointer refers to a member of the fixture and must be withdrawn before that
        // member is destroyed.
        app::setSettingsLinks(nullptr);
        BoardEnv::TearDown();
    }
    std::string table() const { return dir + "/OXVDATA.DBF"; }
    // Constructing the object does not open the table; INIT does, and leaves 0 in _XSIRC on
    // success or -1 on failure.
    std::shared_ptr<OXVDATA> open(const std::string& lib) {
        auto d = std::make_shared<OXVDATA>(lib);
        d->INIT(lib);
        return d;
    }
    // "LIB|FNAME|SS|POLE|LEITER|GEOMSIZE|GEOMDISTL1|CYCLE|codes" of every live record.
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        dbf::Table t;
        if (!t.open(table(), dbf::Share::Shared)) return out;
        for (t.goTop(); !t.eof(); t.skip(1)) {
            std::string r = t.getString("LIB", true) + "|" + t.getString("FNAME", true);
            for (const char* f : {"SS", "POLE", "LEITER", "GEOMSIZE", "GEOMDISTL1"})
                r += "|" + std::to_string(static_cast<int>(t.getNumber(f)));
            r += t.getLogical("CYCLE") ? "|T|" : "|F|";
            // Goes through all 100 code fields and names the filled ones by position, so codes
            // behind a gap show up here although a lookup stops at the first zero.
            for (int n = 1; n <= 100; ++n)
                if (const int code = static_cast<int>(t.getNumber("TEXT" + std::to_string(n))))
                    r += std::to_string(n) + "=" + std::to_string(code) + " ";
            out.push_back(r);
        }
        return out;
    }
    std::string dir, lib1;
    TraceLinks trace;
};

TEST_F(SymbolData, LookupCreatesTheDefaultRecord) {
    auto data = open("1P");
    ASSERT_EQ(data->_XSIRC, 0);
    // Lookup-only finds nothing and creates nothing.
    EXPECT_EQ(data->GETSYMBOLDATA(lib1 + "/Abgang/LS1", true), nullptr);
    EXPECT_TRUE(rows().empty());
    auto sym = data->GETSYMBOLDATA(lib1 + "/Abgang/LS1");
    ASSERT_NE(sym, nullptr);
    EXPECT_EQ(sym->_XCLIB, "1P");
    // The library directory is cut off, slashes become backslashes and the rest is put in upper
    // case. This is why the lower-case path further down finds the same record.
    EXPECT_EQ(sym->_XCFNAME, "\\ABGANG\\LS1");
    EXPECT_EQ(sym->_XSISS, OXVDATA::KSS1);
    EXPECT_EQ(sym->_XSIPOLE, 3);
    EXPECT_EQ(sym->_XSILEITER, 5);
    EXPECT_EQ(sym->_XSIGEOMSIZE, 0);
    EXPECT_EQ(sym->_XSIGEOMDISTL1, 0);
    EXPECT_TRUE(sym->_XLCYCLE);
    EXPECT_TRUE(sym->_XAATTCODES.empty());
    // Other case, the other library, a longer name with the same beginning.
    EXPECT_NE(data->GETSYMBOLDATA(lib1 + "/abgang/ls1"), nullptr);
    EXPECT_EQ(data->GETSYMBOLDATA(lib1 + "/Abgang/LS10", true), nullptr);
    auto three = open("3P");
    EXPECT_NE(three->GETSYMBOLDATA(app::appObject()->_XODEFAULTS->TPXGETV_3P() + "/Abgang/LS1"), nullptr);
    EXPECT_EQ(rows(), (std::vector<std::string>{"1P|\\ABGANG\\LS1|1|3|5|0|0|T|", "3P|\\ABGANG\\LS1|1|3|5|0|0|T|"}));
    // "LS" is the beginning of the stored "LS1". A search by prefix would stop there, so the found
    // record must still be compared over its whole name.
    EXPECT_EQ(data->GETSYMBOLDATA(lib1 + "/Abgang/LS", true), nullptr);

    // The trace of one lookup.
    trace.lines.clear();
    data->GETSYMBOLDATA(lib1 + "/Abgang/LS1", true);
    // The check line shows the name at its full field width of 120: the 11 characters of
    // \ABGANG\LS1 and 109 blanks. The seek key is not padded.
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"Seek: 1P\\ABGANG\\LS1",
                                                     "Check: 1P\\ABGANG\\LS1" + std::string(120 - 11, ' ')}));
    trace.lines.clear();
    data->GETSYMBOLDATA(lib1 + "/Abgang/LS7", true);
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"Seek: 1P\\ABGANG\\LS7", "NOT FOUND !!!"}));
}

TEST_F(SymbolData, CodesEndAtTheFirstZero) {
    dbf::Table t;
    ASSERT_TRUE(t.open(table(), dbf::Share::Exclusive));
    ASSERT_TRUE(t.appendBlank());
    EXPECT_TRUE(t.putString("LIB", "1P"));
    EXPECT_TRUE(t.putString("FNAME", "\\LS1"));
    EXPECT_TRUE(t.putNumber("POLE", 1));
    EXPECT_TRUE(t.putNumber("TEXT1", 1000));
    EXPECT_TRUE(t.putNumber("TEXT2", 1070));
    // TEXT3 stays zero, so the lookup returns 1000 and 1070 and never reaches the 1080 stored
    // here.
    EXPECT_TRUE(t.putNumber("TEXT4", 1080));
    ASSERT_TRUE(t.commit());
    t.close();
    // The record was added without the index open. With the index file gone, INIT has to build a
    // new one that includes it.
    stdfs::remove(dir + "/OXVDATA.NTX");
    auto sym = open("1P")->GETSYMBOLDATA(lib1 + "/LS1");
    ASSERT_NE(sym, nullptr);
    EXPECT_EQ(sym->_XSIPOLE, 1);
    EXPECT_EQ(sym->_XAATTCODES, (std::vector<int>{1000, 1070}));
}

TEST_F(SymbolData, CadParametersAndStoredData) {
    auto data = open("1P");
    // Codes start at the fifth parameter, and each is 1000 plus its position. 103 parameters give
    // 99 codes, 1005 to 1103; 110 would give 106, but the record has 100 fields, so the last code
    // kept is 1104.
    auto params = [&](int count) {
        std::vector<std::string> p = {"SYMDATA", lib1 + "/Abgang/LS1", "40", "10"};
        for (int n = 5; n <= count; ++n) p.push_back(std::to_string(1000 + n));
        return p;
    };
    ASSERT_TRUE(data->STORECADPARAMETERS(params(103)));
    auto sym = data->GETSYMBOLDATA(lib1 + "/Abgang/LS1");
    ASSERT_EQ(sym->_XAATTCODES.size(), 99u);
    EXPECT_EQ(sym->_XAATTCODES.front(), 1005);
    EXPECT_EQ(sym->_XAATTCODES.back(), 1103);
    EXPECT_EQ(sym->_XSIGEOMSIZE, 40);
    EXPECT_EQ(sym->_XSIGEOMDISTL1, 10);
    ASSERT_TRUE(data->STORECADPARAMETERS(params(110)));
    sym = data->GETSYMBOLDATA(lib1 + "/Abgang/LS1");
    ASSERT_EQ(sym->_XAATTCODES.size(), 100u);
    EXPECT_EQ(sym->_XAATTCODES.back(), 1104);

    // The master data the dialog edits keep the codes; new CAD data clear them.
    sym->_XSISS = OXVDATA::KSS1_2;
    sym->_XSIPOLE = 1;
    sym->_XSILEITER = 4;
    sym->_XLCYCLE = false;
    ASSERT_TRUE(data->STORESYMBOLDATA(*sym));
    // Only the geometry and the codes come from CAD. The values edited above, 2, 1, 4 and F,
    // survive, and of the former 100 codes just the two new ones remain.
    ASSERT_TRUE(data->STORECADPARAMETERS({"SYMDATA", lib1 + "/Abgang/LS1", "20", "5", "1000", "1070"}));
    EXPECT_EQ(rows(), (std::vector<std::string>{"1P|\\ABGANG\\LS1|2|1|4|20|5|F|1=1000 2=1070 "}));

    ASSERT_TRUE(data->DELETESYMBOLDATA(*sym));
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(data->GETSYMBOLDATA(lib1 + "/Abgang/LS1", true), nullptr);
}

TEST_F(SymbolData, RefusedLockOrMissingTable) {
    auto data = open("1P");
    {
        // Another workstation holds the whole table.
        dbf::Table other;
        ASSERT_TRUE(other.open(table(), dbf::Share::Shared));
        // The lock on the whole table keeps the lookup from locking the record it would create, so
        // it returns null instead of a symbol that was not stored.
        ASSERT_TRUE(other.flock());
        EXPECT_EQ(data->GETSYMBOLDATA(lib1 + "/Abgang/LS1"), nullptr);
    }
    // At most the blank record the refused lock left behind.
    for (const auto& r : rows()) EXPECT_EQ(r.rfind("|", 0), 0u) << r;
    EXPECT_EQ(data->GETSYMBOLDATA(lib1 + "/Abgang/LS1", true), nullptr);
    // The table has to be released before its file is removed. The next INIT then finds none and
    // puts a question, which the queued No turns into -1.
    data->DESTROY();
    stdfs::remove(table());
    gui::test::queueAnswer(gui::IDNO);
    EXPECT_EQ(open("1P")->_XSIRC, -1);
    // Made without INIT: no table, no symbol.
    EXPECT_EQ(OXVDATA("1P").GETSYMBOLDATA(lib1 + "/Abgang/LS1"), nullptr);
}

TEST_F(SymbolData, NamesAndLists) {
    const OXVSYMBOLNAME n("1P", lib1 + "/Abgang/LS1.DWG");
    EXPECT_EQ(n._XCSYMBOLPATH, lib1);
    EXPECT_EQ(n._XCPATH, lib1 + "/Abgang/");
    EXPECT_EQ(n._XCFILENAME, "LS1.DWG");
    // The name is relative to the library and loses its extension but keeps its case; upper case
    // is applied only in the stored record.
    EXPECT_EQ(n._XCSYMBOLNAME, "\\Abgang\\LS1");
    EXPECT_EQ(OXVSYMBOLNAME("XX", "/a/b.DWG")._XCSYMBOLPATH, "");

    gui::Dialog dlg(nullptr, std::make_shared<gui::DialogResource>(
                                 gui::parseDialogResource("DIALOG CBTEST 0 0 200 120 \"t\"\nFONT \"MS Sans Serif\" 8\n"
                                                          "100 COMBOBOX CB \"\" 2 2 100 100\n",
                                                          "CBTEST.dlg")));
    auto& cb = dlg.get<gui::ComboBox>("CB");
    auto items = [&] {
        std::string out;
        for (int i = 1; i <= cb.itemCount(); ++i) out += cb.itemText(i) + "=" + cb.itemValue(i) + ";";
        return out;
    };
    OXVDATA::INITSSLB(cb);
    // The value behind an item is the number stored in the record, not its place in the list: the
    // feed entry comes second but has the value 3.
    EXPECT_EQ(items(), "<ohne>=0;SS1 Einsp.=3;SS1=1;SS1->SS2=2;");
    OXVDATA::INITPOLELB(cb);
    EXPECT_EQ(items(), "<ohne>=0;1polig=1;2polig=2;3polig=3;4polig=4;");
    OXVDATA::INITLEITERLB(cb);
    EXPECT_EQ(items(), "<ohne>=0;4-Leiter=4;5-Leiter=5;");
}

}  // namespace
