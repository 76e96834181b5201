/*
 * Lets the user pick a stored OZ mask or work one out from a sample OZ, lists OZ texts in a plain
 * dialog, and tells whether a project's mask may still change. The two mask dialogs leave their
 * result in _XCOZMASKE and set _XSIRC to 0 before they end, so the caller reads both afterwards.
 * The lock check stands apart from the dialogs and looks at the title and position tables of each
 * revision until one is not empty.
 */
#include "tender/ozmaskdlg.h"

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "classification/ozmaske.h"
#include "common/strings.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "tender/model/kxtables.h"
#include "tender/revisionlinks.h"

namespace tamo::tender {

namespace {

std::string ozmStoredMasksFile() {
    const auto* setup = app::appObject();
    // Without an application object the file is looked for in the current directory.
    const std::string dir = setup ? setup->CPROF() : std::string(".");
    return fs::join(dir, "KXOZM.DBF").string();
}

}  // namespace

bool OZMASKEN2LISTBOX(gui::ListBox& listBox, const std::string& current) {
    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(ozmStoredMasksFile(), "", true, db)) return false;
    int chosen = 0;
    for (db->goTop(); !db->eof(); db->skip(1)) {
        const std::string mask = common::trimSpaces(db->getString("OZMASKE"));
        // The description is shown and the mask travels as the entry's value, which PBOK reads
        // back. If several records hold the current mask, the last of them ends up selected.
        const int no = listBox.addItem(common::trimSpaces(db->getString("DESCR")), mask);
        if (mask == current) chosen = no;
    }
    app::CLOSEDB(db.get());
    // Entries count from 1, so a chosen of 0 means that no record matched, and the first entry is
    // selected instead. An empty list is left without a selection.
    if (listBox.itemCount() > 0) listBox.setCurrentItemNo(chosen > 0 ? chosen : 1);
    return true;
}

// ---- stored-mask choice

GETOZMASKEDIALOG::GETOZMASKEDIALOG(QWidget* owner, const std::string& current) : GETOZMASKEWIN(owner) {
    setClassName("GETOZMASKEDIALOG");
    if (!OZMASKEN2LISTBOX(get<gui::ListBox>("LBOZMASKEN"), current)) {
        // Tells the caller that the list could not be loaded; the handlers below are then not
        // connected.
        _XSIRC = -1;
        return;
    }
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    // A click on an entry takes it, the one already selected too; the arrow
    // keys only move the selection (Return takes it through the OK button).
    on("LBOZMASKEN", gui::Event::Clicked, [this] { LISTBOXCLICK(); });
}

void GETOZMASKEDIALOG::PBOK() {
    const auto& lb = get<gui::ListBox>("LBOZMASKEN");
    const int no = lb.currentItemNo();
    // An empty list has nothing to take: the mask stays unset.
    if (no > 0) _XCOZMASKE = lb.itemValue(no);
    _XSIRC = 0;
    ENDDIALOG(0);
}

void GETOZMASKEDIALOG::LISTBOXCLICK() {
    // A click with no entry selected leaves the dialog open, whereas the OK button closes it even
    // then.
    if (get<gui::ListBox>("LBOZMASKEN").currentItemNo() > 0) PBOK();
}

// ---- mask help

OZMASKEHELPDIALOG::OZMASKEHELPDIALOG(QWidget* owner) : OZMASKEHELPWIN(owner) {
    setClassName("OZMASKEHELPDIALOG");
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    control("SLEOZ")->setTooltip(app::_T("Geben Sie hier die grösste mögliche Ordnungszahl des LVs ein."));
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBCALC", gui::Event::Clicked, [this] { PBCALC(); });
    // Sets the OK button's first state from the mask field, before any calculation has run.
    MODECONTROLS();
}

void OZMASKEHELPDIALOG::MODECONTROLS() { control("PBOK")->setEnabled(!get<gui::Edit>("SLEOZMASKE").text().empty()); }

bool OZMASKEHELPDIALOG::PBCALC() {
    // The constructor takes a list of OZs and here gets just the one typed in; an _XSIRC of -1
    // means that no mask came out of it.
    classification::OZMASKE mask(std::vector<std::string>{common::trimSpaces(get<gui::Edit>("SLEOZ").text())});
    bool ok = mask._XSIRC != -1;
    if (!ok) {
        ERRMSG("Ungültige Ordnungszahl.");
        // Removes the result of an earlier calculation. Otherwise OK would stay enabled and hand
        // over a mask that does not belong to the OZ now in the field.
        get<gui::Edit>("SLEOZMASKE").setText("");
    } else {
        CLEARERRMSG();
        get<gui::Edit>("SLEOZMASKE").setText(mask.COZMASKE());
    }
    // Has to follow both branches, since the button's state depends on the text they have just
    // set.
    MODECONTROLS();
    return ok;
}

void OZMASKEHELPDIALOG::PBOK() {
    _XCOZMASKE = get<gui::Edit>("SLEOZMASKE").text();
    _XSIRC = 0;
    ENDDIALOG(0);
}

// ---- missing OZs

OZNOGOODWIN::OZNOGOODWIN(QWidget* owner) : gui::Dialog(owner, "OZNOGOODWIN") {}

OZNOGOODDIALOG::OZNOGOODDIALOG(QWidget* owner, const std::vector<std::string>& texts) : OZNOGOODWIN(owner) {
    setClassName("OZNOGOODDIALOG");
    // The plain dialog translates nothing by itself.
    setCaption(app::_OXBASEDIALOG::translateText(caption(), "DIALOG_CAPTION"));
    for (const char* name : {"THEFIXEDTEXT1", "THEFIXEDTEXT2", "THEFIXEDTEXT3"}) {
        gui::Control* c = control(name);
        c->setCaption(app::_OXBASEDIALOG::translateText(c->caption(), "FIXEDTEXT"));
    }
    auto& lb = get<gui::ListBox>("LBNOGOOD");
    for (const auto& t : texts) lb.addItem(t);
    if (lb.itemCount() > 0) lb.setCurrentItemNo(1);
    on("PUSHBUTTON1", gui::Event::Clicked, [this] { PUSHBUTTON1(); });
}

void OZNOGOODDIALOG::PUSHBUTTON1() { endDialog(0); }

// ---- mask lock

bool OZMASKEISLOCKED(const std::string& projectDir) {
    auto revs = revisionLinks().makeRevs(nullptr, fs::join(projectDir, "KXREVS.DBF").string(), projectDir);
    bool locked = false;
    for (std::size_t i = 0; i < revs->AREVS.size() && !locked; ++i) {
        const int rev = revs->revisionAt(i);
        // A table that cannot be opened is held by its editor elsewhere, or
        // damaged: it may hold data, so the mask must stay as it is.
        for (const char* table : {"KXLVTITEL.DBF", "KXLVPOS.DBF"}) {
            // Only 0 counts as empty; records and a failed opening both lock the mask. The break
            // leaves just the inner loop, and the flag in the outer condition then ends the walk
            // over the revisions.
            if (app::EMPTYDB(fs::join(projectDir, KXDBNAME(rev, table)).string()) != 0) {
                locked = true;
                break;
            }
        }
    }
    // Stays false for a project without revisions, whose mask can still be changed.
    return locked;
}

}  // namespace tamo::tender
