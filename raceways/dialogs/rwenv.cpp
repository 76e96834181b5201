/*
 * Edits the width, height and offset of an envelope and answers the CAD side with them. The values
 * are kept as decimal text in the stored defaults, in files and in the results, and are converted
 * only on the way into and out of the edit fields by showEnvelope and stored. OK checks the input,
 * remembers it as the new defaults and sends it; PBSAVE and PBLOAD exchange the fields with a file
 * and leave the defaults alone.
 */
#include "raceways/dialogs/rwenv.h"

#include <QDialog>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/exchangefile.h"
#include "app/values/inputcheck.h"
#include "app/values/oyinifile.h"
#include "app/values/usunits.h"
#include "cadlink/dispatchtable.h"
#include "common/strings.h"
#include "platform/fs/fault.h"
#include "platform/gui/controls.h"
#include "platform/gui/filedialog.h"
#include "platform/profile/profile.h"
#include "raceways/racewaydefaults.h"

namespace tamo::raceways {

namespace {

constexpr const char* kEnvSection = "ENVELOPE";

std::string rwEnvDefault(const std::string& key, const std::string& def) {
    // A default may have been kept as a number or as text. Both come back as text, since
    // showEnvelope converts from text; anything else yields the given default.
    const Value v = racewayDefaults().GETDEFAULT(key, Value(def));
    if (v.isNumber()) return app::OYINIFILE::numberText(v.number());
    return v.textOr(def);
}

}  // namespace

RwEnvelope readRwEnvelope(const std::string& file) {
    app::OYINIFILE ini(file);
    // A missing key reads as "0", so a file without this section gives an envelope of three zeros
    // and no error. Zero width or height is below the minimum of 0.01 and is stopped by CHECKINPUT
    // on OK.
    return {ini.GETSTRINGVALUE(kEnvSection, "WIDTH", "0"), ini.GETSTRINGVALUE(kEnvSection, "HEIGHT", "0"),
            ini.GETSTRINGVALUE(kEnvSection, "OFFSET", "0")};
}

bool writeRwEnvelope(const std::string& file, const RwEnvelope& envelope) {
    // The three keys in one replacement of the file: never a new width with an old height.
    const app::OYINIFILE ini(file);
    return profile::writeStrings(ini.CFILE(), {{kEnvSection, "WIDTH", envelope.width},
                                               {kEnvSection, "HEIGHT", envelope.height},
                                               {kEnvSection, "OFFSET", envelope.offset}});
}

RWENVWIN::RWENVWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "RWENVWIN", calledByCad) {}

RWENVDIALOG::RWENVDIALOG(QWidget* owner, bool calledByCad) : RWENVWIN(owner, calledByCad) {
    setClassName("RWENVDIALOG");
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    const bool us = app::isUsEdition();
    // The fallbacks depend on the edition and apply only while no earlier OK has stored a value.
    // They are decimals like the stored ones, which is why they can go through the same
    // conversion.
    showEnvelope({rwEnvDefault("RWENV_WIDTH", us ? "2" : "0.75"), rwEnvDefault("RWENV_HEIGHT", us ? "1" : "0.5"),
                  rwEnvDefault("RWENV_OFFSET", us ? "0" : "0.0")});
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBSAVE", gui::Event::Clicked, [this] { PBSAVE(); });
    on("PBLOAD", gui::Event::Clicked, [this] { PBLOAD(); });
}

void RWENVDIALOG::showEnvelope(const RwEnvelope& envelope) {
    auto& units = app::usUnits();
    get<gui::Edit>("SLEWIDTH").setText(units.STR2IMP(envelope.width));
    get<gui::Edit>("SLEHEIGHT").setText(units.STR2IMP(envelope.height));
    get<gui::Edit>("SLEOFFSET").setText(units.STR2IMP(envelope.offset));
}

