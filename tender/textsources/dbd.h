#pragma once
// The outside catalogue text library for StLB-Bau positions: the binding to
// the library (its position lives in tender/dbdpos.h) and the refresh of all
// catalogue-linked positions of a revision.
#include <cstdint>
#include <memory>
#include <string>

#include "app/ui/mbox.h"
#include "tender/dbdpos.h"

namespace tamo::tender {

// A DBD bound to the library named by "DLL32" in [SYSTEM] of the
// installation's "ITSCLASS.INI" and logged in with `owner`.
std::unique_ptr<DBD> makeLibraryDbd(app::WindowHandle owner);

// The library file "DLL32" names: a bare file name lies in the "plugins"
// folder beside the program, an absolute path stands as it is; anything
// else (a relative path with a folder, an empty name) is no library.
std::string DBDLIBRARYPATH(const std::string& dll32);

// Refreshes unit and short text of every catalogue-linked position of the
// current revision from the library: 0 done, 1 stopped early.
std::int16_t DBDREFRESH(app::WindowHandle owner);

// The editor's catalogue positions come from the library from now on.
void installCatalogueTextLibrary();

}  // namespace tamo::tender
