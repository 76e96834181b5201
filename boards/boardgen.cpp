/*
 * Turns circuit records into rows of the circuit table and entries of the board structure.
 * PREPAREGEN comes first: it works out each record's symbols and attribute values, which the
 * writing methods then take as they are. GEN creates new boards with a row for each busbar and
 * circuit, while UPDATE brings the rows of an existing board up to date. Both open their tables
 * through BgTables and leave each busbar's target in its cargo, where the circuits find their
 * parent. When a write fails, _XCNOTSAVED tells the caller which record or table it was.
 */
#include "boards/boardgen.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "boards/oxvgtypes.h"
#include "boards/schematicdata.h"
#include "boards/uvdata.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "classification/ozmaske.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/fs/fs.h"

namespace tamo::boards {

namespace {

// The cargo slots as used here: 0 is the target relative to the board, 1 the relative place of the
// busbar's own row, 2 that row's circuit number, 3 the full target set by bgSetTarget. A missing
// slot reads as empty text.
std::string bgCargo(const classification::OYOB& busbar, std::size_t i) {
    if (!busbar._XUCARGO.isArray() || busbar._XUCARGO.array().size() <= i) return {};
    return busbar._XUCARGO.array()[i].textOr();
}

// Stores the target in slot 3, padding a shorter cargo with empty texts so that the slot exists.
// Slots 0 to 2 keep their values, unless the cargo was no array at all and is replaced.
void bgSetTarget(classification::OYOB& busbar, const std::string& target) {
    if (!busbar._XUCARGO.isArray()) busbar._XUCARGO = Value(Value::Array{});
    auto& a = busbar._XUCARGO.array();
    while (a.size() < 4) a.push_back(Value(std::string()));
    a[3] = Value(target);
}

// Everything GEN and UPDATE open; released when it goes.
struct BgTables {
    std::string folder;
    std::shared_ptr<OXATTDEFS> defs;
    std::shared_ptr<OXVDATA> symbols;
    classification::OYOSYSTEMPTR system;
    std::unique_ptr<classification::OYOBS> obs;
    // Built on plain pointers to the mask and the symbols, so `system` and `symbols` must stay
    // alive as long as it does.
    std::shared_ptr<UVDATA> uvdata;
    std::unique_ptr<OXVSETTINGS> settings;

