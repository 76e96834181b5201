/*
 * Gives the symbol code replaceable access to the program's settings, dialogs and visualisation
 * data. The accessors answer from whatever was installed last, and a null pointer or an empty
 * factory brings the built-in back. Installed settings and dialogs are held as plain pointers, so
 * their owner must keep them alive until they are replaced. The built-in settings ask the
 * application anew on each call and keep no copy.
 */
#include "symbols/symlinks.h"

#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "common/numtext.h"

namespace tamo::symbols {

namespace {
SymbolSettings gBuiltInSettings;
SymbolSettings* gSettings = &gBuiltInSettings;
SymbolDialogLinks gBuiltInDialogs;
SymbolDialogLinks* gDialogs = &gBuiltInDialogs;
}  // namespace

SymbolSettings::~SymbolSettings() = default;

std::string SymbolSettings::masterDataDirectory() { return app::masterDataDirectory(); }

std::string SymbolSettings::libraryDataDirectory() {
    const auto* setup = app::appObject();
    if (!setup) return {};
    // A folder named by the defaults object goes before the one of the setup; an empty text there
    // counts as not set. The symbol-file directory is chosen by the same rule.
    if (setup->_XODEFAULTS && !setup->_XODEFAULTS->TPXGETILIB_DB().empty()) return setup->_XODEFAULTS->TPXGETILIB_DB();
    return setup->CSOFT2();
}

std::string SymbolSettings::symbolFileDirectory() {
    const auto* setup = app::appObject();
    if (!setup) return {};
    if (setup->_XODEFAULTS && !setup->_XODEFAULTS->TPXGETILIB_ILIB().empty())
        return setup->_XODEFAULTS->TPXGETILIB_ILIB();
    return setup->CILIB();
}

std::optional<std::string> SymbolSettings::managedSymbolFolder() {
    const auto* ws = app::workspaceSetup();
    // No value means that the managed mode is off, which a caller can tell from a managed
    // workspace whose folder text is empty.
    if (ws && ws->_XLACTIVE) return ws->_XCMVLT_MWS_SYMLIB;
    return std::nullopt;
}

std::optional<std::string> SymbolSettings::managedLibraryNumber() {
    const auto* ws = app::workspaceSetup();
    if (ws && ws->_XLACTIVE) return ws->_XCMVLT_MWS_SYMLIBNO;
    return std::nullopt;
}

std::string SymbolSettings::seedDirectory() {
    const auto* setup = app::appObject();
    return setup ? setup->CPROTO() : std::string();
}

Value SymbolSettings::GETDEFAULT(const std::string& key, const Value& def) {
    auto* setup = app::appObject();
    if (!setup || !setup->_XODEFAULTS) return def;
    return setup->_XODEFAULTS->GETDEFAULT(key, def);
}

bool SymbolSettings::SETDEFAULT(const std::string& key, const Value& value) {
    auto* setup = app::appObject();
    // Without a defaults store the value is dropped and false is returned, while GETDEFAULT then
    // hands back the caller's default.
    if (!setup || !setup->_XODEFAULTS) return false;
    return setup->_XODEFAULTS->SETDEFAULT(key, value);
}

SymbolSettings& symbolSettings() { return *gSettings; }
void setSymbolSettings(SymbolSettings* settings) { gSettings = settings ? settings : &gBuiltInSettings; }

std::string defaultText(const std::string& key, const std::string& def) {
    const Value v = symbolSettings().GETDEFAULT(key, Value(def));
    if (v.isText()) return v.text();
    // A value that is neither text nor number falls through to the default, just like a key that
    // is not stored.
    if (v.isNumber()) return num::toText(v.number(), 0);
    return def;
}

SymbolDialogLinks::~SymbolDialogLinks() = default;

// Not available until the layer choice is installed: nothing is chosen.
LayerChoiceResult SymbolDialogLinks::pickLayer(QWidget*, bool, const LayerChoice&) { return {}; }

// Not available until the size dialog is installed: the insertion is cancelled.
std::optional<std::pair<double, double>> SymbolDialogLinks::pickSize(QWidget*, bool, const OXSLSYM&) {
    return std::nullopt;
}

SymbolDialogLinks& symbolDialogLinks() { return *gDialogs; }
void setSymbolDialogLinks(SymbolDialogLinks* links) { gDialogs = links ? links : &gBuiltInDialogs; }

namespace {

// The factory sits in a function-local static, so it is constructed on first use and can be set
// even while other globals are still being initialised.
SymbolVisFactory& symbolVisFactorySlot() {
    static SymbolVisFactory factory;
    return factory;
}

}  // namespace

SymbolVisData::~SymbolVisData() = default;

bool SymbolVisData::REINIT() {
    added.clear();
    return true;
}

bool SymbolVisData::ADDVISDATA(const std::string& text) {
    // Blocks are appended without a separator, so a text must bring its own line ends.
    added += text;
    return true;
}

bool SymbolVisData::SORT() { return true; }

void SymbolVisData::SHOW(QWidget* owner, bool, const std::string&) { app::NOTIMPLEMENTED(app::handleOf(owner)); }

std::shared_ptr<SymbolVisData> createSymbolVisData() {
    if (const auto& factory = symbolVisFactorySlot()) return factory();
    return std::make_shared<SymbolVisData>();
}

void setSymbolVisFactory(SymbolVisFactory factory) { symbolVisFactorySlot() = std::move(factory); }

}  // namespace tamo::symbols
