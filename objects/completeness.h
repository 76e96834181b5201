#pragma once
// The completeness check: fixed and configured check items (an application
// of the symbol groups and the properties an object of that application must
// carry), run over the objects the CAD side selected. Changes no object and
// writes nothing; the completeness manager owns the one engine.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "objects/oxidataipc.h"

namespace tamo::gui {
class ComboBox;
class ImageList;
class ListView;
}  // namespace tamo::gui

namespace tamo::objects {

class OXCHECK {
public:
    std::int16_t _XSIRC = 0;
    std::string _XCDESCR;    // already translated
    std::string _XCAPPCODE;  // empty: every placed symbol
    // Property 3 first, then the properties an applicable object must carry.
    std::vector<OXIPROPPTR> _XAPROPS;
    bool _XLCM = false;    // a board designation or a drawing transition makes the object complete
    bool _XLLINK = false;  // objects with a drawing transition are checked, not skipped
    // Per property entry the objects of the last run found lacking it (for
    // the first entry: those whose symbol the library does not know). The
    // lists hold the caller's objects, not copies.
    std::vector<std::shared_ptr<OXIDATAIPC>> _XALISTS;

    std::shared_ptr<OXIDATAIPC> LISTOF(std::size_t entry) const {
        return entry < _XALISTS.size() ? _XALISTS[entry] : nullptr;
    }
};
using OXCHECKPTR = std::shared_ptr<OXCHECK>;

class OXCHECKMAN : public OXI {
public:
    // Builds the check items from "OXCM.INI" and "OXAOK.INI" of the master-data directory.
    OXCHECKMAN();
    ~OXCHECKMAN() override;
    OXCHECKMAN(const OXCHECKMAN&) = delete;
    OXCHECKMAN& operator=(const OXCHECKMAN&) = delete;

    std::vector<OXCHECKPTR> _XACHECKS;
    long _XIPROCESSED = 0;
    long _XIERRORS = 0;

    // Entry values are the item numbers (1-based) as text; CHECKOFENTRY turns them back.
    bool CHECKS2LB(gui::ComboBox& comboBox, int selection);
    OXCHECKPTR CHECKOFENTRY(const std::string& value) const;
    OXCHECKMAN& SETUPLV(gui::ListView& listView);
    // The progress and the summary go through `message` (shown untranslated).
    using Message = std::function<void(const std::string&)>;
    bool CHECK(const Message& message, const OXIDATAIPC& objects, OXCHECK& item);
    // One row per property entry; the row's value under PROPS_PROP is the
    // entry's object list. Row 2 is selected afterwards.
    OXCHECKMAN& CHECK2LV(gui::ListView& listView, const OXCHECK& item);

    std::string PROGRESSTEXT(long selected) const;

private:
    std::unique_ptr<gui::ImageList> images_;
};

// Widens every column of the list whose caption would be cut to the caption's width.
void fitCheckColumnCaptions(gui::ListView& listView);
// Widens the column to the longest text in it.
void fitCheckColumnTexts(gui::ListView& listView, const std::string& column);

}  // namespace tamo::objects
