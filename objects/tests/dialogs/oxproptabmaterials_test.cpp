// The materials tab in the object property dialog (service 708
// with "003", the CAD side played by cadsim), on a base revision with titles
// 01/0101 and 02; the revision manager is a stand-in answering revision 3.
// Also the quantity dialog on its own.
#include <QDialog>

#include <filesystem>
#include <fstream>

#include "app/ui/laterdialog.h"
#include "app/ui/oxbasedialog.h"
#include "tender/lvlink.h"

#include "cadlink/dispatchtable.h"
#include "cadlink/tamocadole.h"
#include "classification/ozmaske.h"
#include "common/strings.h"
#include "objects/dialogs/oxprop.h"
#include "objects/dialogs/oxproptabmaterials.h"
#include "objects/tests/docman_fixture.h"
#include "platform/gui/messagebox.h"
#include "platform/profile/profile.h"
#include "tender/editor/lvpick.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "testsupport/programcad.h"
#include "tools/cadsim/cadsim.h"

using namespace docman_test;

namespace {

namespace gt = gui::test;
using MaterialList = std::vector<std::string>;

// The folder is created on demand, so a first run in a fresh build tree can save its pictures too.
std::string materialsPng(const std::string& name) {
    const sfs::path png = sfs::path(TAMO_BINARY_DIR) / "gui-png";
    sfs::create_directories(png);
    return (png / name).string();
}

// ---- the quantity dialog

TEST(MaterialQuantity, RangeEmptyAndCancel) {
    gui::ensureApplication();
    gt::reset();
    gt::setActive(true);
    // Kept in one place because the same text is expected twice: once as it is and once with a
    // translator installed.
    const std::string refused = "Ungültiger Wert für Menge (0-999.9).";
    const struct {
        const char* input;
        bool accepted;
        double value;
    } cases[] = {{"999.9", true, 999.9}, {"1000", false, 0}, {"-1", false, 0},
                 {"abc", false, 0},      {"", true, 0},      {"12.5", true, 12.5}};
    // Each input gets a dialog of its own that starts at 7, so no error line or result code
    // carries over from the case before. The start value is shown with one decimal, "7.0". 999.9
    // is the upper limit and still accepted, 1000 is refused; a refusal leaves the dialog open
    // with the message in its error line, while an accepted value ends it and clears nothing but
    // shows an empty line.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        MSPTABLVMENGEDIALOG d(nullptr, 7);
        EXPECT_EQ(d.get<gui::Edit>("SLEMENGE").text(), "7.0");
        d.get<gui::Edit>("SLEMENGE").setText(c.input);
        d.PBOK();
        EXPECT_EQ(d.isEnded(), c.accepted);
        EXPECT_EQ(d.errorLine()->caption(), c.accepted ? std::string() : refused);
        if (c.accepted) {
            EXPECT_EQ(d._XSIRC, 0);
            EXPECT_DOUBLE_EQ(d._XFMENGE, c.value);
        } else {
            // Cancel after a refused input: code 2, nothing taken.
            d.PBCANCEL();
            EXPECT_EQ(d._XSIRC, 2);
            // The dialog opened with 7, yet the result is 0: the start value is not handed back on
            // cancel, so a caller has to look at _XSIRC before using _XFMENGE.
            EXPECT_DOUBLE_EQ(d._XFMENGE, 0);
        }
    }
    // 1000 is refused on purpose, so the dialog is still open and the picture includes the filled
    // error line.
    MSPTABLVMENGEDIALOG shown(nullptr, 12.5);
    shown.get<gui::Edit>("SLEMENGE").setText("1000");
    shown.PBOK();
    EXPECT_EQ(shown.caption(), "Menge");
    EXPECT_TRUE(shown.savePng(materialsPng("MSPTABLVMENGEDIALOG.png")));
    // The second dialog class goes by the same control name and the same number format, 3 becoming
    // "3.0".
    OXPROPTABMSPECMENGEDIALOG second(nullptr, 3);
    EXPECT_EQ(second.get<gui::Edit>("SLEMENGE").text(), "3.0");
    EXPECT_EQ(materialQuantityText(0), "0.0");

