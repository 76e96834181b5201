#pragma once
// The program-wide current revision of the tendering part: the revision
// opened in the revision manager or chosen as the base bill of quantities.
namespace tamo::common {

// The current revision number (0 = none).
int currentRevisionNumber();
void setCurrentRevisionNumber(int revision);

}  // namespace tamo::common
