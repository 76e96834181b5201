/*
 * Checks the exchange file OXIPC.DAT, which carries a status and numbered parameters between this
 * program and the CAD side, and its plain counterpart OXIPC.SEQ. Both lie in the folder named by
 * TEMP, which the fixture points at a folder of its own for each test and restores afterwards. The
 * helpers write and read raw bytes without the functions under test, so that code page and line
 * ends are checked too.
 */
#include "app/values/exchangefile.h"

#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace tamo::app;
namespace stdfs = std::filesystem;

namespace {

class ExchangeFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("TEMP");
        // An unset variable and an empty one are different states, and the optional keeps them
        // apart for TearDown.
        oldTemp_ = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv("TEMP", dir_.c_str(), 1);
    }
    void TearDown() override {
        if (oldTemp_)
            ::setenv("TEMP", oldTemp_->c_str(), 1);
        else
            ::unsetenv("TEMP");
    }
    // The file as the CAD side writes it (cp1252, CR LF).
    void writeDat(const std::string& utf8) {
        // Binary mode keeps CR LF as written. The test texts are UTF-8 and are converted here to
        // the single bytes of cp1252.
        std::ofstream(dir_ / "OXIPC.DAT", std::ios::binary) << tamo::cp::fromUtf8(utf8, tamo::cp::CodePage::CP1252);
    }
    std::string readRaw(const char* name) {
        std::ifstream in(dir_ / name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    tamo::testsupport::TempFolder folder_{"cadlink-xf"};
    // Must stay below folder_: members are initialised in the order of their declaration, and this
    // one copies the folder's path.
    const stdfs::path dir_ = folder_.path();
    std::optional<std::string> oldTemp_;
};

}  // namespace

TEST_F(ExchangeFileTest, ReadsStatusAndParameters) {
    // The mixed spelling of sections and keys and the blanks around b are deliberate: names match
    // in any letter case and values are trimmed.
    writeDat("[IPC]\r\nSTATUS=CALL_INITIAL\r\n[parameters]\r\nparcount=2\r\nPAR1=Größe\r\npar2=  b  \r\n");
    std::string status;
    // The old entry shows that the list is replaced and not added to.
    std::vector<std::string> params{"stale"};
    ASSERT_TRUE(OXCDGETPARAMETERS(status, params));
    EXPECT_EQ(status, "CALL_INITIAL");
    EXPECT_EQ(params, (std::vector<std::string>{"Größe", "b"}));
}

TEST_F(ExchangeFileTest, ReadFailuresKeepWhatCameBefore) {
    // A count of 0 or one that is no number means no parameters and still succeeds, even with a
    // PAR1 present. A gap fails the read but keeps what came before it: with PAR1 and PAR3 of
    // three, the list ends as {"a"}. The text oxCD_NIL as a value is treated like a missing key.
    struct Case {
        const char* name;
        const char* file;
        bool ok;
        const char* status;
        std::vector<std::string> params;
    } cases[] = {
        {"no file", nullptr, false, "oxCD_ERROR", {}},
        {"no status", "[PARAMETERS]\r\nPARCOUNT=0\r\n", false, "oxCD_ERROR", {}},
        {"no count", "[IPC]\r\nSTATUS=JOB\r\n", false, "oxCD_ERROR", {}},
        {"count zero", "[IPC]\r\nSTATUS=JOB\r\n[PARAMETERS]\r\nPARCOUNT=0\r\nPAR1=x\r\n", true, "JOB", {}},
        {"count not a number", "[IPC]\r\nSTATUS=JOB\r\n[PARAMETERS]\r\nPARCOUNT=abc\r\nPAR1=x\r\n", true, "JOB", {}},
        {"PAR2 missing",
         "[IPC]\r\nSTATUS=JOB\r\n[PARAMETERS]\r\nPARCOUNT=3\r\nPAR1=a\r\nPAR3=c\r\n",
         false,
         "oxCD_ERROR",
         {"a"}},
        {"PAR2 is the marker",
         "[IPC]\r\nSTATUS=JOB\r\n[PARAMETERS]\r\nPARCOUNT=2\r\nPAR1=a\r\nPAR2=oxCD_NIL\r\n",
         false,
         "oxCD_ERROR",
         {"a"}},
        {"status is the marker", "[IPC]\r\nSTATUS=oxCD_NIL\r\n[PARAMETERS]\r\nPARCOUNT=0\r\n", false, "oxCD_ERROR", {}},
        {"garbled", "\x01\x02[IPC\r\nSTATUS\r\n===\r\n[[PARAMETERS]]]\r\n\xff\xfe", false, "oxCD_ERROR", {}},
    };
    for (const auto& c : cases) {
        // Clears away the file of the case before, which the first case needs gone and the others
        // write anew.
        stdfs::remove(dir_ / "OXIPC.DAT");
        if (c.file) std::ofstream(dir_ / "OXIPC.DAT", std::ios::binary) << c.file;
        // Both outputs start with leftovers, so a failed read has to overwrite them as well.
        std::string status = "before";
        std::vector<std::string> params{"stale"};
        EXPECT_EQ(OXCDGETPARAMETERS(status, params), c.ok) << c.name;
        EXPECT_EQ(status, c.status) << c.name;
        EXPECT_EQ(params, c.params) << c.name;
    }
}

