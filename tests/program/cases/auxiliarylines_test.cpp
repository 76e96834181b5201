// Auxiliary lines (service 709) in the running program of the US edition on
// the demo drawing: the grid spacing starts from the edition's default, the
// picture shows the construction slide from the installation's server
// resources, and OK hands the six values over in decimal feet. The ceiling
// grid and the height editing open from their services.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "tests/program/demodrawing.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

using List = std::vector<std::string>;

List auxShownTexts(const Program& p, const std::string& control) {
    List out;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c[2] == control) out.push_back(c[3]);
    return out;
}

// Black slide vectors inside the picture's frame of the dialog's picture.
int slidePixels(const std::string& png) {
    const QImage img(QString::fromStdString(png));
    int dark = 0;
    for (int y = img.height() * 6 / 100; y < img.height() * 45 / 100; ++y)
        for (int x = img.width() * 40 / 100; x < img.width() * 95 / 100; ++x)
            if (qGray(img.pixel(x, y)) < 60) ++dark;
    return dark;
}

TEST(AuxiliaryLines, FreeLinesHandedOverInDecimalFeet) {
    Program p("auxiliarylines", "US");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string res = p.layout().program() + "/SERVERAPP/RES/";
    for (const char* slide : {"CONLINES3.SLD", "CONLINES51.SLD", "CONLINES57.SLD", "CONLINES6.SLD"})
        EXPECT_TRUE(std::filesystem::exists(res + slide)) << slide;
    p.setScript(std::string(kChooseDemo) +
                "dialog OXHLDIALOG\n"
                "  show SLERASTER\n"
                "  show SLEDIST\n"
                "  show SLEHEIGHT\n"
                "  press PBOK\n"
                "dialog OXDRDIALOG\n"
                "  show SLELENGTH\n"
                "  press PBCANCEL\n"
                "dialog OXEDITHEIGHTDIALOG\n"
                "  show SLEABS\n"
                "  escape\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    const cadsim::ProjectSync sync{p.layout().projects() + "/Demo", "in-0001", "IN"};
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, sync));
    ASSERT_TRUE(p.service(709)) << dump(p);
    auto a = p.cad().readAnswer();
    EXPECT_EQ(a.status, "TERMINATE") << dump(p);
    EXPECT_EQ(a.parameters, (List{"4", "5", "0.000000", "1", "1.000000", "0.000000"})) << dump(p);

    for (int service : {706, 758}) {
        ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {"1.5"}, sync));
        ASSERT_TRUE(p.service(service)) << service << dump(p);
        a = p.cad().readAnswer();
        EXPECT_EQ(a.status, "CANCEL") << service << dump(p);
    }
    EXPECT_EQ(classes(p), (List{"OXHLDIALOG", "OXDRDIALOG", "OXEDITHEIGHTDIALOG"})) << dump(p);
    EXPECT_EQ(auxShownTexts(p, "SLERASTER"), (List{"1:0"})) << dump(p);
    EXPECT_EQ(auxShownTexts(p, "SLEDIST"), (List{"0"})) << dump(p);
    EXPECT_EQ(auxShownTexts(p, "SLELENGTH"), (List{"1:0"})) << dump(p);
    EXPECT_EQ(auxShownTexts(p, "SLEABS"), (List{"1:6"})) << dump(p);

    const auto pictures = p.keepPictures();
    std::string lines;
    for (const auto& pic : pictures)
        if (pic.find("OXHLDIALOG") != std::string::npos) lines = pic;
    ASSERT_FALSE(lines.empty()) << dump(p);
    EXPECT_GT(slidePixels(lines), 100) << lines;
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
