#pragma once
// Two tabs of the object property dialog: the board designation ("021")
// and the individual symbol text ("027"). Each edits the entry
// object of the host's current symbol entry and, on OK, copies it to the
// objects of every entry, stores them and writes them for the CAD side.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxlv.h"
#include "classification/oyob.h"
#include "objects/dialogs/oxprop.h"
#include "objects/dialogs/slcontrols.h"

namespace tamo::classification {
class OYOBS;
}

namespace tamo::objects {

class UDA;
class UDAS;
class UDASETS;

// Panel items of the cabling-system structures, one tree per system OZ, so
// that entries linked into different systems are each looked up in their own.
class PANELTREES {
public:
    // The item a full panel OZ (system OZ + item OZ) names; nullptr when the
    // system is not in "OXCM.INI" or the item not in "CMSTRUCT.DBF".
    classification::OYOBPTR SEEK(const std::string& fullOz);

private:
    std::map<std::string, std::shared_ptr<classification::OYOBS>> trees_;
};

// What the panel assignment dialog is handed besides the current link: the
// object of the entry ("PANELLINKDIALOG": {called-by-CAD flag, panel full
// OZ or "", PANELLINKOBJECT}; result "_XOOB": the chosen panel's full OZ,
// empty when none was chosen).
struct PANELLINKOBJECT : public tamo::Object {
    std::string className() const override { return "PANELLINKOBJECT"; }
    OXIOBJECTPTR object;
};

// ---- board designation ("021") ------------------------------------------------------------------

class OXPROPTABUVBEZWIN : public OXPROPTAB {
public:
    explicit OXPROPTABUVBEZWIN(OXPROPDIALOG& owner);
};

class OXPROPTABUVBEZDIALOG : public OXPROPTABUVBEZWIN {
public:
    explicit OXPROPTABUVBEZDIALOG(OXPROPDIALOG& owner);

    void DISPLAYDATA() override;
    void BLANKDATA() override;
    bool SAVEDATA() override;
    bool SAVEALL() override;
    bool CHECKINPUT();
    void MODEDETAILS();
    bool DISPLAYLINK();
    void PBDEL();
    void PBLINK();
    void controlEvent(gui::Control& c, gui::Event ev) override;

    const classification::OYOBPTR& panelLink() const { return link_; }

private:
    bool ukDetails_ = false;
    classification::OYOBPTR link_;
    PANELTREES panels_;
};

// ---- symbol text ("027") ------------------------------------------------------------------------

class OXPROPTABSYMTEXTWIN : public OXPROPTAB {
public:
    explicit OXPROPTABSYMTEXTWIN(OXPROPDIALOG& owner);
};

class OXPROPTABSYMTEXTDIALOG : public OXPROPTABSYMTEXTWIN {
public:
    explicit OXPROPTABSYMTEXTDIALOG(OXPROPDIALOG& owner);

    void DISPLAYDATA() override;
    void BLANKDATA() override;
    bool SAVEDATA() override;
    bool SAVEALL() override;
    void PBCOPYPROJECT();
    // The copy step of PBCOPYPROJECT from a chosen file; false when the
    // file is refused (the message is shown).
    bool COPYFROM(const std::string& file);
    // Records read by the last copy (it stops once every entry is served).
    int recordsRead() const { return recordsRead_; }

private:
    int recordsRead_ = 0;
};

// Registers the board designation and symbol text tabs with the object
// property dialog; the symbol subsystem registers the type and replacement tabs.
void registerObjectPropertyTabs();

}  // namespace tamo::objects
