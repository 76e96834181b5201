// The panel package's export: the information file, the item and cable
// tables of one board, the handles at the cable ends, and the archive.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cables/dialogs/oxpanelexport.h"
#include "cables/tests/enginefixture.h"
#include "common/oxzip.h"
#include "data/tablechecks.h"
#include "objects/oxi.h"
#include "objects/oxidataipc.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "testsupport/storedzip.h"
#include "testsupport/testsupport.h"

namespace cables_test {
namespace {

using tamo::cables::PANELPACKAGE;
using tamo::objects::OXI;

// Gives each test five cables, of which three belong to board 01 in drawing IN-0001. The import
// fixture builds on this one, so its tests also start from five rows and find whatever they append
// from index 5 on.
class PanelPackageExport : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Each row has its part: the first two share handle A2, the second has one open end, the
        // third lies in another drawing, the fourth has no handles at all, and the fifth belongs
        // to board 02. An export of board 01 from IN-0001 takes rows one, two and four.
        rows({{"IN-0001", "005", "0101", "0001", "", "A1", "A2"},
              {"IN-0001", "005", "0101", "0002", "", "A2", ""},
              {"IN-0002", "005", "0101", "0003", "", "X1", "X2"},
              {"IN-0001", "005", "0102", "0001", "", "", ""},
              {"IN-0001", "005", "0201", "0001", "", "Z1", "Z2"}});
    }
    // The export side's folder; unpacked packages are looked for in importFolder() instead.
    std::string work(const std::string& name) const { return PANELPACKAGE::workFolder() + "/" + name; }
    // Reads one field of every record, trimmed, in table order. It takes a full path and opens its
    // own handle, so the exported tables are checked apart from the code that wrote them.
    static std::vector<std::string> column(const std::string& table, const std::string& field) {
        dbf::Table t;
        std::vector<std::string> out;
        EXPECT_TRUE(t.open(table));
        for (t.goTop(); !t.eof(); t.skip()) out.push_back(t.getString(field, true));
        return out;
    }
};

TEST_F(PanelPackageExport, OneBoardWithItsLinesAndTheCurrentDrawingsCables) {
    auto e = engine("IN-0001");
    e->_XOOBS(structure({{"01", "UV-EG", "U1"},
                         {"0101", "Licht"},
                         {"010101", "Leuchte"},
                         {"0102", "Steckdosen"},
                         {"02", "UV-OG"},
                         {"0201", "Licht OG"}}));
    PANELPACKAGE package;
    // Writes the information file and both tables into the work folder and returns the handles at
    // the cable ends. They are needed in the order first met, so A2, which ends one cable and
    // starts the next, keeps its first place.
    const auto handles = package.SAVEDATA(*e, *e->_XOOBS()->SEEKOB("01"));
    // A handle shared by two cables once, empty ones never.
    EXPECT_EQ(handles, (std::vector<std::string>{"A1", "A2"}));
    const std::string info = work("VLTPANEL.DAT");
    EXPECT_EQ(profile::getString(info, "Panel", "Name", "-"), "UV-EG");
    EXPECT_EQ(profile::getString(info, "Panel", "NameShort", "-"), "U1");
    EXPECT_EQ(profile::getString(info, "Panel", "SystemID", "-"), "005");
    // Two digits per level: 01 is a board, 0101 a line, 010101 a device. An importing project can
    // read the keys from this.
    EXPECT_EQ(profile::getString(info, "Panel", "SystemIDStructure", "-"), "112233");
    // The board and its lines; the device below a line is no line.
    EXPECT_EQ(column(work("VLTP_S.DBF"), "OZ"), (std::vector<std::string>{"00501", "0050101", "0050102"}));
    EXPECT_EQ(column(work("VLTP_D.DBF"), "KNR"), (std::vector<std::string>{"0001", "0002", "0001"}));
    EXPECT_EQ(column(work("VLTP_D.DBF"), "DWG"), (std::vector<std::string>{"IN-0001", "IN-0001", "IN-0001"}));

    // The CAD side's cell library from the seed, then the archive of the six files.
    sfs::create_directories(sfs::path(setup_->CDATA()) / "Seed");
    std::ofstream(sfs::path(setup_->CDATA()) / "Seed" / "mvltCellsSeed.cel", std::ios::binary) << "seed";
    // Must come before CREATEZIP: the cell library is one of the package's files, and the loop
    // below expects the whole set in the work folder.
    ASSERT_TRUE(package.SETUPCELFILE());
    package._XCFILE = path("Paket");
    for (const auto& f : PANELPACKAGE::packageFiles()) EXPECT_TRUE(sfs::exists(work(f))) << f;
    ASSERT_TRUE(package.CREATEZIP(nullptr));
    // Packing clears the work folder, so nothing of this board can slip into the next package.
    for (const auto& f : PANELPACKAGE::packageFiles()) EXPECT_FALSE(sfs::exists(work(f))) << f;
    const sfs::path unpacked = dir_ / "unpacked";
    sfs::create_directories(unpacked);
    tamo::common::ZEBZIPOWNER zipOwner;
    // _XCFILE was set without an extension; CREATEZIP adds .VLTPANEL.
    auto entries = tamo::common::OXUNZIP(&zipOwner, path("Paket.VLTPANEL"), unpacked.string());
    // Only the set of names matters, so both lists are sorted before they are compared.
    std::sort(entries.begin(), entries.end());
    auto wanted = PANELPACKAGE::packageFiles();
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(entries, wanted);
}

