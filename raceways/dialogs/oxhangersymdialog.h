#pragma once
// "Abhängung": up to four symbol hangers with alignment and distances and
// one mounting height for the objects the CAD side sent (service 777), and
// "Abhängung / Stil", the predefined sets of hangers it offers.
#include <memory>
#include <optional>
#include <string>

#include "app/ui/oxbasedialog.h"
#include "raceways/hangerstdheights.h"
#include "raceways/oxhangers.h"

namespace tamo::classification {
class OBITEMDIALOG;
}
namespace tamo::objects {
class OXIDATAIPC;
}

namespace tamo::raceways {

class OXHANGERSYMSTYLEWIN : public app::_OXBASEDIALOG {
public:
    OXHANGERSYMSTYLEWIN(QWidget* owner, bool calledByCad);
};

class OXHANGERSYMSTYLEDIALOG : public OXHANGERSYMSTYLEWIN {
public:
    OXHANGERSYMSTYLEDIALOG(QWidget* owner, bool calledByCad, const OXHANGERSTYLES& styles);

    void PBOK();
    void LISTBOXCLICK();
    void controlEvent(gui::Control& c, gui::Event ev) override;

    // After OK: the chosen style.
    std::optional<OXHANGERSTYLE> _XOSTYLE;

private:
    const OXHANGERSTYLES& styles_;
};

class OXHANGERSYMWIN : public app::_OXBASEDIALOG {
public:
    OXHANGERSYMWIN(QWidget* owner, bool calledByCad);
};

class OXHANGERSYMDIALOG : public OXHANGERSYMWIN {
public:
    static constexpr int kSlots = 4;

    // The objects of "OXIDB.IPC"; none: result -1, not shown.
    OXHANGERSYMDIALOG(QWidget* owner, bool calledByCad);
    ~OXHANGERSYMDIALOG() override;

    void INITHEIGHTS() { heights_.INITHEIGHTS(); }
    void DEFAULTHEIGHT(const std::string& oz) { heights_.DEFAULTHEIGHT(oz); }
    void PBHEIGHTS() { heights_.PBHEIGHTS(); }
    bool OSYSTEMCALLBACKMODE(classification::OBITEMDIALOG& d) { return HangerStdHeights::OSYSTEMCALLBACKMODE(d); }
    bool OSYSTEMCALLBACKCHECK(classification::OBITEMDIALOG& d) { return HangerStdHeights::OSYSTEMCALLBACKCHECK(d); }

    void SETDEFAULTS();
    void MODECONTROLS();
    void LISTBOXSELECT(const std::string& control);
    void BUTTONCLICK(const std::string& control);
    void PBSTYLE();
    // Writes the style's references into the slots.
    void applyStyle(const OXHANGERSTYLE& style);
    void PBOK();
    bool CHECKINPUT() { return true; }

    void controlEvent(gui::Control& c, gui::Event ev) override;

    objects::OXIDATAIPC& objectList() { return *objects_; }
    const OXHANGERSTYLES& styles() const { return *styles_; }
    classification::OYOBS* heightTree() { return heights_.tree(); }

private:
    void writeSlot(int n, const OXHANGERREF& ref);

    std::shared_ptr<objects::OXIDATAIPC> objects_;
    OXHANGERSPTR hangers_;
    std::unique_ptr<OXHANGERSTYLES> styles_;
    HangerStdHeights heights_;
};

// Registers the dialog of service 777 with the CAD side's dispatch.
void installHangerSymDialog();

}  // namespace tamo::raceways
