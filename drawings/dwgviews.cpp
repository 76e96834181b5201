// The list views and lists of the drawing dialogs: columns, images and the
// rows of drawings, revisions and incoming/outgoing entries.
#include <memory>

#include <QPixmap>

#include "app/text/translator.h"
#include "app/ui/oxlv.h"
#include "classification/oyobs.h"
#include "common/resources.h"
#include "common/strings.h"
#include "drawings/dwgman.h"
#include "drawings/oxdwgs.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"

namespace tamo::drawings {

namespace {

// Pixels reckoned per character of column width: a column of 36 characters becomes 216 pixels
// wide.
constexpr int kCharWidth = 6;

// Each image is a resource type of its own, so the type argument picks the picture.
template <class R>
QPixmap pixmapOf() {
    return R().pixmap();
}

// The order of the images is part of the contract: rows refer to them by position counted from 1,
// and 0 stands for no image.
std::shared_ptr<gui::ImageList> imageList(int w, int h, std::initializer_list<QPixmap> images) {
    auto list = std::make_shared<gui::ImageList>(w, h);
    for (const auto& pm : images) list->add(pm);
    return list;
}

// One column as the tables below spell it. `name` is the key under which the rows file their text
// and values, `caption` is still untranslated, and `chars` is a width in characters.
struct Column {
    const char* name;
    const char* caption;
    int chars;
    bool right = false;
};

// An OXLV receives the caption as written in the table; for a plain list view the caption is
// translated here before the column is added.
void addColumns(gui::ListView& lv, std::initializer_list<Column> cols) {
    auto* oxlv = dynamic_cast<app::OXLV*>(&lv);
    for (const auto& c : cols) {
        gui::ListViewColumn col{c.name, c.caption, c.chars * kCharWidth, c.right ? 1 : 0};
        if (oxlv) {
            oxlv->ADDCOLUMN(col);
        } else {
            col.caption = app::_T(col.caption, "LISTVIEW_COLUMN");
            lv.addColumn(col);
        }
    }
}

// The numbers are positions in the image list that SETUPLV builds, so both must change together.
// Types other than the three named ones share image 4.
int typeImage(const std::string& type) {
    if (type == DWGMAN::KIN) return 1;
    if (type == DWGMAN::K1P) return 2;
    if (type == DWGMAN::K3P) return 3;
    return 4;
}

}  // namespace

// --- engine ----------------------------------------------------------------------------------

DWGMAN& DWGMAN::SETUPLV(gui::ListView& lv, bool shortForm) {
    // The short form drops index and date and gives their 4 + 8 characters to the title, 24 + 12 =
    // 36, so both forms are equally wide. BUILDLVITEM fills the two dropped columns regardless.
    if (shortForm) {
        addColumns(lv, {{"DWGS_IMAGE", "", 4},
                        {"DWGS_DWGNR", "Plan-Nr.", 6},
                        {"DWGS_NAME", "Zeichnungs-Name", 19},
                        {"DWGS_TITEL", "Titel", 36},
                        {"DWGS_BLATT", "Blatt", 5, true},
                        {"DWGS_VON", "Von", 5, true}});
    } else {
        addColumns(lv, {{"DWGS_IMAGE", "", 4},
                        {"DWGS_DWGNR", "Plan-Nr.", 6},
                        {"DWGS_NAME", "Zeichnungs-Name", 19},
                        {"DWGS_TITEL", "Titel", 24},
                        {"DWGS_INDEX", "Ind", 4},
                        {"DWGS_DATE", "Datum", 8},
                        {"DWGS_BLATT", "Blatt", 5, true},
                        {"DWGS_VON", "Von", 5, true}});
    }
    // The list view is given plain pointers below, so the keeper has to hold the image lists for
    // as long as the view uses them.
    auto& keeper = gui::keptImageLists(lv);
    keeper.images = imageList(16, 16,
                              {pixmapOf<common::BMPBUILDINGROOM>(), pixmapOf<common::_1PICON>(),
                               pixmapOf<common::_3PICON>(), pixmapOf<common::FOLDER>()});
    // With a single state image, state 1 shows the mark and state 0 shows none.
    keeper.states = imageList(16, 16, {pixmapOf<common::KXMARK>()});
    lv.setSmallImageList(keeper.images.get());
    lv.setStateImageList(keeper.states.get());
    return *this;
}

DWGMAN& DWGMAN::SETUPINDEXLV(gui::ListView& lv) {
    addColumns(lv, {{"INDEX_INDEX", "Index", 5},
                    {"INDEX_STATUS", "Status", 5},
                    {"INDEX_BY", "Bearb.", 5},
                    {"INDEX_BYDATE", "Datum", 7},
                    {"INDEX_DRAWNBY", "Gez.", 5},
                    {"INDEX_DRAWNDATE", "Datum", 7},
                    {"INDEX_CHK", "Gepr.", 5},
                    {"INDEX_CHKDATE", "Datum", 7},
                    {"INDEX_NOTE", "Bemerkung", 10},
                    {"INDEX_LINK", "DWG-Verknüpfung", 30}});
    auto& keeper = gui::keptImageLists(lv);
    // The empty picture comes first and the mark second; INDEX2LV relies on this when it gives the
    // current revision image 2.
    keeper.images = imageList(16, 16, {pixmapOf<common::KXEMPTY>(), pixmapOf<common::KXMARK>()});
    lv.setSmallImageList(keeper.images.get());
    return *this;
}

DWGMAN& DWGMAN::SETUPINOUTLV(gui::ListView& lv) {
    addColumns(lv, {{"INOUT_INDEX", "Index", 5},
                    {"INOUT_STATUS", "Status", 5},
                    {"INOUT_BY", "Bearb.", 5},
                    {"INOUT_BYDATE", "Datum", 7},
                    {"INOUT_MODE", "E/A", 4},
                    {"INOUT_WHO", "Partner", 8},
                    {"INOUT_NOTE", "Bemerkung", 10},
                    {"INOUT_LINK", "DWG-Verknüpfung", 30}});
    // No icons: the empty list only sets the row height.
    gui::setIconRowHeight(lv);
    return *this;
}

// Offers two types. A drawing of another type finds no entry here, which the dialogs handle by
// showing the box without a selection.
void DWGMAN::SETUPTYPELB(gui::ComboBox& cb) {
    cb.clear();
    cb.addItem(app::_T("Installationsplan", "DWGTYPE"), KIN);
    cb.addItem(app::_T("sonstiger Plan", "DWGTYPE"), KSO);
    cb.selectValue(KIN);
}

// Fills the list with the drawings of one group and selects a row. `selection` is a row number
// when selectionIsPosition is set, otherwise a record number to look for. FALSE, with the list
// emptied, when the group is blank or the drawing list is not open.
bool DWGMAN::DWGS2LV(gui::ListView& lv, const std::string& groupOz, int selection, bool selectionIsPosition,
                     bool filter, int mode, const std::string& text) {
    const std::string key = fs::foldCase(common::trimSpaces(text));
    // A switched-on filter without a seek text would have nothing to compare, so the whole group
    // is listed.
    if (key.empty()) filter = false;
    // Row 1 stands unless the loop meets the wanted record; a selection of 0 therefore also ends
    // on the first row.
    int toSelect = selectionIsPosition ? selection : 1;
    lv.deleteAll();
    const std::string group = common::trimSpaces(groupOz);
    if (group.empty() || !db_) return false;
    // Only the rows of exactly this group; its sub-groups follow in the index.
    db_->seek(group, true);
    for (; !db_->eof() && common::trimSpaces(db_->getString("OZ")) == group; db_->skip(1)) {
        // A null record means that the filter rejects the row; the loop then goes on with the next
        // one.
        OXDWGPTR d = filter ? ISACTIVEREC(mode, key, true) : recordHere();
        if (!d) continue;
        const int no = lv.addItem(d->BUILDLVITEM());
        if (selection != 0 && !selectionIsPosition && d->_XIRECNO == selection) toSelect = no;
    }
    lv.setCurrentItemNo(toSelect);
    return true;
}

// --- records ---------------------------------------------------------------------------------

gui::ListViewItem OXDWG::BUILDLVITEM() {
    gui::ListViewItem item;
    item.texts["DWGS_DWGNR"] = _XCLOGICALNAME;
    // The row carries the record itself, which recordOf in the manager reads back. A record not
    // held by a shared pointer yields an empty lock and its row carries none.
    if (auto self = weak_from_this().lock()) item.values["DWGS_DWGNR"] = self;
    item.texts["DWGS_NAME"] = _XCPHYSICALNAME;
    item.texts["DWGS_TITEL"] = CDESCR();
    item.texts["DWGS_BLATT"] = std::to_string(_XIBLATT);
    item.texts["DWGS_VON"] = std::to_string(_XIVON);
    item.texts["DWGS_DATE"] = _XCDATE;
    if (auto cur = INDEXGETCURRENT()) item.texts["DWGS_INDEX"] = cur->_XCINDEX;
    item.image = typeImage(_XCID);
    item.stateImage = _XLZVMARK ? 1 : 0;
    return item;
}

// Fills the revision list and selects the entry numbered `select`.
void OXDWG::INDEX2LV(gui::ListView& lv, int select) {
    lv.deleteAll();
    int chosen = 0;
    for (std::size_t i = 0; i < _XAINDEX.size(); ++i) {
        auto& e = *_XAINDEX[i];
        // Numbers the entries anew from 1 in their present order, so a number kept from before a
        // sort or a deletion may now mean another entry.
        e._XIINDEX = static_cast<std::int32_t>(i + 1);
        gui::ListViewItem item;
        item.values["INDEX_INDEX"] = _XAINDEX[i];
        item.texts["INDEX_INDEX"] = e._XCINDEX;
        item.texts["INDEX_STATUS"] = e._XCSTATUS;
        item.texts["INDEX_BY"] = e._XCBY;
        item.texts["INDEX_BYDATE"] = dtoc(e._XDBYDATE);
        item.texts["INDEX_DRAWNBY"] = e._XCDRAWNBY;
        item.texts["INDEX_DRAWNDATE"] = dtoc(e._XDDRAWNDATE);
        item.texts["INDEX_CHK"] = e._XCCHK;
        // The date of checking is shown only together with a checker.
        if (!e._XCCHK.empty()) item.texts["INDEX_CHKDATE"] = dtoc(e._XDCHKDATE);
        item.texts["INDEX_NOTE"] = e._XCNOTE;
        item.texts["INDEX_LINK"] = e._XCLINK;
        item.image = e._XLCURRENT ? 2 : 1;
        const int no = lv.addItem(item);
        if (e._XIINDEX == select) chosen = no;
    }
    // Without a match, for example with select 0, the last row is chosen; an empty list stays
    // without a selection.
    if (chosen == 0) chosen = lv.itemCount();
    if (chosen) lv.setCurrentItemNo(chosen);
}

void OXDWG::INOUT2LV(gui::ListView& lv, int select, const classification::OYOBS* partners) {
    lv.deleteAll();
    int chosen = 0;
    for (std::size_t i = 0; i < _XAINOUT.size(); ++i) {
        auto& e = *_XAINOUT[i];
        e._XIINDEX = static_cast<std::int32_t>(i + 1);
        gui::ListViewItem item;
        item.values["INOUT_INDEX"] = _XAINOUT[i];
        item.texts["INOUT_INDEX"] = e._XCINDEX;
        item.texts["INOUT_STATUS"] = e._XCSTATUS;
        item.texts["INOUT_BY"] = e._XCBY;
        item.texts["INOUT_BYDATE"] = dtoc(e._XDBYDATE);
        // "A" marks an outgoing entry, "E" an incoming one.
        item.texts["INOUT_MODE"] = app::_T(e._XLOUT ? "A" : "E", "DWGMAN");
        item.texts["INOUT_NOTE"] = e._XCNOTE;
        // Both a missing partner tree and a partner the tree does not hold end in the text
        // "<ohne>".
        const auto who = partners ? partners->SEEKOB(e._XCWHO) : nullptr;
        item.texts["INOUT_WHO"] = who ? common::trimSpaces(who->_XCDESCR) : app::_T("<ohne>");
        item.texts["INOUT_LINK"] = e._XCLINK;
        const int no = lv.addItem(item);
        if (e._XIINDEX == select) chosen = no;
    }
    if (chosen == 0) chosen = lv.itemCount();
    if (chosen) lv.setCurrentItemNo(chosen);
}

// --- collections -----------------------------------------------------------------------------

void OXDWGS::DWGS2LB(gui::ListBox& lb, const OXDWG& current) {
    lb.clear();
    int chosen = 0;
    for (std::size_t i = 0; i < list_.size(); ++i) {
        // The item's value is the position in the collection counted from 1, which
        // OXPICKDWGDIALOG::PBOK turns back into the drawing.
        const int no = lb.addItem(list_[i]->_XCPHYSICALNAME, std::to_string(i + 1));
        // Compared by logical name, so `current` may be a separate copy of the record.
        if (list_[i]->_XCLOGICALNAME == current._XCLOGICALNAME) chosen = no;
    }
    if (lb.itemCount() > 0) lb.setCurrentItemNo(chosen ? chosen : 1);
}

// The order of `types` decides the order of the rows; within one type the drawings keep the order
// of the collection. Rows start with state image 1.
void OXDWGS::DWGS2EXFLV(const std::vector<std::string>& types, gui::ListView& lv) {
    lv.deleteAll();
    for (const auto& type : types) {
        for (const auto& d : list_) {
            if (d->_XCID != type) continue;
            gui::ListViewItem item;
            item.values["DWG_NR"] = d;
            item.texts["DWG_NR"] = d->_XCLOGICALNAME;
            item.texts["DWG_DESCR"] = d->_XCPHYSICALNAME;
            item.stateImage = 1;
            lv.addItem(item);
        }
    }
    if (lv.itemCount() > 0) lv.setCurrentItemNo(1);
}

}  // namespace tamo::drawings
