/*
 * Leads from a print request to the finished Word document. PRINTWORD creates the job, shows
 * LVPDIALOG on it through its registered name, lets PICKDMNACHLDIALOG choose discounts when that
 * option is on, then generates and prints. LVPDIALOG works directly on the caller's job: INIT
 * loads the stored options into the controls, and PBOK writes the controls back once its checks
 * have passed. The discount choice returns as the record numbers of the rows left unticked.
 * installWordPrintDialogs has to run before the first request, because it sets the links and
 * registers both dialog names.
 */
#include "tender/print/lvpdialog.h"

#include <any>
#include <filesystem>
#include <string>
#include <system_error>

#include <QDialog>

#include <fcntl.h>
#include <unistd.h>

#include "app/text/translator.h"
#include "app/ui/fileopen.h"
#include "app/ui/laterdialog.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "app/values/appvalues.h"
#include "app/values/inputcheck.h"
#include "app/values/oyinifile.h"
#include "classification/ozmaske.h"
#include "common/date.h"
#include "common/fileutil.h"
#include "common/findfile.h"
#include "common/strings.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "tender/editor/lvstruktedit.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/lvnachl.h"
#include "tender/print/lvp.h"
#include "tender/printlinks.h"
#include "tender/reports/kxreportdialog.h"

