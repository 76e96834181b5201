#pragma once
// The navigator window: the navigation page of the current view (ordering
// terms, or titles with their positions) and its details page above, the
// virtual list of quantity records below, the view choice, the search, and
// the buttons that mark, print and hand a record to the CAD visualisation.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "app/ui/oxlv.h"
#include "common/value.h"
#include "editions/navigator/rvnav.h"

namespace tamo::gui {
class ImageList;
}
namespace tamo::tender {
class ProjectRevisions;
namespace reports {
class KXREPORTS;
class KXREPORTOWNER;
}  // namespace reports
}  // namespace tamo::tender

namespace tamo::editions {

class RVNAVWIN : public app::_OXBASEDIALOG, public app::ListKeysOwner {
public:
    explicit RVNAVWIN(QWidget* owner);
    void DISPATCHLVS(const std::string&) override {}
};

// The details page both views show: the position's long text above its
// properties.
class RVNAVTABDETAILSSPECSDIALOG : public app::_OXBASEDIALOG {
public:
    explicit RVNAVTABDETAILSSPECSDIALOG(QWidget* owner);
    void SHOWDETAILS(const RVNAVVIEW& view);

private:
    std::unique_ptr<gui::ImageList> images_;
};

// The ordering-term tree.
class RVNAVTABNAVOB3DIALOG : public app::_OXBASEDIALOG {
public:
    explicit RVNAVTABNAVOB3DIALOG(QWidget* owner);
};

// The title tree with the positions of the selected title.
class RVNAVTABNAVSPECSDIALOG : public app::_OXBASEDIALOG, public app::ListKeysOwner {
public:
    explicit RVNAVTABNAVSPECSDIALOG(QWidget* owner);
    void DISPATCHLVS(const std::string& listName) override;
    std::function<void()> onPositionChosen;

    std::unique_ptr<gui::ImageList> images;
};

class RVNAVDIALOG : public RVNAVWIN {
public:
    explicit RVNAVDIALOG(QWidget* owner);
    ~RVNAVDIALOG() override;

    RVNAV* ONAV() const { return nav_.get(); }
    tender::reports::KXREPORTS* OREPORTS() const { return reports_.get(); }
    std::shared_ptr<tender::ProjectRevisions> OREVS() const { return revs_; }

    void DISPATCHLVS(const std::string& listName) override;
    void LISTBOXSELECT();
    void MODECONTROLS();
    void PBMARK();
    void PBUNMARK();
    void PBMARKGLOBAL();
    void MARKPOS(const std::string& status);
    // Actions 1 to 3 of the marking dialog: mark, unmark or delete the
    // records of its chosen terms and positions.
    void APPLYMARK(int action, const std::map<std::string, Value>& results);
    void PBVIS();
    void PBSEEK();
    void PBPRINT();
    void PBTIME();
    void PBEND() { ENDDIALOG(0); }
    void CLEANUP() override;

    RVNAVTABNAVOB3DIALOG& navTermsPage() { return *navOb3_; }
    RVNAVTABNAVSPECSDIALOG& navSpecsPage() { return *navSpecs_; }
    RVNAVTABDETAILSSPECSDIALOG& detailsPage(int view) { return view == 2 ? *detailsSpecs_ : *detailsOb3_; }

private:
    void setUpView();
    void setUpMainList();
    void showList(int rows, const std::vector<int>& selected);
    // The navigation page follows the view's term, title and position.
    void showNavigation();
    void fillPositions();
    void afterTermChosen();
    void afterTitleChosen();
    void afterPositionChosen();

    std::unique_ptr<RVNAV> nav_;
    std::shared_ptr<tender::reports::KXREPORTS> reports_;
    std::shared_ptr<tender::ProjectRevisions> revs_;
    std::unique_ptr<RVNAVSEEK> seek_;
    std::unique_ptr<RVNAVTABNAVOB3DIALOG> navOb3_;
    std::unique_ptr<RVNAVTABNAVSPECSDIALOG> navSpecs_;
    std::unique_ptr<RVNAVTABDETAILSSPECSDIALOG> detailsOb3_;
    std::unique_ptr<RVNAVTABDETAILSSPECSDIALOG> detailsSpecs_;
    std::unique_ptr<gui::ImageList> listImages_;
    bool tabsOb3_ = false, tabsSpecs_ = false;
    int filling_ = 0;
};

// The navigator as the dialogs it opens reach it.
class RVNAVREF : public tamo::Object {
public:
    explicit RVNAVREF(RVNAVDIALOG& d) : dialog(d) {}
    RVNAVDIALOG& dialog;
};

// Puts the navigator behind the main window's navigator command, with the
// global marking and the assembly times it opens.
void installRvNavDialog();

}  // namespace tamo::editions
