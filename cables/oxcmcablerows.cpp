// The rows a cable contributes to the cable manager's list views.
#include <any>
#include <filesystem>
#include <memory>

#include <QPixmap>

#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "app/values/usunits.h"
#include "cables/oxcm.h"
#include "cables/oxcmcable.h"
#include "cables/oxcmlinks.h"
#include "classification/oyobs.h"
#include "common/numtext.h"
#include "common/resources.h"
#include "common/strings.h"
#include "objects/docmanlinks.h"
#include "objects/oxi.h"
#include "objects/oxiobject.h"
#include "platform/gui/controls.h"
#include "symbols/oxslsym.h"

namespace tamo::cables {

namespace {

// Takes out every space, inner ones too, so "3 x 1.5" becomes "3x1.5"; tabs and other white space
// stay.
std::string rowsNoBlanks(std::string s) {
    std::erase(s, ' ');
    return s;
}

// A length with two decimals, as long as it needs (a list column is not a
// fixed field: a long cable shows its length, never asterisks), through the
// display conversion of lengths.
std::string rowsLength(double metres) { return app::usUnits().STR2IMP(rowsNoBlanks(num::toText(metres, 2))); }

// The file named by the symbol's table row wins; the library symbol is asked only when that name
// is empty. A name that is set but leads to no regular file gives an empty result, without a
// second try at the library symbol. The error code overload keeps a failing file check from
// throwing.
std::string rowsSymbolPicture(const OXCMSYMBOL& s) {
    std::string file;
    if (s._XOSYM) file = s._XOSYM->CBMP40FILE;
    if (file.empty() && s._XOSLSYM) file = s._XOSLSYM->CBMP40FILE();
    std::error_code ec;
    return !file.empty() && std::filesystem::is_regular_file(file, ec) ? file : std::string();
}

}  // namespace

gui::ListViewItem OXCMCABLE::BUILDLVITEM(const OXCMCABLEPTR& self) const {
    gui::ListViewItem item;
    BUILDLVITEM(item, self);
    return item;
}

gui::ListViewItem& OXCMCABLE::BUILDLVITEM(gui::ListViewItem& item, const OXCMCABLEPTR& self) const {
    // The column names, made once: a list rebuilt row by row asks for them
    // in every row.
    static const std::string knr = "KABEL_KNR", art = "KABEL_ART", dim = "KABEL_DIM", va = "KABEL_VA",
                             laenge = "KABEL_LAENGE", lp = "KABEL_LP", lt = "KABEL_LT";
    const app::OYSETUP* setup = app::appObject();
    std::string number = BUILDNAME();
    // The ">" marks a cable that has a name in _XCKNAME; the debug text below replaces the whole
    // number, marker included.
    if (!_XCKNAME.empty()) number = ">" + number;
    if (setup && setup->LDEBUGMSG())
        number = rowsNoBlanks(BUILDNAME()) + "," + std::to_string(_XIRECNO) + "," + rowsNoBlanks(_XCLINKFF) + "," +
                 rowsNoBlanks(_XCLINKFT) + "," + rowsNoBlanks(_XCLINKTF) + "," + rowsNoBlanks(_XCLINKTT);
    item.texts[knr] = std::move(number);
    std::any& value = item.values[knr];
    // Only a pointer to this very record is taken over. With none, or one to another record, the
    // row gets a copy: later changes to this cable's own fields do not reach it, though the
    // symbols and raceway segments behind shared pointers remain common to both.
    if (self && self.get() == this) {
        // A row rebuilt over itself carries its cable already.
        const auto* held = std::any_cast<OXCMCABLEPTR>(&value);
        // The pointer form of any_cast gives null for an empty or differently typed value, so a
        // fresh row takes this path too, without an exception.
        if (!held || *held != self) value = self;
    } else {
        value = std::make_shared<OXCMCABLE>(*this);
    }

    // Types come as wide as their field: trimmed before they are joined.
    std::string types = common::trimSpaces(_XCKABELART);
    std::string dims = rowsNoBlanks(GETDIMENSION());
    // Both texts grow by one part per additional cable, in the same order, so the second type
    // belongs to the second dimension: types "A" and "B" give "A/B". An empty part still leaves
    // its slash, which keeps the places matching.
    for (const auto& add : _XAADDCABLE) {
        types += "/" + common::trimSpaces(add._XCKABELART);
        dims += "/" + rowsNoBlanks(add.GETDIMENSION());
    }
    item.texts[art] = common::trimSpaces(types);
    item.texts[dim] = std::move(dims);
    // The description comes as wide as its field: its blanks would widen the column.
    item.texts[va] = _XOCM && _XOCM->_XOVAS ? common::trimSpaces(_XOCM->_XOVAS->GETVADESCR(_XCVA))
                                            : app::_T("ohne Verlegungsart");
    item.texts[laenge] = rowsLength(SHOWNLENGTH());

    // While _XSICONNECT is 0, the row goes by the stored handles; afterwards by the length flags
    // and the end symbols actually held. A cable with both handles but only one symbol thus
    // changes from image 1 to image 2.
    if (_XSICONNECT == 0) {
        item.texts[lt] = _XATRHANDLES.empty() ? "" : "X";
        item.image = _XCHFROM.empty() || _XCHTO.empty() ? 2 : 1;
    } else {
        item.texts[lp] = _XLLENGTHP ? "X" : "";
        item.texts[lt] = _XLLENGTHT ? "X" : "";
        item.image = _XOSYMBOLFROM && _XOSYMBOLTO ? 1 : 2;
    }
    return item;
}

OXCMCABLE& OXCMCABLE::CLIENTS2LV(gui::ListView& lv) {
    // Read before the rows are deleted and set again at the end. The numbers still fit because the
    // list gets exactly two rows on each call, the from-end first.
    const std::vector<int> selected = lv.selectedItems();
    lv.deleteAll();
    auto images = std::make_shared<gui::ImageList>(40, 40);
    images->add(common::BMPOXSLNOSLD().pixmap());
    const classification::OYOBS* building = _XOCM ? _XOCM->_XOESOBS : nullptr;
    const bool swadr = _XOCM && _XOCM->_XLSWADR;
    std::vector<gui::ListViewItem> rows;
    for (int end = 0; end < 2; ++end) {
        const OXCMSYMBOLPTR& symbol = end == 0 ? _XOSYMBOLFROM : _XOSYMBOLTO;
        gui::ListViewItem row;
        if (symbol) {
            const std::string picture = rowsSymbolPicture(*symbol);
            if (!picture.empty()) {
                const int no = images->addFile(picture);
                if (no > 0) row.image = no;
            }
            row.texts["CLIENT_DESCR"] = symbol->_XOSYM ? symbol->_XOSYM->_XCDESCR : std::string();
            row.texts["CLIENT_OB3"] = symbol->GETOB3DESCR(building);
            std::string adr = symbol->_XCADR;
            // swadr is true only with an engine, so _XOCM needs no further check here.
            if (swadr && symbol->_XOOBJECT && !_XOCM->_XCSWADRPROP.empty())
                adr += " | " + symbol->_XOOBJECT->GETPROPVALUE(_XOCM->_XCSWADRPROP);
            row.texts["CLIENT_ADR"] = adr;
        } else {
            // An end without a symbol shows its status text in place of the description; its other
            // columns, apart from the end's label, stay unset.
            row.texts["CLIENT_DESCR"] = end == 0 ? _XCHFROMSTATUS : _XCHTOSTATUS;
        }
        row.texts["CLIENT_ID"] = app::_T(end == 0 ? "VON" : "NACH");
        rows.push_back(std::move(row));
    }
    // The list view is handed a bare pointer, so the keeper must go on owning the images after
    // this function returns.
    auto& keeper = gui::keptImageLists(lv);
    keeper.images = images;
    lv.setSmallImageList(keeper.images.get());
    for (const auto& r : rows) lv.addItem(r);
    for (int no : selected) lv.selectItem(no, true);
    return *this;
}

// select works both ways: 0 asks for the last row and comes back as that row's number, so three
// segments give 3. Any other value is used as it is, and an empty list leaves it untouched.
bool OXCMCABLE::TR2LV(gui::ListView& lv, int& select) const {
    lv.deleteAll();
    std::unique_ptr<common::RacewayPrompts> ownPrompt;
    const common::RacewayPrompts* prompt = _XOCM ? _XOCM->_XORWPROMPT.get() : nullptr;
    for (const auto& tr : _XATROBJECTS) {
        if (!tr) continue;
        gui::ListViewItem row;
        if (tr->_XOOBJECT) {
            // Without the engine's prompts, a set is made at the first segment that has an object
            // and then serves the remaining ones; ownPrompt keeps it alive through the loop.
            if (!prompt) {
                ownPrompt = common::makeRwPrompt();
                prompt = ownPrompt.get();
            }
            const int system = static_cast<int>(num::val(tr->_XOOBJECT->GETPROPVALUE(objects::OXI::KPROPTRVSTYPE)));
            row.texts["TR_SYSTEM"] = prompt->GETSYSTEMDESCRBYID(system);
            row.texts["TR_PART"] = prompt->GETPARTDESCRBYTAG(
                tr->_XOOBJECT->GETPROPVALUE(objects::OXI::KPROPTRVSFITTING));
        }
        // A segment without a drawing object still gets its row, with the length alone.
        row.texts["TR_LENGTH"] = rowsLength(tr->lengthProjectUnit);
        row.values["TR_LENGTH"] = tr;
        lv.addItem(row);
    }
    if (lv.itemCount() > 0) {
        if (select == 0) select = lv.itemCount();
        lv.setCurrentItemNo(select);
    }
    return true;
}

OXCMCABLE& OXCMCABLE::LINKS2LV(gui::ListView& lv, bool fromEnd) {
    lv.deleteAll();
    const std::string& first = fromEnd ? _XCLINKFF : _XCLINKTF;
    const std::string& second = fromEnd ? _XCLINKFT : _XCLINKTT;
    // Without the engine, its links or their tree, both lookups below do nothing and the list
    // stays empty.
    classification::OYOBS* tree = _XOCM && _XOCM->_XOLINKS ? _XOCM->_XOLINKS->_XOOBS.get() : nullptr;
    gui::ListViewItem row;
    bool filled = false;
    // A column is filled only when its transition item is found in the tree. One hit is enough for
    // the row to be added, with the other column left unset.
    auto put = [&](const std::string& oz, const char* column) {
        if (oz.empty() || !tree) return;
        auto item = tree->SEEKOB(oz);
        if (!item) return;
        row.texts[column] = tree->GETDISPLAYSTRING(oz);
        row.values[column] = item;
        filled = true;
    };
    put(first, "LINK_FROM");
    put(second, "LINK_TO");
    if (filled) lv.addItem(row);
    return *this;
}

}  // namespace tamo::cables
