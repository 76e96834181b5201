/*
 * Finds windows by walking one combined list, our own Qt windows first and then foreign ones from
 * an installed source or the CAD bus, and returning the handle of the first match. The title and
 * class searches differ only in the predicate they hand to findWindow. The VAT functions share one
 * ini file, and reading a missing rate writes the default there. The module lists are read once at
 * construction and afterwards only compared in memory.
 */
#include "app/ui/apphelpers.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include "app/values/appvalues.h"
#include "app/values/cadhost.h"
#include "app/values/countedread.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/automation/window.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/profile/profile.h"

namespace tamo::app {

namespace {

// The static lives inside the function so that it exists on first use, whatever the order of
// static initialisation. An empty function means that no source is installed.
std::function<std::vector<TopWindow>()>& foreignSource() {
    static std::function<std::vector<TopWindow>()> source;
    return source;
}

// What a caller's fixed buffer of that many bytes would hold.
std::string cutTo(const std::string& text, std::size_t bufferSize) { return cp::utf8Left(text, bufferSize - 1); }

// The handle is the widget's address, so it is meaningful only while the widget lives. The
// tamoWindowClass property, when set, takes precedence over the Qt class name, which lets a class
// search find a dialog under its program name.
TopWindow describe(QWidget* w) {
    TopWindow t;
    t.handle = reinterpret_cast<WindowHandle>(w);
    t.title = w->windowTitle().toStdString();
    const QVariant cls = w->property("tamoWindowClass");
    t.className = cls.isValid() ? cls.toString().toStdString() : std::string(w->metaObject()->className());
    t.ownedOrChild = w->parentWidget() != nullptr;
    return t;
}

// The predicate sees at most 249 bytes of the title and 49 of the class, one less than each buffer
// size, so a longer search text cannot match. With topOnly an owned match is passed over and the
// search goes on; 0 means nothing was found.
template <class Match>
WindowHandle findWindow(bool topOnly, Match match) {
    for (const TopWindow& w : topLevelWindows()) {
        if (!match(cutTo(w.title, 250), cutTo(w.className, 50))) continue;
        if (topOnly && w.ownedOrChild) continue;
        return w.handle;
    }
    return 0;
}

// Case-sensitive. An empty prefix matches every title, so a search with one returns the first
// window listed.
bool beginsWith(const std::string& title, const std::string& prefix) {
    return title.size() >= prefix.size() && title.compare(0, prefix.size(), prefix) == 0;
}

std::string vatFile() {
    const OYSETUP* app = appObject();
    return fs::join(app ? app->CSOFT2() : std::string(), "DAVUVEZ.INI").string();
}

}  // namespace

void setForeignWindowSource(std::function<std::vector<TopWindow>()> source) { foreignSource() = std::move(source); }

std::vector<TopWindow> topLevelWindows() {
    std::vector<TopWindow> out;
    if (QApplication::instance()) {
        // Qt keeps no stacking order; the active window is the topmost one.
        QWidget* active = QApplication::activeWindow();
        // The active window is listed even if it is not visible; the loop below skips it so that
        // it does not appear twice.
        if (active) out.push_back(describe(active));
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w == active || !w->isVisible()) continue;
            out.push_back(describe(w));
        }
    }
    std::vector<TopWindow> foreign;
    // An installed source replaces the bus entirely, even when it returns no windows.
    if (foreignSource()) {
        foreign = foreignSource()();
    } else if (auto* cad = CadHost::current(); cad && cad->bus().connected()) {
        foreign = busWindows(cad->bus());
    }
    for (auto& w : foreign) out.push_back(std::move(w));
    return out;
}

// Bus windows are entered as not owned, so topOnly never filters them out.
std::vector<TopWindow> busWindows(automation::Bus& bus) {
    std::vector<TopWindow> out;
    for (const auto& info : automation::window::list(bus))
        out.push_back({static_cast<WindowHandle>(info.id), info.title, info.className, false});
    return out;
}

WindowHandle GETWINDOWHANDLEVIATITELANDCLASS(const std::string& prefix, const std::string& className, bool topOnly) {
    return findWindow(topOnly, [&](const std::string& title, const std::string& cls) {
        return beginsWith(title, prefix) && cls == className;
    });
}

WindowHandle GETWINDOWHANDLEVIATITEL(const std::string& prefix, bool topOnly) {
    return findWindow(topOnly, [&](const std::string& title, const std::string&) { return beginsWith(title, prefix); });
}

WindowHandle GETWINDOWHANDLEVIATITELPART(const std::string& part, bool topOnly) {
    return findWindow(
        topOnly, [&](const std::string& title, const std::string&) { return title.find(part) != std::string::npos; });
}

WindowHandle GETWINDOWHANDLEVIATITELSOFT(const std::string& part, bool topOnly) {
    return GETWINDOWHANDLEVIATITELPART(part, topOnly);
}

void YIELDMESSAGELOOP(gui::Dialog*) {
    // Qt dispatches per thread; pending events of one window cannot be
    // singled out, so all pending events run. Never waits.
    if (QApplication::instance()) QApplication::processEvents(QEventLoop::AllEvents);
}

std::string GCDOC() { return currentProjectDirectory(); }

// The marker default tells a missing entry from a stored one: a stored rate of 0 is returned as 0,
// while a missing entry yields 15 and is created. A failed write is not reported, and 15 is
// returned all the same.
double GETUSTDEFAULT() {
    const std::string value = profile::getString(vatFile(), "Vater Staat", "USt", "TAMO_NIL", 40);
    if (value != "TAMO_NIL") return num::val(value);
    SETUST(15);
    return 15;
}

bool SETUST(double rate) {
    return profile::writeString(vatFile(), "Vater Staat", "USt", common::trimSpaces(OYINIFILE::numberText(rate)));
}

// A control without a widget counts as done. The three edit classes are unrelated, so at most one
// cast succeeds; any other kind of widget only gets the blue text.
bool SETREADONLY(gui::Control& control) {
    QWidget* w = control.widget();
    if (!w) return true;
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setReadOnly(true);
    if (auto* e = qobject_cast<QPlainTextEdit*>(w)) e->setReadOnly(true);
    if (auto* e = qobject_cast<QTextEdit*>(w)) e->setReadOnly(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Text, QColor(0, 0, 255));
    w->setPalette(pal);
    return true;
}

// Without an application object the list stays empty and every module counts as undefined. With a
// count of 2 the loop reads Module1 and Module2. Names are stored in upper case because
// ISMODULEDEFINED compares them with an upper-case key.
OYMODULES::OYMODULES(std::string section) : section_(std::move(section)) {
    const OYSETUP* app = appObject();
    if (!app) return;
    OYINIFILE ini(app->CINIFILE());
    const int n = COUNTEDENTRIES(ini, section_, "HowMany", [this](int i) {
        return COUNTEDENTRY{section_, "Module" + std::to_string(i)};
    });
    for (int i = 1; i <= n; ++i) {
        modules_.push_back(common::upperAscii(ini.GETSTRINGVALUE(section_, "Module" + std::to_string(i))));
    }
}

// Trims the name asked for and raises only a to z, so " abc " finds a stored "ABC" while other
// letters must match as they stand.
bool OYMODULES::ISMODULEDEFINED(const std::string& name) const {
    std::string key = common::trimSpaces(name);
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (const auto& m : modules_)
        if (m == key) return true;
    return false;
}

bool OYMODULES::CHECKMODULEDEFINED(const std::string& name, WindowHandle owner) const {
    if (ISMODULEDEFINED(name)) return true;
    NOTIMPLEMENTED(owner);
    return false;
}

}  // namespace tamo::app
