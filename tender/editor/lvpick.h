#pragma once
// The position pickers: one position of a revision's bill of quantities
// ("LV-Position wählen", also the main window's read-only browser), or
// several collected into a chosen list ("LV-Positionen wählen"). Neither
// owns a table: the caller hands the revision's positions, titles and OZ
// mask, and gets them back with the skip flag off and the kind filter as it
// was.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "tender/model/lv.h"

namespace tamo::gui {
class ImageList;
struct ListViewItem;
}  // namespace tamo::gui

namespace tamo::classification {
class OZMASKE;
}  // namespace tamo::classification

namespace tamo::tender {

class LVTITEL;
class LVSEEK;
class LVEDITOROWNER;
class LVSERVER;

// What a picker reads: any holder of a revision's tables.
struct LVPICKSOURCE {
    LV* lv = nullptr;
    LVTITEL* titel = nullptr;
    classification::OZMASKE* mask = nullptr;
    bool usable() const { return lv && titel && mask && lv->ODB(); }
};
LVPICKSOURCE pickSourceOf(LVEDITOROWNER& owner);
LVPICKSOURCE pickSourceOf(const LVSERVER& server);

// The tree, the list of the selected node and the seek, as both pickers use them.
class LVPICKCORE {
public:
    LVPICKCORE(app::_OXBASEDIALOG& dlg, const LVPICKSOURCE& source, bool skip, const std::vector<std::string>& filter,
               bool withClauses);
    ~LVPICKCORE();
    void setupList(gui::ListView& list, int ozChars);
    // Fills the tree (or, without title levels, the list with every position).
    void fill();
    // Selects the preset's title and the rows matching it; false when the
    // preset names nothing that could be selected.
    bool preset(const std::string& externalOz, const std::string& lbub, const std::string& upos, bool ozAlone);
    // The tree node's positions into the list.
    void showNode();
    std::string node() const;
    // One search; on a hit the tree and the list go to the position, the row
    // becoming the only selected one (none when the list hides it).
    bool seek();
    // The record a row holds; 0 for none.
    static std::uint32_t recordOf(const gui::ListViewItem& item);
    int rowOfRecord(const gui::ListView& list, std::uint32_t rec) const;
    void restore();

    LVPICKSOURCE src;
    std::unique_ptr<LVSEEK> engine;

private:
    app::_OXBASEDIALOG& dlg_;
    bool withClauses_;
    bool restored_ = false;
    bool filling_ = false;
    bool single_ = false;
    std::unique_ptr<gui::ImageList> treeImages_, listImages_;
};

class KXLVPICKWIN : public app::_OXBASEDIALOG {
public:
    KXLVPICKWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "ZAZAPickWIN", calledByCad) {}
};

class KXLVPICKDIALOG : public KXLVPICKWIN {
public:
    KXLVPICKDIALOG(QWidget* owner, bool calledByCad, const LVPICKSOURCE& source, const std::string& presetOz = {},
                   const std::string& presetLbub = "     ", const std::string& presetUpos = "   ", bool skip = true,
                   const std::vector<std::string>& filter = {}, bool ozAlone = false, const std::string& seekText = {});
    ~KXLVPICKDIALOG() override;

    // The data holder's position table.
    LV* OLV() const { return core_ ? core_->src.lv : nullptr; }
    void TREEVIEWSELECTIONCHANGED();
    void LISTVIEWITEMCHANGED() { MODECONTROLS(); }
    void LISTVIEWMOUSEBUTTONDOUBLECLICK();
    void MODECONTROLS();
    void PBSEEK();
    void PBOK();
    void CLEANUP() override;

    std::string _XCOZ, _XCLBUB, _XCUPOS, _XCKURZTEXT;

private:
    std::unique_ptr<LVPICKCORE> core_;
};

class KXLVPICKMULTIWIN : public app::_OXBASEDIALOG {
public:
    explicit KXLVPICKMULTIWIN(QWidget* owner) : _OXBASEDIALOG(owner, "ZAZAPickMultiWIN") {}
};

class KXLVPICKMULTIDIALOG : public KXLVPICKMULTIWIN {
public:
    KXLVPICKMULTIDIALOG(QWidget* owner, const LVPICKSOURCE& source, const std::string& presetOz = {},
                        const std::string& presetLbub = "     ", const std::string& presetUpos = "   ",
                        bool skip = true, const std::vector<std::string>& filter = {});
    ~KXLVPICKMULTIDIALOG() override;

    void TREEVIEWSELECTIONCHANGED();
    std::string CTITEL() const;
    bool LVR() const;
    bool VRPICKED();
    int SEEKPICKEDBYREC(std::uint32_t rec) const;
    void SETSELECTEDPOS();
    void SETSELECTEDPICKED();
    void SETSELECTED();
    void DISPATCHLVS(const std::string& listName) override;
    void MODECONTROLS();
    void PBSEEK();
    void PBADD();
    void PBREMOVE();
    void PBOK();
    void CLEANUP() override;

    std::vector<POSRECORD> _XACLIPBOARD;

private:
    std::unique_ptr<LVPICKCORE> core_;
    std::vector<int> pos_, picked_;
};

// Registers both pickers with the main window's later-dialog registry.
void installPositionPickers();

// The records the multiple picker hands over in its result: one array per
// record of {value, field name} pairs.
std::vector<POSRECORD> PICKEDRECORDS(const Value& v);

}  // namespace tamo::tender
