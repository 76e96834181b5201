#pragma once
// "Koordination tamoPower": the review of a power-calculation answer. The
// circuits above, the cables of the current circuit below with the values
// the project holds and those of the answer; the marked cables are taken
// over on OK.
#include <memory>
#include <string>

#include "app/ui/oxbasedialog.h"
#include "cables/cmdialoglinks.h"

class QWidget;

namespace tamo::gui {
class ImageList;
class ListView;
}  // namespace tamo::gui

namespace tamo::cables {

class OXCM;

class TPIINWIN : public app::_OXBASEDIALOG {
public:
    TPIINWIN(QWidget* owner, bool calledByCad);
};

class TPIINDIALOG : public TPIINWIN {
public:
    TPIINDIALOG(QWidget* owner, bool calledByCad, OXCM& engine);
    ~TPIINDIALOG() override;

    void PBOK();
    void PBMARK();
    void PBUNMARK();
    void PBMARKC();
    void PBUNMARKC();
    void MARKC(bool mark);
    void UPDATEMARKS();
    void SETCURRENT();
    void DISPLAYDATA();
    void DISPATCHLVS(const std::string& listViewName) override;
    void MODECONTROLS();

    const std::string& currentDescription() const { return current_; }

private:
    gui::ListView& circuits();
    gui::ListView& cables();
    void markCircuits(int image);

    OXCM& engine_;
    std::string current_;
    std::shared_ptr<gui::ImageList> circuitImages_, cableImages_, cableStates_;
};

// The columns and images of the two lists, and their rows.
void SETUPTPISTRKRLV(gui::ListView& lv, std::shared_ptr<gui::ImageList>& images);
void SETUPTPILV(gui::ListView& lv, std::shared_ptr<gui::ImageList>& images, std::shared_ptr<gui::ImageList>& states);
void TPISTRKR2LV(const OXCM& engine, gui::ListView& lv);
void TPIDATA2LV(const OXCM& engine, gui::ListView& lv, const std::string& description);

// The read-back of the cable manager window: answer, review and take-over;
// TRUE when the review ended with OK.
CmAnswer TPILINEIN(QWidget* owner, OXCM& engine);

}  // namespace tamo::cables
