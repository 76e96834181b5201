/*
 * Runs the editor's page for one position: fills the fields from the table record, checks them and
 * writes them back. DISPLAYDATA also keeps values that have no field of their own, such as key
 * lists and supplements, and DATA2DB writes them out again. SAVE goes through input check,
 * catalogue fetch, key check, record and list in that order. The MODE methods derive the usable
 * controls from the current choices and have to run after those change. SETUPCONTROLS and LLPOS
 * prepare the page before a record is shown. An adapter at the end offers the page to the editor
 * window.
 */
#include "tender/editor/kxlvtab.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QContextMenuEvent>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <cstdlib>
#include <filesystem>

#include "app/ui/controlhelpers.h"
#include "app/ui/laterdialog.h"
#include "app/values/inputcheck.h"

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "classification/ozmaske.h"
#include "common/strings.h"
#include "common/value.h"
#include "platform/codepage/codepage.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "tender/dbdpos.h"
#include "tender/editor/kxlvtabbieter.h"
#include "tender/editor/kxlvtabnachl.h"
#include "tender/editor/kxlvtabnt.h"
#include "tender/editor/lvdialog.h"
#include "tender/model/kxpreis.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/lv.h"
#include "tender/supplements.h"
#include "tender/textsourcelinks.h"
#include "tender/zvehcatalogue.h"

namespace tamo::tender {

namespace {

constexpr const char* kTabSingleEdits[] = {"SLEPOS", "SLEINDEX", "SLEUPOS", "SLEMATCODE", "SLEUB", "SLEKG"};
constexpr const char* kTabNumberEdits[] = {"SLEMENGE", "SLEEP",       "SLEEP1",      "SLEEP2",    "SLEEP3",
                                           "SLEEP4",   "SLEMONTAGEH", "SLEMONTAGEM", "SLEKOSTEN", "SLECU",
                                           "SLEAL",    "SLEPB",       "SLEPSTATUS"};
constexpr const char* kTabTextEdits[] = {"MLEKURZTEXT", "MLELANGTEXT", "MLELANGTEXTVR"};
constexpr const char* kTabShares[] = {"SLEEP1", "SLEEP2", "SLEEP3", "SLEEP4"};
constexpr const char* kTabShareLabels[] = {"FTEP1", "FTEP2", "FTEP3", "FTEP4"};

std::string tabEdition() {
    app::OYSETUP* s = app::appObject();
    return s ? s->CLICENSE() : std::string();
}
bool tabUk() {
    app::OYSETUP* s = app::appObject();
    return s && s->_XLUK;
}

// A radio group of the page may be left with no button pressed.
void tabRelease(gui::Button& b) {
    auto* qb = static_cast<QAbstractButton*>(b.widget());
    QButtonGroup* g = qb->group();
    const bool exclusive = g && g->exclusive();
    // Qt keeps one button of an exclusive group checked and would ignore setChecked(false) on it.
    // The exclusivity is therefore lifted for this one call and then put back as it was.
    if (g) g->setExclusive(false);
    qb->setChecked(false);
    if (g) g->setExclusive(exclusive);
}

// Lines of a text joined with CR/LF between them.
std::string tabJoin(const common::StringArray& lines) {
    std::string s;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) s += "\r\n";
        s += lines[i];
    }
    return s;
}

// Re-wraps a text to the width: word-wrapped lines, each trimmed and ended by CR/LF.
std::string tabRewrap(const std::string& text, int width) {
    common::StringArray lines = common::MEMO2ARRAY(text, width);
    for (std::string& l : lines) l = common::trimSpaces(l);
    return common::ARRAY2MEMO(lines);
}

// Asks the owner for permission before a text box is changed by menu, drop or Shift+Insert. The
// guard is a child of the edit's widget and goes with it; edit and owner are held by reference and
// must live as long as events can arrive.
class TabEditGuard : public QObject {
public:
    TabEditGuard(gui::Edit& edit, app::EditPermissionOwner& owner)
        : QObject(edit.widget()), edit_(edit), owner_(owner) {}

protected:
    bool eventFilter(QObject* watched, QEvent* ev) override {
        switch (ev->type()) {
        case QEvent::ContextMenu: {
            auto* cm = static_cast<QContextMenuEvent*>(ev);
            QMenu* menu = guardedContextMenu(edit_, owner_);
            // Without a menu the event is passed on, and the box shows its own.
            if (!menu) return false;
            menu->exec(cm->globalPos());
            delete menu;
            return true;
        }
        case QEvent::Drop:
            if (!owner_.ALLOWEDIT()) {
                // Returning true ends the handling here, so the box never sees the refused drop;
                // ignore() tells the drag source that nothing was taken.
                ev->ignore();
                return true;
            }
            return false;
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(ev);
            // Shift+Insert pastes without producing a character.
            if (k->key() == Qt::Key_Insert && (k->modifiers() & Qt::ShiftModifier) && !owner_.ALLOWEDIT()) return true;
            return false;
        }
        default: break;
        }
        return QObject::eventFilter(watched, ev);
    }

private:
    gui::Edit& edit_;
    app::EditPermissionOwner& owner_;
};

const char* const kTabPositionPageName = "KXLVTABDIALOG";

}  // namespace

// ---- text edit guard

QMenu* guardedContextMenu(gui::Edit& edit, app::EditPermissionOwner& owner) {
    // Works for plain text boxes only; other widgets yield nullptr. The caller owns the returned
    // menu and has to delete it.
    auto* te = qobject_cast<QPlainTextEdit*>(edit.widget());
    if (!te) return nullptr;
    QMenu* menu = te->createStandardContextMenu();
    for (QAction* a : menu->actions()) {
        // Qt gives the actions of its standard menu these fixed object names. They do not depend
        // on the display language, unlike the captions.
        const QString n = a->objectName();
        std::function<void()> op;
        if (n == QLatin1String("edit-undo"))
            op = [te] { te->undo(); };
        else if (n == QLatin1String("edit-redo"))
            op = [te] { te->redo(); };
        else if (n == QLatin1String("edit-cut"))
            op = [te] { te->cut(); };
        else if (n == QLatin1String("edit-paste"))
            op = [te] { te->paste(); };
        else if (n == QLatin1String("edit-delete"))
            op = [te] {
                QTextCursor c = te->textCursor();
                c.removeSelectedText();
                te->setTextCursor(c);
            };
        // Copy and select-all change nothing, so they get no replacement and keep Qt's own
        // connection.
        if (!op) continue;
        // Qt's own slot has to go first. Left connected, it would change the text without asking,
        // and after a Yes the operation would run twice.
        QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
        // The menu is the context object of the connection, so the lambda and its reference to the
        // owner end with the menu.
        QObject::connect(a, &QAction::triggered, menu, [op, &owner] {
            if (owner.ALLOWEDIT()) op();
        });
    }
    return menu;
}

void guardTextEdit(gui::Edit& edit, app::EditPermissionOwner& owner) {
    auto* te = qobject_cast<QPlainTextEdit*>(edit.widget());
    if (!te) return;
    auto* guard = new TabEditGuard(edit, owner);
    te->installEventFilter(guard);
    // In a Qt scroll area the keys arrive at the widget itself, while mouse-driven events such as
    // drops arrive at the viewport. The filter has to sit on both.
    te->viewport()->installEventFilter(guard);
}

// ---- layout

KXLVTABWIN::KXLVTABWIN(QWidget* owner) : _OXBASEDIALOG(owner, "KXLVTABWIN") {
    for (const char* n : kTabSingleEdits) adopt<app::KXALPHANUMERICSLE>(n);
    for (const char* n : kTabNumberEdits) adopt<app::KXNUMERICSLE>(n);
    for (const char* n : kTabTextEdits) adopt<app::KXLVMLE>(n);
    // The base/alternative marker stands out from the other fields.
    control("SLEZZ")->setColours(0x000080, 0xFFFFE0);
}

