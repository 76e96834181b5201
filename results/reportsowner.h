#pragma once
// What an opener hands the output dialog, which comes later and is opened
// by class name: its report list, its window and, for the customer list
// dialogs, their lists.
#include <string>

#include "common/value.h"

class QWidget;

namespace tamo::app {
class OXDBSERVER;
}
namespace tamo::data {
class OXREPORTS;
}
namespace tamo::gui {
class ListView;
}

namespace tamo::results {

struct TakeOffErrorsOwner;

// What an opener offers the output dialog: its report list and its window
// (taken out of the topmost band while Excel comes to the front).
class OXREPORTSOWNER {
public:
    virtual ~OXREPORTSOWNER() = default;
    virtual const data::OXREPORTS* OREPORTS() const = 0;
    virtual QWidget* ownerWindow() const = 0;

    // What the customer list dialogs offer their lists; an opener that is
    // none of them keeps these answers (no list, no take-off, no table).
    // The owner's list view: the drawings of the take-off, or the drawing
    // numbers of the register list.
    virtual const gui::ListView* OLV() const { return nullptr; }
    // The take-off engine of the take-off dialog.
    virtual const TakeOffErrorsOwner* OMASSEN() const { return nullptr; }
    // The AFL table the AFL list dialog holds open, in its own order.
    virtual app::OXDBSERVER* ODB() const { return nullptr; }
    // Whether the register list shows internal drawing numbers.
    virtual bool LINTERN() const { return true; }
    // Register designation, project number and description for the header.
    virtual std::string CPZL() const { return {}; }
    virtual std::string CPN() const { return {}; }
    virtual std::string CPB() const { return {}; }
};

// The owner as it travels through the later-dialog registry: the arguments
// of "OXREPORTSDIALOG" are the report group and this object.
class OXREPORTSARGS : public tamo::Object {
public:
    explicit OXREPORTSARGS(OXREPORTSOWNER* o = nullptr) : owner(o) {}
    std::string className() const override { return "OXREPORTSARGS"; }
    OXREPORTSOWNER* owner = nullptr;
};

}  // namespace tamo::results
