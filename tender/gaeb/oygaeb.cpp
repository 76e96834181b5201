#include "tender/gaeb/oygaeb.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace tamo::tender {

namespace {

constexpr const char* kCrLf = "\r\n";

// A label padded with blanks to the width of the entry lines' labels.
std::string label(const std::string& text) {
    std::string out = text;
    if (out.size() < 12) out.append(12 - out.size(), ' ');
    return out;
}

void appendUnderlined(std::string& log, const std::string& line) {
    log += line + kCrLf + std::string(line.size(), '=') + kCrLf;
}

std::int64_t intOf(automation::Dispatch& object, const std::string& property) {
    return automation::toInt(object.get(property));
}

// The levels of the bill's ordinal numbers and their digits in all, as
// the component's structure lists them.
std::pair<long, std::int64_t> ozStructureOf(automation::Dispatch& component) {
    long levels = 0;
    std::int64_t digits = 0;
    automation::DispatchPtr award = component.member("Vergabe");
    automation::DispatchPtr boq = award ? award->member("LV") : nullptr;
    automation::DispatchPtr info = boq ? boq->member("LVInfo") : nullptr;
    if (automation::DispatchPtr structure = info ? info->member("LVGlied") : nullptr) {
        const std::int64_t count = intOf(*structure, "gCount");
        for (std::int64_t i = 0; i < count; ++i) {
            automation::DispatchPtr level = structure->member("gSeekIndex", {static_cast<std::int32_t>(i)});
            ++levels;
            if (level) digits += intOf(*level, "Laenge");
        }
    }
    return {levels, digits};
}

}  // namespace

bool OYGAEB::CONVERT2K90TO90(const std::string& source, const std::string& target) {
    // The writing phase's option is spelt as the component has always been
    // given it.
    return convert(source, target, "Import Phase I", "Import Phase II", "enbleGaeb90", true);
}

bool OYGAEB::CONVERT90TO2K90(const std::string& source, const std::string& target, bool gaeb2000) {
    return convert(source, target, "Export Phase I", "Export Phase II", gaeb2000 ? "disableGaeb90" : "enbleGaeb90",
                   false);
}

bool OYGAEB::convert(const std::string& source, const std::string& target, const std::string& phaseI,
                     const std::string& phaseII, const std::string& writeOption, bool structureCheck) {
    automation::DispatchPtr component = automation::createObject(kGaebComponent);
    if (!component) {
        noComponent(phaseI);
        return false;
    }
    // The answers of the calls say nothing: success is judged from the
    // component's error list alone.
    (void)component->call("gSetOptions", {std::string("enableGaeb90")});
    (void)component->call("gRead", {source});
    (void)CHECKERRORS(*component, true, phaseI, structureCheck);
    bool result = false;
    if (!_XLCANCELED) {
        (void)component->call("gSetOptions", {writeOption});
        (void)component->call("gWrite", {target});
        (void)CHECKERRORS(*component, false, phaseII);
        result = !_XLCANCELED;
    }
    component.reset();
    return result;
}

// Without the component nothing can be converted: the log says so in the
// form of a cancelled first phase with one error, so that the callers show
// it as for any failed conversion.
void OYGAEB::noComponent(const std::string& phase) {
    _XCERRORS.clear();
    appendUnderlined(_XCERRORS, phase);
    _XCERRORS += kCrLf;
    _XCERRORS += label("Fehler:") + "GAEB-Komponente nicht verfügbar." + kCrLf;
    ++_XIERRORS;
    _XLCANCELED = true;
    _XCERRORS += std::string(kCrLf) + kCrLf;
    _XCERRORS += label("Fehler:") + "1" + kCrLf + label("Warnungen:") + "0" + kCrLf + kCrLf;
    appendUnderlined(_XCERRORS, phase + " abgebrochen!");
}

bool OYGAEB::CHECKERRORS(automation::Dispatch& component, bool reset, const std::string& phase, bool structureCheck) {
    if (reset) _XCERRORS.clear();
    appendUnderlined(_XCERRORS, phase);
    _XCERRORS += kCrLf;
    if (structureCheck) {
        // GAEB 90 holds at most four levels with nine digits in all.
        if (const auto [levels, digits] = ozStructureOf(component); levels > 4 || digits > 9) {
            _XCERRORS += std::string(12, ' ') + "Diese LV-Struktur ist fehlerhaft oder wird z.Z. nicht unterstützt." +
                         kCrLf;
            ++_XIERRORS;
            _XLCANCELED = true;
        }
    }
    long errors = 0, warnings = 0;
    if (automation::DispatchPtr list = component.member("gGetError")) {
        const std::int64_t count = intOf(*list, "gCount");
        for (std::int64_t i = 0; i < count; ++i) {
            automation::DispatchPtr entry = list->member("gSeekIndex", {static_cast<std::int32_t>(i)});
            if (!entry) continue;
            const bool error = intOf(*entry, "gType") == 1;
            if (error) {
                ++_XIERRORS;
                ++errors;
                _XLCANCELED = true;
            } else {
                ++_XIWARNINGS;
                ++warnings;
            }
            std::string line = label(error ? "Fehler:" : "Warnung:") + automation::toText(entry->get("gString"));
            const std::int64_t row = intOf(*entry, "gRow");
            if (row != 0) line += " (" + std::to_string(row) + ")";
            _XCERRORS += line + kCrLf;
        }
    }
    _XCERRORS += std::string(kCrLf) + kCrLf;
    _XCERRORS += label("Fehler:") + std::to_string(errors) + kCrLf;
    _XCERRORS += label("Warnungen:") + std::to_string(warnings) + kCrLf + kCrLf;
    appendUnderlined(_XCERRORS, phase + (_XLCANCELED ? " abgebrochen!" : " abgeschlossen."));
    return true;
}

}  // namespace tamo::tender