// The reverse of showEnvelope: turns the field texts back into decimal text. Only saving to a file
// asks for trimmed texts.
RwEnvelope RWENVDIALOG::stored(bool trimmed) const {
    auto& units = app::usUnits();
    auto one = [&](const char* name) {
        const std::string text = get<gui::Edit>(name).text();
        return units.STR2DEC(trimmed ? common::trimSpaces(text) : text);
    };
    return {one("SLEWIDTH"), one("SLEHEIGHT"), one("SLEOFFSET")};
}

bool RWENVDIALOG::CHECKINPUT() {
    struct Rule {
        const char* field;
        double minimum, maximum;
    };
    // The offset may be negative, down to -10; width and height must be at least 0.01. Fields are
    // checked in this order, and the first failure gets the message and the focus.
    static const Rule rules[] = {{"SLEWIDTH", 0.01, 10.0}, {"SLEHEIGHT", 0.01, 10.0}, {"SLEOFFSET", -10.0, 10.0}};
    for (const Rule& r : rules) {
        if (app::CHECK_REAL_INPUT(get<gui::Edit>(r.field).text(), r.minimum, r.maximum, false, true)) continue;
        ERRMSG("Ungueltiger Wert.");
        control(r.field)->setFocus();
        return false;
    }
    CLEARERRMSG();
    return true;
}

// Nothing is stored or sent before the check has passed. The defaults and the results come from
// the same converted values, so the next opening shows what was sent.
void RWENVDIALOG::PBOK() {
    if (!CHECKINPUT()) return;
    const RwEnvelope values = stored(false);
    auto& store = racewayDefaults();
    store.SETDEFAULT("RWENV_WIDTH", Value(values.width));
    store.SETDEFAULT("RWENV_HEIGHT", Value(values.height));
    store.SETDEFAULT("RWENV_OFFSET", Value(values.offset));
    setStatusToSend(app::kStatusJob);
    // The receiver gets the values by position: width, height, offset.
    setResultsToSend({values.width, values.height, values.offset});
    ENDDIALOG(0);
}

void RWENVDIALOG::PBSAVE() {
    gui::FileDialogOptions opt;
    opt.caption = app::_T("Kollisonsparamater speichern");
    opt.filters = {{"*.RWENV", "*.RWENV"}};
    opt.initialDir = app::masterDataDirectory();
    opt.fileName = app::_T("Benutzerdefiniert.RWENV");
    opt.overwritePrompt = true;
    // A new name is what the user gave: no question before creating it.
    opt.createPrompt = false;
    opt.fileMustExist = false;
    const std::string file = gui::saveFileDialog(window(), opt);
    // An empty name means the user cancelled; nothing is written.
    if (file.empty()) return;
    // Saved as typed: the check comes on OK.
    fs::clearWriteFailure();
    if (!writeRwEnvelope(file, stored(true))) app::NOTSAVED(app::handleOf(window()), file);
}

void RWENVDIALOG::PBLOAD() {
    gui::FileDialogOptions opt;
    opt.caption = app::_T("Kollisonsparamater laden");
    opt.filters = {{"*.RWENV", "*.RWENV"}};
    opt.initialDir = app::masterDataDirectory();
    opt.fileName = app::_T("*.RWENV");
    opt.overwritePrompt = false;
    // A typed name of no file reads as a file without the section.
    opt.fileMustExist = false;
    const auto files = gui::openFileDialog(window(), opt);
    // Cancelling leaves the fields as they were.
    if (files.empty() || files.front().empty()) return;
    // Replaces the contents of all three fields. The loaded values are neither checked nor
    // remembered until OK is pressed.
    showEnvelope(readRwEnvelope(files.front()));
}

void installRwEnvDialog() {
    // Created without an owner and as called by the CAD side; the optional argument is not used.
    cadlink::registerDialogClass("RWENVDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<RWENVDIALOG>(nullptr, true));
    });
}

}  // namespace tamo::raceways
