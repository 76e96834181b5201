#pragma once
// Helpers shared by the raceway cases.

namespace tamo::harness::racewaycase {

// The demo project chosen, the layer dialog that follows confirmed.
inline constexpr const char* kRacewayChooseDemo =
    "dialog CADPNDIALOG\n"
    "  set ODCTVDIR Demo\n"
    "  press OCCPBOK\n"
    "dialog OXSLPICKLAYERDIALOG\n"
    "  press PBOK\n";

}  // namespace tamo::harness::racewaycase
