#include "symbols/dialogs/varglobaldialog.h"

#include <QDialog>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/exchangefile.h"
#include "cadlink/dispatchtable.h"
#include "common/strings.h"
#include "objects/oxi.h"
#include "objects/oxidataipc.h"
#include "objects/oxiobject.h"
#include "platform/gui/controls.h"

namespace tamo::symbols {

namespace {

struct GlobalVariableField {
    const char* edit;
    int property;
};
constexpr GlobalVariableField kGlobalVariables[] = {
    {"SLEG1", objects::OXI::KPROPSETTINGSG1},
    {"SLEG2", objects::OXI::KPROPSETTINGSG2},
    {"SLEG3", objects::OXI::KPROPSETTINGSG3},
};

}  // namespace

VARGLOBALWIN::VARGLOBALWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "VARGLOBALWIN", calledByCad) {}

VARGLOBALDIALOG::VARGLOBALDIALOG(QWidget* owner, bool calledByCad) : VARGLOBALWIN(owner, calledByCad) {
    setClassName("VARGLOBALDIALOG");
    objects_ = std::make_unique<objects::OXIDATAIPC>();
    objects_->GETDATA();
    // Without the drawing's settings object there is nothing to edit: the
    // dialog is not shown and the CAD side gets control back at once with
    // the answer "CANCEL".
    const auto settings = objects_->IHOWMANY() > 0 ? objects_->GETOBJECTBYINDEX(1) : nullptr;
    if (!settings) {
        if (LCALLEDBYCAD()) (void)PUTPARAMETERS();
        _XSIRC = -1;
        return;
    }
    for (const auto& f : kGlobalVariables) get<gui::Edit>(f.edit).setText(settings->GETPROPVALUE(f.property));
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

VARGLOBALDIALOG::~VARGLOBALDIALOG() = default;

void VARGLOBALDIALOG::PBOK() {
    // Leading blanks are part of the value; trailing ones are not.
    for (const auto& f : kGlobalVariables)
        objects_->SETPROPVALUE(f.property, common::rtrimSpaces(get<gui::Edit>(f.edit).text()));
    // Values the drawing did not take are not handed back as if they were.
    if (!objects_->SAVE2DB()) {
        app::NOTSAVED(app::handleOf(window()), app::_T("Globale Variablen"));
        return;
    }
    if (!objects_->PUTDATA(true)) {
        app::NOTSAVED(app::handleOf(window()),
                      objects::OXIDATAIPC::exchangeFile(objects::OXIDATAIPC::FILE_CAD).string());
        return;
    }
    setStatusToSend(app::kStatusTerminate);
    setResultsToSend({});
    ENDDIALOG(0);
}

void installGlobalVariablesDialog() {
    cadlink::registerDialogClass("VARGLOBALDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<VARGLOBALDIALOG>(nullptr, true));
    });
}

}  // namespace tamo::symbols