    // Opens things in the order they depend on each other and gives up at the first one missing. A
    // half-opened object may simply be dropped, since the destructor checks what is there.
    bool open(const std::string& mode) {
        folder = symbolFolder(mode);
        defs = schematicData().makeAttDefs();
        if (!defs || defs->_XSIRC != 0) return false;
        symbols = schematicData().makeSymbolData(mode);
        if (!symbols || symbols->_XSIRC != 0) return false;
        const app::OYSETUP* s = app::appObject();
        classification::OYOSYSTEMS systems(fs::join(s ? s->CPROF() : std::string(), "OXV.INI").string());
        system = systems.GETOSYSTEMBYINDEX(1);
        if (!system || !system->_XOOZMASK) return false;
        obs = std::make_unique<classification::OYOBS>(
            fs::join(app::currentProjectDirectory(), "UVSTRUCT" + mode + ".DBF").string(), system);
        uvdata = std::make_shared<UVDATA>(system->_XOOZMASK.get(), symbols.get(), mode, folder);
        if (uvdata->_XSIRC == -1 || !uvdata->_XODB()) return false;
        settings = std::make_unique<OXVSETTINGS>();
        return true;
    }
    // The circuit data goes before the symbols it was given a pointer to.
    ~BgTables() {
        if (uvdata) uvdata->DESTROY();
        if (symbols) symbols->DESTROY();
    }
    const classification::OZMASKE& mask() const { return *system->_XOOZMASK; }
    // Joins the two parts in the external notation, where a dot separates levels, and converts the
    // result back. With a board shown as "A" and the relative part "B.1", "A.B.1" is converted; a
    // blank relative part gives the board itself.
    std::string toIntern(const std::string& boardOz, const std::string& relative) const {
        std::string ext = mask().TITELOZINTERN2EXTERN(boardOz);
        if (!common::trimSpaces(relative).empty()) ext += "." + relative;
        return mask().TITELOZEXTERN2INTERN(ext);
    }
    // The attribute text of a row with that device symbol: the record's codes
    // on the first attribute of each code the symbol carries. Nothing (empty)
    // when the symbol has no data.
    std::string attributeText(const cables::OXVGREC& r, const std::string& fname, const std::string& stored) const {
        auto data = symbols->GETSYMBOLDATA(folder + common::trimSpaces(fname));
        // The stored text comes back unchanged here; writeCircuit passes an empty one, so a new
        // row then gets no attributes.
        if (!data) return stored;
        OXATTRIBS list(defs);
        list.READFROMUVDB(data->_XAATTCODES, stored);
        // Codes and values are parallel lists, read up to the end of the shorter one. A code the
        // symbol does not carry is skipped.
        for (std::size_t i = 0; i < r._XAKEYS.size() && i < r._XAVALS.size(); ++i)
            if (auto a = list.GETATTRIB(r._XAKEYS[i])) a->_XCVALUE = r._XAVALS[i];
        return list.ATTS2UVDBSTRING();
    }
    // The circuit a write failed on (table and OZ); empty while none did.
    std::string notSaved;
    // The rows this run appended, taken out again when it stops.
    std::vector<std::uint32_t> appended;
    // Appends a row: FALSE with `notSaved` set when the table takes no new
    // row (a full disk), FALSE alone when its lock is refused.
    bool appendRow(const std::string& key) {
        // On success the new row is the current one and still locked; the caller has to write it
        // and unlock.
        auto* db = uvdata->_XODB();
        if (!db->appendBlank()) {
            notSaved = circuitRecordText(*db, key);
            return false;
        }
        // Noted before the lock is tried, so that dropAppended also takes out a row whose lock was
        // refused.
        appended.push_back(db->recNo());
        if (!db->LOCKREC(key)) {
            db->unlock();
            return false;
        }
        return true;
    }
    // Marks the rows appended so far deleted, so that a stopped run leaves
    // the circuit table as it found it (a mark needs no new space).
    void dropAppended() {
        auto* db = uvdata->_XODB();
        for (const std::uint32_t rec : appended)
            if (db->goTo(rec) && db->LOCKREC({}, true)) {
                (void)(db->deleteRecord() && db->commit());
                db->unlock();
            }
        appended.clear();
    }
    // Appends, locks and writes a circuit row; FALSE when the row cannot be
    // had, or (with `notSaved` set) when appending or writing it failed.
    bool writeCircuit(const cables::OXVGREC& r, const std::string& key) {
        // Callers must tell the two failures apart: an empty `notSaved` means only that the lock
        // was refused, and they go on with the next record; a filled one ends the run.
        auto* db = uvdata->_XODB();
        if (!appendRow(key)) return false;
        // The chain stops at the first field that fails, and commit is reached only when all
        // fields were taken. The load is stored in thousandths: 1500 becomes a KW of 1.5.
        const bool ok = db->putString("OBOZ1", key) && db->putNumber("STRKRNR", r._XICIRCUIT) &&
                        db->putNumber("STRKRNRI", r._XICIRCUIT) && db->putString("OZI", r._XCOZ) &&
                        db->putString("PHASE", r._XL3P ? "L1L2L3" : "L1") && db->putNumber("KW", r._XFWATT * 0.001) &&
                        db->putNumber("GLF", 1.0) && db->putString("FNAME", r._XCSYM) &&
                        db->putString("SYM1", r._XCSYMBOL) && db->putMemo("ATTVALS", attributeText(r, r._XCSYM, {})) &&
                        db->commit();
        // Unlocks on success and failure alike, before the result is looked at.
        db->unlock();
        if (!ok) notSaved = circuitRecordText(*db, key);
        return ok;
    }
};

}  // namespace

// Fills the record in place and touches no table. The mode "1P" selects the one-pole symbols, any
// other mode the three-pole ones. The protective device comes from the main subline, number 0, by
// way of its type.
bool PREPAREGEN(cables::OXVGREC& r, const std::string& mode, const OXVGDEVICES& devices, const OXVGTYPES& types,
                const std::string& reserveText, const std::string& reserveSymbol) {
    const bool onePole = mode == "1P";
    auto& main = r._XASUBLINES[0];
    const OXVGTYPEPTR type = main._XSIVGTYPE ? types.GETTYPEBYID(main._XSIVGTYPE) : nullptr;
    const OXVGDEVICEPTR device = type ? devices.GETDEVICEBYID(type->_XSISCHUTZ) : nullptr;
    const bool reserve = r.isReserve();
    // Replaces the room list by the reserve text alone, which the branch without a device below
    // recognises.
    if (reserve) main._XAOB3 = {reserveText};
    if (device) {
        r._XCSYMBOL = onePole ? type->_XCSYMBOL1P : type->_XCSYMBOL3P;
        // Two choices combine: the mode gives the first half of the symbol field's name, the
        // circuit's phases the second. A three-phase circuit in mode "1P" takes _XCSYMBOL1P3P.
        if (onePole)
            r._XCSYM = r._XL3P ? device->_XCSYMBOL1P3P : device->_XCSYMBOL1P1P;
        else
            r._XCSYM = r._XL3P ? device->_XCSYMBOL3P3P : device->_XCSYMBOL3P1P;
    } else {
        r._XCSYMBOL.clear();
        // Any record without a device whose only room text equals the reserve text gets the
        // reserve symbol, whether or not isReserve() holds.
        r._XCSYM = main._XAOB3.size() == 1 && main._XAOB3.front() == reserveText ? reserveSymbol : std::string();
    }
    // Slot 0 stays empty because the main subline's symbol is in _XCSYMBOL. The others match the
    // sublines by index, so there must be a subline for each slot.
    r._XAAVSYM[0].clear();
    for (std::size_t i = 1; i < r._XAAVSYM.size(); ++i) {
        const auto t = r._XASUBLINES[i]._XSIVGTYPE ? types.GETTYPEBYID(r._XASUBLINES[i]._XSIVGTYPE) : nullptr;
        r._XAAVSYM[i] = t ? (onePole ? t->_XCSYMBOL1P : t->_XCSYMBOL3P) : std::string();
    }
    // Emptied first, so that preparing a record again does not add its codes twice.
    r._XAKEYS.clear();
    r._XAVALS.clear();
    auto add = [&r](int code, std::string value) {
        r._XAKEYS.push_back(code);
        r._XAVALS.push_back(std::move(value));
    };
    if (reserve) {
        // The empty cable values are added on purpose: they overwrite what the symbol carries
        // under these codes. A symbol taken from a device above is cleared again, while _XCSYM
        // stays.
        add(1001, reserveText);
        add(1015, "");
        add(1016, "");
        r._XCSYMBOL.clear();
        r._XCKABELART.clear();
        r._XCKABELDIM.clear();
    } else {
        // Each room text has its own code: three rooms fill 1001 to 1003, and a sixth is left out.
        for (std::size_t j = 0; j < main._XAOB3.size() && j < 5; ++j) add(1001 + static_cast<int>(j), main._XAOB3[j]);
        add(1015, common::trimSpaces(r._XCKABELART));
        add(1016, common::trimSpaces(r._XCKABELDIM));
    }
    // Added last: attributeText applies the pairs in order, so a device value replaces a circuit
    // value of the same code. A key without a value gets empty text.
    if (device) {
        const auto& keys = r._XL3P ? device->_XAKEYS3P : device->_XAKEYS1P;
        const auto& vals = r._XL3P ? device->_XAVALS3P : device->_XAVALS1P;
        for (std::size_t k = 0; k < keys.size(); ++k)
            add(static_cast<int>(num::val(keys[k])), k < vals.size() ? vals[k] : std::string());
    }
    return true;
}

// Prepares all records with one set of devices, types and settings. The namespace in the call is
// needed, as the plain name would find this method instead.
void OXVGBOARDGEN::PREPAREGEN(const std::string& mode) {
    OXVGDEVICES devices;
    OXVGTYPES types;
    OXVSETTINGS settings;
    for (auto& r : records_._XARECS)
        if (r) boards::PREPAREGEN(*r, mode, devices, types, settings._XCRESERVEDESCR, settings._XCRESERVESYM);
}

// Expects the records of a board to follow one another: a new board is begun whenever the board
// differs from that of the record before, so a board coming up again later would be created a
// second time.
bool OXVGBOARDGEN::GEN(const std::string& mode, const std::vector<classification::OYOBPTR>& busbars) {
    _XCNOTSAVED.clear();
    BgTables t;
    if (!t.open(mode)) return false;
    // The new board goes into the structure only with all its rows; a write
    // that fails takes the rows out again and leaves the structure unsaved.
    const auto stop = [&](const std::string& what) {
        _XCNOTSAVED = what;
        t.dropAppended();
        return false;
    };
    // "-1" differs from the empty board text too, so that records without a board also get one
    // created at the start.
    std::string previous = "-1", board;
    for (const auto& rp : records_._XARECS) {
        if (!rp) continue;
        const auto& r = *rp;
        const std::string cmBoard = r._XOBOARD ? r._XOBOARD->_XCOZ : std::string();
        if (cmBoard != previous) {
            const std::string descr = r._XOBOARD ? r._XOBOARD->_XCDESCR : std::string();
            std::string name;
            // Takes the first free number: if "Main (1)" exists, the board becomes "Main (2)".
            for (int j = 1;; ++j) {
                name = descr + " (" + std::to_string(j) + ")";
                if (!t.obs->SEEKLITERAL(name)) break;
            }
            board = t.obs->INSERTLITERAL("", name, 1, r._XOBOARD ? r._XOBOARD->_XCSHORTCUT : std::string(), true);
            if (board.empty()) return false;
            for (const auto& bb : busbars) {
                // Only busbars whose OZ begins with the record's board belong to it; an empty
                // board text matches every busbar.
                if (!bb || bb->_XCOZ.rfind(cmBoard, 0) != 0) continue;
                const std::string target = t.toIntern(board, bgCargo(*bb, 0));
                bgSetTarget(*bb, target);
                // Busbars with the same target share one structure entry, though each still gets
                // its own row below.
                if (!t.obs->THISOBEXISTS(target)) {
                    auto item = std::make_shared<classification::OYOB>(t.system, t.system->_XCOZ + target, bb->_XCDESCR,
                                                                       bb->_XCSHORTCUT, bb->_XCMACRO);
                    item->_XUDATA = Value(target);
                    t.obs->INSERTOB(item);
                }
                auto* db = t.uvdata->_XODB();
                const std::string key = t.uvdata->BUILDOZ(t.toIntern(board, bgCargo(*bb, 1)),
                                                          static_cast<int>(num::val(bgCargo(*bb, 2))));
                // A refused lock skips just this busbar's row; a table that takes no row ends the
                // run.
                if (!t.appendRow(key)) {
                    if (!t.notSaved.empty()) return stop(t.notSaved);
                    continue;
                }
                const bool ok = db->putString("OBOZ1", key) && db->putString("OBOZ3", target) &&
                                db->putNumber("STRKRNR", num::val(bgCargo(*bb, 2))) &&
                                db->putString("FNAME", t.settings->_XCSTDLINKSYM) && db->commit();
                db->unlock();
                if (!ok) return stop(circuitRecordText(*db, key));
            }
            previous = cmBoard;
        }
        // _XISS counts busbars from 1, so 2 means busbars[1]. With 0, a number out of range or an
        // empty entry, the circuit hangs directly below the board.
        std::string parent = board;
        if (r._XISS > 0 && r._XISS <= static_cast<int>(busbars.size()) && busbars[r._XISS - 1])
            parent = bgCargo(*busbars[r._XISS - 1], 3);
        if (!t.writeCircuit(r, t.uvdata->BUILDOZ(parent, r._XICIRCUIT)) && !t.notSaved.empty()) return stop(t.notSaved);
    }
    if (!t.obs->SAVE2DB()) return stop(t.obs->_XCTABLEFILE);
    return true;
}

// Changes only what the flags select in rows already there; circuits without a row are added if
// `newCircuits` is set. Rows committed before a failed write stay as written, unlike in GEN.
bool OXVGBOARDGEN::UPDATE(app::WindowHandle owner, const std::string& mode,
                          const std::vector<classification::OYOBPTR>& busbars, const std::string& boardOz,
                          bool newCircuits, bool targets, bool load, bool cables, bool symbols) {
    _XCNOTSAVED.clear();
    BgTables t;
    if (!t.open(mode)) return false;
    // All busbars are checked before the first row is touched, so that a mismatch leaves the
    // circuit table unchanged.
    for (const auto& bb : busbars) {
        if (!bb) continue;
        const std::string target = t.toIntern(boardOz, bgCargo(*bb, 0));
        bgSetTarget(*bb, target);
        if (!t.obs->THISOBEXISTS(target)) {
            app::MBOX(owner, "Nichtübereinstimmung in der Verteilerstruktur", "Fehler",
                      gui::MB_ICONSTOP | gui::MB_TASKMODAL);
            return false;
        }
    }
    auto* db = t.uvdata->_XODB();
    for (const auto& rp : records_._XARECS) {
        if (!rp) continue;
        const auto& r = *rp;
        std::string parent = boardOz;
        if (r._XISS > 0 && r._XISS <= static_cast<int>(busbars.size()) && busbars[r._XISS - 1])
            parent = bgCargo(*busbars[r._XISS - 1], 3);
        const std::string key = t.uvdata->BUILDOZ(parent, r._XICIRCUIT);
        bool matched = false;
        // Walks the rows of this parent and stops at the first row of another, which relies on the
        // rows of a parent lying together in the table's order.
        db->seek(t.uvdata->FORMATSTRUCTOZ(parent), true);
        while (!db->eof() && common::trimSpaces(t.uvdata->EXTRACTSTRUCTFROMOZ(db->getString("OBOZ1"))) ==
                                 common::trimSpaces(parent)) {
            // A row marked PAGEINSERT may bear the same circuit number but does not count as the
            // circuit's row.
            if (static_cast<int>(db->getNumber("STRKRNR")) == r._XICIRCUIT && !db->getLogical("PAGEINSERT")) {
                matched = true;
                break;
            }
            db->skip();
        }
        if (!matched) {
            if (!newCircuits) continue;
            std::string place = key;
            // The key can be taken although no row matched, for instance by a PAGEINSERT row.
            // INSERTRECORDS then supplies the place to write to; if it returns none, the record is
            // skipped.
            if (db->seek(key) && db->found()) {
                std::string structOz = parent;
                const auto ozs = t.uvdata->INSERTRECORDS(key, structOz, 1, true);
                if (ozs.empty()) continue;
                place = ozs.front();
            }
            if (!t.writeCircuit(r, place) && !t.notSaved.empty()) {
                _XCNOTSAVED = t.notSaved;
                return false;
            }
            continue;
        }
        const std::string oboz1 = db->getString("OBOZ1");
        // A row whose lock is refused is passed over, and the update goes on with the next record.
        if (!db->LOCKREC(common::trimSpaces(oboz1))) continue;
        // Starts as true when the load is not wanted, so that the later steps depend only on their
        // own writes.
        bool ok = !load || db->putNumber("KW", r._XFWATT * 0.001);
        if (targets || cables) {
            auto data = t.symbols->GETSYMBOLDATA(t.folder + common::trimSpaces(db->getString("FNAME")));
            if (data) {
                OXATTRIBS list(t.defs);
                list.READFROMUVDB(data->_XAATTCODES, db->getMemo("ATTVALS"));
                // Occurrences count from 1. One the symbol does not have is ignored, so callers
                // may go through more sublines than it shows.
                auto fill = [&list](int code, int occurrence, const std::string& value) {
                    auto all = list.SEEKATTRIBS(code);
                    if (occurrence <= static_cast<int>(all.size())) all[occurrence - 1]->_XCVALUE = value;
                };
                const auto& rooms = r._XASUBLINES[0]._XAOB3;
                if (targets) {
                    // Clears every occurrence first: when a circuit goes from three rooms to one,
                    // the old texts under 1002 and 1003 must not remain.
                    for (int code = 1001; code <= 1005; ++code)
                        for (auto& a : list.SEEKATTRIBS(code)) a->_XCVALUE.clear();
                    for (int j = 1; j <= 5 && j <= static_cast<int>(rooms.size()); ++j)
                        fill(1000 + j, 1, rooms[static_cast<std::size_t>(j - 1)]);
                    for (int j = 1; j <= 5; ++j) {
                        // The code stands for the room's position and the occurrence for the
                        // subline: the second attribute with code 1003 takes the third room of
                        // subline 2.
                        const int n = static_cast<int>(list.SEEKATTRIBS(1000 + j).size());
                        for (int k = 2; k <= n; ++k) fill(1000 + j, k, r.GETAOB3(k, j, t.settings->_XCRESERVEDESCR));
                    }
                }
                if (cables) {
                    for (int code : {1015, 1016})
                        for (auto& a : list.SEEKATTRIBS(code)) a->_XCVALUE.clear();
                    fill(1015, 1, common::trimSpaces(r._XCKABELART));
                    fill(1016, 1, common::trimSpaces(r._XCKABELDIM));
                    for (int k = 2; k <= cables::OXVGREC::KMAXSUBLINES; ++k) {
                        fill(1015, k, r.GETAKABELART(k));
                        fill(1016, k, r.GETAKABELDIM(k));
                    }
                }
                ok = ok && db->putMemo("ATTVALS", list.ATTS2UVDBSTRING());
            }
        }
        if (symbols) {
            std::string avsym;
            // Subline 1 has its own field, SYM2; the rest go here one per line. An empty symbol
            // still gives a line, which keeps the later ones in their places.
            for (std::size_t i = 2; i < r._XAAVSYM.size(); ++i) avsym += r._XAAVSYM[i] + "\r\n";
            ok = ok && db->putString("SYM1", r._XCSYMBOL) && db->putString("SYM2", r._XAAVSYM[1]) &&
                 db->putMemo("AVSYM", avsym);
        }
        // Nothing is committed once a field has failed, but the lock is released either way.
        ok = ok && db->commit();
        db->unlock();
        if (!ok) {
            _XCNOTSAVED = circuitRecordText(*db, oboz1);
            return false;
        }
    }
    return true;
}

}  // namespace tamo::boards
