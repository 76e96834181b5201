#pragma once
// The project's symbol library, chosen as a user chooses it: the drawing
// settings of the demo's first drawing (service 703), the library picked on
// their symbol page and OK. The project then names it in its settings file.
#include <gtest/gtest.h>

#include <string>

#include "platform/profile/profile.h"
#include "tests/program/harness.h"
#include "tools/cadsim/cadsim.h"

namespace tamo::harness::symbollibrarycase {

// The demo's user library (number 003), beside its protected demo library,
// as the German and the English editions name it.
inline constexpr const char* kUserLibrary = "Benutzerbibliothek";
inline constexpr const char* kUserLibraryEnglish = "User library";

// The script's answer of the settings dialog: put it in the run's script.
inline std::string chooseLibraryScript(const std::string& library) {
    return "dialog OXISETTINGSDIALOG\n  set TABDEF SYM\n  set LBLIB " + scriptWord(library) + "\n  press PBOK\n";
}

// After the project is chosen: the drawing opened on the CAD side, its
// settings dialog and the answer; the project's settings file then names
// `number`.
inline void chooseLibrary(Program& p, const std::string& number) {
    const std::string demo = p.layout().projects() + "/Demo";
    p.allowFile("OXIDB.IPC");
    p.allowFile("OXICAD.IPC");
    auto open = p.cad().client().OpenDWG(demo + "/in-0001.dwg");
    ASSERT_TRUE(open.wait(10000)) << dump(p);
    ASSERT_TRUE(open.result() == automation::Value(true)) << dump(p);
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", {{{1, "oxISettings"}}}));
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(703)) << dump(p);
    EXPECT_EQ(p.cad().readAnswer().status, "TERMINATE") << dump(p);
    ASSERT_EQ(profile::getString(demo + "/MVLT.INI", "SymLib", "Current", ""), number) << dump(p);
}

}  // namespace tamo::harness::symbollibrarycase
