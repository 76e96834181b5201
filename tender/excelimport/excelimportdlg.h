#pragma once
// The window through which the user runs an Excel import of the tendering
// module: configure the columns, read the worksheet into the list, look at
// each record's messages and the error log, take the records over into the
// bill of quantities and look at it in the editor. The reading, checking and
// importing belong to the import object.
#include <QDialog>

#include <memory>
#include <optional>
#include <string>

#include "app/ui/oxbasedialog.h"
#include "tender/editor/lvdialog.h"
#include "tender/excelimport/imp.h"

namespace tamo::tender::reports {
class KXREPORTS;
}

namespace tamo::tender {

class KXXLIMP;

class EXCELIMPORTWIN : public app::_OXBASEDIALOG {
public:
    explicit EXCELIMPORTWIN(QWidget* owner) : _OXBASEDIALOG(owner, "ExcelImportWIN") {}
};

class EXCELIMPORTDIALOG : public EXCELIMPORTWIN, public LVTABLEOWNER {
public:
    // Takes the import object over; it is destroyed when the dialog closes.
    EXCELIMPORTDIALOG(QWidget* owner, std::shared_ptr<KXXLIMP> import);
    ~EXCELIMPORTDIALOG() override;

    void REINIT();
    void SETCURRENTREC();
    void MODECONTROLS();

    void PBGETDATA();
    void PBIMPORT();
    void PBCONF();
    void PBRECINFO();
    void PBLOG();
    void PBLV();
    void PBLVNEW();
    void PBCLOSE() { ENDDIALOG(2); }
    void CLEANUP() override;

    KXXLIMP& OIMP() const { return *imp_; }
    // The selected record when exactly one is selected.
    const std::optional<gui::ListViewItem>& currentRecord() const { return current_; }

    // What the editor reads in owner mode.
    QWidget* ownerWindow() override { return window(); }
    std::shared_ptr<ProjectRevisions> OREVS() override { return revs_; }
    std::shared_ptr<KXPROJEKTANGABEN> OPA() override;
    std::shared_ptr<classification::OZMASKE> OOZMASKE() override;
    std::shared_ptr<LVTITEL> OTITEL() override;
    std::shared_ptr<LV> OLV() override;
    std::shared_ptr<LVNACHL> ONACHL() override;
    std::shared_ptr<MASSEN> OMASSEN() override;
    std::shared_ptr<reports::KXREPORTS> OREPORTS() override { return reports_; }

private:
    void openEditor(bool newPosition);

    std::shared_ptr<KXXLIMP> imp_;
    std::shared_ptr<ProjectRevisions> revs_;
    std::shared_ptr<reports::KXREPORTS> reports_;
    std::optional<gui::ListViewItem> current_;
    // The revision list or the report list could not be opened: the editor
    // buttons stay disabled.
    bool editorTablesMissing_ = false;
    bool cleanedUp_ = false;
};

class IMPSTATUSWIN : public app::_OXBASEDIALOG {
public:
    explicit IMPSTATUSWIN(QWidget* owner) : _OXBASEDIALOG(owner, "ImpStatusWIN") {}
};

// The message lines of one record, one per line.
class IMPSTATUSDIALOG : public IMPSTATUSWIN {
public:
    IMPSTATUSDIALOG(QWidget* owner, const IMPMESSAGES& messages);
    void PBOK() { ENDDIALOG(0); }
};

// Start-up: the main window's Excel import of a bill of quantities opens
// the dialog on a position import of the current revision.
void installExcelImportDialog();

}  // namespace tamo::tender
