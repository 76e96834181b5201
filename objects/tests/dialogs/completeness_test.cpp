// The completeness check, the completeness manager and the property list of
// the active object.
#include "objects/tests/docman_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QWidget>

#include "app/values/exchangefile.h"
#include "objects/completeness.h"
#include "objects/dialogs/completenessdialog.h"
#include "objects/propdescr.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/fonts.h"

using namespace docman_test;

namespace {

// The trailing slash matters, because file names are appended to this path without a separator.
// TAMO_SOURCE_DIR comes from the build, so the files are read from the source tree whatever the
// working directory is.
const std::string kCompletenessFixtures = std::string(TAMO_SOURCE_DIR) + "/objects/tests/fixtures/completeness/";

// Keeps the dialog's stored settings in memory, so a test can plant a value before a dialog opens
// and look at what is left afterwards. Only SETDEFAULT adds to the write counts. That is what
// tells a value the dialog stored from one that merely appeared through a read.
class CompletenessMemoryDefaults : public CompletenessDefaults {
public:
    Value GETDEFAULT(const std::string& key, const Value& def) override {
        auto it = values.find(key);
        if (it != values.end()) return it->second;
        // A miss records the default as well as returning it, so after a first read the key exists
        // in values although nothing was stored. A test that must prove a real store therefore has
        // to look at writes, not only at values.
        values[key] = def;
        return def;
    }
    bool SETDEFAULT(const std::string& key, const Value& value) override {
        values[key] = value;
        ++writes[key];
        return true;
    }
    std::map<std::string, Value> values;
    std::map<std::string, int> writes;
};

// The list of applications decides which completeness items apply to a symbol of this group.
// Nothing else in the group is filled in. The vector is taken by value and moved, so a caller's
// own list stays as it was.
std::shared_ptr<SymbolGroup> completenessGroup(std::vector<std::string> apps) {
    auto g = std::make_shared<SymbolGroup>();
    g->applications = std::move(apps);
    return g;
}

// An object of a type with a handle, a symbol number and further properties.
OXIOBJECTPTR completenessObject(std::string_view type, const std::string& handle, const std::string& symOz,
                                std::initializer_list<std::pair<int, std::string>> props = {}) {
    // SETUPOBJECT and SETUPPROPS run before a value is set, so the object has its type and its
    // properties prepared when the handle arrives. The further properties come last, in the order
    // given.
    auto o = std::make_shared<OXIOBJECT>();
    o->SETUPOBJECT(type).SETUPPROPS();
    o->SETPROPVALUE(OXI::KPROPCADHANDLE, handle);
    // An empty symbol number is not written, so rooms and settings objects can be built without
    // this helper touching that property.
    if (!symOz.empty()) o->SETPROPVALUE(OXI::KPROPSYMOZ, symOz);
    for (const auto& [id, value] : props) o->SETPROPVALUE(id, value);
    return o;
}

// Reduces an object list to its handles so that it can be compared with plain text. The order of
// the list is kept and is thus part of each comparison. A null list gives an empty vector and
// looks the same as a list without objects.
std::vector<std::string> completenessHandles(const OXIDATAIPC* list) {
    std::vector<std::string> out;
    if (list)
        for (const auto& o : list->_XAOBJECTS) out.push_back(o->GETPROPVALUE(OXI::KPROPCADHANDLE));
    return out;
}

// Base for the tests of both dialogs here. It supplies a symbol library made from the groups table
// and the settings kept in memory. Its helpers play the CAD side: they write the selection file
// and read back the handed-over objects and the answer. A test must write definition files,
// selection and stored settings before it builds a dialog, because the dialogs read them while
// they are constructed.
class Completeness : public DocManTest {
protected:
    void SetUp() override {
        DocManTest::SetUp();
        // Groups by symbol number: the applications each group lists.
        links_.makeLibrary = [this] {
            auto lib = std::make_unique<FakeLibrary>();
            // The table is read when the factory is called, not in SetUp. Each call builds a fresh
            // library from the current groups and gives its ownership to the caller.
            for (const auto& [oz, apps] : groups) lib->groups[oz] = completenessGroup(apps);
            return std::unique_ptr<SymbolLibrary>(std::move(lib));
        };
        // The address of a member is registered globally, so TearDown has to withdraw it before
        // this object is destroyed. Otherwise the next dialog would read settings through a
        // dangling pointer.
        setCompletenessDefaults(&defaults_);
    }
    void TearDown() override {
        setCompletenessDefaults(nullptr);
        DocManTest::TearDown();
    }

