#include "cables/dialogs/oxadrram.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>

#include <algorithm>
#include <cctype>

#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"
#include "app/values/inputcheck.h"

#include "app/ui/mbox.h"
#include "app/ui/oytreeview.h"
#include "app/values/exchangefile.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "cables/dialogs/cmfilter.h"
#include "cables/oxcmvis.h"
#include "cadlink/dispatchtable.h"
#include "classification/obimages.h"
#include "classification/obsviews.h"
#include "classification/osystemlater.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/strings.h"
#include "common/winhelpers.h"
#include "objects/docmanlinks.h"
#include "objects/oxidocmanager.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"

namespace tamo::cables {

namespace {

constexpr const char* kAdrNotConfigured = "Beschriftungs-Manager ist nicht konfiguriert.";
constexpr const char* kAdrLeaveQuestion =
    "Wollen Sie den Dialog verlassen ohne die Änderungen den Symbolen zuzuweisen ?";

app::OYDEFAULTS* adrDefaults() {
    app::OYSETUP* s = app::appObject();
    return s ? s->_XODEFAULTS.get() : nullptr;
}
Value adrGetDefault(const std::string& tag, const Value& def) {
    app::OYDEFAULTS* d = adrDefaults();
    return d ? d->GETDEFAULT(tag, def) : def;
}
void adrSetDefault(const std::string& tag, const Value& v) {
    if (app::OYDEFAULTS* d = adrDefaults()) d->SETDEFAULT(tag, v);
}
// A stored number as a whole number; 0 for anything else.
long long adrNumber(const Value& v) {
    if (v.isNumber()) return static_cast<long long>(v.number());
    const std::string t = common::trimSpaces(v.textOr());
    if (t.empty() || t.size() > 9 || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return std::stoll(t);
}

// The kind key names a file of the master data and a defaults prefix: only
// letters, digits and "_" may reach either.
bool adrKeyIsPlain(const std::string& key) {
    return std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isalnum(c) != 0 || c == '_'; });
}

// A property tag given by application data: a number becomes its tag.
objects::PropKey adrTag(const std::string& text) {
    const std::string t = common::trimSpaces(text);
    if (!t.empty() && t.size() < 10 && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return objects::PropKey(std::stoll(t));
    return objects::PropKey(t);
}

class AdrBusy {
public:
    AdrBusy() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~AdrBusy() { QApplication::restoreOverrideCursor(); }
    AdrBusy(const AdrBusy&) = delete;
    AdrBusy& operator=(const AdrBusy&) = delete;
};

}  // namespace

OXADRRAMWIN::OXADRRAMWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "OXADRRAMWIN", calledByCad) {
    adopt<app::OYTREEVIEW>("TVSYSTEM");
}

