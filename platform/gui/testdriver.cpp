#include "platform/gui/testdriver.h"

#include "platform/gui/clipboard.h"
#include "platform/gui/testscript.h"

#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/layoutcheck.h"
#include "platform/gui/messagebox.h"

#include <sys/stat.h>

#include <QApplication>
#include <QDialog>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <set>

namespace tamo::gui::test {

namespace {

struct State {
    int activeOverride = -1;  // -1: follow the platform
    std::deque<int> answers;
    std::vector<ShownBox> boxes;
    std::map<std::string, std::function<void(Dialog&)>> handlers;
    std::vector<std::string> dialogs;
    std::deque<std::vector<std::string>> fileAnswers;
    std::vector<FileRequest> fileRequests;
    std::function<void(const std::string&)> failure;
};

// The answer script of a program run.
struct Action {
    std::string verb, control, value;
};
struct BoxRule {
    int answer = 0;
    std::string text;  // empty: any box
};
struct Script {
    bool on = false;
    std::string path;
    long long stamp = -1;
    std::map<std::string, std::vector<Action>> dialogs;
    // How often each dialog block was used since the script was read.
    std::map<std::string, int> openings;
    std::vector<BoxRule> boxes;
    std::deque<std::string> files;
};

Script& sc() {
    static Script s;
    return s;
}

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size() || line[i] == '#') break;
        std::string w;
        if (line[i] == '"') {
            for (++i; i < line.size() && line[i] != '"'; ++i) {
                if (line[i] == '\\' && i + 1 < line.size()) ++i;
                w += line[i];
            }
            ++i;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') w += line[i++];
        }
        out.push_back(w);
    }
    return out;
}

// The path of a "file" line: one "quoted" word (\" and \\ inside), else the
// rest of the line as it stands, blanks, quotes and '#' included, without the
// blanks around it.
std::string fileAnswer(const std::string& line) {
    std::size_t i = line.find_first_not_of(" \t\r");
    i = line.find_first_not_of(" \t\r", i + 4);  // past "file"
    if (i == std::string::npos) return {};
    if (line[i] == '"') {
        const std::vector<std::string> w = words(line.substr(i));
        return w.empty() ? std::string() : w.front();
    }
    const std::size_t end = line.find_last_not_of(" \t\r");
    return line.substr(i, end + 1 - i);
}

long long stampOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return -1;
    return static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec + st.st_size * 7;
}

bool loadScript() {
    auto& s = sc();
    const long long stamp = stampOf(s.path);
    if (stamp == s.stamp) return stamp >= 0;
    std::ifstream in(s.path);
    if (!in) return false;
    s.stamp = stamp;
    s.dialogs.clear();
    s.openings.clear();
    s.boxes.clear();
    s.files.clear();
    std::string line, current;
    while (std::getline(in, line)) {
        auto w = words(line);
        if (w.empty()) continue;
        if (w[0] == "dialog" && w.size() >= 2) {
            current = w[1];
            s.dialogs[current];
        } else if (w[0] == "box" && w.size() >= 2) {
            s.boxes.push_back({std::atoi(w[1].c_str()), w.size() >= 3 ? w[2] : std::string()});
            current.clear();
        } else if (w[0] == "file" && w.size() >= 2) {
            s.files.push_back(fileAnswer(line));
            current.clear();
        } else if (w[0] == "clipboard" && w.size() >= 2) {
            // \t, \n and \r in the text stand for tab, LF and CR.
            std::string text;
            for (std::size_t i = 0; i < w[1].size(); ++i) {
                const char c = w[1][i];
                const char n = i + 1 < w[1].size() ? w[1][i + 1] : '\0';
                if (c == '\\' && (n == 't' || n == 'n' || n == 'r')) {
                    text += n == 't' ? '\t' : n == 'n' ? '\n' : '\r';
                    ++i;
                } else {
                    text += c;
                }
            }
            setClipboardTextForTest(text);
            current.clear();
        } else if (!current.empty()) {
            s.dialogs[current].push_back(
                {w[0], w.size() >= 2 ? w[1] : std::string(), w.size() >= 3 ? w[2] : std::string()});
        }
    }
    return true;
}

std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

