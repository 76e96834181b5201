#pragma once
// The Excel import of one bidder's offer: unit prices and totals of the
// positions and the bidder's title sums, matched by OZ into the bidder's
// columns of the current revision. Nothing is created.
#include <memory>

#include "tender/excelimport/kxxlimp.h"

namespace tamo::tender {

class KXBIETERFIELDS;

class KXXLBIETERIMP : public KXXLIMP {
public:
    // The OZ is compulsory in column "A"; EP1 to EP4, EP and GB are offered.
    void SETUPFIELDS() override;
    // Asks for the incoming currency and whether the bidder's prices are to
    // be set to 0 first, then writes the rows into the bidder's columns and
    // the title sums into the title table. FALSE when the currency was not
    // confirmed or no bidder is set (nothing changed), or, with a message,
    // when a table could not be written.
    bool IMPORTDATA(gui::ListView& lv, bool importWarnings) override;

    // The bidder whose columns receive the prices; set by the creator.
    std::shared_ptr<KXBIETERFIELDS> _XOBIETERFIELDS;
};

}  // namespace tamo::tender
