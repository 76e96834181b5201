/*
 * Draws the small lock symbols and fills the lists of the two lock dialogs. SHOWLOCKOVERVIEW opens
 * the overview, which LOCKS2LV fills from the lock table of the program-wide manager.
 * REGISTERTRANSACTION comes in through showTransactionManager once a resource was denied; that
 * dialog lists the resources held in memory by the transaction, and its result code decides
 * whether the locks already taken are kept. Both lists share one column set and one image list.
 */
#include "data/oyrltcdlg.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>

#include "app/text/translator.h"
#include "app/ui/mbox.h"

namespace tamo::data {

namespace {

QPixmap drawnBitmap(const std::string& name) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (name == "BMPLOCKED") {
        // A padlock.
        p.setPen(QPen(QColor(120, 0, 0), 2));
        // Angles count sixteenths of a degree: 180 * 16 is the upper half circle, ending at the
        // body drawn below.
        p.drawArc(4, 1, 8, 10, 0, 180 * 16);
        p.fillRect(3, 7, 10, 8, QColor(200, 30, 30));
    } else if (name == "KXDO") {
        // A tick.
        p.setPen(QPen(QColor(0, 140, 0), 2.5));
        p.drawLine(3, 8, 7, 12);
        p.drawLine(7, 12, 13, 3);
    } else if (name == "FOLDER" || name == "OPENFOLDER" || name == "NAV1" || name == "NAV2") {
        const bool open = name == "OPENFOLDER" || name == "NAV2";
        const QColor face = name.rfind("NAV", 0) == 0 ? QColor(90, 140, 210) : QColor(230, 190, 80);
        p.setPen(face.darker(150));
        p.setBrush(face);
        p.drawRect(1, 3, 6, 3);
        if (open) {
            p.drawRect(1, 5, 13, 9);
            p.setBrush(face.lighter(130));
            // Drawn last, so that the lighter front flap covers the back of the folder.
            p.drawPolygon(QPolygon({QPoint(3, 8), QPoint(15, 8), QPoint(13, 14), QPoint(1, 14)}));
        } else {
            p.drawRect(1, 5, 14, 9);
        }
    } else {
        // An unknown name still gives a visible empty frame, not a transparent picture.
        p.setPen(Qt::black);
        p.drawRect(1, 1, 13, 13);
    }
    return pm;
}

// Built on first use and never deleted, since list views are given its address. The order of the
// add calls fixes the image numbers passed to addLockItem: 1 the tick, 2 the padlock.
gui::ImageList& lockImages() {
    static gui::ImageList* list = [] {
        auto* l = new gui::ImageList(16, 16);
        l->add(dialogBitmap("KXDO"));
        l->add(dialogBitmap("BMPLOCKED"));
        return l;
    }();
    return *list;
}

void addLockItem(gui::ListView& lv, const std::shared_ptr<OYRLTCRES>& res, int image, const std::string& status,
                 const std::string& holder) {
    gui::ListViewItem item;
    item.image = image;
    item.texts["RES_STATUS"] = app::_T(status);
    // A station's name as it is; the mark of an unknown one in the edition's language.
    item.texts["RES_LOCKEDBY"] = holder == kRltcUnknownHolder ? app::_T(holder) : holder;
    item.texts["RES_DESCR"] = res->_XCRESDESCR;
    item.texts["RES_PATH"] = res->_XCPATH;
    // The shared pointer keeps the resource alive as long as its row, even one LOCKS2LV made just
    // for the list.
    item.values["RES_STATUS"] = res;
    lv.addItem(item);
}

}  // namespace

QPixmap dialogBitmap(const std::string& name) {
    QPixmap pm = gui::loadBitmap(name);
    return pm.isNull() ? drawnBitmap(name) : pm;
}

void OYRLTCTRANS::SETUPLV(gui::ListView& lv) {
    // Column widths count characters of the system font (8 pixels each).
    constexpr int cx = 8;
    struct Col {
        const char* name;
        int chars;
        const char* caption;
    };
    static const Col cols[] = {{"RES_SYM", 3, ""},
                               {"RES_STATUS", 6, "Status"},
                               {"RES_LOCKEDBY", 10, "Station"},
                               {"RES_DESCR", 25, "Resource"},
                               {"RES_PATH", 50, "Verzeichnis"}};
    auto* oxlv = dynamic_cast<app::OXLV*>(&lv);
    for (const Col& c : cols) {
        gui::ListViewColumn col{c.name, c.caption, c.chars * cx, 0};
        if (oxlv)
            oxlv->ADDCOLUMN(col);
        else
            lv.addColumn(col);
    }
    lv.setGridLines(true);
    lv.setSmallImageList(&lockImages());
}

