#pragma once
// Revision locks: a revision is taken by the workstation whose name stands in
// LOCKEDBY of the revision list; and the memory of the revision opened last.
#include <cstdint>
#include <string>

#include "common/value.h"

class QWidget;

namespace tamo::app {
class OXDBSERVER;
}

namespace tamo::tender {

// TRUE when the revision entry (21 values as read from the revision list)
// is free; otherwise tells who holds it and answers FALSE.
bool KXCHECKLOCK(QWidget* owner, const Value::Array& revision);
// Frees every revision this workstation holds, each under a record lock; a
// record whose lock is refused keeps its holder. FALSE only when the list
// cannot be opened. A given table stays open, at its end.
bool KXUNLOCKREV(app::OXDBSERVER* revs = nullptr);
// The revision opened last ([Login] "KXPath", "KXGroup", "KXRev" of the main
// settings file); FALSE as soon as one key is missing.
bool KXMANGETLASTLOGIN(std::string& path, std::string& group, std::int16_t& revision);
// FALSE when a key could not be written.
bool KXMANSETLASTLOGIN(const std::string& path, const std::string& group, int revision);

}  // namespace tamo::tender
