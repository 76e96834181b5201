#include "platform/gui/testdriver.h"

#include "platform/gui/application.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"

#include <cstdlib>
#include <deque>
#include <map>

namespace tamo::gui::test {

namespace {

struct State {
    int activeOverride = -1;   // -1: follow the platform
    std::deque<int> answers;
    std::vector<ShownBox> boxes;
    std::map<std::string, std::function<void(Dialog&)>> handlers;
    std::vector<std::string> dialogs;
    std::deque<std::vector<std::string>> fileAnswers;
    std::vector<FileRequest> fileRequests;
    std::function<void(const std::string&)> failure;
};

State& st()
{
    static State s;
    return s;
}

std::string buttonsOf(unsigned flags)
{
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

bool offers(unsigned flags, int answer)
{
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

} // namespace

bool active()
{
    if (st().activeOverride >= 0) return st().activeOverride == 1;
    const char* live = std::getenv("TAMO_GUI_LIVE");
    if (live && *live && std::string(live) != "0") return false;
    return isHeadless();
}

void setActive(bool on) { st().activeOverride = on ? 1 : 0; }

void reset() { st() = State{}; }

void queueAnswer(int answer) { st().answers.push_back(answer); }
int pendingAnswers() { return static_cast<int>(st().answers.size()); }
const std::vector<ShownBox>& shownBoxes() { return st().boxes; }

void onDialog(const std::string& className, std::function<void(Dialog&)> handler)
{
    st().handlers[className] = std::move(handler);
}
void removeDialogHandler(const std::string& className) { st().handlers.erase(className); }
const std::vector<std::string>& shownDialogs() { return st().dialogs; }

void queueFileAnswer(std::vector<std::string> paths) { st().fileAnswers.push_back(std::move(paths)); }
const std::vector<FileRequest>& fileRequests() { return st().fileRequests; }

void setFailureHandler(std::function<void(const std::string&)> handler) { st().failure = std::move(handler); }

void fail(const std::string& message)
{
    if (st().failure) {
        st().failure(message);
        return;
    }
    throw TestDriverFailure(message);
}

bool answerMessageBox(const std::string& text, const std::string& caption, unsigned flags, int& answer)
{
    if (!active()) return false;
    auto& s = st();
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

bool runDialogHandler(Dialog& dlg)
{
    if (!active()) return false;
    auto& s = st();
    s.dialogs.push_back(dlg.className());
    auto it = s.handlers.find(dlg.className());
    if (it == s.handlers.end()) it = s.handlers.find(dlg.resourceName());
    if (it == s.handlers.end()) {
        fail("unexpected dialog \"" + dlg.caption() + "\" (" + dlg.className() + ")");
        return true;
    }
    auto handler = it->second;   // the handler may register others
    handler(dlg);
    return true;
}

bool answerFileDialog(const FileRequest& req, std::vector<std::string>& paths)
{
    if (!active()) return false;
    auto& s = st();
    s.fileRequests.push_back(req);
    if (s.fileAnswers.empty()) {
        paths.clear();
        fail("unexpected " + req.kind + " file dialog \"" + req.caption + "\"");
        return true;
    }
    paths = s.fileAnswers.front();
    s.fileAnswers.pop_front();
    return true;
}

} // namespace tamo::gui::test
