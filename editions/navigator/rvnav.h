#pragma once
// The bill-of-quantities navigator's model: one revision's tables opened
// once, the two views of its quantity records (by ordering term and by the
// bill's own titles), the selection of the main list, the sync record kept
// per revision, marking and the hand-over of drawing data to the CAD
// visualisation.
//
// The main list is virtual: row n shows the record at entry n of the current
// view's record list, and the list asks the view for one cell at a time.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tender/editor/lvseek.h"
#include "tender/model/revisiontables.h"

class QWidget;

namespace tamo::classification {
class OZMASKE;
class OYOBS;
}  // namespace tamo::classification
namespace tamo::app {
class OXDBSERVER;
}
namespace tamo::tender {
class KXPROJEKTANGABEN;
class LV;
class LVNACHL;
class LVTITEL;
class MASSEN;
}  // namespace tamo::tender

namespace tamo::editions {

class RVVIS;
class RVNAV;

// Input modes 9 and 10 are comment lines of a take-off sheet.
bool KXISCOMMENT(double inputMode);

// One cell of the main list: its text and its image (-1 none).
struct RVNAVCELL {
    std::string text;
    int image = -1;
};

// One row of the details page.
struct RVNAVDETAIL {
    std::string property, value;
    bool operator==(const RVNAVDETAIL&) const = default;
};

class RVNAVVIEW {
public:
    explicit RVNAVVIEW(RVNAV& nav);
    virtual ~RVNAVVIEW() = default;
    RVNAVVIEW(const RVNAVVIEW&) = delete;
    RVNAVVIEW& operator=(const RVNAVVIEW&) = delete;

    virtual bool INITVIEW() { return true; }
    virtual bool INITDATA();
    virtual bool UPDATEVIEW();
    // The list is told its new row count; the next cell request reads afresh.
    virtual bool REFRESHVIEW();
    // Text and image of the 1-based (row, column) cell.
    virtual RVNAVCELL LVUPDATEEVENT(int row, int column);
    virtual bool UPDATEDETAILS();
    virtual bool UPDATENAV() { return true; }
    virtual bool SETSELECTEDNAV() { return true; }
    virtual bool SYNC(bool updateNavigation) { return true; }
    // 0 past the end of the record list.
    std::uint32_t GETRECBYINDEX(int row) const;
    // The record of the model's first selected row; 0 without one.
    std::uint32_t GETSYNCREC() const;
    // The 1-based row of a record; 0 when the list does not hold it.
    int rowOf(std::uint32_t record) const;

    const std::vector<std::uint32_t>& records() const { return records_; }
    bool loaded() const { return loaded_; }
    const std::vector<RVNAVDETAIL>& details() const { return details_; }
    const std::string& detailsText() const { return detailsText_; }

    std::int16_t _XSIRC = 0;

protected:
    RVNAV& nav_;
    bool loaded_ = false;
    std::vector<std::uint32_t> records_;
    // The cell cache: the record and its position are looked up again only
    // when the row differs from the last request or the list was rebuilt.
    int lastRow_ = 0;
    bool rebuilt_ = true;
    bool positionFound_ = false;
    std::vector<RVNAVDETAIL> details_;
    std::string detailsText_;
};

// The records under one ordering term ("0" for the records without one).
class RVNAVVIEWOB3 : public RVNAVVIEW {
public:
    using RVNAVVIEW::RVNAVVIEW;

    bool INITVIEW() override;
    bool INITDATA() override;
    bool UPDATEVIEW() override;
    RVNAVCELL LVUPDATEEVENT(int row, int column) override;
    bool UPDATEDETAILS() override;
    bool SYNC(bool updateNavigation) override;

    // The tree selection of the navigation page: the term's OZ, "0" for "<ohne>".
    const std::string& selectedTerm() const { return term_; }
    // FALSE, and nothing changed, for a name the tree does not hold.
    bool SELECTTERM(const std::string& name);
    // The tree's entries in order: "0" ("<ohne>") first, then every term.
    std::vector<std::pair<std::string, std::string>> treeEntries() const;

protected:
    // Moves the quantity table to the row's record and finds its position,
    // unless the cache says both are where they were.
    bool toRow(int row, bool seekPosition);
    RVNAVCELL commonCell(int column);
    std::string term_ = "0";
};

// The records of one position, with the ordering term each is assigned to.
class RVNAVVIEWSPECS : public RVNAVVIEWOB3 {
public:
    using RVNAVVIEWOB3::RVNAVVIEWOB3;

    bool INITVIEW() override;
    bool INITDATA() override;
    bool UPDATEVIEW() override;
    RVNAVCELL LVUPDATEEVENT(int row, int column) override;
    bool UPDATENAV() override { return DISPLAYTITEL(); }
    bool SETSELECTEDNAV() override { return SETPOS(); }
    bool SYNC(bool updateNavigation) override;

