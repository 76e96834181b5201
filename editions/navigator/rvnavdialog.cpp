/*
 * Runs the navigator window: one RVNAV model feeds a virtual main list, two alternative navigation
 * pages and their details pages, and clicks become calls on that model. A choice in a control goes
 * into the current view, the model rebuilds its list, and its two callbacks bring rows, selection
 * and button states back to the window. The counter filling_ is raised while code fills controls,
 * so the event handlers ignore changes the user did not make. The constructor opens the report
 * table, the revision table and the model in turn and stops with _XSIRC at -1 when one fails. The
 * marking and time dialogs are opened by name, under which installRvNavDialog registers them
 * together with the navigator.
 */
#include "editions/navigator/rvnavdialog.h"

#include "editions/navigator/rvnavlists.h"
#include "editions/navigator/rvnavmark.h"
#include "editions/navigator/rvnavmarkdialog.h"
#include "editions/navigator/rvnavtime.h"

#include <QDialog>
#include <QWidget>

#include <filesystem>
#include <initializer_list>

#include "app/text/translator.h"
#include "app/ui/laterdialog.h"
#include "app/ui/mbox.h"
#include "app/ui/oytreeview.h"
#include "app/ui/promptdlg.h"
#include "app/values/appvalues.h"
#include "classification/obsviews.h"
#include "classification/oyobs.h"
#include "classification/ozmaske.h"
#include "common/tenderlink.h"
#include "platform/gui/controls.h"
#include "tender/kxreports.h"
#include "tender/model/kxtables.h"
#include "tender/model/lv.h"
#include "tender/model/lvtitel.h"
#include "tender/model/massen.h"
#include "tender/reports/kxreportdialog.h"
#include "tender/revisions/kxrevs.h"

