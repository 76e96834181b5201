#pragma once
// The board structure's ordering system and the terms its item dialogs use,
// shared by the distribution manager and the reconciliation with the cable
// manager.
#include <memory>
#include <string>

#include "classification/obitemdialog.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"

namespace tamo::boards {

// The window as the explorer's client: the board structure and the rules of
// its item dialogs.
class UVSTRUCTCLIENT : public classification::OBEXPLORERCLIENT {
public:
    explicit UVSTRUCTCLIENT(std::shared_ptr<classification::OYOBS> tree) {
        _XOOBS = std::move(tree);
        callbacks = client();
    }
    std::string className() const override { return "UVMANDIALOG"; }
    // Captions of the item dialog's text and shortcut boxes for boards and busbars.
    static bool OSYSTEMCALLBACKMODE(classification::OBITEMDIALOG& dialog);
    // A board needs a designation.
    static bool CHECKSTRUCTDIALOG(classification::OBITEMDIALOG& dialog);
    classification::OBDIALOGCLIENT client() const { return {OSYSTEMCALLBACKMODE, CHECKSTRUCTDIALOG}; }
};

// The board structure's ordering system: system 1 of "OXV.INI" in the
// profile folder; none when it is not configured.
classification::OYOSYSTEMPTR BOARDSYSTEM();

}  // namespace tamo::boards
