// The result manager's side of the cable run list: settings and position
// table for the run with positions, the cable engine in full, the table
// "OXKL.DBF" created anew and handed to the engine's fill, the levels the
// run visited.
#include <memory>
#include <optional>

#include "app/storage/tableset.h"
#include "app/tables/oopendbf.h"
#include "app/values/appvalues.h"
#include "cables/oxcm.h"
#include "cables/oxcmkabzl.h"
#include "cables/vgenrecs.h"
#include "classification/oyobs.h"
#include "classification/ozmaske.h"
#include "common/tenderlink.h"
#include "objects/docmanlinks.h"
#include "objects/oxidocmanager.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "results/oxkltables.h"
#include "results/oxm.h"
#include "results/oxmcables.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/lv.h"
#include "tender/model/revisiontables.h"

namespace tamo::results {

namespace {}  // namespace

bool OXM::KABZL(QWidget* owner, std::shared_ptr<classification::OYOBS> structure, bool positions, bool directionSplit,
                bool floorSpanning, const std::vector<std::string>& lineFilter, bool softwareAddress, bool sameEnds) {
    std::shared_ptr<tender::KXPROJEKTANGABEN> pa;
    std::unique_ptr<classification::OZMASKE> mask;
    std::optional<tender::RevisionTables> tables;
    if (positions) {
        pa = tender::KXGETPA(owner, app::projectFile(tender::GETKXSET()), false, false);
        if (!pa) return false;
        mask = std::make_unique<classification::OZMASKE>(pa->_XCOZMASKE);
        if (mask->_XSIRC == -1) return false;
        tables.emplace(app::currentProjectDirectory(), common::currentRevisionNumber(), *mask, *pa,
                       tender::RevisionPositionsMode{.outputMode = true});
        if (!tables->open({tender::RevisionTable::Positions})) return false;
    }
    auto engine = cables::OXCM::INIT();
    if (!engine || engine->_XSIRC == -1) return false;
    engine->_XOOBS(std::move(structure));

    app::OXDBSERVERPTR table;
    _XAKABZLERRORS.clear();
    cables::KABZLRUN run(*engine, *this);
    cables::KABZLRUN::Args args;
    args.mask = mask.get();
    args.lv = tables ? tables->positions().get() : nullptr;
    args.linkMode = positions;
    args.sectionSplit = directionSplit;
    args.complete = floorSpanning;
    args.excludedLines = lineFilter;
    args.forceSwAdr = softwareAddress;
    args.keepSameSymbol = sameEnds;
    if (auto* manager = objects::docManager()) engine->_XOESOBS = manager->GETESOBS(true, owner);
    // The document manager keeps the tree beyond the owner window's life.
    if (engine->_XOESOBS) engine->_XOESOBS->_XOPROGRESSOWNER = nullptr;
    _XCNOTSAVED.clear();
    // The run list and what the run stores in the cable table (which every
    // workstation keeps open) change together or not at all.
    std::vector<dbf::Table*> shared;
    if (engine->_XODB) shared.push_back(engine->_XODB.get());
    const bool created = RUNEVALUATIONUNIT(_XCNOTSAVED, {"OXKL.DBF", "OXKL.DBT", "MVLT.INI"}, shared, [&] {
        const bool ok = OXMKABZL(*this, run, _XODWGS, args, table, {});
        if (table) app::CLOSEDB(table.get());
        table.reset();
        return ok;
    });
    tables.reset();
    engine->DESTROY();
    return created;
}

// ---- riser routes

bool OXM::KABLINKS(QWidget* owner, std::shared_ptr<classification::OYOBS> structure) {
    _XCNOTSAVED.clear();
    fs::clearWriteFailure();
    auto engine = cables::OXCM::INIT();
    const std::string& folder = app::currentProjectDirectory();
    if (!engine || engine->_XSIRC == -1 || !engine->_XODB) {
        // An index the opening had to build and could not write.
        if (fs::lastWriteFailure()) _XCNOTSAVED = fs::join(folder, "CMDATA.DBF").string();
        return false;
    }
    engine->_XOOBS(std::move(structure));
    if (auto* manager = objects::docManager()) engine->_XOESOBS = manager->GETESOBS(true, owner);
    // The document manager keeps the tree beyond the owner window's life.
    if (engine->_XOESOBS) engine->_XOESOBS->_XOPROGRESSOWNER = nullptr;
    // The cables' connections (the cable table every workstation keeps open)
    // and the list made from them change together or not at all.
    app::TableSetChange unit;
    std::vector<std::string> files{"OXL.DBF", "OXL.DBT", "OXL.IX1", "MVLT.INI"};
    if (const std::string settings = STEPSETTINGSFILE(); !settings.empty()) files.push_back(settings);
    if (!unit.begin(folder, files, {}, {engine->_XODB.get()})) {
        _XCNOTSAVED = fs::join(folder, "OXL.DBF").string();
        engine->DESTROY();
        return false;
    }
    bool done = false;
    {
        cables::KABZLRUN run(*engine, *this);
        app::OXDBSERVERPTR table;
        // Every line and cable of the system counts, not only the listed drawings.
        if (CREATEOXL(table))
            done = run.KABLINKS(*table);
        else
            _XCNOTSAVED = fs::join(folder, "OXL.DBF").string();
        if (table) app::CLOSEDB(table.get());
    }
    if (done && !WRITESTEPSETTINGS()) {
        _XCNOTSAVED = fs::lastWriteFailure() ? fs::lastWriteFailure()->file
                                             : fs::join(folder, STEPSETTINGSFILE()).string();
        done = false;
    }
    if (done && !unit.commit()) {
        _XCNOTSAVED = fs::join(folder, "OXL.DBF").string();
        done = false;
    }
    if (!done) unit.rollback();
    engine->DESTROY();
    return done;
}

bool OXM::VGEN(QWidget* owner, std::shared_ptr<classification::OYOBS> structure, cables::OXVGRECS& records,
               const std::vector<classification::OYOBPTR>& chosen, std::vector<classification::OYOBPTR>& busbars,
               bool deleteEmpty) {
    auto engine = cables::OXCM::INIT();
    if (!engine || engine->_XSIRC == -1) return false;
    engine->_XOOBS(std::move(structure));
    _XAKABZLERRORS.clear();
    if (auto* manager = objects::docManager()) engine->_XOESOBS = manager->GETESOBS(true, owner);
    if (engine->_XOESOBS) engine->_XOESOBS->_XOPROGRESSOWNER = nullptr;
    bool ok = false;
    {
        cables::KABZLRUN run(*engine, *this);
        ok = run.VGEN(_XODWGS, records, chosen, busbars, deleteEmpty);
    }
    engine->DESTROY();
    return ok;
}

}  // namespace tamo::results
