#include "results/oxmcabledata.h"

#include <cmath>
#include <optional>

#include "app/tables/oopendbf.h"
#include "app/values/appvalues.h"
#include "app/values/lengths.h"
#include "app/values/oysetup.h"
#include "cables/oxcm.h"
#include "cables/oxcmcable.h"
#include "cables/oxcmlinks.h"
#include "cables/oxcmvis.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "classification/ozmaske.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "drawings/oxdwgs.h"
#include "objects/docmanlinks.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "results/oxm.h"

namespace tamo::results {

namespace {

// Each part of a cable as the cable run list and the cable manager round it.
double cdRound(double v) { return app::roundLength(v); }

double cdNumber(const std::string& s) { return num::leadingNumber(s); }

long cdSystemNumber(const std::string& s) {
    try {
        return std::stol(common::trimSpaces(s));
    } catch (...) {
        return -1;
    }
}

struct CDCABLE {
    std::string art, dim;
    double factor = 1.0;
};

// The key fields every row of one cable carries.
struct CDKEY {
    std::string dist, line, knr, sortnr;
};

}  // namespace

const dbf::Structure& cableExportLayout() {
    static const dbf::Structure s{{"DIST", 'C', 20, 0},      {"LINENR", 'C', 30, 0}, {"KNR", 'C', 3, 0},
                                  {"SORTNR", 'C', 4, 0},     {"KNRDSP", 'C', 30, 0}, {"KABEL_ART", 'C', 50, 0},
                                  {"KABEL_DIM", 'C', 25, 0}, {"VA", 'C', 3, 0},      {"MENGE", 'N', 10, 2},
                                  {"OZ", 'C', 20, 0},        {"LB_UB", 'C', 5, 0},   {"UPOS", 'C', 3, 0},
                                  {"VISDATA", 'M', 10, 0}};
    return s;
}

namespace {

// What one cable record lays beyond its connection: its raceway sections
// (each with its own method and length, and an optional second part with
// another method) and the two ends its links run between.
struct CDRUNS {
    std::vector<std::string> trVa, trLen, tr, trVav, trLenV;
    std::string ownVa;
    double freeLength = 0.0;
    std::string linkTf, linkTt;
};

// The rows of one cable record's cables, written one after another; each
// step answers false when a row cannot be written.
struct CDROWS {
    app::OXDBSERVER& t;
    cables::OXCM& engine;
    cables::OXCMVIS& vis;
    cables::OXCMCABLE& cable;
    const CDKEY& key;
    const CDRUNS& runs;
    const std::string& dwg;
    bool visible;
    bool metric;

    // With the US edition's metric switch each quantity is written in metres
    // as its row is written; the rows' own arithmetic (the links taken off
    // the connection row) stays in the project unit the cables store.
    bool putQuantity(double projectUnits, double* stored = nullptr) {
        return app::putListLength(t, "MENGE", projectUnits, metric, stored);
    }

    // A new row with the cable's key fields and its kind.
    bool appendRow(const CDCABLE& c) {
        return t.appendBlank() && (key.dist.empty() || t.putString("DIST", key.dist)) &&
               (key.line.empty() || t.putString("LINENR", key.line)) && t.putString("KNR", key.knr) &&
               t.putString("KNRDSP", cables::OXCM::BUILDKNR(common::trimSpaces(t.getString("LINENR")),
                                                            common::trimSpaces(key.knr))) &&
               t.putString("SORTNR", key.sortnr) && t.putString("KABEL_ART", c.art) && t.putString("KABEL_DIM", c.dim);
    }

    // Adds the drawing's highlight of the cable's part to the row, when the
    // cable is shown.
    bool addVis(int mode, const std::string& va) {
        if (!visible) return true;
        vis.REINIT();
        if (mode != cables::OXCMVIS::KADDMODEAUTO) cable._XCVA = common::trimSpaces(va);
        vis.ADDCABLE(cable, mode);
        const bool put = t.putMemo("VISDATA", t.getMemo("VISDATA") + vis.BUILDRVDATA(dwg, false, cable, mode));
        cable._XCVA = runs.ownVa;
        return put;
    }

