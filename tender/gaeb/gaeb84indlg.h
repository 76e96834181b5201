#pragma once
// The DA 84 import ("GAEB-Datenaustausch, Einlesen DA 84"): a bidder's offer
// file is converted into the GAEB 90 working copy "GAEBIN.DAT" and its price
// records (22, 23, 30, 32, 99) are read into the bidder's columns of the
// current revision's positions and titles and into the bidder's discounts.
// The positions, their texts and quantities stay as they are.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "tender/model/revisiontables.h"

namespace tamo::tender {

class KXBIETERFIELDS;
class KXPROJEKTANGABEN;
class OZMASKE;

class KXGAEB84INWIN : public app::_OXBASEDIALOG {
public:
    explicit KXGAEB84INWIN(QWidget* owner);
};

class KXGAEB84INDIALOG : public KXGAEB84INWIN {
public:
    // For the bidder, on the current project folder and revision; _XSIRC -1
    // (not to be shown) when the settings or the project's OZ mask cannot be
    // loaded.
    KXGAEB84INDIALOG(QWidget* owner, std::shared_ptr<KXBIETERFIELDS> bidder);
    ~KXGAEB84INDIALOG() override;

    void PBBROWSE();
    void PBPREVIEW();
    void PBOK();
    bool CHECKFILE();
    bool CONVERTFILE();
    bool GAEBINCHECKFILE(bool forceMaskCheck = false);
    bool GETGAEBDATA();
    void CLEANUP() override;
    void MODECONTROLS() {}

    const std::string& incomingCurrency() const { return incoming_; }

private:
    std::string workingCopy() const;
    double toBase(double amount) const;
    void closeTables();

    std::string projectDir_;
    std::string exchangeFile_;
    std::shared_ptr<KXBIETERFIELDS> bidder_;
    std::unique_ptr<KXPROJEKTANGABEN> pa_;
    std::unique_ptr<OZMASKE> mask_;
    std::optional<RevisionTables> tables_;
    std::string incoming_;
};

}  // namespace tamo::tender
