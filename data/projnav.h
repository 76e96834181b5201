#pragma once
// The project navigator: walks the folders under the project root, creates,
// renames and deletes project folders, picks a new root, sets a project's
// data version and picks one folder (a folder anywhere, the current
// project, or another project holding given files).
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "app/ui/oytreeview.h"
#include "data/pv.h"

namespace tamo::data {

class PROJECTNAVDIALOG;

// Dialogs of other subsystems the navigator opens; replaceable (tests use fakes).
class ProjectNavLinks {
public:
    virtual ~ProjectNavLinks();
    // The project version dialog for a project folder; its result code.
    virtual int VERSIONDIALOG(QWidget* owner, const std::string& projectDir);
    // The project dialog of the customer edition ZUV; result code 0 when it
    // changed something, with the folder to select in newPath.
    virtual int ZUVPROJECTDIALOG(PROJECTNAVDIALOG& nav, bool create, const std::string& dir, std::string& newPath);
};
ProjectNavLinks& projectNavLinks();
void setProjectNavLinks(ProjectNavLinks* links);  // nullptr: the built-in ones

// Subfolder names of a folder (ending in "/"): no hidden ones, no database
// folder while database separation is on, none with a dot unless allowed.
std::vector<std::string> GETDIRS(const std::string& dir, bool dotsAllowed);
bool HASDIRS(const std::string& dir, bool dotsAllowed);
bool ISVALIDDIRNAME(const std::string& name, bool dotsAllowed);
bool PNGETALLOWDOTS();
bool PNGETREALNAME();
// True while projects keep their tables in the database folder "_mvlt".
bool databaseSeparation();

// Value of a tree item.
struct ProjectNavItem {
    bool filled = false;
    std::string path;  // with trailing "/"
};

class PROJECTNAVWIN : public app::_OXBASEDIALOG {
public:
    explicit PROJECTNAVWIN(QWidget* owner, bool calledByCad = false);
    app::OYTREEVIEW& ODCTVDIR;
};

class PROJECTNAVDIALOG : public PROJECTNAVWIN {
public:
    // Root with trailing "/"; mode 1 folders, 2 projects, 3 pick.
    PROJECTNAVDIALOG(QWidget* owner, const std::string& root, const std::string& defaultPath, int mode,
                     std::vector<std::string> mustHaveFiles, bool showVersion = false);
    ~PROJECTNAVDIALOG() override;

    // The steps after construction (tree, child window); run when the dialog
    // first comes on screen, or earlier when called.
    void POSTINIT();
    void postShow() override;

    void REINIT(const std::string& path);
    void SELECTDEFAULT(const std::string& path);
    void UPDATETV(const std::string& itemName);
    void UPDATEPATH(const std::string& path);
    void MODECONTROLS();
    void MODEDATA(bool hasData);
    static std::string GETDESCRFROMOLDVERSION(const std::string& path);

    void PBOK();
    void PBCANCEL();
    void PBNEW();
    void PBEDIT();
    void PBDEL();
    void PBROOT();
    void PBCONFIG();
    void TREEVIEWITEMEXPANDING(const std::string& itemName);
    void TREEVIEWSELECTIONCHANGED(const std::string& itemName);
    void CLEANUP() override;

    virtual void POSTACTIONS() {}
    virtual void INITCHILDWIN() {}
    virtual void NOTIFYCHILDWIN() {}
    virtual void DISABLECHILDWIN() {}
    void RETURNCHILDDATA(std::any data);

    const std::string& CROOT() const { return _CROOT; }
    PV* OPV() const { return _OPV.get(); }
    bool ALLOWDOTS() const { return _LALLOWDOTS; }
    bool ISROOT() const { return _CCURRENTPATH == _CROOT; }
    const std::string& currentPath() const { return _CCURRENTPATH; }
    int mode() const { return _SIPNMODE; }
    bool hasData() const { return _LHASDATA; }

    std::string _XCPATH;
    std::string _XCDOCPATH;
    std::any _XUCHILDDATA;
    bool _XLVERSION = false;

protected:
    std::string _CROOT;
    std::string _CDEFAULTPATH;
    std::string _CCURRENTPATH;
    int _SIPNMODE = 2;
    std::vector<std::string> _AMUSTHAVEFILES;
    bool _LHASDATA = true;
    std::unique_ptr<PV> _OPV;
    bool _LALLOWDOTS = false;

private:
    void addFolderItem(const std::string& parent, const std::string& name, const std::string& text,
                       const std::string& path, bool expandable);
    std::unique_ptr<gui::ImageList> images_;
    bool initialised_ = false;
};

class PROJECTNAVDIRWIN : public app::_OXBASEDIALOG {
public:
    explicit PROJECTNAVDIRWIN(QWidget* owner) : _OXBASEDIALOG(owner, "PROJECTNAVDIRWIN") {}
};

// Creates or renames one project folder.
class PROJECTNAVDIRDIALOG : public PROJECTNAVDIRWIN {
public:
    // path: the selected folder with trailing "/".
    PROJECTNAVDIRDIALOG(QWidget* owner, bool allowDots, bool create, const std::string& path);
    void PBOK();

    bool _LNEW = true;
    std::string _CBASEPATH;
    std::string _CPATH;
    std::string _XCNEWPATH;
    std::string _XCNEWNAME;

private:
    bool allowDots_ = false;
};

}  // namespace tamo::data
