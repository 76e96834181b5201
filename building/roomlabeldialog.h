#pragma once
// The dialog that reduces a text of several lines picked in the drawing to
// one room label: the user marks the lines that count; the preview shows
// (and lets the user edit) what OK hands back.
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "app/ui/oxlv.h"

namespace tamo::building {

class OB3MANMTEXTWIN : public app::_OXBASEDIALOG {
public:
    OB3MANMTEXTWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "OB3MANMTEXTWIN", calledByCad) {}
};

class OB3MANMTEXTDIALOG : public OB3MANMTEXTWIN, public app::ListKeysOwner {
public:
    // Picture of an item: 1 not marked, 2 marked.
    static constexpr int KUNMARKED = 1;
    static constexpr int KMARKED = 2;

    OB3MANMTEXTDIALOG(QWidget* owner, bool calledByCad, const std::vector<std::string>& lines);

    void PBOK();
    void PBMARK();
    void PBUNMARK();
    void PBMARKALL();
    void PBUNMARKALL();
    void MARK(const std::vector<int>& items, bool mark);
    void SETSELECTED();
    void MODECONTROLS();
    void DISPLAYPREVIEW();
    void DISPATCHLVS(const std::string& listName) override;

    std::string _XCTEXT;

private:
    app::OXLV& lines();
    std::vector<int> selected_;
};

}  // namespace tamo::building