    // All rows of one cable: its connection, its raceway sections and its links.
    bool writeCable(const CDCABLE& c) {
        std::uint32_t connectionRow = 0;
        double connection = 0.0;
        if (!writeConnectionRow(c, connectionRow, connection)) return false;
        for (std::size_t j = 1; j <= runs.tr.size(); ++j)
            if (!writeRacewayRow(c, j)) return false;
        return writeLinkRows(c, connectionRow, connection);
    }

    // The connection row with the cable's own method and free length; its
    // record number and stored quantity come back for the links.
    bool writeConnectionRow(const CDCABLE& c, std::uint32_t& connectionRow, double& connection) {
        bool ok = appendRow(c);
        ok = ok && t.putString("VA", runs.ownVa) && putQuantity(cdRound(runs.freeLength * c.factor), &connection);
        connectionRow = t.recNo();
        return ok && addVis(cables::OXCMVIS::KADDMODEAUTO, runs.ownVa) && t.commit();
    }

    // The row of raceway section j (from 1), and the row of its second part
    // when it has one, which takes its length off the first.
    bool writeRacewayRow(const CDCABLE& c, std::size_t j) {
        const auto& trVa = runs.trVa;
        const auto& trLen = runs.trLen;
        const auto& trVav = runs.trVav;
        const auto& trLenV = runs.trLenV;
        bool ok = appendRow(c);
        if (trVa.size() >= j) ok = ok && t.putString("VA", trVa[j - 1]);
        ok = ok && putQuantity(trLen.size() < j ? 0.0 : cdRound(cdNumber(trLen[j - 1]) * c.factor));
        if (trLenV.size() >= j && trVav.size() >= j) {
            if (cdNumber(trLenV[j - 1]) > 0.0 && !common::trimSpaces(trVav[j - 1]).empty())
                ok = ok && putQuantity(cdRound(
                               (cdNumber(trLen.size() >= j ? trLen[j - 1] : std::string()) - cdNumber(trLenV[j - 1])) *
                               c.factor));
            ok = ok && addVis(cables::OXCMVIS::KADDMODETR, t.getString("VA")) && t.commit() && appendRow(c) &&
                 t.putString("VA", trVav[j - 1]) && putQuantity(cdRound(cdNumber(trLenV[j - 1]) * c.factor)) &&
                 addVis(cables::OXCMVIS::KADDMODETRV, trVav[j - 1]);
        } else {
            ok = ok && addVis(cables::OXCMVIS::KADDMODETR, t.getString("VA"));
        }
        return ok && t.commit();
    }

    // A row for each linked section between the cable's ends, their length
    // taken off the connection row.
    bool writeLinkRows(const CDCABLE& c, std::uint32_t connectionRow, double connection) {
        if (runs.linkTf.empty() || runs.linkTt.empty() || !engine._XOLINKS) return true;
        double sum = 0.0;
        for (const auto& s : engine._XOLINKS->GETCABLE(runs.linkTf, runs.linkTt)) {
            double stored = 0.0;
            const bool ok = appendRow(c) && t.putString("VA", s._XCVA) &&
                            putQuantity(cdRound(s._XFLENGTH * c.factor), &stored);
            sum += stored;
            if (!(ok && addVis(cables::OXCMVIS::KADDMODELINK, s._XCVA) && t.commit())) return false;
        }
        return !(sum != 0.0 && t.goTo(connectionRow) && !(putQuantity(connection - sum) && t.commit()));
    }
};

// The cable export, step by step: the table made afresh, then the rows of
// each cable record of the chosen drawings.
class CableExport {
public:
    CableExport(OXM& oxm, const std::shared_ptr<cables::OXCM>& engine,
                const std::vector<std::shared_ptr<classification::OYOBS>>& trees, bool allDrawings, bool highlight)
        : oxm_(oxm), engine_(engine), trees_(trees), allDrawings_(allDrawings), highlight_(highlight) {}

    // Makes the export table afresh in the folder.
    bool createTable(const std::string& dir) {
        return RECREATEINTERMEDIATEDBF(fs::join(dir, "CMEXPORT.DBF").string(), cableExportLayout(), {}, t_);
    }

