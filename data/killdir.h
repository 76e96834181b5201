#pragma once
// Removing a folder (or emptying it) when nothing in it needs a closer look:
// subfolders, hidden and special files block the removal and are listed.
#include <string>
#include <vector>

#include "app/ui/mbox.h"
#include "app/ui/oxbasedialog.h"

namespace tamo::data {

// Deletes the folder's files and then the folder (unless keepDirectory).
// When it holds a subfolder, a hidden file (name starting with ".") or a
// special file, deletes nothing, shows the list (when showErrors) and answers
// FALSE. A file that cannot be deleted is passed over.
bool KILLDIR(const std::string& directory, bool showErrors, app::WindowHandle owner, bool keepDirectory);

// The entries of a folder that block KILLDIR, sorted ("<DIR>\t\tname" ...).
std::vector<std::string> killDirBlockingEntries(const std::string& directory);

class KILLDIRERRWIN : public app::_OXBASEDIALOG {
public:
    explicit KILLDIRERRWIN(QWidget* owner) : _OXBASEDIALOG(owner, "KILLDIRERRWIN") {}
};

class KILLDIRERRDIALOG : public KILLDIRERRWIN {
public:
    KILLDIRERRDIALOG(QWidget* owner, const std::vector<std::string>& entries);
    void PUSHBUTTON1();
};

}  // namespace tamo::data
