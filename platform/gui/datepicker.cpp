#include "platform/gui/controls.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QWidget>

namespace tamo::gui {

namespace {

// The field shows nothing at its lowest date: that date stands for "no date".
const QDate kNoDate(1000, 1, 1);

QDateEdit* editOf(QWidget* w) { return w->findChild<QDateEdit*>(QStringLiteral("date")); }
QCheckBox* boxOf(QWidget* w) { return w->findChild<QCheckBox*>(QStringLiteral("none")); }

void showDate(QWidget* w, const QDate& date) {
    QDateEdit* e = editOf(w);
    QCheckBox* box = boxOf(w);
    const QSignalBlocker b1(e);
    e->setDate(date.isValid() ? date : kNoDate);
    if (box) {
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
    e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    e->setCalendarPopup(true);
    e->setMinimumDate(kNoDate);
    e->setSpecialValueText(QStringLiteral(" "));
    lay->addWidget(e, 1);
    w->setFocusProxy(e);
    showDate(w, QDate::currentDate());
    return w;
}

DatePicker::DatePicker(Dialog* owner, const ControlResource& res, QWidget* widget) : Control(owner, res, widget) {
    QDateEdit* e = editOf(widget);
    QObject::connect(e, &QDateEdit::dateChanged, context(), [this] { notify(Event::Changed); });
    if (QCheckBox* box = boxOf(widget)) {
        QObject::connect(box, &QCheckBox::toggled, context(), [this, widget](bool on) {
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
    if (d.isValid() && d <= kNoDate) d = QDate();
    showDate(widget(), d);
}

std::string DatePicker::caption() const {
    const auto d = date();
    if (!d) return {};
    return QDate(d->year, d->month, d->day).toString(QStringLiteral("dd.MM.yyyy")).toStdString();
}

void DatePicker::setCaption(const std::string& text) {
    const QDate d = QDate::fromString(QString::fromStdString(text), QStringLiteral("dd.MM.yyyy"));
    setDate(d.isValid() ? std::optional<DateValue>(DateValue{d.year(), d.month(), d.day()}) : std::nullopt);
}

bool DatePicker::canBeEmptied() const { return boxOf(widget()) != nullptr; }

}  // namespace tamo::gui
