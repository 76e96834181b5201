/*
 * Edits the board designation of the current symbol entry: its name, its class, an optional link
 * to a panel and, in the UK edition, phase, id and ways. DISPLAYDATA loads these from the entry's
 * cargo object, SAVEDATA checks them and writes them back, and SAVEALL hands the same properties
 * on for storing. The link lives in link_ between these calls; PBLINK changes it, and DISPLAYLINK
 * lets the linked panel's description take the place of a typed name. PANELTREES turns a stored
 * panel OZ into the item it names and keeps one tree per cabling system. The edition is read once
 * in the constructor and decides which fields take part.
 */
#include <QDialog>

#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"

#include "app/text/translator.h"
#include "app/values/oysetup.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/strings.h"
#include "objects/dialogs/oxproptabs.h"
#include "objects/oxi.h"
#include "objects/oxidocmanager.h"
#include "objects/propdescr.h"
#include "objects/uda.h"
#include "platform/fs/fs.h"

namespace tamo::objects {

namespace {

// Also true when _XLUS is set as well, unlike uvBezUkEdition. Without an application object both
// count as false.
bool uvBezEnglishEdition() {
    const app::OYSETUP* setup = app::appObject();
    return setup && setup->_XLUK;
}

// The UK edition: English without the US conventions.
bool uvBezUkEdition() {
    const app::OYSETUP* setup = app::appObject();
    return setup && setup->_XLUK && !setup->_XLUS;
}

// The controls MODEDETAILS switches together. CBDETAILS is left out because it is the switch
// itself and has to stay usable while the others are disabled.
constexpr const char* kUvBezDetailControls[] = {"CBPHASE", "FTID", "SLEID", "FTWAYS", "SLEWAYS", "GBDETAILS"};

}  // namespace

// The first three characters are the system OZ and the rest is the item's: "0121203" looks for
// item "1203" in the tree of system "012". An OZ of three characters or fewer names no item and
// gives nullptr.
classification::OYOBPTR PANELTREES::SEEK(const std::string& fullOz) {
    const std::string oz = common::trimSpaces(fullOz);
    if (oz.size() <= 3) return nullptr;
    const std::string systemOz = oz.substr(0, 3);
    auto it = trees_.find(systemOz);
    // The system list is read and the tree built only on the first request for a system; later
    // requests use the cached tree, so the project directory of that first request stays in force.
    if (it == trees_.end()) {
        const auto* setup = app::appObject();
        const classification::OYOSYSTEMS systems(
            fs::join(setup ? setup->CSOFT2() : std::string(), "OXCM.INI").string());
        classification::OYOSYSTEMPTR system = systems.GETOSYSTEMBYOZ(systemOz);
        std::shared_ptr<classification::OYOBS> tree;
        if (system)
            tree = std::make_shared<classification::OYOBS>(
                fs::join(app::currentProjectDirectory(), "CMSTRUCT.DBF").string(), system);
        // A system that is not defined stays unknown for the tab's life.
        it = trees_.emplace(systemOz, tree).first;
    }
    return it->second ? it->second->SEEKOB(oz.substr(3)) : nullptr;
}

OXPROPTABUVBEZWIN::OXPROPTABUVBEZWIN(OXPROPDIALOG& owner) : OXPROPTAB(owner, "oxPropTabUVBezWin") {}

OXPROPTABUVBEZDIALOG::OXPROPTABUVBEZDIALOG(OXPROPDIALOG& owner) : OXPROPTABUVBEZWIN(owner) {
    setClassName("OXPROPTABUVBEZDIALOG");
    ADDINDIVIDUALCONTROL(*control("PBLINK"));
    SETUPUVTYPELB(get<gui::ComboBox>("CBUVTYPE"));
    ukDetails_ = uvBezUkEdition();
    if (!ukDetails_) {
        for (const char* name : kUvBezDetailControls) control(name)->hide();
        control("CBDETAILS")->hide();
    } else {
        auto& phase = get<gui::ComboBox>("CBPHASE");
        phase.clear();
        // Items count from 1 and 0 means no selection, so "<ohne>" is item 1, the one DISPLAYDATA
        // falls back to.
        phase.addItem(app::_T("<ohne>"), "0");
        for (const char* p : {"3Phase", "L1", "L2", "L3"}) phase.addItem(p, p);
        phase.setCurrentItemNo(1);
    }
    // The link button follows the wider edition test, so it can be visible while the detail
    // controls are hidden.
    if (!uvBezEnglishEdition()) control("PBLINK")->hide();
    on("PBDEL", gui::Event::Clicked, [this] { PBDEL(); });
    on("PBLINK", gui::Event::Clicked, [this] { PBLINK(); });
}

void OXPROPTABUVBEZDIALOG::DISPLAYDATA() {
    SymbolRecordPtr entry = owner().OCURRENTSYM();
    if (!owner().OCURRENTSYMGROUP() || !entry || !entry->_XUCARGO) {
        BLANKDATA();
        return;
    }
    const OXIOBJECT& object = *entry->_XUCARGO;
    for (const char* name : {"FTUVBEZ", "SLEUVBEZ", "PBDEL", "PBLINK", "CBUVTYPE"}) control(name)->enable();
    // The stored name goes in first; DISPLAYLINK below replaces it with the panel's description if
    // the entry has a link.
    get<gui::Edit>("SLEUVBEZ").setText(object.GETPROPVALUE(OXI::KPROPCMUV));
    auto& classes = get<gui::ComboBox>("CBUVTYPE");
    const std::string stored = common::trimSpaces(object.GETPROPVALUE(OXI::KPROPUVTYPE));
    // A class number the list does not hold selects nothing; SAVEDATA then keeps it.
    const int no = classes.findValue(std::to_string(object.GETUVTYPE()));
    // The stored text must be exactly the number GETUVTYPE gives. A stored "3" read as 3 selects
    // the item with value "3", while "03" can never equal a number's text and selects nothing. An
    // empty value takes the class GETUVTYPE gives.
    classes.setCurrentItemNo(stored.empty() || std::to_string(object.GETUVTYPE()) == stored ? no : 0);

    // Cleared first, since link_ still holds the panel of the entry shown before.
    link_ = nullptr;
    const std::string panel = object.GETPROPVALUE(OXI::KPROPPANELOZ);
    if (!common::trimSpaces(panel).empty()) link_ = panels_.SEEK(panel);
    DISPLAYLINK();

    if (ukDetails_) {
        auto& details = get<gui::Button>("CBDETAILS");
        auto& phase = get<gui::ComboBox>("CBPHASE");
        const std::string id = object.GETPROPVALUE(OXI::KPROPUVID);
        // The id alone decides whether the entry counts as having details; a stored phase or
        // number of ways without an id is not shown.
        if (common::trimSpaces(id).empty()) {
            // An entry without details offers empty fields, not the last entry's.
            details.setChecked(false);
            phase.setCurrentItemNo(1);
            get<gui::Edit>("SLEID").setText("");
            get<gui::Edit>("SLEWAYS").setText("");
        } else {
            details.setChecked(true);
            const int p = phase.findValue(common::trimSpaces(object.GETPROPVALUE(OXI::KPROPUVPHASE)));
            // A stored "L2" is found as item 4, after "<ohne>", "3Phase" and "L1". A phase the
            // list does not hold shows as "<ohne>".
            phase.setCurrentItemNo(p > 0 ? p : 1);
            get<gui::Edit>("SLEID").setText(id);
            get<gui::Edit>("SLEWAYS").setText(object.GETPROPVALUE(OXI::KPROPUVWAYS));
        }
        MODEDETAILS();
    }
}

// A linked panel dictates the name, so the field is filled and locked. Without a link only the
// lock is lifted and the text stays, which leaves the former panel's name as a starting point
// after a link is removed.
bool OXPROPTABUVBEZDIALOG::DISPLAYLINK() {
    auto& text = get<gui::Edit>("SLEUVBEZ");
    if (link_) {
        text.setText(link_->_XCDESCR);
        text.disable();
    } else {
        text.enable();
    }
    return true;
}

void OXPROPTABUVBEZDIALOG::MODEDETAILS() {
    const bool on = get<gui::Button>("CBDETAILS").isChecked();
    for (const char* name : kUvBezDetailControls) control(name)->setEnabled(on);
}

void OXPROPTABUVBEZDIALOG::BLANKDATA() {
    get<gui::Edit>("SLEUVBEZ").setText("");
    for (const char* name : {"SLEUVBEZ", "FTUVBEZ", "PBDEL", "PBLINK"}) control(name)->disable();
    auto& classes = get<gui::ComboBox>("CBUVTYPE");
    classes.setCurrentItemNo(1);
    classes.disable();
}

// The details are checked only where they are shown and ticked. The first field that fails gets
// the message and the focus, and the second is then not looked at.
bool OXPROPTABUVBEZDIALOG::CHECKINPUT() {
    if (!ukDetails_ || !get<gui::Button>("CBDETAILS").isChecked()) return true;
    for (const char* name : {"SLEID", "SLEWAYS"}) {
        auto& field = get<gui::Edit>(name);
        if (CHECK_INTEGER_INPUTPM(common::trimSpaces(field.text()), 1, 999, false)) continue;
        owner().ERRMSG("Ungültiger Wert (1-999).");
        field.setFocus();
        return false;
    }
    return true;
}

bool OXPROPTABUVBEZDIALOG::SAVEDATA() {
    SymbolRecordPtr entry = owner().OCURRENTSYM();
    if (!entry || !entry->_XUCARGO) return false;
    // Checked before the first SETPROPVALUE, so a refused input leaves the object unchanged.
    if (!CHECKINPUT()) return false;
    OXIOBJECT& object = *entry->_XUCARGO;
    object.SETPROPVALUE(OXI::KPROPCMUV, common::trimSpaces(get<gui::Edit>("SLEUVBEZ").text()));
    const auto& classes = get<gui::ComboBox>("CBUVTYPE");
    if (classes.currentItemNo() > 0) object.SETPROPVALUE(OXI::KPROPUVTYPE, classes.currentValue());
    // The OZ written here comes back through PANELTREES::SEEK, so it has to begin with the three
    // characters of the system. Without a link the property is emptied.
    object.SETPROPVALUE(OXI::KPROPPANELOZ, link_ ? common::trimSpaces(link_->_XCOBOZ) : std::string());
    // Editions that hide the details leave them as they are.
    if (!ukDetails_) return true;
    if (get<gui::Button>("CBDETAILS").isChecked()) {
        object.SETPROPVALUE(OXI::KPROPUVPHASE, get<gui::ComboBox>("CBPHASE").currentValue());
        object.SETPROPVALUE(OXI::KPROPUVID, common::trimSpaces(get<gui::Edit>("SLEID").text()));
        object.SETPROPVALUE(OXI::KPROPUVWAYS, common::trimSpaces(get<gui::Edit>("SLEWAYS").text()));
    } else {
        // Emptying the id is what makes DISPLAYDATA show the entry without details next time.
        for (int id : {OXI::KPROPUVPHASE, OXI::KPROPUVID, OXI::KPROPUVWAYS}) object.SETPROPVALUE(id, "");
    }
    return true;
}

bool OXPROPTABUVBEZDIALOG::SAVEALL() {
    if (!CHECKINPUT()) return false;
    OXIDATAIPC& data = owner().ODATA();
    // The lists name the properties SAVEDATA writes in each edition, so a property added there
    // belongs here too. The shorter list leaves phase, id and ways alone where the tab does not
    // show them.
    if (ukDetails_)
        data.STORESYMPROPS(
            {OXI::KPROPCMUV, OXI::KPROPUVTYPE, OXI::KPROPUVPHASE, OXI::KPROPUVID, OXI::KPROPUVWAYS, OXI::KPROPPANELOZ});
    else
        data.STORESYMPROPS({OXI::KPROPCMUV, OXI::KPROPUVTYPE, OXI::KPROPPANELOZ});
    return storeObjectsForCad(data, app::handleOf(window()));
}

void OXPROPTABUVBEZDIALOG::PBDEL() { get<gui::Edit>("SLEUVBEZ").setText(""); }

void OXPROPTABUVBEZDIALOG::PBLINK() {
    SymbolRecordPtr entry = owner().OCURRENTSYM();
    auto object = std::make_shared<PANELLINKOBJECT>();
    object->object = entry ? entry->_XUCARGO : nullptr;
    const auto outcome = app::showLaterDialog(
        "PANELLINKDIALOG", app::handleOf(window()),
        {Value(false), Value(link_ ? common::trimSpaces(link_->_XCOBOZ) : std::string()), Value(object)});
    // A dialog that gives no outcome or a status other than 0 leaves the link as it was. A
    // confirmed dialog with an empty "_XOOB" removes it.
    if (!outcome || outcome->status != 0) return;
    auto it = outcome->results.find("_XOOB");
    const std::string chosen = it == outcome->results.end() ? std::string() : common::trimSpaces(it->second.textOr());
    // Only link_ changes here; the entry's object gets the new OZ in SAVEDATA.
    link_ = chosen.empty() ? nullptr : panels_.SEEK(chosen);
    DISPLAYLINK();
}

void OXPROPTABUVBEZDIALOG::controlEvent(gui::Control& c, gui::Event ev) {
    OXPROPTABUVBEZWIN::controlEvent(c, ev);
    // Ticking the box by hand arrives here, whereas DISPLAYDATA calls MODEDETAILS itself after
    // setting the box.
    if (ev == gui::Event::Clicked && c.name() == "CBDETAILS") MODEDETAILS();
}

}  // namespace tamo::objects
