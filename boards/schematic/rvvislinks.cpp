/*
 * Keeps visualisation records as text blocks and hands list and dialog to the installed links,
 * with the not-available notice when no show function is set. The init link runs inside the
 * VisualisationList constructor, so setRvVisLinks has to be called before a list is made.
 */
#include "boards/schematic/rvvislinks.h"

#include <algorithm>

#include "app/ui/mbox.h"
#include "common/strings.h"

namespace tamo::boards::schematic {

namespace {

RVVISLINKS& rvVisLinksSlot() {
    static RVVISLINKS links;
    return links;
}

// The drawing a block names: the line after its tag line.
std::string rvVisBlockDrawing(const std::string& block) {
    const auto lines = common::MEMO2ARRAYCRLF(block);
    return lines.size() > 1 ? lines[1] : std::string();
}

}  // namespace

void setRvVisLinks(RVVISLINKS links) { rvVisLinksSlot() = std::move(links); }

VisualisationList::VisualisationList() {
    if (rvVisLinksSlot().init) rvVisLinksSlot().init(*this);
}

bool VisualisationList::REINIT() {
    blocks_.clear();
    return true;
}

bool VisualisationList::ADDVISDATA(const std::string& text) {
    std::string block;
    for (const std::string& line : common::MEMO2ARRAYCRLF(text)) {
        block += line + "\r\n";
        // A block is stored only when its end line arrives; lines after the last "[ENDOBJECT]" are
        // dropped with the local text.
        if (line == "[ENDOBJECT]") {
            blocks_.push_back(block);
            block.clear();
        }
    }
    return true;
}

bool VisualisationList::SORT() {
    // A block with fewer than two lines counts as an empty drawing name and sorts first.
    std::stable_sort(blocks_.begin(), blocks_.end(), [](const std::string& a, const std::string& b) {
        return rvVisBlockDrawing(a) < rvVisBlockDrawing(b);
    });
    return true;
}

VisualisationDialog::VisualisationDialog(QWidget* owner, bool calledByCad, VisualisationList& list)
    : owner_(owner), calledByCad_(calledByCad), list_(list) {}

void VisualisationDialog::SHOW() {
    if (rvVisLinksSlot().show)
        rvVisLinksSlot().show(owner_, calledByCad_, list_, caption_);
    else
        app::NOTIMPLEMENTED(app::handleOf(owner_));
}

}  // namespace tamo::boards::schematic
