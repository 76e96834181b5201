#pragma once
// The output history of lines: which lines of a cabling system were output
// when and under which short designation ("KZLHIS.DBF" for the cable run
// list, "TPIHIS.DBF" for the power-calculation program), and the filter
// dialog in which the user chooses the lines of the next output.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "app/ui/oxbasedialog.h"

namespace tamo::gui {
class ListView;
}
namespace tamo::classification {
class OYOBS;
}

namespace tamo::results {

class OXMLINESEXPORT {
public:
    static constexpr int KNONE = 0;
    static constexpr int KALL = 1;
    static constexpr int KALREADY = 2;
    static constexpr int KNOTALREADY = 3;

    OXMLINESEXPORT(std::shared_ptr<classification::OYOBS> tree, bool powerCalculation = false, std::string root = {},
                   std::string folder = {});
    ~OXMLINESEXPORT();
    OXMLINESEXPORT(const OXMLINESEXPORT&) = delete;
    OXMLINESEXPORT& operator=(const OXMLINESEXPORT&) = delete;

    bool OPENDB();
    void DESTROY();
    bool SETUPLV(gui::ListView& lv);
    bool LINES2LV(gui::ListView& lv, const std::vector<std::string>& notChosen);
    bool MARK(gui::ListView& lv, int mode);
    bool PROCESS(gui::ListView& lv, const std::string& designation);

    std::string tablePath() const;

    std::vector<std::string> _XADONTPRINT;
    bool _XLPRINT = true;
    std::string _XCROOT;
    std::int16_t _XSIRC = 0;

private:
    std::string fullOz(const std::string& itemOz) const;

    std::shared_ptr<classification::OYOBS> tree_;
    bool power_ = false;
    std::string folder_;
    app::OXDBSERVERPTR table_;
};

class OXMLINESWIN : public app::_OXBASEDIALOG {
public:
    OXMLINESWIN(QWidget* owner, bool calledByCad);
};

class OXMLINESDIALOG : public OXMLINESWIN {
public:
    OXMLINESDIALOG(QWidget* owner, bool calledByCad, OXMLINESEXPORT& history,
                   const std::vector<std::string>& notChosen = {});
    void PBOK();
    void PBALL();
    void PBALREADY();
    void PBNOTALREADY();
    void PBNONE();
    bool CHECKINPUT() { return true; }

private:
    OXMLINESEXPORT& history_;
};

}  // namespace tamo::results
