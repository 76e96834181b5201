#pragma once
// The list or combo box a raceway list filler writes into. The platform
// controls keep text values only, while the raceway lists hand out the
// catalogue's own objects (and the reducer list a width), so the binding
// keeps each entry's value beside the control. A dialog holds one binding per
// list for as long as the list shows those entries.
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace tamo::gui {
class ComboBox;
class ListBox;
}  // namespace tamo::gui

namespace tamo::raceways {

class RWFITTING;
class RWPRODUCTVARIANT;

using RWLISTVALUE =
    std::variant<std::monostate, std::shared_ptr<RWFITTING>, std::shared_ptr<RWPRODUCTVARIANT>, double>;

class RWLIST {
public:
    explicit RWLIST(gui::ComboBox& combo);
    explicit RWLIST(gui::ListBox& list);

    void CLEAR();
    // The number of the new entry.
    int ADDITEM(const std::string& text, RWLISTVALUE value = {});
    int ITEMCOUNT() const;
    std::string ITEMTEXT(int no) const;
    int CURRENTITEMNO() const;   // 0 = none
    void CURRENTITEMNO(int no);

    // An entry's value; nothing (monostate) for an entry without one or a
    // number outside the list.
    const RWLISTVALUE& VALUE(int no) const;
    const RWLISTVALUE& CURRENTVALUE() const { return VALUE(CURRENTITEMNO()); }
    std::shared_ptr<RWFITTING> FITTING(int no) const;
    std::shared_ptr<RWPRODUCTVARIANT> VARIANT(int no) const;
    // The width of a reducer-list entry; 0 for another entry.
    double WIDTH(int no) const;

private:
    gui::ComboBox* combo_ = nullptr;
    gui::ListBox* list_ = nullptr;
    std::vector<RWLISTVALUE> values_;
};

}  // namespace tamo::raceways
