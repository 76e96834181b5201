#include "platform/gui/layoutcheck.h"
#include "gui_test_util.h"
#include "platform/gui/dialog.h"

#include <QDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace tamo::gui;
using guitest::GuiTest;

namespace {

std::shared_ptr<const DialogResource> resource(const std::string& text) {
    return std::make_shared<const DialogResource>(parseDialogResource(text, "LAYOUTTESTWIN.dlg"));
}

// "what control" of every finding, sorted.
std::vector<std::string> found(const Dialog& d) {
    std::vector<std::string> out;
    for (const auto& f : checkLayout(d)) {
        EXPECT_EQ(f.resource, "LAYOUTTESTWIN");
        out.push_back(std::string(layoutWhatName(f.what)) + " " + f.control);
    }
    std::sort(out.begin(), out.end());
    return out;
}

const char* kFixture = R"(DIALOG LAYOUTTESTWIN 0 0 200 150 "Layout"
FONT "MS Sans Serif" 8
100 FIXEDTEXT FTFITS "Name:" 4 4 40 10
101 FIXEDTEXT FTCUT "Bezeichnung der Ausführungsart:" 4 16 40 8
102 PUSHBUTTON PBFITS "Import ..." 4 28 34 12
103 PUSHBUTTON PBCUT "Verteiler-Generierung ..." 38 28 40 12
104 CHECKBOX CBCUT "Kabelzug geschossübergreifend" 4 44 60 10
105 RADIOBUTTON RBFITS "Rauchmelder" 4 56 66 10
106 PUSHBUTTON PBOUTSIDE "Linien-Filter ..." 150 140 60 12
107 EDIT SLEONE "" 100 4 40 12
108 EDIT SLETWO "" 100 15 40 12
109 EDIT SLEHIDDEN "" 100 4 40 12 HIDDEN
110 GROUPBOX GBOUTER "Rahmen:" 96 30 100 40
111 EDIT SLEINSIDE "" 100 44 40 12
112 GROUPBOX GBSTACKED "" 96 68 100 20
113 GROUPBOX GBCROSSING "" 150 20 40 30
114 PUSHBUTTON PBCOPY "&Kopieren" 4 70 24 12 BITMAP=KXBMPCOPY
115 PUSHBUTTON PBTOUCHING "Export ..." 28 70 40 12
)";

}  // namespace

TEST_F(GuiTest, LayoutCheckNamesEachTextCutControlOutsideAndOverlap) {
    Dialog dlg(nullptr, resource(kFixture));
    EXPECT_EQ(found(dlg), (std::vector<std::string>{
                              "outside PBOUTSIDE",
                              "overlap GBOUTER / GBCROSSING",
                              "overlap SLEONE / SLETWO",
                              "text CBCUT",
                              "text FTCUT",
                              "text PBCUT",
                          }));
    for (const auto& f : checkLayout(dlg)) {
        if (f.control == "PBCUT") {
            EXPECT_EQ(f.text, "Verteiler-Generierung ...");
            EXPECT_NE(f.detail.find("width needs"), std::string::npos) << f.detail;
            EXPECT_NE(describe(f).find("LAYOUTTESTWIN PBCUT text \"Verteiler-Generierung ...\""), std::string::npos);
        }
    }
}

TEST_F(GuiTest, LayoutCheckMeasuresTheCaptionShownNow) {
    Dialog dlg(nullptr, resource(kFixture));
    dlg.control("PBCUT")->setCaption("OK");
    dlg.control("FTFITS")->setCaption("Name of the manufacturer of the fitting:");
    auto got = found(dlg);
    EXPECT_EQ(std::count(got.begin(), got.end(), "text PBCUT"), 0);
    EXPECT_EQ(std::count(got.begin(), got.end(), "text FTFITS"), 1);
}

// A text exactly as high as its field fits; one pixel less and it is cut.
TEST_F(GuiTest, LayoutCheckTakesATextAsHighAsItsFieldAsFitting) {
    Dialog dlg(nullptr, resource(kFixture));
    auto* l = qobject_cast<QLabel*>(dlg.control("FTFITS")->widget());
    ASSERT_NE(l, nullptr);
    const int flags = static_cast<int>(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0);
    const int need = QFontMetrics(l->font()).boundingRect(l->contentsRect(), flags, l->text()).height();
    const int frame = l->height() - l->contentsRect().height();
    for (const auto& [height, cut] : {std::pair{need, false}, std::pair{need - 1, true}}) {
        SCOPED_TRACE(height);
        l->resize(l->width(), height + frame);
        auto got = found(dlg);
        EXPECT_EQ(std::count(got.begin(), got.end(), "text FTFITS"), cut ? 1 : 0);
        if (cut)
            for (const auto& f : checkLayout(dlg))
                if (f.control == "FTFITS") {
                    EXPECT_NE(f.detail.find("height needs"), std::string::npos) << f.detail;
                }
    }
}

