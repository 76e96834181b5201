#include "platform/gui/dialog.h"

#include "platform/codepage/asciicase.h"
#include "platform/gui/application.h"
#include "platform/gui/render.h"
#include "platform/gui/testhooks.h"
#include "platform/gui/testscript.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMoveEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTabWidget>
#include <QTreeWidget>

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace tamo::gui {

QWidget* makeCustomWidget(QWidget* parent);

namespace {

// Push buttons of the program are flat and left-aligned. Their text starts
// two pixels inside the edge, as Windows draws a button's label; check boxes
// and radio buttons put their text 16 pixels from their left edge, as
// Windows does (the 13-pixel box and half a digit). Group boxes: below.
const char* kButtonStyle =
    "QPushButton { text-align: left; padding: 0px 1px; border: 1px solid #7a7a7a; background: #f0f0f0; }"
    "QPushButton:default { border: 2px solid #1a1a1a; }"
    "QPushButton:pressed { background: #d8d8d8; }"
    "QPushButton:disabled { color: #8a8a8a; border-color: #b0b0b0; }"
    "QCheckBox, QRadioButton { spacing: 2px; }"
    // A group box draws its frame half a line below its top, with or without
    // a title, as Windows does: boxes stacked a few units into each other
    // show two separate frames.
    "QGroupBox { border: 1px solid #b4b4b4; margin-top: 6px; }"
    "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 6px; padding: 0px 1px; }";

// A push button with a bitmap shows the bitmap alone, centred, as Windows
// bitmap buttons do; its caption stays its name and its mnemonic.
class BitmapPushButton : public QPushButton {
public:
    BitmapPushButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
        setProperty(kBitmapOnlyProperty, true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter p(this);
        QStyleOptionButton opt;
        initStyleOption(&opt);
        opt.text.clear();
        opt.icon = QIcon();
        p.drawControl(QStyle::CE_PushButton, opt);
        // At its own size inside the border; a button smaller than its
        // bitmap shows the middle of it.
        const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
        const QRect area = rect().adjusted(1, 1, -1, -1);
        const QPixmap pm = icon().pixmap(iconSize(), devicePixelRatio(), mode);
        const QSize size = pm.deviceIndependentSize().toSize();
        p.setClipRect(area);
        p.drawPixmap(QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, size, area), pm);
    }
};

class DialogWindow : public QDialog {
public:
    DialogWindow(Dialog* d, QWidget* owner) : QDialog(owner), d_(d) {}
    Dialog* d_;
    bool ending = false;

    void reject() override {
        // Escape (and the close box, below) act as Cancel.
        if (d_) d_->cancelRequested();
    }

protected:
    void moveEvent(QMoveEvent* e) override {
        QDialog::moveEvent(e);
        if (d_ && !d_->isDying()) guarded([this] { d_->moved(); });
    }
    void closeEvent(QCloseEvent* e) override {
        if (ending || !d_ || d_->isEnded()) {
            e->accept();
            return;
        }
        e->ignore();
        d_->cancelRequested();
    }
};

}  // namespace

struct Dialog::Loop {
    QEventLoop* loop = nullptr;
};

Dialog::Dialog(QWidget* owner, const std::string& resourceName) : Dialog(owner, dialogResource(resourceName)) {}

Dialog::Dialog(QWidget* owner, std::shared_ptr<const DialogResource> res)
    : res_(std::move(res)), loop_(std::make_unique<Loop>()) {
    ensureApplication();
    className_ = res_->name;
    build(owner);
}

Dialog::~Dialog() {
    dying_ = true;
    timers_.clear();
    if (loop_->loop) loop_->loop->exit(0);
    QPointer<QDialog> w = window_;
    if (w) {
        static_cast<DialogWindow*>(w.data())->d_ = nullptr;
        delete w.data();
    }
    controls_.clear();
}

const std::string& Dialog::resourceName() const { return res_->name; }

QWidget* Dialog::ownerWindow() const { return window_ ? window_->parentWidget() : nullptr; }

