/*
 * Asks for a project's replacement OZ mask and, separately, rebuilds the quantity records of the
 * current revision. The dialog only checks and confirms: an accepted mask is left in _XCOZMASKENEW
 * for the caller, and no project data is written by it. The rebuild collects its rows from the
 * positions in memory first, then readies the quantity table, replaces the rows and finally drops
 * the indexes.
 */
#include "tender/filters/atchangeozmaskedlg.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include <QDialog>

#include "app/tables/oopendbf.h"
#include "app/tables/tablerebuild.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "classification/ozmaske.h"
#include "common/error.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "common/tenderlink.h"
#include "platform/gui/controls.h"
#include "tender/filters/revisionrows.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/model/lv.h"
#include "tender/model/massen.h"

namespace tamo::tender::filters {

namespace {

// No is the default button, so a hasty Enter changes nothing.
constexpr unsigned kAtQuestion = gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_DEFBUTTON2 | gui::MB_TASKMODAL;

// The current record carries a quantity of its own.
bool atTakesQuantity(app::OXDBSERVER& db) {
    return takesQuantity(db.getString("UPOS"), db.getString("POSART1"), db.getString("POSART2"), db.getString("LB_UB"));
}

}  // namespace

ATCHANGEOZMASKEDIALOG::ATCHANGEOZMASKEDIALOG(QWidget* owner, const std::string& currentMask)
    : ATCHANGEOZMASKEWIN(owner) {
    setClassName("ATCHANGEOZMASKEDIALOG");
    // An ERRMSG control of another type is tolerated and merely stays unstyled.
    if (auto* line = dynamic_cast<gui::FixedText*>(control("ERRMSG"))) line->setErrorLineStyle();
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    control("FIXEDTEXT1")->setColours(0xFF0000);
    get<gui::Edit>("SLEOZMASKEOLD").setText(currentMask);
    get<gui::Edit>("SLEOZMASKENEW").setText(currentMask);
    get<gui::Control>("SLEOZMASKENEW").setFocus();
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

void ATCHANGEOZMASKEDIALOG::PBOK() {
    auto refuse = [this](const char* text) {
        ERRMSG(text);
        get<gui::Control>("SLEOZMASKENEW").setFocus();
    };
    // Trimmed first, so blanks typed around the mask do not count as part of it.
    const classification::OZMASKE next(common::trimSpaces(get<gui::Edit>("SLEOZMASKENEW").text()));
    if (next._XSIRC != 0) return refuse("Ungültige OZ-Maske.");
    const classification::OZMASKE old(common::trimSpaces(get<gui::Edit>("SLEOZMASKEOLD").text()));
    // The number of levels must stay the same: a mask of three levels cannot replace one of two.
    if (old.STUFIG() != next.STUFIG()) return refuse("Ungleiche Anzahl Hierechiestufen.");
    // Compares what COZMASKE() returns, not the typed text, so another spelling of the same mask
    // is refused too.
    if (old.COZMASKE() == next.COZMASKE()) return refuse("Gleiche OZ-Masken.");
    // Removes the message of an earlier refused attempt before the questions appear.
    CLEARERRMSG();
    const app::WindowHandle self = app::handleOf(window());
    if (app::MBOX(self, "OZ-Änderung für ganzes Projekt jetzt durchführen ?", "Anfrage", kAtQuestion) != gui::IDYES)
        return;
    if (app::MBOX(self, "Sind Sie sicher ?", "Anfrage", kAtQuestion) != gui::IDYES) return;
    // Set before the dialog ends; a refusal or a No leaves this field untouched.
    _XCOZMASKENEW = next.COZMASKE();
    (void)ENDDIALOG(0);
}

std::int16_t ATLVMASSEN(FILTERCALL& call) {
    const auto pa = KXGETPA(app::ownWidgetOf(call.dialog), app::projectFile(GETKXSET()));
    if (!pa) return 1;
    if (app::MBOX(call.dialog,
                  "Alle bestehenden Massen-Datensätze in diesem Bearbeitungsstand werden überschrieben, Fortfahren ?",
                  "Anfrage", kAtQuestion) != gui::IDYES)
        return 1;
    classification::OZMASKE mask(pa->_XCOZMASKE);
    if (mask._XSIRC != 0) return 1;
    // Read once, so that the positions, the quantity table and the removed indexes all belong to
    // the same revision.
    const int revision = common::currentRevisionNumber();
    LV lv(app::projectFile(KXDBNAME(revision, "KXLVPOS.DBF")), app::projectFile(KXDBNAME(revision, "KXLVPOS.NTX")),
          mask, *pa, false);
    if (lv._XSIRC != 0 || !lv.ODB()) return 1;
    // Filled completely before the quantity table is touched. Without a matching position it stays
    // empty, and the replacement still runs with no rows.
    std::vector<RevisionRow> rows;
    app::OXDBSERVER& pos = *lv.ODB();
    for (pos.goTop(); !pos.eof(); pos.skip(1)) {
        if (pos.deleted() || !atTakesQuantity(pos)) continue;
        // DBF character fields are padded with blanks to their width, hence the trimming.
        rows.push_back(generalQuantityRow(common::trimSpaces(pos.getString("OZ")),
                                          common::trimSpaces(pos.getString("LB_UB")),
                                          common::trimSpaces(pos.getString("UPOS")), pos.getNumber("MENGE")));
    }

    const std::string table = app::projectFile(KXDBNAME(revision, "KXMA.DBF"));
    (void)CHECKKXMA(table);
    {
        // Brings an older table up to the fields of the item OZs first.
        MASSEN upgraded(table, app::projectFile(""), revision);
        if (upgraded._XSIRC != 0) return 1;
    }
    // The upgrading object ended with its block, so it no longer exists when the same table is
    // opened here.
    app::OXDBSERVERPTR held;
    if (!app::OOPEN_DBF(table, "", false, held) || !held) return 1;
    // The new records are written beside the old ones and replace them only
    // when all are in place: a failure keeps the old records.
    const bool ok = replaceRevisionRows(*held, rows);
    // Closed on success and failure alike, before a box can wait for the user; the rows are copies
    // and no longer need it.
    lv.CLOSEDB();
    if (!ok) {
        app::MBOX(call.dialog, "Die Massen-Datensätze konnten nicht geschrieben werden.", "Fehler", gui::MB_ICONERROR);
        return 1;
    }
    // The records were renumbered: the next opening builds the indexes anew.
    MASSEN::REMOVEINDEXES(app::projectFile(""), revision);
    return 0;
}

}  // namespace tamo::tender::filters
