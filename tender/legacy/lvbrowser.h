#pragma once
// The position lists of the legacy bill-of-quantities browser: per title
// the positions of "LV.DBF" filed under its two levels, and the texts the
// browser shows for a position's kind and execution codes.
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/tables/oopendbf.h"
#include "app/ui/oxbasedialog.h"
#include "tender/legacy/lvbrowsertables.h"
#include "tender/legacy/lvtitel.h"

namespace tamo::tender::legacy {

// OZ1, OZ2, OZ3, OZ4, ZZ, LB_UB of a position, each as stored.
using LvPosKey = std::array<std::string, 6>;
// Display text (OZ3 trimmed, tab, OZ4, tab, LB_UB, tab, DSPSTRING) and key.
using LvPosEntry = std::pair<std::string, LvPosKey>;
using LvPosList = std::vector<LvPosEntry>;

// One position list per title, given by its levels 1 and 2, in index order
// of the table (open on "LV.NTX"); a title without positions gets an empty
// list. The first record of the central remarks (levels 0/0) is marked as a
// note in the table. Without a table the result is empty. Returns the
// number of lists.
std::size_t GETLVPOS(const std::vector<std::pair<int, int>>& titleLevels, app::OXDBSERVER* positions,
                     std::vector<LvPosList>& lists);
// The index key of a position; a marker "..." is sought as five blanks.
std::string BUILDPOSSEEKSTRING(const LvPosKey& key);

// "Positions-Art:" of a kind code; empty for a code outside the table.
std::string lvPosKindText(const std::string& posart1);
// "Ausführung:" of an execution code (empty for a note's N and for a code
// outside the table).
std::string lvPosExecutionText(const std::string& posart1, const std::string& posart2);

}  // namespace tamo::tender::legacy

namespace tamo::tender::legacy {

// ---- the browser dialog

// What the owner of a pick-mode browser lends it: its title and position
// lists, its open position table (on "LV.NTX") and its current position.
struct LvBrowserPickSource {
    TitleList titles;
    std::vector<LvPosList> lists;
    app::OXDBSERVER* positions = nullptr;
    std::string OZ1, OZ2, OZ3, OZ4, LBUB;
};

class LVBROWSERWIN : public app::_OXBASEDIALOG {
public:
    explicit LVBROWSERWIN(QWidget* owner) : _OXBASEDIALOG(owner, "LVBROWSERWIN") {}
};

// The window number 101 is the pick mode's: ending it closes no table.
inline constexpr int kLvBrowserPickWindow = 101;

class LVBROWSERDIALOG : public LVBROWSERWIN {
public:
    // Stand-alone: opens the table set itself and reads the titles of the
    // current project's "LVGR.DBF", the central remarks in front.
    LVBROWSERDIALOG(QWidget* owner, std::vector<std::string> priceFields, int window);
    // Pick mode, on the owner's lists and table.
    LVBROWSERDIALOG(QWidget* owner, std::vector<std::string> priceFields, int window, const LvBrowserPickSource& owned);
    ~LVBROWSERDIALOG() override;

    void SHOW();
    void LISTBOXSELECT(const std::string& name);
    void DISPLAYPOSTEXT();
    void SKIP();
    void SKIPBACK();
    // At the last position of the last title (or its empty list), at the
    // first position of the first title.
    bool ATEOF() const;
    bool ATBOF() const;
    std::optional<LvPosKey> CURRENTPOS() const;
    void SETTITELDEFAULT(const std::string& oz1, const std::string& oz2);
    void SETPOSDEFAULT(const std::string& oz3, const std::string& oz4, const std::string& lbub);
    void PBPICK();
    void ENDDIALOG(int code = 2);
    bool QUERYCLOSE(bool checkOnly = false) override;
    void CLEANUP() override;
    void DISABLECONTROLS();
    // The point at which attached windows follow the selected position.
    void UPDATEAPPWINS() {}
    void SAVEPOSITION();
    bool RESTOREPOSITION();

    const TitleList& TITEL() const { return titles_; }
    const std::vector<LvPosList>& LVPOS() const { return lists_; }
    app::OXDBSERVER* LVDBF() const { return positions_; }
    int STUFIG() const { return stufig_; }
    const std::vector<std::string>& PREISFIELDS() const { return priceFields_; }
    LvBrowserTables& tables() { return tables_; }
    bool standAlone() const { return standAlone_; }

    std::string CPICKOZ1, CPICKOZ2, CPICKOZ3, CPICKOZ4, CPICKLBUB, CPICKKURZTEXT;
    int IRC = 2;

private:
    void wire();
    void fillTitles();
    void fillPositions(int title);
    bool currentIsNote();
    void SETTABSTOPSTITEL();
    void SETTABSTOPSPOS();

    std::vector<std::string> priceFields_;
    int window_ = 0;
    bool standAlone_ = false;
    LvBrowserTables tables_;
    TitleList titles_;
    std::vector<LvPosList> lists_;
    app::OXDBSERVER* positions_ = nullptr;
    int stufig_ = 1;
    bool cleaned_ = false;
};

}  // namespace tamo::tender::legacy
