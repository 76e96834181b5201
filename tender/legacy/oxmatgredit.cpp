/*
 * Edits a two-level group structure kept in one DBF table and carries the texts of a second table
 * along when a group is renumbered or deleted. RUNOXMATGREDITOR opens both tables, selects their
 * index and shows the editor, whose lists show a copy in memory. The entry dialog writes new and
 * changed groups, the editor itself deletes, and after either REINIT reads the copy afresh. A flag
 * chooses the record layout: the number in GROZ, or BLOCK_SERI, ZU_SERIE and VON_CODE. Full walks
 * leave the index order, so it must be selected again before the structure is read.
 */
#include "tender/legacy/oxmatgredit.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include <QDialog>

#include "app/ui/mbox.h"
#include "app/ui/promptdlg.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "common/strings.h"
#include "platform/gui/controls.h"
#include "tender/legacy/lvtables.h"

namespace tamo::tender::legacy {

namespace {

// Tells REINIT that no particular number is to be selected. CHECKINPUT accepts digits only, so an
// entered number can never equal it.
constexpr const char* kNoCode = "XX";
constexpr const char* kExists = "Dieser Gliederungspunkt ist bereits vorhanden.";
constexpr const char* kMoving = "Verschiebe Leistungstexte ...";
constexpr const char* kBadLevel = "Ungültiger Wert für Stufe (01-99).";

// DBF character fields are filled with blanks up to their width, so numbers are trimmed before
// they are compared or measured.
std::string mgNoBlanks(const std::string& s) { return common::trimSpaces(s); }

// Characters from..from+count-1 (1-based), shorter at the end of the text.
std::string mgPart(const std::string& s, std::size_t from, std::size_t count = std::string::npos) {
    // The test keeps substr from throwing when the start lies behind the end: part 3, 2 of "0312"
    // is "12", of "03" it is empty.
    return from - 1 < s.size() ? s.substr(from - 1, count) : std::string();
}

bool mgStartsWith(const std::string& s, const std::string& prefix) {
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

// Writes the values into the current record (a new one when asked); a text
// too long for its field refuses the whole write.
bool mgPutRecord(app::OXDBSERVER& table, const std::vector<std::pair<std::string, Value>>& values, bool append) {
    // Without append the values go into the record the table stands on, so the caller has to seek
    // or walk there first.
    if (append && !table.appendBlank()) return false;
    if (!table.PUTFITTING(values)) return false;
    return table.commit();
}

// Visits every record in record order; `visit` answers false when a write failed.
bool mgWalkRecords(app::OXDBSERVER& table, const std::function<bool()>& visit) {
    (void)table.setOrder(0);
    // Order 0 matters because visitors change key fields: in index order a renumbered record would
    // move within the walk and could be skipped or met twice. Callers select order 1 again
    // afterwards.
    bool ok = true;
    for (table.goTop(); !table.eof(); table.skip(1)) {
        if (table.deleted()) continue;
        // A failed visit does not end the walk; the remaining records are still visited and the
        // result stays false.
        if (!visit()) ok = false;
    }
    return ok;
}

std::int16_t mgAskWarning(QWidget* window, const std::string& text) {
    // The second button, No, is preselected, so a hasty Enter deletes nothing.
    return app::MBOX(app::handleOf(window), text, "Warnung", gui::MB_YESNO | gui::MB_ICONSTOP | gui::MB_DEFBUTTON2);
}

}  // namespace

// ---- readers

std::string MATERIALCATALOGUEFILE(const std::string& name) {
    // Without an application object the name is looked up in the current directory.
    const auto* setup = app::appObject();
    return (std::filesystem::path(setup ? setup->CPROF() : std::string(".")) / name).string();
}

// Builds the nested structure in one pass over the current order, which must bring each level-1
// record directly before its level-2 records. The numbers "01", "0101", "0102", "02" give group 01
// with two subgroups and group 02 with none.
MATGRSTRUCTURE GETDIGRINOXMATGRFORMAT(app::OXDBSERVER& groups) {
    MATGRSTRUCTURE out;
    for (groups.goTop(); !groups.eof(); groups.skip(1)) {
        if (groups.deleted()) continue;
        const std::string groz = groups.getString("GROZ");
        const std::string titel = groups.getString("TITELZ1");
        if (mgNoBlanks(groz).size() == 2) {
            // The untrimmed number is kept as the id, which is why users of the id trim it before
            // comparing.
            out.push_back({titel, groz, {}});
        } else if (!out.empty()) {
            // Any number that is not two characters long belongs to the group read last; before
            // the first group there is nothing to attach it to, and it is dropped.
            out.back().subgroups.push_back({titel, groz, ""});
        }
    }
    return out;
}

// Both levels appear in one flat list. Only the display text is trimmed; number and title are kept
// as read.
DIGRLIST DIGRPICKLIST(app::OXDBSERVER& groups) {
    DIGRLIST out;
    for (groups.goTop(); !groups.eof(); groups.skip(1)) {
        if (groups.deleted()) continue;
        const std::string groz = groups.getString("GROZ");
        const std::string titel = groups.getString("TITELZ1");
        out.push_back({mgNoBlanks(groz) + "\t" + common::rtrimSpaces(titel), groz, titel});
    }
    return out;
}

// ---- the structure editor

OXMATGREDITDIALOG::OXMATGREDITDIALOG(QWidget* owner, const MATGRSTRUCTURE& structure, app::OXDBSERVER* textTable,
                                     app::OXDBSERVER* structureTable, bool useDI, DIGRLIST digr)
    : OXMATGREDITWIN(owner),
      inhalt_(structure),
      textTable_(textTable),
      structureTable_(structureTable),
      useDI_(useDI),
      digr_(std::move(digr)) {
    setClassName("OXMATGREDITDIALOG");
    INITLBH1();
    auto& lbh1 = get<gui::ListBox>("LBH1");
    // The first group must be selected before INITLBH2, which fills the second list from the
    // selection. LISTBOXSELECT is connected only further down, so the constructor makes that call
    // itself.
    if (lbh1.itemCount() > 0) lbh1.setCurrentItemNo(1);
    INITLBH2();
    MODECONTROLS();
    on("LBH1", gui::Event::SelectionChanged, [this] { LISTBOXSELECT("LBH1"); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBH1NEW", gui::Event::Clicked, [this] { PBH1NEW(); });
    on("PBH1EDIT", gui::Event::Clicked, [this] { PBH1EDIT(); });
    on("PBH1DEL", gui::Event::Clicked, [this] { PBH1DEL(); });
    on("PBH2NEW", gui::Event::Clicked, [this] { PBH2NEW(); });
    on("PBH2EDIT", gui::Event::Clicked, [this] { PBH2EDIT(); });
    on("PBH2DEL", gui::Event::Clicked, [this] { PBH2DEL(); });
}

// Line n of the list stands for element n - 1 of inhalt_, so both must be refilled together. The
// pointer leads into inhalt_ and must not be kept across REINIT, which replaces the vector.
const ZVEHSERIES* OXMATGREDITDIALOG::selectedGroup() const {
    const int n = H1VALUE();
    return n >= 1 && n <= static_cast<int>(inhalt_.size()) ? &inhalt_[n - 1] : nullptr;
}

const ZVEHSUBGROUP* OXMATGREDITDIALOG::selectedSubgroup() const {
    const ZVEHSERIES* group = selectedGroup();
    const int n = get<gui::ListBox>("LBH2").currentItemNo();
    // The second list is valid only for the group selected in the first; without such a group its
    // line number means nothing.
    if (!group || n < 1 || n > static_cast<int>(group->subgroups.size())) return nullptr;
    return &group->subgroups[n - 1];
}

int OXMATGREDITDIALOG::H1VALUE() const { return get<gui::ListBox>("LBH1").currentItemNo(); }

std::string OXMATGREDITDIALOG::H1() const {
    const ZVEHSERIES* g = selectedGroup();
    return g ? mgNoBlanks(g->id) : std::string();
}

std::string OXMATGREDITDIALOG::H1DESCR() const {
    const ZVEHSERIES* g = selectedGroup();
    return g ? g->description : std::string();
}

std::string OXMATGREDITDIALOG::H2() const {
    const ZVEHSUBGROUP* s = selectedSubgroup();
    // The level-2 number is the second pair of characters of the full code: "0312" gives "12". In
    // the GROZ layout fromCode holds the GROZ value, so the same cut fits both layouts.
    return s ? mgPart(s->fromCode, 3, 2) : std::string();
}

std::string OXMATGREDITDIALOG::H2DESCR() const {
    const ZVEHSUBGROUP* s = selectedSubgroup();
    return s ? s->description : std::string();
}

// Reads through the order currently selected on the table, so whoever walked it before must have
// put order 1 back.
MATGRSTRUCTURE OXMATGREDITDIALOG::readStructure() {
    MATGRSTRUCTURE out;
    if (!structureTable_) return out;
    if (useDI_) return GETDIGRINOXMATGRFORMAT(*structureTable_);
    (void)SCANMSP_ZVEH(out, *structureTable_);
    return out;
}

void OXMATGREDITDIALOG::INITLBH1() {
    auto& list = get<gui::ListBox>("LBH1");
    list.clear();
    for (const ZVEHSERIES& g : inhalt_) list.addItem(mgNoBlanks(g.id) + "\t" + common::rtrimSpaces(g.description));
}

void OXMATGREDITDIALOG::INITLBH2() {
    auto& list = get<gui::ListBox>("LBH2");
    list.clear();
    const ZVEHSERIES* g = selectedGroup();
    if (!g) return;
    for (const ZVEHSUBGROUP& s : g->subgroups) list.addItem(mgPart(s.fromCode, 3, 2) + "\t" + s.description);
    // A group without subgroups leaves the list empty, and selectedSubgroup then yields null.
    if (list.itemCount() > 0) list.setCurrentItemNo(1);
}

void OXMATGREDITDIALOG::MODECONTROLS() {
    const bool any = get<gui::ListBox>("LBH1").itemCount() > 0;
    // The buttons for new groups and OK are not in this list, so an empty structure can still be
    // filled or left. PBH2NEW checks for a selected group itself.
    for (const char* name : {"LBH1", "LBH2", "PBH1EDIT", "PBH1DEL", "PBH2EDIT", "PBH2DEL"})
        control(name)->setEnabled(any);
}

void OXMATGREDITDIALOG::LISTBOXSELECT(const std::string& list) {
    if (list == "LBH1") INITLBH2();
}

// Reloads the structure after a write and restores the selection by number, since line positions
// may have shifted. With kNoCode for h1 it selects by the old position instead, with kNoCode for
// h2 the first subgroup.
void OXMATGREDITDIALOG::REINIT(const std::string& h1, const std::string& h2) {
    auto& lbh1 = get<gui::ListBox>("LBH1");
    auto& lbh2 = get<gui::ListBox>("LBH2");
    // Has to be read before INITLBH1 clears the list and with it the selection.
    const int noted = lbh1.currentItemNo();
    inhalt_ = readStructure();
    INITLBH1();
    if (h1 != kNoCode) {
        int pos = 0;
        for (std::size_t i = 0; i < inhalt_.size(); ++i)
            if (mgNoBlanks(inhalt_[i].id) == h1) {
                pos = static_cast<int>(i) + 1;
                break;
            }
        // A number that was not found leaves pos at 0, which selectedGroup treats as no selection.
        lbh1.setCurrentItemNo(pos);
    } else {
        const int pos = std::max(noted - 1, 1);
        if (static_cast<int>(inhalt_.size()) < pos) {
            lbh1.clear();
            lbh2.clear();
            return;
        }
        lbh1.setCurrentItemNo(pos);
    }
    INITLBH2();
    if (h2 == kNoCode) {
        if (lbh2.itemCount() > 0) lbh2.setCurrentItemNo(1);
        return;
    }
    int line = 0;
    if (const ZVEHSERIES* g = selectedGroup())
        for (std::size_t i = 0; i < g->subgroups.size(); ++i)
            if (mgPart(g->subgroups[i].fromCode, 3, 2) == h2) {
                line = static_cast<int>(i) + 1;
                break;
            }
    lbh2.setCurrentItemNo(line);
}

std::string OXMATGREDITDIALOG::runEntry(int level, bool isNew) {
    OXMATGREDITGROUPDIALOG entry(*this, level, isNew);
    entry.SHOW();
    // An empty result means that nothing was written. After a successful write the number is never
    // empty, because CHECKINPUT has already turned down an empty field.
    return entry.__IRC == 0 ? entry.__CSTUFE : std::string();
}

void OXMATGREDITDIALOG::PBH1NEW() {
    const std::string code = runEntry(1, true);
    if (code.empty()) return;
    // writeLevel1New creates subgroup "01" along with the group, so it can be selected at once.
    REINIT(code, "01");
    MODECONTROLS();
}

void OXMATGREDITDIALOG::PBH1EDIT() {
    if (!selectedGroup()) return;
    const std::string code = runEntry(1, false);
    if (code.empty()) return;
    // Renumbering a level-1 group leaves its level-2 numbers as they are, so the selected subgroup
    // is found again. H2 still reads the old structure here, as the arguments are evaluated before
    // REINIT replaces it.
    REINIT(code, H2().empty() ? std::string(kNoCode) : H2());
}

// A level-2 group needs its level-1 group: without a selected one nothing happens.
void OXMATGREDITDIALOG::PBH2NEW() {
    if (!selectedGroup()) return;
    const std::string h1 = H1();
    const std::string code = runEntry(2, true);
    if (code.empty()) return;
    REINIT(h1, code);
    MODECONTROLS();
}

void OXMATGREDITDIALOG::PBH2EDIT() {
    if (!selectedSubgroup()) return;
    const std::string h1 = H1();
    const std::string code = runEntry(2, false);
    if (code.empty()) return;
    REINIT(h1, code);
}

// Deletes the records for which pick answers true; pick reads the record the table stands on. A
// record that is not picked counts as success.
bool OXMATGREDITDIALOG::deleteWhere(app::OXDBSERVER& table, const std::function<bool()>& pick) {
    bool ok = mgWalkRecords(table, [&] { return !pick() || (table.deleteRecord() && table.commit()); });
    // pack stands in front of the && so that it runs even when a deletion failed; the other way
    // round, a false ok would skip it.
    ok = table.pack() && ok;
    (void)table.setOrder(1);
    if (!ok) (void)app::NOTSAVED(app::handleOf(window()), table.path());
    return ok;
}

void OXMATGREDITDIALOG::PBH1DEL() {
    if (!selectedGroup() || !structureTable_ || !textTable_) return;
    const std::string h1 = H1();
    if (mgAskWarning(window(),
                     "Diese Funktion löscht sowohl den Gliederungspunkt\r\nals auch die darunterliegenden "
                     "Gliederungspunkte\r\ninkl. sämtlicher etwaig vorhandener Leistungstexte.\r\nSind Sie sicher ?") !=
        gui::IDYES)
        return;
    app::PROMPTDIALOG prompt(app::ownWidgetOf(app::mainWindowHandle()), "davuVEZ");
    prompt.show();
    prompt.DISPLAY("Lösche Struktur ...");
    app::OXDBSERVER& st = *structureTable_;
    // Collects the group record and all its subgroups by the first two characters of the number,
    // so deleting 03 takes 03, 0301 and 0302 but not 0401.
    const bool structureOk = deleteWhere(st, [&] {
        if (useDI_) return mgPart(st.getString("GROZ"), 1, 2) == h1;
        // In the other layout the group record itself is recognised by "allg" and its number in
        // ZU_SERIE, its subgroups by VON_CODE.
        return (mgNoBlanks(st.getString("BLOCK_SERI")) == "allg" && mgNoBlanks(st.getString("ZU_SERIE")) == h1) ||
               mgPart(st.getString("VON_CODE"), 1, 2) == h1;
    });
    // Texts stay while their groups could not be removed.
    if (structureOk) {
        prompt.DISPLAY("Überprüfe Leistungstexte ...");
        app::OXDBSERVER& tt = *textTable_;
        (void)deleteWhere(tt, [&] { return mgPart(tt.getString("MATCODE"), 1, 2) == h1; });
    }
    REINIT(kNoCode, kNoCode);
    (void)prompt.endDialog(0);
    MODECONTROLS();
}

void OXMATGREDITDIALOG::PBH2DEL() {
    if (!selectedSubgroup() || !structureTable_ || !textTable_) return;
    const std::string h1 = H1();
    const std::string h2 = H2();
    if (mgAskWarning(window(),
                     "Diese Funktion löscht den Gliederungspunkt\r\ninkl. sämtlicher etwaig vorhandener "
                     "Leistungstexte.\r\nSind Sie sicher ?") != gui::IDYES)
        return;
    app::OXDBSERVER& st = *structureTable_;
    // Counts the subgroups of the selected group. Removing the only one removes the group too, so
    // that no group is left behind without a subgroup, and this needs a second question.
    int count = 0;
    (void)mgWalkRecords(st, [&] {
        if (useDI_) {
            const std::string groz = st.getString("GROZ");
            // The group record begins with the same two characters, so the length test keeps it
            // out of the count: 05 and 0501 count as 1.
            if (mgStartsWith(groz, h1) && mgNoBlanks(groz).size() > 2) ++count;
        } else if (mgStartsWith(st.getString("VON_CODE"), h1)) {
            ++count;
        }
        return true;
    });
    (void)st.setOrder(1);
    const bool withLevel1 = count == 1;
    // Nothing has been deleted up to here, so No leaves both levels as they were.
    if (withLevel1 && mgAskWarning(window(),
                                   "Wenn Sie diesen Gliederungspunkt entfernen, wird\r\nauch der übergeordnete "
                                   "Gliederungspunkt entfernt.\r\nSind Sie sicher ?") != gui::IDYES)
        return;
    app::PROMPTDIALOG prompt(app::ownWidgetOf(app::mainWindowHandle()), "davuVEZ");
    prompt.show();
    prompt.DISPLAY("Lösche Struktur ...");
    const std::string key = h1 + h2;
    const bool structureOk = deleteWhere(st, [&] {
        if (useDI_) {
            const std::string groz = mgNoBlanks(st.getString("GROZ"));
            // With h1 "05" and h2 "01" the key is "0501"; the record "05" goes as well only if
            // 0501 was its last subgroup.
            return (withLevel1 && groz == h1) || groz == key;
        }
        return (withLevel1 && mgNoBlanks(st.getString("BLOCK_SERI")) == "allg" &&
                mgNoBlanks(st.getString("ZU_SERIE")) == h1) ||
               mgPart(st.getString("VON_CODE"), 1, 4) == key;
    });
    // As with level 1, the texts are touched only once the structure records are gone.
    if (structureOk) {
        prompt.DISPLAY("Überprüfe Leistungstexte ...");
        app::OXDBSERVER& tt = *textTable_;
        (void)deleteWhere(tt, [&] { return mgPart(tt.getString("MATCODE"), 1, 4) == key; });
    }
    // If the group went as well, its number can no longer be looked up and the selection falls
    // back to the neighbouring line.
    if (withLevel1)
        REINIT(kNoCode, kNoCode);
    else
        REINIT(h1, kNoCode);
    (void)prompt.endDialog(0);
    MODECONTROLS();
}

void OXMATGREDITDIALOG::PBOK() { (void)ENDDIALOG(0); }

bool OXMATGREDITDIALOG::ENDDIALOG(int code) {
    // Set before the dialog ends, because RUNOXMATGREDITOR returns this value once SHOW has come
    // back.
    IRC = code;
    return endDialog(code);
}

// ---- the entry dialog

OXMATGREDITGROUPDIALOG::OXMATGREDITGROUPDIALOG(OXMATGREDITDIALOG& editor, int level, bool isNew)
    : OXMATGREDITGROUPWIN(editor.window()), editor_(editor), level_(level), isNew_(isNew) {
    setClassName("OXMATGREDITGROUPDIALOG");
    setOwnCaption(true);
    if (auto* line = dynamic_cast<gui::FixedText*>(control("ERRMSG"))) line->setErrorLineStyle();
    setErrorLine(control("ERRMSG"));
    auto& code = get<gui::Edit>("SLESTUFE");
    auto& descr = get<gui::Edit>("SLEDESCR");
    if (isNew_) {
        setCaption(translateText("Gliederungspunkt anlegen", "DIALOG_CAPTION"));
        code.setText("");
        descr.setText("");
    } else {
        setCaption(translateText("Gliederungspunkt editieren", "DIALOG_CAPTION"));
        code.setText(level_ == 1 ? editor_.H1() : editor_.H2());
        descr.setText(common::rtrimSpaces(level_ == 1 ? editor_.H1DESCR() : editor_.H2DESCR()));
    }
    // The pick list is filled for the import database alone, so the button has no use otherwise.
    if (!editor_.USEDI()) control("PBPICK")->hide();
    CLEARERRMSG();
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBCANCEL", gui::Event::Clicked, [this] { (void)ENDDIALOG(2); });
    on("PBPICK", gui::Event::Clicked, [this] { PBPICK(); });
}

// Checks the number and rewrites the field in its two-digit form. Mode 0, used by PBOK, also puts
// the cursor back into a rejected field; mode 1 only shows the message, and other modes check
// nothing.
bool OXMATGREDITGROUPDIALOG::CHECKINPUT(int mode) {
    if (mode != 0 && mode != 1) return true;
    auto& field = get<gui::Edit>("SLESTUFE");
    const std::string text = mgNoBlanks(field.text());
    const bool digits = !text.empty() &&
                        std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
    // An empty field, a character other than a digit or more than two characters give 0 and fail
    // the range test below, as does "00".
    const long value = digits && text.size() <= 2 ? std::strtol(text.c_str(), nullptr, 10) : 0;
    if (value < 1 || value > 99) {
        ERRMSG(kBadLevel);
        if (mode == 0) field.setFocus();
        return false;
    }
    // "7" becomes "07". The tables and exists compare numbers as text, and codes are cut apart at
    // fixed positions, so both digits are needed.
    field.setText(common::LEAD0(value, 2));
    CLEARERRMSG();
    return true;
}

// Looks the number up in the editor's copy in memory, not in the table. Level 2 is searched within
// the selected group only: 0301 does not stand in the way of a new 0401.
bool OXMATGREDITGROUPDIALOG::exists(const std::string& code) const {
    const MATGRSTRUCTURE& list = editor_.INHALT();
    if (level_ == 1)
        return std::any_of(list.begin(), list.end(), [&](const ZVEHSERIES& g) { return mgNoBlanks(g.id) == code; });
    const int n = editor_.H1VALUE();
    if (n < 1 || n > static_cast<int>(list.size())) return false;
    const auto& subs = list[n - 1].subgroups;
    return std::any_of(subs.begin(), subs.end(),
                       [&](const ZVEHSUBGROUP& s) { return mgPart(s.fromCode, 3, 2) == code; });
}

// Returns false in every case, so that callers can end with "ok || notSaved(table)". The line is
// cleared first because it may still show the moving message.
bool OXMATGREDITGROUPDIALOG::notSaved(const app::OXDBSERVER& table) {
    CLEARERRMSG();
    (void)app::NOTSAVED(app::handleOf(window()), table.path());
    return false;
}

void OXMATGREDITGROUPDIALOG::PBOK() {
    if (!editor_.OXMATGRDBF() || !editor_.OXMATDBF()) return;
    if (!CHECKINPUT(0)) return;
    // Read back after CHECKINPUT, so that the two-digit form is stored and not the text as typed.
    __CSTUFE = get<gui::Edit>("SLESTUFE").text();
    __CDESCR = get<gui::Edit>("SLEDESCR").text();
    bool written = false;
    if (level_ == 1)
        written = isNew_ ? writeLevel1New() : writeLevel1Edit();
    else
        written = isNew_ ? writeLevel2New() : writeLevel2Edit();
    // After a refused or failed write the dialog stays open with the input intact.
    if (written) (void)ENDDIALOG(0);
}

// Group 07 becomes two records: GROZ "07" and "0701" in the import database, otherwise "allg" with
// ZU_SERIE "07" and then BLOCK_SERI "07" with VON_CODE "0701". The second is written only if the
// first succeeded.
bool OXMATGREDITGROUPDIALOG::writeLevel1New() {
    if (exists(__CSTUFE)) {
        ERRMSG(kExists);
        return false;
    }
    app::OXDBSERVER& st = *editor_.OXMATGRDBF();
    // The new group comes with its first level-2 group "01", without description.
    const bool ok =
        editor_.USEDI()
            ? mgPutRecord(st, {{"GROZ", Value(__CSTUFE)}, {"TITELZ1", Value(__CDESCR)}}, true) &&
                  mgPutRecord(st, {{"GROZ", Value(__CSTUFE + "01")}}, true)
            : mgPutRecord(
                  st, {{"BLOCK_SERI", Value("allg")}, {"BEZEICHNG", Value(__CDESCR)}, {"ZU_SERIE", Value(__CSTUFE)}},
                  true) &&
                  mgPutRecord(st, {{"BLOCK_SERI", Value(__CSTUFE)}, {"VON_CODE", Value(__CSTUFE + "01")}}, true);
    return ok || notSaved(st);
}

// Exchanges the leading group number of every text that begins with it. A two-digit prefix moves a
// whole level-1 group, a four-digit one a single subgroup.
bool OXMATGREDITGROUPDIALOG::moveTexts(const std::string& from, const std::string& to) {
    app::OXDBSERVER& tt = *editor_.OXMATDBF();
    const bool ok = mgWalkRecords(tt, [&] {
        const std::string code = tt.getString("MATCODE");
        if (!mgStartsWith(code, from)) return true;
        // From "03" to "07", "0301123" becomes "0701123"; what follows the prefix is kept.
        const std::string moved = to + code.substr(from.size());
        std::vector<std::pair<std::string, Value>> values = {{"MATCODE", Value(common::rtrimSpaces(moved))}};
        // Import texts also carry their group number in GROZ, which has to agree with the first
        // four characters of MATCODE.
        if (editor_.USEDI()) values.push_back({"GROZ", Value(mgPart(moved, 1, 4))});
        return mgPutRecord(tt, values, false);
    });
    (void)tt.setOrder(1);
    return ok || notSaved(tt);
}

// With the number unchanged only the description of the group record is written. A new number is
// checked for duplicates, then put into the group record and all its subgroups, and finally into
// the texts.
bool OXMATGREDITGROUPDIALOG::writeLevel1Edit() {
    const std::string old = editor_.H1();
    app::OXDBSERVER& st = *editor_.OXMATGRDBF();
    if (__CSTUFE == old) {
        bool ok = true;
        if (editor_.USEDI()) {
            if (st.seek(__CSTUFE)) ok = mgPutRecord(st, {{"TITELZ1", Value(__CDESCR)}}, false);
        } else {
            // This index begins with BLOCK_SERI, so a number in ZU_SERIE cannot be sought directly
            // and the records are searched one by one.
            for (st.goTop(); !st.eof(); st.skip(1))
                if (!st.deleted() && mgNoBlanks(st.getString("ZU_SERIE")) == __CSTUFE) {
                    ok = mgPutRecord(st, {{"BEZEICHNG", Value(__CDESCR)}}, false);
                    break;
                }
        }
        return ok || notSaved(st);
    }
    if (exists(__CSTUFE)) {
        ERRMSG(kExists);
        return false;
    }
    ERRMSG(kMoving);
    // All records of the group have to change, not just one: from 03 to 07, "03" becomes "07" and
    // "0301" becomes "0701".
    const bool ok = mgWalkRecords(st, [&] {
        if (editor_.USEDI()) {
            const std::string groz = st.getString("GROZ");
            if (!mgStartsWith(groz, old)) return true;
            std::vector<std::pair<std::string, Value>> values = {
                {"GROZ", Value(common::rtrimSpaces(__CSTUFE + groz.substr(old.size())))}};
            // The entered description belongs to the group record alone; the subgroups keep their
            // titles.
            if (mgNoBlanks(groz) == old) values.push_back({"TITELZ1", Value(__CDESCR)});
            return mgPutRecord(st, values, false);
        }
        if (mgNoBlanks(st.getString("BLOCK_SERI")) == "allg" && mgNoBlanks(st.getString("ZU_SERIE")) == old)
            return mgPutRecord(st, {{"BEZEICHNG", Value(__CDESCR)}, {"ZU_SERIE", Value(__CSTUFE)}}, false);
        // Subgroups name their group twice, in BLOCK_SERI and in the first two characters of
        // VON_CODE, and both have to change together.
        if (mgNoBlanks(st.getString("BLOCK_SERI")) == old)
            return mgPutRecord(st,
                               {{"BLOCK_SERI", Value(__CSTUFE)},
                                {"VON_CODE", Value(__CSTUFE + mgPart(st.getString("VON_CODE"), 3, 2))}},
                               false);
        return true;
    });
    (void)st.setOrder(1);
    // The order is already back to 1 here, so the table can be read by index after a failure too.
    if (!ok) return notSaved(st);
    if (!moveTexts(old, __CSTUFE)) return false;
    CLEARERRMSG();
    return true;
}

// Only one record is appended, as the group above it already exists; its number, taken from the
// editor's selection, forms the first half of the key.
bool OXMATGREDITGROUPDIALOG::writeLevel2New() {
    if (exists(__CSTUFE)) {
        ERRMSG(kExists);
        return false;
    }
    const std::string h1 = editor_.H1();
    app::OXDBSERVER& st = *editor_.OXMATGRDBF();
    const bool ok =
        editor_.USEDI()
            ? mgPutRecord(st, {{"GROZ", Value(h1 + __CSTUFE)}, {"TITELZ1", Value(__CDESCR)}}, true)
            : mgPutRecord(
                  st, {{"BLOCK_SERI", Value(h1)}, {"BEZEICHNG", Value(__CDESCR)}, {"VON_CODE", Value(h1 + __CSTUFE)}},
                  true);
    return ok || notSaved(st);
}

namespace {

// Seeks a level-2 key in the import database's group index, padded to the
// width of the group number so that only that key matches.
bool mgSeekDigrKey(app::OXDBSERVER& st, const std::string& key) {
    const int pos = st.fieldPosOf("GROZ");
    // If the field is not found the key is sought unpadded. With a field width of 6, "0301" would
    // be sought as "0301" and two blanks.
    const std::size_t width = pos > 0 ? static_cast<std::size_t>(st.field(pos).length) : key.size();
    std::string padded = key;
    if (padded.size() < width) padded.append(width - padded.size(), ' ');
    return st.seek(padded);
}

// Finds the first record (in the current order) whose VON_CODE is the key.
bool mgLocateVonCode(app::OXDBSERVER& st, const std::string& key) {
    for (st.goTop(); !st.eof(); st.skip(1))
        if (!st.deleted() && mgNoBlanks(st.getString("VON_CODE")) == key) return true;
    return false;
}

}  // namespace

// Unlike level 1, a single structure record carries the number, so it is located and rewritten
// without a walk. The texts follow by their first four characters: from 01 to 05 in group 03,
// those beginning with "0301" move to "0305".
bool OXMATGREDITGROUPDIALOG::writeLevel2Edit() {
    const std::string h1 = editor_.H1();
    const std::string old = editor_.H2();
    app::OXDBSERVER& st = *editor_.OXMATGRDBF();
    if (__CSTUFE == old) {
        const std::string key = h1 + __CSTUFE;
        bool ok = true;
        if (editor_.USEDI()) {
            if (mgSeekDigrKey(st, key)) ok = mgPutRecord(st, {{"TITELZ1", Value(__CDESCR)}}, false);
        } else if (mgLocateVonCode(st, key)) {
            ok = mgPutRecord(st, {{"BEZEICHNG", Value(__CDESCR)}}, false);
        }
        return ok || notSaved(st);
    }
    if (exists(__CSTUFE)) {
        ERRMSG(kExists);
        return false;
    }
    ERRMSG(kMoving);
    const std::string oldKey = h1 + old;
    const std::string newKey = h1 + __CSTUFE;
    bool ok = true;
    if (editor_.USEDI()) {
        if (mgSeekDigrKey(st, oldKey))
            ok = mgPutRecord(st, {{"GROZ", Value(newKey)}, {"TITELZ1", Value(__CDESCR)}}, false);
    } else if (mgLocateVonCode(st, oldKey)) {
        ok = mgPutRecord(st, {{"BEZEICHNG", Value(__CDESCR)}, {"VON_CODE", Value(newKey)}}, false);
    }
    if (!ok) return notSaved(st);
    if (!moveTexts(oldKey, newKey)) return false;
    CLEARERRMSG();
    return true;
}

void OXMATGREDITGROUPDIALOG::PBPICK() {
    GETDIGROUPDIALOG picker(window(), editor_.DIGR());
    picker.SHOW();
    // Takes over the title only; the number in the entry field stays as typed, and cancelling the
    // picker changes nothing.
    if (picker.IRC == 0) get<gui::Edit>("SLEDESCR").setText(common::rtrimSpaces(picker._XCGROUP));
}

bool OXMATGREDITGROUPDIALOG::ENDDIALOG(int code) {
    __IRC = code;
    return endDialog(code);
}

// ---- the picker

GETDIGROUPDIALOG::GETDIGROUPDIALOG(QWidget* owner, const DIGRLIST& list) : GETDIGROUPWIN(owner), list_(list) {
    setClassName("GETDIGROUPDIALOG");
    auto& lb = get<gui::ListBox>("LBDIGR");
    lb.setTabStops({50});
    // Lines are added in the order of list_, since PBOK finds the chosen entry by its line number.
    for (std::size_t i = 0; i < list_.size(); ++i) lb.addItem(list_[i].display, std::to_string(i));
    if (lb.itemCount() > 0) lb.setCurrentItemNo(1);
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBCANCEL", gui::Event::Clicked, [this] { (void)ENDDIALOG(2); });
    on("LBDIGR", gui::Event::DoubleClicked, [this] { PBOK(); });
}

void GETDIGROUPDIALOG::PBOK() {
    const int n = get<gui::ListBox>("LBDIGR").currentItemNo();
    // OK without a selected line, as in an empty list, counts as cancelling.
    if (n < 1 || n > static_cast<int>(list_.size())) {
        (void)ENDDIALOG(2);
        return;
    }
    _XCGROUP = list_[n - 1].titel;
    (void)ENDDIALOG(0);
}

bool GETDIGROUPDIALOG::ENDDIALOG(int code) {
    IRC = code;
    return endDialog(code);
}

// ---- the creator

int RUNOXMATGREDITOR(QWidget* owner, bool useDI) {
    // The tables are opened and closed here; the editor works with plain pointers to them, so they
    // have to stay open until SHOW has returned.
    app::OXDBSERVERPTR texts, groups;
    if (useDI) {
        const std::filesystem::path dir = app::masterDataDirectory();
        const LegacyTable di = diTable();
        const LegacyTable digr = digrTable();
        if (!app::OPENDBSHARED((dir / di.file).string(), {{(dir / di.index).string(), di.key}}, false, texts, true) ||
            !texts)
            return 2;
        if (!app::OPENDBSHARED((dir / digr.file).string(), {{(dir / digr.index).string(), digr.key}}, false, groups,
                               true) ||
            !groups) {
            // The texts are already open at this point and must be closed before leaving with 2,
            // the result for tables that could not be opened.
            app::CLOSEDB(texts.get());
            return 2;
        }
    } else {
        if (!app::OPENDBSHARED(MATERIALCATALOGUEFILE("OXMAT.DBF"), {{MATERIALCATALOGUEFILE("OXMAT.NTX"), "MATCODE"}},
                               false, texts, true) ||
            !texts)
            return 2;
        if (!app::OPENDBSHARED(MATERIALCATALOGUEFILE("OXMATGR.DBF"),
                               {{MATERIALCATALOGUEFILE("OXMATGR.NTX"), "BLOCK_SERI + ZU_SERIE + VON_CODE"}}, false,
                               groups, true) ||
            !groups) {
            app::CLOSEDB(texts.get());
            return 2;
        }
    }
    (void)texts->setOrder(1);
    (void)groups->setOrder(1);
    MATGRSTRUCTURE structure;
    DIGRLIST digr;
    if (useDI) {
        structure = GETDIGRINOXMATGRFORMAT(*groups);
        digr = DIGRPICKLIST(*groups);
    } else {
        // The picker belongs to the import database alone.
        (void)SCANMSP_ZVEH(structure, *groups);
    }
    OXMATGREDITDIALOG editor(owner, structure, texts.get(), groups.get(), useDI, std::move(digr));
    editor.SHOW();
    app::CLOSEDB(groups.get());
    app::CLOSEDB(texts.get());
    return editor.IRC;
}

}  // namespace tamo::tender::legacy
