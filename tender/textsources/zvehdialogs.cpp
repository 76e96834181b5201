/*
 * Lets the user pick one item from either of two catalogue sources and hands its code, short texts
 * and unit back to the caller. Three lists depend on each other: the series selects the subgroups,
 * the subgroup selects the items read from the source's table, and the item fills the detail
 * fields. They are therefore refilled in the order INIT_LB1, INIT_LB2, INIT_LB3, INIT_MLE1,
 * whether a start code, a click, a search hit or the material editor caused it. source_ decides
 * which group list and table are read and has to be set before the first of these calls. A second
 * dialog edits the price options and saves them once its input has passed the check.
 */
#include "tender/textsources/zvehdialogs.h"

#include <QDialog>
#include <algorithm>
#include <cstdlib>

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/controlhelpers.h"
#include "app/ui/laterdialog.h"
#include "app/ui/mbox.h"
#include "app/values/inputcheck.h"
#include "common/strings.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "tender/editor/lvdialog.h"
#include "tender/editor/lvseek.h"

namespace tamo::tender {

namespace {

// Shared by successive dialogs for as long as the program runs. The source is noted on OK, the
// search text however the dialog ends.
int g_zvehSource = ZVEHDIALOG::kSourceZveh;
std::string g_zvehSeekText;

// The number written in characters from..from+len (0-based) of a text.
int zvehNumber(const std::string& text, std::size_t from, std::size_t len) {
    // For "12.34.567", from 3 with len 2 gives 34. A start behind the end gives 0, and so does a
    // part that does not begin with a number.
    return from < text.size() ? std::atoi(common::trimSpaces(text.substr(from, len)).c_str()) : 0;
}
std::string zvehPart(const std::string& text, std::size_t from, std::size_t len = std::string::npos) {
    // substr throws when the start lies behind the end of the text, so short codes are caught here
    // and give an empty part.
    return from < text.size() ? text.substr(from, len) : std::string();
}
bool zvehContains(const std::string& text, const std::string& upperNeedle) {
    // Only the text is converted here. The needle must have gone through seekUpper already, as
    // PBSEEK does once for the whole search.
    return seekUpper(text).find(upperNeedle) != std::string::npos;
}

}  // namespace

// ---- catalogue dialog

int ZVEHDIALOG::rememberedSource() { return g_zvehSource; }
void ZVEHDIALOG::setRememberedSource(int source) { g_zvehSource = source; }
std::string ZVEHDIALOG::rememberedSeekText() { return g_zvehSeekText; }
void ZVEHDIALOG::setRememberedSeekText(const std::string& text) { g_zvehSeekText = text; }

ZVEHDIALOG::ZVEHDIALOG(QWidget* owner, const ZVEHGROUPLIST& zvehGroups, app::OXDBSERVER* zveh, const std::string& code,
                       const ZVEHGROUPLIST& materialGroups, app::OXDBSERVER* material)
    : ZVEHWIN(owner), zvehGroups_(zvehGroups), materialGroups_(materialGroups), zveh_(zveh), material_(material) {
    setClassName("ZVEHDIALOG");
    control("SLESEEK")->setCaption(g_zvehSeekText);
    // Without the open catalogue table the catalogue counts as absent too.
    const bool installed = ZVEHINSTALLED() && zveh_ != nullptr;
    if (!installed) {
        control("THERADIOBUTTON1")->disable();
        g_zvehSource = kSourceMaterial;
    }
    if (!ZVEHALLOWSTAMMPOS()) {
        control("THERADIOBUTTON2")->disable();
        g_zvehSource = kSourceZveh;
    }
    int series = 0, subgroup = 0;
    std::string item;
    const std::string start = common::trimSpaces(code);
    // The start code selects the source: an empty one takes the remembered source, one beginning
    // with E means material, and another one the catalogue if it is installed. When the code is
    // not found, series and subgroup stay 0 and item stays empty, which makes the lists fall back
    // to their first lines.
    if (start.empty()) {
        source_ = g_zvehSource;
    } else if (start[0] != 'E' && installed) {
        source_ = kSourceZveh;
        if (zveh_->seek(start)) {
            series = zvehNumber(start, 0, 2);
            subgroup = zvehNumber(start, 3, 2);
            item = start;
        }
    } else {
        source_ = kSourceMaterial;
        // Undoes the form that PUSHBUTTON1 writes: "E0203.4711" gives the key "02034711", series
        // 2, subgroup 3 and item "4711". The point at position 5 is left out.
        const std::string key = zvehPart(start, 1, 2) + zvehPart(start, 3, 2) + zvehPart(start, 6);
        if (material_ && !key.empty() && material_->seek(key)) {
            series = zvehNumber(start, 1, 2);
            subgroup = zvehNumber(start, 3, 2);
            item = zvehPart(start, 6);
        }
    }
    // Without material groups the start source is overruled, even for a code beginning with E.
    // This has to come before the radio buttons and lists are set, since they follow source_.
    if (materialGroups_.empty()) {
        control("THERADIOBUTTON2")->disable();
        control("PUSHBUTTON3")->disable();
        if (installed) source_ = kSourceZveh;
    }
    if (auto* g = radioGroup("SOURCE")) {
        g->uncheckAll();
        (void)g->check(source_ == kSourceZveh ? "THERADIOBUTTON1" : "THERADIOBUTTON2");
    }
    showSource();
    // Each call reads the selection the call before it made, so the order is fixed. The handlers
    // are connected further down, after this first filling.
    INIT_LB1(series);
    INIT_LB2(subgroup);
    INIT_LB3(item);
    INIT_MLE1();
    auto& mode = get<gui::ComboBox>("CBSEEK");
    mode.clear();
    // Each line carries its mode number as its value, and PBSEEK turns that value back into a
    // number. The order of the lines can therefore change without touching the search.
    mode.addItem(app::_T("Code"), std::to_string(KSEEKINCODE));
    mode.addItem(app::_T("in Position"), std::to_string(KSEEKINPOS));
    mode.addItem(app::_T("in Gliederung"), std::to_string(KSEEKINSTRUCTURE));
    mode.setCurrentItemNo(1);
    MODECONTROLS();
    for (const char* lb : {"THELISTBOX1", "THELISTBOX2", "THELISTBOX3"})
        on(lb, gui::Event::SelectionChanged, [this, lb] { LISTBOXSELECT(lb); });
    for (const char* rb : {"THERADIOBUTTON1", "THERADIOBUTTON2"})
        on(rb, gui::Event::Clicked, [this, rb] { BUTTONCLICK(rb); });
    // Entering or leaving the search field starts the search anew. Repeated clicks on the search
    // button leave the field alone and so continue from the last hit.
    on("SLESEEK", gui::Event::FocusIn, [this] { EDITFOCUSCHANGE("SLESEEK"); });
    on("SLESEEK", gui::Event::FocusOut, [this] { EDITFOCUSCHANGE("SLESEEK"); });
    on("PBSEEK", gui::Event::Clicked, [this] { PBSEEK(); });
    on("PUSHBUTTON1", gui::Event::Clicked, [this] { PUSHBUTTON1(); });
    on("PUSHBUTTON2", gui::Event::Clicked, [this] { PUSHBUTTON2(); });
    on("PUSHBUTTON3", gui::Event::Clicked, [this] { PUSHBUTTON3(); });
    on("PBSETTINGS", gui::Event::Clicked, [this] { PBSETTINGS(); });
}

const ZVEHGROUPLIST& ZVEHDIALOG::groups() const { return source_ == kSourceZveh ? zvehGroups_ : materialGroups_; }

// A source whose group list is empty shows three empty lists, so that the
// other source's lists never stand under this source.
void ZVEHDIALOG::INIT_LB1(int number, bool byIndex) {
    auto& lb = get<gui::ListBox>("THELISTBOX1");
    lb.clear();
    if (groups().empty()) {
        get<gui::ListBox>("THELISTBOX2").clear();
        get<gui::ListBox>("THELISTBOX3").clear();
        MODECONTROLS();
        return;
    }
    // Without byIndex, number is compared with the numeric value of the id, so "02" matches 2.
    // With byIndex it is the 1-based line itself. If neither gives a valid line, the first is
    // selected.
    int select = 0;
    for (const ZVEHSERIES& s : groups()) {
        const int no = lb.addItem(s.description);
        if (!select && zvehNumber(s.id, 0, std::string::npos) == number) select = no;
    }
    if (byIndex) select = number;
    lb.setCurrentItemNo(select >= 1 && select <= lb.itemCount() ? select : 1);
}

void ZVEHDIALOG::INIT_LB2(int number, bool byIndex) {
    // INIT_LB1 has already emptied all three lists in this case.
    if (groups().empty()) return;
    auto& lb = get<gui::ListBox>("THELISTBOX2");
    lb.clear();
    const int series = get<gui::ListBox>("THELISTBOX1").currentItemNo();
    if (series < 1) return;
    int select = 0;
    // The list line is used as a position in groups(), so THELISTBOX1 must have been filled for
    // the current source_ before this runs.
    for (const ZVEHSUBGROUP& g : groups()[series - 1].subgroups) {
        const int no = lb.addItem(g.description);
        // The subgroup number stands behind a separator in catalogue codes but directly behind the
        // series in material codes: "12.34.567" is read from position 3, "1234" from position 2.
        const int subgroup = source_ == kSourceZveh ? zvehNumber(g.fromCode, 3, 2) : zvehNumber(g.fromCode, 2, 2);
        if (subgroup == number) select = no;
    }
    if (byIndex) select = number;
    if (lb.itemCount() > 0) lb.setCurrentItemNo(select >= 1 && select <= lb.itemCount() ? select : 1);
}

const ZVEHSUBGROUP* ZVEHDIALOG::selectedSubgroup() const {
    const int series = get<gui::ListBox>("THELISTBOX1").currentItemNo();
    const int subgroup = get<gui::ListBox>("THELISTBOX2").currentItemNo();
    // The bounds are checked against groups() of the current source, because the list lines may
    // not fit it. The result points into the group list and is null without a valid selection,
    // which callers have to check.
    if (series < 1 || subgroup < 1 || series > static_cast<int>(groups().size())) return nullptr;
    const auto& subs = groups()[series - 1].subgroups;
    return subgroup <= static_cast<int>(subs.size()) ? &subs[subgroup - 1] : nullptr;
}

std::string ZVEHDIALOG::GETMATPREFIX() const {
    const ZVEHSUBGROUP* g = selectedSubgroup();
    // Series and subgroup form the first four characters of a material code. The item list leaves
    // them out, so this prefix is put in front again wherever the full key is needed.
    return g ? zvehPart(g->fromCode, 0, 4) : std::string();
}

void ZVEHDIALOG::fillItems(std::vector<std::string>& lines) {
    // Needs a selected subgroup, since the catalogue branch uses g unchecked; selectItem makes
    // sure of that before it calls.
    const ZVEHSUBGROUP* g = selectedSubgroup();
    auto add = [&lines](const std::string& line) {
        // A line that is already there is not added again, and the table's order is kept. The
        // comparison covers the whole line, so equal codes with different short texts remain
        // separate lines.
        for (const std::string& l : lines)
            if (l == line) return;
        lines.push_back(line);
    };
    if (source_ == kSourceZveh) {
        // The items of a subgroup run from its first code through its last
        // code, compared on the first six characters: the walk starts at the
        // first item at or after the first code and ends behind the last.
        if (!zveh_) return;
        (void)zveh_->seek(zvehPart(g->fromCode, 0, 6), true);
        const std::string last = zvehPart(g->toCode, 0, 6);
        for (; !zveh_->eof(); zveh_->skip(1)) {
            const std::string feld = zveh_->getString("FELD");
            // Only records whose FELD begins with P become list lines. Those beginning with T hold
            // long text, which INIT_MLE1 collects.
            if (feld.empty() || feld[0] != 'P') continue;
            const std::string code = common::trimSpaces(zveh_->getString("CODE"));
            // For a last code "12.34.999" the limit is "12.34.": the code "12.34.567" still
            // belongs to the subgroup and "12.35.001" ends the walk.
            if (zvehPart(code, 0, 6) > last) break;
            add(code + "\t\t" + common::rtrimSpaces(zveh_->getString("KURZTEXT")));
        }
        return;
    }
    const std::string prefix = GETMATPREFIX();
    if (!material_ || prefix.empty() || !material_->seek(prefix)) return;
    for (; !material_->eof(); material_->skip(1)) {
        const std::string code = material_->getString("MATCODE");
        // The walk ends at the first record with another prefix, so it relies on the records of
        // one prefix standing together in the table's current order.
        if (zvehPart(code, 0, 4) != prefix) break;
        add(common::rtrimSpaces(zvehPart(code, 4)) + "\t" + common::trimSpaces(material_->getString("KURZTEXT1")) +
            " " + common::trimSpaces(material_->getString("KURZTEXT2")));
    }
}

void ZVEHDIALOG::INIT_LB3(int index) { selectItem(index, {}); }
void ZVEHDIALOG::INIT_LB3(const std::string& item) { selectItem(0, item); }

void ZVEHDIALOG::selectItem(int index, const std::string& item) {
    // Protects fillItems, which needs a subgroup. The third list is left as it stands in this
    // case.
    if (!selectedSubgroup()) return;
    std::vector<std::string> lines;
    fillItems(lines);
    auto& lb = get<gui::ListBox>("THELISTBOX3");
    lb.clear();
    int select = 0;
    const std::string wanted = common::trimSpaces(item);
    for (const std::string& l : lines) {
        const int no = lb.addItem(l);
        // The wanted code is compared with the beginning of the line, where the code stands before
        // the tab. An empty code matches the first line, and an index above 0 switches the
        // comparison off.
        if (!select && index == 0 && l.compare(0, wanted.size(), wanted) == 0) select = no;
    }
    if (index > 0) select = index;
    // Comes after the filling because the OK button depends on the number of lines in this list.
    MODECONTROLS();
    (void)app::LBHSENABLE(window(), lb);
    if (lb.itemCount() > 0) lb.setCurrentItemNo(select >= 1 && select <= lb.itemCount() ? select : 1);
}

std::string ZVEHDIALOG::selectedCode() const {
    const auto& lb = get<gui::ListBox>("THELISTBOX3");
    const int no = lb.currentItemNo();
    if (no < 1) return {};
    const std::string line = lb.itemText(no);
    // Both sources write the code before the first tab, so one cut serves both. For material the
    // result lacks the four-character prefix.
    return common::trimSpaces(line.substr(0, line.find('\t')));
}

void ZVEHDIALOG::INIT_MLE1() {
    // The texts start empty and are written to the controls in every case, so an item without data
    // clears what the one before it showed.
    std::string kurz1, kurz2, lang;
    std::string price, minutes;
    const std::string code = selectedCode();
    if (!code.empty() && source_ == kSourceZveh && zveh_) {
        double m = 0, p = 0;
        if (GETZVEHPREISDATA(code, *zveh_, m, p)) {
            // Reads the record on which zveh_ stands after the price call, so that call has to
            // leave the table at the item. The loop then walks through the records with the same
            // code.
            kurz1 = common::rtrimSpaces(zveh_->getString("KURZTEXT"));
            for (; !zveh_->eof() && common::trimSpaces(zveh_->getString("CODE")) == code; zveh_->skip(1)) {
                const std::string feld = zveh_->getString("FELD");
                // The leading T only marks the record and is cut off: "TKabel" adds the line
                // "Kabel".
                if (!feld.empty() && feld[0] == 'T') lang += feld.substr(1) + "\r\n";
            }
        }
        price = app::OXSTR(p, 2);
        minutes = app::OXSTR(m, 2);
    } else if (!code.empty() && source_ == kSourceMaterial && material_) {
        const std::string key = GETMATPREFIX() + code;
        // The comparison after the seek demands the complete code, so that a record whose code
        // merely begins with the key is not shown.
        if (material_->seek(key) && common::rtrimSpaces(material_->getString("MATCODE")) == key) {
            kurz1 = common::rtrimSpaces(material_->getString("KURZTEXT1"));
            kurz2 = common::rtrimSpaces(material_->getString("KURZTEXT2"));
            lang = material_->getMemo("LANGTEXT");
            // These two results are taken while the item is displayed, not on OK, so INIT_MLE1 has
            // to run for each newly selected item.
            CZVEHKURZ2 = material_->getString("KURZTEXT2");
            CEINHEIT = material_->getString("EINHEIT");
        }
    }
    control("THESINGLELINEEDIT1")->setCaption(kurz1);
    control("THESINGLELINEEDIT2")->setCaption(kurz2);
    control("THEMULTILINEEDIT1")->setCaption(lang);
    control("SLEMATERIAL")->setCaption(price);
    control("SLEMIN")->setCaption(minutes);
}

void ZVEHDIALOG::MODECONTROLS() {
    control("PUSHBUTTON1")->setEnabled(get<gui::ListBox>("THELISTBOX3").itemCount() > 0);
}

void ZVEHDIALOG::MODESEEK(bool continueSearch) {
    // The flag and the caption of the button change together here, so the button tells whether the
    // next search continues or begins at the top.
    continue_ = continueSearch;
    control("PBSEEK")->setCaption(app::_T(continueSearch ? "&Weitersuchen" : "&Suchen", "PUSHBUTTON"));
}

void ZVEHDIALOG::showSource() {
    const bool zveh = source_ == kSourceZveh;
    control("PUSHBUTTON3")->setEnabled(!zveh && !materialGroups_.empty());
    if (zveh)
        control("THESINGLELINEEDIT2")->hide();
    else
        control("THESINGLELINEEDIT2")->show();
    for (const char* c : {"FTMATERIAL", "SLEMATERIAL", "FTMIN", "SLEMIN", "PBSETTINGS"}) {
        if (zveh)
            control(c)->show();
        else
            control(c)->hide();
    }
}

void ZVEHDIALOG::LISTBOXSELECT(const std::string& list) {
    if (list == "THELISTBOX1") {
        // A new series makes both lower lists invalid, a new subgroup only the items. The detail
        // fields are refreshed in every case.
        INIT_LB2(0);
        INIT_LB3(1);
    } else if (list == "THELISTBOX2") {
        INIT_LB3(1);
    }
    INIT_MLE1();
}

void ZVEHDIALOG::BUTTONCLICK(const std::string& radio) {
    // Has to come first, since groups() and the fillers below read source_.
    source_ = radio == "THERADIOBUTTON1" ? kSourceZveh : kSourceMaterial;
    INIT_LB1(0);
    INIT_LB2(0);
    // "XXX" stands for a code that is not in the list, so the first item is selected unless a line
    // begins with it.
    INIT_LB3(std::string("XXX"));
    INIT_MLE1();
    showSource();
    MODESEEK(false);
}

void ZVEHDIALOG::EDITFOCUSCHANGE(const std::string& edit) {
    if (edit == "SLESEEK") MODESEEK(false);
}

bool ZVEHDIALOG::seekStructure(const std::string& text) {
    const ZVEHGROUPLIST& list = groups();
    const int selSeries = get<gui::ListBox>("THELISTBOX1").currentItemNo() - 1;
    // Without a selected series selSeries is -1, and a continued search starts at the first one.
    const int startSeries = continue_ ? std::max(selSeries, 0) : 0;
    const int startSub = continue_ ? get<gui::ListBox>("THELISTBOX2").currentItemNo() : 0;
    for (int s = startSeries; s < static_cast<int>(list.size()); ++s) {
        int found = 0;
        // When continuing, the name of the current series is passed over, as it would be found
        // again on each click. A hit on a series name selects its first subgroup.
        if (!(continue_ && s == selSeries) && zvehContains(list[s].description, text)) found = 1;
        for (int g = s == startSeries ? startSub : 0; !found && g < static_cast<int>(list[s].subgroups.size()); ++g)
            if (zvehContains(list[s].subgroups[g].description, text)) found = g + 1;
        if (found) {
            INIT_LB1(s + 1, true);
            INIT_LB2(found, true);
            INIT_LB3(1);
            INIT_MLE1();
            return true;
        }
    }
    return false;
}

bool ZVEHDIALOG::seekInTable(const std::string& text, bool inCode) {
    const std::string current = selectedCode();
    if (source_ == kSourceZveh) {
        if (!zveh_) return false;
        if (continue_) {
            // One catalogue item can span several records, so all those with the current code are
            // passed before the search goes on. Otherwise the same item could be found again.
            if (!zveh_->seek(current)) return false;
            while (!zveh_->eof() && common::trimSpaces(zveh_->getString("CODE")) == current) zveh_->skip(1);
        } else {
            zveh_->goTop();
        }
        for (; !zveh_->eof(); zveh_->skip(1)) {
            const std::string feld = zveh_->getString("FELD");
            const bool longLine = !feld.empty() && feld[0] == 'T';
            const bool match = inCode ? !longLine && zvehContains(zveh_->getString("CODE"), text)
                                      : zvehContains(zveh_->getString("KURZTEXT"), text) ||
                                            (longLine && zvehContains(feld, text));
            if (!match) continue;
            const std::string code = common::trimSpaces(zveh_->getString("CODE"));
            // Filling the lists and the details moves zveh_ to other records, so the walk cannot
            // go on after a hit and the method returns at once. A continued search finds its place
            // again through the selected code.
            INIT_LB1(zvehNumber(code, 0, 2));
            INIT_LB2(zvehNumber(code, 3, 2));
            INIT_LB3(code);
            INIT_MLE1();
            return true;
        }
        return false;
    }
    if (!material_) return false;
    if (continue_) {
        // The list holds the code without its prefix, so the full key is put together again before
        // the seek. One step is enough here, as each material item is treated as a single record.
        if (!material_->seek(GETMATPREFIX() + current)) return false;
        material_->skip(1);
    } else {
        material_->goTop();
    }
    for (; !material_->eof(); material_->skip(1)) {
        const std::string code = material_->getString("MATCODE");
        // The two short texts are joined without a space, so a word split between them is found:
        // "Kabel" and "kanal" match "KABELKANAL".
        const bool match = inCode ? zvehContains(common::rtrimSpaces(code), text)
                                  : zvehContains(common::rtrimSpaces(material_->getString("KURZTEXT1")) +
                                                     common::rtrimSpaces(material_->getString("KURZTEXT2")),
                                                 text) ||
                                        zvehContains(material_->getMemo("LANGTEXT"), text);
        if (!match) continue;
        // The code "02034711" selects series 2, subgroup 3 and item "4711". There is no separator,
        // so the subgroup starts at position 2.
        INIT_LB1(zvehNumber(code, 0, 2));
        INIT_LB2(zvehNumber(code, 2, 2));
        INIT_LB3(common::rtrimSpaces(zvehPart(code, 4)));
        INIT_MLE1();
        return true;
    }
    return false;
}

void ZVEHDIALOG::PBSEEK() {
    const std::string text = seekUpper(common::rtrimSpaces(control("SLESEEK")->caption()));
    if (text.empty() || get<gui::ListBox>("THELISTBOX3").currentItemNo() < 1) return;
    control("PBSEEK")->setCaption(app::_T("Suche ..."));
    const int mode = std::atoi(get<gui::ComboBox>("CBSEEK").currentValue().c_str());
    const bool found = mode == KSEEKINSTRUCTURE ? seekStructure(text) : seekInTable(text, mode == KSEEKINCODE);
    if (!found) (void)app::MBOX(app::handleOf(window()), "Suchtext nicht gefunden.", "Info", gui::MB_ICONINFORMATION);
    // Runs after a hit and after a failure, and also replaces the "Suche ..." caption set above.
    MODESEEK(true);
}

void ZVEHDIALOG::rememberSeekText() { g_zvehSeekText = control("SLESEEK")->caption(); }

void ZVEHDIALOG::PUSHBUTTON1() {
    const std::string code = selectedCode();
    if (code.empty()) return;
    if (source_ == kSourceZveh) {
        CZVEHCODE = code;
    } else {
        // Prefix "0203" and item "4711" become "E0203.4711", the form the constructor takes apart
        // when it is given the code again.
        CZVEHCODE = "E" + GETMATPREFIX() + "." + code;
    }
    // Only OK stores the source; after Cancel the next dialog without a start code does not take
    // over a switch made here.
    g_zvehSource = source_;
    CZVEHKURZ1 = control("THESINGLELINEEDIT1")->caption();
    rememberSeekText();
    ENDDIALOG(0);
}

void ZVEHDIALOG::PUSHBUTTON2() {
    rememberSeekText();
    ENDDIALOG(1);
}

// The search text is remembered however the dialog ends (Escape and the
// close box come here).
bool ZVEHDIALOG::QUERYCLOSE(bool checkOnly) {
    rememberSeekText();
    return ZVEHWIN::QUERYCLOSE(checkOnly);
}

void ZVEHDIALOG::PUSHBUTTON3() {
    const auto& lb3 = get<gui::ListBox>("THELISTBOX3");
    // Noted before the other dialog runs, so that the same item can be selected again if nothing
    // is chosen there.
    const std::string noted = lb3.currentItemNo() > 0 ? GETMATPREFIX() + selectedCode() : GETMATPREFIX();
    auto out = app::showLaterDialog("OXMATEDITDIALOG", app::handleOf(window()),
                                    {Value(static_cast<double>(get<gui::ListBox>("THELISTBOX1").currentItemNo())),
                                     Value(static_cast<double>(get<gui::ListBox>("THELISTBOX2").currentItemNo())),
                                     Value(selectedCode())});
    // A missing outcome, a status other than 0 and a missing result all count as nothing chosen.
    const std::string chosen = out && out->status == 0 && out->results.count("_XCCODE")
                                   ? out->results["_XCCODE"].textOr("")
                                   : std::string();
    if (!chosen.empty()) {
        INIT_LB1(zvehNumber(chosen, 0, 2));
        INIT_LB2(zvehNumber(chosen, 2, 2));
        INIT_LB3(common::rtrimSpaces(zvehPart(chosen, 4)));
    } else {
        // Dropping the four characters of the prefix leaves the item code. The list is read from
        // the table again even without a choice, so it shows the records as they are now.
        INIT_LB3(zvehPart(noted, 4));
    }
    INIT_MLE1();
}

void ZVEHDIALOG::PBSETTINGS() {
    ZVEHOPTIONDIALOG options(window());
    options.SHOW();
}

void installZvehDialog() {
    app::registerLaterDialog("ZVEHDIALOG", [](app::WindowHandle owner, const std::vector<Value>& args) {
        app::DialogOutcome out;
        QWidget* ownerWidget = app::ownWidgetOf(owner);
        // The tables and group lists are the editor's, whose window owns the call.
        auto* editor = dynamic_cast<LVDIALOG*>(gui::Dialog::fromWindow(ownerWidget));
        // Static, so that the empty list outlives the dialog that is given it when the owner is
        // not the editor.
        static const ZVEHGROUPLIST kNone;
        const std::string code = !args.empty() && args[0].isText() ? args[0].text() : std::string();
        ZVEHDIALOG dlg(ownerWidget, editor ? editor->AINHALTZVEH() : kNone, editor ? editor->OZVEHDB() : nullptr, code,
                       editor ? editor->AINHALTOXMAT() : kNone, editor ? editor->OOXMATDB() : nullptr);
        dlg.SHOW();
        out.status = dlg._XSIRC;
        // The fields are handed over for every status. CZVEHKURZ2 and CEINHEIT may already be
        // filled by browsing, so the caller has to look at the status first: 0 after OK, 1 after
        // Cancel.
        out.results = {{"CZVEHCODE", Value(dlg.CZVEHCODE)},
                       {"CZVEHKURZ1", Value(dlg.CZVEHKURZ1)},
                       {"CZVEHKURZ2", Value(dlg.CZVEHKURZ2)},
                       {"CEINHEIT", Value(dlg.CEINHEIT)}};
        return out;
    });
}

// ---- options

ZVEHOPTIONDIALOG::ZVEHOPTIONDIALOG(QWidget* owner) : ZVEHOPTIONWIN(owner) {
    setClassName("ZVEHOPTIONDIALOG");
    if (auto* line = dynamic_cast<gui::FixedText*>(control("ERRMSG"))) line->setErrorLineStyle();
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    auto& cur = get<gui::ComboBox>("CBCUR");
    cur.clear();
    for (const char* c : {"DEM", "EUR"}) cur.addItem(c, c);
    cur.selectValue(options._XCCUR);
    control("SLEBASEVAL")->setCaption(app::OXSTR(options._XFBASEVAL, 2));
    control("SLEFACTMAT")->setCaption(app::OXSTR(options._XFFACTMAT, 2));
    control("SLEFACTTIME")->setCaption(app::OXSTR(options._XFFACTTIME, 2));
    get<gui::CheckBox>("CBTEXTWITHDATA").setChecked(options._XLTEXTWITHDATA);
    on("PBOK", gui::Event::Clicked, [this] { (void)PBOK(); });
}

bool ZVEHOPTIONDIALOG::CHECKINPUT() {
    // Each message repeats the limits as text, so a changed maximum needs its message changed too.
    // The check stops at the first bad field and puts the focus there.
    const struct {
        const char* field;
        double maximum;
        const char* message;
    } checks[] = {{"SLEBASEVAL", 9999.99, "Ungültiger Wert für Stundenlohn (0,01 - 9999,99)."},
                  {"SLEFACTMAT", 99.99, "Ungültiger Wert für Faktor (0,01 - 99,99)."},
                  {"SLEFACTTIME", 99.99, "Ungültiger Wert für Faktor (0,01 - 99,99)."}};
    for (const auto& c : checks) {
        if (!app::CHECK_REAL_INPUT(control(c.field)->caption(), 0.01, c.maximum, false, false)) {
            ERRMSG(c.message);
            control(c.field)->setFocus();
            return false;
        }
    }
    CLEARERRMSG();
    return true;
}

bool ZVEHOPTIONDIALOG::PBOK() {
    // The conversions below expect checked text. As nothing is stored before this point, a bad
    // field leaves the options unchanged and the dialog open.
    if (!CHECKINPUT()) return false;
    auto& cur = get<gui::ComboBox>("CBCUR");
    // With no currency selected the former one is kept.
    if (cur.currentItemNo() > 0) options._XCCUR = cur.currentValue();
    options._XFBASEVAL = app::OXVAL(control("SLEBASEVAL")->caption());
    options._XFFACTMAT = app::OXVAL(control("SLEFACTMAT")->caption());
    options._XFFACTTIME = app::OXVAL(control("SLEFACTTIME")->caption());
    options._XLTEXTWITHDATA = get<gui::CheckBox>("CBTEXTWITHDATA").isChecked();
    // Saves only after all the values have been taken over, so the stored set belongs together.
    options.SAVE2DEFAULTS();
    ENDDIALOG(0);
    return true;
}

}  // namespace tamo::tender