    // The refusal comes translated already: the dialog's translation leaves it as it is.
    app::_OXBASEDIALOG::setTranslator([](const std::string& t, const std::string& cat) { return cat + ":" + t; });
    // The translator puts the category and a colon before whatever it is given, so a message sent
    // through it a second time would no longer equal the plain text. It is installed for the whole
    // class, not for one dialog, and is therefore taken out again before the result is compared.
    MSPTABLVMENGEDIALOG translated(nullptr, 7);
    translated.get<gui::Edit>("SLEMENGE").setText("1000");
    translated.PBOK();
    app::_OXBASEDIALOG::setTranslator(nullptr);
    EXPECT_EQ(translated.errorLine()->caption(), refused);
    gt::reset();
}

// ---- the tab

class MaterialsLibrary : public FakeLibrary {
public:
    // The caller gets a plain pointer; the library keeps ownership through apps, so the pointer is
    // good only as long as the library lives.
    OYOBS* applications() override { return apps.get(); }
    std::unique_ptr<OYOBS> apps;
};

// The tests share one pattern: prepare the project, write the request with request708, register a
// handler for "OXPROPDIALOG", then run call708. The handler works the tab while the service is
// being answered, so it has to be registered before the call. Picker, quantity dialog and revision
// manager are answered by handlers set in SetUp, which take their input from members and record
// what they saw in others.
class MaterialsTab : public testsupport::ProgramCadTest<DocManTest> {
protected:
    void SetUp() override {
        DocManTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(startProgram("materials"));
        sfs::create_directories(dir_ / "METADATA");
        // The same definition is written under the plain name and under the one with the release
        // suffix, so a lookup by either name finds it.
        for (const std::string& name :
             {std::string("OXI.INI"), "OXI.INI" + app::OYINIFILE::releaseSuffix(app::OYDEFAULTS::GETVERSIONSTRING())})
            std::ofstream(dir_ / "METADATA" / name, std::ios::binary) << kDefinition;
        readSettings(dir_, dir_);
        ASSERT_NO_FATAL_FAILURE(startCad({.windowKnown = true}));
        installPropertyDialogs();
        installMaterialsTab();
        links_.makeLibrary = [this] { return makeLibrary(); };
        makeBuildingTable();
        ASSERT_TRUE(dm_.OPENDOC(drawing("EG01")));
        revision();
        // The arguments are kept so that a test can count them. Revision 3 is the answer because
        // the tables built by revision() carry the prefix "3__"; another number would have no
        // positions behind it.
        app::registerLaterDialog("KXMANDIALOG", [this](app::WindowHandle, const std::vector<Value>& args) {
            managerArgs = args;
            app::DialogOutcome out;
            out.status = 0;
            out.results["_XSIBASELV"] = Value(3);
            out.results["_XCBASELVDESCR"] = Value("Basis");
            return out;
        });
        // The picker takes the row named by pickText under its title.
        gt::onDialog("KXLVPICKDIALOG", [this](gui::Dialog& dlg) {
            auto& p = dynamic_cast<tender::KXLVPICKDIALOG&>(dlg);
            auto& tv = p.get<gui::TreeView>("TVTITEL");
            // Filter and seek text are recorded before anything is selected, one element for each
            // time the picker opens, so back() is the latest picking and the whole list gives
            // their order.
            pickFilters.push_back(p.OLV()->_XAFILTER);
            pickSeeks.push_back(p.get<gui::ComboBox>("CBSEEK").caption());
            // Title 01 is left out because none of the positions sits directly under it. The
            // selection handler is called after each selectItem, before the list is read for that
            // title.
            for (const std::string& node : {std::string("0101"), std::string("02")}) {
                tv.selectItem(node);
                p.TREEVIEWSELECTIONCHANGED();
                auto& l = p.get<gui::ListView>("LVPOS");
                for (int i = 1; i <= l.itemCount(); ++i)
                    if (l.text(i, "LV_KURZTEXT") == pickText) {
                        // The row is made current and announced to the dialog before PBOK, which
                        // takes the current row. The return keeps the handler from reaching
                        // PBCANCEL below.
                        l.setCurrentItemNo(i);
                        p.LISTVIEWITEMCHANGED();
                        p.PBOK();
                        return;
                    }
            }
            // A text that no title lists ends in a cancel, so a wrong pickText shows up as a
            // missing row in the test's expectation.
            p.PBCANCEL();
        });
        // The member quantity is read when the dialog opens, so a test sets it just before
        // pressing PBMENGE.
        gt::onDialog("MSPTABLVMENGEDIALOG", [this](gui::Dialog& dlg) {
            auto& m = dynamic_cast<MSPTABLVMENGEDIALOG&>(dlg);
            m.get<gui::Edit>("SLEMENGE").setText(quantity);
            m.PBOK();
        });
    }
    void TearDown() override {
        setMaterialSeekText(nullptr);
        app::unregisterLaterDialog("KXMANDIALOG");
        unregisterPropTab(std::string(OXI::KAPPMSPEC));
        stopProgram();
        DocManTest::TearDown();
    }

