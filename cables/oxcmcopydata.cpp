// Copying a line's cables from another drawing into the current one.
#include <algorithm>
#include <cctype>
#include <memory>

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/promptdlg.h"
#include "cables/cmtable.h"
#include "cables/oxcm.h"
#include "classification/oyob.h"
#include "common/strings.h"
#include "drawings/dwgxman.h"
#include "drawings/oxdwg.h"
#include "drawings/oxdwgs.h"
#include "platform/codepage/codepage.h"
#include "platform/gui/messagebox.h"

namespace tamo::cables {

namespace {

std::string copyNoBlanks(std::string s) {
    std::erase(s, ' ');
    return s;
}

}  // namespace

bool OXCM::COPYDATA(std::uintptr_t owner, const classification::OYOB& target, const classification::OYOB& source) {
    const auto nothing = [owner] {
        app::MBOX(owner, "Keine Kabeldaten zum Kopieren gefunden.", "Info",
                  gui::MB_OK | gui::MB_ICONINFORMATION | gui::MB_TASKMODAL);
        return false;
    };
    if (!_XODB) return nothing();
    app::OXDBSERVER& db = *_XODB;

    // 1. The rows of the source line and its sub-lines, and their drawings.
    const std::string sourceOz = source._XCOBOZ;
    std::vector<std::uint32_t> rows;
    std::vector<std::string> drawingNames;
    db.setOrder(2);
    for (bool ok = !sourceOz.empty() && db.seek(sourceOz); ok && !db.eof(); db.skip()) {
        if ((db.getString("SYSNR") + db.getString("LINENR")).rfind(sourceOz, 0) != 0) break;
        rows.push_back(db.recNo());
        const std::string dwg = db.getString("DWG");
        if (std::find(drawingNames.begin(), drawingNames.end(), dwg) == drawingNames.end()) drawingNames.push_back(dwg);
    }
    db.setOrder(1);
    if (rows.empty()) return nothing();

    // 2. The drawings the drawing list knows.
    drawings::OXDWGS offered;
    for (const auto& name : drawingNames)
        if (_XODWGS)
            if (auto d = _XODWGS->SEEKDWGLOGICAL(common::trimSpaces(name))) offered.ADDDWG(d);
    if (offered.IHOWMANY() == 0) return nothing();

    // 3. The user picks one.
    drawings::OXDWG none;
    drawings::OXPICKDWGDIALOG pick(app::ownWidgetOf(owner), false, offered, _XODWG ? *_XODWG : none);
    pick.SHOW();
    if (pick._XSIRC != 0 || !pick._XODWG) return false;
    const std::string picked = common::upperAscii(common::trimSpaces(pick._XODWG->_XCLOGICALNAME));

    const int dwgWidth = db.fieldPos("DWG") > 0 ? db.field(db.fieldPos("DWG")).length : 8;
    const int lineWidth = db.fieldPos("LINENR") > 0 ? db.field(db.fieldPos("LINENR")).length : 20;
    const std::string current = currentDrawing();
    const std::string targetOz = copyNoBlanks(target._XCOZ);

    app::PROMPTDIALOG prompt(app::ownWidgetOf(owner), "Kabel kopieren");
    prompt.show();
    bool copied = false;
    for (std::uint32_t recno : rows) {
        if (!db.goTo(recno) || db.eof()) continue;
        if (copyNoBlanks(db.getString("DWG")) != picked) continue;
        const std::string sys = db.getString("SYSNR");
        const std::string line = db.getString("LINENR");
        // The current drawing already holds cables of this system and line.
        if (db.seek(pad(current, static_cast<std::size_t>(dwgWidth)) + sys + line)) continue;
        if (!db.goTo(recno)) continue;
        const std::string sourceLine = common::trimSpaces(line);
        const std::string newLine = targetOz + (sourceLine.size() > targetOz.size() ? sourceLine.substr(targetOz.size())
                                                                                    : std::string());
        if (cp::utf8Length(newLine) > static_cast<std::size_t>(lineWidth) ||
            cp::utf8Length(current) > static_cast<std::size_t>(dwgWidth)) {
            // Never cut a key: the row stays where it is.
            app::MBOX(owner, app::_T("Die Leitungsnummer ist zu lang:") + " " + newLine, app::_T("Fehler", "MBOX"),
                      gui::MB_OK | gui::MB_ICONERROR, true);
            continue;
        }
        const std::string record = BUILDKNR(line, db.getString("KNR"));
        prompt.DISPLAY(app::_T("Kopiere Kabel") + " " + record, true);
        bool ok = cmtable::appendCopyOfCurrent(db);
        if (ok && !(db.putString("DWG", current) && db.putString("LINENR", newLine) && db.commit())) {
            // Left as it is, the copy would stand as a second row of the source line.
            (void)(db.deleteRecord() && db.commit());  // best effort: the copy is reported as failed either way
            ok = false;
        }
        db.unlock();
        // The rows copied so far stay; the rest is not tried once one failed.
        if (!ok) {
            prompt.hide();
            return app::NOTSAVED(owner, record);
        }
        copied = true;
    }
    prompt.hide();
    return copied;
}

}  // namespace tamo::cables
