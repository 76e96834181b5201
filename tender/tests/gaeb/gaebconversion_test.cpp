// The GAEB conversion log against its expected texts, with a fake GAEB
// component that records every call: the structure check of an import,
// warnings and errors of each phase with their own counts, the writing
// option of an export, and a conversion without a component.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/laterdialog.h"
#include "platform/automation/objects.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/gaeb/gaebconvert.h"
#include "tender/gaeb/oygaeb.h"
#include "tender/gaeb90/gaeb90records.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::tender;

namespace {

// One entry of the fake error list. Type 1 is logged as "Fehler:", while 0, 2 and 3 are expected
// as "Warnung:". The row follows the text in brackets, and row 0 is left out of the line.
struct GaebFakeEntry {
    int type = 1;
    std::string text;
    int row = 0;
};

// An object of properties, named members and an indexed list ("gCount",
// "gSeekIndex").
struct GaebFakeNode : automation::Dispatch {
    automation::Value get(const std::string& property) override {
        // Taken from the list itself, so the count and what "gSeekIndex" can reach cannot drift
        // apart.
        if (property == "gCount") return static_cast<std::int32_t>(items.size());
        const auto found = props.find(property);
        // An unset property answers an empty value instead of failing, so a misspelt name in a
        // test shows up as missing data, not as an error.
        return found == props.end() ? automation::Value() : found->second;
    }
    bool put(const std::string&, const automation::Value&) override { return false; }
    automation::Value call(const std::string&, const automation::Values&) override { return {}; }
    automation::DispatchPtr member(const std::string& name, const automation::Values& args) override {
        if (name == "gSeekIndex") {
            const auto i = args.empty() ? -1 : automation::toInt(args[0]);
            // The index counts from zero. A missing argument becomes -1 and, like an index past
            // the end, gives null.
            return i >= 0 && i < static_cast<long>(items.size()) ? items[static_cast<std::size_t>(i)] : nullptr;
        }
        const auto found = members.find(name);
        return found == members.end() ? nullptr : found->second;
    }
    std::map<std::string, automation::Value> props;
    std::map<std::string, automation::DispatchPtr> members;
    std::vector<automation::DispatchPtr> items;
};

// What the fake component is given to answer, and what it was asked.
struct GaebFakeScript {
    std::vector<int> levels;                  // the digits of each level of the ordinal number
    std::vector<GaebFakeEntry> readEntries;   // the error list after "gRead"
    std::vector<GaebFakeEntry> writeEntries;  // the error list after "gWrite"
    // Each call as "method(first argument)", in the order made. The tests compare the whole list,
    // so an extra or missing call fails them too.
    std::vector<std::string> calls;
};

// Answers from the script and logs into it. The path Vergabe, LV, LVInfo, LVGlied is built once in
// the constructor, so the levels must be in the script before the conversion creates the
// component. The error entries are read later, when the call that reports them comes in.
struct GaebFakeComponent : GaebFakeNode {
    explicit GaebFakeComponent(GaebFakeScript& s) : script(s) {
        auto structure = std::make_shared<GaebFakeNode>();
        for (int digits : s.levels) {
            auto level = std::make_shared<GaebFakeNode>();
            level->props["Laenge"] = static_cast<std::int32_t>(digits);
            structure->items.push_back(level);
        }
        auto info = std::make_shared<GaebFakeNode>();
        info->members["LVGlied"] = structure;
        auto boq = std::make_shared<GaebFakeNode>();
        boq->members["LVInfo"] = info;
        auto award = std::make_shared<GaebFakeNode>();
        award->members["LV"] = boq;
        members["Vergabe"] = award;
        // An empty list from the start, so asking for errors before the first read finds a count
        // of 0 and not a null object.
        members["gGetError"] = std::make_shared<GaebFakeNode>();
    }
    automation::Value call(const std::string& method, const automation::Values& args) override {
        // Logged before the entries are set, and with the first argument only; further arguments
        // leave no trace in the list.
        script.calls.push_back(method + "(" + (args.empty() ? std::string() : automation::toText(args[0])) + ")");
        if (method == "gRead") errors(script.readEntries);
        if (method == "gWrite") errors(script.writeEntries);
        return {};
    }
    // Builds a new list and swaps it in, so entries of "gRead" do not show up again after
    // "gWrite". That is what lets the tests expect separate counts for the two phases.
    void errors(const std::vector<GaebFakeEntry>& entries) {
        auto list = std::make_shared<GaebFakeNode>();
        for (const auto& e : entries) {
            auto entry = std::make_shared<GaebFakeNode>();
            entry->props["gType"] = static_cast<std::int32_t>(e.type);
            entry->props["gString"] = e.text;
            entry->props["gRow"] = static_cast<std::int32_t>(e.row);
            list->items.push_back(entry);
        }
        members["gGetError"] = list;
    }
    // A reference to the fixture's script: the recorded calls outlive the component, and the
    // script must outlive it in turn.
    GaebFakeScript& script;
};

// The underline is as long as the line in bytes, so a heading with an umlaut would get one sign
// more than it has letters. The phase names here are plain ASCII.
std::string gaebUnderlined(const std::string& line) { return line + "\r\n" + std::string(line.size(), '=') + "\r\n"; }

// One phase's section: heading, the lines, the counts and the closing line.
std::string gaebSection(const std::string& phase, const std::string& lines, int errors, int warnings, bool cancelled) {
    return gaebUnderlined(phase) + "\r\n" + lines + "\r\n\r\n" + "Fehler:     " + std::to_string(errors) + "\r\n" +
           "Warnungen:  " + std::to_string(warnings) + "\r\n\r\n" +
           gaebUnderlined(phase + (cancelled ? " abgebrochen!" : " abgeschlossen."));
}

// Indented by 12 blanks, the width of "Fehler:     " and "Warnung:    ", so the text lines up with
// the entries although it has no label of its own.
const std::string kGaebStructureLine =
    "            Diese LV-Struktur ist fehlerhaft oder wird z.Z. nicht unterstützt.\r\n";

class GaebConversionEnv : public ::testing::Test {
protected:
    void SetUp() override {
        // Every creation builds a new component from the script as it stands then. The creator
        // captures the fixture, which is why TearDown has to take it out again before the fixture
        // is gone.
        automation::registerObjectClass(kGaebComponent, [this] { return std::make_shared<GaebFakeComponent>(script); });
    }
    void TearDown() override { automation::registerObjectClass(kGaebComponent, nullptr); }
    GaebFakeScript script;
};

TEST_F(GaebConversionEnv, ImportStructureBeyondGaeb90StopsAfterTheFirstPhase) {
    const struct {
        std::vector<int> levels;
        // Both the number of levels and their digits matter: five levels of one digit are refused,
        // four levels with 3+3+2+2 = 10 digits too, while 3+2+2+2 = 9 pass. No levels at all pass
        // as well.
        bool refused;
    } cases[] = {{{1, 1, 1, 1, 1}, true}, {{3, 3, 2, 2}, true}, {{3, 2, 2, 2}, false}, {{}, false}};
    for (const auto& c : cases) {
        // Assigns into the same object the creator refers to, which also empties the calls of the
        // case before.
        script = {};
        script.levels = c.levels;
        OYGAEB gaeb;
        const bool ok = gaeb.CONVERT2K90TO90("/p/IN.X83", "/p/GAEBIN.DAT");
        EXPECT_EQ(ok, !c.refused) << c.levels.size();
        EXPECT_EQ(gaeb._XLCANCELED, c.refused);
        // The refusal counts as one error of the whole run, yet the section below prints 0 errors,
        // because its counts cover the component's entries only.
        EXPECT_EQ(gaeb._XIERRORS, c.refused ? 1 : 0);
        if (c.refused) {
            EXPECT_EQ(gaeb._XCERRORS, gaebSection("Import Phase I", kGaebStructureLine, 0, 0, true));
            // The list ends after the read: a refused structure reaches neither the second options
            // call nor the write.
            EXPECT_EQ(script.calls, (std::vector<std::string>{"gSetOptions(enableGaeb90)", "gRead(/p/IN.X83)"}));
        } else {
            EXPECT_EQ(gaeb._XCERRORS,
                      gaebSection("Import Phase I", "", 0, 0, false) + gaebSection("Import Phase II", "", 0, 0, false));
            // The writing phase's option as the component has always been given it.
            EXPECT_EQ(script.calls, (std::vector<std::string>{"gSetOptions(enableGaeb90)", "gRead(/p/IN.X83)",
                                                              "gSetOptions(enbleGaeb90)", "gWrite(/p/GAEBIN.DAT)"}));
        }
    }
}

TEST_F(GaebConversionEnv, WarningsAloneLetBothPhasesFinish) {
    // Two different types, 2 and 0, both come out as warnings; the second has row 0 and so no
    // brackets.
    script.readEntries = {{2, "Kurztext fehlt", 12}, {0, "Einheit leer", 0}};
    script.writeEntries = {{3, "Langtext gekürzt", 7}};
    OYGAEB gaeb;
    EXPECT_TRUE(gaeb.CONVERT2K90TO90("in.x83", "GAEBIN.DAT"));
    EXPECT_EQ(
        gaeb._XCERRORS,
        gaebSection("Import Phase I", "Warnung:    Kurztext fehlt (12)\r\nWarnung:    Einheit leer\r\n", 0, 2, false) +
            gaebSection("Import Phase II", "Warnung:    Langtext gekürzt (7)\r\n", 0, 1, false));
    // The totals run over both phases, 2 + 1, while each section above shows just its own number.
    EXPECT_EQ(gaeb._XIWARNINGS, 3);
    EXPECT_EQ(gaeb._XIERRORS, 0);
    EXPECT_FALSE(gaeb._XLCANCELED);
}

TEST_F(GaebConversionEnv, ErrorsCancelAndEachSectionCountsItsOwnEntries) {
    script.readEntries = {{2, "Warnung eins", 3}};
    // The error comes first and the warning after it is still expected in the log: an error
    // cancels the phase but does not cut its list short.
    script.writeEntries = {{1, "Datei nicht schreibbar", 0}, {2, "Warnung zwei", 9}};
    OYGAEB gaeb;
    EXPECT_FALSE(gaeb.CONVERT90TO2K90("GAEBOUT.DAT", "ziel.x83", true));
    EXPECT_EQ(gaeb._XCERRORS,
              gaebSection("Export Phase I", "Warnung:    Warnung eins (3)\r\n", 0, 1, false) +
                  gaebSection("Export Phase II",
                              "Fehler:     Datei nicht schreibbar\r\nWarnung:    Warnung zwei (9)\r\n", 1, 1, true));
    EXPECT_EQ(gaeb._XIERRORS, 1);
    EXPECT_EQ(gaeb._XIWARNINGS, 2);
    EXPECT_TRUE(gaeb._XLCANCELED);

    // An error while reading: no writing phase.
    script = {};
    // Set after the reset, which also dropped the write entries and calls of the run above.
    script.readEntries = {{1, "Syntaxfehler", 4}};
    OYGAEB stopped;
    EXPECT_FALSE(stopped.CONVERT2K90TO90("in.x83", "GAEBIN.DAT"));
    EXPECT_EQ(stopped._XCERRORS, gaebSection("Import Phase I", "Fehler:     Syntaxfehler (4)\r\n", 1, 0, true));
    // The options call and the read, nothing more.
    EXPECT_EQ(script.calls.size(), 2u);
}

TEST_F(GaebConversionEnv, ExportChoosesTheWritingOptionAndSkipsTheStructureCheck) {
    for (const bool gaeb2000 : {true, false}) {
        script = {};
        // The same five levels that an import refuses; here both phases have to finish.
        script.levels = {1, 1, 1, 1, 1};
        OYGAEB gaeb;
        EXPECT_TRUE(gaeb.CONVERT90TO2K90("/p/GAEBOUT.DAT", "/u/ziel.d83", gaeb2000));
        // The option before the read is the same for both formats; only the one before the write
        // depends on the flag.
        EXPECT_EQ(script.calls,
                  (std::vector<std::string>{"gSetOptions(enableGaeb90)", "gRead(/p/GAEBOUT.DAT)",
                                            gaeb2000 ? "gSetOptions(disableGaeb90)" : "gSetOptions(enbleGaeb90)",
                                            "gWrite(/u/ziel.d83)"}));
        EXPECT_EQ(gaeb._XCERRORS,
                  gaebSection("Export Phase I", "", 0, 0, false) + gaebSection("Export Phase II", "", 0, 0, false));
    }
}

TEST_F(GaebConversionEnv, WithoutTheComponentTheConversionFailsWithItsOwnLog) {
    // A class whose creator makes nothing: the component cannot be created.
    automation::registerObjectClass(kGaebComponent, [] { return automation::DispatchPtr(); });
    OYGAEB import;
    EXPECT_FALSE(import.CONVERT2K90TO90("in.x83", "GAEBIN.DAT"));
    EXPECT_EQ(import._XCERRORS,
              gaebSection("Import Phase I", "Fehler:     GAEB-Komponente nicht verfügbar.\r\n", 1, 0, true));
    // A component that cannot be created is treated like an error entry: one error, cancelled, and
    // no second section.
    EXPECT_TRUE(import._XLCANCELED);
    EXPECT_EQ(import._XIERRORS, 1);
    OYGAEB exportRun;
    EXPECT_FALSE(exportRun.CONVERT90TO2K90("GAEBOUT.DAT", "ziel.x83", false));
    EXPECT_EQ(exportRun._XCERRORS,
              gaebSection("Export Phase I", "Fehler:     GAEB-Komponente nicht verfügbar.\r\n", 1, 0, true));
    EXPECT_TRUE(script.calls.empty());
}

// ---- the conversion step of the dialogs: report file and log viewer

struct GaebLogViewerCall {
    std::string path;
    bool oem = true;
};

class GaebConvertStepEnv : public GaebConversionEnv {
protected:
    void SetUp() override {
        // The base registers the fake component first; TearDown undoes the two steps in reverse
        // order.
        GaebConversionEnv::SetUp();
        // Stands in for the log viewer, so no window opens and the call is kept for the test. With
        // at(), a call that passes too few arguments throws instead of being recorded half empty.
        app::registerLaterDialog("KXFILTERLOGFILEDIALOG", [this](app::WindowHandle, const std::vector<Value>& args) {
            viewer.push_back({args.at(0).text(), args.at(1).logical()});
            return app::DialogOutcome{};
        });
    }
    void TearDown() override {
        app::unregisterLaterDialog("KXFILTERLOGFILEDIALOG");
        GaebConversionEnv::TearDown();
    }
    // The marker keeps a file that is missing apart from one that is empty.
    std::string read(const std::string& name) { return fs::readFile(folder.file(name)).value_or("<none>"); }
    testsupport::TempFolder folder{"gaebconvert"};
    std::vector<GaebLogViewerCall> viewer;
};

TEST_F(GaebConvertStepEnv, ImportGoesThroughTheComponentAndReplacesTheReport) {
    // The comparison below is for the whole text, so it fails if the old report is left in place
    // or merely added to.
    testsupport::writeAll(folder.path() / "GAEBIN.LOG", "report of an earlier import");
    script.readEntries = {{2, "Einheit leer", 5}};
    // A GAEB 90 file is converted as well, never copied.
    EXPECT_TRUE(convertGaebImport(0, folder.path().string(), "/u/angebot.D83"));
    EXPECT_EQ(script.calls,
              (std::vector<std::string>{"gSetOptions(enableGaeb90)", "gRead(/u/angebot.D83)",
                                        "gSetOptions(enbleGaeb90)", "gWrite(" + folder.file("GAEBIN.DAT") + ")"}));
    // Warnings alone are logged, not shown.
    EXPECT_EQ(read("GAEBIN.LOG"), gaebSection("Import Phase I", "Warnung:    Einheit leer (5)\r\n", 0, 1, false) +
                                      gaebSection("Import Phase II", "", 0, 0, false));
    EXPECT_TRUE(viewer.empty());
}

TEST_F(GaebConvertStepEnv, ACancelledImportShowsItsReportAndAnswersFalse) {
    testsupport::writeAll(folder.path() / "GAEBIN.DAT", "working copy of an earlier import");
    script.readEntries = {{1, "Syntaxfehler", 4}};
    EXPECT_FALSE(convertGaebImport(0, folder.path().string(), "/u/angebot.X84"));
    EXPECT_EQ(read("GAEBIN.LOG"), gaebSection("Import Phase I", "Fehler:     Syntaxfehler (4)\r\n", 1, 0, true));
    // An assertion that ends the test, since the next lines index into the list.
    ASSERT_EQ(viewer.size(), 1u);
    EXPECT_EQ(viewer[0].path, folder.file("GAEBIN.LOG"));
    EXPECT_FALSE(viewer[0].oem);
}

TEST_F(GaebConvertStepEnv, ExportPassesTheChosenFormatAndReportsIntoItsOwnLog) {
    for (const bool gaeb2000 : {false, true}) {
        // Also empties the calls, so each round is compared with its own four.
        script = {};
        EXPECT_TRUE(convertGaebExport(0, folder.path().string(), "/u/angebot.D83", gaeb2000));
        EXPECT_EQ(script.calls,
                  (std::vector<std::string>{"gSetOptions(enableGaeb90)", "gRead(" + folder.file("GAEBOUT.DAT") + ")",
                                            gaeb2000 ? "gSetOptions(disableGaeb90)" : "gSetOptions(enbleGaeb90)",
                                            "gWrite(/u/angebot.D83)"}));
        EXPECT_EQ(read("GAEBOUT.LOG"),
                  gaebSection("Export Phase I", "", 0, 0, false) + gaebSection("Export Phase II", "", 0, 0, false));
    }
    script.writeEntries = {{1, "Ziel nicht schreibbar", 0}};
    EXPECT_FALSE(convertGaebExport(0, folder.path().string(), "/u/angebot.D83", false));
    // One call in all: the two successful exports above opened no viewer.
    ASSERT_EQ(viewer.size(), 1u);
    EXPECT_EQ(viewer[0].path, folder.file("GAEBOUT.LOG"));
    EXPECT_FALSE(viewer[0].oem);
}

// A report that cannot be written is said so, and the conversion does not
// count as done: a folder stands where the report goes.
TEST_F(GaebConvertStepEnv, AReportThatCannotBeWrittenFailsTheConversion) {
    // A directory of that name makes creating the file fail, while the conversion itself, with an
    // empty script, has no errors. The false answer therefore comes from the report alone.
    std::filesystem::create_directories(folder.path() / "GAEBOUT.LOG");
    // Queued before the call, because the message box is shown during the conversion and needs its
    // answer by then.
    gui::test::queueAnswer(gui::IDOK);
    EXPECT_FALSE(convertGaebExport(0, folder.path().string(), "/u/angebot.D83", false));
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(gui::test::shownBoxes()[0].text, "Kann Datei " + folder.file("GAEBOUT.LOG") + " nicht erzeugen.");
    EXPECT_TRUE(viewer.empty());
}

// ---- our own component behind the conversion

class GaebOwnComponentEnv : public ::testing::Test {
protected:
    // Replaces just the viewer. Unlike the fixtures above, it registers no fake component, so the
    // conversion runs against the real one.
    void SetUp() override {
        app::registerLaterDialog("KXFILTERLOGFILEDIALOG", [this](app::WindowHandle, const std::vector<Value>& args) {
            viewer.push_back({args.at(0).text(), args.at(1).logical()});
            return app::DialogOutcome{};
        });
    }
    void TearDown() override { app::unregisterLaterDialog("KXFILTERLOGFILEDIALOG"); }
    // A small GAEB 90 file as the writer emits it, with the OZ mask given.
    std::string exportFile(const std::string& mask) {
        // One counter goes through all the record builders. The elements of a braced list are
        // evaluated from left to right, so the records are built in the order they stand in the
        // file.
        long counter = 1;
        std::string out;
        for (const std::string& line :
             {KXGAEBSA00(counter, "83", "L", mask, "90"), KXGAEBSA01(counter, "Projekt", Date::fromYmd(2026, 12, 17)),
              KXGAEBSA11(counter, "01", "N"), KXGAEBSA12(counter, "Titel"), KXGAEBSA99(counter, 19, 0, 0, 0, 1, 0)}) {
            out += line + "\r\n";
        }
        return out;
    }
    std::string read(const std::string& name) { return fs::readFile(folder.file(name)).value_or("<none>"); }
    testsupport::TempFolder folder{"gaebown"};
    std::vector<GaebLogViewerCall> viewer;
};

TEST_F(GaebOwnComponentEnv, AGaeb90ExportIsTheWritersFileByteForByte) {
    // Kept in a variable so that the input and the expected output are the same bytes.
    const std::string written = exportFile("11PPPP");
    testsupport::writeAll(folder.path() / "GAEBOUT.DAT", written);
    EXPECT_TRUE(convertGaebExport(0, folder.path().string(), folder.file("angebot.D83"), false));
    EXPECT_EQ(read("angebot.D83"), written);
    EXPECT_NE(read("GAEBOUT.LOG").find("Export Phase II abgeschlossen."), std::string::npos);
    EXPECT_TRUE(viewer.empty());
}

TEST_F(GaebOwnComponentEnv, WhatOurComponentCannotDoCancelsWithItsEntry) {
    const struct {
        const char* name;
        std::string content;  // of the file converted
        bool import;
        bool gaeb2000;
        // A part of the log, not all of it: the text after "Keine GAEB 90-Datei: " is left open.
        std::string logHolds;
    } cases[] = {
        {"GAEB 2000 asked", exportFile("11PPPP"), false, true, "Fehler:     GAEB 2000 wird nicht unterstützt."},
        {"no GAEB 90 file", "<?xml version=\"1.0\"?>\r\n<GAEB/>\r\n", true, false, "Fehler:     Keine GAEB 90-Datei: "},
        {"five levels", exportFile("11223344P"), true, false,
         "Diese LV-Struktur ist fehlerhaft oder wird z.Z. nicht unterstützt."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The viewer count below is per case, so calls of the case before must go.
        viewer.clear();
        // An import reads the outside file and writes into the folder's GAEBIN.DAT; an export
        // reads GAEBOUT.DAT and writes the outside file.
        const std::string source = folder.file(c.import ? "angebot.X84" : "GAEBOUT.DAT");
        const std::string target = folder.file(c.import ? "GAEBIN.DAT" : "angebot.D84");
        std::error_code ec;
        // Removed beforehand so that the last check speaks of this run alone. With the error code,
        // a target that is not there does not throw.
        std::filesystem::remove(target, ec);
        testsupport::writeAll(source, c.content);
        const bool ok = c.import ? convertGaebImport(0, folder.path().string(), source)
                                 : convertGaebExport(0, folder.path().string(), target, c.gaeb2000);
        EXPECT_FALSE(ok);
        const std::string log = read(c.import ? "GAEBIN.LOG" : "GAEBOUT.LOG");
        EXPECT_NE(log.find(c.logHolds), std::string::npos) << log;
        EXPECT_NE(log.find(" abgebrochen!"), std::string::npos);
        ASSERT_EQ(viewer.size(), 1u);
        // A cancelled conversion must leave no target file behind, whichever phase stopped it.
        EXPECT_FALSE(std::filesystem::exists(target));
    }
}

}  // namespace
