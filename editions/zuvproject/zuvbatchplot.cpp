/*
 * Fills a list of project drawings from a multiple file choice and opens the general batch plot
 * for it. PBADD rebuilds dwgs_ and calls DISPLAYDWGS, which refills the list box and ends in
 * MODECONTROLS, so the plot button is open only while the list has entries. PBPLOT passes just its
 * window handle; the drawings themselves are offered through ADWGS().
 */
#include "editions/zuvproject/zuvbatchplot.h"

#include <QDialog>

#include <memory>
#include <string>

#include "app/text/translator.h"
#include "app/ui/fileopen.h"
#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"
#include "common/findfile.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"

namespace tamo::editions {

ZUVBATCHPLOTDIALOG::ZUVBATCHPLOTDIALOG(QWidget* owner) : ZUVBATCHPLOTWIN(owner) {
    setClassName("ZUVBATCHPLOTDIALOG");
    on("PBADD", gui::Event::Clicked, [this] { PBADD(); });
    on("PBPLOT", gui::Event::Clicked, [this] { PBPLOT(); });
    DISPLAYDWGS();
}

void ZUVBATCHPLOTDIALOG::DISPLAYDWGS() {
    auto& list = get<gui::ListBox>("LBDWGS");
    list.clear();
    for (const auto& d : dwgs_.ADWGS()) list.addItem(d->_XCPHYSICALNAME);
    // Item numbers count from 1; an empty list gets no current item.
    if (list.itemCount() > 0) list.setCurrentItemNo(1);
    MODECONTROLS();
}

void ZUVBATCHPLOTDIALOG::MODECONTROLS() {
    get<gui::Button>("PBPLOT").setEnabled(get<gui::ListBox>("LBDWGS").itemCount() > 0);
}

void ZUVBATCHPLOTDIALOG::PBADD() {
    const std::string project = app::currentProjectDirectory();
    app::OXMFCOPENDIALOG dlg(app::handleOf(window()), "*.DWG");
    dlg.CAPTION(app::_T("Zeichnungen hinzufügen"));
    dlg.SETFILTER({"*.DWG"}, {app::_T("Zeichnungen")}, 1);
    dlg.SETSTYLE(app::kOfnHideReadOnly | app::kOfnNoChangeDir | app::kOfnAllowMultiSelect | app::kOfnShareAware);
    dlg.INITIALDIRECTORY(project);
    // Cancelling returns before dwgs_ is reset, so the earlier list stays.
    if (!dlg.SHOW()) return;
    const std::vector<std::string> files = dlg.FILENAMES();
    if (files.empty()) return;
    // A new choice replaces the list. Only the name counts: a file chosen
    // elsewhere stands for the project's drawing of that name.
    dwgs_ = drawings::OXDWGS();
    for (const std::string& file : files) {
        const std::string name = fs::baseNameOf(file);
        // "E01.dwg" chosen in another folder is taken only if the project folder has "E01.DWG";
        // otherwise it is dropped without a message, so the list may end up shorter than the
        // choice.
        if (!common::FINDFILE(fs::join(project, name + ".DWG").string())) continue;
        auto dwg = std::make_shared<drawings::OXDWG>();
        dwg->_XCPHYSICALNAME = name;
        dwgs_.ADDDWG(dwg);
    }
    dwgs_.SORTONPHYSICAL();
    DISPLAYDWGS();
}

void ZUVBATCHPLOTDIALOG::PBPLOT() {
    // The batch plot reads the drawings from this dialog, which stays open.
    app::showLaterDialog("SERIENPLOTDIALOG", app::handleOf(window()));
}

}  // namespace tamo::editions
