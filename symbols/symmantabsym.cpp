/*
 * Edits the properties of one symbol. The constructor fills the choice boxes and creates the
 * helper objects; DISPLAYDATA then copies the symbol into the controls and, for the 3D body, the
 * inputs and outputs and the elevation, into members of the page. SAVEDATA gathers both back into
 * the symbol and refreshes the database and the symbol list. Sub-dialogs change only the page's
 * state or the tag style table, so their symbol data waits for the next save. MODECONTROLS must
 * follow a change of style or insert mode to keep the dependent controls right.
 */
#include "symbols/symmantabsym.h"

#include <QDialog>
#include <algorithm>
#include <filesystem>

#include "app/ui/laterdialog.h"

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/oytreeview.h"
#include "app/values/oyinifile.h"
#include "classification/obstext.h"
#include "classification/obsviews.h"
#include "classification/osystemlater.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/numtext.h"
#include "common/oxicon.h"
#include "common/strings.h"
#include "common/winhelpers.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "symbols/oxparts.h"
#include "symbols/oxsl.h"
#include "symbols/oxslsyms.h"
#include "symbols/oxsymvis.h"
#include "symbols/oxtagstyles.h"
#include "symbols/oxvgtypes.h"
#include "symbols/symlinks.h"

namespace tamo::symbols {

namespace {

const char* const kSymTabUserLabels[] = {"FTUSER1", "FTUSER2", "FTUSER3", "FTUSER4", "FTUSER5"};
// Labels and edits run in parallel with the symbol's five user fields: index 2 stands for FTUSER3,
// SLEUSER3 and _XCUSER3, so the order must stay the same in all of them.
const char* const kSymTabUserEdits[] = {"SLEUSER1", "SLEUSER2", "SLEUSER3", "SLEUSER4", "SLEUSER5"};

// The controls the page disables when no symbol can be edited.
const char* const kSymTabDataControls[] = {"FTBLOCK",    "SLEBLOCK",  "FTDESCR",     "SLEDESCR",  "PBEQUAL",
                                           "RBGINSMODE", "RBS",       "RBL",         "RBV",       "CBANNOTATIONSCALE",
                                           "FTCONVAL",   "SLECONVAL", "FTTYPE",      "CBTYPE",    "PBTYPES",
                                           "TVEA",       "PBEA",      "ICON1",       "FTVISTYPE", "SLETYPE",
                                           "FTVISSIZE",  "SLESIZE",   "FTVISINSERT", "SLEINSERT", "PBEDIT",
                                           "CBPHASE",    "CBIFC",     "CBFAMILY",    "CBPART",    "CBTAGSTYLE",
                                           "PBNEWTS",    "PBEDITTS",  "PBDELTS",     "PBCADTS",   "PBSAVE"};

std::string symTabLibraryIni() {
    return (std::filesystem::path(symbolSettings().libraryDataDirectory()) / "OXSL.INI").string();
}

// SAVEDATA parses the edit's text back into the number, so digits that this text leaves out are
// gone after showing and saving a symbol.
std::string symTabNumberText(double value) { return common::trimSpaces(num::str(value, 10, 3)); }

}  // namespace

SYMMANTABSYMPROPDIALOG::SYMMANTABSYMPROPDIALOG(SYMMANOWNER& owner) : SYMMANTABSYMPROPWIN(owner) {
    setClassName("SYMMANTABSYMPROPDIALOG");
    // Both controls are adopted under their own classes before other code fetches them by those
    // types.
    adopt<common::OXICON>("ICON1");
    adopt<app::OYTREEVIEW>("TVEA");
    // The captions of these labels come from the library's settings below, so they are kept out of
    // translation.
    for (const char* name : kSymTabUserLabels) ADDNOTRANSLATECONTROL(*control(name));
    common::SETTOOLTIP(*control("PBSAVE"), app::_T("Sympoleigenschaften speichern", "TOOLTIP"));

    fillConsumerClasses();
    auto& ifc = get<gui::ComboBox>("CBIFC");
    if (OXSL* sl = owner.OSL(); sl && sl->_XOIFC) sl->_XOIFC->CLASSES2LB(ifc);
    // DISPLAYPARTS dereferences parts_ and reads the current family, so the table and the family
    // box must be ready before it runs.
    parts_ = std::make_unique<OXPARTS>();
    parts_->FAMILIES2LB(get<gui::ComboBox>("CBFAMILY"));
    DISPLAYPARTS();

    app::OYINIFILE ini(symTabLibraryIni());
    for (int i = 0; i < 5; ++i) {
        // The last default carries its odd accent as the settings always had it.
        const std::string def = i == 4 ? "(user 5´)" : "(user " + std::to_string(i + 1) + ")";
        // For i = 0 the key is USER1 and the default "(user 1)", which gives the caption "(user
        // 1):" when the settings have no entry.
        control(kSymTabUserLabels[i])
            ->setCaption(ini.GETSTRINGVALUE("USERDATA", "USER" + std::to_string(i + 1), def) + ":");
    }

    auto& phase = get<gui::ComboBox>("CBPHASE");
    const char* phases[] = {"<ohne>", "1-phasig", "2-phasig", "3-phasig"};
    // Each row's value is its number less one: row 1 holds "0" and row 4 holds "3". DISPLAYDATA
    // selects by this value and SAVEDATA reads it back, so the rows must keep their order.
    for (int i = 0; i < 4; ++i) phase.addItem(app::_T(phases[i]), std::to_string(i));
    phase.setCurrentItemNo(1);

    // Inputs and outputs: a tree without a table, when the library defines one.
    classification::OYOSYSTEMS systems(symTabLibraryIni());
    // Without this system eaTree_ stays null: PBEA does nothing, and SAVEDATA returns the symbol's
    // text as it was loaded.
    if (const auto system = systems.GETOSYSTEMBYINDEX(7)) {
        eaTree_ = std::make_shared<OYOBS>(std::string(), system);
        eaTree_->CLEARNOTIFICATIONS();
        classification::SETUPTV(*eaTree_, get<app::OYTREEVIEW>("TVEA"));
    }

    // Created here as well as in DISPLAYDATA, so that PBEDIT has an object to work on before a
    // symbol has been shown. The tag style table must likewise exist before fillTagStyles uses it.
    vis_ = std::make_unique<OXSYMVIS>(true, true);
    tagStyles_ = std::make_unique<OXTAGSTYLES>();
    fillTagStyles({});

    on("PBEQUAL", gui::Event::Clicked, [this] { PBEQUAL(); });
    on("PBSAVE", gui::Event::Clicked, [this] { PBSAVE(); });
    on("PBPICKSYM", gui::Event::Clicked, [this] { PBPICKSYM(); });
    on("PBTYPES", gui::Event::Clicked, [this] { PBTYPES(); });
    on("PBEDIT", gui::Event::Clicked, [this] { PBEDIT(); });
    on("PBEA", gui::Event::Clicked, [this] { PBEA(); });
    on("PBNEWTS", gui::Event::Clicked, [this] { PBNEWTS(); });
    on("PBEDITTS", gui::Event::Clicked, [this] { PBEDITTS(); });
    on("PBDELTS", gui::Event::Clicked, [this] { PBDELTS(); });
    on("PBCADTS", gui::Event::Clicked, [this] { PBCADTS(); });
}

// Defined here because destroying the objects held by unique pointers needs their complete types,
// which this file includes.
SYMMANTABSYMPROPDIALOG::~SYMMANTABSYMPROPDIALOG() = default;

void SYMMANTABSYMPROPDIALOG::controlEvent(gui::Control& c, gui::Event ev) {
    SYMMANTABSYMPROPWIN::controlEvent(c, ev);
    const std::string& name = c.name();
    if (ev == gui::Event::SelectionChanged && (name == "CBFAMILY" || name == "CBTAGSTYLE" || name == "CBTYPE" ||
                                               name == "CBPHASE" || name == "CBIFC" || name == "CBPART")) {
        // The part list depends on the family, so it is rebuilt before the controls are adjusted.
        // The other boxes only need the adjustment.
        if (name == "CBFAMILY") DISPLAYPARTS();
        MODECONTROLS();
    } else if (ev == gui::Event::Clicked && (name == "RBS" || name == "RBL" || name == "RBV")) {
        // The insert mode decides whether the annotation box can be used, so a click on a radio
        // button has to pass through here too.
        MODECONTROLS();
    }
}

// Called by the constructor and again after the class dialog. The refill does not restore a
// selection; PBTYPES sets the row itself.
void SYMMANTABSYMPROPDIALOG::fillConsumerClasses() {
    OXVGTYPES types;
    auto& lb = get<gui::ListBox>("CBTYPE");
    types.TYPES2LB(lb);
    // The scroll range follows the widest entry plus a margin of 8: if the widest text measures
    // 200, the extent is 208. With no entries it is 8.
    int widest = 0;
    for (int no = 1; no <= lb.itemCount(); ++no) widest = std::max(widest, lb.textWidth(lb.itemText(no)));
    lb.setHorizontalExtent(widest + 8);
    // Also refilled after the dialog is shown: the label is translated here.
    control("FTTYPE")->setCaption(
        app::_T(types._XCDESCR.empty() ? std::string("Verbraucherklasse Starkstrom:") : types._XCDESCR, "FIXEDTEXT"));
}

// Rebuilds the box, which can change its current row, so the handlers that add, edit or delete a
// style call MODECONTROLS afterwards.
void SYMMANTABSYMPROPDIALOG::fillTagStyles(const std::string& select) {
    tagStyles_->STYLES2LB(get<gui::ComboBox>("CBTAGSTYLE"), select.empty() ? "-1" : select);
}

// The value of the family row is a position as text; atoi turns an empty value into 0. The first
// part is preselected, so a caller that wants another part must choose it after this call, as
// DISPLAYDATA does.
void SYMMANTABSYMPROPDIALOG::DISPLAYPARTS() {
    auto& part = get<gui::ComboBox>("CBPART");
    part.clear();
    const auto& family = get<gui::ComboBox>("CBFAMILY");
    const int position = std::atoi(family.currentValue().c_str());
    for (const auto& name : parts_->partsOf(position)) part.addItem(name);
    if (part.itemCount() > 0) part.setCurrentItemNo(1);
}

// The order of the tests matters: the annotation box counts only when neither RBV nor RBL is
// checked. RBL together with a checked annotation box gives KINSMODEL; nothing checked at all
// gives KINSMODES.
int SYMMANTABSYMPROPDIALOG::insertMode() const {
    if (get<gui::Button>("RBV").isChecked()) return OXSLSYM::KINSMODEV;
    if (get<gui::Button>("RBL").isChecked()) return OXSLSYM::KINSMODEL;
    if (get<gui::Button>("CBANNOTATIONSCALE").isChecked()) return OXSLSYM::KINSMODESA;
    return OXSLSYM::KINSMODES;
}

// The counterpart of insertMode. A value that matches none of the modes is shown as RBS without
// annotation, so the next save stores KINSMODES for it.
void SYMMANTABSYMPROPDIALOG::showInsertMode(int mode) {
    auto& annotation = get<gui::Button>("CBANNOTATIONSCALE");
    annotation.setChecked(false);
    annotation.setEnabled(false);
    auto* group = radioGroup("RBGINSMODE");
    if (mode == OXSLSYM::KINSMODEV) {
        group->check("RBV");
    } else if (mode == OXSLSYM::KINSMODEL) {
        group->check("RBL");
    } else {
        group->check("RBS");
        annotation.setChecked(mode == OXSLSYM::KINSMODESA);
        if (mode != OXSLSYM::KINSMODESA) annotation.setEnabled(true);
    }
}

// Reads the tree anew from eaText_, which replaces whatever it held. DISPLAYDATA uses this to load
// a symbol and PBEA to drop edits after a cancel.
void SYMMANTABSYMPROPDIALOG::fillEaTree() {
    if (!eaTree_) return;
    auto& tv = get<app::OYTREEVIEW>("TVEA");
    classification::READFROMSTRING(*eaTree_, eaText_);
    classification::OBS2TV(*eaTree_, tv, classification::TvSelection(0));
}

void SYMMANTABSYMPROPDIALOG::DISPLAYDATA() {
    SYMMANOWNER& w = OWNER();
    const OYOBPTR ob = w.OCURRENTOB();
    readOnly_ = ob && w.OOBS() && w.OOBS()->CHECKPROTECTED(common::trimSpaces(ob->_XCOZ));
    // The page shares the symbol object with the owner, so SAVEDATA changes that same object. With
    // no current symbol the controls keep their content, and emptying them is left to BLANKDATA.
    sym_ = w.OCURRENTSYM();
    if (!sym_) return;
    get<gui::Edit>("SLEBLOCK").setCaption(common::trimSpaces(sym_->_XCDWG));
    get<gui::Edit>("SLEDESCR").setCaption(common::rtrimSpaces(sym_->_XCDESCR));
    showInsertMode(sym_->_XSIINSMODE);
    get<gui::Edit>("SLECONVAL").setCaption(symTabNumberText(sym_->_XFCONVAL));

    auto& types = get<gui::ListBox>("CBTYPE");
    types.setCurrentItemNo(types.findValue(std::to_string(sym_->_XSIVGTYPE)));
    auto& ifc = get<gui::ComboBox>("CBIFC");
    // Here the class number serves as the row, while SAVEDATA reads the row's value; the two agree
    // only as long as row n carries the value n. With 12 rows, class 12 selects row 12, and
    // classes 0 and 13 select none.
    ifc.setCurrentItemNo(sym_->_XIIFCCLASS >= 1 && sym_->_XIIFCCLASS <= ifc.itemCount() ? sym_->_XIIFCCLASS : 0);

    // A family or part the file no longer lists chooses no row; saving then
    // keeps the stored texts unless the user chooses a family.
    auto& family = get<gui::ComboBox>("CBFAMILY");
    auto& part = get<gui::ComboBox>("CBPART");
    const std::string storedFamily = common::trimSpaces(sym_->_XCBKFAMILY);
    // Row 1 stands for "no family", which is why an empty text selects it and SAVEDATA clears both
    // texts when it finds that row.
    family.setCurrentItemNo(storedFamily.empty() ? 1 : family.findText(storedFamily));
    // Has to come between the two choices: it needs the family just selected, and it refills the
    // part box in which the stored part is then looked up.
    DISPLAYPARTS();
    if (!storedFamily.empty()) part.setCurrentItemNo(part.findText(common::trimSpaces(sym_->_XCBKPART)));

    // Kept besides the tree because it is what gets saved when there is no tree, and what PBEA
    // falls back to after a cancel.
    eaText_ = sym_->_XCEA;
    fillEaTree();
    get<gui::Edit>("SLEKCFG").setCaption(sym_->_XCKCFG);
    const std::string* users[] = {&sym_->_XCUSER1, &sym_->_XCUSER2, &sym_->_XCUSER3, &sym_->_XCUSER4, &sym_->_XCUSER5};
    for (int i = 0; i < 5; ++i) get<gui::Edit>(kSymTabUserEdits[i]).setCaption(*users[i]);
    get<gui::ComboBox>("CBPHASE").selectValue(std::to_string(sym_->_XIPHASE));

    // A new object for each symbol, so that no body or clearance of the previous one remains if a
    // string sets only some of the values.
    vis_ = std::make_unique<OXSYMVIS>(true, true);
    vis_->READFROMDATASTRING(sym_->_XCVIS, true);
    vis_->READFROMCLEARANCESTRING(sym_->_XCCL1, 1);
    vis_->READFROMCLEARANCESTRING(sym_->_XCCL2, 2);
    vis_->DISPLAYDATA(get<common::OXICON>("ICON1"), get<gui::Edit>("SLETYPE"), get<gui::Edit>("SLESIZE"),
                      get<gui::Edit>("SLEINSERT"));
    // The flag is "3D" or nothing; the padding of the field is no value.
    elevation_ = common::trimSpaces(sym_->_XC2DELEVATION);
    get<gui::ComboBox>("CBTAGSTYLE").selectValue(std::to_string(tagStyles_->CHECKSTYLE(sym_->_XITAGSTYLE)));
    // Comes last because it reads the style and the insert mode that were set above.
    MODECONTROLS();
}

// Without sym_, SAVEDATA returns false, so the blanked edits cannot overwrite a symbol. The boxes
// that are not emptied here keep their last content, which is then not saved either.
void SYMMANTABSYMPROPDIALOG::BLANKDATA() {
    sym_.reset();
    for (const char* name : {"SLEBLOCK", "SLEDESCR", "SLECONVAL", "SLETYPE", "SLESIZE", "SLEINSERT"})
        get<gui::Edit>(name).setCaption("");
    for (const char* name : {"RBS", "RBL", "RBV", "CBANNOTATIONSCALE"}) get<gui::Button>(name).setChecked(false);
    get<app::OYTREEVIEW>("TVEA").deleteAll();
    get<common::OXICON>("ICON1").BLANK();
}

// Fills the symbol in memory first and writes it to the database at the end. A false result can
// therefore mean that no symbol was shown, that there is no database, or that the refresh failed;
// in the last two cases the object already holds the new values.
bool SYMMANTABSYMPROPDIALOG::SAVEDATA() {
    if (!sym_) return false;
    SYMMANOWNER& w = OWNER();
    sym_->_XCDESCR = common::rtrimSpaces(get<gui::Edit>("SLEDESCR").text());
    sym_->_XSIINSMODE = static_cast<std::int16_t>(insertMode());
    sym_->_XFCONVAL = num::val(common::trimSpaces(get<gui::Edit>("SLECONVAL").text()));
    const auto& types = get<gui::ListBox>("CBTYPE");
    // The class is stored by the row's value, not its position; with no row chosen it becomes 0.
    sym_->_XSIVGTYPE = static_cast<std::int16_t>(
        types.currentItemNo() > 0 ? std::atoi(types.itemValue(types.currentItemNo()).c_str()) : 0);
    const auto& ifc = get<gui::ComboBox>("CBIFC");
    // With no row chosen the class falls back to 1, not 0.
    sym_->_XIIFCCLASS = ifc.currentItemNo() > 0 ? std::atoi(ifc.currentValue().c_str()) : 1;
    const auto& family = get<gui::ComboBox>("CBFAMILY");
    // Row 1 clears family and part, and a later row stores the two shown texts. Row 0 matches
    // neither branch, so a stored family that the box does not list stays as it is.
    if (family.currentItemNo() == 1) {
        sym_->_XCBKFAMILY.clear();
        sym_->_XCBKPART.clear();
    } else if (family.currentItemNo() > 1) {
        sym_->_XCBKFAMILY = family.currentText();
        sym_->_XCBKPART = get<gui::ComboBox>("CBPART").currentText();
    }
    // Edits accepted in PBEA live in the tree alone, so the tree goes before the loaded text
    // whenever there is one.
    sym_->_XCEA = eaTree_ ? classification::SAVE2STRING(*eaTree_) : eaText_;
    sym_->_XCKCFG = common::trimSpaces(get<gui::Edit>("SLEKCFG").text());
    sym_->_XCVIS = vis_->BUILDDATASTRING();
    sym_->_XCCL1 = vis_->BUILDCLEARANCESTRING(1);
    sym_->_XCCL2 = vis_->BUILDCLEARANCESTRING(2);
    std::string* users[] = {&sym_->_XCUSER1, &sym_->_XCUSER2, &sym_->_XCUSER3, &sym_->_XCUSER4, &sym_->_XCUSER5};
    for (int i = 0; i < 5; ++i) *users[i] = common::trimSpaces(get<gui::Edit>(kSymTabUserEdits[i]).text());
    sym_->_XIPHASE = std::atoi(get<gui::ComboBox>("CBPHASE").currentValue().c_str());
    sym_->_XC2DELEVATION = elevation_;
    sym_->_XITAGSTYLE = std::atoi(get<gui::ComboBox>("CBTAGSTYLE").currentValue().c_str());
    // Checked only here, so the symbol object has taken the input even when nothing can be written
    // to a database.
    if (!w.OSYMS() || !w.OSYMS()->_XODB) return false;
    return sym_->REFRESH(*w.OSYMS()->_XODB, &w.OLVSYMS());
}

void SYMMANTABSYMPROPDIALOG::ENABLECONTROLS() {
    SYMMANOWNER& w = OWNER();
    // Both conditions lock the whole page, including the pick button, which DISABLECONTROLS hides.
    // readOnly_ comes from DISPLAYDATA, so that call has to come first.
    if (readOnly_ || (w.OSL() && w.OSL()->_XLGROUPDATAREDIRECTED)) {
        DISABLECONTROLS();
        return;
    }
    // The annotation box is left out because MODECONTROLS decides on it from the state of RBS.
    for (const char* name : kSymTabDataControls)
        if (std::string(name) != "CBANNOTATIONSCALE") control(name)->setEnabled(true);
    if (w._XLNOCALLBACKS)
        control("PBPICKSYM")->hide();
    else
        control("PBPICKSYM")->show();
    control("PBPICKSYM")->setEnabled(true);
    // Must follow the loop: MODECONTROLS returns early while the style box is disabled, and the
    // loop has just enabled buttons that it may have to disable again.
    MODECONTROLS();
}

void SYMMANTABSYMPROPDIALOG::DISABLECONTROLS() {
    for (const char* name : kSymTabDataControls) control(name)->setEnabled(false);
    control("PBPICKSYM")->hide();
}

void SYMMANTABSYMPROPDIALOG::MODECONTROLS() {
    auto& styles = get<gui::ComboBox>("CBTAGSTYLE");
    // The style box tells whether the page is editable. Without this test, showing a symbol on a
    // locked page would enable single buttons again.
    if (!styles.isEnabled()) return;
    // The entry with value "0" counts as no style, so it can be neither edited nor handed to CAD.
    const bool chosen = styles.currentValue() != "0" && styles.currentItemNo() > 0;
    control("PBEDITTS")->setEnabled(chosen);
    control("PBCADTS")->setEnabled(chosen);
    // Only the last row can be deleted, and never the first: with 4 rows the button is enabled at
    // row 4 alone, with a single row not at all. PBDELTS relies on this, as it passes no style to
    // DELETETAGSTYLE.
    control("PBDELTS")->setEnabled(styles.currentItemNo() > 1 && styles.currentItemNo() == styles.itemCount());
    // Annotation scaling goes with RBS only. A check mark left under another mode does no harm to
    // the result, since insertMode tests the other modes first.
    control("CBANNOTATIONSCALE")->setEnabled(get<gui::Button>("RBS").isChecked());
}

// Saves the whole page at once, so other pending input is written together with the copied
// description.
void SYMMANTABSYMPROPDIALOG::PBEQUAL() {
    get<gui::Edit>("SLEDESCR").setCaption(get<gui::Edit>("SLEBLOCK").text());
    SAVEDATA();
}

void SYMMANTABSYMPROPDIALOG::PBPICKSYM() { OWNER().CALLCADPICKSYM(); }

void SYMMANTABSYMPROPDIALOG::PBTYPES() {
    const auto& types = get<gui::ListBox>("CBTYPE");
    // The dialog expects a position counted from 0: row 3 becomes 2. With no row chosen, 0 - 1 is
    // raised to 0.
    const int position = std::max(types.currentItemNo() - 1, 0);
    const auto outcome = app::showLaterDialog("OXVGDIALOG", app::handleOf(window()), {Value(position)});
    if (!outcome || outcome->status != 0) return;
    fillConsumerClasses();
    auto& lb = get<gui::ListBox>("CBTYPE");
    // The row is searched by the class stored in the symbol, because rows may have moved in the
    // dialog. Without a symbol, or if the class is no longer listed, row 1 is chosen.
    const int row = sym_ ? lb.findValue(std::to_string(sym_->_XSIVGTYPE)) : 0;
    lb.setCurrentItemNo(row > 0 ? row : 1);
}

// The 3D body dialog is opened by name: {called-by-CAD flag, body text,
// clearance 1, clearance 2, elevation text}; after OK its results "VIS",
// "CLEAR1", "CLEAR2" and "_XCELEVATION" replace what the page holds.
void SYMMANTABSYMPROPDIALOG::PBEDIT() {
    // The arguments are matched by position, so their order must stay as described above. They
    // come from the page's state, so body edits not yet saved are carried into the dialog.
    const auto outcome = app::showLaterDialog("OXSYMVISDIALOG", app::handleOf(window()),
                                              {Value(false), Value(vis_->BUILDDATASTRING(true)),
                                               Value(vis_->BUILDCLEARANCESTRING(1)),
                                               Value(vis_->BUILDCLEARANCESTRING(2)), Value(elevation_)});
    if (!outcome || outcome->status != 0) return;
    // A result that is missing gives nullopt and leaves the page's value as it is; a result that
    // is present but empty is still applied.
    const auto text = [&](const char* key) -> std::optional<std::string> {
        auto it = outcome->results.find(key);
        if (it == outcome->results.end()) return std::nullopt;
        return it->second.textOr();
    };
    if (auto v = text("VIS")) vis_->READFROMDATASTRING(*v, true);
    if (auto v = text("CLEAR1")) vis_->READFROMCLEARANCESTRING(*v, 1);
    if (auto v = text("CLEAR2")) vis_->READFROMCLEARANCESTRING(*v, 2);
    if (auto v = text("_XCELEVATION")) elevation_ = *v;
    // Only the display is refreshed here; the symbol receives the new body, clearances and
    // elevation in SAVEDATA.
    vis_->DISPLAYDATA(get<common::OXICON>("ICON1"), get<gui::Edit>("SLETYPE"), get<gui::Edit>("SLESIZE"),
                      get<gui::Edit>("SLEINSERT"));
}

void SYMMANTABSYMPROPDIALOG::PBEA() {
    if (!eaTree_) return;
    const std::string key = get<app::OYTREEVIEW>("TVEA").selectedItem();
    auto request = std::make_shared<classification::OSYSTEMREQUEST>();
    // The request gets a plain pointer and the page remains the owner, so the explorer works
    // directly on eaTree_. That is why a cancel has to rebuild the tree from the loaded text.
    request->tree = eaTree_.get();
    request->start = key.empty() ? nullptr : eaTree_->SEEKOB(key);
    const auto outcome = app::showLaterDialog("OSYSTEMDIALOG", app::handleOf(window()), {Value(request)});
    auto& tv = get<app::OYTREEVIEW>("TVEA");
    if (!outcome || outcome->status != 0) {
        fillEaTree();
        return;
    }
    OYOBPTR select;
    // The explorer may name the item to select by its code. Without that result, or if the code is
    // not found, the view falls back to the default selection.
    if (auto it = outcome->results.find("OZ"); it != outcome->results.end())
        select = eaTree_->SEEKOB(it->second.textOr());
    classification::OBS2TV(*eaTree_, tv, select ? classification::TvSelection(select) : classification::TvSelection(0));
}

void SYMMANTABSYMPROPDIALOG::PBNEWTS() {
    // The dialog fills this object in place. It joins the table only after OK, so a cancelled
    // dialog leaves no trace there.
    auto style = std::make_shared<OXTAGSTYLE>();
    OXTAGSTYLEDIALOG dlg(window(), false, *tagStyles_, *style, true);
    dlg.SHOW();
    if (dlg._XSIRC != 0) return;
    tagStyles_->ADDSTYLE(style);
    fillTagStyles(style->_XCNAME);
    MODECONTROLS();
}

void SYMMANTABSYMPROPDIALOG::PBEDITTS() {
    const int number = std::atoi(get<gui::ComboBox>("CBTAGSTYLE").currentValue().c_str());
    // The box value is the style's number. Value "0", an empty value or a number the table does
    // not know ends the handler before a dialog opens.
    const OXTAGSTYLEPTR chosen = number > 0 ? tagStyles_->GETSTYLEBYINDEX(number) : nullptr;
    if (!chosen) return;
    // The dialog works on a copy, so a cancel leaves the stored style unchanged; EDITSTYLE takes
    // the copy over after OK.
    OXTAGSTYLE edited = *chosen;
    OXTAGSTYLEDIALOG dlg(window(), false, *tagStyles_, edited, false);
    dlg.SHOW();
    if (dlg._XSIRC != 0) return;
    tagStyles_->EDITSTYLE(edited);
    fillTagStyles(edited._XCNAME);
    MODECONTROLS();
}

void SYMMANTABSYMPROPDIALOG::PBDELTS() {
    // The second button is the default, so pressing Enter does not delete. An answer other than
    // Yes leaves the table as it is.
    if (app::MBOX(app::handleOf(window()), "Sind Sie sicher ?", "Anfrage",
                  gui::MB_YESNO | gui::MB_DEFBUTTON2 | gui::MB_ICONQUESTION) != gui::IDYES)
        return;
    auto& styles = get<gui::ComboBox>("CBTAGSTYLE");
    const int row = styles.currentItemNo();
    // The name of the row above is read before the box is rebuilt, so that the selection moves up:
    // deleting row 4 selects the style shown in row 3.
    const std::string before = row > 1 ? styles.itemText(row - 1) : std::string();
    tagStyles_->DELETETAGSTYLE();
    fillTagStyles(before);
    MODECONTROLS();
}

void SYMMANTABSYMPROPDIALOG::PBCADTS() {
    const int number = std::atoi(get<gui::ComboBox>("CBTAGSTYLE").currentValue().c_str());
    // The entry without a style has the value "0", and an empty value also converts to 0, so CAD
    // is called only for a real style number.
    if (number > 0) OWNER().CALLCADPICKTAGSTYLE(number);
}

}  // namespace tamo::symbols
