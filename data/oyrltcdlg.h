#pragma once
// The two dialogs over the lock table: the overview of every lock, and the
// transaction manager shown when resources of a transaction are held elsewhere.
#include "app/ui/oxbasedialog.h"
#include "app/ui/oxlv.h"
#include "data/oyrltc.h"

class QPixmap;

namespace tamo::data {

// A bitmap resource of the lock and project dialogs; a small drawn stand-in
// while the resource is missing.
QPixmap dialogBitmap(const std::string& name);

class LANMANWIN : public app::_OXBASEDIALOG {
public:
    LANMANWIN(QWidget* owner, bool calledByCad);
    app::OXLV& LVRES;
};

class LANMANDIALOG : public LANMANWIN {
public:
    LANMANDIALOG(QWidget* owner, bool calledByCad = false);
};

class TRANSMANWIN : public app::_OXBASEDIALOG {
public:
    TRANSMANWIN(QWidget* owner, bool calledByCad);
    app::OXLV& LVRES;
};

class TRANSMANDIALOG : public TRANSMANWIN {
public:
    TRANSMANDIALOG(QWidget* owner, bool calledByCad, OYRLTCTRANS& trans);
    void PBOK();
    OYRLTCTRANS& transaction() const { return trans_; }

private:
    OYRLTCTRANS& trans_;
};

// The main window's lock-overview command: the overview while locking is
// active, else the notice that it is not; the dialog's result code, or 0.
int SHOWLOCKOVERVIEW(QWidget* mainWindow);

}  // namespace tamo::data
