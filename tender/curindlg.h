#pragma once
// The currency of incoming tender data: the imports of bills of quantities
// and bidder prices ask for it, preset from a currency text found in the data.
// OK also saves the project's base and billing currency.
#include <string>

#include "app/ui/oxbasedialog.h"

namespace tamo::tender {

class KXPROJEKTANGABEN;

class CURINWIN : public app::_OXBASEDIALOG {
public:
    explicit CURINWIN(QWidget* owner, bool calledByCad = false) : _OXBASEDIALOG(owner, "CURINWIN", calledByCad) {}
};

class CURINDIALOG : public CURINWIN {
public:
    // `projectData` stays the caller's and must outlive the dialog.
    CURINDIALOG(QWidget* owner, bool calledByCad, KXPROJEKTANGABEN* projectData, const std::string& incoming);

    void PBOK();
    // OK only puts the currencies into the settings: an import that saves
    // them with what it writes, in one unit.
    void saveWithImport() { saveOnOk_ = false; }

    std::string _XCCUR;  // the incoming currency after OK

private:
    KXPROJEKTANGABEN* pa_;
    bool saveOnOk_ = true;
};

}  // namespace tamo::tender