KXLVTABLTWIN::KXLVTABLTWIN(QWidget* owner) : _OXBASEDIALOG(owner, "KXLVTABLTWIN") {
    adopt<app::KXLVMLE>("MLELANGTEXT");
}

KXLVTABLTVRWIN::KXLVTABLTVRWIN(QWidget* owner) : _OXBASEDIALOG(owner, "KXLVTABLTVRWIN") {}

// ---- the page

KXLVTABDIALOG::KXLVTABDIALOG(LVDIALOG& owner, bool add)
    : KXLVTABWIN(owner.gui::Dialog::window()), owner_(owner), add_(add) {
    setClassName(kTabPositionPageName);
    // SETUPCONTROLS builds these captions from the project's share names and currency, so they are
    // data and not words to translate.
    for (const char* n : {"FTEP1", "FTEP2", "FTEP3", "FTEP4", "FTKOSTEN"}) ADDNOTRANSLATECONTROL(*control(n));
    app::SETMULTILINEEDITRIGHTMARGIN(get<gui::Edit>("MLEKURZTEXT"), 35);
    // DATA2DB re-wraps the long text to the same 55 columns, so the lines on screen resemble the
    // stored ones. Change both together.
    app::SETMULTILINEEDITRIGHTMARGIN(get<gui::Edit>("MLELANGTEXT"), 55);
    app::SETMULTILINEEDITRIGHTMARGIN(get<gui::Edit>("MLELANGTEXTVR"), 72);
    for (const char* n : kTabTextEdits) guardTextEdit(get<gui::Edit>(n), *this);
    INITPSTATUSCONTROL(get<gui::ComboBox>("CBPSTATUS"));

    auto& unit = get<gui::ComboBox>("CBEINHEIT");
    unit.setMaxLength(4);
    if (app::OYSETUP* s = app::appObject()) {
        app::OYINIFILE ini((std::filesystem::path(s->CSOFT2()) / "ZAZA.INI").string());
        for (const Value& v : ini.GETCOLLECTION("ME")) unit.addItem(v.textOr());
    }

    auto& src = get<gui::ComboBox>("CBTEXTE");
    // The item values are the kinds GETLBTYPE returns for a code, 0 being free text. textMode()
    // reads them back as numbers, so a new source needs a value that matches its kind.
    src.addItem(app::_T("Freitext"), "0");
    if (tabUk()) {
        // This edition offers free text alone, so the controls for LB/UB, alternatives and
        // catalogue prices are hidden.
        src.selectValue("0");
        for (const char* n : {"CBLBUB", "RBUB", "RBLB", "SLEUB", "PBEP", "PBZZ", "SLEZZ", "CBBEDARF"})
            control(n)->hide();
        control("FTEP")->show();
    } else {
        src.addItem("Stammposition", "4");
        src.addItem("StLB", "1");
        src.addItem("ZVEH", "3");
        src.addItem("StLB-Bau", "5");
        src.selectValue("4");
    }
    MODELBUB();
    MODETEXTMODE();
    MODECONTROLS();

    // The handlers are connected last, so the selections made above cannot reach LISTBOXSELECT
    // while the page is still being built.
    on("PBSAVE", gui::Event::Clicked, [this] { PBSAVE(); });
    on("PBFLUSH", gui::Event::Clicked, [this] { PBFLUSH(); });
    on("PBZZ", gui::Event::Clicked, [this] { PBZZ(); });
    on("PBTEXTE", gui::Event::Clicked, [this] { PBTEXTE(); });
    on("PBLANGTEXT", gui::Event::Clicked, [this] { PBLANGTEXT(); });
    on("PBLANGTEXTVR", gui::Event::Clicked, [this] { PBLANGTEXTVR(); });
    on("PBEP", gui::Event::Clicked, [this] { PBEP(); });
    // Capturing the bare pointer is enough: it points to a string literal, which outlives the list
    // of the loop.
    for (const char* n : {"CBLBUB", "RBLB", "RBUB"}) on(n, gui::Event::Clicked, [this, n] { BUTTONCLICK(n); });
    for (const char* n : {"CBPOSART", "CBPSTATUS", "CBTEXTE"})
        on(n, gui::Event::SelectionChanged, [this, n] { LISTBOXSELECT(n); });
    on("SLEMATCODE", gui::Event::FocusOut, [this] { EDITFOCUSCHANGE(); });
}

std::string KXLVTABDIALOG::field(const char* name) const { return control(name)->caption(); }
void KXLVTABDIALOG::setField(const char* name, const std::string& text) { control(name)->setCaption(text); }

// In these two editions SLECU, SLEAL and SLEPB hold costs instead of metal numbers. That switches
// their columns (KOSTEN1 to KOSTEN3 instead of CUZAHL, ALZAHL, PBZAHL), their upper limit and
// their messages, so every place that touches the three fields asks here.
bool KXLVTABDIALOG::metalAsCosts() const {
    const std::string e = tabEdition();
    return e == app::OYSETUP::KRUDURAZ || e == app::OYSETUP::KVELSK_ST;
}

// An empty value gives 0 and so counts as free text.
int KXLVTABDIALOG::textMode() const { return std::atoi(get<gui::ComboBox>("CBTEXTE").currentValue().c_str()); }
void KXLVTABDIALOG::setTextMode(int mode) { get<gui::ComboBox>("CBTEXTE").selectValue(std::to_string(mode)); }

// Fits the page to mask, project and edition, and collects in list_ the controls that
// ENABLECONTROLS and DISABLECONTROLS switch together. A control disabled here for good, such as an
// unused price share, must stay out of list_, or the next ENABLECONTROLS would open it again.
void KXLVTABDIALOG::SETUPCONTROLS() {
    classification::OZMASKE& mask = owner_.OOZMASKE();
    KXPROJEKTANGABEN& pa = owner_.OPA();
    list_.clear();
    if (mask.HASINDEX()) {
        list_.push_back(control("SLEINDEX"));
    } else {
        control("SLEINDEX")->disable();
        control("FTINDEX")->disable();
    }
    // An index longer than the mask's would be cut: the field takes no more.
    get<gui::Edit>("SLEINDEX").setMaxLength(static_cast<int>(mask.EXTRACTINDEXFROMOZ(std::string(20, ' ')).size()));
    const std::string cur = pa._XCCURBASE;
    control("PBEP")->setCaption("EP [" + cur + "]: ...");
    control("FTKOSTEN")->setCaption(app::_T("Kosten") + " [" + cur + "]:");
    const std::string e = tabEdition();
    if (e == app::OYSETUP::KRUDURAZ) {
        const char* labels[] = {"FTKOSTEN", "FTCU", "FTAL", "FTPB"};
        for (int i = 0; i < 4; ++i)
            control(labels[i])->setCaption("Kosten " + std::to_string(i + 1) + " [" + cur + "]:");
    } else if (e == app::OYSETUP::KVELSK_ST) {
        const char* labels[] = {"FTKOSTEN", "FTCU", "FTAL", "FTPB"};
        const char* words[] = {"KVP [", "SOHA [", "Material [", "Dienstl. ["};
        for (int i = 0; i < 4; ++i) control(labels[i])->setCaption(std::string(words[i]) + cur + "]:");
    } else {
        // The hidden fields still take part in loading and saving: DISPLAYDATA fills them and
        // DATA2DB writes them, which carries stored metal numbers through a save in the other
        // editions.
        for (const char* n : {"SLECU", "SLEAL", "SLEPB", "FTCU", "FTAL", "FTPB"}) control(n)->hide();
    }
    const bool used[] = {pa._XLEPAN1, pa._XLEPAN2, pa._XLEPAN3, pa._XLEPAN4};
    const std::string names[] = {pa._XCBEZEPAN1, pa._XCBEZEPAN2, pa._XCBEZEPAN3, pa._XCBEZEPAN4};
    for (int i = 0; i < 4; ++i) {
        // A share the project uses gets its name and joins list_; an unused one stays disabled
        // with its label.
        if (used[i]) {
            control(kTabShareLabels[i])->setCaption(names[i] + " [" + cur + "]:");
            list_.push_back(control(kTabShares[i]));
        } else {
            control(kTabShares[i])->disable();
            control(kTabShareLabels[i])->disable();
        }
    }
    for (const char* n :
         {"CBPSTATUS",   "SLEPSTATUS",  "PBSAVE",        "SLEPOS",  "SLEUPOS",    "SLEMENGE",     "CBEINHEIT",
          "MLEKURZTEXT", "MLELANGTEXT", "MLELANGTEXTVR", "SLEKG",   "SLEEP",      "SLEMONTAGEH",  "SLEMONTAGEM",
          "SLEKOSTEN",   "SLECU",       "SLEAL",         "SLEPB",   "CBLBUB",     "RBLB",         "RBUB",
          "SLEUB",       "SLEMATCODE",  "CBTEXTE",       "PBTEXTE", "PBLANGTEXT", "PBLANGTEXTVR", "CBPOSART",
          "PBZZ",        "SLEZZ",       "CBBEDARF"})
        list_.push_back(control(n));
}

