#pragma once
// Headless test driver. Active under QT_QPA_PLATFORM=offscreen unless
// switched off (setActive(false), or TAMO_GUI_LIVE=1 in the environment for
// headless program runs that are driven from outside). While active nothing
// blocks:
// - message boxes take their answer from a queue and are recorded;
// - a modal dialog runs the handler registered for its class name (or
//   resource name) in place of its event loop, each time it enters the modal
//   state;
// - file dialogs take their answer from a queue.
// An unexpected box or dialog calls the failure handler with its caption and
// text; by default that throws TestDriverFailure.
// Program runs answer through a script instead (testscript.h), which may
// also turn to a modeless window open beside a modal dialog ("window").
#include "platform/gui/testhooks.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tamo::gui::test {

class TestDriverFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// active() and the hooks the GUI layer calls: testhooks.h.
void setActive(bool on);
// Forgets queues, handlers, records, the failure handler and setActive
// (call at the start of a test).
void reset();

// Message boxes
struct ShownBox {
    std::string text, caption;
    unsigned flags = 0;
    int answer = 0;
};
void queueAnswer(int answer);
int pendingAnswers();
const std::vector<ShownBox>& shownBoxes();

// Dialogs: the handler sets controls, presses buttons, reads the error line.
void onDialog(const std::string& className, std::function<void(Dialog&)> handler);
void removeDialogHandler(const std::string& className);
// Class names of the dialogs that entered a modal state, in order.
const std::vector<std::string>& shownDialogs();

// File dialogs: paths to answer; an empty list cancels.
void queueFileAnswer(std::vector<std::string> paths);
// What the file dialogs were asked (FileRequest: testhooks.h).
const std::vector<FileRequest>& fileRequests();

void setFailureHandler(std::function<void(const std::string&)> handler);

}  // namespace tamo::gui::test