namespace tamo::editions {

namespace {

// The navigator's objects as the report dialog and its writers reach them.
class RvNavReportOwner : public tender::reports::KXREPORTOWNER {
public:
    // Keeps a bare reference, so the dialog must outlive this adapter. The getters ask the dialog
    // anew at each call, and those going through ONAV() need a model to exist.
    RvNavReportOwner(RVNAVDIALOG& dialog) : dialog_(dialog) {}
    QWidget* reportOwnerWindow() override { return dialog_.window(); }
    tender::reports::KXREPORTS* OREPORTS() override { return dialog_.OREPORTS(); }
    std::shared_ptr<tender::ProjectRevisions> OREVS() override { return dialog_.OREVS(); }
    std::shared_ptr<tender::KXPROJEKTANGABEN> OPA() override { return dialog_.ONAV()->OPA(); }
    std::shared_ptr<classification::OZMASKE> OOZMASKE() override { return dialog_.ONAV()->OOZMASKE(); }
    std::shared_ptr<tender::LVNACHL> ONACHL() override { return dialog_.ONAV()->ONACHL(); }
    std::shared_ptr<tender::LV> OLV() override { return dialog_.ONAV()->OLV(); }
    std::shared_ptr<tender::LVTITEL> OTITEL() override { return dialog_.ONAV()->OTITEL(); }
    std::shared_ptr<tender::MASSEN> OMASSEN() override { return dialog_.ONAV()->OMASSEN(); }
    classification::OYOBS* OOBS() override { return dialog_.ONAV()->OOBS(); }

private:
    RVNAVDIALOG& dialog_;
};

}  // namespace

RVNAVWIN::RVNAVWIN(QWidget* owner) : _OXBASEDIALOG(owner, "RVNAVWIN") {
    adopt<app::OXLV>("LVRECS");
    setCaption("tamoCAD RV - Navigator");
}

RVNAVTABDETAILSSPECSDIALOG::RVNAVTABDETAILSSPECSDIALOG(QWidget* owner) : _OXBASEDIALOG(owner, "RVNAVTABDETAILSLVWIN") {
    adopt<app::OXLV>("LVDETAILS");
    auto& list = get<gui::ListView>("LVDETAILS");
    images_ = std::make_unique<gui::ImageList>(1, 16);
    list.setSmallImageList(images_.get());
    list.setGridLines(true);
    rvNavColumns(list, {{"DETAILS_PROP", 15, "Eigenschaft", 0}, {"DETAILS_VAL", 30, "Wert", 1}});
}

// Replaces the whole page with what the view holds at this moment. It computes nothing, so after a
// selection change UPDATEDETAILS has to run first, as DISPATCHLVS does.
void RVNAVTABDETAILSSPECSDIALOG::SHOWDETAILS(const RVNAVVIEW& view) {
    auto& list = get<gui::ListView>("LVDETAILS");
    list.deleteAll();
    for (const RVNAVDETAIL& d : view.details()) {
        gui::ListViewItem item;
        item.texts["DETAILS_PROP"] = d.property;
        item.texts["DETAILS_VAL"] = d.value;
        list.addItem(item);
    }
    get<gui::Edit>("MLETEXT").setCaption(view.detailsText());
}

RVNAVTABNAVOB3DIALOG::RVNAVTABNAVOB3DIALOG(QWidget* owner) : _OXBASEDIALOG(owner, "RVNAVTABNAVOB3WIN") {
    adopt<app::OYTREEVIEW>("TVOBS");
}

RVNAVTABNAVSPECSDIALOG::RVNAVTABNAVSPECSDIALOG(QWidget* owner) : _OXBASEDIALOG(owner, "RVNAVTABNAVLVWIN") {
    adopt<app::OYTREEVIEW>("TVTITEL");
    adopt<app::OXLV>("LVPOS");
    auto& list = get<gui::ListView>("LVPOS");
    images = rvNavPositionImages();
    list.setSmallImageList(images.get());
    list.setGridLines(true);
    list.setSingleSelection(true);
    rvNavPositionColumns(list, 2);
}

void RVNAVTABNAVSPECSDIALOG::DISPATCHLVS(const std::string& listName) {
    if (listName == "LVPOS" && onPositionChosen) onPositionChosen();
}

// Each early return leaves the members below it unset. That is why DISPATCHLVS, MODECONTROLS and
// CLEANUP test nav_ before using it.
RVNAVDIALOG::RVNAVDIALOG(QWidget* owner) : RVNAVWIN(owner) {
    setClassName("RVNAVDIALOG");
    reports_ = std::make_shared<tender::reports::KXREPORTS>(
        (std::filesystem::path(app::masterDataDirectory()) / "RVREPS.DBF").string());
    if (reports_->_XSIRC != 0) {
        _XSIRC = -1;
        return;
    }
    // A copy: the project may change while the dialog runs.
    const std::string dir = app::currentProjectDirectory();  // NOLINT(performance-unnecessary-copy-initialization)
    auto revs = std::make_shared<tender::revisions::KXREVS>(window(),
                                                            (std::filesystem::path(dir) / "KXREVS.DBF").string(), dir);
    if (revs->_XSIRC != 0) {
        _XSIRC = -1;
        return;
    }
    // Stored only after a successful open, so CLEANUP never calls DESTROY on a revision table that
    // failed to open.
    revs_ = std::move(revs);
    nav_ = std::make_unique<RVNAV>(window());
    // A failed model has no views, so nothing below may run on it. nav_ itself stays set, and
    // CLEANUP still calls its DESTROY.
    if (nav_->_XSIRC == -1) {
        _XSIRC = -1;
        return;
    }
    navOb3_ = std::make_unique<RVNAVTABNAVOB3DIALOG>(window());
    navSpecs_ = std::make_unique<RVNAVTABNAVSPECSDIALOG>(window());
    detailsOb3_ = std::make_unique<RVNAVTABDETAILSSPECSDIALOG>(window());
    detailsSpecs_ = std::make_unique<RVNAVTABDETAILSSPECSDIALOG>(window());
    // A page shows only on its tab, once its view put it there.
    for (gui::Dialog* page :
         std::initializer_list<gui::Dialog*>{navOb3_.get(), navSpecs_.get(), detailsOb3_.get(), detailsSpecs_.get()})
        page->window()->hide();
    auto& list = get<gui::ListView>("LVRECS");
    listImages_ = rvNavPositionImages();
    list.setSmallImageList(listImages_.get());
    list.setGridLines(true);
    // The list asks for one cell at a time, and the current view is looked up at each request, so
    // switching views needs no new source. The model writes "no image" as -1 while the list counts
    // images from 1: -1 becomes 0 and image 0 becomes 1.
    list.setCellSource([this](int row, int column) {
        const RVNAVCELL cell = nav_->currentView()->LVUPDATEEVENT(row, column);
        return gui::ListView::VirtualCell{cell.text, cell.image + 1};
    });
    // Both callbacks are set before the first UPDATEVIEW below, otherwise the first list and its
    // selection would not reach the window.
    nav_->onListChanged = [this](int rows, const std::vector<int>& selected) { showList(rows, selected); };
    nav_->onSelectionChanged = [this] { MODECONTROLS(); };

    // The test of filling_ in this and the next four handlers breaks a loop: showList selects rows
    // itself, and without the test each of those selections would be written back to the model as
    // a user's choice.
    on("LVRECS", gui::Event::SelectionChanged, [this] {
        if (!filling_) DISPATCHLVS("LVRECS");
    });
    on("CBVIEW", gui::Event::SelectionChanged, [this] {
        if (!filling_) LISTBOXSELECT();
    });
    navOb3_->on("TVOBS", gui::Event::SelectionChanged, [this] {
        if (!filling_) afterTermChosen();
    });
    navSpecs_->on("TVTITEL", gui::Event::SelectionChanged, [this] {
        if (!filling_) afterTitleChosen();
    });
    navSpecs_->on("LVPOS", gui::Event::SelectionChanged, [this] {
        if (!filling_) afterPositionChosen();
    });
    on("PBMARK", gui::Event::Clicked, [this] { PBMARK(); });
    on("PBUNMARK", gui::Event::Clicked, [this] { PBUNMARK(); });
    on("PBMARKGLOBAL", gui::Event::Clicked, [this] { PBMARKGLOBAL(); });
    on("PBVIS", gui::Event::Clicked, [this] { PBVIS(); });
    on("PBSEEK", gui::Event::Clicked, [this] { PBSEEK(); });
    on("PBPRINT", gui::Event::Clicked, [this] { PBPRINT(); });
    on("PBTIME", gui::Event::Clicked, [this] { PBTIME(); });
    on("PBEND", gui::Event::Clicked, [this] { PBEND(); });

    // The view choice, then the view stored last with its sync record.
    auto& views = get<gui::ComboBox>("CBVIEW");
    // Filling and preselecting the combo box must not start LISTBOXSELECT, because the view is not
    // set up yet.
    ++filling_;
    views.addItem(app::_T("Raumbuch / Stromkreise", "RVNAV"), "1");
    views.addItem(app::_T("Leistungsverzeichnis", "RVNAV"), "2");
    views.selectValue(std::to_string(nav_->VIEWS2LB()));
    --filling_;
    // The order matters: setUpView makes the stored view current, UPDATEVIEW builds its list and
    // selects row 1, SYNCVIEW then moves to the stored record, and showNavigation copies the
    // resulting selection into the page controls.
    setUpView();
    nav_->UPDATEVIEW();
    nav_->SYNCVIEW(true);
    showNavigation();
    // The seek object keeps a reference to the model's position table, so it must not be used once
    // the model has closed its tables.
    seek_ = std::make_unique<RVNAVSEEK>(*nav_->OMASSEN()->ODB(), &get<gui::ComboBox>("CBSEEK"), control("SEEKMSG"),
                                        *nav_->OLV());
    MODECONTROLS();
}

RVNAVDIALOG::~RVNAVDIALOG() = default;

// The chosen view with its tab controls; its pages go in on its first use.
void RVNAVDIALOG::setUpView() {
    // The leading "0" keeps std::stoi from throwing on an empty value: "" gives 0, for which
    // INITVIEW keeps the current view, and "2" is read as "02" and gives 2.
    const int value = std::stoi("0" + get<gui::ComboBox>("CBVIEW").currentValue());
    const bool specs = value == 2;
    for (const char* c : {"TABNAV", "TABDETAILS"}) specs ? control(c)->hide() : control(c)->show();
    for (const char* c : {"TABNAV1", "TABDETAILS1"}) specs ? control(c)->show() : control(c)->hide();
    for (const char* c : {"TABNAV", "TABDETAILS", "TABNAV1", "TABDETAILS1"}) get<gui::TabControl>(c).syncPages();
    // Must come before setUpMainList, which takes the caption of its last column from the view
    // that is current by then.
    nav_->INITVIEW(value);
    setUpMainList();
    // A reference to the flag of the chosen view, so setting done below marks that view's pages as
    // built. On later switches the block is skipped, and the trees keep their contents and are not
    // attached twice.
    bool& done = specs ? tabsSpecs_ : tabsOb3_;
    if (!done) {
        done = true;
        auto& tabNav = get<gui::TabControl>(specs ? "TABNAV1" : "TABNAV");
        auto& tabDetails = get<gui::TabControl>(specs ? "TABDETAILS1" : "TABDETAILS");
        tabNav.addPage("NAV", app::_T(specs ? "LV" : "Ordnungsbegriffe"));
        tabNav.attachPage("NAV", specs ? static_cast<gui::Dialog&>(*navSpecs_) : *navOb3_);
        tabNav.selectPage("NAV");
        tabDetails.addPage("DETAILS", app::_T("Details"));
        tabDetails.attachPage("DETAILS", specs ? *detailsSpecs_ : *detailsOb3_);
        tabDetails.selectPage("DETAILS");
        ++filling_;
        if (specs) {
            auto& tree = navSpecs_->get<app::OYTREEVIEW>("TVTITEL");
            nav_->OTITEL()->SETUPTV(tree);
            nav_->OTITEL()->TITEL2TV(tree, 1, false, true);
            // The three steps depend on each other: the title decides which positions DISPLAYTITEL
            // lists, DISPLAYTITEL selects the first of them, and SETPOS turns that selected row
            // into the position record the main list is built from. An empty tree selection leaves
            // the view's title as it is.
            if (!tree.selectedItem().empty()) nav_->viewBySpecs().SELECTTITLE(tree.selectedItem());
            nav_->viewBySpecs().DISPLAYTITEL();
            // Without ordering terms the tree stays empty, and the page is still attached.
            nav_->viewBySpecs().SETPOS();
        } else if (classification::OYOBS* obs = nav_->OOBS()) {
            auto& tree = navOb3_->get<app::OYTREEVIEW>("TVOBS");
            classification::SETUPTV(*obs, tree);
            classification::TvFillOptions options;
            // Adds the entry for records without an ordering term. Its value "0" is also the term
            // the view starts with.
            options.addOhne = true;
            classification::OBS2TV(*obs, tree, 1, options);
        }
        --filling_;
    }
}

// Only the last column differs between the views: the position is already known in the bill view,
// so the ordering terms take the place of the short text there.
void RVNAVDIALOG::setUpMainList() {
    const bool specs = nav_->viewValue() == 2;
    rvNavColumns(get<gui::ListView>("LVRECS"), {{"LVM_IMAGE", 2, "", 0},
                                                {"LVM_MENGE2", 3, "", 1},
                                                {"LVM_OZVALUES", 10, "Position", 1},
                                                {"LVM_MENGE", 9, "Menge", 1},
                                                {"LVM_KURZTEXT", 60, specs ? "Ordnungsbegriffe" : "Kurztext", 0}});
}

void RVNAVDIALOG::showList(int rows, const std::vector<int>& selected) {
    auto& list = get<gui::ListView>("LVRECS");
    ++filling_;
    // An unchanged count does not mean unchanged rows: two terms may both have 20 records. The
    // count is therefore set only when it differs, while refreshVirtualRows at the end runs in
    // both cases.
    if (list.itemCount() != rows) list.setVirtualRowCount(rows);
    list.deselectAll();
    for (int row : selected) list.selectItem(row);
    // Brings the first entry of the given selection into view, in the order the model passed it.
    if (!selected.empty()) list.ensureVisible(selected.front());
    list.refreshVirtualRows();
    --filling_;
    detailsPage(nav_->viewValue()).SHOWDETAILS(*nav_->currentView());
}

void RVNAVDIALOG::fillPositions() {
    auto& list = navSpecs_->get<gui::ListView>("LVPOS");
    RVNAVVIEWSPECS& view = nav_->viewBySpecs();
    tender::LV& lv = *nav_->OLV();
    // Raised a second time when showNavigation is the caller, going from 1 to 2 and back to 1. A
    // plain flag would be cleared here and let events through while the caller is still filling.
    ++filling_;
    list.deleteAll();
    // goTo places the shared position table on the record from which BUILDLVITEM makes the list
    // item, so filling the list moves that table.
    for (std::uint32_t record : view.positionRows())
        if (lv.ODB()->goTo(record)) list.addItem(lv.BUILDLVITEM(list));
    if (view.selectedPositionRow() > 0) list.setCurrentItemNo(view.selectedPositionRow());
    --filling_;
}

// Goes from the model to the controls, the opposite way to the three handlers below. Call it after
// SYNCVIEW, which may have changed the selected term, title or position.
void RVNAVDIALOG::showNavigation() {
    ++filling_;
    if (nav_->viewValue() == 2) {
        navSpecs_->get<gui::TreeView>("TVTITEL").selectItem(nav_->viewBySpecs().selectedTitle());
        fillPositions();
    } else {
        navOb3_->get<gui::TreeView>("TVOBS").selectItem(nav_->viewByTerms().selectedTerm());
    }
    --filling_;
    detailsPage(nav_->viewValue()).SHOWDETAILS(*nav_->currentView());
}

void RVNAVDIALOG::afterTermChosen() {
    // SELECTTERM refuses a name the tree does not hold and changes nothing, so the main list is
    // then left alone.
    if (!nav_->viewByTerms().SELECTTERM(navOb3_->get<gui::TreeView>("TVOBS").selectedItem())) return;
    nav_->UPDATEVIEW();
}

void RVNAVDIALOG::afterTitleChosen() {
    RVNAVVIEWSPECS& view = nav_->viewBySpecs();
    if (!view.SELECTTITLE(navSpecs_->get<gui::TreeView>("TVTITEL").selectedItem())) return;
    // UPDATENAV lists the title's positions and selects the first, fillPositions shows them, and
    // SETSELECTEDNAV takes over the selected row's record. UPDATEVIEW comes last because it lists
    // the records of that position.
    view.UPDATENAV();
    fillPositions();
    view.SETSELECTEDNAV();
    nav_->UPDATEVIEW();
}

void RVNAVDIALOG::afterPositionChosen() {
    RVNAVVIEWSPECS& view = nav_->viewBySpecs();
    // A row outside the position list counts as none: with 12 positions, 0 and 13 both give row 0,
    // and SETSELECTEDNAV then sets the position record to 0.
    view.SELECTPOSITIONROW(navSpecs_->get<gui::ListView>("LVPOS").currentItemNo());
    view.SETSELECTEDNAV();
    nav_->UPDATEVIEW();
}

void RVNAVDIALOG::DISPATCHLVS(const std::string& listName) {
    if (listName != "LVRECS" || !nav_) return;
    // The model gets the selection first, since UPDATEDETAILS works from it and SHOWDETAILS only
    // copies the result.
    nav_->SETSELECTED(get<gui::ListView>("LVRECS").selectedItems());
    nav_->currentView()->UPDATEDETAILS();
    detailsPage(nav_->viewValue()).SHOWDETAILS(*nav_->currentView());
}

// The first selected record stays selected when the other view lists it.
void RVNAVDIALOG::LISTBOXSELECT() {
    // Must run before setUpView, while the old view still holds the selection. UPDATEVIEW then
    // selects row 1 of the new list, and SYNCVIEW uses the kept record to replace that selection.
    nav_->SETSYNCREC();
    setUpView();
    nav_->UPDATEVIEW();
    nav_->SYNCVIEW(false);
    showNavigation();
}

void RVNAVDIALOG::MODECONTROLS() {
    // Counts as nothing selected while there is no model. With three rows selected, marking and
    // unmarking are possible but PBVIS is off; with exactly one, the record is also asked for
    // drawing data.
    const std::size_t selected = nav_ ? nav_->ASELECTED().size() : 0;
    for (const char* c : {"PBMARK", "PBUNMARK"}) selected > 0 ? control(c)->enable() : control(c)->disable();
    if (selected == 1 && nav_->CURRENTRECHASVISDATA())
        control("PBVIS")->enable();
    else
        control("PBVIS")->disable();
}

void RVNAVDIALOG::PBMARK() {
    if (!nav_->MARKSELECTED(true))
        app::NOTSAVED(app::handleOf(window()), tender::KXDBNAME(nav_->revision(), "KXMA.DBF"));
    // Runs after a failed write too, so the list shows what the table really holds. The selection
    // is kept, so the same rows can be unmarked straight away.
    nav_->REFRESHVIEW(true);
}

void RVNAVDIALOG::PBUNMARK() {
    if (!nav_->MARKSELECTED(false))
        app::NOTSAVED(app::handleOf(window()), tender::KXDBNAME(nav_->revision(), "KXMA.DBF"));
    nav_->REFRESHVIEW(true);
}

// The marking dialog hands back its action and, for actions 1 to 3, the
// chosen ordering terms and position keys.
void RVNAVDIALOG::PBMARKGLOBAL() {
    nav_->SETSYNCREC();
    const auto outcome = app::showLaterDialog("RVNAVMARKDIALOG", app::handleOf(window()),
                                              {Value(std::make_shared<RVNAVREF>(*this))});
    // The dialog moved the position table while it listed positions: the
    // list reads its cells afresh, also after "Abbruch".
    if (!outcome || outcome->status != 0) {
        nav_->REFRESHVIEW(true);
        return;
    }
    // A missing action counts as 0, matches none of the branches below and leads only to the
    // refresh.
    const auto action = outcome->results.find("_XSIACTION");
    const int value = action == outcome->results.end() ? 0 : static_cast<int>(action->second.numberOr(0));
    if (value >= 1 && value <= 3)
        APPLYMARK(value, outcome->results);
    else if (value == 4)
        MARKPOS("O");
    else if (value == 5)
        MARKPOS("N");
    nav_->REFRESHVIEW(true);
}

// The action must be 1, 2 or 3, because action - 1 indexes both captions and callbacks. Action 3,
// for example, takes entry 2 of each: the caption for deleting records and the delete callback.
// The two arrays must stay in the same order.
void RVNAVDIALOG::APPLYMARK(int action, const std::map<std::string, Value>& results) {
    std::vector<std::string> terms;
    std::vector<RVNAVPOSKEY> keys;
    if (const auto it = results.find("_XAOBS"); it != results.end() && it->second.isArray())
        for (const Value& v : it->second.array()) terms.push_back(v.textOr(""));
    if (const auto it = results.find("_XAOZS"); it != results.end() && it->second.isArray())
        for (const Value& v : it->second.array()) {
            // A position key needs three parts. A shorter entry is dropped, and parts after the
            // third are ignored.
            if (!v.isArray() || v.array().size() < 3) continue;
            keys.push_back({v.array()[0].textOr(""), v.array()[1].textOr(""), v.array()[2].textOr("")});
        }
    static const char* const captions[] = {"Führe Markierung durch ...", "Entferne Markierungen ...",
                                           "Lösche Aufmaßdatensätze ..."};
    static const RVNAVMARKFUNC callbacks[] = {ENUMRVNAVMARKFUNCMARK, ENUMRVNAVMARKFUNCUNMARK, ENUMRVNAVMARKFUNCDELETE};
    if (!ENUMRVNAVMARK(*nav_->OMASSEN()->ODB(), app::_T(captions[action - 1]), terms, keys, callbacks[action - 1],
                       window()))
        app::NOTSAVED(app::handleOf(window()), tender::KXDBNAME(nav_->revision(), "KXMA.DBF"));
}

void RVNAVDIALOG::MARKPOS(const std::string& status) {
    if (!nav_->MARKPOS(status, window()))
        app::NOTSAVED(app::handleOf(window()), tender::KXDBNAME(nav_->revision(), "KXMA.DBF"));
}

void RVNAVDIALOG::PBVIS() { nav_->VIS(); }

void RVNAVDIALOG::PBSEEK() {
    // Sets whether the search goes by OZ or by text, so it has to come before SEEK and be repeated
    // for each new input.
    seek_->SETSEEKMODE(*nav_->OOZMASKE(), get<gui::ComboBox>("CBSEEK").currentText());
    if (seek_->SEEK()) {
        // The record found becomes the sync record, and SYNCVIEW moves the list to it. Without a
        // hit, list and selection stay as they are; the message is cleared in both cases.
        nav_->ISYNCREC = seek_->_XIREC;
        nav_->SYNCVIEW(false);
        showNavigation();
    }
    seek_->CLEARMSG();
}

void RVNAVDIALOG::PBPRINT() {
    // Set before the report dialog opens, as it is state outside this dialog and not one of the
    // arguments passed below.
    common::setCurrentRevisionGroupType(1);
    auto owner = std::make_shared<RvNavReportOwner>(*this);
    app::showLaterDialog("KXREPORTDIALOG", app::handleOf(window()),
                         {Value(std::static_pointer_cast<tamo::Object>(owner)), Value(1)});
}

// The two minute totals under a prompt window, then the assembly-time dialog.
void RVNAVDIALOG::PBTIME() {
    // Declared outside the inner block so that the totals outlive the prompt, which is destroyed
    // before the time dialog opens.
    RVNAVMINUTES minutes;
    {
        app::PROMPTDIALOG prompt(window(), "");
        prompt.DISABLECANCEL();
        prompt.DISPLAY("Ermittle Montagezeiten ...");
        prompt.show();
        minutes = RVNAVSUMMINUTES(*nav_);
        prompt.hide();
    }
    // The position table moved while it was searched: the list reads afresh.
    nav_->REFRESHVIEW(true);
    app::showLaterDialog("RVNAVTIMEDIALOG", app::handleOf(window()),
                         {Value(std::make_shared<RVNAVREF>(*this)), Value(minutes.all), Value(minutes.marked)});
}

// Also works after a constructor that stopped early, hence the two tests. The model goes first:
// its DESTROY stores the view and the sync record and closes the tables.
void RVNAVDIALOG::CLEANUP() {
    if (nav_) nav_->DESTROY();
    if (revs_) revs_->DESTROY();
    _OXBASEDIALOG::CLEANUP();
}

// Has to run before one of the three names is passed to showLaterDialog. Each function builds its
// dialog on the stack, so the dialog lives only for the duration of that call.
void installRvNavDialog() {
    app::registerLaterDialog("RVNAVDIALOG", [](app::WindowHandle owner, const std::vector<Value>&) {
        RVNAVDIALOG dlg(app::ownWidgetOf(owner));
        return app::showWindowOutcome(dlg);
    });
    app::registerLaterDialog("RVNAVMARKDIALOG", [](app::WindowHandle owner, const std::vector<Value>& args) {
        const auto ref = args.empty() ? nullptr : args[0].objectAs<RVNAVREF>();
        // Without a navigator and its model the dialog is not built. PBMARKGLOBAL treats the
        // status -1 like a cancelled dialog and only refreshes its list.
        if (!ref || !ref->dialog.ONAV()) return app::DialogOutcome{-1, {}};
        RVNAVMARKDIALOG dlg(app::ownWidgetOf(owner), *ref->dialog.ONAV());
        app::DialogOutcome out = app::showWindowOutcome(dlg);
        // Results are read while the dialog still exists, and only for status 0, the one status
        // for which PBMARKGLOBAL evaluates them.
        if (out.status == 0) out.results = rvNavMarkResults(dlg);
        return out;
    });
    app::registerLaterDialog("RVNAVTIMEDIALOG", [](app::WindowHandle owner, const std::vector<Value>& args) {
        // Requiring three arguments also covers the access to args[1] and args[2] below, the
        // totals of all and of marked records.
        const auto ref = args.size() < 3 ? nullptr : args[0].objectAs<RVNAVREF>();
        // OREVS hands out the general revisions type, but the time dialog needs KXREVS itself. Any
        // other type gives null here and ends in status -1.
        const auto revs = ref ? std::dynamic_pointer_cast<tender::revisions::KXREVS>(ref->dialog.OREVS()) : nullptr;
        if (!revs || !ref->dialog.ONAV()) return app::DialogOutcome{-1, {}};
        RVNAVTIMEDIALOG dlg(app::ownWidgetOf(owner), *revs, ref->dialog.ONAV()->revision(),
                            {args[1].numberOr(0), args[2].numberOr(0)});
        return app::showWindowOutcome(dlg);
    });
}

}  // namespace tamo::editions
