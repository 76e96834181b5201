/*
 * Gathers the cables that run through one route section of the current drawing and turns them into
 * rows for two list views. INIT has to succeed first, since it opens the cable table, the drawing
 * entry and the master data that the later steps share. GETDATA then walks the drawing's cable
 * rows, keeps those whose route memo names the section and fills the record list. From that list
 * the summary groups by type and dimension, while the detail list sorts the records and shows them
 * one by one. The column setup and the row builders meet only through the column names, so a name
 * changed on one side must change on the other.
 */
#include "raceways/oxtrinfo.h"

#include <algorithm>
#include <map>

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/oxlv.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "cables/cmtable.h"
#include "cables/oxcm.h"
#include "cables/oxcmcable.h"
#include "cables/oxkabelstamm.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "drawings/oxdwg.h"
#include "drawings/oxdwgs.h"
#include "objects/oxi.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"

namespace tamo::raceways {

namespace {

// Pixels per character; column sizes are given in characters and multiplied by this.
constexpr int kTrInfoCharWidth = 7;

struct TrInfoColumn {
    const char* name;
    std::string caption;
    int chars;
    bool right = false;
};

// An untranslated "Dimension" has 9 characters, so it needs 10 and beats the 8 asked for: the
// column becomes 70 wide. "Kabel" with 20 asked for stays at 20, which gives 140.
void trInfoColumns(gui::ListView& lv, const std::vector<TrInfoColumn>& cols) {
    for (const auto& c : cols) {
        // Never narrower than the caption, so no heading is cut.
        const int chars = std::max(c.chars,
                                   static_cast<int>(cp::utf8Length(app::_T(c.caption, "LISTVIEW_COLUMN"))) + 1);
        app::addListColumn(lv, {c.name, c.caption, chars * kTrInfoCharWidth, c.right ? 1 : 0});
    }
}

// A number that does not fit the field's width is written in full: the
// width only ever pads, and the texts are trimmed.
std::string trInfoNumber(double v, int decimals) { return num::toText(v, decimals); }

// Without a setup object the answer is no, so the fill factor column stays hidden.
bool trInfoUkOnly() {
    const app::OYSETUP* s = app::appObject();
    return s && s->_XLUK && !app::isUsEdition();
}

}  // namespace

OXTRINFO::OXTRINFO() = default;
// DESTROY drops its pointers after use, so an explicit call before destruction does no harm.
OXTRINFO::~OXTRINFO() { DESTROY(); }

// Can be called again: status and records are reset first. Each failure returns early with _XSIRC
// at -1, and GETDATA tests that value before it touches the database.
OXTRINFO& OXTRINFO::INIT() {
    _XSIRC = 0;
    records_.clear();
    cm_ = cables::OXCM::INIT({}, nullptr, nullptr, nullptr, nullptr, nullptr, true);
    if (!cm_ || cm_->_XSIRC == -1) {
        _XSIRC = -1;
        return *this;
    }
    // The list is only needed for the search. The drawing found is held by its own shared pointer
    // and outlives it.
    auto list = std::make_shared<drawings::OXDWGS>();
    // A project without drawing list shows empty lists, not the database's retry box.
    if (!fs::fileExists(fs::join(app::currentProjectDirectory(), "PLAN_LIS.DBF").string()) ||
        !list->READFROMDB({"IN"})) {
        _XSIRC = -1;
        return *this;
    }
    // No manager, no open document and a document not in the list all end as a null drawing, so
    // one test covers the three cases.
    objects::OXIDOCMANAGER* manager = objects::docManager();
    objects::OXIDOC* doc = manager ? manager->_XODOC : nullptr;
    drawing_ = doc ? list->SEEKDWG(doc->_XCDBNAME) : nullptr;
    if (!drawing_) {
        _XSIRC = -1;
        return *this;
    }
    stamm_ = std::make_unique<cables::OXKABELSTAMM>();
    // The table file is checked before INIT runs on it, so a missing file ends in the error status
    // here.
    if (!fs::fileExists(stamm_->tablePath())) {
        _XSIRC = -1;
        return *this;
    }
    stamm_->INIT();
    if (stamm_->_XSIRC == -1) _XSIRC = -1;
    return *this;
}

void OXTRINFO::DESTROY() {
    if (cm_) cm_->DESTROY();
    cm_.reset();
    stamm_.reset();
}

OXTRINFORECPTR OXTRINFO::GETRECBYINDEX(int n) const {
    if (n < 1 || n > IHOWMANY()) return nullptr;
    return records_[static_cast<std::size_t>(n - 1)];
}

// Without a match the diameter and fill factor keep their 0, and the record is still listed.
void OXTRINFO::lookUp(OXTRINFOREC& rec) const {
    if (!stamm_) return;
    if (auto dim = stamm_->SEEKKABEL(rec._XCKABEL_ART, rec._XCKABEL_DIM)) {
        rec._XFMM = dim->_XFMM;
        rec._XFFILLFACT = dim->_XFFILLFACT;
    }
}

// Main and extra cables both enter through here, so no record reaches the list without its master
// data lookup.
void OXTRINFO::addRecord(OXTRINFORECPTR rec) {
    lookUp(*rec);
    records_.push_back(std::move(rec));
}

void OXTRINFO::GETDATA(const objects::OXIOBJECT& route) {
    // Cleared before the guard, so a failed INIT leaves an empty list and not the cables of an
    // earlier section.
    records_.clear();
    if (_XSIRC == -1 || !cm_ || !cm_->_XODB || !drawing_) return;

    // The trees are read again at each gathering: the structure may have
    // changed while the dialog was open.
    const app::OYSETUP* setup = app::appObject();
    const classification::OYOSYSTEMS systems(fs::join(setup ? setup->CSOFT2() : std::string(), "OXCM.INI").string());
    std::vector<std::shared_ptr<classification::OYOBS>> trees;
    const std::string structure = fs::join(app::currentProjectDirectory(), "CMSTRUCT.DBF").string();
    for (const auto& system : systems.AOSYSTEMS())
        if (system) trees.push_back(std::make_shared<classification::OYOBS>(structure, system));

    // The CAD handle is the link between section and cable: a cable row belongs here when its TR
    // memo has a line equal to this handle.
    const std::string handle = route.GETPROPVALUE(objects::OXI::KPROPCADHANDLE);
    const std::string dwg = common::trimSpaces(drawing_->_XCLOGICALNAME);
    auto& db = *cm_->_XODB;
    // The loop below stops at the first row of another drawing, so it depends on an order that
    // keeps a drawing's rows together. The seek key is padded to 8 characters, while the loop
    // compares trimmed names.
    db.setOrder(1);
    // An empty handle must stop here, because the substring test below would find it in every
    // memo.
    if (dwg.empty() || handle.empty() || !db.seek(cables::OXCM::pad(dwg, 8))) return;
    for (; !db.eof() && common::trimSpaces(db.getString("DWG")) == dwg; db.skip()) {
        const std::string tr = db.getMemo("TR");
        // A cheap filter before any tree is searched. It can let too much through: handle "1A" is
        // found in "1A3", and the comparison per memo line below then rejects it.
        if (tr.empty() || tr.find(handle) == std::string::npos) continue;
        const std::string sysnr = db.getString("SYSNR");
        const std::string linenr = db.getString("LINENR");
        std::shared_ptr<classification::OYOBS> tree;
        for (const auto& t : trees)
            if (t->_XOOSYSTEM && t->_XOOSYSTEM->_XCOZ == sysnr) {
                tree = t;
                break;
            }
        // A row whose system has no tree is left out entirely, unlike a line missing from the
        // tree, which falls back to its number.
        if (!tree) continue;
        const auto& mask = tree->_XOOSYSTEM->_XOOZMASK;
        classification::OYOBPTR parent, line;
        // A tree that failed to load leaves both pointers null; the record then has no
        // distribution text and shows the raw line number.
        if (tree->_XSIRC != -1) {
            if (mask) parent = tree->SEEKOB(mask->GETTITELOZPARTS(linenr, 1, 1));
            line = tree->SEEKOB(linenr);
        }
        // One record per matching memo line, so a handle entered twice in the memo yields the
        // cable twice.
        for (const auto& trLine : common::MEMO2ARRAYCRLF(tr)) {
            if (trLine != handle) continue;
            auto rec = std::make_shared<OXTRINFOREC>();
            if (parent) rec->_XCDIST = parent->_XCDESCR;
            // The field's padding is no part of the line's OZ.
            rec->_XCLINE = line ? line->_XCDESCR : common::rtrimSpaces(linenr);
            const std::string name = common::trimSpaces(db.getString("KNAME"));
            // A name entered by hand or stored in KNAME wins; otherwise the number is built from
            // the line text chosen just above, so that assignment has to come first.
            rec->_XCKNR = !name.empty() ? name
                                        : cables::OXCM::BUILDKNR(rec->_XCLINE, common::trimSpaces(db.getString("KNR")));
            rec->_XCKABEL_ART = db.getString("KABEL_ART");
            rec->_XCKABEL_DIM = db.getString("KABEL_DIM");
            rec->_XIANZAHL = static_cast<std::int32_t>(db.getNumber("ANZAHL"));
            // The parts are joined as stored, without trimming, and the detail list compares the
            // result as plain text.
            rec->_XCSORT = sysnr + linenr + db.getString("SORTNR");
            // Copied now because the record is moved away on the next line and the extra cables
            // still need the key.
            const std::string sortKey = rec->_XCSORT;
            addRecord(std::move(rec));

            cables::OXCMCABLE cable(cm_);
            cable.READFROMDB(db);
            // Extra cables get the key of their main cable but no distribution, line or number, so
            // those cells stay blank. Being added right after it, they also stay behind it in the
            // stable sort.
            for (const auto& extra : cable._XAADDCABLE) {
                auto x = std::make_shared<OXTRINFOREC>();
                x->_XCKABEL_ART = extra._XCKABELART;
                x->_XCKABEL_DIM = extra._XCKABELDIM;
                x->_XIANZAHL = extra._XSIANZAHL;
                x->_XCSORT = sortKey;
                addRecord(std::move(x));
            }
        }
    }
}

// ---- the summary ----------------------------------------------------------------------------------

void OXTRINFO::SETUPKUMLV(gui::ListView& lv) const {
    const bool us = app::isUsEdition();
    std::vector<TrInfoColumn> cols = {{"KABEL_ART", "Kabel", 20},
                                      {"KABEL_DIM", "Dimension", 8},
                                      {"KABEL_ANZAHL", "Menge", 6, true},
                                      {"KABEL_MM", us ? "[sq inch]" : "[mm2]", 12, true},
                                      {"KABEL_KG", us ? "[lbs/Mft]" : "[kg]", 10, true}};
    // KUMITEMS leaves this cell out under the same condition; keep the two in step.
    if (!us) cols.push_back({"KABEL_KWHJEM", "[kWh/m]", 12, true});
    trInfoColumns(lv, cols);
    gui::setIconRowHeight(lv);
}

// Builds groups in order of first appearance, sorts them, then adds the totals. The total row is
// added even when there are no records, so the result is never empty.
std::vector<gui::ListViewItem> OXTRINFO::KUMITEMS() const {
    struct Group {
        std::string type, dim;
        long long count = 0;
    };
    std::vector<Group> groups;
    // Maps a group's key to its position in the vector. The positions hold only until the sort
    // below, so the map must not be used after it.
    std::map<std::string, std::size_t> at;
    for (const auto& r : records_) {
        // Exact texts: a padded table text and a trimmed extra cable text are two groups.
        const std::string key = r->_XCKABEL_ART + r->_XCKABEL_DIM;
        auto it = at.find(key);
        if (it == at.end()) {
            it = at.emplace(key, groups.size()).first;
            groups.push_back({r->_XCKABEL_ART, r->_XCKABEL_DIM, 0});
        }
        groups[it->second].count += r->_XIANZAHL;
    }
    // The dimension goes through its own sort text, so the order does not follow the raw dimension
    // string.
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
        return a.type + cables::OXKABELDIMSORTSTRING(a.dim) < b.type + cables::OXKABELDIMSORTSTRING(b.dim);
    });

    const bool us = app::isUsEdition();
    std::vector<gui::ListViewItem> out;
    long long total = 0;
    double mm = 0.0, kg = 0.0, kwh = 0.0;
    for (const auto& g : groups) {
        gui::ListViewItem item;
        item.texts["KABEL_ART"] = common::trimSpaces(g.type);
        item.texts["KABEL_DIM"] = common::trimSpaces(g.dim);
        item.texts["KABEL_ANZAHL"] = std::to_string(g.count);
        // A group unknown to the master data still shows its type, dimension and count, but has no
        // area, weight or fire load and does not enter the totals, the total count included.
        if (auto dim = stamm_ ? stamm_->SEEKKABEL(g.type, g.dim) : nullptr) {
            const double n = static_cast<double>(g.count);
            // The area is the square around the cable, not its circle: diameter 10 with 3 cables
            // gives 300. The stored weight is divided by 1000 first, so 150 with 4 cables gives
            // 0.6.
            const double m = dim->_XFMM * dim->_XFMM * n, k = dim->_XFKG / 1000.0 * n, f = dim->_XFKWHJEM * n;
            item.texts["KABEL_MM"] = trInfoNumber(m, us ? 3 : 1);
            item.texts["KABEL_KG"] = trInfoNumber(k, 3);
            if (!us) item.texts["KABEL_KWHJEM"] = trInfoNumber(f, 2);
            total += g.count;
            mm += m;
            kg += k;
            kwh += f;
        }
        out.push_back(std::move(item));
    }
    gui::ListViewItem sum;
    sum.texts["KABEL_ART"] = app::_T("Gesamt:");
    sum.texts["KABEL_ANZAHL"] = std::to_string(total);
    sum.texts["KABEL_MM"] = trInfoNumber(mm, us ? 3 : 1);
    sum.texts["KABEL_KG"] = trInfoNumber(kg, 3);
    if (!us) sum.texts["KABEL_KWHJEM"] = trInfoNumber(kwh, 2);
    out.push_back(std::move(sum));
    return out;
}