    // Puts both configuration files into the master folder. A test that leaves this out sees only
    // the five fixed items, which is why some tests below address the EIB item as number 5 and
    // others count nine items.
    void useFixtureFiles() {
        writeMasterIni("OXCM.INI", testsupport::readAll(kCompletenessFixtures + "OXCM.INI"));
        writeMasterIni("OXAOK.INI", testsupport::readAll(kCompletenessFixtures + "OXAOK.INI"));
    }
    // The CAD side's selection file.
    void writeSelection(const std::vector<OXIOBJECTPTR>& objects) const {
        std::string text;
        // The blocks follow each other without a separator, and the whole text goes from UTF-8 to
        // CP1252 before it is written; handedOver converts the other way. An empty vector still
        // writes a file, one that holds no object. A failed assertion leaves only this helper, and
        // the calling test runs on.
        for (const auto& o : objects) text += o->IPCBLOCK();
        ASSERT_TRUE(fs::writeFileAtomic(OXIDATAIPC::exchangeFile(OXIDATAIPC::FILE_DB),
                                        cp::fromUtf8(text, cp::CodePage::CP1252)));
    }
    static std::vector<OXIOBJECTPTR> handedOver() {
        std::vector<OXIOBJECTPTR> out;
        const auto bytes = fs::readFile(OXIDATAIPC::exchangeFile(OXIDATAIPC::FILE_CAD));
        // A file that cannot be read gives an empty vector, just like a hand-over without objects.
        // Tests that index the result therefore check its size first.
        if (bytes) OXIDATAIPC::PARSE(cp::toUtf8(*bytes, cp::CodePage::CP1252), out);
        return out;
    }
    static std::pair<std::string, std::vector<std::string>> answer() {
        std::string status;
        std::vector<std::string> params;
        app::OXCDGETPARAMETERS(status, params);
        return {status, params};
    }
    static std::vector<std::string> rows(const gui::ListView& lv) {
        std::vector<std::string> out;
        // List items are numbered from 1. Each row becomes property=count/image, for instance
        // "Raum-Nr=2/2" for two incomplete objects. In the expectations below image 1 stands
        // beside a count of zero and image 2 beside a positive count.
        for (int no = 1; no <= lv.itemCount(); ++no)
            out.push_back(lv.text(no, "PROPS_PROP") + "=" + lv.text(no, "PROPS_ERRORS") + "/" +
                          std::to_string(lv.itemRef(no)->image));
        return out;
    }

    // S002 lists two applications, so its symbols fall under both the room item and the EIB item,
    // while S022 lists only the latter. S999 is used by the tests but has no entry here, which
    // makes it the unknown symbol. Changing a row shifts the counts expected in several tests.
    std::map<std::string, std::vector<std::string>> groups = {
        {"S002", {"002", "022"}}, {"S001", {"001"}}, {"S010", {"010"}}, {"S023", {"023"}}, {"S022", {"022"}},
    };
    CompletenessMemoryDefaults defaults_;
};

// Flat copy of one check that can be compared with a literal. The tags are the four-digit property
// numbers in the order of the check's property entries, and that order also gives the index used
// with LISTOF.
struct CompletenessItemRow {
    std::string descr, app;
    std::vector<std::string> tags;
    bool cm, link;
};

std::vector<CompletenessItemRow> completenessItemRows(const OXCHECKMAN& m) {
    std::vector<CompletenessItemRow> out;
    for (const auto& c : m._XACHECKS) {
        CompletenessItemRow r{c->_XCDESCR, c->_XCAPPCODE, {}, c->_XLCM, c->_XLLINK};
        for (const auto& p : c->_XAPROPS) r.tags.push_back(p->_XCTAG);
        out.push_back(r);
    }
    return out;
}

void expectCompletenessItems(const OXCHECKMAN& m, const std::vector<CompletenessItemRow>& want) {
    // The size is asserted before the loop so that neither list is indexed past its end. The trace
    // counts from 1, as the combo box does.
    const auto got = completenessItemRows(m);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("item " + std::to_string(i + 1));
        EXPECT_EQ(got[i].descr, want[i].descr);
        EXPECT_EQ(got[i].app, want[i].app);
        EXPECT_EQ(got[i].tags, want[i].tags);
        EXPECT_EQ(got[i].cm, want[i].cm);
        EXPECT_EQ(got[i].link, want[i].link);
    }
}

// The first two entries stand before the configured items and the last three after them, so tests
// with configuration files pick them out by index. The leading tag 0003 is the symbol number, and
// its list takes the objects whose symbol is unknown.
const std::vector<CompletenessItemRow> kCompletenessFixedItems = {
    {"Raumzuordnung", "002", {"0003", "0008"}, false, false},
    {"Ausführungsart", "001", {"0003", "0004"}, false, false},
    {"Verteiler-Bezeichnung", "021", {"0003", "0050"}, false, false},
    {"Zeichnungs-Übergang", "023", {"0003", "0052"}, false, true},
    {"EIB-Spezifikation", "022", {"0003", "0008", "0024", "0051"}, false, false},
};

