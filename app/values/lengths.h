#pragma once
// One rounding rule for every length a document or dialog shows: rounded
// once to the program's decimals (settings "Rounding", "Decimals"; two
// without settings), half away from zero. A length made of parts is the sum
// of its parts so rounded, so that rows added up give the total shown beside
// them and the same cable reads the same in every list. A pulling card's
// length, rounded up to whole units, is the card's own.
#include <vector>

namespace tamo::dbf {
class Table;
}

namespace tamo::app {

double roundLength(double length);

// The parts rounded so that they add up to the rounded sum of the parts:
// the remainder of the rounding goes to the largest part.
std::vector<double> roundLengthParts(const std::vector<double>& parts);

// The US edition's lists in metres (the start-up region "USMETRIC"); the
// project itself keeps decimal feet.
bool usMetricLists();

// A list row's `length`, in the project unit, into `field`. In metric lists
// (`metric`) the field then holds metres: the length as the field stores it,
// converted once. `stored` gets that stored length in the project unit, for
// the sums a list takes over its rows.
[[nodiscard]] bool putListLength(dbf::Table& t, const char* field, double length, bool metric,
                                 double* stored = nullptr);

}  // namespace tamo::app