// Clears the rows only; the columns must already have been set up by SETUPKUMLV.
void OXTRINFO::KUM2LV(gui::ListView& lv) const {
    lv.deleteAll();
    for (const auto& item : KUMITEMS()) lv.addItem(item);
}

// ---- the detail list ------------------------------------------------------------------------------

void OXTRINFO::SETUPDETAILLV(gui::ListView& lv, bool full) const {
    const bool us = app::isUsEdition();
    std::vector<TrInfoColumn> cols;
    if (full) cols.push_back({"KABEL_NR", "Nr", 4});
    cols.push_back({"KABEL_DIST", "Verteiler/System", 12});
    cols.push_back({"KABEL_LINE", "Linie/Stromkreis", 12});
    cols.push_back({"KABEL_KNR", "Kabel-Nr.", 12});
    cols.push_back({"KABEL_ART", "Kabel", 15});
    cols.push_back({"KABEL_DIM", "Dimension", 8});
    if (full) {
        cols.push_back({"KABEL_DIAMETER", us ? "Diameter [inch]" : "Durchmesser [mm]", us ? 11 : 9, true});
        if (trInfoUkOnly()) cols.push_back({"KABEL_FILLFACT", "Füllfaktor", 9, true});
    }
    trInfoColumns(lv, cols);
    gui::setIconRowHeight(lv);
}

