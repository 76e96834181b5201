// The building-bus export: the device list over two object databases
// against a golden file, the devices left out with their notes, the faults
// of fields holding line breaks and of a folder that cannot be written, and
// the result manager's "-> ETS2 ..." button with its file dialog faked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include "app/ui/fileopen.h"
#include "app/values/oydefaults.h"
#include "app/values/oyinifile.h"
#include "classification/oyosystem.h"
#include "data/oyrltc.h"
#include "data/tablechecks.h"
#include "objects/docmanlinks.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "platform/gui/controls.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "results/oxm.h"
#include "results/oxmdialog.h"
#include "results/resultlinks.h"
#include "results/tests/otherstation.h"
#include "results/tests/oxm_fixture.h"
#include "testsupport/faultloop.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::results;
using namespace oxm_test;
using objects::OXI;
namespace edldrv = tamo::gui::test;

namespace {

// Compared byte for byte with the exported file, so line ends and code page count as much as the
// words.
const std::string kEdlGolden = std::string(TAMO_SOURCE_DIR) + "/results/tests/fixtures/busexport/TAMOCAD.EDL";

// Bus groups list application "022"; "00201" is a socket; "00999" has no group.
class EdlLibrary : public objects::SymbolLibrary {
public:
    // The group key is the first three digits: "00101" gives "001". The three numbers with "022"
    // count as bus devices. "00201" gets a group without it, and a number not listed here gets
    // none at all, so both ways of not being a bus device can be told apart.
    objects::SymbolGroupPtr GETSYMGROUPFROMSYMOZ(std::string_view oz, bool) override {
        auto g = std::make_shared<objects::SymbolGroup>();
        g->_XCOZ = std::string(oz.substr(0, 3));
        if (oz == "00101" || oz == "00102" || oz == "00105")
            g->applications = {"001", "022"};
        else if (oz == "00201")
            g->applications = {"001", "005"};
        else
            return nullptr;
        return g;
    }
    objects::SymbolLibraryRecordPtr GETSYMLIBFROMSYMOZ(std::string_view, bool) override { return nullptr; }
    objects::SymbolRecordPtr GETSYM(std::string_view oz) override {
        // "00102" has a bus group above but no name here, which is what leads to the note "00102
        // nicht gefunden.". The transparent std::less<> lets find() take the string_view without
        // building a string.
        static const std::map<std::string, std::string, std::less<>> names = {
            {"00101", "Schaltaktor"}, {"00105", "Taster"}, {"00201", "Steckdose"}};
        const auto it = names.find(oz);
        if (it == names.end()) return nullptr;
        auto r = std::make_shared<objects::SymbolRecord>();
        r->_XCOZ = it->first;
        r->_XCDESCR = it->second;
        return r;
    }
    classification::OYOBS* types() override { return nullptr; }
    std::string GETLAYER(const classification::OYOB&, const std::vector<classification::OYOBPTR>&) override {
        return {};
    }
};

class EdlDocLinks : public objects::DocManLinks {
public:
    // Each call hands a new library over to the caller. It holds no state, so several of them
    // answer alike.
    std::unique_ptr<objects::SymbolLibrary> createSymbolLibrary() override { return std::make_unique<EdlLibrary>(); }
    std::string masterDataDirectory() override { return master; }
    void trace(const std::string&) override {}
    std::string master;
};

// Building tree (system 1) and bus products (system 3: manufacturer,
// product, device description, application).
const char* kEdlSystems =
    "[OSYSTEMDEF]\r\nHowMany=3\r\n"
    "[OSYSTEM1]\r\nOZ=001\r\nLevels=3\r\nOZMask=112233\r\nDescr=Gebaeude\r\n"
    "LEVEL1ClassID=30\r\nLEVEL2ClassID=31\r\nLEVEL3ClassID=33\r\n"
    "[OSYSTEM2]\r\nOZ=002\r\nLevels=1\r\nOZMask=111\r\nDescr=Tags\r\n"
    "[OSYSTEM3]\r\nOZ=003\r\nLevels=4\r\nOZMask=1111222333444\r\nDescr=EIB\r\n";

// Keys without their system number, two digits a level: "010101" is house 01, floor 01, room 01,
// and "02" is a building with nothing below it. "0199" must stay out of this table, as a device in
// the drawings names it to get a room that is not found.
const std::pair<const char*, const char*> kEdlBuilding[] = {
    {"01", "Bürohaus"}, {"0101", "Erdgeschoss"}, {"010101", "Raum 1"}, {"02", "Halle Süd"}};

// The key splits 4, 3, 3 and 3 digits: "0123002001003" is manufacturer 0123, product 002, device
// description 001, application 003. Every prefix has an entry of its own, since an exported line
// takes text from the levels above the application too.
const std::pair<const char*, const char*> kEdlProducts[] = {
    {"0001", "Elektro AG"},
    {"0001001", "SA/S 4.16.1"},
    {"0001001001", "Schaltaktor 4fach REG"},
    {"0001001001001", "Schalten Binär"},
    {"0123", "Haustechnik GmbH"},
    {"0123002", "TS 2"},
    {"0123002001", "Tasterschnittstelle"},
    {"0123002001003", "Taster 2fach"},
};

// A complete key down to the application. "0001001001009" in the drawings differs in the last
// level alone, so its product exists but its application does not.
constexpr const char* kEdlSwitch = "0001001001001";

// A copy by value of one note of the export. The notes themselves are held through pointers, which
// would compare by address and not by content.
struct EdlNote {
    std::string sym, adr, product, ort;
    bool operator==(const EdlNote&) const = default;
};
// Lets gtest print a note readably when two lists differ. It stands in the namespace of EdlNote,
// so that gtest finds it by the argument's type.
std::ostream& operator<<(std::ostream& os, const EdlNote& n) {
    return os << "{" << n.sym << "|" << n.adr << "|" << n.product << "|" << n.ort << "}";
}

// Fixture with a master data folder, a building tree and a product table. SetUp() lists two
// drawings but writes neither: a test calls drawings() or drawing() before it exports, and a
// listed drawing may stay without a database.
class BusExport : public OxmEnv {
protected:
    // TEMP is read before the base fixture starts, so TearDown() can put back the value from
    // before. The master folder goes into links before links is installed, and the system
    // definitions are written before the trees that use them.
    void SetUp() override {
        if (const char* t = std::getenv("TEMP")) oldTemp = t;
        OxmEnv::SetUp();
        edldrv::reset();
        edldrv::setActive(true);
        writeMaster("OXI.INI", kEdlSystems);
        links.master = master.string();
        objects::setDocManLinks(&links);
        objects::installDocManager(&dm);
        // The building tree lies in the project folder, the product table in the master data
        // folder. The system number given here becomes the front of every key.
        fillTree(file("OXOBS.DBF"), "001", kEdlBuilding);
        fillTree((master / "OXETS2.DBF").string(), "003", kEdlProducts);
        std::vector<std::string> files = {file("IN-0001.TDB"), file("IN-0002.TDB")};
        oxm.FILES2DWGS(files);
        ASSERT_EQ(oxm._XODWGS.IHOWMANY(), 2);
    }
    // Undoes SetUp() from the inside out: the documents are closed while the links are still
    // installed, then both global pointers are cleared, because dm and links end with this
    // fixture. The file dialog functions go too, as a derived fixture installs one that captures
    // itself.
    void TearDown() override {
        dm.CLOSEDOCS();
        objects::installDocManager(nullptr);
        objects::setDocManLinks(nullptr);
        app::setFileDialogFunctions(nullptr, nullptr);
        edldrv::reset();
        OxmEnv::TearDown();
        // The suites after this one find a temporary folder that exists.
        if (oldTemp)
            ::setenv("TEMP", oldTemp->c_str(), 1);
        else
            ::unsetenv("TEMP");
    }
    // Writes the text under the plain name and under the name with the program version's suffix,
    // so both hold the same. The profile cache is cleared last, or a file rewritten in the middle
    // of a test would still be answered with its old content.
    void writeMaster(const std::string& name, const std::string& text) const {
        std::ofstream(master / name, std::ios::binary) << text;
        std::ofstream(master / (name + app::OYINIFILE::releaseSuffix(app::OYDEFAULTS::GETVERSIONSTRING())),
                      std::ios::binary)
            << text;
        profile::clearCache();
    }
    template <std::size_t N>
    static void fillTree(const std::string& table, const std::string& system,
                         const std::pair<const char*, const char*> (&items)[N]) {
        // An ASSERT here leaves this function and not the test: the caller goes on with a table
        // that is missing or short.
        ASSERT_TRUE(data::CHECKKXOBS(table));
        dbf::Table t;
        ASSERT_TRUE(t.open(table, dbf::Share::Exclusive));
        // The stored key is system plus item key: "001" and "0101" give "0010101". The array
        // length N is deduced, so a tree can grow without a change here.
        for (const auto& [oz, descr] : items) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", system + oz));
            EXPECT_TRUE(t.putString("DESCR", descr));
            EXPECT_TRUE(t.commit());
        }
    }
    // Symbol OZ, address, product OZ, room OZ.
    struct Device {
        std::string sym, adr, product, room;
        // A view that owns nothing: give it one of the OXI constants, not a temporary string. The
        // defaults make a device an active symbol, so a table row names these two just where it
        // departs from that.
        std::string_view type = OXI::KOBJECTTYPESYM;
        bool active = true;
    };
    // Writes the devices into the object database of the named drawing, in the order given. The
    // name comes without extension; the export later reports the same drawing with ".TDB".
    void drawing(const std::string& name, const std::vector<Device>& devices) {
        objects::OXIDOC doc(file(name));
        ASSERT_EQ(doc._XSIRC, 0);
        for (const auto& d : devices) {
            objects::OXIOBJECT o;
            o.SETUPOBJECT(d.type).SETUPPROPS();
            o.SETPROPVALUE(OXI::KPROPSYMOZ, d.sym);
            // The address is set by its property number, the other three by their named constants.
            o.SETPROPVALUE(24, d.adr);
            o.SETPROPVALUE(OXI::KPROPEIBSPEC, d.product);
            o.SETPROPVALUE(OXI::KPROPOB3OZ, d.room);
            ASSERT_TRUE(doc.SAVEOBJECT(o, true));
            if (d.active) continue;
            // Order 0 is the record order, where the object just saved stands last. Under an index
            // the bottom would be the record with the highest key, and the wrong device would be
            // switched off.
            doc._XODB->setOrder(0);
            doc._XODB->goBottom();
            ASSERT_TRUE(doc._XODB->LOCKREC());
            EXPECT_TRUE(doc._XODB->putLogical("ACTIVE", false));
            EXPECT_TRUE(doc._XODB->commit());
        }
        doc.DESTROY();
    }
    // Every case of the export in the two drawings.
    void drawings() {
        // Of these eleven devices five come back as notes: the one without address, the unknown
        // application, the unnamed symbol, and the two without product. The socket, the symbol
        // without group, the inactive device and the one of another object type leave no note.
        // "1.1.1" and "1.1.2" are complete.
        drawing("IN-0001", {
                               {"00101", "1.1.1", kEdlSwitch, "010101"},
                               {"00101", "", kEdlSwitch, "010101"},
                               {"00201", "1.1.9", kEdlSwitch, "010101"},
                               {"00101", "1.1.4", "0001001001009", "010101"},
                               {"00105", "1.1.2", "0123002001003", "02"},
                               {"00999", "1.1.7", kEdlSwitch, "010101"},
                               {"00102", "1.1.5", kEdlSwitch, "010101"},
                               {"00101", "1.1.6", "", "0199"},
                               {"00101", "1.1.8", "", ""},
                               {"00101", "1.1.10", kEdlSwitch, "010101", OXI::KOBJECTTYPESYM, false},
                               {"00101", "1.1.11", kEdlSwitch, "010101", OXI::KOBJECTTYPEEXTOBJ},
                           });
        drawing("IN-0002", {{"00101", "1.2.1", kEdlSwitch, "010101"}});
    }
    // Keeps the order of the notes, so a comparison checks the sequence as well.
    std::vector<EdlNote> notes() const {
        std::vector<EdlNote> out;
        for (const auto& r : oxm._XAEIBERRORS) out.push_back({r->_XCSYM, r->_XCADR, r->_XCEIBSPEC, r->_XCORT});
        return out;
    }
    // Progress texts are appended and not cleared, so a test that exports twice finds both runs in
    // the list.
    bool exportTo(const stdfs::path& out) {
        return oxm.EXPORTEDL([this](const std::string& text) { progress.push_back(text); }, out.string());
    }

