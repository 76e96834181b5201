/*
 * Binds outlines from the CAD side to room and zone items of the building tree, through three
 * dialogs that share one tree view and one RoomTree. The base constructor opens and fills the
 * tree; a selection change then looks the item up anew and decides whether OK is enabled. Saving
 * puts the received outline into the item and answers it, picking only answers, and importing
 * updates or inserts items from a file. Changes are made in memory first and count only once
 * SAVE2DB succeeds.
 */
#include "building/roomoutlinedialogs.h"

#include <algorithm>

#include <QDialog>

#include "app/ui/laterdialog.h"

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/oytreeview.h"
#include "building/roommanager.h"
#include "cadlink/dispatchtable.h"
#include "classification/obsviews.h"
#include "classification/osystemlater.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/strings.h"
#include "common/winhelpers.h"
#include "objects/oxiobject.h"
#include "objects/oxregiondata.h"
#include "objects/uda.h"
#include "objects/udaset.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"

namespace tamo::building {

namespace {

constexpr std::size_t kRegionFileLineChars = 80;
const char* const kRegionNameSeparator = "_|_";

std::string outlineValueText(const Value& v) { return v.isText() ? v.text() : std::string(); }

}  // namespace

// ---------------------------------------------------------------- save dialog

OB3MANSAVEREGIONDIALOG::OB3MANSAVEREGIONDIALOG(QWidget* owner, bool calledByCad)
    : OB3MANSAVEREGIONWIN(owner, calledByCad) {
    setClassName("OB3MANSAVEREGIONDIALOG");
    adopt<app::OYTREEVIEW>("TVOBS");
    // The handlers call through this, so a click reaches the derived class's override; INIT below
    // still runs the base MODECONTROLS, because the derived part does not exist yet.
    on("TVOBS", gui::Event::SelectionChanged, [this] { TREEVIEWSELECTIONCHANGED(); });
    on("TVOBS", gui::Event::DoubleClicked, [this] { TREEVIEWMOUSEBUTTONDOUBLECLICK(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBSTRUCT", gui::Event::Clicked, [this] { PBSTRUCT(); });
    INIT();
}

void OB3MANSAVEREGIONDIALOG::INIT() {
    if (!rooms_.open(*this)) {
        // Tells the derived constructor and the caller that there is no tree to work on.
        _XSIRC = -1;
        return;
    }
    rooms_.fill(tv());
    TOOLTIPINIT();
    SETCURRENTOB();
    MODECONTROLS();
}

app::OYTREEVIEW& OB3MANSAVEREGIONDIALOG::tv() { return get<app::OYTREEVIEW>("TVOBS"); }

bool OB3MANSAVEREGIONDIALOG::SETCURRENTOB() {
    // Looked up on every call rather than kept, since reload() can replace the tree and leave
    // current_ pointing to an item of the former one.
    current_ = rooms_.itemOf(tv());
    return current_ != nullptr;
}

void OB3MANSAVEREGIONDIALOG::TOOLTIPINIT() {
    common::SETTOOLTIP(*control("PBSTRUCT"), app::_T("Ordnungsbegriffe eingeben, ändern"));
}

void OB3MANSAVEREGIONDIALOG::MODECONTROLS() {
    if (!SETCURRENTOB()) return;
    bool ok = false;
    // The building is tested first: an item whose OZ matches both the link and the zone root must
    // be a room, not an area.
    if (rooms_.inBuilding(current_->_XCOZ))
        ok = rooms_.classOf(current_->_XCOZ) == classification::OYOSYSTEM::KCLASSIDECIROOM;
    else if (rooms_.inZones(current_->_XCOZ))
        ok = rooms_.classOf(current_->_XCOZ) == classification::OYOSYSTEM::KCLASSIDECIAREA;
    control("PBOK")->setEnabled(ok);
}

void OB3MANSAVEREGIONDIALOG::TREEVIEWSELECTIONCHANGED() { MODECONTROLS(); }

void OB3MANSAVEREGIONDIALOG::TREEVIEWMOUSEBUTTONDOUBLECLICK() { PBOK(); }

// Needs a current item, so callers run SETCURRENTOB first.
void OB3MANSAVEREGIONDIALOG::answerCurrent() {
    setStatusToSend("JOB");
    setResultsToSend({current_->_XCOZ, current_->_XCDESCR});
    ENDDIALOG(0);
}

void OB3MANSAVEREGIONDIALOG::PBOK() {
    // A double click also lands here, so the button's state is tested again to keep out items that
    // are neither room nor area.
    if (!SETCURRENTOB() || !control("PBOK")->isEnabled()) return;
    // Starts from the item's stored text, so SETREGION works on the existing record; a value that
    // is not text counts as empty and raises no question.
    objects::OXREGIONDATA region(outlineValueText(current_->_XUDATA));
    if (!common::trimSpaces(region._XCDATA).empty() &&
        app::MBOX(app::handleOf(window()), "Bestehende Raumabmessung überschreiben ?", "Anfrage",
                  gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_TASKMODAL) != gui::IDYES)
        return;
    region.SETREGION(receivedParameters());
    // Kept because the item belongs to the tree in memory: without putting it back after a failed
    // save, a later save would write the refused outline.
    const Value before = current_->_XUDATA;
    current_->_XUDATA = Value(region._XCDATA);
    // Only a stored outline is answered; else the dialog stays open.
    if (!rooms_.tree().SAVE2DB()) {
        current_->_XUDATA = before;
        app::NOTSAVED(app::handleOf(window()), rooms_.tree()._XCTABLEFILE);
        return;
    }
    answerCurrent();
}

void OB3MANSAVEREGIONDIALOG::PBSTRUCT() {
    auto& tree = rooms_.tree();
    const auto outcome = rooms_.explore(window(), current_);
    if (!outcome) return;
    // A non-zero status means the explorer's changes are not to be taken over.
    if (outcome->status != 0) {
        // The explorer may have changed the tree in memory: take the table's state.
        rooms_.reload();
        return;
    }
    tree.PROCESSNOTIFICATIONS();
    classification::OYOBPTR select;
    // Without an "OZ" result select stays null, and fill() selects the building link's item
    // instead.
    if (auto it = outcome->results.find("OZ"); it != outcome->results.end())
        select = tree.SEEKOB(outlineValueText(it->second));
    rooms_.fill(tv(), select);
    MODECONTROLS();
}

// ---------------------------------------------------------------- pick dialog

OB3MANPICKDIALOG::OB3MANPICKDIALOG(QWidget* owner, bool calledByCad) : OB3MANSAVEREGIONDIALOG(owner, calledByCad) {
    setClassName("OB3MANPICKDIALOG");
}

// A double click answers any item, whether OK is enabled or not.
void OB3MANPICKDIALOG::TREEVIEWMOUSEBUTTONDOUBLECLICK() {
    if (SETCURRENTOB()) answerCurrent();
}

void OB3MANPICKDIALOG::PBOK() {
    if (SETCURRENTOB() && control("PBOK")->isEnabled()) answerCurrent();
}

// ---------------------------------------------------------------- import dialog

OB3MANIMPORTDIALOG::OB3MANIMPORTDIALOG(QWidget* owner, bool calledByCad) : OB3MANSAVEREGIONDIALOG(owner, calledByCad) {
    setClassName("OB3MANIMPORTDIALOG");
    // The base constructor ran its own enabling; the import judges the child level.
    if (_XSIRC != -1) MODECONTROLS();
}

// Judges the level below the selected item, as new items are inserted there: OK needs a parent
// whose children would be rooms in the building or areas in the zones.
void OB3MANIMPORTDIALOG::MODECONTROLS() {
    if (!SETCURRENTOB()) return;
    const int cls = rooms_.childClassOf(current_->_XCOZ);
    bool ok = true;
    if (rooms_.inBuilding(current_->_XCOZ))
        ok = cls == classification::OYOSYSTEM::KCLASSIDECIROOM;
    else if (rooms_.inZones(current_->_XCOZ))
        ok = cls == classification::OYOSYSTEM::KCLASSIDECIAREA;
    else
        ok = false;
    control("PBOK")->setEnabled(ok);
}

// Lines are cut at 80 characters, as the region service reads them; a
// block whose "[ENDREGION]" line is missing is skipped.
std::vector<OB3MANIMPORTDIALOG::Block> OB3MANIMPORTDIALOG::readRegionFile(const std::string& path) {
    std::vector<Block> blocks;
    const auto bytes = fs::readFile(fs::resolvePath(path));
    if (!bytes) return blocks;
    std::vector<std::string> lines = cp::splitLines(cp::toUtf8(*bytes, cp::CodePage::CP1252));
    for (auto& l : lines)
        if (cp::utf8Length(l) > kRegionFileLineChars) l = cp::utf8Left(l, kRegionFileLineChars);
    std::size_t i = 0;
    // Gives empty text past the end, so a block cut off in its head lines cannot read beyond the
    // list.
    const auto next = [&]() -> std::string { return i < lines.size() ? lines[i++] : std::string(); };
    while (i < lines.size()) {
        next();  // opening line
        Block b;
        b.code = common::trimSpaces(next());
        b.name = common::trimSpaces(next());
        const std::string fourth = next();
        // The height line is optional. Text in the form polysText writes has empty code and name
        // lines and then "[REGION]" at once, so the fourth line decides which form it is.
        if (common::trimSpaces(fourth) != "[REGION]") {
            b.height = fourth;
            b.hasHeight = true;
            next();  // "[REGION]"
        }
        bool ended = false;
        while (i < lines.size()) {
            const std::string l = common::trimSpaces(next());
            if (l == "[ENDREGION]") {
                ended = true;
                break;
            }
            b.outline += l + "\r\n";
        }
        // Without the end mark the file is used up; the blocks completed before are still
        // returned.
        if (!ended) break;
        next();  // closing line
        blocks.push_back(std::move(b));
    }
    return blocks;
}

void OB3MANIMPORTDIALOG::PBOK() {
    if (!SETCURRENTOB() || !control("PBOK")->isEnabled()) return;
    auto& tree = rooms_.tree();
    // A missing file gives no blocks: the tree is then saved without changes and the dialog closes
    // as usual.
    const auto blocks = readRegionFile((fs::exchangeFolder() / "OXRP.RP").string());
    std::vector<Block> fresh;
    for (const auto& b : blocks) {
        // The code is sought in the whole tree, not just below the selected item. A block with no
        // code or an unknown one becomes a new item.
        auto item = b.code.empty() ? nullptr : tree.SEEKOB(b.code);
        if (!item) {
            fresh.push_back(b);
            continue;
        }
        objects::OXREGIONDATA region(outlineValueText(item->_XUDATA));
        region.SETREGION(b.outline);
        item->_XUDATA = Value(region._XCDATA);
    }
    objects::ASHRAEUDAS definitions;
    const objects::UDASETS sets(definitions, definitions._XCINIFILE);
    const auto set = sets.GETSETBYNAME(definitions._XCSETROOM);
    // New items are inserted in name order; the stable sort leaves blocks of the same name in file
    // order.
    std::stable_sort(fresh.begin(), fresh.end(), [](const Block& a, const Block& b) { return a.name < b.name; });
    const int level = current_->levelNumber() + 1;
    for (const auto& b : fresh) {
        std::string descr = b.name, shortcut;
        // Only the first separator splits: "Office_|_B12" is cut at 6, giving the description
        // "Office" and, from position 9, the shortcut "B12".
        if (const auto cut = b.name.find(kRegionNameSeparator); cut != std::string::npos) {
            descr = b.name.substr(0, cut);
            shortcut = b.name.substr(cut + std::string(kRegionNameSeparator).size());
        }
        const std::string oz = tree.INSERTLITERAL(current_->_XCOZ, descr, level, shortcut, true);
        auto item = oz.empty() ? nullptr : tree.SEEKOB(oz);
        if (!item) continue;
        objects::OXREGIONDATA region(outlineValueText(item->_XUDATA));
        region.SETREGION(b.outline);
        if (set && set->_XOUDAS) {
            // Set for each block, even to an empty height: the same attribute set serves all
            // blocks and would otherwise hand one room's height to the next.
            if (auto height = set->_XOUDAS->SEEKATT(definitions._XCHEIGHTUDA)) height->_XCVALUE = b.height;
            objects::OXIOBJECT values;
            set->_XOUDAS->SAVE2OBJECT(values);
            region.SETUDA(values.CPROPS());
        }
        item->_XUDATA = Value(region._XCDATA);
    }
    // One save covers all blocks, so a failure drops the whole import. The message must come
    // before reload(), which may destroy the tree that the reference names.
    if (!tree.SAVE2DB()) {
        // The tree shows what the table holds; the dialog stays open.
        app::NOTSAVED(app::handleOf(window()), tree._XCTABLEFILE);
        rooms_.reload();
        rooms_.fill(tv());
        return;
    }
    // The answer stays "CANCEL" after an import: the CAD side reads nothing back.
    ENDDIALOG(0);
}

// ---------------------------------------------------------------- registration

void installRoomManagerDialogs() {
    installRoomManager();
    cadlink::registerDialogClass("OB3MANSAVEREGIONDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<OB3MANSAVEREGIONDIALOG>(nullptr, true));
    });
    cadlink::registerDialogClass("OB3MANIMPORTDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<OB3MANIMPORTDIALOG>(nullptr, true));
    });
    cadlink::registerDialogClass("OB3MANPICKDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<OB3MANPICKDIALOG>(nullptr, true));
    });
}

void uninstallRoomManagerDialogs() {
    uninstallRoomManager();
    // These names must match the ones registered above, or a factory stays registered.
    for (const char* name : {"OB3MANSAVEREGIONDIALOG", "OB3MANIMPORTDIALOG", "OB3MANPICKDIALOG"})
        cadlink::unregisterDialogClass(name);
}

}  // namespace tamo::building
