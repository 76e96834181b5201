/*
 * Builds the completeness check items, runs one of them over a set of drawing objects and puts the
 * outcome into a list view. The constructor fills the item list from fixed entries and two
 * settings files, and a combo box entry leads back to its item by position. CHECK leaves its
 * findings in the item's own lists and CHECK2LV reads them from there, so the rows show counts
 * once a run has taken place. SETUPLV has to come before CHECK2LV, because it creates the columns
 * and images that the rows refer to.
 */
#include "objects/completeness.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QWidget>

#include "app/text/translator.h"
#include "app/ui/oxlv.h"
#include "classification/oyosystem.h"
#include "common/numtext.h"
#include "objects/docmanlinks.h"
#include "objects/oxidocmanager.h"
#include "objects/propdescr.h"
#include "platform/gui/controls.h"

namespace tamo::objects {

namespace {

constexpr int kCompletenessCharWidth = 6;

// Application data read as a number: text that is no number gives 0.
long long completenessAppNumber(const classification::OYOSYSTEM& system, const char* key) {
    // Converting NaN or infinity to an integer is undefined, so both are caught before the cast.
    // The cast cuts off a fraction: 12.7 gives 12. Callers take 0 to mean that the property is not
    // configured.
    const double v = num::val(system.GETAPPDATA(key));
    if (!std::isfinite(v)) return 0;
    return static_cast<long long>(v);
}

// Puts KPROPSYMOZ at index 0 ahead of the given properties; CHECK relies on this by starting its
// property loop at index 1. One given property therefore makes two entries, and two rows in the
// result list.
OXCHECKPTR completenessCheckItem(std::string descr, std::string_view app, std::initializer_list<long long> props,
                                 bool cm = false, bool link = false) {
    auto c = std::make_shared<OXCHECK>();
    c->_XCDESCR = std::move(descr);
    c->_XCAPPCODE = std::string(app);
    c->_XAPROPS.push_back(std::make_shared<OXIPROP>(static_cast<long long>(OXI::KPROPSYMOZ)));
    for (long long p : props) c->_XAPROPS.push_back(std::make_shared<OXIPROP>(p));
    c->_XLCM = cm;
    c->_XLLINK = link;
    return c;
}

std::string completenessMasterFile(const char* name) { return docManLinks().masterDataDirectory() + "/" + name; }

}  // namespace

OXCHECKMAN::OXCHECKMAN() {
    _XACHECKS.push_back(completenessCheckItem(app::_T("Raumzuordnung"), KAPPOB3, {KPROPOB3OZ}));
    _XACHECKS.push_back(completenessCheckItem(app::_T("Ausführungsart"), KAPPTYPE, {KPROPTYPE}));

    // The cabling systems: the same file the cable manager reads (project
    // copy and release file through the settings-file class).
    const classification::OYOSYSTEMS cm(completenessMasterFile("OXCM.INI"));
    // A system needs both an application key and a nonzero line property to give an item. The last
    // argument sets the flag that lets a board designation or a drawing transition stand in for
    // the line.
    for (const auto& s : cm.AOSYSTEMS()) {
        const std::string key = s->GETAPPDATA("OXCM_APPKEY");
        const long long line = completenessAppNumber(*s, "OXCM_LINEPROP");
        if (!key.empty() && line != 0)
            _XACHECKS.push_back(
                completenessCheckItem(app::_T("Kabel-Manager") + " / " + s->_XCDESCR, key, {line}, true));
    }
    // A second pass over the same systems, so that the address items follow the cabling items as a
    // block. A system with both properties gives two items; one with neither gives none.
    for (const auto& s : cm.AOSYSTEMS()) {
        const std::string key = s->GETAPPDATA("OXCM_APPKEY");
        const long long adr = completenessAppNumber(*s, "OXCM_SWADRPROP");
        if (!key.empty() && adr != 0)
            _XACHECKS.push_back(completenessCheckItem(app::_T("Adresse") + " / " + s->_XCDESCR, key, {adr}));
    }

    const classification::OYOSYSTEMS aok(completenessMasterFile("OXAOK.INI"));
    // The index counts from 1, and the first system alone supplies the property. Its item carries
    // an empty application code, which makes CHECK leave out the application test.
    if (aok.IHOWMANY() > 0) {
        const long long text = completenessAppNumber(*aok.GETOSYSTEMBYINDEX(1), "ADR_TEXTPROP");
        if (text != 0)
            _XACHECKS.push_back(completenessCheckItem(app::_T("Anlagen- und Ortskennzeichnung"), "", {text}));
    }

    _XACHECKS.push_back(completenessCheckItem(app::_T("Verteiler-Bezeichnung"), KAPPUVBEZ, {KPROPCMUV}));
    // The item that looks for the transition itself needs the link flag. Without it CHECK would
    // skip the very objects that have a transition and count just those lacking one.
    _XACHECKS.push_back(completenessCheckItem(app::_T("Zeichnungs-Übergang"), KAPPCMLINK, {KPROPCMLINK}, false, true));
    _XACHECKS.push_back(
        completenessCheckItem(app::_T("EIB-Spezifikation"), KAPPEIBSPEC, {KPROPOB3OZ, KPROPCMADR2, KPROPEIBSPEC}));
}

// Defined here because the header merely forward-declares ImageList, and the unique_ptr needs the
// complete type to delete it.
OXCHECKMAN::~OXCHECKMAN() = default;

void fitCheckColumnTexts(gui::ListView& listView, const std::string& column) {
    // Columns count from 1, and 0 is treated as a column that was not found.
    const int no = listView.columnNo(column);
    if (!listView.widget() || no == 0) return;
    const QFontMetrics fm(listView.widget()->font());
    int need = 0;
    for (int row = 1; row <= listView.itemCount(); ++row)
        need = std::max(need, fm.horizontalAdvance(QString::fromStdString(listView.text(row, column))) + 14);
    // The width grows but does not shrink: a longest text of 120 needs 134, so a column of 100 is
    // widened and one of 150 stays.
    if (listView.column(no).width < need) listView.setColumnWidth(column, need);
}

void fitCheckColumnCaptions(gui::ListView& listView) {
    if (!listView.widget()) return;
    const QFontMetrics fm(listView.widget()->font());
    for (int no = 1; no <= listView.columnCount(); ++no) {
        const gui::ListViewColumn& c = listView.column(no);
        const int need = fm.horizontalAdvance(QString::fromStdString(c.caption)) + 14;
        // The test for an empty caption keeps the image column narrow. Its need would come to 0 +
        // 14 = 14, more than the 12 it is set up with.
        if (!c.caption.empty() && c.width < need) listView.setColumnWidth(c.name, need);
    }
}

bool OXCHECKMAN::CHECKS2LB(gui::ComboBox& comboBox, int selection) {
    comboBox.clear();
    for (std::size_t i = 0; i < _XACHECKS.size(); ++i) comboBox.addItem(_XACHECKS[i]->_XCDESCR, std::to_string(i + 1));
    const int n = comboBox.itemCount();
    // A selection outside 1..n falls back to the first entry, and an empty list gets 0. With six
    // items, 9 selects item 1.
    comboBox.setCurrentItemNo(selection >= 1 && selection <= n ? selection : (n > 0 ? 1 : 0));
    return true;
}

OXCHECKPTR OXCHECKMAN::CHECKOFENTRY(const std::string& value) const {
    const double n = num::val(value);
    // Written as a negated comparison so that NaN is refused as well. Text without a number reads
    // as 0 and gives null; "2" leads to index 1.
    if (!(n >= 1) || n > static_cast<double>(_XACHECKS.size())) return nullptr;
    return _XACHECKS[static_cast<std::size_t>(n) - 1];
}

OXCHECKMAN& OXCHECKMAN::SETUPLV(gui::ListView& listView) {
    const gui::ListViewColumn cols[] = {
        {"PROPS_IMAGE", "", 2 * kCompletenessCharWidth, 0},
        {"PROPS_PROP", "Eigenschaft", 25 * kCompletenessCharWidth, 0},
        {"PROPS_ERRORS", "Unvollständigkeiten", 15 * kCompletenessCharWidth, 1},
    };
    for (const auto& c : cols) app::addListColumn(listView, c);
    fitCheckColumnCaptions(listView);
    // The order of the two bitmaps fixes the image numbers used by CHECK2LV: 1 for a row without
    // findings, 2 for one with findings. The list view receives a raw pointer while this object
    // keeps ownership, so the images must outlive their use there.
    images_ = std::make_unique<gui::ImageList>(16, 16);
    images_->addBitmap("KXDO");
    images_->addBitmap("KXEXCL");
    listView.setSmallImageList(images_.get());
    return *this;
}

std::string OXCHECKMAN::PROGRESSTEXT(long selected) const {
    return std::to_string(selected) + app::_T(" gewählt,") + " " + std::to_string(_XIPROCESSED) + app::_T(" geprüft,") +
           " " + std::to_string(_XIERRORS) + app::_T(" Unvollständigkeiten");
}

bool OXCHECKMAN::CHECK(const Message& message, const OXIDATAIPC& objects, OXCHECK& item) {
    // New lists are made instead of emptying the old ones, since rows of an earlier run may still
    // share those. There is one list per property entry, at the same index.
    item._XALISTS.clear();
    for (std::size_t i = 0; i < item._XAPROPS.size(); ++i) item._XALISTS.push_back(std::make_shared<OXIDATAIPC>());
    // Without a library every symbol counts as unknown.
    SymbolLibrary* library = docManager() ? docManager()->GETSLOBJECT() : nullptr;
    const long selected = objects.IHOWMANY();
    _XIPROCESSED = 0;
    _XIERRORS = 0;
    auto show = [&] {
        if (message) message(PROGRESSTEXT(selected));
    };
    for (const auto& object : objects._XAOBJECTS) {
        show();
        if (!object) continue;
        // Objects of other types are passed over and enter neither counter.
        if (object->_XCTYPE != KOBJECTTYPESYM && object->_XCTYPE != KOBJECTTYPEEXTOBJ) continue;
        const std::string symOz = object->GETPROPVALUE(KPROPSYMOZ);
        const SymbolGroupPtr group = library ? library->GETSYMGROUPFROMSYMOZ(symOz) : nullptr;
        if (!group) {
            // An unknown symbol counts as an error but not as processed, so the errors can exceed
            // the processed objects: five objects with unknown symbols give 0 processed and 5
            // errors.
            ++_XIERRORS;
            if (!item._XALISTS.empty()) item._XALISTS.front()->ADDOBJECT(object);
            continue;
        }
        if (!item._XCAPPCODE.empty() && !group->APPDEFINED(item._XCAPPCODE)) continue;
        const bool transition = !object->GETPROPVALUE(KPROPCMLINK).empty();
        if (!item._XLLINK && transition) continue;
        bool complete = true;
        // For a cabling item, a transition or a board designation replaces the property test, and
        // the object still counts as processed.
        if (!(item._XLCM && (transition || !object->GETPROPVALUE(KPROPCMUV).empty()))) {
            // Starts at 1 because entry 0, the symbol, was settled by the library lookup above.
            for (std::size_t i = 1; i < item._XAPROPS.size(); ++i) {
                if (!object->GETPROPVALUE(item._XAPROPS[i]->_XCTAG).empty()) continue;
                item._XALISTS[i]->ADDOBJECT(object);
                complete = false;
            }
        }
        // Counts objects, not gaps: one that lacks two properties stands in two lists but adds 1
        // here.
        if (!complete) ++_XIERRORS;
        ++_XIPROCESSED;
    }
    show();
    return true;
}

OXCHECKMAN& OXCHECKMAN::CHECK2LV(gui::ListView& listView, const OXCHECK& item) {
    listView.deleteAll();
    for (std::size_t i = 0; i < item._XAPROPS.size(); ++i) {
        // An item that has not been checked yet has no lists; an empty one takes their place, so
        // the row shows 0 and image 1.
        std::shared_ptr<OXIDATAIPC> list = item.LISTOF(i);
        if (!list) list = std::make_shared<OXIDATAIPC>();
        gui::ListViewItem row;
        row.image = list->IHOWMANY() > 0 ? 2 : 1;
        row.texts["PROPS_PROP"] = GETPROPDESCR(item._XAPROPS[i]->_XCTAG);
        row.values["PROPS_PROP"] = list;
        row.texts["PROPS_ERRORS"] = std::to_string(list->IHOWMANY());
        listView.addItem(row);
    }
    // Row 1 stands for the symbol itself, so row 2 is the first property the item asks for.
    listView.setCurrentItemNo(2);
    return *this;
}

}  // namespace tamo::objects