// Nine items result: two fixed ones, two from the first cabling system, one from the second, the
// plant code and the remaining three fixed ones. The order is part of the contract, since the
// dialog stores the chosen item as its number in this list.
TEST_F(Completeness, ItemsFollowTheFixedOrderWithTheConfiguredOnesBetween) {
    useFixtureFiles();
    OXCHECKMAN m;
    // System 2 has a line property that is no number (0): only its address item;
    // system 3 has no application key: nothing; only the first plant system counts.
    expectCompletenessItems(m, {
                                   kCompletenessFixedItems[0],
                                   kCompletenessFixedItems[1],
                                   {"Kabel-Manager / Beleuchtung", "010", {"0003", "0021"}, true, false},
                                   {"Adresse / Beleuchtung", "010", {"0003", "0022"}, false, false},
                                   {"Adresse / Sicherheit", "011", {"0003", "0024"}, false, false},
                                   {"Anlagen- und Ortskennzeichnung", "", {"0003", "0082"}, false, false},
                                   kCompletenessFixedItems[2],
                                   kCompletenessFixedItems[3],
                                   kCompletenessFixedItems[4],
                               });
}

TEST_F(Completeness, MissingOrEmptyDefinitionFilesLeaveTheFiveFixedItems) {
    {
        // No definition file has been written yet at this point. Each stage needs a new manager,
        // because the items are already complete once the constructor has run and a file changed
        // later would not show in an existing one.
        OXCHECKMAN m;
        expectCompletenessItems(m, kCompletenessFixedItems);
    }
    writeMasterIni("OXCM.INI", "[OSYSTEMDEF]\r\nHowMany=0\r\n");
    writeMasterIni("OXAOK.INI", "");
    {
        OXCHECKMAN m;
        expectCompletenessItems(m, kCompletenessFixedItems);
    }
    // A plant system without a text property adds nothing either.
    writeMasterIni("OXAOK.INI", "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=001\r\nDescr=AKZ\r\n");
    OXCHECKMAN m;
    expectCompletenessItems(m, kCompletenessFixedItems);
}

TEST_F(Completeness, TheProjectsCopyOfTheCablingFileComesFirst) {
    useFixtureFiles();
    // The copy is looked for under the file name with the release suffix of the running version,
    // so the name is composed here the same way and not written out as a literal.
    const std::string copy = project() + "/OXCM.INI" +
                             app::OYINIFILE::releaseSuffix(app::OYDEFAULTS::GETVERSIONSTRING());
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before the manager reads it. The system has a line property but no address property, and so
    // it should yield a single cabling item.
    std::ofstream(copy, std::ios::binary) << "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=001\r\nDescr=Projekt\r\n"
                                             "APPDATACOUNT=2\r\nAPPDATA1KEY=OXCM_APPKEY\r\nAPPDATA1VAL=030\r\n"
                                             "APPDATA2KEY=OXCM_LINEPROP\r\nAPPDATA2VAL=29\r\n";
    OXCHECKMAN m;
    // Five fixed items, one from the project's copy and the plant code make seven. With the
    // cabling file of the master folder there would be nine, so the count alone shows that the two
    // files are not merged. It also guards the index 2 below.
    ASSERT_EQ(m._XACHECKS.size(), 7u);
    EXPECT_EQ(m._XACHECKS[2]->_XCDESCR, "Kabel-Manager / Projekt");
    EXPECT_EQ(m._XACHECKS[2]->_XCAPPCODE, "030");
}

TEST_F(Completeness, ComboListsTheItemsAndABadSelectionTakesTheFirst) {
    useFixtureFiles();
    writeSelection({});
    CHECKMANDIALOG d(nullptr, false);
    auto& cb = d.get<gui::ComboBox>("CBCHECKS");
    OXCHECKMAN& m = *d.engine();
    // 0 lies below the first item, 3 and 9 are valid, and 10 and 99 lie beyond the last. Valid
    // numbers must be kept and the others become 1. The count stays at nine on every pass, which
    // shows that filling the box again replaces its entries.
    for (int sel : {0, 3, 9, 10, 99}) {
        m.CHECKS2LB(cb, sel);
        ASSERT_EQ(cb.itemCount(), 9);
        EXPECT_EQ(cb.currentItemNo(), sel >= 1 && sel <= 9 ? sel : 1) << sel;
    }
    EXPECT_EQ(cb.itemText(6), "Anlagen- und Ortskennzeichnung");
    // The value of an entry leads back to the check itself, the same shared object and not an
    // equal one. Entries count from 1 and the vector from 0, hence 6 and 5.
    EXPECT_EQ(m.CHECKOFENTRY(cb.itemValue(6)), m._XACHECKS[5]);
}

