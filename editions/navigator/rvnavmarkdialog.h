#pragma once
// The global marking: the user chooses ordering terms and positions of the
// bill of quantities; the navigator then marks, unmarks or deletes the
// quantity records that carry both, or marks the open or supplement
// positions.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "common/value.h"
#include "editions/navigator/rvnavmarksel.h"

namespace tamo::gui {
class ImageList;
class TreeView;
}  // namespace tamo::gui

namespace tamo::editions {

class RVNAV;

class RVNAVMARKWIN : public app::_OXBASEDIALOG {
public:
    explicit RVNAVMARKWIN(QWidget* owner);
};

class RVNAVMARKDIALOG : public RVNAVMARKWIN {
public:
    RVNAVMARKDIALOG(QWidget* owner, RVNAV& nav);
    ~RVNAVMARKDIALOG() override;

    // Preselects the term, title and position of the navigator's sync
    // record; TRUE when its position was found in the list. The quantity
    // table stays on its record.
    bool SETDEFAULT();
    void TOOLTIPINIT();
    // The position buttons only while the list has items.
    void MODECONTROLS();
    // The ancestors of the tree's selected item follow their subtrees.
    void MODEMARKS(gui::TreeView& tree);
    void MARKCHILDREN(gui::TreeView& tree, bool mark);
    void MARKCOMPLETETV(gui::TreeView& tree, bool mark);
    void UPDATEOZS(bool mark, const std::string& titleItem);
    void MARKOZS(const std::string& title);
    void MARKLVPOS(bool all, bool mark);
    void MODELVTITEL(const std::string& title);
    void CREATETODO();
    bool CHECKDATA();
    void TREEVIEWSELECTIONCHANGED();
    bool FILLPOSLISTBOX() { return true; }

    void PBOBMARK() { markSelected(obs(), true); }
    void PBOBUNMARK() { markSelected(obs(), false); }
    void PBOBMARKALL() { MARKCOMPLETETV(obs(), true); }
    void PBOBUNMARKALL() { MARKCOMPLETETV(obs(), false); }
    void PBLVGRMARK() { markSelected(titles(), true); }
    void PBLVGRUNMARK() { markSelected(titles(), false); }
    void PBLVGRMARKALL() { MARKCOMPLETETV(titles(), true); }
    void PBLVGRUNMARKALL() { MARKCOMPLETETV(titles(), false); }
    void PBLVPOSMARK() { MARKLVPOS(false, true); }
    void PBLVPOSUNMARK() { MARKLVPOS(false, false); }
    void PBLVPOSMARKALL() { MARKLVPOS(true, true); }
    void PBLVPOSUNMARKALL() { MARKLVPOS(true, false); }
    void PBMARK() { closeWith(1); }
    void PBUNMARK() { closeWith(2); }
    void PBUNMARKALL();
    void PBMARKO();
    void PBMARKN();
    void PBDEL();

    // The mark state of a tree item: 0 not, 1 marked, 2 partly marked.
    static int treeState(const gui::TreeView& tree, const std::string& name);
    static void setTreeState(gui::TreeView& tree, const std::string& name, int state);

    // What the caller reads once the dialog has closed.
    std::int16_t _XSIACTION = 0;
    const std::vector<std::string>& _XAOBS() const { return sel_._XAOBS; }
    const std::vector<RVNAVPOSKEY>& _XAOZS() const { return sel_._XAOZS; }
    const RVNAVMARKSEL& selection() const { return sel_; }

private:
    gui::TreeView& obs();
    gui::TreeView& titles();
    bool noTitleLevels() const;
    void markSelected(gui::TreeView& tree, bool mark);
    void closeWith(int action);

    RVNAV& nav_;
    RVNAVMARKSEL sel_;
    std::shared_ptr<gui::ImageList> posImages_, posStates_;
    int filling_ = 0;
};

// The dialog's action and to-do lists as the navigator reads them back.
std::map<std::string, Value> rvNavMarkResults(const RVNAVMARKDIALOG& dialog);

}  // namespace tamo::editions
