// Attribute lists in list views, export files, the attribute clipboard and
// the stored form of memo texts.
#include <algorithm>
#include <any>
#include <map>
#include <memory>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "app/values/countedread.h"
#include "app/values/oyinifile.h"
#include "common/oyimagelist.h"
#include "common/strings.h"
#include "common/zebconfigfile.h"
#include "objects/uda.h"
#include "platform/codepage/codepage.h"
#include "platform/gui/controls.h"

namespace tamo::objects {

namespace {

// Column widths are given in characters of the dialog font.
constexpr int kUdaCharWidth = 6;

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement containing the search text is
    // not replaced again. The search text must not be empty, or the loop would never end.
    for (std::size_t pos = 0; (pos = s.find(from, pos)) != std::string::npos; pos += to.size())
        s.replace(pos, from.size(), to);
}

// A list view does not own its image lists: they live here while it may show them.
gui::ImageList* keepRowHeightList(const gui::ListView& view) {
    static std::map<const gui::ListView*, std::unique_ptr<gui::ImageList>> lists;
    // There is one slot per view address. Setting up the same view again destroys its earlier
    // image list, so the returned pointer holds only until the next call for that view.
    auto& slot = lists[&view];
    // An empty list of 1 x 16 pixel images fixes the row height.
    slot = std::make_unique<gui::ImageList>(1, 16);
    return slot.get();
}

}  // namespace

bool UDAS::SETUPLV(gui::ListView& listView, bool wideColumns) const {
    listView.setSmallImageList(keepRowHeightList(listView));
    app::addListColumn(listView, {"ATTRIB_NAME", "Attribut", (wideColumns ? 35 : 15) * kUdaCharWidth, 0});
    app::addListColumn(listView, {"ATTRIB_VALUE", "Wert", (wideColumns ? 30 : 25) * kUdaCharWidth, 0});
    return true;
}

// Rebuilds all rows. Unless all is set, classes that are not shown are left out, so a row number
// is not a position in the list; udaOfRow leads from a row to its attribute.
bool UDAS::DATA2LV(gui::ListView& listView, int select, bool all) const {
    if (select < 1) select = 1;
    listView.deleteAll();
    for (const auto& d : _XAATTRIBS) {
        if (!all && !isShownClass(d->_XCCLASS)) continue;
        gui::ListViewItem row;
        row.texts["ATTRIB_NAME"] = d->_XCDSPNAME;
        // The cell carries the shared pointer, so a change made through udaOfRow reaches the
        // attribute of this list.
        row.values["ATTRIB_NAME"] = d;
        row.image = kUdaRowImage;
        // The dash is display text only; the attribute's value stays empty.
        row.texts["ATTRIB_VALUE"] = d->_XCVALUE.empty() ? std::string("-") : d->_XCVALUE;
        listView.addItem(row);
    }
    listView.setCurrentItemNo(select);
    return true;
}

bool UDAS::EXPORTDATA(const std::string& file, bool withoutValues) const {
    app::OYINIFILE ini(file);
    ini.SETSTRINGVALUE("General", "Content", _XCLISTNAME);
    ini.SETNUMVALUE("Data", "HowMany", IHOWMANY());
    for (int i = 1; i <= IHOWMANY(); ++i) {
        const UDA& d = *_XAATTRIBS[static_cast<std::size_t>(i - 1)];
        const std::string att = "Att" + std::to_string(i);
        ini.SETSTRINGVALUE("Data", att + "Name", d._XCNAME);
        // INFILTER passes over an entry whose value is "*", so an attribute exported without its
        // value restricts nothing when used as a filter.
        ini.SETSTRINGVALUE("Data", att + "Value", withoutValues ? std::string("*") : d._XCVALUE);
    }
    return true;
}

bool UDAS::IMPORTDATA(const std::string& file, std::uintptr_t owner, bool all) {
    app::OYINIFILE ini(file);
    // The list name is compared before any value is touched, so a file of another list leaves this
    // one as it was.
    if (common::zebUpper(ini.GETSTRINGVALUE("General", "Content")) != common::zebUpper(_XCLISTNAME)) {
        app::MBOX(owner, "Ungültiger Dateityp", "Info", gui::MB_TASKMODAL | gui::MB_ICONINFORMATION);
        return false;
    }
    // Clearing first leaves attributes the file does not name empty instead of keeping old values.
    // Those marked _XLNODEFAULT keep theirs and are overwritten only when all is set.
    for (const auto& d : _XAATTRIBS)
        if (!d->_XLNODEFAULT) d->_XCVALUE.clear();
    const int n = app::COUNTEDENTRIES(ini, "Data", "HowMany", [](int j) {
        return app::COUNTEDENTRY{"Data", "Att" + std::to_string(j) + "Name"};
    });
    for (int j = 1; j <= n; ++j) {
        const std::string att = "Att" + std::to_string(j);
        // A missing name names no attribute (a search for "" would hit the first one without an old name).
        const std::string name = ini.GETSTRINGVALUE("Data", att + "Name");
        if (name.empty()) continue;
        const auto d = SEEKATT(name);
        if (d && (!d->_XLNODEFAULT || all)) d->_XCVALUE = ini.GETSTRINGVALUE("Data", att + "Value");
    }
    return true;
}