// Which objects each item counts, checks and lists.
TEST_F(Completeness, CheckSkipsCountsAndListsAsEachItemRequires) {
    useFixtureFiles();
    OXIDATAIPC sel;
    sel.ADDOBJECT(completenessObject(OXI::KOBJECTTYPETR, "R1", "S002"));
    sel.ADDOBJECT(completenessObject(OXI::KOBJECTTYPESETTINGS, "SET", "S002"));
    sel.ADDOBJECT(completenessObject(OXI::KOBJECTTYPESYM, "U1", "S999"));                           // unknown symbol
    sel.ADDOBJECT(completenessObject(OXI::KOBJECTTYPESYM, "A1", "S001"));                           // group without 002
    sel.ADDOBJECT(completenessObject(OXI::KOBJECTTYPEEXTOBJ, "R2", "S002", {{8, "001"}}));          // complete room
    sel.ADDOBJECT(completenessObject(OXI::KOBJECTTYPESYM, "R3", "S002"));                           // lacks room
    sel.ADDOBJECT(completenessObject(OXI::KOBJECTTYPESYM, "T1", "S002", {{52, "X1"}}));             // transition
    sel.ADDOBJECT(completenessObject(OXI::KOBJECTTYPESYM, "C1", "S010", {{50, "UV1"}}));            // board
    sel.ADDOBJECT(completenessObject(OXI::KOBJECTTYPESYM, "C2", "S010"));                           // no line
    sel.ADDOBJECT(completenessObject(OXI::KOBJECTTYPESYM, "C3", "S010", {{21, "L1"}, {82, "A"}}));  // line
    sel.ADDOBJECT(completenessObject(OXI::KOBJECTTYPESYM, "L1", "S023", {{52, "X2"}}));             // transition
    sel.ADDOBJECT(completenessObject(OXI::KOBJECTTYPESYM, "L2", "S023"));                           // none yet
    sel.ADDOBJECT(completenessObject(std::string_view("oxisym"), "LC", "S002"));                    // type word case

    // The item is the number from 1 in the list of nine. The lists hold one row of handles for
    // each property entry, in the order of the entries, so the first row is that of unknown
    // symbols.
    struct Case {
        std::size_t item;
        long processed, errors;
        std::vector<std::vector<std::string>> lists;  // per property entry
    };
    // For item 1 only R2 and R3 are checked: R1, SET and LC have types that are passed over, T1 is
    // a transition, and the remaining known symbols belong to groups without application 002. R2
    // has its room and R3 lacks it. The unknown U1 adds an error without being counted as checked,
    // so 2 are checked and 2 are incomplete.
    const std::vector<Case> cases = {
        {1, 2, 2, {{"U1"}, {"R3"}}},                                // Raumzuordnung
        {2, 1, 2, {{"U1"}, {"A1"}}},                                // Ausführungsart
        {3, 3, 2, {{"U1"}, {"C2"}}},                                // Kabel-Manager: C1 complete by 50
        {6, 7, 7, {{"U1"}, {"A1", "R2", "R3", "C1", "C2", "L2"}}},  // plant code: every known symbol, T1/L1 skipped
        {8, 2, 2, {{"U1"}, {"L2"}}},                                // Zeichnungs-Übergang checks L1
    };
    // One manager runs all the cases in turn. The exact counts thus also show that both counters
    // start again from zero with each CHECK, while each item holds its own lists.
    OXCHECKMAN m;
    for (const auto& c : cases) {
        SCOPED_TRACE(m._XACHECKS[c.item - 1]->_XCDESCR);
        std::vector<std::string> shown;
        ASSERT_TRUE(m.CHECK([&](const std::string& t) { shown.push_back(t); }, sel, *m._XACHECKS[c.item - 1]));
        EXPECT_EQ(m._XIPROCESSED, c.processed);
        EXPECT_EQ(m._XIERRORS, c.errors);
        const auto& item = *m._XACHECKS[c.item - 1];
        ASSERT_EQ(item._XALISTS.size(), c.lists.size());
        for (std::size_t i = 0; i < c.lists.size(); ++i)
            EXPECT_EQ(completenessHandles(item.LISTOF(i).get()), c.lists[i]) << i;
        // Once per object and once at the end.
        ASSERT_EQ(shown.size(), 14u);
        // The first report has nothing counted yet: R1, the first object, is a room and is passed
        // over by every item. The last report must agree with PROGRESSTEXT asked afterwards, so
        // the final text reflects the finished counts.
        EXPECT_EQ(shown.front(), "13 gewählt, 0 geprüft, 0 Unvollständigkeiten");
        EXPECT_EQ(shown.back(), m.PROGRESSTEXT(13));
    }
    // The lists hold the caller's objects, not copies.
    EXPECT_EQ(m._XACHECKS[0]->LISTOF(1)->GETOBJECTBYINDEX(1), sel.GETOBJECTBYINDEX(6));
    // Another run of one item leaves the lists of the others.
    EXPECT_EQ(completenessHandles(m._XACHECKS[0]->LISTOF(1).get()), std::vector<std::string>{"R3"});
}

