// A CAD request whose drawing name leads out of the project folder ("..", a
// path of its own, a link in the project that points elsewhere): the program
// refuses it with a box naming the drawing, answers CANCEL, and neither
// creates nor changes a file outside the project; the program goes on
// serving the project's own drawings. On the folder the harness picks (a
// memory file system where there is one) and on the disk.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

// Every file below a folder with its bytes.
std::map<std::string, std::string> contents(const stdfs::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : stdfs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) out[e.path().string()] = readBytes(e.path().string());
    return out;
}

const std::vector<cadsim::ObjectProperties> kLights = {
    {{1, "oxISym"}, {2, "1A0"}, {3, "00201010001"}, {4, "001001"}},
};

class OutsideRequest : public ::testing::TestWithParam<bool> {};

TEST_P(OutsideRequest, ADrawingNameLeadingOutOfTheProjectIsRefusedAndNothingOutsideIsWritten) {
    const bool onDisk = GetParam();
    const stdfs::path disk = diskFolder("outsiderequest");
    auto p = programOn(onDisk, "outsiderequest", disk.string());
    ASSERT_TRUE(p->laidOut()) << p->problem();
    p->allowWrittenBeforeStart("projects/outside/in-0009.*", "another project's drawing, as the CAD side left it");
    const std::string demo = p->layout().projects() + "/Demo";
    if (onDisk) ASSERT_FALSE(onMemoryFileSystem(demo)) << "the disk case runs on tmpfs";
    // Another project's drawing beside the demo: the tables a request must not reach.
    const stdfs::path outside = stdfs::path(p->layout().projects()) / "outside";
    stdfs::create_directories(outside);
    for (const char* ext : {".TDB", ".DBT", ".EX1"})
        stdfs::copy_file(demo + "/in-0002" + ext, outside / (std::string("in-0009") + ext));
    p->allowFile("OXIDB.IPC");
    p->allowFile("OXICAD.IPC");
    std::string script = kChooseDemo;
    for (int i = 0; i < 18; ++i) script += "box 1 Projektordner\n";
    script +=
        "dialog OXPROPDIALOG\n"
        "  set SLETEXT Flur\n"
        "  press PBOK\n";
    p->setScript(script);
    ASSERT_TRUE(p->start()) << p->problem();
    auto& cad = p->cad();
    ASSERT_TRUE(p->chooseProject()) << dump(*p);
    // A link in the project that leads out, as another program may leave one.
    stdfs::create_directory_symlink(outside, demo + "/elsewhere");
    const auto before = contents(outside);

    const std::string names[] = {"../outside/in-0009", "../outside/fresh", (outside / "in-0009").string(),
                                 "elsewhere/in-0009",  "elsewhere/fresh",  "..\\outside\\in-0009"};
    const struct {
        int service;
        std::vector<std::string> parameters;
    } services[] = {{708, {"027"}}, {995, {"SAVEOBJECTS"}}, {702, {}}};
    for (const auto& name : names) {
        for (const auto& s : services) {
            SCOPED_TRACE(name + ", service " + std::to_string(s.service));
            const std::size_t boxes = p->shown("box").size();
            ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", s.parameters, cadsim::ProjectSync{demo, name, "IN"}) &&
                        cadsim::CadSim::writeObjects("OXIDB.IPC", kLights) && p->service(s.service))
                << dump(*p);
            EXPECT_EQ(cad.readAnswer().status, "CANCEL") << dump(*p);
            const auto shown = p->shown("box");
            ASSERT_EQ(shown.size(), boxes + 1) << dump(*p);
            EXPECT_NE(shown.back().at(2).find("nicht im Projektordner"), std::string::npos) << dump(*p);
            std::string named = name;
            std::replace(named.begin(), named.end(), '\\', '/');
            EXPECT_NE(shown.back().at(2).find(named), std::string::npos) << dump(*p);
            EXPECT_EQ(contents(outside), before) << "a file outside the project was created or changed";
        }
    }
    // The project's own drawing is served as before.
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {"027"}, cadsim::ProjectSync{demo, "in-0001", "IN"}) &&
                cadsim::CadSim::writeObjects("OXIDB.IPC", kLights) && p->service(708))
        << dump(*p);
    EXPECT_EQ(cad.readAnswer().status, "JOB") << dump(*p);
    EXPECT_EQ(contents(outside), before);
    EXPECT_TRUE(p->end()) << p->problem() << dump(*p);
    if (onDisk) stdfs::remove_all(disk);
}

// A drawing name that cannot be a file name (none at all for an installation
// drawing, a control character, longer than a file name may be): refused with
// its own reason, CANCEL, and no file made in the project.
TEST(OutsideRequestNames, ANameThatCannotBeAFileNameIsRefusedWithItsReasonAndNothingIsMade) {
    Program p("drawingnames");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.allowFile("OXIDB.IPC");
    std::string script = kChooseDemo;
    for (int i = 0; i < 6; ++i) script += "box 1 Zeichnung\n";
    p.setScript(script);
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    const std::string demo = p.layout().projects() + "/Demo";
    const auto before = contents(demo);
    const struct {
        std::string name, reason;
    } names[] = {
        {"", "hat keinen Namen"},
        {std::string("ctl\x01x"), "enthält ein Steuerzeichen"},
        {std::string(300, 'n'), "für einen Dateinamen zu lang"},
    };
    for (const auto& n : names) {
        for (const int service : {708, 995}) {
            SCOPED_TRACE(n.name.substr(0, 10) + ", service " + std::to_string(service));
            const std::size_t boxes = p.shown("box").size();
            const std::vector<std::string> parameters = service == 708 ? std::vector<std::string>{"027"}
                                                                       : std::vector<std::string>{"SAVEOBJECTS"};
            ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", parameters, cadsim::ProjectSync{demo, n.name, "IN"}) &&
                        cadsim::CadSim::writeObjects("OXIDB.IPC", kLights) && p.service(service))
                << dump(p);
            EXPECT_EQ(cad.readAnswer().status, "CANCEL") << dump(p);
            const auto shown = p.shown("box");
            ASSERT_EQ(shown.size(), boxes + 1) << dump(p);
            EXPECT_NE(shown.back().at(2).find(n.reason), std::string::npos) << dump(p);
            EXPECT_EQ(contents(demo), before) << "a file was made or changed in the project";
        }
    }
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

INSTANTIATE_TEST_SUITE_P(Folders, OutsideRequest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("Disk") : std::string("Harness"); });

}  // namespace
}  // namespace tamo::harness
