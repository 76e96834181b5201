/*
 * Checks date picker controls through a small dialog whose resource text is parsed and registered
 * before each test. The dialog records the names of controls that raise Changed, so a test can
 * tell a user's edit, made through the inner Qt widgets, from a change made by setDate or
 * setCaption. The same date is then compared as a DateValue, as caption text and as the state of
 * those widgets. The order of day, month and year is a setting shared by the pickers, so the test
 * that changes it sets it back at its end.
 */
#include "gui_test_util.h"
#include "platform/gui/dialog.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>

using namespace tamo::gui;
using guitest::GuiTest;

namespace {

const char* kDateDialog =
    "DIALOG DATETESTWIN 0 0 160 50 \"Datum\"\n"
    "100 DATEPICKER PLAIN \"\" 4 4 70 12\n"
    "101 DATEPICKER OPTIONAL \"\" 4 20 80 12 SHOWNONE\n";

class DATETESTWIN : public Dialog {
public:
    DATETESTWIN() : Dialog(nullptr, "DATETESTWIN") {}
    std::vector<std::string> events;
    void controlEvent(Control& c, Event ev) override {
        // The event is noted and still handed to the base class, so recording does not replace the
        // normal handling.
        if (ev == Event::Changed) events.push_back(c.name());
        Dialog::controlEvent(c, ev);
    }
};

class DatePickerTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // Must run before a DATETESTWIN is built: its constructor looks the resource up by the
        // name in the DIALOG line. The second argument is the file name that parse errors would
        // show.
        registerDialogResource(parseDialogResource(kDateDialog, "DATETESTWIN.dlg"));
    }
};

}  // namespace

TEST_F(DatePickerTest, DatesAndTheEmptyState) {
    DATETESTWIN dlg;
    auto& plain = dlg.get<DatePicker>("PLAIN");
    auto& opt = dlg.get<DatePicker>("OPTIONAL");
    EXPECT_EQ(plain.kind(), Kind::DatePicker);
    EXPECT_FALSE(plain.canBeEmptied());
    // SHOWNONE in the resource line is what lets the user empty this picker.
    EXPECT_TRUE(opt.canBeEmptied());
    // A new picker shows today.
    const QDate today = QDate::currentDate();
    ASSERT_TRUE(plain.date());
    EXPECT_EQ(*plain.date(), (DateValue{today.year(), today.month(), today.day()}));

    struct Case {
        std::optional<DateValue> set;
        std::string caption;
    } cases[] = {
        {DateValue{2026, 12, 17}, "17.12.2026"},
        {std::nullopt, ""},
        {DateValue{2024, 2, 29}, "29.02.2024"},
        {DateValue{2023, 2, 29}, ""},  // no such day
        {DateValue{0, 0, 0}, ""},
    };
    // The program can empty both pickers, even PLAIN, whose canBeEmptied is false. The cases build
    // on each other: 29.02.2024 is still set when 29 February 2023 arrives, so the empty caption
    // shows that an impossible day clears the old date.
    for (auto* p : {&plain, &opt}) {
        for (const auto& c : cases) {
            p->setDate(c.set);
            EXPECT_EQ(p->caption(), c.caption) << p->name();
            EXPECT_EQ(p->isEmpty(), c.caption.empty()) << p->name() << " " << c.caption;
        }
        p->setCaption("01.03.2025");
        EXPECT_EQ(*p->date(), (DateValue{2025, 3, 1}));
        p->setCaption("");
        EXPECT_TRUE(p->isEmpty());
        p->setCaption("kein Datum");
        EXPECT_TRUE(p->isEmpty());
    }
    // The program's own changes are not reported.
    EXPECT_TRUE(dlg.events.empty());
}

TEST_F(DatePickerTest, TheUserEmptiesAndRefillsThroughTheCheckBox) {
    DATETESTWIN dlg;
    auto& opt = dlg.get<DatePicker>("OPTIONAL");
    opt.setDate(DateValue{2026, 1, 5});
    auto* box = opt.widget()->findChild<QCheckBox*>();
    auto* edit = opt.widget()->findChild<QDateEdit*>();
    ASSERT_TRUE(box && edit);
    EXPECT_TRUE(box->isChecked());
    // click() acts as the user's click does, so the picker reacts and reports the change.
    box->click();
    EXPECT_TRUE(opt.isEmpty());
    EXPECT_FALSE(edit->isEnabled());
    ASSERT_FALSE(dlg.events.empty());
    EXPECT_EQ(dlg.events.back(), "OPTIONAL");
    box->click();
    const QDate today = QDate::currentDate();
    ASSERT_TRUE(opt.date());
    // Ticking the box again starts from today; the 5 January 2026 set earlier does not come back.
    EXPECT_EQ(*opt.date(), (DateValue{today.year(), today.month(), today.day()}));
    EXPECT_TRUE(edit->isEnabled());
    // An empty date set by the program unchecks the box.
    opt.setDate(std::nullopt);
    EXPECT_FALSE(box->isChecked());
    // The user's edit of the date is reported.
    dlg.events.clear();
    // Setting the inner QDateEdit goes past DatePicker::setDate and so counts as the user's edit.
    // The list is cleared first because the clicks above left entries in it.
    dlg.get<DatePicker>("PLAIN").widget()->findChild<QDateEdit*>()->setDate(QDate(2020, 5, 6));
    ASSERT_EQ(dlg.events.size(), 1u);
    EXPECT_EQ(dlg.get<DatePicker>("PLAIN").caption(), "06.05.2020");
    EXPECT_TRUE(dlg.savePng(guitest::pngDir() + "/DATETESTWIN.png"));
}

// Each edition's pickers show, give and read their dates in its order, with
// the full year; a date in another edition's form is no date there.
TEST_F(DatePickerTest, EachEditionShowsAndReadsItsOwnOrder) {
    struct Case {
        const char* programFormat;
        const char* pickerFormat;
        const char* shown;  // 6 May 2020
        const char* foreign;
    };
    const Case cases[] = {
        {"DD.MM.YY", "dd.MM.yyyy", "06.05.2020", "05/06/2020"},
        {"MM/DD/YY", "MM/dd/yyyy", "05/06/2020", "06.05.2020"},
        {"DD/MM/YY", "dd/MM/yyyy", "06/05/2020", "2020-05-06"},
    };
    for (const auto& c : cases) {
        // The order is set before the dialog is built, so the new pickers start with it.
        setDatePickerOrder(c.programFormat);
        EXPECT_EQ(datePickerFormat(), c.pickerFormat) << c.programFormat;
        DATETESTWIN dlg;
        auto& plain = dlg.get<DatePicker>("PLAIN");
        auto* edit = plain.widget()->findChild<QDateEdit*>();
        plain.setDate(DateValue{2020, 5, 6});
        EXPECT_EQ(edit->text().toStdString(), c.shown) << c.programFormat;
        EXPECT_EQ(plain.caption(), c.shown) << c.programFormat;
        // Emptying first proves that the date read back comes from the caption and not from the
        // setDate above.
        plain.setCaption("");
        plain.setCaption(c.shown);
        EXPECT_EQ(plain.date(), (DateValue{2020, 5, 6})) << c.programFormat;
        plain.setCaption(c.foreign);
        EXPECT_FALSE(plain.date()) << c.programFormat << " " << c.foreign;
    }
    // A format without day, month and year keeps the last form.
    setDatePickerOrder("YY");
    EXPECT_EQ(datePickerFormat(), "dd/MM/yyyy");
    // The setting outlives this test, and others here expect captions such as 17.12.2026.
    setDatePickerOrder("DD.MM.YY");
}