    // Empty means TEMP was not set at all, which TearDown() answers by removing it; a variable set
    // to an empty text is put back as such.
    std::optional<std::string> oldTemp;
    EdlDocLinks links;
    objects::OXIDOCMANAGER dm;
    OXM oxm;
    std::vector<std::string> progress;
};

}  // namespace

TEST_F(BusExport, WritesTheGoldenListAndNotesTheDevicesLeftOut) {
    drawings();
    const stdfs::path out = proj / "TAMOCAD.EDL";
    ASSERT_TRUE(exportTo(out));
    // Nine fields, the sixth to the eighth empty, CR LF, no header, in the
    // Windows code page the commissioning tool reads.
    EXPECT_EQ(tamo::testsupport::readAll(out), tamo::testsupport::readAll(kEdlGolden));
    // A device gets one note even with two faults, as "1.1.6" shows: the columns at fault carry
    // the message, the others their usual text. "1, SA/S 4.16.1" is manufacturer key "0001" as a
    // number, followed by the product's description.
    EXPECT_EQ(notes(), (std::vector<EdlNote>{
                           {"Schaltaktor", "Nicht vergeben.", "1, SA/S 4.16.1", "Raum 1"},
                           {"Schaltaktor", "1.1.4", "0001001001009 nicht gefunden.", "Raum 1"},
                           {"00102 nicht gefunden.", "1.1.5", "1, SA/S 4.16.1", "Raum 1"},
                           {"Schaltaktor", "1.1.6", "Nicht vergeben.", "0199 nicht gefunden."},
                           {"Schaltaktor", "1.1.8", "Nicht vergeben.", "Nicht vergeben."},
                       }));
    // One text per drawing in list order, then an empty one that clears the line.
    EXPECT_EQ(progress, (std::vector<std::string>{"Bearbeite Datei " + file("IN-0001.TDB") + " ...",
                                                  "Bearbeite Datei " + file("IN-0002.TDB") + " ...", ""}));
}

