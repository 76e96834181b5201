#pragma once
// Value pages of the single-property dialog: the label prefixes and suffixes
// (circuit, height, position), the connected load, the info vector, the
// local variables, the label status and the radius. Each shows the first
// object's values and writes its values to every object on OK.
#include <memory>
#include <string>

#include "objects/dialogs/oxprop.h"
#include "objects/docmanlinks.h"
#include "objects/proplinks.h"

namespace tamo::app {
class OXIMAGELIST;
}

namespace tamo::objects {

// ---- prefix and suffix of a label ---------------------------------------------------------------

// The family's shared layout: prefix and suffix with their "Löschen"
// buttons, the fixed example in two colours and, on the height and position
// pages, the on/off switch.
class OXPROPGLOBALTABAFFIXWIN : public OXPROPGLOBALTAB {
public:
    OXPROPGLOBALTABAFFIXWIN(OXPROPGLOBALDIALOG& owner, const std::string& resourceName, int prefixId, int suffixId,
                            int switchId, const char* switchBox);

    void DISPLAYDATA() override;
    bool SAVEALL() override;
    void PBDELPREFIX();
    void PBDELSUFFIX();

private:
    int prefixId_, suffixId_, switchId_;
    const char* switchBox_;
};

class OXPROPGLOBALTABPREFIXSUFFIXWIN : public OXPROPGLOBALTABAFFIXWIN {
public:
    explicit OXPROPGLOBALTABPREFIXSUFFIXWIN(OXPROPGLOBALDIALOG& owner);
};
class OXPROPGLOBALTABPREFIXSUFFIXDIALOG : public OXPROPGLOBALTABPREFIXSUFFIXWIN {
public:
    explicit OXPROPGLOBALTABPREFIXSUFFIXDIALOG(OXPROPGLOBALDIALOG& owner);
};

class OXPROPGLOBALTABZWIN : public OXPROPGLOBALTABAFFIXWIN {
public:
    explicit OXPROPGLOBALTABZWIN(OXPROPGLOBALDIALOG& owner);
};
class OXPROPGLOBALTABZDIALOG : public OXPROPGLOBALTABZWIN {
public:
    explicit OXPROPGLOBALTABZDIALOG(OXPROPGLOBALDIALOG& owner);
};

class OXPROPGLOBALTABOZWIN : public OXPROPGLOBALTABAFFIXWIN {
public:
    explicit OXPROPGLOBALTABOZWIN(OXPROPGLOBALDIALOG& owner);
};
class OXPROPGLOBALTABOZDIALOG : public OXPROPGLOBALTABOZWIN {
public:
    explicit OXPROPGLOBALTABOZDIALOG(OXPROPGLOBALDIALOG& owner);
};

// ---- connected load (property 200) --------------------------------------------------------------

class OXPROPGLOBALTABCONVALWIN : public OXPROPGLOBALTAB {
public:
    explicit OXPROPGLOBALTABCONVALWIN(OXPROPGLOBALDIALOG& owner);
    app::OXLV& LVINFO;
};

class OXPROPGLOBALTABCONVALDIALOG : public OXPROPGLOBALTABCONVALWIN {
public:
    explicit OXPROPGLOBALTABCONVALDIALOG(OXPROPGLOBALDIALOG& owner);
    ~OXPROPGLOBALTABCONVALDIALOG() override;

    void DISPLAYDATA() override { DISPLAYDATA(false); }
    void DISPLAYDATA(bool keepLoad);
    bool SAVEALL() override;
    void SETUPLV();
    bool UPDATEINFO();
    void LISTBOXSELECT();
    void PBUPDATE() { UPDATEINFO(); }
    void PBTYPES();

private:
    void fillClasses();
    ConsumerClasses classes_;
    std::unique_ptr<app::OXIMAGELIST> rowHeight_;
};

// ---- info vector (properties 320 to 322) --------------------------------------------------------

class OXPROPGLOBALTABVISWWIN : public OXPROPGLOBALTAB {
public:
    explicit OXPROPGLOBALTABVISWWIN(OXPROPGLOBALDIALOG& owner);
};
class OXPROPGLOBALTABVISWDIALOG : public OXPROPGLOBALTABVISWWIN {
public:
    explicit OXPROPGLOBALTABVISWDIALOG(OXPROPGLOBALDIALOG& owner);
    void DISPLAYDATA() override;
    bool SAVEALL() override;
};

// ---- local variables (properties 301 to 303) ----------------------------------------------------

class OXPROPGLOBALTABVARLOCALWIN : public OXPROPGLOBALTAB {
public:
    explicit OXPROPGLOBALTABVARLOCALWIN(OXPROPGLOBALDIALOG& owner);
};
class OXPROPGLOBALTABVARLOCALDIALOG : public OXPROPGLOBALTABVARLOCALWIN {
public:
    explicit OXPROPGLOBALTABVARLOCALDIALOG(OXPROPGLOBALDIALOG& owner);
    void DISPLAYDATA() override;
    bool SAVEALL() override;
    // n = 1, 2, 3 checks that variable; 0 all three in order.
    bool CHECKINPUT(int n = 0);
    // Both boxes of variable n ticked: its value from the macro and counter.
    bool EVALM(int n);
    void MODECONTROLS();
    void PBT(int n);
};

// ---- label status (properties 401, 408, 498, 349) -----------------------------------------------

class OXPROPGLOBALTABLABELSTATUSWIN : public OXPROPGLOBALTAB {
public:
    explicit OXPROPGLOBALTABLABELSTATUSWIN(OXPROPGLOBALDIALOG& owner);
};
class OXPROPGLOBALTABLABELSTATUSDIALOG : public OXPROPGLOBALTABLABELSTATUSWIN {
public:
    explicit OXPROPGLOBALTABLABELSTATUSDIALOG(OXPROPGLOBALDIALOG& owner);
    ~OXPROPGLOBALTABLABELSTATUSDIALOG() override;
    void DISPLAYDATA() override;
    bool SAVEALL() override;

private:
    bool symbols_ = false;
    bool others_ = false;
    std::unique_ptr<PROPTAGSTYLES> styles_;
};

// ---- radius (property 393) ----------------------------------------------------------------------

class OXPROPGLOBALTABRADIUSWIN : public OXPROPGLOBALTAB {
public:
    explicit OXPROPGLOBALTABRADIUSWIN(OXPROPGLOBALDIALOG& owner);
};
class OXPROPGLOBALTABRADIUSDIALOG : public OXPROPGLOBALTABRADIUSWIN {
public:
    explicit OXPROPGLOBALTABRADIUSDIALOG(OXPROPGLOBALDIALOG& owner);
    void DISPLAYDATA() override;
    bool SAVEALL() override;
};

// A typed number as stored: its value with the decimals as typed, trimmed.
std::string valuePageNumberText(const std::string& typed);

// Registers the eight pages by their property IDs.
void registerValuePages();

}  // namespace tamo::objects
