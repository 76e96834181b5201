#pragma once
// The position table of one bill-of-quantities revision: opening (bringing an
// older table up to the price and cost fields, normalising the contingency
// mark and the status), seek by key, the checks of sub-descriptions and
// sub-positions, the rule which lines lists leave out, and the functions on
// positions the tendering module shares.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/value.h"

namespace tamo::app {
class OXDBSERVER;
}
namespace tamo::dbf {
struct FieldDef;
}
namespace tamo::gui {
class ComboBox;
class ListView;
struct ListViewItem;
}  // namespace tamo::gui

namespace tamo::classification {
class OZMASKE;
}  // namespace tamo::classification

namespace tamo::tender {

class KXPROJEKTANGABEN;
class KXBIETERFIELDS;
class MASSEN;
class LVTITEL;
class LVSORT;

// A position key {OZ, LB_UB, UPOS}.
using POSKEY = std::vector<std::string>;
// A record as {value, field name} pairs with {record number, "__RECNO"} last.
using POSRECORD = std::vector<std::pair<Value, std::string>>;

// One deleted position with the numbers of its quantity records (none for a
// position without records), kept for a paste.
struct DeletedMassen {
    std::string oldKey;
    std::vector<std::uint32_t> records;
};

class LV {
public:
    // shared: opens the table shared and changes no file (a copy source);
    // otherwise exclusively, bringing the table up to date first. _XSIRC is
    // -1 when the table cannot be opened.
    LV(const std::string& table, const std::string& index, classification::OZMASKE& mask, KXPROJEKTANGABEN& pa,
       bool outputMode, bool shared = false);
    ~LV();
    LV(const LV&) = delete;
    LV& operator=(const LV&) = delete;

    app::OXDBSERVER* ODB() const { return db_.get(); }
    long IPOSCOUNT() const;
    KXPROJEKTANGABEN& OPA() const { return pa_; }
    classification::OZMASKE& OOZMASKE() const { return mask_; }
    const std::string& CERRMSG() const { return errMsg_; }
    std::int16_t stepSize() const { return step_; }
    bool outputMode() const { return outputMode_; }

    bool SEEKPOS(std::string_view oz, std::string_view code, std::string_view upos);
    // Deletes the positions of the items (keys as the values of LV_OZ,
    // LV_LBUB, LV_UPOS) with their quantity records, kept as one group per
    // position for a paste; unknown keys are passed over. FALSE when a
    // position could not be deleted.
    bool DELPOS(const std::vector<gui::ListViewItem>& items);
    // The key {OZ, code, sub-position} of an item; three empty texts for none.
    static std::vector<std::string> GETPOSFROMLVITEM(const gui::ListViewItem* item);
    std::string BUILDPOSSEEKSTRING() const;
    bool UPOSVALID(std::string_view oz, std::string_view code, std::string_view upos);
    bool UBVALID(std::string_view oz, std::string_view code, std::string_view upos);
    bool SKIPUBUPOS() const;
    std::string FORMATEINHEITSPREIS(double value) const;
    std::string FORMATGESAMTBETRAG(double value) const;
    LV& CLOSEDB();
    LV& DESTROY() { return CLOSEDB(); }
    bool ADDPOS() { return true; }
    bool NEEDSORT() { return true; }
    bool SORTPOS() { return true; }
    LV& GETPOSDATA() { return *this; }

    bool LFORCESKIPUBUPOS = false;

    // Prices of the current position: the planner's own, or with a bidder
    // attached the bidder's columns (a column the table lacks reads 0,
    // FALSE or empty).
    double EP() const;
    double EP1() const;
    double EP2() const;
    double EP3() const;
    double EP4() const;
    // The total in the billing currency; the quantity defaults to MENGE and
    // is not used for a bidder, whose stated total counts.
    double GB() const;
    double GB(double quantity) const;
    // The bidder's unit price from his shares (bidder mode only).
    double CALCEP() const;
    bool SKIPPOS() const;
    std::string SKIPPOSDESCR() const;

    // The bidder's stated title sums; key "0" is the whole bill.
    LV& STOREBIETERTITELSUMME(const std::string& key, double amount);
    double GETBIETERTITELSUMME(const std::string& key) const;
    int SEEKBIETERTITELSUMME(const std::string& key) const;
    bool LOADBIETERTITELSUMMENFROMDB();
    bool SAVEBIETERTITELSUMMEN2DB();
    // Forgets the held title sums: saving then writes 0 for every title.
    LV& CLEARBIETERTITELSUMMEN();

    std::shared_ptr<KXBIETERFIELDS> _XOBIETERFIELDS;

