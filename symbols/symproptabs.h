#pragma once
// The tabs and the page of the object property dialogs that are about the
// symbol library: the type with its user-defined attributes ("001"), the
// symbol replacement ("031") and the 3D body with its clearances (property
// 95). The symbol subsystem registers them with the dialogs at start-up.
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxlv.h"
#include "objects/dialogs/oxprop.h"
#include "objects/dialogs/oxproppages2.h"
#include "objects/dialogs/oxproptabs.h"
#include "objects/dialogs/slcontrols.h"
#include "symbols/symvisform.h"

namespace tamo::objects {
class UDA;
class UDAS;
class UDASETS;
}  // namespace tamo::objects

namespace tamo::symbols {

// The tabs are objects' property tabs; they keep its names at hand.
using objects::OXI;
using objects::OXIDATAIPC;
using objects::OXIOBJECT;
using objects::OXIOBJECTPTR;
using objects::OXPROPDIALOG;
using objects::OXPROPGLOBALDIALOG;
using objects::OXPROPGLOBALTAB;
using objects::OXPROPTAB;
using objects::SymbolLibrary;
using objects::SymbolRecord;
using objects::SymbolRecordPtr;

class OXSL;
class OXSYMSWAP;
class OXSYMSWAPMAN;
class OXSYMVIS;

// The host's library as the symbol library object; nullptr when the host
// holds another kind (then the tabs that need groups' types or insertion
// data show nothing of them).
OXSL* propTabLibrary(const objects::OXPROPDIALOG& host);

// ---- type ("001") -------------------------------------------------------------------------------

class OXPROPTABTYPEWIN : public objects::OXPROPTAB {
public:
    explicit OXPROPTABTYPEWIN(objects::OXPROPDIALOG& owner);
};

class OXPROPTABTYPEDIALOG : public OXPROPTABTYPEWIN,
                            public app::ListKeysOwner,
                            public objects::SLSAVEOWNER,
                            public objects::SLSKIPOWNER {
public:
    explicit OXPROPTABTYPEDIALOG(objects::OXPROPDIALOG& owner);
    ~OXPROPTABTYPEDIALOG() override;

    void DISPLAYDATA() override;
    void BLANKDATA() override;
    bool SAVEDATA() override;
    bool SAVEALL() override;
    std::vector<std::string> ARESULTS() const override { return results_; }

    bool DISPLAYUDAS();
    void SETSELECTEDATT();
    bool SETINPUTMODE();
    bool SAVEUDADATA() override;
    void MODEUDAS(bool enable);
    void FOCUSINPUTCONTROL();
    bool SKIP(int step, const std::string& controlName = {}) override;
    bool PBSAVE();
    void PBADD();
    void PBSTRUCT();
    void DISPATCHLVS(const std::string& listName) override;
    void controlEvent(gui::Control& c, gui::Event ev) override;

    const std::string& rememberedSet() const { return setName_; }
    bool panelLinked() const { return linked_; }
    const std::shared_ptr<objects::UDA>& selectedAttribute() const { return selAtt_; }

private:
    bool entryLinked(const objects::OXIOBJECT& entryObject);
    std::shared_ptr<objects::UDAS> chosenSetList() const;

    std::shared_ptr<objects::UDAS> attribs_;
    std::unique_ptr<objects::UDASETS> sets_;
    std::shared_ptr<objects::UDAS> currentSet_;
    std::shared_ptr<objects::UDA> selAtt_;
    std::string setName_;
    objects::PANELTREES panels_;
    bool linked_ = false;
    bool libChanged_ = false;
    bool managed_ = false;
    std::vector<std::string> results_;
};

// ---- symbol replacement ("031") -----------------------------------------------------------------

class OXPROPTABSYMBOLREPLACEWIN : public objects::OXPROPTAB {
public:
    explicit OXPROPTABSYMBOLREPLACEWIN(objects::OXPROPDIALOG& owner);
};

class OXPROPTABSYMBOLREPLACEDIALOG : public OXPROPTABSYMBOLREPLACEWIN {
public:
    explicit OXPROPTABSYMBOLREPLACEDIALOG(objects::OXPROPDIALOG& owner);
    ~OXPROPTABSYMBOLREPLACEDIALOG() override;

    void DISPLAYDATA() override;
    void BLANKDATA() override;
    bool SAVEDATA() override;
    bool SAVEALL() override;
    std::vector<std::string> ARESULTS() const override { return results_; }

    void INITSYMBOLSWAPS();
    void MODECONTROLS();
    void ENABLECONTROLS();
    void DISPLAYSLIDE(const std::string& symbolOz);
    void PBPICK();
    void PBDEL();

    const OXSYMSWAPMAN& swaps() const { return *swaps_; }
    const std::shared_ptr<OXSYMSWAP>& currentRule() const { return current_; }

private:
    std::unique_ptr<OXSYMSWAPMAN> swaps_;
    std::shared_ptr<OXSYMSWAP> current_;
    std::string layer_, colour_;
    std::vector<std::string> results_;
};

// ---- 3D body and clearances (property 95) ---------------------------------------------------------

class OXPROPGLOBALTAB3DVISWIN : public objects::OXPROPGLOBALTAB {
public:
    explicit OXPROPGLOBALTAB3DVISWIN(objects::OXPROPGLOBALDIALOG& owner);
};

class OXPROPGLOBALTAB3DVISDIALOG : public OXPROPGLOBALTAB3DVISWIN {
public:
    explicit OXPROPGLOBALTAB3DVISDIALOG(objects::OXPROPGLOBALDIALOG& owner);
    ~OXPROPGLOBALTAB3DVISDIALOG() override;

    void DISPLAYDATA() override;
    bool SAVEALL() override;
    bool CHECKINPUT();
    void MODECONTROLS();
    bool MODECLEARANCE();
    void PBSYM();

    const std::string& symbolOz() const { return symbolOz_; }

private:
    std::unique_ptr<OXSYMVIS> body_;
    std::string symbolOz_;
    SymVisForm form_{*this, symbolOz_};
};

// Registers the type and replacement tabs and the 3D body page with the
// object property dialogs.
void installSymbolPropertyPages();

}  // namespace tamo::symbols
