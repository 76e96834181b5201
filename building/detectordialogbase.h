#pragma once
// What the three detector-placement dialogs share (the demand dialog, the
// NFPA 72 demand and the BS 5839 dialog): their page with the symbol
// picture, the program's symbol library and the drawing's settings record,
// the symbol the layout is drawn with, the choice of its layer and the
// layout list handed to CAD. Each dialog keeps its own steps.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"

class QWidget;
namespace tamo::common {
class OXICON;
}
namespace tamo::objects {
class OXIOBJECTSETTINGS;
}
namespace tamo::symbols {
class OXSL;
class OXSLSYM;
}  // namespace tamo::symbols

namespace tamo::building {

class DETECTORDIALOGBASE : public app::_OXBASEDIALOG {
public:
    // The page `resource` with its symbol picture OXICON1.
    DETECTORDIALOGBASE(QWidget* owner, const char* resource, bool calledByCad);

    const std::shared_ptr<symbols::OXSLSYM>& symbol() const { return sym_; }
    // Insertion layer and colour of the symbol (see fdshared::chooseLayer);
    // false without a library or symbol, or when none was chosen.
    bool GETLAYER(bool preview);

protected:
    // The program's symbol library and the drawing's settings record, which
    // every step needs; false, with the dialog's status -1, without either.
    bool takeLibraryAndSettings();
    // The library's symbol `oz` the dialog starts with (none when it is empty
    // or unknown); with `typeOz`, of that type with its attributes.
    void takeSymbol(const std::string& oz, const std::string* typeOz = nullptr);
    bool checked(const char* name) const;
    // The symbol chosen in the symbol picker, offered with the current one;
    // null when the picker was cancelled or named no symbol of the library.
    // `typeOz` gets the type the picker answered, when it answered one.
    std::shared_ptr<symbols::OXSLSYM> pickSymbol(std::optional<std::string>* typeOz = nullptr);
    // The layout `list` as the symbol writes it for CAD on the chosen layer
    // (empty when the user cancelled its size prompt).
    std::vector<std::string> layoutResults(std::vector<std::string> list);

    common::OXICON* OXICON1 = nullptr;
    symbols::OXSL* library_ = nullptr;
    std::shared_ptr<symbols::OXSLSYM> sym_;
    std::shared_ptr<objects::OXIOBJECTSETTINGS> settings_;
    std::string layer_, colour_;
};

}  // namespace tamo::building
