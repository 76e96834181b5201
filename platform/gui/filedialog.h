#pragma once
// File open/save dialogs and the folder chooser. Answers are full paths;
// an empty answer means the user cancelled. Under the test driver the
// answers come from its queue (testdriver.h).
#include <string>
#include <utility>
#include <vector>

class QFileDialog;
class QWidget;

namespace tamo::gui {

struct FileDialogOptions {
    std::string caption;
    // (description, patterns) e.g. {"Tabellen", "*.dbf;*.ntx"}
    std::vector<std::pair<std::string, std::string>> filters;
    int filterIndex = 1;  // 1-based filter selected first
    std::string initialDir;
    std::string fileName;         // proposed name
    bool multiSelect = false;     // open only
    bool overwritePrompt = true;  // save: ask before replacing an existing file
    bool createPrompt = false;    // open and save: ask before naming a file that does not exist
    bool fileMustExist = true;    // open
    std::string defaultExt;       // save: appended when the name has none (without the dot)
};

std::vector<std::string> openFileDialog(QWidget* owner, const FileDialogOptions& opt);
// How every dialog above is set up before it shows: Qt's own dialog (in the
// language of the translations loaded, loadQtTranslations), caption, folder,
// filters and proposed name, wide enough that its columns show name, size,
// type and date whole.
void prepareFileDialog(QFileDialog& dlg, const FileDialogOptions& opt);
std::string saveFileDialog(QWidget* owner, const FileDialogOptions& opt);
std::string folderDialog(QWidget* owner, const std::string& caption, const std::string& startDir);

}  // namespace tamo::gui
