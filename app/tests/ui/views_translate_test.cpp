// Texts of the list view, progress and prompt windows pass the translator
// with their categories.
#include "app/tests/lang_testenv.h"
#include "app/tests/views_testutil.h"
#include "app/ui/oxlv.h"
#include "app/ui/progresswin.h"
#include "app/ui/promptdlg.h"

using namespace tamo;
using namespace lang_test;

namespace {

// Adds a term table, a translator and an application name to the language environment. Each row
// holds category, source text and translation. "Lese Daten ..." stands under two categories with
// different translations, so the result shows which category a window asked for.
class ViewsTranslate : public LangEnv {
protected:
    void SetUp() override {
        // The base comes first because the lines below build on what it prepares, such as the
        // setup object used last.
        LangEnv::SetUp();
        views_test::registerViewsDialog();
        makeTermTable({
            {"LISTVIEW_COLUMN", "Laenge", "Length"},
            {"APP_PROMPT", "Breite", "Width"},
            {"GAUGE", "Lese Daten ...", "Reading data ..."},
            {"APP_PROMPT", "Lade ...", "Loading ..."},
            {"APP_PROMPT", "Lese Daten ...", "Reading the data ..."},
            {"APP_PROMPT", "Abbruch in Vorbereitung ...", "Cancelling ..."},
        });
        translatorMode(false);
        translationOn();
        t = std::make_unique<app::T>();
        // Only a bare pointer is handed over; the fixture keeps ownership, so the object lives
        // through the whole test.
        app::setTranslator(t.get());
        setup->CAPPLICATIONNAME("tamoCAD R4");
    }
    std::unique_ptr<app::T> t;
};

class ViewOwner : public gui::Dialog {
public:
    ViewOwner() : gui::Dialog(nullptr, "VIEWSTESTWIN") {}
};

}  // namespace

TEST_F(ViewsTranslate, ColumnCaptionsUseTheirCategory) {
    ViewOwner dlg;
    auto& lv = dlg.adopt<app::OXLV>("LVITEMS");
    lv.ADDCOLUMN({"L", "Laenge", 40, 0});
    lv.ADDCOLUMN({"B", "Breite", 40, 0});        // a term of another category only
    lv.ADDCOLUMN({"R", "Laenge", 40, 0}, true);  // told not to translate
    EXPECT_EQ(lv.column(1).caption, "Length");
    // A missing term shows this marker and does not fall back to the source text. "Breite" has a
    // row, but under APP_PROMPT. Columns are counted from 1.
    EXPECT_EQ(lv.column(2).caption, "<<untranslated>>");
    EXPECT_EQ(lv.column(3).caption, "Laenge");
}

TEST_F(ViewsTranslate, ProgressMessageIsAGaugeText) {
    // "Lade ..." has a row under APP_PROMPT, so a caption that was looked up there would come back
    // as "Loading ...".
    app::CALLPROGRESWIN win(nullptr, "Lade ...");
    EXPECT_EQ(win.caption(), "Lade ...");  // the caption is not translated
    win.MESSAGE("Lese Daten ...");
    EXPECT_EQ(win.control("THEFIXEDTEXT1")->caption(), "Reading data ...");
}

TEST_F(ViewsTranslate, PromptTexts) {
    app::PROMPTDIALOG a(nullptr, "Lade ...");
    // A caption with dots is kept and translated, one without dots is replaced by the application
    // name.
    EXPECT_EQ(a.caption(), "Loading ...");
    app::PROMPTDIALOG b(nullptr, "Kabel-Manager");
    EXPECT_EQ(b.caption(), "tamoCAD R4");
    b.DISPLAY("Lese Daten ...");
    EXPECT_EQ(b.messageLine(), "Reading the data ...");
    // The true skips the lookup, although the line before has just shown that a term exists.
    b.DISPLAY("Lese Daten ...", true);
    EXPECT_EQ(b.messageLine(), "Lese Daten ...");
    b.ENABLECANCEL();
    b.press("PBCANCEL");
    EXPECT_EQ(b.messageLine(), "Cancelling ...");
}
