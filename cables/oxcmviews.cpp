// The columns and image lists of the cable manager's list views, and the
// chain order taken from the cable list.
#include <any>
#include <memory>

#include <QApplication>
#include <QCursor>
#include <QPixmap>

#include "app/text/translator.h"
#include "app/ui/oxlv.h"
#include "app/values/appvalues.h"
#include "cables/oxcm.h"
#include "cables/oxcmcable.h"
#include "common/resources.h"
#include "platform/gui/controls.h"

namespace tamo::cables {

namespace {

constexpr int kCmCharWidth = 6;

struct CmColumn {
    const char* name;
    const char* caption;
    int chars;
    bool right = false;
};

void addCmColumns(gui::ListView& lv, std::initializer_list<CmColumn> cols) {
    for (const auto& c : cols) app::addListColumn(lv, {c.name, c.caption, c.chars * kCmCharWidth, c.right ? 1 : 0});
}

template <class R>
QPixmap cmPixmap() {
    return R().pixmap();
}

void attachCmImages(gui::ListView& lv, int w, int h, std::initializer_list<QPixmap> images) {
    auto list = std::make_shared<gui::ImageList>(w, h);
    for (const auto& pm : images) list->add(pm);
    auto& keeper = gui::keptImageLists(lv);
    keeper.images = list;
    lv.setSmallImageList(keeper.images.get());
}

}  // namespace

void OXCM::SETUPCABLELV(gui::ListView& lv) const {
    // Feet and inches ("145:11") and their heading need more room than metres;
    // the type column gives it, so the list keeps its width.
    const bool us = app::isUsEdition();
    addCmColumns(lv, {{"KABEL_KNR", "Kabel-Nr.", 13},
                      {"KABEL_ART", "Kabel", us ? 16 : 19},
                      {"KABEL_DIM", "Dimension", 13},
                      {"KABEL_VA", "Verlegeart", 13},
                      {"KABEL_LAENGE", "Länge", us ? 11 : 8, true},
                      {"KABEL_LT", "T", 3}});
    // Long cable numbers and installation methods widen their columns: the
    // columns give up the room they were given beyond their texts, so that
    // the length stays in sight.
    (void)lv.keepInView("KABEL_LAENGE");
    attachCmImages(lv, 16, 16, {cmPixmap<common::KXEMPTY>(), cmPixmap<common::KXCANCEL>()});
}

void OXCM::SETUPPROPSLV(gui::ListView& lv) const {
    addCmColumns(lv, {{"PROPS_IMAGE", "", 2},
                      {"PROPS_PROP", "Parameter", 10},
                      {"PROPS_VAL", "Wert", 8, true},
                      {"PROPS_MAX", "Max", 8, true}});
    attachCmImages(lv, 16, 16, {cmPixmap<common::KXDO>(), cmPixmap<common::KXEXCL>()});
}

void OXCM::SETUPCLIENTLV(gui::ListView& lv) const {
    addCmColumns(lv, {{"CLIENT_SLD", "Symbol", 6},
                      {"CLIENT_DESCR", "Kurztext", 20},
                      {"CLIENT_OB3", "Ort", 14},
                      {"CLIENT_ADR", "Kabelzug-Adresse", 14},
                      {"CLIENT_ID", "", 6}});
    attachCmImages(lv, 25, 25, {});
}

void OXCM::SETUPTRLV(gui::ListView& lv) const {
    addCmColumns(lv,
                 {{"TR_PART", "Bauteil", 24}, {"TR_SYSTEM", "Verlegesystem", 36}, {"TR_LENGTH", "Länge", 12, true}});
    attachCmImages(lv, 1, 16, {});
}

void OXCM::SETUPLINKLV(gui::ListView& lv) const {
    addCmColumns(lv, {{"LINK_FROM", "Zeichnungs-Übergang <VON>", 32}, {"LINK_TO", "Zeichnungs-Übergang <NACH>", 32}});
    attachCmImages(lv, 1, 16, {});
}

bool OXCM::STORESORTNR(gui::ListView& lv) {
    std::vector<OXCMCABLEPTR> listed;
    for (int no = 1; no <= lv.itemCount(); ++no) {
        const gui::ListViewItem* item = lv.itemRef(no);
        OXCMCABLEPTR cable;
        if (!item) {
            listed.push_back(cable);
            continue;
        }
        if (auto it = item->values.find("KABEL_KNR"); it != item->values.end())
            if (const auto* c = std::any_cast<OXCMCABLEPTR>(&it->second)) cable = *c;
        listed.push_back(cable);  // an item without cable keeps its position
    }
    return STORESORTNR(listed);
}

bool OXCM::CABLE2LV(gui::ListView& lv, const classification::OYOB& line) {
    const auto cables = CABLE2ARRAY(line._XCOSOZ, line._XCOZ);
    // Long lines take a moment to build.
    const bool busy = cables.size() > 20;
    if (busy) QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    lv.deleteAll();
    for (const auto& c : cables) lv.addItem(c->BUILDLVITEM(c));
    const int n = lv.itemCount();
    if (n > 0) {
        lv.setCurrentItemNo(n);
        lv.ensureVisible(n);
    }
    if (busy) QApplication::restoreOverrideCursor();
    return true;
}

}  // namespace tamo::cables
