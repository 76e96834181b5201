#pragma once
// What the symbol records need of the program around them: the library
// folders, the per-project defaults store and the layer choice of the
// symbol manager. The built-in settings read the application object; the
// built-in layer choice and size dialog are not available (they cancel). The real choice is
// installed at start-up (installSymbolDialogs); tests install fakes.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "classification/oyob.h"
#include "common/value.h"

class QWidget;

namespace tamo::symbols {

class OXSLSYMGROUP;
class OXSLSYM;

class SymbolSettings {
public:
    virtual ~SymbolSettings();
    // The master-data directory, the library data directory (OXSL.DBF,
    // OXSL.INI, OXSLGR.DBF) and the symbol-file directory (one folder per library).
    virtual std::string masterDataDirectory();
    virtual std::string libraryDataDirectory();
    virtual std::string symbolFileDirectory();
    // In managed-workspace mode its symbol folder, else nothing.
    virtual std::optional<std::string> managedSymbolFolder();
    // In managed-workspace mode the number of its symbol library, else nothing.
    virtual std::optional<std::string> managedLibraryNumber();
    // The folder of the seed files (the cell library seed).
    virtual std::string seedDirectory();
    // The per-project defaults store.
    virtual Value GETDEFAULT(const std::string& key, const Value& def);
    virtual bool SETDEFAULT(const std::string& key, const Value& value);
};
SymbolSettings& symbolSettings();
void setSymbolSettings(SymbolSettings* settings);  // nullptr: the built-in ones

// A default as text (numbers without decimals when whole).
std::string defaultText(const std::string& key, const std::string& def);

// One layer choice: either the {text, layer item} pairs or a group record
// whose layers fill the list.
struct LayerChoice {
    std::vector<std::pair<std::string, classification::OYOBPTR>> layers;
    OXSLSYMGROUP* group = nullptr;
    int position = 1;
    bool filterMode = false;
};
struct LayerChoiceResult {
    bool confirmed = false;
    classification::OYOBPTR layer;
    int position = 0;
};

class SymbolDialogLinks {
public:
    virtual ~SymbolDialogLinks();
    // The layer choice list; opened for the CAD side it answers the CAD
    // side itself on confirmation.
    virtual LayerChoiceResult pickLayer(QWidget* owner, bool calledByCad, const LayerChoice& choice);
    // The size dialog of a symbol of insert mode 3: length and width, or
    // nothing when cancelled.
    virtual std::optional<std::pair<double, double>> pickSize(QWidget* owner, bool calledByCad, const OXSLSYM& symbol);
};
SymbolDialogLinks& symbolDialogLinks();
void setSymbolDialogLinks(SymbolDialogLinks* links);  // nullptr: the built-in ones

// The display data of the CAD visualisation, to which the clash list hands
// the objects to go to. The built-in keeps the blocks it is given and its
// SHOW gives the notice that the step is not available; the CAD
// visualisation installs its own data and display dialog at start-up.
class SymbolVisData {
public:
    virtual ~SymbolVisData();
    virtual bool REINIT();
    // Adds the blocks ("[HANDLE]" .. "[ENDOBJECT]") of a text.
    virtual bool ADDVISDATA(const std::string& text);
    virtual bool SORT();
    virtual void SHOW(QWidget* owner, bool calledByCad, const std::string& caption);

    // The text as added, for the built-in.
    std::string added;
};
using SymbolVisFactory = std::function<std::shared_ptr<SymbolVisData>()>;
std::shared_ptr<SymbolVisData> createSymbolVisData();
void setSymbolVisFactory(SymbolVisFactory factory);  // empty: the built-in

// Installs the symbol dialogs of this folder in the program's wiring.
void installSymbolDialogs();
// The CAD services of the library's update sets and overview file, and the
// library the CAD service routines answer from.
void installLibraryServices();

}  // namespace tamo::symbols
