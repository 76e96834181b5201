#pragma once
// The riser structure of a project: storeys with their heights, the shafts
// of each storey and the raceways in each shaft with their installation
// method, held as an item tree over "CMLINKS.DBF".
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cables/valinks.h"
#include "common/value.h"

namespace tamo::classification {
class OYOBS;
class OYOB;
class OBITEMDIALOG;
}  // namespace tamo::classification
namespace tamo::gui {
class ListBox;
}

namespace tamo::cables {

// One riser section, from one storey to the next.
struct OXCMLINKCABLE {
    OXCMLINKCABLE(std::string va = {}, double length = 0.0) : _XCVA(std::move(va)), _XFLENGTH(length) {}
    std::int16_t _XSIRC = 0;
    std::string _XCVA;
    double _XFLENGTH = 0.0;
    std::string _XCFROMLEVEL, _XCFROMSCHACHT, _XCFROMTRASSE;
    std::string _XCTOLEVEL, _XCTOSCHACHT, _XCTOTRASSE;
    std::string _XCFROMOZ, _XCTOOZ;
    std::string _XCKNR, _XCKABELART, _XCKABELDIM;
};

class OXCMLINKS : public tamo::Object {
public:
    std::string className() const override { return "OXCMLINKS"; }
    // Opens the methods (the given ones, or those of the project folder) and
    // the tree of the current project; _XSIRC -1 when either fails.
    explicit OXCMLINKS(VASPTR methods = nullptr);
    // Over a tree and methods already at hand.
    OXCMLINKS(std::shared_ptr<classification::OYOBS> tree, VASPTR methods);

    // Signed vertical distance in metres, positive upwards.
    double GETLENGTH(const std::string& startOz, const std::string& endOz) const;
    std::vector<OXCMLINKCABLE> GETCABLE(const std::string& startOz, const std::string& endOz) const;
    bool LEVELS2LB(gui::ListBox& listBox, const std::string& racewayOz, const std::string& selectOz) const;

    bool MODECMLINKDIALOG(classification::OBITEMDIALOG& dialog);
    bool CHECKCMLINKDIALOG(classification::OBITEMDIALOG& dialog);
    bool EXTRACMLINKDIALOG(classification::OBITEMDIALOG& dialog, QWidget* owner = nullptr);

    std::int16_t _XSIRC = 0;
    std::shared_ptr<classification::OYOBS> _XOOBS;
    VASPTR _XOVAS;

private:
    std::string part(const std::string& oz, int from, int to) const;
    long storeyNumber(const std::string& oz) const;
    std::string nameOf(const std::string& oz) const;
    std::vector<std::shared_ptr<classification::OYOB>> storeys() const;
    double heightOf(const classification::OYOB& storey) const;
};
using OXCMLINKSPTR = std::shared_ptr<OXCMLINKS>;

}  // namespace tamo::cables
