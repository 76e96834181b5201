/*
 * Builds a main window with menu, toolbar, accelerators and status bar from text resources, and
 * routes their commands to handlers. parseMenuResource() reads the block format, and the three
 * lookup functions find a block by name in the compiled-in files. The set functions turn blocks
 * into QActions whose signals meet in trigger(), which drops disabled items and lets command()
 * pick the handler set with on(). Items are known by number, so a menu item and a toolbar button
 * with the same number are switched together. Call setToolbar() after setMenu(), which empties the
 * table of actions.
 */
#include "platform/gui/shellwindow.h"

#include "platform/codepage/asciicase.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/layoutcheck.h"
#include "platform/gui/resource.h"
#include "platform/gui/testscript.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <cctype>
#include <sstream>

namespace tamo::gui {

namespace {

using Tok = ResourceToken;

// Accepts a token only if stoi consumes all of it. Overflow or a word without digits leaves pos at
// 0 and is refused, as is a number in quotes.
int num(const Tok& t, const std::string& what) {
    size_t pos = 0;
    int v = 0;
    try {
        v = std::stoi(t.text, &pos);
    } catch (...) {
        pos = 0;
    }
    if (t.quoted || pos == 0 || pos != t.text.size()) throw std::runtime_error("expected a number for " + what);
    return v;
}

}  // namespace

// Reads a file of MENU, TOOLBAR and ACCELERATORS blocks, each closed by END; `block` says which
// rules apply to the current line. Any error ends the parse with a ResourceError naming file and
// line.
MenuFile parseMenuResource(const std::string& text, const std::string& fileName) {
    MenuFile out;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    enum Block { None, Menu, Toolbar, Accel } block = None;
    // The last entry is the list that new items go into. The pointers stay valid because only that
    // innermost list grows while a popup is open, and the next MENU, which may move the menus in
    // memory, starts the stack afresh.
    std::vector<std::vector<MenuItemResource>*> stack;  // open item lists of the menu
    std::vector<MenuItemResource*> popups;
    try {
        while (std::getline(in, line)) {
            ++lineNo;
            auto t = tokenizeResourceLine(line);
            if (t.empty()) continue;
            // A quoted first token gives an empty head, so an accelerator line for the key "END"
            // is read as a key and does not close its block.
            std::string head = t[0].quoted ? std::string() : cp::upperAscii(t[0].text);
            if (block == None) {
                if (t.size() != 2) throw std::runtime_error("expected MENU, TOOLBAR or ACCELERATORS with a name");
                if (head == "MENU") {
                    out.menus.push_back({t[1].text, {}});
                    stack = {&out.menus.back().items};
                    block = Menu;
                } else if (head == "TOOLBAR") {
                    out.toolbars.push_back({t[1].text, {}});
                    block = Toolbar;
                } else if (head == "ACCELERATORS") {
                    out.accelerators.push_back({t[1].text, {}});
                    block = Accel;
                } else {
                    throw std::runtime_error("expected MENU, TOOLBAR or ACCELERATORS");
                }
                continue;
            }
            if (head == "END") {
                // An END closes the innermost popup first. With one popup open the stack holds two
                // lists: the first END drops back to the menu's own list, the second ends the
                // menu.
                if (block == Menu && stack.size() > 1) {
                    stack.pop_back();
                    continue;
                }
                block = None;
                continue;
            }
            if (block == Menu) {
                MenuItemResource it;
                size_t k = 1;
                if (head == "SEPARATOR") {
                    it.type = MenuItemResource::Separator;
                    stack.back()->push_back(it);
                    continue;
                }
                if (head != "ITEM" && head != "POPUP")
                    throw std::runtime_error("expected ITEM, POPUP, SEPARATOR or END");
                it.type = head == "POPUP" ? MenuItemResource::Popup : MenuItemResource::Item;
                // Three tokens guarantee that the number and the text can be read below without a
                // further check of the size.
                if (t.size() < 3) throw std::runtime_error(head + " needs a number and a \"text\"");
                it.id = num(t[k++], "the item number");
                if (!t[k].quoted) throw std::runtime_error("item text must be in double quotes");
                it.text = t[k++].text;
                // A second quoted text directly after the first is the status bar text; a quoted
                // text any later is refused.
                if (k < t.size() && t[k].quoted) it.statusText = t[k++].text;
                // GRAYED and CHECKED are known in any case. The first other word of an ITEM
                // becomes its operation, with its spelling kept, and a second one is an error; a
                // POPUP takes no operation. So ITEM 101 "&Open" GRAYED FileOpen gives a grayed
                // item 101 with the operation FileOpen.
                for (; k < t.size(); ++k) {
                    std::string w = cp::upperAscii(t[k].text);
                    if (t[k].quoted) throw std::runtime_error("unexpected text \"" + t[k].text + "\"");
                    if (w == "GRAYED")
                        it.grayed = true;
                    else if (w == "CHECKED")
                        it.checked = true;
                    else if (it.operation.empty() && it.type == MenuItemResource::Item)
                        it.operation = t[k].text;
                    else
                        throw std::runtime_error("unknown word \"" + t[k].text + "\"");
                }
                // The item must be in its list before the address of its children is taken, since
                // the list holds a copy of `it`.
                stack.back()->push_back(it);
                if (it.type == MenuItemResource::Popup) stack.push_back(&stack.back()->back().children);
                continue;
            }
            if (block == Toolbar) {
                ToolbarButtonResource b;
                if (head == "SEPARATOR") {
                    // A separator is stored as a button with no field set, to keep its place in
                    // the order.
                    out.toolbars.back().buttons.push_back(b);
                    continue;
                }
                if (head != "BUTTON" || t.size() < 3) throw std::runtime_error("expected BUTTON image id \"tooltip\"");
                b.image = num(t[1], "the image number");
                b.id = num(t[2], "the item number");
                if (t.size() > 3) b.tooltip = t[3].text;
                out.toolbars.back().buttons.push_back(b);
                continue;
            }
            if (block == Accel) {
                if (t.size() != 2 || !t[0].quoted) throw std::runtime_error("expected \"key\" item-number");
                out.accelerators.back().keys.emplace_back(t[0].text, num(t[1], "the item number"));
                continue;
            }
        }
        // The text ended inside a block; the error names the last line read.
        if (block != None) throw std::runtime_error("missing END");
    } catch (const std::runtime_error& e) {
        throw ResourceError(fileName + ":" + std::to_string(lineNo) + ": " + e.what());
    }
    return out;
}

namespace {

// Parsed on the first call and kept for the rest of the run. If a file is malformed the exception
// leaves the static unset, so the next call parses again. Files are taken in name order, which
// decides the winner when two of them define the same block name.
const std::vector<MenuFile>& allMenuFiles() {
    static std::vector<MenuFile> files = [] {
        // Reading the compiled-in files needs no application (the program's help has none).
        ensureResources();
        std::vector<MenuFile> v;
        QDir dir(QStringLiteral(":/menus"));
        for (const auto& name : dir.entryList(QDir::Files, QDir::Name)) {
            QFile f(dir.filePath(name));
            if (!f.open(QIODevice::ReadOnly)) continue;
            v.push_back(parseMenuResource(f.readAll().toStdString(), name.toStdString()));
        }
        return v;
    }();
    return files;
}

// `member` selects which list of each file is searched, so one search serves menus, toolbars and
// accelerators. Names match in any case, the first match wins, and the caller gets its own copy.
template <class T>
T findBlock(const std::string& name, std::vector<T> MenuFile::*member, const char* what) {
    for (const auto& f : allMenuFiles())
        for (const auto& b : f.*member)
            if (cp::upperAscii(b.name) == cp::upperAscii(name)) return b;
    throw ResourceError(std::string(what) + " resource " + name + " not found");
}

}  // namespace

MenuResource menuResource(const std::string& name) { return findBlock(name, &MenuFile::menus, "Menu"); }
ToolbarResource toolbarResource(const std::string& name) { return findBlock(name, &MenuFile::toolbars, "Toolbar"); }
AcceleratorResource acceleratorResource(const std::string& name) {
    return findBlock(name, &MenuFile::accelerators, "Accelerator");
}

// The QAction, QToolBar and QLabel pointers here do not own their objects. Qt's parent objects do,
// so an entry must be dropped when its object is deleted.
struct ShellWindow::Impl {
    std::multimap<int, QAction*> actions;  // menu items and toolbar buttons by id
    // Numbers of menu items and popups in the order they were built, without separators and
    // toolbar buttons.
    std::vector<int> order;
    // Operation word of each menu item by number, an empty string where the item has none. Popups
    // have no entry.
    std::map<int, std::string> operations;
    // Handlers by item number; command() asks these before the ones in byOp.
    std::map<int, std::function<void()>> byId;
    std::map<std::string, std::function<void()>> byOp;
    QToolBar* toolbar = nullptr;
    std::vector<QAction*> accels;
    // Status bar fields after the message area: part 1 is at index 0.
    std::vector<QLabel*> parts;
    QLabel* clock = nullptr;
    QTimer clockTimer;
};

// The application object has to exist before the first widget, so ensureApplication() runs ahead
// of the QMainWindow.
ShellWindow::ShellWindow(const std::string& title, const std::string& className)
    : d(std::make_unique<Impl>()), className_(className) {
    ensureApplication();
    window_ = new QMainWindow;
    window_->setObjectName(QString::fromStdString(className));
    window_->setProperty("tamoWindowClass", QString::fromStdString(className));
    window_->setWindowTitle(QString::fromStdString(title));
    window_->setFont(windowsFont("MS Sans Serif", 8));
    // The first call creates the status bar, so the window has one even before any text is set.
    window_->statusBar();
    QObject::connect(&d->clockTimer, &QTimer::timeout, [this] {
        if (d->clock) d->clock->setText(QString::fromStdString(clockText()));
    });
}

// Deleting the window also deletes its menus, toolbar, labels and accelerator actions. The Impl is
// still alive at that point, and the handlers that captured `this` go with their actions.
ShellWindow::~ShellWindow() { delete window_; }

void ShellWindow::setTitle(const std::string& title) { window_->setWindowTitle(QString::fromStdString(title)); }
std::string ShellWindow::title() const { return window_->windowTitle().toStdString(); }

// Replaces the whole menu. The table of actions is emptied, toolbar buttons included, and only
// setToolbar() enters buttons again. Handlers set with on() are kept, so they apply to the new
// menu's items too.
void ShellWindow::setMenu(const MenuResource& menu) {
    // The old menu actions are deleted later, from the event loop, because this may be running
    // inside a handler that one of them triggered. Toolbar buttons are left to their toolbar.
    for (auto& [id, a] : d->actions)
        if (!a->parent() || a->parent() != d->toolbar) a->deleteLater();
    d->actions.clear();
    d->order.clear();
    d->operations.clear();
    QMenuBar* bar = window_->menuBar();
    bar->clear();
    // Calls itself for each popup. `parent` is the menu bar at the top level and a QMenu below it,
    // which is why each step asks for the type first.
    std::function<void(QWidget*, const std::vector<MenuItemResource>&)> add =
        [&](QWidget* parent, const std::vector<MenuItemResource>& items) {
            for (const auto& it : items) {
                if (it.type == MenuItemResource::Separator) {
                    // Only a QMenu gets the line; a separator directly in the menu bar is passed
                    // over.
                    if (auto* m = qobject_cast<QMenu*>(parent)) m->addSeparator();
                    continue;
                }
                QString text = QString::fromStdString(it.text);
                // A scripted run logs a menu item the translator had no term for,
                // as the layout check logs a dialog's.
                if (it.text.find(kUntranslatedMark) != std::string::npos)
                    test::record({"layout", "MAINMENU", menu.name, std::to_string(it.id), "untranslated",
                                  menu.name + " " + std::to_string(it.id) + " untranslated \"" + it.text +
                                      "\": no term for the menu item"});
                if (it.type == MenuItemResource::Popup) {
                    QMenu* sub = nullptr;
                    if (auto* mb = qobject_cast<QMenuBar*>(parent))
                        sub = mb->addMenu(text);
                    else
                        sub = static_cast<QMenu*>(parent)->addMenu(text);
                    // A popup is entered under its number like an item, so it can be enabled and
                    // asked for its text, but it triggers no command.
                    QAction* a = sub->menuAction();
                    a->setStatusTip(QString::fromStdString(it.statusText));
                    a->setEnabled(!it.grayed);
                    d->actions.emplace(it.id, a);
                    d->order.push_back(it.id);
                    add(sub, it.children);
                    continue;
                }
                QAction* a = nullptr;
                if (auto* mb = qobject_cast<QMenuBar*>(parent))
                    a = mb->addAction(text);
                else
                    a = static_cast<QMenu*>(parent)->addAction(text);
                a->setStatusTip(QString::fromStdString(it.statusText));
                a->setEnabled(!it.grayed);
                // Only a checked item shows its mark; the others show no box.
                a->setCheckable(it.checked);
                a->setChecked(it.checked);
                int id = it.id;
                d->operations[id] = it.operation;
                // Qt flips a checkable action before it sends `triggered`. The handler first puts
                // back the state held in tamoChecked and then runs the command, which may change
                // it through checkItem().
                QObject::connect(a, &QAction::triggered, [this, id, a] {
                    a->setChecked(a->property("tamoChecked").toBool());  // checks change only by checkItem
                    trigger(id);
                });
                a->setProperty("tamoChecked", it.checked);
                d->actions.emplace(id, a);
                d->order.push_back(id);
            }
        };
    add(bar, menu.items);
}

// Replaces the toolbar and enters its buttons in the table beside the menu items of the same
// number.
void ShellWindow::setToolbar(const ToolbarResource& tb) {
    if (d->toolbar) {
        // The buttons are children of the toolbar and die with it, so their entries must leave the
        // table first or it would keep dangling pointers.
        for (auto it = d->actions.begin(); it != d->actions.end();)
            it = it->second->parent() == d->toolbar ? d->actions.erase(it) : std::next(it);
        delete d->toolbar;
    }
    d->toolbar = window_->addToolBar(QString::fromStdString(tb.name));
    d->toolbar->setMovable(false);
    QPixmap strip = loadBitmap("TOOLBAR");
    for (const auto& b : tb.buttons) {
        // Image numbers start at 1; 0 marks a separator.
        if (b.image == 0) {
            d->toolbar->addSeparator();
            continue;
        }
        QAction* a = new QAction(d->toolbar);
        // The strip is a row of square pictures whose side is its height. With a strip 16 high and
        // 320 wide, image 3 starts at x = 32, and image 21 would need 336 pixels, so that button
        // shows its number as text.
        int h = strip.isNull() ? 0 : strip.height();
        if (h && b.image * h <= strip.width())
            a->setIcon(QIcon(strip.copy((b.image - 1) * h, 0, h, h)));
        else
            a->setText(QString::number(b.image));
        a->setToolTip(QString::fromStdString(b.tooltip));
        int id = b.id;
        // The button has no operation of its own: trigger() finds the one of the menu item with
        // the same number.
        QObject::connect(a, &QAction::triggered, [this, id] { trigger(id); });
        d->toolbar->addAction(a);
        d->actions.emplace(id, a);
    }
}

// Replaces all shortcuts. Their actions stay out of the table, so whether a key works depends on
// the menu item or button with its number, which trigger() looks up.
void ShellWindow::setAccelerators(const AcceleratorResource& acc) {
    for (auto* a : d->accels) delete a;
    d->accels.clear();
    for (const auto& [key, id] : acc.keys) {
        QString k = QString::fromStdString(key);
        // Qt reads "Ctrl", not the German key name, so Strg+S becomes Ctrl+S. pressKey() makes the
        // same change, which its comparison needs.
        k.replace(QStringLiteral("STRG"), QStringLiteral("Ctrl"), Qt::CaseInsensitive);
        auto* a = new QAction(window_);
        a->setShortcut(QKeySequence(k));
        // The shortcut also works while another window of the application is active.
        a->setShortcutContext(Qt::ApplicationShortcut);
        int cid = id;
        QObject::connect(a, &QAction::triggered, [this, cid] { trigger(cid); });
        window_->addAction(a);
        d->accels.push_back(a);
    }
}

// Switches every menu item and button with this number; false means there is none.
bool ShellWindow::enableItem(int id, bool on) {
    auto range = d->actions.equal_range(id);
    if (range.first == range.second) return false;
    for (auto it = range.first; it != range.second; ++it) it->second->setEnabled(on);
    return true;
}

bool ShellWindow::checkItem(int id, bool on) {
    auto range = d->actions.equal_range(id);
    if (range.first == range.second) return false;
    for (auto it = range.first; it != range.second; ++it) {
        // This property is the real check state, read by isItemChecked() and by the handler set up
        // in setMenu(). It is kept for toolbar buttons too, though they show no mark.
        it->second->setProperty("tamoChecked", on);
        // Menu items only: a toolbar button keeps its look.
        if (qobject_cast<QMenu*>(it->second->parent()) || qobject_cast<QMenuBar*>(it->second->parent())) {
            it->second->setCheckable(on);
            it->second->setChecked(on);
        }
    }
    return true;
}

// An unknown number counts as disabled, so trigger() also ignores commands that have neither a
// menu item nor a button.
bool ShellWindow::isItemEnabled(int id) const {
    auto it = d->actions.find(id);
    return it != d->actions.end() && it->second->isEnabled();
}

bool ShellWindow::isItemChecked(int id) const {
    auto it = d->actions.find(id);
    return it != d->actions.end() && it->second->property("tamoChecked").toBool();
}

bool ShellWindow::hasItem(int id) const { return d->actions.count(id) != 0; }

std::vector<int> ShellWindow::itemIds() const { return d->order; }

// Compares the exact spelling, including case. An empty operation is refused first, because items
// without one are stored with an empty string and would match.
bool ShellWindow::offersItemFor(const std::string& operation) const {
    if (operation.empty()) return false;
    for (const auto& [id, op] : d->operations)
        if (op == operation) return true;
    return false;
}

std::string ShellWindow::itemText(int id) const {
    auto it = d->actions.find(id);
    return it == d->actions.end() ? std::string() : it->second->text().toStdString();
}

// A handler for the number wins, and the operation is then not looked at. With no handler for
// either, nothing happens. The enabled state is not checked here; trigger() does that.
void ShellWindow::command(int id, const std::string& operation) {
    auto h = d->byId.find(id);
    if (h != d->byId.end()) {
        // Runs a copy, because the handler may call on() for its own number and so replace the
        // stored function while it is running.
        auto fn = h->second;
        fn();
        return;
    }
    if (!operation.empty()) {
        auto o = d->byOp.find(operation);
        if (o != d->byOp.end()) {
            auto fn = o->second;
            fn();
        }
    }
}

// A second handler for the same number or operation replaces the first.
void ShellWindow::on(int id, std::function<void()> handler) { d->byId[id] = std::move(handler); }
void ShellWindow::on(const std::string& operation, std::function<void()> handler) {
    d->byOp[operation] = std::move(handler);
}

// Menu items, toolbar buttons and accelerators all arrive here, so a disabled item is blocked
// whichever way the user chose it.
void ShellWindow::trigger(int id) {
    if (!isItemEnabled(id)) return;
    // Looks before using [], which would add an empty entry for a number without an operation. The
    // copy stays valid even if the handler calls setMenu(), which clears the table.
    auto op = d->operations.count(id) ? d->operations[id] : std::string();
    guarded([&] { command(id, op); });
}

// Acts as if the user had pressed the key. True means that an accelerator matched, not that a
// command ran: the item may be disabled. The loop ends right after the trigger, so a handler may
// replace the accelerators.
bool ShellWindow::pressKey(const std::string& sequence) {
    QString k = QString::fromStdString(sequence);
    k.replace(QStringLiteral("STRG"), QStringLiteral("Ctrl"), Qt::CaseInsensitive);
    const QKeySequence wanted(k);
    for (QAction* a : d->accels) {
        if (a->shortcut() != wanted) continue;
        a->trigger();
        return true;
    }
    return false;
}

// One entry per toolbar position, from the first to the last; a separator gives an entry with its
// fields left at their defaults.
std::vector<ShellWindow::ToolbarButtonState> ShellWindow::toolbarState() const {
    std::vector<ToolbarButtonState> out;
    if (!d->toolbar) return out;
    for (QAction* a : d->toolbar->actions()) {
        ToolbarButtonState b;
        if (!a->isSeparator()) {
            // The action does not carry its number, so the table is searched for the same pointer.
            for (const auto& [id, action] : d->actions)
                if (action == a) b.id = id;
            b.enabled = a->isEnabled();
            b.tooltip = a->toolTip().toStdString();
        }
        out.push_back(std::move(b));
    }
    return out;
}

// Part 0 is the message area; parts from 1 up are permanent fields, which a message does not
// cover.
void ShellWindow::setStatusText(const std::string& text, int part) {
    if (part == 0) {
        window_->statusBar()->showMessage(QString::fromStdString(text));
        return;
    }
    // Creates the fields up to the one asked for: the first call with part 3 adds three labels and
    // fills the last, leaving the first two empty.
    while (static_cast<int>(d->parts.size()) < part) {
        auto* l = new QLabel(window_);
        window_->statusBar()->addPermanentWidget(l);
        d->parts.push_back(l);
    }
    d->parts[part - 1]->setText(QString::fromStdString(text));
}

// Asking for a field that was not created yet gives an empty text and creates nothing.
std::string ShellWindow::statusText(int part) const {
    if (part == 0) return window_->statusBar()->currentMessage().toStdString();
    return part <= static_cast<int>(d->parts.size()) ? d->parts[part - 1]->text().toStdString() : std::string();
}

// The label is made the first time the clock is switched on and only hidden afterwards. Its text
// is set at once, so the clock does not wait a second for the first tick of the timer.
void ShellWindow::showClock(bool on) {
    if (on && !d->clock) {
        d->clock = new QLabel(window_);
        window_->statusBar()->addPermanentWidget(d->clock);
    }
    if (d->clock) {
        d->clock->setVisible(on);
        d->clock->setText(QString::fromStdString(clockText()));
    }
    if (on)
        d->clockTimer.start(1000);
    else
        d->clockTimer.stop();
}

std::string ShellWindow::clockText() const {
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss")).toStdString();
}

void ShellWindow::show() {
    // A window the program did not size opens at the platform's default: a
    // large share of the screen, not the few pixels its menu bar asks for.
    if (!window_->testAttribute(Qt::WA_Resized)) {
        if (QScreen* s = QGuiApplication::primaryScreen()) {
            // Three quarters of the free screen area, with an eighth left on each side: 1920 x
            // 1080 gives 1440 x 810 at 240, 135. The area's own origin is added because it need
            // not start at 0, 0. Resizing sets WA_Resized, so a later show() keeps the size the
            // user chose.
            const QRect r = s->availableGeometry();
            window_->resize(r.width() * 3 / 4, r.height() * 3 / 4);
            window_->move(r.x() + r.width() / 8, r.y() + r.height() / 8);
        }
    }
    window_->show();
}
void ShellWindow::hide() { window_->hide(); }

}  // namespace tamo::gui
