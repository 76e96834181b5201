// "OB1/OB3" of the distribution manager: the explorer edits the boards and
// busbars; the window adapts its item dialogs and brings the circuits and
// its own display up to date afterwards.
#include <QDialog>

#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"

#include "app/ui/oxlv.h"
#include "app/ui/oytreeview.h"
#include "boards/uvman.h"
#include "classification/obsviews.h"
#include "classification/oyob.h"
#include "common/strings.h"
#include "platform/fs/fs.h"

namespace tamo::boards {

void UVMANDIALOG::PBSTRUCT() {
    obs_->CLEARNOTIFICATIONS();
    auto client = std::make_shared<UVSTRUCTCLIENT>(obs_);
    const auto outcome = app::showLaterDialog("OSYSTEMDIALOG", app::handleOf(window()),
                                              {Value(client), Value(structOz_), Value("OSYSTEMCALLBACKMODE"),
                                               Value("CHECKSTRUCTDIALOG"), Value(), Value(false)});
    if (!outcome || outcome->status != 0) {
        // The explorer's unsaved changes are dropped with the loaded tree.
        obs_ = std::make_shared<classification::OYOBS>(
            fs::join(app::currentProjectDirectory(), "UVSTRUCT" + mode_ + ".DBF").string(), system_);
        obs_->ADDNOTIFICATIONCLIENT(uvdata_);
        SETCURRENTSTRUCTOZ();
        return;
    }
    obs_->PROCESSNOTIFICATIONS();
    obs_->CLEARNOTIFICATIONS();
    DISPLAYDATA();
    auto it = outcome->results.find("_XOOB");
    const std::string current = it == outcome->results.end() ? std::string() : common::trimSpaces(it->second.textOr());
    auto& tv = get<app::OYTREEVIEW>("TVSTRUCT");
    treeRefill = true;
    classification::SETUPTV(*obs_, tv);
    const auto item = current.empty() ? nullptr : obs_->SEEKOB(current);
    if (item)
        classification::OBS2TV(*obs_, tv, item);
    else
        classification::OBS2TV(*obs_, tv, 1);
    treeRefill = false;
    SETCURRENTSTRUCTOZ();
    uvdata_->DATA2LV(structOz_, get<app::OXLVHK>("LVDATA"));
    structOz_ = common::trimSpaces(structOz_);
    SETCURRENTDATAOZ();
    DISPLAYDATA();
    MODECONTROLS();
}

}  // namespace tamo::boards