    // The title whose positions the position list shows ("" all positions).
    const std::string& selectedTitle() const { return title_; }
    bool SELECTTITLE(const std::string& titleOz);
    // Fills the position list with the positions of the selected title
    // (kind "H" left out) and selects its first row.
    bool DISPLAYTITEL();
    // Position-table record numbers of the position list, in list order.
    const std::vector<std::uint32_t>& positionRows() const { return positions_; }
    // The selected row of the position list (0 none).
    int selectedPositionRow() const { return posRow_; }
    void SELECTPOSITIONROW(int row) { posRow_ = row >= 1 && row <= static_cast<int>(positions_.size()) ? row : 0; }
    // Selected position record := the one selected row's record, else 0.
    bool SETPOS();
    std::uint32_t selectedPositionRecord() const { return posRec_; }
    // The row of the position list holding the position record; 0 none.
    int SEEKPOSINLVBYREC(std::uint32_t record) const;

private:
    std::string title_;
    std::vector<std::uint32_t> positions_;
    int posRow_ = 0;
    std::uint32_t posRec_ = 0;
    int posImage_ = -1;
};

// Over the quantity records: by OZ (the record's OZ begins with _XCOZ) or by
// the text of the record's position (MATCODE, KURZTEXT, LANGTEXT).
class RVNAVSEEK : public tender::OYSEEK {
public:
    RVNAVSEEK(app::OXDBSERVER& table, gui::ComboBox* combo, gui::Control* message, tender::LV& positions);
    bool SEEKINDB(const std::string& upperText) override;
    // A text that is a position OZ, else a title OZ, is searched by OZ;
    // anything else by text.
    void SETSEEKMODE(const classification::OZMASKE& mask, const std::string& text);

    bool _XLOZ = false;
    std::string _XCOZ;

private:
    tender::LV& lv_;
};

class RVNAV {
public:
    // Opens the tables of the current revision in the current project; on
    // failure _XSIRC is -1, every table opened so far is closed again and
    // there are no views.
    explicit RVNAV(QWidget* owner = nullptr);
    ~RVNAV();
    RVNAV(const RVNAV&) = delete;
    RVNAV& operator=(const RVNAV&) = delete;

    bool INITDATA();
    // The view stored last (1 by ordering terms, 2 by bill of quantities).
    int VIEWS2LB() const;
    // Value 1 or 2 makes that view current; any other keeps the current one.
    bool INITVIEW(int value);
    // Rebuilds the list and selects its row 1 alone.
    bool UPDATEVIEW();
    bool REFRESHVIEW(bool keepSelection = false);
    bool SETSELECTED(std::vector<int> rows);
    bool SETSYNCREC();
    bool SYNCVIEW(bool updateNavigation);
    bool MARKSELECTED(bool mark);
    // Marks every record whose position has the status ("O" open, "N"
    // supplement), comment lines included; other records keep their marks.
    // The table stays on its record. FALSE when a record could not be written.
    bool MARKPOS(const std::string& status, QWidget* progressOwner = nullptr);
    bool CURRENTRECHASVISDATA();
    // The drawing data of the selected rows, sorted into data sets.
    RVVIS& VISDATA();
    // VISDATA shown in the visualisation dialog.
    bool VIS();
    // Stores the view and the sync record and closes the tables.
    void DESTROY();

    RVNAVVIEW* currentView() const { return current_; }
    int viewValue() const { return viewValue_; }
    RVNAVVIEWOB3& viewByTerms() { return *ob3_; }
    RVNAVVIEWSPECS& viewBySpecs() { return *specs_; }
    int revision() const { return revision_; }
    QWidget* owner() const { return owner_; }

    std::shared_ptr<tender::KXPROJEKTANGABEN> OPA() const { return pa_; }
    std::shared_ptr<classification::OZMASKE> OOZMASKE() const { return mask_; }
    std::shared_ptr<tender::LVTITEL> OTITEL() const { return tables_ ? tables_->titles() : nullptr; }
    std::shared_ptr<tender::LV> OLV() const { return tables_ ? tables_->positions() : nullptr; }
    std::shared_ptr<tender::LVNACHL> ONACHL() const { return tables_ ? tables_->discounts() : nullptr; }
    std::shared_ptr<tender::MASSEN> OMASSEN() const { return tables_ ? tables_->quantities() : nullptr; }
    classification::OYOBS* OOBS() const { return obs_.get(); }
    const std::vector<int>& ASELECTED() const { return selected_; }

    std::int16_t _XSIRC = 0;
    std::uint32_t ISYNCREC = 0;
    // The owner's MODECONTROLS, run after each selection change.
    std::function<void()> onSelectionChanged;
    // The main list after a refresh: its row count and the rows to select.
    std::function<void(int rowCount, const std::vector<int>& selected)> onListChanged;

private:
    void closeTables();

    QWidget* owner_;
    int revision_ = 0;
    std::string directory_;
    std::shared_ptr<tender::KXPROJEKTANGABEN> pa_;
    std::shared_ptr<classification::OZMASKE> mask_;
    std::optional<tender::RevisionTables> tables_;
    std::shared_ptr<classification::OYOBS> obs_;
    std::vector<int> selected_;
    std::unique_ptr<RVNAVVIEWSPECS> specs_;
    std::unique_ptr<RVNAVVIEWOB3> ob3_;
    RVNAVVIEW* current_ = nullptr;
    int viewValue_ = 1;
    std::unique_ptr<RVVIS> vis_;
};

}  // namespace tamo::editions
