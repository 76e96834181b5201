/*
 * Hands out a drawing's object database, borrowing the open one when the file names match apart
 * from case and separators.
 */
#include "results/entrydrawing.h"

#include "common/fileutil.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "platform/fs/fs.h"

namespace tamo::results {

objects::OXIDOC* openEntryDrawing(const std::string& matFile, std::unique_ptr<objects::OXIDOC>& own) {
    objects::OXIDOCMANAGER* dm = objects::docManager();
    if (dm && dm->_XODOC &&
        fs::equalNoCase(fs::normalizeSeparators(dm->_XODOC->_XCDBNAME), fs::normalizeSeparators(matFile)))
        return dm->_XODOC;
    own = std::make_unique<objects::OXIDOC>(common::FILENAMEWITHOUTEXTENSION(matFile));
    // A failed open still leaves its object in `own`, so only the returned pointer tells success.
    if (own->_XSIRC == -1 || !own->_XODB) return nullptr;
    return own.get();
}

}  // namespace tamo::results