TEST_F(Completeness, AnObjectLackingTwoPropertiesIsInBothRowsAndCountsOnce) {
    OXIDATAIPC sel;
    sel.ADDOBJECT(completenessObject(OXI::KOBJECTTYPETR, "R", ""));
    sel.ADDOBJECT(completenessObject(OXI::KOBJECTTYPESETTINGS, "S", ""));
    // The seven complete symbols should raise only the number checked. With E1, E2 and E3 that
    // makes 10 of 12, because the room and the settings object are passed over.
    for (int i = 1; i <= 7; ++i)
        sel.ADDOBJECT(completenessObject(OXI::KOBJECTTYPESYM, "OK" + std::to_string(i), "S022",
                                         {{8, "R"}, {24, "A"}, {51, "E"}}));
    sel.ADDOBJECT(completenessObject(OXI::KOBJECTTYPESYM, "E1", "S022", {{24, "A"}}));  // lacks 8 and 51
    sel.ADDOBJECT(completenessObject(OXI::KOBJECTTYPESYM, "E2", "S022", {{8, "R"}, {51, "E"}, {24, ""}}));
    sel.ADDOBJECT(completenessObject(OXI::KOBJECTTYPESYM, "E3", "S002", {{8, "R"}, {24, "A"}}));
    OXCHECKMAN m;
    // The EIB item is the last one with or without configuration files, so back() finds it in
    // either case.
    OXCHECK& eib = *m._XACHECKS.back();
    ASSERT_EQ(eib._XCDESCR, "EIB-Spezifikation");
    std::string last;
    m.CHECK([&](const std::string& t) { last = t; }, sel, eib);
    // E1 stands in two lists, so the lists below hold four entries in all, while the text reports
    // three incomplete objects. Adding up the lengths of the lists would give the wrong total. E3
    // is checked although its symbol is S002, because that group lists 022 too.
    EXPECT_EQ(last, "12 gewählt, 10 geprüft, 3 Unvollständigkeiten");
    EXPECT_EQ(completenessHandles(eib.LISTOF(1).get()), std::vector<std::string>{"E1"});
    EXPECT_EQ(completenessHandles(eib.LISTOF(2).get()), std::vector<std::string>{"E2"});
    EXPECT_EQ(completenessHandles(eib.LISTOF(3).get()), (std::vector<std::string>{"E1", "E3"}));
}

TEST_F(Completeness, ManagerWithAnEmptySelectionShowsZerosAndOnlyTicks) {
    writeSelection({});
    CHECKMANDIALOG d(nullptr, false);
    ASSERT_EQ(d._XSIRC, 2);
    // The text before a check ends with a full stop and the text after one does not. The same pair
    // of captions appears again further down, and there the stop tells a reset dialog from a
    // finished check that found nothing.
    EXPECT_EQ(d.get<gui::FixedText>("ERRMSG").caption(), "0 gewählt, 0 geprüft, 0 Unvollständigkeiten.");
    // The counts stand out in bold, eight points.
    EXPECT_EQ(d.control("ERRMSG")->widget()->font(), gui::windowsFont("", 8, true));
    EXPECT_TRUE(d.control("ERRMSG")->widget()->font().bold());
    EXPECT_EQ(d.get<gui::ListView>("LVPROPS").itemCount(), 0);
    EXPECT_FALSE(d.get<gui::Button>("PBVIS").isEnabled());
    EXPECT_FALSE(d.get<gui::Button>("PBOK").isEnabled());
    auto& lv = d.get<gui::ListView>("LVPROPS");
    EXPECT_EQ(lv.columnCount(), 3);
    EXPECT_EQ(lv.column(3).alignment, 1);
    d.get<gui::ComboBox>("CBCHECKS").setCurrentItemNo(5);  // EIB-Spezifikation
    // Setting the combo box from code is followed by an explicit call of the selection handler,
    // which is what the dialog does when a user chooses an entry. The other tests here do the
    // same.
    d.LISTBOXSELECT();
    d.PBCHECK();
    EXPECT_EQ(rows(lv), (std::vector<std::string>{"Symbol-Nr=0/1", "Raum-Nr=0/1", "Kabelzug-Adresse 2=0/1",
                                                  "EIB-Spezifikation=0/1"}));
    // Row 2 is selected after every check, even when it holds no objects. The button for handing
    // over stays disabled in that case because it follows the selected objects, not the selected
    // rows.
    EXPECT_EQ(lv.selectedItems(), std::vector<int>{2});
    EXPECT_EQ(d.get<gui::FixedText>("ERRMSG").caption(), "0 gewählt, 0 geprüft, 0 Unvollständigkeiten");
    EXPECT_FALSE(d.get<gui::Button>("PBOK").isEnabled());
}

TEST_F(Completeness, ManagerIsNotShownWithoutASymbolLibrary) {
    // The factory is taken away before the dialog is built, since the constructor is where the
    // library is asked for. The result is -1 and no engine exists, so a caller has to look at
    // _XSIRC before it uses engine().
    links_.makeLibrary = nullptr;
    writeSelection({});
    CHECKMANDIALOG d(nullptr, false);
    EXPECT_EQ(d._XSIRC, -1);
    EXPECT_EQ(d.engine(), nullptr);
}

// Gives the manager four objects and an initial call from the CAD side. For the EIB item three of
// them are checked and three are incomplete: R3, E1 and the unknown U1, which is not among those
// checked. Here no configuration files are present, so the list has the five fixed items.
class CompletenessManagerDialog : public Completeness {
protected:
    void SetUp() override {
        Completeness::SetUp();
        // R3 lacks room only, E1 room and EIB data, U1 is unknown.
        writeSelection({completenessObject(OXI::KOBJECTTYPESYM, "R2", "S002", {{8, "001"}, {24, "A"}, {51, "E"}}),
                        completenessObject(OXI::KOBJECTTYPESYM, "R3", "S002", {{24, "A"}, {51, "E"}}),
                        completenessObject(OXI::KOBJECTTYPESYM, "E1", "S022", {{24, "A"}}),
                        completenessObject(OXI::KOBJECTTYPESYM, "U1", "S999")});
        ASSERT_TRUE(app::OXCDPUTPARAMETERS("CALL_INITIAL", {}));
        // The hand-over brings tag texts up to date from the building tree.
        makeBuildingTable();
    }
};

