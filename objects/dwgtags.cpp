/*
 * Keeps the tags reported by the CAD side and turns them into list view rows. ADDATT relies on
 * SEEKATT to refuse a second tag of the same name, and the tags are shared pointers, so a change
 * made through GETATTBYNAME shows in the next ATTS2LV. The source of the descriptions is fixed at
 * construction.
 */
#include "objects/dwgtags.h"

#include <algorithm>

#include "app/text/translator.h"
#include "app/ui/oxlv.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "objects/oxidocmanager.h"

namespace tamo::objects {

// Visibility is derived from bit 1 of the flags: 5 gives an invisible tag, 4 a visible one.
OXACADATT::OXACADATT(std::string name, std::int16_t flags, double height, bool fixed)
    : _XCNAME(std::move(name)), _XSIFLAGS(flags), _XLVISIBLE((flags & 1) == 0), _XFHEIGHT(height), _XLFIXED(fixed) {}

void OXACADATT::LVISIBLE(bool visible) {
    // This return keeps the arithmetic below right: flags 5 become 4 when shown, and a second call
    // must not make them 3. It relies on _XLVISIBLE and the flag bit agreeing, so neither may be
    // written alone.
    if (visible == _XLVISIBLE) return;
    if (visible)
        _XSIFLAGS = static_cast<std::int16_t>(_XSIFLAGS - 1);
    else
        _XSIFLAGS = static_cast<std::int16_t>(_XSIFLAGS + 1);
    _XLVISIBLE = visible;
}

std::string tagHeightText(double height) {
    // Two decimals without a width limit: 1000 reads "1000.00", never asterisks.
    return common::trimSpaces(num::str(height, 24, 2));
}

std::string tagFixedText(const OXACADATT& tag) {
    if (tag._XLFIXEDINIT) return app::_T(tag._XLFIXED ? "EIN" : "AUS", "ATTFIXED");
    return app::_T(tag._XLFIXED ? "(ein)" : "(aus)", "ATTFIXED");
}

OXACADATTS::OXACADATTS() {
    auto* dm = docManager();
    SymbolLibrary* lib = dm ? dm->GETSLOBJECT() : nullptr;
    if (lib) describe_ = lib->tagDescriber(dm->GETCURRENTSYMLIBOZ());
}

OXACADATTS::OXACADATTS(TagDescriber describe) : describe_(std::move(describe)) {}

bool OXACADATTS::ADDATT(OXACADATTPTR tag) {
    if (!tag || SEEKATT(tag->_XCNAME) != 0) return false;
    tags_.push_back(std::move(tag));
    return true;
}

// Positions count from 1 so that 0 can mean not found. The comparison is case-sensitive, and
// SORTATTSBYNAME makes earlier positions stale.
int OXACADATTS::SEEKATT(const std::string& name) const {
    for (std::size_t i = 0; i < tags_.size(); ++i)
        if (tags_[i]->_XCNAME == name) return static_cast<int>(i) + 1;
    return 0;
}

OXACADATTPTR OXACADATTS::GETATTBYNAME(const std::string& name) const {
    const int pos = SEEKATT(name);
    return pos ? tags_[static_cast<std::size_t>(pos - 1)] : nullptr;
}

void OXACADATTS::SORTATTSBYNAME() {
    std::stable_sort(tags_.begin(), tags_.end(),
                     [](const OXACADATTPTR& a, const OXACADATTPTR& b) { return a->_XCNAME < b->_XCNAME; });
}

std::string OXACADATTS::DESCRIPTION(const std::string& name) const {
    return describe_ ? describe_(name) : std::string();
}

void OXACADATTS::ATTS2LV(app::OXLV& listView) const {
    listView.deleteAll();
    for (const auto& tag : tags_) {
        gui::ListViewItem item;
        item.values["ATT_NAME"] = tag;
        item.texts["ATT_NAME"] = tag->_XCNAME;
        item.texts["ATT_HEIGHT"] = tagHeightText(tag->_XFHEIGHT);
        item.texts["ATT_FIXED"] = tagFixedText(*tag);
        item.texts["ATT_DESCR"] = DESCRIPTION(tag->_XCNAME);
        item.stateImage = tag->_XLVISIBLE ? 2 : 1;
        listView.addItem(item);
    }
    listView.CURRENTITEMNO(1);
}

}  // namespace tamo::objects
