/*
 * Wraps Qt widgets as controls that act like those of a Windows dialog: items and pages count from
 * 1 with 0 for none, and keys travel as virtual-key codes. A Hook installed on the widget offers
 * keys to the control's filter before the widget gets them. Focus and mouse events and Qt's
 * signals end in Control::notify, which calls the owner's controlEvent. Lists and tabs mark
 * changes made by the program with the tamoQuiet property, so that the owner hears of the user's
 * changes only. Bitmaps, image lists, timers and tab pages laid over a tab control complete the
 * set.
 */
#include "platform/gui/controls.h"
#include "platform/gui/application.h"
#include "platform/gui/testscript.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>
#include <QTimer>

#include <algorithm>
#include <cctype>

namespace tamo::gui {

// ---------------------------------------------------------------- keys

namespace {

struct VkMap {
    int qt;
    int vk;
};
// Searched from the top in both directions, so the order decides where a code occurs twice: 13
// turns back into Key_Return, not Key_Enter, and 9 into Key_Tab, not Key_Backtab.
const VkMap kVk[] = {
    {Qt::Key_Return, 13},   {Qt::Key_Enter, 13},   {Qt::Key_Escape, 27},  {Qt::Key_Delete, 46}, {Qt::Key_PageUp, 33},
    {Qt::Key_PageDown, 34}, {Qt::Key_End, 35},     {Qt::Key_Home, 36},    {Qt::Key_Left, 37},   {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},    {Qt::Key_Down, 40},    {Qt::Key_Tab, 9},      {Qt::Key_Backtab, 9}, {Qt::Key_Backspace, 8},
    {Qt::Key_Insert, 45},   {Qt::Key_Shift, 16},   {Qt::Key_Control, 17}, {Qt::Key_Alt, 18},    {Qt::Key_Space, 32},
    {Qt::Key_Comma, 188},   {Qt::Key_Period, 190}, {Qt::Key_Minus, 189},  {Qt::Key_Plus, 187},
};

// Looks in the table first, then in the runs of letters, digits and function keys: F5 gives 112 +
// 4 = 116. A key without a code gives 0, and the hook then offers no KeyDown for it.
int qtToVk(int key) {
    for (auto& m : kVk)
        if (m.qt == key) return m.vk;
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 112 + (key - Qt::Key_F1);
    return 0;
}

// The way back, used for keys sent by the program: 116 gives Key_F1 + 4, which is F5, and 135 is
// F24, the last one. Unknown codes give 0.
int vkToQt(int vk) {
    for (auto& m : kVk)
        if (m.vk == vk) return m.qt;
    if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + (vk - 'A');
    if (vk >= '0' && vk <= '9') return Qt::Key_0 + (vk - '0');
    if (vk >= 112 && vk <= 135) return Qt::Key_F1 + (vk - 112);
    return 0;
}

// Windows character code of a key press: Ctrl+letter gives 1..26.
int charOf(const QKeyEvent* e) {
    // Worked out from the key instead of the event's text, so Ctrl+C is 3 whatever text Qt
    // supplies. For other keys the first UTF-16 unit of the text counts, and 0 means that the key
    // types nothing.
    bool ctrl = e->modifiers() & Qt::ControlModifier;
    if (ctrl && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z) return 1 + (e->key() - Qt::Key_A);
    QString t = e->text();
    if (t.isEmpty()) return 0;
    return t.at(0).unicode();
}

QString qs(const std::string& s) { return QString::fromStdString(s); }
std::string ss(const QString& s) { return s.toStdString(); }

// Routes the widget's input events to the control: key filter, focus and mouse.
class Hook : public QObject {
public:
    explicit Hook(Control* c) : c_(c) {}
    // True while the hook itself sends a copy of an event to the widget. The copy comes through
    // this same filter and must pass untouched, or it would be filtered and sent again without
    // end.
    bool bypass = false;

    bool eventFilter(QObject* obj, QEvent* ev) override {
        switch (ev->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            if (bypass) return false;
            auto* ke = static_cast<QKeyEvent*>(ev);
            KeyEvent k;
            k.key = qtToVk(ke->key());
            k.ctrl = ke->modifiers() & Qt::ControlModifier;
            k.shift = ke->modifiers() & Qt::ShiftModifier;
            k.alt = ke->modifiers() & Qt::AltModifier;
            k.autoRepeat = ke->isAutoRepeat();
            // Work the filter wants done after the widget has handled the key. It is taken out of
            // the KeyEvent, because the event is only a local description of the key.
            std::function<void()> after;
            if (ev->type() == QEvent::KeyRelease) {
                k.type = KeyEvent::KeyUp;
                if (c_->filterKey(k)) return true;
                after = std::move(k.afterBase);
            } else {
                k.type = KeyEvent::KeyDown;
                // A key without a virtual-key code skips the KeyDown step but can still be offered
                // as a character below, as with an umlaut.
                if (k.key && c_->filterKey(k)) return true;
                after = std::move(k.afterBase);
                int ch = charOf(ke);
                if (ch) {
                    // One Qt key press stands for two Windows messages, KeyDown and then Char, so
                    // the filter is asked a second time. The copy starts with an empty afterBase,
                    // which shows whether this second call asked for work of its own.
                    KeyEvent kc = k;
                    kc.afterBase = nullptr;
                    kc.type = KeyEvent::Char;
                    kc.ch = ch;
                    if (c_->filterKey(kc)) {
                        // The character is swallowed and the widget never sees the key, but what
                        // the KeyDown call asked for is still due.
                        if (after) after();
                        return true;
                    }
                    if (kc.afterBase) {
                        // Both calls asked for work: it runs in the order of the messages,
                        // KeyDown's first.
                        auto prev = std::move(after);
                        auto more = std::move(kc.afterBase);
                        after = [prev, more] {
                            if (prev) prev();
                            more();
                        };
                    }
                }
            }
            // Nothing to run afterwards, so Qt delivers the original event to the widget in the
            // usual way.
            if (!after) return false;
            // Let the widget handle the key first, then run what the filter asked for.
            bypass = true;
            // An event filter runs before the widget does. Sending a copy makes the widget handle
            // the key at once, so the work that follows sees the new text or selection; returning
            // true then stops the original, which would otherwise be handled twice.
            QKeyEvent copy(ke->type(), ke->key(), ke->modifiers(), ke->text(), ke->isAutoRepeat(), ke->count());
            QCoreApplication::sendEvent(obj, &copy);
            bypass = false;
            guarded(after);
            return true;
        }
        // Focus events are only reported; the break leads to the return of false, so the widget
        // handles them too.
        case QEvent::FocusIn: c_->notify(Event::FocusIn); break;
        case QEvent::FocusOut: c_->notify(Event::FocusOut); break;
        case QEvent::MouseButtonPress: {
            // A press in a list's rows moves the selection to the row under
            // the pointer first, as a click does: the owner then acts on the
            // row clicked, not on the one selected before.
            auto* av = qobject_cast<QAbstractItemView*>(c_->widget());
            // Only presses on the viewport hit rows. For other widgets the owner is told first and
            // the widget gets the press afterwards.
            if (!av || obj != av->viewport()) {
                c_->notify(Event::MouseDown);
                break;
            }
            // This is the copy sent below: let the view handle it.
            if (bypass) return false;
            auto* me = static_cast<QMouseEvent*>(ev);
            bypass = true;
            QMouseEvent copy(me->type(), me->position(), me->scenePosition(), me->globalPosition(), me->button(),
                             me->buttons(), me->modifiers());
            QCoreApplication::sendEvent(obj, &copy);
            bypass = false;
            c_->notify(Event::MouseDown);
            // The view has handled the copy already, so the original ends here.
            return true;
        }
        default: break;
        }
        return false;
    }

private:
    Control* c_;
};

}  // namespace

