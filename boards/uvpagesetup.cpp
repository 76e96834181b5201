// Page insertion ("Zeichnung einfügen ...") and the labelling of front page,
// frame and title block ("Deckblatt/Rahmen/Schriftfeld  ...").
#include "boards/uvpagesetup.h"

#include <cctype>

#include <QDialog>
#include <filesystem>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "boards/uvman.h"
#include "classification/oyosystem.h"
#include "common/fileutil.h"
#include "common/strings.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/filedialog.h"
#include "platform/gui/messagebox.h"

namespace tamo::boards {

namespace {

// Falls back to .DWG while there is no application object. The result includes the dot, as callers
// append it directly to a name.
std::string psCadExt() {
    const app::OYSETUP* s = app::appObject();
    return s ? s->CCADEXTENSION() : std::string(".DWG");
}

// A folder for comparison: normal form, no trailing separator, upper case.
std::string folderKey(const std::string& dir) {
    // Normalised as text only, without looking at the disk: on Windows "c:/jobs/x/../plan/" and
    // "C:\JOBS\PLAN" give the same key. The loop below leaves at least one character, so a bare
    // root stays a root.
    std::string t = std::filesystem::path(dir).lexically_normal().string();
    while (t.size() > 1 && (t.back() == '/' || t.back() == '\\')) t.pop_back();
    return common::upperAscii(t);
}

constexpr unsigned kPsError = gui::MB_OK | gui::MB_ICONERROR | gui::MB_TASKMODAL;
// No default button is set here; the overwrite question adds MB_DEFBUTTON2 itself, so that Enter
// answers No there.
constexpr unsigned kPsQuestion = gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_TASKMODAL;

}  // namespace

// ---- the labelling dialog -----------------------------------------------------------------------

UVMANPAGESETUPWIN::UVMANPAGESETUPWIN(QWidget* owner) : _OXBASEDIALOG(owner, "UVManPageSetupWIN") {}

// The base window, owner_ and list_ are ready before the page is made, because the page gets this
// object as its client and reaches the list and the owner's values through it. Without a page the
// constructor stops with status -1, and no button is connected.
UVMANPAGESETUPDIALOG::UVMANPAGESETUPDIALOG(UVMANDIALOG& owner, OXATTRIBS& list)
    : UVMANPAGESETUPWIN(owner.window()), owner_(owner), list_(&list) {
    setClassName("UVMANPAGESETUPDIALOG");
    page_ = schematicData().makeAttEditTab(window(), *this, false, true);
    if (!page_) {
        status_ = -1;
        return;
    }
    auto& tabs = get<gui::TabControl>("TABATT");
    tabs.addPage("ATTRIBUTE", app::_T("Deckblatt/Rahmen/Schriftfeld"));
    tabs.attachPage("ATTRIBUTE", page_->page());
    tabs.selectPage("ATTRIBUTE");
    page_->INITLV();
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBCANCEL", gui::Event::Clicked, [this] { PBCANCEL(); });
    on("PBEDIT", gui::Event::Clicked, [this] { PBEDIT(); });
}

// The page was given the window and this client, so it is released first, while both are still
// complete.
UVMANPAGESETUPDIALOG::~UVMANPAGESETUPDIALOG() { page_.reset(); }

// Values and settings are the main dialog's own objects; only the attribute list is supplied
// separately by the caller.
OXATTVALS* UVMANPAGESETUPDIALOG::OATTVALS() { return owner_.OATTVALS(); }
OXVSETTINGS* UVMANPAGESETUPDIALOG::OOXVSETTINGS() { return owner_.OOXVSETTINGS(); }

void UVMANPAGESETUPDIALOG::PBEDIT() {
    if (page_) page_->EDITATTS();
}

// Collects the attributes of the three page symbols into one list, lets the user edit it and
// stores it as one string in the board's record. The list is local and outlives the dialog that
// edits it. Nothing is stored after Cancel, which ends with 2, or when no board is current.
void UVMANDIALOG::PBPAGESETUP() {
    OXATTRIBS list(attdefs_);
    const std::string data = structItem_ ? structItem_->_XUDATA.textOr() : std::string();
    // A board without labelling values starts from the stored default values.
    std::unique_ptr<OXAUTOATTSERVER> defaults;
    if (data.empty())
        defaults = std::make_unique<OXAUTOATTSERVER>(OXAUTOATTSERVER::Values{}, &list, settings_.get(), attvals_.get());
    // False for the first symbol read and true for the later ones, which tells READFROMUVDB
    // whether the list already has a symbol's attributes. Empty symbol names do not count, so
    // without a front page the frame is the first.
    bool read = false;
    auto add = [&](const std::string& symbol) {
        const std::string name = common::trimSpaces(symbol);
        if (name.empty()) return;
        std::string path = libPath_;
        // Joins with exactly one separator: "FRAME" becomes "\FRAME" behind the library path,
        // while "\FRAME" is appended as it is.
        path += (name.front() == '\\' || name.front() == '/') ? name : "\\" + name;
        const auto sym = oxvdata_->GETSYMBOLDATA(path);
        // An unknown symbol adds no attribute codes, but still counts as read.
        list.READFROMUVDB(sym ? sym->_XAATTCODES : std::vector<int>{}, data, read, true);
        read = true;
        if (defaults)
            if (auto m = schematicData().makeAutoAttMethod("OXAUTOATTMETHODDEFAULTS", *defaults); m && m->_XSIRC == 0)
                m->INVOKE();
    };
    add(settings_->_XCFRONTPAGESYM);
    add(settings_->_XCSYMRAHMEN);
    add(settings_->_XCSYMSCHRIFTFELD);

    UVMANPAGESETUPDIALOG dlg(*this, list);
    if (dlg.resultCode() == -1) return;
    dlg.SHOW();
    if (dlg.endCode() != 0 || !structItem_) return;
    structItem_->_XUDATA = Value(list.ATTS2UVDBSTRING());
    if (!obs_->SAVE2DB()) {
        app::NOTSAVED(app::handleOf(window()), obs_->_XCTABLEFILE);
        return;
    }
    // Reached only after the board was saved, so the shared values do not take over entries that
    // were refused.
    attvals_->STOREATTRIBS(list);
}

// ---- page insertion -----------------------------------------------------------------------------

void UVMANDIALOG::PBPAGEINSERT() {
    const std::string project = app::currentProjectDirectory();
    const std::string ext = psCadExt();
    gui::FileDialogOptions opt;
    opt.caption = app::_T("Einzufügende Zeichnungsdatei wählen");
    opt.initialDir = project;
    // A circuit that already has an inserted page proposes that file, for example EINF_PLAN.DWG;
    // otherwise the pattern EINF_*.DWG narrows the choice.
    opt.fileName = pageInsert_ && !symbolName_.empty() ? fs::join(project, symbolName_ + ext).string()
                                                       : fs::join(project, "EINF_*" + ext).string();
    const auto chosen = gui::openFileDialog(window(), opt);
    if (chosen.empty() || chosen.front().empty()) return;
    const std::string path = chosen.front();
    std::string drive, dir, name, extension;
    common::OXSPLITPATH(path, drive, dir, name, extension);
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // Only drawings in the project folder itself: the job file names an
    // inserted page by project folder and name alone.
    if (folderKey(folder) != folderKey(project)) {
        app::MBOX(app::handleOf(window()),
                  "Hinweis: Einzufügende Zeichnungen müssen sich auf dem Projektverzeichnis befinden,", "Fehler",
                  kPsError);
        return;
    }
    // The prefix is tested without regard to case, so "einf_plan" passes unchanged. A name shorter
    // than five letters is simply unequal.
    if (common::upperAscii(name.substr(0, 5)) != "EINF_") {
        const std::string ask = app::_T("Hinweis: Einzufügende Zeichnungen müssen mit 'EINF_' beginnen.") + "\n" +
                                app::_T("Zeichnung umkopieren ?");
        if (app::MBOX(app::handleOf(window()), ask, app::_T("Anfrage"), kPsQuestion, true) != gui::IDYES) return;
        // PLAN.DWG is copied to EINF_PLAN.DWG in the same folder; the chosen drawing itself stays
        // where it is.
        const std::string target = fs::join(folder, "EINF_" + name + extension).string();
        if (std::filesystem::exists(fs::resolvePath(target))) {
            const std::string over = app::_T("Die Datei") + " EINF_" + name + " " +
                                     app::_T("existiert bereits, Überschreiben ?");
            if (app::MBOX(app::handleOf(window()), over, app::_T("Anfrage"), kPsQuestion | gui::MB_DEFBUTTON2, true) !=
                gui::IDYES)
                return;
        }
        if (!common::COPYFILE32(path, target, false)) {
            app::MBOX(app::handleOf(window()), "Fehler beim Umkopieren der Zeichnung, bitte ggf. schliessen.", "Fehler",
                      kPsError);
            return;
        }
        // From here on the record and the display refer to the copy, by its name without
        // extension.
        name = "EINF_" + name;
    }
    app::OXDBSERVER* db = uvdata_->_XODB();
    // Positions the table on the circuit's record; the field check, the lock and the writes below
    // all act on that record.
    if (!uvdata_->SEEKOZ(dataOz_)) return;
    // A name longer than the field is refused, never cut.
    if (const int pos = db->fieldPos("FNAME"); pos && static_cast<int>(cp::utf8Length(name)) > db->field(pos).length) {
        ERRMSG("Fehler: Der Zeichnungsname ist zu lang.");
        return;
    }
    if (!db->LOCKREC(common::trimSpaces(dataOz_))) return;
    // The first step that fails skips the rest, so commit runs only when both fields were
    // accepted. The lock is released in either case, before a message box can hold it open.
    const bool ok = db->putLogical("PAGEINSERT", true) && db->putString("FNAME", name) && db->commit();
    db->unlock();
    if (!ok) {
        app::NOTSAVED(app::handleOf(window()), circuitRecordText(*db, dataOz_));
        return;
    }
    // The members follow only after the commit, so they never show a page that was not stored.
    pageInsert_ = true;
    symbolName_ = name;
    auto& lv = get<app::OXLVHK>("LVDATA");
    if (!selectedNos_.empty()) uvdata_->REFRESHLVITEM(lv, selectedNos_.front());
    DISPLAYDATA();
    MODECONTROLS();
}

}  // namespace tamo::boards
