#pragma once
// The editor window of one revision's bill of quantities ("RE-Zerizivud"):
// the title tree, the positions of the selected title, the tab pages below
// and the row of commands. Opens the revision's tables itself (standalone),
// works on an owner's tables, or enters one bidder's prices.
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/hotkeyctl.h"
#include "app/ui/oxbasedialog.h"
#include "app/ui/oxlv.h"
#include "common/value.h"
#include "tender/dbdpos.h"
#include "tender/editor/editorlinks.h"
#include "tender/editor/lvowner.h"
#include "tender/model/lv.h"
#include "tender/model/lvtitel.h"
#include "tender/zvehcatalogue.h"

namespace tamo::tender::reports {
class KXREPORTS;
class KXREPORTOWNER;
}  // namespace tamo::tender::reports

namespace tamo::classification {
class OZMASKE;
}  // namespace tamo::classification

namespace tamo::tender {

class KXPROJEKTANGABEN;
class KXBIETERFIELDS;
class ProjectRevisions;
class LVNACHL;
class MASSEN;

class LVWIN : public app::_OXBASEDIALOG {
public:
    LVWIN(QWidget* owner, const std::string& resource);
    // The layout for a screen of that width: the large one above 1000 pixels.
    static std::string RESOURCEFOR(int screenWidth);
    // The screen width the layout choice uses in place of the real one (0: the real one).
    static void setLayoutScreenWidth(int width);
    static std::string CHOOSERESOURCE();
};

// The position list: orders its items by OZ, LB/UB code and sub-position.
class LVLV : public app::LISTVIEWHK {
public:
    using app::LISTVIEWHK::LISTVIEWHK;
    static int POSSORT(const gui::ListViewItem& a, const gui::ListViewItem& b);
};

// What an owner hands over in owner mode (its tables stay its own).
class LVTABLEOWNER {
public:
    virtual ~LVTABLEOWNER() = default;
    virtual QWidget* ownerWindow() = 0;
    virtual std::shared_ptr<ProjectRevisions> OREVS() = 0;
    virtual std::shared_ptr<KXPROJEKTANGABEN> OPA() = 0;
    virtual std::shared_ptr<classification::OZMASKE> OOZMASKE() = 0;
    virtual std::shared_ptr<LVTITEL> OTITEL() = 0;
    virtual std::shared_ptr<LV> OLV() = 0;
    virtual std::shared_ptr<LVNACHL> ONACHL() = 0;
    virtual std::shared_ptr<tender::MASSEN> OMASSEN() = 0;
    // The report definitions the owner holds; none: the editor reads the
    // master data's own when a report is asked for.
    virtual std::shared_ptr<reports::KXREPORTS> OREPORTS() { return nullptr; }
    // Selection take-over: the owner's tree selection and selected item numbers.
    virtual std::string OTVTITEL() { return {}; }
    virtual std::vector<int> OLVPOS() { return {}; }
};

// The bidder whose prices the editor takes in bidder mode: the number from
// his ordering item's OZ and the item's description.
struct LVBIDDER {
    long number = 0;
    std::string description;
};

class LVDIALOG : public LVWIN,
                 public LVEDITOROWNER,
                 public TITELMODESERVER,
                 public app::ListKeysOwner,
                 public app::ClipboardButtonsOwner {
public:
    // Standalone (owner null) or on the owner's tables; with a bidder the
    // tables are opened as standalone and that bidder's prices are taken.
    explicit LVDIALOG(QWidget* owner, LVTABLEOWNER* tableOwner = nullptr, bool newPosition = false,
                      bool takeSelection = true, const LVBIDDER* bidder = nullptr);
    ~LVDIALOG() override;

    // LVEDITOROWNER
    QWidget* ownerWindow() override;
    LV& OLV() override { return *lv_; }
    LVNACHL& ONACHL() override { return *nachl_; }
    classification::OZMASKE& OOZMASKE() override { return *mask_; }
    LVTITEL& OTITEL() override { return *titel_; }
    KXPROJEKTANGABEN& OPA() { return *pa_; }
    // The catalogue tables of the text sources; null when not there.
    app::OXDBSERVER* OZVEHDB() const { return zvehDb_.get(); }
    app::OXDBSERVER* OOXMATDB() const { return matDb_.get(); }
    // The ZVEH group table (MSP_ZVEH.DBF on BLOCK_SERI); null when not there.
    app::OXDBSERVER* OMSP_ZVEHDB() const { return mspZvehDb_.get(); }
    // The group lists of the ZVEH catalogue and of the material catalogue,
    // read once when the editor opens.
    const ZVEHGROUPLIST& AINHALTZVEH() const { return ainhaltZveh_; }
    const ZVEHGROUPLIST& AINHALTOXMAT() const { return ainhaltOxmat_; }
    // The contents table of the standard text books (STLB_INH.DBF).
    app::OXDBSERVER* OSTLBINHDB() const { return stlbInhDb_.get(); }
    // The binding of the outside catalogue text library.
    DBD& ODBD();

    // Accessors.
    std::optional<gui::ListViewItem> OLVITEM() const;
    std::string COZ() const;
    std::string CLBUB() const;
    std::string CUPOS() const;
    std::uint32_t ILVREC() const;
    std::string CTITEL() const;
    bool LVR() const;  // a contract-clause node is selected

    void POSTINIT();
    void MODECONTROLS();
    void MODETABS();
    void MODEEDIT();
    void MODEPLUSMINUS(const std::vector<int>& selected);
    void DISPLAYDATA();
    void DISPLAYTITEL();
    void DISPATCHLVS(const std::string& listName) override;
    void DOUBLECLICK();
    void TABSELECT();
    bool SKIP(int step, gui::Control* edit = nullptr);
    void REFRESHLV();
    bool SYNC2DB(std::uint32_t record);
    int SEEKPOSINLVBYREC(std::uint32_t record) const;
    void CLEANUP() override;
    // Bidder mode: image 4 for a title whose stated sum disagrees with its positions.
    void MODETITELTVITEM(const std::string& oz, gui::TreeViewItem& item) override;

    void PBEND() { ENDDIALOG(0); }
    void PBSTRUCT();
    void PBSORTLV();
    void ADDPOS();
    void CHANGEPOS(bool sort);
    void RESELECTLVPOS();
    void PBCOPY() override;
    void PBPASTE() override;
    void PBCUT() override;
    void PBDEL() override { PBDEL(false); }
    void PBDEL(bool noQuestion);
    void LVITEMS2CLIPBOARD();
    void PBSORT();
    void PBSEEK();
    void PBPRINT();
    // The revision groups the revision chooser offers.
    void GETCOPYGROUPS();
    const std::vector<std::vector<Value>>& ACOPYGROUPS() const { return copyGroups_; }
    void PBPRINTW();
    void PBCOPYPROJECT();
    // The chooser reads: only one revision may be picked.
    bool LCOPYSINGLESELECTION() const { return true; }
    void PBOZPLUS() { plusMinus(1); }
    void PBOZMINUS() { plusMinus(-1); }
    bool CLIPBOARDCONTAINSLPOS() const;
    bool CLIPBOARDCONTAINSVR() const;

    // The editor's own clipboard {keys, records} and whether cutting filled it.
    std::vector<POSKEY> clipboardKeys;
    std::vector<POSRECORD> clipboardRecords;
    bool cutFlag = false;
    // The quantity-record groups of the cut's deletion: a paste recalls exactly these.
    std::vector<DeletedMassen> cutGroups;

    bool ownerMode() const { return tableOwner_ != nullptr; }
    bool bidderMode() const { return bidder_.has_value(); }
    const std::optional<LVBIDDER>& bidder() const { return bidder_; }
    LVTABPAGE* bidderPage() const { return bidderMode() ? change_.get() : nullptr; }
    LVNTPAGE* supplementPage() const { return ntPage_.get(); }
    std::shared_ptr<KXBIETERFIELDS> OBIETERFIELDS() const { return bieterFields_; }
    int IHOWMANYPOS() const;
    LVTABPAGE* changePage() const { return change_.get(); }
    LVTABPAGE* newPage() const { return new_.get(); }
    LVNACHLPAGE* discountPage() const { return nachlPage_.get(); }
    int revision() const { return revision_; }
    std::string revisionDescription() const;

    std::string _XCLASTSTLBCODE, _XCLASTOXMATCODE, _XCLASTZVEHCODE;
    std::string _XSTABPAGE;
    int _XIITEM = 1;
    std::string _XCMERGEOZMASKE;
    bool titleHoldsPositions = false;
    int rememberedSelCount = -1;

private:
    bool openStandalone();
    void plusMinus(int sign);
    bool usable(const char* name);
    void fillTree(const LVTITEL::Selection& select = LVTITEL::Selection(1));
    std::vector<int> selected() const;

    void withBaseCurrency(const std::function<void()>& output);
    void printWord();
    // What the report dialog works on; none when the report table of the
    // master data cannot be opened (the user was asked).
    std::shared_ptr<reports::KXREPORTOWNER> reportOwner();

    LVTABLEOWNER* tableOwner_ = nullptr;
    std::optional<LVBIDDER> bidder_;
    std::shared_ptr<KXBIETERFIELDS> bieterFields_;
    int revision_ = 0;
    std::string projectDir_;
    std::shared_ptr<ProjectRevisions> revs_;
    std::shared_ptr<KXPROJEKTANGABEN> pa_;
    std::shared_ptr<classification::OZMASKE> mask_;
    std::shared_ptr<LVTITEL> titel_;
    std::shared_ptr<LVNACHL> nachl_;
    std::shared_ptr<LV> lv_;
    std::shared_ptr<tender::MASSEN> massen_;
    std::shared_ptr<reports::KXREPORTS> reports_;
    std::unique_ptr<LVTABPAGE> change_, new_;
    std::unique_ptr<LVNACHLPAGE> nachlPage_;
    std::unique_ptr<LVNTPAGE> ntPage_;
    std::unique_ptr<gui::ImageList> posImages_, treeImages_;
    bool filling_ = false;
    std::vector<std::vector<Value>> copyGroups_;
    void openCatalogues();
    std::unique_ptr<app::OXDBSERVER> zvehDb_, matDb_, stlbInhDb_, mspZvehDb_;
    ZVEHGROUPLIST ainhaltZveh_, ainhaltOxmat_;
    std::unique_ptr<DBD> dbd_;
};

// Start-up: registers the editor as the later dialog "LVDIALOG".
void installEditorDialog();

}  // namespace tamo::tender
