#include "lighting/dlxcfg.h"

#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "common/strings.h"
#include "platform/codepage/codepage.h"
#include "platform/gui/controls.h"
#include "platform/gui/filedialog.h"
#include "platform/process/process.h"

#include <QDialog>

namespace tamo::lighting {

namespace {

constexpr const char* kCfgSection = "MVLT path";
constexpr const char* kCfgMissing = "TAMO_NIL";

const char* cfgKey(bool relux) { return relux ? "RELUX" : "DIALUX"; }

void cfgReplace(std::string& text, const std::string& with) {
    if (const auto at = text.find("DIALux"); at != std::string::npos) text.replace(at, 6, with);
}

}  // namespace

std::string GETDIALUXPATH(bool relux) {
    const auto* setup = app::appObject();
    if (!setup) return {};
    std::string value = app::OYINIFILE(setup->CUSERINIFILE()).GETSTRINGVALUE(kCfgSection, cfgKey(relux), kCfgMissing);
    if (value == kCfgMissing)
        value = app::OYINIFILE(setup->CINIFILE()).GETSTRINGVALUE(kCfgSection, cfgKey(relux), kCfgMissing);
    return value == kCfgMissing ? std::string() : value;
}

bool SETDIALUXPATH(const std::string& path, bool relux) {
    const auto* setup = app::appObject();
    if (!setup) return false;
    app::OYINIFILE(setup->CUSERINIFILE()).SETSTRINGVALUE(kCfgSection, cfgKey(relux), path);
    return true;
}

bool LAUNCHDIALUX(const std::string& file, bool relux) {
    const std::string program = GETDIALUXPATH(relux);
    if (program.empty()) return false;
    // The stored path is the program and the file its one argument, whatever
    // blanks or quotes either holds. The process runs on by itself.
    process::Process child;
    return child.start(program, {file}) == 0;
}

DLXCFGDIALOG::DLXCFGDIALOG(QWidget* parent, const DLXCFGOWNER* owner) : DLXCFGWIN(parent), owner_(owner) {
    setClassName("DLXCFGDIALOG");
    get<gui::Edit>("SLEPATH").setText(GETDIALUXPATH(relux()));
    const bool lxi = owner_ && owner_->_XLLXI();
    if (lxi || relux()) {
        const std::string with = lxi ? "GPX" : "RELUX";
        // Translated first, so the program's name survives the translation.
        TRANSLATE();
        std::string text = caption();
        cfgReplace(text, with);
        setCaption(text);
        auto& label = get<gui::FixedText>("FTFILE");
        text = label.caption();
        cfgReplace(text, with);
        label.setCaption(text);
    }
    on("PUSHBUTTON1", gui::Event::Clicked, [this] { PUSHBUTTON1(); });
    on("PUSHBUTTON2", gui::Event::Clicked, [this] { PUSHBUTTON2(); });
    on("PUSHBUTTON3", gui::Event::Clicked, [this] { PUSHBUTTON3(); });
}

void DLXCFGDIALOG::PUSHBUTTON1() {
    const std::string path = common::rtrimSpaces(get<gui::Edit>("SLEPATH").text());
    // An empty edit keeps the stored path: clearing it is not offered here.
    if (!path.empty()) SETDIALUXPATH(path, relux());
    ENDDIALOG(0);
}

void DLXCFGDIALOG::PUSHBUTTON2() { ENDDIALOG(2); }

void DLXCFGDIALOG::PUSHBUTTON3() {
    gui::FileDialogOptions opt;
    opt.filters = {{"*.exe", "*.exe"}};
    const auto chosen = gui::openFileDialog(window(), opt);
    // A chosen path longer than the edit's limit is taken as chosen: the
    // limit only stops typing beyond what stands in the edit.
    if (!chosen.empty()) {
        auto& edit = get<gui::Edit>("SLEPATH");
        const int length = static_cast<int>(cp::utf8Length(chosen.front()));
        if (length > edit.maxLength()) edit.setMaxLength(length);
        edit.setText(chosen.front());
    }
}

}  // namespace tamo::lighting
