#pragma once
// Property pages that lean on other subsystems: the sub-address page of the
// single-property dialog, and the cable-link and bus-device tabs of the
// object property dialog with the small manufacturer dialog. They edit item
// trees owned elsewhere (the library symbol's E/A text, the riser structure,
// the bus-device product data) and reach the classification explorer only
// through the main window's registry of later dialogs.
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oytreeview.h"
#include "classification/obitemdialog.h"
#include "classification/oyob.h"
#include "common/value.h"
#include "objects/dialogs/oxprop.h"

namespace tamo::classification {
class OYOBS;
class OBITEMDIALOG;
}  // namespace tamo::classification

namespace tamo::objects {

// ---- sub-addresses (property 201) -----------------------------------------------------------------

// The explorer's client for the sub-address tree: the tree it edits and the
// page's mode rule, called by the item dialog when it opens an item.
class OXSUBADREXPLORERCLIENT : public classification::OBEXPLORERCLIENT {
public:
    std::string className() const override { return "OXSUBADREXPLORERCLIENT"; }
};

class OXPROPGLOBALTABSUBADRWIN : public OXPROPGLOBALTAB {
public:
    explicit OXPROPGLOBALTABSUBADRWIN(OXPROPGLOBALDIALOG& owner);
    app::OYTREEVIEW& ODCTVEA;
};

class OXPROPGLOBALTABSUBADRDIALOG : public OXPROPGLOBALTABSUBADRWIN {
public:
    static constexpr int IMAXADR = 10;
    explicit OXPROPGLOBALTABSUBADRDIALOG(OXPROPGLOBALDIALOG& owner);

    void DISPLAYDATA() override;
    bool SAVEALL() override;
    bool GETOBJECTDATA();
    bool SETOBJECTDATA();
    bool WRITEATTRIBS();
    void PBSTRUCT();
    bool OSYSTEMCALLBACKMODE(classification::OBITEMDIALOG& dialog);

    const std::shared_ptr<classification::OYOBS>& tree() const { return tree_; }
    // The result of DISPLAYDATA: false when the symbol is not in the library.
    bool shown() const { return shown_; }

private:
    OXIOBJECTPTR first() const;
    std::shared_ptr<classification::OYOBS> tree_;
    bool shown_ = false;
};

// ---- cable link (application code "023") ----------------------------------------------------------

class OXPROPTABCMLINKWIN : public OXPROPTAB {
public:
    explicit OXPROPTABCMLINKWIN(OXPROPDIALOG& owner);
    app::OYTREEVIEW& ODCTVLINKS;
};

class OXPROPTABCMLINKDIALOG : public OXPROPTABCMLINKWIN {
public:
    explicit OXPROPTABCMLINKDIALOG(OXPROPDIALOG& owner);

    void DISPLAYDATA() override;
    void BLANKDATA() override;
    bool SAVEDATA() override;
    bool SAVEALL() override;
    std::string GETLINK() const;
    void SETSELECTED();
    void PBLINKDEF();

    const classification::OYOBPTR& selectedItem() const { return selected_; }
    const PROPTREE& links() const { return links_; }

private:
    classification::OYOBPTR selected_;
    PROPTREE links_;
    std::shared_ptr<classification::OYOBS> tree_;
};

// ---- bus devices (application code "022") ---------------------------------------------------------

class OXPROPTABEIBSPECWIN : public OXPROPTAB {
public:
    explicit OXPROPTABEIBSPECWIN(OXPROPDIALOG& owner);
    app::OYTREEVIEW& ODCTVEIBSPECS;
};

class OXPROPTABEIBSPECDIALOG : public OXPROPTABEIBSPECWIN {
public:
    explicit OXPROPTABEIBSPECDIALOG(OXPROPDIALOG& owner);

    void DISPLAYDATA() override;
    void BLANKDATA() override;
    bool SAVEDATA() override;
    bool SAVEALL() override;
    std::string GETEIBSPEC() const;
    void SETSELECTED();
    void MODECONTROLS();
    void PBIMPORT();
    void PBMAN();
    void PBDEL();
    void PBCOPY();
    void PBPASTE();

    const classification::OYOBPTR& selectedItem() const { return selected_; }
    const std::vector<std::string>& copied() const { return copied_; }

private:
    void refill(const classification::OYOBPTR& select);
    std::shared_ptr<classification::OYOBS> tree_;
    classification::OYOBPTR selected_;
    std::vector<std::string> copied_;
};

class OXPROPTABEIBSPECMANWIN : public app::_OXBASEDIALOG {
public:
    OXPROPTABEIBSPECMANWIN(QWidget* owner, bool calledByCad);
};

class OXPROPTABEIBSPECMANDIALOG : public OXPROPTABEIBSPECMANWIN {
public:
    OXPROPTABEIBSPECMANDIALOG(QWidget* owner, bool calledByCad, classification::OYOBPTR manufacturer);
    void PBOK();

private:
    classification::OYOBPTR item_;
};

// Registers the two tabs and the sub-address page with the frames.
void registerSubsystemPropertyPages();

}  // namespace tamo::objects

namespace tamo::objects {}  // namespace tamo::objects
