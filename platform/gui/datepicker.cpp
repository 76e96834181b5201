/*
 * Puts a date field, with an optional check box for "no date", into one widget and drives it as a
 * dialog control. The parts share no pointers: they are found again by object name inside the
 * widget. Code that sets a date goes through one silent routine, so field and box agree, and
 * changes made by the user are reported as Changed. The display format is shared by the whole
 * program and copied into a picker when it is made.
 */
#include "platform/gui/controls.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QWidget>

#include <cctype>
#include <mutex>

namespace tamo::gui {

namespace {

std::mutex& formatMutex() {
    static std::mutex m;
    return m;
}

// Returns a reference to shared state, so hold formatMutex() for as long as it is used.
QString& formatText() {
    static QString f = QStringLiteral("dd.MM.yyyy");
    return f;
}

QString pickerFormat() {
    const std::lock_guard lock(formatMutex());
    // The copy is made before the lock is released.
    return formatText();
}

// The field shows nothing at its lowest date: that date stands for "no date".
const QDate kNoDate(1000, 1, 1);

QDateEdit* editOf(QWidget* w) { return w->findChild<QDateEdit*>(QStringLiteral("date")); }
// Null when the picker was made without showNone; callers must test it.
QCheckBox* boxOf(QWidget* w) { return w->findChild<QCheckBox*>(QStringLiteral("none")); }

void showDate(QWidget* w, const QDate& date) {
    QDateEdit* e = editOf(w);
    QCheckBox* box = boxOf(w);
    const QSignalBlocker b1(e);
    e->setDate(date.isValid() ? date : kNoDate);
    if (box) {
        // Without this, ticking the box from setDate() would run the toggled handler, which would
        // replace the date just set with today's.
        const QSignalBlocker b2(box);
        box->setChecked(date.isValid());
        e->setEnabled(date.isValid());
    }
}

}  // namespace

QWidget* makeDatePickerWidget(QWidget* parent, bool showNone) {
    auto* w = new QWidget(parent);
    auto* lay = new QHBoxLayout(w);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(2);
    if (showNone) {
        auto* box = new QCheckBox(w);
        box->setObjectName(QStringLiteral("none"));
        lay->addWidget(box);
    }
    auto* e = new QDateEdit(w);
    e->setObjectName(QStringLiteral("date"));
    e->setDisplayFormat(pickerFormat());
    e->setCalendarPopup(true);
    e->setMinimumDate(kNoDate);
    e->setSpecialValueText(QStringLiteral(" "));
    lay->addWidget(e, 1);
    w->setFocusProxy(e);
    showDate(w, QDate::currentDate());
    return w;
}

DatePicker::DatePicker(ControlOwner* owner, const ControlResource& res, QWidget* widget) : Control(owner, res, widget) {
    QDateEdit* e = editOf(widget);
    QObject::connect(e, &QDateEdit::dateChanged, context(), [this] { notify(Event::Changed); });
    if (QCheckBox* box = boxOf(widget)) {
        QObject::connect(box, &QCheckBox::toggled, context(), [this, widget](bool on) {
            // showDate() blocks dateChanged, so one click on the box gives one Changed, sent
            // below.
            showDate(widget, on ? QDate::currentDate() : QDate());
            notify(Event::Changed);
        });
    }
}

std::optional<DateValue> DatePicker::date() const {
    const QDate d = editOf(widget())->date();
    if (!d.isValid() || d == kNoDate) return std::nullopt;
    return DateValue{d.year(), d.month(), d.day()};
}

void DatePicker::setDate(const std::optional<DateValue>& date) {
    QDate d;
    if (date) d = QDate(date->year, date->month, date->day);
    // 1 January 1000 and earlier count as no date; 2 January 1000 is the first date kept.
    if (d.isValid() && d <= kNoDate) d = QDate();
    showDate(widget(), d);
}

std::string DatePicker::caption() const {
    const auto d = date();
    if (!d) return {};
    // Uses the field's own format, which a later setDatePickerOrder() does not alter.
    return QDate(d->year, d->month, d->day).toString(editOf(widget())->displayFormat()).toStdString();
}

void DatePicker::setCaption(const std::string& text) {
    const QDate d = QDate::fromString(QString::fromStdString(text), editOf(widget())->displayFormat());
    // Text that does not parse in the field's format clears the date.
    setDate(d.isValid() ? std::optional<DateValue>(DateValue{d.year(), d.month(), d.day()}) : std::nullopt);
}

bool DatePicker::canBeEmptied() const { return boxOf(widget()) != nullptr; }

void setDatePickerOrder(const std::string& programFormat) {
    // Day, month and year in the program's order, with its separator; a
    // format without all three leaves the pickers as they are.
    QString out;
    bool day = false, month = false, year = false;
    for (std::size_t i = 0; i < programFormat.size();) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(programFormat[i])));
        std::size_t run = 1;
        // Takes a run of equal letters as one part, ignoring case: "m/d/yy" becomes "MM/dd/yyyy".
        while (i + run < programFormat.size() && std::toupper(static_cast<unsigned char>(programFormat[i + run])) == c)
            ++run;
        if (c == 'D' && !day) {
            out += QStringLiteral("dd");
            day = true;
        } else if (c == 'M' && !month) {
            out += QStringLiteral("MM");
            month = true;
        } else if (c == 'Y' && !year) {
            out += QStringLiteral("yyyy");
            year = true;
        } else if (c == '.' || c == '/' || c == '-') {
            out += QString(run, QLatin1Char(c));
        } else {
            // A repeated part, as in "d.m.d", or any other character ends here with the shared
            // format untouched.
            return;
        }
        i += run;
    }
    if (!day || !month || !year) return;
    const std::lock_guard lock(formatMutex());
    formatText() = out;
}

std::string datePickerFormat() { return pickerFormat().toStdString(); }

}  // namespace tamo::gui