OXADRRAMDIALOG::OXADRRAMDIALOG(QWidget* owner, bool calledByCad) : OXADRRAMWIN(owner, calledByCad) {
    setClassName("OXADRRAMDIALOG");
    _XCADRKEY = receivedParameters().empty() ? std::string() : receivedParameters().front();
    _XCDBF = fs::join(app::currentProjectDirectory(), _XCADRKEY == "OXADR" ? "ADR.DBF" : "AOK.DBF").string();

    _XOIPC.GETDATA();

    if (adrKeyIsPlain(_XCADRKEY)) {
        classification::OYOSYSTEMS systems(objects::docManLinks().masterDataDirectory() + "/" + _XCADRKEY + ".INI");
        systems_ = systems.AOSYSTEMS();
    }
    if (systems_.empty()) {
        app::MBOX(app::handleOf(window()), kAdrNotConfigured, "Info",
                  gui::MB_OK | gui::MB_ICONINFORMATION | gui::MB_TASKMODAL);
        _XSIRC = -1;
        return;
    }
    auto& cb = get<gui::ComboBox>("CBSYSTEM");
    for (std::size_t i = 0; i < systems_.size(); ++i) cb.addItem(systems_[i]->_XCDESCR, std::to_string(i + 1));

    // A remembered position beyond the systems falls back to the first.
    long long no = adrNumber(adrGetDefault(_XCADRKEY + "_SYSTEM", Value("1")));
    if (no < 1 || no > static_cast<long long>(systems_.size())) no = 1;
    cb.setCurrentItemNo(static_cast<int>(no));
    get<gui::Button>("CBFILTER").setChecked(adrNumber(adrGetDefault(_XCADRKEY + "_FILTER", Value(0.0))) == 1);

    SETUPOSYSTEM();

    get<gui::Button>("CBZOOM").setChecked(adrNumber(adrGetDefault(_XCADRKEY + "_ZOOM", Value("1"))) == 1);

    const std::string item = common::trimSpaces(adrGetDefault(_XCADRKEY + "_ITEM", Value("")).textOr());
    if (!item.empty() && tv().hasItem(item) && tv().selectItem(item)) {
        tv().ensureVisible(item);
        MODECONTROLS();
    }

    const std::vector<std::pair<const char*, const char*>> tips = {
        {"PBVIS", "Visualisieren"},
        {"PBPICK", "Symbole in Reihenfolge anklicken und Adressen zuordnen"},
        {"PBUPDATE", "Adresssen in CAD übertragen"},
        {"PBSTRUCT", "Adressen definieren"},
        {"PBDEL", "Zuordnung aufheben"},
        {"PBCLOSE", "Dialog schliessen"},
    };
    for (const auto& [name, text] : tips)
        if (gui::Control* c = control(name)) common::SETTOOLTIP(*c, text);

    on("TVSYSTEM", gui::Event::SelectionChanged, [this] { TREEVIEWSELECTIONCHANGED(); });
    on("CBSYSTEM", gui::Event::SelectionChanged, [this] { LISTBOXSELECT(); });
    on("CBFILTER", gui::Event::Clicked, [this] { BUTTONCLICK("CBFILTER"); });
    on("PBSTRUCT", gui::Event::Clicked, [this] { PBSTRUCT(); });
    on("PBFILTER", gui::Event::Clicked, [this] { PBFILTER(); });
    on("PBCLOSE", gui::Event::Clicked, [this] { PBCLOSE(); });
    on("PBPICK", gui::Event::Clicked, [this] { PBPICK(); });
    on("PBDEL", gui::Event::Clicked, [this] { PBDEL(); });
    on("PBUPDATE", gui::Event::Clicked, [this] { PBUPDATE(); });
    on("PBVIS", gui::Event::Clicked, [this] { PBVIS(); });
    initDone_ = true;
}

OXADRRAMDIALOG::~OXADRRAMDIALOG() = default;

app::OYTREEVIEW& OXADRRAMDIALOG::tv() const { return get<app::OYTREEVIEW>("TVSYSTEM"); }

std::string OXADRRAMDIALOG::appData(const char* key) const {
    return _XOOSYSTEM ? _XOOSYSTEM->GETAPPDATA(key) : std::string();
}

std::string OXADRRAMDIALOG::holderOf(const std::string& itemOz) const {
    auto it = holders_.find(common::trimSpaces(itemOz));
    return it == holders_.end() ? std::string() : it->second;
}

bool OXADRRAMDIALOG::isClient(const classification::OYOB& item) const {
    return _XOOBS && classification::itemClassId(*_XOOBS, item) == classification::OYOSYSTEM::KCLASSIDCLIENT;
}

// ---- loading ---------------------------------------------------------------------------------------

void OXADRRAMDIALOG::SETUPOSYSTEM() {
    AdrBusy busy;
    const int no = get<gui::ComboBox>("CBSYSTEM").currentItemNo();
    _XOOSYSTEM = systems_.at(no >= 1 && no <= static_cast<int>(systems_.size()) ? no - 1 : 0);
    std::vector<std::string> trees;
    if (get<gui::Button>("CBFILTER").isChecked()) {
        _XOFILTER.SETOSYSTEM(_XOOSYSTEM);
        _XOFILTER.READFROMFILE();
        trees = _XOFILTER._XAOZS;
    }
    _XOOBS = std::make_shared<classification::OYOBS>(_XCDBF, _XOOSYSTEM, false, false, std::string_view{}, nullptr,
                                                     trees);
    _XOOBS->_XLDONOTCOPYDATA = true;
    classification::SETUPTV(*_XOOBS, tv());
    findHolders();
    fillTree(nullptr);
    MODECONTROLS();
}

void OXADRRAMDIALOG::findHolders() {
    holders_.clear();
    const objects::PropKey tag = adrTag(appData("ADR_PROP"));
    for (const auto& item : _XOOBS->_XAOBLIST) {
        const std::string full = common::trimSpaces(item->_XCOBOZ);
        std::string handle;
        for (const auto& object : _XOIPC._XAOBJECTS) {
            if (common::trimSpaces(object->GETPROPVALUE(tag)) != full) continue;
            handle = object->GETPROPVALUE(objects::OXI::KPROPCADHANDLE);
            break;
        }
        holders_[common::trimSpaces(item->_XCOZ)] = handle;
    }
}