TEST_F(GuiTest, ControlsThatTouchInDialogUnitsTouchInPixels) {
    // 4 + 34 = 38: the two buttons meet; a position and a size rounded on
    // their own would put them one pixel into each other.
    Dialog dlg(nullptr, resource("DIALOG LAYOUTTESTWIN 0 0 100 248 \"T\"\n"
                                 "100 PUSHBUTTON PBA \"A\" 4 103 34 12\n"
                                 "101 PUSHBUTTON PBB \"B\" 38 103 33 12\n"
                                 "102 PUSHBUTTON PBC \"C\" 4 115 34 12\n"
                                 "103 PUSHBUTTON PBLAST \"D\" 2 236 60 12\n"));
    const Rect a = dlg.control("PBA")->geometry(), b = dlg.control("PBB")->geometry(),
               c = dlg.control("PBC")->geometry(), last = dlg.control("PBLAST")->geometry();
    EXPECT_EQ(a.x + a.w, b.x);
    EXPECT_EQ(a.y + a.h, c.y);
    // A button on the dialog's bottom edge ends on it.
    EXPECT_EQ(last.y + last.h, dlg.window()->height());
    EXPECT_TRUE(found(dlg).empty());
}

TEST_F(GuiTest, BitmapButtonShowsItsBitmapAloneAndKeepsItsCaption) {
    Dialog dlg(nullptr, resource(kFixture));
    auto& b = dlg.get<Button>("PBCOPY");
    EXPECT_EQ(b.caption(), "&Kopieren");
    auto* qb = static_cast<QPushButton*>(b.widget());
    EXPECT_TRUE(qb->property(kBitmapOnlyProperty).toBool());
    EXPECT_FALSE(dlg.get<Button>("PBTOUCHING").widget()->property(kBitmapOnlyProperty).toBool());
    // Drawn: the bitmap in the middle, no letter of the caption beside it.
    const QImage img = qb->grab().toImage();
    ASSERT_FALSE(img.isNull());
    auto darkColumns = [&](int from, int to) {
        int n = 0;
        for (int x = from; x < to; ++x)
            for (int y = 2; y < img.height() - 2; ++y)
                if (qGray(img.pixel(x, y)) < 100) {
                    ++n;
                    break;
                }
        return n;
    };
    const int middle = img.width() / 2;
    EXPECT_GT(darkColumns(middle - 6, middle + 6), 0);
    EXPECT_EQ(darkColumns(img.width() - 9, img.width() - 2), 0) << "text drawn beside the bitmap";
}

TEST_F(GuiTest, ColumnIsNeverNarrowerThanItsHeaderCaption) {
    Dialog dlg(nullptr, resource("DIALOG LAYOUTTESTWIN 0 0 300 120 \"T\"\n"
                                 "100 LISTVIEW LVDATA \"\" 2 2 290 100\n"));
    auto& lv = dlg.get<ListView>("LVDATA");
    auto* header = static_cast<QTreeWidget*>(lv.widget())->header();
    lv.addColumn({"SYM", "Symbol", 6 * 6, 0});
    lv.addColumn({"VA", "Verlegeart", 200, 0});
    lv.addColumn({"KEY", "", 12, 0});
    lv.addColumn({"HIDE", "Versteckt", 0, 0});
    // The column keeps the width asked for; the header shows the caption whole.
    EXPECT_EQ(lv.column(1).width, 36);
    EXPECT_GE(header->sectionSize(0), header->sectionSizeHint(0));
    EXPECT_GT(header->sectionSize(0), 36);
    EXPECT_EQ(header->sectionSize(1), 200);                                         // wide enough already
    EXPECT_EQ(header->sectionSize(2), std::max(12, header->minimumSectionSize()));  // nothing to show
    EXPECT_EQ(header->sectionSize(3), 0);                                           // asked for hidden
    // A longer caption later (the translated one) widens it again.
    ASSERT_TRUE(lv.setColumnCaption("SYM", "Installation method"));
    EXPECT_GE(header->sectionSize(0), header->sectionSizeHint(0));
    ASSERT_TRUE(lv.setColumnWidth("SYM", 10));
    EXPECT_EQ(lv.column(1).width, 10);
    EXPECT_GE(header->sectionSize(0), header->sectionSizeHint(0));
    EXPECT_TRUE(found(dlg).empty());

    // A header cut anyway (the user dragged it narrow) is found.
    header->resizeSection(0, 20);
    const auto findings = checkLayout(dlg);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].what, LayoutFinding::What::Header);
    EXPECT_EQ(findings[0].control, "LVDATA");
    EXPECT_EQ(findings[0].text, "Installation method");
    EXPECT_EQ(findings[0].detail.rfind("column 1 ", 0), 0u) << findings[0].detail;
}

