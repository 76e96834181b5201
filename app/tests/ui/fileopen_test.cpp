// The file-open classes: filter text, null pointers for empty texts, the
// split of ";"-separated answers, and the dialog functions over the GUI layer.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "app/ui/fileopen.h"
#include "platform/gui/application.h"
#include "platform/gui/testdriver.h"

using namespace tamo;
using namespace tamo::app;
namespace gt = tamo::gui::test;

namespace {

// What the dialog function received.
struct Call {
    // An empty optional stands for a null pointer, which a plain string could not tell from an
    // empty text.
    std::optional<std::string> caption, dir, ext;
    std::string initialFile, filter;
    std::uint32_t style = 0;
    std::uint16_t type = 0;
    // Length of the text in the result buffer on entry, before the answer overwrites it.
    std::size_t bufferChars = 0;
};

// Copies the characters, so the record stays valid after the caller's buffers are gone.
std::optional<std::string> opt(const char* s) { return s ? std::optional<std::string>(s) : std::nullopt; }

// Replaces the two dialog functions behind the classes, so that a test can choose the answer and
// then look at the arguments in call. DialogFunctionsOverTheGuiLayer installs no fakes and calls
// the functions directly.
class FileOpen : public ::testing::Test {
protected:
    void SetUp() override {
        gui::ensureApplication();
        gt::reset();
        gt::setActive(true);
    }
    void TearDown() override {
        // The fakes capture this fixture, so they are taken out before it is destroyed.
        setFileDialogFunctions({}, {});
        gt::reset();
    }
    // Answers `answer` (nullopt: cancel) and records the call.
    void fake(const std::optional<std::string>& answer) {
        // The first function serves OXMFCOPENDIALOG, the second, with type and default extension,
        // the customized dialog. Both return 0 for a choice and 1 for a cancel.
        setFileDialogFunctions(
            [this, answer](app::WindowHandle, const char* caption, const char* dir, const char* file, char* filter,
                           std::uint32_t style, char* result) -> std::uint16_t {
                // This function is given neither extension nor type, so those fields get fixed
                // fillers. strlen needs a terminated buffer and must run before the copy below.
                call = Call{opt(caption), opt(dir), std::nullopt, file, filter, style, 0, std::strlen(result)};
                if (!answer) return 1;
                std::strcpy(result, answer->c_str());
                return 0;
            },
            [this, answer](app::WindowHandle, std::uint16_t type, const char* caption, const char* dir,
                           const char* file, char* filter, const char* ext, std::uint32_t style,
                           char* result) -> std::uint16_t {
                call = Call{opt(caption), opt(dir), opt(ext), file, filter, style, type, std::strlen(result)};
                if (!answer) return 1;
                std::strcpy(result, answer->c_str());
                return 0;
            });
    }
    Call call;
};

}  // namespace

// Pattern and description alternate, separated by one bar, and the text ends with two; without
// pairs it stays empty. With two patterns and the single description Updates the second pattern is
// dropped, which gives *.UPD|Updates||.
TEST_F(FileOpen, FilterTextFromPatternsAndDescriptions) {
    struct Case {
        std::vector<std::string> patterns, descriptions;
        std::string expected;
    } cases[] = {
        {{"*.TDB;*.MAS;*.TQF"}, {"Tabellen"}, "*.TDB;*.MAS;*.TQF|Tabellen||"},
        {{"*.UPD", "*.TXT"}, {"Updates", "Texte"}, "*.UPD|Updates|*.TXT|Texte||"},
        {{"*.UPD", "*.TXT"}, {"Updates"}, "*.UPD|Updates||"},  // only the pairs present in both
        {{}, {}, ""},
    };
    for (const auto& c : cases) {
        OXMFCOPENDIALOG dlg(0, "*.UPD");
        dlg.SETFILTER(c.patterns, c.descriptions, 1);
        EXPECT_EQ(dlg.FILTERTEXT(), c.expected);
        // A cancel is enough here, because the filter has been recorded before the answer is
        // looked at.
        fake(std::nullopt);
        dlg.SHOW();
        EXPECT_EQ(call.filter, c.expected);
    }
}

