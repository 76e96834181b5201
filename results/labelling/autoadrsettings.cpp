#include "results/labelling/autoadrsettings.h"

#include <QDialog>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <any>

#include "app/text/translator.h"
#include "app/ui/laterdialog.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "cadlink/dispatchtable.h"
#include "classification/oyosystem.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "symbols/oxslsym.h"

namespace tamo::results {

namespace {

app::OYDEFAULTS* settingsDefaults() {
    app::OYSETUP* setup = app::appObject();
    return setup ? setup->_XODEFAULTS.get() : nullptr;
}

int askYesNo(QWidget* owner, const std::string& text) {
    return app::MBOX(app::handleOf(owner), app::_T(text, "MBOX"), app::_T("Anfrage", "MBOX"),
                     gui::MB_YESNO | gui::MB_DEFBUTTON2 | gui::MB_ICONQUESTION | gui::MB_TASKMODAL, true);
}

}  // namespace

// ---- settings dialog ---------------------------------------------------------------------------

AUTOADRSETTINGSWIN::AUTOADRSETTINGSWIN(QWidget* owner, bool calledByCad)
    : _OXBASEDIALOG(owner, "AUTOADRSETTINGSWIN", calledByCad) {
    setCaption("Automatische Beschriftung");
}

AUTOADRSETTINGSDIALOG::AUTOADRSETTINGSDIALOG(QWidget* owner, bool calledByCad, bool plantAndLocation)
    : AUTOADRSETTINGSWIN(owner, calledByCad) {
    conf_ = std::make_unique<AUTOADRCONF>(plantAndLocation);
    init(plantAndLocation);
}

AUTOADRSETTINGSDIALOG::AUTOADRSETTINGSDIALOG(QWidget* owner, bool calledByCad, bool plantAndLocation,
                                             AUTOADRCONF::Library library)
    : AUTOADRSETTINGSWIN(owner, calledByCad) {
    conf_ = std::make_unique<AUTOADRCONF>(plantAndLocation, std::move(library));
    init(plantAndLocation);
}

AUTOADRSETTINGSDIALOG::~AUTOADRSETTINGSDIALOG() = default;

void AUTOADRSETTINGSDIALOG::init(bool) {
    setClassName("AUTOADRSETTINGSDIALOG");
    // The caption is translated here, with the rules file's own description.
    setCaption(app::_T("Automatische Beschriftung", "DIALOG_CAPTION") + " < " + conf_->_XCSUBSYSTEMDESCR + " >");
    setOwnCaption(true);
    const app::OYSETUP* setup = app::appObject();
    systems_ = std::make_unique<classification::OYOSYSTEMS>(
        fs::join(setup ? setup->CSOFT2() : std::string(), "OXCM.INI").string());
    int position = 1;
    if (app::OYDEFAULTS* store = settingsDefaults())
        position = static_cast<int>(store->GETDEFAULT("AUTOADRSETTINGS_OSYSTEM", Value(1)).numberOr(1));
    auto& cb = get<gui::ComboBox>("CBOSYSTEM");
    for (int i = 1; i <= systems_->IHOWMANY(); ++i)
        if (auto s = systems_->GETOSYSTEMBYINDEX(i)) cb.addItem(s->_XCDESCR, std::to_string(i));
    if (cb.itemCount() > 0) cb.setCurrentItemNo(std::clamp(position, 1, cb.itemCount()));
    rulePosition_ = 1;
    auto& lv = get<gui::ListView>("LVSYM");
    (void)conf_->SETUPSYMLV(lv);
    lv.setGridLines(true);
    DISPLAYOSYSTEM();

    on("CBOSYSTEM", gui::Event::SelectionChanged, [this] { LISTBOXSELECT("CBOSYSTEM"); });
    on("LBRULE", gui::Event::SelectionChanged, [this] { LISTBOXSELECT("LBRULE"); });
    on("LVSYM", gui::Event::SelectionChanged, [this] { DISPATCHLVS("LVSYM"); });
    on("PBNEWRULE", gui::Event::Clicked, [this] { PBNEWRULE(); });
    on("PBEDITRULE", gui::Event::Clicked, [this] { PBEDITRULE(); });
    on("PBDELETERULE", gui::Event::Clicked, [this] { PBDELETERULE(); });
    on("PBADD", gui::Event::Clicked, [this] { PBADD(); });
    on("PBDEL", gui::Event::Clicked, [this] { PBDEL(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

std::shared_ptr<classification::OYOSYSTEM> AUTOADRSETTINGSDIALOG::chosenSystem() const {
    const auto& cb = get<gui::ComboBox>("CBOSYSTEM");
    const int no = cb.currentItemNo();
    return no > 0 ? systems_->GETOSYSTEMBYINDEX(static_cast<int>(num::val(cb.itemValue(no)))) : nullptr;
}

AUTOADRRULEPTR AUTOADRSETTINGSDIALOG::chosenRule() {
    const auto& lb = get<gui::ListBox>("LBRULE");
    const int no = lb.currentItemNo();
    if (no <= 0 || systemKey_.empty()) return nullptr;
    return conf_->GETRULE(systemKey_, static_cast<int>(num::val(lb.itemValue(no))));
}

void AUTOADRSETTINGSDIALOG::DISPLAYOSYSTEM() {
    auto system = chosenSystem();
    systemKey_ = system ? AUTOADRRULE::sectionOf(system->_XSIINDEX) : std::string();
    auto& lb = get<gui::ListBox>("LBRULE");
    if (systemKey_.empty())
        lb.clear();
    else
        (void)conf_->RULES2LB(systemKey_, lb);
    // A remembered position beyond the rules leaves none chosen.
    lb.setCurrentItemNo(rulePosition_ >= 1 && rulePosition_ <= lb.itemCount() ? rulePosition_ : 0);
    DISPLAYSYMS();
    SETSELECTED();
    MODECONTROLS();
}

void AUTOADRSETTINGSDIALOG::DISPLAYSYMS(const std::string& selectOz) {
    auto& lv = get<gui::ListView>("LVSYM");
    auto rule = chosenRule();
    if (!rule) {
        lv.deleteAll();
        return;
    }
    (void)conf_->SYMS2LV(*rule, lv, selectOz);
}

void AUTOADRSETTINGSDIALOG::SETSELECTED() { selected_ = get<gui::ListView>("LVSYM").selectedItems(); }

std::string AUTOADRSETTINGSDIALOG::symbolOzOf(int item) const {
    const auto* row = get<gui::ListView>("LVSYM").itemRef(item);
    const std::any* value = row ? row->columnValue("SYM_NR") : nullptr;
    if (!value) return {};
    if (const auto* sym = std::any_cast<std::shared_ptr<symbols::OXSLSYM>>(value); sym && *sym) return (*sym)->_XCOZ;
    return {};
}

std::vector<std::string> AUTOADRSETTINGSDIALOG::selectedSymbols() const {
    std::vector<std::string> out;
    for (int no : selected_) out.push_back(common::trimSpaces(symbolOzOf(no)));
    return out;
}

void AUTOADRSETTINGSDIALOG::MODECONTROLS() {
    // Nothing that works on a rule is offered while none is chosen.
    const bool ruleChosen = get<gui::ListBox>("LBRULE").currentItemNo() > 0;
    for (const char* name : {"PBEDITRULE", "PBDELETERULE", "LVSYM", "PBADD"}) control(name)->setEnabled(ruleChosen);
    control("PBDEL")->setEnabled(ruleChosen && !selected_.empty());
    // Without a cabling system there is no section to put a rule in.
    control("PBNEWRULE")->setEnabled(!systemKey_.empty());
}

void AUTOADRSETTINGSDIALOG::DISPATCHLVS(const std::string&) {
    SETSELECTED();
    MODECONTROLS();
}

void AUTOADRSETTINGSDIALOG::LISTBOXSELECT(const std::string& listName) {
    if (listName == "CBOSYSTEM") {
        DISPLAYOSYSTEM();
    } else if (listName == "LBRULE") {
        DISPLAYSYMS();
        SETSELECTED();
        MODECONTROLS();
    }
}

void AUTOADRSETTINGSDIALOG::PBNEWRULE() {
    if (systemKey_.empty()) return;
    const auto& lb = get<gui::ListBox>("LBRULE");
    const int chosen = lb.currentItemNo();
    auto current = chosenRule();
    auto rule = std::make_shared<AUTOADRRULE>();
    int position = 1;
    if (current) {
        position = get<gui::CheckBox>("CBINSERT").isChecked() ? chosen : chosen + 1;
        // The chosen rule is written with its symbol list before the new one goes in.
        if (!conf_->SAVERULE(*current)) {
            app::MBOX(app::handleOf(window()), app::_T("Die Regel konnte nicht gespeichert werden.", "MBOX"),
                      app::_T("Fehler", "MBOX"), gui::MB_OK | gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
            return;
        }
        rule->_XCDESCR = current->_XCDESCR;
        rule->_XCMACRO = current->_XCMACRO;
        rule->_XSIMETHOD = current->_XSIMETHOD;
        rule->_XLDIST = current->_XLDIST;
        rule->_XLUNIQUE = current->_XLUNIQUE;
        rule->_XCOSYSTEMTAG = current->_XCOSYSTEMTAG;
    } else {
        // No rule chosen: the new one goes after the last.
        position = lb.itemCount() + 1;
        rule->_XCOSYSTEMTAG = systemKey_;
    }
    rule->_XSIINDEX = static_cast<std::int16_t>(position);
    AUTOADREDITRULEDIALOG editor(*this, false, rule, *conf_, position, true);
    editor.SHOW();
    if (editor.endCode() == 2) {
        rulePosition_ = chosen;
        return;
    }
    conf_->RESETRULES();
    rulePosition_ = position;
    DISPLAYOSYSTEM();
}

void AUTOADRSETTINGSDIALOG::PBEDITRULE() {
    auto rule = chosenRule();
    if (!rule) return;
    rulePosition_ = get<gui::ListBox>("LBRULE").currentItemNo();
    AUTOADREDITRULEDIALOG editor(*this, false, rule, *conf_, rulePosition_);
    editor.SHOW();
    DISPLAYOSYSTEM();
}

void AUTOADRSETTINGSDIALOG::PBDELETERULE() {
    auto rule = chosenRule();
    if (!rule) return;
    if (askYesNo(window(), "Markierte Regel löschen ?") != gui::IDYES) {
        control("LBRULE")->setFocus();
        return;
    }
    const bool deleted = conf_->DELETERULE(*rule);
    rulePosition_ = std::max(1, get<gui::ListBox>("LBRULE").currentItemNo() - 1);
    conf_->RESETRULES();
    DISPLAYOSYSTEM();
    if (!deleted)
        app::MBOX(app::handleOf(window()), app::_T("Die Regeln konnten nicht vollständig gespeichert werden.", "MBOX"),
                  app::_T("Fehler", "MBOX"), gui::MB_OK | gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
}

void AUTOADRSETTINGSDIALOG::PBADD() {
    auto rule = chosenRule();
    if (!rule) return;
    const auto out = app::showLaterDialog(
        "OXSLPICKDIALOG", app::handleOf(window()),
        {Value(false), Value(""), lastAdded_.empty() ? Value() : Value(lastAdded_), Value(true)});
    if (!out || out->status != 0) return;
    auto it = out->results.find("_XCOZ");
    if (it == out->results.end()) return;
    lastAdded_ = common::trimSpaces(it->second.textOr());
    if (lastAdded_.empty() || !rule->ADDSYM(lastAdded_)) return;
    DISPLAYSYMS(lastAdded_);
    SETSELECTED();
    MODECONTROLS();
}

void AUTOADRSETTINGSDIALOG::PBDEL() {
    auto rule = chosenRule();
    if (!rule || selected_.empty()) return;
    if (askYesNo(window(), "Wollen Sie diese(s) Symbol(e) wirklich entfernen ?") != gui::IDYES) return;
    const int position = std::max(1, selected_.front() - 1);
    for (const auto& oz : selectedSymbols()) rule->DELSYM(oz);
    DISPLAYSYMS();
    SETSELECTED();
    MODECONTROLS();
    auto& lv = get<gui::ListView>("LVSYM");
    if (lv.itemCount() > 0) {
        lv.setCurrentItemNo(std::min(position, lv.itemCount()));
        SETSELECTED();
        MODECONTROLS();
    }
}

void AUTOADRSETTINGSDIALOG::PBOK() {
    if (app::OYDEFAULTS* store = settingsDefaults())
        store->SETDEFAULT("AUTOADRSETTINGS_OSYSTEM", Value(get<gui::ComboBox>("CBOSYSTEM").currentItemNo()));
    if (!conf_->SAVEDATA()) {
        app::MBOX(app::handleOf(window()), app::_T("Die Regeln konnten nicht vollständig gespeichert werden.", "MBOX"),
                  app::_T("Fehler", "MBOX"), gui::MB_OK | gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
        return;
    }
    ENDDIALOG(0);
}

// ---- rule editor -------------------------------------------------------------------------------

AUTOADREDITRULEWIN::AUTOADREDITRULEWIN(QWidget* owner, bool calledByCad)
    : _OXBASEDIALOG(owner, "AUTOADREDITRULEWIN", calledByCad) {
    control("EDESCRIPTION")->setTooltip("Bezeichnung der Beschriftungsregel");
    control("CBMETHOD")->setTooltip("Nummerierungsmethode (Zählkreis)");
    control("EMACRO")->setTooltip("Makro-Ausdruck");
    control("SLESTART")->setTooltip("Startwert der Nummerierung");
    control("CBVERTEILER")->setTooltip("Beschriftete Symbole als Verteilpunkt markieren");
    control("CBUNIQUE")->setTooltip("Physikalischer Verteilpunkt ist erstes Vorgängersymbol unterschiedlichen Typs");
    // Both check boxes carry their text on the left.
    for (const char* name : {"CBVERTEILER", "CBUNIQUE"}) control(name)->widget()->setLayoutDirection(Qt::RightToLeft);
}

AUTOADREDITRULEDIALOG::AUTOADREDITRULEDIALOG(AUTOADRSETTINGSDIALOG& owner, bool calledByCad, AUTOADRRULEPTR rule,
                                             AUTOADRCONF& conf, int position, bool isNew)
    : AUTOADREDITRULEWIN(owner.window(), calledByCad),
      _XLNEW(isNew),
      systemKey_(owner.COSYSTEMKEY()),
      rule_(std::move(rule)),
      conf_(conf),
      position_(position) {
    setClassName("AUTOADREDITRULEDIALOG");
    setCaption(isNew ? "Neue Regel anlegen" : "Regel editieren");
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    DISPLAYDATA();
    static const char* const kHelp[] = {
        "($Nn) = Laufende Nummer mit n führenden Nullen",
        "($Vn) = Laufende Nummer des physikalischen Verteilpunktes mit n führenden Nullen",
        "($A0) = Beschriftung des physikalischen Verteilpunktes",
        "($R0) = Raumbezeichnung des Symbols",
        "($L1) = Lokale Variable L1",
        "($L2) = Lokale Variable L2",
        "($L3) = Lokale Variable L3",
        "($G1) = Globale Variable G1",
        "($G2) = Globale Variable G2",
        "($G3) = Globale Variable G3",
        "($Sn) = Kurzbezeichnung des Ordnungsbegriffes der Linie, Stufe n",
        "($Dn) = Bezeichnung des Ordnungsbegriffes der Linie, Stufe n",
        "($U1) = Verteilerbez.",
        "($P1) = Lokale Variabe L1 des physikalischen Verteilpunktes",
        "($P2) = Lokale Variabe L2 des physikalischen Verteilpunktes",
        "($P3) = Lokale Variabe L3 des physikalischen Verteilpunktes",
    };
    std::string help = "Macros:\r\n-------\r\n";
    for (const char* line : kHelp) help += app::_T(line) + "\r\n";
    get<gui::Edit>("MLEINFO").setText(help);
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

void AUTOADREDITRULEDIALOG::DISPLAYDATA() {
    auto& descr = get<gui::Edit>("EDESCRIPTION");
    auto& macro = get<gui::Edit>("EMACRO");
    auto& start = get<gui::Edit>("SLESTART");
    descr.setText("");
    macro.setText("");
    get<gui::CheckBox>("CBVERTEILER").setChecked(false);
    get<gui::CheckBox>("CBUNIQUE").setChecked(false);
    auto& methods = get<gui::ComboBox>("CBMETHOD");
    (void)conf_.RULEMETHODS2CB(methods);
    if (rule_) {
        descr.setText(rule_->_XCDESCR);
        methods.setCurrentItemNo(rule_->_XSIMETHOD + 1);
        macro.setText(rule_->_XCMACRO);
        get<gui::CheckBox>("CBVERTEILER").setChecked(rule_->_XLDIST);
        get<gui::CheckBox>("CBUNIQUE").setChecked(rule_->_XLUNIQUE);
        start.setText(std::to_string(rule_->ISTARTVAL()));
    }
    descr.setFocus();
}

namespace {

// Descriptions compare without regard to case, umlauts included.
std::string descriptionKey(const std::string& text) {
    return QString::fromStdString(common::trimSpaces(text)).toUpper().toStdString();
}

// A whole number from 0 to 999999, without sign.
bool startValueValid(const std::string& text) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const auto first = text.find_first_not_of('0');
    return first == std::string::npos || text.size() - first <= 6;
}

}  // namespace

bool AUTOADREDITRULEDIALOG::CHECKINPUT() {
    CLEARERRMSG();
    const std::string start = common::trimSpaces(get<gui::Edit>("SLESTART").text());
    if (!startValueValid(start)) {
        ERRMSG("Ungültiger Wert für Startwert (0-999999).");
        control("SLESTART")->setFocus();
        return false;
    }
    const std::string descr = common::trimSpaces(get<gui::Edit>("EDESCRIPTION").text());
    if (descr.empty()) {
        ERRMSG("Beschreibung eingeben");
        control("EDESCRIPTION")->setFocus();
        return false;
    }
    // Another rule of the same cabling system may not carry the description;
    // the rule being edited is not compared with itself.
    const std::string wanted = descriptionKey(descr);
    const std::string section = rule_ ? rule_->_XCOSYSTEMTAG : systemKey_;
    const int count = conf_.OINI().GETINTVALUE(section, "Rules", 0);
    for (int i = 1; i <= count; ++i) {
        auto other = conf_.GETRULE(section, i);
        if (!_XLNEW && other == rule_) continue;
        if (descriptionKey(other->_XCDESCR) == wanted) {
            ERRMSG("Beschreibung bereits vorhanden");
            control("EDESCRIPTION")->setFocus();
            return false;
        }
    }
    if (common::trimSpaces(get<gui::Edit>("EMACRO").text()).empty()) {
        ERRMSG("Makro eingeben");
        control("EMACRO")->setFocus();
        return false;
    }
    return true;
}

bool AUTOADREDITRULEDIALOG::PBOK() {
    if (!CHECKINPUT()) return false;
    rule_->_XCDESCR = common::trimSpaces(get<gui::Edit>("EDESCRIPTION").text());
    rule_->_XSIMETHOD = static_cast<std::int16_t>(get<gui::ComboBox>("CBMETHOD").currentItemNo() - 1);
    rule_->_XCMACRO = common::trimSpaces(get<gui::Edit>("EMACRO").text());
    rule_->_XLDIST = get<gui::CheckBox>("CBVERTEILER").isChecked();
    rule_->_XLUNIQUE = get<gui::CheckBox>("CBUNIQUE").isChecked();
    rule_->_XISTARTVAL = static_cast<long>(num::val(common::trimSpaces(get<gui::Edit>("SLESTART").text())));
    bool ok = true;
    if (_XLNEW) ok = conf_.ADDRULE(*rule_, systemKey_, position_);
    if (ok) {
        if (_XLNEW) rule_->_XCOSYSTEMTAG = systemKey_;
        ok = conf_.SAVERULE(*rule_);
    }
    if (!ok) {
        ERRMSG("Die Regel konnte nicht gespeichert werden.");
        return false;
    }
    ENDDIALOG(0);
    return true;
}

void installLabellingSettings() {
    cadlink::registerDialogClass("AUTOADRSETTINGSDIALOG", [](const std::optional<Value>& arg) {
        const bool plantAndLocation = arg && arg->logicalOr(false);
        return std::unique_ptr<app::_OXBASEDIALOG>(
            std::make_unique<AUTOADRSETTINGSDIALOG>(nullptr, true, plantAndLocation));
    });
}

}  // namespace tamo::results
