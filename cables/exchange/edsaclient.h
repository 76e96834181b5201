#pragma once
// The automation client of the outside US wire-sizing program. Its server
// is reached like every automation object here: a service on the session
// bus under the program's name without its version, one object with the
// method "PXIWireSize"(input file, answer file, the item's own file),
// called and waited for. Nothing in this system provides the service.
#include <cstdint>
#include <memory>
#include <string>

#include "cables/cmdialoglinks.h"
#include "platform/automation/bus.h"

namespace tamo::cables {

inline constexpr const char* kEdsaService = "EDSAPXIServe.EDSAPXIData";
inline constexpr const char* kEdsaPath = "/EDSAPXIData";
inline constexpr const char* kEdsaInterface = "EDSAPXIServe.EDSAPXIData";
inline constexpr const char* kEdsaWireSize = "PXIWireSize";
// How long the window waits for the sizing program: the user may work in it
// before it answers. The window keeps drawing itself meanwhile but takes no
// input.
inline constexpr int kEdsaWaitMs = 30 * 60 * 1000;

class EDSAPXIDATA : public IEDSAPXIDATA {
public:
    // Connects to the session bus; the service is looked for by FINIT.
    explicit EDSAPXIDATA(int waitMs = kEdsaWaitMs);
    ~EDSAPXIDATA() override;

    // TRUE when the service is on the bus, held by a program of this user.
    bool FINIT() const override;
    // Removes an earlier answer file, calls the method and waits for its
    // answer (at most the wait given); the answer itself is not used.
    void PXIWIRESIZE(const std::string& input, const std::string& answer, const std::string& itemFile) override;
    void RELEASE() override;

    // Whether the last call came back, with an answer or an error, in time.
    bool returned() const { return returned_; }

private:
    automation::Bus bus_;
    int waitMs_;
    bool returned_ = false;
};

// Puts the client behind the cable manager window's wire sizing.
void installEdsaClient();

}  // namespace tamo::cables
