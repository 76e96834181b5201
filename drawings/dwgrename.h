#pragma once
// Renaming a drawing with all its companion files, which the drawing manager
// and the customer drawing manager share.
#include <string>

namespace tamo::drawings {

// Gives a drawing (paths without extension) a new name together with its
// companion files, all or nothing: an existing target or a file that cannot
// move puts every file moved before back and answers FALSE.
bool RENAMEDWG(const std::string& oldBase, const std::string& newBase);

}  // namespace tamo::drawings
