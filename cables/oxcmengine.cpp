// The cable engine: construction, settings, the cable table and its rows.
#include "cables/cmtable.h"
#include "cables/oxcm.h"
#include "cables/oxcmcable.h"

#include <algorithm>
#include <filesystem>

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/oyinifile.h"
#include "cables/cableutil.h"
#include "common/strings.h"
#include "data/dbstruct.h"
#include "drawings/oxdwgs.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"

namespace tamo::cables {

using cmtable::cmPad;

namespace cmtable {

// The row is read first because appending moves the table to the new blank record. On success the
// table stands on the copy, and COPYDATA relies on that when it overwrites drawing and line.
bool appendCopyOfCurrent(app::OXDBSERVER& db) {
    const data::RecordArray row = data::DBF2ARRAY(db);
    if (!db.appendBlank()) return false;
    return data::ARRAY2DBF(db, row);
}

}  // namespace cmtable

namespace {

using util::shortDecimalText;

// The first field whose value does not fit its width, empty when all fit.
std::string tooLongField(const OXCMCABLE& c, const std::string& dwg) {
    // The widths are counted in characters, not bytes, so an umlaut takes one place. The order
    // matters as well: the first field that is too long is the one reported.
    const std::pair<const char*, std::pair<const std::string*, std::size_t>> fields[] = {
        {"DWG", {&dwg, 8}},
        {"SYSNR", {&c._XCSYSNR, 3}},
        {"LINENR", {&c._XCLINENR, 20}},
        {"KNR", {&c._XCKNR, 4}},
        {"SORTNR", {&c._XCSORTNR, 4}},
        {"KABEL_ART", {&c._XCKABELART, 50}},
        {"KABEL_DIM", {&c._XCKABELDIM, 25}},
        {"VA", {&c._XCVA, 3}},
        {"HFROM", {&c._XCHFROM, 20}},
        {"HTO", {&c._XCHTO, 20}},
        {"LINKFF", {&c._XCLINKFF, 10}},
        {"LINKFT", {&c._XCLINKFT, 10}},
        {"LINKTF", {&c._XCLINKTF, 10}},
        {"LINKTT", {&c._XCLINKTT, 10}},
        {"KNAME", {&c._XCKNAME, 30}}};
    // Trailing blanks do not count, since values may come padded from the table.
    for (const auto& [name, value] : fields)
        if (cp::utf8Length(common::rtrimSpaces(*value.first)) > value.second) return name;
    // The count is a number rather than a text, so it is checked by value: three digits at most.
    if (c._XSIANZAHL > 999) return "ANZAHL";
    return {};
}

// Only tells the user; the callers give up the store themselves by returning false.
void refuseTooLong(const std::string& field, const std::string& value) {
    app::MBOX(app::OYPARENTWINDOW(),
              app::_T("Der Wert ist für das Feld zu lang und wird nicht gespeichert:") + "\r\n" + field + ": " + value,
              app::_T("Fehler"), gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
}

}  // namespace

OXCM::OXCM() = default;
OXCM::~OXCM() = default;

std::string OXCM::pad(const std::string& text, std::size_t width) { return cmtable::cmPad(text, width); }

// The drawing record wins over the plain name. The result may be empty, and the methods that need
// a drawing for their key then refuse to work.
std::string OXCM::currentDrawing() const { return _XODWG ? _XODWG->_XCLOGICALNAME : _XCDWG; }

// Never returns null: failure shows as _XSIRC being -1, and the caller has to check it. With
// methods given, the engine works on the lists, drawing and settings passed in; without them it
// takes everything from the open drawing. With dataOnly it stops after table, methods and
// settings, leaving the drawing members unset.
std::shared_ptr<OXCM> OXCM::INIT(const std::string& tablePath, std::shared_ptr<drawings::OXDWGS> drawingList,
                                 std::shared_ptr<drawings::OXDWG> drawing, VASPTR methods,
                                 classification::OYOBS* building, std::shared_ptr<objects::OXIOBJECTSETTINGS> settings,
                                 bool dataOnly) {
    auto e = std::make_shared<OXCM>();
    const std::string path = tablePath.empty() ? fs::join(app::currentProjectDirectory(), "CMDATA").string()
                                               : tablePath;
    e->_XANTFYCACHE.clear();
    e->_XAPARAMETER.clear();
    // The methods are passed as a copy of the pointer, since the parameter is still tested and
    // moved from further down.
    e->_XOLINKS = std::make_shared<OXCMLINKS>(methods);
    if (e->_XOLINKS->_XSIRC == -1) {
        e->_XSIRC = -1;
        return e;
    }
    if (!e->OPENDBS(path)) {
        e->_XSIRC = -1;
        return e;
    }
    // Loaded in both modes; when the caller supplied methods, these are replaced by them at the
    // end.
    e->_XOVAS = valinks().openVAS(app::currentProjectDirectory(), true);
    if (!e->_XOVAS || e->_XOVAS->_XSIRC == -1) {
        e->_XSIRC = -1;
        return e;
    }
    // Has to come before the dataOnly exit, so that such an engine also has the project's length
    // factors.
    e->GETSETTINGS();
    if (dataOnly) return e;
    e->_XORWPROMPT = common::makeRwPrompt();
    if (!methods) {
        objects::OXIDOCMANAGER* manager = objects::docManager();
        objects::OXIDOC* doc = manager ? manager->_XODOC : nullptr;
        if (doc) e->_XOSETTINGS = doc->GETSETTINGSOBJECT();
        e->_XODWGS = std::make_shared<drawings::OXDWGS>();
        if (!e->_XODWGS->READFROMDB({"IN"})) {
            e->_XSIRC = -1;
            return e;
        }
        // No open drawing is accepted, and the engine then has no drawing record. An open drawing
        // that the list does not know is a failure.
        if (doc) {
            e->_XODWG = e->_XODWGS->SEEKDWG(doc->_XCDBNAME);
            if (!e->_XODWG) {
                e->_XSIRC = -1;
                return e;
            }
        }
        e->_XOESOBS = manager ? manager->GETESOBS() : nullptr;
    } else {
        e->_XODWGS = std::move(drawingList);
        e->_XODWG = std::move(drawing);
        e->_XOVAS = std::move(methods);
        e->_XOESOBS = building;
        e->_XOSETTINGS = std::move(settings);
    }
    return e;
}

// The path comes without extension: the table adds .DBF, and each index adds its own. _XODB is set
// only once everything is open, so a failed call leaves it as it was.
bool OXCM::OPENDBS(const std::string& tablePath) {
    std::vector<app::IndexSpec> indexes;
    for (const auto& ix : kCableIndexes) indexes.emplace_back(tablePath + ix.extension, ix.expression);
    app::OXDBSERVERPTR db;
    // A missing table is the project check's to create, not ours.
    if (!fs::fileExists(tablePath + ".DBF")) return false;
    if (!app::OPENDBSHARED(tablePath + ".DBF", indexes, false, db)) return false;
    // Order 1 begins with the drawing name and is the resting state of the table. Methods that
    // switch to order 2 go back to it when they are done.
    db->setOrder(1);
    _XODB = std::move(db);
    return true;
}

void OXCM::GETSETTINGS() {
    const std::string& dir = app::currentProjectDirectory();
    // Without a project directory the members keep the values they already have.
    if (dir.empty() || !std::filesystem::is_directory(fs::resolvePath(dir))) return;
    app::OYINIFILE ini(fs::join(dir, "MVLT.INI").string());
    // Both factors default to 1.0, which leaves measured lengths as they are. This one applies to
    // the stretches computed from points, the next to the route segments.
    _XFFACTORAUTO = util::readNumber(ini.GETSTRINGVALUE("OXCM", "FACTORAUTO", "1.0"));
    _XFFACTORTR = util::readNumber(ini.GETSTRINGVALUE("OXCM", "FACTORTR", "1.0"));
    _XLORTHO = ini.GETBOOLVALUE("OXCM", "ORTHO", false);
    _XLSWADR = ini.GETBOOLVALUE("OXCM", "SWADR", false);
    _XL3DCONNECT = ini.GETBOOLVALUE("OXCM", "3DCONNECT", false);
    // The setting is written back under the spelling the CAD side reads; the
    // engine works from the value just read whether or not that succeeds.
    (void)ini.SETBOOLVALUE("OXCM", "3DConnect", _XL3DCONNECT);
}

void OXCM::DESTROY() {
    // The cables of the last line hold the engine: let them go with it.
    _XAC.clear();
    // Locks are released before the table is closed. The pointer is then cleared, so a second call
    // finds nothing to close.
    if (_XODB) {
        _XODB->unlock();
        app::CLOSEDB(_XODB.get());
        _XODB.reset();
    }
}

void OXCM::_XOOBS(std::shared_ptr<classification::OYOBS> structure) {
    // The structure has to be set before the two lookups, because appData reads from it. Both
    // values are kept from here on; CONNECT tests the second one for every cable.
    _OOBS = std::move(structure);
    _XCSWADRPROP = appData("OXCM_SWADRPROP");
    _XCCABLENOMACRO = appData("OXCM_CABLENOMACRO");
}

std::string OXCM::appData(const std::string& key) const {
    if (!_OOBS || !_OOBS->_XOOSYSTEM) return {};
    return _OOBS->_XOOSYSTEM->GETAPPDATA(key);
}

// ---- rows -------------------------------------------------------------------------------

bool OXCM::SEEKCABLE(const OXCMCABLE& cable, bool firstOnly) {
    // On success the table stands on the row found, in order 1; STORECABLE and DELETECABLE work on
    // that position.
    const std::string dwg = currentDrawing();
    if (!_XODB || dwg.empty()) return false;
    auto& db = *_XODB;
    db.setOrder(1);
    // The leading parts are padded to their field widths, 8 + 3 + 20 characters, so that the
    // number starts at position 31 as in the index. The number itself is not padded, so the key
    // matches as the beginning of a row's key.
    const std::string key = cmPad(dwg, 8) + cmPad(cable._XCSYSNR, 3) + cmPad(cable._XCLINENR, 20) + cable._XCKNR;
    if (!db.seek(key)) return false;
    if (firstOnly) return true;
    const std::uint32_t first = db.recNo();
    // Several rows can share a number and differ in their sort number; the loop looks for the
    // exact one among them.
    if (!cable._XCSORTNR.empty()) {
        for (; !db.eof(); db.skip()) {
            const std::string rowKey = db.getString("DWG") + db.getString("SYSNR") + db.getString("LINENR") +
                                       db.getString("KNR");
            if (rowKey.compare(0, key.size(), key) != 0) break;
            if (db.getString("SORTNR") == cable._XCSORTNR) return true;
        }
    }
    // No row has this sort number: the first row with the cable's number is taken, and the search
    // still counts as successful.
    db.goTo(first);
    return true;
}

// Searches the line across all drawings, as order 2 is keyed by system and line. Returns 0 for a
// line without cables, so the next number is 1. The caller's order is restored, but not its
// record, and _XODB must be open.
long long OXCM::highestNumber(const std::string& system, const std::string& line) {
    auto& db = *_XODB;
    const int order = db.order();
    db.setOrder(2);
    long long highest = 0;
    const std::string sys = common::trimSpaces(system), ln = common::trimSpaces(line);
    if (db.seek(system + line)) {
        for (; !db.eof(); db.skip()) {
            // The seek can also land on a longer line name that merely begins the same way, so
            // both fields are compared in full.
            if (common::trimSpaces(db.getString("SYSNR")) != sys || common::trimSpaces(db.getString("LINENR")) != ln)
                break;
            highest = std::max(highest, static_cast<long long>(num::val(db.getString("KNR"))));
        }
    }
    db.setOrder(order);
    return highest;
}

// Writes into the current record. Finding or appending the row, locking it and committing are the
// caller's part. The cable is not const because a linked cable's number and name are copied into
// it.
bool OXCM::writeRow(OXCMCABLE& c) {
    auto& db = *_XODB;
    // A field an older table does not have yet (the project check adds it)
    // is passed over; a field there that takes no value fails the row.
    const auto text = [&db](const char* field, const std::string& value) {
        return db.fieldPos(field) == 0 || db.putString(field, value);
    };
    const auto memo = [&db](const char* field, const std::string& value) {
        return db.fieldPos(field) == 0 || db.putMemo(field, value);
    };
    const auto number = [&db](const char* field, double value) {
        return db.fieldPos(field) == 0 || db.putNumber(field, value);
    };
    // The chain stops at the first field that fails, and the caller sees a single false.
    bool ok = text("DWG", currentDrawing()) && text("SYSNR", c._XCSYSNR) && text("LINENR", c._XCLINENR) &&
              memo("LINEINFO", c.LINEINFO2MEMO());
    // Has to happen before KNR and KNAME are written, so that a continuation carries the identity
    // of the cable it continues.
    if (c._XOLINKEDCABLE) {
        c._XCKNR = c._XOLINKEDCABLE->_XCKNR;
        c._XCKNAME = c._XOLINKEDCABLE->_XCKNAME;
    }
    ok = ok && text("KNR", c._XCKNR) && text("SORTNR", c._XCSORTNR) && text("KABEL_ART", c._XCKABELART) &&
         text("KABEL_DIM", c._XCKABELDIM) && text("VA", c._XCVA) && text("HFROM", c._XCHFROM) &&
         text("HTO", c._XCHTO) && memo("TR", common::ARRAY2MEMO(c._XATRHANDLES));
    // One text line per segment goes into each of these memos, so line n stands for the same
    // segment in all of them. An empty name still adds its line break; without it the following
    // lines would slip.
    std::string va, menge, name, vav, mengev;
    for (const auto& t : c._XATROBJECTS) {
        if (!t) continue;
        va += t->_XCVA + "\r\n";
        menge += shortDecimalText(t->lengthProjectUnit) + "\r\n";
        name += common::trimSpaces(t->_XCNAME) + "\r\n";
        vav += t->_XCVAV + "\r\n";
        mengev += shortDecimalText(t->_XFLENGTHV1 + t->_XFLENGTHV2) + "\r\n";
    }
    // MENGE receives just the stretches computed from points and the transition. Segment lengths
    // are in TR_MENGE, so the total is the sum of both.
    return ok && memo("TR_VA", va) && memo("TR_MENGE", menge) && memo("TR_NAME", name) && memo("TR_VAV", vav) &&
           memo("TR_MENGEV", mengev) && number("MENGE", c._XFLENGTHP) && text("LINKFF", c._XCLINKFF) &&
           text("LINKFT", c._XCLINKFT) && text("LINKTF", c._XCLINKTF) && text("LINKTT", c._XCLINKTT) &&
           text("KNAME", c._XCKNAME) && number("ANZAHL", c._XSIANZAHL) && memo("ZUSKAB", c.ADDCABLE2MEMO());
}

// Rewrites the cable's row under a record lock, or appends a new one under a table lock. The cable
// comes back with its record number and possibly another cable number. False covers a missing
// table or drawing, a value too long, a refused lock and a failed write.
bool OXCM::STORECABLE(OXCMCABLE& cable) {
    const std::string dwg = currentDrawing();
    if (!_XODB || dwg.empty()) return false;
    // What the row will hold: the linked cable's number and name win.
    OXCMCABLE probe = cable;
    if (cable._XOLINKEDCABLE) {
        probe._XCKNR = cable._XOLINKEDCABLE->_XCKNR;
        probe._XCKNAME = cable._XOLINKEDCABLE->_XCKNAME;
    }
    // Checked before any lock is taken or row appended, so a refused value leaves the table
    // untouched.
    if (const std::string field = tooLongField(probe, dwg); !field.empty()) {
        refuseTooLong(field, field == "DWG" ? dwg : field == "KNR" ? probe._XCKNR : probe._XCLINENR);
        return false;
    }
    auto& db = *_XODB;
    const std::string recordText = common::trimSpaces(cable._XCLINENR) + cable._XCKNR;
    // A cable never stored is new: its number was given out without a lock.
    // Continuations keep the number of the part they continue.
    const bool continuation = cable._XOLINKEDCABLE || !cable._XCLINKFF.empty();
    const bool isNew = cable._XIRECNO <= 0 && !continuation;
    // A new cable is not searched for: a row with its number would belong to another cable and be
    // overwritten. A known cable or continuation whose row is not found goes on below and is
    // appended with its number unchanged.
    if (!isNew && SEEKCABLE(cable)) {
        if (!db.LOCKREC(recordText)) return false;
        const bool ok = writeRow(cable) && db.commit();
        db.unlock();
        cable._XIRECNO = static_cast<std::int32_t>(db.recNo());
        db.setOrder(1);
        return ok;
    }
    // A new row. Under the table lock, a number another row of the line
    // holds by now (another drawing, another workstation) is replaced by a
    // fresh one. What is refused then is the table, not the new row. A
    // table open for reading takes no lock: no retry helps there.
    if (!db.writable()) return false;
    // Asks again until the lock is granted or the user answers no; nothing has been written by
    // then.
    while (!db.flock()) {
        const std::string text = "Datenbank: " + db.path() + ":\r\nz.Z. gesperrt.\r\nWiederholen ?";
        if (app::MBOX(app::OYPARENTWINDOW(), text, app::_T("Anfrage"),
                      gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_TASKMODAL, true) != gui::IDYES)
            return false;
    }
    if (isNew && !common::trimSpaces(cable._XCKNR).empty()) {
        // Order 2 is needed because the number must be unique in the line over all drawings, while
        // order 1 would show the current drawing only.
        db.setOrder(2);
        bool taken = false;
        const std::string sys = common::trimSpaces(cable._XCSYSNR), ln = common::trimSpaces(cable._XCLINENR),
                          nr = common::trimSpaces(cable._XCKNR);
        if (db.seek(cable._XCSYSNR + cable._XCLINENR)) {
            for (; !db.eof(); db.skip()) {
                if (common::trimSpaces(db.getString("SYSNR")) != sys ||
                    common::trimSpaces(db.getString("LINENR")) != ln)
                    break;
                if (common::trimSpaces(db.getString("KNR")) == nr) {
                    taken = true;
                    break;
                }
            }
        }
        db.setOrder(1);
        if (taken) {
            // If 0012 is the highest number of the line, the cable gets 0013. After 9999 the next
            // one needs five characters and is refused, before a row has been appended.
            const std::string fresh = common::LEAD0(highestNumber(cable._XCSYSNR, cable._XCLINENR) + 1, 4);
            if (cp::utf8Length(fresh) > 4) {
                db.unlock();
                refuseTooLong("KNR", fresh);
                return false;
            }
            cable._XCKNR = fresh;
        }
    }
    bool ok = db.appendBlank();
    if (ok) {
        ok = writeRow(cable) && db.commit();
        // The record number marks the cable as stored: the next STORECABLE looks for its row
        // instead of handing out a new number.
        cable._XIRECNO = static_cast<std::int32_t>(db.recNo());
    }
    db.unlock();
    db.setOrder(1);
    return ok;
}

// A row locked elsewhere is noted in _XAREFUSED, which sets it apart from a cable that was not
// found; both return false.
bool OXCM::DELETECABLE(const OXCMCABLE& cable) {
    if (!SEEKCABLE(cable)) return false;
    auto& db = *_XODB;
    const std::string recordText = common::trimSpaces(cable._XCLINENR) + cable._XCKNR;
    if (!db.LOCKREC(recordText)) {
        _XAREFUSED.push_back(recordText);
        return false;
    }
    const bool ok = db.deleteRecord() && db.commit();
    db.unlock();
    db.setOrder(1);
    return ok;
}

// Goes by record number because the cable number is part of the key: once changed in memory, it
// would no longer lead to the old row.
bool OXCM::STORECABLENRBYRECNO(const OXCMCABLE& cable, bool withName) {
    if (!_XODB || cable._XIRECNO <= 0) return false;
    auto& db = *_XODB;
    if (!db.goTo(static_cast<std::uint32_t>(cable._XIRECNO)) || db.eof()) return false;
    if (cp::utf8Length(common::rtrimSpaces(cable._XCKNR)) > 4 ||
        (withName && cp::utf8Length(common::rtrimSpaces(cable._XCKNAME)) > 30)) {
        // The number is tested first, so when both values are too long the message names the
        // number.
        refuseTooLong(cp::utf8Length(common::rtrimSpaces(cable._XCKNR)) > 4 ? "KNR" : "KNAME",
                      cp::utf8Length(common::rtrimSpaces(cable._XCKNR)) > 4 ? cable._XCKNR : cable._XCKNAME);
        return false;
    }
    // The lock applies to the current record, which is why goTo comes first.
    if (!db.LOCKREC(common::trimSpaces(cable._XCLINENR) + cable._XCKNR)) return false;
    bool ok = db.putString("KNR", cable._XCKNR) && (!withName || db.putString("KNAME", cable._XCKNAME));
    ok = ok && db.commit();
    db.unlock();
    return ok;
}

// As above, but the number in the row is left alone.
bool OXCM::STORECABLENAMEBYRECNO(const OXCMCABLE& cable) {
    if (!_XODB || cable._XIRECNO <= 0) return false;
    auto& db = *_XODB;
    if (!db.goTo(static_cast<std::uint32_t>(cable._XIRECNO)) || db.eof()) return false;
    if (cp::utf8Length(common::rtrimSpaces(cable._XCKNAME)) > 30) {
        refuseTooLong("KNAME", cable._XCKNAME);
        return false;
    }
    if (!db.LOCKREC(common::trimSpaces(cable._XCLINENR) + cable._XCKNR)) return false;
    const bool ok = db.putString("KNAME", cable._XCKNAME) && db.commit();
    db.unlock();
    return ok;
}

// Takes the first cable of the line in whatever drawing it lies; nullptr means the line has none.
// Its contents are read while the table still stands on the row.
OXCMCABLEPTR OXCM::GETFIRSTCABLE(const std::string& system, const std::string& line) {
    if (!_XODB) return nullptr;
    auto& db = *_XODB;
    db.setOrder(2);
    OXCMCABLEPTR cable;
    if (db.seek(system + line)) {
        // The cable receives a shared pointer to the engine and keeps it alive as long as the
        // cable itself is held.
        cable = std::make_shared<OXCMCABLE>(weak_from_this().lock(), _OOBS);
        cable->READFROMDB(db);
    }
    db.setOrder(1);
    return cable;
}

// Walks through the rows of the current drawing, since no search by end handle is made through an
// index. The first cable with the handle at either end wins, and its system and line are left in
// the members, which are cleared beforehand.
bool OXCM::SEEKOBJECT(const std::string& handleIn) {
    _XLSEEKFOUND = false;
    _XCSEEKSYS.clear();
    _XCSEEKLINE.clear();
    const std::string dwg = currentDrawing();
    if (!_XODB || dwg.empty()) return false;
    const std::string handle = common::trimSpaces(handleIn);
    auto& db = *_XODB;
    db.setOrder(1);
    // Padding the name to the field width keeps a drawing A1 from landing on the rows of A10.
    if (!db.seek(cmPad(dwg, 8))) return false;
    for (; !db.eof() && common::trimSpaces(db.getString("DWG")) == common::trimSpaces(dwg); db.skip()) {
        if (common::trimSpaces(db.getString("HFROM")) == handle || common::trimSpaces(db.getString("HTO")) == handle) {
            _XLSEEKFOUND = true;
            _XCSEEKSYS = db.getString("SYSNR");
            _XCSEEKLINE = db.getString("LINENR");
            return true;
        }
    }
    return false;
}

// Enters a new segment into the cables of a drawing that use the old one. Rows without the old
// handle are passed over and do not affect the result; false means that at least one row could not
// be changed.
bool OXCM::DUPTR(const std::string& drawing, const std::string& oldHandle, const std::string& newHandle) {
    if (!_XODB) return false;
    auto& db = *_XODB;
    db.setOrder(1);
    const std::string dwg = common::trimSpaces(drawing);
    // The record numbers are collected first, so that editing does not interfere with the walk
    // through the index.
    std::vector<std::uint32_t> rows;
    if (db.seek(drawing))
        for (; !db.eof() && common::trimSpaces(db.getString("DWG")) == dwg; db.skip()) rows.push_back(db.recNo());
    bool all = true;
    for (const auto r : rows) {
        db.goTo(r);
        const std::string tr = db.getMemo("TR");
        if (tr.empty()) continue;
        std::vector<std::string> lines = common::MEMO2ARRAYCRLF(tr);
        auto at = std::find_if(lines.begin(), lines.end(),
                               [&](const std::string& l) { return common::rtrimSpaces(l) == oldHandle; });
        if (at == lines.end()) continue;
        // The new handle goes right behind the old one: A, B, C with D added for B becomes A, B,
        // D, C. Position matters, since the first and last handle decide where the cable leaves
        // for its symbols.
        lines.insert(at + 1, newHandle);
        if (!db.LOCKREC(common::trimSpaces(db.getString("LINENR")) + db.getString("KNR"))) {
            // One refused row does not stop the others; it is noted by line and number and makes
            // the result false.
            _XAREFUSED.push_back(common::trimSpaces(db.getString("LINENR")) + db.getString("KNR"));
            all = false;
            continue;
        }
        if (!db.putMemo("TR", common::ARRAY2MEMO(lines)) || !db.commit()) all = false;
    }
    db.setOrder(1);
    return all;
}

}  // namespace tamo::cables
