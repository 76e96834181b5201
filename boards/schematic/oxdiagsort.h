#pragma once
// The line order of the distribution points: the sort lines the field
// placement records, one per placed line that feeds no further point, and
// the points that own them. The line-order dialog shows and reorders them.
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "boards/schematic/oxdiagmodel.h"
#include "platform/gui/controls.h"

namespace tamo::boards::schematic {

// One placed line as the line order shows it.
class OXDIAGSORTLINE {
public:
    OXDIAGSORTLINE() = default;
    OXDIAGSORTLINE(const OXDIAGUVPTR& uv, const OXDIAGLINEPTR& line, int row, int column) {
        INIT(uv, line, row, column);
    }
    OXDIAGSORTLINE& INIT(const OXDIAGUVPTR& uv, const OXDIAGLINEPTR& line, int row, int column);

    std::string _XCOZ;
    std::string _XCLINE;
    std::string _XCDESCR;
    std::string _XCZONE;
    std::string _XCZONEOZ;
    int _XIROW = 0;
    int _XICOL = 0;
    std::string _XCUV;
    OXDIAGUVPTR _XOUV;
    OXDIAGLINEPTR _XOLINE;
};
using OXDIAGSORTLINEPTR = std::shared_ptr<OXDIAGSORTLINE>;

class OXDIAGSORT {
public:
    OXDIAGSORT();
    ~OXDIAGSORT();
    OXDIAGSORT(const OXDIAGSORT&) = delete;
    OXDIAGSORT& operator=(const OXDIAGSORT&) = delete;

    std::vector<OXDIAGSORTLINEPTR> lines;
    std::vector<OXDIAGUVPTR> uvs;

    OXDIAGSORT& INIT();
    OXDIAGSORT& ADDLINE(const OXDIAGSORTLINEPTR& line);
    // Ascending text order of the line OZ, the description, or zone OZ and line OZ joined.
    OXDIAGSORT& SORTLINE();
    OXDIAGSORT& SORTDESCR();
    OXDIAGSORT& SORTZONE();
    // The sort lines of one point (same OZ), in the model's order.
    std::vector<OXDIAGSORTLINEPTR> linesOf(const OXDIAGUV& uv) const;
    // The point of a handle among the model's points (nullptr when none).
    OXDIAGUVPTR uvOf(const std::string& handle) const;

    // The points into a list box (values: their handles); clears every pending order.
    bool UVS2LB(gui::ListBox& list);
    bool SETUPLV(gui::ListView& listView);
    // The lines of one point into the list view; with keep, the lines selected
    // before stay selected. FALSE without a point.
    bool DATA2LV(gui::ListView& listView, const OXDIAGUVPTR& uv, bool keep = false);

private:
    std::unique_ptr<gui::ImageList> images_;
    std::unordered_set<std::string> uvHandles_;
};

using OXDIAGSORTPTR = std::shared_ptr<OXDIAGSORT>;

// The sort line an item of the line-order list carries (nullptr when none).
OXDIAGSORTLINEPTR sortLineOfItem(const gui::ListViewItem& item);

class OXDIAGSORTWIN : public app::_OXBASEDIALOG {
public:
    explicit OXDIAGSORTWIN(QWidget* owner, bool calledByCad = false)
        : _OXBASEDIALOG(owner, "OXDIAGSORTWIN", calledByCad) {}
};

// The line-order dialog: the lines of one point at a time, moved up and down
// or sorted by a column; "OK" applies the orders chosen.
class OXDIAGSORTDIALOG : public OXDIAGSORTWIN {
public:
    // sort: the generator's line order, made here when it has none.
    OXDIAGSORTDIALOG(QWidget* owner, bool calledByCad, OXDIAGSORTPTR& sort);

    void PBUP();
    void PBDOWN();
    void PBOK();
    void LISTBOXSELECT();
    void LISTVIEWCOLUMNCLICK(int columnNo);
    void DISPATCHLVS(const std::string& listViewName) override;
    void controlEvent(gui::Control& c, gui::Event ev) override;

    void SETUV();
    void DISPLAYUV();
    void SETSELECTED();
    void SAVEORDER();
    void MODECONTROLS();

    const OXDIAGUVPTR& currentUv() const { return uv_; }
    const std::vector<int>& selectedItems() const { return selected_; }

private:
    OXDIAGSORTPTR sort_;
    std::vector<int> selected_;
    OXDIAGUVPTR uv_;
};

}  // namespace tamo::boards::schematic