Dialog* Dialog::fromWindow(QWidget* w) {
    for (; w; w = w->parentWidget())
        if (auto* dw = dynamic_cast<DialogWindow*>(w)) return dw->d_;
    return nullptr;
}

namespace {

// The dialog's window as its resource describes it: caption, font, size and
// place, a child inside its owner or a dialog of its own. `window` is set as
// soon as the window exists; `bu` gets the base units of the dialog's font.
QDialog* openWindow(Dialog* dialog, const DialogResource& r, QWidget* owner, QDialog*& window, BaseUnits& bu) {
    auto* w = new DialogWindow(dialog, owner);
    window = w;
    w->setObjectName(QString::fromStdString(r.name));
    w->setWindowTitle(QString::fromStdString(r.caption));
    QFont font = windowsFont(r.font.face, r.font.points, r.font.bold);
    w->setFont(font);
    w->setStyleSheet(QString::fromLatin1(kButtonStyle));
    bu = gui::baseUnits(font);
    w->setFixedSize(dluToPxX(r.w, bu), dluToPxY(r.h, bu));
    if (r.flags.count("CHILD")) {
        w->setWindowFlags(Qt::Widget);
        w->move(dluToPxX(r.x, bu), dluToPxY(r.y, bu));
    } else {
        w->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint);
        QPoint origin(dluToPxX(r.x, bu), dluToPxY(r.y, bu));
        if (owner) origin = owner->mapToGlobal(origin);
        w->move(origin);
    }
    return w;
}

// A control's widget and the control that drives it.
struct Made {
    QWidget* widget = nullptr;
    std::unique_ptr<Control> control;
};

// Makes a dialog's controls from its resource, one at a time in resource
// order, and keeps what they share: the radio button groups, the labels that
// carry a mnemonic and the frames that go behind the others.
class ControlMaker {
public:
    ControlMaker(Dialog* dialog, QWidget* window, const BaseUnits& bu, std::vector<std::unique_ptr<RadioGroup>>& groups)
        : d_(dialog), w_(window), bu_(bu), groups_(groups) {}

    // The control of resource entry `idx`, its widget placed and set up.
    std::unique_ptr<Control> make(const ControlResource& c, size_t idx) {
        // Windows maps the corners, not position and size: controls that
        // touch in dialog units touch in pixels too.
        const int left = dluToPxX(c.x, bu_), top = dluToPxY(c.y, bu_);
        QRect geo(left, top, dluToPxX(c.x + c.w, bu_) - left, dluToPxY(c.y + c.h, bu_) - top);
        QString text = QString::fromStdString(c.text);
        if (c.kind != Kind::RadioButton) runGroup_.clear();
        Made m = widgetFor(c, idx, text, geo);
        QWidget* cw = m.widget;
        cw->setObjectName(QString::fromStdString(c.name));
        cw->setGeometry(geo);
        if (!c.font.face.empty()) cw->setFont(windowsFont(c.font.face, c.font.points, c.font.bold, c.font.italic));
        if (c.has("HIDDEN")) cw->hide();
        if (c.has("DISABLED")) cw->setEnabled(false);
        return std::move(m.control);
    }

    // "&" in a label marks the mnemonic of the next control.
    void setBuddies(const std::vector<std::unique_ptr<Control>>& controls) const {
        for (auto& [label, idx] : buddies_) {
            for (size_t j = idx + 1; j < controls.size(); ++j) {
                Kind k = controls[j]->kind();
                if (k == Kind::FixedText || k == Kind::GroupBox || k == Kind::Bitmap) continue;
                label->setBuddy(controls[j]->widget());
                break;
            }
        }
    }