void KXLVTABDIALOG::LLPOS(bool allowed) {
    const bool clause = owner_.LVR();
    // Nothing changed means nothing to rebuild, and the kind chosen in CBPOSART stays.
    // posAllowedSet_ lets the first call through whatever its values are, because the box has not
    // been filled yet.
    if (posAllowedSet_ && allowed == posAllowed_ && clause == clauseMode_) return;
    INITPOSARTCONTROL(get<gui::ComboBox>("CBPOSART"), allowed, clause);
    for (const char* n : {"MLELANGTEXTVR", "PBLANGTEXTVR"}) clause ? control(n)->show() : control(n)->hide();
    for (const char* n : {"MLEKURZTEXT", "FTKURZTEXT", "MLELANGTEXT", "PBLANGTEXT"})
        clause ? control(n)->hide() : control(n)->show();
    // CPOSART reads these members, so they must be set before MODECONTROLS asks for the kind.
    posAllowed_ = allowed;
    clauseMode_ = clause;
    posAllowedSet_ = true;
    MODECONTROLS();
}

// Gives the code in its five-character key form: blanks without a mark, "LB 00", or "UB " with two
// digits, so a "7" in SLEUB becomes "UB 07". The fixed width matters because SAVE compares the
// text with the old key and seeks with it.
std::string KXLVTABDIALOG::CLBUB() const {
    if (!get<gui::CheckBox>("CBLBUB").isChecked()) return "     ";
    if (get<gui::RadioButton>("RBUB").isChecked())
        return "UB " + common::LEAD0(std::atoll(common::trimSpaces(field("SLEUB")).c_str()), 2);
    return "LB 00";
}

// The reverse of the getter: "UB 07" checks the box and RBUB and puts "07", the two characters
// from index 3, into SLEUB. A code that starts with neither LB nor UB leaves the buttons alone.
// MODELBUB then brings the enabled states in line.
void KXLVTABDIALOG::CLBUB(const std::string& code) {
    const std::string t = common::trimSpaces(code);
    auto& cb = get<gui::CheckBox>("CBLBUB");
    auto& lb = get<gui::RadioButton>("RBLB");
    auto& ub = get<gui::RadioButton>("RBUB");
    if (t.empty()) {
        cb.setChecked(false);
        tabRelease(lb);
        tabRelease(ub);
        setField("SLEUB", "");
    } else if (t.rfind("LB", 0) == 0) {
        cb.setChecked(true);
        lb.setChecked(true);
        tabRelease(ub);
        setField("SLEUB", "");
    } else if (t.rfind("UB", 0) == 0) {
        cb.setChecked(true);
        ub.setChecked(true);
        tabRelease(lb);
        setField("SLEUB", code.size() > 3 ? code.substr(3, 2) : std::string());
    }
    MODELBUB();
}

// The sub-position in its three-digit key form: "5" becomes "005", an empty field "000".
std::string KXLVTABDIALOG::CUPOS() const {
    return common::LEAD0(std::atoll(common::trimSpaces(field("SLEUPOS")).c_str()), 3);
}

// Derives the kind from the choices instead of storing it. A text kind is V in clause mode and H
// otherwise, and applies also when positions are not allowed here. Else a blank SLEZZ means N, and
// its fifth character decides between G and A: "001.0" gives G, "001.1" gives A, as does anything
// shorter than five characters.
std::string KXLVTABDIALOG::CPOSART() const {
    if (get<gui::ComboBox>("CBPOSART").currentValue() == "H" || !posAllowed_) return clauseMode_ ? "V" : "H";
    const std::string zz = field("SLEZZ");
    if (common::trimSpaces(zz).empty()) return "N";
    return zz.size() >= 5 && zz[4] == '0' ? "G" : "A";
}