TEST_F(BusExport, ASecondExportReplacesTheFileAndTheNotes) {
    drawings();
    const stdfs::path out = proj / "TAMOCAD.EDL";
    // Far longer than the few lines of the list, so that a file overwritten without being cut
    // would show leftover bytes.
    testsupport::writeAll(out, std::string(5000, 'x'));
    ASSERT_TRUE(exportTo(out));
    ASSERT_TRUE(exportTo(out));
    EXPECT_EQ(tamo::testsupport::readAll(out), tamo::testsupport::readAll(kEdlGolden));
    // Five and not ten: the notes of the first run are dropped when the second starts.
    EXPECT_EQ(notes().size(), 5u);
}

// The drawing open in the program is read where it is: its table keeps the
// order the program had it in, as the program's next seek relies on it.
TEST_F(BusExport, TheOpenDrawingKeepsItsTablesOrder) {
    drawings();
    ASSERT_TRUE(dm.OPENDOC(file("IN-0001")));
    ASSERT_NE(dm._XODOC, nullptr);
    // Makes sure the open document is the very database the export is about to visit; otherwise
    // the check of its order would prove nothing.
    ASSERT_EQ(dm._XODOC->_XCDBNAME, file("IN-0001.TDB"));
    ASSERT_TRUE(dm._XODOC->_XODB->setOrder(1));
    ASSERT_TRUE(exportTo(proj / "TAMOCAD.EDL"));
    EXPECT_EQ(tamo::testsupport::readAll(proj / "TAMOCAD.EDL"), tamo::testsupport::readAll(kEdlGolden));
    EXPECT_EQ(dm._XODOC->_XODB->order(), 1);
}