TEST_F(CompletenessManagerDialog, CheckSelectsRowTwoAndTheButtonsFollowTheSelectedRows) {
    // The settings must be planted before the constructor runs. The number counts from 1, so 5 is
    // the EIB item, the last of the five.
    defaults_.values["CHECKMAN_CHECK"] = Value("5");
    defaults_.values["CHECKMAN_ZOOM"] = Value("0");
    CHECKMANDIALOG d(nullptr, true);
    auto& lv = d.get<gui::ListView>("LVPROPS");
    EXPECT_EQ(d.get<gui::ComboBox>("CBCHECKS").currentText(), "EIB-Spezifikation");
    EXPECT_FALSE(d.get<gui::Button>("CBZOOM").isChecked());
    EXPECT_EQ(d.get<gui::FixedText>("ERRMSG").caption(), "4 gewählt, 0 geprüft, 0 Unvollständigkeiten.");
    EXPECT_EQ(d.get<gui::Button>("PBVIS").tooltip(), "Ergebnisse visualieren");
    EXPECT_EQ(d.get<gui::Button>("CBZOOM").tooltip(), "Zeichungsansicht bei Visualisierung dynamsich ändern");

    d.PBCHECK();
    EXPECT_EQ(d.get<gui::FixedText>("ERRMSG").caption(), "4 gewählt, 3 geprüft, 3 Unvollständigkeiten");
    // U1 fills row 1, R3 and E1 fill row 2, and E1 comes again in row 4. The rows add up to four
    // while the caption above says three, since E1 is counted once.
    EXPECT_EQ(rows(lv), (std::vector<std::string>{"Symbol-Nr=1/2", "Raum-Nr=2/2", "Kabelzug-Adresse 2=0/1",
                                                  "EIB-Spezifikation=1/2"}));
    EXPECT_EQ(lv.selectedItems(), std::vector<int>{2});
    EXPECT_EQ(d.selectedObjects(), 2);
    EXPECT_TRUE(d.get<gui::Button>("PBVIS").isEnabled());
    EXPECT_TRUE(d.get<gui::Button>("PBOK").isEnabled());

    // A row without objects, reached by a key: both disabled.
    lv.setCurrentItemNo(3);
    // Moving the current row from code is not enough for the buttons to change. The key release is
    // the event by which the dialog notices a selection made with the keyboard.
    gui::KeyEvent up;
    up.type = gui::KeyEvent::KeyUp;
    up.key = 40;  // down
    lv.sendKey(up);
    EXPECT_EQ(d.selectedObjects(), 0);
    EXPECT_FALSE(d.get<gui::Button>("PBVIS").isEnabled());
    EXPECT_FALSE(d.get<gui::Button>("PBOK").isEnabled());

    // A change of item resets the result.
    d.get<gui::ComboBox>("CBCHECKS").setCurrentItemNo(1);
    d.LISTBOXSELECT();
    EXPECT_EQ(lv.itemCount(), 0);
    EXPECT_EQ(d.selectedObjects(), 0);
    EXPECT_FALSE(d.get<gui::Button>("PBOK").isEnabled());
    EXPECT_EQ(d.get<gui::FixedText>("ERRMSG").caption(), "4 gewählt, 0 geprüft, 0 Unvollständigkeiten.");
}

TEST_F(CompletenessManagerDialog, MarkHandsSharedObjectsOverOnceAndStoresBothKeys) {
    defaults_.values["CHECKMAN_CHECK"] = Value("5");
    CHECKMANDIALOG d(nullptr, true);
    auto& lv = d.get<gui::ListView>("LVPROPS");
    d.get<gui::Button>("CBZOOM").setChecked(true);
    d.PBCHECK();
    // Rows 1, 2 and 4: U1; R3 and E1; E1 again.
    lv.setCurrentItemNo(1);
    // selectItem adds a row to the selection, whereas setCurrentItemNo replaces what was selected.
    // DISPATCHLVS then makes the dialog take note of the rows.
    lv.selectItem(2);
    lv.selectItem(4);
    d.DISPATCHLVS("LVPROPS");
    // The count is a plain sum over the selected rows, 1 + 2 + 1, and so includes E1 twice. The
    // hand-over below removes the repetition and writes three objects, in the order of their first
    // appearance.
    EXPECT_EQ(d.selectedObjects(), 4);
    d.PBOK();
    EXPECT_TRUE(d.isEnded());
    std::vector<std::string> handles;
    for (const auto& o : handedOver()) handles.push_back(o->GETPROPVALUE(OXI::KPROPCADHANDLE));
    EXPECT_EQ(handles, (std::vector<std::string>{"U1", "R3", "E1"}));
    EXPECT_EQ(answer(), (std::pair<std::string, std::vector<std::string>>{"TERMINATE", {"1"}}));
    EXPECT_EQ(defaults_.values["CHECKMAN_CHECK"], Value("5"));
    EXPECT_EQ(defaults_.values["CHECKMAN_ZOOM"], Value("1"));
    // Reading a missing key also leaves a value behind, so only this counter proves that the
    // dialog stored the item, and that it did so once.
    EXPECT_EQ(defaults_.writes["CHECKMAN_CHECK"], 1);
}

