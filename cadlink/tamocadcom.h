#pragma once
// The CAD link of the application object: the entry of the CAD side's calls,
// dialogs opened for the CAD side, the continuation after a CAD job, the
// hand-back of control to the CAD window and the reset of the link.
#include "app/ui/oxbasedialog.h"
#include "app/values/cadhost.h"
#include "cadlink/cadservices.h"
#include "platform/automation/bus.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tamo::cadlink {

using app::_OXBASEDIALOG;

class TAMOCADCOM : public app::CadHost {
public:
    explicit TAMOCADCOM(std::string mainIniName, std::string networkMode = {});
    ~TAMOCADCOM() override;

    // The application object as CAD link; nullptr when there is none or it
    // has no CAD link.
    static TAMOCADCOM* cadApp();

    // Entry methods.
    bool OXOLESERVICE(std::int32_t cadWindow, std::int32_t service);
    bool IPCDISPATCH(int service);
    bool OPENCADDIALOG(const DialogFactory& create, bool keepCadEnabled = false);
    bool CLEANUP();
    bool CADCALLBACK();
    bool NOTIFYCAD() override;
    bool RESCUECADSYSTEM() override;
    std::int16_t CADRECALL();
    std::int16_t CADSERVICE2();
    bool INPROCESS() const { return _XLOLEINPROCESS; }
    static constexpr std::int16_t CADSERVICE() { return 0; }
    static constexpr std::int16_t KTRUE() { return 1; }
    static constexpr std::int16_t KFALSE() { return 0; }

    // The CAD window by title part; without one, the CAD platform's main
    // window as the start-up file's [CAD] flags name it. 0 when none.
    std::uint32_t GETCADWINDOWHANDLE(const std::optional<std::string>& titlePart = std::nullopt);

    // The current CAD dialog while it lives and has not ended; nullptr else.
    _OXBASEDIALOG* currentCadDialog() const;

    // Links to the rest of the program.
    void setBus(const automation::Bus& bus);
    automation::Bus& bus() override { return bus_; }
    ServiceRegistry& services() { return services_; }
    DrawingServices& drawing() { return *drawing_; }
    void setDrawingServices(std::unique_ptr<DrawingServices> d);
    // Hook for runtime errors of a service (the program's error handler).
    void setErrorHandler(std::function<void(const std::exception&)> h) override { errorHandler_ = std::move(h); }
    void reportError(const std::exception& e);

    // CAD window calls (all without waiting).
    void enableCadWindow(bool on);
    void raiseCadWindow();
    void updateCadWindow() override;

    // The dialog has closed; it lives on until no call is using it.
    void dialogClosed(_OXBASEDIALOG* dlg) override;

protected:
    // Answers a service that needs the current CAD dialog when there is none
    // any more: "CANCEL", control back, CAD window enabled.
    void answerNoDialog();
    // Drops the dialogs that have closed.
    void buryClosedDialogs();

private:
    std::shared_ptr<_OXBASEDIALOG> liveCurrent() const;

    automation::Bus bus_;
    ServiceRegistry services_;
    std::unique_ptr<DrawingServices> drawing_;
    std::function<void(const std::exception&)> errorHandler_;
    std::shared_ptr<_OXBASEDIALOG> owned_;  // the current dialog while open
    std::weak_ptr<_OXBASEDIALOG> current_;  // the current dialog, whatever its state
    std::vector<std::shared_ptr<_OXBASEDIALOG>> closed_;
};

// What an unknown number gets: the error box over the CAD window, status
// "CANCEL" with no parameters, the hand-back.
void answerUnknownService(TAMOCADCOM& app, int service);

}  // namespace tamo::cadlink