TEST_F(BusExport, WithoutBusDevicesTheFileIsEmpty) {
    drawing("IN-0001", {{"00201", "1.1.9", kEdlSwitch, "010101"}});
    // IN-0002 has no object database: it adds nothing.
    oxm._XAEIBERRORS.push_back(std::make_shared<OXMEIBERROR>());
    const stdfs::path out = proj / "TAMOCAD.EDL";
    // An empty list counts as success: the file is created, with no bytes in it.
    ASSERT_TRUE(exportTo(out));
    EXPECT_TRUE(stdfs::exists(out));
    EXPECT_EQ(tamo::testsupport::readAll(out), "");
    // The note put in by hand is gone although this run had none of its own to replace it.
    EXPECT_TRUE(oxm._XAEIBERRORS.empty());
}

TEST_F(BusExport, ProductDataThatCannotBeLoadedWritesNoFile) {
    drawings();
    stdfs::remove(master / "OXETS2.DBF");
    const stdfs::path out = proj / "TAMOCAD.EDL";
    EXPECT_FALSE(exportTo(out));
    EXPECT_FALSE(stdfs::exists(out));
    // This failure is told by the return value alone, unlike a file that cannot be created, which
    // brings up a box.
    EXPECT_TRUE(edldrv::shownBoxes().empty());
}

