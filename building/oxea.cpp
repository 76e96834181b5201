/*
 * Adds up the loads of the drawing's symbols per room or zone, gives each sum a colour level and
 * writes the outcome to a data file in the project directory. The area kind, levels and switches
 * have to be set first. PROCESS then deletes the old file and collects sums and devices, and
 * SAVELEVELS turns them into the new file. The colours on offer come from an INI file read at
 * construction.
 */
#include "building/oxea.h"

#include <filesystem>
#include <system_error>

#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "app/values/countedread.h"
#include "app/values/oyinifile.h"
#include "cadlink/cadroutines.h"
#include "classification/oyobs.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "objects/docmanlinks.h"
#include "objects/oxi.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "objects/oxregiondata.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"

namespace tamo::building {

namespace {

// Legend thresholds: fixed two decimals.
std::string oxeaTwoDecimals(double v) { return common::trimSpaces(num::toText(v, 14, 2)); }

}  // namespace

OXEA::OXEA() { INIT(); }
OXEA::~OXEA() = default;

std::string OXEA::datFile() { return fs::join(app::currentProjectDirectory(), "OXEA.DAT").string(); }

void OXEA::INIT() {
    _XOEAINI = std::make_unique<app::OYINIFILE>(objects::docManLinks().masterDataDirectory() + "/oxEA.INI");
    GETCFG();
}

void OXEA::GETCFG() {
    _XACOLORLIST.clear();
    // The first entry is fixed, so the list is never empty and the INI colours start at index 1.
    _XACOLORLIST.push_back({app::_T("<ohne>"), {"-1", "-1"}});
    const int n = app::COUNTEDENTRIES(*_XOEAINI, "Colors", "HowMany", [](int k) {
        return app::COUNTEDENTRY{"Colors", "Color" + std::to_string(k) + "Descr"};
    });
    for (int k = 1; k <= n; ++k) {
        const std::string c = "Color" + std::to_string(k);
        // The first code is for CAD and the second for XLS; SAVELEVELS writes the first,
        // GETCOLORCODEXLS returns the second.
        _XACOLORLIST.push_back(
            {_XOEAINI->GETSTRINGVALUE("Colors", c + "Descr", "?"),
             {_XOEAINI->GETSTRINGVALUE("Colors", c + "CAD", "1"), _XOEAINI->GETSTRINGVALUE("Colors", c + "XLS", "1")}});
    }
}

void OXEA::COLORS2LB(gui::ComboBox& box, int itemNo) const {
    box.clear();
    // The item value is the position counted from 1, so "1" is the entry without colour and "2" is
    // Color1.
    for (std::size_t i = 0; i < _XACOLORLIST.size(); ++i) box.addItem(_XACOLORLIST[i].descr, std::to_string(i + 1));
    box.setCurrentItemNo(itemNo);
}

OXEA& OXEA::RESETLEVELS() {
    _XALEVELS.clear();
    return *this;
}

// Levels must be added with rising thresholds, because levelOf compares each one with its
// successor.
void OXEA::ADDLEVEL(double threshold, const CodePair& codes) { _XALEVELS.push_back({threshold, codes}); }

void OXEA::SETAREAPROP(const std::string& areaKind) {
    static const std::pair<const char*, long> zones[] = {{"OB_Z1", objects::OXI::KPROPZONE1},
                                                         {"OB_Z2", objects::OXI::KPROPZONE2},
                                                         {"OB_Z3", objects::OXI::KPROPZONE3},
                                                         {"OB_Z4", objects::OXI::KPROPZONE4},
                                                         {"OB_Z5", objects::OXI::KPROPZONE5}};
    // Any kind other than the five zones falls back to this property, with zone mode off.
    _XIAREAPROP = objects::OXI::KPROPOB3OZ;
    _XLZONEMODE = false;
    for (const auto& [kind, prop] : zones)
        if (areaKind == kind) {
            _XIAREAPROP = prop;
            _XLZONEMODE = true;
        }
}

bool OXEA::PROCESS() {
    std::error_code ec;
    // The error code overload keeps a missing file from throwing; the result is not looked at.
    std::filesystem::remove(fs::resolvePath(datFile()), ec);
    _XAROOMSUMS.clear();
    _XADEVICELIST.clear();
    auto* dm = objects::docManager();
    if (dm && dm->_XODOC) dm->_XODOC->ITERATEDB([this](objects::OXIOBJECT& o) { return PROCESSSYM(o); }, true, true);
    // The return value is that of the CAD call, not whether any symbol was found.
    return cadlink::OXRPVIS(!_XLZONEMODE);
}

bool OXEA::PROCESSSYM(objects::OXIOBJECT& object) {
    using objects::OXI;
    const std::string key = object.GETPROPVALUE(static_cast<int>(_XIAREAPROP));
    // A symbol without an area still counts when devices are listed: it can enter the device list
    // but adds to no sum.
    if (key.empty() && !_XLDEVICES) return false;
    const std::string symOz = object.GETPROPVALUE(OXI::KPROPSYMOZ);
    if (_XLLUMONLY) {
        auto* dm = objects::docManager();
        _XOSYMLIB = dm ? dm->GETSLOBJECT() : nullptr;
        auto group = _XOSYMLIB ? _XOSYMLIB->GETSYMGROUPFROMSYMOZ(symOz) : nullptr;
        // Without a library or a group the symbol is skipped too.
        if (!group || !group->APPDEFINED("005")) return false;
    }
    RoomSum* sum = nullptr;
    if (!key.empty()) {
        for (auto& s : _XAROOMSUMS)
            if (s.key == key) sum = &s;
        if (!sum) {
            _XAROOMSUMS.push_back({key, 0});
            // The pointer stays valid because nothing is added to the vector before its last use
            // below.
            sum = &_XAROOMSUMS.back();
        }
    }
    // The object's own value wins if it is above 0. Otherwise a non-empty type macro is used, even
    // if it reads as 0, and the symbol's value only when there is no macro. An empty own value
    // with macro "150" gives 150.
    double load = num::val(object.GETPROPVALUE(OXI::KPROPCONVAL));
    if (load <= 0) {
        auto* dm = objects::docManager();
        _XOSYMLIB = dm ? dm->GETSLOBJECT() : nullptr;
        if (_XOSYMLIB) {
            auto* types = _XOSYMLIB->types();
            auto type = types ? types->SEEKOB(object.GETPROPVALUE(OXI::KPROPTYPE)) : nullptr;
            if (type && !type->_XCMACRO.empty()) {
                load = num::val(type->_XCMACRO);
            } else if (auto sym = _XOSYMLIB->GETSYM(symOz)) {
                load = sym->_XFCONVAL;
            }
        }
    }
    // The minimum is inclusive, and a listed device still counts in its room's sum.
    if (_XLDEVICES && load >= _XFDEVICEMINLOAD)
        _XADEVICELIST.push_back({object.GETPROPVALUE(OXI::KPROPCADHANDLE), load});
    if (sum) sum->load += load;
    return true;
}

// Gives the index of the level for a value, or -1 without levels. With thresholds 0, 50 and 100,
// the value 50 gives 1, 99.9 gives 1 and 100 gives 2.
int OXEA::levelOf(double v) const {
    const int n = static_cast<int>(_XALEVELS.size());
    if (n == 0) return -1;
    if (v == 0) return 0;
    // A non-zero value below the first threshold falls through to the last level.
    for (int i = 0; i < n; ++i) {
        if (i == n - 1) return i;
        if (_XALEVELS[i].threshold <= v && v < _XALEVELS[i + 1].threshold) return i;
    }
    return n - 1;
}

std::string OXEA::GETCOLORCODEXLS(double value) const {
    const int i = levelOf(value);
    return i < 0 ? std::string() : _XALEVELS[i].codes.second;
}

bool OXEA::SAVELEVELS() {
    app::OYINIFILE dat(datFile());
    std::shared_ptr<objects::OXIOBJECTSETTINGS> settings;
    auto* dm = objects::docManager();
    if (_XLLOADPERAREA && dm) {
        _XOSTRUCTURE = dm->GETESOBS();
        if (dm->_XODOC) settings = dm->_XODOC->GETSETTINGSOBJECT();
    }
    // The returned flag gathers only the results of the SETBOOLVALUE calls.
    bool ok = dat.SETBOOLVALUE("Mode", "LoadPerArea", _XLLOADPERAREA);
    for (const auto& s : _XAROOMSUMS) {
        double v = s.load, a = 0;
        // The undivided sum is kept under its own key, since v may become a load per area below.
        dat.SETNUMVALUE("Regions", s.key + "_Load_inst", v);
        if (_XLLOADPERAREA) {
            auto item = _XOSTRUCTURE ? _XOSTRUCTURE->SEEKOB(s.key) : nullptr;
            if (item && settings) {
                objects::OXREGIONDATA region(item->_XUDATA.isText() ? item->_XUDATA.text() : std::string());
                a = settings->SYSTEMTOMETRIC2(region.GETREGIONVALUE());
            }
            // A sum of 1200 on 40 m² becomes 30. If no area is found, a stays 0, nothing is
            // divided and the level follows the whole sum.
            if (a > 0) v = v / a;
        }
        const int level = levelOf(v);
        dat.SETSTRINGVALUE("Regions", s.key, level < 0 ? std::string() : _XALEVELS[level].codes.first);
        dat.SETNUMVALUE("Regions", s.key + "_Load", v);
        dat.SETNUMVALUE("Regions", s.key + "_Area", a);
    }
    dat.SETNUMVALUE("Devices", "HowMany", static_cast<double>(_XADEVICELIST.size()));
    for (std::size_t j = 0; j < _XADEVICELIST.size(); ++j) {
        // Devices, like the legend levels below, are numbered from 1 in the file.
        const std::string d = "Device" + std::to_string(j + 1);
        dat.SETSTRINGVALUE("Devices", d, _XADEVICELIST[j].handle);
        dat.SETSTRINGVALUE("Devices", d + "_Color", _XCDEVICECOLOR);
        dat.SETNUMVALUE("Devices", d + "_Load", _XADEVICELIST[j].load);
    }
    ok = dat.SETBOOLVALUE("Legend", "Active", _XLLEGEND) && ok;
    dat.SETNUMVALUE("Legend", "HowMany", static_cast<double>(_XALEVELS.size()));
    for (std::size_t k = 0; k < _XALEVELS.size(); ++k) {
        const std::string l = "Level" + std::to_string(k + 1);
        dat.SETSTRINGVALUE("Legend", l + "_Color", _XALEVELS[k].codes.first);
        dat.SETSTRINGVALUE("Legend", l + "_Load", oxeaTwoDecimals(_XALEVELS[k].threshold));
    }
    ok = dat.SETBOOLVALUE("Legend", "Devices", _XLDEVICES) && ok;
    // The device threshold and colour enter the legend only when devices are listed.
    if (_XLDEVICES) {
        dat.SETSTRINGVALUE("Legend", "Devices_Load", oxeaTwoDecimals(_XFDEVICEMINLOAD));
        dat.SETSTRINGVALUE("Legend", "Devices_Color", _XCDEVICECOLOR);
    }
    return ok;
}

}  // namespace tamo::building