void KXLVTABDIALOG::DISPLAYDATA() {
    LV& lv = owner_.OLV();
    app::OXDBSERVER& db = *lv.ODB();
    const std::uint32_t rec = owner_.ILVREC();
    // Without a record, or when the table cannot go there, the page keeps what it shows.
    if (rec == 0 || !db.goTo(rec)) return;
    classification::OZMASKE& mask = owner_.OOZMASKE();
    // Reads MATCODE of the current record, so it must follow goTo. The kind decides how the KNRKT
    // memo is to be read.
    const int kind = DISPLAYTEXTMODE();
    if (kind == 5) {
        // For this kind KNRKT holds the tagged text of DBDPOS, which has no short text, long text
        // or unit; these come from the record's own columns. A new object is made, so other
        // holders of the previous position are not changed.
        auto pos = std::make_shared<DBDPOS>();
        (void)pos->TAG2DATA(db.getMemo("KNRKT"));
        pos->_XALANGTEXT = common::MEMO2ARRAYCRLF(db.getMemo("LANGTEXT"));
        pos->_XCEINHEIT = db.getString("EINHEIT", true);
        pos->_XCKURZTEXT = db.getMemo("KURZTEXT");
        owner_.ODBD()._XOPOS = pos;
    } else {
        _XATE = DBF2TE(db.getMemo("TE"));
        _XCJJ = db.getString("JJ", true);
        // For the other kinds the memo is a list of keys, split into pieces three characters wide.
        // DATA2DB joins them again.
        _XAKNRKT = common::MEMO2ARRAY(db.getMemo("KNRKT"), 3);
        _XAKNRLT = common::MEMO2ARRAY(db.getMemo("KNRLT"), 3);
    }
    // Has no field on the page: PBEP starts its dialog with it and DATA2DB writes it back.
    _XCLB = db.getString("LB", true);
    auto& kindBox = get<gui::ComboBox>("CBPOSART");
    if (!posAllowed_ || common::trimSpaces(db.getString("POSART1")) == "H")
        kindBox.selectValue("H");
    else
        kindBox.selectValue("N");
    const std::string p2 = common::trimSpaces(db.getString("POSART2"));
    // Both letters show as the same check mark. Which one is written on saving depends on the
    // project setting, not on the letter read here.
    get<gui::CheckBox>("CBBEDARF").setChecked(p2 == "M" || p2 == "E");
    setField("SLEZZ", db.getString("ZZ"));
    const std::string oz = db.getString("OZ");
    setField("SLEPOS", classification::OZMASKE::POSOZINTERN2EXTERN(mask.EXTRACTPOSFROMOZ(oz)));
    setField("SLEINDEX",
             common::trimSpaces(classification::OZMASKE::INDEXOZINTERN2EXTERN(mask.EXTRACTINDEXFROMOZ(oz))));
    CLBUB(owner_.CLBUB());
    // Drops the leading zeros for display, "005" becoming "5"; CUPOS() puts them back.
    setField("SLEUPOS", std::to_string(std::atoll(common::trimSpaces(owner_.CUPOS()).c_str())));
    // A stored status the box does not offer selects nothing; the save writes it back unchanged.
    storedStatus_ = db.getString("PSTATUS");
    auto& status = get<gui::ComboBox>("CBPSTATUS");
    if (!status.selectValue(common::trimSpaces(storedStatus_))) status.setCurrentItemNo(0);
    setField("SLEPSTATUS", db.getString("PSTATDESCR", true));
    MODEPSTATUS();
    setField("SLEMENGE", lv.FORMATMENGE(db.getNumber("MENGE")));
    get<gui::ComboBox>("CBEINHEIT").setCaption(db.getString("EINHEIT", true));
    setField("MLEKURZTEXT", db.getMemo("KURZTEXT"));
    if (clauseMode_) {
        setField("MLELANGTEXTVR", db.getMemo("LANGTEXT"));
        setField("MLELANGTEXT", "");
    } else {
        setField("MLELANGTEXT", db.getMemo("LANGTEXT"));
        setField("MLELANGTEXTVR", "");
    }
    setField("SLEKG", db.getString("KG", true));
    setField("SLEEP", lv.FORMATEINHEITSPREIS(db.getNumber("EP")));
    for (int i = 0; i < 4; ++i) setField(kTabShares[i], app::OXSTR(db.getNumber("EP" + std::to_string(i + 1)), 2));
    setField("SLEMONTAGEH", common::trimSpaces(app::OXSTR(db.getNumber("MONTAGEH"), 0)));
    setField("SLEMONTAGEM", common::trimSpaces(app::OXSTR(db.getNumber("MONTAGEM"), 2)));
    setField("SLEKOSTEN", common::trimSpaces(app::OXSTR(db.getNumber("KOSTEN"), 2)));
    const bool costs = metalAsCosts();
    const char* metal[] = {"SLECU", "SLEAL", "SLEPB"};
    const char* plain[] = {"CUZAHL", "ALZAHL", "PBZAHL"};
    const char* cost[] = {"KOSTEN1", "KOSTEN2", "KOSTEN3"};
    for (int i = 0; i < 3; ++i) {
        const char* f = costs ? cost[i] : plain[i];
        // A table without this column leaves the field empty, and DATA2DB in turn skips writing
        // it.
        setField(metal[i], db.fieldPos(f) > 0 ? common::trimSpaces(app::OXSTR(db.getNumber(f), 2)) : std::string());
    }
    setField("SLEMATCODE", db.getString("MATCODE", true));
    // Comes after the fields are filled, because the kind depends on CBPOSART and SLEZZ, and the
    // usable controls depend on the kind.
    MODECONTROLS();
    owner_.CLEARERRMSG();
}

// Empties the entry fields only. The choices for kind, status and text source keep their state, as
// do SLEMATCODE, SLEUB and SLEZZ.
void KXLVTABDIALOG::BLANKDATA() {
    for (const char* n :
         {"SLEPOS",        "SLEINDEX",    "SLEUPOS",   "SLEPSTATUS", "SLEMENGE", "MLEKURZTEXT", "MLELANGTEXT",
          "MLELANGTEXTVR", "SLEKG",       "SLEEP",     "SLEEP1",     "SLEEP2",   "SLEEP3",      "SLEEP4",
          "SLEMONTAGEH",   "SLEMONTAGEM", "SLEKOSTEN", "SLECU",      "SLEAL",    "SLEPB"})
        setField(n, "");
    get<gui::ComboBox>("CBEINHEIT").setCaption("");
}

// The state of SLEPOS stands for the whole group: if it is already disabled there is nothing to do
// and the answer is false. With force the group is switched regardless.
bool KXLVTABDIALOG::DISABLECONTROLS(bool force) {
    if (!control("SLEPOS")->isEnabled() && !force) return false;
    for (gui::Control* c : list_) c->disable();
    return true;
}

bool KXLVTABDIALOG::ENABLECONTROLS(bool force) {
    if (control("SLEPOS")->isEnabled() && !force) return false;
    for (gui::Control* c : list_) c->enable();
    // Enabling the whole list also opens fields that the current choices rule out, such as SLEUB
    // without an UB mark. These three calls close them again.
    MODELBUB();
    MODEPSTATUS();
    MODETEXTMODE();
    return true;
}

void KXLVTABDIALOG::MODECONTROLS() {
    const std::string kind = CPOSART();
    if (kind == "H" || kind == "V") {
        // A text kind has neither quantity nor price, so all is closed and only the long text of
        // the mode, the key fields, the kind box and the save button are reopened.
        DISABLECONTROLS(true);
        if (kind == "H") {
            control("MLELANGTEXT")->enable();
            control("PBLANGTEXT")->enable();
        } else {
            control("MLELANGTEXTVR")->enable();
            control("PBLANGTEXTVR")->enable();
        }
        control("SLEPOS")->enable();
        if (owner_.OOZMASKE().HASINDEX()) control("SLEINDEX")->enable();
        for (const char* n : {"SLEUPOS", "CBPOSART", "PBSAVE"}) control(n)->enable();
        return;
    }
    // Has to be forced. After a text kind SLEPOS is enabled while the rest is not, and an unforced
    // call would take the group as open and return at once.
    ENABLECONTROLS(true);
    auto& bedarf = get<gui::CheckBox>("CBBEDARF");
    // An alternative cannot carry the demand mark when the project counts such positions in its
    // total, so the mark is taken off as well as locked.
    if (kind == "A" && owner_.OPA()._XLBEDARFMITGB) {
        bedarf.disable();
        bedarf.setChecked(false);
    } else {
        bedarf.enable();
    }
}

void KXLVTABDIALOG::MODELBUB() {
    const bool on = get<gui::CheckBox>("CBLBUB").isChecked();
    auto& lb = get<gui::RadioButton>("RBLB");
    auto& ub = get<gui::RadioButton>("RBUB");
    // A set mark needs one of the two, so LB is chosen when neither is pressed. This may change
    // the result of CLBUB().
    if (on && !lb.isChecked() && !ub.isChecked()) lb.setChecked(true);
    lb.setEnabled(on);
    ub.setEnabled(on);
    control("SLEUB")->setEnabled(on && ub.isChecked());
}

void KXLVTABDIALOG::MODEPSTATUS() {
    // Status A goes without a description: the text is cleared, not just locked, so that saving
    // writes it empty.
    if (get<gui::ComboBox>("CBPSTATUS").currentValue() == "A") {
        setField("SLEPSTATUS", "");
        control("SLEPSTATUS")->disable();
    } else {
        control("SLEPSTATUS")->enable();
    }
}

void KXLVTABDIALOG::BUTTONCLICK(const std::string& name) {
    // Must come first: it enables SLEUB, and a disabled field cannot take the focus.
    MODELBUB();
    if (name == "RBUB") control("SLEUB")->setFocus();
}

void KXLVTABDIALOG::LISTBOXSELECT(const std::string& name) {
    if (name == "CBPOSART") {
        MODECONTROLS();
        return;
    }
    MODEPSTATUS();
    MODETEXTMODE();
    // Choosing free text drops a catalogue code, which would otherwise still link the record to
    // its old source. A code of kind 0 belongs to no catalogue and may stay.
    if (textMode() == 0 && GETLBTYPE(common::trimSpaces(field("SLEMATCODE"))) != 0) setField("SLEMATCODE", "");
}

void KXLVTABDIALOG::SKIP(int step, gui::Control* control) { owner_.SKIP(step, control); }

// ---- save

void KXLVTABDIALOG::fail(const std::string& message, const char* focus) {
    owner_.ERRMSG(message, true);
    if (focus) control(focus)->setFocus();
}

