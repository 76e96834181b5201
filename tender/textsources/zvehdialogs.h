#pragma once
// The dialogs of the ZVEH catalogue: the choice of an item from the ZVEH
// catalogue or from the master positions of the material catalogue, and the
// catalogue's options (currency of the catalogue prices, hourly wage, the two
// factors and whether a chosen text also brings its calculation data).
#include <string>

#include "app/ui/oxbasedialog.h"
#include "tender/zvehcatalogue.h"

namespace tamo::tender {

class ZVEHWIN : public app::_OXBASEDIALOG {
public:
    explicit ZVEHWIN(QWidget* owner) : _OXBASEDIALOG(owner, "ZVEHWin") {}
};

// Three lists (series, subgroups, items of the chosen subgroup) over one of
// two sources, the texts and data of the selected item and a search. The
// tables stay the caller's; the dialog only moves their record pointers.
class ZVEHDIALOG : public ZVEHWIN {
public:
    static constexpr int KSEEKINPOS = 1;
    static constexpr int KSEEKINSTRUCTURE = 2;
    static constexpr int KSEEKINCODE = 3;
    static constexpr int kSourceZveh = 2;
    static constexpr int kSourceMaterial = 4;

    ZVEHDIALOG(QWidget* owner, const ZVEHGROUPLIST& zvehGroups, app::OXDBSERVER* zveh, const std::string& code,
               const ZVEHGROUPLIST& materialGroups, app::OXDBSERVER* material);

    void INIT_LB1(int number, bool byIndex = false);
    void INIT_LB2(int number, bool byIndex = false);
    void INIT_LB3(int index);
    void INIT_LB3(const std::string& item);
    void INIT_MLE1();
    std::string GETMATPREFIX() const;
    void MODECONTROLS();
    void MODESEEK(bool continueSearch);

    void LISTBOXSELECT(const std::string& list);
    void BUTTONCLICK(const std::string& radio);
    // The focus entered or left an edit: the search field starts the search afresh.
    void EDITFOCUSCHANGE(const std::string& edit);
    void PBSEEK();
    void PUSHBUTTON1();
    void PUSHBUTTON2();
    void PUSHBUTTON3();
    void PBSETTINGS();
    bool QUERYCLOSE(bool checkOnly = false) override;

    // The source shown: kSourceZveh or kSourceMaterial.
    int source() const { return source_; }
    // The material catalogue the master-position editor works on.
    const ZVEHGROUPLIST& materialGroups() const { return materialGroups_; }
    app::OXDBSERVER* materialTable() const { return material_; }

    std::string CZVEHCODE, CZVEHKURZ1, CZVEHKURZ2, CEINHEIT;

    // Program-wide: the source and search text of the last opening.
    static int rememberedSource();
    static void setRememberedSource(int source);
    static std::string rememberedSeekText();
    static void setRememberedSeekText(const std::string& text);

private:
    const ZVEHGROUPLIST& groups() const;
    const ZVEHSUBGROUP* selectedSubgroup() const;
    std::string selectedCode() const;
    void fillItems(std::vector<std::string>& lines);
    void selectItem(int index, const std::string& item);
    void showSource();
    bool seekStructure(const std::string& text);
    bool seekInTable(const std::string& text, bool inCode);
    void rememberSeekText();

    ZVEHGROUPLIST zvehGroups_, materialGroups_;
    app::OXDBSERVER* zveh_;
    app::OXDBSERVER* material_;
    int source_ = kSourceZveh;
    bool continue_ = false;
};

// Start-up: registers the catalogue dialog for the position tab of the
// bill-of-quantities editor, which passes its window and the initial code.
void installZvehDialog();

class ZVEHOPTIONWIN : public app::_OXBASEDIALOG {
public:
    explicit ZVEHOPTIONWIN(QWidget* owner) : _OXBASEDIALOG(owner, "ZVEHOptionWIN") {}
};

// OK checks the three numbers and saves the options; "Abbruch" saves nothing.
class ZVEHOPTIONDIALOG : public ZVEHOPTIONWIN {
public:
    explicit ZVEHOPTIONDIALOG(QWidget* owner);

    // The first wrong field gets the message in the error line and the focus.
    bool CHECKINPUT();
    bool PBOK();

    ZVEHOPTIONS options;
};

}  // namespace tamo::tender
