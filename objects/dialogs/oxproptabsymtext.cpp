/*
 * Edits the long and short symbol text of the host's current entry, and registers this tab and the
 * board designation tab with the property dialog. DISPLAYDATA fills the two fields from the
 * entry's cargo object, SAVEDATA writes them back to it, and SAVEALL hands both properties on for
 * storing. PBCOPYPROJECT asks for a drawing database and passes it to COPYFROM, which puts the
 * texts of matching symbol records straight into the entries' cargo objects. Copied texts
 * therefore wait for SAVEALL just as typed ones do.
 */
#include <QDialog>

#include <algorithm>
#include <cctype>

#include "app/text/translator.h"
#include "app/ui/fileopen.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "common/strings.h"
#include "objects/dialogs/oxproptabs.h"
#include "objects/oxi.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/messagebox.h"

namespace tamo::objects {

namespace {

// COPYFROM calls this for a wrong extension and for a file that cannot be opened, both before it
// touches an entry, so a refusal leaves the assignments as they were.
void symTextRefuse(app::_OXBASEDIALOG& tab) {
    app::MBOX(app::handleOf(tab.window()), "Gewählte Datei ist keine tamoCAD-Zeichnungsdatenbank.", "Fehler",
              gui::MB_OK | gui::MB_ICONERROR | gui::MB_TASKMODAL);
}

}  // namespace

OXPROPTABSYMTEXTWIN::OXPROPTABSYMTEXTWIN(OXPROPDIALOG& owner) : OXPROPTAB(owner, "oxPropTabSymTextWIN") {}

OXPROPTABSYMTEXTDIALOG::OXPROPTABSYMTEXTDIALOG(OXPROPDIALOG& owner) : OXPROPTABSYMTEXTWIN(owner) {
    setClassName("OXPROPTABSYMTEXTDIALOG");
    ADDINDIVIDUALCONTROL(*control("FTTEXT"));
    ADDINDIVIDUALCONTROL(*control("FTSHORTTEXT"));
    on("PBCOPYPROJECT", gui::Event::Clicked, [this] { PBCOPYPROJECT(); });
}

void OXPROPTABSYMTEXTDIALOG::DISPLAYDATA() {
    SymbolRecordPtr entry = owner().OCURRENTSYM();
    if (!owner().OCURRENTSYMGROUP() || !entry || !entry->_XUCARGO) {
        BLANKDATA();
        return;
    }
    // BLANKDATA disables the button, so it has to be enabled again when a real entry follows a
    // blank one.
    control("PBCOPYPROJECT")->enable();
    get<gui::Edit>("SLETEXT").setText(entry->_XUCARGO->GETPROPVALUE(OXI::KPROPSYMTEXT));
    get<gui::Edit>("SLESHORTTEXT").setText(entry->_XUCARGO->GETPROPVALUE(OXI::KPROPSYMTEXTSHORT));
}

void OXPROPTABSYMTEXTDIALOG::BLANKDATA() {
    get<gui::Edit>("SLETEXT").setText("");
    get<gui::Edit>("SLESHORTTEXT").setText("");
    control("PBCOPYPROJECT")->disable();
}

// Blanks around the texts are dropped, so a field holding only blanks is stored as empty.
bool OXPROPTABSYMTEXTDIALOG::SAVEDATA() {
    SymbolRecordPtr entry = owner().OCURRENTSYM();
    if (!entry || !entry->_XUCARGO) return false;
    entry->_XUCARGO->SETPROPVALUE(OXI::KPROPSYMTEXT, common::trimSpaces(get<gui::Edit>("SLETEXT").text()));
    entry->_XUCARGO->SETPROPVALUE(OXI::KPROPSYMTEXTSHORT, common::trimSpaces(get<gui::Edit>("SLESHORTTEXT").text()));
    return true;
}

bool OXPROPTABSYMTEXTDIALOG::SAVEALL() {
    OXIDATAIPC& data = owner().ODATA();
    data.STORESYMPROPS({OXI::KPROPSYMTEXT, OXI::KPROPSYMTEXTSHORT});
    // With _XLDBCAD set, the work ends after STORESYMPROPS and storeObjectsForCad is not run.
    if (owner()._XLDBCAD) return true;
    return storeObjectsForCad(data, app::handleOf(window()));
}

void OXPROPTABSYMTEXTDIALOG::PBCOPYPROJECT() {
    OXIDOCMANAGER* dm = docManager();
    const std::string proposed = dm && dm->_XODOC ? dm->_XODOC->_XCDBNAME : std::string();
    app::OXMFCOPENDIALOG dlg(app::handleOf(window()), proposed);
    dlg.CAPTION(app::_T("tamoCAD-Zeichnungsdatenbank öffnen"));
    dlg.SETSTYLE(app::kOfnHideReadOnly | app::kOfnNoChangeDir);
    dlg.INITIALDIRECTORY(app::currentProjectDirectory());
    if (!dlg.SHOW()) return;
    const Value& name = dlg.FILENAME();
    if (!name.isText() || name.text().empty()) return;
    COPYFROM(name.text());
}

bool OXPROPTABSYMTEXTDIALOG::COPYFROM(const std::string& file) {
    recordsRead_ = 0;
    // The length test comes first because size() - 3 would wrap around for a shorter name. The
    // case of the extension does not matter: "plan.tdb" gives "TDB" and passes.
    if (file.size() < 3 || common::upperAscii(file.substr(file.size() - 3)) != "TDB") {
        symTextRefuse(*this);
        return false;
    }
    OXIDOCMANAGER* dm = docManager();
    OXIDOC* current = dm ? dm->_XODOC : nullptr;
    std::unique_ptr<OXIDOC> own;
    OXIDOC* source = nullptr;
    // If the chosen file is the drawing already open, its document is used as it stands instead of
    // being opened a second time. Otherwise the file is first probed as a table, and OXIDOC gets
    // the path without its extension.
    if (current && common::upperAscii(current->_XCDBNAME) == common::upperAscii(file)) {
        source = current;
    } else {
        dbf::Table probe;
        if (!probe.open(file, dbf::Share::Shared)) {
            symTextRefuse(*this);
            return false;
        }
        probe.close();
        const auto dot = file.find_last_of('.');
        own = std::make_unique<OXIDOC>(file.substr(0, dot));
        source = own.get();
    }
    owner().ERRMSG("Kopiere Zuweisungen ...");
    const std::vector<SymbolRecordPtr> entries = owner().ASYMS();
    std::vector<bool> done(entries.size(), false);
    // Counts the entries still without a copied text, so that reading stops early at 0. An entry
    // without cargo is never served and keeps the loop running to the end of the table.
    std::size_t open = entries.size();
    if (source->_XODB && open > 0) {
        OXIOBJECT record;
        for (source->_XODB->goTop(); !source->_XODB->eof() && open > 0; source->_XODB->skip()) {
            ++recordsRead_;
            if (source->_XODB->getString("RECID", true) != OXIDOC::KRECIDSYM) continue;
            record.READFROMDB(*source);
            const std::string text = record.GETPROPVALUE(OXI::KPROPSYMTEXT);
            if (text.empty()) continue;
            const std::string sym = record.GETPROPVALUE(OXI::KPROPSYMOZ);
            const std::string type = record.GETPROPVALUE(OXI::KPROPTYPE);
            for (std::size_t i = 0; i < entries.size(); ++i) {
                const OXIOBJECTPTR& target = entries[i]->_XUCARGO;
                if (done[i] || !target) continue;
                if (target->GETPROPVALUE(OXI::KPROPSYMOZ) != sym || target->GETPROPVALUE(OXI::KPROPTYPE) != type)
                    continue;
                target->SETPROPVALUE(OXI::KPROPSYMTEXT, text);
                target->SETPROPVALUE(OXI::KPROPSYMTEXTSHORT, record.GETPROPVALUE(OXI::KPROPSYMTEXTSHORT));
                done[i] = true;
                --open;
                // One record serves one entry. With two entries of equal OZ and type, the first
                // matching record fills the first of them and the next matching record the second.
                break;
            }
        }
    }
    if (own) own->DESTROY();
    // The fields still show the text from before the copy, and SAVEDATA would write it back over
    // the copied one.
    DISPLAYDATA();
    owner().CLEARERRMSG();
    return true;
}

// ---- registration -------------------------------------------------------------------------------

void registerObjectPropertyTabs() {
    registerPropTab(std::string(OXI::KAPPUVBEZ), [](OXPROPDIALOG& owner) -> std::unique_ptr<OXPROPTAB> {
        return std::make_unique<OXPROPTABUVBEZDIALOG>(owner);
    });
    registerPropTab(std::string(OXI::KAPPSYMTEXT), [](OXPROPDIALOG& owner) -> std::unique_ptr<OXPROPTAB> {
        return std::make_unique<OXPROPTABSYMTEXTDIALOG>(owner);
    });
}

}  // namespace tamo::objects
