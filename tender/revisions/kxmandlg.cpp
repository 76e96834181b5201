#include "tender/revisions/kxmandlg.h"

#include <QDialog>
#include <algorithm>
#include <any>
#include <cmath>
#include <functional>

#include "app/storage/tableset.h"
#include "app/tables/tablerebuild.h"
#include "app/text/translator.h"
#include "app/ui/laterdialog.h"
#include "app/ui/mbox.h"
#include "app/ui/promptdlg.h"
#include "app/values/appvalues.h"
#include "app/values/inputcheck.h"
#include "classification/ozmaske.h"
#include "common/strings.h"
#include "common/tenderlink.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "tender/kxconvert.h"
#include "tender/model/kxlock.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/revisions/kxmerge.h"
#include "tender/revisions/kxmergedlg.h"

namespace tamo::tender::revisions {

namespace kxmandlg_impl {

std::string projectFile(const std::string& name) { return fs::join(app::currentProjectDirectory(), name).string(); }

int groupTypeOf(const std::vector<Value>& entry) { return static_cast<int>(entry[kGroupType - 1].numberOr(0)); }

std::string withoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    return path;
}

int intOf(const KXREVENTRY& entry, int element) {
    return static_cast<int>(entry[static_cast<std::size_t>(element - 1)].numberOr(0));
}

std::string textOf(const KXREVENTRY& entry, int element) {
    return entry[static_cast<std::size_t>(element - 1)].textOr();
}

double numberOf(const KXREVENTRY& entry, int element) {
    return entry[static_cast<std::size_t>(element - 1)].numberOr(0);
}

}  // namespace kxmandlg_impl

using namespace kxmandlg_impl;

// ---------------------------------------------------------------- manager

KXMANDIALOG::KXMANDIALOG(QWidget* owner, bool calledByCad, bool baseSelectionMode, int revision)
    : KXMANWIN(owner, calledByCad) {
    setClassName("KXMANDIALOG");
    LBASELVMODE = baseSelectionMode;
    NREV = static_cast<std::int16_t>(revision);
    _XSIRC = -1;
    // Marks left behind by an earlier run of this workstation must not block it.
    (void)KXUNLOCKREV();
    if (!SETUPGROUPS()) return;
    // The settings table of the edition: "PROJECT.DBF" in the English one.
    pa_ = std::make_unique<KXPROJEKTANGABEN>(settingsFile());
    if (pa_->_XSIRC != 0) return;
    if (!pa_->_XCOZMASKE.empty()) {
        mask_ = std::make_unique<classification::OZMASKE>(pa_->_XCOZMASKE);
        if (mask_->_XSIRC != 0) return;
    }
    revs_ = std::make_unique<KXREVS>(window(), projectFile("KXREVS.DBF"), app::currentProjectDirectory());
    if (revs_->_XSIRC != 0) return;
    _XSIRC = 2;

    control("PBTRANSFER")->setEnabled(false);
    on("TABGROUPS", gui::Event::SelectionChanged, [this] { TABSELECT(); });
    on("PBNEW", gui::Event::Clicked, [this] { PBNEW(); });
    on("PBPROP", gui::Event::Clicked, [this] { PBPROP(); });
    on("PBDEL", gui::Event::Clicked, [this] { PBDEL(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBMERGE", gui::Event::Clicked, [this] { PBMERGE(); });
    POSTINIT();
}

QWidget* KXMANDIALOG::mergeOwnerWindow() const { return window(); }

KXMANDIALOG::~KXMANDIALOG() {
    MERGECLEANUP();
    pages_.clear();
    CLEANUP();
}

std::string KXMANDIALOG::settingsFile() const { return projectFile(GETKXSET()); }

bool KXMANDIALOG::SETUPGROUPS() { return KXMANGETGROUPS(groups_); }

void KXMANDIALOG::POSTINIT() {
    auto& tabs = get<gui::TabControl>("TABGROUPS");
    for (const std::vector<Value>& entry : groups_) {
        auto page = std::make_unique<KXMANTABDIALOG>(*this, window(), groupTypeOf(entry));
        page->POSTINIT();
        const std::string token = entry[kGroupToken - 1].textOr();
        tabs.addPage(token, entry[kGroupDescr - 1].textOr());
        (void)page->TRANSLATE();
        tabs.attachPage(token, *page);
        page->REINIT(KXMANTABDIALOG::kInitial);
        pages_.push_back(std::move(page));
    }
    SETDEFAULT(true);
    MODECONTROLS();
}

KXMANTABDIALOG* KXMANDIALOG::page(int no) const {
    if (no < 1 || no > static_cast<int>(pages_.size())) return nullptr;
    return pages_[static_cast<std::size_t>(no - 1)].get();
}

int KXMANDIALOG::currentGroupType() const {
    if (NTAB < 1 || NTAB > static_cast<int>(groups_.size())) return 0;
    return groupTypeOf(groups_[static_cast<std::size_t>(NTAB - 1)]);
}

int KXMANDIALOG::groupOfType(int groupType) const {
    for (std::size_t i = 0; i < groups_.size(); ++i)
        if (groupTypeOf(groups_[i]) == groupType) return static_cast<int>(i + 1);
    return 0;
}

int KXMANDIALOG::groupOfToken(const std::string& token) const {
    for (std::size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i][kGroupToken - 1].textOr() == token) return static_cast<int>(i + 1);
    return 0;
}

int KXMANDIALOG::firstNonEmptyPage() const {
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i]->ODCLVGROUP().itemCount() > 0) return static_cast<int>(i + 1);
    return 0;
}