// The export's and the import's file dialogs start in the folder chosen last.
TEST_F(PanelPackageExport, TheFileDialogsStartInTheFolderChosenLast) {
    // Starts with an empty record of file dialogs, since the requests are counted and read by
    // index below.
    gui::test::reset();
    gui::test::setActive(true);
    const std::string kept = path("pakete");
    sfs::create_directories(kept);
    PANELPACKAGE package;
    gui::test::queueFileAnswer({kept + "/Mein.vltPanel"});
    ASSERT_TRUE(package.SETEXPORTFILE(nullptr));
    // The extension is cut off whatever its case, and the folder is remembered for the next
    // dialog.
    EXPECT_EQ(package._XCFILE, kept + "/Mein");
    gui::test::queueFileAnswer({kept + "/Mein.VLTPANEL"});
    ASSERT_TRUE(package.SETIMPORTFILE(nullptr));
    const auto& asked = gui::test::fileRequests();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].kind, "save");
    // Shows that the folder was not the starting point from the outset; only then does the import
    // dialog opening there prove that the choice was kept.
    EXPECT_NE(asked[0].initialDir, kept);
    EXPECT_EQ(asked[1].kind, "open");
    EXPECT_EQ(asked[1].initialDir, kept);
    gui::test::reset();
}

// No seed folder is set up here, so the copy has no source. The call returns false, and the box
// names the file that could not be made.
TEST_F(PanelPackageExport, AMissingSeedIsReported) {
    gui::test::queueAnswer(gui::IDOK);
    PANELPACKAGE package;
    EXPECT_FALSE(package.SETUPCELFILE());
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_NE(gui::test::shownBoxes()[0].text.find("VLTPANEL.CEL"), std::string::npos);
}

// The seed is the installation's, whatever case its folder and name come in.
TEST_F(PanelPackageExport, TheSeedIsFoundWhateverTheCaseOfItsFolder) {
    for (const char* seed : {"Seed/mvltCellsSeed.cel", "SEED/mvltCellsSeed.cel", "seed/MVLTCELLSSEED.CEL"}) {
        SCOPED_TRACE(seed);
        const sfs::path data(setup_->CDATA());
        // Removes the spellings of the earlier rounds, so that the round's own seed is the only
        // one to be found.
        for (const char* d : {"Seed", "SEED", "seed"}) sfs::remove_all(data / d);
        sfs::create_directories((data / seed).parent_path());
        // The content is the seed's own path, so the comparison below shows that exactly this file
        // was copied.
        std::ofstream(data / seed, std::ios::binary) << seed;
        PANELPACKAGE package;
        ASSERT_TRUE(package.SETUPCELFILE());
        EXPECT_EQ(testsupport::readAll(work(PANELPACKAGE::kCellFile)), seed);
    }
    EXPECT_TRUE(gui::test::shownBoxes().empty());
}

