/*
 * Runs the dialog in which the user picks a tendering report, sets its options and starts the
 * writer that fills the workbook. Every change of the report or title selection goes through
 * TABSETUP, which matches the option pages and the OK button to the selected definition. PBOK then
 * collects the pages' entries, lets the user pick discounts where they are wanted, and hands over
 * to dispatch, which chooses the writer by report id. Writers get a copy of the options, so the
 * dialog's fields must be complete before dispatch runs. Other code opens the dialog by its
 * registered name, once installReportDialog has run.
 */
#include "tender/reports/kxreportdialog.h"

#include <algorithm>

#include <QDialog>

#include "app/dialogs/xlsprintoptions.h"
#include "app/text/translator.h"
#include "app/ui/laterdialog.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/oyinifile.h"
#include "classification/ozmaske.h"
#include "common/strings.h"
#include "common/tenderlink.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "tender/reports/kxanlrreport.h"
#include "tender/reports/kxreportpages.h"

namespace tamo::tender::reports {

// Appends the entries to whatever the box already holds. Without the INI file the list stays as it
// is, and the user can still be given a title through the box's caption.
void addReportTitles(gui::ComboBox& titles) {
    const std::string zaza = fs::join(app::masterDataDirectory(), "ZAZA.INI").string();
    if (!fs::fileExists(zaza)) return;
    app::OYINIFILE ini(zaza);
    for (const Value& v : ini.GETCOLLECTION("Title")) titles.addItem(v.textOr());
}

namespace {

constexpr const char* kStdPage = "STDOPTIONS";

bool holdsPage(const std::vector<KXREPORTTAB>& tabs, const std::string& name) {
    return std::any_of(tabs.begin(), tabs.end(), [&](const KXREPORTTAB& t) { return t.name == name; });
}

// The extra option page of that name, owned by the dialog; none for an unknown name.
std::shared_ptr<KXREPORTPAGE> TABOBJECT(const std::string& name, KXREPORTDIALOG& owner) {
    if (name == "AUFMZ") return std::make_shared<KXREPORTAUFMZOPTIONSDIALOG>(owner);
    // Two tab names share one page class, so the name, not the class, tells such tabs apart in
    // TABSETUP.
    if (name == "ANLR" || name == "LVAUFM") return std::make_shared<KXREPORTANLROPTIONSDIALOG>(owner);
    return nullptr;
}

}  // namespace

KXREPORTWIN::KXREPORTWIN(QWidget* owner) : _OXBASEDIALOG(owner, "KXREPORTWIN") {}

// The owner must not be null: the body reads its report definitions at once. The base class is
// initialised first, so it still sees the pointer before it is moved into owner_.
KXREPORTDIALOG::KXREPORTDIALOG(std::shared_ptr<KXREPORTOWNER> owner, int reportGroup,
                               const std::optional<std::string>& title)
    : KXREPORTWIN(owner ? owner->reportOwnerWindow() : nullptr), owner_(std::move(owner)) {
    setClassName("KXREPORTDIALOG");
    // The standard page reads the group while it is built.
    _XIREPGROUP = reportGroup;
    auto standard = std::make_shared<KXREPORTSTDOPTIONSDIALOG>(*this);
    _XOSTDOPTIONS = standard;
    auto& tabs = get<gui::TabControl>("TABOPTIONS");
    tabs.addPage(kStdPage, app::_T("Standard-Optionen"));
    tabs.attachPage(kStdPage, *standard);
    // A page is never shown on its own, so it takes the edition's language here.
    standard->TRANSLATE();
    tabs.selectPage(kStdPage);

    auto& reports = get<gui::ComboBox>("CBREPORTS");
    if (KXREPORTS* defs = owner_->OREPORTS())
        defs->REPS2LISTBOX(reportGroup, common::currentRevisionGroupType(), reports);
    else
        reports.clear();

    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();

    auto& titles = get<gui::ComboBox>("CBTITLE");
    addReportTitles(titles);
    // Tests whether a title was passed, not what it holds, so an empty text is set too. It comes
    // after the list is filled and need not be one of its entries.
    if (title) titles.setCaption(*title);

    // Connected once both boxes are filled, so the filling itself triggers no handler. The
    // TABSETUP call at the end makes the first pass instead.
    on("CBREPORTS", gui::Event::SelectionChanged, [this] { LISTBOXSELECT(); });
    on("CBTITLE", gui::Event::SelectionChanged, [this] { LISTBOXSELECT(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBCANCEL", gui::Event::Clicked, [this] { PBCANCEL(); });
    on("PBOPTIONS", gui::Event::Clicked, [this] { PBOPTIONS(); });
    TABSETUP();
}

// The pages go before the window that hosts them.
QWidget* KXREPORTDIALOG::pageOwnerWindow() const { return window(); }

// The extra pages are dropped first, then the standard page, while the dialog they were built with
// still has its other members.
KXREPORTDIALOG::~KXREPORTDIALOG() {
    _XATABS.clear();
    _XOSTDOPTIONS.reset();
}

// Reads the selection afresh on each call, so nothing has to be kept in step with the box. Null
// when the owner has no definitions or the current value matches none.
KXREPORTPTR KXREPORTDIALOG::OREPORT() const {
    KXREPORTS* defs = owner_->OREPORTS();
    return defs ? defs->fromListValue(get<gui::ComboBox>("CBREPORTS").currentValue()) : nullptr;
}

void KXREPORTDIALOG::LISTBOXSELECT() { TABSETUP(); }

void KXREPORTDIALOG::TABSETUP() {
    _XOSTDOPTIONS->MODETAB();
    MODETITLE();
    const KXREPORTPTR report = OREPORT();
    // An empty report list: the standard page alone, and nothing to produce.
    std::vector<KXREPORTTAB> next = report ? report->TABS() : std::vector<KXREPORTTAB>{};
    auto& tabs = get<gui::TabControl>("TABOPTIONS");
    // Tabs the new report doesn't use go first. Their page objects live on in _XATABS until the
    // new list replaces it below, so no tab outlives its page.
    for (const auto& old : _XATABS)
        if (!holdsPage(next, old.name)) tabs.removePage(old.name);
    for (auto& entry : next) {
        const auto kept = std::find_if(_XATABS.begin(), _XATABS.end(),
                                       [&](const KXREPORTTAB& t) { return t.name == entry.name; });
        // A page both reports use is carried over with its object, so it is neither rebuilt nor
        // added twice. Going from a report with AUFMZ to one with AUFMZ and ANLR creates only
        // ANLR.
        if (kept != _XATABS.end()) {
            entry.page = kept->page;
            continue;
        }
        entry.page = TABOBJECT(entry.name, *this);
        // An unknown tab name stays in the list without a page, which is why later loops test the
        // pointer.
        if (!entry.page) continue;
        tabs.addPage(entry.name, entry.caption);
        tabs.attachPage(entry.name, entry.page->page());
        entry.page->page().TRANSLATE();
    }
    _XATABS = std::move(next);
    gui::Control& ok = *control("PBOK");
    // Enabled first, then taken back by any page that reports a problem; no page can enable it
    // again.
    ok.setEnabled(report != nullptr);
    for (const auto& entry : _XATABS) {
        if (!entry.page) continue;
        if (entry.page->ANYTHINGWRONG()) ok.disable();
        entry.page->MODETAB();
    }
}

// Disabling the box also lifts the title check in PBOK, which applies only while it is enabled.
void KXREPORTDIALOG::MODETITLE() {
    const KXREPORTPTR report = OREPORT();
    const int id = report ? report->_XIRID : 0;
    const bool on = id == 6 || id == 9 || id == 10 || id == 11;
    control("CBTITLE")->setEnabled(on);
    control("FTTITLE")->setEnabled(on);
}

// Stops at the first page that refuses its data and brings that page to the front. Pages asked
// before it have already handed over theirs.
bool KXREPORTDIALOG::GETTABDATA() {
    auto& tabs = get<gui::TabControl>("TABOPTIONS");
    if (!_XOSTDOPTIONS->GETTABDATA()) {
        tabs.selectPage(kStdPage);
        return false;
    }
    for (const auto& entry : _XATABS) {
        if (!entry.page || entry.page->GETTABDATA()) continue;
        tabs.selectPage(entry.name);
        return false;
    }
    return true;
}

void KXREPORTDIALOG::PBOK() {
    auto& title = get<gui::ComboBox>("CBTITLE");
    if (title.isEnabled() && common::isEmptyText(title.caption())) {
        ERRMSG("Kein Titel angegeben");
        title.setFocus();
        return;
    }
    CLEARERRMSG();
    const KXREPORTPTR report = OREPORT();
    if (!report) return;
    if (!GETTABDATA()) return;
    _XCTITLE = common::rtrimSpaces(title.caption());
    if (_XLNACHL) pickDiscounts();
    // No Excel of its own runs beside this program, so there is no window of
    // it to lock while the writer works.
    dispatch(*report);
}

// The fixed-amount discounts the user leaves unmarked are left out of the
// listing; a cancelled or impossible pick leaves none out.
void KXREPORTDIALOG::pickDiscounts() {
    // Emptied before the dialog opens, so each early return below leaves an empty list and not the
    // picks of an earlier run.
    _XADMNACHL.clear();
    const auto out = app::showLaterDialog("PICKDMNACHLDIALOG", app::handleOf(window()),
                                          {Value(std::static_pointer_cast<tamo::Object>(owner_))});
    if (!out || out->status != 0) return;
    const auto it = out->results.find("_XAFILTER");
    if (it == out->results.end() || !it->second.isArray()) return;
    for (const Value& v : it->second.array()) _XADMNACHL.push_back(static_cast<long>(v.numberOr(0)));
}

void KXREPORTDIALOG::dispatch(const KXREPORT& r) {
    const auto mask = owner_->OOZMASKE();
    // An owner without a mask is treated like one whose mask has no levels.
    const bool levels = mask && mask->STUFIG() != 0;
    // The flags mean different things to the two writers: REPANLR ignores the second, REPANLR0 the
    // third. Id 10 passes (true, true, empty): with levels that is position gathering without
    // sub-positions, without levels all positions with discounts.
    auto listing = [&](std::optional<bool> a, std::optional<bool> b, std::optional<bool> c) {
        if (levels)
            REPANLR(r, a, b, c);
        else
            REPANLR0(r, a, b, c);
    };
    switch (r._XIRID) {
    case 1: REPAUFMBL(r); break;
    case 16: REPAUFMBL(r, true); break;
    case 2:
    case 12: REPAUFMOZ(r); break;
    case 3: REPAUFMOB(r); break;
    case 4:
    case 5: REPAUFMZ(r, false); break;
    case 7:
    case 8: REPAUFMZ(r, true); break;
    case 13: REPSOLLIST(r); break;
    case 6: listing({}, {}, {}); break;
    case 9: listing(true, {}, {}); break;
    case 10:
    case 11: listing(true, true, {}); break;
    case 14: listing(true, {}, true); break;
    case 15: listing({}, {}, {}); break;
    default: break;  // no writer for this id
    }
}

void KXREPORTDIALOG::PBOPTIONS() {
    app::XLSPRINTOPTIONSDIALOG dlg(window());
    dlg.SHOW();
}

std::string KXREPORTDIALOG::REPGETTEXT(const KXREPORTPOSTEXT& position) const {
    return reportPositionText(position, _XLLANGTEXT);
}

// A field added to KXREPORTOPTIONS must be copied here too, or the writers see only its default.
KXREPORTOPTIONS KXREPORTDIALOG::OPTIONS() const {
    KXREPORTOPTIONS o;
    o._XLMARKED = _XLMARKED;
    o._XLLANGTEXT = _XLLANGTEXT;
    o._XLLVALL = _XLLVALL;
    o._XCUSER = _XCUSER;
    o._XCDATE = _XCDATE;
    o._XIAUFMVON = _XIAUFMVON;
    o._XIAUFMBIS = _XIAUFMBIS;
    o._XIAUFMMIN = _XIAUFMMIN;
    o._XLSUMONLY = _XLSUMONLY;
    o._XLNACHL = _XLNACHL;
    o._XLUST = _XLUST;
    o._XLBIETERMODE = _XLBIETERMODE;
    o._XADMNACHL = _XADMNACHL;
    o._XCTITLE = _XCTITLE;
    return o;
}

// A report that could not be set up or written has told the user why; the
// dialog stays open either way.
void KXREPORTDIALOG::REPAUFMBL(const KXREPORT& report, std::optional<bool> sums) {
    (void)KXAUFMREPORTS(OPTIONS(), *owner_, report).REPAUFMBL(sums.value_or(false));
}

void KXREPORTDIALOG::REPAUFMOZ(const KXREPORT& report) { (void)KXAUFMREPORTS(OPTIONS(), *owner_, report).REPAUFMOZ(); }

void KXREPORTDIALOG::REPAUFMOB(const KXREPORT& report) { (void)KXAUFMREPORTS(OPTIONS(), *owner_, report).REPAUFMOB(); }

void KXREPORTDIALOG::REPAUFMZ(const KXREPORT& report, bool takeOffRows) {
    (void)KXAUFMREPORTS(OPTIONS(), *owner_, report).REPAUFMZ(takeOffRows);
}

void KXREPORTDIALOG::REPANLR(const KXREPORT& report, std::optional<bool> positionGathering, std::optional<bool>,
                             std::optional<bool> withSubPositions) {
    (void)KXANLRREPORT(OPTIONS(), *owner_, report)
        .REPANLR(positionGathering.value_or(false), withSubPositions.value_or(false));
}

void KXREPORTDIALOG::REPANLR0(const KXREPORT& report, std::optional<bool> allPositions, std::optional<bool> discounts,
                              std::optional<bool>) {
    (void)KXANLRREPORT(OPTIONS(), *owner_, report).REPANLR0(allPositions.value_or(false), discounts.value_or(false));
}

void KXREPORTDIALOG::REPSOLLIST(const KXREPORT& report) {
    (void)KXAUFMREPORTS(OPTIONS(), *owner_, report).REPSOLLIST();
}

std::string KXREPORTDIALOG::NACHTRAGPRINT(const KXREPORTPOSTEXT& position) { return reportSupplementMark(position); }

void installReportDialog() {
    app::registerLaterDialog("KXREPORTDIALOG", [](app::WindowHandle, const std::vector<Value>& args) {
        app::DialogOutcome out;
        auto owner = args.size() > 0 ? args[0].objectAs<KXREPORTOWNER>() : nullptr;
        if (!owner) {
            out.status = -1;
            return out;
        }
        // Arguments are the owner, the report group (2 when absent or not a number), the title and
        // the bidder mode.
        const int group = args.size() > 1 ? static_cast<int>(args[1].numberOr(2)) : 2;
        std::optional<std::string> title;
        if (args.size() > 2 && args[2].isText()) title = args[2].textOr();
        KXREPORTDIALOG dlg(owner, group, title);
        // Set after construction, so the constructor's own TABSETUP still runs with the earlier
        // value.
        dlg._XLBIETERMODE = args.size() > 3 && args[3].logicalOr(false);
        dlg.SHOW();
        // Returned however the dialog was closed; it doesn't tell whether a report was written.
        out.status = 2;
        return out;
    });
}

}  // namespace tamo::tender::reports