void KXMANDIALOG::selectTab(int no) {
    NTAB = static_cast<std::int16_t>(no);
    if (no < 1 || no > static_cast<int>(groups_.size())) {
        NTAB = 0;
        return;
    }
    auto& tabs = get<gui::TabControl>("TABGROUPS");
    tabs.selectPage(groups_[static_cast<std::size_t>(no - 1)][kGroupToken - 1].textOr());
    tabs.syncPages();
}

// A requested or remembered revision that is not in the list, or whose
// group type has no page, counts as none: the first revision of the first
// page that has any is selected. With every page empty the remembered page
// of this project stays, else the first.
void KXMANDIALOG::SETDEFAULT(bool seekRevision) {
    int wanted = NREV;
    bool found = false;
    std::string path, token;
    if (NREV <= 0) {
        std::int16_t remembered = 0;
        found = KXMANGETLASTLOGIN(path, token, remembered);
        wanted = remembered;
    }
    int rememberedTab = found ? groupOfToken(token) : 0;
    if (rememberedTab == 0) found = false;
    const bool sameProject = found && withoutTrailingSeparators(path) ==
                                          withoutTrailingSeparators(app::currentProjectDirectory());

    const bool rememberedHere = found && sameProject && NREV <= 0;
    if (seekRevision || rememberedHere) {
        const KXREVENTRY entry = revs_->SEEKREV(wanted);
        const int typeTab = entry.empty() ? 0 : groupOfType(intOf(entry, kRevGtype));
        const int target = seekRevision ? typeTab : (entry.empty() ? 0 : rememberedTab);
        if (target != 0) {
            selectTab(target);
            KXREVS::SELECTREVINLV(page(target)->ODCLVGROUP(), wanted);
            return;
        }
    }
    int tab = firstNonEmptyPage();
    if (tab == 0) tab = rememberedHere ? rememberedTab : 1;
    selectTab(tab);
    if (KXMANTABDIALOG* p = page(NTAB); p && p->ODCLVGROUP().itemCount() > 0) app::SELECTLVITEM(1, p->ODCLVGROUP());
}

void KXMANDIALOG::TABSELECT() {
    NTAB = static_cast<std::int16_t>(groupOfToken(get<gui::TabControl>("TABGROUPS").currentPage()));
    MODECONTROLS();
}

int KXMANDIALOG::GETSELECTEDREV() const {
    KXMANTABDIALOG* p = page(NTAB);
    if (!p) return 0;
    const int no = p->ODCLVGROUP().currentItemNo();
    if (no == 0) return 0;
    const gui::ListViewItem* item = p->ODCLVGROUP().itemRef(no);
    const std::any* v = item ? item->columnValue("KXMAN_DESCR") : nullptr;
    if (!v || v->type() != typeid(int)) return 0;
    return revs_->GETREVINDEX(std::any_cast<int>(*v));
}

