#pragma once
// The panel manager "Verteilungen": the panels (level-1 items) of one
// cabling system's item tree, with new, edit, set-up and delete; the panel
// properties dialog "Eigenschaften Verteilung" that edits a panel's number,
// texts and the values of the panel attribute set; and the assign-panel
// dialog "Verteilung zuordnen" of the board-designation tab, which stores
// every change to the project's structure table at once.
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "classification/itemexplorer.h"
#include "classification/oyob.h"
#include "objects/dialogs/itemeditor.h"
#include "objects/oxidataipc.h"
#include "objects/oxiobject.h"

namespace tamo::cables {
class OXCM;
}
namespace tamo::classification {
class OYOBS;
class OYOSYSTEM;
class OYOSYSTEMS;
}  // namespace tamo::classification

namespace tamo::boards {

class USPANEL;

class PANELPROPWIN : public objects::ITEMEDITOR {
public:
    PANELPROPWIN(classification::ITEMEXPLORER& owner, bool calledByCad, bool newItem);
};

class PANELPROPDIALOG : public PANELPROPWIN {
public:
    // In new mode the item is the template whose texts and values the new panel starts with.
    PANELPROPDIALOG(classification::ITEMEXPLORER& owner, bool calledByCad, classification::OYOBPTR item, bool newItem);
    ~PANELPROPDIALOG() override;

    bool CHECKOZ();
    bool EVALOZ() override { return CHECKOZ(); }
    bool CHECKINPUT() override { return true; }
    bool PBOK() override;

    // The name of the panel attribute set; empty when the attribute sets do not define it.
    const std::string& panelSetName() const { return setName_; }

protected:
    std::shared_ptr<objects::UDASET> setToShow() const override { return set_; }

private:
    classification::OYOBPTR item_;
    std::unique_ptr<USPANEL> model_;
    std::shared_ptr<objects::UDASET> set_;
    std::string setName_;
};

class PANELMANWIN : public app::_OXBASEDIALOG {
public:
    PANELMANWIN(QWidget* owner, bool calledByCad);
};

class PANELMANDIALOG : public PANELMANWIN, public classification::ITEMEXPLORER {
public:
    PANELMANDIALOG(QWidget* owner, bool calledByCad, const classification::OYOBPTR& current,
                   std::shared_ptr<cables::OXCM> engine, std::shared_ptr<classification::OYOBS> tree);

    classification::OYOBS& OOBS() override { return *tree_; }
    QWidget* explorerWindow() const override;
    bool REGISTERDIALOGBYCLASS(int, const std::string&, bool) override { return false; }
    bool REGISTERDIALOG(int, const std::string&, bool) override { return false; }

    // Selection: an item OZ or a row number.
    void DISPLAYPANELS(const std::string& oz);
    void DISPLAYPANELS(int row = 1);
    classification::OYOBPTR OCURRENTOB() const;
    void SETSELECTED();
    void MODECONTROLS();
    void DISPATCHLVS(const std::string& listViewName) override;

    void PBNEW();
    void PBEDIT();
    void PBSETUP();
    void PBDEL();
    void PBOK();

    classification::OYOBPTR _XOOB;

private:
    classification::OYOBPTR placeholder() const;

    std::shared_ptr<cables::OXCM> engine_;
    std::shared_ptr<classification::OYOBS> tree_;
    std::vector<int> selected_;
};

class PANELLINKWIN : public app::_OXBASEDIALOG {
public:
    PANELLINKWIN(QWidget* owner, bool calledByCad);
};

class PANELLINKDIALOG : public PANELLINKWIN, public classification::ITEMEXPLORER {
public:
    // The current panel by its full OZ (empty: none); the board symbol's object data.
    PANELLINKDIALOG(QWidget* owner, bool calledByCad, const std::string& currentPanel,
                    objects::OXIOBJECTPTR boardObject);
    ~PANELLINKDIALOG() override;

    classification::OYOBS& OOBS() override { return *tree_; }
    QWidget* explorerWindow() const override;
    bool REGISTERDIALOGBYCLASS(int, const std::string&, bool) override { return false; }
    bool REGISTERDIALOG(int, const std::string&, bool) override { return false; }

    classification::OYOBPTR OCURRENTOB() const;
    bool DISPLAYPANELS(const std::string& oz = {});
    void SETSELECTED();
    void MODECONTROLS();
    void LISTBOXSELECT(const std::string& control);
    void DISPATCHLVS(const std::string& listViewName) override;
    void PBOK();
    void PBNEW();
    void PBEDIT();
    void PBDEL();
    void CLEANUP() override;

    std::shared_ptr<cables::OXCM> engine() const { return engine_; }
    std::shared_ptr<classification::OYOSYSTEM> chosenSystem() const { return system_; }

    // After OK: the chosen panel, none for "<ohne>".
    classification::OYOBPTR _XOOB;

private:
    // Writes the structure to its table; false (after the message) when that fails.
    bool saveStructure();

    std::shared_ptr<cables::OXCM> engine_;
    std::unique_ptr<classification::OYOSYSTEMS> systems_;
    std::vector<std::shared_ptr<classification::OYOSYSTEM>> shown_;
    std::shared_ptr<classification::OYOSYSTEM> system_;
    std::shared_ptr<classification::OYOBS> tree_;
    objects::OXIOBJECTPTR boardObject_;
    std::vector<int> selected_;
};

// The placeholder template of a new panel when none is selected: full OZ
// the mask's internal form of "1", so its own OZ is what follows the system part.
classification::OYOBPTR panelPlaceholder(const classification::OYOBS& tree);

// Registers "PANELMANDIALOG" and "PANELLINKDIALOG".
void installPanelManager();

}  // namespace tamo::boards
