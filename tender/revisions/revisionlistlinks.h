#pragma once
// The revision links of the tendering model: the revision list, the
// revision groups and the revision chooser of this folder.

namespace tamo::tender::revisions {

// Installs the revision list and the revision groups as the tendering
// model's revision links; the editor's search stays in place.
void installRevisionList();

}  // namespace tamo::tender::revisions
