#pragma once
// Four tabs of the object property dialog: the type with its user-defined
// attributes ("001"), the board designation ("021"), the individual symbol
// text ("027") and the symbol replacement ("031"). Each edits the entry
// object of the host's current symbol entry and, on OK, copies it to the
// objects of every entry, stores them and writes them for the CAD side.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/oxlv.h"
#include "classification/oyob.h"
#include "objects/oxprop.h"
#include "objects/slcontrols.h"

namespace tamo::classification {
class OYOBS;
}
namespace tamo::symbols {
class OXSL;
class OXSYMSWAP;
class OXSYMSWAPMAN;
}  // namespace tamo::symbols

namespace tamo::objects {

class UDA;
class UDAS;
class UDASETS;

// The host's library as the symbol library object; nullptr when the host
// holds another kind (then the tabs that need groups' types or insertion
// data show nothing of them).
symbols::OXSL* propTabLibrary(const OXPROPDIALOG& host);

// Panel items of the cabling-system structures, one tree per system OZ, so
// that entries linked into different systems are each looked up in their own.
class PANELTREES {
public:
    // The item a full panel OZ (system OZ + item OZ) names; nullptr when the
    // system is not in "OXCM.INI" or the item not in "CMSTRUCT.DBF".
    classification::OYOBPTR SEEK(const std::string& fullOz);

private:
    std::map<std::string, std::shared_ptr<classification::OYOBS>> trees_;
};

// What the panel assignment dialog is handed besides the current link: the
// object of the entry ("PANELLINKDIALOG": {called-by-CAD flag, panel full
// OZ or "", PANELLINKOBJECT}; result "_XOOB": the chosen panel's full OZ,
// empty when none was chosen).
struct PANELLINKOBJECT : public tamo::Object {
    std::string className() const override { return "PANELLINKOBJECT"; }
    OXIOBJECTPTR object;
};

// ---- type ("001") -------------------------------------------------------------------------------

class OXPROPTABTYPEWIN : public OXPROPTAB {
public:
    explicit OXPROPTABTYPEWIN(OXPROPDIALOG& owner);
};

class OXPROPTABTYPEDIALOG : public OXPROPTABTYPEWIN,
                            public app::ListKeysOwner,
                            public SLSAVEOWNER,
                            public SLSKIPOWNER {
public:
    explicit OXPROPTABTYPEDIALOG(OXPROPDIALOG& owner);
    ~OXPROPTABTYPEDIALOG() override;

    void DISPLAYDATA() override;
    void BLANKDATA() override;
    bool SAVEDATA() override;
    void SAVEALL() override;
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
    const std::shared_ptr<UDA>& selectedAttribute() const { return selAtt_; }

private:
    bool entryLinked(const OXIOBJECT& entryObject);
    std::shared_ptr<UDAS> chosenSetList() const;

    std::shared_ptr<UDAS> attribs_;
    std::unique_ptr<UDASETS> sets_;
    std::shared_ptr<UDAS> currentSet_;
    std::shared_ptr<UDA> selAtt_;
    std::string setName_;
    PANELTREES panels_;
    bool linked_ = false;
    bool libChanged_ = false;
    bool managed_ = false;
    std::vector<std::string> results_;
};

// ---- board designation ("021") ------------------------------------------------------------------

class OXPROPTABUVBEZWIN : public OXPROPTAB {
public:
    explicit OXPROPTABUVBEZWIN(OXPROPDIALOG& owner);
};

class OXPROPTABUVBEZDIALOG : public OXPROPTABUVBEZWIN {
public:
    explicit OXPROPTABUVBEZDIALOG(OXPROPDIALOG& owner);

    void DISPLAYDATA() override;
    void BLANKDATA() override;
    bool SAVEDATA() override;
    void SAVEALL() override;
    bool CHECKINPUT();
    void MODEDETAILS();
    bool DISPLAYLINK();
    void PBDEL();
    void PBLINK();
    void controlEvent(gui::Control& c, gui::Event ev) override;

    const classification::OYOBPTR& panelLink() const { return link_; }

private:
    bool ukDetails_ = false;
    classification::OYOBPTR link_;
    PANELTREES panels_;
};

// ---- symbol text ("027") ------------------------------------------------------------------------

class OXPROPTABSYMTEXTWIN : public OXPROPTAB {
public:
    explicit OXPROPTABSYMTEXTWIN(OXPROPDIALOG& owner);
};

class OXPROPTABSYMTEXTDIALOG : public OXPROPTABSYMTEXTWIN {
public:
    explicit OXPROPTABSYMTEXTDIALOG(OXPROPDIALOG& owner);

    void DISPLAYDATA() override;
    void BLANKDATA() override;
    bool SAVEDATA() override;
    void SAVEALL() override;
    void PBCOPYPROJECT();
    // The copy step of PBCOPYPROJECT from a chosen file; false when the
    // file is refused (the message is shown).
    bool COPYFROM(const std::string& file);
    // Records read by the last copy (it stops once every entry is served).
    int recordsRead() const { return recordsRead_; }

private:
    int recordsRead_ = 0;
};

// ---- symbol replacement ("031") -----------------------------------------------------------------

class OXPROPTABSYMBOLREPLACEWIN : public OXPROPTAB {
public:
    explicit OXPROPTABSYMBOLREPLACEWIN(OXPROPDIALOG& owner);
};

class OXPROPTABSYMBOLREPLACEDIALOG : public OXPROPTABSYMBOLREPLACEWIN {
public:
    explicit OXPROPTABSYMBOLREPLACEDIALOG(OXPROPDIALOG& owner);
    ~OXPROPTABSYMBOLREPLACEDIALOG() override;

    void DISPLAYDATA() override;
    void BLANKDATA() override;
    bool SAVEDATA() override;
    void SAVEALL() override;
    std::vector<std::string> ARESULTS() const override { return results_; }

    void INITSYMBOLSWAPS();
    void MODECONTROLS();
    void ENABLECONTROLS();
    void DISPLAYSLIDE(const std::string& symbolOz);
    void PBPICK();
    void PBDEL();

    const symbols::OXSYMSWAPMAN& swaps() const { return *swaps_; }
    const std::shared_ptr<symbols::OXSYMSWAP>& currentRule() const { return current_; }

private:
    std::unique_ptr<symbols::OXSYMSWAPMAN> swaps_;
    std::shared_ptr<symbols::OXSYMSWAP> current_;
    std::string layer_, colour_;
    std::vector<std::string> results_;
};

// Registers the four tabs with the object property dialog.
void registerObjectPropertyTabs();

}  // namespace tamo::objects
