#pragma once
// The labelling dialog of a board: the attribute values of its front page,
// frame and title block on one attribute tab page.
#include <memory>

#include "app/ui/oxbasedialog.h"
#include "boards/schematicdata.h"

namespace tamo::boards {

class UVMANDIALOG;

class UVMANPAGESETUPWIN : public app::_OXBASEDIALOG {
public:
    explicit UVMANPAGESETUPWIN(QWidget* owner);
};

class UVMANPAGESETUPDIALOG : public UVMANPAGESETUPWIN, public AUTOATTCLIENT {
public:
    // The list stays the caller's; its values are edited in place.
    UVMANPAGESETUPDIALOG(UVMANDIALOG& owner, OXATTRIBS& list);
    ~UVMANPAGESETUPDIALOG() override;

    OXATTRIBS* OATTRIBS() override { return list_; }
    OXATTVALS* OATTVALS() override;
    OXVSETTINGS* OOXVSETTINGS() override;

    void PBEDIT();
    void PBOK() { ENDDIALOG(0); }
    void PBCANCEL() { ENDDIALOG(2); }
    OXVATTEDITTABDIALOG* attributePage() const { return page_.get(); }
    // -1 when the dialog cannot be shown.
    int resultCode() const { return status_; }

private:
    UVMANDIALOG& owner_;
    OXATTRIBS* list_;
    std::unique_ptr<OXVATTEDITTABDIALOG> page_;
    int status_ = 0;
};

}  // namespace tamo::boards
