#pragma once
// The cable link dialog: every cable type, dimension and installation
// method of the project with its cable and conduit position of the base
// bill of quantities; picks, removals and a copy from another project are
// kept in memory until OK.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "app/ui/oxlv.h"
#include "results/oxmkabellinks.h"
#include "tender/model/revisiontables.h"

namespace tamo::tender {
class KXPROJEKTANGABEN;
class LVTITEL;
}  // namespace tamo::tender

namespace tamo::results {

// The list reports mouse presses (base dialog) and released keys (ListKeysOwner).
class OXMKABLINKWIN : public app::_OXBASEDIALOG, public app::ListKeysOwner {
public:
    OXMKABLINKWIN(QWidget* owner, bool calledByCad);
    void DISPATCHLVS(const std::string&) override {}
};

class OXMKABLINKDIALOG : public OXMKABLINKWIN, public KABLINKPOSSOURCE {
public:
    // _XSIRC -1 when it must not be shown.
    explicit OXMKABLINKDIALOG(QWidget* owner, bool calledByCad = false);
    ~OXMKABLINKDIALOG() override;

    const std::shared_ptr<tender::KXPROJEKTANGABEN>& OPA() const { return opa_; }
    const classification::OZMASKE* OOZMASKE() const override { return mask_.get(); }
    std::shared_ptr<tender::LVTITEL> OTITEL() const { return tables_ ? tables_->titles() : nullptr; }
    tender::LV* OLV() const override { return tables_ ? tables_->positions().get() : nullptr; }
    OXMKABELLINKS* links() const { return links_.get(); }
    const std::vector<int>& selected() const { return selected_; }

    void SETSELECTED();
    void MODECONTROLS();
    void DISPATCHLVS(const std::string& listName) override;
    void PBKABEL();
    void PBROHR();
    void PBDELKABEL();
    void PBDELROHR();
    void PBCOPYPROJECT();
    void PBOK();
    void CLEANUP() override;

private:
    struct Position {
        std::string oz, lbub, upos;
    };
    void pick(bool cable);
    void clear(bool cable);
    OXMKABELLINKPTR linkOfRow(int row) const;
    void rebuildRow(int row);

    std::shared_ptr<tender::KXPROJEKTANGABEN> opa_;
    std::shared_ptr<classification::OZMASKE> mask_;
    std::optional<tender::RevisionTables> tables_;
    std::shared_ptr<OXMKABELLINKS> links_;
    std::vector<int> selected_;
    Position lastCable_, lastConduit_;
};

}  // namespace tamo::results
