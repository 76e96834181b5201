/*
 * Anchors the destructors of both dialog interfaces in this one place.
 */
#include "classification/obitemdialog.h"

namespace tamo::classification {

OBDIALOGFIELD::~OBDIALOGFIELD() = default;
OBITEMDIALOG::~OBITEMDIALOG() = default;

}  // namespace tamo::classification
