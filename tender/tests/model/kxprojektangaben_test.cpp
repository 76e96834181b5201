// The project settings: loading an empty or older table, defaults, address
// lines, saving all or the project data only, the record lock, the UK
// edition's table, and KXGETPA with its question and the settings dialog.
#include "tender/model/kxprojektangaben.h"

#include <cerrno>

#include "app/ui/laterdialog.h"

#include "app/tables/oopendbf.h"
#include "data/dbstruct.h"
#include "platform/fs/fault.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "tender/kxsetdlg.h"
#include "tender/model/kxtables.h"
#include "tender/tests/tender_testenv.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::tender;
namespace gt = tamo::gui::test;
namespace stdfs = std::filesystem;

namespace {

// Runs the project settings through the table that belongs to the current edition: tests change a
// KXPROJEKTANGABEN, save it and check the raw fields with stored, apart from the class's own
// loading. The edition flags in setup choose the table, so they must be set before table() is
// called.
class Settings : public tender_test::TenderEnv {
protected:
    void TearDown() override {
        // One test registers the settings dialog under this name. It is removed here so that it
        // cannot reach the tests that follow.
        app::unregisterLaterDialog("KXSETDIALOG");
        TenderEnv::TearDown();
    }
    std::string table() const { return in(GETKXSET()); }
    // The stored record's field as text (trimmed), logical as "T"/"F".
    std::string stored(const char* field, const std::string& file = {}) {
        dbf::Table t;
        if (!t.open(file.empty() ? table() : file) || !t.goTop() || t.eof()) return "<none>";
        const int pos = t.fieldPos(field);
        // Field positions start at 1, so 0 means that the table has no such field.
        if (pos == 0) return "<no field>";
        if (t.field(pos).type == 'L') return t.getLogical(pos) ? "T" : "F";
        if (t.field(pos).type == 'M') return t.getMemo(pos);
        std::string v = t.getString(pos, true);
        // Numbers are stored right-aligned and come with leading blanks. If nothing but blanks is
        // left, the search gives npos and the whole text is erased.
        v.erase(0, v.find_first_not_of(' '));
        return v;
    }
};

}  // namespace

