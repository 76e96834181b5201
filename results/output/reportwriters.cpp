// The pieces every writer of the output lists shares: the workbook on the
// report's template, the sheet header's date, the cells placed by the
// definition and the attribute columns.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "app/oxxl.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/date.h"
#include "common/strings.h"
#include "objects/oxi.h"
#include "objects/oxiobject.h"
#include "objects/uda.h"
#include "platform/fs/fs.h"
#include "results/output/reportwriters.h"

namespace tamo::results {

namespace {

// Opens a workbook from a template in the master folder, places single cells by column letter, and
// fills attribute columns for drawing objects. A writer opens the workbook first, then writes
// cells through reportCell, which ignores fields without a column. For attribute columns,
// ElementAttributes first reads an object's values into a set, and writeAttributeColumns then
// formats that set into one row. The item trees needed for linked panels are kept inside
// ElementAttributes, so one reader should serve many objects.
constexpr const char* kAttributeQuantity = "?.??0,???";

// Without an application object the folder is empty and the bare name is used.
std::string masterFile(const std::string& name) {
    const app::OYSETUP* setup = app::appObject();
    return fs::join(setup ? setup->CSOFT2() : std::string(), name).string();
}

}  // namespace

std::unique_ptr<app::OXXL> openReportWorkbook(const data::OXREPORT& report, const std::string& workbook) {
    // A workbook named by the caller wins over the report's own; when both are empty nothing is
    // opened.
    const std::string name = workbook.empty() ? report.XLSFILENAME() : workbook;
    if (name.empty()) return nullptr;
    auto xl = std::make_unique<app::OXXL>(masterFile(report._XCFNAME), app::projectFile(name));
    // A nonzero code means the start failed, and the workbook is released before null is returned.
    if (xl->_XSIRC != 0) {
        (void)xl->DESTROY();
        return nullptr;
    }
    // A template's headings stand above its first data row, and in the
    // rows above row 5 where a list writes its printed sheet further down.
    xl->LENGTHUNITHEADINGS(std::max(4L, report._XISTARTROW - 1));
    return xl;
}

std::string reportDate() { return dtoc(Date::today()); }

void reportCell(app::OXXL& xl, const std::string& column, long row, app::OXXLCELL value) {
    if (column.empty()) return;
    (void)xl.CELL(column, row, value);
}

void reportCell(app::OXXL& xl, const data::OXREPORT& report, long field, long row, app::OXXLCELL value) {
    reportCell(xl, report.GETCOL(field), row, std::move(value));
}

// ---- attribute columns

ElementAttributes::ElementAttributes() = default;
ElementAttributes::~ElementAttributes() = default;

// The map owns the tree, so the returned pointer is valid only as long as this reader lives. An
// unknown system is stored as null too, which saves looking it up again for each later object.
classification::OYOBS* ElementAttributes::panelTree(const std::string& systemOz) {
    const auto known = panelTrees_.find(systemOz);
    if (known != panelTrees_.end()) return known->second.get();
    if (!systems_) systems_ = std::make_shared<classification::OYOSYSTEMS>(masterFile("OXCM.INI"));
    std::shared_ptr<classification::OYOBS> tree;
    if (auto system = systems_->GETOSYSTEMBYOZ(systemOz))
        tree = std::make_shared<classification::OYOBS>(app::projectFile("CMSTRUCT.DBF"), system);
    panelTrees_[systemOz] = tree;
    return tree.get();
}

void ElementAttributes::read(const objects::OXIOBJECT& object, objects::UDAS& attributes) {
    const std::string panelOz = common::trimSpaces(object.GETPROPVALUE(objects::OXI::KPROPPANELOZ));
    // Each system has its own tree: a panel OZ is sought only among the
    // items of the system it names.
    if (!panelOz.empty()) {
        // The first three characters name the system and the rest the item: "ABC12" seeks "12" in
        // system "ABC". With three characters or fewer, an unknown system or an item not found,
        // the object's own attributes are read below.
        if (classification::OYOBS* tree = panelTree(panelOz.substr(0, std::min<std::size_t>(3, panelOz.size())))) {
            if (auto item = panelOz.size() > 3 ? tree->SEEKOB(panelOz.substr(3)) : nullptr) {
                objects::OXIOBJECT panel;
                (void)panel.READFROMOBJECTDATA(item->_XUDATA.isText() ? item->_XUDATA.text() : std::string());
                (void)attributes.READFROMOBJECT(panel, true);
                // Leaving here keeps the object's own attributes from being read over those of the
                // panel item.
                return;
            }
        }
    }
    (void)attributes.READFROMOBJECT(object, false);
}

void writeAttributeColumns(app::OXXL& xl, long row, const objects::UDAS& attributes,
                           const std::vector<data::OYREPORTFIELD>& columns) {
    for (const auto& column : columns) {
        const objects::UDAPTR att = attributes.SEEKATT(column._XCUDA);
        // An attribute the object lacks leaves its cell as the template has it.
        if (!att) continue;
        // Blanks and case are ignored in the column settings, so "n " counts as "N"; any other
        // value gives a text cell.
        const std::string format = common::upperAscii(common::trimSpaces(column._XCUDAFORMAT)) == "N"
                                       ? kAttributeQuantity
                                       : "@";
        const bool right = common::upperAscii(common::trimSpaces(column._XCUDAALIGN)) == "R";
        const bool bold = common::upperAscii(common::trimSpaces(column._XCUDABOLD)) == "1";
        std::string value = att->_XCVALUE;
        const bool memo = common::upperAscii(common::trimSpaces(att->_XCTYPE)) == "M";
        if (memo) {
            std::string converted;
            for (std::size_t i = 0; i < value.size(); ++i) {
                // Memo values hold a line break as a backslash followed by the letter n; the pair
                // becomes one CR LF and the extra step skips the n. A lone backslash at the end is
                // kept, as the length test stops the look-ahead there.
                if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
                    converted += "\r\n";
                    ++i;
                } else {
                    converted += value[i];
                }
            }
            value = converted;
        }
        app::OXXLCELL cell(value, format, right, bold);
        // This changes the cell in place and so has to come before the cell is written.
        if (memo) cell.FORMATMEMO();
        reportCell(xl, column._XCCOL, row, cell);
    }
}

}  // namespace tamo::results