    // Frames sit behind the controls they surround, whatever the resource order.
    void lowerFrames() const {
        for (auto it = lowered_.rbegin(); it != lowered_.rend(); ++it) (*it)->lower();
    }

private:
    // The widget of the control's kind; a combo box gets the height of its closed box.
    Made widgetFor(const ControlResource& c, size_t idx, const QString& text, QRect& geo) {
        switch (c.kind) {
        case Kind::FixedText: return label(c, idx, text);
        case Kind::Bitmap: return bitmap(c);
        case Kind::Edit: return edit(c);
        case Kind::MultiLineEdit: return multiLineEdit(c);
        case Kind::ComboList:
        case Kind::ComboBox: return comboBox(c, geo);
        case Kind::ListBox: return listBox(c);
        case Kind::CheckBox: {
            QWidget* cw = new QCheckBox(text, w_);
            return {cw, std::make_unique<Button>(d_, c, cw)};
        }
        case Kind::RadioButton: return radioButton(c, text);
        case Kind::GroupBox: return groupBox(c, text);
        case Kind::PushButton:
        case Kind::DefPushButton: return pushButton(c, text);
        case Kind::ListView: return listView(c);
        case Kind::TreeView: return treeView(c);
        case Kind::TabControl: {
            auto* t = new QTabWidget(w_);
            lowered_.push_back(t);
            return {t, std::make_unique<TabControl>(d_, c, t)};
        }
        case Kind::ProgressBar: return progressBar(c);
        case Kind::Custom: {
            QWidget* cw = makeCustomWidget(w_);
            return {cw, std::make_unique<CustomControl>(d_, c, cw)};
        }
        case Kind::DatePicker: {
            QWidget* cw = makeDatePickerWidget(w_, c.has("SHOWNONE"));
            return {cw, std::make_unique<DatePicker>(d_, c, cw)};
        }
        }
        return {};
    }

    // A label, aligned as the resource says; one with "&" names the next control.
    Made label(const ControlResource& c, size_t idx, const QString& text) {
        auto* l = new QLabel(text, w_);
        l->setAlignment((c.has("RIGHT")    ? Qt::AlignRight
                         : c.has("CENTER") ? Qt::AlignHCenter
                                           : Qt::AlignLeft) |
                        Qt::AlignTop);
        l->setWordWrap(true);
        l->setTextFormat(Qt::PlainText);
        if (text.contains(QLatin1Char('&'))) buddies_.emplace_back(l, idx);
        return {l, std::make_unique<FixedText>(d_, c, l)};
    }

    // A picture in the top left corner of its place.
    Made bitmap(const ControlResource& c) {
        auto* l = new QLabel(w_);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return {l, std::make_unique<BitmapControl>(d_, c, l)};
    }

    // A one-line edit with the resource's length limit, password and alignment.
    Made edit(const ControlResource& c) {
        auto* e = new QLineEdit(w_);
        if (c.has("PASSWORD")) e->setEchoMode(QLineEdit::Password);
        if (c.limit > 0) e->setMaxLength(c.limit);
        e->setReadOnly(c.has("READONLY"));
        if (c.has("RIGHT")) e->setAlignment(Qt::AlignRight);
        e->setTextMargins(0, 0, 0, 0);
        return {e, std::make_unique<Edit>(d_, c, e)};
    }

