#pragma once
// The drawing chooser for copying a drawing from another project into the
// current one: the project navigator with a window beside it listing the
// drawings of the manager's current group in the selected project. The
// window's OK or Abbruch ends both; the navigator's own close box does not.
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "data/projnav.h"
#include "drawings/customer/dwggroups.h"

namespace tamo::drawings {

class PNCOPYDWGDIALOG;

class PNCOPYDWGCHILDWIN : public app::_OXBASEDIALOG {
public:
    explicit PNCOPYDWGCHILDWIN(QWidget* owner) : _OXBASEDIALOG(owner, "PNCOPYDWGCHILDWIN") {}
};

class PNCOPYDWGCHILDDIALOG : public PNCOPYDWGCHILDWIN {
public:
    // group: 1 "IN", 2 "3P", 3 "1P", 4 "SO". Directories with trailing separator.
    PNCOPYDWGCHILDDIALOG(PNCOPYDWGDIALOG& navigator, const std::string& tableDir, const std::string& drawingDir,
                         int group);

    // Refills the list from the drawing list of the table directory; an
    // empty directory empties and disables it.
    void REFRESH(const std::string& tableDir, const std::string& drawingDir);
    void PBOK();
    void PBCANCEL();
    void CLEANUP() override;

    int group() const { return group_; }

private:
    PNCOPYDWGDIALOG& navigator_;
    int group_ = 1;
    // The rows behind the list entries; an entry's value is its index here.
    std::vector<DrawingEntry> rows_;
    bool cleanedUp_ = false;
};

class PNCOPYDWGDIALOG : public data::PROJECTNAVDIALOG {
public:
    // root: the project root, startDir: the current project (both with trailing separator).
    PNCOPYDWGDIALOG(QWidget* owner, const std::string& root, const std::string& startDir, int group);
    ~PNCOPYDWGDIALOG() override;

    void INITCHILDWIN() override;
    void NOTIFYCHILDWIN() override;
    void DISABLECHILDWIN() override;
    void OK(DrawingEntry row);
    void CANCEL();
    bool QUERYCLOSE(bool checkOnly = false) override;

    PNCOPYDWGCHILDDIALOG* child() const { return child_.get(); }
    // The chosen row after OK (empty otherwise).
    const DrawingEntry& chosenRow() const { return row_; }

private:
    int group_ = 1;
    std::unique_ptr<PNCOPYDWGCHILDDIALOG> child_;
    DrawingEntry row_;
    bool mayClose_ = false;
};

}  // namespace tamo::drawings
