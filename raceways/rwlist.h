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

using RacewayListValue =
    std::variant<std::monostate, std::shared_ptr<RWFITTING>, std::shared_ptr<RWPRODUCTVARIANT>, double>;

class RacewayList {
public:
    explicit RacewayList(gui::ComboBox& combo);
    explicit RacewayList(gui::ListBox& list);

    void clear();
    // The number of the new entry.
    int add(const std::string& text, RacewayListValue entry = {});
    int itemCount() const;
    std::string itemText(int no) const;
    int currentItemNo() const;  // 0 = none
    void setCurrentItemNo(int no);

    // An entry's value; nothing (monostate) for an entry without one or a
    // number outside the list.
    const RacewayListValue& value(int no) const;
    const RacewayListValue& currentValue() const { return value(currentItemNo()); }
    std::shared_ptr<RWFITTING> fitting(int no) const;
    std::shared_ptr<RWPRODUCTVARIANT> variant(int no) const;
    // The width of a reducer-list entry; 0 for another entry.
    double width(int no) const;

private:
    gui::ComboBox* combo_ = nullptr;
    gui::ListBox* list_ = nullptr;
    std::vector<RacewayListValue> values_;
};

// The text to store a width under "RWDEF_SIZE": the shortest decimal text
// that reads back to the same number, so the exact comparison finds it again.
std::string racewaySizeText(double width);

}  // namespace tamo::raceways