TEST_F(FileOpen, EmptyTextsReachTheFunctionAsNone) {
    fake(std::string("/data/a.upd"));
    OXMFCOPENDIALOG dlg(0, "*.UPD");
    ASSERT_TRUE(dlg.SHOW());
    EXPECT_FALSE(call.caption);
    EXPECT_FALSE(call.dir);
    EXPECT_EQ(call.initialFile, "*.UPD");
    // The buffer must arrive filled to its full length, as strlen stops at the first zero byte.
    EXPECT_EQ(call.bufferChars, kFileResultChars);
    EXPECT_EQ(dlg.FILENAME().text(), "/data/a.upd");

    dlg.CAPTION("Datei wählen");
    dlg.INITIALDIRECTORY("/data");
    dlg.SHOW();
    // Fails as well when no caption arrived, since an empty optional is not equal to a text.
    EXPECT_EQ(call.caption, "Datei wählen");
    EXPECT_EQ(call.dir, "/data");
}

// The name is one text or an array, depending on whether the answer contains a semicolon. Empty
// pieces are dropped: /data/a.upd;;/data/b.upd; has four pieces and gives two names.
TEST_F(FileOpen, AnswersWithSemicolonsAreSplit) {
    struct Case {
        std::string answer;
        std::vector<std::string> parts;  // empty: one text
    } cases[] = {
        {"/data/a.upd;/data/b.upd", {"/data/a.upd", "/data/b.upd"}},
        {"/data/we;ird.upd", {"/data/we", "ird.upd"}},  // a single path with ";" is split too
        {"/data/a.upd;;/data/b.upd;", {"/data/a.upd", "/data/b.upd"}},
        {"/data/a.upd", {}},
    };
    for (const auto& c : cases) {
        fake(c.answer);
        OXMFCOPENDIALOG dlg(0);
        dlg.SETSTYLE(kOfnAllowMultiSelect);
        ASSERT_TRUE(dlg.SHOW());
        if (c.parts.empty()) {
            EXPECT_EQ(dlg.FILENAME().text(), c.answer);
            continue;
        }
        // Stops the test here if the value is no array, before the loop below reads it as one.
        ASSERT_TRUE(dlg.FILENAME().isArray()) << c.answer;
        std::vector<std::string> got;
        for (const auto& v : dlg.FILENAME().array()) got.push_back(v.text());
        EXPECT_EQ(got, c.parts) << c.answer;
    }
}

TEST_F(FileOpen, CancelLeavesTheNameEmpty) {
    fake(std::nullopt);
    OXMFCOPENDIALOG dlg(0);
    EXPECT_FALSE(dlg.SHOW());
    EXPECT_TRUE(dlg.FILENAME().isText());
    EXPECT_EQ(dlg.FILENAME().text(), "");
    // Cancelled after a choice: the earlier file is not taken for this one's.
    fake(std::string("/data/a.upd;/data/b.upd"));
    ASSERT_TRUE(dlg.SHOW());
    fake(std::nullopt);
    EXPECT_FALSE(dlg.SHOW());
    // The array from the earlier choice must be replaced by an empty text, not just by an empty
    // array.
    EXPECT_EQ(dlg.FILENAME(), Value(std::string()));
    EXPECT_TRUE(dlg.FILENAMES().empty());
}

TEST_F(FileOpen, StyleFlagsOnAndOff) {
    OXMFCOPENDIALOG dlg(0);
    dlg.SETSTYLE(kOfnAllowMultiSelect, false);
    EXPECT_EQ(dlg.STYLE() & kOfnAllowMultiSelect, 0u);
    dlg.SETSTYLE(kOfnAllowMultiSelect);
    dlg.SETSTYLE(kOfnHideReadOnly);
    dlg.SETSTYLE(kOfnAllowMultiSelect, false);
    // Compares the whole value: clearing one flag must leave the other one standing.
    EXPECT_EQ(dlg.STYLE(), kOfnHideReadOnly);
}

