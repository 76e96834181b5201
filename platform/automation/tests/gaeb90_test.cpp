// Our own GAEB 90 component: reading and writing records, its error entries
// and the levels of record 00's OZ mask, driven through the automation calls.
#include "platform/automation/gaeb90.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/automation/objects.h"
#include "testsupport/testsupport.h"

namespace {

using namespace tamo::automation;
namespace stdfs = std::filesystem;

// One 80-column record: type, data padded to 72 columns, the counter.
std::string gaeb90Record(const std::string& type, const std::string& data, const std::string& counter) {
    std::string line = type + data;
    // Two columns of type and 72 of data make 74, and the six digits of the counter fill the
    // record to 80. Shorter data is padded with blanks, longer data is cut.
    line.resize(74, ' ');
    return line + counter;
}

// Record 00 with its OZ mask in columns 63-71.
std::string gaeb90Opening(const std::string& mask, const std::string& counter) {
    // Index 0 of the data is column 3, because the type takes the first two. Index 8 is therefore
    // column 11, and the mask appended at index 60 starts in column 63.
    std::string data(60, ' ');
    data.replace(8, 2, "83");
    data += mask;
    return gaeb90Record("00", data, counter);
}

// One entry of the component's error list, used both for what a test expects and for what it
// finds. It has no equality operator, so the tests compare field by field.
struct Gaeb90EntrySeen {
    long type;
    std::string text;
    long row;
};

class Gaeb90ComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets a component of its own, so options, records and entries do not carry over
        // from one test to the next.
        component = createObject(kGaebComponentName);
        ASSERT_NE(component, nullptr);
    }

    std::string put(const std::string& name, const std::string& bytes) {
        const stdfs::path p = dir / name;
        // Binary mode leaves the line ends as given, which the tests depend on. The temporary
        // stream is closed at the end of the statement, so the file is complete when its path is
        // returned.
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    std::string bytesOf(const std::string& path) { return tamo::testsupport::readAll(path); }
    // Copies the error list through the automation calls a client would use: the count first, then
    // each entry by its index from 0.
    std::vector<Gaeb90EntrySeen> entries() {
        std::vector<Gaeb90EntrySeen> out;
        const DispatchPtr list = component->member("gGetError");
        if (!list) return out;
        for (std::int64_t i = 0; i < toInt(list->get("gCount")); ++i) {
            const DispatchPtr e = list->member("gSeekIndex", {static_cast<std::int32_t>(i)});
            out.push_back({static_cast<long>(toInt(e->get("gType"))), toText(e->get("gString")),
                           static_cast<long>(toInt(e->get("gRow")))});
        }
        return out;
    }
    std::vector<long> levels() {
        std::vector<long> out;
        DispatchPtr node = component->member("Vergabe");
        // Once a step yields null the rest of the path is skipped, and null reaches the check
        // below.
        for (const char* name : {"LV", "LVInfo", "LVGlied"}) node = node ? node->member(name) : nullptr;
        // The -1 keeps a missing node apart from a list that is there but holds no levels, which
        // gives an empty result.
        if (!node) return {-1};
        for (std::int64_t i = 0; i < toInt(node->get("gCount")); ++i) {
            out.push_back(
                static_cast<long>(toInt(node->member("gSeekIndex", {static_cast<std::int32_t>(i)})->get("Laenge"))));
        }
        return out;
    }
    // The component keeps the records between the two calls, so reading must come before writing.
    // The option given is the one in force for the write only.
    void readAndWrite(const std::string& source, const std::string& target, const std::string& option) {
        component->call("gSetOptions", {std::string("enableGaeb90")});
        component->call("gRead", {source});
        component->call("gSetOptions", {option});
        component->call("gWrite", {target});
    }

    // Declared before dir, which is initialised from it. Members are initialised in the order of
    // their declaration.
    tamo::testsupport::TempFolder folder_{"gaeb90_component"};
    const stdfs::path dir = folder_.path();
    DispatchPtr component;
};

