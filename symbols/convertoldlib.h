#pragma once
// Turns the release-3 symbol library (one table "ICONS.DBF", the drawings in
// the "IN" folder, the slides in "IN_SLD") into library 002 of the symbol
// table.
#include <string>

class QWidget;

namespace tamo::app {
class OXDBSERVER;
}

namespace tamo::symbols {

// The group OZ in library 002 of an old group code (trimmed, upper case).
std::string oldLibraryGroup(const std::string& oldId);
// The symbol file name of an old symbol number ("7" gives "I007").
std::string oldSymbolName(const std::string& symbolNumber);

// `symbols` is the caller's open "OXSL.DBF"; it stays open. True when the
// conversion ran through; false when it stopped before changing anything.
bool CONVERTOLDLIB(QWidget* owner, app::OXDBSERVER& symbols);

}  // namespace tamo::symbols
