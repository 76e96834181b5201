#pragma once
// The title table of one bill-of-quantities revision, held as a sorted list
// in memory: inserting with missing parents, changing and deleting with the
// sub-titles, the tree, list and list-box fillers, renumbering level by level
// and writing the list back. The table is open only while it is read at
// construction and while SAVE2DB writes it.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace tamo::gui {
class TreeView;
class ListView;
class ListBox;
struct TreeViewItem;
struct ListViewItem;
}  // namespace tamo::gui

namespace tamo::classification {
class OZMASKE;
}  // namespace tamo::classification

namespace tamo::tender {

class LVSORT;
class LV;
class TITELRENUMBERTARGET;

// One title: internal OZ and its two lines, right-trimmed.
struct TITEL {
    std::string OZ, Z1, Z2;
    bool operator==(const TITEL&) const = default;
};

// Chooses the images of the bill node and the title nodes of a structure
// tree (the editor in bidder mode).
class TITELMODESERVER {
public:
    virtual ~TITELMODESERVER() = default;
    virtual void MODETITELTVITEM(const std::string& oz, gui::TreeViewItem& item) = 0;
};

class LVTITEL {
public:
    // A tree selection: an index into the title list (1-based) or a title OZ
    // ("0" the bill node).
    using Selection = std::variant<int, std::string>;

    // Loads the table (emptying it first when asked); _XSIRC -1 when it
    // cannot be opened.
    LVTITEL(const std::string& table, classification::OZMASKE& mask, bool emptyFirst = false);

    [[nodiscard]] bool SAVE2DB();

    // The list handed out to be changed: the index of its OZs is built anew
    // when next asked. Ask again after changing it through a reference kept
    // from before a question.
    std::vector<TITEL>& ATITEL() {
        changed();
        return titles_;
    }
    const std::vector<TITEL>& ATITEL() const { return titles_; }
    int IHOWMANY() const { return static_cast<int>(titles_.size()); }
    classification::OZMASKE& OOZMASKE() const { return mask_; }
    const std::string& tableFile() const { return table_; }

    // An exact OZ of the list.
    bool THISTITELEXISTS(const std::string& oz) const;
    // The title whose trimmed OZ equals the trimmed OZ; nullptr for none.
    const TITEL* SEEKTITEL(const std::string& oz) const;
    std::vector<TITEL> GETCHILDREN(const std::string& oz) const;
    // No title's OZ is longer than the trimmed OZ and starts with it.
    bool TITELCANHAVEPOS(const std::string& oz) const;
    // Quantity records under the title (the table ordered by OZ).
    bool TITELHASMASSEN(const std::string& oz, class MASSEN& massen) const;
    std::string BUILDTITELSTRING(const TITEL& title, const std::string& separator) const;
    std::string BUILDTITELSEEKSTRING(const std::string& oz) const;
    bool ISOFFENTITEL(const std::string& oz) const;

    LVTITEL& INSERTTITEL(const std::string& oz, const std::string& line1, const std::string& line2,
                         bool withoutParents = false);
    // Adds titles into the list's order; titles of equal order follow those
    // already listed, in the order given.
    LVTITEL& ADDTITELS(std::vector<TITEL> titles);
    bool CHANGETITEL(const std::string& oldOz, const std::string& newOz, const std::string& line1,
                     const std::string& line2, bool keepLines = false);
    std::string DELETETITEL(const std::string& oz);
    LVTITEL& SORTTITEL();
    // Renumbers the titles. Without position table and discounts a dry run
    // that only checks the limits; with them the positions and discounts of
    // each renumbered title follow it and the list is saved.
    bool REORDER(LVSORT& sort, LV* positions = nullptr, TITELRENUMBERTARGET* discounts = nullptr);

    bool TITEL2TV(gui::TreeView& tv, const Selection& selection, bool withBillNode = false,
                  bool withContractClauses = false);
    bool TVITEMCANHAVEPOS(const gui::TreeView& tv) const;
    bool SETUPTV(gui::TreeView& tv) const;
    bool SETUPMARKTV(gui::TreeView& tv) const;
    bool SETUPLV(gui::ListView& lv) const;
    gui::ListViewItem BUILDLVITEM(const TITEL& title) const;
    bool TITEL2LV(gui::ListView& lv, const std::string& parentOz, const Selection& selection = 1);
    bool TITEL2LISTBOX(bool onlyForPositions, gui::ListBox& box, const std::string& selectOz) const;

    // Not owned; images 1 and 2 without one.
    TITELMODESERVER* _XOMODESERVER = nullptr;
    std::int16_t _XSIRC = 0;

private:
    bool load(bool emptyFirst);
    void treeImages(const std::string& oz, gui::TreeViewItem& item) const;
    // The OZs of the list in byte order, built when first asked after a
    // change: the questions an import asks for every line it reads (is this
    // OZ listed, does a title lie below it) are looked up, not scanned for.
    const std::vector<std::string>& keys() const;
    void changed() {
        keysBuilt_ = false;
        sorted_ = false;
    }
    void keysAdded(const std::vector<TITEL>& added);
    void keysRemoved(const std::string& oz);

    classification::OZMASKE& mask_;
    std::string table_;
    std::vector<TITEL> titles_;
    mutable std::vector<std::string> keys_;
    mutable bool keysBuilt_ = false;
    bool sorted_ = false;  // in the list's order since it was last handed out
};

}  // namespace tamo::tender
