#pragma once
// The layer choice list of the symbol manager: one layer out of a group's
// layers or a system layer's replacements. Opened for the CAD side, a
// confirmation answers the CAD side with the layer's name and colour.
#include <cstdint>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "symbols/symlinks.h"

namespace tamo::symbols {

class OXSLPICKLAYERWIN : public app::_OXBASEDIALOG {
public:
    OXSLPICKLAYERWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "oxSLPickLayerWIN", calledByCad) {}
};

class OXSLPICKLAYERDIALOG : public OXSLPICKLAYERWIN {
public:
    OXSLPICKLAYERDIALOG(QWidget* owner, bool calledByCad, const LayerChoice& choice);

    void PBOK();

    // After the dialog: _XSIRC 0 confirmed, else cancelled.
    classification::OYOBPTR _XOLAYER;
    std::int16_t _XSILAYER = 0;

private:
    std::vector<classification::OYOBPTR> layers_;
};

}  // namespace tamo::symbols