// Stops at the first bad field, shows its message and puts the focus there. Nothing is written, so
// callers may simply give up on false.
bool KXLVTABDIALOG::CHECKINPUT() {
    const std::string kind = CPOSART();
    // Only a text kind may stand at position 0; the others start at 1.
    const int low = kind == "H" || kind == "V" ? 0 : 1;
    const long long high = owner_.OOZMASKE().IMAXPOS();
    auto bad = [this](const std::string& message, const char* name) {
        fail(message, name);
        return false;
    };
    if (!app::CHECK_INTEGER_INPUT(field("SLEPOS"), low, static_cast<int>(high), false))
        return bad(app::_T("Ungüliger Wert für Position") + " (" + std::to_string(low) + "-" + std::to_string(high) +
                       ").",
                   "SLEPOS");
    if (!app::CHECK_INTEGER_INPUT(field("SLEUPOS"), 0, 999, true))
        return bad(app::_T("Ungüliger Wert für Unterposition (0 - 999)."), "SLEUPOS");
    // The number counts only with the UB mark set; a disabled field is not checked.
    if (control("SLEUB")->isEnabled() && !app::CHECK_INTEGER_INPUT(field("SLEUB"), 1, 99, false))
        return bad(app::_T("Ungüliger Wert für Unterbeschreibung (1 - 99)."), "SLEUB");
    if (!app::CHECK_REAL_INPUT(field("SLEMENGE"), 0, 99999999.999, true, false))
        return bad(app::_T("Ungüliger Wert für Menge (0 - 99999999.999)."), "SLEMENGE");
    if (!app::CHECK_REAL_INPUT(field("SLEEP"), 0, 999999.99, true, false))
        return bad(app::_T("Ungüliger Wert für Einheitspreis (0 - 999999.99)."), "SLEEP");
    for (const char* n : kTabShares)
        if (!app::CHECK_REAL_INPUT(field(n), 0, 999999.99, true, false))
            return bad(app::_T("Ungüliger Wert für Einheitspreisanteil (0 - 999999.99)."), n);
    if (!app::CHECK_INTEGER_INPUT(field("SLEMONTAGEH"), 0, 99999, true))
        return bad(app::_T("Ungüliger Wert für Montage [h] (0 - 99999)."), "SLEMONTAGEH");
    if (!app::CHECK_REAL_INPUT(field("SLEMONTAGEM"), 0, 59.99, true, false))
        return bad(app::_T("Ungüliger Wert für Montage [m] (0 - 59.99)."), "SLEMONTAGEM");
    if (!app::CHECK_REAL_INPUT(field("SLEKOSTEN"), 0, 999999.99, true, false))
        return bad(app::_T("Ungüliger Wert für Kosten (0 - 999999.99)."), "SLEKOSTEN");
    const bool costs = metalAsCosts();
    const char* metal[] = {"SLECU", "SLEAL", "SLEPB"};
    const std::string metalMsg[] = {app::_T("Ungüliger Wert für NE-Zahl Cu (0 - 9999.99)."),
                                    app::_T("Ungüliger Wert für NE-Zahl Al (0 - 9999.99)."),
                                    app::_T("Ungüliger Wert für NE-Zahl Pb (0 - 9999.99).")};
    for (int i = 0; i < 3; ++i)
        if (!app::CHECK_REAL_INPUT(field(metal[i]), 0, costs ? 999999.99 : 9999.99, true, false))
            return bad(costs ? app::_T("Ungüliger Wert für Kosten (0 - 999999.99).") : metalMsg[i], metal[i]);
    // Takes away the message of an earlier failed attempt.
    owner_.CLEARERRMSG();
    return true;
}

// Returns false with the record unwritten when a check fails. The steps depend on each other: the
// key is built from checked fields, tested against the table, and only then is a record appended
// or found for DATA2DB. The focus control, which may be null, has its text selected at the end.
bool KXLVTABDIALOG::SAVE(gui::Control* focusControl) {
    if (!CHECKINPUT()) return false;
    const std::string kind = CPOSART();
    const long long upos = std::atoll(common::trimSpaces(field("SLEUPOS")).c_str());
    // A text kind needs a sub-position of its own; "000" in the key is not accepted for it.
    if ((kind == "H" || kind == "V") && upos == 0) {
        fail(app::_T("Hinweistext ohne Unterposition nicht zulässig."), "SLEUPOS");
        return false;
    }
    // With a catalogue source chosen, the text is fetched again and replaces the boxes, so the
    // stored text belongs to the stored code. A failed fetch stops the save.
    if (!common::trimSpaces(field("SLEMATCODE")).empty() && textMode() != 0)
        if (!GETLVPOS()) return false;
    LV& lv = owner_.OLV();
    classification::OZMASKE& mask = owner_.OOZMASKE();
    app::OXDBSERVER& db = *lv.ODB();
    const std::string code = CLBUB();
    const std::string cupos = CUPOS();
    const std::string oz = mask.BUILDOZ(owner_.CTITEL(), std::atoll(common::trimSpaces(field("SLEPOS")).c_str()),
                                        field("SLEINDEX"));
    POSKEY old{"", "", ""};
    if (auto item = owner_.OLVITEM()) old = LV::GETPOSFROMLVITEM(&*item);
    // A new position always has to pass the key checks. On the change page they run only if one of
    // the three key parts differs from the selected list entry; otherwise SEEKPOS would find the
    // position itself and report it as a duplicate.
    bool keyChanged = true;
    bool ozChanged = false;
    if (!add_) {
        keyChanged = !(oz == old[0] && code == old[1] && cupos == old[2]);
        ozChanged = keyChanged;
    }
    const std::string exists = app::_T("Diese Position ist bereits vorhanden.");
    if (keyChanged) {
        if (lv.SEEKPOS(oz, code, cupos)) {
            fail(exists, "SLEPOS");
            return false;
        }
        if (add_) {
            const std::string t = common::trimSpaces(code);
            // A mark of "LB 00" and no mark count as the same place for a new position: if "LB 00"
            // is entered and the blank code exists with the same number and sub-position, it is
            // refused, and the other way round.
            if ((t.rfind("LB", 0) == 0 && lv.SEEKPOS(oz, "     ", cupos)) ||
                (t.empty() && lv.SEEKPOS(oz, "LB 00", cupos))) {
                fail(exists, "SLEPOS");
                return false;
            }
        }
        // The sub-position rule is not applied to text kinds.
        if (kind != "H" && kind != "V" && !lv.UPOSVALID(oz, code, cupos)) {
            fail(app::_T(lv.CERRMSG()), "SLEUPOS");
            return false;
        }
        if (!lv.UBVALID(oz, code, cupos)) {
            fail(app::_T(lv.CERRMSG()), "SLEUB");
            return false;
        }
    }
    // The editor holds the position table exclusively: no record lock is taken.
    if (add_) {
        if (!db.appendBlank()) return false;
    } else if (!lv.SEEKPOS(old[0], old[1], old[2])) {
        return false;
    }
    // Runs with the new key while the record still holds the old one; DATA2DB overwrites OZ, LB_UB
    // and UPOS right after.
    if (ozChanged) lv.CHANGEMASSENOZ(oz, code, cupos);
    DATA2DB(oz);
    // Kept for PBZZ, because the editor has moved on by the time SAVE returns.
    savedKey_ = {oz, code, cupos};
    DISPLAYTEXTMODE();
    if (add_) {
        owner_.ADDPOS();
        // Only a plain position proposes the next number. With a sub-position or an LB/UB code the
        // number stays, so that further entries can be made under it. A result of 0 or less leaves
        // the field as it is.
        if (upos == 0 && common::trimSpaces(code).empty()) {
            const long long next = mask.INCREASEPOS(std::atoll(common::trimSpaces(field("SLEPOS")).c_str()),
                                                    owner_.OPA()._XSILVSTEPSIZE);
            if (next > 0) setField("SLEPOS", std::to_string(next));
        }
        control("SLEPOS")->setFocus();
    } else {
        owner_.CHANGEPOS(ozChanged);
        owner_.SKIP(1);
    }
    // The cast of a null pointer or of a control that is no edit gives null, and nothing is
    // selected.
    if (auto* e = dynamic_cast<gui::Edit*>(focusControl)) e->selectAll();
    return true;
}

