#pragma once
// The materials tab of the object property dialog: per symbol
// entry the positions of the project's base bill of quantities the symbol
// stands for, kept as property triples from 1000 (key, short text,
// quantity) in the entry's cargo; and the quantity dialog it opens.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "objects/dialogs/oxprop.h"
#include "tender/model/revisiontables.h"

namespace tamo::classification {
class OZMASKE;
}  // namespace tamo::classification

namespace tamo::tender {
class KXPROJEKTANGABEN;
class LVTITEL;
class LV;
}  // namespace tamo::tender

namespace tamo::objects {

class MSPTABLVMENGEWIN : public app::_OXBASEDIALOG {
public:
    MSPTABLVMENGEWIN(QWidget* owner, const std::string& resource = "MSPTabLVMengeWin")
        : _OXBASEDIALOG(owner, resource) {}
};

// One quantity from 0 to 999.9; OK leaves it in _XFMENGE.
class MSPTABLVMENGEDIALOG : public MSPTABLVMENGEWIN {
public:
    MSPTABLVMENGEDIALOG(QWidget* owner, double quantity, const std::string& resource = "MSPTabLVMengeWin");
    bool CHECKINPUT();
    void PBOK();

    double _XFMENGE = 0;
};

// The same dialog under its second resource.
class OXPROPTABMSPECMENGEDIALOG : public MSPTABLVMENGEDIALOG {
public:
    OXPROPTABMSPECMENGEDIALOG(QWidget* owner, double quantity)
        : MSPTABLVMENGEDIALOG(owner, quantity, "oxPropTabMatMengeWIN") {
        setClassName("OXPROPTABMSPECMENGEDIALOG");
    }
};

// A quantity as the triples keep it: one decimal, at most five characters.
std::string materialQuantityText(double quantity);

class OXPROPTABMSPECWIN : public OXPROPTAB {
public:
    explicit OXPROPTABMSPECWIN(OXPROPDIALOG& owner) : OXPROPTAB(owner, "oxPropTabMatWin") {}
};

class OXPROPTABMSPECDIALOG : public OXPROPTABMSPECWIN {
public:
    explicit OXPROPTABMSPECDIALOG(OXPROPDIALOG& owner);
    ~OXPROPTABMSPECDIALOG() override;

    bool OPENLV();
    // Shows the current entry's triples, making row `row` current (0: the
    // last); FALSE when the tab is blank.
    bool SHOWDATA(int row = 0);
    void DISPLAYDATA() override { SHOWDATA(); }
    void BLANKDATA() override;
    bool SAVEDATA() override { return true; }
    bool SAVEALL() override;
    void CLEANUP() override;
    void DISPATCHLVS(const std::string& listName) override;
    void SETSELECTED();
    void MODECONTROLS();

    void PBNEW();
    void PBEDIT();
    void PBMENGE();
    void PBDEL();
    void PBCOPY();
    void PBCUT();
    void PBPASTE();
    void PBBASELV();
    void PBCOPYPROJECT();

    // What the position picker reads.
    classification::OZMASKE* OOZMASKE() const { return mask_.get(); }
    tender::LVTITEL* OTITEL() const { return tables_ ? tables_->titles().get() : nullptr; }
    tender::LV* OLV() const { return tables_ ? tables_->positions().get() : nullptr; }
    tender::KXPROJEKTANGABEN* OPA() const { return pa_.get(); }
    int baseRevision() const { return baseRev_; }
    std::size_t clipboardSize() const { return clipboard_.size(); }

private:
    using Row = std::array<OXIPROPPTR, 3>;
    OXIOBJECT* currentEntry() const;
    Row rowProps(int no) const;
    int nextFreeId() const;
    void deleteRows(const std::vector<int>& rows);
    // The key as the triples keep it, from the picker's answer.
    std::string keyOf(const std::string& externalOz, const std::string& lbub, const std::string& upos) const;
    // Runs the picker; false when it was not confirmed.
    bool pick(const std::string& oz, const std::string& lbub, const std::string& upos,
              const std::vector<std::string>& filter, std::array<std::string, 4>& answer,
              const std::string& seekText = {});

    std::int16_t baseRev_ = 0;
    std::shared_ptr<tender::KXPROJEKTANGABEN> pa_;
    std::unique_ptr<classification::OZMASKE> mask_;
    std::optional<tender::RevisionTables> tables_;
    std::string lastOz_, lastLbub_, lastUpos_;
    std::vector<int> selected_;
    std::vector<Row> clipboard_;
};

// Registers the tab for the application code "003".
void installMaterialsTab();

// The picker's initial seek text when a position is added to a symbol
// entry: the customer adaptations install their rule (the entry's product
// code); the built-in gives none. nullptr restores the built-in.
using MaterialSeekText = std::function<std::string(const OXIOBJECT& entry)>;
void setMaterialSeekText(MaterialSeekText rule);

}  // namespace tamo::objects
