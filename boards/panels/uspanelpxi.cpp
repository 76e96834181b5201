// The panel interchange file "MVLT.PXI" (version 4.0) for the outside
// power-analysis program: one panel with its circuits, breakers and loads.
#include <filesystem>
#include <string>
#include <system_error>

#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/oyinifile.h"
#include "boards/panels/uspanel.h"
#include "common/numtext.h"
#include "common/strings.h"

namespace tamo::boards {

// The name is read from the slot that carries it, so later slots of a breaker look back for it.
// Codes -10 and -5 look two slots back, the default branch four: slot 7 with code -5 takes the
// name from slot 5, with a default code from slot 3. Code 0 and a slot that is not found both give
// an empty text.
std::string USPANEL::GETBREAKER(const USPANELSLOT& slot) const {
    int from = 0;
    switch (slot._XICIRCUIT) {
    case 0: return {};
    case 1:
    case -7:
    case -1:
    case -9:
    case -4: return slot._XCBREAKER;
    // The slots of one breaker lie two numbers apart in the US layout,
    // the layout this file is written for.
    case -10:
    case -5: from = slot._XISLOT - 2; break;
    default: from = slot._XISLOT - 4; break;
    }
    const auto first = GETSLOTBYINDEX(from);
    return first ? first->_XCBREAKER : std::string();
}

std::vector<USPANELCALCSLOT> USPANEL::GETCALCSLOTS() const {
    std::vector<USPANELCALCSLOT> out;
    for (int n = 1; n <= ISLOTS(); ++n) {
        const auto slot = GETSLOTBYINDEX(n);
        // ISCIRCUIT must be asked first, because the slot pointer is dereferenced right after it.
        if (!ISCIRCUIT(n) || !slot->_XOCIRC) continue;
        const PXICIRCUIT& c = *slot->_XOCIRC;
        USPANELCALCSLOT r;
        const int code = slot->_XICIRCUIT;
        // These codes put the circuit into one entry with the breaker's full pole count and the
        // circuit's whole load. Any other code gives a one-pole entry with only the slot's own
        // load, and its breaker name may come from an earlier slot.
        if (code == 1 || code == -7 || code == -1) {
            r._XIPOLES = slot->_XIBREAKERPOLES;
            r._XCBREAKER = slot->_XCBREAKER;
            r._XFLOAD = c._XFLOAD;
        } else {
            r._XIPOLES = 1;
            r._XCBREAKER = GETBREAKER(*slot);
            r._XFLOAD = slot->FLOAD();
        }
        r._XISLOT = n;
        r._XCCIRCNAME = slot->_XCCIRCNAME;
        r._XCCIRCLOAD = slot->_XCCIRCLOAD;
        r._XCCIRCID = c._XCID;
        r._XFLENGTH = c._XFLENGTH;
        r._XCCABLENAME = c._XCCABLENAME;
        r._XCCABLETYPE = c._XCCABLETYPE;
        r._XCCABLEDIM = c._XCCABLEDIM;
        r._XICABLEPARALLEL = c._XICABLEPARALLEL;
        out.push_back(std::move(r));
    }
    return out;
}

bool USPANEL::PXIOUT() {
    _XCERRMSG.clear();
    const std::string file = app::projectFile("MVLT.PXI");
    std::error_code ec;
    // Nothing of an earlier run may survive.
    std::filesystem::remove(file, ec);
    // Removing a file that does not exist sets no error, so a first run passes this test.
    if (ec || std::filesystem::exists(file)) {
        _XCERRMSG = file;
        return app::NOTSAVED(0, file);
    }
    app::OYINIFILE pxi(file);
    bool ok = true;
    auto put = [&](const std::string& section, const char* key, const std::string& value) {
        // After the first failed write, ok stays false and the later calls write nothing, so one
        // test at the end is enough.
        ok = ok && pxi.PUTDATA(section, key, value);
    };
    put("General", "Version", "4.0");
    put("General", "IssuedBy", "CAD");
    put("General", "Metric", "0");
    const std::string system = systemOz();
    put("DISTRIBUTION", "ID", system + panelOz());
    put("DISTRIBUTION", "Descr", _XOPANELOB ? _XOPANELOB->_XCDESCR : std::string());
    put("DISTRIBUTION", "Voltage", attributeValue(_XCUDAVOLTAGECALC));
    const auto circuits = GETCALCSLOTS();
    put("DISTRIBUTION", "Circuits", std::to_string(circuits.size()));
    int i = 0;
    for (const auto& c : circuits) {
        // Sections count the entries without gaps, while "No" holds the slot number: circuits in
        // slots 1 and 4 become Circuit_1 with No 1 and Circuit_2 with No 4.
        const std::string section = "Circuit_" + std::to_string(++i);
        put(section, "No", std::to_string(c._XISLOT));
        put(section, "Name", c._XCCIRCNAME);
        put(section, "Descr", c._XCCIRCLOAD);
        put(section, "ID", system + common::trimSpaces(c._XCCIRCID));
        put(section, "Poles", std::to_string(c._XIPOLES));
        put(section, "Breaker", c._XCBREAKER);
        // A load of ten million or more keeps all its digits.
        put(section, "Load", panelNumberText(c._XFLOAD, 2));
        put(section, "Length", common::trimSpaces(num::str(c._XFLENGTH, 40, num::defaultDecimals())));
        put(section, "CableType", c._XCCABLETYPE);
        put(section, "CableSize", c._XCCABLEDIM);
        put(section, "Parallel", std::to_string(c._XICABLEPARALLEL));
        put(section, "Cables", "0");
    }
    if (!ok) {
        _XCERRMSG = file;
        return app::NOTSAVED(0, file);
    }
    return true;
}

}  // namespace tamo::boards
