#pragma once
// The two entry dialogs of a drawing's histories: a revision-index entry and
// an incoming/outgoing entry. Both change their entry only on "OK".
#include <functional>
#include <memory>
#include <string>

#include "app/ui/oxbasedialog.h"
#include "drawings/oxdwg.h"

namespace tamo::classification {
class OYOBS;
}

namespace tamo::drawings {

class DWGMAN;

// The drawing-group tree of an ordering system of "DWGMAN.INI" over the
// project's "DWGMAN.DBF"; none without a current project.
std::unique_ptr<classification::OYOBS> drawingGroupTree(int system);

// The link check of both entry dialogs: empty is fine, otherwise the file
// must exist and carry the CAD host's drawing extension (any letter case).
// The message for a failed check, or empty.
std::string checkLinkMessage(const std::string& link);

class DWGXMANINDEXWIN : public app::_OXBASEDIALOG {
public:
    DWGXMANINDEXWIN(QWidget* owner, bool calledByCad);
};

class DWGXMANINDEXDIALOG : public DWGXMANINDEXWIN {
public:
    DWGXMANINDEXDIALOG(QWidget* owner, bool calledByCad, OXDWGINDEXPTR entry);
    void INIT();
    void PBOK();
    bool CHECKLINK();
    void PBBROWSE();
    void PBDEL();
    OXDWGINDEXPTR _XOINDEX;
};

class DWGXMANINOUTWIN : public app::_OXBASEDIALOG {
public:
    DWGXMANINOUTWIN(QWidget* owner, bool calledByCad);
};

class DWGXMANINOUTDIALOG : public DWGXMANINOUTWIN {
public:
    // `partners` is the owner's partner tree; cancelling the explorer
    // reloads it from the project.
    DWGXMANINOUTDIALOG(QWidget* owner, bool calledByCad, OXDWGINOUTPTR entry,
                       std::unique_ptr<classification::OYOBS>* partners);
    void INIT();
    void PBOK();
    bool CHECKLINK();
    void PBBROWSE();
    void PBDEL();
    void PBSTRUCT();
    OXDWGINOUTPTR _XOINOUT;

private:
    void partnersToView(const std::string& selectKey);
    std::string selectedPartner() const;
    std::unique_ptr<classification::OYOBS>* partners_;
};

// The revision-index and in/out pages of one drawing with the operations
// behind their buttons. The drawing manager window and the set-index dialog
// both carry them; the hooks hold what differs between the two.
class DWGHISTORYPAGES {
public:
    struct Hooks {
        std::function<void()> save;                        // after every confirmed change
        std::function<void(const std::string&)> openLink;  // none: "> CAD" stays disabled
        bool firstEntryDefaults = true;                    // "0"/"Erstellt" for a first entry
    };
    // The pages go onto the owner's "TABINPUT" as INDEX and INOUT.
    DWGHISTORYPAGES(app::_OXBASEDIALOG& owner, DWGMAN& engine, OXDWGPTR& current,
                    std::unique_ptr<classification::OYOBS>& partner, Hooks hooks);
    ~DWGHISTORYPAGES();

    app::_OXBASEDIALOG* indexPage() const { return index_.get(); }
    app::_OXBASEDIALOG* inoutPage() const { return inout_.get(); }
    void toView();
    void PBINDEXNEW();
    void PBINDEXEDIT();
    void PBINDEXDEL();
    void PBINDEXCURRENT();
    void PBINDEXIN() { CREATEINOUT(false); }
    void PBINDEXOUT() { CREATEINOUT(true); }
    void CREATEINOUT(bool out);
    void PBINDEXCAD();
    bool INDEXPREVIEW();
    void MODEINDEXCONTROLS();
    void PBINOUTNEW();
    void PBINOUTEDIT();
    void PBINOUTDEL();
    void PBINOUTCAD();
    bool INOUTPREVIEW();
    void MODEINOUTCONTROLS();
    // Shows a new entry added from outside the pages.
    void indexAdded(const OXDWGINDEX& entry);

private:
    OXDWGINDEXPTR selectedIndex() const;
    OXDWGINOUTPTR selectedInOut() const;
    void save();
    app::_OXBASEDIALOG& owner_;
    OXDWGPTR& current_;
    std::unique_ptr<classification::OYOBS>& partner_;
    Hooks hooks_;
    std::unique_ptr<app::_OXBASEDIALOG> index_;
    std::unique_ptr<app::_OXBASEDIALOG> inout_;
};

}  // namespace tamo::drawings
