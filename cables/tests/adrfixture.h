/*
 * Gives each test a project holding the address systems and the item table, with the address
 * manager installed, so that the dialog can be driven without a CAD program. A test offers symbols
 * through the exchange file, opens the dialog for a kind key, selects a tree item and answers the
 * pick. The remaining helpers read back what came of it: object properties, tree images, table
 * memos and message boxes. Dialog registrations reach beyond the fixture object, so the tear-down
 * withdraws them by name.
 */
#pragma once
// The address manager's fixture: an address system whose third level is the
// consumer level, its item table "ADR.DBF" and the symbols the CAD side offers
// (handle and address property), on the cable manager window's project.
#include "cables/tests/cmwindowfixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include "cables/dialogs/oxadrram.h"
#include "cadlink/dispatchtable.h"
#include "classification/obimages.h"
#include "classification/obsviews.h"
#include "platform/gui/testdriver.h"
#include "tools/cadsim/cadsim.h"

namespace adr_test {

using namespace docman_test;
using namespace cmwindow_test;
using tamo::cables::OXADRRAMDIALOG;
using tamo::cadsim::CadSim;

// Address, text and index properties of the address system.
inline constexpr int kAdr = 910, kText = 911, kIndex = 912;

inline const std::string kAdrSystems =
    "[OSYSTEMDEF]\r\nHowMany=2\r\n"
    "[OSYSTEM1]\r\nOZ=050\r\nLevels=3\r\nOZMask=112233\r\nDescr=Adressen\r\n"
    "LEVEL1Descr=Bereich\r\nLEVEL2Descr=Linie\r\nLEVEL3Descr=Teilnehmer\r\nLEVEL3ClassID=23\r\n"
    "APPDATACOUNT=4\r\nAPPDATA1KEY=ADR_PROP\r\nAPPDATA1VAL=910\r\nAPPDATA2KEY=ADR_TEXTPROP\r\nAPPDATA2VAL=911\r\n"
    "APPDATA3KEY=ADR_INDEXPROP\r\nAPPDATA3VAL=912\r\nAPPDATA4KEY=ADR_APPKEY\r\nAPPDATA4VAL=ADRSYM\r\n"
    "[OSYSTEM2]\r\nOZ=051\r\nLevels=1\r\nOZMask=11\r\nDescr=Reserve\r\nLEVEL1Descr=Teilnehmer\r\nLEVEL1ClassID=23\r\n"
    "APPDATACOUNT=1\r\nAPPDATA1KEY=ADR_PROP\r\nAPPDATA1VAL=910\r\n";

// The code is the full one, system digits included, since adrTable writes it to OZ unchanged; data
// ends up in the DATA memo.
struct AdrItem {
    std::string oz, descr, shortcut, data;
};

// Two areas; four consumers on line 0101, one on line 0201.
inline const std::vector<AdrItem> kAdrItems = {
    {"05001", "Bereich A", "", "A"},      {"0500101", "Linie 1", "", ""},      {"050010101", "Tn 1", "12", "eins"},
    {"050010102", "Tn 2", "-12", "zwei"}, {"050010103", "Tn 3", "A1", "drei"}, {"050010104", "Tn 4", "", "vier"},
    {"05002", "Bereich B", "", ""},       {"0500201", "Linie 2", "", ""},      {"050020101", "Tn 5", "7", "fuenf"},
};

// Further properties go into more as pairs of number and value; offer appends them behind the
// handle and the address.
struct Sym {
    std::string handle, address;
    std::vector<std::pair<int, std::string>> more = {};
};

class AddressManager : public CableManager {
protected:
    // The base class comes first because the ini file and the table are written into the project
    // it provides.
    void SetUp() override {
        CableManager::SetUp();
        writeMasterIni("OXADR.INI", kAdrSystems);
        adrTable("ADR.DBF", kAdrItems);
        tamo::cables::installAddressManager();
    }
    // Both names are withdrawn before the base class clears up; a registration left behind would
    // still answer in the next test.
    void TearDown() override {
        tamo::cadlink::unregisterDialogClass("OXADRRAMDIALOG");
        app::unregisterLaterDialog("OSYSTEMDIALOG");
        CableManager::TearDown();
    }

