// The room takeover configuration: "*.CLA" files, the answer for the CAD
// side and the dialog with its picks, file dialogs and enabling.
#include "building/cla.h"
#include "building/cladialog.h"

#include <fstream>
#include <iterator>

#include "app/values/exchangefile.h"
#include "objects/tests/docman_fixture.h"
#include "platform/gui/controls.h"

namespace tamo::building {
namespace {

using namespace docman_test;
namespace gt = tamo::gui::test;

// A missing file and a folder both give an empty text, so this alone cannot tell them from an
// empty file. Binary mode keeps the "\r\n" line ends, which the comparisons with kClaGolden count
// byte by byte.
std::string claText(const sfs::path& file) {
    if (!sfs::is_regular_file(file)) return {};
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The tick is set after INIT, so it holds whatever INIT leaves there. INIT also fills _XCDESCR
// from the code.
ACADPROP claProp(int code, const std::string& value, bool used) {
    ACADPROP p;
    p.INIT(code, value);
    p._XUCARGO = used;
    return p;
}

TEST(AcadProp, DescriptionFollowsTheCode) {
    // Code 62 stands for the codes without a text of their own: the description stays empty and
    // the value is kept all the same.
    const std::vector<std::pair<int, std::string>> cases = {{0, "Objekt-Typ"}, {2, "Block/Attribut"}, {6, "Linientyp"},
                                                            {8, "Layer"},      {40, "Texthöhe"},      {62, ""}};
    for (const auto& [code, descr] : cases) {
        ACADPROP p;
        p.INIT(code, "v");
        EXPECT_EQ(p._XCDESCR, descr) << code;
        EXPECT_EQ(p._XCVALUE, "v");
    }
}

// The answer has 13 places in fixed order: boundary type, tick and value of its first property,
// label type, tick and value of its first two properties, signature flag and text, then the
// substring's flag, start and length. Places with nothing to say are filled with "0" or "", so the
// later ones never shift.
TEST(Cla, AnswerParameters) {
    struct Case {
        const char* name;
        std::function<void(CLA&)> setup;
        std::vector<std::string> expected;
    };
    // The starting point most cases change: one boundary property and two label properties, all
    // ticked, with signature and substring off.
    auto picked = [](CLA& c) {
        c._XCRPTYPE = "LWPOLYLINE";
        c._XARPPROPS = {claProp(8, "A-ROOM", true)};
        c._XCRTTYPE = "TEXT";
        c._XARTPROPS = {claProp(8, "A-TEXT", true), claProp(40, "2.5", true)};
    };
    const std::vector<Case> cases = {
        {"picked", picked, {"LWPOLYLINE", "1", "A-ROOM", "TEXT", "1", "A-TEXT", "1", "2.5", "0", "", "0", "0", "0"}},
        {"boundary layer unticked",
         [&](CLA& c) {
             picked(c);
             // Only the flag at index 1 turns to "0"; the value "A-ROOM" is still sent.
             c._XARPPROPS[0]._XUCARGO = false;
         },
         {"LWPOLYLINE", "0", "A-ROOM", "TEXT", "1", "A-TEXT", "1", "2.5", "0", "", "0", "0", "0"}},
        {"signature and part of a text label",
         [&](CLA& c) {
             picked(c);
             c._XLRTSIGNATURE = true;
             c._XCRTSIGNATURE = "R*";
             c._XLRTSUBSTRING = true;
             c._XSIRTSUBSTRINGFROM = 3;
             c._XSIRTSUBSTRINGBYTES = 12;
         },
         {"LWPOLYLINE", "1", "A-ROOM", "TEXT", "1", "A-TEXT", "1", "2.5", "1", "R*", "1", "3", "12"}},
        {"block label with attribute",
         [&](CLA& c) {
             picked(c);
             c._XCRTTYPE = "INSERT";
             // For an INSERT label the signature text at index 9 is the value of the third label
             // property, here "RAUMNR", and not the "R*" set below.
             c._XARTPROPS.push_back(claProp(2, "RAUMNR", true));
             c._XLRTSIGNATURE = true;
             c._XCRTSIGNATURE = "R*";
         },
         {"LWPOLYLINE", "1", "A-ROOM", "INSERT", "1", "A-TEXT", "1", "2.5", "1", "RAUMNR", "0", "0", "0"}},
        {"block label without attribute",
         [&](CLA& c) {
             picked(c);
             // With only two label properties an INSERT has nothing to put at index 9, so the
             // signature flag falls back to "0" and "R*" is dropped although the signature is
             // switched on.
             c._XCRTTYPE = "INSERT";
             c._XLRTSIGNATURE = true;
             c._XCRTSIGNATURE = "R*";
         },
         {"LWPOLYLINE", "1", "A-ROOM", "INSERT", "1", "A-TEXT", "1", "2.5", "0", "", "0", "0", "0"}},
        {"too few properties",
         [](CLA& c) {
             // No boundary property and only one label property: each missing one is answered as
             // "0" and "", which keeps the 13 places.
             c._XCRPTYPE = "LINE";
             c._XCRTTYPE = "MTEXT";
             c._XARTPROPS = {claProp(8, "T", true)};
         },
         {"LINE", "0", "", "MTEXT", "1", "T", "0", "", "0", "", "0", "0", "0"}},
    };
    for (const auto& c : cases) {
        CLA cla;
        c.setup(cla);
        EXPECT_EQ(cla.DATA2PARAMETERS(), c.expected) << c.name;
    }
}

class ClaTest : public DocManTest {
protected:
    sfs::path defaultCla() const { return sfs::path(project()) / "DEFAULT.CLA"; }
    // Tests call this and answerParameters() one after the other, each reading the exchange anew,
    // so they rely on a read leaving its content in place.
    static std::string answerStatus() {
        std::string status;
        std::vector<std::string> p;
        app::OXCDGETPARAMETERS(status, p);
        return status;
    }
    static std::vector<std::string> answerParameters() {
        std::string status;
        std::vector<std::string> p;
        app::OXCDGETPARAMETERS(status, p);
        return p;
    }
    void savePng(gui::Dialog& d, const std::string& name) {
        const std::string png = std::string(TAMO_BINARY_DIR) + "/gui-png/" + name + ".png";
        sfs::create_directories(sfs::path(png).parent_path());
        EXPECT_TRUE(d.savePng(png));
    }
    // One text per row, such as "[x]Layer=A-ROOM", so that tick, description and value are
    // compared at once. List rows count from 1, hence the loop up to and including itemCount().
    static std::vector<std::string> rows(const gui::ListView& lv) {
        std::vector<std::string> out;
        for (int no = 1; no <= lv.itemCount(); ++no)
            out.push_back(std::string(lv.isChecked(no) ? "[x]" : "[ ]") + lv.text(no, "PROP_DESCR") + "=" +
                          lv.text(no, "PROP_VALUE"));
        return out;
    }
};

// Serves both as the exact bytes SAVE2FILE must write and as input for the dialog tests. The label
// is an INSERT whose third property is unticked on purpose: storing through the dialog turns that
// Prop3_Set into 1, which later tests look for.
const char* kClaGolden =
    "[RP]\r\nType=LWPOLYLINE\r\nProps=2\r\n"
    "Prop1_Code=8\r\nProp1_Value=A-ROOM\r\nProp1_Set=1\r\n"
    "Prop2_Code=6\r\nProp2_Value=DASHED\r\nProp2_Set=0\r\n"
    "[RT]\r\nType=INSERT\r\nProps=3\r\n"
    "Prop1_Code=8\r\nProp1_Value=A-TEXT\r\nProp1_Set=1\r\n"
    "Prop2_Code=40\r\nProp2_Value=2.5\r\nProp2_Set=1\r\n"
    "Prop3_Code=2\r\nProp3_Value=RAUMNR\r\nProp3_Set=0\r\n"
    "Signature_Set=1\r\nSignature_Value=R-*\r\n"
    "Substring_Set=1\r\nSubstring_From=2\r\nSubstring_Bytes=5\r\n";

TEST_F(ClaTest, GoldenFileReadBackToTheSameConfiguration) {
    // Whatever the file held before is gone.
    testsupport::writeAll(defaultCla().string(), "[OLD]\r\nKey=1\r\n[RP]\r\nExtra=9\r\n");
    CLA cla;
    cla._XCRPTYPE = "LWPOLYLINE";
    cla._XARPPROPS = {claProp(8, "A-ROOM", true), claProp(6, "DASHED", false)};
    cla._XCRTTYPE = "INSERT";
    cla._XARTPROPS = {claProp(8, "A-TEXT", true), claProp(40, "2.5", true), claProp(2, "RAUMNR", false)};
    cla._XLRTSIGNATURE = true;
    cla._XCRTSIGNATURE = "R-*";
    cla._XLRTSUBSTRING = true;
    cla._XSIRTSUBSTRINGFROM = 2;
    cla._XSIRTSUBSTRINGBYTES = 5;
    ASSERT_TRUE(cla.SAVE2FILE(defaultCla().string()));
    EXPECT_EQ(claText(defaultCla()), kClaGolden);
    EXPECT_FALSE(sfs::exists(defaultCla().string() + ".$$$"));

    CLA back;
    ASSERT_TRUE(back.READFROMFILE(defaultCla().string()));
    EXPECT_EQ(back._XCDESCR, defaultCla().string());
    // Equal answers are not enough: the second boundary property, "DASHED", has no place in the
    // answer, so the fields are checked one by one below.
    EXPECT_EQ(back.DATA2PARAMETERS(), cla.DATA2PARAMETERS());
    ASSERT_EQ(back._XARPPROPS.size(), 2u);
    ASSERT_EQ(back._XARTPROPS.size(), 3u);
    // The file stores no descriptions; "Linientyp" is derived again from code 6 on reading.
    EXPECT_EQ(back._XARPPROPS[1]._XCDESCR, "Linientyp");
    EXPECT_FALSE(back._XARPPROPS[1]._XUCARGO);
    EXPECT_EQ(back._XARTPROPS[2]._XSICODE, 2);
    EXPECT_FALSE(back._XARTPROPS[2]._XUCARGO);
    EXPECT_TRUE(back._XLRTSIGNATURE);
    EXPECT_EQ(back._XCRTSIGNATURE, "R-*");
    EXPECT_TRUE(back._XLRTSUBSTRING);
    EXPECT_EQ(back._XSIRTSUBSTRINGFROM, 2);
    EXPECT_EQ(back._XSIRTSUBSTRINGBYTES, 5);
}

TEST_F(ClaTest, MissingFileAndMissingKeysGiveTheDefaults) {
    CLA none;
    // A file that does not exist is no error: reading succeeds and leaves both types undefined and
    // the boundary list empty.
    ASSERT_TRUE(none.READFROMFILE((sfs::path(project()) / "NONE.CLA").string()));
    EXPECT_EQ(none._XCRPTYPE, CLA::KUNDEFINED());
    EXPECT_EQ(none._XCRTTYPE, "<undefiniert>");
    EXPECT_TRUE(none._XARPPROPS.empty());
    // A property without "_Set" counts as used.
    testsupport::writeAll(defaultCla().string(), "[RP]\r\nType=LINE\r\nProps=1\r\nProp1_Value=X\r\n");
    CLA some;
    some.READFROMFILE(defaultCla().string());
    ASSERT_EQ(some._XARPPROPS.size(), 1u);
    EXPECT_EQ(some._XARPPROPS[0]._XSICODE, 0);
    EXPECT_TRUE(some._XARPPROPS[0]._XUCARGO);
    EXPECT_EQ(some._XCRTTYPE, CLA::KUNDEFINED());
    EXPECT_FALSE(some._XLRTSIGNATURE);
}

// A write that cannot be finished leaves the stored configuration as it was.
TEST_F(ClaTest, FailedWriteKeepsTheOldFile) {
    testsupport::writeAll(defaultCla().string(), kClaGolden);
    // A folder holds the temporary name, and the "x" inside keeps a plain remove from clearing it
    // away, so the save has nowhere to write.
    sfs::create_directories(defaultCla().string() + ".$$$/x");
    CLA cla;
    cla._XCRPTYPE = "LINE";
    EXPECT_FALSE(cla.SAVE2FILE(defaultCla().string()));
    EXPECT_EQ(claText(defaultCla()), kClaGolden);
}

// OK stores "DEFAULT.CLA" first: only a stored configuration is answered
// TERMINATE; else a box names the file, the dialog stays open and neither the
// stored configuration nor the exchange file changes.
TEST_F(ClaTest, OkAnswersOnlyAStoredConfiguration) {
    // Used as a plain file where a project folder is expected, so no path below it can be created.
    const std::string notAFolder = (sfs::path(project()) / "ABLAGE").string();
    struct Case {
        const char* name;
        std::function<void()> blockTarget;  // nothing: the target is writable
        std::string file;                   // where OK stores
    };
    const std::vector<Case> cases = {
        {"writable", {}, defaultCla().string()},
        {"a folder where the file goes",
         [&] {
             // The stored file has to go first, since a folder cannot be created under a name a
             // file already holds.
             sfs::remove(defaultCla());
             sfs::create_directories(defaultCla() / "x");
         },
         defaultCla().string()},
        {"temporary name taken by a folder", [&] { sfs::create_directories(defaultCla().string() + ".$$$/x"); },
         defaultCla().string()},
        {"a file where the project folder goes",
         [&] {
             testsupport::writeAll(notAFolder, "x");
             // Set while the dialog is already open: the box must name the path below this one, so
             // OK works out its target when pressed, not when the dialog is built.
             app::setCurrentProjectDirectory(notAFolder);
         },
         notAFolder + "/DEFAULT.CLA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same state. Without this the folders and the changed project
        // directory of the case before would block the next one too.
        app::setCurrentProjectDirectory(project());
        std::error_code ec;
        sfs::remove_all(defaultCla(), ec);
        sfs::remove_all(defaultCla().string() + ".$$$", ec);
        sfs::remove_all(notAFolder, ec);
        testsupport::writeAll(defaultCla().string(), kClaGolden);
        // The request of the CAD side the dialog answers.
        ASSERT_TRUE(app::OXCDPUTPARAMETERS("CALL_INITIAL", {"737"}));
        // Built before the target is blocked, so the dialog has loaded the golden configuration
        // and OK has something complete to store.
        CLADIALOG dlg(nullptr, true);
        if (c.blockTarget) {
            c.blockTarget();
            // Only the blocked cases expect a box, so only they queue an answer for it.
            gt::queueAnswer(gui::IDOK);
        }
        // The list of shown boxes grows over all cases, so only the difference to this count says
        // whether OK raised one.
        const auto boxes = gt::shownBoxes().size();
        // Taken after blocking. For a folder the text is empty before and after, so this flag is
        // what shows that the folder was left alone.
        const bool wasFolder = sfs::is_directory(c.file);
        const std::string before = claText(c.file);
        dlg.press("PBOK");
        if (!c.blockTarget) {
            EXPECT_EQ(gt::shownBoxes().size(), boxes);
            ASSERT_TRUE(dlg.isEnded());
            EXPECT_EQ(dlg.statusToSend(), "TERMINATE");
            EXPECT_EQ(answerStatus(), "TERMINATE");
            EXPECT_EQ(answerParameters(), dlg.resultsToSend());
            EXPECT_EQ(answerParameters()[3], "INSERT");
            // kClaGolden holds Prop3_Set=0; finding 1 shows that OK really wrote the file and did
            // not just leave the old one.
            EXPECT_NE(claText(defaultCla()).find("Prop3_Set=1"), std::string::npos);
            continue;
        }
        ASSERT_EQ(gt::shownBoxes().size(), boxes + 1);
        EXPECT_EQ(gt::shownBoxes().back().text, "Die Daten konnten nicht gespeichert werden:\r\n" + c.file);
        EXPECT_NE(gt::shownBoxes().back().flags & gui::MB_ICONERROR, 0u);
        EXPECT_FALSE(dlg.isEnded());
        EXPECT_EQ(dlg.statusToSend(), "CANCEL");
        // The exchange still holds the request put there above, so the CAD side sees no answer
        // until the dialog is closed.
        EXPECT_EQ(answerStatus(), "CALL_INITIAL");
        EXPECT_EQ(answerParameters(), std::vector<std::string>{"737"});
        EXPECT_EQ(sfs::is_directory(c.file), wasFolder);
        EXPECT_EQ(claText(c.file), before);
        // Cancelling after a failed save still works and is what finally replaces the request by
        // an answer.
        dlg.press("PBCANCEL");
        EXPECT_EQ(answerStatus(), "CANCEL");
    }
    // The last case leaves the project directory pointing at a plain file.
    app::setCurrentProjectDirectory(project());
}

// Without a stored file the caption still names the default path, while OK and save stay disabled
// because neither type is known. Cancelling must not create the file.
TEST_F(ClaTest, DialogWithoutDefaultFile) {
    CLADIALOG dlg(nullptr, false);
    EXPECT_EQ(dlg.get<gui::Edit>("SLERPTYPE").text(), "<undefiniert>");
    EXPECT_EQ(dlg.get<gui::Edit>("SLERTTYPE").text(), "<undefiniert>");
    EXPECT_EQ(dlg.get<gui::ListView>("LVRPPROPS").itemCount(), 0);
    EXPECT_FALSE(dlg.get<gui::Button>("PBOK").isEnabled());
    EXPECT_FALSE(dlg.get<gui::Button>("PBSAVE").isEnabled());
    EXPECT_EQ(dlg.caption(), "Automatische Raumerkennung <" + defaultCla().string() + ">");
    dlg.press("PBCANCEL");
    EXPECT_TRUE(dlg.isEnded());
    EXPECT_EQ(dlg.statusToSend(), "CANCEL");
    EXPECT_FALSE(sfs::exists(defaultCla()));
}

TEST_F(ClaTest, DialogPicksBoundaryAndLabelThenAnswers) {
    CLADIALOG dlg(nullptr, false);
    // After each callback the dialog is modal again: the next step runs then.
    std::vector<std::function<void(CLADIALOG&)>> steps = {
        [&](CLADIALOG& d) {
            EXPECT_EQ(d.statusToSend(), "CANCEL");
            EXPECT_EQ(d.get<gui::Edit>("SLERPTYPE").text(), "LWPOLYLINE");
            EXPECT_EQ(rows(d.get<gui::ListView>("LVRPPROPS")), std::vector<std::string>{"[x]Layer=A-ROOM"});
            // A boundary alone is not enough: OK is enabled only once the label has been picked
            // too.
            EXPECT_FALSE(d.get<gui::Button>("PBOK").isEnabled());
            d.press("PBPICKRT");
        },
        [&](CLADIALOG& d) {
            EXPECT_EQ(d.get<gui::Edit>("SLERTTYPE").text(), "TEXT");
            EXPECT_EQ(rows(d.get<gui::ListView>("LVRTPROPS")),
                      (std::vector<std::string>{"[x]Layer=A-TEXT", "[x]Texthöhe=2.5"}));
            EXPECT_TRUE(d.get<gui::Button>("PBOK").isEnabled());
            EXPECT_TRUE(d.get<gui::Button>("PBSAVE").isEnabled());
            d.press("PBPICKRP");
        },
        [&](CLADIALOG& d) {
            // A pick the CAD side cancels changes nothing.
            EXPECT_EQ(d.get<gui::Edit>("SLERPTYPE").text(), "LWPOLYLINE");
            EXPECT_EQ(d.configuration()._XARPPROPS[0]._XCVALUE, "A-ROOM");
            savePng(d, "CLADIALOG");
            d.press("PBOK");
        },
    };
    std::size_t step = 0;
    // Runs whenever the dialog becomes modal. The counter moves on before the step is called, and
    // the bound check keeps an unexpected extra opening from reading past the list.
    gt::onDialog("CLADIALOG", [&](gui::Dialog& d) {
        ASSERT_LT(step, steps.size());
        steps[step++](static_cast<CLADIALOG&>(d));
    });

    // The test plays the CAD side: a pick button sends a JOB, the test puts the picked object into
    // the exchange, and CADCALLBACK reads it and opens the dialog again, where the next step
    // presses the next button.
    dlg.press("PBPICKRP");
    EXPECT_EQ(answerStatus(), "JOB");
    EXPECT_EQ(answerParameters(), (std::vector<std::string>{"PICKRP", "0"}));
    EXPECT_TRUE(app::OXCDPUTPARAMETERS("JOB", {"LWPOLYLINE", "A-ROOM"}));
    dlg.CADCALLBACK();
    EXPECT_EQ(answerParameters(), (std::vector<std::string>{"PICKRT", "0"}));
    // The type comes first, then the property values in order: "A-TEXT" becomes the layer and
    // "2.5" the text height.
    EXPECT_TRUE(app::OXCDPUTPARAMETERS("JOB", {"TEXT", "A-TEXT", "2.5"}));
    dlg.CADCALLBACK();
    EXPECT_EQ(answerParameters(), (std::vector<std::string>{"PICKRP", "0"}));
    // The status decides, not the parameters: "LINE" comes along here and must not replace the
    // boundary already picked.
    EXPECT_TRUE(app::OXCDPUTPARAMETERS("CANCEL", {"LINE", "0"}));
    dlg.CADCALLBACK();
    // Without this count a callback that never opened the dialog would skip its step's checks
    // unnoticed.
    EXPECT_EQ(step, 3u);

    ASSERT_TRUE(dlg.isEnded());
    EXPECT_EQ(dlg.statusToSend(), "TERMINATE");
    EXPECT_EQ(dlg.resultsToSend(), (std::vector<std::string>{"LWPOLYLINE", "1", "A-ROOM", "TEXT", "1", "A-TEXT", "1",
                                                             "2.5", "0", "", "0", "0", "0"}));
    const std::string text = claText(defaultCla());
    EXPECT_NE(text.find("[RP]\r\nType=LWPOLYLINE\r\nProps=1\r\nProp1_Code=8\r\nProp1_Value=A-ROOM\r\nProp1_Set=1\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Props=2\r\nProp1_Code=8\r\nProp1_Value=A-TEXT\r\nProp1_Set=1\r\nProp2_Code=40\r\n"),
              std::string::npos)
        << text;
}

TEST_F(ClaTest, UntickedRowsAndBlockLabels) {
    testsupport::writeAll(defaultCla().string(), kClaGolden);
    CLADIALOG dlg(nullptr, false);
    EXPECT_TRUE(dlg.get<gui::Button>("PBOK").isEnabled());
    auto& rp = dlg.get<gui::ListView>("LVRPPROPS");
    auto& rt = dlg.get<gui::ListView>("LVRTPROPS");
    EXPECT_EQ(rows(rt), (std::vector<std::string>{"[x]Layer=A-TEXT", "[x]Texthöhe=2.5", "[ ]Block/Attribut=RAUMNR"}));
    // Row 1 is unticked in both lists, but only the boundary's flag becomes "0" in the answer.
    // Index 9 carries "RAUMNR" and not the stored signature "R-*", while the substring values 1, 2
    // and 5 come from the file unchanged.
    ASSERT_TRUE(rp.setCheckedByUser(1, false));
    ASSERT_TRUE(rt.setCheckedByUser(1, false));
    dlg.press("PBOK");
    // A block label uses every property whatever its tick.
    EXPECT_EQ(dlg.resultsToSend(), (std::vector<std::string>{"LWPOLYLINE", "0", "A-ROOM", "INSERT", "1", "A-TEXT", "1",
                                                             "2.5", "1", "RAUMNR", "1", "2", "5"}));
}

TEST_F(ClaTest, LoadAndSaveThroughTheFileDialogs) {
    const std::string other = (sfs::path(project()) / "BUERO.CLA").string();
    testsupport::writeAll(other, kClaGolden);
    CLADIALOG dlg(nullptr, false);
    // An empty answer stands for a cancelled file dialog; it still counts as a request, hence the
    // two expected below.
    gt::queueFileAnswer({});
    dlg.press("PBLOAD");  // cancelled: nothing changes
    EXPECT_EQ(dlg.get<gui::Edit>("SLERPTYPE").text(), "<undefiniert>");
    gt::queueFileAnswer({other});
    dlg.press("PBLOAD");
    ASSERT_EQ(gt::fileRequests().size(), 2u);
    const auto& load = gt::fileRequests().back();
    EXPECT_EQ(load.kind, "open");
    EXPECT_EQ(load.caption, "Konfiguration für Raumübernahme laden");
    EXPECT_EQ(load.fileName, "Konfiguration1.CLA");
    EXPECT_EQ(load.initialDir, project());
    ASSERT_EQ(load.filters.size(), 1u);
    EXPECT_EQ(load.filters[0].second, "*.CLA");
    EXPECT_EQ(dlg.caption(), "Automatische Raumerkennung <" + other + ">");
    EXPECT_EQ(dlg.get<gui::Edit>("SLERTTYPE").text(), "INSERT");
    EXPECT_TRUE(dlg.get<gui::Button>("PBSAVE").isEnabled());

    const std::string saved = (sfs::path(project()) / "KOPIE.CLA").string();
    gt::queueFileAnswer({saved});
    dlg.press("PBSAVE");
    const auto& save = gt::fileRequests().back();
    EXPECT_EQ(save.kind, "save");
    EXPECT_EQ(save.caption, "Konfiguration für Raumübernahme speichern");
    // The suggested name is fixed and does not follow the file loaded before, BUERO.CLA.
    EXPECT_EQ(save.fileName, "Konfiguration1.CLA");
    EXPECT_EQ(save.initialDir, project());
    EXPECT_TRUE(save.createPrompt);
    EXPECT_TRUE(save.overwritePrompt);
    // Saving takes the ticks over: a block label uses every property.
    std::string expected = kClaGolden;
    // "Prop3_Set=0" is 11 characters long and occurs once, as only the label has a third property.
    // Everything else must be saved exactly as it was loaded.
    expected.replace(expected.find("Prop3_Set=0"), 11, "Prop3_Set=1");
    EXPECT_EQ(claText(saved), expected);
    // The caption keeps the file last read.
    EXPECT_EQ(dlg.caption(), "Automatische Raumerkennung <" + other + ">");
    EXPECT_FALSE(dlg.isEnded());
}

}  // namespace
}  // namespace tamo::building