    // A new library is built for each call and handed over to the caller. Each symbol has its own
    // group, S1 in "GS1" and S2 in "GS2".
    std::unique_ptr<SymbolLibrary> makeLibrary() {
        auto lib = std::make_unique<MaterialsLibrary>();
        lib->symbols["S1"] = symbolRecord("S1", "Leuchte");
        lib->symbols["S2"] = symbolRecord("S2", "Schalter");
        for (const char* oz : {"S1", "S2"}) {
            auto g = std::make_shared<SymbolGroup>();
            g->_XCOZ = std::string("G") + oz;
            lib->groups[oz] = g;
        }
        lib->apps = std::make_unique<OYOBS>("", system(2));
        lib->apps->_XAOBLIST.push_back(std::make_shared<OYOB>(system(2), "002003", "Materialspezifikation"));
        return lib;
    }

    // Revision 3 of the project: titles 01, 0101, 02 and five positions.
    void revision() {
        const std::string set = project() + "/" + tender::GETKXSET();
        ASSERT_TRUE(tender::CHECK_KXSET(set));
        tender::KXPROJEKTANGABEN pa(set);
        // The mask has nine places, and the position numbers below are written to fit it:
        // "01010010 " is title 01, subtitle 01, position 0010 and a blank index, while "02  0010 "
        // leaves the subtitle blank. key() uses the same mask, so the two must be changed
        // together.
        pa._XCOZMASKE = "1122PPPPI";
        pa._XCCURBASE = "EUR";
        // Lists of the base revision show sub-descriptions.
        pa._XLUBUPOS = true;
        ASSERT_TRUE(pa.SAVE2DB(set));
        const std::string titles = project() + "/3__KXLVTITEL.DBF";
        ASSERT_TRUE(tender::CHECKKXLVTITEL(titles));
        {
            dbf::Table t;
            ASSERT_TRUE(t.open(titles, dbf::Share::Exclusive));
            for (const char* oz : {"01", "0101", "02"}) {
                ASSERT_TRUE(t.appendBlank());
                EXPECT_TRUE(t.putString("OZ", oz));
                EXPECT_TRUE(t.putString("TITELZ1", std::string("Titel ") + oz));
            }
        }
        const std::string positions = project() + "/3__KXLVPOS.DBF";
        ASSERT_TRUE(tender::CHECKKXLVPOS(positions));
        dbf::Table t;
        ASSERT_TRUE(t.open(positions, dbf::Share::Exclusive));
        // The first two rows share a position number and differ only in the sub-description code,
        // which is what the key test for "Zulage" relies on. The "H" row is the note that the
        // filter used while editing leaves out.
        const struct {
            const char *oz, *lbub, *posart1, *text;
        } rows[] = {{"01010010 ", "", "N", "Kabel NYM"},
                    {"01010010 ", "UB 01", "N", "Zulage"},
                    {"01010020 ", "", "H", "Hinweis"},
                    {"01010030 ", "", "N", "Mustermontage"},
                    {"02  0010 ", "", "N", "Leuchte"}};
        for (const auto& r : rows) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", r.oz));
            EXPECT_TRUE(t.putString("LB_UB", r.lbub));
            EXPECT_TRUE(t.putString("UPOS", "000"));
            EXPECT_TRUE(t.putString("POSART1", r.posart1));
            EXPECT_TRUE(t.putString("POSART2", "N"));
            EXPECT_TRUE(t.putString("PSTATUS", "A"));
            EXPECT_TRUE(t.putMemo("KURZTEXT", r.text));
            EXPECT_TRUE(t.putString("DSPSTRING", r.text));
        }
    }
    // A test that skips this call starts without a base revision, and the tab then reports 0. It
    // has to run before call708, as the tab is already filled when the handler gets it.
    void baseRevision() { EXPECT_TRUE(profile::writeString(project() + "/MVLT.INI", "LVLINK", "BASE_LV", "3")); }
    std::string baseLv() { return profile::getString(project() + "/MVLT.INI", "LVLINK", "BASE_LV", ""); }

    // Three objects but only two pairs of symbol and type: A1 and A3 are both S1 with T1. The
    // dialog therefore has two entries, S1 as number 1 and S2 as number 2, which is what entry()
    // counts on.
    static std::vector<cadsim::ObjectProperties> threeSymbols() {
        const std::string sym(OXI::KOBJECTTYPESYM);
        return {{{1, sym}, {2, "A1"}, {3, "S1"}, {4, "T1"}},
                {{1, sym}, {2, "A2"}, {3, "S2"}, {4, "T1"}},
                {{1, sym}, {2, "A3"}, {3, "S1"}, {4, "T1"}}};
    }
    // An ASSERT that fails in here leaves only this helper; the test itself goes on to the call.
    void request708() {
        ASSERT_TRUE(sim_->writeRequest("CALL_INITIAL", {"003"}));
        ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", threeSymbols()));
    }
    bool call708() { return sim_->serviceAndWait(708, 10000); }

    // A material entry stored for symbol and type with the given properties.
    static void storeSpec(OXIDOC& db, const std::string& sym, const std::vector<std::pair<int, std::string>>& props) {
        // Symbol and type are set in addition to the given properties because a record is found
        // again by these two, as the seek at the end of the first test shows.
        OXIOBJECT o;
        o.SETUPOBJECT(OXI::KOBJECTTYPEMSPEC);
        o.SETPROPVALUE(OXI::KPROPSYMOZ, sym);
        o.SETPROPVALUE(OXI::KPROPTYPE, "T1");
        for (const auto& [id, value] : props) o.SETPROPVALUE(id, value);
        ASSERT_TRUE(db.SAVEOBJECT(o));
    }
    // The current entry's properties from 1000 as "id=value".
    static MaterialList triples(const OXPROPDIALOG& d) {
        // A missing entry and an entry without materials both give an empty list. The tags are
        // compared as text, which agrees with their numeric order as long as they have the same
        // width.
        MaterialList out;
        SymbolRecordPtr e = d.OCURRENTSYM();
        if (!e || !e->_XUCARGO) return out;
        for (const auto& p : e->_XUCARGO->_XAPROPS)
            if (p->_XCTAG >= "1000") out.push_back(p->_XCTAG + "=" + p->_XCVALUE);
        return out;
    }
    // List rows count from 1. A row reads as short text, blank and quantity, for example "Kabel
    // NYM 1.0".
    static MaterialList rows(OXPROPTABMSPECDIALOG& t) {
        auto& l = t.get<gui::ListView>("LVSPECS");
        MaterialList out;
        for (int i = 1; i <= l.itemCount(); ++i) out.push_back(l.text(i, "LV_KURZTEXT") + " " + l.text(i, "LV_MENGE"));
        return out;
    }
    // Selecting rows from code is followed by an explicit dispatch, so the tab handles the new
    // selection as it would a user's.
    static void selectRows(OXPROPTABMSPECDIALOG& t, const std::vector<int>& nos) {
        auto& l = t.get<gui::ListView>("LVSPECS");
        l.deselectAll();
        for (int n : nos) l.selectItem(n);
        t.DISPATCHLVS("LVSPECS");
    }
    // With 0 the selection is only cleared, which leaves the dialog without a current entry; the
    // mouse event then makes it take over the change.
    static void entry(OXPROPDIALOG& d, int no) {
        d.LVSYM.deselectAll();
        if (no > 0) d.LVSYM.setCurrentItemNo(no);
        d.LVSYM.notify(gui::Event::MouseDown);
    }
    // The default is five blanks, the width of a code such as "UB 01", so keys with and without a
    // sub-description have the same layout.
    std::string key(const std::string& oz, const std::string& lbub = "     ") {
        classification::OZMASKE mask{std::string_view("1122PPPPI")};
        return mask.BUILDKEYBOARDSTRING(oz, lbub, "000");
    }

    std::vector<Value> managerArgs;
    std::vector<std::vector<std::string>> pickFilters;
    std::vector<std::string> pickSeeks;
    std::string pickText, quantity;
};