// A package of board 01 (lines 0101 and 0102, three cables) made by the
// export, then imported into the project's structure.
class PanelPackageImport : public PanelPackageExport {
protected:
    // Runs a complete export first: SAVEDATA writes the tables, SETUPCELFILE adds the cell library
    // and CREATEZIP packs them into Paket.VLTPANEL. The document manager is installed afterwards
    // with a drawing open, as the import stores objects in it.
    void SetUp() override {
        PanelPackageExport::SetUp();
        sfs::create_directories(sfs::path(setup_->CDATA()) / "Seed");
        std::ofstream(sfs::path(setup_->CDATA()) / "Seed" / "mvltCellsSeed.cel", std::ios::binary) << "seed";
        auto e = engine("IN-0001");
        e->_XOOBS(structure({{"01", "UV-EG", "U1"}, {"0101", "Licht"}, {"0102", "Steckdosen"}}));
        PANELPACKAGE exporter;
        (void)exporter.SAVEDATA(*e, *e->_XOOBS()->SEEKOB("01"));
        ASSERT_TRUE(exporter.SETUPCELFILE());
        exporter._XCFILE = path("Paket");
        ASSERT_TRUE(exporter.CREATEZIP(nullptr));
        tamo::objects::installDocManager(&manager_);
        ASSERT_TRUE(manager_.OPENDOC(path("in-0001")));
    }
    // Undoes SetUp backwards. The installed pointer refers to a member of this fixture, so it has
    // to be withdrawn before the fixture is destroyed.
    void TearDown() override {
        manager_.CLOSEDOCS();
        tamo::objects::installDocManager(nullptr);
        PanelPackageExport::TearDown();
    }
    // The package chosen in the open dialog and unpacked.
    void unpack(PANELPACKAGE& package) {
        package._XCCHOSEN = path("Paket.VLTPANEL");
        package._XCFILENAME = "Paket";
        // The two members set above stand in for what the open dialog would have filled in, so no
        // file dialog is needed.
        ASSERT_TRUE(package.UNZIP(nullptr));
    }
    // Has to be called before PREPAREIMPORT, which opens the dialog. The handler runs later, so it
    // captures its values by copy. It also checks that the dialog offers the package's own board
    // name before overwriting it.
    void answerProperties(const std::string& descr, const std::string& shortcut, bool ok = true) {
        gui::test::onDialog("OXPANELEXPORTDIALOG", [=](gui::Dialog& d) {
            EXPECT_EQ(d.get<gui::Edit>("SLEDESCR").text(), "UV-EG");
            d.get<gui::Edit>("SLEDESCR").setText(descr);
            d.get<gui::Edit>("SLESHORTCUT").setText(shortcut);
            d.press(ok ? "PBOK" : "PBCANCEL");
        });
    }
    tamo::objects::OXIDOCMANAGER manager_;
};