// Selects the item with this text (or name) in a list-like control.
// A user picks a row of a list view with a click: the row becomes the
// selection, then the owner hears the press (the list's own order).
bool clickRow(ListView& lv, int no) {
    lv.setCurrentItemNo(no);
    lv.notify(Event::SelectionChanged);
    lv.notify(Event::MouseDown);
    return true;
}

bool selectByText(Control& c, const std::string& value) {
    if (auto* e = dynamic_cast<Edit*>(&c)) {
        e->setText(value);
        return true;
    }
    if (auto* dp = dynamic_cast<DatePicker*>(&c)) {
        dp->setCaption(value);
        return true;
    }
    if (auto* cb = dynamic_cast<ComboBox*>(&c)) {
        if (!cb->selectText(value)) {
            if (!cb->isEditable()) return false;
            cb->setCaption(value);
        }
        c.notify(Event::SelectionChanged);
        return true;
    }
    if (auto* lb = dynamic_cast<ListBox*>(&c)) {
        int no = lb->findText(value);
        if (no <= 0) return false;
        // A user picks an item with a click: the selection moves, then the click arrives.
        lb->setCurrentItemNo(no);
        c.notify(Event::SelectionChanged);
        c.notify(Event::Clicked);
        return true;
    }
    if (auto* tv = dynamic_cast<TreeView*>(&c)) {
        std::string found = tv->hasItem(value) ? value : std::string();
        // Breadth first, opening folders on the way as the user would, so
        // that children filled on demand appear.
        std::deque<std::string> todo{""};
        while (found.empty() && !todo.empty()) {
            std::string n = todo.front();
            todo.pop_front();
            if (!n.empty()) tv->expand(n);
            for (const auto& ch : tv->children(n)) {
                if (tv->text(ch) == value) found = ch;
                todo.push_back(ch);
            }
        }
        if (found.empty() || !tv->ensureVisible(found)) return false;
        // Selected through the widget, so the owner hears of it as of a click.
        auto* qtw = static_cast<QTreeWidget*>(c.widget());
        for (auto* it :
             qtw->findItems(QString::fromStdString(tv->text(found)), Qt::MatchExactly | Qt::MatchRecursive)) {
            qtw->setCurrentItem(it);
            return tv->selectedItem() == found || !tv->selectedItem().empty();
        }
        return false;
    }
    if (auto* tc = dynamic_cast<TabControl*>(&c)) {
        // A tab by its name or its caption, chosen as a click on it does.
        for (int no = 1; no <= tc->pageCount(); ++no) {
            const std::string name = tc->pageName(no);
            if (name != value &&
                static_cast<QTabWidget*>(c.widget())->tabText(no - 1).remove('&').toStdString() != value)
                continue;
            auto* tw = static_cast<QTabWidget*>(c.widget());
            if (tw->currentIndex() != no - 1) {
                tw->setCurrentIndex(no - 1);  // as a click: the owner hears of it, the page's picture is taken
            } else {
                c.notify(Event::SelectionChanged);
            }
            return true;
        }
        return false;
    }
    if (auto* lv = dynamic_cast<ListView*>(&c)) {
        for (int no = 1; no <= lv->itemCount(); ++no) {
            const ListViewItem* it = lv->itemRef(no);
            if (!it) continue;
            for (const auto& [col, text] : it->texts)
                if (text == value) return clickRow(*lv, no);
        }
        // A virtual list keeps no texts in its rows: the user goes by what
        // the row shows.
        for (int no = 1; no <= lv->itemCount(); ++no)
            for (int col = 1; col <= lv->columnCount(); ++col)
                if (lv->text(no, lv->column(col).name) == value) return clickRow(*lv, no);
        return false;
    }
    return false;
}

