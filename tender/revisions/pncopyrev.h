#pragma once
// The revision chooser for copying from a project: the project navigator
// with a chooser window beside it that shows the revisions of the selected
// project on one page per revision group. The opener receives the project
// folder and the chosen list items and copies itself.
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "common/value.h"
#include "data/projnav.h"
#include "platform/gui/controls.h"
#include "tender/revisions/kxman.h"
#include "tender/revisions/kxrevs.h"

namespace tamo::tender::revisions {

// What the opener offers the chooser and reads back from it.
struct CopyRevOpener {
    // The groups to offer, each {ID, description, group type, token, page}.
    std::vector<std::vector<Value>> ACOPYGROUPS;
    bool LCOPYSINGLESELECTION = true;
    // The OZ mask the chosen project must have (empty: any); after OK the
    // mask of the chosen project.
    std::string _XCMERGEOZMASKE;
    // The bill-of-quantities editor and its structure dialog remember the
    // page and the item last chosen from.
    bool remembersChoice = false;
    std::string _XSTABPAGE;
    int _XIITEM = 0;
};

class PNCOPYREVDIALOG;

class PNCOPYREVCHILDWIN : public app::_OXBASEDIALOG {
public:
    explicit PNCOPYREVCHILDWIN(QWidget* owner) : _OXBASEDIALOG(owner, "PNCopyRevChildWIN", false) {}
};

class PNCOPYREVCHILDDIALOG : public PNCOPYREVCHILDWIN, public KXMANPAGEOWNER {
public:
    // directory with its trailing separator.
    PNCOPYREVCHILDDIALOG(PNCOPYREVDIALOG& navigator, CopyRevOpener& opener, const std::string& directory);
    ~PNCOPYREVCHILDDIALOG() override;

    void POSTINIT();
    void REFRESH(const std::string& directory);
    void REFRESHMODAL(const std::string& directory);
    void CLEARALL();
    void TABSELECT();
    void MODECONTROLS(int groupType) override;
    void MODECONTROLS();
    void CHECKSINGLESELECTION();
    void PBOK();
    void PBCANCEL();
    void CLEANUP() override;
    bool QUERYCLOSE(bool checkOnly = false) override;

    KXREVS& OREVS() override { return *revs_; }
    // The page of group `no` (1-based); null when there is none.
    KXMANTABDIALOG* page(int no) const;
    int currentGroup() const { return current_; }
    const std::string& directory() const { return directory_; }
    const std::string& ozMask() const { return ozMask_; }
    const std::vector<gui::ListViewItem>& chosenItems() const { return chosen_; }

private:
    int groupTypeOf(int no) const;
    int groupOfToken(const std::string& token) const;
    void showRevisionsOf(const std::string& directory);

    PNCOPYREVDIALOG& navigator_;
    CopyRevOpener& opener_;
    std::vector<std::unique_ptr<KXMANTABDIALOG>> pages_;
    std::unique_ptr<KXREVS> revs_;
    std::vector<gui::ListViewItem> chosen_;
    std::string directory_;
    std::string ozMask_;
    int current_ = 0;
    int pendingItem_ = 0;
    bool cleanedUp_ = false;
};

// The navigator hosting the chooser.
class PNCOPYREVDIALOG : public data::PROJECTNAVDIALOG {
public:
    PNCOPYREVDIALOG(QWidget* owner, CopyRevOpener& opener, const std::string& root, const std::string& startDir,
                    int mode, std::vector<std::string> mustHaveFiles);
    ~PNCOPYREVDIALOG() override;

    void INITCHILDWIN() override;
    void NOTIFYCHILDWIN() override;
    void DISABLECHILDWIN() override;
    void OK(std::vector<gui::ListViewItem> items);
    void CANCEL();
    bool QUERYCLOSE(bool checkOnly = false) override;

    PNCOPYREVCHILDDIALOG* child() const { return child_.get(); }
    // The folder whose revision list the chooser shows for the selected
    // project (the database folder under database separation), with a
    // trailing separator; empty when none.
    std::string projectDataFolder() const;
    const std::vector<gui::ListViewItem>& chosenItems() const { return items_; }

private:
    CopyRevOpener& opener_;
    std::unique_ptr<PNCOPYREVCHILDDIALOG> child_;
    std::vector<gui::ListViewItem> items_;
    bool mayClose_ = false;
};

// The chooser as the opener of the bill-of-quantities editor sees it: all
// groups, single selection, the page and item of the last choice
// remembered. Result 0 after OK with the project folder and the chosen
// revision numbers; 2 after Abbruch; -1 when the groups cannot be read.
int runRevisionChooser(QWidget* owner, const std::string& root, const std::string& startDir, int mode,
                       const std::vector<std::string>& files, std::string& chosenDir,
                       std::vector<int>& chosenRevisions);

}  // namespace tamo::tender::revisions
