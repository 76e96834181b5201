// The connection to the lighting program: the command block, the registry
// lookup and the command exchange, against the stand-in program fakeluxoma.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "converter/core/luxomaconnection.h"
#include "converter/core/scfilemapping.h"
#include "converter/core/scregistry.h"
#include "platform/registry/registry.h"
#include "platform/shm/shm.h"
#include "testsupport/testsupport.h"

using namespace vlt;
namespace stdfs = std::filesystem;
namespace reg = tamo::registry;

namespace {

// Each test gets blocks of its own: a stand-in still ending from the test
// before cannot answer this one.
int runNumber_ = 0;

const char* kKey = "Software\\Brightmoor\\Luxoma\\2.0";

std::string mappingError(const std::function<void()>& f) {
    try {
        f();
    } catch (const VLTError& e) {
        return std::to_string(e.number) + " " + e.source + " " + e.description;
    }
    return "no error";
}

// A private registry store and a Luxoma installation made of the stand-in.
struct Installation : ::testing::Test {
    tamo::testsupport::TempFolder folder{"luxoma"};
    const stdfs::path dir = folder.path();
    int waited = 0;  // milliseconds the connection asked to wait
    // Real time stands in for the asked time at a tenth for the connection's
    // tries (the stand-in needs time to start on a busy machine) and at a few
    // milliseconds for the status polls.
    cMain::Wait wait = [this](int ms) {
        waited += ms;
        std::this_thread::sleep_for(std::chrono::milliseconds(ms >= 3000 ? 300 : 15));
    };

