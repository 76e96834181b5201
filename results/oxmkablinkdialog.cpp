#include "results/oxmkablinkdialog.h"

#include <QDialog>
#include <any>

#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"
#include "tender/lvlink.h"

#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "app/values/oysetup.h"
#include "classification/ozmaske.h"
#include "common/tenderlink.h"
#include "data/projnav.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/lv.h"

namespace tamo::results {

namespace {

const char* const kKabLinkRowButtons[] = {"PBKABEL", "PBDELKABEL", "PBROHR", "PBDELROHR"};

}  // namespace

OXMKABLINKWIN::OXMKABLINKWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "oxMKabLinkWIN", calledByCad) {
    adopt<app::OXLV>("LVLINKS");
}

OXMKABLINKDIALOG::OXMKABLINKDIALOG(QWidget* owner, bool calledByCad) : OXMKABLINKWIN(owner, calledByCad) {
    setClassName("OXMKABLINKDIALOG");
    on("PBKABEL", gui::Event::Clicked, [this] { PBKABEL(); });
    on("PBROHR", gui::Event::Clicked, [this] { PBROHR(); });
    on("PBDELKABEL", gui::Event::Clicked, [this] { PBDELKABEL(); });
    on("PBDELROHR", gui::Event::Clicked, [this] { PBDELROHR(); });
    on("PBCOPYPROJECT", gui::Event::Clicked, [this] { PBCOPYPROJECT(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    auto& lv = get<app::OXLV>("LVLINKS");
    lv.setGridLines(true);

    opa_ = tender::KXGETPA(window(), app::projectFile(tender::GETKXSET()), false, false);
    if (!opa_) {
        _XSIRC = -1;
        return;
    }
    mask_ = std::make_shared<classification::OZMASKE>(opa_->_XCOZMASKE);
    if (mask_->_XSIRC == -1) {
        _XSIRC = -1;
        return;
    }
    // The position table is held exclusively while the dialog is open.
    tables_.emplace(app::currentProjectDirectory(), common::currentRevisionNumber(), *mask_, *opa_,
                    tender::RevisionPositionsMode{.outputMode = true});
    if (!tables_->open({tender::RevisionTable::Titles, tender::RevisionTable::Positions})) {
        _XSIRC = -1;
        return;
    }
    links_ = std::make_shared<OXMKABELLINKS>(std::string(), this);
    if (links_->_XSIRC == -1) {
        _XSIRC = -1;
        return;
    }
    links_->SETUPLV(lv);
    links_->LINKS2LV(lv);
    SETSELECTED();
    MODECONTROLS();
}

OXMKABLINKDIALOG::~OXMKABLINKDIALOG() { CLEANUP(); }

void OXMKABLINKDIALOG::SETSELECTED() { selected_ = get<app::OXLV>("LVLINKS").selectedItems(); }

void OXMKABLINKDIALOG::MODECONTROLS() {
    for (const char* name : kKabLinkRowButtons) get<gui::Button>(name).setEnabled(!selected_.empty());
}

void OXMKABLINKDIALOG::DISPATCHLVS(const std::string&) {
    SETSELECTED();
    MODECONTROLS();
}

OXMKABELLINKPTR OXMKABLINKDIALOG::linkOfRow(int row) const {
    const auto item = get<app::OXLV>("LVLINKS").item(row);
    if (!item) return nullptr;
    const std::any* v = item->columnValue("KAB_ART");
    if (!v) return nullptr;
    const auto* link = std::any_cast<OXMKABELLINKPTR>(v);
    return link ? *link : nullptr;
}

void OXMKABLINKDIALOG::rebuildRow(int row) {
    auto& lv = get<app::OXLV>("LVLINKS");
    auto item = lv.item(row);
    auto link = linkOfRow(row);
    if (!item || !link) return;
    link->BUILDLVITEM(*item);
    lv.setItem(row, *item);
}

void OXMKABLINKDIALOG::pick(bool cable) {
    if (selected_.empty()) return;
    auto first = linkOfRow(selected_.front());
    if (!first) return;
    const std::string& oz = cable ? first->_XCOZ1 : first->_XCOZ2;
    Position preset = (oz.find_first_not_of(' ') != std::string::npos)
                          ? Position{oz, cable ? first->_XCLBUB1 : first->_XCLBUB2,
                                     cable ? first->_XCUPOS1 : first->_XCUPOS2}
                          : (cable ? lastCable_ : lastConduit_);
    const std::string external = preset.oz.empty() ? std::string() : mask_->OZINTERN2EXTERN(preset.oz);
    // The picker takes the position source from the browser objects.
    auto& b = tender::browserObjects();
    const tender::BrowserObjects kept = b;
    b.OPA = opa_;
    b.OOZMASKE = mask_;
    b.OTITEL = tables_->titles();
    b.OLV = tables_->positions();
    const auto outcome = app::showLaterDialog(
        "KXLVPICKDIALOG", app::handleOf(window()),
        {Value(false), Value(external), Value(preset.lbub), Value(preset.upos), Value(false)});
    b = kept;
    if (!outcome || outcome->status != 0) return;
    auto text = [&](const char* key) {
        const auto it = outcome->results.find(key);
        return it != outcome->results.end() && it->second.isText() ? it->second.text() : std::string();
    };
    const Position picked{mask_->OZEXTERN2INTERN(text("_XCOZ")), text("_XCLBUB"), text("_XCUPOS")};
    (cable ? lastCable_ : lastConduit_) = picked;
    for (int row : selected_) {
        auto link = linkOfRow(row);
        if (!link) continue;
        if (cable) {
            link->_XCOZ1 = picked.oz;
            link->_XCLBUB1 = picked.lbub;
            link->_XCUPOS1 = picked.upos;
        } else {
            link->_XCOZ2 = picked.oz;
            link->_XCLBUB2 = picked.lbub;
            link->_XCUPOS2 = picked.upos;
        }
        rebuildRow(row);
    }
}

void OXMKABLINKDIALOG::clear(bool cable) {
    for (int row : selected_) {
        auto link = linkOfRow(row);
        if (!link) continue;
        if (cable)
            link->_XCOZ1 = link->_XCLBUB1 = link->_XCUPOS1 = {};
        else
            link->_XCOZ2 = link->_XCLBUB2 = link->_XCUPOS2 = {};
        rebuildRow(row);
    }
}

void OXMKABLINKDIALOG::PBKABEL() { pick(true); }
void OXMKABLINKDIALOG::PBROHR() { pick(false); }
void OXMKABLINKDIALOG::PBDELKABEL() { clear(true); }
void OXMKABLINKDIALOG::PBDELROHR() { clear(false); }

void OXMKABLINKDIALOG::PBCOPYPROJECT() {
    const auto* setup = app::appObject();
    std::string root = setup ? setup->CPROJECTS() : std::string();
    if (!root.empty() && root.back() != '/') root += '/';
    data::PROJECTNAVDIALOG nav(window(), root, app::currentProjectDirectory(), 3, {"KABLINK.DBF"});
    nav.SHOW();
    if (nav.endCode() != 0) return;
    OXMKABELLINKS other(fs::join(nav._XCPATH, "KABLINK.DBF").string(), this, true);
    if (other._XSIRC == -1) return;
    links_->MERGELINKS(other);
    links_->LINKS2LV(get<app::OXLV>("LVLINKS"));
    SETSELECTED();
    MODECONTROLS();
}

void OXMKABLINKDIALOG::PBOK() {
    if (!links_) return;
    // A refused save keeps the dialog open with the user's links, and says so.
    if (links_->SAVE2DB())
        ENDDIALOG(0);
    else
        (void)app::NOTSAVED(app::handleOf(window()), fs::join(app::currentProjectDirectory(), "KABLINK.DBF").string());
}

void OXMKABLINKDIALOG::CLEANUP() { tables_.reset(); }

}  // namespace tamo::results
