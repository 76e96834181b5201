// The building-bus export: the bus devices of the listed drawings (placed
// symbols whose group lists application "022") as the device list the bus
// commissioning tool imports, and the devices that lack data for a line.
#include <string>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/fileutil.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "objects/docmanlinks.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "results/entrydrawing.h"
#include "results/oxm.h"
#include "results/resultlinks.h"

namespace tamo::results {

namespace {

using objects::OXI;

// The bus address of a placed device.
constexpr int kEdlAddressProp = 24;
constexpr const char* kEdlUnassigned = "Nicht vergeben.";
constexpr const char* kEdlNotFound = " nicht gefunden.";

// A TAB, CR or LF inside a field would shift the fields or start a forged
// device line in the file the commissioning tool reads.
std::string edlField(std::string text) {
    for (char& c : text)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return text;
}

std::string edlDescrOf(const classification::OYOBS* tree, const std::string& oz) {
    if (!tree || oz.empty()) return {};
    const auto item = tree->SEEKOB(oz);
    return item ? item->_XCDESCR : std::string();
}

const classification::OZMASKE* edlMaskOf(const classification::OYOBS* tree) {
    return tree && tree->_XOOSYSTEM ? tree->_XOOSYSTEM->_XOOZMASK.get() : nullptr;
}

}  // namespace

bool OXM::EXPORTEDL(const Progress& progress, const std::string& file, std::uintptr_t owner) {
    _XAEIBERRORS.clear();
    const OXEIBSPECS specs;
    if (specs._XSIRC == -1 || !specs._XOEIBOBS) return false;

    auto refuse = [&] {
        app::MBOX(owner, app::withFailureReason(app::_T("Datei kann nicht erstellt werden:", "MBOX") + "\r\n" + file),
                  app::_T("Fehler", "MBOX"), gui::MB_ICONSTOP | gui::MB_TASKMODAL, true);
        if (progress) progress({});
        return false;
    };
    fs::clearWriteFailure();
    // A folder that takes no file is said before the drawings are read.
    if (!fs::writeTarget(file) || !common::ISDIR(fs::folderOf(file).empty() ? "." : fs::folderOf(file)))
        return refuse();
    std::string bytes;
    for (const auto& d : _XODWGS.ADWGS()) {
        if (progress) progress(app::_T("Bearbeite Datei") + " " + d->_XCMATFILE + " ...");
        std::string lines;
        INFILE2EDL(*d, lines, specs);
        // The commissioning tool reads the list in the Windows code page.
        bytes += cp::fromUtf8(lines, cp::CodePage::CP1252);
    }
    // Written aside and renamed over the list before, which stays whole when
    // the disk does not take the new one.
    if (!fs::writeFileAtomic(file, bytes)) return refuse();
    if (progress) progress({});
    return true;
}

bool OXM::INFILE2EDL(const drawings::OXDWG& entry, std::string& lines, const OXEIBSPECS& specs) {
    objects::OXIDOCMANAGER* dm = objects::docManager();
    classification::OYOBS* building = dm ? dm->GETESOBS(true) : nullptr;
    const classification::OZMASKE* buildingMask = edlMaskOf(building);
    const classification::OYOBS* products = specs._XOEIBOBS.get();
    const classification::OZMASKE* productMask = edlMaskOf(products);

    std::unique_ptr<objects::OXIDOC> own;
    objects::OXIDOC* doc = openEntryDrawing(entry._XCMATFILE, own);
    if (!doc) return false;
    objects::SymbolLibrary* library = dm ? dm->GETSLOBJECT() : nullptr;

    auto& db = *doc->_XODB;
    const int oldOrder = db.order();
    db.setOrder(0);
    for (db.goTop(); !db.eof(); db.skip()) {
        if (db.deleted() || !db.getLogical("ACTIVE")) continue;
        objects::OXIOBJECT o;
        o.READFROMDB(*doc);
        if (o._XCTYPE != OXI::KOBJECTTYPESYM) continue;
        const std::string symOz = o.GETPROPVALUE(OXI::KPROPSYMOZ);
        // A symbol whose OZ names no group of the library is no bus device.
        const auto group = library && !symOz.empty() ? library->GETSYMGROUPFROMSYMOZ(symOz) : nullptr;
        if (!group || !group->APPDEFINED(OXI::KAPPEIBSPEC)) continue;

        OXMEIBERROR rec;
        bool complete = true;
        auto missing = [&complete](const std::string& value) {
            complete = false;
            return value.empty() ? std::string(kEdlUnassigned) : value + kEdlNotFound;
        };

        const auto sym = library->GETSYM(symOz);
        rec._XCSYM = sym ? sym->_XCDESCR : missing(symOz);

        const std::string address = o.GETPROPVALUE(kEdlAddressProp);
        rec._XCADR = common::isEmptyText(address) ? missing({}) : address;

        std::string product, maker, application, device;
        const std::string productOz = o.GETPROPVALUE(OXI::KPROPEIBSPEC);
        const auto productItem = products && !productOz.empty() ? products->SEEKOB(productOz) : nullptr;
        if (productItem) {
            application = productItem->_XCDESCR;
            if (productMask) {
                product = edlDescrOf(products, productMask->GETTITELOZPARTS(productOz, 1, 2));
                device = edlDescrOf(products, productMask->GETTITELOZPARTS(productOz, 1, 3));
                maker = std::to_string(static_cast<long long>(num::val(productMask->GETTITELOZPARTS(productOz, 1, 1))));
            }
            rec._XCEIBSPEC = maker + ", " + product;
        } else {
            rec._XCEIBSPEC = missing(productOz);
        }

        const std::string roomOz = o.GETPROPVALUE(OXI::KPROPOB3OZ);
        const auto room = building && !roomOz.empty() ? building->SEEKOB(roomOz) : nullptr;
        rec._XCORT = room ? room->_XCDESCR : missing(roomOz);

        if (!complete) {
            _XAEIBERRORS.push_back(std::make_shared<OXMEIBERROR>(rec));
            continue;
        }
        // A room on the first level has no parent to name: its description alone.
        std::string location = room->_XCDESCR;
        const std::string parentOz = buildingMask ? buildingMask->DECREASETITELLEVEL(roomOz) : std::string();
        if (const auto parent = parentOz.empty() ? nullptr : building->SEEKOB(parentOz))
            location = parent->_XCDESCR + "," + room->_XCDESCR;
        lines += edlField(address) + "\t" + edlField(product) + "\t" + edlField(maker) + "\t" + edlField(application) +
                 "\t" + edlField(location) + "\t\t\t\t" + edlField(device) + "\r\n";
    }
    db.setOrder(oldOrder);
    return true;
}

}  // namespace tamo::results
