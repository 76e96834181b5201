#include "symbols/groupdialogs.h"

#include "cadlink/dispatchtable.h"
#include "common/strings.h"
#include "symbols/oxsl.h"
#include "symbols/oxslsym.h"
#include "symbols/oxslsyms.h"
#include "symbols/symlinks.h"

namespace tamo::symbols {

void OXGROUPPLACEDIALOG::startSymbolFromStore(const std::string& symbolKey, const std::string& typeKey) {
    const std::string oz = common::trimSpaces(defaultText(symbolKey, ""));
    const std::string type = defaultText(typeKey, "0");
    symbol_ = !oz.empty() && library_ && library_->_XOSYMS ? library_->_XOSYMS->GETSYM(oz) : nullptr;
    if (!symbol_) return;
    symbol_->_XCTYPEOZ = type;
    symbol_->SETTYPEATTTRIBS(library_);
}

void OXGROUPPLACEDIALOG::storeSymbol(const std::string& symbolKey, const std::string& typeKey) const {
    if (!symbol_) return;
    symbolSettings().SETDEFAULT(symbolKey, Value(symbol_->_XCOZ));
    symbolSettings().SETDEFAULT(typeKey, Value(symbol_->_XCTYPEOZ));
}

void OXGROUPPLACEDIALOG::pressStoredCode(const std::vector<std::string>& buttons, const std::string& code) {
    const std::string c = common::trimSpaces(code);
    std::size_t pressed = buttons.size() - 1;
    for (std::size_t i = 0; i + 1 < buttons.size(); ++i)
        if (c == std::to_string(i + 1)) pressed = i;
    for (std::size_t i = 0; i < buttons.size(); ++i) get<gui::Button>(buttons[i]).setChecked(i == pressed);
}

void installGroupPlacementDialogs() {
    cadlink::registerDialogClass("OXAUFTEILDIALOG", [](const std::optional<Value>& arg) {
        return std::make_unique<OXAUFTEILDIALOG>(nullptr, true, arg && arg->isLogical() && arg->logical());
    });
    cadlink::registerDialogClass("SYMGROUPRADIUSDIALOG", [](const std::optional<Value>&) {
        return std::make_unique<SYMGROUPRADIUSDIALOG>(nullptr, true);
    });
    cadlink::registerDialogClass("SYMGROUPGRIDDIALOG", [](const std::optional<Value>&) {
        return std::make_unique<SYMGROUPGRIDDIALOG>(nullptr, true);
    });
}

}  // namespace tamo::symbols
