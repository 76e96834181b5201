/*
 * Runs the windows for editing one settings file: the editor with its tree, the hosted page that
 * shows and changes the selected entry, and a prompt asked while a section group item is copied.
 * The tree's selection is the state they share: the editor passes selection changes to the page,
 * which looks up the key or node behind the selected item and sets its controls to match. A save
 * checks the input, writes it, reads it back and then renames the tree item if needed. Each
 * outcome is left in _XIRC, which the registered launcher turns into a status. The OXINIEDITOR has
 * to exist before the page, which keeps a reference to it.
 */
#include "classification/config/inieditordlg.h"

#include <QDialog>
#include <algorithm>
#include <optional>
#include <utility>

#include "app/text/translator.h"
#include "app/ui/laterdialog.h"
#include "app/ui/mbox.h"
#include "common/strings.h"
#include "common/zebconfigfile.h"
#include "platform/gui/messagebox.h"

namespace tamo::classification {

namespace {

// Windows' key code of Enter.
constexpr int kIniEditEnterKey = 13;

// The cast gives null when ERRMSG is missing or another kind of control, and then the styling is
// skipped. Clearing comes last so that the dialog starts without a message.
void inieditErrorLine(app::_OXBASEDIALOG& dlg) {
    dlg.setErrorLine(dlg.control("ERRMSG"));
    if (auto* line = dynamic_cast<gui::FixedText*>(dlg.control("ERRMSG"))) line->setErrorLineStyle();
    dlg.CLEARERRMSG();
}

// Compares names after trimming and without regard to case, so "Name" and "NAME" are the same key.
bool inieditSameName(const std::string& a, const std::string& b) {
    return common::zebUpper(common::trimSpaces(a)) == common::zebUpper(common::trimSpaces(b));
}

}  // namespace

// ---- editor -------------------------------------------------------------------------------------------

INIEDITORWIN::INIEDITORWIN(QWidget* owner) : _OXBASEDIALOG(owner, "INIEditorWIN") { setClassName("INIEDITORDIALOG"); }

INIEDITORDIALOG::INIEDITORDIALOG(QWidget* owner, std::shared_ptr<OXCFGMANINIFILE> settings) : INIEDITORWIN(owner) {
    // Read before the next line moves the pointer away; after the move settings is empty.
    const std::string listed = settings ? common::trimSpaces(settings->_XCFILENAMEKEY) : std::string();
    _XOINIEDITOR = std::make_unique<OXINIEDITOR>(std::move(settings));
    // Returning here leaves page_ and current_ null and PBOK without its handler, so a caller has
    // to test _XIRC before SHOW.
    if (_XOINIEDITOR->_XSIRC == -1) {
        app::MBOX(app::handleOf(window()), "Metadatei nicht vorhanden", "Fehler", gui::MB_ICONINFORMATION);
        _XIRC = -1;
        return;
    }
    setCaption(app::_T("Editieren") + " " + listed);
    setOwnCaption(true);
    inieditErrorLine(*this);
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    // The page's constructor already reads _XOINIEDITOR and the tree, so both must exist here.
    // While it runs page_ is still null, and controlEvent ignores selection changes.
    page_ = std::make_unique<TABEDITKEYVALUEDIALOG>(*this);
    auto& tabs = get<gui::TabControl>("TABVIEW1");
    tabs.addPage("TABKEYVALUE", app::_T("Werte"));
    tabs.attachPage("TABKEYVALUE", *page_);
    tabs.selectPage("TABKEYVALUE");
    // Sets current_ before the tree is filled, so a selection change raised by the filling already
    // reaches the page.
    GETCURRENTTAB();
    DISPLAYDATA();
    SETSELECTED();
    MODECONTROLS();
    tree().setFocus();
}

// Defined here because unique_ptr needs the complete page type to delete it, and the header only
// declares that type ahead of this class.
INIEDITORDIALOG::~INIEDITORDIALOG() = default;

gui::TreeView& INIEDITORDIALOG::tree() const { return get<gui::TreeView>("TREEVIEW1"); }

// A tab other than the key page gives null, which is why the users of current_ test it first.
void INIEDITORDIALOG::GETCURRENTTAB() {
    current_ = get<gui::TabControl>("TABVIEW1").currentPage() == "TABKEYVALUE" ? page_.get() : nullptr;
}

void INIEDITORDIALOG::DISPLAYDATA() { _XOINIEDITOR->BUILDKEYLISTVIEW(tree()); }

void INIEDITORDIALOG::PBOK() {
    // CANSAVE goes first because it also points key_ at the selected key, which SAVEDATA then
    // writes. With a section, a read-only key or nothing selected it is false, and OK closes
    // without writing.
    if (current_ && current_->CANSAVE() && !current_->SAVEDATA()) return;
    _XIRC = 0;
    (void)ENDDIALOG(0);
}

bool INIEDITORDIALOG::QUERYCLOSE(bool checkOnly) {
    // Asked before Cancel, Escape and the close box end the dialog.
    if (checkOnly) _XIRC = -1;
    return INIEDITORWIN::QUERYCLOSE(checkOnly);
}

void INIEDITORDIALOG::controlEvent(gui::Control& c, gui::Event ev) {
    INIEDITORWIN::controlEvent(c, ev);
    // Until the constructor has stored the page there is nothing to update, so earlier events end
    // here.
    if (ev != gui::Event::SelectionChanged || !page_) return;
    if (c.name() == "TREEVIEW1" && current_) {
        current_->SETSELECTED();
        current_->DISPLAYDATA();
    } else if (c.name() == "TABVIEW1") {
        // current_ has to follow the new tab before it is used. The order of the two page calls
        // differs from the tree branch without effect, since DISPLAYDATA reads the selection
        // itself.
        GETCURRENTTAB();
        if (!current_) return;
        current_->DISPLAYDATA();
        current_->SETSELECTED();
        current_->MODECONTROLS();
    }
}

// ---- value field ----------------------------------------------------------------------------------

INIEDITSLE::INIEDITSLE(gui::Dialog* owner, const gui::ControlResource& res, QWidget* widget)
    : gui::Edit(owner, res, widget) {
    // The owner is asked at each release whether it offers IniEditSleOwner; if it does not, Enter
    // has no special effect here.
    setKeyFilter([this](gui::KeyEvent& ev) {
        if (ev.type == gui::KeyEvent::KeyUp && ev.key == kIniEditEnterKey)
            if (auto* page = ownerOffers<IniEditSleOwner>()) page->enterReleased();
        return false;
    });
}

// ---- page "Werte" ---------------------------------------------------------------------------------

TABEDITKEYVALUEWIN::TABEDITKEYVALUEWIN(QWidget* owner) : _OXBASEDIALOG(owner, "TabEditKeyValueWIN") {
    setClassName("TABEDITKEYVALUEDIALOG");
}

// Adopting SLEKEYVALUE as an INIEDITSLE is what connects the Enter key to enterReleased. The owner
// must already hold its OXINIEDITOR, because the initializer dereferences it.
TABEDITKEYVALUEDIALOG::TABEDITKEYVALUEDIALOG(INIEDITORDIALOG& owner)
    : TABEDITKEYVALUEWIN(owner.window()), _XOOWNER(owner), _XOINIEDITOR(*owner._XOINIEDITOR) {
    (void)adopt<INIEDITSLE>("SLEKEYVALUE");
    inieditErrorLine(*this);
    control("PBSELECT")->disable();
    on("PBSAVE", gui::Event::Clicked, [this] { (void)SAVEDATA(); });
    on("PBCOPY", gui::Event::Clicked, [this] { PBCOPY(); });
    on("PBDELETE", gui::Event::Clicked, [this] { PBDELETE(); });
    TRANSLATE();
    DISPLAYDATA();
    SETSELECTED();
    MODECONTROLS();
}

// Updates just the pointer that matches the selected kind. After a move from a group item to a
// key, node_ still names that item; the button states set by DISPLAYDATA decide which action is
// offered.
bool TABEDITKEYVALUEDIALOG::SETSELECTED() {
    CLEARERRMSG();
    selected_ = _XOOWNER.tree().selectedItem();
    if (selected_.empty()) return false;
    if (OXINIKEY* key = OXINIEDITOR::keyOf(_XOOWNER.tree(), selected_))
        key_ = key;
    else if (OXINISECTION* node = OXINIEDITOR::nodeOf(_XOOWNER.tree(), selected_))
        node_ = node;
    return true;
}

bool TABEDITKEYVALUEDIALOG::DISPLAYDATA() {
    CLEARERRMSG();
    auto& value = get<gui::Edit>("SLEKEYVALUE");
    auto& meta = get<gui::Edit>("MLEMETADATA");
    // Starts from empty, read-only fields and disabled buttons, then opens what the selection
    // permits, so the early return leaves everything locked.
    meta.setText("");
    value.setText("");
    value.setReadOnly(true);
    control("PBSAVE")->disable();
    control("PBCOPY")->disable();
    control("PBDELETE")->disable();
    const gui::TreeView& tree = _XOOWNER.tree();
    selected_ = tree.selectedItem();
    if (selected_.empty()) return false;
    if (OXINIKEY* key = OXINIEDITOR::keyOf(tree, selected_)) {
        key_ = key;
        value.setText(key->CVALUE());
        if (!key->ISREADONLY()) {
            value.setReadOnly(false);
            control("PBSAVE")->enable();
        }
        OXINIEDITOR::DISPLAYMETADATA(*key, meta);
    } else if (OXINISECTION* node = OXINIEDITOR::nodeOf(tree, selected_)) {
        node_ = node;
        // Other kinds of node keep both buttons disabled. The two flags are independent: an item
        // with _XLALLOWCOPY and _XLREADONLY both set can be copied but not deleted.
        if (node->ITYPE() == OXINISECTION::KKEYGROUPITEM || node->ITYPE() == OXINISECTION::KSECTIONGROUPITEM) {
            control("PBCOPY")->setEnabled(node->_XLALLOWCOPY);
            control("PBDELETE")->setEnabled(!node->_XLREADONLY);
        }
    }
    return true;
}

// Asks the tree instead of trusting key_, which may still hold a key shown earlier. Enter or OK on
// a section therefore does not write that older key.
bool TABEDITKEYVALUEDIALOG::CANSAVE() {
    const std::string selected = _XOOWNER.tree().selectedItem();
    OXINIKEY* key = OXINIEDITOR::keyOf(_XOOWNER.tree(), selected);
    if (!key || key->ISREADONLY()) return false;
    key_ = key;
    return true;
}

bool TABEDITKEYVALUEDIALOG::SAVEDATA() {
    CLEARERRMSG();
    if (!key_) return false;
    auto& field = get<gui::Edit>("SLEKEYVALUE");
    OXINIKEY& key = *key_;
    if (!key.CHECKINPUT(std::nullopt, &field)) {
        // The error list may be empty even though the check failed; front() would then be
        // undefined, so an empty text is shown.
        ERRMSG(key._XAERRORS.empty() ? std::string() : key._XAERRORS.front(), true);
        field.setFocus();
        return false;
    }
    auto& settings = *_XOINIEDITOR._XOINIFILE;
    const std::string typed = field.text();
    const bool written = settings.PUTDATA(key.CSECTION(), key.CNAME(), typed);
    const std::string stored = settings.GETSTRINGVALUE(key.CSECTION(), key.CNAME());
    // A save counts when the write reports success and the value read back equals the typed one
    // after trimming: typed "12 " and stored "12" pass.
    if (!written || common::trimSpaces(stored) != common::trimSpaces(typed)) {
        ERRMSG("Wert konnte nicht gespeichert werden");
        field.setFocus();
        return false;
    }
    // The key takes the text read back, not the typed one, so the display agrees with the file.
    key.SETVALUE(stored);
    // A saved name key renames its item in the tree.
    gui::TreeView& tree = _XOOWNER.tree();
    // A key's tree item is named by its number, so IID 17 is item "17". Its parent is the group
    // item and the parent above that is the group; if either is not a node, no renaming follows.
    const std::string keyItem = std::to_string(key.IID());
    const std::string itemName = tree.parent(keyItem);
    OXINISECTION* item = OXINIEDITOR::nodeOf(tree, itemName);
    OXINISECTION* group = OXINIEDITOR::nodeOf(tree, tree.parent(itemName));
    if (item && group) {
        // In a key group the name key depends on the item's index, while a section group has one
        // name key for its items. For other kinds it stays unset and nothing is renamed.
        std::optional<std::string> nameKey;
        if (item->ITYPE() == OXINISECTION::KKEYGROUPITEM)
            nameKey = OXINIEDITOR::nameKeyOf(*group, key.IGROUPINDEX());
        else if (item->ITYPE() == OXINISECTION::KSECTIONGROUPITEM)
            nameKey = common::trimSpaces(group->_XCNAMEKEY);
        if (nameKey && inieditSameName(*nameKey, key.CNAME())) {
            item->_XCDESCR = stored;
            (void)tree.setText(itemName, stored);
            if (item->_XLNAMEASPREFIX && !_XOINIEDITOR.UPDATEPREFIXES(*item, stored, true, true)) {
                // DISPLAYDATA clears the error line, so the message has to follow it. The value
                // itself is already written at this point; the failure concerns the prefixes.
                DISPLAYDATA();
                ERRMSG("Wert konnte nicht gespeichert werden");
                return false;
            }
        }
    }
    DISPLAYDATA();
    return true;
}

void TABEDITKEYVALUEDIALOG::PBCOPY() {
    if (!node_) return;
    gui::TreeView& tree = _XOOWNER.tree();
    if (node_->ITYPE() == OXINISECTION::KKEYGROUPITEM) {
        (void)_XOINIEDITOR.COPYKEYGROUPITEM(tree);
    } else if (node_->ITYPE() == OXINISECTION::KSECTIONGROUPITEM) {
        // The callback hands back the prompt's _XIRC: 0 after OK, -1 after a cancel.
        QWidget* owner = window();
        (void)_XOINIEDITOR.COPYSECTIONGROUPITEM(tree, [owner](OXINIKEY& key, const std::vector<std::string>& used) {
            INIEDITORVALUEDIALOG prompt(owner, key, used);
            prompt.SHOW();
            return static_cast<int>(prompt._XIRC);
        });
    }
    SETSELECTED();
    DISPLAYDATA();
}

void TABEDITKEYVALUEDIALOG::PBDELETE() {
    if (!node_) return;
    gui::TreeView& tree = _XOOWNER.tree();
    const int type = node_->ITYPE();
    if (type == OXINISECTION::KKEYGROUPITEM)
        (void)_XOINIEDITOR.DELETEKEYGROUPITEM(tree);
    else if (type == OXINISECTION::KSECTIONGROUPITEM)
        (void)_XOINIEDITOR.DELETESECTIONGROUPITEM(tree);
    // The deleted item's node and keys may be gone; the selection names what is current.
    key_ = nullptr;
    node_ = nullptr;
    // SETSELECTED sets one pointer at most, so both were emptied first; the other one stays null
    // instead of pointing at a deleted object.
    SETSELECTED();
    DISPLAYDATA();
}

void TABEDITKEYVALUEDIALOG::enterReleased() {
    if (CANSAVE()) (void)SAVEDATA();
}

// ---- value prompt ---------------------------------------------------------------------------------

INIEDITORVALUEWIN::INIEDITORVALUEWIN(QWidget* owner) : _OXBASEDIALOG(owner, "INIEditorValueWIN") {
    setClassName("INIEDITORVALUEDIALOG");
}

// The key is held by reference and must outlive the prompt; the used values are the prompt's own.
INIEDITORVALUEDIALOG::INIEDITORVALUEDIALOG(QWidget* owner, OXINIKEY& key, std::vector<std::string> used)
    : INIEDITORVALUEWIN(owner), key_(key), used_(std::move(used)) {
    setCaption(app::_T("Wert für") + " " + key_.CDESCR());
    setOwnCaption(true);
    inieditErrorLine(*this);
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

void INIEDITORVALUEDIALOG::PBOK() {
    CLEARERRMSG();
    auto& field = get<gui::Edit>("SLEVALUE");
    if (!key_.CHECKINPUT(std::nullopt, &field)) {
        ERRMSG(key_._XAERRORS.empty() ? std::string() : key_._XAERRORS.front(), true);
        field.setFocus();
        return;
    }
    // A used value that begins with the typed text counts as the same, without
    // regard to case: "P1" is taken beside "P10", an empty text beside any.
    const std::string wanted = common::zebUpper(common::trimSpaces(field.text()));
    // The test runs one way: typed "P10" is accepted beside a used "P1", as "P1" does not begin
    // with "P10". Without used values even an empty text passes here.
    const bool taken = std::any_of(used_.begin(), used_.end(), [&](const std::string& value) {
        return common::zebUpper(value).compare(0, wanted.size(), wanted) == 0;
    });
    if (taken) {
        ERRMSG("Wert nicht eindeutig");
        field.setFocus();
        return;
    }
    // Reached after both tests, so a rejected input leaves the key as it was.
    key_.SETVALUE(common::trimSpaces(field.text()));
    _XIRC = 0;
    (void)ENDDIALOG(0);
}

bool INIEDITORVALUEDIALOG::QUERYCLOSE(bool checkOnly) {
    // _XIRC starts at 0, so without this a cancelled prompt would look like OK to the copy.
    if (checkOnly) _XIRC = -1;
    return INIEDITORVALUEWIN::QUERYCLOSE(checkOnly);
}

void installIniEditor() {
    app::registerLaterDialog("INIEDITORDIALOG", [](app::WindowHandle owner, const std::vector<Value>& args) {
        app::DialogOutcome out;
        const std::string path = args.size() > 1 ? args[1].textOr() : std::string();
        // Exactly the file the manager backed up: neither project copy nor release file.
        auto settings = std::make_shared<OXCFGMANINIFILE>(path, false, false);
        settings->_XCFILENAME = args.size() > 2 ? args[2].textOr() : std::string();
        // Set before the dialog is built, since its constructor reads this name for the caption.
        settings->_XCFILENAMEKEY = settings->_XCFILENAME;
        INIEDITORDIALOG dlg(app::ownWidgetOf(owner), settings);
        if (dlg._XIRC == -1) {
            out.status = -1;
            return out;
        }
        dlg.SHOW();
        // Status 0 needs both the end code and _XIRC to be 0; a cancel sets _XIRC to -1 and so
        // gives 2.
        out.status = dlg.endCode() == 0 && dlg._XIRC == 0 ? 0 : 2;
        return out;
    });
}

}  // namespace tamo::classification