// ---------------------------------------------------------------- owners

void ControlOwner::controlEvent(Control& /*c*/, Event /*ev*/) {}
// These defaults let an owner override only what it needs; one that is being destroyed must answer
// true, which makes notify drop its events.
bool ControlOwner::isDying() const { return false; }
BaseUnits ControlOwner::baseUnits() const { return {}; }
void ControlOwner::tabPageShown(const TabControl& /*tabs*/) {}
Dialog* ControlOwner::asDialog() { return nullptr; }

// A page without a window is refused by TabControl::attachPage.
QWidget* TabPage::pageWindow() const { return nullptr; }
bool TabPage::isDying() const { return false; }

namespace {
// The name functions return references, so the empty default needs a string that outlives the
// call.
const std::string& noName() {
    static const std::string none;
    return none;
}
}  // namespace

const std::string& TabPage::className() const { return noName(); }
const std::string& TabPage::resourceName() const { return noName(); }
Dialog* TabPage::asDialog() { return nullptr; }

// ---------------------------------------------------------------- Control

Control::Control(ControlOwner* owner, const ControlResource& res, QWidget* widget)
    : owner_(owner), res_(res), widget_(widget), ctx_(std::make_unique<QObject>()) {
    // Kept besides the widget's own text, for widgets that have none: caption() falls back to it.
    caption_ = res.text;
    auto* hook = new Hook(this);
    // keyHook_ owns the hook. Qt drops a destroyed QObject from the filters of the widgets it was
    // installed on, so no event reaches a control that is gone.
    keyHook_.reset(hook);
    widget_->installEventFilter(hook);
    // The line edit of an editable combo box and the viewport of an item view receive the typing
    // and the clicks in place of the outer widget, so the same hook has to sit on them as well.
    if (auto* cb = qobject_cast<QComboBox*>(widget_); cb && cb->lineEdit()) cb->lineEdit()->installEventFilter(hook);
    if (auto* av = qobject_cast<QAbstractItemView*>(widget_)) av->viewport()->installEventFilter(hook);
}

Control::~Control() {
    // The widget may be gone already (window destroyed first).
}

// Asks the widget itself where it carries a text. A label that shows a picture, and widgets of
// other kinds, answer with the caption stored last.
std::string Control::caption() const {
    if (auto* l = qobject_cast<QLabel*>(widget_); l && l->pixmap().isNull()) return ss(l->text());
    if (auto* b = qobject_cast<QAbstractButton*>(widget_)) return ss(b->text());
    if (auto* g = qobject_cast<QGroupBox*>(widget_)) return ss(g->title());
    return caption_;
}

void Control::setCaption(const std::string& text) {
    caption_ = text;
    if (auto* l = qobject_cast<QLabel*>(widget_)) {
        // Setting a text on a QLabel removes its picture, so a picture label keeps the new caption
        // in caption_ only.
        if (l->pixmap().isNull()) l->setText(qs(text));
    } else if (auto* b = qobject_cast<QAbstractButton*>(widget_)) {
        b->setText(qs(text));
    } else if (auto* g = qobject_cast<QGroupBox*>(widget_)) {
        g->setTitle(qs(text));
    }
}

std::string Control::tooltip() const { return ss(widget_->toolTip()); }
void Control::setTooltip(const std::string& text) { widget_->setToolTip(qs(text)); }
void Control::show() { widget_->show(); }
void Control::hide() { widget_->hide(); }
// Tells whether the control itself was hidden, not whether it is on the screen: in a dialog not
// shown yet, a control that nobody hid counts as visible.
bool Control::isVisible() const { return !widget_->isHidden(); }

// Keeps the widget from painting while the object lives, so a long series of changes does not
// flicker. Switching updates on again at the end makes Qt schedule one repaint for all of them.
UpdatesHeld::UpdatesHeld(Control& control) : widget_(control.widget()) {
    if (widget_) widget_->setUpdatesEnabled(false);
}

UpdatesHeld::~UpdatesHeld() {
    if (widget_) widget_->setUpdatesEnabled(true);
}
void Control::setEnabled(bool on) { widget_->setEnabled(on); }
bool Control::isEnabled() const { return widget_->isEnabled(); }
// With this reason a line edit keeps its cursor and selection; Qt selects the whole text only when
// focus comes by Tab or a shortcut.
void Control::setFocus() { widget_->setFocus(Qt::OtherFocusReason); }
bool Control::hasFocus() const { return widget_->hasFocus(); }
void Control::setFont(const FontSpec& f) { widget_->setFont(windowsFont(f.face, f.points, f.bold, f.italic)); }

void Control::setColours(Colour text, std::optional<Colour> background) {
    QPalette pal = widget_->palette();
    // A Colour holds no opacity, so the top byte is filled in: 0xFF0000 becomes 0xFFFF0000, an
    // opaque red.
    QColor t(QRgb(0xFF000000u | text));
    // Labels, edits and lists, and buttons each read a different palette role; setting all three
    // makes the call work for any kind of control.
    pal.setColor(QPalette::WindowText, t);
    pal.setColor(QPalette::Text, t);
    pal.setColor(QPalette::ButtonText, t);
    if (background) {
        QColor b(QRgb(0xFF000000u | *background));
        pal.setColor(QPalette::Window, b);
        pal.setColor(QPalette::Base, b);
        // A child widget normally lets its parent show through, and the Window colour would stay
        // unseen without this. When no background is passed, the one set earlier remains.
        widget_->setAutoFillBackground(true);
    }
    widget_->setPalette(pal);
}

Rect Control::geometry() const {
    QRect r = widget_->geometry();
    return {r.x(), r.y(), r.width(), r.height()};
}

void Control::setGeometry(const Rect& r) { widget_->setGeometry(r.x, r.y, r.w, r.h); }

void Control::setKeyFilter(KeyFilter filter) { keyFilter_ = std::move(filter); }

// Answers true when the filter swallows the key. Should the filter throw and guarded deal with the
// exception, swallow is still false and the widget gets the key.
bool Control::filterKey(KeyEvent& ev) {
    if (!keyFilter_) return false;
    bool swallow = false;
    guarded([&] { swallow = keyFilter_(ev); });
    return swallow;
}

// The way to the owner for the events in this code. A dialog being torn down still causes focus
// and selection changes; they stop here, before they reach an owner that is half destroyed.
void Control::notify(Event ev) {
    if (!owner_ || owner_->isDying()) return;
    guarded([&] { owner_->controlEvent(*this, ev); });
}

// Typing into an editable combo box is handled by its line edit, so keys sent by the program must
// go there as well.
static QWidget* keyTarget(QWidget* w) {
    if (auto* cb = qobject_cast<QComboBox*>(w); cb && cb->lineEdit()) return cb->lineEdit();
    return w;
}

