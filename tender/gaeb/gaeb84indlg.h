#pragma once
// The DA 84 import ("GAEB-Datenaustausch, Einlesen DA 84"): a bidder's offer
// file is converted into the GAEB 90 working copy "GAEBIN.DAT" and its price
// records (22, 23, 30, 32, 99) are read into the bidder's columns of the
// current revision's positions and titles and into the bidder's discounts.
// The positions, their texts and quantities stay as they are.
//
// The conversion writes into a folder of the dialog's own; the working copy
// is checked whole (records, end record 99, each position priced once)
// before anything is asked, and the prices, title totals, discounts, the
// settings of the check and the working copy are written in one unit: a
// refusal, a cancel or a failed write leaves the project folder as it was.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/storage/tableset.h"
#include "app/ui/oxbasedialog.h"
#include "tender/import/importcheck.h"
#include "tender/import/importpipeline.h"
#include "tender/model/revisiontables.h"

namespace tamo::classification {
class OZMASKE;
}  // namespace tamo::classification

namespace tamo::tender {

class KXBIETERFIELDS;
class KXPROJEKTANGABEN;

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
    // Reads the working copy into the open tables; FALSE when a write
    // failed (the not-found list is shown either way).
    bool GETGAEBDATA();
    void CLEANUP() override;
    void MODECONTROLS() {}

    const std::string& incomingCurrency() const { return incoming_; }
    // The conversion's working copy, in the dialog's own folder.
    std::string workingCopy() const;
    // How the last OK ended.
    tender::IMPORTOUTCOME outcome() const { return outcome_; }

private:
    double toBase(double amount) const;
    void closeTables();
    // The working copy checked whole before anything is asked; the fault
    // that refuses it.
    std::optional<tender::IMPORTFAULT> checkOffer(const std::string& bytes) const;
    // Every amount of the file, in the base currency, fits the bidder's
    // column it goes to; the fault of the first that does not.
    std::optional<tender::IMPORTFAULT> checkAmounts(const std::string& bytes) const;
    // OK's steps inside the unit: the tables opened, the prices cleared or
    // the stored title totals loaded, the file read, the settings and the
    // working copy kept.
    tender::IMPORTOUTCOME applyPrices(bool clear);
    // The revision's title, position and discount tables opened for the
    // bidder; FALSE when one cannot be (the title table: _XSIRC -1).
    bool openTables();
    // The bidder's prices of every position set to 0.
    [[nodiscard]] bool clearPrices();

    std::string projectDir_;
    std::string workDir_;
    std::string exchangeFile_;
    std::shared_ptr<KXBIETERFIELDS> bidder_;
    std::unique_ptr<KXPROJEKTANGABEN> pa_;
    std::unique_ptr<classification::OZMASKE> mask_;
    std::optional<RevisionTables> tables_;
    std::string incoming_;
    app::TableSetChange change_;
    // Price records of the last reading whose position was found.
    int taken_ = 0;
    tender::IMPORTOUTCOME outcome_ = tender::IMPORTOUTCOME::Cancelled;
};

}  // namespace tamo::tender
