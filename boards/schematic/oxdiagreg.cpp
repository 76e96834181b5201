// Registration of the generated schematic pages in the project's drawing
// list: one drawing per page in group "SO", filed below the diagrams group,
// the cabling system and the root distribution point. Pages of an earlier
// generation are reused sheet by sheet, surplus ones removed.
#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/inputcheck.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "boards/schematic/oxdiag.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "classification/ozmaske.h"
#include "common/date.h"
#include "common/fileutil.h"
#include "common/strings.h"
#include "drawings/dwgman.h"
#include "drawings/oxdwg.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"

namespace tamo::boards::schematic {

namespace {

const char* const kRegisterFailed = "Registrierung der Zeichnungen fehlgeschlagen.";

// A page of this base name: the base name, "_" and digits only.
bool isSheetOf(const std::string& name, const std::string& base) {
    if (name.size() <= base.size() + 1 || name.compare(0, base.size(), base) != 0 || name[base.size()] != '_')
        return false;
    return std::all_of(name.begin() + static_cast<long>(base.size()) + 1, name.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

bool OXDIAG::REGFILE(QWidget* /*owner*/, const classification::OYOSYSTEM& system, const std::string& baseName,
                     const std::string& rootName) {
    // A failure stops the generation before anything goes to the CAD side:
    // the drawing manager's own reason when it gave one.
    auto fail = [this](const std::string& reason) {
        _XCERRMSG = reason.empty() ? app::_T(kRegisterFailed) : reason;
        // The log exists once the analysis has run (INITDATA).
        if (log) (void)log->WRITELOG(_XCERRMSG);
        return false;
    };
    const std::string base = app::MAKEVALIDFILENAME(baseName);
    const int pages = static_cast<int>(_XASKIPLINES.size()) + 1;

    auto tree = drawings::openDrawingGroupTree();
    if (!tree) return fail({});
    drawings::DWGMAN engine(tree.get());
    app::OXDBSERVER* db = engine.ODB();
    if (engine._XSIRC != 0 || !db) return fail(engine._XCERRMSG);

    // Filing group: every cabling system below the diagrams group, the root below its system.
    const std::string diagGroup = engine._XCDIAGGROUP;
    const auto* mask = tree->_XOOSYSTEM ? tree->_XOOSYSTEM->_XOOZMASK.get() : nullptr;
    const int level = (mask && !diagGroup.empty() ? mask->THISTITELSTUFIG(diagGroup) : 0) + 1;
    std::string groupOz;
    const classification::OYOSYSTEMS systems(app::masterDataFile("OXCM.INI"));
    for (const auto& s : systems.AOSYSTEMS()) {
        const std::string systemGroup = tree->INSERTLITERAL(diagGroup, s->_XCDESCR, level, "");
        if (systemGroup.empty()) return fail({});
        if (s->_XCOZ == system._XCOZ) {
            groupOz = tree->INSERTLITERAL(systemGroup, rootName, level + 1, "");
            if (groupOz.empty()) return fail({});
        }
    }
    if (groupOz.empty()) return fail({});
    if (!tree->SAVE2DB()) return fail({});

    // Earlier sheets, in the drawing list's own order.
    std::vector<drawings::OXDWGPTR> earlier;
    db->setOrder(1);
    for (db->goTop(); !db->eof(); db->skip(1))
        if (isSheetOf(common::trimSpaces(db->getString("FNAME")), base))
            earlier.push_back(std::make_shared<drawings::OXDWG>(db));

    // Enough free numbers for the new sheets, checked before anything is written.
    const int missing = pages - std::min(pages, static_cast<int>(earlier.size()));
    if (missing > 0) {
        const int next = engine.GETNEXTDWGNO(drawings::DWGMAN::KSO);
        if (next == -1 || next + missing - 1 > drawings::DWGMAN::KMAXDWG) return fail(engine._XCERRMSG);
    }

    sheetNames.clear();
    const app::OYSETUP* setup = app::appObject();
    const std::string zv = (setup ? setup->CTEMP() : fs::exchangeFolder().string()) + "/ZV.CAD";
    common::DELETE_IF_EXIST(zv);
    // The title-block data of every sheet, written in one piece after the list.
    std::vector<std::pair<const drawings::OXDWG*, bool>> titleBlocks;
    std::vector<drawings::OXDWGPTR> sheets;  // keeps the new sheets alive for titleBlocks
    const std::string today = dtoc(Date::today());

    drawings::OXDWGPTR first;
    for (int i = 1; i <= pages; ++i) {
        const bool isNew = static_cast<int>(earlier.size()) < i;
        auto d = isNew ? std::make_shared<drawings::OXDWG>() : earlier[static_cast<std::size_t>(i - 1)];
        d->_XCID = drawings::DWGMAN::KSO;
        if (isNew) {
            d->_XINR = engine.GETNEXTDWGNO(drawings::DWGMAN::KSO);
            if (d->_XINR == -1) return fail(engine._XCERRMSG);
        }
        d->_XIBLATT = i;
        d->_XIVON = pages;
        d->_XCPHYSICALNAME = base + "_" + common::LEAD0(i, 4);
        d->_XCDATE = today;
        d->_XCOZ = groupOz;
        if (i == 1) {
            if (isNew) d->_XCZVDESCR = rootName;
        } else {
            d->_XCZVDESCR = first->_XCZVDESCR;
            d->_XCZVDESCR2 = first->_XCZVDESCR2;
            d->_XCZVDESCR3 = first->_XCZVDESCR3;
            d->_XCZVNRI = first->_XCZVNRI;
            d->_XCZVNRE = first->_XCZVNRE;
            d->_XCZVNREIND = first->_XCZVNREIND;
            d->_XCZVSIZE = first->_XCZVSIZE;
            d->_XCZVSCALE = first->_XCZVSCALE;
            d->_XAINDEX = first->_XAINDEX;
            d->_XAINOUT = first->_XAINOUT;
        }
        if (!engine.SAVEDWG(*d, isNew)) return fail(engine._XCERRMSG);
        d->_XCLOGICALNAME = drawings::logicalDwgName(d->_XCID, d->_XINR);
        d->deriveNames();
        titleBlocks.emplace_back(d.get(), i > 1);
        sheets.push_back(d);
        sheetNames.push_back(d->_XCPHYSICALNAME);
        if (i == 1) first = d;
    }
    for (std::size_t k = static_cast<std::size_t>(pages); k < earlier.size(); ++k)
        if (!engine.DELETEDWG(*earlier[k])) return fail(engine._XCERRMSG);
    // The CAD side would fill the sheets from the files: one the disk does not
    // take stops the generation, named with the reason.
    const auto notCreated = [](const std::string& file) {
        return app::withFailureReason(app::_T("Kann Datei ", "MBOX") + file + app::_T(" nicht erzeugen.", "MBOX"));
    };
    fs::clearWriteFailure();
    if (!engine.WRITEDWGINFOFILE(titleBlocks)) return fail(notCreated(drawings::DWGMAN::dwgInfoFile()));
    fs::clearWriteFailure();
    const bool written = engine.WRITECADFILE();
    engine.DESTROY();
    if (!written) return fail(notCreated(drawings::DWGMAN::drawingNameFile()));
    return true;
}

}  // namespace tamo::boards::schematic
