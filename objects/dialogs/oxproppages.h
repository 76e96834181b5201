#pragma once
// The route, line and status pages of the single-property dialog: route
// name, sub-line, external reference, installation methods, route-text
// freeze, circuit-line freeze and symbol status. Each shows the first
// object's value and writes one value (two for the installation methods) to
// every object.
#include <string>
#include <utility>
#include <vector>

#include "objects/dialogs/oxprop.h"

namespace tamo::objects {

// The three text pages: a label, an edit and "Löschen".
class OXPROPGLOBALTABTRNAMEWIN : public OXPROPGLOBALTAB {
public:
    explicit OXPROPGLOBALTABTRNAMEWIN(OXPROPGLOBALDIALOG& owner);
};
class OXPROPGLOBALTABTRNAMEDIALOG : public OXPROPGLOBALTABTRNAMEWIN {
public:
    explicit OXPROPGLOBALTABTRNAMEDIALOG(OXPROPGLOBALDIALOG& owner);
    void DISPLAYDATA() override;
    bool SAVEALL() override;
    void PBDEL();
};

class OXPROPGLOBALTABSUBLINEWIN : public OXPROPGLOBALTAB {
public:
    explicit OXPROPGLOBALTABSUBLINEWIN(OXPROPGLOBALDIALOG& owner);
};
class OXPROPGLOBALTABSUBLINEDIALOG : public OXPROPGLOBALTABSUBLINEWIN {
public:
    explicit OXPROPGLOBALTABSUBLINEDIALOG(OXPROPGLOBALDIALOG& owner);
    void DISPLAYDATA() override;
    bool SAVEALL() override;
    void PBDEL();
};

class OXPROPGLOBALTABEXTREFWIN : public OXPROPGLOBALTAB {
public:
    explicit OXPROPGLOBALTABEXTREFWIN(OXPROPGLOBALDIALOG& owner);
};
class OXPROPGLOBALTABEXTREFDIALOG : public OXPROPGLOBALTABEXTREFWIN {
public:
    explicit OXPROPGLOBALTABEXTREFDIALOG(OXPROPGLOBALDIALOG& owner);
    void DISPLAYDATA() override;
    bool SAVEALL() override;
    void PBDEL();
};

// Installation method of a route and its vertical installation method.
class OXPROPGLOBALTABTRVAWIN : public OXPROPGLOBALTAB {
public:
    explicit OXPROPGLOBALTABTRVAWIN(OXPROPGLOBALDIALOG& owner);
};
class OXPROPGLOBALTABTRVADIALOG : public OXPROPGLOBALTABTRVAWIN {
public:
    explicit OXPROPGLOBALTABTRVADIALOG(OXPROPGLOBALDIALOG& owner);
    void DISPLAYDATA() override;
    bool SAVEALL() override;
};

// The three choice pages: a drop-down list of fixed entries (text = stored value).
class OXPROPGLOBALTABTRTEXTWIN : public OXPROPGLOBALTAB {
public:
    explicit OXPROPGLOBALTABTRTEXTWIN(OXPROPGLOBALDIALOG& owner);
};
class OXPROPGLOBALTABTRTEXTDIALOG : public OXPROPGLOBALTABTRTEXTWIN {
public:
    explicit OXPROPGLOBALTABTRTEXTDIALOG(OXPROPGLOBALDIALOG& owner);
    void DISPLAYDATA() override;
    bool SAVEALL() override;
};

class OXPROPGLOBALTABCLINEFREEZEWIN : public OXPROPGLOBALTAB {
public:
    explicit OXPROPGLOBALTABCLINEFREEZEWIN(OXPROPGLOBALDIALOG& owner);
};
class OXPROPGLOBALTABCLINEFREEZEDIALOG : public OXPROPGLOBALTABCLINEFREEZEWIN {
public:
    explicit OXPROPGLOBALTABCLINEFREEZEDIALOG(OXPROPGLOBALDIALOG& owner);
    void DISPLAYDATA() override;
    bool SAVEALL() override;
};

class OXPROPGLOBALTABSTATUSWIN : public OXPROPGLOBALTAB {
public:
    explicit OXPROPGLOBALTABSTATUSWIN(OXPROPGLOBALDIALOG& owner);
};
class OXPROPGLOBALTABSTATUSDIALOG : public OXPROPGLOBALTABSTATUSWIN {
public:
    explicit OXPROPGLOBALTABSTATUSDIALOG(OXPROPGLOBALDIALOG& owner);
    void DISPLAYDATA() override;
    bool SAVEALL() override;
};

// Registers the seven pages by their property IDs.
void registerRouteLinePages();

}  // namespace tamo::objects