TEST_F(MaterialsTab, EntriesAreAddedDeletedEditedCutAndPastedAndOkStoresThem) {
    baseRevision();
    request708();
    // The expectations are inside the handler, so a dialog that never opened would pass unnoticed
    // without this flag.
    bool seen = false;
    gt::onDialog("OXPROPDIALOG", [&](gui::Dialog& dlg) {
        seen = true;
        auto& d = dynamic_cast<OXPROPDIALOG&>(dlg);
        auto* tp = dynamic_cast<OXPROPTABMSPECDIALOG*>(d.tab());
        // A failed ASSERT here ends the handler only; the checks after call708 still run.
        ASSERT_NE(tp, nullptr);
        OXPROPTABMSPECDIALOG& t = *tp;
        EXPECT_EQ(t.baseRevision(), 3);
        EXPECT_TRUE(rows(t).empty());
        // Each picking adds three properties: key, short text and quantity, the latter starting at
        // 1.0. Row n therefore begins at 1000 + 3 * (n - 1), the third one at 1006.
        for (const char* text : {"Kabel NYM", "Mustermontage", "Leuchte"}) {
            pickText = text;
            t.PBNEW();
        }
        EXPECT_EQ(triples(d), (MaterialList{"1000=" + key("01010010 "), "1001=Kabel NYM", "1002=1.0",
                                            "1003=" + key("01010030 "), "1004=Mustermontage", "1005=1.0",
                                            "1006=" + key("02  0010 "), "1007=Leuchte", "1008=1.0"}));
        EXPECT_EQ(t.get<gui::ListView>("LVSPECS").currentItemNo(), 3);
        EXPECT_TRUE(pickFilters.back().empty());

        // Deleting the second closes up the triples; the row before becomes current.
        selectRows(t, {2});
        t.PBDEL();
        EXPECT_EQ(rows(t), (MaterialList{"Kabel NYM 1.0", "Leuchte 1.0"}));
        // Index 3 is the first property of the second triple. "Leuchte" had its key at 1006 and
        // has moved down to 1003.
        EXPECT_EQ(triples(d)[3], "1003=" + key("02  0010 "));
        EXPECT_EQ(t.get<gui::ListView>("LVSPECS").currentItemNo(), 1);

        // Edit picks among positions without the notes; the quantity stays.
        quantity = "12.5";
        // The row made current by the deletion, number 1, gets the quantity. PBEDIT then exchanges
        // key and text of that row and leaves 1002 alone, hence "Mustermontage 12.5".
        t.PBMENGE();
        pickText = "Mustermontage";
        t.PBEDIT();
        EXPECT_EQ(pickFilters.back(), MaterialList{"H"});
        EXPECT_EQ(rows(t), (MaterialList{"Mustermontage 12.5", "Leuchte 1.0"}));
        EXPECT_EQ(triples(d)[0], "1000=" + key("01010030 "));
        quantity = "7";
        t.PBMENGE();
        EXPECT_EQ(triples(d)[2], "1002=7.0");

        // The sub-description's key keeps its code and reads back to it.
        pickText = "Zulage";
        t.PBNEW();
        EXPECT_EQ(triples(d)[6], "1006=" + key("01010010 ", "UB 01"));
        EXPECT_NE(t.get<gui::ListView>("LVSPECS").text(3, "LV_OZ").find("UB 01"), std::string::npos);
        classification::OZMASKE back{std::string_view("1122PPPPI")};
        // substr(5) cuts off "1006=" and leaves the bare key. The number comes back with the blank
        // of its index place, which is trimmed before comparing.
        ASSERT_TRUE(back.ANALYZEKEYBOARDINPUT(triples(d)[6].substr(5)));
        EXPECT_EQ(common::rtrimSpaces(back._XCKI_OZ), "01010010");
        EXPECT_EQ(back._XCKI_LBUB, "UB 01");
        EXPECT_TRUE(t.savePng(materialsPng("OXPROPTABMSPECDIALOG.png")));
        EXPECT_TRUE(d.savePng(materialsPng("OXPROPDIALOG-003.png")));

        // Cut on S1, paste twice on S2: its entries start at 1000 and append.
        selectRows(t, {1});
        // The row cut is "Mustermontage" with quantity 7.0. Its copy survives the change to
        // another entry and the first paste, and it brings its quantity along instead of starting
        // at 1.0.
        t.PBCUT();
        EXPECT_EQ(rows(t), (MaterialList{"Leuchte 1.0", "Zulage 1.0"}));
        entry(d, 2);
        EXPECT_TRUE(rows(t).empty());
        t.PBPASTE();
        t.PBPASTE();
        EXPECT_EQ(triples(d), (MaterialList{"1000=" + key("01010030 "), "1001=Mustermontage", "1002=7.0",
                                            "1003=" + key("01010030 "), "1004=Mustermontage", "1005=7.0"}));

        // Deleting everything lets the next one start at 1000 again.
        selectRows(t, {1, 2});
        t.PBDEL();
        EXPECT_TRUE(triples(d).empty());
        pickText = "Leuchte";
        t.PBNEW();
        EXPECT_EQ(triples(d).front(), "1000=" + key("02  0010 "));
        d.press("PBOK");
    });
    // The handler above runs during this call; what follows checks the state after the dialog has
    // ended.
    ASSERT_TRUE(call708());
    ASSERT_TRUE(seen);
    const auto a = sim_->readAnswer();
    EXPECT_EQ(a.status, "JOB");
    EXPECT_TRUE(a.parameters.empty());
    EXPECT_TRUE(sfs::exists(dir_ / "OXICAD.IPC"));
    // One "M" record per symbol and type.
    OXIDOC& db = *dm_._XODOC;
    for (const char* sym : {"S1", "S2"}) {
        // The search object needs the same kind, symbol and type as the stored one, and SETORDER
        // comes before the seek. Both symbols end with "Leuchte" at 1001 for different reasons: on
        // S1 it moved up when the first row was cut, on S2 it was picked after everything had been
        // deleted.
        OXIOBJECT o;
        o.SETUPOBJECT(OXI::KOBJECTTYPEMSPEC);
        o.SETPROPVALUE(OXI::KPROPSYMOZ, sym);
        o.SETPROPVALUE(OXI::KPROPTYPE, "T1");
        db.SETORDER(o);
        ASSERT_TRUE(db.SEEKOBJECT(o)) << sym;
        EXPECT_EQ(db._XODB->getString("RECID", true), "M");
        OXIOBJECT back;
        back.READFROMDB(db);
        EXPECT_EQ(back.GETPROPVALUE(1001), "Leuchte");
    }
}