// Types one character as a press and a release. Both pass the hook like real keys, so the key
// filter sees them too.
void Control::sendChar(int ch) {
    QWidget* t = keyTarget(widget_);
    QString text(QChar(static_cast<char16_t>(ch)));
    // 'a' and 'A' both give Key_A, as on a keyboard, and the text tells them apart. Characters
    // outside printable ASCII, such as code 228, get key 0 and are carried by the text alone.
    int key = ch >= 'a' && ch <= 'z' ? Qt::Key_A + (ch - 'a') : ch >= 32 && ch < 127 ? std::toupper(ch) : 0;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(t, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(t, &release);
}

// Sends one event for a KeyDown or KeyUp. A Char is turned into a key press, because Qt has no
// character event of its own.
void Control::sendKey(const KeyEvent& ev) {
    QWidget* t = keyTarget(widget_);
    Qt::KeyboardModifiers mods;
    if (ev.ctrl) mods |= Qt::ControlModifier;
    if (ev.shift) mods |= Qt::ShiftModifier;
    if (ev.alt) mods |= Qt::AltModifier;
    if (ev.type == KeyEvent::Char) {
        // The reverse of charOf: character 3 with Ctrl becomes Ctrl+C, since Key_A + 3 - 1 is
        // Key_C.
        if (ev.ctrl && ev.ch >= 1 && ev.ch <= 26) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A + ev.ch - 1, mods | Qt::ControlModifier,
                            QString(QChar(static_cast<char16_t>(ev.ch))));
            QCoreApplication::sendEvent(t, &press);
        } else {
            sendChar(ev.ch);
        }
        return;
    }
    int key = vkToQt(ev.key);
    QString text;
    // With this text charOf finds 13, so the filter gets a Char for Return after the KeyDown, as
    // under Windows. Other plain keys sent here carry no text and therefore cause no Char.
    if (ev.key == 13) text = QStringLiteral("\r");
    QKeyEvent ke(ev.type == KeyEvent::KeyUp ? QEvent::KeyRelease : QEvent::KeyPress, key, mods, text, ev.autoRepeat);
    QCoreApplication::sendEvent(t, &ke);
}

void Control::setContextMenu(std::vector<MenuItem> items, std::function<void(const std::string&)> chosen) {
    // When items or a callback are already in place, the call only replaces what the connected
    // lambda reads. Connecting again would open the menu twice for one click.
    const bool first = menu_.empty() && !menuChosen_;
    menu_ = std::move(items);
    menuChosen_ = std::move(chosen);
    // An empty list gives the widget its standard menu back, such as the cut and paste menu of an
    // edit.
    widget_->setContextMenuPolicy(menu_.empty() ? Qt::DefaultContextMenu : Qt::CustomContextMenu);
    if (!first) return;
    QObject::connect(widget_, &QWidget::customContextMenuRequested, context(), [this](const QPoint& pos) {
        if (menu_.empty()) return;
        QMenu menu(widget_);
        for (const MenuItem& m : menu_) menu.addAction(qs(m.caption))->setData(qs(m.name));
        // For scroll areas Qt reports the position relative to the viewport, not the frame, so it
        // must be mapped from there.
        QWidget* origin = widget_;
        if (auto* sa = qobject_cast<QAbstractScrollArea*>(widget_)) origin = sa->viewport();
        // exec blocks until the menu closes and returns null when the user dismisses it.
        if (QAction* a = menu.exec(origin->mapToGlobal(pos))) (void)chooseContextItem(ss(a->data().toString()));
    });
}

// The popup menu ends here, and a caller can pick an item by name without opening it. False means
// that the name is not on offer or no callback is set; true means the callback was started.
bool Control::chooseContextItem(const std::string& name) {
    const bool offered = std::any_of(menu_.begin(), menu_.end(), [&](const MenuItem& m) { return m.name == name; });
    if (!offered || !menuChosen_) return false;
    // The callback may replace the menu; it runs with its own copy.
    const auto chosen = menuChosen_;
    guarded([&] { chosen(name); });
    return true;
}

// ---------------------------------------------------------------- FixedText, Bitmap

void FixedText::setErrorLineStyle() { setColours(0xFF0000); }

BitmapControl::BitmapControl(ControlOwner* owner, const ControlResource& res, QWidget* widget)
    : Control(owner, res, widget) {
    if (!res.bitmap.empty()) setBitmap(res.bitmap);
}

// A name that is not found gives a null pixmap and so empties the label, which caption() then
// treats as a text label again.
void BitmapControl::setBitmap(const std::string& name) {
    if (auto* l = qobject_cast<QLabel*>(widget())) l->setPixmap(loadBitmap(name));
}

void BitmapControl::setImage(const QImage& img) {
    if (auto* l = qobject_cast<QLabel*>(widget())) l->setPixmap(QPixmap::fromImage(img));
}

// ---------------------------------------------------------------- Edit

Edit::Edit(ControlOwner* owner, const ControlResource& res, QWidget* widget) : Control(owner, res, widget) {
    if (auto* le = qobject_cast<QLineEdit*>(widget)) {
        // Set before the signal is connected, so the initial text raises no Changed event. The
        // multi-line branch keeps the same order.
        le->setText(qs(res.text));
        // textChanged also fires when the program sets the text, so setCaption with a new text
        // raises Changed. In this an Edit differs from a ComboBox.
        QObject::connect(le, &QLineEdit::textChanged, context(), [this] { notify(Event::Changed); });
    } else if (auto* te = qobject_cast<QPlainTextEdit*>(widget)) {
        te->setPlainText(qs(res.text));
        if (!res.has("WANTRETURN")) {
            // As in a Windows dialog: Return presses the default button, Ctrl+Return breaks the line.
            class ReturnToDialog : public QObject {
            public:
                using QObject::QObject;
                bool eventFilter(QObject* obj, QEvent* ev) override {
                    if (ev->type() != QEvent::KeyPress) return false;
                    auto* ke = static_cast<QKeyEvent*>(ev);
                    if ((ke->key() != Qt::Key_Return && ke->key() != Qt::Key_Enter) ||
                        (ke->modifiers() & Qt::ControlModifier))
                        return false;
                    // An edit without a parent is its own window. The copy would then come
                    // straight back to this filter and be sent again endlessly.
                    if (auto* w = qobject_cast<QWidget*>(obj); w && w->window() != w) {
                        // The window gets the key because QDialog presses its default button in
                        // its own key handler.
                        QKeyEvent copy(ke->type(), ke->key(), ke->modifiers(), ke->text());
                        QCoreApplication::sendEvent(w->window(), &copy);
                    }
                    // The edit itself never sees the plain Return and breaks no line.
                    return true;
                }
            };
            // Qt asks the filter installed last first, so this one comes before the control's
            // hook, and the key filter gets no KeyDown for a Return taken here. Being a child of
            // context(), it is deleted along with that object.
            te->installEventFilter(new ReturnToDialog(context()));
        }
        QObject::connect(te, &QPlainTextEdit::textChanged, context(), [this, te] {
            // A maximum length holds for typed text too.
            int max = te->property("tamoMaxLength").toInt();
            // Zero or an unset property means no limit. With a limit of 5, pasting "abcdefgh" into
            // an empty edit leaves "abcde".
            if (max > 0 && te->toPlainText().size() > max) {
                QString t = te->toPlainText().left(max);
                // Replacing the text would raise textChanged and enter this lambda again; blocked,
                // the edit reports a single Changed for the whole step.
                QSignalBlocker b(te);
                te->setPlainText(t);
                // setPlainText puts the cursor at the start, where further typing would go in
                // front of the text.
                te->moveCursor(QTextCursor::End);
            }
            notify(Event::Changed);
        });
    }
}

