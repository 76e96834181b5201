#pragma once
// The conversion of a revision's ordering terms from data version 1.0 (flat
// table of level-1 and level-3 terms) to an item tree of the first ordering
// system, with the quantity records referring to their term by its OZ.
#include <string>

namespace tamo::app {
class OXDBSERVER;
}

namespace tamo::tender {

// TRUE when nothing had to be done (revision 0, or the revision already has
// its item table) or the conversion succeeded; FALSE when it failed.
bool KXCONVERTOLDDATA(const std::string& projectDir, int revision);
// The conversion itself. A conversion that fails leaves the revision as it
// was (of version 1.0), so that the next opening converts it.
bool KXCONVERTOLDDATAOBS10211(const std::string& projectDir, int revision);

// The new number of a level-1 text in the work table, appended when new;
// empty when the new entry could not be written.
std::string CVDBGETOB1(app::OXDBSERVER& work, const std::string& text1);
// The new number of a level-3 text pair under the new level-1 number (empty
// as CVDBGETOB1).
std::string CVDBGETOB3(app::OXDBSERVER& work, int level1, const std::string& text1, const std::string& text3);

}  // namespace tamo::tender
