// The luminaire match dialog opened by a test owner: captions, the symbol
// and remove buttons, the options and their defaults, OK with the layer
// question and the result list, and the sub-type update.
#include <QDialog>
#include <QDir>

#include "app/ui/laterdialog.h"

#include "cadlink/dispatchtable.h"
#include "lighting/dialuxmatchsym.h"
#include "lighting/tests/lightingfixture.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/render.h"
#include "symbols/dialogs/oxslpick.h"

namespace lighting_test {
namespace {

namespace gt = tamo::gui::test;
using List = std::vector<std::string>;

// Drives the luminaire match dialog without its CAD-side caller and checks list rows, button
// states, stored defaults and the DLXSYM.DBF table. TestOwner supplies the flags that switch
// wording and options, and the fixture puts a stub in place of the symbol chooser. Test and stub
// share two members: chosen_ has to be set before PBPICK runs, and chooserArgs_ shows afterwards
// what the dialog asked for. The dialog works on the same luminaire objects the test holds, so a
// symbol set through the test's pointer after open() is seen by PBPICK, PBOK and UPDATESUBTYPE.
class TestOwner : public DIALUXMATCHOWNER {
public:
    bool _XLRELUX() const override { return relux; }
    bool _XLLUXOMA() const override { return luxoma; }
    QWidget* ownerWindow() const override { return nullptr; }
    bool relux = false, luxoma = false;
};

void saveShot(gui::Dialog& d, const std::string& name) {
    const std::string dir = std::string(TAMO_BINARY_DIR) + "/screenshots";
    // mkpath creates missing parent folders too. grab() renders the widget itself, so this also
    // works for a dialog that was constructed but not shown.
    QDir().mkpath(QString::fromStdString(dir));
    EXPECT_TRUE(tamo::gui::savePng(d.window()->grab().toImage(), dir + "/" + name + ".png"));
}

// "name=value" of the attribute pairs ("3001|name", "3002|value", ...) in an item's data text.
List attributePairs(const std::string& data) {
    List lines, out;
    std::string line;
    for (char ch : data) {
        // A line is stored only when its line feed arrives, so text after the last break is
        // dropped. The carriage return has to go, or it would end up in the compared names and
        // values.
        if (ch == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            line.clear();
        } else {
            line += ch;
        }
    }
    // Two lines make one pair: "3001|IES" and "3002|A.IES" give "IES=A.IES". The bound i + 1
    // leaves out a last line without a partner. A name line without '|' is taken whole, because
    // npos + 1 wraps to 0; for the value line the same wrap would pass the whole line off as a
    // value, hence the explicit test.
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        const auto name = lines[i].substr(lines[i].find('|') + 1);
        const auto valueAt = lines[i + 1].find('|');
        out.push_back(name + "=" + (valueAt == std::string::npos ? "" : lines[i + 1].substr(valueAt + 1)));
    }
    return out;
}

class MatchDialog : public LightingTest {
protected:
    void SetUp() override {
        LightingTest::SetUp();
        // The stub records its arguments first, so a call without a choice is visible as well.
        // With chosen_ empty it returns the outcome as constructed, with no symbol in the results;
        // otherwise status 0 and the symbol under "_XOSYM".
        app::registerLaterDialog("OXSLPICKDIALOG", [this](app::WindowHandle, const std::vector<Value>& args) {
            chooserArgs_ = args;
            app::DialogOutcome out;
            if (!chosen_) return out;
            out.status = 0;
            out.results["_XOSYM"] = Value(chosen_);
            return out;
        });
    }
    void TearDown() override {
        // The registered callback holds this fixture's address, so it has to go before the fixture
        // does.
        app::unregisterLaterDialog("OXSLPICKDIALOG");
        LightingTest::TearDown();
    }

