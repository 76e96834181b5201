// The take-off: the quantity records of the current revision filled from the
// drawing list and the cable export, through the materials lists of
// the symbols and the distributor, laying-system, quantity-file and cable
// links, then merged per ordering term and position.
#include <algorithm>
#include <cmath>

#include "app/storage/tableset.h"
#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "cables/valinks.h"
#include "classification/oyobs.h"
#include "classification/oyobsliterals.h"
#include "classification/oyosystem.h"
#include "classification/ozmaske.h"
#include "common/error.h"
#include "common/fileutil.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "common/tenderlink.h"
#include "drawings/dwghistory.h"
#include "objects/docmanlinks.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "objects/oxregiondata.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "results/entrydrawing.h"
#include "results/oxm.h"
#include "results/oxmkabellinks.h"
#include "results/oxmvertlinks.h"
#include "results/oxmvslinks.h"
#include "results/oxvirtualdb.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/model/lv.h"
#include "tender/model/massen.h"
#include "tender/model/revisiontables.h"

namespace tamo::results {

namespace {

using objects::OXI;

// The revision number is read on each call, so every path built here belongs to the revision that
// is current at that moment.
std::string qsRevisionFile(const std::string& name) {
    return app::projectFile(tender::KXDBNAME(common::currentRevisionNumber(), name));
}

app::OYSETUP* qsSetup() { return app::appObject(); }

// Both timer helpers do nothing when no application object exists, so callers need no check of
// their own.
void qsTimerStart(const std::string& name) {
    if (auto* s = qsSetup()) s->PFTESTSTART(name);
}
void qsTimerStop(const std::string& name) {
    if (auto* s = qsSetup()) s->PFTESTSTOP(name);
}

// Appends one quantity record naming a position and an ordering term;
// FALSE (and the table named in `notSaved`) when no record could be appended.
bool qsAppend(tender::MASSEN& records, const std::string& oz, const std::string& lbub, const std::string& upos,
              const std::string& oboz1, double menge, std::string& notSaved) {
    // The appended row stays the current row of the table. Callers rely on that and put further
    // fields, such as VISDATA, NOTES or CADHANDLE, through records.ODB() straight after a
    // successful call, so nothing may move the table in between.
    app::OXDBSERVER& db = *records.ODB();
    if (!db.appendBlank()) {
        // The callers pass _XCNOTSAVED here. Besides naming the table it is their stop signal: the
        // loops over drawings, symbols and cables end once it has been filled.
        notSaved = db.path();
        return false;
    }
    db.FIELDPUT("OZ", Value(oz));
    db.FIELDPUT("LB_UB", Value(lbub));
    db.FIELDPUT("UPOS", Value(upos));
    db.FIELDPUT("OBOZ1", Value(oboz1));
    db.FIELDPUT("MENGE", Value(menge));
    db.FIELDPUT("INPUTMODE", Value(0));
    return true;
}

// The first error of a material (or cable) wins.
template <class List, class Same>
void qsAddError(List& list, typename List::value_type error, Same same) {
    // The list is scanned on every call, which costs little because it holds distinct materials
    // only. A material with two links whose positions are both missing is therefore listed once,
    // with the OZ of the first.
    for (const auto& e : list)
        if (same(*e, *error)) return;
    list.push_back(std::move(error));
}

// Description and type together identify a material. The message and the OZ take no part in the
// comparison, so a different error of the same material is dropped as well.
void qsAddMaterialError(std::vector<std::shared_ptr<OXMVERTERROR>>& list, std::shared_ptr<OXMVERTERROR> e) {
    qsAddError(list, std::move(e), [](const OXMVERTERROR& a, const OXMVERTERROR& b) {
        return a._XCDESCR == b._XCDESCR && a._XCTYPE == b._XCTYPE;
    });
}

void qsAddMaterialError(std::vector<std::shared_ptr<OXMVSERROR>>& list, std::shared_ptr<OXMVSERROR> e) {
    qsAddError(list, std::move(e), [](const OXMVSERROR& a, const OXMVSERROR& b) {
        return a._XCDESCR == b._XCDESCR && a._XCTYPE == b._XCTYPE;
    });
}

// Both texts are trimmed here, so the same material read with different padding still compares
// equal in qsAddMaterialError. The message is translated at this point; the OZ is stored as passed
// and stays empty when there is no position to name.
template <class Error>
std::shared_ptr<Error> qsMaterialError(const std::string& descr, const std::string& type, const char* message,
                                       const std::string& oz = {}) {
    auto e = std::make_shared<Error>(common::trimSpaces(descr), common::trimSpaces(type), app::_T(message));
    e->_XCOZ = oz;
    return e;
}

}  // namespace

// ---- symbols through their materials

bool OXM::INFILE2QS(const drawings::OXDWG& entry, const classification::OZMASKE& mask, tender::LV& lv,
                    tender::MASSEN& records, app::OXDBSERVER& entities, int drawingNo) {
    std::unique_ptr<objects::OXIDOC> own;
    objects::OXIDOCMANAGER* dm = objects::docManager();
    objects::OXIDOC* doc = openEntryDrawing(entry._XCMATFILE, own);
    // False with _XCNOTSAVED untouched means that only this drawing is left out: CAD2QS ignores
    // the result and looks at _XCNOTSAVED alone, so the run goes on with the drawing's other
    // steps.
    if (!doc) return false;
    app::OYINIFILE fm(app::masterDataFile("oxFM.INI"));
    std::vector<std::string> byRegion;
    for (const auto& v : fm.GETCOLLECTION("QUANTITY_BY_REGION")) byRegion.push_back(v.textOr());
    std::shared_ptr<objects::OXIOBJECTSETTINGS> settings;
    classification::OYOBS* buildingTree = nullptr;
    bool buildingLoaded = false;
    // A copy is needed because the parser leaves its result in its own _XCKI_ members, while the
    // mask passed in is const and shared with the other steps.
    classification::OZMASKE parser(mask);
    auto& db = *doc->_XODB;
    const int oldOrder = db.order();
    // Order 0 walks the records in their physical sequence. The position can then be restored by
    // record number after each seek, and skip() goes on from there.
    db.setOrder(0);
    int running = 0;
    // The loop compares with the text found on entry instead of testing for empty, so only a
    // failure that happens during this call ends it.
    const std::string notSavedBefore = _XCNOTSAVED;
    for (db.goTop(); !db.eof() && _XCNOTSAVED == notSavedBefore; db.skip()) {
        if (db.deleted() || !db.getLogical("ACTIVE")) continue;
        objects::OXIOBJECT o;
        o.READFROMDB(*doc);
        if (o._XCTYPE != OXI::KOBJECTTYPESYM && o._XCTYPE != OXI::KOBJECTTYPEEXTOBJ) continue;
        if (o.GETPROPVALUE(OXI::KPROPSTATUS) == "1") continue;
        std::string room = o.GETPROPVALUE(OXI::KPROPOB3OZ);
        // A symbol without a room is booked under the term "0", so its record still carries an
        // ordering term.
        if (room.empty()) room = "0";
        const std::string handle = o.GETPROPVALUE(OXI::KPROPCADHANDLE);
        const std::string symOz = o.GETPROPVALUE(OXI::KPROPSYMOZ);
        const std::uint32_t rec = db.recNo();
        // The materials list is a separate record of the same drawing database, found by symbol OZ
        // and type. All symbols that agree in both share one list, and a symbol without such a
        // record adds nothing.
        objects::OXIOBJECT materials;
        materials.SETUPOBJECT(OXI::KOBJECTTYPEMSPEC);
        materials.SETPROPVALUE(OXI::KPROPSYMOZ, symOz);
        materials.SETPROPVALUE(OXI::KPROPTYPE, o.GETPROPVALUE(OXI::KPROPTYPE));
        const bool found = doc->SEEKOBJECT(materials);
        if (found) materials.READFROMDB(*doc);
        // The seek has moved the database away from the symbol. Order and record are put back
        // before the test of found, because the continue also leads to skip(), which has to start
        // from the symbol's own record.
        db.setOrder(0);
        db.goTo(rec);
        if (!found) continue;
        // The group is the symbol OZ without its first three characters: "0010203" gives "0203".
        // An OZ of three characters or fewer gives an empty group.
        const std::string group = symOz.size() > 3 ? symOz.substr(3) : std::string();
        const bool areaCounted = std::find(byRegion.begin(), byRegion.end(), group) != byRegion.end();
        // Each material takes three consecutive property numbers: the position text at id and the
        // quantity at id + 2, with the next material at id + 3. The first id without a property
        // ends the list, so entries must follow one another without a gap.
        for (int id = OXI::KPROPMSPECS; materials.GETPROP(id); id += 3) {
            // Text that is no valid position, or a position the LV lacks, is passed over here
            // without an entry in an error list, unlike in the link transfers below.
            if (!parser.ANALYZEKEYBOARDINPUT(materials.GETPROPVALUE(id))) continue;
            const std::string oz = parser._XCKI_OZ, lbub = parser._XCKI_LBUB, upos = parser._XCKI_UPOS;
            if (!lv.SEEKPOS(oz, lbub, upos)) continue;
            const double quantity = num::val(materials.GETPROPVALUE(id + 2));
            double menge = quantity;
            if (areaCounted) {
                // Building tree and settings are fetched once per drawing, and only when the first
                // area-counted material with a known position turns up. buildingLoaded records the
                // attempt, so a null result is not asked for again.
                if (!buildingLoaded) {
                    buildingTree = dm ? dm->GETESOBS(true) : nullptr;
                    settings = doc->GETSETTINGSOBJECT(true, nullptr);
                    buildingLoaded = true;
                    // Reading the settings record moves the database.
                    db.setOrder(0);
                    db.goTo(rec);
                }
                // The area stays 0 when the tree, the settings or the room is not found. The
                // record is then still appended, with a quantity of 0.
                double area = 0;
                if (buildingTree && settings)
                    if (auto item = buildingTree->SEEKOB(room))
                        area = settings->SYSTEMTOMETRIC2(
                            objects::OXREGIONDATA(item->_XUDATA.textOr()).GETREGIONVALUE());
                // The product is rounded to two decimals: an area of 3.333 with 1.5 per unit gives
                // 4.9995 and is stored as 5.00.
                menge = std::round(area * quantity * 100) / 100;
            }
            // This break leaves only the materials loop. The loop over the symbols ends by its own
            // condition, since qsAppend has filled _XCNOTSAVED.
            if (!qsAppend(records, oz, lbub, upos, room, menge, _XCNOTSAVED)) break;
            // Without a CAD handle the quantity record stands as qsAppend wrote it, with INPUTMODE
            // 0 and no entity row.
            if (handle.empty()) continue;
            // Four digits of drawing number and sixteen of a counter form the key that ties the
            // quantity record to its entity row. The seventh row of drawing 3 gets "0003" followed
            // by "0000000000000007". The counter runs through the whole drawing, not per symbol,
            // so two materials of one symbol get different keys.
            const std::string rlHandle = common::LEAD0(drawingNo, 4) + common::LEAD0(++running, 16);
            if (!entities.appendBlank()) {
                _XCNOTSAVED = entities.path();
                break;
            }
            entities.FIELDPUT("FID", Value(drawingNo));
            entities.FIELDPUT("RLHANDLE", Value(rlHandle));
            entities.FIELDPUT("RLTYPE", Value(5));
            entities.FIELDPUT("RLDATA", Value(handle + "\r\n"));
            // The entity row holds the quantity from the materials list, before any area is
            // applied. With 1.5 per unit and an area of 20, RLVALUE is 1.5 while MENGE in the
            // quantity record is 30.
            entities.FIELDPUT("RLVALUE", Value(quantity));
            app::OXDBSERVER& m = *records.ODB();
            m.FIELDPUT("OXRLHANDLE", Value(rlHandle));
            m.FIELDPUT("INPUTMODE", Value(8));
            m.FIELDPUT("CADDWG", Value(entry._XCLOGICALNAME));
            m.FIELDPUT("CADHANDLE", Value(handle));
            m.FIELDPUT("VISDATA", Value("[HANDLE]\r\n" + entry._XCLOGICALNAME + "\r\noxISym\r\n" + handle +
                                        "\r\n[ENDOBJECT]\r\n"));
        }
    }
    // A document held by own was opened for this call and goes away with it. Otherwise the
    // document is in use elsewhere and gets back the order it had on entry.
    if (!own) db.setOrder(oldOrder);
    return _XCNOTSAVED == notSavedBefore;
}

// ---- laying systems and quantity files

bool OXM::VSDATA2QS(OXVIRTUALDB& table, tender::LV& lv, tender::MASSEN& records, const OXMVSLINKS& links,
                    const classification::OZMASKE& mask) {
    // Laying systems and quantity files share this transfer; the caller chooses the table and the
    // matching set of links. Rows with quantity 0 are skipped before the link search, so they
    // cause no error entries either.
    for (table.GOTOP(); !table.EOF_(); table.SKIP()) {
        const double menge = table.GETNUM("MENGE");
        if (menge == 0) continue;
        OXMVSLINK key(nullptr);
        key._XCDESCR = table.GETTEXT("MATERIAL");
        key._XCTYPE = table.GETTEXT("AUSF");
        const std::vector<int> found = links.SEEKLINKS(key);
        if (found.empty()) {
            qsAddMaterialError(_XAVSERRORS,
                               qsMaterialError<OXMVSERROR>(key._XCDESCR, key._XCTYPE, "keine LV-Verknüpfung"));
            continue;
        }
        // A material may have several links, and each one writes its own record. A link with a bad
        // quotient or a missing position is reported and skipped while the others still count;
        // only a failed append ends the transfer.
        for (int n : found) {
            const auto link = links.GETLINKBYINDEX(n);
            // A quotient the link editor would not take divides by nothing.
            if (link->_XFMFACT <= 0) {
                qsAddMaterialError(_XAVSERRORS,
                                   qsMaterialError<OXMVSERROR>(key._XCDESCR, key._XCTYPE, "Ungültiger Quotient"));
                continue;
            }
            if (!lv.SEEKPOS(link->_XCOZ, link->_XCLBUB, link->_XCUPOS)) {
                qsAddMaterialError(_XAVSERRORS, qsMaterialError<OXMVSERROR>(
                                                    key._XCDESCR, key._XCTYPE, "OZ nicht gefunden",
                                                    mask.OZINTERN2DSP(link->_XCOZ, link->_XCLBUB, link->_XCUPOS)));
                continue;
            }
            if (!qsAppend(records, link->_XCOZ, link->_XCLBUB, link->_XCUPOS, table.GETTEXT("OBOZ1"),
                          QUOTIENTRULE(menge, link->_XFMFACT, link->_XFMMENGE), _XCNOTSAVED))
                return false;
            records.ODB()->FIELDPUT("VISDATA", Value(table.GETTEXT("VISDATA")));
        }
    }
    return true;
}

// With a quotient of 1 the amount is simply multiplied, fractions included: 25.7 with quantity 2
// gives 51.4. Otherwise only whole quotients count, and at least one. With quotient 10 and
// quantity 2, an amount of 25.7 is cut to 25, holds two tens and gives 4, while an amount of 3
// counts as one and gives 2. The caller must rule out a quotient of 0.
double OXM::QUOTIENTRULE(double menge, double quotient, double quantity) {
    if (quotient == 1.0) return menge * quantity;
    const double whole = std::max(1.0, std::trunc(std::trunc(menge) / quotient));
    return whole * quantity;
}

// ---- boards

bool OXM::MASDATA2QS(OXVIRTUALDB& table, classification::OYOBS& groups, const std::string& groupOz,
                     classification::OYOBS& terms, tender::LV& lv, tender::MASSEN& records, const OXMVERTLINKS& links,
                     const classification::OZMASKE& mask) {
    // An unknown group returns before any row is read, so none of its board material reaches the
    // quantities or the error list.
    const auto group = groups.SEEKOB(groupOz);
    if (!group) return false;
    const std::string parent = terms._XOOSYSTEM ? terms._XOOSYSTEM->_XCUVOZ : std::string();
    // All rows of the table are booked under this one term, named after the drawing group and
    // placed directly below the root of the term tree.
    const std::string term = terms.INSERTLITERAL(parent, common::trimSpaces(group->_XCDESCR), 2);
    for (table.GOTOP(); !table.EOF_(); table.SKIP()) {
        const double menge = table.GETNUM("MENGE");
        if (menge == 0) continue;
        OXMVERTLINK key(nullptr);
        key._XCDESCR = table.GETTEXT("MATERIAL");
        key._XCTYPE = table.GETTEXT("AUSF");
        // SEEKLINK returns a link number, with 0 for none. Unlike laying systems, a board material
        // has a single link and no quotient, so its amount is taken over unchanged.
        const int n = links.SEEKLINK(key);
        if (!n) {
            qsAddMaterialError(_XAVERTERRORS,
                               qsMaterialError<OXMVERTERROR>(key._XCDESCR, key._XCTYPE, "keine LV-Verknüpfung"));
            continue;
        }
        const auto link = links.GETLINKBYINDEX(n);
        if (!lv.SEEKPOS(link->_XCOZ, link->_XCLBUB, link->_XCUPOS)) {
            qsAddMaterialError(_XAVERTERRORS, qsMaterialError<OXMVERTERROR>(
                                                  key._XCDESCR, key._XCTYPE, "OZ nicht gefunden",
                                                  mask.OZINTERN2DSP(link->_XCOZ, link->_XCLBUB, link->_XCUPOS)));
            continue;
        }
        if (!qsAppend(records, link->_XCOZ, link->_XCLBUB, link->_XCUPOS, term, menge, _XCNOTSAVED)) return false;
    }
    return true;
}

// ---- cables

bool OXM::CABLE2QS(QWidget* owner, tender::LV& lv, tender::MASSEN& records, classification::OYOBS& terms) {
    _XAKABELERRORS.clear();
    auto pa = tender::KXGETPA(owner, app::projectFile(tender::GETKXSET()), false, false);
    if (!pa) return false;
    classification::OZMASKE mask(pa->_XCOZMASKE);
    if (mask._XSIRC == -1) return false;
    OXMKABELLINKS links({}, nullptr, true);
    app::OXDBSERVERPTR exp;
    // Returning here leaves _XCNOTSAVED alone, and CAD2QS ignores the result, so the take-off is
    // completed without cable quantities.
    if (!app::OOPEN_DBF(app::projectFile("CMEXPORT.DBF"), "", false, exp)) return false;
    const std::string root = terms._XOOSYSTEM ? terms._XOOSYSTEM->_XCUVOZ : std::string();

    // Every term the transfer finds or adds goes through the index: the tree
    // grows by a term per line, and a scan of it per cable would not do.
    classification::OYOBSLITERALS termIndex(terms);

    // Boards and lines get their terms in the order of the cable structure
    // before any cable adds its own.
    classification::OYOSYSTEMS systems(app::masterDataFile("OXCM.INI"));
    for (int s = 1; s <= systems.IHOWMANY(); ++s) {
        auto sys = systems.GETOSYSTEMBYINDEX(s);
        if (!sys) continue;
        classification::OYOBS structure(app::projectFile("CMSTRUCT.DBF"), sys);
        classification::OZMASKE systemMask(sys->_XCOZMASK);
        std::string board;
        // This pass depends on the list order: a line belongs to the last board seen before it.
        // Lines ahead of the first board are skipped, and board starts empty for each system, so
        // no line falls under a board of the previous one.
        for (const auto& item : structure._XAOBLIST) {
            if (!item) continue;
            if (systemMask._XSIRC == 0 && systemMask.THISTITELSTUFIG(item->_XCOZ) == 1) {
                board = termIndex.INSERTLITERAL(root, common::trimSpaces(item->_XCDESCR), 2);
                if (auto t = termIndex.SEEKOB(board)) termIndex.SETDESCR(t, item->_XCDESCR);
            } else if (classification::OBISLINE(item.get()) && !board.empty()) {
                const std::string text = item->GETBROWSERDESCRWITHSHORTCUT();
                const std::string line = termIndex.INSERTLITERAL(board, common::trimSpaces(text), 3);
                if (auto t = termIndex.SEEKOB(line)) termIndex.SETDESCR(t, text);
            }
        }
    }

    auto addError = [&](const std::string& art, const std::string& dim, const std::string& va, const char* message,
                        const std::string& oz) {
        auto e = std::make_shared<OXMKABELERROR>();
        e->_XCKABELART = art;
        e->_XCKABELDIM = dim;
        e->_XCVA = links._XOVAS ? links._XOVAS->GETVADESCR(common::trimSpaces(va)) : common::trimSpaces(va);
        e->_XCOZ = oz;
        e->_XCERR = app::_T(message);
        // The laying type is compared as the text put into _XCVA above, the same form in which it
        // is listed. Cables that agree in type, dimension and that text share one entry, whatever
        // their message or OZ.
        qsAddError(_XAKABELERRORS, e, [](const OXMKABELERROR& a, const OXMKABELERROR& b) {
            return a._XCKABELART == b._XCKABELART && a._XCKABELDIM == b._XCKABELDIM && a._XCVA == b._XCVA;
        });
    };
    // A quantity record that cannot be appended ends the transfer.
    const std::string notSavedBefore = _XCNOTSAVED;
    for (exp->goTop(); !exp->eof() && _XCNOTSAVED == notSavedBefore; exp->skip()) {
        if (exp->deleted()) continue;
        const std::string dist = exp->getString("DIST", true), lineNr = exp->getString("LINENR", true);
        // Board and line terms are made before the quantity is tested, so a cable with quantity 0
        // still leaves its terms in the tree.
        const std::string boardTerm = termIndex.INSERTLITERAL(root, dist, 2);
        if (auto t = termIndex.SEEKOB(boardTerm)) termIndex.SETDESCR(t, dist);
        const std::string lineTerm = termIndex.INSERTLITERAL(boardTerm, lineNr, 3);
        if (auto t = termIndex.SEEKOB(lineTerm)) termIndex.SETDESCR(t, lineNr);
        const double menge = exp->getNumber("MENGE");
        if (menge == 0) continue;
        OXMKABELLINK key(nullptr);
        key.READFROMDATADB(*exp);
        const int n = links.SEEKLINK(key);
        if (!n) {
            addError(key._XCKABELART, key._XCKABELDIM, key._XCVA, "keine LV-Verknüpfung", {});
            continue;
        }
        const auto link = links.link(n);
        // The result is true only when a record was written. Missing positions and failed appends
        // both give false; the loop condition tells them apart, because only the append fills
        // _XCNOTSAVED.
        auto write = [&](const std::string& oz, const std::string& lbub, const std::string& upos) {
            if (!lv.SEEKPOS(oz, lbub, upos)) {
                addError(key._XCKABELART, key._XCKABELDIM, key._XCVA, "OZ nicht gefunden",
                         mask.OZINTERN2DSP(oz, lbub, upos));
                return false;
            }
            if (!qsAppend(records, oz, lbub, upos, lineTerm, menge, _XCNOTSAVED)) return false;
            records.ODB()->FIELDPUT("NOTES", Value(exp->getString("KNRDSP", true)));
            records.ODB()->FIELDPUT("VISDATA", Value(exp->getMemo("VISDATA")));
            return true;
        };
        // A missing cable position stops the line: its conduit is not written either.
        if (!common::trimSpaces(link->_XCOZ1).empty() && !write(link->_XCOZ1, link->_XCLBUB1, link->_XCUPOS1)) continue;
        // A link can name two positions, and each gets the full quantity of the cable. When the
        // first is blank the second is still written. Its result needs no check, as nothing
        // follows it in this pass.
        if (!common::trimSpaces(link->_XCOZ2).empty()) write(link->_XCOZ2, link->_XCLBUB2, link->_XCUPOS2);
    }
    app::CLOSEDB(exp.get());
    // Errors arrive in the order of the export and are sorted by type, dimension and laying type
    // for display.
    std::stable_sort(_XAKABELERRORS.begin(), _XAKABELERRORS.end(), [](const auto& a, const auto& b) {
        return a->_XCKABELART + a->_XCKABELDIM + a->_XCVA < b->_XCKABELART + b->_XCKABELDIM + b->_XCVA;
    });
    return _XCNOTSAVED == notSavedBefore;
}

// ---- the take-off

bool OXM::CAD2QS(QWidget* owner, std::uintptr_t ownerHandle, const Progress& progress) {
    // The second button is the default, so confirming without a choice does not overwrite
    // anything. Every answer but Yes leaves before a table is touched.
    if (app::MBOX(ownerHandle, "Bestehende Massen werden überschrieben. Fortfahren ?", "Anfrage",
                  gui::MB_YESNO | gui::MB_DEFBUTTON2 | gui::MB_ICONQUESTION | gui::MB_TASKMODAL) != gui::IDYES)
        return false;
    // The revision's quantities, its term snapshot and the run's own tables
    // change as one unit, from the opening of its tables on: a run that
    // fails leaves the revision as it was.
    fs::clearWriteFailure();
    app::TableSetChange unit;
    if (!unit.begin(app::currentProjectDirectory(), {"MVLT.INI"},
                    {tender::KXDBNAME(common::currentRevisionNumber(), std::string())}))
        return app::NOTSAVED(ownerHandle, qsRevisionFile("KXMA.DBF"));
    // A step that stops on a failed write says which file and why; the
    // others said why themselves.
    const auto stopped = [&] {
        // The failure reported here can only come from this run, because the record of earlier
        // ones was cleared before the unit began.
        unit.rollback();
        if (const auto failure = fs::lastWriteFailure()) return app::NOTSAVED(ownerHandle, failure->file);
        return false;
    };
    auto pa = tender::KXGETPA(owner, app::projectFile(tender::GETKXSET()), false, false);
    if (!pa) return stopped();
    classification::OZMASKE mask(pa->_XCOZMASKE);
    if (mask._XSIRC != 0) return stopped();

    using tender::RevisionTable;
    tender::RevisionTables tables(app::currentProjectDirectory(), common::currentRevisionNumber(), mask, *pa,
                                  {.outputMode = true});
    if (!tables.open({RevisionTable::Titles, RevisionTable::Positions, RevisionTable::Quantities})) {
        tables.close();
        return stopped();
    }
    tender::LV* lv = tables.positions().get();
    tender::MASSEN* records = tables.quantities().get();
    // The path is kept now because the table is already closed when a failed commit has to name
    // it.
    const std::string quantitiesFile = records->ODB()->path();
    // The take-off drawing and CAD-entity tables open before anything is
    // emptied, so a table held elsewhere leaves the revision as it was.
    app::OXDBSERVERPTR drawingsTable, entities;
    // This can be called at any stage: tables that were not opened yet are null and passed over.
    // It has to run before a rollback or commit, which work on the files themselves.
    const auto closeAll = [&] {
        tables.close();
        if (drawingsTable) app::CLOSEDB(drawingsTable.get());
        if (entities) app::CLOSEDB(entities.get());
    };
    if (!app::OOPEN_DBF(qsRevisionFile("OXRLDWG.DBF"), "", false, drawingsTable) ||
        !app::OOPEN_DBF(qsRevisionFile("OXRLDATA.DBF"), "", false, entities)) {
        closeAll();
        return stopped();
    }

    // The run's own tables are emptied first; the revision's quantities only
    // when both could be.
    std::string failed;
    for (app::OXDBSERVER* t : {drawingsTable.get(), entities.get(), records->ODB()})
        if (failed.empty() && !t->zap()) failed = t->path();
    if (!failed.empty()) {
        closeAll();
        unit.rollback();
        return app::NOTSAVED(ownerHandle, failed);
    }
    _XCNOTSAVED.clear();
    const auto fill = [&] {
        if (auto* s = qsSetup()) s->PFTESTRESET();
        qsTimerStart("KX-Export");
        qsTimerStart("OBS");
        // The revision's term tree starts as a fresh copy of the project's tree, and terms added
        // during the run go into that copy. The old index file is removed too, since it describes
        // the table being replaced.
        for (const char* f : {"KXOBS.DBF", "KXOBS.DBT", "KXOBSIX1.NTX"}) common::DELETE_IF_EXIST(qsRevisionFile(f));
        common::COPYFILE32(app::projectFile("OXOBS.DBF"), qsRevisionFile("KXOBS.DBF"), false);
        common::COPYFILE32(app::projectFile("OXOBS.DBT"), qsRevisionFile("KXOBS.DBT"), false);
        classification::OYOSYSTEMS termSystems;
        classification::OYOBS terms(qsRevisionFile("KXOBS.DBF"), termSystems.GETOSYSTEMBYINDEX(1));
        qsTimerStop("OBS");
        std::unique_ptr<classification::OYOBS> groups = drawings::drawingGroupTree(1);

        OXMVERTLINKS vertLinks({}, nullptr, true);
        OXMVSLINKS vsLinks({}, nullptr, true);
        OXMVSLINKS tqfLinks({}, nullptr, true, true);
        _XAVERTERRORS.clear();
        _XAVSERRORS.clear();

        // "-1" means that no board drawing has been collected yet, so there is nothing to
        // transfer.
        std::string openGroup = "-1";
        auto boardTable = makeBoardTable();
        int drawingNo = 1;
        auto closeGroup = [&] {
            if (groups) MASDATA2QS(*boardTable, *groups, openGroup, terms, *lv, *records, vertLinks, mask);
        };
        for (const auto& d : _XODWGS.ADWGS()) {
            if (!_XCNOTSAVED.empty()) break;
            qsTimerStart(d->_XCLOGICALNAME);
            if (progress) progress(app::_T("Bearbeite Datei") + " " + d->_XCMATFILE + " ...");
            if (d->_XCID == "IN") {
                if (!drawingsTable->appendBlank()) {
                    _XCNOTSAVED = drawingsTable->path();
                    break;
                }
                drawingsTable->FIELDPUT("FID", Value(drawingNo));
                drawingsTable->FIELDPUT("FNAME", Value(d->_XCPATH + "\\" + d->_XCPHYSICALNAME + ".DWG"));
                INFILE2QS(*d, mask, *lv, *records, *entities, drawingNo);
                auto vsTable = makeLayingSystemTable();
                INFILE2STKL(*d, *vsTable, false, true, true, true);
                VSDATA2QS(*vsTable, *lv, *records, vsLinks, mask);
                // Only "IN" entries advance the number, so the FID values run without gaps
                // whatever other kinds of entry lie between them.
                ++drawingNo;
            } else if (d->_XCID == "1P" || d->_XCID == "3P") {
                // Board drawings of one group are collected in one table as long as they follow
                // each other. With groups 01, 01, 02 the first two share a table, which is
                // transferred when 02 arrives; 02 itself waits until after the loop. The transfer
                // must come before openGroup changes, because closeGroup reads it.
                if (openGroup != "-1" && d->_XCOZ != openGroup) {
                    closeGroup();
                    boardTable = makeBoardTable();
                }
                MASFILE2STKL(*d, *boardTable);
                openGroup = d->_XCOZ;
            } else if (d->_XCID == "TQF") {
                auto tqfTable = makeQuantityFileTable();
                TQF2STKL(*d, *tqfTable);
                VSDATA2QS(*tqfTable, *lv, *records, tqfLinks, mask);
            }
            qsTimerStop(d->_XCLOGICALNAME);
        }
        // The last group has no successor to trigger its transfer, so it is done here. It comes
        // before the cables, since CABLE2QS builds its index over the term tree while MASDATA2QS
        // inserts into the tree directly.
        if (openGroup != "-1" && _XCNOTSAVED.empty()) closeGroup();
        qsTimerStart("CABLE");
        if (_XCNOTSAVED.empty()) CABLE2QS(owner, *lv, *records, terms);
        qsTimerStop("CABLE");
        // A snapshot that could not be loaded has nothing to write back.
        if (_XCNOTSAVED.empty() && terms._XSIRC == 0 && terms._XOOSYSTEM && !terms.SAVE2DB())
            _XCNOTSAVED = qsRevisionFile("KXOBS.DBF");
        qsTimerStop("KX-Export");
        if (auto* s = qsSetup()) s->PFTESTOUT();
    };
    // A write the table layer raises as an error (the error handler tells
    // it) ends the unit with the tables closed and put back.
    try {
        fill();
    } catch (const Error&) {
        closeAll();
        unit.rollback();
        throw;
    }

    // The run's own tables are emptied again at the start of the next run.
    (void)drawingsTable->zap();
    (void)entities->zap();
    records->KUM();
    // Packing rewrites the table without the records marked as deleted, so it follows the merge
    // and comes before the table is closed.
    if (_XCNOTSAVED.empty() && !records->ODB()->pack()) _XCNOTSAVED = records->ODB()->path();
    // A write that failed where the run went on (a row of a link, a memo).
    if (_XCNOTSAVED.empty())
        if (const auto failure = fs::lastWriteFailure()) _XCNOTSAVED = failure->file;
    closeAll();
    // A failed commit fills _XCNOTSAVED and so falls into the rollback on the next line, like
    // every earlier failure. The message to the user waits until the files are back in place.
    if (_XCNOTSAVED.empty() && !unit.commit()) _XCNOTSAVED = quantitiesFile;
    if (!_XCNOTSAVED.empty()) unit.rollback();
    tender::KXREORG();
    if (progress) progress({});
    if (!_XCNOTSAVED.empty()) return app::NOTSAVED(ownerHandle, _XCNOTSAVED);
    return true;
}

}  // namespace tamo::results