TEST_F(BusExport, LineBreaksAndTabsInsideAFieldStayInsideIt) {
    // A description that would forge a second device line, an address that
    // would shift the fields.
    {
        // The table is opened exclusively, so it lives in a block of its own and is closed before
        // the export needs it.
        dbf::Table t;
        ASSERT_TRUE(t.open((master / "OXETS2.DBF").string(), dbf::Share::Exclusive));
        for (t.goTop(); !t.eof(); t.skip())
            if (t.getString("OZ", true) == std::string("003") + kEdlSwitch) {
                EXPECT_TRUE(t.putString("DESCR", "Schalten\r\n9.9.9\tForged\n"));
                EXPECT_TRUE(t.commit());
            }
    }
    drawing("IN-0001", {{"00101", "1.1.\t1", kEdlSwitch, "010101"}});
    const stdfs::path out = proj / "TAMOCAD.EDL";
    ASSERT_TRUE(exportTo(out));
    // Every CR, LF and tab turns into one blank: CR LF after "Schalten" gives two, the tab before
    // "Forged" one, and the closing LF leaves one at the end. "1.1.\t1" becomes "1.1. 1". The tabs
    // that remain are the eight between the nine fields.
    EXPECT_EQ(tamo::testsupport::readAll(out),
              "1.1. 1\tSA/S 4.16.1\t1\tSchalten  9.9.9 Forged \tErdgeschoss,Raum 1\t\t\t\t"
              "Schaltaktor 4fach REG\r\n");
}

TEST_F(BusExport, AFolderThatCannotBeWrittenIsReported) {
    drawings();
    // A file stands where the folder should be: no one can create in it.
    testsupport::writeAll(proj / "blocked", "x");
    const stdfs::path out = proj / "blocked" / "TAMOCAD.EDL";
    // The answer has to be queued before the export, which waits for the box while it runs.
    edldrv::queueAnswer(gui::IDOK);
    EXPECT_FALSE(exportTo(out));
    ASSERT_EQ(edldrv::shownBoxes().size(), 1u);
    EXPECT_EQ(edldrv::shownBoxes()[0].text, "Datei kann nicht erstellt werden:\r\n" + out.string());
    EXPECT_NE(edldrv::shownBoxes()[0].caption.find("Fehler"), std::string::npos);
    // Nothing was read: the error line is left clear.
    EXPECT_EQ(progress, std::vector<std::string>{""});
}

