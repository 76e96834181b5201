#pragma once
// The intermediate tables of the cable evaluations: the cable run list
// "OXKL.DBF" (with memo file) and the riser route list "OXL.DBF", both
// created empty in the project folder before an evaluation fills them.
#include <string>

#include "app/tables/oopendbf.h"
#include "platform/dbf/dbf.h"

namespace tamo::results {

const dbf::Structure& oxklLayout();
const dbf::Structure& oxlLayout();
// The device list "GL.DBF" and its sums "GLS.DBF" share one layout.
const dbf::Structure& glLayout();
// The devices of the device list by board ("OXSTKLUV.DBF", index "OXSTKLUV.IX1"
// on UV + PDESCR + PCODE).
const dbf::Structure& boardEquipmentLayout();
// The room book "OXRZ.DBF" and the keys of its three indexes.
const dbf::Structure& oxrzLayout();
inline constexpr const char* kOxrzKey1 = "OBOZ + SYMOZ + SUBTYPE";
inline constexpr const char* kOxrzKey2 = "OBOZ + CMLINE + SYMOZ + SUBTYPE";
inline constexpr const char* kOxrzKey3 = "OBOZ + OB_R + SYMOZ + SUBTYPE";

// Creates the table anew in the folder (default: the current project's) and
// opens it exclusively into `out`; FALSE when the old one cannot be replaced.
bool CREATEOXKL(app::OXDBSERVERPTR& out, const std::string& folder = {});
bool CREATEOXL(app::OXDBSERVERPTR& out, const std::string& folder = {});

}  // namespace tamo::results