    // A text edit of several lines: wrapping, scroll bars and length limit as
    // the resource says; Tab moves on to the next control.
    Made multiLineEdit(const ControlResource& c) {
        auto* e = new QPlainTextEdit(w_);
        e->setReadOnly(c.has("READONLY"));
        e->setLineWrapMode(c.has("AUTOHSCROLL") || c.has("HSCROLL") ? QPlainTextEdit::NoWrap
                                                                    : QPlainTextEdit::WidgetWidth);
        e->setVerticalScrollBarPolicy(c.has("VSCROLL") ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        e->setHorizontalScrollBarPolicy(c.has("HSCROLL") ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        e->setTabChangesFocus(true);
        if (c.limit > 0) e->setProperty("tamoMaxLength", c.limit);
        return {e, std::make_unique<Edit>(d_, c, e)};
    }

    // A drop-down list or combo box; its dropped list gets the resource height.
    Made comboBox(const ControlResource& c, QRect& geo) {
        auto* cb = new QComboBox(w_);
        cb->setEditable(c.kind == Kind::ComboBox);
        if (cb->isEditable()) cb->setInsertPolicy(QComboBox::NoInsert);
        // The resource height holds the box and its dropped list.
        int closed = bu_.cy + 8;
        int itemH = bu_.cy;
        cb->setMaxVisibleItems(std::max(1, (geo.height() - closed) / std::max(1, itemH)));
        geo.setHeight(closed);  // the closed box has the font's height, whatever the resource says
        return {cb, std::make_unique<ComboBox>(d_, c, cb)};
    }

    // A list box with the resource's selection, sorting and scroll bar.
    Made listBox(const ControlResource& c) {
        auto* l = new QListWidget(w_);
        l->setSelectionMode(c.has("MULTISEL")      ? QAbstractItemView::MultiSelection
                            : c.has("EXTENDEDSEL") ? QAbstractItemView::ExtendedSelection
                                                   : QAbstractItemView::SingleSelection);
        l->setSortingEnabled(c.has("SORT"));
        l->setUniformItemSizes(true);
        l->setHorizontalScrollBarPolicy(c.has("HSCROLL") ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        return {l, std::make_unique<ListBox>(d_, c, l)};
    }

    // A radio button in the group the resource names; buttons without a
    // group that follow each other form a group of their own.
    Made radioButton(const ControlResource& c, const QString& text) {
        auto* rb = new QRadioButton(text, w_);
        rb->setAutoExclusive(false);  // grouping follows the resource, not the parent
        std::string g = c.group;
        if (g.empty()) {
            if (runGroup_.empty()) runGroup_ = "#RUN" + std::to_string(++runNo_);
            g = runGroup_;
        } else {
            runGroup_.clear();
        }
        auto& qg = qgroups_[g];
        if (!qg) {
            qg = new QButtonGroup(w_);
            qg->setExclusive(true);
            groups_.push_back(std::make_unique<RadioGroup>(g));
        }
        qg->addButton(rb);
        auto ctl = std::make_unique<Button>(d_, c, rb);
        d_->radioGroup(g)->add(ctl.get());
        return {rb, std::move(ctl)};
    }

    // A group box: a frame that lets the mouse through to what it surrounds.
    Made groupBox(const ControlResource& c, const QString& text) {
        auto* g = new QGroupBox(text, w_);
        g->setAttribute(Qt::WA_TransparentForMouseEvents);
        g->setFocusPolicy(Qt::NoFocus);
        lowered_.push_back(g);
        return {g, std::make_unique<GroupBox>(d_, c, g)};
    }

    // A push button, with its caption or its bitmap; the default one answers Enter.
    Made pushButton(const ControlResource& c, const QString& text) {
        auto* b = c.bitmap.empty() ? new QPushButton(text, w_) : new BitmapPushButton(text, w_);
        b->setAutoDefault(false);
        if (c.kind == Kind::DefPushButton) b->setDefault(true);
        return {b, std::make_unique<Button>(d_, c, b)};
    }

    // A list of rows in columns, its header sorting unless the resource says not.
    Made listView(const ControlResource& c) {
        auto* t = new QTreeWidget(w_);
        t->setRootIsDecorated(false);
        t->setUniformRowHeights(true);
        t->setItemsExpandable(false);
        t->setAllColumnsShowFocus(true);
        t->setColumnCount(1);
        t->setHeaderLabels({QString()});
        t->setSelectionMode(c.has("SINGLESEL") ? QAbstractItemView::SingleSelection
                                               : QAbstractItemView::ExtendedSelection);
        t->header()->setSectionsClickable(!c.has("NOSORTHEADER"));
        t->header()->setStretchLastSection(false);
        t->setIconSize(QSize(16, 16));
        return {t, std::make_unique<ListView>(d_, c, t)};
    }

    // A tree of one column without a header.
    Made treeView(const ControlResource& c) {
        auto* t = new QTreeWidget(w_);
        t->setHeaderHidden(true);
        t->setColumnCount(1);
        t->setSelectionMode(QAbstractItemView::SingleSelection);
        t->setRootIsDecorated(true);
        t->setIconSize(QSize(16, 16));
        return {t, std::make_unique<TreeView>(d_, c, t)};
    }

    // A progress bar from 0 to 100, empty, without a text.
    Made progressBar(const ControlResource& c) {
        auto* p = new QProgressBar(w_);
        p->setTextVisible(false);
        p->setRange(0, 100);
        p->setValue(0);
        return {p, std::make_unique<ProgressBar>(d_, c, p)};
    }

    Dialog* d_;
    QWidget* w_;
    const BaseUnits& bu_;
    std::vector<std::unique_ptr<RadioGroup>>& groups_;
    std::map<std::string, QButtonGroup*> qgroups_;
    std::string runGroup_;  // radio buttons without GROUP= form runs
    int runNo_ = 0;
    std::vector<QWidget*> lowered_;
    std::vector<std::pair<QLabel*, size_t>> buddies_;
};

}  // namespace

void Dialog::build(QWidget* owner) {
    const DialogResource& r = *res_;
    QDialog* w = openWindow(this, r, owner, window_, bu_);
    ControlMaker maker(this, w, bu_, groups_);
    for (size_t idx = 0; idx < r.controls.size(); ++idx) controls_.push_back(maker.make(r.controls[idx], idx));
    maker.setBuddies(controls_);
    maker.lowerFrames();
}

Control* Dialog::control(const std::string& name) const {
    std::string u = cp::upperAscii(name);
    for (auto& c : controls_)
        if (cp::upperAscii(c->name()) == u) return c.get();
    return nullptr;
}

Control* Dialog::control(int id) const {
    for (auto& c : controls_)
        if (c->id() == id) return c.get();
    return nullptr;
}

void Dialog::controlMismatch(const std::string& name, Control* c) const {
    if (!c) throw ResourceError("Dialog " + res_->name + " has no control " + name);
    throw ResourceError("Control " + name + " of dialog " + res_->name + " is a " + kindName(c->kind()) +
                        ", not the class asked for");
}

void Dialog::replaceControl(const std::string& name, std::unique_ptr<Control> c) {
    std::string u = cp::upperAscii(name);
    for (auto& slot : controls_)
        if (cp::upperAscii(slot->name()) == u) {
            Control* old = slot.get();
            for (auto& g : groups_) {
                // keep radio groups pointing at the live wrapper
                auto& bs = const_cast<std::vector<Button*>&>(g->buttons());
                for (auto*& b : bs)
                    if (b == old) b = dynamic_cast<Button*>(c.get());
            }
            slot = std::move(c);
            return;
        }
}

RadioGroup* Dialog::radioGroup(const std::string& name) const {
    for (auto& g : groups_)
        if (g->name() == name) return g.get();
    return nullptr;
}

std::string Dialog::caption() const { return window_->windowTitle().toStdString(); }
void Dialog::setCaption(const std::string& text) { window_->setWindowTitle(QString::fromStdString(text)); }

Rect Dialog::geometry() const {
    QRect g = window_->geometry();
    return {g.x(), g.y(), g.width(), g.height()};
}

void Dialog::moveWindow(int x, int y) { window_->move(x, y); }

void Dialog::show() {
    aboutToShow();
    window_->setWindowModality(Qt::NonModal);
    window_->show();
    postShow();
    if (window_->isWindow()) {
        savePicture();
        test::recordLayout(*this);
        test::record({"window-shown", className_, caption(), resourceName()});
    }
}

void Dialog::hide() { window_->hide(); }
bool Dialog::isVisible() const { return window_->isVisible(); }
void Dialog::setTopmost(bool on) { window_->setWindowFlag(Qt::WindowStaysOnTopHint, on); }

void Dialog::savePicture(const std::string& page) const {
    // Reviewers can collect a picture of every window and page a run shows,
    // taken once the dialog has filled itself.
    const char* dir = std::getenv("TAMO_GUI_PNG_DIR");
    if (!dir || !*dir || !window_ || dying_) return;
    std::string name = className_;
    if (!page.empty()) {
        name += "-";
        for (char c : page) name += std::isalnum(static_cast<unsigned char>(c)) || c == '_' ? c : '_';
    }
    const std::string path = std::string(dir) + "/" + name + ".png";
    if (saveWidgetPng(window_->window(), path)) {
        (void)saveWidgetTexts(window_->window(), path);  // for the reviewers only, as the picture
        test::record({"png", path});
    }
}

void Dialog::tabPageShown(const TabControl& tabs) {
    // The picture of the window with the page, once its owner filled it.
    Dialog* top = fromWindow(tabs.widget()->window());
    if (top && top->isOnScreen() && !tabs.currentPage().empty()) {
        top->savePicture(tabs.currentPage());
        test::recordLayout(*top);
    }
}

QWidget* Dialog::pageWindow() const { return window_; }

bool Dialog::isOnScreen() const { return window_ && !dying_ && (inModal_ || window_->window()->isVisible()); }

bool Dialog::beginModal() {
    ++modalEntries_;
    inModal_ = true;
    aboutToShow();

    if (test::active()) {
        postShow();
        savePicture();
        test::runDialogHandler(*this);
        if (inModal_ && !ended_) {
            // No test may hang on a dialog its handler left open.
            std::string what = "dialog \"" + caption() + "\" (" + className_ + ") still open after its test handler";
            ended_ = true;
            endCode_ = 2;
            modalStateEnded();
            test::fail(what);
        }
        return false;
    }

    window_->setWindowModality(Qt::ApplicationModal);
    window_->show();
    if (!isHeadless()) {
        window_->raise();
        window_->activateWindow();
    }
    postShow();
    savePicture();
    // Offscreen nobody sees the dialog: say on stderr what the program waits for.
    if (isHeadless())
        std::fprintf(stderr, "tamocad: waiting for dialog \"%s\" (%s)\n", caption().c_str(), className_.c_str());
    return true;
}

void Dialog::modalStateEnded() {
    if (!inModal_) return;
    inModal_ = false;
    if (loop_->loop) loop_->loop->exit(0);
    if (window_ && !dying_) window_->setWindowModality(Qt::NonModal);
    if (modalExit_) {
        auto h = modalExit_;
        guarded(h);
    }
}

int Dialog::execModal() {
    if (ended_) return endCode_;
    struct Reset {
        Dialog* d;
        ~Reset() {
            if (d->inModal_) d->inModal_ = false;
        }
    } reset{this};
    if (!beginModal()) return endCode_;
    QEventLoop loop;
    loop_->loop = &loop;
    loop.exec(QEventLoop::DialogExec);
    loop_->loop = nullptr;
    return endCode_;
}

void Dialog::openModal() {
    if (ended_) return;
    beginModal();
}

void Dialog::leaveModal() { modalStateEnded(); }

bool Dialog::endDialog(int code) {
    if (ended_) return true;
    if (!queryClose()) return false;
    ended_ = true;
    endCode_ = code;
    auto* w = static_cast<DialogWindow*>(window_);
    w->ending = true;
    w->hide();
    w->ending = false;
    modalStateEnded();
    return true;
}

void Dialog::on(const std::string& control, Event ev, std::function<void()> handler) {
    handlers_[cp::upperAscii(control) + "#" + std::to_string(static_cast<int>(ev))] = std::move(handler);
}

void Dialog::controlEvent(Control& c, Event ev) {
    auto it = handlers_.find(cp::upperAscii(c.name()) + "#" + std::to_string(static_cast<int>(ev)));
    if (it != handlers_.end()) {
        auto h = it->second;  // the handler may replace itself
        h();
        return;
    }
    if (ev == Event::Clicked && cp::upperAscii(c.name()) == "PBCANCEL") cancelRequested();
}

void Dialog::cancelRequested() { endDialog(2); }

void Dialog::setTimer(int id, int intervalMs) {
    auto& t = timers_[id];
    if (!t) t = std::make_unique<Timer>([this, id] { timer(id); });
    t->start(intervalMs);
}

void Dialog::killTimer(int id) { timers_.erase(id); }

void Dialog::press(const std::string& buttonName) {
    auto& b = get<Button>(buttonName);
    if (!b.isEnabled()) throw ResourceError("Button " + buttonName + " of dialog " + res_->name + " is disabled");
    b.press();
}

void Dialog::pressEscape() { cancelRequested(); }

QImage Dialog::render() const { return renderWidget(window_); }
bool Dialog::savePng(const std::string& path) const { return saveWidgetPng(window_, path); }

}  // namespace tamo::gui