// Each write of the export fails in turn, as a disk that fills there and as
// one I/O error: the list before stays whole under its name, nothing is left
// beside it, the export answers a failure and its box names the file and why.
TEST_F(BusExport, EveryWriteFailsInTurnAndTheListBeforeStays) {
    drawings();
    const stdfs::path out = proj / "TAMOCAD.EDL";
    ASSERT_TRUE(exportTo(out));
    // The good export before shows that the path works without faults. This text then replaces its
    // result, so that an old file and a newly written one cannot be mistaken for each other.
    testsupport::writeAll(out, "the list before\r\n");
    edldrv::setFailureHandler([](const std::string&) {});
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        const auto counts = testsupport::faultLoop(proj.string(), error, onwards, [&] {
            // Boxes pile up over the runs of the loop; the count from before the run picks out
            // those that belong to it.
            const std::size_t shown = edldrv::shownBoxes().size();
            testsupport::RunAnswer a;
            a.ok = exportTo(out);
            a.box = testsupport::boxesSince(shown);
            return a;
        });
        testsupport::printFaultLoop("bus device list", error, counts);
        EXPECT_EQ(counts.problems, "");
        // Guards against a loop that passes because no write was ever made to fail.
        EXPECT_GE(counts.failedCalls, 3);
        EXPECT_EQ(counts.mixed + counts.empty + counts.successes + counts.unnamed, 0);
        for (const auto& e : stdfs::directory_iterator(proj))
            EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    }
}

// ---- the button

namespace {

// Adds the dialog and a file dialog that answers from "chosen" and records what it was asked. Set
// "chosen" before the button is pressed; left empty, it stands for a cancelled choice.
class BusExportButton : public BusExport {
protected:
    void SetUp() override {
        BusExport::SetUp();
        dialog = std::make_unique<OXMDIALOG>(nullptr, false);
        std::vector<std::string> files = {file("IN-0001.TDB"), file("IN-0002.TDB")};
        dialog->OM().FILES2DWGS(files);
        dialog->MODECONTROLS();
        // Answers 1 for cancelled, or 0 with the path copied into the caller's buffer. The lock is
        // looked at in here because this is the one moment between its being taken and released
        // that a test can reach.
        app::setFileDialogFunctions(nullptr, [this](app::WindowHandle, std::uint16_t type, const char*, const char* dir,
                                                    const char* initial, char* filter, const char*, std::uint32_t style,
                                                    char* result) {
            ++fileDialogs;
            saving = type == 0;
            lastDir = dir ? dir : "";
            lastFile = initial ? initial : "";
            lastFilter = filter;
            lastStyle = style;
            lockedDuringChoice = dialog->lockTransaction() != nullptr;
            if (chosen.empty()) return std::uint16_t{1};
            std::strcpy(result, chosen.c_str());
            return std::uint16_t{0};
        });
    }
    void TearDown() override {
        // The dialog goes first, while the document manager and the links it may use are still
        // installed.
        dialog.reset();
        BusExport::TearDown();
    }
    static std::string storedFolder() {
        return profile::getString(app::appObject()->CINIFILE(), "tamoCAD path", "ETSIMPORT", "<none>");
    }

    std::unique_ptr<OXMDIALOG> dialog;
    std::string chosen, lastDir, lastFile, lastFilter;
    std::uint32_t lastStyle = 0;
    int fileDialogs = 0;
    bool saving = false, lockedDuringChoice = false;
};

}  // namespace

