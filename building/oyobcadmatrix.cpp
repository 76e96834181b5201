/*
 * Collects the items of the building tree that have an outline and the wanted class, finds the one
 * that holds a point, and writes outlines for the CAD side. SETUPPOLYGONS comes first: it splits
 * each outline into lines and puts them into the item's cargo. The point search and the region
 * file read that cargo, while the display answer takes the outline from the item's data again. The
 * listed items belong to the tree as well, so changes made here show up there.
 */
#include "building/oyobcadmatrix.h"

#include <cstdio>
#include <memory>

#include "app/values/exchangefile.h"
#include "classification/obimages.h"
#include "classification/oyobs.h"
#include "common/strings.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "objects/oxregiondata.h"
#include "objects/uda.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"

namespace tamo::building {
namespace {

// An empty filter takes every item; 1.2 takes 1.2.5, because only the beginning is compared.
bool matrixOzBegins(const std::string& oz, const std::string& filter) { return oz.rfind(filter, 0) == 0; }

std::shared_ptr<objects::OXIOBJECTSETTINGS> currentSettings() {
    auto* docs = objects::docManager();
    return docs && docs->_XODOC ? docs->_XODOC->GETSETTINGSOBJECT() : nullptr;
}

std::string itemDataText(const classification::OYOB& item) {
    return item._XUDATA.isText() ? item._XUDATA.text() : std::string();
}

// Area in square metres as the attribute stores it: two decimals, no blanks.
std::string areaText(double squareMetres) {
    char buf[64];
    // For 12.346 the buffer holds 12.35 with blanks in front, which the trim removes.
    std::snprintf(buf, sizeof buf, "%10.2f", common::OYROUND(squareMetres, 2));
    return common::trimSpaces(buf);
}

}  // namespace

std::vector<std::string> cargoLines(const classification::OYOB& item) {
    std::vector<std::string> out;
    if (!item._XUCARGO.isArray()) return out;
    // An entry that is not text becomes an empty line rather than being skipped, so the later
    // lines keep their positions.
    for (const auto& v : item._XUCARGO.array()) out.push_back(v.isText() ? v.text() : std::string());
    return out;
}

OYOBCADMATRIX::OYOBCADMATRIX(classification::OYOBS* tree, const std::string& filter, bool rooms) {
    SETUPPOLYGONS(tree, filter, rooms, true);
}

bool OYOBCADMATRIX::SETUPPOLYGONS(classification::OYOBS* tree, const std::string& filter, bool rooms, bool reset) {
    if (!tree)
        if (auto* docs = objects::docManager()) tree = docs->GETESOBS();
    if (reset) _XAPOLYGONS.clear();
    // No tree is not an error: the answer is still true, and the list says whether anything was
    // found.
    if (!tree) return true;
    std::string code;
    if (rooms) {
        code = filter;
        // Without a settings record the drawing names no building: every room.
        if (code.empty())
            if (auto settings = currentSettings()) code = settings->GETPROPVALUE(KPROPSETTINGSOB3LINKOZ);
    } else if (tree->_XOOSYSTEM) {
        code = tree->_XOOSYSTEM->GETAPPDATA("ZONE_OZ");
    }
    const int wanted = rooms ? classification::OYOSYSTEM::KCLASSIDECIROOM : classification::OYOSYSTEM::KCLASSIDECIAREA;
    for (int i = 1; i <= tree->IHOWMANY(); ++i) {
        const auto item = tree->GETOBBYINDEX(i);
        if (!item || !matrixOzBegins(item->_XCOZ, code) || !tree->HASREGION(*item)) continue;
        if (classification::itemClassId(*tree, *item) != wanted) continue;
        Value::Array lines;
        for (auto& l : common::MEMO2ARRAYCRLF(objects::OXREGIONDATA(itemDataText(*item)).GETREGION()))
            lines.emplace_back(std::move(l));
        // Replaces what the cargo held before; the point search and the region file rely on these
        // lines.
        item->_XUCARGO = Value(std::move(lines));
        _XAPOLYGONS.push_back(item);
    }
    return true;
}

classification::OYOBPTR OYOBCADMATRIX::SEEKOBBYPOINT(const std::string& point) const {
    if (common::isEmptyText(point)) return nullptr;
    // Where outlines overlap, the item collected first wins.
    for (const auto& item : _XAPOLYGONS) {
        // From the second line: no orientation; the closing repeat is left out
        // by the test; it looks at 1000 vertices at most.
        if (common::OXGPOINTINREGION(point, cargoLines(*item), 2)) return item;
    }
    return nullptr;
}

bool OYOBCADMATRIX::REGION2IPC(const classification::OYOBPTR& item) const {
    if (!item) {
        (void)app::OXCDPUTPARAMETERS(app::kStatusCancel, {});  // the answer is FALSE whether it was written or not
        return false;
    }
    // Four fixed entries come first, the second of them empty; the outline starts at the fifth.
    std::vector<std::string> answer{"VISREGION", "", item->_XCOZ, item->_XCDESCR};
    for (auto& l : common::MEMO2ARRAYCRLF(objects::OXREGIONDATA(itemDataText(*item)).GETREGION()))
        answer.push_back(std::move(l));
    return app::OXCDPUTPARAMETERS(app::kStatusJob, answer);
}

int OYOBCADMATRIX::SAVE2ASCIIFILE(const std::string& file, bool shortcuts, objects::ASHRAEUDAS* list,
                                  classification::OYOBS* treeToSave) {
    std::shared_ptr<objects::OXIOBJECTSETTINGS> settings;
    if (list) settings = currentSettings();
    objects::OXREGIONDATA region;
    std::string text;
    int count = 0;
    for (const auto& item : _XAPOLYGONS) {
        if (list) {
            region.INIT(itemDataText(*item));
            // Made anew for each item, so that no attribute of one room reaches the next.
            objects::OXIOBJECT work;
            work.READFROMOBJECTDATA(region.GETUDA());
            list->READFROMOBJECT(work, true);
            // Emptied even when the area below cannot be recomputed.
            for (const std::string* name : {&list->_XCLPDUDA, &list->_XCLPUDA})
                if (auto a = list->SEEKATT(*name)) a->_XCVALUE.clear();
            // The area needs the drawing's scale; without settings it stays.
            if (auto a = list->SEEKATT(list->_XCAREAUDA); a && settings)
                a->_XCVALUE = areaText(settings->SYSTEMTOMETRIC2(region.GETREGIONVALUE()));
            list->SAVE2OBJECT(work);
            region.SETUDA(work.CPROPS());
            // Changes the item in memory only; the table follows with SAVE2DB after the loop.
            item->_XUDATA = Value(region._XCDATA);
        }
        std::string name = common::rtrimSpaces(item->_XCDESCR);
        const std::string shortcut = common::rtrimSpaces(item->_XCSHORTCUT);
        // Office with the shortcut O1 becomes "Office | O1".
        if (shortcuts && !shortcut.empty()) name += " | " + shortcut;
        text += "[OBJECT]\r\n" + item->_XCOZ + "\r\n" + name + "\r\n[REGION]\r\n";
        for (const auto& l : cargoLines(*item)) text += l + "\r\n";
        text += "[ENDREGION]\r\n[ENDOBJECT]\r\n";
        ++count;
    }
    const std::string path = file.empty() ? (fs::exchangeFolder() / "OXGM.RP").string() : fs::normalizeSeparators(file);
    // Through a temporary name: the CAD side never reads a half-written or
    // stale file as the answer.
    const bool written = fs::writeFileAtomic(fs::resolvePath(path), cp::fromUtf8(text, cp::CodePage::CP1252));
    // Evaluated before the file's result is looked at. Without a list or a tree to save there is
    // nothing to do, which counts as success.
    const bool treeSaved = !(list && treeToSave) || treeToSave->SAVE2DB();
    // An empty list still writes a file and answers 0, which differs from the -1 of a failure.
    return written && treeSaved ? count : -1;
}

}  // namespace tamo::building
