#pragma once
// The small dialogs around the title structure: the edit of one title (OZ
// and two lines, with the checks that keep the structure sound), the pick of
// one title and the marking of titles to copy.
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"

namespace tamo::tender {

class LVEDITOROWNER;
class LVTITEL;

class LVSTRUKTEDITWIN : public app::_OXBASEDIALOG {
public:
    explicit LVSTRUKTEDITWIN(QWidget* owner) : _OXBASEDIALOG(owner, "LVSTRUKTEDITWIN") {}
};

// Changes no table: the caller inserts or changes the title.
class LVSTRUKTEDITDIALOG : public LVSTRUKTEDITWIN {
public:
    LVSTRUKTEDITDIALOG(LVEDITOROWNER& owner, const std::string& oz, const std::string& line1, const std::string& line2,
                       bool isNew);
    void PBOK();

    std::string _XCOZ, _XCTITELZ1, _XCTITELZ2;

private:
    // The error text for the entered OZ; empty when it may be taken.
    std::string check(const std::string& oz);

    LVEDITOROWNER& owner_;
    bool new_;
    std::string oldOz_;
};

class LVSTRUKTPICKWIN : public app::_OXBASEDIALOG {
public:
    LVSTRUKTPICKWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "LVSTRUKTPICKWIN", calledByCad) {}
};

// OK stays disabled while no title is selected (an empty table).
class LVSTRUKTPICKDIALOG : public LVSTRUKTPICKWIN {
public:
    LVSTRUKTPICKDIALOG(QWidget* owner, bool calledByCad, LVTITEL& titles, const std::string& oz);
    void PBOK();
    void MODECONTROLS();

    std::string _XCOZ;

private:
    LVTITEL& titles_;
};

class LVSTRUKTPICKMULTIPLEWIN : public app::_OXBASEDIALOG {
public:
    LVSTRUKTPICKMULTIPLEWIN(QWidget* owner, bool calledByCad)
        : _OXBASEDIALOG(owner, "LVSTRUKTPICKMULTIPLEWIN", calledByCad) {}
};

// Tree images: 1/2 unmarked, 3 marked, 4 partly marked.
class LVSTRUKTPICKMULTIPLEDIALOG : public LVSTRUKTPICKMULTIPLEWIN {
public:
    LVSTRUKTPICKMULTIPLEDIALOG(QWidget* owner, bool calledByCad, LVTITEL& titles, int lowestLevel);
    void PBOK();
    void PBMARK();
    void PBUNMARK();
    void TOGGLEMARK();
    void MARK(bool on);
    void MARKCHILDREN();
    void MODEMARKS();
    void SAVEMARKED();
    void MODECONTROLS();

    std::vector<std::string> _XAOZS;
    bool _XLPOS = false;

private:
    int level(const std::string& oz) const;

    LVTITEL& titles_;
    int lowest_;
};

}  // namespace tamo::tender
