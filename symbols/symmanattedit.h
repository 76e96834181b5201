#pragma once
// One tag definition of a library: its name, the layer the tag goes on
// (none: the symbol's own layer) and whether it is created hidden. The
// caller applies the results to the tag item after OK.
#include <string>

#include "app/ui/oxbasedialog.h"
#include "symbols/oxslsymlib.h"

namespace tamo::symbols {

class SYMMANATTEDITWIN : public app::_OXBASEDIALOG {
public:
    SYMMANATTEDITWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "SymManAttEditWIN", calledByCad) {}
};

class SYMMANATTEDITDIALOG : public SYMMANATTEDITWIN {
public:
    SYMMANATTEDITDIALOG(QWidget* owner, bool calledByCad, const OYOB& tag, OYOBS& layers);

    bool CHECKINPUT();
    void PBOK();

    std::string _XCATTNAME;
    OYOBPTR _XOLAYER;
    bool _XLHIDDEN = false;

private:
    OYOBS& layers_;
};

}  // namespace tamo::symbols
