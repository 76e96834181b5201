#pragma once
// The cables that lie on one route section of the current drawing: one
// record per cable row whose route handles name the section (and one per
// extra cable carried with it), and the two list forms the route
// information dialog shows: a summary per type and dimension with the
// weight and fire load, and a detail list per cable.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tamo::cables {
class OXCM;
class OXKABELSTAMM;
}  // namespace tamo::cables
namespace tamo::drawings {
class OXDWG;
}
namespace tamo::gui {
class ListView;
struct ListViewItem;
}  // namespace tamo::gui
namespace tamo::objects {
class OXIOBJECT;
}

namespace tamo::raceways {

class OXTRINFOREC {
public:
    std::int16_t _XSIRC = 0;
    std::string _XCDIST;
    std::string _XCLINE;
    std::string _XCKNR;
    std::string _XCKABEL_ART;  // as stored: padded in the cable table, trimmed for extra cables
    std::string _XCKABEL_DIM;
    double _XFMM = 0.0;  // 0 when the master data do not know the type and dimension
    double _XFFILLFACT = 0.0;
    std::int32_t _XIANZAHL = 0;
    std::string _XCSORT;
};
using OXTRINFORECPTR = std::shared_ptr<OXTRINFOREC>;

class OXTRINFO {
public:
    OXTRINFO();
    ~OXTRINFO();
    OXTRINFO(const OXTRINFO&) = delete;
    OXTRINFO& operator=(const OXTRINFO&) = delete;

    // Opens the cable table, finds the current drawing in the drawing list
    // and loads the cable master data; _XSIRC -1 when any of them fails.
    OXTRINFO& INIT();
    // Replaces the records with the cables of that route section.
    void GETDATA(const objects::OXIOBJECT& route);

    int IHOWMANY() const { return static_cast<int>(records_.size()); }
    OXTRINFORECPTR GETRECBYINDEX(int n) const;  // 1-based; none outside
    const std::vector<OXTRINFORECPTR>& records() const { return records_; }

    void SETUPKUMLV(gui::ListView& listView) const;
    void KUM2LV(gui::ListView& listView) const;
    void SETUPDETAILLV(gui::ListView& listView, bool full = false) const;
    void DETAILS2LV(gui::ListView& listView, bool full = false);

    // The rows the fillers add, in list order (the total row last).
    std::vector<gui::ListViewItem> KUMITEMS() const;
    std::vector<gui::ListViewItem> DETAILITEMS(bool full = false);

    void DESTROY();

    std::int16_t _XSIRC = 0;

private:
    void addRecord(OXTRINFORECPTR rec);
    void lookUp(OXTRINFOREC& rec) const;

    std::shared_ptr<cables::OXCM> cm_;
    std::shared_ptr<drawings::OXDWG> drawing_;
    std::vector<OXTRINFORECPTR> records_;
    std::unique_ptr<cables::OXKABELSTAMM> stamm_;
};

}  // namespace tamo::raceways
