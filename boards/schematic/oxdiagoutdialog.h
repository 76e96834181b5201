#pragma once
// The diagram output dialog: what the schematic generator draws for one
// cabling system, stored per system in the defaults store, and the start of
// the generation ("> CAD"). Beside it the wiring options dialog it opens and
// the page set-up dialog.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "boards/schematic/oxdiagmodel.h"
#include "common/value.h"
#include "platform/gui/controls.h"

namespace tamo::classification {
class OYOSYSTEM;
}

namespace tamo::boards::schematic {

class OXDIAG;

// The schematic's keys of the defaults store: a missing key is created with
// its default on first read; without a store the default is the answer and
// nothing is kept.
double diagDefault(const std::string& key, double def);
std::string diagDefaultText(const std::string& key, const std::string& def);
void setDiagDefault(const std::string& key, const Value& value);

// The prototype entry of [PROTO_DIAG] in "DWGMAN.INI"; missing keys read as zero.
struct OXDIAGPROTO {
    std::string name;
    int maxCols = 0;
    int maxRows = 0;
    double offsetX = 0;
    double offsetY = 0;
    bool paperSpace = false;
};
// The prototype names of [PROTO_DIAG], in list order.
std::vector<std::string> diagPrototypes();
OXDIAGPROTO diagPrototype(const std::string& name);

// The zones offered for the zone of an object: at most the first five of
// ordering system 1 of "OXI.INI", each with the property ("0344" ... "0348")
// that holds an object's n-th zone.
std::vector<std::pair<std::string, std::string>> diagZoneChoices();

class OXDIAGOUTWIN : public app::_OXBASEDIALOG {
public:
    explicit OXDIAGOUTWIN(QWidget* owner) : _OXBASEDIALOG(owner, "OXDIAGOUTWIN") {}
};

class OXDIAGOUTDIALOG : public OXDIAGOUTWIN {
public:
    // The generator's steps and the dialogs "> CAD" and "Linien-Sortierung ..."
    // run; each empty member is the generator's own.
    struct Steps {
        std::function<bool(OXDIAG&)> initData;
        std::function<bool(OXDIAG&, int depth, const OXDIAGOBJECTPTR& root, int columnLimit)> prepareGen;
        std::function<bool(OXDIAG&, const classification::OYOSYSTEM&, int depth, QWidget* owner,
                           const std::string& prototype)>
            gen;
        // The line-order dialog; its result code.
        std::function<int(QWidget* owner, OXDIAG&)> sortDialog;
        std::function<void(QWidget* owner)> launchLog;
    };

    // The called-by-CAD flag is not used: the dialog always belongs to its owner.
    OXDIAGOUTDIALOG(QWidget* owner, bool calledByCad, OXDIAG& diag, const classification::OYOSYSTEM& system,
                    Steps steps = {});

    void PBCAD();
    bool CHECKINPUT();
    void MODECONTROLS();
    void LISTBOXSELECT();
    void PBWIRINGOPTIONS();
    void PBSORT();
    void controlEvent(gui::Control& c, gui::Event ev) override;

    const std::string& keyPrefix() const { return prefix_; }
    // The object of the selected schematic root, nullptr when none.
    OXDIAGOBJECTPTR selectedRoot() const;

private:
    void fillZones();
    void fillPrototypes();
    int depthValue() const;
    std::int16_t cableTextMode() const;
    static std::int16_t comboConstant(const gui::ComboBox& list);

    OXDIAG& diag_;
    const classification::OYOSYSTEM& system_;
    Steps steps_;
    std::string prefix_;
};

class OXWIRINGOPTIONSWIN : public app::_OXBASEDIALOG {
public:
    explicit OXWIRINGOPTIONSWIN(QWidget* owner) : _OXBASEDIALOG(owner, "OXWIRINGOPTIONSWIN") {}
};

// The wiring options: two keys of the cabling system, five of the whole project.
class OXWIRINGOPTIONSDIALOG : public OXWIRINGOPTIONSWIN {
public:
    OXWIRINGOPTIONSDIALOG(QWidget* owner, bool calledByCad, const std::string& keyPrefix);
    void PBOK();

private:
    std::string prefix_;
};

class OXDIAGPAGEWIN : public app::_OXBASEDIALOG {
public:
    explicit OXDIAGPAGEWIN(QWidget* owner) : _OXBASEDIALOG(owner, "OXDIAGPAGEWIN") {}
};

// Rows and columns of a page, at least what the field matrix needs.
class OXDIAGPAGEDIALOG : public OXDIAGPAGEWIN {
public:
    OXDIAGPAGEDIALOG(QWidget* owner, bool calledByCad, OXDIAG& diag, const std::string& keyPrefix);
    void PBFIT();
    void PBOK();

private:
    OXDIAG& diag_;
    std::string prefix_;
};

}  // namespace tamo::boards::schematic
