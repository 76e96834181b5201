#pragma once
// The editor of the material catalogue's master positions: walks the
// material groups and subgroups and changes, adds and deletes the entries of
// one subgroup. It works on the table and group list of the catalogue dialog
// that opens it and neither opens nor closes a table.
#include <string>

#include "app/tables/oopendbf.h"
#include "app/ui/oxbasedialog.h"
#include "tender/zvehcatalogue.h"

namespace tamo::tender {

class OXMATEDITWIN : public app::_OXBASEDIALOG {
public:
    explicit OXMATEDITWIN(QWidget* owner) : _OXBASEDIALOG(owner, "OXMATEditWin") {}
};

// Two modes, "ändern" (change the entry on show) and "neu" (save the fields
// as a new entry). Every save and delete is written at once. "Schliessen"
// ends with 0 and the subgroup prefix plus the code in _XCCODE.
class OXMATEDITDIALOG : public OXMATEDITWIN {
public:
    // Width of a stored long-text line.
    static constexpr int kLineWidth = 55;

    OXMATEDITDIALOG(QWidget* owner, const ZVEHGROUPLIST& groups, app::OXDBSERVER* table, int group, int subgroup,
                    const std::string& entry);

    void INIT_LB1(int number);
    void INIT_LB2(int number);
    void INIT_LB3(int number);
    void INIT_LB3(const std::string& text);
    void INIT_MLE1();
    std::string GETMATPREFIX() const;
    // -1 blank code, -2 prefix plus code exists, 0 otherwise.
    int CHECKCODE();
    bool SAVENEWTEXT();
    bool SAVEOLDTEXT();
    void MLEREMOVETABSTOPS();
    void SETEDITCURSOR();
    void MODECONTROLS();

    void LISTBOXSELECT(const std::string& list);
    void BUTTONCLICK(const std::string& radio);
    // Leaving the long text saves the entry in the current mode.
    void EDITFOCUSCHANGE(const std::string& edit, bool gained);
    void PUSHBUTTON1();
    void PUSHBUTTON2();
    void PUSHBUTTON3();

    bool isNewMode() const;

    std::string _XCSHOWNCODE;
    std::string _XCCODE;

private:
    void selectEntry(int number, const std::string& text);
    void clearFields();
    std::string trimmedCode() const;
    std::string selectedEntryCode() const;
    // Writes the fields into the current record, which is locked.
    bool writeFields(const std::string& key);

    ZVEHGROUPLIST _XAMATGROUPS;
    app::OXDBSERVER* _XOMATDB;
};

// Start-up: registers the editor for the catalogue dialog, whose window owns
// the call and whose material table and groups the editor works on.
void installOxmatEditDialog();

}  // namespace tamo::tender
