#pragma once
// Where the drawing list meets the rest of the program: the drawing list
// the document manager reads, the lock manager's view of a drawing, and the
// two CAD services that reorganise the drawing list and rewrite PLAN_LIS.CAD.
#include "data/oyrltc.h"
#include "drawings/oxdwg.h"

namespace tamo::drawings {

// The lock manager's view of a drawing record (the record travels along as cargo).
data::RLTCDWG RLTCDWGOF(const OXDWGPTR& dwg);

// Opens the drawing-group tree and the drawing list with its set-up and
// group repair; FALSE when either could not be opened.
bool reorganiseDrawingList();
// Rewrites PLAN_LIS.CAD of the current project; FALSE when the tree or the
// list could not be opened or the file not written.
bool writeCadDrawingFile();

// Installs the drawing list behind the document manager's drawing links.
void installDrawingLinks();

}  // namespace tamo::drawings
