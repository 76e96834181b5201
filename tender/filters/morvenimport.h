#pragma once
// The MORVEN import (company filter 2): a MORVEN exchange file into the
// current revision, replacing its bill of quantities or adding to it as
// supplements. Files of this program's export and files of the MORVEN
// system are both read; the latter get their OZ mask from their records.
//
// The whole file is read and checked before anything is written: a line that
// fails the record check, or a position number given twice, stops the import
// with the revision unchanged and its log shown. A record 21 or 25 before any
// record 20 has no position to apply to; it is logged and passed over.
#include <cstdint>
#include <string>

#include "app/ui/mbox.h"
#include "tender/filters/kxfilters.h"

namespace tamo::tender::filters {

// 1 stopped before the file was read (nothing changed, no log), 2 the file was
// read (the log beside it tells; after an error in the file nothing changed).
// `supplements`: positions are added as supplements under `supplementText`;
// `takeOff`: every quantity-carrying position gets one quantity record.
std::int16_t IMPORTORXGTEMORVEN(app::WindowHandle owner, std::string& file, bool supplements,
                                const std::string& supplementText, bool takeOff);
// The launcher's form.
std::int16_t IMPORTORXGTEMORVEN(FILTERCALL& call);

}  // namespace tamo::tender::filters
