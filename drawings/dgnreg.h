#pragma once
// Registering the CAD side's open design file as a drawing (service 786).
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"

namespace tamo::drawings {

// PAR1 a plain file name, PAR2 an absolute folder without ".." parts.
bool dgnRegParametersValid(const std::vector<std::string>& params);

class DGNREGWIN : public app::_OXBASEDIALOG {
public:
    DGNREGWIN(QWidget* owner, bool calledByCad);
};

class DGNREGDIALOG : public DGNREGWIN {
public:
    DGNREGDIALOG(QWidget* owner, bool calledByCad);
    void PBOK();
    std::string _XCFILE;
    std::string _XCFOLDER;
};

void installDrawingRegistration();

}  // namespace tamo::drawings
