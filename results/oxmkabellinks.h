#pragma once
// The project's cable links ("KABLINK.DBF"): cable type, dimension and
// installation method tied to a cable and a conduit position of the base
// bill of quantities; loaded with the cable types of the cable export.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "cables/oxcmkabzl.h"
#include "results/matlinks.h"

namespace tamo::results {

class OXMKABELLINK : public cables::CableLink {
public:
    explicit OXMKABELLINK(std::shared_ptr<KABLINKOWNER> owner) : _XOKABELLINKS(std::move(owner)) {}
    std::shared_ptr<KABLINKOWNER> _XOKABELLINKS;
    // The widths of the fields the key was read from (the sort pads by them).
    int artWidth = 12, dimWidth = 12, vaWidth = 3;

    void READFROMLINKDB(const dbf::Table& t);
    void READFROMDATADB(const dbf::Table& t);
    void READFROMCABLEOBJECT(const cables::OXCMCABLE& cable);
    // False when a field could not be written.
    bool SAVE2LINKDB(dbf::Table& t) const;
    gui::ListViewItem BUILDLVITEM() const;
    void BUILDLVITEM(gui::ListViewItem& row) const;
};
using OXMKABELLINKPTR = std::shared_ptr<OXMKABELLINK>;

class OXMKABELLINKS : public cables::KABELLINKLIST {
public:
    // file: default the project's "KABLINK.DBF"; without export: the stored
    // links only. _XSIRC -1 when the methods, the table or the export
    // cannot be loaded.
    explicit OXMKABELLINKS(const std::string& file = {}, KABLINKPOSSOURCE* source = nullptr,
                           bool withoutExport = false);

    std::int16_t _XSIRC = 0;
    KABLINKPOSSOURCE* _XOLVSERVER = nullptr;
    std::vector<OXMKABELLINKPTR> links;

    int IHOWMANY() const { return static_cast<int>(links.size()); }
    bool ADDLINK(const OXMKABELLINKPTR& link);
    int SEEKLINK(const cables::CableLink& key) const override;
    cables::CableLink GETLINKBYINDEX(int n) const override;
    OXMKABELLINKPTR link(int n) const;
    OXMKABELLINKS& SORTLINKS();
    void MERGELINKS(const OXMKABELLINKS& other);
    void SETUPLV(gui::ListView& lv) const;
    void LINKS2LV(gui::ListView& lv) const;
    [[nodiscard]] bool SAVE2DB(const std::string& file = {}) const;
    OXMKABELLINKPTR newLink() const { return std::make_shared<OXMKABELLINK>(owner_); }

private:
    std::shared_ptr<KABLINKOWNER> owner_ = std::make_shared<KABLINKOWNER>();
};

// Puts the link list in place of the evaluations' built-in reader.
void installCableLinks();

}  // namespace tamo::results