TEST_F(CompletenessManagerDialog, VisHandsAJobAndOnlyAKillCallbackClosesOneSecondLater) {
    defaults_.values["CHECKMAN_CHECK"] = Value("1");
    defaults_.values["CHECKMAN_ZOOM"] = Value("0");
    CHECKMANDIALOG d(nullptr, true);
    d.PBCHECK();  // Raumzuordnung: row 2 holds R3 (E1's group lacks the room application)
    d.PBVIS();
    // The last parameter follows the CBZOOM switch: it is 0 here and 1 in the second job below,
    // after the box has been checked.
    EXPECT_EQ(answer(), (std::pair<std::string, std::vector<std::string>>{"JOB", {"VIS", "0", "0"}}));
    ASSERT_EQ(handedOver().size(), 1u);
    EXPECT_EQ(handedOver()[0]->GETPROPVALUE(OXI::KPROPCADHANDLE), "R3");

    // Another status: the dialog stays as it was; the next "Vis" takes the rows then selected.
    ASSERT_TRUE(app::OXCDPUTPARAMETERS("CALL_AGAIN", {}));
    // The callback reads the status that was just put into the exchange file, so the order of
    // these two lines matters. Anything but KILL leaves the dialog open and its status at CANCEL,
    // ready for another job.
    d.PBVISCALLBACK();
    EXPECT_FALSE(d.closeTimerRunning());
    EXPECT_EQ(d.statusToSend(), "CANCEL");
    EXPECT_EQ(d.get<gui::ListView>("LVPROPS").selectedItems(), std::vector<int>{2});
    d.get<gui::ListView>("LVPROPS").setCurrentItemNo(1);
    d.DISPATCHLVS("LVPROPS");
    d.get<gui::Button>("CBZOOM").setChecked(true);
    d.PBVIS();
    EXPECT_EQ(answer(), (std::pair<std::string, std::vector<std::string>>{"JOB", {"VIS", "0", "1"}}));
    ASSERT_EQ(handedOver().size(), 1u);
    EXPECT_EQ(handedOver()[0]->GETPROPVALUE(OXI::KPROPCADHANDLE), "U1");

    ASSERT_TRUE(app::OXCDPUTPARAMETERS("KILL", {}));
    d.PBVISCALLBACK();
    EXPECT_TRUE(d.closeTimerRunning());
    EXPECT_FALSE(d.isEnded());
    // The clock starts after the callback has started the timer, so it can read slightly less than
    // the full second when the dialog closes; 900 leaves room for that. The loop has to process
    // events, or the timer would never fire, and the limit of five seconds keeps a failure from
    // hanging the run.
    QElapsedTimer clock;
    clock.start();
    while (!d.isEnded() && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(d.isEnded());
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_EQ(answer(), (std::pair<std::string, std::vector<std::string>>{"CANCEL", {}}));
    EXPECT_EQ(defaults_.values["CHECKMAN_ZOOM"], Value("1"));
    EXPECT_EQ(defaults_.values["CHECKMAN_CHECK"], Value("1"));
}

TEST_F(CompletenessManagerDialog, StoredItemBeyondTheListSelectsTheFirstAndCloseStoresTheKeys) {
    defaults_.values["CHECKMAN_CHECK"] = Value("42");
    CHECKMANDIALOG d(nullptr, true);
    EXPECT_EQ(d.get<gui::ComboBox>("CBCHECKS").currentItemNo(), 1);
    EXPECT_TRUE(d.get<gui::Button>("CBZOOM").isChecked());  // default "1"
    d.PBCANCEL();
    EXPECT_EQ(answer().first, "CANCEL");
    // The number written back is that of the item actually selected, so the stored 42 is replaced
    // by 1 and does not survive the first closing.
    EXPECT_EQ(defaults_.values["CHECKMAN_CHECK"], Value("1"));
    EXPECT_EQ(defaults_.values["CHECKMAN_ZOOM"], Value("1"));
}

TEST_F(CompletenessManagerDialog, Screenshot) {
    defaults_.values["CHECKMAN_CHECK"] = Value("5");
    CHECKMANDIALOG d(nullptr, false);
    d.TRANSLATE();
    d.PBCHECK();
    const auto dir = sfs::path(TAMO_BINARY_DIR) / "gui-png";
    sfs::create_directories(dir);
    EXPECT_TRUE(d.savePng((dir / "CHECKMANDIALOG.png").string()));
}

// ---- property list

class ActiveObjectPropertyList : public Completeness {
protected:
    // Joins the three columns with bars, as in "0008|Raum-Nr|0010101". A row that carries only a
    // message has no tag and no value and therefore reads "|message|".
    static std::vector<std::string> activeObjectRows(const gui::ListView& lv) {
        std::vector<std::string> out;
        for (int no = 1; no <= lv.itemCount(); ++no)
            out.push_back(lv.text(no, "PROP_TAG") + "|" + lv.text(no, "PROP_DESCR") + "|" + lv.text(no, "PROP_VAL"));
        return out;
    }
};

TEST_F(ActiveObjectPropertyList, AnEmptyObjectFileSaysSoAndLeavesTheRightListBare) {
    writeSelection({});
    OXPROPSDIALOG d(nullptr, false);
    EXPECT_EQ(activeObjectRows(d.get<gui::ListView>("LVPROPSDWG")), std::vector<std::string>{"|Kein aktives Objekt.|"});
    // Without an active object the right list does not even get its columns. That differs from an
    // object missing in the database, where the three columns exist and hold one message row.
    EXPECT_EQ(d.get<gui::ListView>("LVPROPSDB").columnCount(), 0);
    EXPECT_EQ(d.get<gui::ListView>("LVPROPSDB").itemCount(), 0);
}

TEST_F(ActiveObjectPropertyList, ShowsTheFirstObjectAsSentAndAsStored) {
    ASSERT_TRUE(dm_.OPENDOC(drawing("EG01")));
    // The stored and the sent version of H1 share the handle but differ in their properties: 8
    // exists only in the database, 4 and 5010 only in the file. Each list can therefore be traced
    // to its source. The drawing must be open before this point, because the object is saved
    // through it.
    auto stored = completenessObject(OXI::KOBJECTTYPESYM, "H1", "00201010001", {{8, "0010101"}});
    ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(*stored));
    writeSelection({completenessObject(OXI::KOBJECTTYPESYM, "H1", "00201010001", {{4, "AB"}, {5010, "x"}}),
                    completenessObject(OXI::KOBJECTTYPESYM, "H2", "00201010001"),
                    completenessObject(OXI::KOBJECTTYPESYM, "H3", "00201010002")});
    ASSERT_TRUE(app::OXCDPUTPARAMETERS("CALL_INITIAL", {"1"}));
    {
        OXPROPSDIALOG d(nullptr, true);
        const auto left = activeObjectRows(d.get<gui::ListView>("LVPROPSDWG"));
        EXPECT_NE(std::find(left.begin(), left.end(), "0002|" + GETPROPDESCR(2) + "|H1"), left.end());
        EXPECT_EQ(left.back(), "5010|tamoCAD-Attribute|x");
        // H2 and H3 are in the same file and must not show up, as the dialog looks at the first
        // object only.
        for (const auto& r : left) EXPECT_EQ(r.find("|H2"), std::string::npos);
        for (const auto& r : left) EXPECT_EQ(r.find("|H3"), std::string::npos);
        const auto right = activeObjectRows(d.get<gui::ListView>("LVPROPSDB"));
        EXPECT_NE(std::find(right.begin(), right.end(), "0008|Raum-Nr|0010101"), right.end());
        // Property 4 was sent but never stored, so finding it on the right would mean that the
        // list shows the sent object and not the one from the database.
        EXPECT_EQ(std::find(right.begin(), right.end(), "0004|Ausführungsart|AB"), right.end());
        const auto dir = sfs::path(TAMO_BINARY_DIR) / "gui-png";
        sfs::create_directories(dir);
        d.TRANSLATE();
        EXPECT_TRUE(d.savePng((dir / "OXPROPSDIALOG.png").string()));
        d.PBCLOSE();
    }
    EXPECT_EQ(answer(), (std::pair<std::string, std::vector<std::string>>{"CANCEL", {}}));
}

TEST_F(ActiveObjectPropertyList, AnObjectNotStoredOrNoDatabaseGivesTheSingleRow) {
    writeSelection({completenessObject(OXI::KOBJECTTYPESYM, "NEW", "S1")});
    {
        OXPROPSDIALOG d(nullptr, false);  // no drawing open
        EXPECT_EQ(activeObjectRows(d.get<gui::ListView>("LVPROPSDB")),
                  std::vector<std::string>{"|Objekt nicht in Datenbank.|"});
    }
    // The message is the same with and without an open drawing. Only the second dialog really
    // searches a database, one that does not contain the handle.
    ASSERT_TRUE(dm_.OPENDOC(drawing("EG01")));
    OXPROPSDIALOG d(nullptr, false);
    EXPECT_EQ(activeObjectRows(d.get<gui::ListView>("LVPROPSDB")),
              std::vector<std::string>{"|Objekt nicht in Datenbank.|"});
    EXPECT_EQ(d.get<gui::ListView>("LVPROPSDB").columnCount(), 3);
}

}  // namespace
