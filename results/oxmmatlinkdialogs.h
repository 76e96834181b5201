#pragma once
// The material link dialogs of the result manager: distributor links
// ("Verknüpfung Verteiler"), laying-system and quantity-file links
// ("Verknüpfung Verlegesystem" / "Verknüpfung TQF-Dateien") with the small
// quotient and quantity editor. Picks, edits, removals and copies from
// another project stay in memory until OK.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "app/ui/oxlv.h"
#include "results/oxmvslinks.h"
#include "tender/model/revisiontables.h"

namespace tamo::tender {
class KXPROJEKTANGABEN;
class LVTITEL;
}  // namespace tamo::tender

namespace tamo::results {

// A position of the base bill of quantities (OZ in the internal form).
struct MATLINKPOSITION {
    std::string oz, lbub, upos;
};

// What both link dialogs hold open: settings, OZ mask, titles and the base
// revision's position table (exclusively, until the dialog closes).
class MATLINKBASE : public KABLINKPOSSOURCE {
public:
    const std::shared_ptr<tender::KXPROJEKTANGABEN>& OPA() const { return opa_; }
    const classification::OZMASKE* OOZMASKE() const override { return mask_.get(); }
    std::shared_ptr<tender::LVTITEL> OTITEL() const { return tables_ ? tables_->titles() : nullptr; }
    tender::LV* OLV() const override { return tables_ ? tables_->positions().get() : nullptr; }

protected:
    // False when anything cannot be opened.
    bool OPENBASE(QWidget* owner);
    void CLOSEBASE();
    // The position picker preset with `preset`; nothing when cancelled.
    std::optional<MATLINKPOSITION> PICK(QWidget* owner, const MATLINKPOSITION& preset);

    std::shared_ptr<tender::KXPROJEKTANGABEN> opa_;
    std::shared_ptr<classification::OZMASKE> mask_;
    std::optional<tender::RevisionTables> tables_;
    MATLINKPOSITION last_;
};

class OXMVERTLINKWIN : public app::_OXBASEDIALOG, public app::ListKeysOwner {
public:
    OXMVERTLINKWIN(QWidget* owner, bool calledByCad);
    void DISPATCHLVS(const std::string&) override {}
};

class OXMVERTLINKDIALOG : public OXMVERTLINKWIN, public MATLINKBASE {
public:
    // _XSIRC -1 when it must not be shown.
    explicit OXMVERTLINKDIALOG(QWidget* owner, bool calledByCad = false);
    ~OXMVERTLINKDIALOG() override;

    OXMVERTLINKS* links() const { return links_.get(); }
    const std::vector<int>& selected() const { return selected_; }

    void SETSELECTED();
    void MODECONTROLS();
    void DISPATCHLVS(const std::string& listName) override;
    void PBOZ();
    void PBDEL();
    void PBCOPYPROJECT();
    void PBOK();
    void CLEANUP() override;

private:
    OXMVERTLINKPTR linkOfRow(int row) const;
    void rebuildRow(int row);

    std::shared_ptr<OXMVERTLINKS> links_;
    std::vector<int> selected_;
};

class OXMVSLINKWIN : public app::_OXBASEDIALOG, public app::ListKeysOwner {
public:
    OXMVSLINKWIN(QWidget* owner, bool calledByCad);
    void DISPATCHLVS(const std::string&) override {}
};

class OXMVSLINKDIALOG : public OXMVSLINKWIN, public MATLINKBASE {
public:
    // _XSIRC -1 when it must not be shown.
    explicit OXMVSLINKDIALOG(QWidget* owner, bool calledByCad = false, bool quantityFiles = false);
    ~OXMVSLINKDIALOG() override;

    OXMVSLINKS* links() const { return links_.get(); }
    const std::vector<int>& selected() const { return selected_; }
    bool quantityFiles() const { return quantityFiles_; }

    void SETSELECTED();
    void MODECONTROLS();
    void DISPATCHLVS(const std::string& listName) override;
    void PBOZ();
    void PBEDIT();
    void PBDEL();
    void PBCOPYPROJECT();
    void PBOK();
    void CLEANUP() override;

private:
    OXMVSLINKPTR linkOfRow(int row) const;
    void rebuildRow(int row);

    bool quantityFiles_ = false;
    std::shared_ptr<OXMVSLINKS> links_;
    std::vector<int> selected_;
};

class OXMVSLINKEDITWIN : public app::_OXBASEDIALOG {
public:
    OXMVSLINKEDITWIN(QWidget* owner, bool calledByCad);
};

class OXMVSLINKEDITDIALOG : public OXMVSLINKEDITWIN {
public:
    OXMVSLINKEDITDIALOG(QWidget* owner, bool calledByCad, const OXMVSLINK& link);

    double _XFMFACT = 0.0;
    double _XFMMENGE = 0.0;

    bool CHECKINPUT();
    void PBOK();
};

// The link dialogs by name, for the result manager and the program's
// later-dialog registry.
void installMaterialLinkDialogs();

}  // namespace tamo::results
