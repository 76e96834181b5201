#pragma once
// What the GUI layer asks of the test driver: whether it is active and
// what it answers in place of a box, a modal dialog or a file dialog. The
// driver (testdriver.cpp) defines them; declared here so that the dialogs,
// boxes and the application below it need not see the driver, which works
// their controls.
#include <string>
#include <utility>
#include <vector>

namespace tamo::gui {
class Dialog;
}

namespace tamo::gui::test {

bool active();
// Calls the failure handler (setFailureHandler); by default throws
// TestDriverFailure.
void fail(const std::string& message);

// What a file dialog was asked.
struct FileRequest {
    std::string kind;  // "open", "save", "folder"
    std::string caption, initialDir, fileName;
    std::vector<std::pair<std::string, std::string>> filters;
    bool overwritePrompt = false, createPrompt = false;  // the prompts the dialog was asked to give
};

bool answerMessageBox(const std::string& text, const std::string& caption, unsigned flags, int& answer);
bool runDialogHandler(Dialog& dlg);  // false when the driver is inactive
bool answerFileDialog(const FileRequest& req, std::vector<std::string>& paths);
// A scripted program run logs what the dialog shows cut or misplaced as it
// stands now, filled by the program (its current tab page with it); each
// finding once a run.
void recordLayout(const Dialog& dlg);

}  // namespace tamo::gui::test
