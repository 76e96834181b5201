/*
 * Lets the user choose the data language and edit the terms of the current one, both through the
 * manager that _LGETOBJECT returns. LANG2LB stores each language's number as its list value, and
 * selectedLanguage turns that number back into a language when a button is pressed or the
 * selection changes. The term table works the same way with record numbers: TERMS2LV attaches them
 * to the items, and a changed text is saved under its record through SAVETERM. Without a manager
 * the lists are not filled and nothing is stored.
 */
#include "app/dialogs/langdlg.h"

#include <any>

#include "app/text/datalang.h"
#include "app/ui/mbox.h"
#include "common/strings.h"

namespace tamo::app {

namespace {

constexpr int kCharWidth = 6;

// An OXLV takes the extra flag that keeps a caption from being translated; a plain list view has
// no such choice, so the flag is dropped there.
void addColumn(gui::ListView& lv, const gui::ListViewColumn& col, bool noTranslation) {
    if (auto* oxlv = dynamic_cast<OXLV*>(&lv))
        oxlv->ADDCOLUMN(col, noTranslation);
    else
        lv.addColumn(col);
}

}  // namespace

void SETUPLV(OYLANGMANAGER& manager, gui::ListView& lv) {
    addColumn(lv, {"TERMS_TNAT", "Deutsch", 30 * kCharWidth, 0}, false);
    // The language's own name is no interface text.
    addColumn(lv, {"TERMS_TFOR", manager.CDESCR(), 30 * kCharWidth, 0}, true);
}

void TERMS2LV(OYLANGMANAGER& manager, gui::ListView& lv) {
    lv.deleteAll();
    app::OXDBSERVER* db = manager.table();
    if (!db || !db->isOpen()) return;
    // The loop below moves the manager's own table, so its position is noted here and put back
    // afterwards. A record number of 0 counts as no position and is not restored.
    const std::uint32_t keep = db->recNo();
    for (db->goTop(); !db->eof(); db->skip()) {
        ListViewItem item;
        item.texts["TERMS_TNAT"] = common::rtrimSpaces(db->getString("TNAT"));
        item.texts["TERMS_TFOR"] = common::rtrimSpaces(db->getString("TFOR"));
        // The record number travels with the item because the row number need not match it, for
        // instance when the table is walked in another order.
        item.values["TERMS_TNAT"] = std::any(static_cast<std::uint32_t>(db->recNo()));
        SDKINSERTITEM(lv, item);
    }
    if (keep) db->goTo(keep);
    if (lv.itemCount() > 0) lv.setCurrentItemNo(1);
}

void LANG2LB(OYLANGMANAGER& manager, gui::ListBox& lb) {
    lb.clear();
    int select = 0;
    for (const auto& lang : manager.languages()) {
        const int no = lb.addItem(lang->_XCDESCR, std::to_string(lang->_XIID));
        // Only the first match is taken. If the manager's current language is not in the list, the
        // first entry is selected; an empty list ends with 0, meaning no selection.
        if (lang.get() == manager.current() && select == 0) select = no;
    }
    if (select == 0 && lb.itemCount() > 0) select = 1;
    lb.setCurrentItemNo(select);
}

// ---- OYLANGDIALOG

OYLANGDIALOG::OYLANGDIALOG(QWidget* owner, bool calledByCad) : OYLANGWIN(owner, calledByCad), manager_(_LGETOBJECT()) {
    setClassName("OYLANGDIALOG");
    if (manager_) LANG2LB(*manager_, get<gui::ListBox>("LBLANG"));
    MODECONTROLS();
    on("LBLANG", gui::Event::SelectionChanged, [this] { LISTBOXSELECT(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBTABLE", gui::Event::Clicked, [this] { PBTABLE(); });
}

namespace {
// A non-null result also proves that the manager exists, which is why MODECONTROLS and PBOK use
// manager_ after testing the language alone.
const OYLANG* selectedLanguage(OYLANGMANAGER* manager, const gui::ListBox& lb) {
    const int no = lb.currentItemNo();
    if (!manager || no <= 0) return nullptr;
    return manager->SEEKLANG(std::atoi(lb.itemValue(no).c_str()));
}
}  // namespace

void OYLANGDIALOG::MODECONTROLS() {
    const OYLANG* lang = selectedLanguage(manager_, get<gui::ListBox>("LBLANG"));
    // FINIT concerns the current language, not the selection.
    get<gui::Button>("PBTABLE").setEnabled(lang && lang->_XIID != 1 && manager_->FINIT());
}

void OYLANGDIALOG::LISTBOXSELECT() { MODECONTROLS(); }

void OYLANGDIALOG::PBOK() {
    if (const OYLANG* lang = selectedLanguage(manager_, get<gui::ListBox>("LBLANG"))) manager_->STORETOCP(lang);
    ENDDIALOG(0);
}

void OYLANGDIALOG::PBTABLE() {
    OYLANGTABLEDIALOG dlg(ownWidgetOf(CADOWNHANDLE()), false);
    dlg.SHOW();
}

// ---- OYLANGTABLEDIALOG

OYLANGTABLEDIALOG::OYLANGTABLEDIALOG(QWidget* owner, bool calledByCad)
    : OYLANGTABLEWIN(owner, calledByCad),
      LVTERMS(adopt<OXLV>("LVTERMS")),
      manager_(_LGETOBJECT()),
      terms_(*this, LVTERMS) {
    setClassName("OYLANGTABLEDIALOG");
    adopt<app::KXALPHANUMERICSLE>("SLETFOR");
    LVTERMS.setGridLines(true);
    LVTERMS.setSingleSelection(false);
    if (manager_) {
        SETUPLV(*manager_, LVTERMS);
        TERMS2LV(*manager_, LVTERMS);
        get<gui::FixedText>("FTTFOR").setCaption(manager_->CDESCR() + ":");
        // The language's name is no interface text.
        ADDNOTRANSLATECONTROL(get<gui::FixedText>("FTTFOR"));
    }
    // The selection handler is connected further down, so the row selected by TERMS2LV has to be
    // taken and displayed by hand here.
    SETSELECTED();
    DISPLAYDATA();
    on("PBCLOSE", gui::Event::Clicked, [this] { PBCLOSE(); });
    on("LVTERMS", gui::Event::SelectionChanged, [this] { DISPATCHLVS("LVTERMS"); });
}

void OYLANGTABLEDIALOG::PBCLOSE() { ENDDIALOG(0); }

void OYLANGTABLEDIALOG::SETSELECTED() { terms_.takeSelection(); }

void OYLANGTABLEDIALOG::DISPLAYDATA() { terms_.display(); }

void OYLANGTABLEDIALOG::DISPATCHLVS(const std::string&) {
    SETSELECTED();
    DISPLAYDATA();
}

void OYLANGTABLEDIALOG::SLERETURNKEYPRESSED(gui::Control*) {
    if (!manager_) return;
    terms_.storeForeign([this](std::uint32_t rec, const std::string& text) { return manager_->SAVETERM(rec, text); });
}

bool OYLANGTABLEDIALOG::SKIP(int step) { return terms_.skip(step); }

}  // namespace tamo::app
