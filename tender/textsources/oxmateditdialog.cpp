/*
 * Edits the material entries of a table through three dependent lists: group, subgroup and entry.
 * The chosen subgroup supplies the first four characters of a code and the code field the rest;
 * together they form a record's MATCODE. A choice flows downwards from list to list, then into the
 * fields and last into the enabled state of the controls. Saving either appends a record or
 * rewrites the one remembered in _XCSHOWNCODE, which also allows a code to be renamed. The dialog
 * is registered by name and hands a code back to its opener.
 */
#include "tender/textsources/oxmateditdialog.h"

#include <vector>

#include <QDialog>

#include "app/ui/controlhelpers.h"
#include "app/ui/laterdialog.h"
#include "common/strings.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "tender/textsources/zvehdialogs.h"

namespace tamo::tender {

namespace {

// The controls MODECONTROLS enables and disables as one set.
const char* const kOxmatFields[] = {"THESINGLELINEEDIT1", "THESINGLELINEEDIT4", "THESINGLELINEEDIT2",
                                    "THESINGLELINEEDIT3", "THEMULTILINEEDIT1",  "THEFIXEDTEXT1",
                                    "THEFIXEDTEXT2",      "THEFIXEDTEXT3",      "THEFIXEDTEXT4"};

// Gives an empty text where substr would throw because `from` lies past the end: ("123407", 4)
// yields "07", ("123", 4) yields "".
std::string oxmatPart(const std::string& text, std::size_t from, std::size_t len = std::string::npos) {
    return from < text.size() ? text.substr(from, len) : std::string();
}

}  // namespace

OXMATEDITDIALOG::OXMATEDITDIALOG(QWidget* owner, const ZVEHGROUPLIST& groups, app::OXDBSERVER* table, int group,
                                 int subgroup, const std::string& entry)
    : OXMATEDITWIN(owner), _XAMATGROUPS(groups), _XOMATDB(table) {
    setClassName("OXMATEDITDIALOG");
    if (auto* line = dynamic_cast<gui::FixedText*>(control("ERRMSG"))) line->setErrorLineStyle();
    setErrorLine(control("ERRMSG"));
    if (auto* g = radioGroup("MODE")) (void)g->check("THERADIOBUTTON1");
    // Each step reads the selection made by the one before, so the order from group to subgroup to
    // entry to fields has to stay.
    INIT_LB1(group);
    INIT_LB2(subgroup);
    INIT_LB3(entry);
    INIT_MLE1();
    // The field wraps where the stored lines will break.
    (void)app::SETMULTILINEEDITRIGHTMARGIN(get<gui::Edit>("THEMULTILINEEDIT1"), kLineWidth);
    SETEDITCURSOR();
    MODECONTROLS();
    CLEARERRMSG();
    // The handlers are connected last, so nothing raised while the lists are being filled reaches
    // LISTBOXSELECT.
    for (const char* lb : {"THELISTBOX1", "THELISTBOX2", "THELISTBOX3"})
        on(lb, gui::Event::SelectionChanged, [this, lb] { LISTBOXSELECT(lb); });
    for (const char* rb : {"THERADIOBUTTON1", "THERADIOBUTTON2"})
        on(rb, gui::Event::Clicked, [this, rb] { BUTTONCLICK(rb); });
    on("THEMULTILINEEDIT1", gui::Event::FocusOut, [this] { EDITFOCUSCHANGE("THEMULTILINEEDIT1", false); });
    on("PUSHBUTTON1", gui::Event::Clicked, [this] { PUSHBUTTON1(); });
    on("PUSHBUTTON2", gui::Event::Clicked, [this] { PUSHBUTTON2(); });
    on("PUSHBUTTON3", gui::Event::Clicked, [this] { PUSHBUTTON3(); });
}

bool OXMATEDITDIALOG::isNewMode() const { return get<gui::CheckBox>("THERADIOBUTTON2").isChecked(); }

void OXMATEDITDIALOG::INIT_LB1(int number) {
    auto& lb = get<gui::ListBox>("THELISTBOX1");
    lb.clear();
    for (const ZVEHSERIES& g : _XAMATGROUPS) lb.addItem(g.description);
    lb.setCurrentItemNo(number);
}

void OXMATEDITDIALOG::INIT_LB2(int number) {
    const int group = get<gui::ListBox>("THELISTBOX1").currentItemNo();
    // List positions count from 1 and the vector from 0. Without a chosen group the subgroup list
    // is left as it is.
    if (group < 1 || group > static_cast<int>(_XAMATGROUPS.size())) return;
    auto& lb = get<gui::ListBox>("THELISTBOX2");
    lb.clear();
    for (const ZVEHSUBGROUP& s : _XAMATGROUPS[group - 1].subgroups) lb.addItem(s.description);
    lb.setCurrentItemNo(number);
}

// The first four characters of the chosen subgroup's fromCode, such as "1234" from "12340001". An
// empty result means that no group or subgroup is chosen, and callers use it as that test.
std::string OXMATEDITDIALOG::GETMATPREFIX() const {
    const int group = get<gui::ListBox>("THELISTBOX1").currentItemNo();
    const int subgroup = get<gui::ListBox>("THELISTBOX2").currentItemNo();
    if (group < 1 || group > static_cast<int>(_XAMATGROUPS.size())) return {};
    const auto& subs = _XAMATGROUPS[group - 1].subgroups;
    if (subgroup < 1 || subgroup > static_cast<int>(subs.size())) return {};
    return oxmatPart(subs[subgroup - 1].fromCode, 0, 4);
}

// The two overloads differ in how the new selection is found: by position, or by the start of the
// line's text. A number of 0 in selectEntry stands for the search by text.
void OXMATEDITDIALOG::INIT_LB3(int number) { selectEntry(number, {}); }
void OXMATEDITDIALOG::INIT_LB3(const std::string& text) { selectEntry(0, text); }

void OXMATEDITDIALOG::selectEntry(int number, const std::string& text) {
    const std::string prefix = GETMATPREFIX();
    if (prefix.empty()) return;
    std::vector<std::string> lines;
    // The seek lands on the first record of the prefix, and the loop ends at the first record with
    // another one. This needs the table to be ordered by MATCODE.
    if (_XOMATDB && _XOMATDB->seek(prefix)) {
        for (; !_XOMATDB->eof(); _XOMATDB->skip(1)) {
            const std::string code = _XOMATDB->getString("MATCODE");
            if (oxmatPart(code, 0, 4) != prefix) break;
            // For prefix "1234", code "123407" with the texts "Kabel" and "NYM" becomes "07", a
            // tab and "Kabel NYM". selectedEntryCode cuts at that tab again.
            const std::string line = common::rtrimSpaces(oxmatPart(code, 4)) + "\t" +
                                     common::trimSpaces(_XOMATDB->getString("KURZTEXT1")) + " " +
                                     common::trimSpaces(_XOMATDB->getString("KURZTEXT2"));
            bool known = false;
            // A line counts as known when an earlier one begins with it, so equal lines appear
            // once. Because the code is followed by a tab, codes such as "1" and "12" are not
            // mixed up.
            for (const std::string& l : lines) known = known || l.compare(0, line.size(), line) == 0;
            if (!known) lines.push_back(line);
        }
    }
    auto& lb = get<gui::ListBox>("THELISTBOX3");
    lb.clear();
    int select = number;
    for (const std::string& l : lines) {
        const int no = lb.addItem(l);
        // The text may be a bare code, as after saving, or a whole line, as after deleting; both
        // match from the start. An empty text matches the first line.
        if (!select && l.compare(0, text.size(), text) == 0) select = no;
    }
    (void)app::LBHSENABLE(window(), lb);
    // A position outside the list falls back to the first entry.
    lb.setCurrentItemNo(select >= 1 && select <= lb.itemCount() ? select : 1);
}

// Returns the code without its four-character prefix, or an empty text when nothing is selected;
// GETMATPREFIX() has to be put in front before a seek.
std::string OXMATEDITDIALOG::selectedEntryCode() const {
    const auto& lb = get<gui::ListBox>("THELISTBOX3");
    const int no = lb.currentItemNo();
    if (no < 1) return {};
    const std::string line = lb.itemText(no);
    return common::trimSpaces(line.substr(0, line.find('\t')));
}

void OXMATEDITDIALOG::clearFields() {
    for (const char* f :
         {"THESINGLELINEEDIT1", "THESINGLELINEEDIT4", "THESINGLELINEEDIT2", "THESINGLELINEEDIT3", "THEMULTILINEEDIT1"})
        control(f)->setCaption("");
}

void OXMATEDITDIALOG::INIT_MLE1() {
    if (get<gui::ListBox>("THELISTBOX3").currentItemNo() < 1) {
        clearFields();
        return;
    }
    const std::string key = common::trimSpaces(GETMATPREFIX() + selectedEntryCode());
    // A successful seek alone does not prove the record: for "123407" it could stop at "1234071".
    // The stored code, freed of its padding blanks, must therefore equal the whole key.
    if (!_XOMATDB || !_XOMATDB->seek(key) || common::rtrimSpaces(_XOMATDB->getString("MATCODE")) != key) {
        clearFields();
        return;
    }
    // Remembers which record the fields came from. SAVEOLDTEXT needs it because the user may have
    // changed the code field by then.
    _XCSHOWNCODE = key;
    control("THESINGLELINEEDIT1")->setCaption(oxmatPart(key, 4));
    control("THESINGLELINEEDIT4")->setCaption(common::trimSpaces(_XOMATDB->getString("EINHEIT")));
    control("THESINGLELINEEDIT2")->setCaption(common::rtrimSpaces(_XOMATDB->getString("KURZTEXT1")));
    control("THESINGLELINEEDIT3")->setCaption(common::rtrimSpaces(_XOMATDB->getString("KURZTEXT2")));
    control("THEMULTILINEEDIT1")->setCaption(_XOMATDB->getMemo("LANGTEXT"));
}

std::string OXMATEDITDIALOG::trimmedCode() const {
    return common::trimSpaces(control("THESINGLELINEEDIT1")->caption());
}

// Returns -1 for an empty code, -2 for one already in the table and 0 for a free one. The seek
// moves the table's current record, so a caller has to position it again before writing to an
// existing entry.
int OXMATEDITDIALOG::CHECKCODE() {
    const std::string code = trimmedCode();
    if (code.empty()) return -1;
    CLEARERRMSG();
    const std::string key = GETMATPREFIX() + code;
    if (_XOMATDB && _XOMATDB->seek(key) && common::rtrimSpaces(_XOMATDB->getString("MATCODE")) == key) return -2;
    CLEARERRMSG();
    return 0;
}

void OXMATEDITDIALOG::MLEREMOVETABSTOPS() {
    // Each tab becomes three blanks. This runs before writeFields, which takes the text from the
    // control, and the control is set again only if something changed.
    std::string text = control("THEMULTILINEEDIT1")->caption();
    std::string out;
    for (char c : text) {
        if (c == '\t')
            out += "   ";
        else
            out += c;
    }
    if (out != text) control("THEMULTILINEEDIT1")->setCaption(out);
}

void OXMATEDITDIALOG::SETEDITCURSOR() { control("THESINGLELINEEDIT1")->setFocus(); }

void OXMATEDITDIALOG::MODECONTROLS() {
    // An empty subgroup in edit mode has nothing to edit, so the fields are disabled; new mode
    // enables them even then. Deleting needs edit mode and at least one entry.
    const bool fields = isNewMode() || get<gui::ListBox>("THELISTBOX3").itemCount() > 0;
    control("PUSHBUTTON1")->setEnabled(!isNewMode() && fields);
    control("PUSHBUTTON3")->setEnabled(fields);
    for (const char* f : kOxmatFields) control(f)->setEnabled(fields);
    // Clears the error line too, so a message meant to stay must be set after this call.
    CLEARERRMSG();
}

// The long text is stored as its displayed lines, wrapped at blanks at the
// line width, so what is stored does not depend on the font.
bool OXMATEDITDIALOG::writeFields(const std::string& key) {
    const std::string lang = common::MLE2MEMO(common::MEMO2ARRAY(control("THEMULTILINEEDIT1")->caption(), kLineWidth),
                                              kLineWidth);
    // The chain stops at the first field that fails; the fields before it have already been set.
    const bool ok = _XOMATDB->putString("MATCODE", key) &&
                    _XOMATDB->putString("EINHEIT", common::trimSpaces(control("THESINGLELINEEDIT4")->caption())) &&
                    _XOMATDB->putString("KURZTEXT1", common::rtrimSpaces(control("THESINGLELINEEDIT2")->caption())) &&
                    _XOMATDB->putString("KURZTEXT2", common::rtrimSpaces(control("THESINGLELINEEDIT3")->caption())) &&
                    _XOMATDB->putMemo("LANGTEXT", lang);
    // Released on success and on failure alike. The caller takes the lock and leaves the unlocking
    // to this method.
    _XOMATDB->unlock();
    if (!ok) ERRMSG("Speichern fehlgeschlagen.");
    return ok;
}

bool OXMATEDITDIALOG::SAVENEWTEXT() {
    MLEREMOVETABSTOPS();
    const int check = CHECKCODE();
    // A new entry accepts only a free code, so -1 and -2 are both refused here, unlike in
    // SAVEOLDTEXT.
    if (check != 0) {
        ERRMSG(check == -1 ? "Ungültiger Materialcode." : "Materialcode existiert bereits.");
        SETEDITCURSOR();
        return false;
    }
    CLEARERRMSG();
    if (!_XOMATDB || GETMATPREFIX().empty()) return false;
    const std::string code = trimmedCode();
    const std::string key = GETMATPREFIX() + code;
    // The new record is locked by its append; a refused append leaves no
    // blank record behind.
    if (!_XOMATDB->appendBlank()) {
        ERRMSG("Speichern fehlgeschlagen.");
        return false;
    }
    if (!_XOMATDB->LOCKREC(key)) return false;
    if (!writeFields(key)) return false;
    // Rebuilds the list so that it contains the new entry, and selects it by its code.
    INIT_LB3(code);
    return true;
}

bool OXMATEDITDIALOG::SAVEOLDTEXT() {
    MLEREMOVETABSTOPS();
    const int check = CHECKCODE();
    if (check == -1) {
        ERRMSG("Ungültiger Materialcode.");
        SETEDITCURSOR();
        return false;
    }
    const std::string code = trimmedCode();
    const std::string key = GETMATPREFIX() + code;
    // An existing code is allowed only if it is the entry's own. With "123407" loaded, "07" saves
    // in place, a free "08" renames the record to "123408", and an "09" held by another record is
    // refused.
    if (check == -2 && key != _XCSHOWNCODE) {
        ERRMSG("Materialcode existiert bereits.");
        return false;
    }
    // The entry last loaded may be gone meanwhile: then nothing is written,
    // since the seek would leave the table on some other record.
    if (!_XOMATDB || _XCSHOWNCODE.empty() || !_XOMATDB->seek(_XCSHOWNCODE) ||
        common::rtrimSpaces(_XOMATDB->getString("MATCODE")) != _XCSHOWNCODE) {
        ERRMSG("Materialcode nicht gefunden.");
        return false;
    }
    if (!_XOMATDB->LOCKREC(key)) return false;
    if (!writeFields(key)) return false;
    INIT_LB3(code);
    return true;
}

void OXMATEDITDIALOG::LISTBOXSELECT(const std::string& list) {
    // Choosing from a list goes back to edit mode, whichever mode was active.
    if (auto* g = radioGroup("MODE")) (void)g->check("THERADIOBUTTON1");
    if (list == "THELISTBOX1") {
        INIT_LB2(1);
        INIT_LB3(1);
    } else if (list == "THELISTBOX2") {
        INIT_LB3(1);
    }
    // Reads the selections set above, so it has to follow them; MODECONTROLS comes after because
    // it depends on the number of entries.
    INIT_MLE1();
    MODECONTROLS();
}

void OXMATEDITDIALOG::BUTTONCLICK(const std::string& radio) {
    MODECONTROLS();
    if (radio == "THERADIOBUTTON1") {
        // Going back to edit mode loads the selected entry again, so text typed for a new one is
        // replaced.
        INIT_MLE1();
    } else {
        // The entry on show serves as the template of the new one.
        control("THESINGLELINEEDIT1")->setCaption("");
    }
    SETEDITCURSOR();
}

void OXMATEDITDIALOG::EDITFOCUSCHANGE(const std::string& edit, bool gained) {
    // Saving happens when the long text loses the focus, without a button being pressed; gaining
    // the focus does nothing.
    if (gained || edit != "THEMULTILINEEDIT1") return;
    if (isNewMode()) {
        if (SAVENEWTEXT()) SETEDITCURSOR();
    } else if (SAVEOLDTEXT()) {
        control("THELISTBOX3")->setFocus();
    }
}

void OXMATEDITDIALOG::PUSHBUTTON1() {
    auto& lb = get<gui::ListBox>("THELISTBOX3");
    const int n = lb.currentItemNo();
    if (n < 1 || !_XOMATDB) return;
    const std::string key = common::trimSpaces(GETMATPREFIX() + selectedEntryCode());
    // Checks the full code before deleting, so a seek that stops at a similar code cannot remove
    // the wrong record.
    if (!_XOMATDB->seek(key) || common::rtrimSpaces(_XOMATDB->getString("MATCODE")) != key) return;
    if (!_XOMATDB->LOCKREC(key)) return;
    const bool deleted = _XOMATDB->deleteRecord();
    _XOMATDB->unlock();
    if (!deleted) {
        ERRMSG("Löschen fehlgeschlagen.");
        return;
    }
    std::string neighbour;
    // Taken before the list is rebuilt, and as text because positions shift: deleting entry 3
    // selects the former entry 2, deleting entry 1 the former entry 2 as well. A sole entry leaves
    // this empty.
    if (lb.itemCount() > 1) neighbour = lb.itemText(n == 1 ? 2 : n - 1);
    INIT_LB3(neighbour);
    INIT_MLE1();
    MODECONTROLS();
}

void OXMATEDITDIALOG::PUSHBUTTON2() {
    // The result is made from the code field as it stands; nothing is saved or looked up here.
    _XCCODE = GETMATPREFIX() + trimmedCode();
    ENDDIALOG(0);
}

void OXMATEDITDIALOG::PUSHBUTTON3() {
    // Saves according to the mode and leaves the dialog open; the save methods show their own
    // messages.
    if (isNewMode())
        (void)SAVENEWTEXT();
    else
        (void)SAVEOLDTEXT();
}

void installOxmatEditDialog() {
    app::registerLaterDialog("OXMATEDITDIALOG", [](app::WindowHandle owner, const std::vector<Value>& args) {
        app::DialogOutcome out;
        QWidget* ownerWidget = app::ownWidgetOf(owner);
        // Groups and table come from the owner if it is a ZVEHDIALOG. With another owner the
        // dialog opens with no groups and a null table, which is why the methods test _XOMATDB.
        auto* catalogue = dynamic_cast<ZVEHDIALOG*>(gui::Dialog::fromWindow(ownerWidget));
        // Static, so the empty list outlives the dialog it is passed to.
        static const ZVEHGROUPLIST kNone;
        // The arguments are group, subgroup and entry text, in that order; a missing one or one of
        // another type counts as 0 or as empty.
        auto number = [&args](std::size_t i) {
            return i < args.size() && args[i].isNumber() ? static_cast<int>(args[i].number()) : 0;
        };
        const std::string entry = args.size() > 2 && args[2].isText() ? args[2].text() : std::string();
        OXMATEDITDIALOG dlg(ownerWidget, catalogue ? catalogue->materialGroups() : kNone,
                            catalogue ? catalogue->materialTable() : nullptr, number(0), number(1), entry);
        dlg.SHOW();
        out.status = dlg._XSIRC;
        // The code is returned only when the dialog ended with status 0; otherwise the opener gets
        // the status alone.
        if (dlg._XSIRC == 0) out.results = {{"_XCCODE", Value(dlg._XCCODE)}};
        return out;
    });
}

}  // namespace tamo::tender
