#pragma once
// The base of every dialog: the protocol with the CAD side (parameters in,
// status and results out, CAD jobs), position memory per dialog class,
// translation of the dialog's texts, the error line and Escape.
#include "platform/gui/dialog.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tamo::app {

// The term-table category under which the base dialog translates a control's
// text; none for controls whose text it leaves alone.
const char* controlTextCategory(gui::Kind k);

class _OXBASEDIALOG : public gui::Dialog {
public:
    // Result code of a dialog waiting for the CAD side's callback.
    static constexpr std::int16_t KCADCALLBACK = 5;

    _OXBASEDIALOG(QWidget* owner, const std::string& resourceName, bool calledByCad = false);
    _OXBASEDIALOG(QWidget* owner, std::shared_ptr<const gui::DialogResource> res, bool calledByCad = false);
    ~_OXBASEDIALOG() override;

    bool LCALLEDBYCAD() const { return calledByCad_; }
    // Assigning also reads the parameters, whatever the value.
    void LCALLEDBYCAD(bool on);

    void GETPARAMETERS();
    // Writes the status and results for the CAD side; FALSE when the
    // exchange file could not be written.
    bool PUTPARAMETERS();

    // Shows the dialog modally: position (when called by CAD), translation,
    // then the modal state, which ends when the dialog ends or hands a job.
    void SHOW();

    // Hands the CAD side a job: status "JOB" with the command, "0" and the
    // job parameters; leaves the modal state and gives control back. The
    // callback runs when the CAD side calls back with service 5555.
    bool STARTCADJOB(std::function<void()> callback, const std::string& title, const std::string& command,
                     const std::vector<std::string>& jobParameters, bool hide = true);
    // Continues after the job (cancel FALSE) or ends the dialog with code 2.
    void CADCALLBACK(bool cancel = false);
    // Called through the property CADReCall with parameter 1 of the exchange file.
    virtual void CADRECALL(const std::string& parameter1) {}

    bool ENDDIALOG(int code = 2);
    void PBCANCEL();
    // Closing steps; answering FALSE refuses the close.
    virtual bool QUERYCLOSE(bool checkOnly = false);
    virtual void CLEANUP() {}
    // Ends the dialog's window without the closing steps.
    void DESTROY();
    virtual void DISPATCHLVS(const std::string& listViewName) {}

    void UPDATECADWINDOW();
    // Detaches the dialog from its parent and forces a repaint by moving it
    // one unit and back.
    void REFRESHACADINDIRECT();
    // The dialog's own window handle.
    std::uintptr_t CADOWNHANDLE() const;

    bool RESTOREPOSITION();
    void SAVEPOSITION();

    // Translation of the dialog's texts, once per dialog; also before it is
    // first shown, whichever way it is shown (a caller's own execModal too).
    bool TRANSLATE();
    void aboutToShow() override;
    bool DOTRANSLATION(const gui::Control& c) const;
    bool ISINDIVIDUALTRANSLATIONCONTROL(const gui::Control& c) const;
    bool ADDINDIVIDUALCONTROL(const gui::Control& c);
    bool ADDNOTRANSLATECONTROL(const gui::Control& c);
    void setOwnCaption(bool on) { ownCaption_ = on; }

    // Error line.
    void setErrorLine(gui::Control* line) { errorLine_ = line; }
    gui::Control* errorLine() const { return errorLine_; }
    void ERRMSG(const std::string& text, bool untranslated = false);
    void CLEARERRMSG();
    void ERRORBEEP();

    // Result code.
    std::int16_t _XSIRC = 2;

    // Exchange with the CAD side.
    const std::string& receivedStatus() const { return receivedStatus_; }
    const std::vector<std::string>& receivedParameters() const { return receivedParameters_; }
    const std::string& statusToSend() const { return statusToSend_; }
    const std::vector<std::string>& resultsToSend() const { return resultsToSend_; }
    void setStatusToSend(std::string s) { statusToSend_ = std::move(s); }
    void setResultsToSend(std::vector<std::string> r) { resultsToSend_ = std::move(r); }
    bool cancelled() const { return cancelled_; }
    bool translated() const { return translated_; }

    // Ended, or destroyed without ending: no longer a dialog to serve.
    bool isGone() const { return isEnded() || destroyed_; }
    bool jobPending() const { return jobPending_; }

    // Texts through the translator with a category (the program's translator
    // plugs in here).
    static void setTranslator(std::function<std::string(const std::string&, const std::string&)> t);
    static std::string translateText(const std::string& text, const std::string& category);

    // gui::Dialog hooks.
    bool queryClose() override;
    void cancelRequested() override;
    void controlEvent(gui::Control& c, gui::Event ev) override;

private:
    void preInit(bool calledByCad);
    void enterModalForCad();

    gui::Control* errorLine_ = nullptr;
    bool cancelled_ = false;
    bool calledByCad_ = false;
    std::string receivedStatus_;
    std::vector<std::string> receivedParameters_;
    std::string statusToSend_ = "CANCEL";
    std::vector<std::string> resultsToSend_;
    std::function<void()> callback_;
    std::vector<std::string> individual_;
    std::vector<std::string> untranslated_;
    bool hasIndividual_ = false;
    bool hasUntranslated_ = false;
    bool translated_ = false;
    bool ownCaption_ = false;
    bool destroyed_ = false;
    bool jobPending_ = false;
    bool closing_ = false;
};

}  // namespace tamo::app
