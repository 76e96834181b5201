#pragma once
// The project's distributor links ("VERTLINK.DBF"): a board material,
// description and type as the bill of materials lists them, tied to one
// position of the base bill of quantities; loaded with the board materials
// of "OXSTKL.DBF".
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "results/matlinks.h"

namespace tamo::results {

class OXMVERTLINK {
public:
    explicit OXMVERTLINK(std::shared_ptr<KABLINKOWNER> owner) : _XOVERTLINKS(std::move(owner)) {}
    std::shared_ptr<KABLINKOWNER> _XOVERTLINKS;
    std::string _XCDESCR, _XCTYPE;
    std::string _XCOZ, _XCLBUB, _XCUPOS;
    // The widths of the fields the key was read from (the sort pads by them).
    int descrWidth = 128, typeWidth = 80;

    void READFROMLINKDB(const dbf::Table& t);
    void READFROMDATADB(const dbf::Table& t);
    // False when a field could not be written.
    bool SAVE2LINKDB(dbf::Table& t) const;
    bool hasPosition() const;
    gui::ListViewItem BUILDLVITEM() const;
    void BUILDLVITEM(gui::ListViewItem& row) const;
};
using OXMVERTLINKPTR = std::shared_ptr<OXMVERTLINK>;

class OXMVERTLINKS {
public:
    // file: default the project's "VERTLINK.DBF"; withoutBom: the stored
    // links only. _XSIRC -1 when the table or the bill of materials cannot
    // be opened.
    explicit OXMVERTLINKS(const std::string& file = {}, KABLINKPOSSOURCE* source = nullptr, bool withoutBom = false);

    std::int16_t _XSIRC = 0;
    KABLINKPOSSOURCE* _XOLVSERVER = nullptr;
    std::vector<OXMVERTLINKPTR> links;

    int IHOWMANY() const { return static_cast<int>(links.size()); }
    bool ADDLINK(const OXMVERTLINKPTR& link);
    // Any key object with a description and a type.
    int SEEKLINK(const OXMVERTLINK& key) const;
    OXMVERTLINKPTR GETLINKBYINDEX(int n) const;
    OXMVERTLINKS& SORTLINKS();
    void MERGELINKS(const OXMVERTLINKS& other);
    void SETUPLV(gui::ListView& lv) const;
    void LINKS2LV(gui::ListView& lv) const;
    [[nodiscard]] bool SAVE2DB(const std::string& file = {}) const;
    OXMVERTLINKPTR newLink() const { return std::make_shared<OXMVERTLINK>(owner_); }

private:
    std::shared_ptr<KABLINKOWNER> owner_ = std::make_shared<KABLINKOWNER>();
};

}  // namespace tamo::results
