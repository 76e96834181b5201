/*
 * Puts a window around an import object: the handlers hand it the list view LVDATA, and the dialog
 * itself keeps the selected record, the button states and the tables the editor needs. REINIT lays
 * out the columns for the current configuration, PBGETDATA reads the rows, and PBIMPORT and PBLOG
 * then work on what the list holds. The editor is opened on the dialog itself and gets the
 * import's tables through the owner methods, so the dialog has to outlive it. CLEANUP destroys
 * import and revisions together, once.
 */
#include "tender/excelimport/excelimportdlg.h"

#include <QDialog>
#include <QWidget>

#include "app/text/translator.h"
#include "app/ui/laterdialog.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "common/winhelpers.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "tender/excelimport/kxxlbieterimp.h"
#include "tender/excelimport/kxxlimp.h"
#include "tender/excelimport/kxxllvimp.h"
#include "tender/excelimport/xlimpconfdlg.h"
#include "tender/kxreports.h"
#include "tender/revisionlinks.h"

namespace tamo::tender {

EXCELIMPORTDIALOG::EXCELIMPORTDIALOG(QWidget* owner, std::shared_ptr<KXXLIMP> import)
    : EXCELIMPORTWIN(owner), imp_(std::move(import)) {
    setClassName("EXCELIMPORTDIALOG");
    setCaption("");
    setOwnCaption(true);
    adopt<app::OXLV>("LVDATA");
    const std::string& projectDir = app::currentProjectDirectory();
    revs_ = revisionLinks().makeRevs(window(), fs::join(projectDir, "KXREVS.DBF").string(), projectDir);
    // Both a missing object and a nonzero _XSIRC count as not opened; the flag also stops
    // MODECONTROLS from enabling PBLVNEW later.
    if (!revs_ || revs_->_XSIRC != 0) editorTablesMissing_ = true;
    const app::OYSETUP* setup = app::appObject();
    reports_ = std::make_shared<reports::KXREPORTS>(
        fs::join(setup ? setup->CPROF() : std::string(), "KXREPS.DBF").string());
    if (reports_->_XSIRC != 0) editorTablesMissing_ = true;
    if (editorTablesMissing_) {
        control("PBLV")->disable();
        control("PBLVNEW")->disable();
    }
    // A bidder's offer is priced into an existing bill: no editor from here.
    if (std::dynamic_pointer_cast<KXXLBIETERIMP>(imp_)) {
        control("PBLV")->hide();
        control("PBLVNEW")->hide();
    }
    // Hiding lasts, because MODECONTROLS enables PBLVNEW but never shows it.
    if (setup && setup->_XLUK) control("PBLVNEW")->hide();

    on("PBGETDATA", gui::Event::Clicked, [this] { PBGETDATA(); });
    on("PBCLOSE", gui::Event::Clicked, [this] { PBCLOSE(); });
    on("PBCONF", gui::Event::Clicked, [this] { PBCONF(); });
    on("PBRECINFO", gui::Event::Clicked, [this] { PBRECINFO(); });
    on("PBLOG", gui::Event::Clicked, [this] { PBLOG(); });
    on("PBIMPORT", gui::Event::Clicked, [this] { PBIMPORT(); });
    on("PBLV", gui::Event::Clicked, [this] { PBLV(); });
    on("PBLVNEW", gui::Event::Clicked, [this] { PBLVNEW(); });
    on("LVDATA", gui::Event::SelectionChanged, [this] { MODECONTROLS(); });
    // A double click does not pass through the button, so the button's state is asked first and
    // both ways obey the same condition.
    on("LVDATA", gui::Event::DoubleClicked, [this] {
        if (control("PBRECINFO")->isEnabled()) PBRECINFO();
    });
    // Comes last: it needs the adopted list, the import and the final value of
    // editorTablesMissing_.
    REINIT();
}

EXCELIMPORTDIALOG::~EXCELIMPORTDIALOG() { CLEANUP(); }

// These ask the import at each call instead of keeping a pointer, so the editor gets the object
// the import holds at that moment.
std::shared_ptr<KXPROJEKTANGABEN> EXCELIMPORTDIALOG::OPA() { return imp_->OPA(); }
std::shared_ptr<classification::OZMASKE> EXCELIMPORTDIALOG::OOZMASKE() { return imp_->OOZMASKE(); }
std::shared_ptr<LVTITEL> EXCELIMPORTDIALOG::OTITEL() { return imp_->OTITEL(); }
std::shared_ptr<LV> EXCELIMPORTDIALOG::OLV() { return imp_->OLV(); }
std::shared_ptr<LVNACHL> EXCELIMPORTDIALOG::ONACHL() { return imp_->ONACHL(); }
std::shared_ptr<MASSEN> EXCELIMPORTDIALOG::OMASSEN() { return imp_->OMASSEN(); }

// Laying out the columns deletes the rows, so the selection and buttons are taken anew and
// PBIMPORT is disabled until data is read again.
void EXCELIMPORTDIALOG::REINIT() {
    imp_->SETUPDATALV(get<gui::ListView>("LVDATA"));
    SETCURRENTREC();
    MODECONTROLS();
    setCaption(app::_T("Excel-Import", "DIALOG_CAPTION"));
}

void EXCELIMPORTDIALOG::SETCURRENTREC() {
    const auto& lv = get<gui::ListView>("LVDATA");
    const auto selected = lv.selectedItems();
    // No selection and a multiple selection both leave the record empty. What is kept is a copy of
    // the list item, hence the fresh read in MODECONTROLS.
    current_.reset();
    if (selected.size() == 1) current_ = lv.item(selected.front());
}

void EXCELIMPORTDIALOG::MODECONTROLS() {
    SETCURRENTREC();
    // With the revision list or the report list missing the editor cannot
    // open: its buttons stay as the opening left them.
    if (imp_->OTITEL() && imp_->OTITEL()->IHOWMANY() > 0 && !editorTablesMissing_) control("PBLVNEW")->enable();
    // Details exist for a record with a warning or error, or one whose import failed: state 1 with
    // image 3 enables the button, state 1 with image 2 does not.
    auto* info = control("PBRECINFO");
    if (!current_)
        info->disable();
    else
        info->setEnabled(current_->stateImage != IMP::KSTATUSOK || current_->image == IMP::KIMPORTERROR);
    control("PBIMPORT")->setEnabled(get<gui::ListView>("LVDATA").itemCount() > 0);
    // Edit and remove of the configuration need a row; nothing else to switch here.
}

void EXCELIMPORTDIALOG::PBGETDATA() {
    (void)imp_->GETDATA(get<gui::ListView>("LVDATA"));
    // Back in front of everything the file dialog and messages left.
    (void)common::LTVBALWAYSONTOP(1, window());
    (void)common::LTVBALWAYSONTOP(0, window());
    // Runs whatever GETDATA answered, since the buttons depend on the rows now in the list.
    MODECONTROLS();
    setCaption(app::_T("Excel-Import", "DIALOG_CAPTION") + " <" + imp_->_XCWORKSHEET + ">");
}

void EXCELIMPORTDIALOG::PBIMPORT() {
    (void)imp_->IMPORTDATA(get<gui::ListView>("LVDATA"), get<gui::CheckBox>("CBREADWARNING").isChecked());
}

void EXCELIMPORTDIALOG::PBCONF() {
    // The configuration dialog changes the import directly, so the snapshot has to be taken before
    // it opens.
    imp_->STARTEDIT();
    XLIMPCONFDIALOG conf(window(), *imp_);
    conf.SHOW();
    // End code 0 keeps the changes and rebuilds the columns; any other code restores the snapshot
    // and leaves the rows alone.
    if (conf.endCode() == 0)
        REINIT();
    else
        imp_->CANCELEDIT();
}

void EXCELIMPORTDIALOG::PBRECINFO() {
    if (!current_) return;
    IMPSTATUSDIALOG status(window(), impMessages(*current_));
    status.SHOW();
}

void EXCELIMPORTDIALOG::PBLOG() {
    // The viewer starts only after a successful write, so a failure does not bring up an older
    // log.
    if (imp_->CREATELOGFILE(get<gui::ListView>("LVDATA"))) (void)imp_->LAUNCHLOGFILE();
}

void EXCELIMPORTDIALOG::openEditor(bool newPosition) {
    // The editor works on this dialog's tables; its own selection take-over
    // is left at the owner's defaults.
    LVDIALOG editor(window(), this, newPosition, newPosition);
    if (editor._XSIRC == -1) return;
    editor.SHOW();
}

void EXCELIMPORTDIALOG::PBLV() { openEditor(false); }
void EXCELIMPORTDIALOG::PBLVNEW() { openEditor(true); }

void EXCELIMPORTDIALOG::CLEANUP() {
    if (cleanedUp_) return;
    // Set before the DESTROY calls, so a repeated call, such as the destructor's after an earlier
    // clean-up, returns at once.
    cleanedUp_ = true;
    if (imp_) imp_->DESTROY();
    if (revs_) revs_->DESTROY();
}

IMPSTATUSDIALOG::IMPSTATUSDIALOG(QWidget* owner, const IMPMESSAGES& messages) : IMPSTATUSWIN(owner) {
    setClassName("IMPSTATUSDIALOG");
    std::string text;
    // The status number is dropped because DISPLAYSTATUS has already put the warning or error
    // prefix into the line.
    for (const auto& [status, line] : messages) text += line + "\r\n";
    get<gui::Edit>("MLESTATUS").setText(text);
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

void installExcelImportDialog() {
    app::registerLaterDialog("EXCELIMPORTDIALOG", [](app::WindowHandle owner, const std::vector<Value>&) {
        app::DialogOutcome out;
        auto import = std::make_shared<KXXLLVIMP>();
        import->INIT();
        // A failed import object ends here with status -1, before a window is built on it.
        if (import->_XSIRC != 0) {
            out.status = -1;
            return out;
        }
        EXCELIMPORTDIALOG dlg(app::ownWidgetOf(owner), import);
        if (dlg._XSIRC == -1) {
            out.status = -1;
            return out;
        }
        dlg.SHOW();
        // PBCLOSE ends the dialog with 2, so closing with that button reports 2.
        out.status = dlg.endCode() == 0 ? 0 : 2;
        return out;
    });
}

}  // namespace tamo::tender
