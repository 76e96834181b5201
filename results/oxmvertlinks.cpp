#include "results/oxmvertlinks.h"

#include <algorithm>

#include "app/values/appvalues.h"
#include "app/text/translator.h"
#include "classification/ozmaske.h"
#include "app/tables/tablerebuild.h"
#include "common/strings.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "tender/model/lv.h"

namespace tamo::results {

namespace matlink {

std::string pad(const std::string& s, int width) {
    const std::size_t n = cp::utf8Length(s);
    return n >= static_cast<std::size_t>(width) ? s : s + std::string(static_cast<std::size_t>(width) - n, ' ');
}

int widthOf(const dbf::Table& t, const char* field, int fallback) {
    for (const auto& f : t.structure())
        if (f.name == field) return f.length;
    return fallback;
}

void positionCells(const KABLINKOWNER* owner, const std::string& oz, const std::string& lbub, const std::string& upos,
                   std::string& ozCell, std::string& textCell) {
    ozCell.clear();
    textCell.clear();
    if (common::trimSpaces(oz).empty()) return;
    const auto* mask = owner && owner->_XOLVSERVER ? owner->_XOLVSERVER->OOZMASKE() : nullptr;
    auto* lv = owner && owner->_XOLVSERVER ? owner->_XOLVSERVER->OLV() : nullptr;
    ozCell = mask ? mask->OZINTERN2DSP(oz, lbub, upos) : common::trimSpaces(oz);
    if (lv && lv->SEEKPOS(oz, lbub, upos) && lv->ODB())
        textCell = common::trimSpaces(lv->ODB()->getString("DSPSTRING"));
    else
        textCell = app::_T("Pos nicht gefunden !");
}

bool rewriteLinkTable(app::OXDBSERVERPTR& held, std::size_t rows,
                      const std::function<bool(std::size_t, dbf::Table&)>& write) {
    const dbf::Structure layout = held->structure();
    const bool ok = app::rebuildTableFromRows(*held, layout, rows,
                                               [&](std::size_t i, app::OXDBSERVER& to) { return write(i, to); });
    held.reset();
    return ok;
}

}  // namespace matlink

namespace {

constexpr int kVertLinkCharWidth = 6;

std::string vlSortKey(const OXMVERTLINK& l) {
    return matlink::pad(l._XCDESCR, l.descrWidth) + matlink::pad(l._XCTYPE, l.typeWidth);
}

}  // namespace

void OXMVERTLINK::READFROMLINKDB(const dbf::Table& t) {
    _XCDESCR = t.getString("MDESCR");
    _XCTYPE = t.getString("MTYPE");
    _XCOZ = t.getString("OZ");
    _XCLBUB = t.getString("LB_UB");
    _XCUPOS = t.getString("UPOS");
    descrWidth = matlink::widthOf(t, "MDESCR", 128);
    typeWidth = matlink::widthOf(t, "MTYPE", 80);
}

void OXMVERTLINK::READFROMDATADB(const dbf::Table& t) {
    _XCDESCR = t.getString("MATERIAL");
    _XCTYPE = t.getString("AUSF");
    _XCOZ = _XCLBUB = _XCUPOS = {};
    descrWidth = matlink::widthOf(t, "MATERIAL", 128);
    typeWidth = matlink::widthOf(t, "AUSF", 80);
}

bool OXMVERTLINK::SAVE2LINKDB(dbf::Table& t) const {
    // An old narrow table that could not be widened cuts a longer material.
    return t.putString("MDESCR", _XCDESCR) && t.putString("MTYPE", _XCTYPE) && t.putString("OZ", _XCOZ) &&
           t.putString("LB_UB", _XCLBUB) && t.putString("UPOS", _XCUPOS);
}

bool OXMVERTLINK::hasPosition() const { return !common::trimSpaces(_XCOZ).empty(); }

gui::ListViewItem OXMVERTLINK::BUILDLVITEM() const {
    gui::ListViewItem row;
    BUILDLVITEM(row);
    return row;
}

void OXMVERTLINK::BUILDLVITEM(gui::ListViewItem& row) const {
    row.texts["MAT_DESCR"] = common::trimSpaces(_XCDESCR);
    row.texts["MAT_TYPE"] = common::trimSpaces(_XCTYPE);
    matlink::positionCells(_XOVERTLINKS.get(), _XCOZ, _XCLBUB, _XCUPOS, row.texts["MAT_OZ"], row.texts["MAT_KT"]);
}

OXMVERTLINKS::OXMVERTLINKS(const std::string& file, KABLINKPOSSOURCE* source, bool withoutBom)
    : _XOLVSERVER(source) {
    owner_->_XOLVSERVER = source;
    const std::string dir = app::currentProjectDirectory();
    app::OXDBSERVERPTR t;
    if (!app::OOPEN_DBF(file.empty() ? fs::join(dir, "VERTLINK.DBF").string() : file, "", true, t)) {
        _XSIRC = -1;
        return;
    }
    for (bool more = t->goTop(); more && !t->eof(); more = t->skip()) {
        if (t->deleted()) continue;
        auto l = newLink();
        l->READFROMLINKDB(*t);
        ADDLINK(l);
    }
    app::CLOSEDB(t.get());
    t.reset();
    if (!withoutBom) {
        if (!app::OOPEN_DBF(fs::join(dir, "OXSTKL.DBF").string(), fs::join(dir, "OXSTKL.IX1").string(), true, t)) {
            _XSIRC = -1;
            return;
        }
        for (bool more = t->goTop(); more && !t->eof(); more = t->skip()) {
            if (t->deleted()) continue;
            auto l = newLink();
            l->READFROMDATADB(*t);
            // A stored material is refused: the stored link keeps its position.
            ADDLINK(l);
        }
        app::CLOSEDB(t.get());
    }
    SORTLINKS();
}

bool OXMVERTLINKS::ADDLINK(const OXMVERTLINKPTR& link) {
    if (!link || SEEKLINK(*link) != 0) return false;
    links.push_back(link);
    return true;
}

int OXMVERTLINKS::SEEKLINK(const OXMVERTLINK& key) const {
    const std::string descr = common::trimSpaces(key._XCDESCR), type = common::trimSpaces(key._XCTYPE);
    for (std::size_t i = 0; i < links.size(); ++i)
        if (common::trimSpaces(links[i]->_XCDESCR) == descr && common::trimSpaces(links[i]->_XCTYPE) == type)
            return static_cast<int>(i) + 1;
    return 0;
}

OXMVERTLINKPTR OXMVERTLINKS::GETLINKBYINDEX(int n) const {
    if (n < 1 || n > IHOWMANY()) return nullptr;
    return links[static_cast<std::size_t>(n - 1)];
}

OXMVERTLINKS& OXMVERTLINKS::SORTLINKS() {
    std::stable_sort(links.begin(), links.end(),
                     [](const auto& a, const auto& b) { return vlSortKey(*a) < vlSortKey(*b); });
    return *this;
}

void OXMVERTLINKS::MERGELINKS(const OXMVERTLINKS& other) {
    for (const auto& o : other.links) {
        if (const int n = SEEKLINK(*o)) {
            // Empty positions of the other project clear the one here.
            auto& l = *links[static_cast<std::size_t>(n - 1)];
            l._XCOZ = o->_XCOZ;
            l._XCLBUB = o->_XCLBUB;
            l._XCUPOS = o->_XCUPOS;
        } else {
            ADDLINK(o);
        }
    }
    SORTLINKS();
}

void OXMVERTLINKS::SETUPLV(gui::ListView& lv) const {
    struct Col {
        const char* name;
        const char* caption;
        int chars;
    };
    for (const Col& c : {Col{"MAT_DESCR", "Material", 20}, Col{"MAT_TYPE", "Ausführung", 20}, Col{"MAT_OZ", "OZ", 9},
                         Col{"MAT_KT", "Pos", 15}})
        lv.addColumn({c.name, app::_T(c.caption, "LISTVIEW_COLUMN"), c.chars * kVertLinkCharWidth, 0});
    gui::setIconRowHeight(lv);
}

void OXMVERTLINKS::LINKS2LV(gui::ListView& lv) const {
    lv.deleteAll();
    for (const auto& l : links) {
        auto row = l->BUILDLVITEM();
        row.values["MAT_DESCR"] = l;
        lv.addItem(row);
    }
    lv.deselectAll();
    if (lv.itemCount() < 1) return;
    lv.setCurrentItemNo(1);
    lv.setFocusedItem(1);
    lv.ensureVisible(1);
}

bool OXMVERTLINKS::SAVE2DB(const std::string& file) const {
    app::OXDBSERVERPTR t;
    const std::string path =
        file.empty() ? fs::join(app::currentProjectDirectory(), "VERTLINK.DBF").string() : file;
    if (!app::OOPEN_DBF(path, "", false, t)) return false;
    std::vector<OXMVERTLINKPTR> kept;
    for (const auto& l : links)
        if (l->hasPosition()) kept.push_back(l);
    return matlink::rewriteLinkTable(t, kept.size(),
                                     [&](std::size_t i, dbf::Table& to) { return kept[i]->SAVE2LINKDB(to); });
}

}  // namespace tamo::results
