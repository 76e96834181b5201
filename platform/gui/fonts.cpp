/*
 * Picks one of two DejaVu families by the upper-cased Windows face name, then sets the size in
 * pixels, style, kerning and hinting.
 */
#include "platform/gui/fonts.h"

#include "platform/codepage/asciicase.h"

#include <QFont>

namespace tamo::gui {

QFont windowsFont(const std::string& face, int points, bool bold, bool italic) {
    std::string f = cp::upperAscii(face);
    QFont font;
    if (f == "COURIER NEW" || f == "COURIER" || f == "FIXEDSYS" || f == "LUCIDA CONSOLE") {
        font.setFamily(QStringLiteral("DejaVu Sans Mono"));
        font.setStyleHint(QFont::Monospace);
    } else {
        font.setFamily(QStringLiteral("DejaVu Sans Condensed"));
        font.setStyleHint(QFont::SansSerif);
    }
    // Zero or a negative size counts as 8 points, which gives (8 * 96 + 36) / 72 = 11 pixels.
    if (points <= 0) points = 8;
    // Windows: lfHeight = -MulDiv(points, 96, 72)
    font.setPixelSize((points * 96 + 36) / 72);
    font.setBold(bold);
    font.setItalic(italic);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

}  // namespace tamo::gui