void KXMANDIALOG::CHECKSINGLESELECTION() {
    for (int no = 1; no <= static_cast<int>(pages_.size()); ++no)
        if (no != NTAB) page(no)->ODCLVGROUP().deselectAll();
}

void KXMANDIALOG::MODECONTROLS() { MODECONTROLS(currentGroupType()); }

// Without a current page there is nothing to work on: every button but
// "Schliessen" goes off.
void KXMANDIALOG::MODECONTROLS(int groupType) {
    control("PBTRANSFER")->setEnabled(false);
    if (NTAB == 0) {
        for (const char* n : {"PBNEW", "PBMERGE", "PBPROP", "PBDEL", "PBOK"}) control(n)->setEnabled(false);
        return;
    }
    const bool selected = GETSELECTEDREV() != 0;
    if (LBASELVMODE) {
        control("PBMERGE")->setEnabled(false);
        control("PBPROP")->setEnabled(false);
        if (selected) CHECKSINGLESELECTION();
        control("PBOK")->setEnabled(selected);
        control("PBDEL")->setEnabled(selected);
        control("PBNEW")->setEnabled(true);
        return;
    }
    // A list of another page reports: not this page's matter.
    if (groupType != currentGroupType()) return;
    if (selected) CHECKSINGLESELECTION();
    for (const char* n : {"PBOK", "PBPROP", "PBDEL"}) control(n)->setEnabled(selected);
    control("PBNEW")->setEnabled(groupType != 3 && groupType != 4);
    control("PBMERGE")->setEnabled(groupType != 4);
}

void KXMANDIALOG::PBNEW() {
    KXMANTABDIALOG* p = page(NTAB);
    if (!p) return;
    const int groupType = currentGroupType();
    KXMANPROPDIALOG prop(*this, groupType, true, "", 0, "", pa_->_XFUST, "");
    prop.SHOW();
    if (prop._XSIRC != 0) return;
    fs::clearWriteFailure();
    if (revs_->ADDREV(groupType, prop._XCDESCR, prop._XIAUFMNR, prop._XCINDEX, prop._XFUST, false, prop._XCRNR) == 0) {
        // A write that failed is said; a declined lock or a refused value has said its own.
        if (const auto failure = fs::lastWriteFailure()) (void)app::NOTSAVED(app::handleOf(window()), failure->file);
        return;
    }
    p->REINIT(KXMANTABDIALOG::kNewRevision);
    MODECONTROLS();
}

void KXMANDIALOG::PBPROP() {
    KXMANTABDIALOG* p = page(NTAB);
    const int position = GETSELECTEDREV();
    if (!p || position == 0) return;
    const KXREVENTRY entry = revs_->GETREV(position);
    KXMANPROPDIALOG prop(*this, currentGroupType(), false, textOf(entry, kRevDescr), intOf(entry, kRevAufmNr),
                         textOf(entry, kRevInd), numberOf(entry, kRevUst), textOf(entry, kRevRnr));
    prop.SHOW();
    if (prop._XSIRC != 0) return;
    // The metal quotes stay as they are.
    RevChanges more;
    more.invoiceNumber = prop._XCRNR;
    if (!revs_->CHANGEREV(position, prop._XCDESCR, prop._XIAUFMNR, prop._XCINDEX, prop._XFUST, more)) return;
    p->REINIT(KXMANTABDIALOG::kChanged);
}

