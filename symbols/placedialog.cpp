/*
 * Runs the common course of the symbol placement dialogs, from opening the library to handing a
 * list of texts to the CAD side. A derived constructor starts with OPENFRAME, restores its fields
 * and symbol, and ends with FINISHINIT. The buttons then check the input, resolve a layer, build
 * the result list and end the dialog, while CHECKINPUT, SAVESETTINGS and CADVALUES supply what
 * differs per dialog. Symbol, layer names and library are shared state, so the layer has to be
 * resolved before the symbol's data is built.
 */
#include "symbols/placedialog.h"

#include <QDialog>

#include "app/ui/laterdialog.h"
#include "app/values/inputcheck.h"

#include "app/ui/mbox.h"
#include "app/values/usunits.h"
#include "classification/oyobs.h"
#include "common/numtext.h"
#include "common/oxicon.h"
#include "common/strings.h"
#include "objects/oxi.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "objects/oxregiondata.h"
#include "symbols/oxheightdialog.h"
#include "symbols/oxsl.h"
#include "symbols/oxslsym.h"
#include "symbols/symlinks.h"

namespace tamo::symbols {

OXPLACEDIALOG::OXPLACEDIALOG(QWidget* owner, const std::string& resourceName, bool calledByCad, PlacementForm form)
    : _OXBASEDIALOG(owner, resourceName, calledByCad), form_(form) {
    if (control("OXICON1")) adopt<common::OXICON>("OXICON1");
    // The handlers call through this at click time, so a derived PBHEIGHT or PBCAD is reached
    // although the binding happens before the derived constructor has run.
    on("PBSYM", gui::Event::Clicked, [this] { PBSYM(); });
    on("PBLEVEL", gui::Event::Clicked, [this] { PBLEVEL(); });
    on("PBHEIGHT", gui::Event::Clicked, [this] { PBHEIGHT(); });
    on("PBPREVIEW", gui::Event::Clicked, [this] { PBPREVIEW(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBCAD", gui::Event::Clicked, [this] { PBCAD(); });
    on("PBCADPREVIEW", gui::Event::Clicked, [this] { PBCADPREVIEW(); });
}

OXPLACEDIALOG::~OXPLACEDIALOG() = default;

// With three parameters received, PAR(3) reads index 2, while PAR(0) and PAR(4) give an empty text
// instead of reading outside the list.
std::string OXPLACEDIALOG::PAR(std::size_t n) const {
    const auto& p = receivedParameters();
    return n >= 1 && n <= p.size() ? p[n - 1] : std::string();
}

bool OXPLACEDIALOG::OPENFRAME() {
    library_ = documentLibrary();
    if (!library_) {
        _XSIRC = -1;
        return false;
    }
    // A missing document manager, document or settings record fails like a missing library. The
    // calling constructor has to return on false, since the later steps count on these pointers.
    if (form_.needsSettings) {
        objects::OXIDOCMANAGER* dm = objects::docManager();
        settings_ = dm && dm->_XODOC ? dm->_XODOC->GETSETTINGSOBJECT(true, window()) : nullptr;
        if (!settings_) {
            _XSIRC = -1;
            return false;
        }
    }
    return true;
}

void OXPLACEDIALOG::SETSTARTSYMBOL(const std::string& oz, bool rememberedType) {
    const std::string wanted = common::trimSpaces(oz);
    // A blank or unknown number leaves symbol_ null, a state the frame accepts: the picture is
    // blank and the hand-over buttons are disabled.
    symbol_ = !wanted.empty() && library_ && library_->_XOSYMS ? library_->_XOSYMS->GETSYM(wanted) : nullptr;
    if (!symbol_) return;
    if (rememberedType) symbol_->GETTYPEOZ();
    symbol_->SETTYPEATTTRIBS(library_);
}

void OXPLACEDIALOG::FINISHINIT() {
    // Heights, distances and radii are shown in the edition's units; so are
    // the labels that name them.
    for (const auto& c : controls()) {
        const gui::Kind k = c->kind();
        if (k == gui::Kind::FixedText || k == gui::Kind::PushButton || k == gui::Kind::DefPushButton)
            c->setCaption(app::usUnits().UNITCAPTION(c->caption()));
    }
    // DISPLAYSYM and MODECONTROLS are virtual, and during construction they resolve to the class
    // whose constructor is running. Calling this at the end of that constructor lets its own
    // overrides work on fields that are already filled.
    DISPLAYSYM();
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    MODECONTROLS();
}

void OXPLACEDIALOG::PBSYM() {
    // The type is remembered per symbol: number "12" uses the key "SYMPOS_SUBTYPE_12". This
    // happens before the chooser opens, so it is kept even when the chooser is cancelled.
    if (symbol_) symbolSettings().SETDEFAULT("SYMPOS_SUBTYPE_" + symbol_->_XCOZ, Value(symbol_->_XCTYPEOZ));
    const std::string startOz = symbol_ ? symbol_->_XCOZ : std::string();
    std::vector<Value> args{Value(false), Value(std::string(objects::OXI::KAPPSYMGROUP)), Value(startOz)};
    // The chooser takes its arguments by position. Here an absent start symbol is an empty Value,
    // where the usual form passes an empty text.
    if (form_.plainChooser)
        args = {Value(false), Value(std::string()), symbol_ ? Value(startOz) : Value(),
                Value(form_.chooserNoLayerQuestion), Value(form_.chooserUnfiltered)};
    const auto outcome = app::showLaterDialog("OXSLPICKDIALOG", app::handleOf(window()), args);
    if (!outcome || outcome->status != 0) return;
    auto result = [&](const char* name) {
        auto it = outcome->results.find(name);
        return it == outcome->results.end() ? Value() : it->second;
    };
    // A symbol object in the results wins; only without one is the number looked up in the
    // library. If both fail, the current symbol stays as it is.
    std::shared_ptr<OXSLSYM> chosen = result("_XOSYM").objectAs<OXSLSYM>();
    if (!chosen) {
        const std::string oz = common::trimSpaces(result("_XCOZ").textOr());
        chosen = !oz.empty() && library_ && library_->_XOSYMS ? library_->_XOSYMS->GETSYM(oz) : nullptr;
        if (!chosen) return;
        const Value type = result("_XCTYPEOZ");
        // A type given as text is taken over even when it is empty; GETTYPEOZ is asked only when
        // the result holds no text.
        if (type.isText())
            chosen->_XCTYPEOZ = type.text();
        else
            chosen->GETTYPEOZ();
    }
    symbol_ = chosen;
    symbol_->SETTYPEATTTRIBS(library_);
    if (form_.rowsLayer) {
        const std::string layer = result("CLAYER").textOr();
        const std::string colour = result("CLAYERCOLOR").textOr();
        // Layer and colour are replaced only as a pair, so a half answer can't mix a new layer
        // with an old colour.
        if (!layer.empty() && !colour.empty()) {
            insLayer_ = layer;
            insColour_ = colour;
        }
    }
    DISPLAYSYM();
    MODECONTROLS();
}

void OXPLACEDIALOG::DISPLAYSYM() {
    auto* icon = dynamic_cast<common::OXICON*>(control("OXICON1"));
    gui::Control* descr = control("SLEDESCR");
    if (!symbol_) {
        if (descr) descr->setCaption("");
        if (icon) icon->BLANK();
        return;
    }
    if (icon) {
        icon->SETIMAGE(symbol_->CSLDFILE());
        icon->DISPLAYIMAGE();
    }
    std::string text = symbol_->_XCDESCR;
    // The description gets the type's shortcut only when the type is found and its shortcut is not
    // blank: "Lamp" with shortcut "EL" shows "Lamp | EL".
    const auto type = library_ && library_->_XOTYPES && !symbol_->_XCTYPEOZ.empty()
                          ? library_->_XOTYPES->SEEKOB(symbol_->_XCTYPEOZ)
                          : nullptr;
    if (type && !common::trimSpaces(type->_XCSHORTCUT).empty()) text += " | " + type->_XCSHORTCUT;
    if (descr) descr->setCaption(text);
}

bool OXPLACEDIALOG::GETLAYER(bool preview) {
    if (!library_ || !symbol_) return false;
    if (preview) {
        if (!library_->GETSYSTEMLAYER(window(), KPREVIEWLAYER)) return false;
        // GETSYSTEMLAYER leaves its answer in fields of the library, so the names are copied at
        // once into the dialog's own members, where appendSymbolData reads them.
        previewLayer_ = library_->_XCINSLAYER;
        previewColour_ = library_->_XCINSCOLOR;
        return true;
    }
    if (form_.rowsLayer) {
        const auto& received = receivedParameters();
        // Order of precedence in the rows form: layer and colour from exactly five received
        // parameters, then the pair already held, for instance from the chooser, and last the
        // library's layer for the symbol.
        if (received.size() == 5 && !PAR(4).empty() && !PAR(5).empty()) {
            insLayer_ = PAR(4);
            insColour_ = PAR(5);
            return true;
        }
        if (!insLayer_.empty() && !insColour_.empty()) return true;
    }
    return library_->symbolInsertLayer(symbol_->_XCOZ, window(), insLayer_, insColour_);
}

bool OXPLACEDIALOG::PBLEVEL() {
    auto& height = get<gui::Edit>("SLEHEIGHT");
    // The list starts from the height now in the field, which changes only when the list ends with
    // code 0.
    OXHEIGHTDIALOG heights(window(), false, height.text());
    if (heights._XSIRC == -1) return false;
    heights.SHOW();
    if (heights.endCode() != 0) return false;
    height.setText(heights._XCHEIGHT);
    return true;
}

void OXPLACEDIALOG::PBHEIGHT() {
    if (!CHECKINPUT()) return;
    // The dialog closes for the pick, so the inputs go to the store first; otherwise the entries
    // would be lost when it opens again.
    SAVESETTINGS();
    setStatusToSend("JOB");
    setResultsToSend({"PICK_HEIGHT"});
    ENDDIALOG(0);
}

bool OXPLACEDIALOG::CONSTRUCT(bool preview) {
    if (!CHECKINPUT()) return false;
    if (!GETLAYER(preview)) return false;
    // Needs the layer from the step before, because with true as first argument SAVESETTINGS also
    // builds the result list, which is tested next.
    SAVESETTINGS(true, preview);
    if (resultsToSend().empty()) {
        setStatusToSend("CANCEL");
        return false;
    }
    setStatusToSend(preview ? "JOB" : "TERMINATE");
    return true;
}

void OXPLACEDIALOG::PBPREVIEW() {
    if (CONSTRUCT(true)) ENDDIALOG(0);
}

void OXPLACEDIALOG::PBOK() {
    if (CONSTRUCT(false)) ENDDIALOG(0);
}

bool OXPLACEDIALOG::CAD(bool preview) {
    if (!GETLAYER(preview)) return false;
    // Set before CADVALUES runs, so that an override can ask cadPreview() which of the two lists
    // it is building.
    cadPreview_ = preview;
    std::vector<std::string> list = CADVALUES();
    // Insertion data that came out empty (a cancelled size dialog) hand over nothing.
    if (!appendSymbolData(list, preview)) {
        // The results are emptied explicitly, so that a list set earlier is not sent along with
        // "CANCEL".
        setStatusToSend("CANCEL");
        setResultsToSend({});
        return false;
    }
    setStatusToSend(preview ? "JOB" : "TERMINATE");
    setResultsToSend(std::move(list));
    return true;
}

void OXPLACEDIALOG::PBCAD() {
    if (!CHECKINPUT()) return;
    // The answer of CAD is ignored on purpose of the sequence: the inputs are stored and the
    // dialog ends either way. Only a failed CHECKINPUT keeps it open.
    CAD(false);
    SAVESETTINGS();
    ENDDIALOG(0);
}

void OXPLACEDIALOG::PBCADPREVIEW() {
    if (!CHECKINPUT()) return;
    CAD(true);
    SAVESETTINGS();
    ENDDIALOG(0);
}

void OXPLACEDIALOG::MODECONTROLS() {
    // A dialog may lack some of these buttons, hence the null test. PBHEIGHT is left out because
    // its job needs no symbol.
    for (const char* name : {"PBPREVIEW", "PBCADPREVIEW", "PBOK", "PBCAD"})
        if (gui::Control* c = control(name)) c->setEnabled(symbol_ != nullptr);
}

void OXPLACEDIALOG::controlEvent(gui::Control& c, gui::Event ev) {
    _OXBASEDIALOG::controlEvent(c, ev);
    // Check boxes are recognised by the name prefix "CB": a click on "CBMAXX" refreshes the
    // enabling, one on "RBINS" does not. A new check box that controls other fields needs that
    // prefix.
    if (ev == gui::Event::Clicked && c.name().rfind("CB", 0) == 0) MODECONTROLS();
}

// The position in the list is the mode: with only the third button pressed the result is 3.
int OXPLACEDIALOG::GETSYMMODE(const std::vector<std::string>& buttons) const {
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (checked(buttons[i])) return static_cast<int>(i) + 1;
    return -1;
}

// The last button is not asked, as its number is also the fallback: with four buttons, the fourth
// pressed or none pressed both give 4.
int OXPLACEDIALOG::GETROOMMODE(const std::vector<std::string>& buttons) const {
    for (std::size_t i = 0; i + 1 < buttons.size(); ++i)
        if (checked(buttons[i])) return static_cast<int>(i) + 1;
    return static_cast<int>(buttons.size());
}

std::string OXPLACEDIALOG::GETROOMHEIGHT(bool radiusForm) const {
    const std::size_t count = receivedParameters().size();
    std::string room;
    // The two call forms carry the room in different places: parameter 4 in the radius form, where
    // a fifth parameter "1" suppresses the height, and parameter 2 after "INIT" in the other.
    if (radiusForm) {
        if (count < 4) return {};
        if (count > 4 && common::trimSpaces(PAR(5)) == "1") return {};
        room = common::trimSpaces(PAR(4));
    } else {
        if (count < 2 || PAR(1) != "INIT") return {};
        room = common::trimSpaces(PAR(2));
    }
    objects::OXIDOCMANAGER* dm = objects::docManager();
    classification::OYOBS* building = dm && !room.empty() ? dm->GETESOBS() : nullptr;
    const auto item = building ? building->SEEKOB(room) : nullptr;
    if (!item) return {};
    const std::string height = common::trimSpaces(
        objects::OXREGIONDATA(item->_XUDATA.isText() ? item->_XUDATA.text() : std::string()).GETHEIGHT());
    // A height of 0 counts as not given, so "0.00" returns empty and the caller falls back to its
    // own value.
    if (!app::IS_THIS_STRING_NUMERIC(height) || num::val(height) == 0) return {};
    return height;
}

void OXPLACEDIALOG::setAngle(const std::string& angle) {
    const std::string a = common::trimSpaces(angle);
    // Anything but the first three texts selects 270, so "45" or an empty text does too. angleText
    // falls back to "270" in the same way.
    const char* name = a == "0" ? "RBANGLE0" : a == "90" ? "RBANGLE90" : a == "180" ? "RBANGLE180" : "RBANGLE270";
    for (const char* b : {"RBANGLE0", "RBANGLE90", "RBANGLE180", "RBANGLE270"})
        get<gui::Button>(b).setChecked(std::string(b) == name);
}

std::string OXPLACEDIALOG::angleText() const {
    if (checked("RBANGLE0")) return "0";
    if (checked("RBANGLE90")) return "90";
    if (checked("RBANGLE180")) return "180";
    return "270";
}

std::string OXPLACEDIALOG::fieldText(const std::string& name) const { return get<gui::Edit>(name).text(); }

// A control that is missing or is not a button counts as not checked, so modes can be asked for
// names a dialog does not have.
bool OXPLACEDIALOG::checked(const std::string& name) const {
    auto* b = dynamic_cast<gui::Button*>(control(name));
    return b && b->isChecked();
}

// Lengths are kept in stored form and converted only at the fields: lengthShown on the way in,
// lengthStored on the way out. Skipping one side would mix units in the store.
std::string OXPLACEDIALOG::lengthShown(const std::string& stored) {
    return app::usUnits().STR2IMP(stored, std::nullopt, std::nullopt, true);
}

std::string OXPLACEDIALOG::lengthStored(const std::string& shown) { return app::usUnits().STR2DEC(shown); }

bool OXPLACEDIALOG::appendSymbolData(std::vector<std::string>& list, bool preview) {
    if (!symbol_) return false;
    // Uses the layer pair that GETLAYER filled for the same preview value, so that call has to
    // come first.
    std::vector<std::string> insertion = symbol_->SAVE2RESULTS(window(), preview ? previewLayer_ : insLayer_,
                                                               preview ? previewColour_ : insColour_, nullptr, 0, false,
                                                               LCALLEDBYCAD(), 1, 1, library_);
    // Tested before anything is appended, so on false the caller's list is unchanged. On success
    // insertion, 3D and attribute data follow in this order.
    if (insertion.empty()) return false;
    list.insert(list.end(), insertion.begin(), insertion.end());
    symbol_->SAVEVIS2RESULTS(list, std::nullopt, library_);
    symbol_->SAVEUDAS2RESULTS(list, {}, library_);
    return true;
}

}  // namespace tamo::symbols
