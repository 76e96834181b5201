#pragma once
// The revision manager ("Bearbeitungsstands-Manager"): the revisions of the
// current project on one page per revision group; new, properties, delete,
// open, and the copy groups and data preparation of the merge. With it the
// properties dialog of one revision and its read-only details.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "common/value.h"
#include "tender/revisions/kxman.h"
#include "tender/revisions/kxmergedlg.h"
#include "tender/revisions/kxrevs.h"

namespace tamo::app {
class PROMPTDIALOG;
}
namespace tamo::classification {
class OZMASKE;
}  // namespace tamo::classification

namespace tamo::tender {
class KXPROJEKTANGABEN;
}  // namespace tamo::tender

namespace tamo::tender::revisions {

class KXMANWIN : public app::_OXBASEDIALOG {
public:
    KXMANWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "KXManWIN", calledByCad) {}
};

class KXMANDIALOG : public KXMANWIN, public KXMANPAGEOWNER, public KXMANMERGEOWNER {
public:
    // _XSIRC -1 (the window is never shown) when the groups, the project
    // settings, their OZ mask or the revision list cannot be loaded.
    KXMANDIALOG(QWidget* owner, bool calledByCad, bool baseSelectionMode = false, int revision = -1);
    ~KXMANDIALOG() override;

    void POSTINIT();
    bool SETUPGROUPS();
    void SETDEFAULT(bool seekRevision = false);
    void TABSELECT();
    // The 1-based position of the selected revision in OREVS; 0 for none.
    int GETSELECTEDREV() const;
    void CHECKSINGLESELECTION();
    void MODECONTROLS(int groupType) override;
    void MODECONTROLS();
    void PBNEW();
    void PBPROP();
    void PBDEL();
    void PBOK();
    void CLEANUP() override;
    // Prepares one revision of a project for merging: its index files go,
    // its data are brought to the present table version. FALSE when the
    // conversion failed.
    bool UPDATEDATA(const MergeSource& source);
    bool UPDATEDATA(const std::vector<MergeSource>& sources);
    void GETCOPYGROUPS() override;
    // Builds a new revision of the current page's group from the revisions
    // the merge dialog gathers; MERGECLEANUP closes its progress window.
    void PBMERGE();
    void MERGECLEANUP();

    KXREVS& OREVS() override { return *revs_; }
    KXPROJEKTANGABEN& OPA() { return *pa_; }
    const classification::OZMASKE* OOZMASKE() const { return mask_.get(); }
    const std::vector<std::vector<Value>>& AGROUPS() const { return groups_; }
    const std::vector<std::vector<Value>>& ACOPYGROUPS() const override { return copyGroups_; }
    QWidget* mergeOwnerWindow() const override;
    std::string& mergeOzMask() override { return _XCMERGEOZMASKE; }
    // The page of group entry `no` (1-based); null when there is none.
    KXMANTABDIALOG* page(int no) const;
    int currentGroupType() const;

    std::int16_t NTAB = 0;
    std::int16_t NREV = -1;
    bool LBASELVMODE = false;
    std::int16_t _XSIBASELV = 0;
    std::string _XCBASELVDESCR;
    std::string _XCMERGEOZMASKE;
    std::unique_ptr<app::PROMPTDIALOG> OPROMPT;

private:
    void selectTab(int no);
    int firstNonEmptyPage() const;
    int groupOfType(int groupType) const;
    int groupOfToken(const std::string& token) const;
    std::string settingsFile() const;

    std::vector<std::vector<Value>> groups_;
    std::vector<std::vector<Value>> copyGroups_;
    std::vector<std::unique_ptr<KXMANTABDIALOG>> pages_;
    std::unique_ptr<KXREVS> revs_;
    std::unique_ptr<KXPROJEKTANGABEN> pa_;
    std::unique_ptr<classification::OZMASKE> mask_;
};

// The group types whose revisions may be copied or merged into a revision of
// `groupType`; empty for none.
std::vector<int> KXMANGETCOPYGROUPS(int groupType);

class KXMANPROPWIN : public app::_OXBASEDIALOG {
public:
    explicit KXMANPROPWIN(QWidget* owner) : _OXBASEDIALOG(owner, "KXManPropWIN", false) {}
};

// Asks for the properties of a new revision or edits those of an existing
// one; writes nothing itself.
class KXMANPROPDIALOG : public KXMANPROPWIN {
public:
    KXMANPROPDIALOG(KXMANDIALOG& owner, int groupType, bool isNew, const std::string& description, int takeOffNumber,
                    const std::string& index, double vatRate, const std::string& invoiceNumber);

    bool CHECKINPUT();
    void PBOK();
    void PBDETAIL();
    KXMANDIALOG& manager() const { return owner_; }

    std::string _XCDESCR;
    std::int32_t _XIAUFMNR = 0;
    std::string _XCINDEX;
    double _XFUST = 0.0;
    std::string _XCRNR;

private:
    KXMANDIALOG& owner_;
    bool new_ = true;
    std::int32_t takeOff_ = 0;
    std::int16_t groupType_ = 0;
};

class KXMANPROPDETAILWIN : public app::_OXBASEDIALOG {
public:
    explicit KXMANPROPDETAILWIN(QWidget* owner) : _OXBASEDIALOG(owner, "KXManPropDetailWIN", false) {}
};

// How the manager's selected revision was made, and its take-off sheets.
class KXMANPROPDETAILDIALOG : public KXMANPROPDETAILWIN {
public:
    explicit KXMANPROPDETAILDIALOG(KXMANPROPDIALOG& owner);
};

// Start-up: the manager as the later dialog "KXMANDIALOG" (arguments:
// called-by-CAD flag, base-selection flag, the revision to preselect;
// results "_XSIBASELV" and "_XCBASELVDESCR").
void installRevisionManager();

}  // namespace tamo::tender::revisions
