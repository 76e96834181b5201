#pragma once
// The program-wide current revision of the tendering part: the revision
// opened in the revision manager or chosen as the base bill of quantities.
#include <string>

namespace tamo::common {

// The current revision number (0 = none).
int currentRevisionNumber();
void setCurrentRevisionNumber(int revision);
// Its description, set with it when the base is chosen.
const std::string& currentRevisionDescription();
void setCurrentRevisionDescription(const std::string& description);
// Its group type (0 = none) and take-off number, set when a revision is opened
// in the revision manager.
int currentRevisionGroupType();
void setCurrentRevisionGroupType(int groupType);
int currentRevisionTakeOffNumber();
void setCurrentRevisionTakeOffNumber(int takeOffNumber);

}  // namespace tamo::common