// Writes the page into the current record, so the caller must have placed the table. The new
// values are taken from the fields and the members kept beside them; nothing is checked here.
void KXLVTABDIALOG::DATA2DB(const std::string& oz) {
    LV& lv = owner_.OLV();
    app::OXDBSERVER& db = *lv.ODB();
    KXPROJEKTANGABEN& pa = owner_.OPA();
    const std::string kind = CPOSART();
    const bool note = kind == "H";
    auto put = [&db](const char* f, const Value& v) {
        // A column the table does not have is skipped without a word.
        if (db.fieldPos(f) > 0) db.FIELDPUT(f, v);
    };
    auto num = [this](const char* n) { return Value(app::OXVAL(field(n))); };
    put("OZ", Value(oz));
    put("POSART1", Value(kind));
    const bool bedarf = get<gui::CheckBox>("CBBEDARF").isChecked();
    // The check mark becomes M or E by the project setting, and N without it.
    put("POSART2", Value(bedarf ? (pa._XLBEDARFMITGB ? "M" : "E") : "N"));
    // Only the kinds G and A have a ZZ; for the others the column is emptied.
    put("ZZ", Value(kind == "G" || kind == "A" ? field("SLEZZ") : std::string()));
    put("POSTYP", Value("N"));
    put("LB_UB", Value(CLBUB()));
    put("UPOS", Value(CUPOS()));
    // A status the box does not offer goes back as it was read.
    const std::string status = get<gui::ComboBox>("CBPSTATUS").currentValue();
    put("PSTATUS", Value(status.empty() ? storedStatus_ : status));
    put("PSTATDESCR", Value(field("SLEPSTATUS")));
    if (note) {
        put("MENGE", Value(0.0));
        put("EINHEIT", Value(""));
    } else {
        put("MENGE", num("SLEMENGE"));
        put("EINHEIT", Value(common::trimSpaces(get<gui::ComboBox>("CBEINHEIT").currentText())));
    }
    put("LB", Value(_XCLB));
    // Blank to begin with. Kinds other than 5 put the kept value in further down, so for kind 5 it
    // stays blank.
    put("JJ", Value(""));
    const std::string matcode = common::trimSpaces(field("SLEMATCODE"));
    put("MATCODE", Value(matcode));
    const std::string shortText = note ? std::string() : field("MLEKURZTEXT");
    put("KURZTEXT", Value(shortText));
    std::string longText;
    // Clause texts wrap at 70, others at 55. An empty long text takes over the short text as
    // typed, even for a text kind, whose short text column is itself left empty.
    if (clauseMode_)
        longText = tabRewrap(field("MLELANGTEXTVR"), 70);
    else if (field("MLELANGTEXT").empty())
        longText = field("MLEKURZTEXT");
    else
        longText = tabRewrap(field("MLELANGTEXT"), 55);
    put("LANGTEXT", Value(longText));
    if (GETLBTYPE(matcode) == 5) {
        // Without a current catalogue position the stored memo stays as it is.
        if (owner_.ODBD()._XOPOS) put("KNRKT", Value(owner_.ODBD()._XOPOS->DATA2TAG()));
    } else {
        TE2DBF(db, _XATE, "TE");
        // Key lists mean something only together with a code, so without one both memos are
        // emptied.
        put("KNRKT", Value(matcode.empty() ? std::string() : common::ARRAY2MEMO(_XAKNRKT)));
        put("KNRLT", Value(matcode.empty() ? std::string() : common::ARRAY2MEMO(_XAKNRLT)));
        put("JJ", Value(_XCJJ));
    }
    put("DSPSTRING", Value(BUILDDSPSTRING(shortText, longText, 80)));
    const bool costs = metalAsCosts();
    const char* metalFields[] = {"CUZAHL", "ALZAHL", "PBZAHL"};
    const char* costFields[] = {"KOSTEN1", "KOSTEN2", "KOSTEN3"};
    const char* metal[] = {"SLECU", "SLEAL", "SLEPB"};
    // The closed fields may still hold values from before the kind was changed. Zeros are written
    // explicitly so that a text carries no price or time.
    if (note) {
        put("KG", Value(""));
        for (const char* f : {"EP", "EP1", "EP2", "EP3", "EP4", "MONTAGEH", "MONTAGEM", "KOSTEN"}) put(f, Value(0.0));
        for (int i = 0; i < 3; ++i) put(costs ? costFields[i] : metalFields[i], Value(0.0));
    } else {
        put("KG", Value(common::trimSpaces(field("SLEKG"))));
        put("EP", num("SLEEP"));
        for (int i = 0; i < 4; ++i) put(("EP" + std::to_string(i + 1)).c_str(), num(kTabShares[i]));
        put("MONTAGEH", num("SLEMONTAGEH"));
        put("MONTAGEM", num("SLEMONTAGEM"));
        put("KOSTEN", num("SLEKOSTEN"));
        for (int i = 0; i < 3; ++i) put(costs ? costFields[i] : metalFields[i], num(metal[i]));
    }
}

void KXLVTABDIALOG::PBFLUSH() {
    // The tables are committed even when this save is refused or not possible; the entry on the
    // page then stays unsaved.
    if (control("PBSAVE")->isEnabled()) (void)SAVE(nullptr);
    app::COMMITALLTABLES();
}

// Free text may be edited at once. A catalogue text would no longer match its code after an edit,
// so the user must agree to give up the link, with No as the default button.
bool KXLVTABDIALOG::ALLOWEDIT(QWidget* ownerWindow) {
    if (textMode() == 0) return true;
    QWidget* w = ownerWindow ? ownerWindow : gui::Dialog::window();
    const int answer = app::MBOX(app::handleOf(w), "Wollen Sie diese Position in einen Freitext ändern ?", "Anfrage",
                                 gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_DEFBUTTON2 | gui::MB_TASKMODAL);
    if (answer != gui::IDYES) return false;
    // When the long-text dialog asks, the page is left alone, since that dialog may still be
    // cancelled. PBLANGTEXT changes the mode after its OK.
    if (!ownerWindow) {
        setTextMode(0);
        setField("SLEMATCODE", "");
        MODETEXTMODE();
    }
    return true;
}

void KXLVTABDIALOG::EDITFOCUSCHANGE() {
    // The focus also leaves when the editor closes: nothing is fetched then.
    if (!gui::Dialog::window()->isVisible() || owner_.isEnded()) return;
    if (!common::trimSpaces(field("SLEMATCODE")).empty()) (void)GETLVPOS();
}

void KXLVTABDIALOG::PBZZ() {
    if (!CHECKINPUT()) return;
    // The manager opens only on a position that was written, and on that one:
    // the change page has already stepped to the next position.
    if (!SAVE(nullptr)) return;
    LV& lv = owner_.OLV();
    // The selected entry may be the next position by now, so the saved key is used to find the one
    // just written.
    if (!lv.SEEKPOS(savedKey_[0], savedKey_[1], savedKey_[2])) return;
    const std::string zz = lv.ODB()->getString("ZZ");
    // The manager works on the editor's own tables.
    auto out = app::showLaterDialog("KXAVAGWDIALOG", app::handleOf(gui::Dialog::window()),
                                    {Value(false), Value(std::make_shared<LVEDITORREF>(owner_)), Value(zz)});
    // The manager works on the same tables, so page and list are read again after its OK.
    if (out && out->status == 0) {
        DISPLAYDATA();
        owner_.REFRESHLV();
        MODECONTROLS();
    }
}

