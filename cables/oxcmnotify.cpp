// The structure's change notices applied to the cable table, the state of a
// line node and the end-handle cache.
#include "cables/cmtable.h"
#include "cables/oxcm.h"
#include "cables/oxcmcable.h"

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "common/strings.h"
#include "platform/gui/messagebox.h"

namespace tamo::cables {

using cmtable::cmPad;

using classification::OYOBNOTIFICATION;
using classification::OYOBNOTIFICATIONPTR;

namespace {

// The row's line after the notice: the new OZ followed by the rest behind the old one.
std::string renumbered(const std::string& line, const OYOBNOTIFICATION& n) {
    // With old "0102" and new "0105" the line "010203" becomes "010503". The old part is cut by
    // its length alone, so the caller must have found the line to begin with it.
    return n._XCOZNEW + (line.size() > n._XCOZOLD.size() ? line.substr(n._XCOZOLD.size()) : std::string());
}

// A notice of duplicated data concerns one item, so the whole line must match. The other notices
// match by prefix and thus take in the lines below a changed item as well.
bool noticeApplies(const std::string& line, const OYOBNOTIFICATION& n) {
    if (n._XSITYPE == OYOBNOTIFICATION::KDATADUPLICATED) return common::trimSpaces(line) == n._XCOZOLD;
    return line.compare(0, n._XCOZOLD.size(), n._XCOZOLD) == 0;
}

// The rows a notice could not be written into, one a line.
void reportFailed(const std::vector<std::string>& failed) {
    if (failed.empty()) return;
    std::string list;
    for (const auto& r : failed) list += (list.empty() ? "" : "\r\n") + r;
    app::NOTSAVED(app::OYPARENTWINDOW(), list);
}

}  // namespace

// A logical TRUE as argument selects the pass that only renumbers; with anything else the full
// pass runs, which also deletes and duplicates rows.
void OXCM::PROCESSOBNOTIFICATIONS(const std::vector<OYOBNOTIFICATIONPTR>& notices, const Value& argument) {
    const bool renumberOnly = argument.isLogical() && argument.logical();
    if (renumberOnly)
        PROCESSVNOTIFICATIONS(notices);
    else
        PROCESSINOTIFICATIONS(notices);
}

// Walks the whole table once and applies the notices to each row of the current system, in the
// order given. A row that cannot be changed is noted and the pass goes on; order and record
// position are put back at the end. TRUE means that no row was refused or failed, also when there
// was nothing to do.
bool OXCM::PROCESSINOTIFICATIONS(const std::vector<OYOBNOTIFICATIONPTR>& notices) {
    if (notices.empty() || !_XODB || !_OOBS || !_OOBS->_XOOSYSTEM) return true;
    auto& db = *_XODB;
    const int order = db.order();
    const std::uint32_t recno = db.recNo();
    const std::string system = _OOBS->_XOOSYSTEM->_XCOZ;
    // Refused rows were locked or would get too long a line; failed rows are those whose write,
    // append or commit did not succeed.
    std::vector<std::string> refused, failed;
    // Record order, because writing LINENR would move the row within an index that contains it and
    // upset the walk.
    db.setOrder(0);
    for (db.goTop(); !db.eof(); db.skip()) {
        if (common::trimSpaces(db.getString("SYSNR")) != system) continue;
        const std::uint32_t row = db.recNo();
        for (const auto& np : notices) {
            // Tested for each notice, since an earlier one may have deleted this row.
            if (!np || db.deleted()) continue;
            const OYOBNOTIFICATION& n = *np;
            // Read anew for each notice, so that a later one sees the line an earlier one wrote:
            // with A to B followed by B to C the row ends at C.
            const std::string line = db.getString("LINENR");
            if (!noticeApplies(line, n)) continue;
            const std::string recordText = common::trimSpaces(line) + db.getString("KNR");
            // Stays empty for a deletion, which therefore passes the length test below.
            std::string newLine;
            if (n._XSITYPE == OYOBNOTIFICATION::KOZCHANGED || n._XSITYPE == OYOBNOTIFICATION::KDUPLICATED)
                newLine = renumbered(line, n);
            else if (n._XSITYPE == OYOBNOTIFICATION::KDATADUPLICATED)
                newLine = n._XCOZNEW;
            // A line too long for its field is not cut: the row stays as it is.
            if (cp::utf8Length(common::rtrimSpaces(newLine)) > 20) {
                refused.push_back(recordText);
                continue;
            }
            switch (n._XSITYPE) {
            case OYOBNOTIFICATION::KDELETED:
                if (!db.LOCKREC(recordText)) {
                    refused.push_back(recordText);
                    break;
                }
                if (!(db.deleteRecord() && db.commit())) failed.push_back(recordText);
                db.unlock();
                break;
            case OYOBNOTIFICATION::KOZCHANGED:
                if (!db.LOCKREC(recordText)) {
                    refused.push_back(recordText);
                    break;
                }
                if (!(db.putString("LINENR", newLine) && db.commit())) failed.push_back(recordText);
                db.unlock();
                break;
            case OYOBNOTIFICATION::KDUPLICATED:
            case OYOBNOTIFICATION::KDATADUPLICATED:
                // The copy is a new row, locked by its append.
                if (!cmtable::appendCopyOfCurrent(db)) {
                    failed.push_back(recordText);
                } else if (!(db.putString("LINENR", newLine) && db.commit())) {
                    // Left as it is, the copy would stand as a second row of the old line.
                    (void)(db.deleteRecord() && db.commit());  // best effort: reported as failed either way
                    failed.push_back(recordText);
                }
                db.unlock();
                // The append has moved to the copy; the next notice must meet the original row
                // again.
                db.goTo(row);
                break;
            default: break;
            }
        }
        db.goTo(row);
    }
    db.unlock();
    db.setOrder(order);
    if (recno) db.goTo(recno);
    _XAREFUSED = refused;
    if (!refused.empty()) {
        std::string list;
        for (const auto& r : refused) list += "\r\n" + r;
        app::MBOX(app::OYPARENTWINDOW(),
                  app::_T("Folgende Kabel wurden nicht geändert, weil sie gesperrt sind:") + list, app::_T("Info"),
                  gui::MB_ICONWARNING | gui::MB_TASKMODAL, true);
    }
    reportFailed(failed);
    return refused.empty() && failed.empty();
}

// Renumbers in two passes: first it collects the records of each notice by their old lines, then
// it writes. If 01 becomes 02 and 02 becomes 01, writing at once would let the second notice catch
// the rows the first had just changed. Refused rows are kept in _XAREFUSED without a message of
// their own here; failed ones are reported.
bool OXCM::PROCESSVNOTIFICATIONS(const std::vector<OYOBNOTIFICATIONPTR>& notices) {
    if (notices.empty() || !_XODB || !_OOBS || !_OOBS->_XOOSYSTEM) return true;
    auto& db = *_XODB;
    const int order = db.order();
    const std::uint32_t recno = db.recNo();
    const std::string system = _OOBS->_XOOSYSTEM->_XCOZ;
    // This order sorts by system and line, so the rows sought below stand together.
    db.setOrder(2);
    std::vector<std::vector<std::uint32_t>> rows(notices.size());
    for (std::size_t k = 0; k < notices.size(); ++k) {
        if (!notices[k]) continue;
        const std::string old = common::trimSpaces(notices[k]->_XCOZOLD);
        // The seek finds the first row of the old line; the walk ends at the first row of another
        // system or with another beginning.
        if (!db.seek(system + notices[k]->_XCOZOLD)) continue;
        for (; !db.eof(); db.skip()) {
            if (common::trimSpaces(db.getString("SYSNR")) != system) break;
            if (db.getString("LINENR").compare(0, old.size(), old) != 0) break;
            rows[k].push_back(db.recNo());
        }
    }
    std::vector<std::string> refused, failed;
    for (std::size_t k = 0; k < notices.size(); ++k) {
        // Other kinds of notice are collected above but change nothing in this pass.
        if (!notices[k] || notices[k]->_XSITYPE != OYOBNOTIFICATION::KOZCHANGED) continue;
        for (const auto r : rows[k]) {
            db.goTo(r);
            const std::string newLine = renumbered(db.getString("LINENR"), *notices[k]);
            // Too long a line and a row locked elsewhere are treated alike: the row keeps its old
            // line.
            if (cp::utf8Length(common::rtrimSpaces(newLine)) > 20 || !db.LOCKREC(newLine)) {
                refused.push_back(common::trimSpaces(newLine));
                continue;
            }
            if (!(db.putString("LINENR", newLine) && db.commit())) failed.push_back(common::trimSpaces(newLine));
        }
    }
    db.unlock();
    db.setOrder(order);
    if (recno) db.goTo(recno);
    _XAREFUSED = refused;
    reportFailed(failed);
    return refused.empty() && failed.empty();
}

int OXCM::GETOBSTATEIMAGE(const classification::OYOB& item) {
    return classification::OBISLINE(&item) ? GETOBDATASTATUS(item) : 0;
}

// Answers 1 when the line has a cable in the current drawing, 2 when it has one only elsewhere,
// and 0 for none. Without a current drawing the first test is left out, so a line with cables
// gives 2. The table is left in order 1.
int OXCM::GETOBDATASTATUS(const classification::OYOB& item) {
    if (!_XODB) return 0;
    auto& db = *_XODB;
    db.setOrder(1);
    const std::string dwg = currentDrawing();
    if (!dwg.empty() && db.seek(cmPad(dwg, 8) + item._XCOBOZ)) return 1;
    db.setOrder(2);
    const int result = db.seek(item._XCOBOZ) ? 2 : 0;
    db.setOrder(1);
    return result;
}

// Looks in the current drawing only and leaves the table in order 1; without a drawing the answer
// is FALSE.
bool OXCM::OBHASCABLE(const classification::OYOB& item) {
    if (!_XODB) return false;
    const std::string dwg = currentDrawing();
    _XODB->setOrder(1);
    return !dwg.empty() && _XODB->seek(cmPad(dwg, 8) + item._XCOBOZ);
}

// Fills the cache anew with the end handles of the cables of the defined lines, each handle once
// and blank ones left out. The index needs no reset after the clear: SEEKNTFY runs before the
// first addNtfy and rebuilds it when the sizes differ.
bool OXCM::INITNTFYCACHE() {
    GETLINESETTINGS();
    _XANTFYCACHE.clear();
    if (!_OOBS) return true;
    forEachDefinedLine(_OOBS, [this](const classification::OYOBPTR& item) {
        for (const auto& c : CABLE2ARRAY(item->_XCOSOZ, item->_XCOZ, false)) {
            for (const std::string* h : {&c->_XCHFROM, &c->_XCHTO}) {
                const std::string handle = common::trimSpaces(*h);
                if (!handle.empty() && !SEEKNTFY(handle)) addNtfy(handle, false);
            }
        }
    });
    return true;
}

// Calls back for each line item whose level is still defined. Items without a level are passed
// over, with a single warning that names the system of the first one.
void forEachDefinedLine(const std::shared_ptr<classification::OYOBS>& obs,
                        const std::function<void(const classification::OYOBPTR&)>& line) {
    bool warned = false;
    for (int i = 1; obs && i <= obs->IHOWMANY(); ++i) {
        const auto item = obs->GETOBBYINDEX(i);
        if (!item) continue;
        if (!item->_XOLEVEL) {
            if (!warned) warnChangedDefinition(item->_XCOSOZ);
            warned = true;
            continue;
        }
        if (classification::OBISLINE(item.get())) line(item);
    }
}

// Gives the position counted from 1, or 0 for none. The index is used while it covers as many
// entries as the cache holds, and a hit is checked against the entry itself; otherwise it is
// rebuilt from the cache.
int OXCM::SEEKNTFY(const std::string& handle) const {
    auto it = ntfyIndex_.find(handle);
    if (ntfyIndexed_ == _XANTFYCACHE.size()) {
        if (it == ntfyIndex_.end()) return 0;
        if (it->second < _XANTFYCACHE.size() && _XANTFYCACHE[it->second]._XCHANDLE == handle)
            return static_cast<int>(it->second) + 1;
    }
    ntfyIndex_.clear();
    // The first of equal handles wins, as a search from the front finds it.
    for (std::size_t i = 0; i < _XANTFYCACHE.size(); ++i) ntfyIndex_.emplace(_XANTFYCACHE[i]._XCHANDLE, i);
    ntfyIndexed_ = _XANTFYCACHE.size();
    it = ntfyIndex_.find(handle);
    return it == ntfyIndex_.end() ? 0 : static_cast<int>(it->second) + 1;
}

void OXCM::addNtfy(const std::string& handle, bool done) {
    // Must be taken before the append, which changes the size. An index already out of step is
    // left so, and the next SEEKNTFY rebuilds it.
    const bool current = ntfyIndexed_ == _XANTFYCACHE.size();
    _XANTFYCACHE.emplace_back(handle, done);
    if (!current) return;
    // An equal handle already in the index keeps its earlier position, as in a rebuild.
    ntfyIndex_.emplace(handle, _XANTFYCACHE.size() - 1);
    ntfyIndexed_ = _XANTFYCACHE.size();
}

void warnChangedDefinition(const std::string& system) {
    app::MBOX(app::OYPARENTWINDOW(),
              app::_T("Die Definition des aktuellen Verkabelungs-System (") + system + app::_T(") wurde geändert.") +
                  "\r\n" + app::_T("Die Daten können nicht vollständig angezeigt werden."),
              app::_T("Info"), gui::MB_ICONWARNING | gui::MB_TASKMODAL, true);
}

}  // namespace tamo::cables
