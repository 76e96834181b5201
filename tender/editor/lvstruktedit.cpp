#include "tender/editor/lvstruktedit.h"

#include <algorithm>

#include "app/ui/oytreeview.h"
#include "classification/ozmaske.h"
#include "common/strings.h"
#include "platform/gui/controls.h"
#include "tender/editor/lvowner.h"
#include "tender/model/lv.h"
#include "tender/model/lvtitel.h"

namespace tamo::tender {

// ---- title edit

LVSTRUKTEDITDIALOG::LVSTRUKTEDITDIALOG(LVEDITOROWNER& owner, const std::string& oz, const std::string& line1,
                                       const std::string& line2, bool isNew)
    : LVSTRUKTEDITWIN(owner.ownerWindow()), owner_(owner), new_(isNew), oldOz_(oz) {
    setClassName("LVSTRUKTEDITDIALOG");
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    if (!isNew) {
        get<gui::Edit>("SLEOZ").setText(owner.OTITEL().OOZMASKE().TITELOZINTERN2EXTERN(oz));
        get<gui::Edit>("SLETITELZ1").setText(line1);
        get<gui::Edit>("SLETITELZ2").setText(line2);
    }
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

std::string LVSTRUKTEDITDIALOG::check(const std::string& oz) {
    LVTITEL& titles = owner_.OTITEL();
    classification::OZMASKE& mask = titles.OOZMASKE();
    if (oz.empty()) return {};
    if (new_) {
        if (titles.THISTITELEXISTS(oz)) return "Dieser LV-Titel existiert bereits.";
        // Positions other than notes may not stand beside sub-titles.
        std::string parent = oz;
        for (int k = mask.THISTITELSTUFIG(oz) - 1; k > 0; --k) {
            parent = mask.DECREASETITELLEVEL(parent);
            if (owner_.OLV().TITELHASLPOS(parent)) return "Leitungspositionen in übergeordnetem Titel.";
        }
        return {};
    }
    if (oz != oldOz_ && titles.THISTITELEXISTS(oz)) return "Dieser LV-Titel existiert bereits.";
    if (mask.THISTITELSTUFIG(oz) != mask.THISTITELSTUFIG(oldOz_)) return "Diese OZ-Änderung ist nicht möglich.";
    return {};
}

void LVSTRUKTEDITDIALOG::PBOK() {
    classification::OZMASKE& mask = owner_.OTITEL().OOZMASKE();
    const std::string oz = mask.TITELOZEXTERN2INTERN(common::trimSpaces(get<gui::Edit>("SLEOZ").text()));
    std::string error;
    if (oz.empty()) {
        error = translateText("Ungültige Ordnungszahl für OZ-Maske", "DIALOG_ERROR_PROMPT") + " " + mask.COZMASKE() +
                ".";
    } else {
        error = check(oz);
        if (!error.empty()) error = translateText(error, "DIALOG_ERROR_PROMPT");
    }
    if (!error.empty()) {
        ERRMSG(error, true);
        control("SLEOZ")->setFocus();
        return;
    }
    _XCOZ = oz;
    _XCTITELZ1 = common::rtrimSpaces(get<gui::Edit>("SLETITELZ1").text());
    _XCTITELZ2 = common::rtrimSpaces(get<gui::Edit>("SLETITELZ2").text());
    ENDDIALOG(0);
}

// ---- single pick

LVSTRUKTPICKDIALOG::LVSTRUKTPICKDIALOG(QWidget* owner, bool calledByCad, LVTITEL& titles, const std::string& oz)
    : LVSTRUKTPICKWIN(owner, calledByCad), titles_(titles) {
    setClassName("LVSTRUKTPICKDIALOG");
    auto& tv = adopt<app::OYTREEVIEW>("TVTITEL");
    titles_.SETUPTV(tv);
    if (titles_.THISTITELEXISTS(oz))
        titles_.TITEL2TV(tv, oz);
    else
        titles_.TITEL2TV(tv, 1);
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("TVTITEL", gui::Event::SelectionChanged, [this] { MODECONTROLS(); });
    MODECONTROLS();
}

void LVSTRUKTPICKDIALOG::MODECONTROLS() {
    control("PBOK")->setEnabled(!get<gui::TreeView>("TVTITEL").selectedItem().empty());
}

void LVSTRUKTPICKDIALOG::PBOK() {
    const std::string selected = get<gui::TreeView>("TVTITEL").selectedItem();
    if (selected.empty()) return;
    _XCOZ = selected;
    ENDDIALOG(0);
}

// ---- multiple pick

LVSTRUKTPICKMULTIPLEDIALOG::LVSTRUKTPICKMULTIPLEDIALOG(QWidget* owner, bool calledByCad, LVTITEL& titles,
                                                       int lowestLevel)
    : LVSTRUKTPICKMULTIPLEWIN(owner, calledByCad), titles_(titles), lowest_(lowestLevel) {
    setClassName("LVSTRUKTPICKMULTIPLEDIALOG");
    auto& tv = adopt<app::OYTREEVIEW>("TVTITEL");
    titles_.SETUPMARKTV(tv);
    titles_.TITEL2TV(tv, 1);
    // The buttons are too small for their texts: the bitmap shows, the text
    // is the tooltip.
    for (const char* name : {"PBMARK", "PBUNMARK"}) {
        gui::Control* b = control(name);
        b->setTooltip(translateText(b->caption(), "PUSHBUTTON"));
        b->setCaption("");
    }
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBMARK", gui::Event::Clicked, [this] { PBMARK(); });
    on("PBUNMARK", gui::Event::Clicked, [this] { PBUNMARK(); });
    on("TVTITEL", gui::Event::SelectionChanged, [this] { MODECONTROLS(); });
    on("TVTITEL", gui::Event::DoubleClicked, [this] { TOGGLEMARK(); });
    MODECONTROLS();
}

int LVSTRUKTPICKMULTIPLEDIALOG::level(const std::string& oz) const { return titles_.OOZMASKE().THISTITELSTUFIG(oz); }

void LVSTRUKTPICKMULTIPLEDIALOG::MODECONTROLS() {
    const std::string selected = get<gui::TreeView>("TVTITEL").selectedItem();
    const bool markable = !selected.empty() && level(selected) >= lowest_;
    control("PBMARK")->setEnabled(markable);
    control("PBUNMARK")->setEnabled(markable);
    control("PBOK")->setEnabled(!_XAOZS.empty());
}

void LVSTRUKTPICKMULTIPLEDIALOG::PBMARK() {
    if (control("PBMARK")->isEnabled()) MARK(true);
}

void LVSTRUKTPICKMULTIPLEDIALOG::PBUNMARK() {
    if (control("PBUNMARK")->isEnabled()) MARK(false);
}

void LVSTRUKTPICKMULTIPLEDIALOG::TOGGLEMARK() {
    auto& tv = get<gui::TreeView>("TVTITEL");
    const auto* node = tv.itemRef(tv.selectedItem());
    if (node && node->image == 3)
        PBUNMARK();
    else
        PBMARK();
}

namespace {
void pickSetImages(gui::TreeView& tv, const std::string& name, int image, int selected) {
    auto item = tv.item(name);
    if (!item) return;
    item->image = image;
    item->selectedImage = selected;
    tv.setItem(name, *item);
}
}  // namespace

void LVSTRUKTPICKMULTIPLEDIALOG::MARK(bool on) {
    auto& tv = get<gui::TreeView>("TVTITEL");
    const std::string selected = tv.selectedItem();
    if (selected.empty()) return;
    pickSetImages(tv, selected, on ? 3 : 1, on ? 3 : 2);
    MARKCHILDREN();
    MODEMARKS();
    SAVEMARKED();
    MODECONTROLS();
}

void LVSTRUKTPICKMULTIPLEDIALOG::MARKCHILDREN() {
    auto& tv = get<gui::TreeView>("TVTITEL");
    const std::string selected = tv.selectedItem();
    const auto* node = tv.itemRef(selected);
    if (!node) return;
    const int image = node->image, selImage = node->selectedImage;
    std::vector<gui::TreeViewItem> items;
    app::ENUMTV(tv, selected, false, items);
    for (const auto& it : items)
        if (it.name != selected) pickSetImages(tv, it.name, image, selImage);
}

void LVSTRUKTPICKMULTIPLEDIALOG::MODEMARKS() {
    auto& tv = get<gui::TreeView>("TVTITEL");
    for (std::string up = tv.parent(tv.selectedItem()); !up.empty(); up = tv.parent(up)) {
        if (level(up) < lowest_) {
            pickSetImages(tv, up, 1, 2);
            continue;
        }
        std::vector<gui::TreeViewItem> items;
        app::ENUMTV(tv, up, false, items);
        bool all = true, any = false;
        for (const auto& it : items) {
            if (it.name == up) continue;
            all = all && it.image == 3;
            any = any || it.image == 3 || it.image == 4;
        }
        if (all && any)
            pickSetImages(tv, up, 3, 3);
        else if (any)
            pickSetImages(tv, up, 4, 4);
        else
            pickSetImages(tv, up, 1, 2);
    }
}

void LVSTRUKTPICKMULTIPLEDIALOG::SAVEMARKED() {
    auto& tv = get<gui::TreeView>("TVTITEL");
    _XAOZS.clear();
    const std::string first = tv.firstChild("");
    if (first.empty()) return;
    std::vector<gui::TreeViewItem> items;
    app::ENUMTV(tv, first, true, items);
    for (const auto& it : items)
        if ((it.image == 3 || it.image == 4) && level(it.name) >= lowest_) _XAOZS.push_back(it.name);
}

void LVSTRUKTPICKMULTIPLEDIALOG::PBOK() {
    SAVEMARKED();
    if (_XAOZS.empty()) return;
    _XLPOS = get<gui::Button>("CBCOPYPOS").isChecked();
    ENDDIALOG(0);
}

}  // namespace tamo::tender