// Matches by name: names unknown here are skipped, and attributes the clipboard does not name keep
// their values.
bool UDAS::COPYFROMCLIPBOARD(const UDASCLIPBOARD& clipboard) {
    for (const auto& c : clipboard.AATTRIBS())
        if (const auto d = SEEKATT(c->_XCNAME)) d->_XCVALUE = c->_XCVALUE;
    return true;
}

bool UDASCLIPBOARD::FILLCLIPBOARD(const gui::ListView& listView) {
    // Each fill replaces the previous content, so a view without marked rows leaves the clipboard
    // empty.
    CLEAR();
    for (int no = 1; no <= listView.itemCount(); ++no) {
        const gui::ListViewItem* row = listView.itemRef(no);
        if (!row || row->image != kUdaRowMarked) continue;
        const UDAPTR d = udaOfRow(listView, no);
        if (!d || d->_XLNOCOPY) continue;
        // A new object with only name and value is stored, so later edits of the source attribute
        // do not reach the clipboard.
        _XAATTRIBS.push_back(std::make_shared<UDA>(d->_XCNAME, d->_XCVALUE));
    }
    return true;
}

std::string UDA_CVMLE(const std::string& text) {
    std::string s = text;
    // Soft line breaks of the edit control become hard ones.
    replaceAll(s, "\xC2\x8D", "\r");
    // Must follow the step above, which can supply the carriage return of a pair. The result is a
    // backslash and the letter n, not a control character.
    replaceAll(s, "\r\n", "\\n");
    // Text of two or more characters ends with exactly this mark added if absent: "ab" becomes
    // "ab\n", while a single character stays as it is. Two characters are at least two bytes, so
    // size() - 2 cannot wrap.
    if (cp::utf8Length(s) >= 2 && s.compare(s.size() - 2, 2, "\\n") != 0) s += "\\n";
    return s;
}

UDAPTR udaOfRow(const gui::ListView& listView, int no) {
    const gui::ListViewItem* row = listView.itemRef(no);
    const std::any* cell = row ? row->columnValue("ATTRIB_NAME") : nullptr;
    // The pointer form of any_cast gives nullptr for a cell of another type instead of throwing.
    const UDAPTR* d = cell ? std::any_cast<UDAPTR>(cell) : nullptr;
    return d ? *d : nullptr;
}

bool showUdaInput(const UDA* attribute, gui::Control& prompt, gui::Edit& sle, gui::Edit& mle, gui::ListBox& lb,
                  gui::Control& save) {
    if (!attribute) {
        prompt.setCaption(app::_T("keine Selektion"));
        sle.hide();
        lb.hide();
        mle.hide();
        save.disable();
        return false;
    }
    const UDA& a = *attribute;
    save.enable();
    prompt.setCaption(a._XCDSPNAME + ":");
    for (gui::Control* c :
         {static_cast<gui::Control*>(&lb), static_cast<gui::Control*>(&sle), static_cast<gui::Control*>(&mle)})
        c->setEnabled(!a._XLREADONLY);
    if (a._XLCOLLECTION) {
        // Both edits must be hidden here, because udaInputText asks them before it looks at the
        // list box.
        sle.setText("");
        sle.hide();
        mle.setText("");
        mle.hide();
        lb.show();
        lb.clear();
        for (const auto& entry : a._XACOLLECTION) lb.addItem(entry);
        const int no = lb.findText(a._XCVALUE);
        // findText gives 0 for a value outside the collection. The first entry is then selected,
        // so udaInputText returns that entry and not the stored value.
        lb.setCurrentItemNo(no != 0 ? no : (lb.itemCount() > 0 ? 1 : 0));
        return true;
    }
    lb.clear();
    lb.hide();
    if (a._XCTYPE == "M") {
        sle.setText("");
        sle.hide();
        mle.show();
        mle.setFocus();
        std::string text = a._XCVALUE;
        // Undoes the storage form of UDA_CVMLE. Mark and line break are both two characters long,
        // so stepping by 2 lands right behind the replacement.
        for (std::size_t pos = 0; (pos = text.find("\\n", pos)) != std::string::npos; pos += 2)
            text.replace(pos, 2, "\r\n");
        mle.setText(text);
    } else {
        mle.setText("");
        mle.hide();
        sle.show();
        sle.setFocus();
        sle.setText(a._XCVALUE);
    }
    return true;
}

std::string udaInputText(const gui::Edit& sle, const gui::Edit& mle, const gui::ListBox& lb) {
    if (sle.isVisible()) return common::trimSpaces(sle.text());
    if (mle.isVisible()) return UDA_CVMLE(mle.text());
    if (lb.currentItemNo() > 0) return lb.itemText(lb.currentItemNo());
    return {};
}

}  // namespace tamo::objects
