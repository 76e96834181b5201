// The Luxoma round trip in an installation: the converter program sits in the
// server binaries folder and runs from there.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "common/numtext.h"
#include "objects/oxi.h"
#include "objects/oxiobject.h"
#include "platform/codepage/codepage.h"
#include "platform/registry/registry.h"
#include "tests/program/cases/lightingcases.h"
#include "tests/program/demodrawing.h"
#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using tamo::harness::demoDrawingSettings;
using tamo::harness::dump;
using tamo::harness::kChooseDemo;
using tamo::harness::Program;
using tamo::harness::saveThroughCad;
using tamo::harness::unescape;

TEST(LuxomaRoundTrip, ConverterIsInstalledInTheServerBinaries) {
    Program p("luxomaconverter");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string converter = p.layout().program() + "/SERVERAPP/BIN/LuxomaVLT";
    ASSERT_TRUE(std::filesystem::is_regular_file(converter));

    // Without a request it answers with its box at the first check.
    const std::string log = p.layout().root + "/box.txt";
    EXPECT_EQ(tamo::harness::runTool({converter, "-x"}, {"LUXOMAVLT_BOX_LOG=" + log}).exitCode(), 1);
    EXPECT_EQ(tamo::testsupport::readAll(log),
              "Error -2147221404: VLT export file not found.\r\n\r\nmCommon.Main() Line 40\n");
}