// A list's first entry without its term is found like any other.
TEST_F(GuiTest, LayoutCheckFindsTheFirstComboEntryWithoutItsTerm) {
    Dialog dlg(nullptr, resource("DIALOG LAYOUTTESTWIN 0 0 200 80 \"T\"\n"
                                 "100 COMBOBOX CBKIND \"\" 4 4 150 60\n"));
    auto& cb = dlg.get<ComboBox>("CBKIND");
    cb.addItem("Leuchte <<untranslated>>");
    cb.addItem("Socket");
    cb.setCurrentItemNo(2);
    const auto findings = checkLayout(dlg);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].what, LayoutFinding::What::Untranslated);
    EXPECT_EQ(findings[0].control, "CBKIND");
    EXPECT_EQ(findings[0].text, "Leuchte <<untranslated>>");
}

// What the program fills in counts as much as the resource's texts: a row's
// text wider than its column and a value wider than its edit are found.
// The list widens a column to the texts its rows show, so a cell is cut only
// where the column was narrowed afterwards.
TEST_F(GuiTest, LayoutCheckNamesCellsAndValuesTheProgramFilledInCut) {
    Dialog dlg(nullptr, resource("DIALOG LAYOUTTESTWIN 0 0 300 120 \"T\"\n"
                                 "100 LISTVIEW LVDATA \"\" 2 2 290 80\n"
                                 "101 EDIT SLEVALUE \"\" 2 90 30 12\n"
                                 "102 EDIT SLEWIDE \"\" 40 90 120 12\n"));
    auto& lv = dlg.get<ListView>("LVDATA");
    auto* header = static_cast<QTreeWidget*>(lv.widget())->header();
    lv.addColumn({"NAME", "Name", 60, 0});
    lv.addColumn({"VA", "VA", 30, 0});
    lv.addColumn({"HIDE", "Versteckt", 0, 0});
    for (const char* va : {"A", "ohne Verlegungsart", "B"}) {
        ListViewItem row;
        row.texts["NAME"] = "Kabel";
        row.texts["VA"] = va;
        row.texts["HIDE"] = "nicht gezeigt, nie verbreitert";
        lv.addItem(row);
    }
    EXPECT_EQ(lv.column(2).width, 30);
    EXPECT_GT(header->sectionSize(1), 30);
    EXPECT_EQ(header->sectionSize(2), 0);
    dlg.get<Edit>("SLEVALUE").setText("12' 3 1/2\"");
    dlg.get<Edit>("SLEWIDE").setText("12' 3 1/2\"");
    EXPECT_EQ(found(dlg), (std::vector<std::string>{"value SLEVALUE"}));

    header->resizeSection(1, 30);
    EXPECT_EQ(found(dlg), (std::vector<std::string>{"cell LVDATA", "value SLEVALUE"}));
    for (const auto& f : checkLayout(dlg))
        if (f.what == LayoutFinding::What::Cell) {
            EXPECT_EQ(f.text, "ohne Verlegungsart");
            EXPECT_NE(f.detail.find("column 2 row 2"), std::string::npos) << f.detail;
        }
    // A text set later widens its column again.
    ASSERT_TRUE(lv.setText(3, "VA", "Verlegung in der Wand, unter Putz"));
    dlg.get<Edit>("SLEVALUE").setText("1.5");
    EXPECT_TRUE(found(dlg).empty());
}

// A column the list keeps in view is named when texts before it take more
// than the list's width and push it out of sight; it is not while it shows.
TEST_F(GuiTest, LayoutCheckNamesAKeptColumnOutOfSight) {
    Dialog dlg(nullptr, resource("DIALOG LAYOUTTESTWIN 0 0 300 120 \"T\"\n"
                                 "100 LISTVIEW LVDATA \"\" 2 2 150 80\n"));
    auto& lv = dlg.get<ListView>("LVDATA");
    lv.addColumn({"NAME", "Name", 40, 0});
    lv.addColumn({"LEN", "Length", 40, 1});
    ASSERT_TRUE(lv.keepInView("LEN"));
    EXPECT_EQ(lv.keptColumn(), 2);
    ListViewItem row;
    row.texts = {{"NAME", "Line 1-001"}, {"LEN", "123:10 11/16"}};
    lv.addItem(row);
    dlg.show();
    EXPECT_TRUE(found(dlg).empty());
    row.texts["NAME"] = std::string(80, 'W');
    ASSERT_TRUE(lv.setItem(1, row));
    const auto findings = checkLayout(dlg);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].what, LayoutFinding::What::Header);
    EXPECT_EQ(findings[0].text, "Length");
    EXPECT_NE(findings[0].detail.find("column 2 out of sight"), std::string::npos) << findings[0].detail;
    dlg.hide();
}
