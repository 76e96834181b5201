#pragma once
// The connector lines of a device-table record (memo PROPS), shared by the
// device search and the hinges.
#include <string>
#include <vector>

#include "raceways/oxtrdbgen.h"

namespace tamo::raceways {

// Fitting: angle, width, height, offset (scaled) and an optional slope.
// Hinge: the first four of a fitting. Hinge2D: angle, width, height.
// Straight: width, height, length (scaled). Unscaled: a fitting's first four
// with the offset as stored.
enum class SearchPropsForm { Fitting, Hinge, Hinge2D, Straight, Unscaled };

// The record's connectors, those of the angled forms sorted by angle. False,
// and the record no candidate, for an empty line between connector lines or
// a line with too few fields.
bool searchReadConnectors(const std::string& memo, SearchPropsForm form, double scale,
                          std::vector<OXTRNODECONNECTOR>& out);

}  // namespace tamo::raceways
