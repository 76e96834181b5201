#pragma once
// The visualisation dialog: one drawing picked from those with data sets,
// its data sets marked or unmarked, and the marked ones handed to the CAD
// side ("> CAD"); the dialog stays open for the next drawing.
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "app/ui/oxlv.h"
#include "editions/cadvis/rvvis.h"

namespace tamo::editions {

class RVVISWIN : public app::_OXBASEDIALOG, public app::ListKeysOwner {
public:
    RVVISWIN(QWidget* owner, bool calledByCad);
    void DISPATCHLVS(const std::string&) override {}
};

class RVVISDIALOG : public RVVISWIN {
public:
    // The data stays the creator's.
    RVVISDIALOG(QWidget* owner, bool calledByCad, RVVIS& data);

    void CAPTION(const std::string& caption) { setCaption(caption); }
    void SETSELECTED();
    void SETSELECTEDDATA();
    void MODECONTROLS();
    void MARK(const std::vector<int>& rows, bool marked);
    void MARKALL(bool marked);
    // The hand-over of the marked sets of the selected drawing.
    void PBOK();
    void DISPATCHLVS(const std::string& listName) override;
    void CLEANUP() override;

    const drawings::OXDWGPTR& selectedDrawing() const { return drawing_; }
    const std::vector<int>& selectedData() const { return dataRows_; }
    const std::string& lastDrawing() const { return _XCDWG; }

    std::string _XCDWG;

private:
    RVVIS& data_;
    drawings::OXDWGPTR drawing_;
    std::vector<int> dataRows_;
};

// Puts the visualisation behind the schematic error log's go-to.
void installRvVis();

}  // namespace tamo::editions
