// Drawing transitions: continuation rows in the current drawing, the
// reconnection of lines over the drawings under evaluation, the levels the
// run list visited.
#include "cables/cmtable.h"
#include "cables/oxcm.h"
#include "cables/oxcmcable.h"

#include <set>

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "data/dbstruct.h"
#include "drawings/oxdwgs.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"

namespace tamo::cables {

using cmtable::cmPad;

using objects::OXI;

// Continues cables into the current drawing: a row whose LINKTT names one of the given transitions
// leads to a counterpart row under the current drawing, unless that row is already there. The
// result is true when at least one row was added, false when nothing changed or when there is no
// table or drawing name. A row that cannot be stored ends the run with a message.
bool OXCM::SEEKLINKCONNECTIONS(const std::vector<std::shared_ptr<objects::OXIOBJECT>>& transitions) {
    const std::string dwg = currentDrawing();
    if (!_XODB || dwg.empty()) return false;
    auto& db = *_XODB;
    db.setOrder(1);
    bool changed = false;
    // The loop walks the table while rows are being appended to it. An appended row has a blank
    // LINKTT, so the walk passes over it and a continuation is not itself continued.
    for (db.goTop(); !db.eof(); db.skip()) {
        const std::string linktt = common::trimSpaces(db.getString("LINKTT"));
        if (linktt.empty()) continue;
        std::shared_ptr<objects::OXIOBJECT> match;
        for (const auto& t : transitions)
            if (t && common::trimSpaces(t->GETPROPVALUE(OXI::KPROPCMLINK)) == linktt) {
                match = t;
                break;
            }
        if (!match) continue;
        const std::string link = common::trimSpaces(match->GETPROPVALUE(OXI::KPROPCMLINK));
        const std::uint32_t row = db.recNo();
        const std::string sys = db.getString("SYSNR"), line = db.getString("LINENR"), knr = db.getString("KNR");
        const std::string linktf = db.getString("LINKTF");
        bool exists = false;
        // The key joins the fields at full width (8, 3 and 20 characters, then the number) because
        // it is compared with the joined fields of the rows below. Without the padding a short
        // drawing name would not match its own rows.
        const std::string numberKey = cmPad(dwg, 8) + cmPad(sys, 3) + cmPad(line, 20) + knr;
        if (db.seek(numberKey)) {
            for (; !db.eof(); db.skip()) {
                if (db.getString("DWG") + db.getString("SYSNR") + db.getString("LINENR") + db.getString("KNR") !=
                    numberKey)
                    break;
                // The same cable number in this drawing is not enough: only a row that starts at
                // this very transition counts as the continuation. This check is what lets a
                // repeated run add nothing.
                if (common::trimSpaces(db.getString("LINKFT")) == link) {
                    exists = true;
                    break;
                }
            }
        }
        // The new row sorts behind the last row met for this line in the current drawing: after
        // SORTNR 0007 comes 8, and a line with no rows there yet starts at 1.
        long long last = 0;
        const std::string lineKey = cmPad(dwg, 8) + cmPad(sys, 3) + cmPad(line, 20);
        if (db.seek(lineKey)) {
            for (; !db.eof(); db.skip()) {
                if (db.getString("DWG") + db.getString("SYSNR") + db.getString("LINENR") != lineKey) break;
                last = static_cast<long long>(num::val(db.getString("SORTNR")));
            }
        }
        if (!exists) {
            // The searches above have moved the table away from the source row. It has to be read
            // before the append, which makes the new row the current one.
            db.goTo(row);
            const data::RecordArray source = data::DBF2ARRAY(db);
            const std::string recordText = common::trimSpaces(line) + knr;
            if (!db.appendBlank()) {
                db.setOrder(1);
                return app::NOTSAVED(app::OYPARENTWINDOW(), recordText);
            }
            if (db.LOCKREC(recordText)) {
                // The whole source row is copied first and the differing fields are overwritten
                // afterwards, so system, line and cable number stay those of the source.
                data::ARRAY2DBF(db, source);
                // The continuation has no length of its own until its far end is
                // connected: the length and routes copied with the row are the
                // other drawing's, which the run list and the bill would count twice.
                bool ok = db.putString("HFROM", match->GETPROPVALUE(OXI::KPROPCADHANDLE)) && db.putString("HTO", "") &&
                          (db.fieldPos("MENGE") == 0 || db.putNumber("MENGE", 0));
                for (const char* routes : {"TR", "TR_VA", "TR_MENGE", "TR_NAME", "TR_VAV", "TR_MENGEV"})
                    ok = ok && (db.fieldPos(routes) == 0 || db.putMemo(routes, ""));
                // The far link of the source becomes the near link of the continuation: its LINKTF
                // goes to LINKFF and the transition's link to LINKFT. Blank LINKTF and LINKTT
                // leave the far end open.
                ok = ok && db.putString("LINKFF", linktf) && db.putString("LINKFT", link) &&
                     db.putString("LINKTF", "") && db.putString("LINKTT", "") &&
                     db.putString("SORTNR", common::LEAD0(last + 1, 4)) && db.putString("DWG", dwg);
                ok = ok && db.commit();
                // A continuation row written only in part would stand as a copy of the row it continues.
                if (!ok) (void)(db.deleteRecord() && db.commit());  // best effort: reported as failed either way
                db.unlock();
                if (!ok) {
                    db.setOrder(1);
                    return app::NOTSAVED(app::OYPARENTWINDOW(), recordText);
                }
                changed = true;
            }
        }
        // Back to the source row, so that the next skip goes on from there and not from where the
        // searches or the append left the table.
        db.goTo(row);
    }
    db.setOrder(1);
    return changed;
}

// Reconnects the cables of the lines that have at least one cable in the given drawings. The
// engine's own drawing list is read anew first, even when there is no structure to go through. An
// item without a level or a cable that cannot be stored ends the refresh at that point; cables
// connected before it are not taken back.
bool OXCM::REFRESHCABLEDATA(const drawings::OXDWGS& drawings) {
    auto list = std::make_shared<drawings::OXDWGS>();
    list->READFROMDB({"IN"});
    _XODWGS = list;
    if (!_OOBS) return true;
    const ENDSYMBOLRUN endSymbols(*this);
    objects::OXIDOCMANAGER* manager = objects::docManager();
    // Logical names of the drawings already reported, so that a drawing with twenty cables gives
    // one message and not twenty.
    std::set<std::string> unreadable;
    for (int i = 1; i <= _OOBS->IHOWMANY(); ++i) {
        auto item = _OOBS->GETOBBYINDEX(i);
        if (!item) continue;
        if (!item->_XOLEVEL) {
            app::MBOX(app::OYPARENTWINDOW(),
                      app::_T("Die Definition des aktuellen Verkabelungs-System (") + item->_XCOSOZ +
                          app::_T(") wurde geändert.") + "\r\n" +
                          app::_T("Die Daten können nicht vollständig angezeigt werden."),
                      app::_T("Info"), gui::MB_ICONWARNING | gui::MB_TASKMODAL, true);
            return false;
        }
        if (!classification::OBISLINE(item.get())) continue;
        const auto cables = CABLE2ARRAY(item->_XCOSOZ, item->_XCOZ, true);
        if (cables.empty()) continue;
        // One cable in a given drawing is enough to take in the whole line, including its cables
        // in other drawings, since the cables of a line form one chain across them.
        bool touched = false;
        for (const auto& c : cables)
            for (const auto& d : drawings.ADWGS())
                if (fs::equalNoCase(common::trimSpaces(c->_XCDWG), common::trimSpaces(d->_XCLOGICALNAME)))
                    touched = true;
        if (!touched) continue;
        for (const auto& c : cables) {
            auto dwg = _XODWGS->SEEKDWGLOGICAL(c->_XCDWG);
            if (!dwg) continue;
            // Only against the drawing's own database: one that cannot be
            // opened leaves its cables as they are.
            const std::string base = dwg->_XCMATFILE.size() > 4 ? dwg->_XCMATFILE.substr(0, dwg->_XCMATFILE.size() - 4)
                                                                : dwg->_XCMATFILE;
            // SYNC alone does not decide: the document that is then active must also carry this
            // drawing's database. The base name is the file name less its last four characters, so
            // PLAN.DBF gives PLAN.
            const bool open = manager && manager->SYNC(base) && manager->_XODOC &&
                              fs::equalNoCase(manager->_XODOC->_XCDBNAME, dwg->_XCMATFILE);
            if (!open) {
                if (unreadable.insert(dwg->_XCLOGICALNAME).second)
                    app::MBOX(app::OYPARENTWINDOW(),
                              app::_T("Die Objekt-Datenbank der Zeichnung kann nicht geöffnet werden; ihre Kabel "
                                      "werden nicht aktualisiert:") +
                                  "\r\n" + dwg->_XCPHYSICALNAME,
                              app::_T("Info"), gui::MB_ICONWARNING | gui::MB_TASKMODAL, true);
                continue;
            }
            // Neighbouring cables of one line may lie in different drawings, so settings and
            // drawing are switched together for each cable before it is connected.
            _XOSETTINGS = manager->_XODOC->GETSETTINGSOBJECT();
            _XODWG = dwg;
            // A cable whose new connection cannot be stored stops the refresh.
            if (!c->CONNECT())
                return app::NOTSAVED(app::OYPARENTWINDOW(), (_XODB ? _XODB->path() + ": " : std::string()) +
                                                                common::trimSpaces(c->_XCLINENR) + c->_XCKNR);
        }
    }
    return true;
}

// Notes the current drawing together with its KPROPSETTINGSG2 value, once per drawing. The first
// entry stands: a later call for the same drawing returns false and keeps the stored value, even
// if the settings have changed since. Without a settings object the value is empty.
bool OXCM::ADDLEVEL() {
    const std::string name = currentDrawing();
    for (const auto& [drawing, g2] : _XAREFERENCEDLEVELS)
        if (drawing == name) return false;
    _XAREFERENCEDLEVELS.emplace_back(name,
                                     _XOSETTINGS ? _XOSETTINGS->GETPROPVALUE(OXI::KPROPSETTINGSG2) : std::string());
    return true;
}

}  // namespace tamo::cables