// Sorts the member list itself, which is why this is not const: GETRECBYINDEX and records() follow
// the new order afterwards.
std::vector<gui::ListViewItem> OXTRINFO::DETAILITEMS(bool full) {
    std::stable_sort(records_.begin(), records_.end(),
                     [](const OXTRINFORECPTR& a, const OXTRINFORECPTR& b) { return a->_XCSORT < b->_XCSORT; });
    const bool us = app::isUsEdition();
    std::vector<gui::ListViewItem> out;
    int no = 0;
    for (const auto& r : records_) {
        gui::ListViewItem item;
        if (full) {
            // Counts from 1 over the sorted list, extra cables included, so the number shown is
            // also the index GETRECBYINDEX takes.
            item.texts["KABEL_NR"] = std::to_string(++no);
            item.texts["KABEL_DIAMETER"] = trInfoNumber(r->_XFMM, us ? 3 : 1);
            // Filled for every edition, although SETUPDETAILLV adds the column for the UK setup
            // only.
            item.texts["KABEL_FILLFACT"] = trInfoNumber(r->_XFFILLFACT, 2);
        }
        item.texts["KABEL_DIST"] = r->_XCDIST;
        item.texts["KABEL_LINE"] = r->_XCLINE;
        item.texts["KABEL_KNR"] = r->_XCKNR;
        item.texts["KABEL_ART"] = common::trimSpaces(r->_XCKABEL_ART);
        item.texts["KABEL_DIM"] = common::trimSpaces(r->_XCKABEL_DIM);
        out.push_back(std::move(item));
    }
    return out;
}

void OXTRINFO::DETAILS2LV(gui::ListView& lv, bool full) {
    const auto items = DETAILITEMS(full);
    lv.deleteAll();
    for (const auto& item : items) lv.addItem(item);
}

}  // namespace tamo::raceways