// ---- text sources

int KXLVTABDIALOG::DISPLAYTEXTMODE() {
    const int kind = GETLBTYPE(owner_.OLV().ODB()->getString("MATCODE", true));
    // The box has no item for kind 2; it is shown under 1. The caller still gets the 2.
    setTextMode(kind == 2 ? 1 : kind);
    MODETEXTMODE();
    return kind;
}

void KXLVTABDIALOG::MODETEXTMODE() { control("PBTEXTE")->setEnabled(textMode() != 0); }

// Proposes a start code for a source dialog: the code on the page if it is of the wanted kind,
// otherwise the one last chosen for that source in this editor.
std::string KXLVTABDIALOG::GETCODEDEF(int mode) const {
    std::string code = common::rtrimSpaces(field("SLEMATCODE"));
    if (GETLBTYPE(code) == mode) return code;
    if (mode == 1) return owner_._XCLASTSTLBCODE;
    if (mode == 3) return owner_._XCLASTZVEHCODE;
    if (mode == 4) return owner_._XCLASTOXMATCODE;
    return field("SLEMATCODE");
}

void KXLVTABDIALOG::PBTEXTE() {
    const int mode = textMode();
    const app::WindowHandle self = app::handleOf(gui::Dialog::window());
    if (mode == 5) {
        DBD& dbd = owner_.ODBD();
        // Keeps the old position alive, so that it can be put back if a value of the new one turns
        // out too long.
        const auto before = dbd._XOPOS;
        if (!dbd.NEWPOS(self) || !dbd._XOPOS) return;
        // The library's identifier text and unit are never cut to the
        // position's fields: a value too long leaves the position as it was.
        app::OXDBSERVER& db = *owner_.OLV().ODB();
        const auto tooLong = [&db](const char* field, const std::string& value) {
            // Counts characters and not bytes: an umlaut takes two bytes in UTF-8 but counts as
            // one.
            return static_cast<int>(cp::utf8Length(value)) > db.field(db.fieldPosOf(field)).length;
        };
        const char* refused = tooLong("MATCODE", dbd._XOPOS->_XCKENNUNG)                        ? "MATCODE"
                              : tooLong("EINHEIT", common::rtrimSpaces(dbd._XOPOS->_XCEINHEIT)) ? "EINHEIT"
                                                                                                : nullptr;
        if (refused) {
            (void)app::MBOX(self, app::_T("Wert zu lang für Feld ", "MBOX") + refused, app::_T("Fehler", "MBOX"),
                            gui::MB_OK | gui::MB_ICONERROR, true);
            // Puts the earlier position back before leaving. Otherwise a later save could write
            // the refused one into KNRKT.
            dbd._XOPOS = before;
            return;
        }
        setField("SLEMATCODE", dbd._XOPOS->_XCKENNUNG);
    } else if (mode == 1) {
        auto out = app::showLaterDialog("STLBBROWSERDIALOG", self, {Value(GETCODEDEF(1)), Value(TE2MEMO(_XATE))});
        // After a cancel the code, the supplements and the remembered codes stay as they were.
        if (!out || out->status != 0) return;
        const std::string chosen = out->results.count("_XCSTLBCODE") ? out->results["_XCSTLBCODE"].textOr() : "";
        setField("SLEMATCODE", chosen);
        owner_._XCLASTSTLBCODE = chosen;
        // The supplements have to be taken over before GETLVPOS runs at the end, which works them
        // into the text.
        if (out->results.count("_XATE")) _XATE = DBF2TE(out->results["_XATE"].textOr());
        if (out->results.count("_XCJJ")) _XCJJ = out->results["_XCJJ"].textOr();
    } else {
        const int start = mode == 4 ? 4 : 3;
        auto out = app::showLaterDialog("ZVEHDIALOG", app::handleOf(owner_.gui::Dialog::window()),
                                        {Value(GETCODEDEF(start))});
        if (!out || out->status != 0) return;
        const std::string chosen = out->results.count("CZVEHCODE") ? out->results["CZVEHCODE"].textOr() : "";
        // The user can pick either kind in this dialog, whatever it was opened for, so the code is
        // remembered by its own kind and not by the mode.
        if (GETLBTYPE(chosen) == 3)
            owner_._XCLASTZVEHCODE = chosen;
        else
            owner_._XCLASTOXMATCODE = chosen;
        setField("SLEMATCODE", chosen);
    }
    (void)GETLVPOS();
}

// Fetches text and unit for the code in SLEMATCODE into the page, from a source chosen by the kind
// of the code. False means no text was taken; for kind 0 this happens without a message.
bool KXLVTABDIALOG::GETLVPOS() {
    const std::string code = common::trimSpaces(field("SLEMATCODE"));
    const int kind = GETLBTYPE(code);
    const std::string notFound = app::_T("Leistungstext nicht gefunden.");
    if (kind == 0) return false;
    auto& unit = get<gui::ComboBox>("CBEINHEIT");
    if (kind == 5) {
        const auto& pos = owner_.ODBD()._XOPOS;
        // Without a current catalogue position there is no text to take: the
        // code counts as not found and the boxes keep their texts.
        if (!pos) {
            owner_.ERRMSG(notFound, true);
            return false;
        }
        unit.setCaption(pos->_XCEINHEIT);
        setField("MLEKURZTEXT", pos->_XCKURZTEXT);
        setField("MLELANGTEXT", tabJoin(pos->_XALANGTEXT));
        return true;
    }
    if (kind == 1 || kind == 2) {
        app::OYSETUP* s = app::appObject();
        const std::filesystem::path dir = s ? s->CSOFT2() : std::string();
        // The first three characters name the book and with it the files: a code starting with
        // "012" opens LB012.DBF with the index T1012.NTX.
        const std::string book = code.substr(0, 3);
        app::OXDBSERVERPTR db;
        if (!app::OOPEN_DBF((dir / ("LB" + book + ".DBF")).string(), (dir / ("T1" + book + ".NTX")).string(), true, db))
            return false;
        POSDATA data;
        const bool found = textSourceLinks().GETSTLBPOSDATA(*db, code, data);
        // Closed before the result is looked at, so that both ways out leave no table open.
        app::CLOSEDB(db.get());
        if (!found) {
            owner_.ERRMSG(notFound, true);
            return false;
        }
        // Each supplement works on the result of the one before, so their order counts.
        for (const TEXTSUPPLEMENT& t : _XATE) data = TE2POSDATA(data, t.kind, t.key, t.prefix, t.lines);
        unit.setCaption(data.unit);
        setField("MLEKURZTEXT", tabJoin(data.kt));
        setField("MLELANGTEXT", tabJoin(data.lt));
        // Kept for DATA2DB, which stores them as KNRKT and KNRLT beside the text.
        _XAKNRKT = data.ktKeys;
        _XAKNRLT = data.ltKeys;
        return true;
    }
    POSDATA data;
    if (!GETZVEHPOSDATA(owner_.OZVEHDB(), owner_.OOXMATDB(), code, data)) {
        owner_.ERRMSG(notFound, true);
        return false;
    }
    owner_.CLEARERRMSG();
    // An entry without a unit leaves the one on the page.
    if (!data.unit.empty()) unit.setCaption(data.unit);
    setField("MLEKURZTEXT", tabJoin(data.kt));
    setField("MLELANGTEXT", tabJoin(data.lt));
    if (kind == 3) GETZVEHDATA(code, true);
    return true;
}

