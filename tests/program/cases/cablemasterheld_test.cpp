// The cable master data saved from the CAD side's settings (511) while
// another workstation (this test's process) has the catalogue open: the
// declined retry ends in a box naming the table and why, the settings stay
// open on the cable page and the catalogue as it was; once the other lets go
// the same change is saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/dbf/dbf.h"
#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

std::string cableCatalogueOf(const std::string& data) {
    for (const auto& e : stdfs::recursive_directory_iterator(data))
        if (e.path().filename() == "CABLE.DBF") return e.path().string();
    return {};
}

class ProgramCableMasterHeld : public ::testing::TestWithParam<const char*> {};

TEST_P(ProgramCableMasterHeld, ASaveWhileAnotherWorkstationHoldsTheCatalogueSaysWhy) {
    Program p(std::string("cablemasterheld-") + GetParam(), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string table = cableCatalogueOf(p.layout().data());
    ASSERT_FALSE(table.empty());
    p.setScript(std::string(kChooseDemo) + "dialog OXSLPICKLAYERDIALOG\n  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    std::string type, dim;
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(table, dbf::Share::Shared, std::nullopt, true));
        ASSERT_TRUE(t.goTop());
        type = t.getString("KABEL_ART", true);
        dim = t.getString("KABEL_DIM", true);
    }
    // The first dimension's diameter changed, then OK.
    const std::string edit = "box 7 " + scriptWord(p.uiText("Kann Datenbank")) + "\nbox 1 " +
                             scriptWord(p.uiText("Fehler")) +
                             "\ndialog OXKABELDIMPROPDIALOG\n  set SLEMM 42.5\n  press PBOK\n"
                             "dialog KMSETTINGSDIALOG\n  set TABSETTINGS TABKABEL\n  set LVKABELART \"" +
                             type + "\"\n  set LVKABELDIM \"" + dim + "\"\n  press PBDIMEDIT\n  press PBOK\n";
    const std::string before = testsupport::readAll(table);
    {
        dbf::Table held;
        testsupport::HoldingChild holder([&] { return held.open(table, dbf::Share::Shared) ? 'o' : 'x'; });
        ASSERT_EQ(holder.answer(), 'o');
        // The settings stay open after the failed save: they are left by Escape.
        p.setScript(edit + "  escape\n");
        p.shownFromHere();
        ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}));
        ASSERT_TRUE(p.service(511)) << dump(p);
        EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    }
    std::string failure;
    for (const auto& b : p.shown("box"))
        if (b.size() > 2 && unescape(b[2]).find(table) != std::string::npos &&
            unescape(b[2]).find(p.uiText("Die Kabel-Stammdaten konnten nicht gespeichert werden.")) == 0)
            failure = unescape(b[2]);
    EXPECT_EQ(failure, p.uiText("Die Kabel-Stammdaten konnten nicht gespeichert werden.") + "\r\n" + table + "\r\n" +
                           p.uiText("Die Tabelle ist an einem anderen Arbeitsplatz geöffnet."))
        << dump(p);
    EXPECT_EQ(testsupport::readAll(table), before);

    // Let go, the same change is saved.
    p.setScript(edit);
    p.shownFromHere();
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(511)) << dump(p);
    EXPECT_TRUE(p.shown("box").empty()) << dump(p);
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(table, dbf::Share::Shared, std::nullopt, true));
        bool found = false;
        for (t.goTop(); !t.eof(); t.skip())
            if (t.getString("KABEL_ART", true) == type && t.getString("KABEL_DIM", true) == dim) {
                found = true;
                EXPECT_NEAR(t.getNumber("MM"), 42.5, 1e-9) << dump(p);
            }
        EXPECT_TRUE(found);
    }
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

INSTANTIATE_TEST_SUITE_P(Editions, ProgramCableMasterHeld, ::testing::Values("DE", "US", "UK"));

}  // namespace
}  // namespace tamo::harness