// Reads the text as it stands in the widget. Qt separates lines with a bare LF, so "a" and "b" on
// two lines come back as "a\r\nb"; setCaption turns that into LF again.
std::string Edit::caption() const {
    if (auto* le = qobject_cast<QLineEdit*>(widget())) return ss(le->text());
    if (auto* te = qobject_cast<QPlainTextEdit*>(widget())) {
        // Windows multi-line edits hand out CR LF line ends.
        QString t = te->toPlainText();
        t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        return ss(t);
    }
    return {};
}

void Edit::setCaption(const std::string& text) {
    if (auto* le = qobject_cast<QLineEdit*>(widget())) {
        le->setText(qs(text));
        // setText leaves the cursor at the end; moved to the start, a text wider than the field
        // shows its beginning.
        le->setCursorPosition(0);
    } else if (auto* te = qobject_cast<QPlainTextEdit*>(widget())) {
        QString t = qs(text);
        t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        te->setPlainText(t);
    }
}

bool Edit::isMultiLine() const { return qobject_cast<QPlainTextEdit*>(widget()) != nullptr; }

void Edit::setReadOnly(bool on) {
    if (auto* le = qobject_cast<QLineEdit*>(widget())) le->setReadOnly(on);
    if (auto* te = qobject_cast<QPlainTextEdit*>(widget())) te->setReadOnly(on);
}

bool Edit::isReadOnly() const {
    if (auto* le = qobject_cast<QLineEdit*>(widget())) return le->isReadOnly();
    if (auto* te = qobject_cast<QPlainTextEdit*>(widget())) return te->isReadOnly();
    return false;
}

void Edit::setMaxLength(int chars) {
    // 32767 is Qt's own default limit and stands for "no limit" here; maxLength() turns it back
    // into 0.
    if (auto* le = qobject_cast<QLineEdit*>(widget())) le->setMaxLength(chars > 0 ? chars : 32767);
    // QPlainTextEdit has no maximum length. The property is read by the textChanged handler from
    // the constructor, so a text that is already too long is cut at its next change, not now.
    if (auto* te = qobject_cast<QPlainTextEdit*>(widget())) te->setProperty("tamoMaxLength", chars);
}

int Edit::maxLength() const {
    if (auto* le = qobject_cast<QLineEdit*>(widget())) return le->maxLength() == 32767 ? 0 : le->maxLength();
    if (auto* te = qobject_cast<QPlainTextEdit*>(widget())) return te->property("tamoMaxLength").toInt();
    return 0;
}

void Edit::selectAll() {
    if (auto* le = qobject_cast<QLineEdit*>(widget())) le->selectAll();
    if (auto* te = qobject_cast<QPlainTextEdit*>(widget())) te->selectAll();
}

// Positions count from 0 and take a line break as one character, unlike caption(): in "a\r\nb" the
// b is at position 2 here, not 3.
void Edit::setSelection(int start, int length) {
    if (auto* le = qobject_cast<QLineEdit*>(widget())) le->setSelection(start, length);
    if (auto* te = qobject_cast<QPlainTextEdit*>(widget())) {
        QTextCursor c = te->textCursor();
        // The first call places both ends of the selection, the second moves only the cursor and
        // leaves the anchor at the start.
        c.setPosition(start);
        c.setPosition(start + length, QTextCursor::KeepAnchor);
        te->setTextCursor(c);
    }
}

int Edit::cursorPosition() const {
    if (auto* le = qobject_cast<QLineEdit*>(widget())) return le->cursorPosition();
    if (auto* te = qobject_cast<QPlainTextEdit*>(widget())) return te->textCursor().position();
    return 0;
}

// Counts the rows on display: a paragraph wrapped over three rows followed by a short one makes 4.
// A paragraph not laid out yet counts as 1, as does a single-line edit.
int Edit::lineCount() const {
    auto* te = qobject_cast<QPlainTextEdit*>(widget());
    if (!te) return 1;
    int n = 0;
    for (QTextBlock b = te->document()->begin(); b.isValid(); b = b.next())
        n += b.layout() && b.layout()->lineCount() > 0 ? b.layout()->lineCount() : 1;
    return n;
}

// ---------------------------------------------------------------- ComboBox

ComboBox::ComboBox(ControlOwner* owner, const ControlResource& res, QWidget* widget) : Control(owner, res, widget) {
    auto* cb = static_cast<QComboBox*>(widget);
    // The height in a dialog resource covers the opened list of a combo box. It is kept apart from
    // closedHeight(), which measures the widget.
    dropped_ = res.h;
    if (cb->isEditable() && res.limit > 0) cb->lineEdit()->setMaxLength(res.limit);
    // activated, like textEdited below, fires only for what the user does. Choosing an item or
    // setting the text from the program therefore raises no event and needs no Quiet.
    QObject::connect(cb, qOverload<int>(&QComboBox::activated), context(), [this] { notify(Event::SelectionChanged); });
    if (cb->isEditable())
        QObject::connect(cb->lineEdit(), &QLineEdit::textEdited, context(), [this] { notify(Event::Changed); });
}

static QComboBox* combo(QWidget* w) { return static_cast<QComboBox*>(w); }

std::string ComboBox::caption() const { return ss(combo(widget())->currentText()); }

void ComboBox::setCaption(const std::string& text) {
    auto* cb = combo(widget());
    if (cb->isEditable()) {
        int i = cb->findText(qs(text), Qt::MatchExactly);
        // An unknown text gives index -1, no item. The index must be set before the text, because
        // changing it overwrites the line edit.
        cb->setCurrentIndex(i);
        cb->setEditText(qs(text));
    } else {
        // A box that cannot be edited shows only its own items; an unknown text leaves it without
        // a selection, and caption() is then empty.
        cb->setCurrentIndex(cb->findText(qs(text), Qt::MatchExactly));
    }
}

bool ComboBox::isEditable() const { return combo(widget())->isEditable(); }

int ComboBox::addItem(const std::string& text, const std::string& value) { return addItem(text, value, 0); }

// Inserts before item beforeNo and returns the new item's number. With three items, 2 puts it at
// index 1 and returns 2; 0, or a number past the end such as 4, appends it and returns 4.
int ComboBox::addItem(const std::string& text, const std::string& value, int beforeNo) {
    auto* cb = combo(widget());
    int cur = cb->currentIndex();
    // Saved before the insertion: the first item added to an empty box is selected by Qt, which
    // replaces whatever was typed.
    QString edit = cb->isEditable() ? cb->currentText() : QString();
    int at = beforeNo >= 1 && beforeNo <= cb->count() ? beforeNo - 1 : cb->count();
    cb->insertItem(at, qs(text), qs(value));
    // Adding items never selects one (as CB_ADDSTRING).
    if (cur < 0 && cb->currentIndex() >= 0) {
        cb->setCurrentIndex(-1);
        if (cb->isEditable()) cb->setEditText(edit);
    }
    return at + 1;
}