TEST_F(Gaeb90ComponentTest, WritesTheRecordsReadAsGaeb90WithTheCounterRenumbered) {
    // Serves as source and as expected output: counters from 1 upwards, and CRLF after every
    // record including the last.
    const std::string numbered = gaeb90Opening("1122PPPPI", "000001") + "\r\n" +
                                 gaeb90Record("01", "Projekt", "000002") + "\r\n" +
                                 gaeb90Record("T1", "Text", "000003") + "\r\n";
    const struct {
        const char* name;
        std::string source;
    } cases[] = {
        {"already numbered", numbered},
        {"gaps and LF only", gaeb90Opening("1122PPPPI", "000007") + "\n" + gaeb90Record("01", "Projekt", "      ") +
                                 "\n" + gaeb90Record("T1", "Text", "000099")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = (dir / "out.D83").string();
        readAndWrite(put("in.DAT", c.source), target, "enbleGaeb90");
        // These are the entries of the write, the last call made. Nothing is reported for counters
        // with gaps or left blank.
        EXPECT_TRUE(entries().empty());
        // In the second case the counters 7, blank and 99 become 1, 2 and 3, LF becomes CRLF, and
        // the last record gains the line end it lacked.
        EXPECT_EQ(bytesOf(target), numbered);
    }
}

TEST_F(Gaeb90ComponentTest, ErrorEntriesOfReadingAndWriting) {
    const std::string good = gaeb90Opening("11PPPP", "000001") + "\r\n";
    // In each case the entries expected after reading come before those expected after writing.
    // Rows count from 1, and 0 marks an entry that belongs to no line. A bad line is reported and
    // left out, yet the remaining records can still be written, so an entry from reading does not
    // block the write.
    const struct {
        const char* name;
        std::string source;
        std::string option;
        std::vector<Gaeb90EntrySeen> read;
        std::vector<Gaeb90EntrySeen> write;
    } cases[] = {
        {"GAEB 2000 asked", good, "disableGaeb90", {}, {{1, "GAEB 2000 wird nicht unterstützt.", 0}}},
        {"a line that is no record",
         good + "01 kurz\r\n" + gaeb90Record("02", "x", "000003") + "\r\n",
         "enbleGaeb90",
         {{1, "Zeile ist kein GAEB 90-Satz.", 2}},
         {}},
        {"a counter that is no number",
         good + gaeb90Record("02", "x", "00A003") + "\r\n",
         "enbleGaeb90",
         {{1, "Zeile ist kein GAEB 90-Satz.", 2}},
         {}},
        {"no GAEB 90 file",
         "<?xml version=\"1.0\"?>\r\n<GAEB/>\r\n",
         "enbleGaeb90",
         {{1, "Keine GAEB 90-Datei: SRC", 1}},
         {{1, "Keine GAEB 90-Sätze zu schreiben.", 0}}},
        {"an empty file",
         std::string(),
         "enbleGaeb90",
         {{1, "Keine GAEB 90-Datei: SRC", 0}},
         {{1, "Keine GAEB 90-Sätze zu schreiben.", 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string source = put("in.DAT", c.source);
        const std::string target = (dir / "out.D83").string();
        // Clears the output of the case before, since the last check of the loop asks whether this
        // write made a file.
        stdfs::remove(target);
        component->call("gSetOptions", {std::string("enableGaeb90")});
        // The caller sees the answer: true only for a file read without an entry.
        EXPECT_EQ(component->call("gRead", {source}), Value(c.read.empty()));
        auto read = entries();
        ASSERT_EQ(read.size(), c.read.size());
        for (std::size_t i = 0; i < read.size(); ++i) {
            std::string text = c.read[i].text;
            // The message holds the full path of the source, which is known only at run time. SRC
            // stands for it in the table.
            if (const auto at = text.find("SRC"); at != std::string::npos) text.replace(at, 3, source);
            EXPECT_EQ(read[i].type, c.read[i].type);
            EXPECT_EQ(read[i].text, text);
            EXPECT_EQ(read[i].row, c.read[i].row);
        }
        component->call("gSetOptions", {c.option});
        // The entry left by reading must be gone by now: after a bad line, the write answers true
        // with an empty list.
        EXPECT_EQ(component->call("gWrite", {target}), Value(c.write.empty()));
        auto written = entries();
        ASSERT_EQ(written.size(), c.write.size());
        for (std::size_t i = 0; i < written.size(); ++i) {
            EXPECT_EQ(written[i].type, c.write[i].type);
            EXPECT_EQ(written[i].text, c.write[i].text);
            EXPECT_EQ(written[i].row, c.write[i].row);
        }
        // Writing that failed leaves no file behind.
        EXPECT_EQ(stdfs::exists(target), written.empty());
    }
}

TEST_F(Gaeb90ComponentTest, MissingFileAndUnwritableTargetAreErrors) {
    const std::string missing = (dir / "none.DAT").string();
    EXPECT_EQ(component->call("gRead", {missing}), Value(false));
    auto read = entries();
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].text, "Datei kann nicht gelesen werden: " + missing);
    // A folder standing where the target goes.
    const std::string target = (dir / "taken").string();
    // A folder cannot be opened as a file by any user, so the write fails even when the tests run
    // as root, where removed permissions might not stop it.
    stdfs::create_directories(dir / "taken");
    readAndWrite(put("in.DAT", gaeb90Opening("11PPPP", "000001") + "\r\n"), target, "enbleGaeb90");
    auto written = entries();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].text, "Datei kann nicht geschrieben werden: " + target);
}

