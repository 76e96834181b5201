#pragma once
// The two list dialogs of the exchange-file imports: the record kinds a
// GAEB 90 file holds that the import passes over (go on or cancel), and the
// ordinal numbers of imported entries the target bill of quantities lacks
// (a notice). Plain dialogs of the GUI layer, without the CAD protocol.
#include <string>
#include <vector>

#include "tender/legacy/oxldialog.h"

class QWidget;

namespace tamo::tender::legacy {

class GAEBSANOTSUPPORTEDWIN : public _OXLDIALOG {
public:
    explicit GAEBSANOTSUPPORTEDWIN(QWidget* owner);
};

// The list shows the kinds sorted, whatever order they come in. IRC holds
// the end code: 0 "Weiter", 2 "Abbrechen" and closing, 3 an end without code.
class GAEBSANOTSUPPORTEDDIALOG : public GAEBSANOTSUPPORTEDWIN {
public:
    GAEBSANOTSUPPORTEDDIALOG(QWidget* owner, const std::vector<std::string>& kinds);
    void PUSHBUTTON1();
    void PUSHBUTTON2();
    void ENDDIALOG(int code = 3);
    int IRC = 2;
};

class GAEB84INNOGOODWIN : public _OXLDIALOG {
public:
    explicit GAEB84INNOGOODWIN(QWidget* owner);
};

// The ordinal numbers in the caller's order, the first selected.
class GAEB84INNOGOODDIALOG : public GAEB84INNOGOODWIN {
public:
    GAEB84INNOGOODDIALOG(QWidget* owner, const std::vector<std::string>& numbers);
    void PUSHBUTTON1();
};

// Opens the ordinal-number list for the importers of other subsystems,
// which reach it by its class name.
void installLegacyImportDialogs();

}  // namespace tamo::tender::legacy