    std::unique_ptr<DIALUXMATCHSYMDIALOG> open(std::vector<DIALUXSYMPTR> lums, const std::string& isolines = "NONE",
                                               const std::string& schedule = {}) {
        auto d = std::make_unique<DIALUXMATCHSYMDIALOG>(&owner_, false, std::move(lums), isolines, schedule);
        // 2 is the state of a dialog that is built and ready but has not ended; OK turns it into
        // 0, and a matching table that cannot be opened gives -1.
        EXPECT_EQ(d->_XSIRC, 2);
        return d;
    }
    // Rows count from 1. The event is sent by hand after the last row, so the dialog's handler
    // judges the finished selection.
    static void selectRows(DIALUXMATCHSYMDIALOG& d, const std::vector<int>& rows) {
        auto& lv = d.get<gui::ListView>("LVDLX");
        lv.deselectAll();
        for (int r : rows) lv.selectItem(r);
        lv.notify(gui::Event::SelectionChanged);
    }
    static std::string rowText(DIALUXMATCHSYMDIALOG& d, int row, const std::string& column) {
        return d.get<gui::ListView>("LVDLX").itemRef(row)->text(column);
    }
    static bool on(DIALUXMATCHSYMDIALOG& d, const std::string& box) { return d.get<gui::Button>(box).isChecked(); }
    static bool enabled(DIALUXMATCHSYMDIALOG& d, const std::string& name) { return d.control(name)->isEnabled(); }
    std::string stored(const std::string& key) {
        auto it = settings().defaults.find(key);
        if (it == settings().defaults.end()) return "<none>";
        return it->second.isNumber() ? std::to_string(static_cast<int>(it->second.number())) : it->second.textOr();
    }
    std::string dlxTable() { return libraryFolder() + "/DLXSYM.DBF"; }