void KXMANDIALOG::PBDEL() {
    if (app::MBOX(app::handleOf(window()), "Wollen Sie diesen Bearbeitungsstand wirklich löschen ?", "Anfrage",
                  gui::MB_YESNO | gui::MB_DEFBUTTON2 | gui::MB_ICONQUESTION | gui::MB_TASKMODAL) != gui::IDYES)
        return;
    KXMANTABDIALOG* p = page(NTAB);
    const int position = GETSELECTEDREV();
    if (!p || position == 0) return;
    if (!KXCHECKLOCK(window(), revs_->GETREV(position))) return;
    if (!revs_->DELETEREV(position)) return;
    if (revs_->IHOWMANY() == 0) {
        // The next first revision may start with another mask.
        pa_->_XCOZMASKE.clear();
        if (!pa_->SAVE2DB(settingsFile()))
            app::MBOX(app::handleOf(window()), "Die Projekteinstellungen konnten nicht gespeichert werden.", "Fehler",
                      gui::MB_OK | gui::MB_ICONERROR | gui::MB_TASKMODAL);
    }
    p->REINIT(KXMANTABDIALOG::kDeleted);
    MODECONTROLS();
}

void KXMANDIALOG::PBOK() {
    const int position = GETSELECTEDREV();
    if (position == 0) return;
    const KXREVENTRY entry = revs_->GETREV(position);
    if (!KXCHECKLOCK(window(), entry)) return;
    const int number = intOf(entry, kRevId);
    if (!revs_->SEEKREVINDB(number)) return;
    // The mark is tested again under the record lock; a workstation that
    // opened the revision since the list was loaded keeps it.
    if (!revs_->LOCKREV()) return;
    if (LBASELVMODE) {
        _XSIBASELV = static_cast<std::int16_t>(number);
        _XCBASELVDESCR = textOf(entry, kRevDescr);
    } else {
        if (!KXMANSETLASTLOGIN(app::currentProjectDirectory(), get<gui::TabControl>("TABGROUPS").currentPage(), number))
            app::MBOX(app::handleOf(window()),
                      "Der zuletzt geöffnete Bearbeitungsstand konnte nicht gespeichert werden.", "Fehler",
                      gui::MB_OK | gui::MB_ICONERROR | gui::MB_TASKMODAL);
        common::setCurrentRevisionGroupType(intOf(entry, kRevGtype));
        common::setCurrentRevisionTakeOffNumber(intOf(entry, kRevAufmNr));
        common::setCurrentRevisionNumber(number);
        common::setCurrentRevisionDescription(textOf(entry, kRevDescr));
    }
    // A failed conversion has said which file and why and left the revision as
    // it was; the revision opens all the same and converts at its next opening.
    (void)KXCONVERTOLDDATA(app::currentProjectDirectory(), common::currentRevisionNumber());
    ENDDIALOG(0);
}

void KXMANDIALOG::CLEANUP() {
    if (revs_) revs_->DESTROY();
}

// The revision list of the open project is held by this dialog, so the
// reorganisation runs without packing it; only the revision's index files go.
bool KXMANDIALOG::UPDATEDATA(const MergeSource& source) {
    (void)KXREORG(source.revision, source.projectDir, true);
    return KXCONVERTOLDDATA(source.projectDir, source.revision);
}

bool KXMANDIALOG::UPDATEDATA(const std::vector<MergeSource>& sources) {
    return !sources.empty() && UPDATEDATA(sources.front());
}

void KXMANDIALOG::GETCOPYGROUPS() {
    const std::vector<int> allowed = KXMANGETCOPYGROUPS(currentGroupType());
    copyGroups_.clear();
    for (const std::vector<Value>& entry : groups_)
        if (std::find(allowed.begin(), allowed.end(), groupTypeOf(entry)) != allowed.end())
            copyGroups_.push_back(entry);
}