// False for a number out of range. The items behind the deleted one move up by one number.
bool ComboBox::deleteItem(int no) {
    auto* cb = combo(widget());
    if (no < 1 || no > cb->count()) return false;
    cb->removeItem(no - 1);
    return true;
}

void ComboBox::clear() {
    auto* cb = combo(widget());
    cb->clear();
    if (cb->isEditable()) cb->setEditText(QString());
}

int ComboBox::itemCount() const { return combo(widget())->count(); }

// A number out of range gives an empty text, the same answer as for an item whose text is empty.
std::string ComboBox::itemText(int no) const {
    auto* cb = combo(widget());
    return no >= 1 && no <= cb->count() ? ss(cb->itemText(no - 1)) : std::string();
}

std::string ComboBox::itemValue(int no) const {
    auto* cb = combo(widget());
    return no >= 1 && no <= cb->count() ? ss(cb->itemData(no - 1).toString()) : std::string();
}

// Qt's -1 for "no item" becomes 0.
int ComboBox::currentItemNo() const { return combo(widget())->currentIndex() + 1; }

// 0 or a number out of range removes the selection, so a value from currentItemNo() can always be
// put back while the items stay the same.
void ComboBox::setCurrentItemNo(int no) {
    auto* cb = combo(widget());
    cb->setCurrentIndex(no >= 1 && no <= cb->count() ? no - 1 : -1);
}

std::string ComboBox::currentValue() const { return itemValue(currentItemNo()); }

// Qt answers -1 when nothing matches, which becomes 0. findValue works alike on the value stored
// with each item.
int ComboBox::findText(const std::string& text) const {
    return combo(widget())->findText(qs(text), Qt::MatchExactly | Qt::MatchCaseSensitive) + 1;
}

int ComboBox::findValue(const std::string& value) const { return combo(widget())->findData(qs(value)) + 1; }

// An unknown text returns false and leaves the present selection alone, unlike setCaption, which
// drops it.
bool ComboBox::selectText(const std::string& text) {
    int no = findText(text);
    if (no) setCurrentItemNo(no);
    return no != 0;
}

bool ComboBox::selectValue(const std::string& value) {
    int no = findValue(value);
    if (no) setCurrentItemNo(no);
    return no != 0;
}

void ComboBox::setMaxLength(int chars) {
    if (auto* le = combo(widget())->lineEdit()) le->setMaxLength(chars > 0 ? chars : 32767);
}

int ComboBox::closedHeight() const { return widget()->height(); }

// ---------------------------------------------------------------- ListBox

namespace {
// The cast is not checked: a ListBox must be given a QListWidget.
QListWidget* lw(QWidget* w) { return static_cast<QListWidget*>(w); }
}  // namespace

ListBox::ListBox(ControlOwner* owner, const ControlResource& res, QWidget* widget) : Control(owner, res, widget) {
    auto* l = lw(widget);
    if (!res.tabStops.empty()) setTabStops(res.tabStops);
    QObject::connect(l, &QListWidget::itemSelectionChanged, context(), [this, l] {
        // Qt raises this signal for changes by the program as well. Methods that alter the list
        // hold a Quiet meanwhile, so the owner hears only what the user did.
        if (!l->property("tamoQuiet").toBool()) notify(Event::SelectionChanged);
    });
    QObject::connect(l, &QListWidget::itemDoubleClicked, context(), [this] { notify(Event::DoubleClicked); });
    // A mouse click on an item, also on the one already selected; keys that
    // move the selection do not click.
    QObject::connect(l, &QListWidget::itemClicked, context(), [this] { notify(Event::Clicked); });
}

namespace {
// Marks a widget as being changed by the program until the scope ends, on early returns too. The
// destructor sets false, not the value found before, so an inner Quiet ends the outer one: methods
// that hold one work on the Qt widget directly.
struct Quiet {
    QObject* o;
    explicit Quiet(QObject* obj) : o(obj) { o->setProperty("tamoQuiet", true); }
    ~Quiet() { o->setProperty("tamoQuiet", false); }
};

// Draws item texts with the list box's tab stops.
class TabDelegate : public QStyledItemDelegate {
public:
    TabDelegate(QObject* parent, QList<qreal> stops) : QStyledItemDelegate(parent), stops_(std::move(stops)) {}
    // Draws a row in two steps: the style paints background, selection and icon with the text
    // taken out, then the text goes on top with the tab stops, which the style itself does not
    // know.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        QString text = opt.text;
        opt.text.clear();
        const QWidget* w = opt.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, p, w);
        QRect r = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, w).adjusted(2, 0, -2, 0);
        QTextOption to(Qt::AlignLeft | Qt::AlignVCenter);
        to.setTabArray(stops_);
        to.setWrapMode(QTextOption::NoWrap);
        // The view uses the same painter for the next rows, so pen and font must be put back.
        p->save();
        // The style no longer draws the text, so the colour for a selected row has to be picked
        // here; otherwise the text could vanish in the highlight.
        p->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        p->setFont(opt.font);
        p->drawText(r, text, to);
        p->restore();
    }

private:
    QList<qreal> stops_;
};

}  // namespace

bool ListBox::isMultiSelect() const { return lw(widget())->selectionMode() != QAbstractItemView::SingleSelection; }

int ListBox::addItem(const std::string& text, const std::string& value) { return addItem(text, value, 0); }

// Numbers work as in ComboBox::addItem: beforeNo 0 or out of range appends.
int ListBox::addItem(const std::string& text, const std::string& value, int beforeNo) {
    auto* l = lw(widget());
    Quiet q(l);
    int at = beforeNo >= 1 && beforeNo <= l->count() ? beforeNo - 1 : l->count();
    auto* item = new QListWidgetItem(qs(text));
    // The value travels with the item, so sorting and deleting cannot separate the two; itemValue
    // and findValue read it from there.
    item->setData(Qt::UserRole, qs(value));
    l->insertItem(at, item);
    // A sorted list puts the item where its text belongs, whatever beforeNo says, so the number is
    // asked for afterwards.
    if (l->isSortingEnabled()) at = l->row(item);
    return at + 1;
}

bool ListBox::deleteItem(int no) {
    auto* l = lw(widget());
    if (no < 1 || no > l->count()) return false;
    Quiet q(l);
    // takeItem only detaches the item and hands it to the caller, who has to delete it.
    delete l->takeItem(no - 1);
    return true;
}

void ListBox::clear() {
    Quiet q(widget());
    lw(widget())->clear();
}

int ListBox::itemCount() const { return lw(widget())->count(); }

std::string ListBox::itemText(int no) const {
    auto* l = lw(widget());
    return no >= 1 && no <= l->count() ? ss(l->item(no - 1)->text()) : std::string();
}

std::string ListBox::itemValue(int no) const {
    auto* l = lw(widget());
    return no >= 1 && no <= l->count() ? ss(l->item(no - 1)->data(Qt::UserRole).toString()) : std::string();
}