namespace {

namespace lrfs = std::filesystem;

bool roundTripWaitFor(const std::string& path, int seconds) {
    for (int i = 0; i < seconds * 50 && !lrfs::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return lrfs::exists(path);
}

// "Büro 1" of the demo building gets an outline of 4 m x 3 m away from the
// origin, where the demo drawing's other symbols lie, as the CAD side stores
// a drawn outline: by the room's code, through service 729.
bool roundTripRoomOutline(Program& p, const cadsim::ProjectSync& drawing) {
    testsupport::writeAll(lrfs::path(p.layout().temp()) / "OXRP.RP",
                          "[OBJECT]\r\n010202\r\n\r\n\r\n[REGION]\r\n0.00\r\n10000,10000,0\r\n14000,10000,0\r\n"
                          "14000,13000,0\r\n10000,13000,0\r\n10000,10000,0\r\n[ENDREGION]\r\n[ENDOBJECT]\r\n");
    return p.cad().writeRequest("CALL_INITIAL", {}, drawing) && p.service(729);
}

// Luxoma installed in a folder of the run: the stand-in, ending after its
// answer to the import as a user closing Luxoma would, behind a starter
// that notes when it has gone. The starter's limit only ends a stand-in that
// hangs (killed when it does not end on the request); a timer that ended it
// a while after its start would, on a loaded machine, end it before the
// converter's import had reached it.
bool roundTripLuxoma(const demo::Layout& l) {
    const std::string fake = std::string(TAMO_BINARY_DIR) + "/tools/fakeluxoma/fakeluxoma";
    if (!lrfs::is_regular_file(fake)) {
        ADD_FAILURE() << "the stand-in for Luxoma is missing: " << fake << " (target fakeluxoma)";
        return false;
    }
    const std::string install = l.root + "/Luxoma";
    lrfs::create_directories(install + "/Program");
    const std::string starter = install + "/Program/LuxomaMain.exe";
    using testsupport::shellWord;
    std::ofstream(starter) << "#!/bin/sh\nFAKELUXOMA_LOG=" << shellWord(l.root + "/fake.log")
                           << " FAKELUXOMA_MODE=once timeout -k 2 120 " << shellWord(fake) << " \"$@\"\n: > "
                           << shellWord(l.root + "/fake.done") << "\n";
    lrfs::permissions(starter, lrfs::perms::owner_all);
    // The registry store the program and the converter read.
    const std::string store = l.home() + "/.config/tamocad/registry.txt";
    lrfs::create_directories(lrfs::path(store).parent_path());
    registry::setStorePath(store);
    const char* key = "Software\\Brightmoor\\Luxoma\\2.0";
    const bool ok = registry::createKey(registry::HKEY_LOCAL_MACHINE, key, "") == 0 &&
                    registry::setValue(registry::HKEY_LOCAL_MACHINE, key, "InstallPath", registry::REG_SZ,
                                       install + '\0') == 0;
    registry::setStorePath({});
    return ok;
}

// The files of the installation named "{GUID}.VSC" (registry form, upper case).
std::vector<std::string> roundTripGuidSchedules(const std::string& root) {
    static const std::regex guidName(R"(\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\}\.VSC)");
    std::vector<std::string> found;
    std::error_code ec;
    for (auto it = lrfs::recursive_directory_iterator(root, ec); it != lrfs::recursive_directory_iterator();
         it.increment(ec)) {
        if (ec) break;
        if (it->is_regular_file(ec) && std::regex_match(it->path().filename().string(), guidName))
            found.push_back(it->path().string());
    }
    return found;
}

// The running program has the library of that path mapped.
bool roundTripMapsLibrary(pid_t pid, const std::string& library) {
    const std::string maps = testsupport::readAll("/proc/" + std::to_string(pid) + "/maps");
    const std::string canonical = lrfs::weakly_canonical(library).string();
    EXPECT_NE(maps.find(canonical), std::string::npos) << "not mapped: " << canonical << "\n" << maps;
    return maps.find(canonical) != std::string::npos;
}

}  // namespace

TEST(LuxomaRoundTrip, MarkedRoomThroughTheConverterAndBack) {
    Program p("luxomaroundtrip");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    const std::string temp = p.layout().temp();
    ASSERT_TRUE(roundTripLuxoma(p.layout()));
    // A luminaire of the lighting group in the room, and one outside it.
    objects::OXIOBJECT inside, outside;
    for (auto* o : {&inside, &outside}) {
        o->SETUPOBJECT(objects::OXI::KOBJECTTYPESYM).SETUPPROPS();
        o->SETPROPVALUE(objects::OXI::KPROPSYMOZ, "00201010001");
        o->SETPROPVALUE(objects::OXI::KPROPTRANGLE, "0");
    }
    inside.SETPROPVALUE(objects::OXI::KPROPCADHANDLE, "1A0");
    inside.SETPROPVALUE(objects::OXI::KPROPCADCOORD3D, "11000,11000,2500");
    outside.SETPROPVALUE(objects::OXI::KPROPCADHANDLE, "1A1");
    outside.SETPROPVALUE(objects::OXI::KPROPCADCOORD3D, "19000,11000,2500");
    for (const char* f : {"CAD-EXPORT.LXI", "CAD-EXPORT.lvx", "CAD-IMPORT.LXI", "SCHEDULE.VSC", "FAKE1.IES",
                          "OXOBJECTSYNC.DAT", "OXRP.RP"})
        p.allowFile(f);

    // Mark the room, export, then show its outline: the CAD side gets the job
    // while the converter runs.
    p.setScript(std::string(kChooseDemo) +
                "dialog LUXOMADIALOG\n"
                "  set TVOBS \"Büro 1 | Büro\"\n"
                "  press PBOBMARK\n"
                "  check CBDELETEEXISTING 1\n"
                "  press PBEXPORT\n"
                "  show PBIMPORT\n"
                "  press PBVIS\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_EQ(
        saveThroughCad(p, {demoDrawingSettings({{objects::OXI::KPROPSETTINGS3DLEVELHEIGHT, "3000"}}), inside, outside}),
        "")
        << dump(p);
    const cadsim::ProjectSync drawing{demo, "in-0001", "IN"};
    ASSERT_TRUE(roundTripRoomOutline(p, drawing)) << dump(p);
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, drawing));
    ASSERT_TRUE(p.service(816)) << dump(p);
    auto answer = cad.readAnswer();
    EXPECT_EQ(answer.status, "JOB") << dump(p);
    EXPECT_EQ(answer.parameters,
              (std::vector<std::string>{"VISREGION", "0", "010202", "Büro 1", "0.00", "10000,10000,0", "14000,10000,0",
                                        "14000,13000,0", "10000,13000,0", "10000,10000,0"}))
        << dump(p);
    const std::string request = testsupport::readAll(temp + "/CAD-EXPORT.LXI");
    EXPECT_NE(request.find("Version=3.2"), std::string::npos) << request;
    // Settings files are written in the Windows code page.
    EXPECT_NE(request.find(cp::fromUtf8("Name=Büro 1", cp::CodePage::CP1252)), std::string::npos) << request;
    EXPECT_NE(request.find("POINT1=0,0,0"), std::string::npos) << request;  // shifted to the origin
    EXPECT_NE(request.find("Lums=1\r\nLum1ID=LUMTYPE_1\r\nLum1Coordinate=1000,1000,2500"), std::string::npos)
        << request;

    // The converter's answer, written after Luxoma's: that of this run's
    // Luxoma, which the converter started.
    ASSERT_TRUE(roundTripWaitFor(temp + "/CAD-IMPORT.LXI", 40))
        << testsupport::readAll(p.layout().root + "/fake.log") << dump(p);
    const std::string imported = "\n5|" + temp + "/CAD-EXPORT.lvx|2\n";
    EXPECT_NE(testsupport::readAll(p.layout().root + "/fake.log").find(imported), std::string::npos)
        << testsupport::readAll(p.layout().root + "/fake.log");
    p.setScript(std::string(kChooseDemo) +
                "dialog LUXOMADIALOG\n"
                "  press PBIMPORT\n" +
                tamo::harness::lightingcase::kMatchCeilingLight);
    auto back = cad.answerJob({});
    ASSERT_TRUE(back.wait(20000)) << dump(p);
    answer = cad.readAnswer();
    EXPECT_EQ(answer.status, "TERMINATE") << dump(p);
    const auto& r = answer.parameters;
    EXPECT_NE(std::find(r.begin(), r.end(), "00201010001"), r.end()) << dump(p);
    // Placed where it was, back in the drawing's coordinates.
    EXPECT_NE(std::find(r.begin(), r.end(), "11000,11000,2500"), r.end()) << dump(p);
    // Then rotation, load, 3D body, length and width: a type without
    // photometry is a cube of 1, divided by 2.54 outside the US edition.
    const auto at = std::find(r.begin(), r.end(), "11000,11000,2500");
    ASSERT_GT(std::distance(at, r.end()), 5) << dump(p);
    EXPECT_EQ(at[3].rfind("CU;0.394;0.394;0.394;", 0), 0u) << at[3];
    EXPECT_NEAR(num::val(at[4]), 1 / 2.54, 1e-9) << at[4];
    EXPECT_NEAR(num::val(at[5]), 1 / 2.54, 1e-9) << at[5];
    // The luminaire inside the room is to go; the one outside stays.
    const std::string erase = testsupport::readAll(temp + "/OXOBJECTSYNC.DAT");
    EXPECT_NE(erase.find("HowMany=1"), std::string::npos) << erase;
    EXPECT_NE(erase.find("Item1=1A0"), std::string::npos) << erase;
    std::vector<std::string> shown;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3) shown.push_back(c[1] + ":" + c[2] + "=" + unescape(c[3]));
    ASSERT_GE(shown.size(), 2u) << dump(p);
    EXPECT_EQ(shown[0], "LUXOMADIALOG:PBIMPORT=Luxoma -> MVLT") << dump(p);
    EXPECT_NE(shown[1].find("Fake Lighting"), std::string::npos) << dump(p);
    EXPECT_NE(shown[1].find("Nicht zugeordnet."), std::string::npos) << dump(p);
    p.keepPictures();

    // The luminaire schedule is kept under a new GUID from the translation
    // library, which the program loaded from beside itself.
    EXPECT_EQ(roundTripGuidSchedules(p.layout().root).size(), 1u) << dump(p);
    EXPECT_TRUE(roundTripMapsLibrary(p.pid(), p.layout().program() + "/liboxuc.so.4"));

    // Again, without deleting: the match dialog knows the luminaire type now.
    // The stand-in of the first run has gone; the export starts it anew.
    const std::string fakeDone = p.layout().root + "/fake.done";
    ASSERT_TRUE(roundTripWaitFor(fakeDone, 60)) << testsupport::readAll(p.layout().root + "/fake.log");
    lrfs::remove(fakeDone);
    p.setScript(std::string(kChooseDemo) +
                "dialog LUXOMADIALOG\n"
                "  set TVOBS \"Büro 1 | Büro\"\n"
                "  press PBOBMARK\n"
                "  check CBDELETEEXISTING 0\n"
                "  press PBEXPORT\n"
                "  press PBVIS\n");
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, drawing));
    ASSERT_TRUE(p.service(816)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "JOB") << dump(p);
    ASSERT_TRUE(roundTripWaitFor(temp + "/CAD-IMPORT.LXI", 40))
        << testsupport::readAll(p.layout().root + "/fake.log") << dump(p);
    p.setScript(std::string(kChooseDemo) +
                "dialog LUXOMADIALOG\n"
                "  press PBIMPORT\n"
                "dialog DIALUXMATCHSYMDIALOG\n"
                "  show LVDLX\n"
                "  press PBOK\n");
    back = cad.answerJob({});
    ASSERT_TRUE(back.wait(20000)) << dump(p);
    answer = cad.readAnswer();
    EXPECT_EQ(answer.status, "TERMINATE") << dump(p);
    EXPECT_NE(std::find(answer.parameters.begin(), answer.parameters.end(), "00201010001"), answer.parameters.end())
        << dump(p);
    EXPECT_NE(testsupport::readAll(temp + "/OXOBJECTSYNC.DAT").find("HowMany=0"), std::string::npos);
    shown.clear();
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c[2] == "LVDLX") shown.push_back(unescape(c[3]));
    ASSERT_EQ(shown.size(), 2u) << dump(p);
    EXPECT_EQ(shown[1].find("Nicht zugeordnet."), std::string::npos) << shown[1];

    // The stand-in is gone before the program is asked to end; the second
    // import went to the one started anew.
    EXPECT_TRUE(roundTripWaitFor(fakeDone, 60));
    const std::string fakeLog = testsupport::readAll(p.layout().root + "/fake.log");
    EXPECT_EQ(fakeLog, "args|/t" + imported + "args|/t" + imported) << fakeLog;
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// Service 816 opens the dialog in every edition; Escape answers "CANCEL".
class LuxomaRoundTripEditions : public ::testing::TestWithParam<const char*> {};

TEST_P(LuxomaRoundTripEditions, ServiceOpensTheDialog) {
    Program p(std::string("luxomaedition-") + GetParam(), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo) +
                "dialog LUXOMADIALOG\n"
                "  show PBEXPORT\n"
                "  escape\n");
    ASSERT_TRUE(p.start()) << p.problem();
    EXPECT_TRUE(roundTripMapsLibrary(p.pid(), p.layout().program() + "/liboxuc.so.4"));
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(816)) << dump(p);
    const auto answer = cad.readAnswer();
    EXPECT_EQ(answer.status, "CANCEL") << dump(p);
    const auto dialogs = tamo::harness::classes(p);
    EXPECT_NE(std::find(dialogs.begin(), dialogs.end(), "LUXOMADIALOG"), dialogs.end()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

INSTANTIATE_TEST_SUITE_P(Editions, LuxomaRoundTripEditions, ::testing::Values("DE", "US", "UK"));
