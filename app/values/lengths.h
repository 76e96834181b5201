#pragma once
// One rounding rule for every length a document or dialog shows: rounded
// once to the program's decimals (settings "Rounding", "Decimals"; two
// without settings), half away from zero. A length made of parts is the sum
// of its parts so rounded, so that rows added up give the total shown beside
// them and the same cable reads the same in every list. A pulling card's
// length, rounded up to whole units, is the card's own.
#include <vector>

namespace tamo::app {

double roundLength(double length);

// The parts rounded so that they add up to the rounded sum of the parts:
// the remainder of the rounding goes to the largest part.
std::vector<double> roundLengthParts(const std::vector<double>& parts);

}  // namespace tamo::app
