#pragma once
// The CAD service routines on the objects of the current drawing: the object
// lists the CAD side hands over (filter, address removal, symbol and data-group
// updates), the rebuild of the drawing's object database, the cable-line
// check and the DB-CAD take-over. They reach the symbol library, the document
// manager and the take-over through the CAD link's links.
#include <string>

namespace tamo::objects {

// The routines (TRUE/FALSE as the services answer).
bool OXOBJECTFILTER(const std::string& application = {});
bool OXADRDEL(bool plantCode = false);
bool OXSYMUPDATE();
bool OXDGUPDATE();
bool OXREORG();
bool OXCMLINE();
bool DBCADIMPORT();

// Registers the routines by name with the CAD link's dispatch.
void installObjectRoutines();

}  // namespace tamo::objects
