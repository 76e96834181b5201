#pragma once
// Discounts and surcharges of one revision (KXNACHL.DBF), per bidder: on a
// range of positions, on a title or on the whole bill, as a percentage or a
// fixed amount. Fills the editor's discount list, checks and stores entries,
// follows title changes, and gives print, reports and export the values,
// subtotal lines and print items they put after positions and titles.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tender/model/titelrenumber.h"

namespace tamo::app {
class OXDBSERVER;
}
namespace tamo::gui {
class ListView;
struct ListViewItem;
}  // namespace tamo::gui

namespace tamo::classification {
class OZMASKE;
}  // namespace tamo::classification

namespace tamo::tender {

class LVTITEL;
class KXPROJEKTANGABEN;
class TITELSUMME;

// One entry as loaded: OZs as stored (blank-padded).
struct NACHLENTRY {
    std::string OZ, OZBIS;
    bool INPROZENT = false;
    bool ISNACHL = false;  // a discount (negative), not a surcharge
    double PROZENT = 0, NACHL = 0;
    std::uint32_t REC = 0;
};

// The value a discount list item keeps under NACHL_OZ.
struct NACHLITEMVALUE {
    std::string OZ, OZBIS;
    std::uint32_t REC = 0;
    bool INPROZENT = false;
    bool ISNACHL = false;
};

class LVNACHLPRINTITEM {
public:
    std::int16_t _XSIRC = 0;
    std::string _XCOZ;
    std::string _XCPROMPT;
    double _XFVALUE = 0;
};

// A printed or listed line: text and amount.
using NACHLLINE = std::pair<std::string, double>;

class LVNACHL final : public TITELRENUMBERTARGET {
public:
    LVNACHL(const std::string& table, const std::string& index, classification::OZMASKE& mask, LVTITEL& titles);
    ~LVNACHL();
    LVNACHL(const LVNACHL&) = delete;
    LVNACHL& operator=(const LVNACHL&) = delete;

    LVNACHL& DESTROY();
    app::OXDBSERVER* ODB() const { return db_.get(); }

    LVNACHL& SETUPLV(gui::ListView& lv, const KXPROJEKTANGABEN& pa, bool fixedOnly = false);
    // The item of the current record; FALSE for a title entry whose title is gone.
    bool BUILDLVITEM(gui::ListViewItem& item);
    LVNACHL& NACHL2LV(gui::ListView& lv);
    LVNACHL& FIXNACHL2LV(gui::ListView& lv);
    // FALSE when the new entry could not be written.
    bool ADDNACHL(gui::ListView* lv, const std::string& oz, const std::string& ozTo, bool fixed, double amount,
                  double percent);
    bool DELETENACHLBYLVITEM(gui::ListView& lv);

    // The conflicting range as text (empty when the range may be stored).
    std::string CHECKNACHLPOS(std::uint32_t editedRec, const std::string& from, const std::string& to);
    std::string CHECKNACHL(std::uint32_t editedRec, const std::string& oz);
    static bool OZBETWEEN(const std::string& oz, const std::string& from, const std::string& to);
    std::string NEXTPOSNACHLOZ(app::OXDBSERVER& positions);
    // 1 range, 2 title, 3 whole bill; moves to the record (0: the current one).
    int NACHLTYPE(std::uint32_t rec = 0);

    bool DELETETITEL(const std::string& oz);
    bool RENAMETITEL(const std::string& oldOz, const std::string& newOz);
    [[nodiscard]] bool RENAMETITELEXACT(const std::string& oldOz, const std::string& newOz) override;
    void beginTitleRenumbering() override { _XARECSDONE.clear(); }
    bool COPYDATA(app::OXDBSERVER& target, std::int32_t bidder);

    // FALSE when an entry to delete could not be deleted.
    bool INITNACHLDATA(bool deleteAll = false, bool close = false);
    std::string BUILDPROMPT(const NACHLENTRY& e) const;
    double BUILDVALUE(double base, const NACHLENTRY& e) const;
    double GETPOSNACHLFAKTOR(const std::string& oz) const;
    double GETTITELNACHLVAL(const std::string& oz, bool percent, const KXPROJEKTANGABEN& pa) const;
    double GETGESAMTNACHLVAL(bool percent, const KXPROJEKTANGABEN& pa) const;
    bool GETTITELNACHLDATA(TITELSUMME& sum, const KXPROJEKTANGABEN& pa) const;
    bool GETGESAMTNACHLDATA(TITELSUMME& sum) const;
    std::vector<NACHLLINE> GETTITELNACHL(TITELSUMME& sum) const;
    std::vector<NACHLLINE> GETGESAMTNACHL(TITELSUMME& sum) const;
    std::vector<NACHLLINE> GETPOSNACHL(const std::string& oz, double total, TITELSUMME& range,
                                       TITELSUMME& enclosing) const;
    std::optional<LVNACHLPRINTITEM> GETPOSNACHLPRINT(const std::string& oz, double total,
                                                     const KXPROJEKTANGABEN& pa) const;
    std::optional<LVNACHLPRINTITEM> GETTITELNACHLPRINT(const TITELSUMME& sum, const KXPROJEKTANGABEN& pa) const;
    std::optional<LVNACHLPRINTITEM> GETGESAMTNACHLPRINT(double base, const KXPROJEKTANGABEN& pa) const;

    const std::vector<NACHLENTRY>& titleEntries() const { return titel_; }
    const std::vector<NACHLENTRY>& rangeEntries() const { return pos_; }
    const std::vector<NACHLENTRY>& totalEntries() const { return gesamt_; }

    std::int32_t _XIBIETER = 0;
    std::int16_t _XSIRC = 0;
    std::vector<std::uint32_t> _XAFILTER;
    std::vector<std::uint32_t> _XARECSDONE;

private:
    NACHLENTRY entry() const;
    bool filtered(const NACHLENTRY& e) const;
    bool ownBidder() const;
    std::vector<std::uint32_t> recordsWhere(bool (*test)(const std::string& oz, const std::string& wanted),
                                            const std::string& wanted);
    bool renameRecord(std::uint32_t rec, const std::string& oldOz, const std::string& newOz);
    LVNACHL& fill(gui::ListView& lv, bool fixedOnly);

    std::unique_ptr<app::OXDBSERVER> db_;
    classification::OZMASKE& mask_;
    LVTITEL& titles_;
    std::vector<NACHLENTRY> titel_, pos_, gesamt_;
};

// The discount list's order: by the stored OZ of NACHL_OZ, byte order of the
// blank-padded OZs; 1, -1 or 0.
int NACHLSORT(const gui::ListViewItem& a, const gui::ListViewItem& b);

}  // namespace tamo::tender
