/*
 * Edits the type and the user-defined attributes of the symbol entry selected in a property
 * dialog, then spreads them over the objects that belong to it. DISPLAYDATA fills the type list
 * and the set box from the entry's object, DISPLAYUDAS loads the chosen set into currentSet_, and
 * selAtt_ follows the selected attribute row. SAVEUDADATA takes one typed value into that list,
 * SAVEDATA writes type and list to the entry, and SAVEALL carries entries to objects, so they are
 * needed in that order. PBADD and PBSTRUCT change the type library itself and note it in
 * libChanged_.
 */
#include "symbols/symproptabs.h"

#include <QDialog>

#include <any>

#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/values/oysetup.h"
#include "classification/osystemlater.h"
#include "classification/osystempick.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/strings.h"
#include "objects/dialogs/itemeditor.h"
#include "objects/docmanlinks.h"
#include "objects/oxi.h"
#include "objects/oxidocmanager.h"
#include "objects/uda.h"
#include "objects/udaset.h"
#include "platform/fs/fs.h"
#include "symbols/docmanlibrary.h"
#include "symbols/oxsl.h"

namespace tamo::symbols {

using objects::SLLISTBOX;
using objects::SLSLE;
using objects::UDA;
using objects::UDAPTR;
using objects::UDAS;
using objects::UDASETS;

namespace {

// Name of the attribute under which an object remembers its attribute set; DISPLAYDATA reads it to
// preselect the set and SAVEDATA writes it.
constexpr const char* kTypeTabSetAttribute = "INT_UDASET";

// Gives null for a missing row, a row without a value and a value of another kind; the pointer
// form of any_cast does not throw. The "<ohne>" row carries no value, so choosing it reaches
// SAVEDATA as null and clears the type.
classification::OYOBPTR typeTabTypeOfRow(const gui::ListView& lv, int no) {
    const gui::ListViewItem* row = lv.itemRef(no);
    if (!row || !row->value.has_value()) return nullptr;
    const auto* p = std::any_cast<classification::OYOBPTR>(&row->value);
    return p ? *p : nullptr;
}

// Falls back to an empty list when the link creates none, so callers can use the result without a
// null test.
std::shared_ptr<UDAS> typeTabList(const std::string& name) {
    std::unique_ptr<UDAS> list = objects::docManLinks().createAttributeList(name);
    return list ? std::shared_ptr<UDAS>(std::move(list)) : std::make_shared<UDAS>();
}

bool typeTabHasProp(const OXIOBJECT& o, int id) { return o.SEEKPROP(OXI::CVTAG(id)) != 0; }

// The entry a listed object belongs to (its cargo holds the entry's number).
SymbolRecordPtr typeTabEntryOf(const OXIDATAIPC& data, const OXIOBJECT& object) {
    if (!object._XUCARGO.isNumber()) return nullptr;
    const int number = static_cast<int>(object._XUCARGO.number());
    for (const auto& e : data.ASYMS())
        if (e && e->_XSIITEMINDEX == number) return e;
    return nullptr;
}

}  // namespace

// Null when the host has no library or one of another kind; callers test for it before they use
// the type or group data.
OXSL* propTabLibrary(const OXPROPDIALOG& host) {
    auto* lib = dynamic_cast<DocManSymbolLibrary*>(host.OSL());
    return lib ? &lib->library() : nullptr;
}

// ---- layout -------------------------------------------------------------------------------------

OXPROPTABTYPEWIN::OXPROPTABTYPEWIN(OXPROPDIALOG& owner) : OXPROPTAB(owner, "oxPropTabTypeWIN") {}

OXPROPTABTYPEDIALOG::OXPROPTABTYPEDIALOG(OXPROPDIALOG& owner) : OXPROPTABTYPEWIN(owner) {
    setClassName("OXPROPTABTYPEDIALOG");
    // The three controls are adopted under their special classes before anything fetches them, as
    // later code asks for LVATTS as app::OXLV.
    adopt<app::OXLV>("LVATTS").setSingleSelection(true);
    adopt<SLSLE>("SLEVALUE");
    adopt<SLLISTBOX>("LBVALUE");
    get<gui::ListView>("LVTYPES").setGridLines(true);
    get<gui::ListView>("LVATTS").setGridLines(true);
    auto& prompt = *control("FTPROMPT");
    ADDNOTRANSLATECONTROL(prompt);
    prompt.setColours(0x0000FF);
    control("PBSAVE")->setTooltip(app::_T("aktuellen Attributwert speichern"));

    attribs_ = typeTabList("UDA");
    // Built from the attribute list and its ini file, so attribs_ has to be loaded before this
    // line.
    sets_ = std::make_unique<UDASETS>(*attribs_, attribs_->_XCINIFILE);
    attribs_->SETUPLV(get<gui::ListView>("LVATTS"), false);
    managed_ = app::CHECK_MANAGED_WORKSPACE(true);
    if (managed_) {
        control("PBSTRUCT")->disable();
        control("PBADD")->disable();
    }
    on("PBADD", gui::Event::Clicked, [this] { PBADD(); });
    on("PBSTRUCT", gui::Event::Clicked, [this] { PBSTRUCT(); });
    on("PBSAVE", gui::Event::Clicked, [this] { PBSAVE(); });
}

OXPROPTABTYPEDIALOG::~OXPROPTABTYPEDIALOG() = default;

bool OXPROPTABTYPEDIALOG::entryLinked(const OXIOBJECT& entryObject) {
    const std::string panel = entryObject.GETPROPVALUE(OXI::KPROPPANELOZ);
    // A blank panel number ends the test before the search. A linked entry keeps the attributes of
    // its panel, which is why the set box is locked for it and SAVEDATA and SAVEALL leave its
    // pairs alone.
    return !common::trimSpaces(panel).empty() && panels_.SEEK(panel) != nullptr;
}

// ---- display ------------------------------------------------------------------------------------

void OXPROPTABTYPEDIALOG::DISPLAYDATA() {
    SymbolRecordPtr entry = owner().OCURRENTSYM();
    if (!owner().OCURRENTSYMGROUP() || !entry || !entry->_XUCARGO) {
        BLANKDATA();
        return;
    }
    const OXIOBJECT& object = *entry->_XUCARGO;
    for (const char* name : {"FTTYPE", "LVTYPES", "LBSETS", "LVATTS", "PBSAVE", "SLEVALUE", "LBVALUE", "MLEVALUE"})
        control(name)->enable();
    // Blank left them off; managed workspaces keep them off.
    control("PBADD")->setEnabled(!managed_);
    control("PBSTRUCT")->setEnabled(!managed_);

    auto& types = get<gui::ListView>("LVTYPES");
    const std::string type = object.GETPROPVALUE(OXI::KPROPTYPE);
    OXSL* lib = propTabLibrary(owner());
    OXSLSYMGROUPPTR group = lib ? lib->GETSYMGROUPFROMSYMOZ(entry->_XCOZ) : nullptr;
    if (group) {
        group->SETUPTYPESLV(types);
        group->TYPES2LV(types, true, type);
    } else {
        // Without a symbol group there are no types to offer; a single row without a value stands
        // for "no type" and is made current.
        types.deleteAll();
        gui::ListViewItem none;
        none.texts["TYPES_CAD"] = "-";
        none.texts["TYPES_DESCR"] = app::_T("<ohne>");
        types.addItem(none);
        types.setCurrentItemNo(1);
    }

    linked_ = entryLinked(object);

    UDAS read;
    read.READFROMOBJECT(object);
    if (UDAPTR set = read.SEEKINTATT(kTypeTabSetAttribute)) setName_ = set->_XCVALUE;

    auto& sets = get<gui::ComboBox>("LBSETS");
    sets.clear();
    sets.addItem(app::_T("<ohne>"), "");
    // Position 1 is "<ohne>", which stays chosen when no set matches the recorded name.
    int select = 1;
    for (int k = 1; k <= sets_->IHOWMANY(); ++k) {
        const auto set = sets_->GETSETBYINDEX(k);
        if (!set) continue;
        // The item's value is the set's index, because gaps make it differ from the position. If
        // set 2 is missing, set 1 sits at position 2 and set 3 at position 3 with the value "3",
        // and chosenSetList still finds the right set.
        const int no = sets.addItem(set->_XCNAME, std::to_string(k));
        if (!setName_.empty() && objects::sameAttributeName(set->_XCNAME, setName_)) select = no;
    }
    sets.setCurrentItemNo(select);
    // Must follow the selection above, since a linked entry is put back to "<ohne>" here, and must
    // precede DISPLAYUDAS, which reads its set from the box.
    MODEUDAS(!linked_);
    DISPLAYUDAS();
}

void OXPROPTABTYPEDIALOG::BLANKDATA() {
    get<gui::ListView>("LVTYPES").deleteAll();
    for (const char* name : {"FTTYPE", "LVTYPES", "LBSETS", "LVATTS", "PBSAVE", "SLEVALUE", "LBVALUE", "MLEVALUE"})
        control(name)->disable();
    // Without an entry there is no group to choose or define types for.
    control("PBADD")->disable();
    control("PBSTRUCT")->disable();
}

void OXPROPTABTYPEDIALOG::MODEUDAS(bool enable) {
    auto& sets = get<gui::ComboBox>("LBSETS");
    if (!enable) sets.setCurrentItemNo(1);
    sets.setEnabled(enable);
}

std::shared_ptr<UDAS> OXPROPTABTYPEDIALOG::chosenSetList() const {
    const auto& sets = get<gui::ComboBox>("LBSETS");
    const int no = sets.currentItemNo();
    const std::string value = no > 0 ? sets.itemValue(no) : std::string();
    // The "<ohne>" item has an empty value and so gives no list. Otherwise the result is the set's
    // own list, shared and not copied, so edits in the page are made directly in it.
    if (value.empty()) return nullptr;
    const auto set = sets_->GETSETBYINDEX(std::atoi(value.c_str()));
    return set ? set->_XOUDAS : nullptr;
}

bool OXPROPTABTYPEDIALOG::DISPLAYUDAS() {
    auto& lv = get<app::OXLV>("LVATTS");
    SymbolRecordPtr entry = owner().OCURRENTSYM();
    std::shared_ptr<UDAS> list = entry && entry->_XUCARGO ? chosenSetList() : nullptr;
    if (!list) {
        lv.deleteAll();
        lv.disable();
        control("FTPROMPT")->setCaption("");
        get<gui::Edit>("SLEVALUE").setText("");
        control("SLEVALUE")->disable();
        get<gui::ListBox>("LBVALUE").clear();
        control("LBVALUE")->disable();
        control("MLEVALUE")->disable();
        control("PBSAVE")->disable();
        // A null currentSet_ is how SAVEDATA learns that no set is chosen; selAtt_ goes with it,
        // as it would point into a list no longer shown.
        currentSet_ = nullptr;
        selAtt_ = nullptr;
        return false;
    }
    lv.enable();
    currentSet_ = list;
    // The list belongs to the set and may still hold another entry's values, so it is read again
    // from this entry's object before it is shown.
    currentSet_->READFROMOBJECT(*entry->_XUCARGO, true);
    currentSet_->DATA2LV(lv, 1, false);
    SETSELECTEDATT();
    SETINPUTMODE();
    return true;
}

void OXPROPTABTYPEDIALOG::SETSELECTEDATT() {
    selAtt_ = nullptr;
    const auto& lv = get<app::OXLV>("LVATTS");
    const auto selected = lv.selectedItems();
    // Only a single selected row counts; with none or several, selAtt_ stays null and SAVEUDADATA
    // refuses to store.
    if (selected.size() == 1) selAtt_ = objects::udaOfRow(lv, selected.front());
}

bool OXPROPTABTYPEDIALOG::SETINPUTMODE() {
    return objects::showUdaInput(selAtt_.get(), *control("FTPROMPT"), get<gui::Edit>("SLEVALUE"),
                                 get<gui::Edit>("MLEVALUE"), get<gui::ListBox>("LBVALUE"), *control("PBSAVE"));
}

bool OXPROPTABTYPEDIALOG::SAVEUDADATA() {
    if (!selAtt_ || !currentSet_) return false;
    UDA& a = *selAtt_;
    // Values with an input method of their own are not typed here.
    if (!a._XCINPUTMETHOD.empty()) return true;
    const std::string input = objects::udaInputText(get<gui::Edit>("SLEVALUE"), get<gui::Edit>("MLEVALUE"),
                                                    get<gui::ListBox>("LBVALUE"));
    // The text is checked before it is taken over, so a refused input leaves both the attribute
    // and its row unchanged.
    if (!currentSet_->CHECKINPUT(input, a, owner())) return false;
    a._XCVALUE = input;
    auto& lv = get<app::OXLV>("LVATTS");
    const int row = lv.currentItemNo();
    // An empty value is shown as "-" in the row, while the attribute itself keeps the empty text.
    if (row > 0) lv.setText(row, "ATTRIB_VALUE", input.empty() ? std::string("-") : input);
    return true;
}

bool OXPROPTABTYPEDIALOG::SKIP(int step, const std::string&) {
    owner().CLEARERRMSG();
    auto& lv = get<app::OXLV>("LVATTS");
    // Rows count from 1. On row 5 of 5 a step of 1 gives 6, and on row 1 a step of -1 gives 0;
    // both return false and the selection stays put.
    const int target = lv.currentItemNo() + step;
    if (target < 1 || target > lv.itemCount()) return false;
    lv.CURRENTITEMNO(target);
    SETSELECTEDATT();
    SETINPUTMODE();
    return true;
}

void OXPROPTABTYPEDIALOG::FOCUSINPUTCONTROL() {
    if (control("SLEVALUE")->isVisible())
        control("SLEVALUE")->setFocus();
    else if (control("MLEVALUE")->isVisible())
        control("MLEVALUE")->setFocus();
    else
        control("LBVALUE")->setFocus();
}

bool OXPROPTABTYPEDIALOG::PBSAVE() {
    if (!SAVEUDADATA()) {
        FOCUSINPUTCONTROL();
        return false;
    }
    if (!currentSet_) return true;
    auto& lv = get<app::OXLV>("LVATTS");
    // After the edited value is stored the whole list is checked. The first row that fails is
    // selected and given the focus, so that the message of the check and the input on show belong
    // together.
    for (int no = 1; no <= lv.itemCount(); ++no) {
        auto a = objects::udaOfRow(lv, no);
        if (!a || currentSet_->CHECKINPUT(a->_XCVALUE, *a, owner())) continue;
        lv.CURRENTITEMNO(no);
        SETSELECTEDATT();
        SETINPUTMODE();
        FOCUSINPUTCONTROL();
        return false;
    }
    return true;
}

void OXPROPTABTYPEDIALOG::DISPATCHLVS(const std::string& listName) {
    if (listName != "LVATTS") return;
    SETSELECTEDATT();
    SETINPUTMODE();
}

void OXPROPTABTYPEDIALOG::controlEvent(gui::Control& c, gui::Event ev) {
    OXPROPTABTYPEWIN::controlEvent(c, ev);
    if (ev == gui::Event::SelectionChanged && c.name() == "LVATTS")
        DISPATCHLVS(c.name());
    else if (ev == gui::Event::DoubleClicked && c.name() == "LBVALUE") {
        // A double click on a list value stores it and moves to the next attribute, but only if
        // the value was accepted; otherwise the row stays for correction.
        if (SAVEUDADATA()) SKIP(1);
    } else if (ev == gui::Event::SelectionChanged && c.name() == "LBSETS") {
        DISPLAYUDAS();
    }
}

// ---- saving -------------------------------------------------------------------------------------

bool OXPROPTABTYPEDIALOG::SAVEDATA() {
    SymbolRecordPtr entry = owner().OCURRENTSYM();
    if (!entry || !entry->_XUCARGO) return false;
    OXIOBJECT& object = *entry->_XUCARGO;

    const auto& types = get<gui::ListView>("LVTYPES");
    const auto rows = types.selectedItems();
    classification::OYOBPTR type = rows.size() == 1 ? typeTabTypeOfRow(types, rows.front()) : nullptr;
    if (type) {
        object.SETPROPVALUE(OXI::KPROPTYPE, common::trimSpaces(type->_XCOZ));
        // The photometric file is looked up in a list of its own, so that the
        // values edited here are not replaced by the type's.
        OXIOBJECT typeData;
        typeData.READFROMOBJECTDATA(type->_XUDATA.isText() ? type->_XUDATA.text() : std::string());
        std::shared_ptr<UDAS> scratch = typeTabList("UDA");
        scratch->READFROMOBJECT(typeData, true);
        if (UDAPTR ies = scratch->SEEKATT(scratch->_XCLIGHTING_UDAIES)) {
            // The type's photometric file is copied to the entry and switched on only if it has a
            // name: an empty value gives "0", any other "1". A type without this attribute leaves
            // both properties as they are.
            object.SETPROPVALUE(OXI::KPROPIESFILE, ies->_XCVALUE);
            object.SETPROPVALUE(OXI::KPROPIESENABLE, ies->_XCVALUE.empty() ? "0" : "1");
        }
    } else {
        object.SETPROPVALUE(OXI::KPROPTYPE, "");
        // The two photometric properties are reset only where the object already has them, so
        // clearing the type does not add new properties to it.
        if (typeTabHasProp(object, OXI::KPROPIESENABLE)) object.SETPROPVALUE(OXI::KPROPIESENABLE, "0");
        if (typeTabHasProp(object, OXI::KPROPIESFILE)) object.SETPROPVALUE(OXI::KPROPIESFILE, "");
    }

    if (linked_) return true;
    const auto& sets = get<gui::ComboBox>("LBSETS");
    if (currentSet_) {
        const int no = sets.currentItemNo();
        const std::string name = no > 0 ? sets.itemText(no) : std::string();
        // Once added, the set's own record of its name is read back from each
        // object; it is set anew so that an object changing its set keeps the new name.
        if (UDAPTR own = currentSet_->SEEKATT(kTypeTabSetAttribute))
            own->_XCVALUE = name;
        else
            currentSet_->ADDATTRIB(std::make_shared<UDA>(kTypeTabSetAttribute, name), true);
    } else {
        // A list holding just an empty set name is written, which overwrites the name of a set
        // chosen earlier; the next DISPLAYDATA then reads an empty name and stays on "<ohne>".
        currentSet_ = std::make_shared<UDAS>();
        currentSet_->ADDATTRIB(std::make_shared<UDA>(kTypeTabSetAttribute, ""));
    }
    currentSet_->SAVE2OBJECT(object);
    return true;
}

bool OXPROPTABTYPEDIALOG::SAVEALL() {
    OXIDATAIPC& data = owner().ODATA();
    data.STORESYMPROPS({OXI::KPROPTYPE, OXI::KPROPIESENABLE, OXI::KPROPIESFILE}, false);
    // The attribute pairs go per entry: an entry linked to an existing panel
    // keeps its objects' pairs, whichever entry was shown last.
    std::map<const SymbolRecord*, bool> linked;
    // Objects without an entry are skipped. The map keeps the panel test to one lookup per entry:
    // with 50 objects of one entry, entryLinked runs once.
    for (const auto& object : data._XAOBJECTS) {
        SymbolRecordPtr entry = typeTabEntryOf(data, *object);
        if (!entry || !entry->_XUCARGO) continue;
        auto it = linked.find(entry.get());
        if (it == linked.end()) it = linked.emplace(entry.get(), entryLinked(*entry->_XUCARGO)).first;
        if (it->second) continue;
        // A new list for each object, so that no attribute of the object before is carried into
        // this one.
        std::shared_ptr<UDAS> pairs = typeTabList({});
        pairs->READFROMOBJECT(*entry->_XUCARGO, true);
        pairs->APPENDINTATTS();
        pairs->SAVE2OBJECT(*object);
    }
    if (!owner()._XLDBCAD && !objects::storeObjectsForCad(data, app::handleOf(window()))) return false;
    results_.clear();
    if (SymbolLibrary* lib = owner().OSL()) {
        for (const auto& object : data._XAOBJECTS) {
            std::vector<std::vector<std::string>> rows;
            lib->ADDDGDATA(*object, rows);
            for (auto& row : rows) results_.insert(results_.end(), row.begin(), row.end());
        }
    }
    OXSL* oxsl = propTabLibrary(owner());
    // The library is written only after PBADD or PBSTRUCT touched it. By now the objects have been
    // stored, and a failure here does not undo that.
    if (libChanged_ && oxsl && oxsl->_XOOBS && !oxsl->_XOOBS->SAVE2DB())
        return app::NOTSAVED(app::handleOf(window()), oxsl->_XOOBS->_XCTABLEFILE);
    return true;
}

// ---- type list ------------------------------------------------------------------------------------

void OXPROPTABTYPEDIALOG::PBADD() {
    OXSL* lib = propTabLibrary(owner());
    SymbolRecordPtr entry = owner().OCURRENTSYM();
    if (!lib || !lib->_XOTYPES || !entry) return;
    OXSLSYMGROUPPTR group = lib->GETSYMGROUPFROMSYMOZ(entry->_XCOZ);
    if (!group) return;
    const auto& types = get<gui::ListView>("LVTYPES");
    const auto rows = types.selectedItems();
    classification::OYOBPTR start = rows.size() == 1 ? typeTabTypeOfRow(types, rows.front()) : nullptr;
    // The picker opens at the selected type, or at level 2 if none is selected; in the type tree
    // level 1 holds the device groups and level 2 the types themselves.
    const classification::LevelOrItem level = start ? classification::LevelOrItem(start)
                                                    : classification::LevelOrItem(2);
    classification::OSYSTEMPICKMULTIPLEDIALOG pick(window(), app::_T("Ausführungsarten wählen", "DIALOG_CAPTION"),
                                                   *lib->_XOTYPES, level, nullptr, group->_XATYPES);
    pick.SHOW();
    if (pick._XSIRC != 0) return;
    // The group takes the picked types and puts them into its tree item before DISPLAYDATA reads
    // the group again. The table is written later, when SAVEALL finds libChanged_ set.
    group->SETTYPES(pick._XAOBS);
    group->SAVE2OB();
    DISPLAYDATA();
    libChanged_ = true;
}

void OXPROPTABTYPEDIALOG::PBSTRUCT() {
    OXSL* lib = propTabLibrary(owner());
    if (!lib || !lib->_XOTYPES) return;
    const auto& types = get<gui::ListView>("LVTYPES");
    const auto rows = types.selectedItems();
    auto request = std::make_shared<classification::OSYSTEMREQUEST>();
    // The explorer works on the library's own type tree, so its edits are in memory at once,
    // whether or not they are confirmed.
    request->owned = lib->_XOTYPES;
    request->start = rows.size() == 1 ? typeTabTypeOfRow(types, rows.front()) : nullptr;
    request->prepare = [](classification::OSYSTEMDIALOG& explorer) { objects::REGISTERSUBTYPEDIALOGS(explorer); };
    const auto outcome = app::showLaterDialog("OSYSTEMDIALOG", app::handleOf(window()), {Value(request)});
    // Edits the explorer did not confirm are dropped by reading the tree again.
    if (!outcome || outcome->status != 0) lib->INITTYPES();
    if (lib->_XOOBS && !lib->_XOOBS->SAVE2DB()) app::NOTSAVED(app::handleOf(window()), lib->_XOOBS->_XCTABLEFILE);
    owner().REFRESH();
    // Forced, because the cached group record was built with the type tree of that time, and
    // INITTYPES may have replaced the tree above. Without it DISPLAYDATA would list types from the
    // old one.
    if (SymbolRecordPtr entry = owner().OCURRENTSYM()) lib->GETSYMGROUPFROMSYMOZ(entry->_XCOZ, true);
    DISPLAYDATA();
    libChanged_ = true;
}

}  // namespace tamo::symbols
