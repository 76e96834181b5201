/*
 * Decides which picture and text an item gets in a tree entry or list row, and builds the image
 * lists that the picture numbers point into. Both SETIMAGEINDEX overloads let choose() decide by
 * the item's class and then copy only what it has set. The numbers are positions in the list from
 * BUILDIMAGELIST, so the order there must not change. Helpers for board lines are created on first
 * need and stored in the tree, where later entries find them again.
 */
#include "classification/obimages.h"

#include <cstdlib>
#include <optional>
#include <span>

#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "app/values/ukphase.h"
#include "classification/classlinks.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "common/resources.h"
#include "platform/gui/controls.h"

#include <QPixmap>
#include "common/numtext.h"

namespace tamo::classification {

namespace {

// The phase parser kept in the tree between entries.
struct PhaseHolder : tamo::Object {
    // The wrapper derives from tamo::Object so that the parser can be stored in the tree's
    // _XOPHASE value.
    app::UKPHASE phase;
};

// An empty string counts as blank too, since the search then finds nothing.
bool isBlankText(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

// Data that is not text reads as empty, so such an item looks like one without data.
std::string dataText(const OYOB& item) { return item._XUDATA.isText() ? item._XUDATA.text() : std::string(); }

double leadingNumber(const std::string& s) {
    const char* p = s.c_str();
    while (*p == ' ') ++p;
    return num::leadingNumber(p);
}

template <class R>
QPixmap resourcePixmap() {
    R r;
    return r.pixmap();
}

bool englishEdition() {
    // Without an application object the edition counts as not English, and board lines keep the
    // plain line picture.
    const auto* setup = app::appObject();
    return setup != nullptr && setup->_XLUK;
}

// The image number of a board line.
int boardLineImage(OYOBS& tree, const OYOB& item) {
    // There are three ways to the picture: the plain line outside the English edition, the
    // INT_PHASE attribute in the US edition, and otherwise the phase found in the item's
    // description.
    if (!englishEdition()) return itemimage::LINE;
    if (app::isUsEdition()) {
        // The cast gives null both when the tree has no attribute set yet and when its set is of
        // another kind. In both cases a new one is requested and kept in the tree.
        auto reader = std::dynamic_pointer_cast<OBATTRIBUTEREADER>(tree._XOATTRSET);
        if (!reader) {
            reader = std::dynamic_pointer_cast<OBATTRIBUTEREADER>(classificationLinks().createAttributeSet());
            tree._XOATTRSET = reader;
        }
        // Each missing helper, be it the reader, the data object or the link that reads the
        // attributes, leads to the plain line, so an entry still gets a picture.
        if (!reader) return itemimage::LINE;
        const auto& links = itemObjectLinks();
        if (!tree._XODATAOBJECT && links.createDataObject) tree._XODATAOBJECT = links.createDataObject();
        if (!tree._XODATAOBJECT || !links.readAttributes) return itemimage::LINE;
        links.readAttributes(*tree._XODATAOBJECT, dataText(item), *reader);
        // The comparison is exact: 3 and 2 have pictures of their own, and any other number, such
        // as 1 or 0, gives the plain line.
        const double phases = leadingNumber(reader->GETINTATTRIBVALUEBYNAME("INT_PHASE"));
        if (phases == 3) return itemimage::LINE_3P;
        if (phases == 2) return itemimage::LINE_2P;
        return itemimage::LINE;
    }
    auto holder = tree._XOPHASE.objectAs<PhaseHolder>();
    if (!holder) {
        holder = std::make_shared<PhaseHolder>();
        tree._XOPHASE = Value(holder);
    }
    auto& parser = holder->phase;
    // The parser is shared by all entries of the tree, so it must take in this item's description
    // before its phase is read. Otherwise the phase of the item before would decide.
    parser.INITDATA(item._XCDESCR);
    const std::string& p = parser._XCPHASE;
    // This flag selects between two sets of pictures for the same phase codes. They also differ in
    // the fallback: a phase that matches no code gives LINE_L1 here, but the plain line below.
    if (parser._XLEN) {
        if (p == app::UKPHASE::KY()) return itemimage::LINE_L2;
        if (p == app::UKPHASE::KB()) return itemimage::LINE_L3;
        if (p == app::UKPHASE::K3()) return itemimage::LINE_L1L2L3;
        return itemimage::LINE_L1;
    }
    if (p == app::UKPHASE::KY()) return itemimage::LINE_Y;
    if (p == app::UKPHASE::KB()) return itemimage::LINE_B;
    if (p == app::UKPHASE::K3()) return itemimage::LINE_RYB;
    return itemimage::LINE;
}

// What the rule decides for one entry: image (0 = leave), new text (none = leave).
struct Choice {
    int image = 0;
    int selected = 0;
    std::optional<std::string> text;
};

// The class alone picks the case, while treeEntry only affects texts. For an area with a shortcut
// the separator is " | " in the tree and "|" in a list, whereas a room has " | " in both. Cases
// that set no text leave the text of the entry as it is.
Choice choose(OYOBS& tree, const OYOB& item, bool treeEntry, bool displayText) {
    Choice c;
    const bool hasShortcut = !isBlankText(item._XCSHORTCUT);
    auto joined = [&](std::string_view sep) { return item.GETBROWSERDESCRWITHSHORTCUT(displayText, sep); };
    auto same = [&](int image) {
        c.image = image;
        c.selected = image;
    };
    switch (itemClassId(tree, item)) {
    case OYOSYSTEM::KCLASSIDPORT:
        // No picture is set here, so the image stays 0 and the entry keeps the one it has.
        if (hasShortcut) c.text = joined("=");
        break;
    case OYOSYSTEM::KCLASSIDUVLINE:
        same(boardLineImage(tree, item));
        c.text = joined(" | ");
        break;
    case OYOSYSTEM::KCLASSIDUV: same(itemimage::ICONUV); break;
    case OYOSYSTEM::KCLASSIDSS:
        same(itemimage::ICONSS);
        // Only the tree entry shows the joined text; a list row keeps its own.
        if (treeEntry) c.text = joined(" | ");
        break;
    case OYOSYSTEM::KCLASSIDLINE:
        same(itemimage::LINE);
        c.text = joined(" | ");
        break;
    case OYOSYSTEM::KCLASSIDCLIENT:
        // Any data text that is not blank makes the client count as used.
        same(isBlankText(dataText(item)) ? itemimage::CLIENT : itemimage::CLIENTUSED);
        break;
    case OYOSYSTEM::KCLASSIDECIBUILDING: same(itemimage::BUILDING); break;
    case OYOSYSTEM::KCLASSIDECILEVEL: same(itemimage::LEVEL); break;
    case OYOSYSTEM::KCLASSIDECIAREA:
        same(tree.HASREGION(item) ? itemimage::AREADEFINED : itemimage::AREA);
        if (hasShortcut) c.text = joined(treeEntry ? " | " : "|");
        break;
    case OYOSYSTEM::KCLASSIDECIROOM:
        same(tree.HASREGION(item) ? itemimage::ROOMDEFINED : itemimage::ROOM);
        if (hasShortcut) c.text = joined(" | ");
        break;
    case OYOSYSTEM::KCLASSIDSCHACHT: same(itemimage::SCHACHT); break;
    case OYOSYSTEM::KCLASSIDTRASSE: same(itemimage::TRASSE); break;
    case OYOSYSTEM::KCLASSIDCLIENTGROUP: same(itemimage::CLIENTGROUP); break;
    default:
        // Classes without a case of their own come here, the only place where the selected picture
        // differs from the normal one.
        c.image = itemimage::NAV1;
        c.selected = itemimage::NAV2;
        break;
    }
    return c;
}

// A missing picture must not shift the numbers behind it: a blank one takes its place.
void addInOrder(gui::ImageList& list, std::span<const QPixmap> images) {
    for (const auto& pm : images) {
        // A return of 0 means that the picture was not added. If the third of five failed without
        // a substitute, the fourth would take number 3 and every later entry would show its
        // neighbour's picture.
        if (list.add(pm) == 0) {
            QPixmap blank(16, 16);
            // A pixmap created by size alone has undefined content until it is filled.
            blank.fill(Qt::transparent);
            list.add(blank);
        }
    }
}

}  // namespace

// Runs parallel to the array in BUILDIMAGELIST: "BMPLINE" is the eleventh entry in both. A new
// picture belongs at the end of both, since inserting one would shift all numbers after it. The
// static vector is built on the first call, and the returned reference stays valid afterwards.
const std::vector<std::string>& itemImageNames() {
    static const std::vector<std::string> names = {"NAV1",
                                                   "NAV2",
                                                   "KXOLMARK",
                                                   "ICONUV",
                                                   "ICONSS",
                                                   "BMPBUILDING",
                                                   "BMPBUILDINGLEVEL",
                                                   "BMPBUILDINGAREA",
                                                   "BMPBUILDINGROOM",
                                                   "BMPBUILDINGROOMDEFINED",
                                                   "BMPLINE",
                                                   "BMPCLIENT",
                                                   "BMPSCHACHT",
                                                   "BMPTRASSE",
                                                   "BMPCLIENTGROUP",
                                                   "BMPCLIENTUSED",
                                                   "BMPLINE_Y",
                                                   "BMPLINE_B",
                                                   "BMPBUILDINGAREADEFINED",
                                                   "BMPLINE_RYB",
                                                   "BMPLINE_L1",
                                                   "BMPLINE_L2",
                                                   "BMPLINE_L3",
                                                   "BMPLINE_L1L2L3",
                                                   "BMPLINE_2P",
                                                   "BMPLINE_3P"};
    return names;
}

std::shared_ptr<gui::ImageList> BUILDIMAGELIST() {
    auto list = std::make_shared<gui::ImageList>(16, 16);
    // Each through its resource class, in the fixed order of the numbers.
    const QPixmap images[] = {resourcePixmap<common::NAV1>(),
                              resourcePixmap<common::NAV2>(),
                              resourcePixmap<common::KXOLMARK>(),
                              resourcePixmap<common::ICONUV>(),
                              resourcePixmap<common::ICONSS>(),
                              resourcePixmap<common::BMPBUILDING>(),
                              resourcePixmap<common::BMPBUILDINGLEVEL>(),
                              resourcePixmap<common::BMPBUILDINGAREA>(),
                              resourcePixmap<common::BMPBUILDINGROOM>(),
                              resourcePixmap<common::BMPBUILDINGROOMDEFINED>(),
                              resourcePixmap<common::BMPLINE>(),
                              resourcePixmap<common::BMPCLIENT>(),
                              resourcePixmap<common::BMPSCHACHT>(),
                              resourcePixmap<common::BMPTRASSE>(),
                              resourcePixmap<common::BMPCLIENTGROUP>(),
                              resourcePixmap<common::BMPCLIENTUSED>(),
                              resourcePixmap<common::BMPLINE_Y>(),
                              resourcePixmap<common::BMPLINE_B>(),
                              resourcePixmap<common::BMPBUILDINGAREADEFINED>(),
                              resourcePixmap<common::BMPLINE_RYB>(),
                              resourcePixmap<common::BMPLINE_L1>(),
                              resourcePixmap<common::BMPLINE_L2>(),
                              resourcePixmap<common::BMPLINE_L3>(),
                              resourcePixmap<common::BMPLINE_L1L2L3>(),
                              resourcePixmap<common::BMPLINE_2P>(),
                              resourcePixmap<common::BMPLINE_3P>()};
    // Goes through addInOrder rather than adding directly, so that a resource without a picture
    // still takes up its number.
    addInOrder(*list, images);
    return list;
}

std::shared_ptr<gui::ImageList> buildStateImageList() {
    auto list = std::make_shared<gui::ImageList>(16, 16);
    // The order matters here as well: the empty picture comes first, and without a substitute for
    // a failed one the marks would move up.
    const QPixmap images[] = {resourcePixmap<common::KXEMPTY>(), resourcePixmap<common::KXOLMARK>(),
                              resourcePixmap<common::KXOLPMARK>()};
    addInOrder(*list, images);
    return list;
}

// Gives 0 when the item has no level or the tree has no system or mask. Otherwise the level is
// asked with a part of the item's OZ, so the class can depend on the number as well as on the
// level.
int itemClassId(const OYOBS& tree, const OYOB& item) {
    if (!item._XOLEVEL || !tree._XOOSYSTEM || !tree._XOOSYSTEM->_XOOZMASK) return 0;
    return item._XOLEVEL->GETCLASSID(tree._XOOSYSTEM->_XOOZMASK->GETTITELOZPARTS(item._XCOZ, 1, 1));
}

// The tree is not const because choosing the picture of a board line may store helpers in it.
// Image and selected image change together or not at all.
bool SETIMAGEINDEX(OYOBS& tree, gui::TreeViewItem& entry, const OYOB& item, bool displayText) {
    const Choice c = choose(tree, item, true, displayText);
    if (c.image) {
        entry.image = c.image;
        entry.selectedImage = c.selected;
    }
    if (c.text) entry.text = *c.text;
    return true;
}

bool SETIMAGEINDEX(OYOBS& tree, gui::ListViewItem& row, const OYOB& item, bool displayText) {
    const Choice c = choose(tree, item, false, displayText);
    // A row takes over only the normal picture; the selected one from the choice is not used.
    if (c.image) row.image = c.image;
    if (c.text) row.texts["OYOBS_DESCR"] = *c.text;
    return true;
}

}  // namespace tamo::classification