TEST_F(ExchangeFileTest, LongValueCutTo511) {
    // A value that is too long does not fail the read; its first 511 characters are kept.
    const std::string longValue(600, 'x');
    writeDat("[IPC]\r\nSTATUS=JOB\r\n[PARAMETERS]\r\nPARCOUNT=1\r\nPAR1=" + longValue + "\r\n");
    std::string status;
    std::vector<std::string> params;
    ASSERT_TRUE(OXCDGETPARAMETERS(status, params));
    ASSERT_EQ(params.size(), 1u);
    EXPECT_EQ(params[0], std::string(511, 'x'));
}

TEST_F(ExchangeFileTest, WriteReplacesTheWholeFile) {
    // The old file has more parameters and an extra section, so anything that survived the write
    // would show up in the exact comparison below.
    writeDat(
        "[IPC]\r\nSTATUS=CALL_INITIAL\r\n[PARAMETERS]\r\nPARCOUNT=3\r\nPAR1=a\r\nPAR2=b\r\nPAR3=c\r\n"
        "[PROJECT_SYNC]\r\nPATH=/p/x\r\nFILE=a.dwg\r\nID=7\r\n");
    ASSERT_TRUE(OXCDPUTPARAMETERS("CANCEL", {}));
    const std::string raw = readRaw("OXIPC.DAT");
    EXPECT_EQ(raw, "[IPC]\r\nSTATUS=CANCEL\r\n[PARAMETERS]\r\nPARCOUNT=0\r\n");
    EXPECT_EQ(raw.find("PROJECT_SYNC"), std::string::npos);

    // In cp1252 the last letter of "Maß" is the single byte DF, in UTF-8 it takes two, so the raw
    // search below fails on an unconverted text.
    ASSERT_TRUE(OXCDPUTPARAMETERS("JOB", {"PICK", "0", "Maß"}));
    std::string status;
    std::vector<std::string> params;
    ASSERT_TRUE(OXCDGETPARAMETERS(status, params));
    EXPECT_EQ(status, "JOB");
    EXPECT_EQ(params, (std::vector<std::string>{"PICK", "0", "Maß"}));
    // cp1252 on disk.
    EXPECT_NE(readRaw("OXIPC.DAT").find("PAR3=Ma\xdf\r\n"), std::string::npos);
}

TEST_F(ExchangeFileTest, LineBreakInValueCannotAddKeys) {
    // Written as it stands, the value would start a new line with a second STATUS key. CR and LF
    // each become a blank, hence the two blanks in the value read back.
    ASSERT_TRUE(OXCDPUTPARAMETERS("JOB", {"a\r\nSTATUS=KILL"}));
    std::string status;
    std::vector<std::string> params;
    ASSERT_TRUE(OXCDGETPARAMETERS(status, params));
    EXPECT_EQ(status, "JOB");
    ASSERT_EQ(params.size(), 1u);
    EXPECT_EQ(params[0], "a  STATUS=KILL");
}

TEST_F(ExchangeFileTest, WriteIntoMissingFolderAnswersFalse) {
    // The exchange folder below a regular file: nothing can be written there.
    std::ofstream(dir_ / "plain") << "x";
    ::setenv("TEMP", (dir_ / "plain" / "sub").c_str(), 1);
    // No folder can be created below a regular file, so both writers must report failure and not
    // throw.
    EXPECT_FALSE(OXCDPUTPARAMETERS("CANCEL", {}));
    EXPECT_FALSE(OXCDPUTPARAMETERSSEQUENTIAL("CANCEL", {}));
}

TEST_F(ExchangeFileTest, SequentialFile) {
    ASSERT_TRUE(OXCDPUTPARAMETERSSEQUENTIAL("JOB", {"eins", "zwei"}));
    // This format has no keys: status, number of values, then the values, one per line. Their
    // meaning rests on the order alone, and the count is written even when it is 0.
    EXPECT_EQ(readRaw("OXIPC.SEQ"), "JOB\r\n2\r\neins\r\nzwei\r\n");
    ASSERT_TRUE(OXCDPUTPARAMETERSSEQUENTIAL("CANCEL", {}));
    EXPECT_EQ(readRaw("OXIPC.SEQ"), "CANCEL\r\n0\r\n");
}

TEST(ExchangeFileLogic, TextAndLogicals) {
    EXPECT_EQ(OXCDLOGIC2STR(true), "1");
    EXPECT_EQ(OXCDLOGIC2STR(false), "0");
    // The number at the start of the text decides, after any blanks: "7abc" counts as 7 and is
    // true, "abc" has no number and is false. Fractions are not cut off, so "0.5" is true while
    // "0.0" is false.
    struct Case {
        const char* text;
        bool value;
    } cases[] = {{"", false}, {"0", false}, {"abc", false}, {"0.0", false}, {"  0", false}, {"1", true},
                 {"2", true}, {" 3", true}, {"-1", true},   {"0.5", true},  {"7abc", true}};
    for (const auto& c : cases) EXPECT_EQ(OXCDSTR2LOGIC(c.text), c.value) << '"' << c.text << '"';
}

TEST_F(ExchangeFileTest, FolderFromTemp) {
    // Compared as paths, so a repeated separator makes no difference.
    EXPECT_EQ(stdfs::path(OXCDGETTEMP()), dir_);
    EXPECT_EQ(stdfs::path(exchangeFilePath()), dir_ / "OXIPC.DAT");
}
