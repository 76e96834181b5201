#pragma once
// The value history of the schematic attributes: what users typed per
// attribute code, in "OXATTV.DBF" of the master data (shared by all
// projects) and of the project, with the value entered last marked. The
// attribute's definition chooses the table (input method 1 or 2), whether
// its values are remembered and whether a remembered value overwrites.
// OXATTEDITDEFAULTS keeps defaults by code in memory.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dbf/dbf.h"

namespace tamo::gui {
class ListBox;
}
namespace tamo::app {
class OXDBSERVER;
}

namespace tamo::boards {

class OXATTRIB;
class OXATTRIBS;

class OXATTVALS {
public:
    // No tables: nothing is remembered (the door's built-in and test fakes).
    OXATTVALS();
    // Creates the missing tables and opens both shared with their index;
    // _XSIRC -1 when one of them cannot be opened.
    OXATTVALS(const std::string& masterDir, const std::string& projectDir);
    virtual ~OXATTVALS();
    OXATTVALS(const OXATTVALS&) = delete;
    OXATTVALS& operator=(const OXATTVALS&) = delete;

    // "OXATTV.DBF": ATTCODE N 4, ATTVAL C 40, LASTVAL L.
    static const dbf::Structure& layout();

    // Creates the table, OEM marked, where it is missing.
    bool CHECKDBS();
    // 1 the master data's table, 2 the project's, else none.
    OXATTVALS& SETWORKINGDB(int inputMethod);
    // False for an empty value or no table; otherwise stores it as the latest of its code.
    virtual bool STOREATTRIB(const OXATTRIB& attribute);
    // Each attribute whose definition asks for it.
    OXATTVALS& STOREATTRIBS(const OXATTRIBS& list);
    // The value entered last for the attribute's code, right-trimmed; empty when none.
    virtual std::string GETDEFAULT(const OXATTRIB& attribute);
    // Empty values, and all where the definition says so, get the remembered one.
    OXATTVALS& STOREDEFAULTS2ATTS(OXATTRIBS& list);
    // The remembered values of the code sorted by their bytes, each item
    // carrying its record number; the current value selected, else item 1.
    bool VALS2LISTBOX(gui::ListBox& list, const OXATTRIB& attribute);
    // Deletes the record of the working table.
    bool DELETEVAL(std::uint32_t recno);
    void DESTROY();

    std::int16_t _XSIRC = 0;

private:
    bool chooseFor(const OXATTRIB& attribute);

    std::string masterDir_, projectDir_;
    std::unique_ptr<app::OXDBSERVER> master_, project_;
    app::OXDBSERVER* working_ = nullptr;
};

class OXATTEDITDEFAULT {
public:
    std::int16_t _XSIATTCODE = 0;
    std::string _XCVALUE;
};

class OXATTEDITDEFAULTS {
public:
    // Circuit 1 and busbar 1.
    OXATTEDITDEFAULTS();
    int SEEKDEFAULT(int code) const;  // 1-based, 0 = none
    std::string GETDEFAULT(int code) const;
    void SETDEFAULT(int code, const std::string& value);
    void STOREDEFAULTS2ATTS(OXATTRIBS& list) const;
    void SETDEFAULTSFROMATTS(const OXATTRIBS& list);
    const std::vector<OXATTEDITDEFAULT>& defaults() const { return list_; }

private:
    std::vector<OXATTEDITDEFAULT> list_;
};

}  // namespace tamo::boards
