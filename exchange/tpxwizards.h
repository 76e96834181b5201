#pragma once
// The project exchange wizards: the export wizard (a welcome page and the
// export file page; finishing writes the package of the current project or
// shows the export log), the import wizard (a welcome page and the import
// file page; finishing runs the import sequence) and the reconciliation
// dialog "Stammdaten-Abgleich" the import sequence asks how the package's
// master data is installed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "exchange/kxassist.h"

class QWidget;

namespace tamo::exchange {

class TPX;
class TPXDATATAG;

// --- the welcome page of both wizards ------------------------------------------

class TPXTABWELCOMEWIN : public KXASSISTPAGE {
public:
    explicit TPXTABWELCOMEWIN(KXASSISTDIALOG& wizard) : KXASSISTPAGE(wizard, "TPXTABWELCOMEWIN") {}
};

class TPXTABWELCOMEDIALOG : public TPXTABWELCOMEWIN {
public:
    TPXTABWELCOMEDIALOG(KXASSISTDIALOG& wizard, const std::string& welcome, const std::string& description);
    bool CHECKINPUT() override;
    KXSTEPDATA GETDATA() override { return {}; }
    bool SETDATA(const KXSTEPDATA&) override { return true; }
};

// --- export ----------------------------------------------------------------------

class TPXOUTTABEXPORTWIN : public KXASSISTPAGE {
public:
    explicit TPXOUTTABEXPORTWIN(KXASSISTDIALOG& wizard) : KXASSISTPAGE(wizard, "TPXOUTTABEXPORTWIN") {}
};

// The step's data: package file name (std::string), comment (std::string),
// all files of the project folder (bool).
class TPXOUTTABEXPORTDIALOG : public TPXOUTTABEXPORTWIN {
public:
    explicit TPXOUTTABEXPORTDIALOG(KXASSISTDIALOG& wizard);
    // A name is given and a file of that name exists or can be created (the
    // test file is removed again).
    bool CHECKINPUT() override;
    // Appends ".TPX" to a name that does not hold it anywhere (any case).
    KXSTEPDATA GETDATA() override;
    bool SETDATA(const KXSTEPDATA& data) override;
    // The save dialog for the package; the chosen folder is kept for the next time.
    void PBBROWSE();
};

class TPXOUTDIALOG : public KXASSISTDIALOG {
public:
    explicit TPXOUTDIALOG(QWidget* owner);
    // The export of the current project into the package of step 2. FALSE
    // keeps the wizard open: after a failed preparation the log
    // "TPXOUT.LOG" is written and shown, and no package is written.
    bool EXECUTETASK() override;
    // Nothing calls them: the wizard's steps hold no drawing or data lists,
    // so both answer an empty list.
    std::vector<std::string> GETDWGS(const std::vector<std::string>& drawingIds) const;
    std::vector<const TPXDATATAG*> GETDATATAGS() const;

protected:
    std::unique_ptr<KXASSISTPAGE> createPage(int step) override;
};

// --- import ----------------------------------------------------------------------

class TPXINTABIMPORTWIN : public KXASSISTPAGE {
public:
    explicit TPXINTABIMPORTWIN(KXASSISTDIALOG& wizard) : KXASSISTPAGE(wizard, "TPXINTABIMPORTWIN") {}
};

// The step's data: the package file name (std::string, trimmed) and the
// opened package (std::shared_ptr<TPX>).
class TPXINTABIMPORTDIALOG : public TPXINTABIMPORTWIN {
public:
    explicit TPXINTABIMPORTDIALOG(KXASSISTDIALOG& wizard);
    // A file is chosen and opened as a package. A file that is no package
    // cannot be finished: the import would empty the project folder before
    // it found nothing to unpack.
    bool CHECKINPUT() override;
    KXSTEPDATA GETDATA() override;
    bool SETDATA(const KXSTEPDATA& data) override;
    // The open dialog for the package; a cancelled dialog changes nothing.
    void PBBROWSE();
    // Opens the chosen file as a package and shows its information.
    void DISPLAYDATA();
    const std::shared_ptr<TPX>& package() const { return package_; }

private:
    // Only a package that opened is held.
    std::shared_ptr<TPX> package_;
};

class TPXINDIALOG : public KXASSISTDIALOG {
public:
    explicit TPXINDIALOG(QWidget* owner);
    // The import sequence with the reconciliation dialog; FALSE (any refusal)
    // keeps the wizard open with the file still chosen.
    bool EXECUTETASK() override;

protected:
    std::unique_ptr<KXASSISTPAGE> createPage(int step) override;
};

// --- reconciliation --------------------------------------------------------------

class TPXINDETAILWIN : public app::_OXBASEDIALOG {
public:
    TPXINDETAILWIN(QWidget* owner, bool calledByCad);
};

class TPXINDETAILDIALOG : public TPXINDETAILWIN {
public:
    static constexpr std::int16_t KACTIONSTANDARD = 1;  // append to the master data in use
    static constexpr std::int16_t KACTIONREDIR = 2;     // a separate master database

    // The package's check summary; "Aktuelle Stammdatenbank verwenden" only
    // while no row holds a changed or incompatible record.
    TPXINDETAILDIALOG(QWidget* owner, bool calledByCad, TPX& package);
    void PBSTANDARD();
    void PBREDIR();

    std::int16_t _XSIACTION = 0;
};

// The choice of the import sequence: 1 or 2 as the reconciliation dialog
// ended with a choice, 0 when it was cancelled.
int tpxChooseInstallation(QWidget* owner, TPX& package);

// Registers both wizards as the dialogs the main window's commands open.
void installTpxWizards();

}  // namespace tamo::exchange