    // Writes the rows of every cable record in the chosen drawings; false
    // after the first row that cannot be written.
    bool writeRecords() {
        if (highlight_) {
            in_ = std::make_shared<drawings::OXDWGS>();
            in_->READFROMDB({"IN"});
        }
        vis_.emplace(engine_);
        endSymbols_.emplace(*engine_);
        db_ = engine_->_XODB.get();
        auto& db = *db_;
        oldOrder_ = db.order();
        oxm_._XCNOTSAVED.clear();
        metric_ = app::usMetricLists();
        db.setOrder(2);
        for (bool more = db.goTop(); more && !db.eof(); more = db.skip()) {
            if (db.deleted()) continue;
            const std::string dwg = common::trimSpaces(db.getString("DWG"));
            if (!allDrawings_ && !oxm_._XODWGS.SEEKDWGLOGICAL(dwg)) continue;
            const auto tree = treeOf(cdSystemNumber(db.getString("SYSNR")));
            if (!tree) continue;
            if (!writeRecord(dwg, tree)) return fail();
        }
        db.setOrder(oldOrder_);
        app::CLOSEDB(t_.get());
        t_.reset();
        return true;
    }

private:
    // A row that cannot be written ends the export.
    bool fail() {
        oxm_._XCNOTSAVED = t_->path();
        db_->setOrder(oldOrder_);
        app::CLOSEDB(t_.get());
        t_.reset();
        return false;
    }

    // The structure tree of the cable's system.
    std::shared_ptr<classification::OYOBS> treeOf(long sys) const {
        for (const auto& candidate : trees_)
            if (candidate && candidate->_XOOSYSTEM && cdSystemNumber(candidate->_XOOSYSTEM->_XCOZ) == sys)
                return candidate;
        return nullptr;
    }

    // The distribution and line the cable record belongs to, its number and sort.
    CDKEY keyOf(const classification::OYOBS& tree) const {
        auto& db = *db_;
        CDKEY key;
        const std::string lineOz = common::trimSpaces(db.getString("LINENR"));
        const auto* mask = tree._XOOSYSTEM->_XOOZMASK.get();
        if (mask)
            if (auto d = tree.SEEKOB(mask->GETTITELOZPARTS(lineOz, 1, 1))) key.dist = d->_XCDESCR;
        if (auto l = tree.SEEKOB(lineOz)) key.line = l->shortcutProper() + " | " + l->_XCDESCR;
        key.knr = db.getString("KNR");
        key.sortnr = db.getString("SORTNR");
        return key;
    }

    // The sections and links of the cable record.
    CDRUNS runsOf() const {
        auto& db = *db_;
        CDRUNS runs;
        runs.trVa = common::MEMO2ARRAYCRLF(db.getMemo("TR_VA"));
        runs.trLen = common::MEMO2ARRAYCRLF(db.getMemo("TR_MENGE"));
        runs.tr = common::MEMO2ARRAYCRLF(db.getMemo("TR"));
        runs.trVav = common::MEMO2ARRAYCRLF(db.getMemo("TR_VAV"));
        runs.trLenV = common::MEMO2ARRAYCRLF(db.getMemo("TR_MENGEV"));
        runs.ownVa = db.getString("VA");
        runs.freeLength = db.getNumber("MENGE");
        runs.linkTf = common::trimSpaces(db.getString("LINKTF"));
        runs.linkTt = common::trimSpaces(db.getString("LINKTT"));
        return runs;
    }

    // The record's cable and its added cables, each with its count.
    static std::vector<CDCABLE> cablesOf(const cables::OXCMCABLE& cable, app::OXDBSERVER& db) {
        std::vector<CDCABLE> list;
        auto factorOf = [](int n) { return n <= 0 ? 1.0 : static_cast<double>(n); };
        list.push_back({db.getString("KABEL_ART"), db.getString("KABEL_DIM"), factorOf(db.getNumber("ANZAHL"))});
        for (const auto& add : cable._XAADDCABLE)
            list.push_back({add._XCKABELART, add._XCKABELDIM, factorOf(add._XSIANZAHL)});
        return list;
    }