TEST_F(BusExportButton, ExportsIntoTheChosenFileAndCountsTheDevicesLeftOut) {
    drawings();
    const stdfs::path folder = proj / "bus";
    stdfs::create_directories(folder);
    // The folder stored before is the one the dialog must offer; the choice of another folder then
    // replaces it.
    OXEIBSPECS::SETIMPORTPATH(proj.string());
    chosen = (folder / "TAMOCAD.EDL").string();
    EXPECT_TRUE(dialog->PBETS2());
    EXPECT_EQ(fileDialogs, 1);
    EXPECT_TRUE(saving);
    EXPECT_EQ(lastDir, proj.string());
    EXPECT_EQ(lastFile, "TAMOCAD.EDL");
    EXPECT_EQ(lastFilter, "*.EDL|*.EDL|");
    // The folder must exist; a new file is announced, an existing one is not asked for.
    EXPECT_NE(lastStyle & 2048u, 0u);
    EXPECT_NE(lastStyle & 8192u, 0u);
    EXPECT_EQ(lastStyle & app::kOfnOverwritePrompt, 0u);
    EXPECT_TRUE(lockedDuringChoice);
    EXPECT_EQ(dialog->lockTransaction(), nullptr);
    EXPECT_EQ(tamo::testsupport::readAll(folder / "TAMOCAD.EDL"), tamo::testsupport::readAll(kEdlGolden));
    // Stored with a closing "/", although the folder was set without one above.
    EXPECT_EQ(storedFolder(), folder.string() + "/");
    EXPECT_EQ(OXEIBSPECS::GETIMPORTPATH(), folder.string() + "/");
    auto& counter = dialog->get<gui::Button>("PBERREIB");
    // The number on the button is the count of devices left out, the same five as in the golden
    // test.
    EXPECT_EQ(counter.caption(), "ETS2 [5]");
    EXPECT_TRUE(counter.isEnabled());
    EXPECT_NE(dialog->endCode(), 0);
}

TEST_F(BusExportButton, RefusalsAndCancelWriteNothingAndReleaseTheLock) {
    drawings();
    const stdfs::path folder = proj / "bus";
    stdfs::create_directories(folder);
    testsupport::writeAll(proj / "blocked", "x");
    // "answer" is what PBETS2() returns, which is not whether a file was written: a cancelled
    // choice and a folder that cannot be written both answer true. Missing product data answers
    // false, before the file dialog opens.
    struct Case {
        const char* what;
        bool productData;
        std::string chosen;  // empty: cancelled
        bool answer;
        int fileDialogs;
        std::string box;
        const char* systems = kEdlSystems;
    };
    const std::string blocked = (proj / "blocked" / "TAMOCAD.EDL").string();
    // The product table is there, the system that reads it not.
    std::string noProductSystem = std::string(kEdlSystems).substr(0, std::string(kEdlSystems).find("[OSYSTEM3]"));
    // Cutting off the last section leaves a count that still promises three systems, so it is
    // lowered to match. The case table below keeps a pointer into this string, which must not
    // change from here on.
    noProductSystem.replace(noProductSystem.find("HowMany=3"), 9, "HowMany=2");
    const Case cases[] = {
        {"no product data", false, (folder / "TAMOCAD.EDL").string(), false, 0, ""},
        {"no product system", true, (folder / "TAMOCAD.EDL").string(), false, 0, "", noProductSystem.c_str()},
        {"save dialog cancelled", true, "", true, 1, ""},
        {"folder not writable", true, blocked, true, 1, "Datei kann nicht erstellt werden:\r\n" + blocked},
    };
    // Kept in memory because the first case deletes the table and the later ones need it back.
    const std::string products = tamo::testsupport::readAll(master / "OXETS2.DBF");
    // Nothing stored: the user's home folder.
    const char* oldHome = std::getenv("HOME");
    // Copied, as the pointer from getenv() may no longer hold after setenv(). Later oldHome serves
    // just to tell whether HOME was set.
    const std::string home = oldHome ? oldHome : "";
    const stdfs::path ownHome = root / "home";
    ::setenv("HOME", ownHome.c_str(), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the boxes of the case before, so that the count below belongs to this case; the
        // driver then has to be made active again.
        edldrv::reset();
        edldrv::setActive(true);
        // Without a stored folder the dialog has to fall back to the home folder, whatever a case
        // before has stored.
        EXPECT_TRUE(profile::deleteKey(app::appObject()->CINIFILE(), "tamoCAD path", "ETSIMPORT"));
        writeMaster("OXI.INI", c.systems);
        if (c.productData)
            testsupport::writeAll(master / "OXETS2.DBF", products);
        else
            stdfs::remove(master / "OXETS2.DBF");
        chosen = c.chosen;
        fileDialogs = 0;
        lockedDuringChoice = false;
        if (!c.box.empty()) edldrv::queueAnswer(gui::IDOK);
        EXPECT_EQ(dialog->PBETS2(), c.answer);
        EXPECT_EQ(fileDialogs, c.fileDialogs);
        // The lock is held exactly in those cases that get as far as the file dialog.
        EXPECT_EQ(lockedDuringChoice, c.fileDialogs > 0);
        EXPECT_EQ(dialog->lockTransaction(), nullptr);
        EXPECT_FALSE(stdfs::exists(folder / "TAMOCAD.EDL"));
        EXPECT_FALSE(stdfs::exists(blocked));
        ASSERT_EQ(edldrv::shownBoxes().size(), c.box.empty() ? 0u : 1u);
        if (!c.box.empty()) {
            EXPECT_EQ(edldrv::shownBoxes()[0].text, c.box);
        }
        // The chosen folder is kept even when the file cannot be written.
        EXPECT_EQ(storedFolder(),
                  c.chosen.empty() || c.fileDialogs == 0 ? "<none>" : (proj / "blocked").string() + "/");
        // lastDir keeps its value from an earlier case when no dialog opens, so it is checked only
        // where one did.
        if (c.fileDialogs > 0) {
            EXPECT_EQ(lastDir, ownHome.string());
        }
        EXPECT_NE(dialog->endCode(), 0);
    }
    if (oldHome)
        ::setenv("HOME", home.c_str(), 1);
    else
        ::unsetenv("HOME");
}

