#pragma once
// Installation methods ("Verlegearten") of a project: the table
// "ITYPES.DBF" of its folder read into a list sorted by code, with lookups,
// editing of the list, writing it back and the fillers of list views, list
// boxes and combo boxes. Every user reaches it through the cable manager's
// door (cables/valinks.h); installInstallationMethods() puts it there.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cables/valinks.h"
#include "common/value.h"
#include "platform/gui/controls.h"

namespace tamo::app {
class OXDBSERVER;
}

namespace tamo::raceways {

// One method. Code and description are held trimmed and blank-padded to 3
// and 35 characters; longer input is cut.
class VA : public cables::InstallMethod {
public:
    static constexpr int KCODELEN = 3;
    static constexpr int KDESCRLEN = 35;

    VA(std::string_view code, std::string_view description, bool useHeight = false, double height = 0.0);
    // From the current record of an open table.
    explicit VA(app::OXDBSERVER& table);
};

// Writes the method into the table's current record (the caller holds the
// record's lock). False, with the record unchanged, when a value does not
// fit its field.
bool SAVEVA2DB(const cables::InstallMethod& va, app::OXDBSERVER& table);
// The method's list-view row: trimmed code (the row's VACODE value is the
// method itself), trimmed description, the height or "<ohne>".
gui::ListViewItem BUILDLVITEM(const cables::VAPTR& va);
// The height as shown: width 6, 2 decimals, trimmed, feet-inch text in the US edition.
std::string vaHeightText(double height);

class VAS : public cables::InstallMethodList {
public:
    // Opens and reads "<folder>\ITYPES.DBF" (created or upgraded first). On
    // failure _XSIRC is -1 and the list empty. keepOpen FALSE closes the
    // table at once: a snapshot for readers.
    explicit VAS(const std::string& folder, bool keepOpen = true);
    ~VAS() override;

    bool CHECKDB();
    // Codes sort in plain character order.
    bool SORTVAS();
    int SEEKVA(std::string_view code) const override;
    cables::VAPTR GETVABYINDEX(int position) const;
    int IHOWMANYVAS() const { return static_cast<int>(list_.size()); }
    cables::VAPTR GETVA(std::string_view code) const override;
    std::string GETVADESCR(std::string_view code, bool inDataLanguage = false) const override;
    std::string KNONEDESCR() const;
    std::vector<cables::VAPTR> methods() const override { return list_; }

    bool ADDVA(cables::VAPTR method) override;
    bool EDITVA(const cables::InstallMethod& oldMethod, cables::VAPTR newMethod) override;
    bool DELVA(const cables::InstallMethod& method) override;
    bool MERGEVAS(const cables::InstallMethodList& other) override;
    bool ZAP();
    // Makes the table equal to the list, record by record under its lock:
    // records of codes this object read or added and no longer holds are
    // deleted, records of codes it never knew are kept. A record that could
    // not be locked or written stays as it was and is reported.
    VAS& SAVE2DB() override;
    void DESTROY() override;

    bool SETUPLV(gui::ListView& listView) override;
    // A number selects that position (at least 1); a code the first method
    // of that code as held; none or an unknown code the last item.
    bool VAS2LV(gui::ListView& listView, const Value& selection = Value()) const override;
    using cables::InstallMethodList::VAS2LB;
    bool VAS2LB(gui::ComboBox& comboBox, std::string_view code = {}) const;

    const std::string& tablePath() const { return path_; }
    bool isOpen() const { return table_ != nullptr; }
    // Codes of the last SAVE2DB that stayed as they were in the table.
    const std::vector<std::string>& unsaved() const { return unsaved_; }

private:
    std::string path_;
    std::unique_ptr<app::OXDBSERVER> table_;
    std::vector<cables::VAPTR> list_;
    // Trimmed codes read from the table or added here: only their records
    // are this object's to delete.
    std::set<std::string> known_;
    std::vector<std::string> unsaved_;
};

}  // namespace tamo::raceways