    // Connects the cable in its drawing so its parts can be highlighted;
    // false when the drawing or its settings are not there.
    bool connectInDrawing(cables::OXCMCABLE& cable, const std::string& dwg,
                          const std::shared_ptr<classification::OYOBS>& tree) {
        auto* manager = objects::docManager();
        auto d = in_->SEEKDWGLOGICAL(dwg);
        if (!d || !manager) return false;
        const std::string& mat = d->_XCMATFILE;
        const std::string base = mat.size() > 4 ? mat.substr(0, mat.size() - 4) : mat;
        if (!manager->SYNC(base) || !manager->_XODOC) return false;
        auto settings = manager->_XODOC->GETSETTINGSOBJECT();
        if (!settings) return false;
        engine_->_XOSETTINGS = settings;
        engine_->_XODWG = d;
        engine_->_XOOBS(tree);
        cable.CONNECT(true);
        return true;
    }

    // The rows of the current cable record; false when one cannot be written.
    bool writeRecord(const std::string& dwg, const std::shared_ptr<classification::OYOBS>& tree) {
        auto& db = *db_;
        const CDKEY key = keyOf(*tree);
        const CDRUNS runs = runsOf();
        cables::OXCMCABLE cable(highlight_ ? engine_ : nullptr);
        cable.READFROMDB(db);
        const std::vector<CDCABLE> list = cablesOf(cable, db);
        const bool visible = highlight_ && connectInDrawing(cable, dwg, tree);
        CDROWS rows{*t_, *engine_, *vis_, cable, key, runs, dwg, visible, metric_};
        for (const auto& c : list)
            if (!rows.writeCable(c)) return false;
        return true;
    }

    OXM& oxm_;
    const std::shared_ptr<cables::OXCM>& engine_;
    const std::vector<std::shared_ptr<classification::OYOBS>>& trees_;
    const bool allDrawings_, highlight_;
    app::OXDBSERVERPTR t_;
    std::shared_ptr<drawings::OXDWGS> in_;
    std::optional<cables::OXCMVIS> vis_;
    std::optional<cables::OXCM::ENDSYMBOLRUN> endSymbols_;
    app::OXDBSERVER* db_ = nullptr;  // the engine's cable table
    int oldOrder_ = 0;
    bool metric_ = false;
};

}  // namespace

bool COLLECTCABLEDATA(OXM& oxm, const std::shared_ptr<cables::OXCM>& engine,
                      const std::vector<std::shared_ptr<classification::OYOBS>>& trees, bool allDrawings,
                      bool highlight, const std::string& folder) {
    const std::string dir = folder.empty() ? app::currentProjectDirectory() : folder;
    CableExport cableExport(oxm, engine, trees, allDrawings, highlight);
    if (!cableExport.createTable(dir)) return false;
    return cableExport.writeRecords();
}

bool OXM::GETCABLEDATA(bool allDrawings, bool highlight) {
    std::shared_ptr<cables::OXCM> engine =
        highlight ? cables::OXCM::INIT() : cables::OXCM::INIT({}, nullptr, nullptr, nullptr, nullptr, nullptr, true);
    if (!engine || engine->_XSIRC == -1) return false;
    const auto* setup = app::appObject();
    const classification::OYOSYSTEMS systems(fs::join(setup ? setup->CSOFT2() : std::string(), "OXCM.INI").string());
    _XCNOTSAVED.clear();
    // The cables' refreshed data (in the table every workstation keeps open)
    // and the export made from it change together or not at all.
    std::vector<dbf::Table*> shared;
    if (engine->_XODB) shared.push_back(engine->_XODB.get());
    const bool ok = RUNEVALUATIONUNIT(_XCNOTSAVED, {"CMEXPORT.DBF", "CMEXPORT.DBT", "MVLT.INI"}, shared, [&] {
        std::vector<std::shared_ptr<classification::OYOBS>> trees;
        for (const auto& system : systems.AOSYSTEMS()) {
            auto tree = std::make_shared<classification::OYOBS>(
                fs::join(app::currentProjectDirectory(), "CMSTRUCT.DBF").string(), system);
            trees.push_back(tree);
            engine->_XOOBS(tree);
            engine->REFRESHCABLEDATA(_XODWGS);
        }
        // A cable whose refreshed data could not be stored would go out stale.
        if (fs::lastWriteFailure()) return false;
        return COLLECTCABLEDATA(*this, engine, trees, allDrawings, highlight, {});
    });
    engine->DESTROY();
    return ok;
}

}  // namespace tamo::results