void KXLVTABDIALOG::PBLANGTEXT() {
    const std::string text = field("MLELANGTEXT");
    KXLVTABLTDIALOG dlg(*this, text);
    dlg.SHOW();
    // A cancelled dialog or an unchanged text keeps the catalogue link. Only a real change turns
    // the position into free text.
    if (dlg._XSIRC != 0 || dlg._XCLT == text) return;
    setField("MLELANGTEXT", dlg._XCLT);
    setField("SLEMATCODE", "");
    setTextMode(0);
    MODETEXTMODE();
}

void KXLVTABDIALOG::PBLANGTEXTVR() {
    KXLVTABLTVRDIALOG dlg(gui::Dialog::window(), field("MLELANGTEXTVR"));
    dlg.SHOW();
    // Clause texts are taken over as they are; code and text source are not touched.
    if (dlg._XSIRC == 0) setField("MLELANGTEXTVR", dlg._XCLT);
}

// ---- ZVEH prices

KXLVTABDIALOG& KXLVTABDIALOG::GETZVEHDATA(const std::string& code, bool automatic) {
    ZVEHOPTIONS options;
    // After a text fetch the prices follow only if the option asks for it. PBEP passes false and
    // always gets them.
    if (automatic && !options._XLTEXTWITHDATA) return *this;
    // Without the catalogue table there is nothing to take.
    app::OXDBSERVER* zveh = owner_.OZVEHDB();
    if (!zveh) return *this;
    double minutes = 0, price = 0;
    GETZVEHPREISDATA(common::trimSpaces(code), *zveh, minutes, price);
    // The factor is applied in the catalogue's currency and rounded there, before the conversion
    // to the project's base currency.
    price = KXROUNDPREIS(price * options._XFFACTMAT);
    KXPROJEKTANGABEN& pa = owner_.OPA();
    const double material = KXEUROCUR2BASECUR(price, pa, options._XCCUR);
    // Scaled first, so that the hours and minutes shown and the wage come from the same time.
    minutes *= options._XFFACTTIME;
    long hours = 0;
    double rest = 0;
    KXMINUTES2MINH(minutes, hours, rest);
    // The base value is a rate per hour: 90 minutes at 40 give 90 * 40 / 60 = 60.
    const double wage = KXROUNDPREIS(minutes * options._XFBASEVAL / 60.0);
    LV& lv = owner_.OLV();
    setField("SLEEP", lv.FORMATEINHEITSPREIS(material + wage));
    // The unit price always holds the sum; the two shares are filled only where the project uses
    // them.
    if (pa._XLEPAN1) setField("SLEEP1", lv.FORMATEINHEITSPREIS(material));
    if (pa._XLEPAN2) setField("SLEEP2", lv.FORMATEINHEITSPREIS(wage));
    setField("SLEMONTAGEH", std::to_string(hours));
    // The minutes as their field shows them: two decimals.
    setField("SLEMONTAGEM", common::trimSpaces(app::OXSTR(rest, 2)));
    _XCLB = code;
    return *this;
}

void KXLVTABDIALOG::PBEP() {
    // Applies only while this dialog is open. It is switched back before the result is looked at,
    // so that a cancel cannot leave it off for PBTEXTE.
    setZvehAllowStammpos(false);
    auto out = app::showLaterDialog("ZVEHDIALOG", app::handleOf(owner_.gui::Dialog::window()), {Value(_XCLB)});
    setZvehAllowStammpos(true);
    if (!out || out->status != 0) return;
    const std::string chosen = out->results.count("CZVEHCODE") ? out->results["CZVEHCODE"].textOr() : "";
    GETZVEHDATA(chosen, false);
}

// ---- long-text dialogs

KXLVTABLTDIALOG::KXLVTABLTDIALOG(KXLVTABDIALOG& tab, const std::string& text)
    : KXLVTABLTWIN(tab.gui::Dialog::window()), tab_(tab) {
    setClassName("KXLVTABLTDIALOG");
    auto& box = get<gui::Edit>("MLELANGTEXT");
    // The dialog itself is the owner here, so the question is asked through its own ALLOWEDIT and
    // appears over this window.
    guardTextEdit(box, *this);
    box.setText(text);
    box.setFocus();
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

void KXLVTABLTDIALOG::PBOK() {
    _XCLT = get<gui::Edit>("MLELANGTEXT").text();
    // 0 is the sign for OK that PBLANGTEXT looks for before it takes the text.
    _XSIRC = 0;
    ENDDIALOG(0);
}

bool KXLVTABLTDIALOG::ALLOWEDIT() {
    // A Yes holds for the rest of the dialog, so the user is not asked at every change. After a No
    // the next attempt asks again.
    if (permitted_) return true;
    permitted_ = tab_.ALLOWEDIT(window());
    return permitted_;
}

KXLVTABLTVRDIALOG::KXLVTABLTVRDIALOG(QWidget* owner, const std::string& text) : KXLVTABLTVRWIN(owner) {
    setClassName("KXLVTABLTVRDIALOG");
    auto& box = get<gui::Edit>("MLELANGTEXT");
    app::SETMULTILINEEDITRIGHTMARGIN(box, 72);
    box.setText(text);
    box.setFocus();
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

void KXLVTABLTVRDIALOG::PBOK() {
    _XCLT = get<gui::Edit>("MLELANGTEXT").text();
    _XSIRC = 0;
    ENDDIALOG(0);
}

// ---- the editor's pages

namespace {

// Passes the window's calls on to the dialog, which it holds by value: the dialog lives exactly as
// long as the page, and window() is valid no longer than that.
class KxlvtabPage : public LVTABPAGE {
public:
    KxlvtabPage(LVDIALOG& owner, bool add) : tab(owner, add) {}
    void ADD(bool on) override { tab.ADD(on); }
    void LLPOS(bool on) override { tab.LLPOS(on); }
    void SETUPCONTROLS() override { tab.SETUPCONTROLS(); }
    void ENABLECONTROLS() override { tab.ENABLECONTROLS(); }
    void DISABLECONTROLS() override { tab.DISABLECONTROLS(); }
    void BLANKDATA() override { tab.BLANKDATA(); }
    void DISPLAYDATA() override { tab.DISPLAYDATA(); }
    void PBLANGTEXT() override { tab.PBLANGTEXT(); }
    void PBLANGTEXTVR() override { tab.PBLANGTEXTVR(); }
    bool positionFieldEnabled() const override { return tab.control("SLEPOS")->isEnabled(); }
    void setStatus(const std::string& s) override {
        tab.get<gui::ComboBox>("CBPSTATUS").selectValue(s);
        // Called directly so that the description field follows a status set by the window.
        tab.MODEPSTATUS();
    }
    void focusPositionField() override { tab.control("SLEPOS")->setFocus(); }
    gui::Dialog* window() override { return &tab; }
    KXLVTABDIALOG tab;
};

class KxlvtabLinks : public EditorLinks {
public:
    std::unique_ptr<LVTABPAGE> makePositionPage(LVDIALOG& owner, bool add) override {
        return std::make_unique<KxlvtabPage>(owner, add);
    }
    std::unique_ptr<LVTABPAGE> makeBidderPage(LVDIALOG& owner) override { return makeBidderTabPage(owner); }
    std::unique_ptr<LVNACHLPAGE> makeDiscountPage(LVDIALOG& owner) override { return makeDiscountTabPage(owner); }
    std::unique_ptr<LVNTPAGE> makeSupplementPage(LVDIALOG& owner) override { return makeSupplementTabPage(owner); }
};

// setEditorLinks is given the address of this object, so it has static lifetime.
KxlvtabLinks g_kxlvtabLinks;

}  // namespace

// Gives nullptr for a null pointer and for pages of another class, such as the built-in one.
KXLVTABDIALOG* positionTabOf(LVTABPAGE* page) {
    auto* p = dynamic_cast<KxlvtabPage*>(page);
    return p ? &p->tab : nullptr;
}

void installPositionTab() { setEditorLinks(&g_kxlvtabLinks); }

}  // namespace tamo::tender