// What a control shows, for the log: its text, or its items joined by "|"
// (list-view rows as their column texts joined by ";").
std::string shownText(const Control& c) {
    std::string out;
    auto add = [&](const std::string& item) { out += (out.empty() ? "" : "|") + item; };
    if (auto* lb = dynamic_cast<const ListBox*>(&c)) {
        for (int no = 1; no <= lb->itemCount(); ++no) add(lb->itemText(no));
    } else if (auto* cb = dynamic_cast<const ComboBox*>(&c)) {
        for (int no = 1; no <= cb->itemCount(); ++no) add(cb->itemText(no));
    } else if (auto* lv = dynamic_cast<const ListView*>(&c)) {
        for (int no = 1; no <= lv->itemCount(); ++no) {
            std::string row;
            for (int col = 1; col <= lv->columnCount(); ++col)
                row += (col > 1 ? ";" : "") + lv->text(no, lv->column(col).name);
            add(row);
        }
    } else if (auto* tv = dynamic_cast<const TreeView*>(&c)) {
        for (const auto& name : tv->visibleItems()) add(tv->text(name));
    } else if (auto* tc = dynamic_cast<const TabControl*>(&c)) {
        for (int no = 1; no <= tc->pageCount(); ++no) add(tc->pageName(no));
    } else {
        out = c.caption();
    }
    return out;
}

// A control of the dialog, else of a child page hosted on one of its tab
// controls: the current page first, as pages may share control names.
Control* scriptedControl(Dialog& dlg, const std::string& name) {
    if (Control* c = dlg.control(name)) return c;
    for (const auto& c : dlg.controls())
        if (auto* tabs = dynamic_cast<TabControl*>(c.get()))
            if (Dialog* page = tabs->attachedPage(tabs->currentPage()))
                if (Control* pc = page->control(name)) return pc;
    for (const auto& c : dlg.controls())
        if (auto* tabs = dynamic_cast<TabControl*>(c.get()))
            for (int i = 1; i <= tabs->pageCount(); ++i)
                if (Dialog* page = tabs->attachedPage(tabs->pageName(i)))
                    if (Control* pc = page->control(name)) return pc;
    return nullptr;
}

// Why no user could work the control: "disabled", "hidden" (it or what
// holds it, a page that is not the current one too), or empty when one can.
std::string unreachable(const Control& c) {
    QWidget* w = c.widget();
    if (!w->isVisibleTo(w->window())) return "hidden";
    if (!w->isEnabled()) return "disabled";
    return {};
}

// An open modeless window of that class (or resource name) beside the
// modal dialogs; null when none is on screen.
Dialog* openWindow(const std::string& name) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        Dialog* d = Dialog::fromWindow(w);
        if (d && d->window() == w && w->isVisible() && (d->className() == name || d->resourceName() == name)) return d;
    }
    return nullptr;
}