TEST_F(Settings, AnEmptyTableGetsOneRecordAndTheDefaults) {
    // The US edition sets the UK flag too: its currency is its own.
    const struct {
        bool uk, us;
        const char* kxIni;  // "USt" of KX.INI, nullptr: no key
        double vat;
        const char* currency;
        const char* file;
    } cases[] = {
        {false, false, nullptr, 16, "EUR", "KXSET.DBF"},   {true, false, nullptr, 17.5, "GBP", "PROJECT.DBF"},
        {true, true, nullptr, 17.5, "USD", "PROJECT.DBF"}, {false, false, "19", 19, "EUR", "KXSET.DBF"},
        {false, false, "abc", 0, "EUR", "KXSET.DBF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + std::string(c.kxIni ? c.kxIni : "-") + (c.us ? " US" : ""));
        setup->_XLUK = c.uk;
        setup->_XLUS = c.us;
        // The rate of the case before must not remain, as a missing key is itself one of the
        // cases.
        stdfs::remove(ini / "KX.INI");
        if (c.kxIni) {
            EXPECT_TRUE(profile::writeString(ini / "KX.INI", "Vater Staat", "USt", c.kxIni));
        }
        // Drops values read from the KX.INI of the case before, so that the file just changed is
        // read again.
        profile::clearCache();
        EXPECT_EQ(GETKXSET(), c.file);
        stdfs::remove(table());
        CHECK_KXSET(table());
        // Loading is not a mere read: it appends the single record to an empty table and adds the
        // missing fields.
        KXPROJEKTANGABEN pa(table());
        // 0 stands for a successful load; a load that fails leaves -1.
        EXPECT_EQ(pa._XSIRC, 0);
        EXPECT_EQ(app::EMPTYDB(table()), 1);
        EXPECT_EQ(stored("AFMKUM"), "T");
        EXPECT_TRUE(pa._XLAFMKUM);
        EXPECT_DOUBLE_EQ(pa._XFUST, c.vat);
        EXPECT_EQ(pa._XCCURBASE, c.currency);
        EXPECT_EQ(pa._XCCURCUR, c.currency);
        EXPECT_EQ(pa._XSILVSTEPSIZE, 1);
        EXPECT_EQ(pa.CLVSTEPSIZE(), "1");
        EXPECT_TRUE(pa._XCOZMASKE.empty());
        for (bool flag : {pa._XLPRINTNL, pa._XLPRINTABT, pa._XLPRINTPROJEKTNUMMER, pa._XLPRINTPROJEKTBEZ,
                          pa._XLPRINTBESTELLNR, pa._XLPRINTBESTELLDATUM, pa._XLPRINTBEARBEITER, pa._XLPRINTTELEFON,
                          pa._XLPRINTTELEFAX, pa._XLPRINTADRESSEAUFTRAGGEBER, pa._XLPRINTADRESSEAUFTRAGNEHMER})
            EXPECT_TRUE(flag);
        // The table now has its newer fields: 25 created, 16 added, AFMKUM.
        app::OXDBSERVERPTR db;
        ASSERT_TRUE(app::OOPEN_DBF(table(), "", true, db));
        EXPECT_EQ(db->fieldCount(), 42);
        EXPECT_EQ(db->field(42).name, "AFMKUM");
    }
    setup->_XLUS = false;
    EXPECT_TRUE(gt::shownBoxes().empty());
}

// Adding the field AFMKUM and setting it to true go together. A table that already has it keeps
// its false, since by then that may be the user's choice.
TEST_F(Settings, AnOlderTableGetsTheCumulativeCrossTableOnceAndZeroVatReadsAsDefault) {
    for (bool hasAfmkum : {false, true}) {
        SCOPED_TRACE(hasAfmkum);
        stdfs::remove(table());
        dbf::Structure s = layouts::kxsetCreated();
        if (hasAfmkum) s.push_back({"AFMKUM", 'L', 1, 0});
        // Only the 25 fields a table is created with, plus AFMKUM in the second turn, so the load
        // has to add the rest while a record already exists.
        data::CREATEDBF(table(), s);
        {
            app::OXDBSERVERPTR db;
            ASSERT_TRUE(app::OOPEN_DBF(table(), "", false, db));
            EXPECT_TRUE(db->appendBlank());
            EXPECT_TRUE(db->putString("PNR", "4711"));
            // A stored rate of 0 is treated like a blank one, so the installation's 16 applies
            // after loading.
            EXPECT_TRUE(db->putNumber("UST", 0));
            EXPECT_TRUE(db->putNumber("STEPSIZE", 10));
            EXPECT_TRUE(db->commit());
        }
        KXPROJEKTANGABEN pa(table());
        EXPECT_EQ(pa._XCPROJEKTNUMMER, "4711");
        EXPECT_EQ(pa._XLAFMKUM, !hasAfmkum);  // a stored FALSE stays
        EXPECT_EQ(stored("AFMKUM"), hasAfmkum ? "F" : "T");
        EXPECT_DOUBLE_EQ(pa._XFUST, 16);
        EXPECT_EQ(pa.CUST(), "16.00");
        EXPECT_EQ(pa._XSILVSTEPSIZE, 10);
        // Loading again changes nothing more.
        pa._XLAFMKUM = false;
        // By now AFMKUM exists in both turns. The saved false has to survive the next load, which
        // must not set the field to true a second time.
        ASSERT_TRUE(pa.SAVE2DB(table()));
        EXPECT_FALSE(KXPROJEKTANGABEN(table())._XLAFMKUM);
    }
}

TEST_F(Settings, AddressLinesAndStoredWidths) {
    CHECK_KXSET(table());
    KXPROJEKTANGABEN pa(table());
    pa._XCADRESSEAUFTRAGGEBER = "Stadt Musterhausen\r\n  Bauamt  \r\nRathausplatz 1";
    // This address has no line break. It comes back as two lines, the 30 a and the 29 b, without
    // the blank between them.
    pa._XCADRESSEAUFTRAGNEHMER = std::string(30, 'a') + " " + std::string(29, 'b');  // 60 characters
    pa._XCBEZEPAN1 = "Lohnanteil1234567890";                                         // 20 characters
    pa._XLEPAN1 = true;
    ASSERT_TRUE(pa.SAVE2DB(table()));
    const KXPROJEKTANGABEN back(table());
    EXPECT_EQ(back.CAUFTRAGGEBER(), "Stadt Musterhausen");
    // The line functions trim each line, so "  Bauamt  " gives "Bauamt", while the address itself
    // keeps its blanks. Lines count from 1, and one past the end is empty.
    EXPECT_EQ(back.CAUFTRAGGEBERLINE(2), "Bauamt");
    EXPECT_EQ(back.CAUFTRAGGEBERLINE(3), "Rathausplatz 1");
    EXPECT_EQ(back.CAUFTRAGGEBERLINE(4), "");
    EXPECT_EQ(back._XCADRESSEAUFTRAGGEBER, pa._XCADRESSEAUFTRAGGEBER);  // as stored
    EXPECT_EQ(back.CAUFTRAGNEHMERLINE(1), std::string(30, 'a'));
    EXPECT_EQ(back.CAUFTRAGNEHMERLINE(2), std::string(29, 'b'));
    EXPECT_EQ(back.CAUFTRAGNEHMERLINE(3), "");
    // The description is cut to the 14 characters its field holds, without a message.
    EXPECT_EQ(back._XCBEZEPAN1, "Lohnanteil1234");
    EXPECT_TRUE(back.GETEPSPLIT());
    EXPECT_EQ(KXPROJEKTANGABEN().CAUFTRAGGEBER(), "");
}

// Saves a full set first, then changes values of both kinds and saves with the project-only
// argument. That way a field wrongly written shows the second value and a field wrongly skipped
// shows the first.
TEST_F(Settings, ProjectOnlySaveLeavesTheBillOfQuantitiesSettings) {
    CHECK_KXSET(table());
    KXPROJEKTANGABEN pa(table());
    pa._XCOZMASKE = "1122PPPPI";
    pa._XSILVSTEPSIZE = 5;
    pa._XLEPAN1 = true;
    pa._XCBEZEPAN1 = "Lohn";
    pa._XCCURBASE = "DEM";
    pa._XFUST = 19;
    pa._XSIAFMTYPE = 1;
    ASSERT_TRUE(pa.SAVE2DB(table()));
    KXPROJEKTANGABEN changed(table());
    changed._XCOZMASKE = "12PPPI";
    changed._XSILVSTEPSIZE = 7;
    changed._XLEPAN1 = false;
    changed._XCBEZEPAN1 = "x";
    changed._XCCURBASE = "EUR";
    changed._XFUST = 7;
    changed._XSIAFMTYPE = 2;
    changed._XLAFMKUM = false;
    changed._XCNL = "Berlin";
    changed._XLPRINTTELEFAX = false;
    ASSERT_TRUE(changed.SAVE2DB(table(), true));
    // NL and NP8 are project data and take the new values; NP8 holds the flag for printing the fax
    // number. The mask, step size, price part, currency, VAT and cross table fields keep those of
    // the first save, and NP9 was not changed.
    for (const auto& [field, value] : std::vector<std::pair<const char*, std::string>>{{"OZMASKE", "1122PPPPI"},
                                                                                       {"STEPSIZE", "5"},
                                                                                       {"EPAN1", "T"},
                                                                                       {"BEZEPAN1", "Lohn"},
                                                                                       {"CURBASE", "DEM"},
                                                                                       {"UST", "19.00"},
                                                                                       {"AFMTYPE", "1"},
                                                                                       {"AFMKUM", "T"},
                                                                                       {"NL", "Berlin"},
                                                                                       {"NP9", "T"},
                                                                                       {"NP8", "F"}})
        EXPECT_EQ(stored(field), value) << field;
}

TEST_F(Settings, ANumberTooLargeIsRefusedAndNothingWritten) {
    CHECK_KXSET(table());
    KXPROJEKTANGABEN pa(table());
    pa._XCNL = "Hamburg";
    // Too wide for the field UST. The record is written whole or not at all, so the valid
    // "Hamburg" must not arrive either.
    pa._XFUST = 12345;
    gt::queueAnswer(gui::IDOK);
    EXPECT_FALSE(pa.SAVE2DB(table()));
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_NE(gt::shownBoxes()[0].text.find("UST"), std::string::npos);
    EXPECT_EQ(stored("NL"), "");
    // Still blank, which also shows that the default rate in the object is not stored by loading
    // alone.
    EXPECT_EQ(stored("UST"), "");
}

TEST_F(Settings, TheProjectFileIsWrittenEvenWhenTheRecordIsHeld) {
    CHECK_KXSET(table());
    { const KXPROJEKTANGABEN first(table()); }  // creates the record
    dbf::Table held;                            // locked only in the child
    testsupport::HoldingChild holder(
        [&] { return (held.open(table(), dbf::Share::Shared) && held.goTo(1) && held.rlock()) ? 'L' : 'x'; });
    ASSERT_EQ(holder.answer(), 'L');
    KXPROJEKTANGABEN pa(table());
    pa._XCNL = "Köln";
    pa._XCPROJEKTNUMMER = "P-17";
    // No declines to wait for the record. The save then answers false, although the project file
    // has already been written.
    gt::queueAnswer(gui::IDNO);
    EXPECT_FALSE(pa.SAVE2DB(table()));
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_NE(gt::shownBoxes()[0].text.find("Datensatz 'Projektangaben' z.Z. gesperrt."), std::string::npos)
        << gt::shownBoxes()[0].text;
    EXPECT_TRUE(gt::shownBoxes()[0].caption.ends_with("Anfrage"));
    // The file itself has to be read, not values remembered from before.
    profile::clearCache();
    EXPECT_EQ(profile::getString(project / "MVLT.INI", "PROJECT", "LOCATION", "-"), "Köln");
    EXPECT_EQ(profile::getString(project / "MVLT.INI", "PROJECT", "PROJECTNO", "-"), "P-17");
    holder.release();
    EXPECT_EQ(stored("NL"), "");
    // The object still holds its values after the failed save, so saving it again is enough once
    // the record is free.
    EXPECT_TRUE(pa.SAVE2DB(table()));
    EXPECT_EQ(stored("NL"), "Köln");
}

TEST_F(Settings, AProjectFileThatCannotBeWrittenAnswersFalseAndTheRecordIsStillWritten) {
    CHECK_KXSET(table());
    // A folder stands where the project's settings file belongs.
    stdfs::remove(project / "MVLT.INI");
    // Removing the file and putting a folder of the same name there makes every attempt to write
    // it fail, whoever runs the test.
    stdfs::create_directories(project / "MVLT.INI");
    KXPROJEKTANGABEN pa(table());
    pa._XCNL = "Bonn";
    // False here means only that one of the two targets failed: the record was written, and no box
    // tells of the other.
    EXPECT_FALSE(pa.SAVE2DB(table()));
    EXPECT_TRUE(gt::shownBoxes().empty());
    EXPECT_EQ(stored("NL"), "Bonn");
}

TEST_F(Settings, TheUkEditionReadsAndWritesItsOwnTable) {
    // Set before the first table(), which from then on names PROJECT.DBF; the load and the save
    // must both stay with that file and not create KXSET.DBF.
    setup->_XLUK = true;
    CHECK_KXSET(table());
    KXPROJEKTANGABEN pa(table());
    pa._XCPROJEKTBEZ = "Office block";
    ASSERT_TRUE(pa.SAVE2DB(table()));
    EXPECT_EQ(stored("PBEZ", in("PROJECT.DBF")), "Office block");
    EXPECT_FALSE(stdfs::exists(in("KXSET.DBF")));
    EXPECT_EQ(KXPROJEKTANGABEN(in("PROJECT.DBF"))._XCPROJEKTBEZ, "Office block");
}

TEST_F(Settings, GetWithAMaskAsksAndOpensTheSettingsDialog) {
    // A missing table, retry declined: the load fails and there are no settings.
    gt::queueAnswer(gui::IDNO);
    // The constructor asks about the missing table and reports the declined retry through _XSIRC.
    // KXGETPA meets the same failure and turns it into a null pointer, so each call shows one box.
    EXPECT_EQ(KXPROJEKTANGABEN(table())._XSIRC, -1);
    gt::queueAnswer(gui::IDNO);
    EXPECT_EQ(KXGETPA(nullptr, table()), nullptr);
    ASSERT_EQ(gt::shownBoxes().size(), 2u);

    CHECK_KXSET(table());
    const std::string question = "OZ-Maske undefinert. Projektangaben vornehmen ?";
    // No: none.
    gt::queueAnswer(gui::IDNO);
    // The table now loads, but its mask is empty. Declining the question gives no settings, even
    // though they could be read.
    EXPECT_EQ(KXGETPA(nullptr, table()), nullptr);
    EXPECT_EQ(gt::shownBoxes().back().text, question);
    EXPECT_TRUE(gt::shownBoxes().back().caption.ends_with("Anfrage"));
    // An empty mask is accepted when asked.
    ASSERT_NE(KXGETPA(nullptr, table(), false, true), nullptr);

    // Yes, then Cancel: asked once, no settings. Yes, then OK: the settings the dialog saved.
    CHECK_KXREVS(in("KXREVS.DBF"));
    // The model opens the dialog by its class name.
    installSettingsDialog();
    int opened = 0;
    // The handler runs each time the dialog opens and acts as the user: it cancels the first time,
    // and the second time enters a mask and confirms.
    gt::onDialog("KXSETDIALOG", [&](gui::Dialog& d) {
        ++opened;
        EXPECT_EQ(d.get<gui::TabControl>("TABPA").pageCount(), 2);
        if (opened == 1) {
            d.press("PBCANCEL");
            return;
        }
        // The mask field is on a page of the dialog, which can only be reached through the class
        // KXSETDIALOG.
        auto& dlg = dynamic_cast<KXSETDIALOG&>(d);
        dlg.lvPage()->get<gui::Edit>("SLEOZMASKE").setText("1122ppppi");
        d.press("PBOK");
    });
    const std::size_t before = gt::shownBoxes().size();
    gt::queueAnswer(gui::IDYES);
    // A second Yes would answer the question had it come again; it is left for the next call.
    gt::queueAnswer(gui::IDYES);
    EXPECT_EQ(KXGETPA(nullptr, table(), true), nullptr);
    EXPECT_EQ(gt::shownBoxes().size(), before + 1);
    // The second Yes is still waiting, so after Cancel the question was not put again within the
    // same call.
    EXPECT_EQ(gt::pendingAnswers(), 1);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(KXPROJEKTANGABEN(table())._XCOZMASKE, "");
    // This call uses up the Yes left over. It returns settings read after the dialog has saved,
    // with the mask in capitals although it was typed in small letters.
    auto pa = KXGETPA(nullptr, table(), true);
    ASSERT_NE(pa, nullptr);
    EXPECT_EQ(pa->_XCOZMASKE, "1122PPPPI");
    EXPECT_EQ(gt::shownBoxes().size(), before + 2);
    EXPECT_EQ(opened, 2);
    // With a mask nothing is asked.
    EXPECT_NE(KXGETPA(nullptr, table()), nullptr);
    EXPECT_EQ(gt::shownBoxes().size(), before + 2);
}

// An empty stored currency counts as none, so the record with "" becomes USD in the US edition. A
// currency that is there is kept, even one foreign to the edition: DEM stays DEM, and EUR stays
// EUR under the US flags.
TEST_F(Settings, ANewProjectStoresTheEditionsCurrencyAndKeepsOneAlreadyStored) {
    const struct {
        bool uk, us;
        const char* stored;  // the record's currency before, nullptr: an empty table
        const char* currency;
        const char* file;
    } cases[] = {
        {false, false, nullptr, "EUR", "KXSET.DBF"}, {true, false, nullptr, "GBP", "PROJECT.DBF"},
        {true, true, nullptr, "USD", "PROJECT.DBF"}, {true, true, "", "USD", "PROJECT.DBF"},
        {false, false, "DEM", "DEM", "KXSET.DBF"},   {true, true, "EUR", "EUR", "PROJECT.DBF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.us ? " US " : " ") + (c.stored ? c.stored : "-"));
        setup->_XLUK = c.uk;
        setup->_XLUS = c.us;
        stdfs::remove(table());
        CHECK_KXSET(table());
        // Only these cases have a record beforehand. Its description "Halle" shows later that the
        // call changed the existing record and neither replaced it nor added a second.
        if (c.stored) {
            KXPROJEKTANGABEN pa(table());
            pa._XCPROJEKTBEZ = "Halle";
            pa._XCCURBASE = pa._XCCURCUR = c.stored;
            ASSERT_TRUE(pa.SAVE2DB(table()));
        }
        // Takes the project folder and finds the edition's table in it by itself.
        ASSERT_TRUE(KXSTOREEDITIONCURRENCY(project.string()));
        EXPECT_EQ(app::EMPTYDB(table()), 1);
        EXPECT_EQ(stored("CURBASE"), c.currency);
        EXPECT_EQ(stored("CURCUR"), c.currency);
        EXPECT_EQ(stored("PBEZ"), c.stored ? "Halle" : "");
        // Nothing else frozen: the VAT still follows the installation.
        if (!c.stored) {
            // A rate written here would stay fixed in the project even if KX.INI changed later.
            // The cases with a record are left out because SAVE2DB stored a rate for them.
            EXPECT_EQ(stored("UST"), "");
        }
    }
    setup->_XLUK = setup->_XLUS = false;
    EXPECT_TRUE(gt::shownBoxes().empty());
}

TEST_F(Settings, ACurrencyThatCannotBeStoredIsToldWithTheTable) {
    setup->_XLUS = setup->_XLUK = true;
    for (int error : {ENOSPC, EIO}) {
        // Fails the first file call, then the second and so on, until a run ends before its n-th
        // call. That run must have stored the currency.
        for (long n = 1;; ++n) {
            SCOPED_TRACE(std::to_string(error) + " at call " + std::to_string(n));
            // A new table for each turn, because the turn before ended with the currency stored
            // and would leave nothing to do.
            stdfs::remove(table());
            CHECK_KXSET(table());
            gt::reset();
            gt::queueAnswer(gui::IDOK);
            fs::failCalls(error, n);
            const bool done = KXSTOREEDITIONCURRENCY(project.string());
            const long injected = fs::faultsInjected();
            // Must come before the second try below, which works on the same table and is expected
            // to succeed.
            fs::clearFault();
            if (injected == 0) {
                EXPECT_TRUE(done);
                EXPECT_EQ(stored("CURBASE"), "USD");
                break;
            }
            // Unlike the conversion, no failed call may be passed over here: each one ends in
            // false and exactly one box, which gives the table's full path.
            ASSERT_FALSE(done);
            ASSERT_EQ(gt::shownBoxes().size(), 1u);
            EXPECT_NE(gt::shownBoxes()[0].text.find(table()), std::string::npos) << gt::shownBoxes()[0].text;
            // What stands in the table still opens; a later try stores the currency.
            ASSERT_TRUE(KXSTOREEDITIONCURRENCY(project.string()));
            EXPECT_EQ(stored("CURBASE"), "USD");
            // Keeps the loop from running without end should every run keep meeting a fault.
            ASSERT_LT(n, 50);
        }
    }
    setup->_XLUS = setup->_XLUK = false;
}