void OYRLTCTRANS::RES2LV(gui::ListView& lv) const {
    lv.deleteAll();
    for (const auto& r : resources_) {
        // LOCKRES has already run here, so a row "frei" is a resource this transaction got. A
        // missing file shows as "gelöscht" only if the resource was denied as well.
        if (r->_XLDENIED)
            addLockItem(lv, r, 2, r->_XLNOFILE ? "gelöscht" : "gesperrt", r->_XCUSEDBY);
        else
            addLockItem(lv, r, 1, "frei", "");
    }
    if (lv.itemCount() > 0) lv.setCurrentItemNo(1);
}

bool OYRLTC::LOCKS2LV(gui::ListView& lv) {
    lv.deleteAll();
    if (db_) {
        // The index starts with RESUSED, then RESID and RESPATH, so the used records come out
        // sorted by resource and path.
        db_->setOrder(1);
        db_->goTop();
        while (!db_->eof()) {
            if (db_->getString("RESUSED") == "1") {
                auto res = std::make_shared<OYRLTCRES>();
                res->READFROMDB(*db_);
                // READFROMDB leaves _XCUSEDBY empty; the holder stands in _XCLOCKEDBY.
                addLockItem(lv, res, 2, "gesperrt", res->_XCLOCKEDBY);
            }
            if (!db_->skip(1)) break;
        }
    }
    if (lv.itemCount() > 0) lv.setCurrentItemNo(1);
    return true;
}

LANMANWIN::LANMANWIN(QWidget* owner, bool calledByCad)
    : _OXBASEDIALOG(owner, "LANMANWIN", calledByCad), LVRES(adopt<app::OXLV>("LVRES")) {}

LANMANDIALOG::LANMANDIALOG(QWidget* owner, bool calledByCad) : LANMANWIN(owner, calledByCad) {
    setClassName("LANMANDIALOG");
    OYRLTCTRANS::SETUPLV(LVRES);
    if (OYRLTC* rltc = programRltc()) rltc->LOCKS2LV(LVRES);
}

TRANSMANWIN::TRANSMANWIN(QWidget* owner, bool calledByCad)
    : _OXBASEDIALOG(owner, "TRANSMANWIN", calledByCad), LVRES(adopt<app::OXLV>("LVRES")) {}

TRANSMANDIALOG::TRANSMANDIALOG(QWidget* owner, bool calledByCad, OYRLTCTRANS& trans)
    : TRANSMANWIN(owner, calledByCad), trans_(trans) {
    setClassName("TRANSMANDIALOG");
    OYRLTCTRANS::SETUPLV(LVRES);
    trans_.RES2LV(LVRES);
    // The flags mean "denied", not "locked by us". With one of three resources denied, PBOK is
    // disabled unless _XLDENYIFNOTCOMPLETE is false; with all three denied it is disabled in
    // either case.
    if ((trans_._XLDENYIFNOTCOMPLETE && trans_._XLANYLOCKED) || trans_._XLALLLOCKED) control("PBOK")->disable();
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

// 0 is the one result REGISTERTRANSACTION takes as consent; any other makes it release the locks
// again.
void TRANSMANDIALOG::PBOK() { ENDDIALOG(0); }

int SHOWLOCKOVERVIEW(QWidget* mainWindow) {
    OYRLTC* rltc = programRltc();
    // LINIT tells only that locking is switched on; if the table could not be opened, the overview
    // appears empty.
    if (!rltc || !rltc->LINIT()) {
        app::MBOX(app::handleOf(mainWindow), "RL/TC-Subsystem ist nicht aktiv.", "Info", gui::MB_ICONINFORMATION);
        return 0;
    }
    LANMANDIALOG dlg(mainWindow, false);
    dlg.SHOW();
    return dlg._XSIRC;
}

int showTransactionManager(QWidget* owner, OYRLTCTRANS& trans) {
    TRANSMANDIALOG dlg(owner, false, trans);
    dlg.SHOW();
    return dlg._XSIRC;
}

}  // namespace tamo::data
