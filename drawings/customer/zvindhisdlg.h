#pragma once
// "Index-Historie": the archived index states of one register number with
// its current state last, internal or external view. It only displays.
#include <string>

#include "app/ui/oxbasedialog.h"

namespace tamo::drawings {

class ZV;

class ZVINDHISWIN : public app::_OXBASEDIALOG {
public:
    explicit ZVINDHISWIN(QWidget* owner);
};

class ZVINDHISDIALOG : public ZVINDHISWIN {
public:
    // `number` as the page's internal-number field holds it.
    ZVINDHISDIALOG(QWidget* owner, ZV& reg, std::string number);

    // The history of the chosen view, its columns first.
    void DISPLAYDATA();
    void PBOK();

private:
    ZV& reg_;
    std::string number_;
};

}  // namespace tamo::drawings