TEST_F(BusExportButton, ARefusedLockEndsBeforeTheFileChoice) {
    const stdfs::path iniB = twoWorkstations();
    testsupport::writeAll(file("IN-0001.DWG"), "dwg");
    data::OYRLTC a(master.string());
    ASSERT_TRUE(a.LINIT());
    // The program now points to a local object; the pointer is cleared at the end of the test,
    // before that object goes.
    data::setProgramRltc(&a);
    drawings();
    // Another workstation holds IN-0001.
    testsupport::HoldingChild other(
        results_test::holdDrawingElsewhere(iniB.string(), master.string(), proj.string(), file("IN-0001")));
    // The child's answer must be read before the button is pressed, or the lock might not yet be
    // held elsewhere.
    ASSERT_EQ(other.answer(), 'y');
    // The refusal brings up this dialog; cancelling it ends the attempt, so PBETS2() returns
    // false.
    edldrv::onDialog("TRANSMANDIALOG", [](gui::Dialog& d) { d.press("PBCANCEL"); });
    chosen = (proj / "TAMOCAD.EDL").string();
    EXPECT_FALSE(dialog->PBETS2());
    EXPECT_EQ(edldrv::shownDialogs(), std::vector<std::string>{"TRANSMANDIALOG"});
    // A path stands ready in "chosen", so a file dialog opened by mistake would lead to a written
    // file as well.
    EXPECT_EQ(fileDialogs, 0);
    EXPECT_EQ(dialog->lockTransaction(), nullptr);
    EXPECT_FALSE(stdfs::exists(proj / "TAMOCAD.EDL"));
    other.release();
    data::setProgramRltc(nullptr);
    // The patience belongs to the class and not to the object above, so it would carry over to the
    // tests that follow.
    data::OYRLTC::setLockPatience(3000);
}
