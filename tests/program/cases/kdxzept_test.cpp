// The KDX import and the ZEPT export in the running program: on the demo's
// base revision the import command's filter 100 replaces titles and
// positions from a KDX file with all four options, and the export command's
// filter 12 writes those positions as a ZEPT offer file from the templates
// of the profile folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/strings.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "tests/program/cases/customermenus.h"
#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

// "field|field|..." of every live record of a table.
std::vector<std::string> kdxProgramRecords(const std::string& table, const std::vector<std::string>& fields) {
    std::vector<std::string> out;
    dbf::Table t;
    if (!t.open(table, dbf::Share::Shared)) return {"<cannot open " + table + ">"};
    for (std::uint32_t r = 1; r <= t.lastRec(); ++r) {
        if (!t.goTo(r) || t.deleted()) continue;
        std::string line;
        for (const auto& f : fields) {
            if (!line.empty()) line += "|";
            line += t.field(t.fieldPos(f)).type == 'M' ? t.getMemo(f) : common::trimSpaces(t.getString(f, true));
        }
        out.push_back(line);
    }
    return out;
}

std::string zeptFixture(const std::string& name) {
    return (stdfs::path(TAMO_SOURCE_DIR) / "tender/tests/fixtures/zept" / name).string();
}

TEST(ProgramKdxZept, KdxImportIntoTheBaseRevisionThenTheZeptOffer) {
    Program p("kdxzept-demo", "VELSK-ST");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.allowWrittenBeforeStart("projects/Demo/ANGEBOT.KDX", "an exchange file the user received");
    const std::string demoDir = p.layout().projects() + "/Demo";
    const std::string in = demoDir + "/ANGEBOT.KDX", out = demoDir + "/ANGEBOT.ANG";
    stdfs::copy_file(zeptFixture("demo.kdx"), in);
    p.setScript(std::string(kChooseDemo) +
                "dialog KXFILTERDIALOG\n"
                "  set LBFILTERS \"KDX-Austauschdatei einlesen\"\n"
                "  set SLEFILE " +
                scriptWord(in) +
                "\n"
                "  check CBMASSEN 1\n"
                "  press PBOK\n"
                "dialog KDXOPTIONSDIALOG\n"
                "  check CBPOS 1\n"
                "  check CBPREISE 1\n"
                "  check CBKOSTEN 1\n"
                "  check CBZEITEN 1\n"
                "  press PBOK\n"
                "box 6 Fortfahren\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(menuCommand(p, "LVIMPORTEVENT")) << dump(p);
    p.setScript(
        "dialog KXFILTERDIALOG\n"
        "  set LBFILTERS \"ZEPT-Angebotsdatei ausgeben\"\n"
        "  set SLEFILE " +
        scriptWord(out) +
        "\n"
        "  press PBOK\n");
    ASSERT_TRUE(menuCommand(p, "LVEXPORTEVENT")) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);

    EXPECT_EQ(kdxProgramRecords(demoDir + "/1__KXLVTITEL.DBF", {"OZ", "TITELZ1"}),
              (std::vector<std::string>{"01|Elektroinstallation", "0101|Leitungen"}))
        << dump(p);
    EXPECT_EQ(kdxProgramRecords(demoDir + "/1__KXLVPOS.DBF", {"OZ", "UPOS", "MENGE", "EINHEIT", "EP1", "EP2", "EP",
                                                              "KOSTEN", "MONTAGEH", "MONTAGEM"}),
              (std::vector<std::string>{"01010010|000|120.000|m|1.20|0.80|2.00|1.25|0|15.00",
                                        "01010010|001|120.000|m|1.00|0.00|1.00|1.00|0|6.00",
                                        "01010010|002|120.000|m|0.00|0.50|0.50|0.25|0|9.00",
                                        "01010020|000|8.000|St|12.50|7.50|20.00|14.00|0|30.00"}))
        << dump(p);
    EXPECT_EQ(kdxProgramRecords(demoDir + "/1__KXMA.DBF", {"OZ", "UPOS", "MENGE"}),
              (std::vector<std::string>{"01010010|000|120.000", "01010020|000|8.000"}))
        << dump(p);

    // The offer file against the golden file; the head's two date lines
    // carry today's date.
    auto offer = fs::readFile(out);
    const auto golden = fs::readFile(zeptFixture("demo_offer.ang"));
    ASSERT_TRUE(offer && golden) << dump(p);
    std::vector<std::string> lines = common::MEMO2ARRAYCRLF(*offer);
    ASSERT_GT(lines.size(), 37u);
    EXPECT_EQ(lines[35], lines[36]);
    EXPECT_GE(lines[35].size(), 10u) << lines[35];
    std::string normalised;
    for (std::size_t i = 0; i < lines.size(); ++i)
        normalised += (i == 35 || i == 36 ? std::string("\"@DATUM@\"") : lines[i]) + "\r\n";
    EXPECT_EQ(normalised, *golden);
    if (normalised != *golden)
        (void)fs::writeFileAtomic(stdfs::path(TAMO_BINARY_DIR) / "zept_offer_got.ang", normalised);
}

}  // namespace
}  // namespace tamo::harness

