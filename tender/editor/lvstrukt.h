#pragma once
// The structure dialog ("LV-Gliederung"): titles are created, edited, deleted,
// shifted, renumbered and copied from another revision in the editor's
// in-memory title list at once; what that means for positions and discounts
// is queued and applied on OK, right after the title table is written.
#include <any>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "common/value.h"
#include "tender/editor/lvowner.h"
#include "tender/model/lv.h"
#include "tender/model/lvtitel.h"

namespace tamo::tender {

class LVSERVER;

class LVSTRUKTWIN : public app::_OXBASEDIALOG {
public:
    explicit LVSTRUKTWIN(QWidget* owner) : _OXBASEDIALOG(owner, "LVSTRUKTWIN") {}
};

// One queued change: kind ("DELPOS", "DELNACHL", "REN", "PASTEDATA"), the
// title (old or source OZ), the new OZ, and the records of a paste.
struct LVSTRUKTEVENT {
    std::string kind, oz, newOz;
    std::vector<POSRECORD> records;
};

class LVSTRUKTDIALOG : public LVSTRUKTWIN, public LVEDITOROWNER {
public:
    LVSTRUKTDIALOG(LVEDITOROWNER& owner, LVTITEL& titles, const std::string& currentOz);

    // Offered to the dialogs it opens: its own title table, the rest the owner's.
    QWidget* ownerWindow() override;
    LV& OLV() override { return owner_.OLV(); }
    LVNACHL& ONACHL() override { return owner_.ONACHL(); }
    classification::OZMASKE& OOZMASKE() override { return owner_.OOZMASKE(); }
    LVTITEL& OTITEL() override { return titles_; }
    const std::vector<std::vector<Value>>& ACOPYGROUPS() const { return copyGroups_; }
    bool LCOPYSINGLESELECTION() const { return true; }

    void PBNEW();
    void PBEDIT();
    void PBDEL();
    void PBOBPLUS() { shift(1); }
    void PBOBMINUS() { shift(-1); }
    void PBOBSORT();
    void PBOBDEL();
    void PBCOPYPROJECT();
    void PBOK();
    void DISPATCHLVS(const std::string& listViewName) override;
    void CLEANUP() override;

    std::string GETCURRENTOZ() const;
    void UPDATELISTVIEW();
    void SETSELECTED();
    void MODECONTROLS();
    void MODECONTROLSLV();
    void ADDRENAMEEVENT(const std::string& oldOz, const std::string& newOz);
    // Pastes the source titles below the selected one; with a server their
    // positions are queued too.
    void PASTEDATA(const std::vector<std::string>& sourceOzs, LVTITEL& source, LVSERVER* server);
    // Applies the queued changes to the positions and discounts; FALSE (the
    // position named) when a pasted position could not be written.
    bool UPDATELV();
    void GETCOPYGROUPS();

    std::vector<LVSTRUKTEVENT> _XAEVENTS;
    LVTITEL* _XOTITEL = nullptr;
    std::string _XCMERGEOZMASKE;
    std::vector<int> _XASELITEMS;
    std::vector<TITEL> _XASELTITEL;
    bool _XLBLOCK = false;
    std::string _XCOZ;
    std::string _XSTABPAGE;
    int _XIITEM = 1;

private:
    int levelOf(const std::string& oz) const;
    // Positions under the title, in the stored table or brought there by a
    // queued paste or rename.
    bool holdsPositions(const std::string& oz);
    void refillTree(const std::string& select);
    void refreshAfterMove(const std::string& treeOz, std::vector<int> rows);
    void shift(int step);
    void selectLastRow();

    LVEDITOROWNER& owner_;
    LVTITEL& titles_;
    std::vector<std::vector<Value>> copyGroups_;
};

}  // namespace tamo::tender
