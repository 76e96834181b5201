#pragma once
// "CSV Manager": a board of the UK calculation program's CSV file beside a
// board of the cable manager, their circuits compared; the marked circuits'
// cable type and size taken over into the cable manager, or a board of the
// cable manager exported as a CSV file.
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "cables/exchange/cmcsv.h"

namespace tamo::cables {

class CMCSVWIN : public app::_OXBASEDIALOG {
public:
    CMCSVWIN(QWidget* owner, bool calledByCad);
};

class CMCSVDIALOG : public CMCSVWIN {
public:
    // Without `drawings` the document manager opens the drawings.
    CMCSVDIALOG(QWidget* owner, bool calledByCad, OXCM& engine, OXKABELSTAMM& master,
                CMEXCHANGEDRAWINGS* drawings = nullptr);
    ~CMCSVDIALOG() override;

    void PBLOADCSV();
    void PBEXPORTCSV();
    void PBIMPORTCM();
    void PBUPDATE();
    void PBMARK();
    void PBUNMARK();
    void PBMARKALL();
    void PBUNMARKALL();
    void PBEND();
    void LISTBOXSELECT();
    void DISPATCHLVS(const std::string& listViewName) override;

    bool SETCURRENTBOARD();
    bool SETCURRENTCADBOARD();
    void DISPLAYBOARD(bool keepMarks = false);
    void MODECONTROLS();
    void SETSELECTED();
    void MARK(const std::vector<int>& rows, bool mark);
    std::vector<OYCSVRECPTR> GETRECS() const;

    const CMCSVBOARDPTR& currentBoard() const { return csvBoard_; }
    const CMCSVBOARDPTR& currentCadBoard() const { return cadBoard_; }
    CMCSV& engine() { return csv_; }

    // TRUE once an import has run: the opener refreshes its cable list.
    bool _XLIMPORT = false;

private:
    gui::ListBox& csvList();
    gui::ListBox& cadList();
    gui::ListView& data();
    bool checked(const char* name) const;

    CMCSV csv_;
    CMCSVBOARDPTR csvBoard_, cadBoard_;
    std::vector<int> selected_;
    std::vector<OYCSVRECPTR> recs_;
};

}  // namespace tamo::cables