TEST_F(Gaeb90ComponentTest, LevelsOfTheOzMaskCountTheIndexWithThePosition) {
    const struct {
        std::string mask;
        std::vector<long> levels;
    } cases[] = {
        {"1122PPPPI", {2, 2, 5}},
        {"11223344P", {2, 2, 2, 2, 1}},
        {"1PPPP", {1, 4}},
        {"111PPP   ", {3, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        // Reading again replaces the levels of the file before, so one component serves all the
        // cases.
        component->call("gRead", {put("in.DAT", gaeb90Opening(c.mask, "000001") + "\r\n")});
        EXPECT_EQ(levels(), c.levels);
    }
    // Without record 00 there are no levels.
    component->call("gRead", {put("in.DAT", gaeb90Record("01", "x", "000001") + "\r\n")});
    // An empty list and not -1: the path down to the levels exists even when the file has no
    // record 00.
    EXPECT_EQ(levels(), std::vector<long>{});
}

TEST_F(Gaeb90ComponentTest, SeekingOutsideTheListAnswersNothing) {
    component->call("gRead", {put("in.DAT", gaeb90Opening("1122PPPPI", "000001") + "\r\n")});
    DispatchPtr node = component->member("Vergabe");
    for (const char* name : {"LV", "LVInfo", "LVGlied"}) node = node ? node->member(name) : nullptr;
    ASSERT_NE(node, nullptr);
    const std::int32_t count = static_cast<std::int32_t>(toInt(node->get("gCount")));
    ASSERT_EQ(count, 3);
    EXPECT_NE(node->member("gSeekIndex", {count - 1}), nullptr);
    // With three levels the valid indexes are 0 to 2. The first index past the end, the one after
    // it and a negative one must all give null and not the nearest level.
    for (const std::int32_t i : {count, count + 1, -1}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(node->member("gSeekIndex", {i}), nullptr);
    }
    // A call without the index is answered with null as well.
    EXPECT_EQ(node->member("gSeekIndex", {}), nullptr);
}

TEST_F(Gaeb90ComponentTest, ARegisteredClassTakesThePlaceOfTheBuiltIn) {
    // The factory returns null on purpose: a null from createObject can then only mean that the
    // registered class was asked before the built-in one.
    registerObjectClass(kGaebComponentName, [] { return DispatchPtr(); });
    EXPECT_EQ(createObject(kGaebComponentName), nullptr);
    // A null factory takes the registration back. The registry is not part of the fixture, so an
    // entry left in it would make SetUp fail for tests run later in the same process.
    registerObjectClass(kGaebComponentName, nullptr);
    EXPECT_NE(createObject(kGaebComponentName), nullptr);
}

}  // namespace
