#pragma once
// Our own GAEB component, answering under the name of the outside GAEB
// component for the one format this system exchanges: GAEB 90. Files are
// read and written as bytes, one record a line: 80 characters (record type
// in columns 1-2, the line counter in columns 75-80), lines ended by CR LF.
//
// Methods and members, as the conversion drives them:
//   "gSetOptions"(option)  "disableGaeb90" asks for GAEB 2000 output, any
//                          other option for GAEB 90;
//   "gRead"(file)          takes the records of a GAEB 90 file;
//   "gWrite"(file)         writes the records read, the counter renumbered
//                          from 1;
//   "gGetError"            the entries of the last read or write: "gCount",
//                          "gSeekIndex"(i) with "gType" (1 = error),
//                          "gString" and "gRow" (line, 0 for none);
//   "Vergabe" > "LV" > "LVInfo" > "LVGlied"
//                          the levels of record 00's OZ mask: "gCount",
//                          "gSeekIndex"(i) with "Laenge" (its digits); the
//                          title levels, then the position with its index.
#include "platform/automation/objects.h"

namespace tamo::automation {

// The name the GAEB component is created by.
inline constexpr const char* kGaebComponentName = "GAEB2000.G90.GAEB.1.2";

DispatchPtr makeGaeb90Component();

}  // namespace tamo::automation
