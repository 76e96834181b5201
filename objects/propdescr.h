#pragma once
// The short German descriptions of property IDs and the standard controls
// that show properties: the property list view and the board-class list box.
#include <string>

namespace tamo::gui {
class ListView;
class ListBox;
class ComboBox;
}  // namespace tamo::gui

namespace tamo::objects {

class OXIOBJECT;

// The description of a property ID or tag ("0021", "21"); empty when it has
// none. Translated unless asked otherwise.
std::string GETPROPDESCR(long long id, bool translate = true);
std::string GETPROPDESCR(const std::string& tag, bool translate = true);
inline std::string GETPROPDESCR(int id, bool translate = true) {
    return GETPROPDESCR(static_cast<long long>(id), translate);
}
inline std::string GETPROPDESCR(const char* tag, bool translate = true) {
    return GETPROPDESCR(std::string(tag), translate);
}

// Columns PROP_TAG, PROP_DESCR, PROP_VAL and an empty 16 x 16 image list.
bool SETUPPROPSLV(gui::ListView& lv);
// One row per property of the object (tag, description, value); without an
// object one row saying so.
bool PROPS2LV(const OXIOBJECT* object, gui::ListView& lv);
// The three board classes; each entry's value is the class number as text.
void SETUPUVTYPELB(gui::ListBox& lb);
// The same as a drop-down list, its first entry current.
void SETUPUVTYPELB(gui::ComboBox& cb);

}  // namespace tamo::objects
