#include "results/oxmcabledata.h"

#include <cmath>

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

bool COLLECTCABLEDATA(OXM& oxm, const std::shared_ptr<cables::OXCM>& engine,
                      const std::vector<std::shared_ptr<classification::OYOBS>>& trees, bool allDrawings,
                      bool highlight, const std::string& folder) {
    const std::string dir = folder.empty() ? app::currentProjectDirectory() : folder;
    app::OXDBSERVERPTR t;
    if (!RECREATEINTERMEDIATEDBF(fs::join(dir, "CMEXPORT.DBF").string(), cableExportLayout(), {}, t)) return false;

    std::shared_ptr<drawings::OXDWGS> in;
    if (highlight) {
        in = std::make_shared<drawings::OXDWGS>();
        in->READFROMDB({"IN"});
    }
    cables::OXCMVIS vis(engine);
    const cables::OXCM::ENDSYMBOLRUN endSymbols(*engine);
    auto& db = *engine->_XODB;
    const int oldOrder = db.order();
    oxm._XCNOTSAVED.clear();
    // A row that cannot be written ends the export.
    auto fail = [&] {
        oxm._XCNOTSAVED = t->path();
        db.setOrder(oldOrder);
        app::CLOSEDB(t.get());
        t.reset();
        return false;
    };
    // With the US edition's metric switch each quantity is written in metres
    // as its row is written; the rows' own arithmetic (the links taken off
    // the connection row) stays in the project unit the cables store.
    const bool metric = app::usMetricLists();
    auto putQuantity = [&](double projectUnits, double* stored = nullptr) {
        return app::putListLength(*t, "MENGE", projectUnits, metric, stored);
    };
    db.setOrder(2);
    for (bool more = db.goTop(); more && !db.eof(); more = db.skip()) {
        if (db.deleted()) continue;
        const std::string dwg = common::trimSpaces(db.getString("DWG"));
        if (!allDrawings && !oxm._XODWGS.SEEKDWGLOGICAL(dwg)) continue;
        const long sys = cdSystemNumber(db.getString("SYSNR"));
        std::shared_ptr<classification::OYOBS> tree;
        for (const auto& candidate : trees)
            if (candidate && candidate->_XOOSYSTEM && cdSystemNumber(candidate->_XOOSYSTEM->_XCOZ) == sys) {
                tree = candidate;
                break;
            }
        if (!tree) continue;

        CDKEY key;
        const std::string lineOz = common::trimSpaces(db.getString("LINENR"));
        const auto* mask = tree->_XOOSYSTEM->_XOOZMASK.get();
        if (mask)
            if (auto d = tree->SEEKOB(mask->GETTITELOZPARTS(lineOz, 1, 1))) key.dist = d->_XCDESCR;
        if (auto l = tree->SEEKOB(lineOz)) key.line = l->shortcutProper() + " | " + l->_XCDESCR;
        key.knr = db.getString("KNR");
        key.sortnr = db.getString("SORTNR");

        const auto trVa = common::MEMO2ARRAYCRLF(db.getMemo("TR_VA"));
        const auto trLen = common::MEMO2ARRAYCRLF(db.getMemo("TR_MENGE"));
        const auto tr = common::MEMO2ARRAYCRLF(db.getMemo("TR"));
        const auto trVav = common::MEMO2ARRAYCRLF(db.getMemo("TR_VAV"));
        const auto trLenV = common::MEMO2ARRAYCRLF(db.getMemo("TR_MENGEV"));
        const std::string ownVa = db.getString("VA");
        const double freeLength = db.getNumber("MENGE");
        const std::string linkTf = common::trimSpaces(db.getString("LINKTF")),
                          linkTt = common::trimSpaces(db.getString("LINKTT"));

        cables::OXCMCABLE cable(highlight ? engine : nullptr);
        cable.READFROMDB(db);
        std::vector<CDCABLE> list;
        auto factorOf = [](int n) { return n <= 0 ? 1.0 : static_cast<double>(n); };
        list.push_back({db.getString("KABEL_ART"), db.getString("KABEL_DIM"), factorOf(db.getNumber("ANZAHL"))});
        for (const auto& add : cable._XAADDCABLE)
            list.push_back({add._XCKABELART, add._XCKABELDIM, factorOf(add._XSIANZAHL)});

        bool visible = false;
        if (highlight) {
            auto* manager = objects::docManager();
            auto d = in->SEEKDWGLOGICAL(dwg);
            if (d && manager) {
                const std::string& mat = d->_XCMATFILE;
                const std::string base = mat.size() > 4 ? mat.substr(0, mat.size() - 4) : mat;
                if (manager->SYNC(base) && manager->_XODOC)
                    if (auto settings = manager->_XODOC->GETSETTINGSOBJECT()) {
                        engine->_XOSETTINGS = settings;
                        engine->_XODWG = d;
                        engine->_XOOBS(tree);
                        cable.CONNECT(true);
                        visible = true;
                    }
            }
        }
        auto addVis = [&](int mode, const std::string& va) {
            if (!visible) return true;
            vis.REINIT();
            if (mode != cables::OXCMVIS::KADDMODEAUTO) cable._XCVA = common::trimSpaces(va);
            vis.ADDCABLE(cable, mode);
            const bool put = t->putMemo("VISDATA", t->getMemo("VISDATA") + vis.BUILDRVDATA(dwg, false, cable, mode));
            cable._XCVA = ownVa;
            return put;
        };

        for (const auto& c : list) {
            auto appendRow = [&] {
                return t->appendBlank() && (key.dist.empty() || t->putString("DIST", key.dist)) &&
                       (key.line.empty() || t->putString("LINENR", key.line)) && t->putString("KNR", key.knr) &&
                       t->putString("KNRDSP", cables::OXCM::BUILDKNR(common::trimSpaces(t->getString("LINENR")),
                                                                     common::trimSpaces(key.knr))) &&
                       t->putString("SORTNR", key.sortnr) && t->putString("KABEL_ART", c.art) &&
                       t->putString("KABEL_DIM", c.dim);
            };
            std::uint32_t connectionRow = 0;
            double connection = 0.0;
            for (std::size_t j = 0; j <= tr.size(); ++j) {
                bool ok = appendRow();
                if (j == 0) {
                    ok = ok && t->putString("VA", ownVa) && putQuantity(cdRound(freeLength * c.factor), &connection);
                    connectionRow = t->recNo();
                    if (!(ok && addVis(cables::OXCMVIS::KADDMODEAUTO, ownVa) && t->commit())) return fail();
                    continue;
                }
                if (trVa.size() >= j) ok = ok && t->putString("VA", trVa[j - 1]);
                ok = ok && putQuantity(trLen.size() < j ? 0.0 : cdRound(cdNumber(trLen[j - 1]) * c.factor));
                if (trLenV.size() >= j && trVav.size() >= j) {
                    if (cdNumber(trLenV[j - 1]) > 0.0 && !common::trimSpaces(trVav[j - 1]).empty())
                        ok = ok && putQuantity(cdRound((cdNumber(trLen.size() >= j ? trLen[j - 1] : std::string()) -
                                                        cdNumber(trLenV[j - 1])) *
                                                       c.factor));
                    ok = ok && addVis(cables::OXCMVIS::KADDMODETR, t->getString("VA")) && t->commit() && appendRow() &&
                         t->putString("VA", trVav[j - 1]) && putQuantity(cdRound(cdNumber(trLenV[j - 1]) * c.factor)) &&
                         addVis(cables::OXCMVIS::KADDMODETRV, trVav[j - 1]);
                } else {
                    ok = ok && addVis(cables::OXCMVIS::KADDMODETR, t->getString("VA"));
                }
                if (!(ok && t->commit())) return fail();
            }
            if (!linkTf.empty() && !linkTt.empty() && engine->_XOLINKS) {
                double sum = 0.0;
                for (const auto& s : engine->_XOLINKS->GETCABLE(linkTf, linkTt)) {
                    double stored = 0.0;
                    const bool ok = appendRow() && t->putString("VA", s._XCVA) &&
                                    putQuantity(cdRound(s._XFLENGTH * c.factor), &stored);
                    sum += stored;
                    if (!(ok && addVis(cables::OXCMVIS::KADDMODELINK, s._XCVA) && t->commit())) return fail();
                }
                if (sum != 0.0 && t->goTo(connectionRow) && !(putQuantity(connection - sum) && t->commit()))
                    return fail();
            }
        }
    }
    db.setOrder(oldOrder);
    app::CLOSEDB(t.get());
    t.reset();
    return true;
}

bool OXM::GETCABLEDATA(bool allDrawings, bool highlight) {
    std::shared_ptr<cables::OXCM> engine =
        highlight ? cables::OXCM::INIT() : cables::OXCM::INIT({}, nullptr, nullptr, nullptr, nullptr, nullptr, true);
    if (!engine || engine->_XSIRC == -1) return false;
    const auto* setup = app::appObject();
    const classification::OYOSYSTEMS systems(fs::join(setup ? setup->CSOFT2() : std::string(), "OXCM.INI").string());
    std::vector<std::shared_ptr<classification::OYOBS>> trees;
    for (const auto& system : systems.AOSYSTEMS()) {
        auto tree = std::make_shared<classification::OYOBS>(
            fs::join(app::currentProjectDirectory(), "CMSTRUCT.DBF").string(), system);
        trees.push_back(tree);
        engine->_XOOBS(tree);
        engine->REFRESHCABLEDATA(_XODWGS);
    }
    const bool ok = COLLECTCABLEDATA(*this, engine, trees, allDrawings, highlight, {});
    engine->DESTROY();
    return ok;
}

}  // namespace tamo::results