// A new position: the picker's seek starts with what the installed rule
// gives for the current entry; the built-in gives none; editing never seeks.
TEST_F(MaterialsTab, NewPositionSeeksWhatTheInstalledRuleGives) {
    baseRevision();
    request708();
    std::vector<std::string> asked;
    gt::onDialog("OXPROPDIALOG", [&](gui::Dialog& dlg) {
        auto& d = dynamic_cast<OXPROPDIALOG&>(dlg);
        auto& t = dynamic_cast<OXPROPTABMSPECDIALOG&>(*d.tab());
        pickText = "Kabel NYM";
        t.PBNEW();
        // The rule is installed only after the first picking, so that one still runs with the
        // built-in. Of the three pickings only the second asks the rule, which is why asked holds
        // a single "S1".
        setMaterialSeekText([&](const OXIOBJECT& e) {
            asked.push_back(e.GETPROPVALUE(OXI::KPROPSYMOZ));
            return std::string("RW-4711");
        });
        pickText = "Leuchte";
        t.PBNEW();
        // The row just added is current, so the first one is selected explicitly for editing.
        selectRows(t, {1});
        t.PBEDIT();
        EXPECT_EQ(rows(t), (MaterialList{"Leuchte 1.0", "Leuchte 1.0"}));
        d.press("PBCANCEL");
    });
    ASSERT_TRUE(call708());
    EXPECT_EQ(sim_->readAnswer().status, "CANCEL");
    EXPECT_EQ(pickSeeks, (std::vector<std::string>{"", "RW-4711", ""}));
    EXPECT_EQ(asked, std::vector<std::string>{"S1"});
}

