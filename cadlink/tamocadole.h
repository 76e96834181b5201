#pragma once
// The application object as the automation server "MVLT.OLE" on the session
// bus. A call that leads into a dialog for the CAD side is answered when that
// dialog gives control back (it ends or hands the CAD side a job); the event
// loop keeps running meanwhile.
#include "cadlink/tamocadcom.h"
#include "platform/automation/server.h"

#include <memory>
#include <string>
#include <vector>

namespace tamo::cadlink {

class TAMOCADOLE : public TAMOCADCOM {
public:
    explicit TAMOCADOLE(std::string mainIniName, std::string networkMode = {});
    ~TAMOCADOLE() override;

    // Serves the object on `bus` and takes the name "MVLT.OLE"; false when
    // the bus is not there or another program holds the name.
    bool registerServer(automation::Bus bus);
    void unregisterServer();
    bool serving() const;

    // Settings properties the object does not answer itself (tests, later
    // settings); without it they answer an empty value of their type.
    void setPropertyFallback(std::function<automation::Value(const std::string&)> f) { fallback_ = std::move(f); }
    automation::Value propertyValue(const std::string& name);

    void modalBegins(_OXBASEDIALOG* dlg) override;
    void controlGoesBack(_OXBASEDIALOG* dlg) override;

private:
    struct Serving {
        automation::ReplyHandle reply;
        automation::Values result;
    };
    void serve(const automation::ReplyHandle& reply, automation::Values result,
               const std::function<void(automation::Values&)>& work);

    std::unique_ptr<automation::Server> server_;
    std::unique_ptr<automation::Server> defaultsServer_;
    void publishDefaults(automation::Bus bus);
    bool named_ = false;
    std::vector<Serving> serving_;
    std::vector<std::pair<const _OXBASEDIALOG*, Serving>> waiting_;
    std::function<automation::Value(const std::string&)> fallback_;
};

}  // namespace tamo::cadlink
