#pragma once
// The completeness manager (service 723) and the property list of the active
// object (service 719): the CAD side's dialogs over the completeness check
// and the object database.
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "app/ui/oxlv.h"
#include "common/value.h"
#include "objects/completeness.h"

namespace tamo::objects {

// The per-project defaults store the completeness manager keeps its two keys
// in; the built-in one is the application's.
class CompletenessDefaults {
public:
    virtual ~CompletenessDefaults() = default;
    virtual Value GETDEFAULT(const std::string& key, const Value& def);
    virtual bool SETDEFAULT(const std::string& key, const Value& value);
};
CompletenessDefaults& completenessDefaults();
void setCompletenessDefaults(CompletenessDefaults* store);  // nullptr: the built-in one

// The result list reports released keys to its window (ListKeysOwner).
class CHECKMANWIN : public app::_OXBASEDIALOG, public app::ListKeysOwner {
public:
    CHECKMANWIN(QWidget* owner, bool calledByCad);
    void DISPATCHLVS(const std::string&) override {}
};

class CHECKMANDIALOG : public CHECKMANWIN {
public:
    // Refuses (result -1) without a symbol library.
    CHECKMANDIALOG(QWidget* owner, bool calledByCad);
    ~CHECKMANDIALOG() override;

    void RESETRESULT();
    void SETUPCHECK() { RESETRESULT(); }
    void LISTBOXSELECT() { SETUPCHECK(); }
    void MODECONTROLS();
    void PBCHECK();
    void PBVIS();
    void PBOK();
    void PBVISCALLBACK();
    void DISPATCHLVS(const std::string& listViewName) override;
    void SETSELECTED();
    [[nodiscard]] bool PUTDATA();
    void TIMER();
    void SETTOOLTIPS();
    void CLEANUP() override;

    const OXIDATAIPC& selection() const { return *selection_; }
    OXCHECKMAN* engine() const { return engine_.get(); }
    long selectedObjects() const { return selectedObjects_; }
    bool closeTimerRunning() const { return closeTimer_; }

protected:
    void timer(int id) override;

private:
    OXCHECKPTR currentCheck() const;
    std::string zoomFlag() const;

    std::shared_ptr<OXIDATAIPC> selection_;
    std::unique_ptr<OXCHECKMAN> engine_;
    long selectedObjects_ = 0;
    std::vector<gui::ListViewItem> selectedRows_;
    bool closeTimer_ = false;
};

class OXPROPSWIN : public app::_OXBASEDIALOG {
public:
    OXPROPSWIN(QWidget* owner, bool calledByCad);
};

class OXPROPSDIALOG : public OXPROPSWIN {
public:
    OXPROPSDIALOG(QWidget* owner, bool calledByCad);
    void PBCLOSE() { ENDDIALOG(0); }
};

// Registers both dialogs for the CAD side's services.
void installCompletenessDialogs();

}  // namespace tamo::objects
