#pragma once
// The attribute-aware item editors of the explorer: the shared number and
// designation fields (level, parents' OZ, the OZ check, the macro buttons)
// and the attribute panel on their right (attribute list, one input for the
// selected attribute, Save). The explorer constructs an editor for the item
// chosen in its tree, shows it modally and applies _XOOB after OK; the
// editors never change the tree themselves.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "app/ui/oxlv.h"
#include "classification/itemexplorer.h"
#include "objects/dialogs/slcontrols.h"

namespace tamo::classification {
class OYOB;
class OYOBS;
class OYOSYSTEM;
}  // namespace tamo::classification

namespace tamo::objects {

class OXIOBJECT;
class UDA;
class UDAS;
class UDASET;
class UDASETS;

// The explorer's side lives with the explorer; the editors name it as their own.
using classification::ITEMEXPLORER;

class ITEMEDITOR : public app::_OXBASEDIALOG, public app::ListKeysOwner, public SLSAVEOWNER, public SLSKIPOWNER {
public:
    // newItem: the variant that creates items ("Neu ...", "Hinzu ...").
    ITEMEDITOR(ITEMEXPLORER& owner, const std::string& resourceName, const std::string& className, bool calledByCad,
               bool newItem);
    ~ITEMEDITOR() override;

    ITEMEXPLORER& OWNER() const { return owner_; }
    classification::OYOBS& OOBS() const;
    const classification::OYOSYSTEM& system() const;
    bool newItem() const { return newItem_; }
    gui::Edit& field(const char* name) const;
    std::string fieldText(const char* name) const;

    // ---- number and designation fields
    // Level, parents' OZ and the own level's number; the new-item form also
    // settles the parent, proposes the number and may take over the macro.
    void SETDEFAULT(bool sameLevel = false);
    bool CHECKOZ();
    virtual bool EVALOZ();
    int ISTUFIG() const { return _XSISTUFIG; }
    // The parents' external OZ with its trailing ".", empty on level 1.
    std::string CBASEOZEXTERN() const;
    void PBTESTMACRO();
    void PBSTANDARDMACRO();
    void PBINSERTMACRO();
    // The editor's own input check.
    virtual bool CHECKINPUT();
    virtual void MODECONTROLS() {}
    virtual bool PBOK() = 0;

    // ---- attribute panel
    virtual bool READUDAS() { return true; }
    bool DISPLAYUDAS();
    ITEMEDITOR& SETSELECTEDATT();
    bool SETINPUTMODE();
    bool SAVEUDADATA() override;
    bool SAVEDATA() override { return SAVEUDADATA(); }
    bool PBSAVE();
    bool SKIP(int step, const std::string& controlName = {}) override;
    bool FOCUSINPUTCONTROL();
    void DISPATCHLVS(const std::string& listViewName) override;
    virtual void LISTBOXCLICK(gui::Control& control);
    virtual void LISTBOXSELECT(gui::Control& control);
    void controlEvent(gui::Control& c, gui::Event ev) override;

    // The item built by the last successful CHECKOZ; the explorer reads it after OK.
    std::shared_ptr<classification::OYOB> _XOOB;
    std::shared_ptr<classification::OYOB> _XOOBEDIT;
    std::shared_ptr<classification::OYOB> _XOOBPARENT;
    std::string _XCOZORIG;
    int _XSISTUFIG = 0;
    std::string _XCBASEOZEXTERN;
    std::int16_t _XSIHOWMANY = 1;
    std::int16_t _XSISTEPSIZE = 1;

    std::shared_ptr<UDAS> _XOATTRIBLIST;
    std::shared_ptr<UDASETS> _XOSETLIST;
    std::string _XCSETNAME;
    std::shared_ptr<OXIOBJECT> _XOVALUES;
    std::shared_ptr<UDAS> _XOSETATTRIBS;
    std::shared_ptr<UDA> _XOSELATTRIB;

protected:
    // The set DISPLAYUDAS shows; none empties and disables the panel.
    virtual std::shared_ptr<UDASET> setToShow() const = 0;
    // Called by DISPLAYUDAS before it reads the values into a shown set.
    virtual void beforeReadingValues() {}
    // A value-list entry with "SelectTrigger" fills the next attribute.
    virtual bool fillsNextOnTrigger() const { return false; }

    // The data text of the item the editor was opened with (edit: the item,
    // new: the item handed over); empty for none.
    std::string openedItemData() const;
    // The edit form's caption: the level's description and "editieren".
    void setEditCaption();
    // The attribute list, sets, values and panel of an editor with a panel.
    virtual void openPanel() {}
    // The opening steps the edit and new-item forms of the room and
    // sub-type editors share: item, panel, fields, number default and check.
    void openForEdit(std::shared_ptr<classification::OYOB> item, const char* className);
    void openForNew(std::shared_ptr<classification::OYOB> parent, bool sameLevel);
    // Group-box captions translated once as interface texts and kept out of
    // the dialog's own translation pass.
    void translateCaptions(std::initializer_list<const char*> names);
    // Fields of the edit form from the item handed over.
    void fillFieldsFromItem();
    // The count and step fields of the new-item form: 1 to 9999 and 1 to 999.
    bool checkCountAndStep();
    // OK's last step: result 0 and the editor closes.
    void endWithOk();

private:
    void showOzMessage(const std::string& message);

    ITEMEXPLORER& owner_;
    bool newItem_;
};

// The editor classes by name, as the explorer constructs them: the item it
// hands over and, for the new-item editors, whether the new items go beside it.
using ITEMEDITORFACTORY = std::function<std::unique_ptr<ITEMEDITOR>(
    ITEMEXPLORER& owner, bool calledByCad, std::shared_ptr<classification::OYOB> item, bool sameLevel)>;
void registerItemEditor(const std::string& className, ITEMEDITORFACTORY factory);
bool itemEditorRegistered(const std::string& className);
// Null for a class nobody registered.
std::unique_ptr<ITEMEDITOR> CREATEITEMEDITOR(const std::string& className, ITEMEXPLORER& owner, bool calledByCad,
                                             std::shared_ptr<classification::OYOB> item, bool sameLevel = false);
// The five editor classes of this folder (start-up).
void installItemEditors();

// What the explorer's clients register before showing it.
// The building manager's structure button: the room and zone editors for rooms (33) and areas (32).
void REGISTERBMUDADIALOGS(ITEMEXPLORER& explorer);
// The structure button of the drawing settings: the same, with the US conventions only.
bool REGISTERSETTINGSBMUDADIALOGS(ITEMEXPLORER& explorer, bool usConventions);
// The same with the running program's US-convention setting.
bool REGISTERSETTINGSBMUDADIALOGS(ITEMEXPLORER& explorer);
// The type tab, the symbol chooser and the symbol manager: the sub-type editors for level 2.
void REGISTERSUBTYPEDIALOGS(ITEMEXPLORER& explorer);

}  // namespace tamo::objects