TEST_F(FileOpen, CustomizedDialogPassesItsSettings) {
    fake(std::string("/data/legend.le4"));
    OXMFCCUSTOMIZEDOPENDIALOG dlg(0);
    ASSERT_TRUE(dlg.SHOW());
    EXPECT_EQ(call.filter, " ");  // a single blank unless assigned
    EXPECT_FALSE(call.caption);
    EXPECT_FALSE(call.ext);
    EXPECT_EQ(dlg.FILENAME(), "/data/legend.le4");

    dlg.CAPTION("Speichern");
    dlg.FILTER("*.LE4|*.LE4||");
    dlg.DEFAULTEXTENSION("LE4");
    dlg.SETSTYLE(kOfnEnableHook | kOfnExplorer);
    // Adds to the flags of the line before instead of replacing them, so the style checked below
    // holds the three together.
    dlg.SETSTYLE(kOfnOverwritePrompt);
    dlg.DLGTYPE(0);
    fake(std::nullopt);
    EXPECT_FALSE(dlg.SHOW());
    EXPECT_EQ(dlg.FILENAME(), "");
    EXPECT_EQ(call.filter, "*.LE4|*.LE4||");
    EXPECT_EQ(call.ext, "LE4");
    EXPECT_EQ(call.style, kOfnEnableHook | kOfnExplorer | kOfnOverwritePrompt);
    EXPECT_EQ(call.type, 0);
}

TEST_F(FileOpen, DialogFunctionsOverTheGuiLayer) {
    // One more than the usable length, for the terminator set below.
    char result[kFileResultChars + 1];
    std::memset(result, ' ', kFileResultChars);
    result[kFileResultChars] = '\0';
    // A writable array, because the function takes the filter as a non-const pointer.
    char filter[] = "*.TXT|Textdateien|*.DBF|Tabellen||";
    gt::queueFileAnswer({"/data/a.txt", "/data/b.txt"});
    ASSERT_EQ(oxMFCOpenDialog(0, "Öffnen", nullptr, "*.TXT", filter, kOfnAllowMultiSelect, result), 0);
    EXPECT_STREQ(result, "/data/a.txt;/data/b.txt");
    ASSERT_FALSE(gt::fileRequests().empty());
    const auto& req = gt::fileRequests().back();
    EXPECT_EQ(req.kind, "open");
    EXPECT_EQ(req.caption, "Öffnen");
    using P = std::pair<std::string, std::string>;
    // The filter text has the pattern first, while the GUI layer receives the description first.
    EXPECT_EQ(req.filters, (std::vector<P>{{"Textdateien", "*.TXT"}, {"Tabellen", "*.DBF"}}));

    // An empty answer is a cancel, reported by a result other than 0.
    gt::queueFileAnswer({});
    EXPECT_NE(oxMFCOpenDialog(0, nullptr, nullptr, "", filter, 0, result), 0);

    // Dialog type 0 saves.
    gt::queueFileAnswer({"/data/new.le4"});
    char le4[] = "*.LE4|*.LE4||";
    ASSERT_EQ(oxMFCFileOpenDialog(0, 0, nullptr, nullptr, "", le4, "LE4", kOfnOverwritePrompt, result), 0);
    EXPECT_STREQ(result, "/data/new.le4");
    // Fetches the last request again, because the list has grown since req was taken.
    EXPECT_EQ(gt::fileRequests().back().kind, "save");

    // An answer the buffer cannot hold is refused, not cut into another name.
    gt::queueFileAnswer({"/" + std::string(kFileResultChars, 'x')});
    EXPECT_NE(oxMFCOpenDialog(0, nullptr, nullptr, "", filter, 0, result), 0);
}