// In a sorted list the new text can move the item, which changes its number.
bool ListBox::setItemText(int no, const std::string& text) {
    auto* l = lw(widget());
    if (no < 1 || no > l->count()) return false;
    l->item(no - 1)->setText(qs(text));
    return true;
}

// Compares whole texts, case included. Among duplicates the lowest number wins, and 0 means none.
int ListBox::findText(const std::string& text) const {
    auto* l = lw(widget());
    QString t = qs(text);
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->text() == t) return i + 1;
    return 0;
}

int ListBox::findValue(const std::string& value) const {
    auto* l = lw(widget());
    QString v = qs(value);
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->data(Qt::UserRole).toString() == v) return i + 1;
    return 0;
}

// Qt's current item is the row with the caret, which need not be selected. A single-selection list
// answers 0 in that case. A multi-selection list answers the lowest selected row instead: caret on
// 5, rows 2 and 4 selected gives 2.
int ListBox::currentItemNo() const {
    auto* l = lw(widget());
    if (!isMultiSelect()) {
        auto* it = l->currentItem();
        return it && it->isSelected() ? l->row(it) + 1 : 0;
    }
    auto* it = l->currentItem();
    if (it && it->isSelected()) return l->row(it) + 1;
    auto sel = selectedItems();
    return sel.empty() ? 0 : sel.front();
}

// Leaves just this row selected and scrolls it into view. 0 or a number out of range only clears
// the selection.
void ListBox::setCurrentItemNo(int no) {
    auto* l = lw(widget());
    Quiet q(l);
    l->clearSelection();
    if (no >= 1 && no <= l->count()) {
        l->setCurrentRow(no - 1, QItemSelectionModel::ClearAndSelect);
        l->scrollToItem(l->item(no - 1));
    }
}

// The numbers come in ascending order, on which currentItemNo() relies when it takes the first.
std::vector<int> ListBox::selectedItems() const {
    auto* l = lw(widget());
    std::vector<int> out;
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->isSelected()) out.push_back(i + 1);
    return out;
}

int ListBox::selectedCount() const { return static_cast<int>(selectedItems().size()); }

bool ListBox::isSelected(int no) const {
    auto* l = lw(widget());
    return no >= 1 && no <= l->count() && l->item(no - 1)->isSelected();
}

void ListBox::selectItem(int no, bool on) {
    auto* l = lw(widget());
    if (no < 1 || no > l->count()) return;
    Quiet q(l);
    // Choosing a row in a single-selection list first releases the one selected so far.
    // Deselecting touches only the row named.
    if (!isMultiSelect() && on) l->clearSelection();
    l->item(no - 1)->setSelected(on);
}

void ListBox::deselectAll() {
    Quiet q(widget());
    lw(widget())->clearSelection();
}

int ListBox::caret() const {
    auto* l = lw(widget());
    return l->currentRow() + 1;
}

void ListBox::setCaret(int no) {
    auto* l = lw(widget());
    if (no < 1 || no > l->count()) return;
    Quiet q(l);
    // NoUpdate moves the caret and leaves every selection as it is; plain setCurrentRow would
    // select the row.
    l->setCurrentRow(no - 1, QItemSelectionModel::NoUpdate);
}

// The stops come in dialog units and are turned into pixels with the owner's base units, or with
// default units when there is no owner.
void ListBox::setTabStops(const std::vector<int>& dlu) {
    BaseUnits bu = ownerObject() ? ownerObject()->baseUnits() : BaseUnits{};
    QList<qreal> stops;
    for (int d : dlu) stops.push_back(dluToPxX(d, bu));
    auto* l = lw(widget());
    auto* old = l->itemDelegate();
    l->setItemDelegate(new TabDelegate(l, stops));
    // A view does not own its delegate, so the replaced one must be released here, but only if it
    // belongs to this list. deleteLater keeps it alive in case the view is still using it.
    if (old && old->parent() == l) old->deleteLater();
}