void runScripted(Dialog& modal, const std::vector<Action>& actions) {
    // "window" turns the actions that follow to a modeless window, "window -"
    // back to the modal dialog; a window that is not open skips them.
    Dialog* target = &modal;
    for (const auto& a : actions) {
        if (a.verb == "window") {
            target = a.control == "-" ? &modal : openWindow(a.control);
            if (!target) {
                fail("no open window " + a.control + " beside dialog " + modal.className());
            } else if (target != &modal) {
                record({"window", target->className(), target->caption()});
            }
            continue;
        }
        if (!target) continue;
        Dialog& dlg = *target;
        // No user acts on a dialog that has closed: a script that goes on
        // after its OK would act on whatever comes next only by luck of timing.
        if (dlg.isEnded()) {
            fail("cannot " + (a.verb == "escape" ? std::string("escape") : a.verb + " " + a.control) + " in dialog " +
                 dlg.className() + ": the dialog is closed");
            continue;
        }
        if (a.verb == "escape") {
            dlg.pressEscape();
            continue;
        }
        Control* c = scriptedControl(dlg, a.control);
        if (!c) {
            fail("dialog " + dlg.className() + " has no control " + a.control);
            continue;
        }
        // A user sets, checks and presses only what is shown and enabled.
        if (a.verb == "set" || a.verb == "check" || a.verb == "press" || a.verb == "open" || a.verb == "menu" ||
            a.verb == "add" || a.verb == "return") {
            const std::string why = unreachable(*c);
            if (!why.empty()) {
                fail("cannot " + a.verb + " " + a.control + (a.value.empty() ? "" : " \"" + a.value + "\"") +
                     " in dialog " + dlg.className() + ": the control is " + why);
                continue;
            }
        }
        bool ok = true;
        if (a.verb == "show") {
            recordLayout(dlg);
            // A disabled control says so in a further field.
            std::vector<std::string> line{"control", dlg.className(), a.control, shownText(*c)};
            if (!c->isEnabled()) line.push_back("disabled");
            // A hidden one (no user reaches it) in a last field.
            if (!c->isVisible()) line.push_back("hidden");
            record(line);
        } else if (a.verb == "headers") {
            // The column captions of a list view as its header shows them,
            // the page captions of a tab control as its tabs show them.
            auto* lv = dynamic_cast<ListView*>(c);
            auto* tabs = qobject_cast<QTabWidget*>(c->widget());
            ok = lv != nullptr || (tabs && dynamic_cast<TabControl*>(c));
            if (lv) {
                std::string captions;
                for (int col = 1; col <= lv->columnCount(); ++col)
                    captions += (col > 1 ? ";" : "") + lv->column(col).caption;
                record({"headers", dlg.className(), a.control, captions});
            } else if (ok) {
                std::string captions;
                for (int i = 0; i < tabs->count(); ++i)
                    captions += (i > 0 ? ";" : "") + tabs->tabText(i).remove('&').toStdString();
                record({"headers", dlg.className(), a.control, captions});
            }
        } else if (a.verb == "press") {
            auto* b = dynamic_cast<Button*>(c);
            ok = b != nullptr;
            if (ok) b->press();
        } else if (a.verb == "check") {
            auto* b = dynamic_cast<Button*>(c);
            auto* lv = dynamic_cast<ListView*>(c);
            ok = b != nullptr || (lv && lv->hasCheckBoxes() && lv->currentItemNo() > 0);
            if (b && b->isChecked() != (a.value == "1")) b->press();
            // A list view with check boxes: the box of its current row.
            if (ok && lv) ok = lv->setCheckedByUser(lv->currentItemNo(), a.value == "1");
        } else if (a.verb == "set") {
            ok = selectByText(*c, a.value);
        } else if (a.verb == "return") {
            // The user presses Return in a text field or combo box.
            ok = dynamic_cast<Edit*>(c) != nullptr || dynamic_cast<ComboBox*>(c) != nullptr;
            for (const auto type : {KeyEvent::KeyDown, KeyEvent::KeyUp}) {
                KeyEvent key;
                key.type = type;
                key.key = 13;
                if (ok) c->sendKey(key);
            }
        } else if (a.verb == "add") {
            // A Ctrl+click on a row of a list view that selects several: the
            // row joins the selection.
            auto* lv = dynamic_cast<ListView*>(c);
            ok = false;
            for (int no = 1; lv && !ok && no <= lv->itemCount(); ++no) {
                const ListViewItem* it = lv->itemRef(no);
                if (!it) continue;
                for (const auto& [col, text] : it->texts)
                    if (text == a.value) {
                        ok = lv->selectItem(no, true);
                        break;
                    }
            }
            if (ok) {
                c->notify(Event::SelectionChanged);
                c->notify(Event::MouseDown);
            }
        } else if (a.verb == "open") {
            // A double click on an item: it becomes the selection first.
            ok = (dynamic_cast<ListView*>(c) || dynamic_cast<ListBox*>(c) || dynamic_cast<TreeView*>(c)) &&
                 selectByText(*c, a.value);
            if (ok) c->notify(Event::DoubleClicked);
        } else if (a.verb == "menu") {
            // The right click's menu: the item the user reads.
            const auto& items = c->contextMenu();
            const auto it = std::find_if(items.begin(), items.end(),
                                         [&](const Control::MenuItem& m) { return m.caption == a.value; });
            ok = it != items.end() && c->chooseContextItem(it->name);
        } else {
            ok = false;
        }
        if (!ok)
            fail("cannot " + a.verb + " " + a.control + (a.value.empty() ? "" : " \"" + a.value + "\"") +
                 " in dialog " + dlg.className());
    }
}

// Default answer of a box nobody answers: Cancel, No, OK.
int defaultAnswer(unsigned flags) {
    switch (flags & 0xF) {
    case MB_YESNO: return IDNO;
    case MB_OK: return IDOK;
    case MB_ABORTRETRYIGNORE: return IDIGNORE;
    default: return IDCANCEL;
    }
}

State& st() {
    static State s;
    return s;
}

