// The cable page's drawing transitions: the riser structure, the storey a
// cable continues on, the continuing cables of the current drawing and the
// highlight of one transition symbol.
#include <algorithm>
#include <any>

#include <QDialog>

#include "app/ui/laterdialog.h"

#include "app/ui/mbox.h"
#include "app/ui/promptdlg.h"
#include "cables/dialogs/oxcmdialog.h"
#include "cables/dialogs/picklinkdialog.h"
#include "cables/oxcm.h"
#include "cables/oxcmcable.h"
#include "cables/oxcmlinkdialog.h"
#include "cables/oxcmlinks.h"
#include "cables/oxcmvis.h"
#include "classification/oyob.h"
#include "objects/docmanlinks.h"
#include "objects/oxi.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "platform/gui/controls.h"

namespace tamo::cables {

namespace {

// Caption shared by the progress prompts of SCANLINKS and PBLINKAUTO.
constexpr const char* kLinksPromptTitle = "Kabel-Manager";

// The end row (1 from, 2 to) a selected row of the end list carries.
int linkEndRow(const gui::ListViewItem& row) {
    // The pointer form of any_cast returns null instead of throwing, so a row without an int
    // counts as 0, neither end.
    const int* no = std::any_cast<int>(&row.value);
    return no ? *no : 0;
}

}  // namespace

bool OXCMDIALOG::SCANLINKS() {
    // A list already held is reused; the object database is searched only while there is none.
    if (_XALINKS) return true;
    app::PROMPTDIALOG prompt(window(), kLinksPromptTitle);
    prompt.show();
    prompt.DISPLAY("Suche Zeichnungsübergänge in Objektdatenbank ...");
    std::vector<std::shared_ptr<objects::OXIOBJECT>> found;
    if (objects::OXIDOCMANAGER* dm = objects::docManager(); dm && dm->_XODOC) found = dm->_XODOC->GETCMLINKOBJECTS();
    // Sorted by the link property; the stable sort keeps the found order among objects that share
    // the same value.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a->GETPROPVALUE(objects::OXI::KPROPCMLINK) < b->GETPROPVALUE(objects::OXI::KPROPCMLINK);
    });
    // Set even when nothing was found or there is no document: PBLINKAUTO and PBLINKVIS
    // dereference the list without testing it.
    _XALINKS = std::move(found);
    return true;
}

void OXCMDIALOG::PBLINKDEF() {
    if (!_XOCM || !_XOCM->_XOLINKS) return;
    const auto outcome = app::showLaterDialog("OSYSTEMDIALOG", app::handleOf(window()),
                                              {Value(_XOCM->_XOLINKS), Value(), Value("MODECMLINKDIALOG"),
                                               Value("CHECKCMLINKDIALOG"), Value("EXTRACMLINKDIALOG")});
    if (!outcome || outcome->status != 0) return;
    // With exactly one cable selected the redraw is limited to its row, otherwise the whole list
    // is redrawn.
    if (_XASELC.size() == 1)
        DISPLAYC(ITEMINDEX(_XASELC.front()));
    else
        DISPLAYC();
    DISPLAYLINKS();
}

void OXCMDIALOG::PBLINKCONNECT() {
    if (!_XOCM || _XASELC.empty() || _XASELCL.empty()) return;
    const auto cable = cableOf(_XASELC.front());
    if (!cable) return;
    // Only the to end (2) asks for a level first; a row giving 1 or 0 goes straight to the
    // reconnect below.
    if (linkEndRow(_XASELCL.front()) == 2) {
        if (!_XOCM->_XOLINKS) return;
        OXCMLINKDIALOG levels(window(), false, *_XOCM->_XOLINKS, cable->_XCLINKTF, cable->_XCLINKTT);
        levels.SHOW();
        // Leaving the level dialog with another result returns before the cable is touched, so it
        // is not reconnected either.
        if (levels._XSIRC != 0) return;
        cable->_XCLINKTT = levels._XCOZ;
    }
    // The from end only reconnects: its transition comes from the drawing.
    UPDATECONNECTION(*cable);
}

void OXCMDIALOG::PBLINKAUTO() {
    if (!_XOCM) return;
    SCANLINKS();
    bool appended = false;
    {
        // The inner block ends the prompt's life before the tree and the lists are refreshed.
        app::PROMPTDIALOG prompt(window(), kLinksPromptTitle);
        prompt.show();
        prompt.DISPLAY("Analysiere Zeichnungsübergänge ...");
        appended = _XOCM->SEEKLINKCONNECTIONS(*_XALINKS);
    }
    // Without a new connection the display still holds, and the selection stays as it is.
    if (!appended) return;
    if (_XOOBS) fillTree(true, _XOOB);
    DISPLAYC();
    SETSELECTEDC();
    SETSELECTEDCL();
    MODECONTROLS();
}

void OXCMDIALOG::PBLINKVIS() {
    SCANLINKS();
    PICKLINKDIALOG pick(window(), false, *_XALINKS);
    pick.SHOW();
    // Both tests are needed: the dialog must end with 0 and an object must have been picked, since
    // its handle is read next.
    if (pick._XSIRC != 0 || !pick._XOOBJECT) return;
    OXCMVIS vis(_XOCM);
    vis.ADDCLIENT(pick._XOOBJECT->GETPROPVALUE(objects::OXI::KPROPCADHANDLE));
    startVis(vis);
}

void installCableTransitionCommands() {
    const std::vector<std::pair<const char*, void (OXCMDIALOG::*)()>> commands = {
        {"PBLINKDEF", &OXCMDIALOG::PBLINKDEF},
        {"PBLINKCONNECT", &OXCMDIALOG::PBLINKCONNECT},
        {"PBLINKAUTO", &OXCMDIALOG::PBLINKAUTO},
        {"PBLINKVIS", &OXCMDIALOG::PBLINKVIS}};
    // The init capture copies the member pointer into the command, which therefore does not depend
    // on this local table after the function returns.
    for (const auto& [name, method] : commands)
        OXCMDIALOG::setCommand(name, [fn = method](OXCMDIALOG& w) { (w.*fn)(); });
}

}  // namespace tamo::cables