void OXADRRAMDIALOG::fillTree(const std::shared_ptr<classification::OYOB>& select) {
    if (select)
        classification::OBS2TV(*_XOOBS, tv(), select);
    else
        classification::OBS2TV(*_XOOBS, tv());
    for (const auto& item : _XOOBS->_XAOBLIST)
        if (isClient(*item)) redraw(item);
}

void OXADRRAMDIALOG::redraw(const std::shared_ptr<classification::OYOB>& item) {
    if (!item) return;
    const std::string key = common::trimSpaces(item->_XCOZ);
    classification::UPDATEOBINTV(*_XOOBS, item, tv(), key);
    if (!isClient(*item)) return;
    auto entry = tv().item(key);
    if (!entry) return;
    const int image = holderOf(key).empty() ? classification::itemimage::CLIENT : classification::itemimage::CLIENTUSED;
    entry->image = image;
    entry->selectedImage = image;
    tv().setItem(key, *entry);
}

bool OXADRRAMDIALOG::SETCURRENTOB() {
    _XLCLIENT = false;
    auto& element = get<gui::FixedText>("FTELEMENT");
    const std::string selected = tv().selectedItem();
    _XOOB = selected.empty() || !_XOOBS ? nullptr : _XOOBS->SEEKOB(selected);
    if (!_XOOB) {
        element.setCaption("");
        return false;
    }
    element.setCaption(_XOOB->_XOLEVEL ? _XOOB->_XOLEVEL->_XCDESCR : std::string());
    _XLCLIENT = isClient(*_XOOB);
    return true;
}

void OXADRRAMDIALOG::MODECONTROLS() {
    SETCURRENTOB();
    bool vis = true, pick = false, del = false;
    if (tv().count() == 0) {
        vis = false;
    } else if (_XLCLIENT) {
        const bool held = !holderOf(_XOOB->_XCOZ).empty();
        vis = held;
        pick = true;
        del = held;
    }
    control("PBVIS")->setEnabled(vis);
    control("PBPICK")->setEnabled(pick);
    control("PBDEL")->setEnabled(del);
}

// ---- events ----------------------------------------------------------------------------------------

void OXADRRAMDIALOG::TREEVIEWSELECTIONCHANGED() { MODECONTROLS(); }

void OXADRRAMDIALOG::LISTBOXSELECT() { SETUPOSYSTEM(); }

void OXADRRAMDIALOG::BUTTONCLICK(const std::string& control) {
    if (control == "CBFILTER") SETUPOSYSTEM();
}

void OXADRRAMDIALOG::PBSTRUCT() {
    if (!_XOOBS) return;
    _XOOBS->CLEARNOTIFICATIONS();
    auto request = std::make_shared<classification::OSYSTEMREQUEST>();
    request->tree = _XOOBS.get();
    request->start = _XOOB;
    const auto out = app::showLaterDialog("OSYSTEMDIALOG", app::handleOf(window()), {Value(request)});
    if (!out) return;
    if (out->status != 0) {
        SETUPOSYSTEM();
        return;
    }
    _XOOBS->PROCESSNOTIFICATIONS();
    std::shared_ptr<classification::OYOB> last;
    if (auto it = out->results.find("OZ"); it != out->results.end() && !it->second.textOr().empty())
        last = _XOOBS->SEEKOB(it->second.textOr());
    // Items the explorer renumbered or deleted no longer match their carriers.
    findHolders();
    fillTree(last);
    MODECONTROLS();
}

void OXADRRAMDIALOG::PBFILTER() {
    if (!_XOOSYSTEM) return;
    if (EDITCMFILTER(window(), _XOOSYSTEM, _XOFILTER, _XCDBF) && get<gui::Button>("CBFILTER").isChecked())
        SETUPOSYSTEM();
}

// ---- closing ---------------------------------------------------------------------------------------

void OXADRRAMDIALOG::PBCLOSE() { ENDDIALOG(0); }

void OXADRRAMDIALOG::TIMER() { PBCLOSE(); }

void OXADRRAMDIALOG::timer(int id) {
    if (id != kKillTimer) return;
    killTimer(kKillTimer);
    TIMER();
}

bool OXADRRAMDIALOG::ENDDIALOG(int code) {
    _XSIRC = static_cast<std::int16_t>(code);
    if (_XLQUERYCLOSE && !_XLCLOSEOK) {
        _XLQUERYCLOSE = false;
        return false;
    }
    if (_XLCHANGED) {
        const int answer = app::MBOX(app::handleOf(window()), kAdrLeaveQuestion, "Anfrage",
                                     gui::MB_YESNO | gui::MB_DEFBUTTON2 | gui::MB_ICONWARNING | gui::MB_TASKMODAL);
        if (answer != gui::IDYES) {
            _XLCLOSEOK = false;
            return false;
        }
    }
    _XLCLOSEOK = true;
    return _OXBASEDIALOG::ENDDIALOG(code);
}