TEST_F(MaterialsTab, WithoutBaseRevisionBlankUntilOneIsChosenAndCancelKeepsIt) {
    // Stored: a gap after the first triple.
    storeSpec(*dm_._XODOC, "S1",
              {{1000, key("01010010 ")},
               {1001, "Kabel NYM"},
               {1002, "2.0"},
               {1006, key("02  0010 ")},
               {1007, "Leuchte"},
               {1008, "1.0"}});
    request708();
    gt::onDialog("OXPROPDIALOG", [&](gui::Dialog& dlg) {
        auto& d = dynamic_cast<OXPROPDIALOG&>(dlg);
        auto& t = dynamic_cast<OXPROPTABMSPECDIALOG&>(*d.tab());
        // Only the button for choosing a revision is usable in this state; list and PBNEW are off,
        // and the stored materials are not shown.
        EXPECT_EQ(t.baseRevision(), 0);
        EXPECT_FALSE(t.get<gui::ListView>("LVSPECS").isEnabled());
        EXPECT_TRUE(rows(t).empty());
        EXPECT_FALSE(t.control("PBNEW")->isEnabled());
        EXPECT_TRUE(t.control("PBBASELV")->isEnabled());
        t.PBBASELV();
        EXPECT_EQ(managerArgs.size(), 2u);  // no revision to preselect
        EXPECT_EQ(t.baseRevision(), 3);
        // Reading stops at the gap: the triple at 1000 is listed, 1003 is missing, and so
        // "Leuchte" at 1006 does not appear.
        EXPECT_EQ(rows(t), MaterialList{"Kabel NYM 2.0"});

        // No current entry: paste does nothing and is off.
        selectRows(t, {1});
        t.PBCOPY();
        EXPECT_TRUE(t.control("PBPASTE")->isEnabled());
        entry(d, 0);
        EXPECT_FALSE(t.control("PBPASTE")->isEnabled());
        t.PBPASTE();
        // Neither paste nor new may write anywhere without a current entry. Entry 2 is checked to
        // be still empty, and entry 1 to have its six properties, including the three behind the
        // gap that the list does not show.
        t.PBNEW();
        entry(d, 2);
        EXPECT_TRUE(triples(d).empty());
        entry(d, 1);
        EXPECT_EQ(triples(d).size(), 6u);
        d.press("PBCANCEL");
    });
    ASSERT_TRUE(call708());
    EXPECT_EQ(sim_->readAnswer().status, "CANCEL");
    // The revision is written when it is chosen, not on OK, so cancelling the dialog does not take
    // it back.
    EXPECT_EQ(baseLv(), "3");
}