namespace tamo::tender {

namespace {

// Save-dialog flags beside those of app/ui/fileopen.h.
constexpr std::uint32_t kLvpPathMustExist = 2048;
constexpr std::uint32_t kLvpCreatePrompt = 8192;

// The check boxes and the job options they show, in one place for opening
// and OK.
struct LvpOptionBox {
    const char* name;
    // A pointer to a member, so the same entry serves for reading the option in INIT and for
    // writing it in PBOK.
    bool LVP::*option;
};
// A new entry needs a check box of that name in the dialog, and a key of its own in LOADOPTIONS
// and SAVEOPTIONS if the choice is to be remembered.
constexpr LvpOptionBox kLvpOptionBoxes[] = {
    {"CBPREISE", &LVP::_XLOPTIONPREISE},
    {"CBPOSDATAATEND", &LVP::_XLOPTIONPOSDATAATEND},
    {"CBNACHL", &LVP::_XLOPTIONNACHL},
    {"CBSTLB", &LVP::_XLOPTIONPRINTSTLB},
    {"CBSTLBUSER", &LVP::_XLOPTIONPRINTSTLBUSER},
    {"CBDBD", &LVP::_XLOPTIONPRINTDBD},
    {"CBZVEH", &LVP::_XLOPTIONPRINTZVEH},
    {"CBOXMAT", &LVP::_XLOPTIONPRINTOXMAT},
    {"CBFREECODE", &LVP::_XLOPTIONPRINTFREECODE},
    {"CBVR1", &LVP::_XLOPTIONPRINTVR1},
    {"CBVR2", &LVP::_XLOPTIONPRINTVR2},
    {"CBSUM", &LVP::_XLOPTIONPRINTSUM},
    {"CBUST", &LVP::_XLOPTIONUST},
};

// Whether the print may replace what stands at the output path: a plain
// file that nobody holds in use, that opens for writing, in a folder that
// takes new files (the document is written beside it and renamed). Nothing
// is changed by the test.
bool lvpReplaceable(const std::string& file) {
    std::error_code ec;
    const std::filesystem::path target(file);
    // The error code overload keeps a failing file system query from throwing; a failure simply
    // counts as not replaceable. Folders and devices end here as well.
    if (!std::filesystem::is_regular_file(target, ec) || fs::isFileInUse(target)) return false;
    // Opened for appending and without O_TRUNC, so the existing document keeps its content while
    // the write permission is tested.
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    // A bare name such as "LV.docx" has an empty parent path; its folder is the working directory.
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    // mkstemp overwrites the six X in place with a unique ending, so the string must be writable
    // and afterwards holds the real name, which the removal below needs.
    std::string probe = (folder / ".lvp-probe-XXXXXX").string();
    const int p = ::mkstemp(probe.data());
    if (p < 0) return false;
    ::close(p);
    std::filesystem::remove(probe, ec);
    return true;
}

}  // namespace

// ---- print options

LVPDIALOG::LVPDIALOG(QWidget* owner, bool calledByCad, LVP& job, const std::optional<std::string>& title)
    : LVPWIN(owner, calledByCad), job_(job) {
    setClassName("LVPDIALOG");
    INIT(title);
}

bool LVPDIALOG::checked(const char* name) const { return get<gui::Button>(name).isChecked(); }
void LVPDIALOG::check(const char* name, bool on) { get<gui::Button>(name).setChecked(on); }

// The options are loaded before any control is filled, and the click handlers are attached after
// the boxes are set. MODECONTROLS therefore runs once at the end, on the complete state, to enable
// or disable the dependent fields.
void LVPDIALOG::INIT(const std::optional<std::string>& title) {
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    job_.LOADOPTIONS();

    auto& titles = get<gui::ComboBox>("CBTITLE");
    reports::addReportTitles(titles);
    // The caller's title wins over the stored one, even when it is empty; the first entry of the
    // list is used only when neither is there.
    if (title)
        titles.setCaption(*title);
    else if (!job_._XCOPTIONTITLE.empty())
        titles.setCaption(job_._XCOPTIONTITLE);
    else if (titles.itemCount() > 0)
        titles.setCurrentItemNo(1);

    // A stored value other than the two tested here shows as the short text, so one of the three
    // buttons is always set.
    if (job_._XSIOPTIONLANG == LVP::KKURZLANG)
        check("RBKURZLANG", true);
    else if (job_._XSIOPTIONLANG == LVP::KLANG)
        check("RBLANG", true);
    else
        check("RBKURZ", true);

    get<gui::Edit>("SLESTARTPAGE").setCaption(std::to_string(job_._XIOPTIONSTARTPAGE));
    // The date starts at today each time, as it is not among the stored options.
    const Date today = Date::today();
    get<gui::DatePicker>("SLEDATE").setDate(gui::DateValue{today.year(), today.month(), today.day()});

    for (const auto& box : kLvpOptionBoxes) check(box.name, job_.*box.option);

    // A mask without levels has no titles to limit the print by. Clearing the boxes, not just
    // disabling them, matters: CHECKINPUT then skips the title fields, and PBOK stores both limits
    // as off.
    if (job_.OOZMASKE().STUFIG() == 0) {
        check("CBOZFROM", false);
        check("CBOZTO", false);
        control("CBOZFROM")->disable();
        control("CBOZTO")->disable();
    } else {
        check("CBOZFROM", job_._XLOPTIONFROMOZ);
        check("CBOZTO", job_._XLOPTIONTOOZ);
        get<gui::Edit>("SLEFROMOZ").setCaption(job_._XCOPTIONFROMOZ);
        get<gui::Edit>("SLETOOZ").setCaption(job_._XCOPTIONTOOZ);
    }

    get<gui::Edit>("SLECOVER").setCaption(job_._XCOPTIONCOVERFILE);
    get<gui::Edit>("SLEDOT").setCaption(job_._XCOPTIONDOTFILE);
    get<gui::Edit>("SLEOYW").setCaption(job_._XCOPTIONOYWFILE);
    get<gui::Edit>("SLEOUT").setCaption(job_._XCOPTIONOUTFILE);

    if (!job_._XLOPTIONMASSEN) control("PBMASSEN")->disable();

    // The handler captures the name by value. It points to a string literal, so it stays valid
    // after the loop has ended.
    for (const char* name : {"CBOZFROM", "CBOZTO", "CBSUM"})
        on(name, gui::Event::Clicked, [this, name] { BUTTONCLICK(name); });
    on("PBDOT", gui::Event::Clicked, [this] { PBDOT(); });
    on("PBOYW", gui::Event::Clicked, [this] { PBOYW(); });
    on("PBCOVER", gui::Event::Clicked, [this] { PBCOVER(); });
    on("PBOUT", gui::Event::Clicked, [this] { PBOUT(); });
    on("PBFROMOZ", gui::Event::Clicked, [this] { PBFROMOZ(); });
    on("PBTOOZ", gui::Event::Clicked, [this] { PBTOOZ(); });
    on("PBMASSEN", gui::Event::Clicked, [this] { PBMASSEN(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    MODECONTROLS();
}

// Disabling touches neither texts nor ticks: a title number stays in its field while its box is
// off, and CBUST keeps its tick while CBSUM is off. PBOK stores them as they stand.
void LVPDIALOG::MODECONTROLS() {
    const bool from = checked("CBOZFROM");
    const bool to = checked("CBOZTO");
    control("SLEFROMOZ")->setEnabled(from);
    control("PBFROMOZ")->setEnabled(from);
    control("SLETOOZ")->setEnabled(to);
    control("PBTOOZ")->setEnabled(to);
    control("CBUST")->setEnabled(checked("CBSUM"));
}

void LVPDIALOG::BUTTONCLICK(const std::string& name) {
    // rfind with position 0 is a test for the beginning of the name, so "CBOZFROM" and "CBOZTO"
    // both match "CBOZ".
    if (name.rfind("CBOZ", 0) == 0 || name.rfind("CBSUM", 0) == 0) MODECONTROLS();
}

// The pattern serves as file name, filter text and filter at once. The field changes only when the
// dialog is confirmed with a name; the search starts in the master data directory whatever the
// field holds.
void LVPDIALOG::chooseFile(const char* field, const std::string& pattern, const std::string& caption) {
    app::OXMFCOPENDIALOG dlg(app::handleOf(window()), pattern);
    dlg.CAPTION(caption);
    dlg.SETFILTER({pattern}, {pattern}, 1);
    dlg.SETSTYLE(app::kOfnHideReadOnly | app::kOfnNoChangeDir);
    dlg.INITIALDIRECTORY(app::masterDataDirectory());
    if (!dlg.SHOW()) return;
    const std::string chosen = dlg.FILENAME().textOr();
    if (!chosen.empty()) get<gui::Edit>(field).setCaption(chosen);
}

// Word files are Office Open XML here: template and cover are offered
// with the OOXML extensions.
void LVPDIALOG::PBDOT() { chooseFile("SLEDOT", "*.dotx", app::_T("Winword-Vorlagendatei")); }
void LVPDIALOG::PBOYW() { chooseFile("SLEOYW", "*.OYW", app::_T("tamoSystem Formatdatei")); }
void LVPDIALOG::PBCOVER() { chooseFile("SLECOVER", "*.docx", app::_T("Winword-Deckblatt (*.docx)")); }

// Proposes the current base name with the extension .docx: a field ending in "Angebot.docx" gives
// "Angebot.docx" below the project directory, an empty field gives "*.docx". The start folder is
// set separately and follows the path in the field, if there is one.
void LVPDIALOG::PBOUT() {
    const std::string current = get<gui::Edit>("SLEOUT").caption();
    std::string drive, dir, name, ext;
    common::OXSPLITPATH(current, drive, dir, name, ext);
    if (name.empty()) name = "*";
    const std::string& project = app::currentProjectDirectory();
    app::OXMFCCUSTOMIZEDOPENDIALOG dlg(app::handleOf(window()), fs::join(project, name + ".docx").string());
    dlg.DLGTYPE(0);
    dlg.FILTER("*.docx|*.docx|");
    dlg.SETSTYLE(kLvpPathMustExist | app::kOfnHideReadOnly | app::kOfnNoChangeDir | kLvpCreatePrompt |
                 app::kOfnOverwritePrompt);
    std::string start = project;
    if (!current.empty()) start = drive + (dir.empty() ? std::string("/") : dir);
    dlg.INITIALDIRECTORY(start);
    if (!dlg.SHOW() || dlg.FILENAME().empty()) return;
    get<gui::Edit>("SLEOUT").setCaption(dlg.FILENAME());
}

// The field shows the title number in its external form while the pick dialog works with the
// internal one, so the mask converts on the way in and again on the way out. Any result code but 0
// leaves the field as it was.
void LVPDIALOG::chooseTitle(const char* field) {
    auto& edit = get<gui::Edit>(field);
    const classification::OZMASKE& mask = job_.OOZMASKE();
    LVSTRUKTPICKDIALOG pick(window(), false, job_._XOTITEL, mask.TITELOZEXTERN2INTERN(edit.caption()));
    pick.SHOW();
    if (pick._XSIRC == 0) edit.setCaption(mask.TITELOZINTERN2EXTERN(pick._XCOZ));
}

void LVPDIALOG::PBFROMOZ() { chooseTitle("SLEFROMOZ"); }
void LVPDIALOG::PBTOOZ() { chooseTitle("SLETOOZ"); }

// The two choices stay in members of this dialog until PBOK copies them to the job, so leaving the
// options dialog without OK does not change the job. Opening the choice again shows the last
// confirmed state.
void LVPDIALOG::PBMASSEN() {
    LVPMASSENDIALOG dlg(window(), false, _XLMASSENMARKED, _XLMASSENALL);
    dlg.SHOW();
    if (dlg._XSIRC != 0) return;
    _XLMASSENMARKED = dlg._XLMARKED;
    _XLMASSENALL = dlg._XLALL;
}

// The mask decides: a text that it converts to an empty internal number is not a valid title.
bool LVPDIALOG::titleValid(const char* field) const {
    return !job_.OOZMASKE().TITELOZEXTERN2INTERN(get<gui::Edit>(field).caption()).empty();
}

// Stops at the first fault and leaves its message in the error line. It only reads the controls
// and changes nothing in the job.
bool LVPDIALOG::CHECKINPUT() {
    if (get<gui::Edit>("SLEOUT").caption().empty()) {
        ERRMSG("Ausgabedatei nicht angegeben.");
        return false;
    }
    const std::string page = common::trimSpaces(get<gui::Edit>("SLESTARTPAGE").caption());
    // The order counts: std::stoi throws on text that is no number, so it runs only after the
    // integer check has accepted the page.
    if (!app::CHECK_INTEGER_INPUT(page, 1, 9999, false) || std::stoi(page) < 1) {
        ERRMSG("Ungültige Startseite (1-9999).");
        control("SLESTARTPAGE")->setFocus();
        return false;
    }
    // Only a ticked limit is checked; text left in a disabled field does not hold up OK.
    for (const auto& [box, field] : {std::pair{"CBOZFROM", "SLEFROMOZ"}, std::pair{"CBOZTO", "SLETOOZ"}}) {
        if (checked(box) && !titleValid(field)) {
            ERRMSG("Ungültige Titel-Ordnungszahl.");
            control(field)->setFocus();
            return false;
        }
    }
    // The cover is optional, so an empty field passes. The template and the layout file below are
    // looked up in any case.
    const std::string cover = get<gui::Edit>("SLECOVER").caption();
    if (!cover.empty() && !common::FINDFILE(cover)) {
        ERRMSG("*.docx-Datei nicht gefunden.");
        return false;
    }
    if (!common::FINDFILE(get<gui::Edit>("SLEDOT").caption())) {
        ERRMSG("*.dotx-Datei nicht gefunden.");
        return false;
    }
    if (!common::FINDFILE(get<gui::Edit>("SLEOYW").caption())) {
        ERRMSG("*.OYW-Datei nicht gefunden.");
        return false;
    }
    return true;
}

// Nothing reaches the job before the input is valid and the overwriting is agreed to; each early
// return leaves the dialog open with the job's options as loaded.
void LVPDIALOG::PBOK() {
    if (!CHECKINPUT()) return;
    const std::string out = get<gui::Edit>("SLEOUT").caption();
    std::error_code ec;
    if (std::filesystem::exists(out, ec)) {
        // The second button, No, is the default, so pressing Enter alone does not agree to the
        // overwriting.
        if (app::MBOX(app::handleOf(window()), "Diese Datei besteht bereits. Überschreiben ?", "Anfrage",
                      gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_DEFBUTTON2 | gui::MB_TASKMODAL) != gui::IDYES)
            return;
        // The print replaces the file as a whole once the document is
        // complete; here only whether it can.
        if (!lvpReplaceable(out)) {
            ERRMSG("Ausgabedatei kann nicht geschrieben werden, ggf. schliessen.");
            return;
        }
    }
    CLEARERRMSG();
    job_._XCOPTIONOUTFILE = out;
    job_._XCOPTIONTITLE = get<gui::ComboBox>("CBTITLE").caption();
    job_._XIOPTIONSTARTPAGE = std::stoi(common::trimSpaces(get<gui::Edit>("SLESTARTPAGE").caption()));
    const auto date = get<gui::DatePicker>("SLEDATE").date();
    // A picker without a date gives an empty print date.
    job_._XCOPTIONPRINTDATE = date ? dtoc(Date::fromYmd(date->year, date->month, date->day)) : std::string();
    // The counterpart to the buttons set in INIT: with neither of the first two checked, the short
    // text applies.
    job_._XSIOPTIONLANG = checked("RBKURZLANG") ? LVP::KKURZLANG : checked("RBLANG") ? LVP::KLANG : LVP::KKURZ;
    for (const auto& box : kLvpOptionBoxes) job_.*box.option = checked(box.name);
    job_._XLOPTIONFROMOZ = checked("CBOZFROM");
    job_._XLOPTIONTOOZ = checked("CBOZTO");
    job_._XCOPTIONFROMOZ = get<gui::Edit>("SLEFROMOZ").caption();
    job_._XCOPTIONTOOZ = get<gui::Edit>("SLETOOZ").caption();
    job_._XCOPTIONCOVERFILE = get<gui::Edit>("SLECOVER").caption();
    job_._XCOPTIONDOTFILE = get<gui::Edit>("SLEDOT").caption();
    job_._XCOPTIONOYWFILE = get<gui::Edit>("SLEOYW").caption();
    job_._XLOPTIONALL = _XLMASSENALL;
    job_._XLOPTIONMARKED = _XLMASSENMARKED;
    // Comes after all assignments, because it writes the job's members to the store and rebuilds
    // the material codes from the flags just set.
    job_.SAVEOPTIONS();
    ENDDIALOG(0);
}

// ---- quantity choice

LVPMASSENDIALOG::LVPMASSENDIALOG(QWidget* owner, bool calledByCad, bool marked, bool all)
    : LVPMASSENWIN(owner, calledByCad) {
    setClassName("LVPMASSENDIALOG");
    // One button of each pair is set from the caller's last choice: marked false and all false
    // give RBALL and RBUSEDPOS.
    get<gui::Button>(marked ? "RBMARKED" : "RBALL").setChecked(true);
    get<gui::Button>(all ? "RBALLPOS" : "RBUSEDPOS").setChecked(true);
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

// The members are filled only here, so the caller may read them only after result code 0, as
// PBMASSEN does.
void LVPMASSENDIALOG::PBOK() {
    _XLMARKED = get<gui::Button>("RBMARKED").isChecked();
    _XLALL = !get<gui::Button>("RBUSEDPOS").isChecked();
    ENDDIALOG(0);
}

// ---- discount choice

PICKDMNACHLDIALOG::PICKDMNACHLDIALOG(QWidget* owner, bool calledByCad, LVNACHL& discounts, const KXPROJEKTANGABEN& pa)
    : PICKDMNACHLWIN(owner, calledByCad), discounts_(discounts) {
    setClassName("PICKDMNACHLDIALOG");
    auto& list = adopt<app::OXLV>("LVNACHL");
    list.setGridLines(true);
    list.setSingleSelection(true);
    discounts_.SETUPLV(list, pa, true);
    discounts_.FIXNACHL2LV(list);
    // With no row to choose from, the dialog ends with code -1 before any handler is attached. The
    // filter stays unset, and PRINTWORD then leaves the job's filter alone.
    if (list.itemCount() == 0) {
        _XSIRC = -1;
        return;
    }
    MARKALL(false);
    // Set but empty, which differs from unset: leaving the dialog without OK hands over a list
    // with no records, although all rows start unticked.
    _XAFILTER.emplace();
    on("PBMARKALL", gui::Event::Clicked, [this] { PBMARKALL(); });
    on("PBUNMARKALL", gui::Event::Clicked, [this] { PBUNMARKALL(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

// State image 2 is a ticked row and 1 an unticked one; SAVEMARKED relies on the same numbers. Rows
// count from 1.
void PICKDMNACHLDIALOG::MARKALL(bool tick) {
    auto& list = get<gui::ListView>("LVNACHL");
    for (int no = 1; no <= list.itemCount(); ++no) {
        // With its current selection, which the row keeps.
        std::optional<gui::ListViewItem> item = list.item(no);
        if (!item) continue;
        item->stateImage = tick ? 2 : 1;
        list.setItem(no, *item);
    }
}

// Collects the rows that are not ticked. With records 4, 7 and 9 in the list and only 7 ticked,
// the filter becomes 4, 9. It starts anew each time, so nothing is collected twice.
void PICKDMNACHLDIALOG::SAVEMARKED() {
    _XAFILTER.emplace();
    const auto& list = get<gui::ListView>("LVNACHL");
    for (int no = 1; no <= list.itemCount(); ++no) {
        const gui::ListViewItem* row = list.itemRef(no);
        if (!row || row->stateImage == 2) continue;
        const std::any* v = row->columnValue("NACHL_OZ");
        // The pointer form of any_cast gives null for a value of another type, so a row without a
        // discount record is passed over instead of throwing.
        if (const auto* value = v ? std::any_cast<NACHLITEMVALUE>(v) : nullptr) _XAFILTER->push_back(value->REC);
    }
}

void PICKDMNACHLDIALOG::PBOK() {
    SAVEMARKED();
    ENDDIALOG(0);
}

// ---- the editor's print

namespace {

// The options dialog, the choice of the fixed-amount discounts to print,
// then the document. A layout that cannot print leaves its reason in the
// owner's error line; a document that cannot be written was explained in
// its own message box.
class WordPrintLinks : public PrintLinks {
public:
    bool PRINTWORD(const LVPRINTREQUEST& request) override {
        // Shared ownership lets the job travel inside a Value to the options dialog, which changes
        // this very object; the options are then read from it here.
        auto job = std::make_shared<LVP>(&request.owner, request.pa, request.titles, request.positions,
                                         request.discounts);
        job->_XLBIETERMODE = request.bidderMode;
        // The positions are fixed by the registered function: first the CAD flag, empty here and
        // read as false, then the job, then the title, added only when the request has one.
        std::vector<Value> args{Value(), Value(job)};
        if (request.title) args.emplace_back(*request.title);
        const app::WindowHandle owner = app::handleOf(request.window);
        const auto options = app::showLaterDialog("LVPDIALOG", owner, args);
        if (!options || options->status != 0) return false;
        // Tested after the options dialog, since its PBOK sets this flag.
        if (job->_XLOPTIONNACHL) {
            const auto pick = app::showLaterDialog("PICKDMNACHLDIALOG", owner, {Value(request.discountSource)});
            // Code -1 means that there was nothing to choose from, and the job's filter stays as
            // it is. Any other code replaces it, with an empty list if no records came back.
            if (pick && pick->status != -1) {
                job->_XANACHLFILTER.clear();
                if (const auto it = pick->results.find("_XAFILTER"); it != pick->results.end() && it->second.isArray())
                    for (const Value& rec : it->second.array())
                        job->_XANACHLFILTER.push_back(static_cast<std::uint32_t>(rec.numberOr(0)));
            }
        }
        // Redraws the window once the dialogs are gone and before the generation starts its work.
        if (request.window) request.window->repaint();
        request.owner.ERRMSG("Berechne Ausgabe ...");
        if (!job->GEN()) return false;
        const bool printed = job->PRINT();
        // The result is dropped on purpose: the return value tells that the dialogs were confirmed
        // and the page model was built, not that a document was written.
        static_cast<void>(printed);
        return true;
    }
};

}  // namespace

// ---- registration

void installWordPrintLinks() {
    // Static, because setPrintLinks is given only the address; the object has to last as long as
    // the program may print. A second call hands over the same object.
    static WordPrintLinks links;
    setPrintLinks(&links);
}

void installWordPrintDialogs() {
    installWordPrintLinks();
    app::registerLaterDialog("LVPDIALOG", [](app::WindowHandle owner, const std::vector<Value>& args) {
        app::DialogOutcome out;
        // An argument of another type gives null and ends with -1. The local pointer also keeps
        // the job alive while the dialog, which holds only a reference, is open.
        const auto job = args.size() > 1 ? args[1].objectAs<LVP>() : nullptr;
        if (!job) {
            out.status = -1;
            return out;
        }
        std::optional<std::string> title;
        if (args.size() > 2 && args[2].isText()) title = args[2].textOr();
        LVPDIALOG dlg(app::ownWidgetOf(owner), !args.empty() && args[0].logicalOr(false), *job, title);
        return app::showWindowOutcome(dlg);
    });
    app::registerLaterDialog("PICKDMNACHLDIALOG", [](app::WindowHandle owner, const std::vector<Value>& args) {
        app::DialogOutcome out;
        const auto source = !args.empty() ? args[0].objectAs<reports::KXREPORTOWNER>() : nullptr;
        const auto discounts = source ? source->ONACHL() : nullptr;
        const auto pa = source ? source->OPA() : nullptr;
        if (!discounts || !pa) {
            out.status = -1;
            return out;
        }
        PICKDMNACHLDIALOG dlg(app::ownWidgetOf(owner), false, *discounts, *pa);
        out = app::showWindowOutcome(dlg);
        // An unset filter adds no result, while an empty one is passed on as an empty array;
        // PRINTWORD looks for it under this same key.
        if (dlg._XAFILTER) {
            Value::Array filter;
            // A double holds every 32-bit record number exactly, so the way through Value and back
            // loses nothing.
            for (std::uint32_t rec : *dlg._XAFILTER) filter.emplace_back(static_cast<double>(rec));
            out.results["_XAFILTER"] = Value(filter);
        }
        return out;
    });
}

}  // namespace tamo::tender
