/*
 * Lets the user choose a cabling system and labels the current drawing with it. The constructor
 * reads the systems, restores the last choice and remembers the drawing; SETUPOSYSTEM then builds
 * the structure tree of the chosen system, and MODECONTROLS decides whether OK can be pressed.
 * PBOK refreshes the cable run list where the mode needs it, then drives the engine in the order
 * INITDATA, GEN, WRITERESULTS, DESTROY. The list step and the engine get the same tree, so both
 * work on the same system.
 */
#include "results/labelling/autoadrdialog.h"

#include <QDialog>
#include <algorithm>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "cadlink/dispatchtable.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "drawings/oxdwgs.h"
#include "objects/oxi.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "results/labelling/autoadr.h"
#include "results/oxm.h"

namespace tamo::results {

namespace {

app::OYDEFAULTS* labellingDefaults() {
    app::OYSETUP* setup = app::appObject();
    return setup ? setup->_XODEFAULTS.get() : nullptr;
}

bool rebuildCableRunList(QWidget* owner, std::shared_ptr<classification::OYOBS> structure) {
    OXM oxm;
    oxm._XODWGS.READFROMDB({"IN"});
    return oxm.KABZL(owner, std::move(structure), false, false, true, {});
}

// A function-local static exists from its first use, whatever the order in which other static
// objects are set up. The reference lets setCableRunListStep replace the step in place.
AUTOADRDIALOG::CableRunListStep& cableRunListStep() {
    static AUTOADRDIALOG::CableRunListStep step = rebuildCableRunList;
    return step;
}

}  // namespace

// An empty function puts the real rebuild back, so a test can undo its replacement.
void AUTOADRDIALOG::setCableRunListStep(CableRunListStep step) {
    cableRunListStep() = step ? std::move(step) : CableRunListStep(rebuildCableRunList);
}

AUTOADRWIN::AUTOADRWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "AUTOADRWIN", calledByCad) {
    setCaption("Automatische Beschriftung");
}

