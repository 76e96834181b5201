#pragma once
// What the three material link lists share (the cable links of
// "KABLINK.DBF", the distributor links of "VERTLINK.DBF" and the quantity
// links of "VSLINK.DBF"/"TQFLINK.DBF"): where their rows find the base bill
// of quantities, the sort key, the list view and the rewrite of the table.
// The templates take any of the three lists' links (shared pointers to a link
// with BUILDLVITEM and SAVE2LINKDB).
#include <algorithm>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "cables/oxcmkabzl.h"

namespace tamo::gui {
class ListView;
struct ListViewItem;
}  // namespace tamo::gui
namespace tamo::classification {
class OZMASKE;
}  // namespace tamo::classification

namespace tamo::tender {
class LV;
}  // namespace tamo::tender

namespace tamo::results {

// What the list-view rows need: the OZ mask and the position table of the
// base bill of quantities (the link dialog).
class KABLINKPOSSOURCE {
public:
    virtual ~KABLINKPOSSOURCE() = default;
    virtual const classification::OZMASKE* OOZMASKE() const = 0;
    virtual tender::LV* OLV() const = 0;
};

// What a link keeps of the list that created it: a merged link goes on
// naming its methods and positions through it after that list is gone.
struct KABLINKOWNER {
    KABLINKPOSSOURCE* _XOLVSERVER = nullptr;
    cables::VASPTR _XOVAS;
};

namespace matlink {

// Padded with blanks to `width` characters (never cut).
std::string pad(const std::string& s, int width);
// Padded with blanks to `width` bytes (never cut).
std::string padBytes(const std::string& s, int width);
int widthOf(const dbf::Table& t, const char* field, int fallback);
// The display OZ and the position text of a row; both empty without a position.
void positionCells(const KABLINKOWNER* owner, const std::string& oz, const std::string& lbub, const std::string& upos,
                   std::string& ozCell, std::string& textCell);
// Hands every record of the table `path` (in the order of `index`, when one
// is named) that is not deleted to `read`, the table opened shared; false when
// it cannot be opened.
bool readLinkRows(const std::string& path, const std::string& index,
                  const std::function<void(const dbf::Table&)>& read);
// A link of `list` added for each record `readLinkRows` hands on, filled by
// the link's `read` (READFROMLINKDB for a stored link, READFROMDATADB for a
// row of the results); false when the table cannot be opened.
template <class List, class Link>
bool addLinksFrom(List& list, const std::string& path, const std::string& index,
                  void (Link::*read)(const dbf::Table&)) {
    return readLinkRows(path, index, [&](const dbf::Table& row) {
        auto l = list.newLink();
        ((*l).*read)(row);
        list.ADDLINK(l);
    });
}

// Rewrites the open link table `held` (closed afterwards) with `rows`
// records through the safe rebuild; false leaves it as it was.
bool rewriteLinkTable(app::OXDBSERVERPTR& held, std::size_t rows,
                      const std::function<bool(std::size_t, dbf::Table&)>& write);

// One column of a link list view: its width in characters of `charWidth` pixels.
struct Column {
    const char* name;
    const char* caption;
    int chars;
    int align = 0;
};
void setupColumns(gui::ListView& lv, std::initializer_list<Column> columns, int charWidth);
// The first row current, focused and in view (none selected).
void showFirstRow(gui::ListView& lv);

// In the order of their keys; equal keys keep their list order.
template <class Ptr, class Key>
void sortLinks(std::vector<Ptr>& links, Key key) {
    std::stable_sort(links.begin(), links.end(), [&](const Ptr& a, const Ptr& b) { return key(*a) < key(*b); });
}

// A link the other list has too takes its positions (`takePositions(here,
// there)`); one it lacks is added. Sorted afterwards.
template <class List, class TakePositions>
void mergeLinks(List& list, const List& other, TakePositions takePositions) {
    for (const auto& o : other.links) {
        if (const int n = list.SEEKLINK(*o))
            takePositions(*list.links[static_cast<std::size_t>(n - 1)], *o);
        else
            list.ADDLINK(o);
    }
    list.SORTLINKS();
}

// The shown links as rows, each carrying its link under `column`.
template <class View, class Ptr, class Shown>
void linksToView(View& lv, const std::vector<Ptr>& links, const char* column, Shown shown) {
    lv.deleteAll();
    for (const auto& l : links) {
        if (!shown(*l)) continue;
        auto row = l->BUILDLVITEM();
        row.values[column] = l;
        lv.addItem(row);
    }
    showFirstRow(lv);
}

// Rewrites the link table at `path` with the links `kept` answers true for;
// false when it cannot be opened or written.
template <class Ptr, class Kept>
[[nodiscard]] bool saveLinks(const std::string& path, const std::vector<Ptr>& links, Kept kept) {
    app::OXDBSERVERPTR t;
    if (!app::OOPEN_DBF(path, "", false, t)) return false;
    std::vector<const typename Ptr::element_type*> rows;
    for (const auto& l : links)
        if (kept(*l)) rows.push_back(l.get());
    return rewriteLinkTable(t, rows.size(), [&](std::size_t i, dbf::Table& to) { return rows[i]->SAVE2LINKDB(to); });
}

}  // namespace matlink

}  // namespace tamo::results
