#pragma once
// A step-by-step wizard: one page at a time in a tab control, with back,
// next (finish on the last step), cancel and an error line. Each page checks
// its own input and hands back its data; the wizard keeps every step's data,
// so going back and forth shows what was entered, and runs the concrete
// wizard's task when the last step is confirmed.
//
// Every visit of a step creates a new page; what it shows comes only from the
// step's stored data, taken at each successful CHECKSTEP. The wizard ends
// with 0 after a successful task and with 2 when cancelled.
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"

class QWidget;

namespace tamo::exchange {

// The data of one step, element by element as the page hands it back.
using KXSTEPDATA = std::vector<std::any>;

class KXASSISTDIALOG;

// A page of a wizard: a child dialog owned by the wizard's window.
class KXASSISTPAGE : public app::_OXBASEDIALOG {
public:
    KXASSISTPAGE(KXASSISTDIALOG& wizard, const std::string& resourceName);
    KXASSISTDIALOG& wizard() const { return wizard_; }
    // The text of the page's tab (untranslated).
    virtual std::string CAPTION() const { return caption(); }
    // The input is valid; on failure the page has put its message into the
    // wizard's error line and set the focus.
    virtual bool CHECKINPUT() = 0;
    virtual KXSTEPDATA GETDATA() = 0;
    // Fills the page from a step's data (may be empty); FALSE closes the
    // wizard as cancelled.
    virtual bool SETDATA(const KXSTEPDATA& data) = 0;

private:
    KXASSISTDIALOG& wizard_;
};

class KXASSISTWIN : public app::_OXBASEDIALOG {
public:
    explicit KXASSISTWIN(QWidget* owner) : _OXBASEDIALOG(owner, "KXASSISTWIN") {}
};

class KXASSISTDIALOG : public KXASSISTWIN {
public:
    // Kinds of steps: the first hides back, the last finishes.
    static constexpr std::int16_t KSTEPFIRST = 1;
    static constexpr std::int16_t KSTEPMIDDLE = 2;
    static constexpr std::int16_t KSTEPLAST = 3;

    struct Step {
        std::unique_ptr<KXASSISTPAGE> page;
        std::int16_t kind = KSTEPMIDDLE;
        KXSTEPDATA data;
    };

    explicit KXASSISTDIALOG(QWidget* owner);
    ~KXASSISTDIALOG() override;

    // Appends a step of the given kind with empty data.
    void addStep(std::int16_t kind);
    // 1-based; 0 before the first DISPLAYSTEP.
    int currentStep() const { return current_; }
    void setCurrentStep(int step) { current_ = step; }
    int stepCount() const { return static_cast<int>(steps_.size()); }

    // A new page for the step (0: the current one); stored as the step's
    // page unless `noStore`. The base makes no page.
    KXASSISTPAGE* GETTAB(int step = 0, bool noStore = false);
    // Shows the current step as the only tab.
    void DISPLAYSTEP();
    // The current page's input is valid and its data stored.
    bool CHECKSTEP();
    void PBNEXT();
    void PBBACK();
    // The concrete wizard's task on finishing; the base has none to do.
    virtual bool EXECUTETASK() { return true; }
    // The stored data of a step (empty for an unknown one).
    const KXSTEPDATA& GETSTEPDATA(int step) const;
    // The page shown now; null before the first step is shown.
    KXASSISTPAGE* currentPage() const;

    // Shows the wizard modally, unless it already ended while its first
    // page was filled.
    void SHOW();

protected:
    // Creates the page of a step; null for an unknown step.
    virtual std::unique_ptr<KXASSISTPAGE> createPage(int step) = 0;

private:
    std::vector<Step> steps_;
    int current_ = 0;
};

}  // namespace tamo::exchange