// The search runs upwards from the selected board: with 03 selected and 04 taken it gives 05.
// Without a selection it starts at 1, and with 01 taken gives 02. After 99 a two-digit key has no
// room left, so the import is refused with a message.
TEST_F(PanelPackageImport, TheNewPanelTakesTheFirstFreeNumber) {
    struct Case {
        const char* name;
        std::vector<Item> tree;
        const char* selected;  // "" for none
        const char* newOz;     // "" when refused
        const char* message;
    } cases[] = {
        {"selected 3, 4 taken", {{"01", "A"}, {"03", "C"}, {"04", "D"}}, "03", "05", ""},
        // Without a selection number 1 is not taken blindly.
        {"none selected, 1 taken", {{"01", "A"}}, "", "02", ""},
        {"no number left", {{"99", "Z"}}, "99", "", "Es kann keine weitere Verteilung angefuegt werden"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case counts its boxes from zero, so those of the case before must be cleared.
        gui::test::reset();
        gui::test::setActive(true);
        auto e = engine("IN-0001");
        e->_XOOBS(structure(c.tree));
        PANELPACKAGE package;
        unpack(package);
        answerProperties("UV neu", "N");
        if (*c.message) gui::test::queueAnswer(gui::IDOK);
        // Held in a variable so that the item stays alive while PREPAREIMPORT works with the raw
        // pointer. Without a selection, get() yields null.
        const auto board = *c.selected ? e->_XOOBS()->SEEKOB(c.selected) : nullptr;
        // A case that expects a message also expects a refusal, so the message alone decides the
        // wanted result.
        EXPECT_EQ(package.PREPAREIMPORT(nullptr, *e, board.get()), *c.message == '\0');
        EXPECT_EQ(package._XCNEWOZ, c.newOz);
        if (*c.message) {
            ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
            EXPECT_EQ(gui::test::shownBoxes()[0].text, c.message);
        }
    }
}

TEST_F(PanelPackageImport, AnotherSystemOrACancelStops) {
    auto e = engine("IN-0001");
    e->_XOOBS(structure({{"01", "A"}}));
    PANELPACKAGE package;
    unpack(package);
    answerProperties("x", "y", false);
    // After a cancel, the text typed into the dialog must not be taken over.
    EXPECT_FALSE(package.PREPAREIMPORT(nullptr, *e, nullptr));
    EXPECT_EQ(package._XCNEWDESCR, "");

    // Alters the unpacked information file, not the archive: the package now claims system 006,
    // while the project works with 005.
    ASSERT_TRUE(profile::writeString(PANELPACKAGE::importFolder() + "/VLTPANEL.DAT", "Panel", "SystemID", "006"));
    gui::test::queueAnswer(gui::IDOK);
    EXPECT_FALSE(package.PREPAREIMPORT(nullptr, *e, nullptr));
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(gui::test::shownBoxes()[0].text, "Verteiler ist fuer ein anderes Verkabelungs-System definiert worden.");
    package.CLEANUPTEMP(true);
    // After the clean-up, neither the unpacked files nor a copy of the archive may be left in the
    // import folder.
    for (const auto& f : PANELPACKAGE::packageFiles())
        EXPECT_FALSE(sfs::exists(PANELPACKAGE::importFolder() + "/" + f));
    EXPECT_FALSE(sfs::exists(PANELPACKAGE::importFolder() + "/Paket.VLTPANEL"));
}

TEST_F(PanelPackageImport, ItemsCablesAndObjectsAreReKeyed) {
    // The package was made from IN-0001 but is imported into IN-0002, so the new cables must carry
    // the receiving drawing's name.
    auto e = engine("IN-0002");
    ASSERT_TRUE(tamo::data::CHECKKXOBS(path("CMSTRUCT.DBF")));
    auto system = cablingSystems_->GETOSYSTEMBYINDEX(1);
    auto tree = std::make_shared<classification::OYOBS>(path("CMSTRUCT.DBF"), system, false, true);
    // The helper's items are inserted into the tree bound to CMSTRUCT.DBF and saved, so the import
    // finds a board 01 with the same keys as the package and has to move its own to 02.
    const auto items = structure({{"01", "UV-EG", "U1"}, {"0101", "Licht"}, {"0102", "Steckdosen"}});
    for (const auto& i : items->_XAOBLIST) ASSERT_TRUE(tree->INSERTOB(i, true, false));
    ASSERT_TRUE(tree->SAVE2DB());
    e->_XOOBS(tree);
    PANELPACKAGE package;
    unpack(package);
    answerProperties(" UV neu ", "N");
    ASSERT_TRUE(package.PREPAREIMPORT(nullptr, *e, e->_XOOBS()->SEEKOB("01").get()));
    ASSERT_EQ(package._XCNEWOZ, "02");
    // The CAD side inserted the cell library: the light A1 became B1; A2 went unreported.
    ASSERT_TRUE(fs::writeFileAtomic(tamo::objects::OXIDATAIPC::exchangeFile(tamo::objects::OXIDATAIPC::FILE_DB),
                                    "[OBJECT]\r\n0001|oxISym\r\n0002|B1\r\n0050|UV-EG\r\n0098|A1\r\n"
                                    "0499|00501\r\n[END]\r\n[OBJECT]\r\n0001|oxISym\r\n0002|B9\r\n"
                                    "0098|ZZ\r\n[END]\r\n"));
    ASSERT_TRUE(package.IMPORTDATA(nullptr, *e));

    std::vector<std::string> texts;
    for (const auto& i : e->_XOOBS()->_XAOBLIST)
        texts.push_back(cmTrimForTest(i->_XCOZ) + " " + i->_XCDESCR + "|" + i->_XCSHORTCUT + "|" + i->_XCMACRO);
    // The existing board is left alone. The new one has the typed description without its blanks,
    // and its lines swap only the board part of the key: 0101 becomes 0201 and 0102 becomes 0202.
    EXPECT_EQ(texts, (std::vector<std::string>{"01 UV-EG|U1|", "0101 Licht||", "0102 Steckdosen||", "02 UV neu|N|",
                                               "0201 Licht||", "0202 Steckdosen||"}));
    const auto all = table();
    // Five rows of the fixture plus the package's three.
    ASSERT_EQ(all.size(), 8u);
    std::vector<std::string> added;
    for (std::size_t i = 5; i < all.size(); ++i)
        added.push_back(all[i].dwg + " " + all[i].line + "/" + all[i].knr + " " + all[i].hfrom + ">" + all[i].hto);
    // A1 is replaced by B1, A2 keeps its old handle because no new one was reported, and open ends
    // stay open.
    EXPECT_EQ(added,
              (std::vector<std::string>{"IN-0002 0201/0001 B1>A2", "IN-0002 0201/0002 A2>", "IN-0002 0202/0001 >"}));
    std::map<std::string, std::string> stored;
    // The callback returns false for each object, and the iteration goes on to the next.
    manager_._XODOC->ITERATEDB(
        [&](tamo::objects::OXIOBJECT& o) {
            stored[o.GETPROPVALUE(OXI::KPROPCADHANDLE)] = o.GETPROPVALUE(OXI::KPROPCMUV) + "|" +
                                                          o.GETPROPVALUE(OXI::KPROPPANELOZ);
            return false;
        },
        true, true);
    // B1 came in with board 00501 and the old name, and is stored with 00502 and the new one. B9
    // had no board and gets none.
    EXPECT_EQ(stored, (std::map<std::string, std::string>{{"B1", "UV neu|00502"}, {"B9", "|"}}));
}

TEST_F(PanelPackageImport, OnlyThePackagesFilesAreTakenOut) {
    // An outside archive with an entry named like an exchange file.
    const sfs::path src = dir_ / "src";
    sfs::create_directories(src);
    std::vector<std::string> files;
    // One name belongs to the package and one does not, both with the same content, so the two
    // checks at the end can tell which entry was extracted.
    for (const char* name : {"OXIPC.DAT", "VLTPANEL.DAT"}) {
        std::ofstream(src / name, std::ios::binary) << "from the archive";
        files.push_back((src / name).string());
    }
    tamo::common::ZEBZIPOWNER zipOwner;
    ASSERT_TRUE(tamo::common::OXZIP(&zipOwner, path("Fremd.VLTPANEL"), files, false, false));
    // Written before unpacking, so an extraction of the foreign entry would show as changed
    // content.
    std::ofstream(PANELPACKAGE::importFolder() + "/OXIPC.DAT", std::ios::binary) << "ours";
    PANELPACKAGE package;
    package._XCCHOSEN = path("Fremd.VLTPANEL");
    package._XCFILENAME = "Fremd";
    // The foreign entry is skipped without a failure; the rest is still unpacked.
    ASSERT_TRUE(package.UNZIP(nullptr));
    EXPECT_EQ(fs::readFile(sfs::path(PANELPACKAGE::importFolder()) / "OXIPC.DAT").value_or(""), "ours");
    EXPECT_EQ(fs::readFile(sfs::path(PANELPACKAGE::importFolder()) / "VLTPANEL.DAT").value_or(""), "from the archive");
}

// Another workstation holds the cable table while the package's cables are
// appended: the retry prompt names the record; declined, nothing is appended
// and the failure is reported.
TEST_F(PanelPackageImport, ALockedCableTableIsAskedAboutAndNothingAppended) {
    auto e = engine("IN-0002");
    ASSERT_TRUE(tamo::data::CHECKKXOBS(path("CMSTRUCT.DBF")));
    auto tree = std::make_shared<classification::OYOBS>(path("CMSTRUCT.DBF"), cablingSystems_->GETOSYSTEMBYINDEX(1),
                                                        false, true);
    e->_XOOBS(tree);
    PANELPACKAGE package;
    unpack(package);
    answerProperties("UV neu", "N");
    // Done before the table is locked, so the prompts that follow come from appending the cables
    // alone.
    ASSERT_TRUE(package.PREPAREIMPORT(nullptr, *e, nullptr));
    // Outlives the lambda, since the lock lasts only as long as the handle. The table itself is
    // created inside the lambda and so belongs to the child process.
    std::unique_ptr<dbf::Table> held;
    tamo::testsupport::HoldingChild child([&] {
        held = std::make_unique<dbf::Table>();
        return held->open(path("CMDATA.DBF"), dbf::Share::Shared) && held->flock() ? 'L' : 'x';
    });
    ASSERT_EQ(child.answer(), 'L');
    // Three answers for three boxes: yes brings the same prompt again, no gives up, and OK closes
    // the report.
    gui::test::queueAnswer(gui::IDYES);  // retry: still held
    gui::test::queueAnswer(gui::IDNO);
    gui::test::queueAnswer(gui::IDOK);  // not saved
    EXPECT_FALSE(package.IMPORTDATA(nullptr, *e));
    // The lock has to be gone before the cable table is read for the row count at the end.
    child.release();
    const auto& boxes = gui::test::shownBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    const std::string prompt = "Datenbank: " + e->_XODB->path() +
                               ":\r\nDatensatz 'VLTPANEL_EXPORT' z.Z. gesperrt.\r\nWiederholen ?";
    EXPECT_EQ(boxes[0].text, prompt);
    EXPECT_EQ(boxes[1].text, prompt);
    EXPECT_NE(boxes[2].text.find("Die Daten konnten nicht gespeichert werden:"), std::string::npos);
    EXPECT_EQ(table().size(), 5u);
}

// An item between the panel and its lines that is no line (a bus section)
// travels neither way: only the panel and the lines below it are written,
// and the import creates only those.
TEST_F(PanelPackageImport, AnIntermediateNonLineItemIsNeitherWrittenNorCreated) {
    // A four-level system: 01 is the board, 0101 the bus section, 010101 the line and 01010101 the
    // device. In the usual three-level one the line comes directly below the board.
    std::ofstream(dir_ / "CABLING4.INI", std::ios::binary)
        << "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=005\r\nLevels=4\r\nOZMask=11223344\r\nDescr=Bus\r\n"
           "LEVEL1ClassID=20\r\nLEVEL2ClassID=21\r\nLEVEL3ClassID=22\r\nLEVEL4ClassID=23\r\n";
    // Has to be replaced before engine() and structure() are called, as the new items use four
    // levels.
    cablingSystems_ = std::make_unique<classification::OYOSYSTEMS>(path("CABLING4.INI"));
    auto e = engine("IN-0001");
    {
        // A cable on the line, through the engine's own handle of the table.
        auto& db = *e->_XODB;
        ASSERT_TRUE(db.appendBlank());
        ASSERT_TRUE(db.putString("DWG", "IN-0001") && db.putString("SYSNR", "005") &&
                    db.putString("LINENR", "010101") && db.putString("KNR", "0001") && db.putString("HFROM", "S1") &&
                    db.putString("HTO", "S2") && db.commit());
        // Releases the record after the commit, so that the export and the import can use the
        // table.
        db.unlock();
    }
    e->_XOOBS(structure({{"01", "UV-EG"}, {"0101", "Schiene"}, {"010101", "Licht"}, {"01010101", "Leuchte"}}));
    PANELPACKAGE exporter;
    // The only handles are those of the line's cable. The fixture's own cables on 0101 now belong
    // to the section and are left out.
    EXPECT_EQ(exporter.SAVEDATA(*e, *e->_XOOBS()->SEEKOB("01")), (std::vector<std::string>{"S1", "S2"}));
    // The section's own cables (on "0101") are no line's either.
    EXPECT_EQ(column(work("VLTP_S.DBF"), "OZ"), (std::vector<std::string>{"00501", "005010101"}));
    EXPECT_EQ(column(work("VLTP_D.DBF"), "LINENR"), (std::vector<std::string>{"010101"}));
    ASSERT_TRUE(exporter.SETUPCELFILE());
    exporter._XCFILE = path("Paket");
    ASSERT_TRUE(exporter.CREATEZIP(nullptr));

    ASSERT_TRUE(tamo::data::CHECKKXOBS(path("CMSTRUCT.DBF")));
    auto tree = std::make_shared<classification::OYOBS>(path("CMSTRUCT.DBF"), cablingSystems_->GETOSYSTEMBYINDEX(1),
                                                        false, true);
    // The receiving project knows only board 01, so any further key in the tree comes from the
    // import.
    const auto present = structure({{"01", "UV-EG"}});
    for (const auto& i : present->_XAOBLIST) ASSERT_TRUE(tree->INSERTOB(i, true, false));
    ASSERT_TRUE(tree->SAVE2DB());
    e->_XOOBS(tree);
    PANELPACKAGE package;
    unpack(package);
    answerProperties("UV neu", "N");
    ASSERT_TRUE(package.PREPAREIMPORT(nullptr, *e, nullptr));
    ASSERT_TRUE(package.IMPORTDATA(nullptr, *e));
    std::vector<std::string> ozs;
    for (const auto& i : e->_XOOBS()->_XAOBLIST) ozs.push_back(cmTrimForTest(i->_XCOZ));
    // The new line is keyed 020101 although no 0201 exists: its section digits are kept, but the
    // section itself is not created.
    EXPECT_EQ(ozs, (std::vector<std::string>{"01", "02", "020101"}));
    const auto all = table();
    // back() below needs at least one row.
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.back().line + "/" + all.back().knr, "020101/0001");
}

