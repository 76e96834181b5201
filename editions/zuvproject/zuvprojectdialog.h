#pragma once
// The project dialog of the customer edition ZUV: creates a project after
// the customer's folder scheme (project, building, ten trade folders,
// "XRefs" and "Blocks", each scheme folder entered in the project register)
// or a plain folder, edits either, and re-links a register entry to the
// selected folder.
#include <string>

#include "app/ui/oxbasedialog.h"

namespace tamo::data {
class PV;
class PROJECTNAVDIALOG;
}  // namespace tamo::data

namespace tamo::editions {

// What the project dialog reads of the navigator that opens it.
class ZuvProjectOwner {
public:
    virtual ~ZuvProjectOwner() = default;
    virtual data::PV* OPV() const = 0;
    // The project root, ending with "/".
    virtual std::string CROOT() const = 0;
    virtual bool ALLOWDOTS() const = 0;
    // TRUE when the navigator's selected folder is the project root.
    virtual bool ISROOT() const = 0;
    virtual QWidget* ownerWindow() const = 0;
};

class ZUVPROJECTWIN : public app::_OXBASEDIALOG {
public:
    explicit ZUVPROJECTWIN(QWidget* owner) : _OXBASEDIALOG(owner, "ZUVPROJECTWIN") {}
};

class ZUVPROJECTDIALOG : public ZUVPROJECTWIN {
public:
    // selected: the navigator's selected folder, ending with "/".
    ZUVPROJECTDIALOG(const ZuvProjectOwner& owner, bool create, const std::string& selected);

    void REINIT();
    void MODECONTROLS();
    bool CHECKINPUT();
    void PBOK();
    void PBSTATUS();
    void PBLINKNEW();

    bool _LNEW = true;
    std::string _CCURRENTPATH;
    std::string _CBASEPATH;
    std::string _CPATH;
    int _SILEVEL = 0;
    std::string _XCNEWPATH;
    std::string _XCNEWNAME;

private:
    bool structured() const;
    std::string text(const char* field) const;
    // Shows the message in the error line and puts the focus on the field.
    bool refuse(const std::string& message, const char* field);
    bool newPlain(const std::string& name);
    bool newStructured();
    bool editPlain(const std::string& name);
    bool editStructured();

    const ZuvProjectOwner& owner_;
};

class ZUVPROJECTLINKNEWWIN : public app::_OXBASEDIALOG {
public:
    explicit ZUVPROJECTLINKNEWWIN(QWidget* owner) : _OXBASEDIALOG(owner, "ZUVPROJECTLINKNEWWIN") {}
};

// Lists the register's stored paths; OK takes the current one.
class ZUVPROJECTLINKNEWDIALOG : public ZUVPROJECTLINKNEWWIN {
public:
    ZUVPROJECTLINKNEWDIALOG(QWidget* owner, data::PV& reg);
    void PBOK();

    std::string _XCPATH;
};

// The navigator's "Neu ..." and edit in the ZUV edition: result code 0 when
// something changed, with the folder to select in newPath.
int openZuvProjectDialog(data::PROJECTNAVDIALOG& nav, bool create, const std::string& selected, std::string& newPath);

}  // namespace tamo::editions
