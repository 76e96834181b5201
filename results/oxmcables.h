#pragma once
// The result manager's calls of the cable evaluations: each creates its
// intermediate table empty in the project folder and has the run fill it.
#include <string>

#include "app/tables/oopendbf.h"
#include "cables/oxcmkabzl.h"

namespace tamo::results {

class OXM;

// The cable run list into a new "OXKL.DBF"; the levels the run visited are
// kept in the result manager, sorted by drawing name. The table stays open
// in `table` for the caller.
bool OXMKABZL(OXM& oxm, cables::KABZLRUN& run, const drawings::OXDWGS& drawings, const cables::KABZLRUN::Args& args,
              app::OXDBSERVERPTR& table, const std::string& folder = {});
// The riser route list into a new "OXL.DBF".
bool OXMKABLINKS(cables::KABZLRUN& run, app::OXDBSERVERPTR& table, const std::string& folder = {});

}  // namespace tamo::results
