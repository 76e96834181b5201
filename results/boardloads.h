#pragma once
// What a board carries: the devices on its lines in the cable run list
// ("OXKL.DBF"), each once a line, and the boards its feeders feed. The
// device list and the room book take a board's load from here, so that both
// follow one rule.
#include <map>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"

namespace tamo::classification {
class OYOBS;
}
namespace tamo::objects {
class OXIOBJECT;
class SymbolLibrary;
}  // namespace tamo::objects

namespace tamo::results {

class BoardLoads {
public:
    BoardLoads(objects::SymbolLibrary* library, classification::OYOBS* types);

    // The library parts of the spare symbols (OXDIAG.INI), which no list counts.
    void readSpares();
    // The circuits of the run list's counted cables.
    void read(app::OXDBSERVER& runList);
    // The same from the current project's run list, when it has one.
    void readProjectRunList();

    // A board of the cabling system (not a drawing transition, which names a riser).
    static bool isBoard(const objects::OXIOBJECT& o);
    // A board's item as the run list names its lines (without the cabling
    // system's number in front); empty for no board.
    static std::string boardItem(const objects::OXIOBJECT& o);
    bool isSpare(const objects::OXIOBJECT& o) const;
    // A device's connected value: its own, else its type's, else its symbol's.
    double ownLoad(const objects::OXIOBJECT& o) const;
    // A board's load: its entered load, else what its circuits carry, else
    // what its type or symbol says; any other device's own load.
    double load(const objects::OXIOBJECT& o) const;
    // What the lines of a board (its item) carry; a board fed from there
    // counts with its entered load, else with its own circuits.
    double circuitLoad(const std::string& board) const;

private:
    double circuitLoad(const std::string& board, std::vector<std::string> path) const;

    objects::SymbolLibrary* library_;
    classification::OYOBS* types_;
    std::vector<std::string> spare_;
    struct CircuitEnd {
        std::string fedBoard;  // the board a feeder feeds; empty for a device
        double load = 0;       // a device's, or the fed board's entered load
    };
    std::multimap<std::string, CircuitEnd> circuits_;  // by line
};

}  // namespace tamo::results