TEST_F(MaterialsTab, CopyFromAnotherDrawingDatabase) {
    baseRevision();
    {
        // The foreign database lives only in this block, so it is released before the tab opens
        // the same file.
        OXIDOC other(drawing("OG01"));
        storeSpec(other, "S1", {{1000, key("02  0010 ")}, {1001, "Fremd"}, {1002, "3.0"}});
    }
    // Two ways of being wrong: a file with another extension, and one with the right extension
    // whose content is no table. Both must lead to the same message.
    std::ofstream(drawing("x.txt")) << "x";
    std::ofstream(drawing("BAD.TDB")) << "kein Tabellenkopf";
    request708();
    gt::onDialog("OXPROPDIALOG", [&](gui::Dialog& dlg) {
        auto& d = dynamic_cast<OXPROPDIALOG&>(dlg);
        auto& t = dynamic_cast<OXPROPTABMSPECDIALOG&>(*d.tab());
        entry(d, 2);
        // S2 gets a material first, so that the check at the end can tell an untouched entry from
        // an emptied one.
        pickText = "Kabel NYM";
        t.PBNEW();
        entry(d, 1);
        for (const char* bad : {"x.txt", "BAD.TDB"}) {
            SCOPED_TRACE(bad);
            // The answers are queued before the button is pressed, because file selection and
            // message box both come up inside PBCOPYPROJECT.
            gt::queueFileAnswer({drawing(bad)});
            gt::queueAnswer(gui::IDOK);
            t.PBCOPYPROJECT();
            // back() on an empty list would be undefined, so the handler stops here if no box was
            // shown.
            ASSERT_FALSE(gt::shownBoxes().empty());
            EXPECT_EQ(gt::shownBoxes().back().text, "Gewählte Datei ist keine tamoCAD-Zeichnungsdatenbank.");
            EXPECT_NE(gt::shownBoxes().back().caption.find("Fehler"), std::string::npos);
            EXPECT_TRUE(rows(t).empty());
        }
        // drawing() gives the path without extension, which is how the document was opened above;
        // the file selection returns a full file name, so it is added here.
        gt::queueFileAnswer({drawing("OG01") + ".TDB"});
        t.PBCOPYPROJECT();
        EXPECT_EQ(rows(t), MaterialList{"Fremd 3.0"});
        // The source has nothing for S2: its entry stays.
        entry(d, 2);
        EXPECT_EQ(rows(t), MaterialList{"Kabel NYM 1.0"});
        d.press("PBCANCEL");
    });
    ASSERT_TRUE(call708());
}

}  // namespace