    TestOwner owner_;
    // Arguments of the latest chooser call. Empty means the chooser was not asked, so a test
    // clears it before checking a second call.
    std::vector<Value> chooserArgs_;
    symbols::OXSLSYMPTR chosen_;
};

TEST_F(MatchDialog, CaptionAndShortTextColumnFollowTheProgramAndEdition) {
    struct Case {
        bool relux, uk;
        std::string caption, column;
    };
    // The RELUX wording needs the owner's flag and _XLUK off; with both set, caption and column
    // fall back to the DIALux texts.
    const Case cases[] = {
        {false, false, "Symbolzuordnung DiaLux", "Kurztext DIALux"},
        {true, false, "Symbolzuordnung RELUX", "Kurztext RELUX"},
        {true, true, "Symbolzuordnung DiaLux", "Kurztext DIALux"},
    };
    for (const auto& c : cases) {
        owner_.relux = c.relux;
        setup_->_XLUK = c.uk;
        // Three luminaires but two kinds: the second "A", "1" shares the row of the first, which
        // gives the item count of 2 below.
        auto d = open({luminaire("A", "1"), luminaire("B", "2"), luminaire("A", "1")});
        EXPECT_EQ(d->caption(), c.caption);
        auto& lv = d->get<gui::ListView>("LVDLX");
        EXPECT_EQ(lv.column(lv.columnNo("SYM_DESCRDLX")).caption, c.column);
        EXPECT_EQ(lv.itemCount(), 2);
    }
}

TEST_F(MatchDialog, SymbolAndRemoveNeedExactlyOneRow) {
    auto d = open({luminaire("A", "1"), luminaire("B", "2"), luminaire("C", "3")});
    struct Case {
        std::vector<int> rows;
        bool enabled;
    };
    // Going from one row to two, back to one and then to none shows that the buttons are worked
    // out anew in both directions.
    for (const auto& c : {Case{{1}, true}, Case{{1, 3}, false}, Case{{2}, true}, Case{{}, false}}) {
        selectRows(*d, c.rows);
        EXPECT_EQ(enabled(*d, "PBPICK"), c.enabled) << c.rows.size();
        EXPECT_EQ(enabled(*d, "PBDEL"), c.enabled) << c.rows.size();
    }
    d->PBPICK();  // nothing selected: the chooser is not asked
    EXPECT_TRUE(chooserArgs_.empty());
}

// A symbol chosen, stored on OK; removed, stored empty; the next import shows it unassigned.
TEST_F(MatchDialog, ChooseStoreRemoveAndSeeItUnassigned) {
    {
        DLXMATCHSYM seed({luminaire("Alpha", "4711")}, false);
        seed._XALUMS[0]->_XOSYM = symbol("00201010004", "001002");
        EXPECT_TRUE(seed.SAVE2DB());
    }
    // Alpha's description differs from the one seeded, yet its row shows the seeded symbol: the
    // match goes by manufacturer and order number. OK then stores the new description.
    auto lums = std::vector<DIALUXSYMPTR>{luminaire("Alpha", "4711", "Raster", 1, 2, 2.5),
                                          luminaire("Beta", "1", "Down", 3, 4, 2.5)};
    chosen_ = symbol("00201020001", "001001");
    bool shot = false;
    // Registered before SHOW, which runs this handler while the dialog is open; the checks on its
    // outcome follow once SHOW has returned.
    gt::onDialog("DIALUXMATCHSYMDIALOG", [&](gui::Dialog& g) {
        auto& d = dynamic_cast<DIALUXMATCHSYMDIALOG&>(g);
        EXPECT_EQ(rowText(d, 1, "SYM_NR"), "00201010004");
        EXPECT_EQ(rowText(d, 2, "SYM_DESCR"), "Nicht zugeordnet.");
        selectRows(d, {1});
        d.press("PBPICK");
        EXPECT_EQ(rowText(d, 1, "SYM_NR"), "00201020001");
        // Rewriting the row must not lose the selection, or PBPICK and PBDEL would have no row to
        // work on.
        EXPECT_EQ(d.get<gui::ListView>("LVDLX").selectedItems(), std::vector<int>{1});
        if (!shot) saveShot(d, "DIALUXMATCHSYMWIN"), shot = true;
        d.press("PBOK");
    });
    {
        auto d = open(lums);
        d->SHOW();
        EXPECT_EQ(d->_XSIRC, 0);
        EXPECT_FALSE(d->_XARESULTS.empty());
    }
    ASSERT_EQ(chooserArgs_.size(), 4u);
    EXPECT_FALSE(chooserArgs_[0].logical());
    EXPECT_EQ(chooserArgs_[1].text(), "005");
    // The chooser receives the symbol the row had before the choice, so it can open there.
    EXPECT_EQ(chooserArgs_[2].text(), "00201010004");
    EXPECT_TRUE(chooserArgs_[3].logical()) << "the chooser asks no layer";
    // The chooser's arguments carry no type. The type of the symbol before the choice is found
    // under this key, which ends in the symbol number.
    EXPECT_EQ(stored("SYMPOS_SUBTYPE_00201010004"), "001002");
    // Beta has no symbol and still gets a record, with its last two columns empty.
    EXPECT_EQ(tableRows(dlxTable()), (List{"Alpha|4711|Raster|00201020001|001001", "Beta|1|Down||"}));

    // Without a symbol the chooser starts on none.
    chooserArgs_.clear();
    chosen_.reset();
    {
        // Beta's record now exists with an empty symbol number. It has to count as unassigned, so
        // the chooser gets nil and not an empty text.
        auto d = open(lums);
        selectRows(*d, {2});
        d->PBPICK();
        ASSERT_EQ(chooserArgs_.size(), 4u);
        EXPECT_TRUE(chooserArgs_[2].isNil());
        EXPECT_EQ(rowText(*d, 2, "SYM_DESCR"), "Nicht zugeordnet.");
    }

    gt::onDialog("DIALUXMATCHSYMDIALOG", [&](gui::Dialog& g) {
        auto& d = dynamic_cast<DIALUXMATCHSYMDIALOG&>(g);
        selectRows(d, {1});
        d.press("PBDEL");
        EXPECT_EQ(rowText(d, 1, "SYM_DESCR"), "Nicht zugeordnet.");
        d.press("PBOK");
        // Nothing assigned any more: the dialog stays open.
        EXPECT_EQ(d.get<gui::FixedText>("ERRMSG").caption(), "Keine Symbolverknüpfungen.");
        EXPECT_FALSE(d.isEnded());
        // OK refused to end the dialog, so the handler must cancel it for SHOW to return.
        d.press("PBCANCEL");
    });
    {
        auto d = open(lums);
        d->SHOW();
        EXPECT_NE(d->_XSIRC, 0);
    }
    // The removal is in the table although the dialog ended by cancel.
    EXPECT_EQ(tableRows(dlxTable()), (List{"Alpha|4711|Raster||", "Beta|1|Down||"}));
    // A new luminaire object carries no symbol of its own, so what the row shows can come from the
    // table alone.
    auto next = open({luminaire("Alpha", "4711")});
    EXPECT_EQ(rowText(*next, 1, "SYM_DESCR"), "Nicht zugeordnet.");
}

// The program's own chooser, opened for the lighting application on the
// luminaire's symbol (a group of two layers): OK there asks no layer.
TEST_F(MatchDialog, RealChooserAsksNoLayer) {
    auto rows = symbols::testing::fixtureRows("oxslgr.tsv");
    for (auto& r : rows)
        if (r[0] == "0010020101") r[4] += "004005\r\n";
    // The group's fifth column lists numbers, one to a line; the number added there needs this
    // record to refer to.
    rows.push_back({"004005", "Lichtberechnung", "", "", ""});
    LightingLibraryBuilder::buildTrees(settings().master + "/OXSLGR.DBF", rows);
    // The stub from SetUp would answer otherwise, so it goes before the real chooser is installed.
    app::unregisterLaterDialog("OXSLPICKDIALOG");
    symbols::installSymbolChooser();
    // Deliberately another type than the luminaire's 001001. The chooser ending on 001001 shows
    // that the luminaire's type wins over a remembered one.
    settings().defaults["SYMPOS_SUBTYPE_00201010004"] = Value("001002");
    gt::onDialog("OXSLPICKDIALOG", [](gui::Dialog& d) { d.press("PBOK"); });
    auto lum = luminaire("Alpha", "1");
    auto d = open({lum});
    lum->_XOSYM = symbol("00201010004", "001001");
    // No row is selected by hand: the dialog opens with its single row selected, since without a
    // selection PBPICK would not ask the chooser.
    d->PBPICK();
    // The real chooser is registered for the whole process and would otherwise reach into later
    // tests.
    cadlink::unregisterDialogClass("OXSLPICKDIALOG");
    // The match dialog is missing from this list because open() constructs it without showing it.
    EXPECT_EQ(gt::shownDialogs(), List{"OXSLPICKDIALOG"});
    EXPECT_EQ(layers_.asked, 0);
    ASSERT_TRUE(lum->_XOSYM);
    EXPECT_EQ(lum->_XOSYM->_XCOZ, "00201010004");
    EXPECT_EQ(lum->_XOSYM->_XCTYPEOZ, "001001") << "the chooser opened on the luminaire's type";
    EXPECT_EQ(rowText(*d, 1, "SYM_DESCR"), "Pendel | AB");
}

TEST_F(MatchDialog, CancelledLayerQuestionKeepsTheDialogAndTheStoredAssignments) {
    auto d = open({luminaire("Alpha", "1"), luminaire("Beta", "2")});
    selectRows(*d, {2});
    chosen_ = symbol("00201010001");  // a group of two layers
    d->PBPICK();
    layers_.cancel = true;
    d->PBOK();
    EXPECT_EQ(layers_.asked, 1);
    EXPECT_FALSE(d->isEnded());
    EXPECT_TRUE(d->_XARESULTS.empty());
    // OK writes the table before it asks for the layer. A cancelled question therefore leaves the
    // results empty while Beta's new symbol is already stored.
    EXPECT_EQ(tableRows(dlxTable()), (List{"Alpha|1|Leuchte||", "Beta|2|Leuchte|00201010001|"}));
    layers_.cancel = false;
    d->PBOK();
    EXPECT_TRUE(d->isEnded());
    EXPECT_EQ(d->_XSIRC, 0);
}

// Options: their defaults, the isolines box, the managed workspace and the round trip.
TEST_F(MatchDialog, OptionsFollowTheirDefaultsAndTheImport) {
    // Handed over by address, so it is declared outside the loop and outlives the dialogs opened
    // there; the pointer goes back to null after the loop.
    app::OXDSETUP ws((dir_ / "ws.ini").string());
    struct Case {
        std::string isolines;
        bool managed, luxoma;
        bool dxfEnabled, subtypeEnabled, iesEnabled;
        std::string dxfCaption;
        List header;
        std::string dxfStored, subtypeStored;
    };
    const Case cases[] = {
        {"NONE", false, false, false, true, false, "Isolinien übernehmen", {"0", "1", "1", "NONE"}, "<none>", "0"},
        {"2", false, false, true, true, false, "Isolinien übernehmen", {"0", "1", "1", "NONE"}, "0", "0"},
        {"NONE", true, false, false, false, false, "Isolinien übernehmen", {"0", "1", "1", "NONE"}, "<none>", "<none>"},
        {"NONE", false, true, true, true, true, "Import CalcZones", {"0", "1", "1", "0", "1"}, "<none>", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.isolines + std::to_string(c.managed) + std::to_string(c.luxoma));
        // OK at the end of a pass stores defaults, which would preset the boxes of the next one.
        settings().defaults.clear();
        owner_.luxoma = c.luxoma;
        ws._XLACTIVE = c.managed;
        app::setWorkspaceSetup(&ws);
        auto lums = std::vector<DIALUXSYMPTR>{luminaire("Alpha", "1")};
        auto d = open(lums, c.isolines);
        EXPECT_FALSE(on(*d, "CB2D"));
        EXPECT_TRUE(on(*d, "CB3D"));
        EXPECT_TRUE(on(*d, "CBLOAD"));
        EXPECT_EQ(on(*d, "CBSUBTYPE"), !c.managed);
        // The tick and the enabled state are separate: the box is ticked by default even where
        // there are no isolines and it is greyed.
        EXPECT_EQ(on(*d, "CBDXF"), true);
        EXPECT_TRUE(on(*d, "CBIES"));
        EXPECT_EQ(enabled(*d, "CBDXF"), c.dxfEnabled);
        EXPECT_EQ(enabled(*d, "CBSUBTYPE"), c.subtypeEnabled);
        EXPECT_EQ(enabled(*d, "CBIES"), c.iesEnabled);
        EXPECT_EQ(d->control("CBDXF")->caption(), c.dxfCaption);
        if (c.luxoma) saveShot(*d, "DIALUXMATCHSYMWIN_ROUNDTRIP");
        // Uncheck what may be unchecked: the stored defaults show what OK keeps.
        d->get<gui::Button>("CBDXF").setChecked(false);
        d->get<gui::Button>("CBSUBTYPE").setChecked(false);
        // Without an assigned symbol OK would keep the dialog open and give no results to compare.
        lums[0]->_XOSYM = symbol("00201020001");
        d->PBOK();
        ASSERT_TRUE(d->isEnded());
        // The results start with the options, and the luminaires follow. The round trip has one
        // option more, so the length compared comes from the case.
        EXPECT_EQ(List(d->_XARESULTS.begin(), d->_XARESULTS.begin() + c.header.size()), c.header);
        EXPECT_EQ(stored("LIGHTING_IMPORT_DXF"), c.dxfStored);
        EXPECT_EQ(stored("LIGHTING_IMPORT_SUBTYPE"), c.subtypeStored);
        EXPECT_EQ(stored("LIGHTING_IMPORT_3D"), "1");
        EXPECT_EQ(stored("LIGHTING_IMPORT_2D"), "0");
    }
    // Stored defaults set the boxes.
    app::setWorkspaceSetup(nullptr);
    // These three are the reverse of the built-in defaults checked above, so a box that ignored
    // its stored value would show.
    settings().defaults = {
        {"LIGHTING_IMPORT_2D", Value(1.0)}, {"LIGHTING_IMPORT_3D", Value(0.0)}, {"LIGHTING_IMPORT_DXF", Value(0.0)}};
    auto d = open({luminaire("Alpha", "1")}, "1");
    EXPECT_TRUE(on(*d, "CB2D"));
    EXPECT_FALSE(on(*d, "CB3D"));
    EXPECT_FALSE(on(*d, "CBDXF"));
}

TEST_F(MatchDialog, SubtypeUpdateWritesTheLuminaireIntoTheType) {
    auto alpha = luminaire("Alpha", "4711", "Raster");
    alpha->_XFLOAD = 84;
    alpha->_XISHAPE = 1;
    alpha->_XFLENGTH = 0.6;
    // A backslash and an n, not a real line break. The attribute text uses line breaks to separate
    // its entries, so breaks inside a value are written as these two characters.
    alpha->_XCLONGDESCR = "Zeile 1\\nZeile 2";
    alpha->_XCLUM = "L7";
    alpha->_XCIES = "A.IES";
    struct Case {
        bool take3d, luxoma;
        List pairs;
    };
    // The luminaire has an IES file and a schedule index in both cases, but they reach the
    // attributes only in the round trip. The 3D box decides INT_VIS: a description starting with
    // CY and the size, or plain LI.
    const Case cases[] = {
        {true,
         false,
         {"DESCRIPTION=Zeile 1\\nZeile 2\\n", "LUM_PRODUCT=Alpha\\n4711\\n",
          "IES=", "LUMSCHED=", "LUMSCHED_INDEX=", "INT_UDASET=Lighting", "INT_VIS=CY;0.600;0.00;0.100;1;0.00;0.00;0"}},
        {false,
         true,
         {"DESCRIPTION=Zeile 1\\nZeile 2\\n", "LUM_PRODUCT=Alpha\\n4711\\n", "IES=A.IES", "LUMSCHED=Plan 3",
          "LUMSCHED_INDEX=L7", "INT_UDASET=Lighting", "INT_VIS=LI"}},
    };
    for (const auto& c : cases) {
        owner_.luxoma = c.luxoma;
        auto other = luminaire("Beta", "1");
        auto d = open({alpha, other}, "NONE", "Plan 3");
        // Set after open(), so the symbols under test are these and not ones the dialog looked up
        // in its matching table.
        alpha->_XOSYM = symbol("00201020001", "001001");
        other->_XOSYM = symbol("00201020001");  // no sub-type: left alone
        d->get<gui::Button>("CB3D").setChecked(c.take3d);
        EXPECT_TRUE(d->UPDATESUBTYPE("Plan 3"));
        // Read anew, so the checks see what was written and not objects changed in memory.
        symbols::OXSL fresh;  // what the type tree table now holds
        auto item = fresh._XOTYPES->SEEKOB("001001");
        ASSERT_TRUE(item);
        EXPECT_EQ(item->_XCMACRO, "84.00");
        EXPECT_EQ(item->_XCDESCR, "Alpha 4711");
        EXPECT_EQ(attributePairs(item->_XUDATA.textOr()), c.pairs);
        // The neighbouring type keeps its text: the update touches just the type the luminaire
        // points to.
        EXPECT_EQ(fresh._XOTYPES->SEEKOB("001002")->_XCDESCR, "Einbauleuchte");
    }
}

TEST_F(MatchDialog, SubtypeUpdateWithoutTheLightingSetChangesNothing) {
    // This definition has a set named "Other" but no "Lighting", the set the update enters as
    // INT_UDASET.
    writeUda("[UDA]\r\nHowMany=1\r\nAtt1Name=X\r\n[UDA_SET]\r\nHowMany=1\r\nSet1Name=Other\r\nSet1UDAs=1\r\n");
    auto alpha = luminaire("Alpha", "4711");
    auto d = open({alpha});
    alpha->_XOSYM = symbol("00201020001", "001001");
    alpha->_XFLOAD = 84;
    EXPECT_FALSE(d->UPDATESUBTYPE({}));
    symbols::OXSL fresh;
    // The old load text and description are still there, so a missing set leaves no half-updated
    // type behind.
    EXPECT_EQ(fresh._XOTYPES->SEEKOB("001001")->_XCMACRO, "0.058");
    EXPECT_EQ(fresh._XOTYPES->SEEKOB("001001")->_XCDESCR, "Aufbauleuchte");
}

TEST_F(MatchDialog, UnopenableMatchingTableShowsNoWindow) {
    stdfs::create_directories(dlxTable());  // a folder where the table belongs
    // Queued before the dialog is constructed, because the constructor opens the table and may ask
    // about the failure.
    for (int i = 0; i < 4; ++i) gt::queueAnswer(gui::IDNO);
    DIALUXMATCHSYMDIALOG d(&owner_, false, {luminaire("A", "1")}, "NONE");
    EXPECT_EQ(d._XSIRC, -1);
    const auto out = app::showWindowOutcome(d);
    EXPECT_EQ(out.status, -1);
    EXPECT_TRUE(gt::shownDialogs().empty());
}

}  // namespace
}  // namespace lighting_test
