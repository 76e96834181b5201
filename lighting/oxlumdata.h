#pragma once
// The luminaire definition blocks met in RELUX imports, kept by luminaire
// type name in "RLUM.DBF" of the master data, so that a later RELUX export
// can write the definition of every placed type into its file. The table is
// open only while loading and saving; in between the object works on its list.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"

namespace tamo::lighting {

class OXLUM {
public:
    void READFROMDB(app::OXDBSERVER& table);
    void SAVE2DB(app::OXDBSERVER& table) const;

    std::int16_t _XSIRC = 0;
    std::string _XCTAG;
    std::string _XCDESCR;
    std::string _XCDATA;  // the block's lines, each followed by CR LF
};
using OXLUMPTR = std::shared_ptr<OXLUM>;

class OXLUMDATA {
public:
    static constexpr int KTAGWIDTH = 40;
    static constexpr int KDESCRWIDTH = 60;

    // Without a folder the master-data folder. A table that cannot be opened
    // leaves _XSIRC -1 and the list empty.
    explicit OXLUMDATA(const std::string& masterDir = {});

    bool CHECKDB();
    bool OPENDB();
    int SEEKLUM(const std::string& tag) const;  // 1-based, 0 = none
    OXLUMPTR GETLUM(const std::string& tag) const;
    bool ADDLUM(const OXLUMPTR& entry);
    // Writes the entries the table does not hold yet; stored rows are never
    // changed. FALSE when one of them could not be written.
    [[nodiscard]] bool SAVE2DB();

    std::int16_t _XSIRC = 0;
    std::vector<OXLUMPTR> _XALUMS;
    std::string _XCFILE;
    std::string _XCINDEX;
    app::OXDBSERVERPTR _XODB;
};

}  // namespace tamo::lighting