    // The quantity with the application's decimals, trailing zeros dropped.
    std::string FORMATMENGE(double quantity) const;
    // The icon of the current line in the position lists, 1 to 7.
    int GETLVITEMIMAGEINDEX() const;
    // The list item of the current line. A line whose predecessor has the
    // same OZ shows no position number unless everyLine is set.
    gui::ListViewItem BUILDLVITEM(const gui::ListView& list, bool fullOz = false, bool everyLine = false) const;
    void BUILDLVITEM(gui::ListViewItem& item, const gui::ListView& list, bool fullOz = false,
                     bool everyLine = false) const;
    bool ADDPOS2LV(gui::ListView& list, bool sort);
    bool CHANGEPOSINLV(gui::ListView& list, int itemNo, bool sort, bool select = false);
    // Deletes the items (numbers) from the last to the first, then selects
    // the one before the first deleted.
    bool DELPOSINLV(const std::vector<int>& itemNos, gui::ListView& list);
    bool SELECTLVITEMBYOZDATA(gui::ListView& list, std::string_view oz, std::string_view code, std::string_view upos);
    // The number of the current line's item; 0 when none.
    int SEEKPOSINLVBYREC(const gui::ListView& list) const;
    // Fills the list with the lines of the title (all lines for an empty
    // title); FALSE with an empty list when the title has no line.
    bool TITEL2LV(const std::string& titleOz, gui::ListView& list);
    // The supplements (status "N") or open positions ("O") with their
    // quantity-record mark; the current line stays. Needs the quantity
    // records linked.
    LV& NT2LV(gui::ListView& list);
    LV& OFFEN2LV(gui::ListView& list, std::uint32_t selectRecord);
    // The kind filter: the current line is filtered out.
    bool CHECKFILTERED() const;
    LV& PUSHFILTER() {
        savedFilter_ = _XAFILTER;
        return *this;
    }
    LV& POPFILTER() {
        _XAFILTER = savedFilter_;
        return *this;
    }
    std::vector<std::string> _XAFILTER;

    // The quantity records: linking remembers the table's order and record.
    void MASSEN(std::shared_ptr<tender::MASSEN> massen);
    const std::shared_ptr<tender::MASSEN>& OMASSEN() const { return massen_; }
    bool MASSENSETORDER();
    bool MASSENRESTOREORDER();
    // Deletes the current position's quantity records; unless noRemember,
    // they are kept as one group for a paste. TRUE when there were any and
    // they were deleted.
    bool DELETEMASSEN(bool noRemember = false);
    // Gives the current position's quantity records the new key parts (an
    // omitted part stays). TRUE when there were any and they were written.
    bool CHANGEMASSENOZ(const std::optional<std::string>& oz = std::nullopt,
                        const std::optional<std::string>& code = std::nullopt,
                        const std::optional<std::string>& upos = std::nullopt);
    LV& RESETDELETEDMASSEN();
    // Recalls the records of group i under the i-th new key {OZ, code,
    // sub-position}; the groups of the last deletion when none are given.
    // FALSE when a quantity record could not be brought back.
    bool PASTEMASSEN(const std::vector<std::vector<std::string>>& newKeys);
    bool PASTEMASSEN(const std::vector<std::vector<std::string>>& newKeys, const std::vector<DeletedMassen>& groups);
    const std::vector<DeletedMassen>& deletedMassen() const { return deleted_; }
    // Sums the quantity records into the positions' quantities; with reset
    // the quantities start at 0, and positions left at 0 and the titles left
    // without positions are removed afterwards.
    bool MASSEN2LV(tender::MASSEN& massen, LVTITEL& titles, bool reset);
    // A re-key run: the quantity records of every position the run will
    // re-key are noted under their old keys first, then moved by number, so
    // one position's new key may be another's old one.
    void beginRekeyRun(const std::vector<std::string>& oldKeys);
    bool rekeyInRun(const std::string& oldKey, const std::string& oz, const std::string& code, const std::string& upos);
    // A run over the positions of exactly these titles; ended by endRekeyRun.
    void beginTitleRekeyRun(const std::vector<std::string>& titles);
    void endRekeyRun();

    // The sum of a title with its sub-titles ("0" or "NONE": the whole bill)
    // from the stored prices, each position rounded to 2 decimals.
    double GETTITELSUMME(const std::string& key);