    void SetUp() override {
        reg::setStorePath(dir / "registry.txt");
        stdfs::create_directories(dir / "Program");
        stdfs::copy_file(FAKELUXOMA_EXE, dir / "Program" / "LuxomaMain.exe");
        setInstallPath(dir.string());
        ::setenv("FAKELUXOMA_LOG", (dir / "log.txt").c_str(), 1);
        ::setenv("TEMP", dir.c_str(), 1);
        // Blocks of this run only (the stand-in inherits the environment).
        ::setenv("TAMO_SHM_NAMESPACE",
                 ("conn" + std::to_string(::getpid()) + "n" + std::to_string(++runNumber_)).c_str(), 1);
        ::unsetenv("FAKELUXOMA_MODE");
        ::unsetenv("FAKELUXOMA_RESULT");
    }
    void TearDown() override {
        // A stand-in still holding its block is told to close.
        scFileMapping block;
        if (block.OpenFileMapping(cMain::kBlockName, false) && block.CreatorAlive()) {
            block.CloseFileMapping();
            cMain([](int) { std::this_thread::sleep_for(std::chrono::milliseconds(10)); }).CloseLuxoma();
        }
        reg::setStorePath({});
        ::unsetenv("FAKELUXOMA_LOG");
        ::unsetenv("FAKELUXOMA_MODE");
        ::unsetenv("TEMP");
        ::unsetenv("TAMO_SHM_NAMESPACE");
    }
    void setInstallPath(const std::string& path) {
        reg::createKey(reg::HKEY_LOCAL_MACHINE, kKey, "");
        reg::setValue(reg::HKEY_LOCAL_MACHINE, kKey, "InstallPath", reg::REG_SZ, path + '\0');
    }
    std::vector<std::string> log() const {
        std::ifstream in(dir / "log.txt");
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    std::string exportXml() const {
        std::string path = (dir / "request.lvx").string();
        std::ofstream(path)
            << "<VLTLighting><General><Version>2.0</Version></General><Room><ID>R</ID>"
               "<LuminaireType><ID>DL</ID><Luminaire><Insertion X=\"1\" Y=\"2\" Z=\"2.8\"/>"
               "<LCS><i X=\"1\" Y=\"0\" Z=\"0\"/><j X=\"0\" Y=\"1\" Z=\"0\"/><k X=\"0\" Y=\"0\" Z=\"1\"/>"
               "</LCS></Luminaire></LuminaireType></Room></VLTLighting>";
        return path;
    }
};

}  // namespace

// ------------------------------------------------------------ command block

TEST(CommandBlock, OpenCreateAndTheirErrors) {
    const std::string name = "vltBlockTest" + std::to_string(::getpid());
    scFileMapping none;
    EXPECT_FALSE(none.OpenFileMapping(name, false));
    EXPECT_FALSE(none.IsOpen());
    EXPECT_EQ(mappingError([&] { none.OpenFileMapping(name, true); }).rfind("-2147192502 LuxomaVLT Error 2: ", 0), 0u);

    scFileMapping owner, joiner;
    ASSERT_TRUE(owner.CreateFileMapping(name, 64, true));
    EXPECT_EQ(mappingError([&] { joiner.CreateFileMapping(name, 64, true); }),
              "-2147192321 LuxomaVLT Error 183: Cannot create a file when that file already exists.");
    EXPECT_FALSE(joiner.IsOpen());
    ASSERT_TRUE(joiner.CreateFileMapping(name, 64, false));  // joins

    owner.WriteString("abc", 8);
    EXPECT_EQ(joiner.ReadString(8), "abc");
    owner.WriteString("", 8);
    EXPECT_EQ(joiner.ReadLong(8), 0);
    owner.WriteLong(0, 20);
    owner.WriteLong(-5, 24);
    EXPECT_EQ(joiner.ReadString(20), "");
    EXPECT_EQ(joiner.ReadString(24), "");
    owner.WriteString("Grüße", 30);  // cp1252 in the block: one byte per character
    EXPECT_EQ(joiner.ReadLong(30), 5);
    EXPECT_EQ(joiner.ReadString(30), "Grüße");

    // A length word past the block's end reads nothing and closes.
    owner.WriteLong(1000, 40);
    EXPECT_EQ(mappingError([&] { joiner.ReadString(40); }), "-2147192491 LuxomaVLT Error 13: The data is invalid.");
    EXPECT_FALSE(joiner.IsOpen());
    EXPECT_EQ(mappingError([&] { owner.WriteString(std::string(80, 'x'), 8); }),
              "-2147192491 LuxomaVLT Error 13: The data is invalid.");
    EXPECT_EQ(mappingError([&] { owner.ReadLong(0); }), "-2147192491 LuxomaVLT Error 13: The data is invalid.");
}

TEST(CommandBlock, TextToBytes) {
    EXPECT_EQ(cMain::TextToBytes("ab", 0), std::vector<std::uint8_t>{32});
    EXPECT_EQ(cMain::TextToBytes("ab", 4), (std::vector<std::uint8_t>{'a', 'b', 32, 32}));
    EXPECT_EQ(cMain::TextToBytes("abc", -1), (std::vector<std::uint8_t>{'a', 'b', 'c'}));
    EXPECT_EQ(cMain::TextToBytes("abc", 2), (std::vector<std::uint8_t>{'a', 'b'}));
}

// ----------------------------------------------------------------- registry

TEST_F(Installation, RegistrySettings) {
    sclass_Registry r;
    EXPECT_EQ(r.RegRoot, reg::HKEY_LOCAL_MACHINE);
    r.RegKeyPrefix = kKey;
    EXPECT_EQ(r.BuildKeyPath("", "", ""), kKey);
    EXPECT_EQ(r.BuildKeyPath("App", "1.0", "Sec"), std::string(kKey) + "\\App\\1.0\\Sec");
    EXPECT_EQ(r.BuildKeyPath("App\\", "", "Sec"), std::string(kKey) + "\\App\\Sec");

    EXPECT_EQ(std::get<std::string>(r.RegSettingGet("Missing", "", "", "X", std::string("def"))), "def");
    EXPECT_EQ(r.Error(), -2147220499);
    EXPECT_EQ(r.ErrorDescription(), "Key not found.");
    EXPECT_EQ(r.ErrorSource(), "sclass_Registry.KeyQueryValue");

    reg::setValue(reg::HKEY_LOCAL_MACHINE, kKey, "Expand", reg::REG_EXPAND_SZ, std::string("%TEMP%\0", 7));
    EXPECT_EQ(std::get<std::string>(r.RegSettingGet("", "", "", "Expand", std::string("def"))), "def");
    EXPECT_EQ(r.ErrorDescription(), "Unable to query value Expand. Unsupported Data Type");
    EXPECT_EQ(r.Error(), -2147220501);

    reg::setValue(reg::HKEY_LOCAL_MACHINE, kKey, "Empty", reg::REG_SZ, std::string("\0", 1));
    EXPECT_EQ(std::get<std::string>(r.RegSettingGet("", "", "", "Empty", std::string("def"))), "");
    EXPECT_EQ(r.Error(), 0);

    // Without clearing, the first error stays.
    r.KeyQueryValue("Software\\Nowhere", "X");
    r.KeyQueryValue(kKey, "Expand");
    EXPECT_EQ(r.ErrorDescription(), "Key not found.");

    struct Save {
        RegVariant value;
        std::uint32_t type;
        std::string data;
    };
    const Save saves[] = {{std::int16_t(7), reg::REG_DWORD, std::string("\7\0\0\0", 4)},
                          {std::int32_t(-1), reg::REG_DWORD, std::string("\xff\xff\xff\xff", 4)},
                          {std::uint8_t(3), reg::REG_DWORD, std::string("\3\0\0\0", 4)},
                          {std::vector<std::uint8_t>{1, 2}, reg::REG_BINARY, std::string("\1\2", 2)},
                          {std::string("Grün"), reg::REG_SZ, std::string("Gr\xfcn\0", 5)},
                          {2.5, reg::REG_SZ, std::string("2.5\0", 4)}};
    for (const Save& s : saves) {
        r.RegSettingSave("App", "", "", "V", s.value);
        EXPECT_EQ(r.Error(), 0) << r.ErrorDescription();
        reg::RegValue v;
        ASSERT_EQ(reg::queryValue(reg::HKEY_LOCAL_MACHINE, std::string(kKey) + "\\App", "V", v), 0);
        EXPECT_EQ(v.type, s.type);
        EXPECT_EQ(v.data, s.data);
    }
    EXPECT_EQ(std::get<std::string>(r.RegSettingGet("App", "", "", "V", RegVariant{})), "2.5");
    // A number word asked for with no number in hand stores 0.
    for (const RegVariant& none : {RegVariant{}, RegVariant{std::string("7")}}) {
        r.KeySetValue(std::string(kKey) + "\\App", "D", none, reg::REG_DWORD);
        EXPECT_EQ(r.Error(), 0) << r.ErrorDescription();
        reg::RegValue v;
        ASSERT_EQ(reg::queryValue(reg::HKEY_LOCAL_MACHINE, std::string(kKey) + "\\App", "D", v), 0);
        EXPECT_EQ(v.type, reg::REG_DWORD);
        EXPECT_EQ(v.data, std::string("\0\0\0\0", 4));
    }

    r.RegSettingDelete("", "", "", "");  // nothing at all
    EXPECT_EQ(r.Error(), 0);
    EXPECT_EQ(reg::openKey(reg::HKEY_LOCAL_MACHINE, kKey), 0);
    r.RegSettingDelete("App", "", "", "V");
    EXPECT_EQ(r.Error(), 0);
    r.RegSettingDelete("App", "", "", "");
    EXPECT_EQ(reg::openKey(reg::HKEY_LOCAL_MACHINE, std::string(kKey) + "\\App"), reg::ERROR_FILE_NOT_FOUND);
    r.RegSettingDelete("Gone", "", "", "");
    EXPECT_EQ(r.Error(), -2147220500);
}

// A section's key goes; its version key and the sections beside it stay,
// and a key's subkeys are listed from the first on.
TEST_F(Installation, RegistrySectionDeletedAloneAndSubkeysListed) {
    sclass_Registry r;
    r.RegKeyPrefix = kKey;
    const std::string version = std::string(kKey) + "\\App\\1.0";
    for (const char* sub : {"\\Keep", "\\Drop"})
        ASSERT_EQ(reg::createKey(reg::HKEY_LOCAL_MACHINE, version + sub, ""), reg::ERROR_SUCCESS);
    auto subkeys = r.EnumSubKeys(version);
    std::sort(subkeys.begin(), subkeys.end());
    EXPECT_EQ(subkeys, (std::vector<std::string>{"Drop", "Keep"}));

    r.RegSettingDelete("App", "1.0", "Drop", "");
    EXPECT_EQ(r.Error(), 0) << r.ErrorDescription();
    EXPECT_EQ(reg::openKey(reg::HKEY_LOCAL_MACHINE, version + "\\Drop"), reg::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(reg::openKey(reg::HKEY_LOCAL_MACHINE, version + "\\Keep"), reg::ERROR_SUCCESS);
    EXPECT_EQ(r.EnumSubKeys(version), (std::vector<std::string>{"Keep"}));
}

// A key's values come back by name: text as text, a DWORD as its number,
// any other type without a value.
TEST_F(Installation, RegistryValuesAreEnumeratedWithTheirData) {
    const std::string key = std::string(kKey) + "\\Enum";
    ASSERT_EQ(reg::createKey(reg::HKEY_LOCAL_MACHINE, key, ""), reg::ERROR_SUCCESS);
    reg::setValue(reg::HKEY_LOCAL_MACHINE, key, "Name", reg::REG_SZ, std::string("Gr\xfcn\0", 5));
    reg::setValue(reg::HKEY_LOCAL_MACHINE, key, "Count", reg::REG_DWORD, std::string("\xf9\xff\xff\xff", 4));
    reg::setValue(reg::HKEY_LOCAL_MACHINE, key, "Raw", reg::REG_BINARY, std::string("\1\2", 2));
    sclass_Registry r;
    std::map<std::string, RegVariant> values;
    for (auto& [name, data] : r.EnumValues(key)) values[name] = data;
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values["Name"], RegVariant(std::string("Grün")));
    EXPECT_EQ(values["Count"], RegVariant(std::int32_t(-7)));
    EXPECT_EQ(values["Raw"], RegVariant{});
}

TEST_F(Installation, ExecutablePathFromTheRegistry) {
    cMain main(wait);
    EXPECT_EQ(main.GetLuxomaExePath(), dir.string() + "\\Program\\LuxomaMain.exe");
    // A folder with umlauts, a blank and a quote, its bytes written as the
    // missing-Luxoma text says: the path as it is, not taken as Windows text.
    setInstallPath("/opt/J\xC3\xBCrgen's \"M\xC3\xA4kinen\"");
    EXPECT_EQ(main.GetLuxomaExePath(), "/opt/J\xC3\xBCrgen's \"M\xC3\xA4kinen\"\\Program\\LuxomaMain.exe");
    setInstallPath(dir.string());
    reg::deleteValue(reg::HKEY_LOCAL_MACHINE, kKey, "InstallPath");
    EXPECT_EQ(main.GetLuxomaExePath(), cMain::DefaultInstallFolder() + "\\Program\\LuxomaMain.exe");
    setInstallPath("");
    EXPECT_EQ(main.GetLuxomaExePath(), "");
    EXPECT_FALSE(main.OpenLuxoma());
    EXPECT_EQ(main.LastError(), "Error 2 Source: Lunit\r\n" + cMain::MissingLuxomaText(""));
    EXPECT_TRUE(log().empty());
}

// A missing Luxoma is named with the file looked for (a path of this
// system, not the setting's backslashes) and the setting that points to it,
// in the language the user's environment names.
TEST_F(Installation, MissingLuxomaNamesWhereItLookedAndTheSetting) {
    const std::string saved[] = {std::getenv("LC_ALL") ? std::getenv("LC_ALL") : "",
                                 std::getenv("LANG") ? std::getenv("LANG") : ""};
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    const std::string folder = (dir / "nowhere").string();
    setInstallPath(folder);
    std::vector<std::string> lines;
    const struct {
        const char* lang;
        const char* missing;
        const char* setting;
    } cases[] = {
        {"de_DE.UTF-8",
         "Das Lichtplanungsprogramm Luxoma ist nicht installiert: ", "Sein Ordner steht in der Einstellung "},
        {"en_GB.UTF-8", "The lighting program Luxoma is not installed: ", "Its folder is the setting "},
        {"C", "The lighting program Luxoma is not installed: ", "Its folder is the setting "},
    };
    for (const auto& c : cases) {
        ::setenv("LANG", c.lang, 1);
        cMain main(wait);
        EXPECT_FALSE(main.OpenLuxoma());
        const std::string e = main.LastError();
        EXPECT_EQ(e.rfind(std::string("Error 2 Source: Lunit\r\n") + c.missing, 0), 0u) << e;
        EXPECT_NE(e.find(folder + "/Program/LuxomaMain.exe"), std::string::npos) << e;
        EXPECT_EQ(e.find('\\' + std::string("Program")), std::string::npos) << e;
        EXPECT_NE(e.find(c.setting), std::string::npos) << e;
        EXPECT_NE(e.find("Software\\Brightmoor\\Luxoma\\2.0, InstallPath; "), std::string::npos) << e;
        // The setting's file and the lines to write into it.
        EXPECT_NE(e.find(" " + reg::storePath().string() + " ("), std::string::npos) << e;
        const auto at = e.find("\r\nK 80000002 ");
        ASSERT_NE(at, std::string::npos) << e;
        lines.push_back(e.substr(at + 2));
    }
    // The lines as given set the folder: written into the store file, they
    // are what the converter reads.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], lines[1]);
    std::string text = lines[0];
    for (auto crlf = text.find("\r\n"); crlf != std::string::npos; crlf = text.find("\r\n"))
        text.replace(crlf, 2, "\n");
    { std::ofstream(reg::storePath(), std::ios::trunc) << "TAMOREG 1\n" << text << "\n"; }
    EXPECT_EQ(cMain(wait).GetLuxomaExePath(), cMain::DefaultInstallFolder() + "\\Program\\LuxomaMain.exe");
    if (!saved[0].empty()) ::setenv("LC_ALL", saved[0].c_str(), 1);
    if (saved[1].empty())
        ::unsetenv("LANG");
    else
        ::setenv("LANG", saved[1].c_str(), 1);
    EXPECT_TRUE(log().empty());
}

// ----------------------------------------------------- commands to Luxoma

TEST_F(Installation, MissingBlockStartsLuxomaOnceThenImportsAndCloses) {
    const std::string xml = exportXml();
    cMain main(wait);
    ASSERT_TRUE(main.ImportVLT(xml));
    EXPECT_GE(waited, 3000);  // the start, then the block
    std::ifstream in(xml);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_NE(s.str().find("<CalculationZone>"), std::string::npos);  // rewritten in the result form
    EXPECT_NE(s.str().find("<Insertion X=\"1\" Y=\"2\" Z=\"2.8\"/>"), std::string::npos);
    EXPECT_TRUE(stdfs::exists(dir / "SCHEDULE.VSC"));

    waited = 0;
    ASSERT_TRUE(main.CloseLuxoma());
    EXPECT_GT(waited, 0);
    EXPECT_EQ(waited % 100, 0);
    EXPECT_LT(waited, 1000);  // the close polls every 100 ms
    EXPECT_EQ(log(), (std::vector<std::string>{"args|/t", "5|" + xml + "|2", "4||2"}));
}

TEST_F(Installation, PresentBlockTakesTheCommandAtOnce) {
    tamo::process::Process luxoma;
    ASSERT_EQ(luxoma.start((dir / "Program" / "LuxomaMain.exe").string(), {}), 0);
    scFileMapping probe;
    for (int i = 0; i < 500 && !(probe.OpenFileMapping(cMain::kBlockName, false) && probe.CreatorAlive()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(probe.IsOpen());
    probe.CloseFileMapping();
    cMain main(wait);
    EXPECT_TRUE(main.OpenLuxoma());
    EXPECT_EQ(waited, 0);
    EXPECT_TRUE(main.ImportVLT(exportXml()));
    EXPECT_EQ(waited % 1000, 0);  // only the 1000 ms polls, no start
    EXPECT_TRUE(main.CloseLuxoma());
    const auto lines = log();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "args");  // started by the test, not by the converter
}

TEST_F(Installation, FinalStatusDecidesAndAnEmptyTextWritesNothing) {
    struct Case {
        std::int32_t status;
        bool result;
    };
    for (const Case& c : {Case{2, true}, Case{0, false}, Case{3, false}}) {
        scFileMapping luxoma;
        ASSERT_TRUE(luxoma.CreateFileMapping(cMain::kBlockName, 4096, true));
        luxoma.WriteString("old", 8);
        std::vector<std::int32_t> seen;  // command and status when the first wait comes
        cMain main([&](int) {
            if (seen.empty()) seen = {luxoma.ReadLong(0), luxoma.ReadLong(4)};
            luxoma.WriteLong(c.status, 4);
        });
        EXPECT_EQ(main.CloseLuxoma(), c.result) << c.status;
        EXPECT_EQ(seen, (std::vector<std::int32_t>{4, 1}));
        EXPECT_EQ(luxoma.ReadString(8), "old");  // no text: offset 8 untouched
    }
}

TEST_F(Installation, LuxomaEndingWhileBusyEndsTheImport) {
    ::setenv("FAKELUXOMA_MODE", "die", 1);
    cMain main(wait);
    EXPECT_FALSE(main.ImportVLT(exportXml()));
    EXPECT_LT(waited, 30000 + 200 * 1000);  // ends with its peer, not after a time limit
    EXPECT_EQ(log().back().substr(log().back().size() - 5), "|died");

    // The block it left behind counts as missing: Luxoma is started over.
    ::setenv("FAKELUXOMA_MODE", "fail", 1);
    waited = 0;
    EXPECT_FALSE(main.ImportVLT(exportXml()));  // status 3
    EXPECT_GE(waited, 3000);
    const auto lines = log();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "args|/t"), 2);
    EXPECT_EQ(lines.back(), "5|" + (dir / "request.lvx").string() + "|3");
}

TEST_F(Installation, NoBlockAfterTenTries) {
    ::setenv("FAKELUXOMA_MODE", "noblock", 1);
    cMain main(wait);
    EXPECT_FALSE(main.OpenLuxoma());
    EXPECT_EQ(waited, 30000);
    EXPECT_EQ(main.LastError(),
              "Error -2147221004 Source: Lunit\r\nUnable to connect to file mapping - operation timed out.");
    EXPECT_EQ(log(), std::vector<std::string>{"args|/t"});
}
