#pragma once
// The cable export "CMEXPORT.DBF": every cable of the cable table as flat
// rows of type, dimension, installation method and length (connection,
// raceway, vertical and riser portions), rebuilt on each run.
#include <memory>
#include <string>
#include <vector>

#include "platform/dbf/dbf.h"

namespace tamo::classification {
class OYOBS;
}
namespace tamo::cables {
class OXCM;
}

namespace tamo::results {

class OXM;

const dbf::Structure& cableExportLayout();

// Steps after the engine is open and its cabling systems refreshed: creates
// the export in `folder` and fills it from the engine's cable table. FALSE
// when the export cannot be opened or a row of it cannot be written (the
// engine's _XCNOTSAVED names the table then).
bool COLLECTCABLEDATA(OXM& oxm, const std::shared_ptr<cables::OXCM>& engine,
                      const std::vector<std::shared_ptr<classification::OYOBS>>& trees, bool allDrawings,
                      bool highlight, const std::string& folder);

}  // namespace tamo::results