    // Title operations.
    bool TITELHASPOS(const std::string& title);
    bool TITELHASPOSEXACT(const std::string& title);
    bool TITELHASLPOS(const std::string& title);
    std::vector<POSKEY> TITEL2ARRAY(const std::string& title);
    std::vector<Value> TITEL2TAGARRAY(const std::string& title, const Value& tag);
    std::vector<POSRECORD> GETTITELDATA(const std::string& title);
    // FALSE when a position could not be deleted.
    bool DELETETITEL(const std::string& title);
    LV& RENAMETITEL(const std::string& oldTitle, const std::string& newTitle, bool exact = false);
    LV& RENAMETITELEXACT(const std::string& oldTitle, const std::string& newTitle);
    LV& RENAMETITELSUBSTR(const std::string& oldTitle, const std::string& newTitle);
    // RENAMETITELEXACT that tells whether the renamed positions were written.
    [[nodiscard]] bool renameTitleExact(const std::string& oldTitle, const std::string& newTitle) {
        return renameTitle(oldTitle, newTitle, 2);
    }
    bool PURGETITEL(LVTITEL& titles);
    bool REORDERTITEL(const std::string& title, LVSORT& sort, bool dryRun);
    // items: the selected item numbers in list order.
    bool OZSINCREASABLE(const gui::ListView& list, const std::vector<int>& items, int step, int lowest = 1) const;
    // FALSE when the positions could not be written.
    bool INCREASEPOSDATA(gui::ListView& list, const std::vector<int>& items, int step);
    // The keys the pasted positions get behind the target; none (and the
    // message in CERRMSG) when a number would pass the mask's largest.
    std::vector<POSKEY> REARRANGEPOS(const POSKEY& target, const std::vector<POSKEY>& pasted,
                                     const std::string& targetTitle, const std::vector<POSRECORD>& records);
    // Renumbers from the item's position to the end of its title behind the
    // last pasted key; writes nothing when a number would pass the largest.
    // FALSE when the positions could not be written, and when a number
    // would pass the highest one (CERRMSG tells).
    bool INCREASEPOSINDBANDARRAY(int itemNo, const POSKEY& lastPasted, gui::ListView& list);

    // Records renamed in the current run of exact title renamings.
    std::vector<std::uint32_t> _XARECSDONE;
    std::int16_t _XSIRC = 0;

    // The key expression of the position index.
    static const char* keyExpression();

private:
    bool openShared(const std::string& table, const std::string& index);
    bool openExclusive(const std::string& table, const std::string& index);
    // Whether the current record's marks differ from the settings' (with
    // `write`: sets them, false when a field takes no value).
    bool markRecord(bool write);
    bool marksDue();
    // Adds the fields `next` names (none: none), marks the records and builds
    // a missing index, as one unit; false after the box that names the file
    // and why, with every file as it was and no table open.
    bool bringUpToDate(const std::string& index, const std::vector<dbf::FieldDef>* next);
    bool isSubLine() const;
    void statusToList(gui::ListView& list, const char* status, std::uint32_t selectRecord);
    double number(const std::string& field) const;
    double price(const char* own, const std::string KXBIETERFIELDS::*bidder) const;
    std::string titleTable() const;

    std::vector<std::pair<std::string, double>> titleSums_;
    std::map<std::string, std::size_t> titleSumIndex_;  // key -> place in titleSums_ (1-based)
    std::vector<std::string> savedFilter_;
    std::vector<std::uint32_t> massenRecords(const std::string& key) const;
    void writeMassenKey(std::uint32_t rec, const std::optional<std::string>& oz, const std::optional<std::string>& code,
                        const std::optional<std::string>& upos);
    std::shared_ptr<tender::MASSEN> massen_;
    int massenOrder_ = 0;
    std::uint32_t massenRecord_ = 0;
    std::vector<DeletedMassen> deleted_;
    std::map<std::string, std::vector<std::uint32_t>> rekeyRun_;
    bool inRekeyRun_ = false;
    // Moves the current position's quantity records (through the run when
    // one is on) and writes its new OZ and sub-position.
    void rekeyCurrent(const std::string& newOz, const std::optional<std::string>& newUpos = std::nullopt);
    // The run of records whose OZ begins with the title, in key order.
    std::vector<std::uint32_t> titleRun(const std::string& title);
    std::string titlePart(const std::string& oz) const;
    long long posNumber(const std::string& oz) const;
    bool renameTitle(const std::string& oldTitle, const std::string& newTitle, int mode);

    classification::OZMASKE& mask_;
    std::unique_ptr<app::OXDBSERVER> db_;
    std::string errMsg_;
    std::int16_t step_ = 0;
    KXPROJEKTANGABEN& pa_;
    bool outputMode_ = false;
};

// The current record of a position table carries a total.
bool POSHASGB(app::OXDBSERVER& db);
// 5 STLB-Bau, 3 ZVEH, 4 master position, 1 standard-text book, 2 user's
// standard-text book, 0 free (also empty).
int GETLBTYPE(std::string_view code);
// The one-line display text of a position.
std::string BUILDDSPSTRING(std::string_view shortText, std::string_view longText, int maxLength);
// The status choice: three items with the values "A", "O", "N".
bool INITPSTATUSCONTROL(gui::ComboBox& control);
// The kind choice: "N" when service positions are allowed, then "V" in a
// contract-clause section or "H"; the first item selected.
bool INITPOSARTCONTROL(gui::ComboBox& control, bool servicePositions, bool contractSection);

}  // namespace tamo::tender
