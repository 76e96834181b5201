#pragma once
// Raceway clash envelopes ("Verlegesysteme / Kollision", service 806): the
// width, height and height offset the CAD side's clash check puts around
// raceways, remembered per project and kept in ".RWENV" files.
#include <string>

#include "app/ui/oxbasedialog.h"

namespace tamo::raceways {

// The three values of an envelope file's [ENVELOPE]; a missing key reads "0".
struct RwEnvelope {
    std::string width, height, offset;
};
RwEnvelope readRwEnvelope(const std::string& file);
// Replaces the three keys only; other sections and keys stay. FALSE, with
// the failure noted, when the file could not be written (it stays as it was).
[[nodiscard]] bool writeRwEnvelope(const std::string& file, const RwEnvelope& envelope);

class RWENVWIN : public app::_OXBASEDIALOG {
public:
    RWENVWIN(QWidget* owner, bool calledByCad);
};

class RWENVDIALOG : public RWENVWIN {
public:
    RWENVDIALOG(QWidget* owner, bool calledByCad);

    bool CHECKINPUT();
    void PBOK();
    void PBSAVE();
    void PBLOAD();

private:
    // The three fields in the storing form (decimal feet in the US edition).
    RwEnvelope stored(bool trimmed) const;
    void showEnvelope(const RwEnvelope& envelope);
};

// Registers the dialog for the CAD side's service 806.
void installRwEnvDialog();

}  // namespace tamo::raceways