    // A failed create ends this helper but not its caller, as ASSERT_TRUE just returns from the
    // function it stands in. The test is marked as failed and runs on without the table.
    void adrTable(const std::string& name, const std::vector<AdrItem>& items) {
        dbf::Table t;
        ASSERT_TRUE(t.create(project() + "/" + name, data::layouts::itemTable()));
        for (const auto& i : items) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", i.oz));
            EXPECT_TRUE(t.putString("DESCR", i.descr));
            EXPECT_TRUE(t.putString("SHORTCUT", i.shortcut));
            EXPECT_TRUE(t.putMemo("DATA", i.data));
            EXPECT_TRUE(t.commit());
        }
        t.close();
    }
    // Keyed by item code, so of two undeleted records with the same code the later one wins.
    std::map<std::string, std::string> tableData(const std::string& name) {
        std::map<std::string, std::string> out;
        dbf::Table t;
        EXPECT_TRUE(t.open(project() + "/" + name));
        for (t.goTop(); !t.eof(); t.skip())
            if (!t.deleted()) out[t.getString("OZ", true)] = t.getMemo("DATA");
        return out;
    }
    static void offer(const std::vector<Sym>& symbols) {
        std::vector<tamo::cadsim::ObjectProperties> objects;
        for (const auto& s : symbols) {
            tamo::cadsim::ObjectProperties p = {{1, "oxISym"}, {2, s.handle}};
            // A symbol without an address gets no address property at all, which hasProp can tell
            // from an empty one.
            if (!s.address.empty()) p.push_back({kAdr, s.address});
            for (const auto& m : s.more) p.push_back(m);
            objects.push_back(p);
        }
        ASSERT_TRUE(CadSim::writeObjects("OXIDB.IPC", objects));
    }
    // The dialog as the CAD side opens it, with the kind key as parameter 1.
    static std::unique_ptr<OXADRRAMDIALOG> openKind(const std::string& key) {
        // The key is handed over before the dialog is constructed, so that it is already there
        // when the constructor runs.
        EXPECT_TRUE(tamo::app::OXCDPUTPARAMETERS("CALL_INITIAL", {key}));
        return std::make_unique<OXADRRAMDIALOG>(nullptr, true);
    }
    static void select(OXADRRAMDIALOG& d, const std::string& oz) {
        // An unknown code ends the helper here, so the handler does not run on the previous
        // selection.
        ASSERT_TRUE(d.tv().selectItem(oz)) << oz;
        d.TREEVIEWSELECTIONCHANGED();
    }
    // The CAD side answers the pick with the clicked handles.
    static void picked(OXADRRAMDIALOG& d, const std::vector<std::string>& handles, const std::string& status = "JOB") {
        ASSERT_TRUE(tamo::app::OXCDPUTPARAMETERS(status, handles));
        d.PBPICKCALLBACK();
    }
    static std::string prop(OXADRRAMDIALOG& d, const std::string& handle, int id) {
        auto o = d._XOIPC.GETOBJECTBYPROP(OXI::KPROPCADHANDLE, handle);
        return o ? o->GETPROPVALUE(id) : "<none>";
    }
    // False has two causes, no object with this handle or an object without the property; prop
    // tells them apart.
    static bool hasProp(OXADRRAMDIALOG& d, const std::string& handle, int id) {
        auto o = d._XOIPC.GETOBJECTBYPROP(OXI::KPROPCADHANDLE, handle);
        return o && o->GETPROP(id) != nullptr;
    }
    // An item that is not in the tree gives -1.
    static int image(OXADRRAMDIALOG& d, const std::string& oz) {
        auto e = d.tv().item(oz);
        return e ? e->image : -1;
    }
    static std::size_t boxes() { return gui::test::shownBoxes().size(); }
    static std::string lastBox() {
        return gui::test::shownBoxes().empty() ? std::string() : gui::test::shownBoxes().back().text;
    }
    // Caption and flags of the last message: the kind of box and its preselected answer.
    static std::pair<std::string, unsigned> lastBoxKind() {
        // Without any message the result is an empty caption and flags of 0.
        if (gui::test::shownBoxes().empty()) return {};
        const auto& b = gui::test::shownBoxes().back();
        // The title bar puts the program's name in front of the one-word caption.
        const auto blank = b.caption.rfind(' ');
        // Cuts behind the last blank: "Program Name Error" gives "Error", and a caption without a
        // blank is returned whole.
        return {blank == std::string::npos ? b.caption : b.caption.substr(blank + 1), b.flags};
    }
    using BoxKind = std::pair<std::string, unsigned>;
    static std::string pngDir() {
        const auto dir = sfs::path(TAMO_BINARY_DIR) / "gui-png";
        sfs::create_directories(dir);
        return dir.string();
    }
};

}  // namespace adr_test
