#pragma once
// The global variables G1, G2 and G3 of a drawing (service 741): three free
// texts on the drawing's settings object, which the CAD side hands over with
// the request and receives back with the new values.
#include <memory>

#include "app/ui/oxbasedialog.h"

namespace tamo::objects {
class OXIDATAIPC;
}

namespace tamo::symbols {

class VARGLOBALWIN : public app::_OXBASEDIALOG {
public:
    VARGLOBALWIN(QWidget* owner, bool calledByCad);
};

class VARGLOBALDIALOG : public VARGLOBALWIN {
public:
    VARGLOBALDIALOG(QWidget* owner, bool calledByCad);
    ~VARGLOBALDIALOG() override;

    // Stores the three values in the drawing and hands the objects back.
    void PBOK();

private:
    std::unique_ptr<objects::OXIDATAIPC> objects_;
};

// Registers the global variables dialog for service 741.
void installGlobalVariablesDialog();

}  // namespace tamo::symbols
