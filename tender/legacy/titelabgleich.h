#pragma once
// Reconciling the positions of titles that no longer exist after the titles
// of the legacy bill of quantities were changed: for each such title the
// user decides whether its positions move into one of the existing titles or
// are deleted. The dialog only collects the decisions (AMATCHLIST); no
// routine of this build applies them to the position table yet.
#include <string>
#include <vector>

#include "tender/legacy/lvtitel.h"
#include "tender/legacy/oxldialog.h"

class QWidget;

namespace tamo::tender::legacy {

class TITELABGLEICHWIN : public _OXLDIALOG {
public:
    explicit TITELABGLEICHWIN(QWidget* owner);
};

// AMATCHLIST holds one number per orphaned title, in the order given: 0 =
// delete its positions, k >= 1 = move them into the k-th title of the title
// list. Every number starts at 1, also when the title list is empty. IRC:
// 0 after OK, 3 after an end without result (the window has no close box;
// Escape ends it so).
class TITELABGLEICHDIALOG : public TITELABGLEICHWIN {
public:
    TITELABGLEICHDIALOG(QWidget* owner, const TitleList& orphans, const TitleList& titles);

    void DISPLAYMATCH(int match);
    void LISTBOXSELECT(const std::string& list);
    void BUTTONCLICK(const std::string& button);
    void PUSHBUTTON1();
    void ENDDIALOG(int result = 3);
    void SETTABSTOPSTITEL();

    std::vector<int> AMATCHLIST;
    int IRC = 2;

private:
    void cancelRequested() override { ENDDIALOG(); }
    int orphanSelected() const;
};

}  // namespace tamo::tender::legacy
