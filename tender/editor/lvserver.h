#pragma once
// The source of a copy of positions: the settings, OZ mask, titles and
// positions of a revision (of this or another project), read-only; and the
// options dialog that asks which values travel with the copied positions.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "tender/model/lv.h"
#include "tender/model/revisiontables.h"

namespace tamo::classification {
class OZMASKE;
}  // namespace tamo::classification

namespace tamo::tender {

class KXPROJEKTANGABEN;
class LVTITEL;

class LVSERVER {
public:
    // Object mode: serves the caller's open tables; nothing is opened.
    LVSERVER(LV& positions, LVTITEL& titles);
    // Path mode: opens revision `revision` of `projectDir`; _XSIRC -1 when
    // that fails.
    LVSERVER(const std::string& projectDir, int revision);
    ~LVSERVER();
    LVSERVER(const LVSERVER&) = delete;
    LVSERVER& operator=(const LVSERVER&) = delete;

    KXPROJEKTANGABEN* OPA() const { return pa_; }
    classification::OZMASKE* OOZMASKE() const { return mask_; }
    LVTITEL* OTITEL() const { return titles_; }
    LV* OLV() const { return lv_; }

    // Clears in every record what is not to be copied.
    LVSERVER& SAVECOPYOPTIONS(std::vector<POSRECORD>& records);
    // Closes the source position table (path mode only).
    void DESTROY();

    std::int16_t _XSIRC = 0;
    bool _XLCOPYMENGE = false;
    bool _XLCOPYPREISE = false;
    bool _XLCOPYKOSTEN = false;

private:
    std::unique_ptr<KXPROJEKTANGABEN> ownPa_;
    std::unique_ptr<classification::OZMASKE> ownMask_;
    std::optional<RevisionTables> own_;
    KXPROJEKTANGABEN* pa_ = nullptr;
    classification::OZMASKE* mask_ = nullptr;
    LVTITEL* titles_ = nullptr;
    LV* lv_ = nullptr;
};

class LVCOPYOPTIONSWIN : public app::_OXBASEDIALOG {
public:
    explicit LVCOPYOPTIONSWIN(QWidget* owner) : _OXBASEDIALOG(owner, "LVCopyOptionsWIN") {}
};

// Presets its boxes from the project's defaults ("LV_COPYOPTION_*", checked
// when never stored); OK stores them as 1 or 0.
class LVCOPYOPTIONSDIALOG : public LVCOPYOPTIONSWIN {
public:
    explicit LVCOPYOPTIONSDIALOG(QWidget* owner);
    void PBOK();

    bool _XLCOPYMENGE = true;
    bool _XLCOPYPREISE = true;
    bool _XLCOPYKOSTEN = true;

private:
    void takeBoxes();
};

}  // namespace tamo::tender
