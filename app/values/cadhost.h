#pragma once
// The application object as the shared services see its CAD link. The CAD
// link itself sits above the services; the message box, the error handler
// and the base dialog reach it through this class, which it derives from.
#include <exception>
#include <functional>

#include "app/values/oysetup.h"
#include "platform/automation/bus.h"

namespace tamo::app {

class _OXBASEDIALOG;

class CadHost : public OYSETUP {
public:
    using OYSETUP::OYSETUP;
    ~CadHost() override;

    // The application object when it serves the CAD side; nullptr when there
    // is none or it has no CAD link.
    static CadHost* current();

    virtual automation::Bus& bus() = 0;
    virtual bool NOTIFYCAD() = 0;
    virtual bool RESCUECADSYSTEM() = 0;
    virtual void updateCadWindow() = 0;
    // Hook for runtime errors of a service (the program's error handler).
    virtual void setErrorHandler(std::function<void(const std::exception&)> h) = 0;

    // The dialog's side of the protocol.
    // A dialog enters its modal state for the call being served.
    virtual void modalBegins(_OXBASEDIALOG* dlg) {}
    // A dialog gave control back (ended, handed a job, or was destroyed).
    virtual void controlGoesBack(_OXBASEDIALOG* dlg) {}
    // The dialog has closed; it lives on until no call is using it.
    virtual void dialogClosed(_OXBASEDIALOG* dlg) = 0;
};

}  // namespace tamo::app
