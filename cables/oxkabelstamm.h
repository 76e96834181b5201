#pragma once
// The cable master data: the catalogue of cable types and their dimensions
// over "CABLE.DBF" in the cable data directory, shared by every project.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objects/docmanlinks.h"

namespace tamo::app {
class OXDBSERVER;
}
namespace tamo::gui {
class ListBox;
class ListView;
struct ListViewItem;
}  // namespace tamo::gui

namespace tamo::cables {

class OXKABELDIM {
public:
    // Copies the current row; without a table all values stay 0.
    static std::shared_ptr<OXKABELDIM> INIT(app::OXDBSERVER* table = nullptr);
    // The dimension's row; `self` (this dimension) becomes the value under KABEL_DIM.
    gui::ListViewItem BUILDLVITEM(const std::shared_ptr<OXKABELDIM>& self = nullptr) const;

    std::int16_t _XSIRC = 0;
    std::string _XCKABEL_DIM;
    double _XFMM = 0.0;
    double _XFKG = 0.0;
    double _XFKWHJEM = 0.0;
    double _XFFILLFACT = 0.0;
    double _XFSIZECOND = 0.0;
    double _XFSIZEPROT = 0.0;
    double _XFMAXDRUMSIZE = 0.0;
};
using OXKABELDIMPTR = std::shared_ptr<OXKABELDIM>;

class OXKABELART {
public:
    // Reads the run of rows with the current row's type number and leaves the
    // table behind it; without a table an empty type numbered -1.
    static std::shared_ptr<OXKABELART> INIT(app::OXDBSERVER* table = nullptr);

    void ADDDIM(OXKABELDIMPTR dim);
    bool DELDIM(const OXKABELDIM& dim);
    // 1-based position of the first dimension with that trimmed text, 0 when
    // none; with add a missing dimension is created (and 0 answered).
    int SEEKKABELDIM(const std::string& text, bool add = false);
    void SORTDIMS();
    void KABELDIM2LV(gui::ListView& listView, const std::string& select = {}) const;
    void KABELDIM2LB(gui::ListBox& listBox, const std::string& select = {}) const;
    // The type's row; `self` (this type) becomes the value under KABEL_NR.
    gui::ListViewItem BUILDLVITEM(const std::shared_ptr<OXKABELART>& self = nullptr) const;

    std::int16_t _XSIRC = 0;
    std::int32_t _XIKABEL_NR = -1;
    std::string _XCKABEL_ART;
    std::vector<OXKABELDIMPTR> _XAKABELDIMS;
    std::string _XCMATCHCODE;
};
using OXKABELARTPTR = std::shared_ptr<OXKABELART>;

// The sort key of a dimension text: count with leading zeros, then the size
// right-aligned with two decimals (US convention: a trailing "1" or "0").
std::string OXKABELDIMSORTSTRING(const std::string& text);

class OXKABELSTAMM : public objects::CableMasterData {
public:
    // The table in the cable data directory (the master-data folder when the
    // defaults name none), or the one given.
    explicit OXKABELSTAMM(std::string tablePath = {});

    OXKABELSTAMM& INIT();
    [[nodiscard]] bool SAVE2DB();
    // 1-based position of the first type with that number, 0 when none.
    int SEEKKABELART(std::int32_t number) const;
    OXKABELARTPTR SEEKKABELARTLITERAL(const std::string& name, bool add = false);
    OXKABELDIMPTR SEEKKABEL(const std::string& typeName, const std::string& dimText) const;
    void ADDKABEL(OXKABELARTPTR type);
    bool DELKABEL(const OXKABELART& type);
    bool CHANGEKABELART(std::int32_t number, std::int32_t newNumber, const std::string& newName);
    std::int32_t GETNEXTKABELNR() const;
    void SORTKABEL();
    void KABELART2LV(gui::ListView& listView, std::int32_t select = 0) const;
    // List box values are the positions in the type list (from 1).
    void KABELART2LB(gui::ListBox& listBox, const std::string& select = {}) const;
    static void SETUPARTLV(gui::ListView& listView);
    static void SETUPDIMLV(gui::ListView& listView);
    void DESTROY() {}

    const std::string& tablePath() const { return table_; }

    std::vector<OXKABELARTPTR> _XAKABELARTEN;

    // The default table: "CABLE.DBF" in the cable data directory.
    static std::string defaultTablePath();

protected:
    // Writes one row of the new table (already appended); false stops the save.
    virtual bool writeRow(app::OXDBSERVER& table, const OXKABELART& type, const OXKABELDIM& dim);

private:
    std::string table_;
};
using OXKABELSTAMMPTR = std::shared_ptr<OXKABELSTAMM>;

}  // namespace tamo::cables
