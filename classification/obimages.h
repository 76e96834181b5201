#pragma once
// The pictures of item entries: the one item image list all item views
// share, the state image list of tree views and the rule that picks an
// item's image (and for some classes its entry text) by class and phase.
#include <memory>
#include <string>

#include "common/value.h"

namespace tamo::gui {
struct TreeViewItem;
struct ListViewItem;
class ImageList;
}  // namespace tamo::gui
namespace tamo::objects {
class OXIOBJECT;
}

namespace tamo::classification {

class OYOB;
class OYOBS;

// Fixed numbers of the item image list.
namespace itemimage {
inline constexpr int NAV1 = 1, NAV2 = 2, KXOLMARK = 3, ICONUV = 4, ICONSS = 5, BUILDING = 6, LEVEL = 7, AREA = 8,
                     ROOM = 9, ROOMDEFINED = 10, LINE = 11, CLIENT = 12, SCHACHT = 13, TRASSE = 14, CLIENTGROUP = 15,
                     CLIENTUSED = 16, LINE_Y = 17, LINE_B = 18, AREADEFINED = 19, LINE_RYB = 20, LINE_L1 = 21,
                     LINE_L2 = 22, LINE_L3 = 23, LINE_L1L2L3 = 24, LINE_2P = 25, LINE_3P = 26;
}

// The resource names of the item image list in the order of their numbers.
const std::vector<std::string>& itemImageNames();

// A new item image list (26 images, 16 x 16).
std::shared_ptr<gui::ImageList> BUILDIMAGELIST();
// The three-image state list of tree views: KXEMPTY, KXOLMARK, KXOLPMARK.
std::shared_ptr<gui::ImageList> buildStateImageList();

// The part of the user-defined attribute list that the image rule needs:
// read the internal attributes of a drawing object and answer one by name
// (the empty text when the object has none of that name).
class OBATTRIBUTEREADER : public tamo::Object {
public:
    virtual bool READFROMOBJECT(const objects::OXIOBJECT& object, bool reset = false) = 0;
    virtual std::string GETINTATTRIBVALUEBYNAME(const std::string& name) const = 0;
};

// The class ID of the item: its level's class for the item's level-1 OZ part.
int itemClassId(const OYOBS& tree, const OYOB& item);

// Sets image, selected image and, by class, the text of a tree entry.
bool SETIMAGEINDEX(OYOBS& tree, gui::TreeViewItem& entry, const OYOB& item, bool displayText = false);
// Sets the image and, by class, the OYOBS_DESCR text of a list row.
bool SETIMAGEINDEX(OYOBS& tree, gui::ListViewItem& row, const OYOB& item, bool displayText = false);

}  // namespace tamo::classification