// px is the width of the widest text. The bar is forced on when that exceeds the visible width and
// otherwise left to Qt.
void ListBox::setHorizontalExtent(int px) {
    auto* l = lw(widget());
    l->setHorizontalScrollBarPolicy(px > l->viewport()->width() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
}

int ListBox::textWidth(const std::string& text) const {
    return QFontMetrics(widget()->font()).horizontalAdvance(qs(text));
}

// ---------------------------------------------------------------- Buttons

Button::Button(ControlOwner* owner, const ControlResource& res, QWidget* widget) : Control(owner, res, widget) {
    auto* b = static_cast<QAbstractButton*>(widget);
    if (!res.bitmap.empty()) setBitmap(res.bitmap);
    // clicked comes from the user's clicks and keys; setChecked does not raise it, so the program
    // can set the state silently.
    QObject::connect(b, &QAbstractButton::clicked, context(), [this] { notify(Event::Clicked); });
}

// Does by hand what a click does, and like a click does nothing on a disabled button. A check box
// flips, a radio button only goes on, and then Clicked is raised directly, since setChecked does
// not cause it.
void Button::press() {
    auto* b = static_cast<QAbstractButton*>(widget());
    if (!b->isEnabled()) return;
    if (qobject_cast<QCheckBox*>(b)) {
        b->setChecked(!b->isChecked());
    } else if (qobject_cast<QRadioButton*>(b)) {
        b->setChecked(true);
    }
    notify(Event::Clicked);
}

bool Button::isChecked() const { return static_cast<QAbstractButton*>(widget())->isChecked(); }
void Button::setChecked(bool on) { static_cast<QAbstractButton*>(widget())->setChecked(on); }

bool Button::isDefault() const {
    auto* pb = qobject_cast<QPushButton*>(widget());
    return pb && pb->isDefault();
}

void Button::setBitmap(const std::string& name) {
    auto* b = static_cast<QAbstractButton*>(widget());
    QPixmap pm = loadBitmap(name);
    b->setIcon(QIcon(pm));
    // Without this the style's default icon size would shrink a larger picture.
    if (!pm.isNull()) b->setIconSize(pm.size());
}

Button* RadioGroup::checked() const {
    for (auto* b : buttons_)
        if (b->isChecked()) return b;
    return nullptr;
}

std::string RadioGroup::checkedName() const {
    auto* b = checked();
    return b ? b->name() : std::string();
}

// The other buttons go off through Qt's exclusive grouping, not here. An unknown name returns
// false and changes nothing.
bool RadioGroup::check(const std::string& buttonName) {
    for (auto* b : buttons_)
        if (b->name() == buttonName) {
            b->setChecked(true);
            return true;
        }
    return false;
}

void RadioGroup::uncheckAll() {
    for (auto* b : buttons_) {
        auto* ab = static_cast<QAbstractButton*>(b->widget());
        // An exclusive group keeps its checked button; let go of it for the moment.
        QButtonGroup* g = ab->group();
        // Remembered so that a group that was not exclusive before is not made so afterwards.
        const bool exclusive = g && g->exclusive();
        if (exclusive) g->setExclusive(false);
        ab->setChecked(false);
        if (exclusive) g->setExclusive(true);
    }
}

// ---------------------------------------------------------------- TabControl

TabControl::TabControl(ControlOwner* owner, const ControlResource& res, QWidget* widget) : Control(owner, res, widget) {
    auto* tw = static_cast<QTabWidget*>(widget);
    QObject::connect(tw, &QTabWidget::currentChanged, context(), [this, tw] {
        // Done even for quiet changes: the pages lie outside the tab widget and must follow its
        // current tab whoever switched it.
        syncPages();
        // When the program switches, selectPage() tells the owner about the page itself, without
        // SelectionChanged.
        if (tw->property("tamoQuiet").toBool()) return;
        notify(Event::SelectionChanged);
        pageShown();
    });
}

void TabControl::pageShown() const {
    if (ControlOwner* o = ownerObject()) o->tabPageShown(*this);
}

// Lays a page's window over the area below the tabs and ties it to a tab that must exist already.
// False when the name is unknown or the page has no window. The page is not owned.
bool TabControl::attachPage(const std::string& name, TabPage& page) {
    QWidget* pw = page.pageWindow();
    if (!pageNo(name) || !pw) return false;
    // The page becomes a sibling of the tab widget, not its child. displayArea() therefore answers
    // in the coordinates of this common parent.
    QWidget* host = widget()->parentWidget();
    // The Qt::Widget flag turns a dialog, normally a window of its own, into an embedded child.
    // setParent also hides it; syncPages() below shows it again if its tab is the current one.
    if (pw->parentWidget() != host) pw->setParent(host, Qt::Widget);
    // The page keeps its own size, at the top left of the display area.
    const Rect r = displayArea();
    pw->move(r.x, r.y);
    // Siblings overlap, so the page must lie above the tab widget to be seen.
    pw->raise();
    attached_[name] = &page;
    // A page that goes before its owner leaves no dangling entry.
    QObject::connect(pw, &QObject::destroyed, context(), [this, name, &page] {
        auto it = attached_.find(name);
        // Another page may have taken the name since; the comparison keeps its entry. Only the
        // address is compared, the old page is not touched.
        if (it != attached_.end() && it->second == &page) attached_.erase(it);
    });
    syncPages();
    return true;
}

Dialog* TabControl::attachedPage(const std::string& name) const {
    auto it = attached_.find(name);
    return it == attached_.end() ? nullptr : it->second->asDialog();
}

// Shows the page of the current tab and hides the other attached ones. Needed after every change
// of tabs, attached pages or names.
void TabControl::syncPages() {
    const std::string cur = currentPage();
    for (auto& [name, page] : attached_) {
        // A page being destroyed may have no usable window any more.
        if (page->isDying()) continue;
        // Qt does not hide a sibling along with the tab widget, so a hidden tab control has to
        // hide its pages here.
        const bool shown = name == cur && isVisible();
        page->pageWindow()->setVisible(shown);
        if (shown) test::record({"page", page->className(), page->resourceName()});
    }
}

// Icons may be assigned before the list is there, so the remembered numbers are applied again. The
// loop only overwrites entries that exist, which keeps its iteration valid. The list is not owned
// and must live while it is set.
void TabControl::setImageList(ImageList* list) {
    images_ = list;
    for (const auto& [name, image] : pageImages_) (void)setPageImage(name, image);
}

bool TabControl::setPageImage(const std::string& name, int image) {
    const int no = pageNo(name);
    if (!no) return false;
    // Remembered even when there is no list or the number is out of range; the tab then shows no
    // icon.
    pageImages_[name] = image;
    QIcon icon;
    if (images_ && image >= 1 && image <= images_->count()) icon = QIcon(images_->image(image));
    static_cast<QTabWidget*>(widget())->setTabIcon(no - 1, icon);
    return true;
}

int TabControl::pageImage(const std::string& name) const {
    auto it = pageImages_.find(name);
    return it == pageImages_.end() ? 0 : it->second;
}

int TabControl::addPage(const std::string& name, const std::string& caption) {
    auto* tw = static_cast<QTabWidget*>(widget());
    // The first tab added becomes the current one and Qt signals that; the owner is not to take it
    // for a choice by the user.
    Quiet q(tw);
    auto* page = new QWidget;
    // The tab's own widget is only an empty placeholder, so it lets mouse events through.
    page->setAttribute(Qt::WA_TransparentForMouseEvents);
    tw->addTab(page, QString::fromStdString(caption));
    // A hidden tab widget lays its bar out only when shown: until then the
    // bar keeps the width of the tabs it had and would cut the new caption.
    if (!tw->isVisible()) {
        const QSize hint = tw->tabBar()->sizeHint();
        // The bar gets the width its captions need, but no more than the widget has: a hint of 340
        // in a widget 300 wide gives 300.
        tw->tabBar()->resize(std::min(hint.width(), tw->width()), hint.height());
    }
    // names_ runs parallel to Qt's tabs: names_[0] belongs to tab 0, page number 1. Adding and
    // removing must always change both.
    names_.push_back(name);
    return static_cast<int>(names_.size());
}

int TabControl::pageCount() const { return static_cast<int>(names_.size()); }

std::string TabControl::pageName(int no) const { return no >= 1 && no <= pageCount() ? names_[no - 1] : std::string(); }

int TabControl::pageNo(const std::string& name) const {
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return static_cast<int>(i) + 1;
    return 0;
}

// Switches tabs on behalf of the program: no SelectionChanged, but the owner's tabPageShown runs
// if the tab really changed.
bool TabControl::selectPage(const std::string& name) {
    int no = pageNo(name);
    if (!no) return false;
    auto* tw = static_cast<QTabWidget*>(widget());
    Quiet q(tw);
    const bool change = tw->currentIndex() != no - 1;
    tw->setCurrentIndex(no - 1);
    // Qt sends no signal when the tab is current already, so the pages are brought in line here in
    // any case.
    syncPages();
    if (change) pageShown();
    return true;
}

// With no tabs Qt answers -1, which becomes page number 0 and thus an empty name.
std::string TabControl::currentPage() const { return pageName(static_cast<QTabWidget*>(widget())->currentIndex() + 1); }

bool TabControl::setPageCaption(const std::string& name, const std::string& caption) {
    int no = pageNo(name);
    if (!no) return false;
    static_cast<QTabWidget*>(widget())->setTabText(no - 1, QString::fromStdString(caption));
    return true;
}

bool TabControl::removePage(const std::string& name) {
    int no = pageNo(name);
    if (!no) return false;
    auto* tw = static_cast<QTabWidget*>(widget());
    Quiet q(tw);
    // Fetched before removeTab, which takes the widget out without deleting it and shifts the tabs
    // behind it.
    QWidget* page = tw->widget(no - 1);
    tw->removeTab(no - 1);
    delete page;
    names_.erase(names_.begin() + (no - 1));
    if (auto it = attached_.find(name); it != attached_.end()) {
        // Once out of attached_ the page is no longer reached by syncPages() and would stay on the
        // screen. It is hidden, not destroyed.
        it->second->pageWindow()->hide();
        attached_.erase(it);
    }
    pageImages_.erase(name);
    // removeTab may already have signalled a new current tab while names_ still held the old
    // entry; only now do numbers and names match again.
    syncPages();
    return true;
}

// The room below the tab bar, less a border of 2 pixels on each side. A widget at 10,20 sized 300
// x 200 with a bar 24 high gives 12,46 and 296 x 172.
Rect TabControl::displayArea() const {
    auto* tw = static_cast<QTabWidget*>(widget());
    int th = tw->tabBar()->sizeHint().height();
    QRect r = tw->geometry();
    return {r.x() + 2, r.y() + th + 2, r.width() - 4, r.height() - th - 4};
}

// ---------------------------------------------------------------- ProgressBar

ProgressBar::ProgressBar(ControlOwner* owner, const ControlResource& res, QWidget* widget)
    : Control(owner, res, widget) {}

void ProgressBar::setRange(int lo, int hi) { static_cast<QProgressBar*>(widget())->setRange(lo, hi); }

void ProgressBar::setPosition(int pos) {
    auto* pb = static_cast<QProgressBar*>(widget());
    pb->setValue(pos);
    // Paints at once, so the bar advances during long work that never returns to the event loop.
    pb->repaint();
}

int ProgressBar::position() const { return static_cast<QProgressBar*>(widget())->value(); }

// ---------------------------------------------------------------- CustomControl

namespace {
// Hands painting and clicks to callbacks, so the code behind a custom control needs no widget
// class of its own. Without a painter the widget stays blank.
class PaintWidget : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void(QPainter&, const Rect&)> paint;
    std::function<void()> clicked;

protected:
    void paintEvent(QPaintEvent*) override {
        if (!paint) return;
        QPainter p(this);
        paint(p, Rect{0, 0, width(), height()});
    }
    // Reacts to the press, not the release. The hook sees the press first, so the owner gets
    // MouseDown and then Clicked.
    void mousePressEvent(QMouseEvent*) override {
        if (clicked) clicked();
    }
};
}  // namespace