std::string buttonsOf(unsigned flags) {
    switch (flags & 0xF) {
    case MB_OK: return "OK";
    case MB_OKCANCEL: return "OK/Cancel";
    case MB_ABORTRETRYIGNORE: return "Abort/Retry/Ignore";
    case MB_YESNOCANCEL: return "Yes/No/Cancel";
    case MB_YESNO: return "Yes/No";
    case MB_RETRYCANCEL: return "Retry/Cancel";
    }
    return "?";
}

bool offers(unsigned flags, int answer) {
    switch (flags & 0xF) {
    case MB_OK: return answer == IDOK;
    case MB_OKCANCEL: return answer == IDOK || answer == IDCANCEL;
    case MB_ABORTRETRYIGNORE: return answer == IDABORT || answer == IDRETRY || answer == IDIGNORE;
    case MB_YESNOCANCEL: return answer == IDYES || answer == IDNO || answer == IDCANCEL;
    case MB_YESNO: return answer == IDYES || answer == IDNO;
    case MB_RETRYCANCEL: return answer == IDRETRY || answer == IDCANCEL;
    }
    return false;
}

}  // namespace

bool active() {
    if (st().activeOverride >= 0) return st().activeOverride == 1;
    const char* live = std::getenv("TAMO_GUI_LIVE");
    if (live && *live && std::string(live) != "0") return false;
    return isHeadless();
}

void setActive(bool on) { st().activeOverride = on ? 1 : 0; }

bool programMode() {
    auto& s = sc();
    const char* path = std::getenv("TAMO_GUI_SCRIPT");
    if (!path || !*path) {
        s.on = false;
        setActive(false);
        return true;
    }
    s.on = true;
    s.path = path;
    s.stamp = -1;
    setActive(true);
    // A script is for runs nobody watches: failures are logged, never thrown.
    setFailureHandler([](const std::string& message) {
        record({"fail", message});
        std::fprintf(stderr, "tamocad: %s\n", message.c_str());
    });
    if (!loadScript()) {
        std::fprintf(stderr, "tamocad: cannot read the answer script %s\n", path);
        return false;
    }
    return true;
}

bool scripted() { return sc().on; }

void record(const std::vector<std::string>& fields) {
    if (!sc().on) return;
    std::string line;
    for (const auto& f : fields) line += (line.empty() ? "" : "\t") + escaped(f);
    if (FILE* f = std::fopen((sc().path + ".log").c_str(), "a")) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
}

void reset() { st() = State{}; }

void queueAnswer(int answer) { st().answers.push_back(answer); }
int pendingAnswers() { return static_cast<int>(st().answers.size()); }
const std::vector<ShownBox>& shownBoxes() { return st().boxes; }

void onDialog(const std::string& className, std::function<void(Dialog&)> handler) {
    st().handlers[className] = std::move(handler);
}
void removeDialogHandler(const std::string& className) { st().handlers.erase(className); }
const std::vector<std::string>& shownDialogs() { return st().dialogs; }

void queueFileAnswer(std::vector<std::string> paths) { st().fileAnswers.push_back(std::move(paths)); }
const std::vector<FileRequest>& fileRequests() { return st().fileRequests; }

void setFailureHandler(std::function<void(const std::string&)> handler) { st().failure = std::move(handler); }

void fail(const std::string& message) {
    if (st().failure) {
        st().failure(message);
        return;
    }
    throw TestDriverFailure(message);
}

