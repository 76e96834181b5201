#pragma once
// The ZVEH catalogue and the material catalogue as text sources of
// bill-of-quantities positions: the installed test, the group lists of the
// two group tables, the texts and prices of a code and the catalogue options.
// The functions read tables their caller has opened and move their record
// pointers; they lock nothing.
#include <string>
#include <vector>

#include "tender/supplements.h"

namespace tamo::app {
class OXDBSERVER;
}

namespace tamo::tender {

// One subgroup of a series: {description, first code, last code}.
struct ZVEHSUBGROUP {
    std::string description;  // right-trimmed
    std::string fromCode;     // VON_CODE as stored
    std::string toCode;       // BIS_CODE as stored
};

// One series with its subgroups in index order (possibly none).
struct ZVEHSERIES {
    std::string description;  // right-trimmed
    std::string id;           // ZU_SERIE as stored: the BLOCK_SERI of its subgroup rows
    std::vector<ZVEHSUBGROUP> subgroups;
};

using ZVEHGROUPLIST = std::vector<ZVEHSERIES>;

// ZVEH2.DBF exists in the master-data directory.
bool ZVEHINSTALLED();
// Replaces `list` with the series ("allg" rows) and their subgroup rows of a
// group table open on BLOCK_SERI (MSP_ZVEH.DBF) or on BLOCK_SERI + ZU_SERIE
// (OXMATGR.DBF). Always TRUE; a table without "allg" rows gives an empty list.
bool SCANMSP_ZVEH(ZVEHGROUPLIST& list, app::OXDBSERVER& groups);
// Texts of a ZVEH code from the catalogue (or of a master-position code from
// the material table); FALSE when a master position is not found.
bool GETZVEHPOSDATA(app::OXDBSERVER* zveh, app::OXDBSERVER* material, const std::string& code, POSDATA& out);
// Assembly time (minutes) and material price of a code; FALSE, and both
// left as they were, when the code is not in the catalogue.
bool GETZVEHPREISDATA(const std::string& code, app::OXDBSERVER& zveh, double& minutes, double& price);

class ZVEHOPTIONS {
public:
    ZVEHOPTIONS() { LOADFROMDEFAULTS(); }
    void LOADFROMDEFAULTS();
    void SAVE2DEFAULTS() const;

    short _XSIRC = 0;
    std::string _XCCUR = "EUR";
    double _XFBASEVAL = 30.09;
    double _XFFACTMAT = 1.0;
    double _XFFACTTIME = 1.0;
    bool _XLTEXTWITHDATA = true;
};

// FALSE exactly while the catalogue dialog is open for a price choice (it
// then offers the ZVEH catalogue only).
bool ZVEHALLOWSTAMMPOS();
void setZvehAllowStammpos(bool on);

}  // namespace tamo::tender
