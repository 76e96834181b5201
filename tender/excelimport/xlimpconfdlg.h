#pragma once
// The configuration of an Excel import: which data field comes from which
// worksheet column, the first and last row to read, and the template files
// that keep a configuration. The dialogs work on the import object's live
// configuration; the caller keeps or drops the changes by the result code.
#include <string>

#include "app/ui/oxbasedialog.h"
#include "tender/excelimport/imp.h"

namespace tamo::tender {

class XLIMPCONFWIN : public app::_OXBASEDIALOG {
public:
    explicit XLIMPCONFWIN(QWidget* owner) : _OXBASEDIALOG(owner, "XLIMPCONFWIN") {}
};

class XLIMPCONFDIALOG : public XLIMPCONFWIN {
public:
    XLIMPCONFDIALOG(QWidget* owner, IMP& import);

    IMP& OIMP() const { return imp_; }

    // The configured fields with the row `row` selected (0: the last).
    void REINIT(int row = 0);
    void MODECONTROLS();
    [[nodiscard]] bool CHECKINPUT();
    void SAVESETTINGS();
    void PBADD();
    void PBEDIT();
    void PBDEL();
    void PBSAVECONF();
    void PBLOADCONF();
    void PBOK();

    // The folder the template file dialogs start in: the last one used, else
    // the current project's folder.
    static std::string templateFolder();

private:
    // The field of the first selected row and that row's number (0: none).
    IMPFIELDPTR selectedField(int& row) const;
    void rememberFolder(const std::string& file);

    IMP& imp_;
};

class XLIMPNEWWIN : public app::_OXBASEDIALOG {
public:
    explicit XLIMPNEWWIN(QWidget* owner) : _OXBASEDIALOG(owner, "XLIMPNEWWIN") {}
};

// Chooses one free field and its column.
class XLIMPNEWDIALOG : public XLIMPNEWWIN {
public:
    XLIMPNEWDIALOG(QWidget* owner, IMP& import);
    void MODECONTROLS();
    [[nodiscard]] bool CHECKINPUT();
    void PBOK();

    IMPFIELDPTR _XOFIELD;  // the chosen field with its column, after OK

private:
    IMP& imp_;
};

class XLIMPEDITWIN : public app::_OXBASEDIALOG {
public:
    explicit XLIMPEDITWIN(QWidget* owner) : _OXBASEDIALOG(owner, "XLIMPEDITWIN") {}
};

// Changes the column of one configured field.
class XLIMPEDITDIALOG : public XLIMPEDITWIN {
public:
    XLIMPEDITDIALOG(QWidget* owner, IMP& import, IMPFIELDPTR field);
    [[nodiscard]] bool CHECKINPUT();
    void PBOK();

private:
    IMP& imp_;
    IMPFIELDPTR field_;
};

}  // namespace tamo::tender