// The run keeps going past a failed step, as each later step still has its
// own table to unite, but never reports a half-merged revision as done: the
// failed steps are named in one box and the revision stays for the user to
// look at or delete.
void KXMANDIALOG::PBMERGE() {
    KXMANTABDIALOG* p = page(NTAB);
    if (!p) return;
    const int groupType = currentGroupType();
    _XCMERGEOZMASKE = pa_->_XCOZMASKE;
    KXMANMERGEDIALOG dlg(*this, groupType);
    dlg.SHOW();
    if (dlg._XSIRC != 0 || dlg._XAADD.empty()) return;

    // A project without a mask (no revision yet) takes that of the project
    // the revisions came from.
    if (pa_->_XCOZMASKE != _XCMERGEOZMASKE) {
        const std::string stored = pa_->_XCOZMASKE;
        pa_->_XCOZMASKE = _XCMERGEOZMASKE;
        if (!pa_->SAVE2DB(settingsFile())) {
            // The project keeps the mask it has stored, also for the next merge.
            pa_->_XCOZMASKE = stored;
            app::MBOX(app::handleOf(window()), "Die Projekteinstellungen konnten nicht gespeichert werden.", "Fehler",
                      gui::MB_OK | gui::MB_ICONERROR | gui::MB_TASKMODAL);
            return;
        }
    }
    for (const auto* list : {&dlg._XAADD, &dlg._XASUB})
        for (const MergeSource& source : *list)
            if (!UPDATEDATA(source)) return;

    // The new revision (its entry in the revision list and its tables)
    // comes as one unit: a merge that fails or is cut off leaves the project
    // as it was. Other workstations keep the revision list open and write
    // it meanwhile, so the unit undoes only the list's records it wrote.
    const std::string& projectDir = app::currentProjectDirectory();
    const std::string listFile = projectFile("KXREVS.DBF");
    // A write that fails anywhere in the merge fails its step, and the box
    // names the file and why.
    fs::clearWriteFailure();
    const auto failedWrite = [] {
        const auto failure = fs::lastWriteFailure();
        const std::string why = failure ? app::writeFailureReason(failure->error) : std::string();
        return why.empty() ? std::string() : "\r\n" + failure->file + ": " + why;
    };
    app::TableSetChange change;
    if (!revs_->ODB() || !change.begin(projectDir, {}, {}, {revs_->ODB()})) {
        app::MBOX(app::handleOf(window()),
                  app::_T("Verbinden unvollständig: ") + app::_T("Kopieren der Tabellen ...") + failedWrite(),
                  app::_T("Fehler", "MBOX"), gui::MB_OK | gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
        return;
    }
    // No number: nothing has been created yet, nothing is copied.
    const int number = revs_->ADDREV(groupType, dlg._XCDESCR, dlg._XIAUFMNR, dlg._XCINDEX, pa_->_XFUST, true, "");
    if (number == 0) {
        change.rollback();
        if (const std::string why = failedWrite(); !why.empty())
            app::MBOX(app::handleOf(window()),
                      app::_T("Verbinden unvollständig: ") + app::_T("Kopieren der Tabellen ...") + why,
                      app::_T("Fehler", "MBOX"), gui::MB_OK | gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
        return;
    }
    const MergeSource& first = dlg._XAADD.front();
    std::vector<std::string> failed;
    // Reading a source of this project builds its indexes where they are
    // missing: they go with the unit, so that a merge that fails leaves the
    // sources as they were.
    std::vector<std::string> sourceIndexes;
    for (const auto* list : {&dlg._XAADD, &dlg._XASUB})
        for (const MergeSource& s : *list) {
            if (!fs::equalPaths(s.projectDir, projectDir)) continue;
            for (const std::string& name : KXREVS::INDEXFILES()) {
                const std::string file = KXDBNAME(s.revision, name);
                if (!fs::fileExists(fs::join(projectDir, file).string())) sourceIndexes.push_back(file);
            }
        }
    if (!change.extend(sourceIndexes, {KXDBNAME(number, "")}) ||
        !revs_->COPYREVFILES(first.projectDir, first.revision, projectDir, number) || fs::lastWriteFailure())
        failed.push_back("Kopieren der Tabellen ...");
    p->REINIT(KXMANTABDIALOG::kNewRevision);

    OPROMPT = std::make_unique<app::PROMPTDIALOG>(app::ownWidgetOf(app::OYPARENTWINDOW()), std::string());
    OPROMPT->show();
    const std::vector<MergeSource>& added = dlg._XLPLUSMINUS ? dlg._XAADD : dlg._XASUB;
    const std::vector<MergeSource>& subtracted = dlg._XLPLUSMINUS ? dlg._XASUB : dlg._XAADD;
    if (failed.empty() && (!revs_->WRITERULE(GETSELECTEDREV(), added, subtracted) || fs::lastWriteFailure()))
        failed.push_back("Regel speichern ...");

    // The titles need a mask object; a project that had no mask when the
    // manager opened gets one from the mask adopted above.
    std::unique_ptr<classification::OZMASKE> adopted;
    classification::OZMASKE* mask = mask_.get();
    if (!mask || mask->COZMASKE() != pa_->_XCOZMASKE) {
        adopted = std::make_unique<classification::OZMASKE>(pa_->_XCOZMASKE);
        mask = adopted.get();
    }
    // The first step that fails ends the run: the unit is undone anyway.
    const auto step = [&](const char* text, const std::function<bool()>& routine) {
        if (!failed.empty()) return;
        OPROMPT->DISPLAY(text);
        if (!routine() || fs::lastWriteFailure()) failed.push_back(text);
    };
    step("Abgleich LV-Titel ...",
         [&] { return mask->_XSIRC == 0 && MERGELVTITEL(projectDir, number, dlg._XAADD, dlg._XASUB, *mask); });
    step("Abgleich LV-Positionen ...", [&] { return MERGELVPOS(projectDir, number, dlg._XAADD, dlg._XASUB); });
    step("Abgleich Ordnungsbegriffe ...", [&] { return MERGEOS(projectDir, number, dlg._XAADD, dlg._XASUB); });
    step("Abgleich Massen ...", [&] {
        return MERGEMASSEN(projectDir, number, dlg._XAADD, dlg._XASUB, dlg._XLPLUSMINUS, dlg._XSICOPYWHAT,
                           dlg._XLMERGEMASSEN);
    });
    step("Ablgeich Aufmaßblätter ...",
         [&] { return MERGEOBS(projectDir, number, dlg._XAADD, dlg._XASUB, dlg._XLAFMREFONLY, dlg._XSICOPYWHAT); });
    MERGECLEANUP();
    if (failed.empty() && !change.commit()) failed.push_back("Kopieren der Tabellen ...");
    if (!failed.empty()) {
        // The list is read again from the table put back; the page selects
        // as after a deletion.
        change.rollback();
        revs_ = std::make_unique<KXREVS>(window(), listFile, projectDir);
        p->REINIT(KXMANTABDIALOG::kDeleted);
    }
    MODECONTROLS();

    if (failed.empty()) return;
    std::string text;
    for (const std::string& f : failed)
        text += (text.empty() ? "" : "\n") + app::_T("Verbinden unvollständig: ") + app::_T(f);
    text += failedWrite();
    app::MBOX(app::handleOf(window()), text, app::_T("Fehler", "MBOX"),
              gui::MB_OK | gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
}

void KXMANDIALOG::MERGECLEANUP() {
    if (!OPROMPT) return;
    OPROMPT->hide();
    OPROMPT.reset();
}

std::vector<int> KXMANGETCOPYGROUPS(int groupType) {
    switch (groupType) {
    case 1: return {1, 2, 3, 6};
    case 2: return {2, 1, 6};
    case 3: return {2, 3, 6};
    case 5: return {2, 3, 5, 6};
    case 6: return {1, 2, 3, 6};
    default: return {};
    }
}

// ---------------------------------------------------------------- properties

KXMANPROPDIALOG::KXMANPROPDIALOG(KXMANDIALOG& owner, int groupType, bool isNew, const std::string& description,
                                 int takeOffNumber, const std::string& index, double vatRate,
                                 const std::string& invoiceNumber)
    : KXMANPROPWIN(owner.window()),
      owner_(owner),
      new_(isNew),
      takeOff_(takeOffNumber),
      groupType_(static_cast<std::int16_t>(groupType)) {
    setClassName("KXMANPROPDIALOG");
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    get<gui::Edit>("SLEDESCR").setText(description);
    if (groupType == 2) {
        get<gui::Edit>("SLEAUFMNR").setText(std::to_string(takeOffNumber));
    } else {
        control("FTAUFMNR")->setEnabled(false);
        control("SLEAUFMNR")->setEnabled(false);
    }
    if (groupType == 3 || groupType == 5) {
        get<gui::Edit>("SLERNR").setText(invoiceNumber);
    } else {
        control("FTRNR")->setEnabled(false);
        control("SLERNR")->setEnabled(false);
    }
    get<gui::Edit>("SLEINDEX").setText(index);
    if (new_) control("PBDETAIL")->setEnabled(false);
    // Shown, checked and read with the program's decimal separator.
    get<gui::Edit>("SLEUST").setText(common::trimSpaces(app::OXSTR(vatRate, 2)));
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBDETAIL", gui::Event::Clicked, [this] { PBDETAIL(); });
}

bool KXMANPROPDIALOG::CHECKINPUT() {
    auto& takeOff = get<gui::Edit>("SLEAUFMNR");
    if (groupType_ == 2 && !app::CHECK_INTEGER_INPUT(takeOff.text(), 1, 9999, false)) {
        ERRMSG("Ungültiger Wert für Aufmaß-Nr (1-9999).");
        takeOff.setFocus();
        return false;
    }
    auto& vat = get<gui::Edit>("SLEUST");
    if (!app::CHECK_REAL_INPUT(vat.text(), 0.0, 999.99, false, false)) {
        ERRMSG("Ungültiger Wert für Umsatzsteuer (0.0 - 999.99).");
        vat.setFocus();
        return false;
    }
    return true;
}

void KXMANPROPDIALOG::PBOK() {
    if (!CHECKINPUT()) return;
    std::int32_t takeOff = 0;
    if (groupType_ == 2) {
        auto& field = get<gui::Edit>("SLEAUFMNR");
        takeOff = static_cast<std::int32_t>(std::lround(app::OXVAL(field.text())));
        if (takeOff != takeOff_ && !owner_.OREVS().AUFMNRAVAILABLE(takeOff)) {
            ERRMSG("Diese Aufmaß-Nr. existiert bereits.");
            field.setFocus();
            return;
        }
    }
    _XIAUFMNR = takeOff;
    _XCDESCR = get<gui::Edit>("SLEDESCR").text();
    _XCINDEX = get<gui::Edit>("SLEINDEX").text();
    _XFUST = app::OXVAL(get<gui::Edit>("SLEUST").text());
    _XCRNR = control("SLERNR")->isEnabled() ? common::trimSpaces(get<gui::Edit>("SLERNR").text()) : std::string();
    ENDDIALOG(0);
}

void KXMANPROPDIALOG::PBDETAIL() {
    KXMANPROPDETAILDIALOG details(*this);
    details.SHOW();
}

KXMANPROPDETAILDIALOG::KXMANPROPDETAILDIALOG(KXMANPROPDIALOG& owner) : KXMANPROPDETAILWIN(owner.window()) {
    setClassName("KXMANPROPDETAILDIALOG");
    KXMANDIALOG& manager = owner.manager();
    const int position = manager.GETSELECTEDREV();
    auto& creation = get<gui::Edit>("MLECREATION");
    creation.setReadOnly(true);
    (void)manager.OREVS().RULECREATION2MLE(position, creation);
    (void)manager.OREVS().RULEAUFM2LISTBOX(position, get<gui::ListBox>("LBAUFM"));
    on("PBOK", gui::Event::Clicked, [this] { ENDDIALOG(0); });
}

// ---------------------------------------------------------------- start-up

void installRevisionManager() {
    app::registerLaterDialog("KXMANDIALOG", [](app::WindowHandle owner, const std::vector<Value>& args) {
        const bool cad = !args.empty() && args[0].isLogical() && args[0].logical();
        const bool base = args.size() > 1 && args[1].isLogical() && args[1].logical();
        const int revision = args.size() > 2 && args[2].isNumber() ? static_cast<int>(args[2].number()) : -1;
        KXMANDIALOG dlg(app::ownWidgetOf(owner), cad, base, revision);
        app::DialogOutcome out = app::showWindowOutcome(dlg);
        if (out.status == 0 && base) {
            out.results["_XSIBASELV"] = Value(static_cast<int>(dlg._XSIBASELV));
            out.results["_XCBASELVDESCR"] = Value(dlg._XCBASELVDESCR);
        }
        return out;
    });
}

}  // namespace tamo::tender::revisions