bool OXADRRAMDIALOG::QUERYCLOSE(bool checkOnly) {
    if (checkOnly) return true;
    _XLQUERYCLOSE = true;
    if (_XLCHANGED && !_XLCLOSEOK) {
        const int answer = app::MBOX(app::handleOf(window()), kAdrLeaveQuestion, "Anfrage",
                                     gui::MB_YESNO | gui::MB_DEFBUTTON2 | gui::MB_ICONWARNING | gui::MB_TASKMODAL);
        if (answer != gui::IDYES) {
            _XLCLOSEOK = false;
            // A refused close of the window is not followed by ENDDIALOG here:
            // nothing is left to pass over, and the next "&OK" asks again.
            _XLQUERYCLOSE = false;
            return false;
        }
    }
    _XLCLOSEOK = true;
    return _OXBASEDIALOG::QUERYCLOSE(false);
}

void OXADRRAMDIALOG::CLEANUP() {
    setStatusToSend(app::kStatusTerminate);
    if (!initDone_) return;
    adrSetDefault(_XCADRKEY + "_SYSTEM", Value(std::to_string(get<gui::ComboBox>("CBSYSTEM").currentItemNo())));
    adrSetDefault(_XCADRKEY + "_FILTER", Value(get<gui::Button>("CBFILTER").isChecked() ? 1.0 : 0.0));
    adrSetDefault(_XCADRKEY + "_ZOOM", Value(get<gui::Button>("CBZOOM").isChecked() ? "1" : "0"));
    const std::string item = tv().selectedItem();
    if (!item.empty()) adrSetDefault(_XCADRKEY + "_ITEM", Value(item));
}

// ---- assignment ------------------------------------------------------------------------------------

void OXADRRAMDIALOG::PBPICK() {
    STARTCADJOB([this] { PBPICKCALLBACK(); }, "Adressen-Manager", "PICK", {appData("ADR_APPKEY")});
}

void OXADRRAMDIALOG::PBPICKCALLBACK() {
    const objects::PropKey tag = adrTag(appData("ADR_PROP"));
    GETPARAMETERS();
    if (receivedStatus() != app::kStatusJob || !_XOOBS) return;
    const std::vector<std::string> picks = receivedParameters();

    // Pick k goes with target k: the selected item and its following siblings.
    std::vector<std::string> targets;
    for (std::string t = tv().selectedItem(); !t.empty() && targets.size() < picks.size(); t = tv().nextSibling(t))
        targets.push_back(t);
    if (targets.empty()) return;

    // Every picked symbol must be one of the offered ones before anything changes.
    std::vector<objects::OXIOBJECTPTR> picked;
    for (std::size_t k = 0; k < targets.size(); ++k) {
        auto object = _XOIPC.GETOBJECTBYPROP(objects::OXI::KPROPCADHANDLE, picks[k]);
        if (!object) {
            app::MBOX(app::handleOf(window()), "Gepicktes Symbol gehört nicht zu gewählten Symbolen.", "Fehler",
                      gui::MB_OK | gui::MB_ICONSTOP | gui::MB_TASKMODAL);
            return;
        }
        picked.push_back(object);
    }

    for (std::size_t k = 0; k < targets.size(); ++k) {
        const std::string holder = holderOf(targets[k]);
        if (!holder.empty())
            if (auto previous = _XOIPC.GETOBJECTBYPROP(objects::OXI::KPROPCADHANDLE, holder)) previous->DELPROP(tag);
        const std::string address = common::trimSpaces(picked[k]->GETPROPVALUE(tag));
        if (!address.empty()) {
            const std::string oz = classification::OYOBS::EXTRACTOZFROMOBOZ(address);
            holders_[oz] = "";
            redraw(_XOOBS->SEEKOB(oz));
        }
    }
    for (std::size_t k = 0; k < targets.size(); ++k) {
        auto item = _XOOBS->SEEKOB(targets[k]);
        holders_[targets[k]] = picks[k];
        redraw(item);
        if (item) picked[k]->SETPROPVALUE(tag, common::trimSpaces(item->_XCOBOZ));
    }

    // After more picks than targets the last target stays selected.
    const std::string next = tv().nextSibling(targets.back());
    tv().selectItem(next.empty() ? targets.back() : next);
    _XLCHANGED = true;
    MODECONTROLS();
}

