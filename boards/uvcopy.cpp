// "Kopieren ..." of the distribution manager: a board with its busbars and
// circuits from this or another project, as a new board behind the highest
// one or in place of a chosen board.
#include "classification/osystempick.h"

#include <QDialog>
#include <memory>

#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "app/ui/oytreeview.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "boards/uvman.h"
#include "classification/obsviews.h"
#include "classification/oyob.h"
#include "classification/oyosystem.h"
#include "classification/ozmaske.h"
#include "common/strings.h"
#include "data/dbstruct.h"
#include "data/projnav.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"

namespace tamo::boards {

namespace {

// A mode other than "1P" gets the 3P table.
std::string structureTable(const std::string& mode) { return mode == "1P" ? "UVSTRUCT1P.DBF" : "UVSTRUCT3P.DBF"; }

// A board of the tree picked in the item chooser; empty when cancelled.
std::string pickBoard(app::WindowHandle owner, classification::OYOBS* tree, const std::string& caption) {
    // The chooser gets its arguments by position, so the caption, being last, can be left out when
    // empty. A dialog that did not run, a status other than 0 and a missing _XCOB all give the
    // empty string, which the callers treat as cancelled.
    auto ref = std::make_shared<classification::OYOBSREF>();
    ref->tree = tree;
    std::vector<Value> args = {Value(ref), Value(), Value(Value::Array{Value(1)}), Value(std::string())};
    if (!caption.empty()) args.push_back(Value(caption));
    const auto outcome = app::showLaterDialog("OSYSTEMPICKDIALOG", owner, args);
    if (!outcome || outcome->status != 0) return {};
    auto it = outcome->results.find("_XCOB");
    return it == outcome->results.end() ? std::string() : common::trimSpaces(it->second.textOr());
}

}  // namespace

// The work runs in a fixed order: choose the project, the source board and the target OZ, copy the
// structure items, store them, then copy the circuits and refill the window. Until a target is
// settled a cancel leaves both tables untouched.
void UVMANDIALOG::PBCOPYPROJECT() {
    app::OYSETUP* setup = app::appObject();
    const auto* mask = system_ ? system_->_XOOZMASK.get() : nullptr;
    if (!mask) return;
    const std::string own = app::currentProjectDirectory();
    // The last chosen project is remembered per mode; without a stored default the navigator
    // starts in the current project.
    const std::string key = "UVMANCOPY_" + mode_;
    std::string remembered = own;
    if (setup && setup->_XODEFAULTS) remembered = setup->_XODEFAULTS->GETDEFAULT(key, Value(own)).textOr(own);

    std::string chosen;
    {
        const std::string root = (setup ? setup->CVARIVO() : std::string()) + "/";
        data::PROJECTNAVDIALOG nav(window(), root, remembered, 3, {structureTable(mode_)});
        if (nav._XSIRC == -1) return;
        nav.SHOW();
        if (nav._XSIRC != 0) return;
        chosen = nav._XCPATH;
    }
    if (setup && setup->_XODEFAULTS) setup->_XODEFAULTS->SETDEFAULT(key, Value(chosen));

    // Source: this project's structure and circuits, or another project's.
    const bool sameProject = fs::foldCase(common::trimSpaces(fs::normalizeSeparators(chosen))) ==
                             fs::foldCase(common::trimSpaces(fs::normalizeSeparators(own)));
    // The two owners are filled for another project; srcObs and srcData are plain pointers to
    // either these or the window's own objects. In the same project source and target therefore
    // share one list and one table, which the loops below have to allow for.
    std::unique_ptr<classification::OYOBS> otherObs;
    std::shared_ptr<UVDATA> otherData;
    classification::OYOBS* srcObs = obs_.get();
    UVDATA* srcData = uvdata_.get();
    const std::string srcTable = fs::join(sameProject ? own : chosen, structureTable(mode_)).string();
    if (!sameProject) {
        otherObs = std::make_unique<classification::OYOBS>(srcTable, system_);
        if (otherObs->_XSIRC == -1) return;
        otherData = std::make_shared<UVDATA>(mask, oxvdata_.get(), mode_, libPath_, chosen);
        if (otherData->_XSIRC == -1) return;
        srcObs = otherObs.get();
        srcData = otherData.get();
    }

    const std::string source = pickBoard(app::handleOf(window()), srcObs, {});
    if (source.empty()) return;
    // Whatever level was picked, the whole level-1 board around it is copied.
    const std::string sourceBoard = mask->GETTITELOZPARTS(source, 1, 1);

    std::string target;
    // An empty structure has nothing to overwrite, so the question is skipped and the lowest
    // level-1 OZ is taken.
    if (obs_->IHOWMANY() == 0) {
        target = mask->GETMINTITELLEVEL(1);
    } else if (app::MBOX(app::handleOf(window()), "Bestehende Verteilung überschreiben ?", "Anfrage",
                         gui::MB_YESNO | gui::MB_DEFBUTTON2 | gui::MB_ICONQUESTION) != gui::IDYES) {
        // The list counts from 1, so the index IHOWMANY() is its last item, and the new board
        // takes the level-1 OZ that follows it.
        const auto last = obs_->GETOBBYINDEX(obs_->IHOWMANY());
        target = mask->INCREASETITELLEVEL(mask->GETTITELOZPARTS(common::trimSpaces(last->_XCOZ), 1, 1), 1, 1);
    } else {
        const std::string picked = pickBoard(app::handleOf(window()), obs_.get(),
                                             app::_T("Zu überschreibende Verteilung wählen"));
        if (picked.empty()) return;
        target = mask->GETTITELOZPARTS(picked, 1, 1);
        // Has to be tested before DELETEOB, which would otherwise remove the source together with
        // the target.
        if (sameProject && target == sourceBoard) {
            app::MBOX(app::handleOf(window()), "Quelle und Ziel sind identisch !", "Fehler",
                      gui::MB_OK | gui::MB_ICONERROR);
            return;
        }
        if (app::MBOX(app::handleOf(window()), "Sind Sie sicher ?", "Anfrage",
                      gui::MB_YESNO | gui::MB_DEFBUTTON2 | gui::MB_ICONQUESTION) != gui::IDYES)
            return;
        // The notices of the deletion are handed to the list's clients now, before new items take
        // over the same OZ. Clearing them afterwards keeps them from being handled a second time.
        obs_->DELETEOB(target);
        obs_->PROCESSNOTIFICATIONS();
        obs_->CLEARNOTIFICATIONS();
    }
    // With no level-1 OZ left the new OZs would be the source's own: the
    // circuits would land on the source board, or on another board of that OZ.
    if (common::trimSpaces(target).empty() || target.size() != sourceBoard.size()) {
        app::MBOX(app::handleOf(window()), "Keine freie Verteilungs-Nummer vorhanden.", "Fehler",
                  gui::MB_OK | gui::MB_ICONERROR);
        return;
    }

    // The items of the source board under the target board.
    const std::string sysOz = system_->_XCOZ;
    for (int i = 1; i <= srcObs->IHOWMANY(); ++i) {
        const auto item = srcObs->GETOBBYINDEX(i);
        const std::string oz = common::trimSpaces(item->_XCOZ);
        if (mask->GETTITELOZPARTS(oz, 1, 1) != sourceBoard) continue;
        // The board part is exchanged by length, which is why target and source must be equally
        // long: with source 01 and target 02, the item 0103 becomes 0203. In the same project the
        // items inserted here carry the target board, so the source test above passes them over.
        const std::string newOz = target + oz.substr(target.size());
        if (obs_->THISOBEXISTS(newOz)) continue;
        auto copy = std::make_shared<classification::OYOB>(system_, sysOz + newOz, item->_XCDESCR, item->_XCSHORTCUT,
                                                           item->_XCMACRO, false, item->_XUDATA);
        obs_->INSERTOB(copy, true);
    }
    obs_->SORTOBS();
    // Without the structure stored no circuit is copied; the tree shows what the table holds.
    const bool structureSaved = obs_->SAVE2DB();
    if (!structureSaved) app::NOTSAVED(app::handleOf(window()), obs_->_XCTABLEFILE);
    // The list is read again from the table. In the same project srcObs points to the list
    // replaced here, so it must not be used from this line on.
    obs_ = std::make_shared<classification::OYOBS>(fs::join(own, structureTable(mode_)).string(), system_);
    obs_->ADDNOTIFICATIONCLIENT(uvdata_);

    // The circuits, without their link to the cable manager.
    app::OXDBSERVER* src = srcData->_XODB();
    app::OXDBSERVER* dst = uvdata_->_XODB();
    if (structureSaved && src && dst) {
        const int order = src->order();
        // Order 0 walks the records as they lie in the table. Appended copies then come behind
        // count and end the loop, instead of turning up between the source circuits as they could
        // in OZ order.
        src->setOrder(0);
        const std::uint32_t count = src->lastRec();
        for (src->goTop(); !src->eof() && src->recNo() <= count; src->skip(1)) {
            if (src->deleted()) continue;
            const std::string oboz1 = src->getString("OBOZ1");
            if (mask->GETTITELOZPARTS(common::trimSpaces(srcData->EXTRACTSTRUCTFROMOZ(oboz1)), 1, 1) != sourceBoard)
                continue;
            const std::uint32_t at = src->recNo();
            // The image and OBOZ3 are read before appendBlank, because with a shared table src and
            // dst are the same object and appending moves the current record. For the same reason
            // goTo(at) has to come before the next skip.
            const auto image = data::DBF2ARRAY(*src);
            const std::string oboz3 = common::trimSpaces(src->getString("OBOZ3"));
            if (!dst->appendBlank() || !dst->LOCKREC({}, false)) {
                src->goTo(at);
                continue;
            }
            data::ARRAY2DBF(*dst, image);
            // The image has just written the source's OZ into the new record; here its board part
            // is exchanged as for the structure items. OBOZ3 gets the target board in the same
            // way, unless it is empty.
            const std::string newOz = target + oboz1.substr(target.size());
            bool ok = dst->putString("OBOZ1", newOz);
            if (!oboz3.empty()) ok = ok && dst->putString("OBOZ3", target + oboz3.substr(target.size()));
            ok = ok && dst->putNumber("STRKRNRI", 0) && dst->putString("OZI", "") && dst->commit();
            dst->unlock();
            src->goTo(at);
            if (!ok) {
                // The circuits copied so far stay; the list shows them.
                app::NOTSAVED(app::handleOf(window()), circuitRecordText(*dst, newOz));
                break;
            }
        }
        // Reached after a break as well, so that later seeks in the source table use its index
        // again.
        src->setOrder(order);
    }
    // Closes the other project's table; src points into it and is not used below.
    if (otherData) otherData->DESTROY();

    auto& tv = get<app::OYTREEVIEW>("TVSTRUCT");
    // The flag is set just for the refill and is down again before SETCURRENTSTRUCTOZ reads the
    // selected item.
    treeRefill = true;
    classification::SETUPTV(*obs_, tv);
    classification::OBS2TV(*obs_, tv, obs_->SEEKOB(target));
    treeRefill = false;
    SETCURRENTSTRUCTOZ();
    uvdata_->DATA2LV(structOz_, get<app::OXLVHK>("LVDATA"));
    // DATA2LV has padded the member in place to the title width, and the window keeps it unpadded.
    structOz_ = common::trimSpaces(structOz_);
    SETCURRENTDATAOZ();
    DISPLAYDATA();
    MODECONTROLS();
}

}  // namespace tamo::boards
