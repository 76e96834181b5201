#pragma once
// Where the lighting-calculation programs live and how they are started: the
// program paths in section "MVLT path" of the settings files (user settings
// file first, the main one as fall-back), the dialog that sets them, and the
// start of a program on an exchange file.
#include <string>

#include "app/ui/oxbasedialog.h"

namespace tamo::lighting {

// Empty when no path is stored. relux: the RELUX program, else DIALux.
std::string GETDIALUXPATH(bool relux);
// Writes into the user settings file only.
bool SETDIALUXPATH(const std::string& path, bool relux);
// Starts the stored program with the file as its one argument (an argument
// list, no shell) and does not wait for it. False when no program is stored
// or it could not be started.
bool LAUNCHDIALUX(const std::string& file, bool relux);

// What the configuration dialog reads of the dialog that opens it. Without an
// owner (the LiTG dialog carries neither flag) the DIALux path is configured.
class DLXCFGOWNER {
public:
    virtual ~DLXCFGOWNER() = default;
    virtual bool _XLRELUX() const = 0;
    virtual bool _XLLXI() const = 0;
};

class DLXCFGWIN : public app::_OXBASEDIALOG {
public:
    explicit DLXCFGWIN(QWidget* parent) : _OXBASEDIALOG(parent, "DLXCFGWIN") { setClassName("DLXCFGWIN"); }
};

class DLXCFGDIALOG : public DLXCFGWIN {
public:
    DLXCFGDIALOG(QWidget* parent, const DLXCFGOWNER* owner);

    void PUSHBUTTON1();  // OK
    void PUSHBUTTON2();  // Abbruch
    void PUSHBUTTON3();  // Durchsuchen ...

private:
    bool relux() const { return owner_ && owner_->_XLRELUX(); }
    const DLXCFGOWNER* owner_ = nullptr;
};

}  // namespace tamo::lighting
