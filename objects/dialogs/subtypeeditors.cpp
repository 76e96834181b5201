#include "objects/dialogs/subtypeeditors.h"

#include <QDialog>

#include <cstdio>
#include <cstdlib>

#include "app/ui/laterdialog.h"

#include <fmt/format.h>
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/usunits.h"
#include "classification/oyob.h"
#include "common/error.h"
#include "common/oxicon.h"
#include "common/strings.h"
#include "objects/docmanlinks.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "objects/subtypecheck.h"
#include "objects/uda.h"
#include "objects/udaset.h"

namespace tamo::objects {

namespace {

constexpr const char* kBodyTypes[] = {"LI", "NO", "CU", "CY", "TU", "SY"};
constexpr const char* kSizeFields[] = {"SLEX", "SLEY", "SLEZ"};
constexpr const char* kSizeLabels[] = {"FTX", "FTY", "FTZ"};

std::vector<int> insertionAreasOf(const std::string& type) {
    if (type == "CU") return {1, 2, 3, 4, 5, 6};
    if (type == "CY") return {1, 2};
    if (type == "TU") return {3, 4};
    return {};
}

std::string threeDecimalText(double v) { return fmt::format("{:.3f}", v); }

}  // namespace

std::string SUBTYPEBODYTYPEDESCR(const std::string& type) {
    if (type == "SY") return "tamoCAD Symbol";
    if (type == "CU") return "Quader";
    if (type == "CY") return "Zylinder";
    if (type == "TU") return "Röhre";
    if (type == "NO") return "<ohne>";
    return "<Symbol-Manager>";
}

std::string SUBTYPEINSAREADESCR(int area) {
    switch (area) {
    case 1: return "oben";
    case 2: return "unten";
    case 3: return "vorne";
    case 4: return "hinten";
    case 5: return "rechts";
    case 6: return "links";
    default: return {};
    }
}

SUBTYPEEDITOR::SUBTYPEEDITOR(ITEMEXPLORER& owner, const std::string& resourceName, const std::string& className,
                             bool calledByCad, bool newItem)
    : ITEMEDITOR(owner, resourceName, className, calledByCad, newItem) {
    adopt<common::OXICON>("ICON1");
    for (const char* label : kSizeLabels) ADDNOTRANSLATECONTROL(*control(label));
    on("PBSYM", gui::Event::Clicked, [this] { PBSYM(); });
}

void SUBTYPEEDITOR::openPanel() {
    _XOATTRIBLIST = std::make_shared<UDAS>("UDA");
    _XOSETLIST = std::make_shared<UDASETS>(*_XOATTRIBLIST, _XOATTRIBLIST->_XCINIFILE);
    READUDAS();
    auto& sets = get<gui::ListBox>("LBSETS");
    _XOSETLIST->SETS2LB(sets, _XCSETNAME);
    _XOATTRIBLIST->SETUPLV(get<app::OXLV>("LVATTS"), true);
    sets.enable();
    DISPLAYUDAS();
}

bool SUBTYPEEDITOR::READUDAS() {
    _XOVALUES = std::make_shared<OXIOBJECT>();
    _XOVALUES->READFROMOBJECTDATA(openedItemData());
    // Every stored pair becomes an internal attribute of an empty list.
    UDAS pairs;
    pairs.READFROMOBJECT(*_XOVALUES);
    const auto vis = pairs.SEEKINTATT("INT_VIS");
    visPresent = vis != nullptr;
    _XCVISDATA = vis ? vis->_XCVALUE : std::string("LI");
    _XCSETNAME = pairs.GETINTATTRIBVALUEBYNAME("INT_UDASET");
    return true;
}

std::shared_ptr<UDASET> SUBTYPEEDITOR::setToShow() const {
    const auto& sets = get<gui::ListBox>("LBSETS");
    return _XOSETLIST ? _XOSETLIST->setOfListBoxEntry(sets, sets.currentItemNo()) : nullptr;
}

void SUBTYPEEDITOR::INITVIS() {
    _XOSYMVIS = READBODYTEXT(_XCVISDATA, visPresent);
    // A body taken from a symbol the library no longer holds is no body.
    if (_XOSYMVIS.type == "SY" && docManager()) {
        SymbolLibrary* library = docManager()->GETSLOBJECT();
        if (library && !library->GETSYM(_XOSYMVIS.symbolOz)) {
            _XOSYMVIS.type = "NO";
            _XOSYMVIS.symbolOz.clear();
        }
    }
    auto& types = get<gui::ComboBox>("CBTYPE");
    types.clear();
    for (const char* type : kBodyTypes) types.addItem(app::_T(SUBTYPEBODYTYPEDESCR(type)), type);
    if (!types.selectValue(_XOSYMVIS.type)) types.selectValue("NO");
    const double sizes[3] = {_XOSYMVIS.x, _XOSYMVIS.y, _XOSYMVIS.z};
    for (int i = 0; i < 3; ++i)
        field(kSizeFields[i])
            .setText(app::usUnits().STR2IMP(threeDecimalText(sizes[i]), std::nullopt, std::nullopt, true));
    get<gui::Button>("CBBOUNDINGBOX").setChecked(_XOSYMVIS.fromSymbol);
    _XCSYMBOLOZ = _XOSYMVIS.symbolOz;
    MODECONTROLS();
    // A stored area the type does not offer leaves the first choice selected, and OK writes that.
    get<gui::ComboBox>("CBINSMODE").selectValue(std::to_string(_XOSYMVIS.area));
}

void SUBTYPEEDITOR::MODECONTROLS() {
    if (newItem()) {
        const bool on = ISTUFIG() != 0;
        for (const char* name : {"SLEOZ", "SLEHOWMANY", "SLESTEPSIZE", "SLEDESCR", "SLESHORTCUT", "PBOK"})
            control(name)->setEnabled(on);
        if (!on) control("SLEMACRO")->disable();
    }
    const std::string type = get<gui::ComboBox>("CBTYPE").currentValue();
    auto& icon = get<common::OXICON>("ICON1");
    if (type == "CU" || type == "CY" || type == "TU") {
        const char* slide = type == "CU" ? "/OXVISRECT.SLD" : type == "CY" ? "/OXVISCYL.SLD" : "/OXVISTUBE.SLD";
        icon.SETSLD(visFolder() + slide);
    } else if (type == "SY" && !_XCSYMBOLOZ.empty()) {
        SymbolLibrary* library = docManager() ? docManager()->GETSLOBJECT() : nullptr;
        const std::string slideFile = library ? library->slideFile(_XCSYMBOLOZ) : std::string();
        if (!slideFile.empty())
            icon.SETSLD(slideFile);
        else
            icon.BLANK();
    } else {
        icon.BLANK();
    }
    auto& box = get<gui::Button>("CBBOUNDINGBOX");
    const BODYENABLING e = BODYENABLINGFOR(type, box.isChecked());
    control("PBSYM")->setEnabled(e.symbolButton);
    for (int i = 0; i < 3; ++i) {
        // The sizes are shown in feet and inches where the edition works in them.
        control(kSizeLabels[i])
            ->setCaption(e.caption[i].empty() ? std::string() : app::usUnits().UNITCAPTION(app::_T(e.caption[i])));
        control(kSizeLabels[i])->setEnabled(e.size[i]);
        control(kSizeFields[i])->setEnabled(e.size[i]);
    }
    box.setEnabled(e.boundingBox);
    auto& ins = get<gui::ComboBox>("CBINSMODE");
    ins.setEnabled(e.insMode);
    ins.clear();
    for (int area : insertionAreasOf(type)) ins.addItem(app::_T(SUBTYPEINSAREADESCR(area)), std::to_string(area));
    if (ins.itemCount() > 0) ins.setCurrentItemNo(1);
}

bool SUBTYPEEDITOR::CHECKINPUT() {
    SUBTYPEINPUT in;
    in.newItem = newItem();
    in.shortcut = fieldText("SLESHORTCUT");
    in.load = fieldText("SLEMACRO");
    if (newItem()) {
        in.howMany = fieldText("SLEHOWMANY");
        in.stepSize = fieldText("SLESTEPSIZE");
    }
    in.type = get<gui::ComboBox>("CBTYPE").currentValue();
    in.symbolOz = _XCSYMBOLOZ;
    for (int i = 0; i < 3; ++i) {
        in.size[i] = fieldText(kSizeFields[i]);
        in.sizeEnabled[i] = control(kSizeFields[i])->isEnabled();
    }
    const SUBTYPECHECK r = CHECKSUBTYPEINPUT(in);
    if (r.ok) {
        CLEARERRMSG();
        return true;
    }
    ERRMSG(r.message, r.asIs);
    const char* focus = nullptr;
    switch (r.focus) {
    case SUBTYPEFIELD::SHORTCUT: focus = "SLESHORTCUT"; break;
    case SUBTYPEFIELD::LOAD: focus = "SLEMACRO"; break;
    case SUBTYPEFIELD::HOWMANY: focus = "SLEHOWMANY"; break;
    case SUBTYPEFIELD::STEPSIZE: focus = "SLESTEPSIZE"; break;
    case SUBTYPEFIELD::X: focus = "SLEX"; break;
    case SUBTYPEFIELD::Y: focus = "SLEY"; break;
    case SUBTYPEFIELD::Z: focus = "SLEZ"; break;
    case SUBTYPEFIELD::NONE: break;
    }
    if (focus) control(focus)->setFocus();
    return false;
}

bool SUBTYPEEDITOR::SAVEVIS() {
    _XOSYMVIS.type = get<gui::ComboBox>("CBTYPE").currentValue();
    double* sizes[3] = {&_XOSYMVIS.x, &_XOSYMVIS.y, &_XOSYMVIS.z};
    for (int i = 0; i < 3; ++i)
        *sizes[i] = control(kSizeFields[i])->isEnabled() ? app::usUnits().VAL(fieldText(kSizeFields[i])) : 0.0;
    auto& ins = get<gui::ComboBox>("CBINSMODE");
    _XOSYMVIS.area = ins.isEnabled() ? std::atoi(ins.currentValue().c_str()) : 0;
    _XOSYMVIS.symbolOz = control("PBSYM")->isEnabled() ? _XCSYMBOLOZ : std::string();
    auto& box = get<gui::Button>("CBBOUNDINGBOX");
    _XOSYMVIS.fromSymbol = box.isEnabled() && box.isChecked();
    return true;
}

bool SUBTYPEEDITOR::PBOK() {
    if (!EVALOZ()) return false;
    if (newItem()) {
        _XSIHOWMANY = static_cast<std::int16_t>(std::atoi(common::trimSpaces(fieldText("SLEHOWMANY")).c_str()));
        _XSISTEPSIZE = static_cast<std::int16_t>(std::atoi(common::trimSpaces(fieldText("SLESTEPSIZE")).c_str()));
    }
    if (!CHECKINPUT()) return false;
    SAVEVIS();
    std::vector<std::pair<std::string, std::string>> pairs;
    std::string setName;
    if (_XOSETATTRIBS) {
        for (const auto& a : _XOSETATTRIBS->_XAATTRIBS) pairs.emplace_back(a->_XCNAME, a->_XCVALUE);
        if (auto set = setToShow()) setName = set->_XCNAME;
    }
    _XOOB->_XUDATA = Value(SUBTYPEDATATEXT(pairs, setName, _XOSYMVIS));
    endWithOk();
    return true;
}

void SUBTYPEEDITOR::PBSYM() {
    const auto outcome = app::showLaterDialog("OXSLPICKDIALOG", app::handleOf(window()),
                                              {Value(false), Value(""), Value(_XCSYMBOLOZ), Value(true), Value(true)});
    if (!outcome || outcome->status != 0) return;
    auto it = outcome->results.find("_XCOZ");
    if (it == outcome->results.end() || !it->second.isText()) return;
    _XCSYMBOLOZ = it->second.text();
    MODECONTROLS();
}

void SUBTYPEEDITOR::LISTBOXSELECT(gui::Control& c) {
    if (c.name() == "CBTYPE")
        MODECONTROLS();
    else if (c.name() == "LBSETS")
        DISPLAYUDAS();
}

void SUBTYPEEDITOR::controlEvent(gui::Control& c, gui::Event ev) {
    ITEMEDITOR::controlEvent(c, ev);
    if (ev == gui::Event::Clicked && c.name() == "CBBOUNDINGBOX") MODECONTROLS();
}

OXSUBTYPEDIALOG::OXSUBTYPEDIALOG(ITEMEXPLORER& owner, bool calledByCad, std::shared_ptr<classification::OYOB> item)
    : SUBTYPEEDITOR(owner, "oxSubTypeWin", "OXSUBTYPEDIALOG", calledByCad, false) {
    openForEdit(std::move(item), "OXSUBTYPEDIALOG");
    INITVIS();
}

OXSUBTYPENEWDIALOG::OXSUBTYPENEWDIALOG(ITEMEXPLORER& owner, bool calledByCad,
                                       std::shared_ptr<classification::OYOB> item, bool sameLevel)
    : SUBTYPEEDITOR(owner, "oxSubTypeNewWin", "OXSUBTYPENEWDIALOG", calledByCad, true) {
    openForNew(std::move(item), sameLevel);
    INITVIS();
}

}  // namespace tamo::objects
