#pragma once
// The Excel import of quantity records: every row names a position by its
// OZ, a quantity as a number or a formula and, optionally, the ordering term
// (by its OZ or by its text) the record is filed under. Missing ordering
// terms are created in the revision's ordering-term tree.
#include "tender/excelimport/kxxlimp.h"

namespace tamo::tender {

class KXXLMAIMP : public KXXLIMP {
public:
    // The OZ is compulsory in column "A"; ordering-term OZ, ordering-term
    // text and quantity formula are offered.
    void SETUPFIELDS() override;
    // Appends one quantity record per imported row after asking whether the
    // revision's quantity records are to be deleted first. FALSE, with a
    // message, when the records could not be deleted, a record could not be
    // written or the ordering-term tree could not be saved.
    bool IMPORTDATA(gui::ListView& lv, bool importWarnings) override;
};

}  // namespace tamo::tender
