#pragma once
// The table of contents of the standard text books (STLB_INH.DBF in the
// master-data directory, shared by all books): numbered headings of up to
// five levels, each covering a run of T1 codes of one book. The table comes
// with the master data (LB C5, LEVEL1-LEVEL5 N5, DESCR C55 or wider, T1VON
// and T1BIS C3, in this order); nothing here creates it. Below the dialog
// that lists a book's entries and the one that edits one entry.
#include <cstdint>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "app/ui/oxbasedialog.h"
#include "common/strings.h"
#include "tender/textsources/stlb.h"

class QWidget;

namespace tamo::tender::legacy {

// Key expression of the table of contents' index STLB_INH.NTX.
extern const char* const kStlbInhaltKey;

// True when the ascending item numbers have fewer than two elements or
// follow each other without a gap.
bool CHECKMULTISELECTEDORDER(const std::vector<int>& items);

// Index key of an entry: book number padded to five, then the five levels
// right-aligned in five characters each.
std::string stlbInhaltKey(const std::string& book, const std::vector<long>& levels);
// The levels of a display text's point text (before its first tab), split
// at the full stops; missing levels are 0.
std::vector<long> stlbInhaltLevels(const std::string& display);

class STLBINHALTEDITDIALOG;

class STLBINHALTWIN : public app::_OXBASEDIALOG {
public:
    explicit STLBINHALTWIN(QWidget* owner) : _OXBASEDIALOG(owner, "STLBINHALTWIN") {}
};

// Lists the entries of the chosen book; "Neu", "Edit ..." and "Löschen"
// change the table at once. The table is held open exclusively until the
// dialog closes.
class STLBINHALTDIALOG : public STLBINHALTWIN {
public:
    explicit STLBINHALTDIALOG(QWidget* owner);
    ~STLBINHALTDIALOG() override;

    bool INITLBLISTBOX();
    bool INITLB();
    void DISABLECONTROLS();
    void MODECONTROLS();
    void LISTBOXSELECT(const std::string& name);
    void PUSHBUTTON1();
    void PUSHBUTTON2();
    void PUSHBUTTON3();
    void PUSHBUTTON4();
    void CLEANUP() override;
    bool QUERYCLOSE(bool checkOnly = false) override;
    // Writes the result of an edit dialog that ended with 0.
    void SAVEREC(const STLBINHALTEDITDIALOG& dlg, bool isNew);

    app::OXDBSERVER* contents() const { return _XOINHALT.get(); }
    // The T1 set and display text of every listed entry, in list order.
    const LBINHALTGROUPS& groups() const { return _XAINHALT; }

private:
    std::string bookNumber() const;
    void editEntry(bool isNew);

    app::OXDBSERVERPTR _XOINHALT;
    common::StringArray _XAT1;
    common::StringArray _XAT1TEXT;
    LBINHALTGROUPS _XAINHALT;
    common::StringArray _XAINHALTLINES;
};

class STLBINHALTEDITWIN : public app::_OXBASEDIALOG {
public:
    explicit STLBINHALTEDITWIN(QWidget* owner) : _OXBASEDIALOG(owner, "STLBINHALTEDITWIN") {}
};

// One entry: five levels, heading and the T1 range (a contiguous selection
// of the book's T1 list). _XSIRC is 0 only after OK with a passed check;
// the caller then reads the new and old levels, CTEXT, CVON, CBIS, CPUNKT.
class STLBINHALTEDITDIALOG : public STLBINHALTEDITWIN {
public:
    STLBINHALTEDITDIALOG(QWidget* owner, const common::StringArray& codes, const common::StringArray& texts,
                         const common::StringArray& entryCodes, const common::StringArray& displays,
                         const std::string& book, const std::string& display, bool isNew);

    void SHOWPUNKT(const std::string& display);
    bool CHECKINPUT(int field);
    void EDITFOCUSCHANGE(int field);
    void MODECONTROLS();
    void PB1();
    void PB2();

    long ISTUFEALT[5] = {0, 0, 0, 0, 0};
    long ISTUFENEU[5] = {0, 0, 0, 0, 0};
    std::string CTEXT;
    std::string CVON;
    std::string CBIS;
    std::string CPUNKT;

private:
    std::string levelText(int i) const;
    std::string openingPoint_;
    bool isNew_ = false;
    common::StringArray displays_;
};

}  // namespace tamo::tender::legacy
