#pragma once
// Choosing the current project: the project navigator in its project mode
// with the steps that make the chosen folder the program's current project,
// the project path file the CAD side reads, and the last-project memory.
#include <string>

#include "data/projnav.h"

namespace tamo::data {

// What the project choice needs of the main window; replaceable (the main
// window plugs in here, tests use a fake).
class CadProjectWindowLink {
public:
    virtual ~CadProjectWindowLink();
    // Name of the main menu in use ("TAMOCADMENU" ...); empty without main window.
    virtual std::string menuName();
    virtual void enableAllItems();
    virtual void disableAllItems();
    virtual void enableItem(int command);
    virtual void setCaption(bool withProject);
    // Adjusts the lock-overview command to the lock manager.
    virtual void checkRltc();
};
CadProjectWindowLink& cadProjectWindowLink();
void setCadProjectWindowLink(CadProjectWindowLink* link);  // nullptr: none

class CADPNDIALOG : public PROJECTNAVDIALOG {
public:
    CADPNDIALOG(QWidget* owner, const std::string& root, const std::string& defaultPath, int mode,
                std::vector<std::string> mustHaveFiles, bool showVersion);
    void POSTACTIONS() override;
    void CLEANUP() override;
};

// The main window's project choice: the navigator under the project root,
// opened on the last project, testing for the drawing list, with the
// version controls; the dialog's result code.
int CHOOSECADPROJECT(QWidget* mainWindow);

// Writes "TAMOPATH.DAT" (the directory, CR LF, in the ANSI code page) into
// the exchange folder; FALSE after the error box when it is not writable.
bool WRITE_TAMO_PATH(const std::string& directory);
bool GETTAMOPATHPATH(std::string& folder);
bool PNSETLASTLOGIN(const std::string& key, const std::string& value);
std::string PNGETLASTLOGIN(const std::string& key);
bool CHECK_IF_CP_SET();
// The project-navigator and exit commands of a main menu.
void projectMenuCommands(const std::string& menuName, bool english, int& navigator, int& exit);

}  // namespace tamo::data
