#pragma once
// The project's laying-system links ("VSLINK.DBF") and quantity-file links
// ("TQFLINK.DBF"): a material of the bill of materials tied to positions of
// the base bill of quantities, each with a quotient that divides the
// material quantity and a quantity that multiplies it. A material may have
// several links; the dialog offers at least MAXLINKS rows per material.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "results/oxmvertlinks.h"

namespace tamo::results {

class OXMVSLINK {
public:
    explicit OXMVSLINK(std::shared_ptr<KABLINKOWNER> owner) : _XOVERTLINKS(std::move(owner)) {}
    std::shared_ptr<KABLINKOWNER> _XOVERTLINKS;
    std::string _XCDESCR, _XCTYPE;
    std::string _XCOZ, _XCLBUB, _XCUPOS;
    double _XFMFACT = 1.0;
    double _XFMMENGE = 1.0;
    bool _XLUSED = false;
    int descrWidth = 128, typeWidth = 80;

    void READFROMLINKDB(const dbf::Table& t);
    void READFROMDATADB(const dbf::Table& t);
    // False when a field could not be written.
    bool SAVE2LINKDB(dbf::Table& t) const;
    bool hasPosition() const;
    gui::ListViewItem BUILDLVITEM() const;
    void BUILDLVITEM(gui::ListViewItem& row) const;
};
using OXMVSLINKPTR = std::shared_ptr<OXMVSLINK>;

class OXMVSLINKS {
public:
    // file: default the project's "VSLINK.DBF" ("TQFLINK.DBF" for quantity
    // files); withoutBom: the stored links only. _XSIRC -1 when the table or
    // the bill of materials cannot be opened.
    explicit OXMVSLINKS(const std::string& file = {}, KABLINKPOSSOURCE* source = nullptr, bool withoutBom = false,
                        bool quantityFiles = false);

    std::int16_t _XSIRC = 0;
    KABLINKPOSSOURCE* _XOLVSERVER = nullptr;
    std::vector<OXMVSLINKPTR> links;
    std::int16_t rowsPerMaterial = 0;
    bool quantityFiles = false;

    int IHOWMANY() const { return static_cast<int>(links.size()); }
    bool ADDLINK(const OXMVSLINKPTR& link);
    int SEEKLINK(const OXMVSLINK& key, bool full = false) const;
    std::vector<int> SEEKLINKS(const OXMVSLINK& key) const;
    int COUNTLINK(const OXMVSLINK& key, bool mark = false) const;
    OXMVSLINKPTR GETLINKBYINDEX(int n) const;
    OXMVSLINKS& SORTLINKS();
    void MERGELINKS(const OXMVSLINKS& other);
    void SETUPLV(gui::ListView& lv) const;
    void LINKS2LV(gui::ListView& lv) const;
    [[nodiscard]] bool SAVE2DB(const std::string& file = {}) const;
    OXMVSLINKPTR newLink() const { return std::make_shared<OXMVSLINK>(owner_); }

    // "VSLINK.DBF" or "TQFLINK.DBF".
    static const char* tableName(bool quantityFiles) { return quantityFiles ? "TQFLINK.DBF" : "VSLINK.DBF"; }

private:
    std::shared_ptr<KABLINKOWNER> owner_ = std::make_shared<KABLINKOWNER>();
    // The materials of the bill of materials loaded with the list.
    std::set<std::pair<std::string, std::string>> materials_;
};

}  // namespace tamo::results
