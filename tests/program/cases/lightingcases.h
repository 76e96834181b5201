#pragma once
// Helpers shared by the lighting exchange cases.

namespace tamo::harness::lightingcase {

// The luminaire match dialog: the listed type is matched with the demo's
// ceiling light, picked in the symbol chooser.
inline constexpr const char* kMatchCeilingLight =
    "dialog DIALUXMATCHSYMDIALOG\n"
    "  show LVDLX\n"
    "  press PBPICK\n"
    "  press PBOK\n"
    "dialog OXSLPICKDIALOG\n"
    "  set TVOBS 0020101\n"
    "  set LVSYMS Deckenleuchte\n"
    "  press PBOK\n";

}  // namespace tamo::harness::lightingcase