// An outside archive whose only entry would leave the exchange folder:
// nothing is extracted, neither there nor above it.
TEST_F(PanelPackageImport, AnEntryLeavingTheFolderIsNotExtracted) {
    // Climbing with a slash, climbing with a backslash, and a path that first enters a folder and
    // then climbs out past it: "sub/../../x" ends up beside the import folder.
    for (const char* entry : {"../x", "..\\x", "sub/../../x"}) {
        SCOPED_TRACE(entry);
        // The archive is put together by hand, so that the entry name goes in exactly as spelled.
        tamo::testsupport::writeAll(dir_ / "Fremd.VLTPANEL", tamo::testsupport::makeStoredZip({{entry, "escaped"}}));
        PANELPACKAGE package;
        package._XCCHOSEN = path("Fremd.VLTPANEL");
        package._XCFILENAME = "Fremd";
        // Skipping the entry is not a failure, so the file checks below are what proves that
        // nothing was written.
        ASSERT_TRUE(package.UNZIP(nullptr));
        const sfs::path folder(PANELPACKAGE::importFolder());
        EXPECT_FALSE(sfs::exists(folder / "x"));
        EXPECT_FALSE(sfs::exists(folder.parent_path() / "x"));
        // The folder named on the way must not be created either.
        EXPECT_FALSE(sfs::exists(folder / "sub"));
    }
}

}  // namespace
}  // namespace cables_test
