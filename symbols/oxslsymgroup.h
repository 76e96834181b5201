#pragma once
// The group record: what one symbol group refers to (layers, types,
// applications, tags), stored as lines of full OZs in the group item's
// data memo, and the choice of the insertion layer.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "symbols/oxslsymlib.h"

namespace tamo::symbols {

class OXSLSYMGROUP {
public:
    static constexpr const char* KLAYERDEFAULTCOLOR = "7";

    OXSLSYMGROUP(OYOBPTR groupItem, OYOBSPTR layerTree, OYOBSPTR typeTree, OYOBSPTR appTree, OYOBSPTR attTree);

    bool READFROMOB();
    void SAVE2OB();
    bool SETLAYERS(const std::vector<OYOBPTR>& items);
    bool SETTYPES(const std::vector<OYOBPTR>& items);
    bool SETAPPS(const std::vector<OYOBPTR>& items);
    bool SETATTS(const std::vector<OYOBPTR>& items);
    // Entries carry the layer's position (1-based) as value. Position 0: the last entry.
    void LAYERS2LB(gui::ListBox& listBox, int position = 0) const;
    void APPS2LB(gui::ListBox& listBox) const;
    void ATTS2LB(gui::ListBox& listBox) const;
    // Entries carry the type's item number as value.
    void TYPES2LB(gui::ListBox& listBox, bool withNone = false, std::string_view typeOz = {}) const;
    void TYPES2LV(gui::ListView& listView, bool withNone = false, std::string_view typeOz = {}) const;
    void SETUPTYPESLV(gui::ListView& listView) const;
    int GETTYPEINDEX(std::string_view typeOz, bool withNone = false) const;
    bool APPDEFINED(std::string_view code) const;
    bool ATTDEFINED(std::string_view tagNumber) const;
    // False when the user cancelled the choice; sets _XCINSLAYER and _XCINSCOLOR.
    bool GETINSLAYER(QWidget* owner, bool calledByCad = false);
    std::string CDESCR() const;

    std::int16_t _XSIRC = 0;
    OYOBPTR _XOGROUPOB;
    OYOBSPTR _XOLAYERTREE, _XOTYPETREE, _XOAPPTREE, _XOATTTREE;
    std::vector<OYOBPTR> _XALAYERS, _XATYPES, _XAAPPS, _XAATTS;
    std::string _XCINSLAYER, _XCINSCOLOR;
};
using OXSLSYMGROUPPTR = std::shared_ptr<OXSLSYMGROUP>;

}  // namespace tamo::symbols
