#pragma once
// One item of an ordering system with its OZ forms and its item-table
// record, and the change notice of an item tree. (Item tables are created
// by data::CHECKKXOBS.)
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "classification/oyosystem.h"
#include "common/value.h"
#include "platform/dbf/dbf.h"

namespace tamo::classification {

class OYOB {
public:
    // From a full OZ and texts.
    OYOB(OYOSYSTEMPTR system, std::string_view fullOz, std::string_view descr = {}, std::string_view shortcut = {},
         std::string_view macro = {}, bool readOnly = false, Value data = Value(""));
    // From the current record of an item table.
    OYOB(OYOSYSTEMPTR system, dbf::Table& record, bool readOnly = false);

    bool READFROMDB(dbf::Table& table);
    // Writes the fields into the current record and commits it.
    [[nodiscard]] bool SAVE2DB(dbf::Table& table) const;

    // Sets the OZ forms. The trees' look-up maps follow OZs set here; a tree
    // finds an item whose OZ fields were written directly only by chance.
    void COBOZ(std::string_view fullOz);
    void COZ(std::string_view itemOz);
    // Counts the OZ changes of items made so far (by COBOZ, COZ, READFROMDB).
    static std::uint64_t ozEpoch();
    void CDESCR(std::string_view descr);
    OYOB& BUILDDISPLAYSTRING();
    bool GETLEVEL();
    // The level number from the item OZ's length (0 when it fits none),
    // also when the system has no level object for it.
    int levelNumber() const;

    bool GETSUBCODES();
    std::string GETSUBCODE(int n);
    std::string shortcutProper() const;
    std::string GETBROWSERDESCRWITHSHORTCUT(bool useDisplayString = false, std::string_view separator = " | ") const;
    bool SETLINETAG(bool flag);
    bool HASLINETAG() const { return true; }
    bool HASVISRULE() const;
    std::string GETVISRULE() const;

    std::int16_t _XSIRC = 0;
    OYOSYSTEMPTR _XOOSYSTEM;
    OYOSYSTEMLEVELPTR _XOLEVEL;
    std::string _XCOSOZ;
    std::string _XCOBOZ;
    std::string _XCOZEXTERN;
    std::string _XCOZ;
    std::string _XCDESCR;
    std::string _XCSHORTCUT;
    std::string _XCMACRO;
    Value _XUDATA;
    std::string _XCDISPLAYSTRING;
    bool _XLREADONLY = false;
    bool _XLREADONLYALLOWCOPY = false;
    // Read-only, yet the explorer may edit its texts (sub-address targets).
    bool _XLREADONLYALLOWEDIT = false;
    bool _XLREADONLYSAVE = false;
    Value _XUCARGO;
    std::vector<std::string> _XASUBCODES;

private:
    // The OZ forms of an item no tree holds yet.
    void setOz(std::string_view fullOz);
    void readRecord(dbf::Table& table);
};
using OYOBPTR = std::shared_ptr<OYOB>;

// True for an item of a level whose first class ID is a line or board line.
bool OBISLINE(const OYOB* item);

class OYOBNOTIFICATION {
public:
    static constexpr std::int16_t KDELETED = 1;
    static constexpr std::int16_t KOZCHANGED = 2;
    static constexpr std::int16_t KDUPLICATED = 3;
    static constexpr std::int16_t KDATADUPLICATED = 4;

    OYOBNOTIFICATION(std::int16_t kind, std::string ozOld, std::string ozNew, std::string dbField)
        : _XSITYPE(kind), _XCOZOLD(std::move(ozOld)), _XCOZNEW(std::move(ozNew)), _XCDBFIELD(std::move(dbField)) {}

    std::int16_t _XSIRC = 0;
    std::int16_t _XSITYPE = 0;
    std::string _XCOZOLD;
    std::string _XCOZNEW;
    std::string _XCDBFIELD;
    Value _XUCARGO;
};
using OYOBNOTIFICATIONPTR = std::shared_ptr<OYOBNOTIFICATION>;

// The index file of an item table: the path without extension + "IX1.NTX".
std::string itemIndexFile(const std::string& tablePath);

}  // namespace tamo::classification