QWidget* makeCustomWidget(QWidget* parent) { return new PaintWidget(parent); }

CustomControl::CustomControl(ControlOwner* owner, const ControlResource& res, QWidget* widget)
    : Control(owner, res, widget) {
    // PaintWidget declares no Qt meta-object, hence dynamic_cast. With a widget of another class
    // the control raises no Clicked and ignores its painter.
    if (auto* pw = dynamic_cast<PaintWidget*>(widget)) pw->clicked = [this] { notify(Event::Clicked); };
}

void CustomControl::setPainter(std::function<void(QPainter&, const Rect&)> paint) {
    if (auto* pw = dynamic_cast<PaintWidget*>(widget())) pw->paint = std::move(paint);
}

// Paints before it returns; update() below only asks for a repaint, and Qt merges several such
// requests into one.
void CustomControl::redraw() { widget()->repaint(); }
void CustomControl::update() { widget()->update(); }

// ---------------------------------------------------------------- ImageList, bitmaps

struct ImageList::Impl {
    std::vector<QPixmap> images;
};

ImageList::ImageList(int width, int height) : w_(width), h_(height), d(std::make_unique<Impl>()) {}
ImageList::~ImageList() = default;

// Returns the number of the new image, counted from 1, or 0 for a null pixmap, which is not
// stored.
int ImageList::add(const QPixmap& pm) {
    if (pm.isNull()) return 0;
    // All images in a list share one size. Others are stretched without regard to their
    // proportions: 32 x 16 in a 16 x 16 list is squeezed to half its width.
    d->images.push_back(
        pm.size() == QSize(w_, h_) ? pm : pm.scaled(w_, h_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return static_cast<int>(d->images.size());
}

int ImageList::addBitmap(const std::string& resourceName) { return add(loadBitmap(resourceName)); }

int ImageList::addFile(const std::string& path) {
    // A QPixmap cannot be made without an application object.
    ensureApplication();
    return add(QPixmap(qs(path)));
}

int ImageList::count() const { return static_cast<int>(d->images.size()); }

QPixmap ImageList::image(int no) const { return no >= 1 && no <= count() ? d->images[no - 1] : QPixmap(); }

namespace {
std::vector<std::string>& bitmapFolders() {
    static std::vector<std::string> f;
    return f;
}
}  // namespace

// Folders are searched in the order they were added, and only after the compiled-in bitmaps.
void addBitmapFolder(const std::string& folder) { bitmapFolders().push_back(folder); }

// Finds a bitmap by its name without extension: compiled-in resources first, then the added
// folders. Nothing found, or an empty name, gives a null pixmap.
QPixmap loadBitmap(const std::string& name) {
    ensureApplication();
    if (name.empty()) return {};
    QString n = qs(name);
    // Resource paths, and file names on many systems, distinguish case. "Open" is tried as Open,
    // OPEN and open, each with four extensions, so up to 12 paths per place; the first that exists
    // is taken.
    const QStringList names = {n, n.toUpper(), n.toLower()};
    const QStringList exts = {QStringLiteral(".png"), QStringLiteral(".bmp"), QStringLiteral(".PNG"),
                              QStringLiteral(".BMP")};
    for (const auto& nm : names)
        for (const auto& e : exts) {
            QString p = QStringLiteral(":/bitmaps/") + nm + e;
            if (QFile::exists(p)) return QPixmap(p);
        }
    for (const auto& folder : bitmapFolders())
        for (const auto& nm : names)
            for (const auto& e : exts) {
                QString p = qs(folder) + QLatin1Char('/') + nm + e;
                if (QFileInfo::exists(p)) return QPixmap(p);
            }
    return {};
}

// ---------------------------------------------------------------- Timer

struct Timer::Impl {
    QTimer timer;
    std::function<void()> tick;
};

Timer::Timer(std::function<void()> tick) : d(std::make_unique<Impl>()) {
    ensureApplication();
    d->tick = std::move(tick);
    // The tick is called from Qt's event loop, so its exceptions go through guarded. It fires only
    // while an event loop runs.
    QObject::connect(&d->timer, &QTimer::timeout, [this] { guarded(d->tick); });
}

Timer::~Timer() = default;
void Timer::start(int intervalMs) { d->timer.start(intervalMs); }
void Timer::stop() { d->timer.stop(); }
bool Timer::isRunning() const { return d->timer.isActive(); }
int Timer::interval() const { return d->timer.interval(); }

namespace {
// A child object of the widget that carries image lists, so they are freed along with the widget
// that draws from them.
class ImageListKeeper : public QObject, public KeptImageLists {
public:
    explicit ImageListKeeper(QObject* parent) : QObject(parent) {}
};
}  // namespace

void setIconRowHeight(ListView& lv) {
    auto& keeper = keptImageLists(lv);
    // An empty list whose images would be 1 wide and 16 high. The view gets a bare pointer; the
    // keeper's shared_ptr is what keeps the list alive.
    keeper.images = std::make_shared<ImageList>(1, 16);
    lv.setSmallImageList(keeper.images.get());
}

// Returns the one keeper of the control's widget and creates it on first use, so repeated calls
// share it.
KeptImageLists& keptImageLists(Control& control) {
    QWidget* w = control.widget();
    if (!w) {
        // A control without window: one set for the process.
        static ImageListKeeper* orphan = new ImageListKeeper(nullptr);
        return *orphan;
    }
    for (QObject* child : w->children())
        if (auto* k = dynamic_cast<ImageListKeeper*>(child)) return *k;
    // The widget, as parent, owns the new keeper and deletes it.
    return *new ImageListKeeper(w);
}

}  // namespace tamo::gui
