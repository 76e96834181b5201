/*
 * Lets the user settle, orphan by orphan, what becomes of its positions, and keeps the answers in
 * AMATCHLIST. The orphan list picks the entry being edited, the radio buttons and the title list
 * write to it, and DISPLAYMATCH carries it back into the controls. List positions count from 1 and
 * the vector from 0, so the handlers subtract one, after orphanSelected has checked the range.
 */
#include "tender/legacy/titelabgleich.h"

#include <QDialog>

#include "app/ui/controlhelpers.h"
#include "platform/gui/controls.h"

namespace tamo::tender::legacy {

TITELABGLEICHWIN::TITELABGLEICHWIN(QWidget* owner) : _OXLDIALOG(owner, "TITELABGLEICHWIN") {
    window()->setWindowFlag(Qt::WindowCloseButtonHint, false);
}

TITELABGLEICHDIALOG::TITELABGLEICHDIALOG(QWidget* owner, const TitleList& orphans, const TitleList& titles)
    : TITELABGLEICHWIN(owner), AMATCHLIST(orphans.size(), 1) {
    setClassName("TITELABGLEICHDIALOG");
    on("THELISTBOX1", gui::Event::SelectionChanged, [this] { LISTBOXSELECT("THELISTBOX1"); });
    on("THELISTBOX2", gui::Event::SelectionChanged, [this] { LISTBOXSELECT("THELISTBOX2"); });
    on("THERADIOBUTTON1", gui::Event::Clicked, [this] { BUTTONCLICK("THERADIOBUTTON1"); });
    on("THERADIOBUTTON2", gui::Event::Clicked, [this] { BUTTONCLICK("THERADIOBUTTON2"); });
    on("PUSHBUTTON1", gui::Event::Clicked, [this] { PUSHBUTTON1(); });

    SETTABSTOPSTITEL();
    auto& orphanList = get<gui::ListBox>("THELISTBOX1");
    auto& titleList = get<gui::ListBox>("THELISTBOX2");
    for (const TitleEntry& e : orphans) orphanList.addItem(e.display);
    // Preselects an orphan so that the radio buttons and the title list have an entry to write to
    // from the start.
    if (!orphans.empty()) orphanList.setCurrentItemNo(1);
    for (const TitleEntry& e : titles) titleList.addItem(e.display);
    if (!AMATCHLIST.empty()) DISPLAYMATCH(AMATCHLIST.front());
    if (titles.empty()) get<gui::Button>("THERADIOBUTTON1").disable();
    (void)app::LBHSENABLE(window(), orphanList);
    (void)app::LBHSENABLE(window(), titleList);
}

// Returns 0 for no selection or a number outside AMATCHLIST; the handlers leave on 0 before they
// index.
int TITELABGLEICHDIALOG::orphanSelected() const {
    const int no = get<gui::ListBox>("THELISTBOX1").currentItemNo();
    return no >= 1 && no <= static_cast<int>(AMATCHLIST.size()) ? no : 0;
}

void TITELABGLEICHDIALOG::DISPLAYMATCH(int match) {
    auto& titleList = get<gui::ListBox>("THELISTBOX2");
    auto* group = radioGroup("THERADIOBUTTONGROUP1");
    if (match == 0) {
        (void)group->check("THERADIOBUTTON2");
        titleList.setCurrentItemNo(0);
        titleList.disable();
    } else {
        (void)group->check("THERADIOBUTTON1");
        titleList.enable();
        titleList.setCurrentItemNo(match);
    }
}

void TITELABGLEICHDIALOG::LISTBOXSELECT(const std::string& list) {
    const int orphan = orphanSelected();
    if (orphan == 0) return;
    // A reference, so the assignment below changes the stored decision itself: orphan 3 edits
    // AMATCHLIST[2].
    int& match = AMATCHLIST[static_cast<std::size_t>(orphan - 1)];
    if (list == "THELISTBOX1") {
        DISPLAYMATCH(match);
    } else {
        // The delete choice outranks the list, so a selection event arriving while it is checked
        // still records 0.
        match = get<gui::Button>("THERADIOBUTTON2").isChecked() ? 0 : get<gui::ListBox>("THELISTBOX2").currentItemNo();
    }
}

void TITELABGLEICHDIALOG::BUTTONCLICK(const std::string& button) {
    const int orphan = orphanSelected();
    if (orphan == 0) return;
    int& match = AMATCHLIST[static_cast<std::size_t>(orphan - 1)];
    if (button == "THERADIOBUTTON2") {
        match = 0;
    } else {
        auto& titleList = get<gui::ListBox>("THELISTBOX2");
        titleList.enable();
        // Choosing to move starts at the first title whatever was stored before: an entry of 4
        // becomes 1 when this button is clicked.
        titleList.setCurrentItemNo(1);
        match = 1;
    }
    DISPLAYMATCH(match);
}

void TITELABGLEICHDIALOG::PUSHBUTTON1() { ENDDIALOG(0); }

void TITELABGLEICHDIALOG::ENDDIALOG(int result) {
    IRC = result;
    (void)endDialog(result);
}

void TITELABGLEICHDIALOG::SETTABSTOPSTITEL() {
    for (const char* list : {"THELISTBOX1", "THELISTBOX2"}) get<gui::ListBox>(list).setTabStops({10, 30, 175});
}

}  // namespace tamo::tender::legacy
