/*
 * Builds the image list and the column layout that the navigator's position lists have in common,
 * so that rows filled from the same position table look alike in each of them.
 */
#include "editions/navigator/rvnavlists.h"

#include <QFontMetrics>
#include <QWidget>

#include "app/text/translator.h"
#include "platform/gui/controls.h"

namespace tamo::editions {

std::unique_ptr<gui::ImageList> rvNavPositionImages(bool withMark) {
    static const char* const kinds[] = {"LVPOS", "LVUPOS", "LVUB", "LVUBUPOS", "LVNACHTRAG", "KXLVOFFEN"};
    auto images = std::make_unique<gui::ImageList>(16, 16);
    for (const char* b : kinds) images->addBitmap(b);
    if (withMark) images->addBitmap("KXOLMARK");
    return images;
}

// Columns are removed one at a time through the name of column 1, because each removal moves the
// rest up by one.
void rvNavColumns(gui::ListView& list, const std::vector<RvNavColumn>& columns) {
    while (list.columnCount() > 0) list.removeColumn(list.column(1).name);
    // Widths are taken from the font the list has now: 45 chars means the width of 45 x's plus 8
    // pixels. A font set later would not change them.
    const QFontMetrics metrics(list.widget()->font());
    for (const RvNavColumn& c : columns)
        list.addColumn({c.name, c.caption.empty() ? std::string() : app::_T(c.caption),
                        metrics.horizontalAdvance(QString(c.chars, QChar('x'))) + 8, c.alignment});
}

void rvNavPositionColumns(gui::ListView& list, int imageChars) {
    rvNavColumns(list, {{"LV_IMAGE", imageChars, "", 0},
                        {"LV_POSART", 3, "", 0},
                        {"LV_OZ", 6, "Position", 1},
                        {"LV_INDEX", 5, "Index", 0},
                        {"LV_LBUB", 5, "LB/UB", 0},
                        {"LV_UPOS", 5, "UPos", 0},
                        {"LV_KURZTEXT", 45, "Leistungstext", 0}});
}

}  // namespace tamo::editions