void OXADRRAMDIALOG::PBDEL() {
    SETCURRENTOB();
    if (!_XOOB) return;
    const int answer = app::MBOX(app::handleOf(window()), "Wollen Sie diese Zuordnung wirklich aufheben ?", "Anfrage",
                                 gui::MB_YESNO | gui::MB_DEFBUTTON2 | gui::MB_ICONQUESTION | gui::MB_TASKMODAL);
    if (answer != gui::IDYES) return;
    const std::string key = common::trimSpaces(_XOOB->_XCOZ);
    const std::string holder = holderOf(key);
    if (!holder.empty())
        if (auto object = _XOIPC.GETOBJECTBYPROP(objects::OXI::KPROPCADHANDLE, holder))
            object->DELPROP(adrTag(appData("ADR_PROP")));
    holders_[key] = "";
    redraw(_XOOB);
    _XLCHANGED = true;
    MODECONTROLS();
}

void OXADRRAMDIALOG::PBUPDATE() {
    if (!_XOOBS) return;
    const objects::PropKey addressTag = adrTag(appData("ADR_PROP"));
    const objects::PropKey textTag = adrTag(appData("ADR_TEXTPROP"));
    const std::string indexText = common::trimSpaces(appData("ADR_INDEXPROP"));
    const objects::PropKey indexTag = adrTag(indexText);
    for (const auto& object : _XOIPC._XAOBJECTS) {
        const std::string address = common::trimSpaces(object->GETPROPVALUE(addressTag));
        const std::string oz = classification::OYOBS::EXTRACTOZFROMOBOZ(address);
        if (!oz.empty() && !_XOOBS->CHECKACTIVE(oz)) continue;
        const auto item = oz.empty() ? nullptr : _XOOBS->SEEKOB(oz);
        if (item) {
            object->SETPROPVALUE(textTag, item->_XCDESCR);
            const std::string shortcut = common::trimSpaces(item->_XCSHORTCUT);
            if (!indexText.empty() && !shortcut.empty() && app::IS_THIS_STRING_AN_INTEGER(shortcut)) {
                object->SETPROPVALUE(indexTag, shortcut);
                object->SETPROPVALUE(objects::OXI::KPROPL3, "X");
            }
        } else {
            object->DELPROP(addressTag);
            object->DELPROP(textTag);
            if (!indexText.empty()) object->DELPROP(indexTag);
            object->DELPROP(objects::OXI::KPROPL3);
        }
    }
    // The CAD side is asked to update only objects that are stored and sent.
    if (!_XOIPC.SAVE2DB()) {
        app::NOTSAVED(app::handleOf(window()), objects::drawingDatabaseName());
        return;
    }
    if (!_XOIPC.PUTDATA()) {
        app::NOTSAVED(app::handleOf(window()), objects::cadObjectFileName());
        return;
    }
    _XLCHANGED = false;
    STARTCADJOB([this] { PBUPDATECALLBACK(); }, "Adressen-Manager", "UPDATE", {});
}

// ---- highlight -------------------------------------------------------------------------------------

void OXADRRAMDIALOG::PBVIS() {
    SETCURRENTOB();
    OXCMVIS vis;
    if (_XLCLIENT) {
        const std::string holder = holderOf(_XOOB->_XCOZ);
        if (!holder.empty()) vis.ADDCLIENT(holder);
    } else if (_XOOBS) {
        const std::string prefix = common::trimSpaces(tv().selectedItem());
        for (const auto& item : _XOOBS->_XAOBLIST) {
            const std::string oz = common::trimSpaces(item->_XCOZ);
            if (!isClient(*item) || oz.rfind(prefix, 0) != 0) continue;
            const std::string holder = holderOf(oz);
            if (!holder.empty()) vis.ADDCLIENT(holder);
        }
    }
    if (vis._XACLIENTS.empty()) {
        app::MBOX(app::handleOf(window()), "Keine geeigneten Objekte für Visualisierung selektiert.", "Info",
                  gui::MB_OK | gui::MB_ICONINFORMATION | gui::MB_TASKMODAL);
        return;
    }
    STARTCADJOB([this] { PBVISCALLBACK(); }, "Adressen-Manager", "VIS",
                vis.BUILDIPCDATA(get<gui::Button>("CBZOOM").isChecked()));
}

void OXADRRAMDIALOG::PBVISCALLBACK() {
    GETPARAMETERS();
    if (receivedStatus() == "KILL") setTimer(kKillTimer, 1000);
}

// ---- start-up --------------------------------------------------------------------------------------

void installAddressManager() {
    cadlink::registerDialogClass("OXADRRAMDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<OXADRRAMDIALOG>(nullptr, true));
    });
}

}  // namespace tamo::cables
