#pragma once
// The object database of a drawing-list entry, for the evaluations that read
// every drawing of the list.
#include <memory>
#include <string>

namespace tamo::objects {
class OXIDOC;
}

namespace tamo::results {

// The document manager's open database when it is that drawing (it stays
// open), else one opened here and kept in `own`; none when it cannot be opened.
objects::OXIDOC* openEntryDrawing(const std::string& matFile, std::unique_ptr<objects::OXIDOC>& own);

}  // namespace tamo::results
