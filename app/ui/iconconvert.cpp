#include "app/ui/iconconvert.h"

#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "common/findfile.h"
#include "ox_c2.h"
#include "platform/fs/fs.h"

#include <QWidget>

namespace tamo::app {

namespace {

void capture(common::OXICON& icon, const std::string& target, int size) {
    LLSaveScreenImage(icon.widget(), target.c_str(), static_cast<std::int16_t>(size), static_cast<std::int16_t>(size));
}

}  // namespace

CONVERTICONWIN::CONVERTICONWIN(QWidget* owner)
    : gui::Dialog(owner, "ConvertIconWIN"),
      WMFICON1(adopt<common::OXICON>("WMFICON1")),
      WMFICON2(adopt<common::OXICON>("WMFICON2")) {
    setClassName("CONVERTICONWIN");
    // The canvas shows for a moment while a symbol's pictures are made: its
    // caption in the edition's language, as every other dialog's.
    setCaption(_T(caption(), "DIALOG_CAPTION"));
}

CONVERTICONDIALOG::CONVERTICONDIALOG(QWidget* owner) : CONVERTICONWIN(owner) { setClassName("CONVERTICONDIALOG"); }

bool CONVERTICONDIALOG::CONVERTIMAGE(const std::string& base) {
    // Without a source the controls would still show the previous symbol,
    // and that picture would be saved under this symbol's name.
    if (!common::FINDFILE(base + ".SLD") && !common::FINDFILE(base + ".BMP") && !common::FINDFILE(base + "_40.BMP"))
        return false;
    WMFICON1.SETIMAGE(base + ".SLD");
    WMFICON2.SETIMAGE(base + ".SLD");
    WMFICON1.DISPLAYIMAGE();
    WMFICON2.DISPLAYIMAGE();
    capture(WMFICON1, base + "_40.BMP", 40);
    // "_35" in the name, 32 pixels in the picture
    capture(WMFICON2, base + "_35.BMP", 32);
    return true;
}

bool CONVERTICONDIALOG::CONVERTBMP(const std::string& base) {
    if (!common::FINDFILE(base + ".BMP")) return false;
    WMFICON1.SETIMAGE(base + ".BMP");
    WMFICON1.DISPLAYIMAGE();
    capture(WMFICON1, base + "_40.BMP", 40);
    return true;
}

bool CONVERTICONDIALOG::CONVERTWMF(const std::string& symbolName) {
    const app::OYSETUP* setup = app::appObject();
    if (!setup) return false;
    const std::string source = fs::join(setup->CIN_SLD(), "I" + symbolName + ".WMF").string();
    const std::string target = fs::join(setup->CTB(), "I" + symbolName + ".BMP").string();
    return convertMetafile(source, target);
}

bool CONVERTICONDIALOG::convertMetafile(const std::string& source, const std::string& target) {
    if (!common::FINDFILE(source)) return false;
    WMFICON1.SETWMF(source);
    WMFICON1.DISPLAYWMF();
    capture(WMFICON1, target, 40);
    return true;
}

}  // namespace tamo::app