AUTOADRDIALOG::AUTOADRDIALOG(QWidget* owner, bool calledByCad, bool plantAndLocation)
    : AUTOADRWIN(owner, calledByCad), plantAndLocation_(plantAndLocation) {
    setClassName("AUTOADRDIALOG");
    // Kept by name because PBOK must return to this drawing after the rebuild. It stays empty when
    // no drawing is open, and PBOK then skips the reopening.
    if (auto* dm = objects::docManager(); dm && dm->_XODOC) drawingFile_ = dm->_XODOC->_XCFILENAME;
    const app::OYSETUP* setup = app::appObject();
    systems_ = std::make_unique<classification::OYOSYSTEMS>(
        fs::join(setup ? setup->CSOFT2() : std::string(), "OXCM.INI").string());
    int position = 1;
    if (app::OYDEFAULTS* store = labellingDefaults())
        position = static_cast<int>(store->GETDEFAULT("AUTOADR_OSYSTEM", Value(1)).numberOr(1));
    auto& cb = get<gui::ComboBox>("CBOSYSTEM");
    for (int i = 1; i <= systems_->IHOWMANY(); ++i)
        if (auto s = systems_->GETOSYSTEMBYINDEX(i)) cb.addItem(s->_XCDESCR, std::to_string(i));
    // A position beyond the systems chooses the last; without systems nothing is chosen.
    if (cb.itemCount() > 0) cb.setCurrentItemNo(std::clamp(position, 1, cb.itemCount()));
    // Called directly because the handlers are connected only below, so the selection made above
    // does not reach LISTBOXSELECT.
    SETUPOSYSTEM();

    on("CBOSYSTEM", gui::Event::SelectionChanged, [this] { LISTBOXSELECT("CBOSYSTEM"); });
    on("LBOSYSTEM", gui::Event::SelectionChanged, [this] { LISTBOXSELECT("LBOSYSTEM"); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

AUTOADRDIALOG::~AUTOADRDIALOG() = default;

// Goes by the item's value, not its row: an index without a system gets no row, so with index 2
// absent, row 2 carries "3" and yields system 3. Answers nullptr when nothing is chosen.
std::shared_ptr<classification::OYOSYSTEM> AUTOADRDIALOG::chosenSystem() const {
    const auto& cb = get<gui::ComboBox>("CBOSYSTEM");
    const int no = cb.currentItemNo();
    return no > 0 ? systems_->GETOSYSTEMBYINDEX(static_cast<int>(num::val(cb.itemValue(no)))) : nullptr;
}

void AUTOADRDIALOG::SETUPOSYSTEM() {
    auto& lb = get<gui::ListBox>("LBOSYSTEM");
    lb.clear();
    tree_.reset();
    if (auto system = chosenSystem()) {
        tree_ = std::make_shared<classification::OYOBS>(
            fs::join(app::currentProjectDirectory(), "CMSTRUCT.DBF").string(), system);
        // Only top-level nodes are listed, and only in cable run mode. In drawing mode the list
        // stays empty, which is why MODECONTROLS asks for the mode before it counts the items.
        if (!GETEDBMODE()) {
            for (int i = 1; i <= tree_->IHOWMANY(); ++i) {
                auto item = tree_->GETOBBYINDEX(i);
                if (item && item->_XOLEVEL && item->_XOLEVEL->_XSILEVEL == 1) lb.addItem(item->_XCDESCR, item->_XCOZ);
            }
        }
    }
    MODECONTROLS();
}

bool AUTOADRDIALOG::GETEDBMODE() const {
    auto system = chosenSystem();
    if (!system) return false;
    const std::string text = common::trimSpaces(system->GETAPPDATA("AUTOADR_EDBMODE"));
    return !text.empty() && num::val(text) == 1;
}

void AUTOADRDIALOG::MODECONTROLS() {
    // Without a cabling system there is nothing to label.
    const bool on = chosenSystem() && (GETEDBMODE() || get<gui::ListBox>("LBOSYSTEM").itemCount() > 0);
    control("PBOK")->setEnabled(on);
}

void AUTOADRDIALOG::LISTBOXSELECT(const std::string& listName) {
    if (listName == "CBOSYSTEM") SETUPOSYSTEM();
}

void AUTOADRDIALOG::PBOK() {
    auto system = chosenSystem();
    if (!system) return;
    // Stored before the run, so the choice is remembered even when the labelling fails. The row
    // number is stored, matching the clamp against the item count in the constructor.
    if (app::OYDEFAULTS* store = labellingDefaults())
        store->SETDEFAULT("AUTOADR_OSYSTEM", Value(get<gui::ComboBox>("CBOSYSTEM").currentItemNo()));
    const bool drawingDatabase = GETEDBMODE();
    auto* dm = objects::docManager();
    if (!drawingDatabase) {
        // Its result is not looked at: the engine's loading fails by itself
        // when no cable run list can be read.
        (void)cableRunListStep()(window(), tree_);
        // The evaluation has opened other drawings' databases.
        if (dm && !drawingFile_.empty()) dm->OPENDOC(drawingFile_);
    }
    // Plant and location codes go to one fixed property, its number padded to four digits;
    // addresses go to the property named in the system's settings. An empty name there makes
    // WRITERESULTS answer false.
    const std::string target = plantAndLocation_ ? common::LEAD0(objects::OXI::KPROPAOK, 4)
                                                 : common::trimSpaces(system->GETAPPDATA("OXCM_SWADRPROP"));
    // The current drawing is fetched only now, after OPENDOC. The engine merely borrows the
    // drawing and the tree, so tree_ must not be replaced while it runs.
    auto engine = std::make_unique<AUTOADR>(system->_XSIINDEX, dm ? dm->_XODOC : nullptr, target, tree_.get(),
                                            plantAndLocation_, window());
    // When loading or writing fails, the dialog stays open and no "TERMINATE" is sent. The
    // engine's destructor then closes the result table.
    if (!engine->INITDATA(drawingDatabase)) return;
    engine->GEN();
    if (engine->WRITERESULTS()) {
        engine->DESTROY();
        setStatusToSend("TERMINATE");
        ENDDIALOG(0);
        return;
    }
    const std::string text = engine->WRITEERROR().empty()
                                 ? app::_T("Konfigurationsfehler beim Übertragen der Adressen.", "MBOX")
                                 : engine->WRITEERROR();
    app::MBOX(app::handleOf(window()), text, app::_T("Fehler", "MBOX"),
              gui::MB_OK | gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
}

void installLabellingRun() {
    // A call without an argument means address labelling; only a logical true selects plant and
    // location codes.
    cadlink::registerDialogClass("AUTOADRDIALOG", [](const std::optional<Value>& arg) {
        const bool plantAndLocation = arg && arg->logicalOr(false);
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<AUTOADRDIALOG>(nullptr, true, plantAndLocation));
    });
    cadlink::registerRoutine("OXAUTOADRBATCH", [](cadlink::TAMOCADCOM&) { (void)OXAUTOADRBATCH(); });
}

}  // namespace tamo::results