namespace tamo::harness {
namespace {

// Filter 10 with a typed mask builds the demo's base revision from a ZEPT
// file; filter 11 then replaces the sub-positions from a priced file and
// names the position the bill does not hold in the list of ordinal numbers
// ("Ungültige Ordnungszahlen"), which the user closes with OK.
// The German user imports from the VELSK-ST edition's menu; no English
// edition's menu offers the import, so the UK run gives its command to keep
// the English import checked.
class ProgramZeptImportIn : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Editions, ProgramZeptImportIn, ::testing::Values("VELSK-ST", "UK"),
                         [](const auto& info) { return editionParamName(info.param); });

TEST_P(ProgramZeptImportIn, ZeptImportThenReimportOnTheBaseRevision) {
    Program p(GetParam() == "VELSK-ST" ? "zeptimport-demo" : editionRun("zeptimport-demo", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.allowWrittenBeforeStart("projects/Demo/IMPORT.ANG", "an exchange file the user received");
    p.allowWrittenBeforeStart("projects/Demo/REIMPORT.ANG", "an exchange file the user received");
    const std::string demoDir = p.layout().projects() + "/Demo";
    const std::string first = demoDir + "/IMPORT.ANG", second = demoDir + "/REIMPORT.ANG";
    stdfs::copy_file(zeptFixture("demo_import.ang"), first);
    stdfs::copy_file(zeptFixture("demo_reimport.ang"), second);
    p.setScript("box 6 " + scriptWord(p.uiText("Vorhandene LV-Datenbank wird überschrieben.")) + "\n" + kChooseDemo +
                "dialog KXFILTERDIALOG\n"
                "  set LBFILTERS " +
                scriptWord(p.dataText("ZEPT-Angebotsdatei einlesen")) +
                "\n"
                "  set SLEFILE " +
                scriptWord(first) +
                "\n"
                "  press PBOK\n"
                "dialog ZEPTIMPORTDIALOG\n"
                "  check RBOZMASKE 1\n"
                "  set SLEOZMASKE 1122PPPPI\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(menuCommand(p, "LVIMPORTEVENT")) << dump(p);
    EXPECT_EQ(kdxProgramRecords(demoDir + "/1__KXLVPOS.DBF", {"OZ", "UPOS", "MENGE", "EP", "KOSTEN"}),
              (std::vector<std::string>{"01010010|000|25.000|7.75|12.50", "01010010|001|25.000|0.00|0.00",
                                        "01010020|000|4.000|0.00|0.00"}))
        << dump(p);
    p.setScript(
        "dialog KXFILTERDIALOG\n"
        "  set LBFILTERS " +
        scriptWord(p.dataText("ZEPT-Angebotsdatei erneut einlesen")) +
        "\n"
        "  set SLEFILE " +
        scriptWord(second) +
        "\n"
        "  press PBOK\n"
        "dialog GAEB84INNOGOODDIALOG\n"
        "  show LBNOGOOD\n"
        "  press PUSHBUTTON1\n");
    ASSERT_TRUE(menuCommand(p, "LVIMPORTEVENT")) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    for (const auto& b : p.shown("box"))
        EXPECT_EQ(b.at(2).find(p.uiText("Dieser Arbeitsschritt ist noch nicht freigeschaltet.")), std::string::npos)
            << dump(p);
    bool listed = false;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c[1] == "GAEB84INNOGOODDIALOG" && c[2] == "LBNOGOOD") {
            EXPECT_EQ(c[3], " 1. 1.  90") << dump(p);
            listed = true;
        }
    EXPECT_TRUE(listed) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    EXPECT_EQ(kdxProgramRecords(demoDir + "/1__KXLVPOS.DBF", {"OZ", "UPOS", "MENGE"}),
              (std::vector<std::string>{"01010010|000|25.000", "01010020|000|4.000", "01010010|001|10.000",
                                        "01010010|002|15.000"}))
        << dump(p);
    EXPECT_EQ(kdxProgramRecords(demoDir + "/1__KXLVTITEL.DBF", {"OZ", "TITELZ1"}),
              (std::vector<std::string>{"01|", "0101|Installation"}))
        << dump(p);
}

}  // namespace
}  // namespace tamo::harness

#include <sys/resource.h>

namespace tamo::harness {
namespace {

// The program under a file-size limit (as prlimit --fsize sets one on a
// running process): the ZEPT import cannot write its tables, says so, and
// the revision stays wholly as it was; the program goes on and ends
// normally instead of being ended by SIGXFSZ.
TEST(ProgramKdxZept, AnImportPastAFileSizeLimitFailsWithAMessage) {
    Program p("zeptimport-fsize", "VELSK-ST");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.allowWrittenBeforeStart("projects/Demo/IMPORT.ANG", "an exchange file the user received");
    const std::string demoDir = p.layout().projects() + "/Demo";
    const std::string first = demoDir + "/IMPORT.ANG";
    stdfs::copy_file(zeptFixture("demo_import.ang"), first);
    p.setScript(std::string(kChooseDemo));
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    std::vector<std::pair<std::string, std::string>> before;
    for (const auto& e : stdfs::directory_iterator(demoDir))
        if (e.path().filename().string().rfind("1__", 0) == 0)
            before.emplace_back(e.path().filename().string(), *fs::readFile(e.path()));
    ASSERT_FALSE(before.empty());
    const rlimit limit{1024, 1024};
    ASSERT_EQ(::prlimit(p.pid(), RLIMIT_FSIZE, &limit, nullptr), 0);
    p.setScript(
        "dialog KXFILTERDIALOG\n"
        "  set LBFILTERS \"ZEPT-Angebotsdatei einlesen\"\n"
        "  set SLEFILE " +
        scriptWord(first) +
        "\n"
        "  press PBOK\n"
        "dialog ZEPTIMPORTDIALOG\n"
        "  check RBOZMASKE 1\n"
        "  set SLEOZMASKE 1122PPPPI\n"
        "  press PBOK\n"
        "box 6 Fortfahren\n"
        "box 1 gespeichert\n");
    menuCommand(p, "LVIMPORTEVENT");
    EXPECT_TRUE(p.running()) << dump(p);
    // The write past the limit is told as a write that failed, with the file and why.
    bool told = false;
    for (const auto& b : p.shown("box"))
        told = told ||
               (b.size() > 2 && b[2].find("Die Datei überschreitet die zulässige Dateigröße.") != std::string::npos);
    EXPECT_TRUE(told) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    for (const auto& [name, bytes] : before) EXPECT_EQ(fs::readFile(demoDir + "/" + name), bytes) << name;
    const rlimit none{RLIM_INFINITY, RLIM_INFINITY};
    ::prlimit(p.pid(), RLIMIT_FSIZE, &none, nullptr);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness

namespace tamo::harness {
namespace {

// The same limit on a save: a discount on the whole bill entered in the bill
// editor cannot be stored. The user is told the data could not be saved, the
// program goes on, and the revision's tables are byte for byte as before
// (no record half appended, no record count raised).
TEST(ProgramKdxZept, ASavePastAFileSizeLimitFailsWithAMessage) {
    Program p("boqdiscount-fsize", "VELSK-ST");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demoDir = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo));
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    // The editor opened and closed once, without the limit, builds the
    // revision's indexes; the limit then holds the discount table at its size.
    p.setScript(std::string(kChooseDemo) + "dialog LVDIALOG\n  press PBEND\n");
    ASSERT_TRUE(menuCommand(p, "OXLVEVENT")) << dump(p);
    // Discounts of other bidders, which the editor does not list, make the
    // table larger than the run's own log files grow, so that the limit can
    // leave those be and still stop the table from growing.
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(demoDir + "/1__KXNACHL.DBF", dbf::Share::Exclusive));
        ASSERT_TRUE(t.openIndex(demoDir + "/1__KXNACHL.NTX"));
        for (int i = 1; i <= 60; ++i)
            ASSERT_TRUE(t.appendBlank() && t.putNumber("BIETER", 1 + i % 3) && t.putString("OZ", "0") &&
                        t.putLogical("INPROZENT", true) && t.putNumber("PROZENT", -i / 10.0) && t.commit());
    }
    std::vector<std::pair<std::string, std::string>> before;
    for (const auto& e : stdfs::directory_iterator(demoDir))
        if (e.path().filename().string().rfind("1__", 0) == 0)
            before.emplace_back(e.path().filename().string(), *fs::readFile(e.path()));
    ASSERT_FALSE(before.empty());
    const auto discounts = stdfs::file_size(demoDir + "/1__KXNACHL.DBF");
    const rlimit limit{discounts, discounts};
    ASSERT_EQ(::prlimit(p.pid(), RLIMIT_FSIZE, &limit, nullptr), 0);
    p.setScript(std::string(kChooseDemo) +
                "dialog LVDIALOG\n"
                "  set TABINPUT TABNACHL\n"
                "  press PBNEW\n"
                "  show LVNACHL\n"
                "  press PBEND\n"
                "dialog KXLVTABNACHLEDITDIALOG\n"
                "  check RBGESAMT 1\n"
                "  set SLEPROZENT 5\n"
                "  press PBOK\n"
                "box 1 gespeichert\n");
    menuCommand(p, "OXLVEVENT");
    EXPECT_TRUE(p.running()) << dump(p);
    bool told = false;
    for (const auto& b : p.shown("box"))
        told = told || (b.size() > 2 && b[2].find("Die Daten konnten nicht gespeichert werden") != std::string::npos);
    EXPECT_TRUE(told) << dump(p);
    // The page lists no discount that was not stored.
    bool listed = false;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c[1] == "LVDIALOG" && c[2] == "LVNACHL") {
            listed = true;
            EXPECT_EQ(c[3].find("-5.00"), std::string::npos) << c[3];
        }
    EXPECT_TRUE(listed) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    for (const auto& [name, bytes] : before) EXPECT_EQ(fs::readFile(demoDir + "/" + name), bytes) << name;
    const rlimit none{RLIM_INFINITY, RLIM_INFINITY};
    ::prlimit(p.pid(), RLIMIT_FSIZE, &none, nullptr);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

ino_t zeptProgramInode(const std::string& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

// The ZEPT offer on a disk that fills up under the project (the program's
// failure seam, TAMO_FAULT, while a trigger file lies there): the box names
// the offer file and says the disk is full, the offer of the run before
// stays as it was under its name, and the revision's tables are as before.
// With room again the same export writes the offer. The English run gives
// the commands no English menu offers.
class ProgramZeptOfferFullDisk : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Editions, ProgramZeptOfferFullDisk, ::testing::Values("VELSK-ST", "UK"),
                         [](const auto& info) { return editionParamName(info.param); });

TEST_P(ProgramZeptOfferFullDisk, TheOfferBeforeStaysAndTheBoxSaysWhy) {
    Program p(GetParam() == "VELSK-ST" ? "zeptexport-fulldisk" : editionRun("zeptexport-fulldisk", GetParam()),
              GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.allowWrittenBeforeStart("projects/Demo/ANGEBOT.KDX", "an exchange file the user received");
    const std::string demoDir = p.layout().projects() + "/Demo";
    const std::string in = demoDir + "/ANGEBOT.KDX", out = demoDir + "/ANGEBOT.ANG", full = demoDir + "/.disk-full";
    stdfs::copy_file(zeptFixture("demo.kdx"), in);
    p.setFault("ENOSPC:1+@" + full);
    p.setScript(std::string(kChooseDemo) +
                "dialog KXFILTERDIALOG\n"
                "  set LBFILTERS " +
                scriptWord(p.dataText("KDX-Austauschdatei einlesen")) +
                "\n"
                "  set SLEFILE " +
                scriptWord(in) +
                "\n"
                "  press PBOK\n"
                "dialog KDXOPTIONSDIALOG\n"
                "  check CBPOS 1\n"
                "  press PBOK\n"
                "box 6 " +
                scriptWord(p.uiText("Vorhandene LV-Datenbank wird überschrieben.")) + "\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(menuCommand(p, "LVIMPORTEVENT")) << dump(p);
    const std::string notCreated = p.uiText("Fehler beim Anlegen der Datei:");
    const std::string exportScript =
        "dialog KXFILTERDIALOG\n"
        "  set LBFILTERS " +
        scriptWord(p.dataText("ZEPT-Angebotsdatei ausgeben")) +
        "\n"
        "  set SLEFILE " +
        scriptWord(out) +
        "\n"
        "  press PBOK\n"
        "box 1 " +
        scriptWord(notCreated) + "\n";
    p.setScript(exportScript);
    ASSERT_TRUE(menuCommand(p, "LVEXPORTEVENT")) << dump(p);
    const auto offer = fs::readFile(out);
    ASSERT_TRUE(offer) << dump(p);
    const ino_t written = zeptProgramInode(out);
    std::vector<std::pair<std::string, std::string>> tables;
    for (const auto& e : stdfs::directory_iterator(demoDir))
        if (e.path().filename().string().rfind("1__", 0) == 0)
            tables.emplace_back(e.path().filename().string(), *fs::readFile(e.path()));
    ASSERT_FALSE(tables.empty());

    // The disk fills from the next request of the CAD side on.
    testsupport::writeAll(full, "");
    (void)p.service(5555);
    p.setScript(exportScript);
    menuCommand(p, "LVEXPORTEVENT");
    bool told = false;
    for (const auto& b : p.shown("box"))
        told = told || (b.size() > 2 && unescape(b[2]).find(notCreated + "\r\n" + out) != std::string::npos &&
                        unescape(b[2]).find(p.uiText("Der Datenträger ist voll.")) != std::string::npos);
    EXPECT_TRUE(told) << dump(p);
    EXPECT_EQ(fs::readFile(out), offer);
    EXPECT_EQ(zeptProgramInode(out), written) << "the offer before was replaced";
    for (const auto& [name, bytes] : tables) EXPECT_EQ(fs::readFile(demoDir + "/" + name), bytes) << name;
    for (const auto& e : stdfs::directory_iterator(demoDir))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();

    stdfs::remove(full);
    (void)p.service(5555);
    const std::size_t boxes = p.shown("box").size();
    p.setScript(exportScript);
    ASSERT_TRUE(menuCommand(p, "LVEXPORTEVENT")) << dump(p);
    EXPECT_EQ(p.shown("box").size(), boxes) << dump(p);
    EXPECT_NE(zeptProgramInode(out), written) << "with room the offer is written anew";
    EXPECT_EQ(fs::readFile(out), offer);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