bool answerMessageBox(const std::string& text, const std::string& caption, unsigned flags, int& answer) {
    if (!active()) return false;
    auto& s = st();
    if (s.answers.empty() && sc().on) {
        loadScript();
        answer = 0;
        for (const auto& r : sc().boxes)
            if (r.text.empty() || text.find(r.text) != std::string::npos || caption.find(r.text) != std::string::npos) {
                answer = r.answer;
                break;
            }
        // The buttons as the box would label them, so a run sees their language.
        std::string buttons;
        for (const auto& b : messageBoxButtons(flags)) buttons += (buttons.empty() ? "" : "|") + b;
        if (answer == 0 || !offers(flags, answer)) {
            record({"box", caption, text, "-", buttons});
            std::fprintf(stderr, "tamocad: unanswered box \"%s\": %s\n", caption.c_str(), text.c_str());
            answer = defaultAnswer(flags);
        } else {
            record({"box", caption, text, std::to_string(answer), buttons});
        }
        s.boxes.push_back({text, caption, flags, answer});
        return true;
    }
    if (s.answers.empty()) {
        // Record it so a test that catches the failure still sees the box.
        s.boxes.push_back({text, caption, flags, 0});
        answer = (flags & 0xF) == MB_YESNO ? IDNO : (flags & 0xF) == MB_OK ? IDOK : IDCANCEL;
        fail("unexpected message box \"" + caption + "\": " + text);
        return true;
    }
    answer = s.answers.front();
    s.answers.pop_front();
    s.boxes.push_back({text, caption, flags, answer});
    if (!offers(flags, answer)) {
        int given = answer;
        answer = (flags & 0xF) == MB_YESNO ? IDNO : (flags & 0xF) == MB_OK ? IDOK : IDCANCEL;
        fail("answer " + std::to_string(given) + " is not a button of the " + buttonsOf(flags) + " box \"" + caption +
             "\": " + text);
    }
    return true;
}

bool runDialogHandler(Dialog& dlg) {
    if (!active()) return false;
    auto& s = st();
    s.dialogs.push_back(dlg.className());
    auto it = s.handlers.find(dlg.className());
    if (it == s.handlers.end()) it = s.handlers.find(dlg.resourceName());
    if (it == s.handlers.end() && sc().on) {
        loadScript();
        record({"dialog", dlg.className(), dlg.caption(), dlg.resourceName()});
        recordLayout(dlg);
        auto d = sc().dialogs.find(dlg.className());
        if (d == sc().dialogs.end()) d = sc().dialogs.find(dlg.resourceName());
        if (d == sc().dialogs.end()) {
            std::fprintf(stderr, "tamocad: unanswered dialog \"%s\" (%s)\n", dlg.caption().c_str(),
                         dlg.className().c_str());
            dlg.pressEscape();
            return true;
        }
        // "next" parts a block: each part answers one opening, the last
        // part every opening after it.
        std::vector<std::vector<Action>> parts(1);
        for (const auto& a : d->second) {
            if (a.verb == "next")
                parts.emplace_back();
            else
                parts.back().push_back(a);
        }
        const int opening = sc().openings[d->first]++;
        // Copied: the script may be read again while they run.
        const auto actions = parts[std::min<std::size_t>(static_cast<std::size_t>(opening), parts.size() - 1)];
        runScripted(dlg, actions);
        return true;
    }
    if (it == s.handlers.end()) {
        fail("unexpected dialog \"" + dlg.caption() + "\" (" + dlg.className() + ")");
        return true;
    }
    auto handler = it->second;  // the handler may register others
    handler(dlg);
    return true;
}

void recordLayout(const Dialog& dlg) {
    if (!sc().on) return;
    static std::set<std::string> logged;
    auto check = [&](const Dialog& d) {
        for (const auto& f : checkLayout(d, true)) {
            const std::string line = describe(f);
            if (logged.insert(line).second)
                record({"layout", dlg.className(), f.resource, f.control, layoutWhatName(f.what), line});
        }
    };
    check(dlg);
    for (const auto& c : dlg.controls())
        if (auto* tabs = dynamic_cast<const TabControl*>(c.get()))
            if (const Dialog* page = tabs->attachedPage(tabs->currentPage())) check(*page);
}

bool answerFileDialog(const FileRequest& req, std::vector<std::string>& paths) {
    if (!active()) return false;
    auto& s = st();
    s.fileRequests.push_back(req);
    if (s.fileAnswers.empty() && sc().on) {
        loadScript();
        auto& f = sc().files;
        std::string answer = "-";
        if (!f.empty()) {
            answer = f.front();
            f.pop_front();
        }
        record({"file", req.kind, req.caption, req.initialDir, answer});
        paths.clear();
        if (answer != "-") paths.push_back(answer);
        return true;
    }
    if (s.fileAnswers.empty()) {
        paths.clear();
        fail("unexpected " + req.kind + " file dialog \"" + req.caption + "\"");
        return true;
    }
    paths = s.fileAnswers.front();
    s.fileAnswers.pop_front();
    return true;
}

}  // namespace tamo::gui::test
