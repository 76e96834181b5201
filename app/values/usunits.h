#pragma once
// Lengths for the US editions: stored as decimal feet, shown and typed as
// feet-inch text with fractions down to 1/64 inch (imperial mode) or as
// metres (US-metric mode). Outside the US editions lengths pass unchanged.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tamo::app {

void REDUCEFRACTION(double& numerator, double& denominator);

class USUNITS {
public:
    enum class Mode { Plain, Imperial, UsMetric };

    // The mode from the US-edition flag and the US-metric switch.
    static Mode mode();

    double FEET2METERS(double feet) const { return feet * 0.3048; }
    double METERS2FEET(double metres) const { return metres * 3.280839895; }
    std::string CVDEC2IMP(double decimalFeet) const;
    std::string GETFRACTION(double fraction) const;
    int GETDEC(std::string_view text) const;
    double CVIMP2DEC(std::string_view text);
    double VAL(std::string_view text);
    std::string STR(double value, std::optional<int> length = std::nullopt,
                    std::optional<int> decimals = std::nullopt) const;
    std::string STR2IMP(std::string_view stored, std::optional<int> length = std::nullopt,
                        std::optional<int> decimals = std::nullopt, bool convert = false) const;
    std::string STR2DEC(std::string_view input);
    // A label's unit "[m]" as the unit the lengths are shown in: "[ft:in]"
    // in imperial mode (feet-inch text such as "10:6 1/2"), else unchanged.
    std::string UNITCAPTION(std::string caption) const;

    std::int16_t _XSIRC = 0;
};

// The program-wide converter.
USUNITS& usUnits();

}  // namespace tamo::app
