#pragma once
// The new drawing number of the customer edition ZUV: asks for the sheet
// format and the document type of the new drawing.
#include <string>

#include "app/ui/oxbasedialog.h"

namespace tamo::editions {

class ZUVZLNEWWIN : public app::_OXBASEDIALOG {
public:
    explicit ZUVZLNEWWIN(QWidget* owner) : _OXBASEDIALOG(owner, "ZUVZLNEWWIN") {}
};

class ZUVZLNEWDIALOG : public ZUVZLNEWWIN {
public:
    explicit ZUVZLNEWDIALOG(QWidget* owner);
    void PBOK();

    // Set by OK only: the format "0".."4" (Din A0..A4) and the document
    // type "CAD", "PZL" or "MAN".
    std::string _XCFORMAT;
    std::string _XCID;
};

// Registers the batch plot and the new drawing number with the later dialogs.
void installZuvDialogs();

}  // namespace tamo::editions
