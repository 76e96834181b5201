#pragma once
// The voltages by which an output converts connected loads from watts into
// amperes: asked for before the output (VOLTAGEDIALOG), or taken silently
// from the project's defaults (GETVOLTAGE). What the user confirms serves
// the one output; the stored defaults stay as they are.
#include <string>

#include "app/ui/oxbasedialog.h"

namespace tamo::results {

class VOLTAGEWIN : public app::_OXBASEDIALOG {
public:
    VOLTAGEWIN(QWidget* owner, bool calledByCad);
};

class VOLTAGEDIALOG : public VOLTAGEWIN {
public:
    // Shows the stored defaults (created on first use).
    VOLTAGEDIALOG(QWidget* owner, bool calledByCad);

    // The first invalid field in the order single-phase voltage, three-phase
    // voltage, cos phi: its message in the error line, the focus on it, FALSE.
    bool CHECKINPUT();
    // Takes the three values and ends with 0 when they pass.
    void PBOK();

    // The confirmed values, 0 until OK.
    double _XF1PVOLTAGE = 0;
    double _XF3PVOLTAGE = 0;
    double _XF3PCOSPHI = 0;
};

// The stored single-phase voltage, three-phase voltage and cos phi of the
// project (absent entries are created with 230, 400 and 0.85); TRUE.
bool GETVOLTAGE(double& voltage1P, double& voltage3P, double& cosPhi);
// The US edition's supply as the project's defaults hold it: tag and value.
struct SupplyDefault {
    const char* tag;
    const char* value;
};
inline constexpr SupplyDefault kUsSupply[] = {{"1PVoltage", "120"}, {"3PVoltage", "208"}, {"3PCosPhi", "0.85"}};
// The supply of the edition a new project starts with, in its defaults: the
// US edition's 120 V single-phase and 208 V three-phase (the others' 230 V
// and 400 V are the defaults' own). False (told) when they cannot be saved.
bool storeEditionSupply(const std::string& projectDir);
void installNewProjectSupply();

}  // namespace tamo::results
