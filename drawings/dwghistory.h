#pragma once
// The two entry dialogs of a drawing's histories: a revision-index entry and
// an incoming/outgoing entry. Both change their entry only on "OK".
#include <memory>
#include <string>

#include "cadlink/oxbasedialog.h"
#include "drawings/oxdwg.h"

namespace tamo::classification {
class OYOBS;
}

namespace tamo::drawings {

// The drawing-group tree of an ordering system of "DWGMAN.INI" over the
// project's "DWGMAN.DBF"; none without a current project.
std::unique_ptr<classification::OYOBS> drawingGroupTree(int system);

// The link check of both entry dialogs: empty is fine, otherwise the file
// must exist and carry the CAD host's drawing extension (any letter case).
// The message for a failed check, or empty.
std::string checkLinkMessage(const std::string& link);

class DWGXMANINDEXWIN : public cadlink::_OXBASEDIALOG {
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

class DWGXMANINOUTWIN : public cadlink::_OXBASEDIALOG {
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

}  // namespace tamo::drawings
