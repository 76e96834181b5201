/*
 * Registers a step of project creation that shows one information box about the methods and board
 * designations still to be set up. The project folder is ignored, because nothing is read or
 * written there.
 */
#include "raceways/newprojectnotice.h"

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "data/newproject.h"
#include "platform/gui/messagebox.h"

namespace tamo::raceways {

bool showNewProjectNotice(const std::string&) {
    const std::string text =
        app::_T(
            "Das neue Projekt hat noch keine Verlegearten: Kabel bleiben \"ohne Verlegungsart\", bis Sie unter "
            "\"Verlegearten\" welche anlegen oder aus einem anderen Projekt kopieren.",
            "MBOX") +
        "\r\n\r\n" +
        app::_T(
            "Ein Unterverteiler-Symbol braucht seine Verteiler-Bezeichnung (Eigenschaften), bevor es verkabelt wird.",
            "MBOX");
    (void)app::MBOX(app::OYPARENTWINDOW(), text, app::_T("Info"),
                    gui::MB_OK | gui::MB_ICONINFORMATION | gui::MB_TASKMODAL, true);
    // The box's answer is dropped, so this step reports success whichever way it is closed.
    return true;
}

void installNewProjectNotice() { data::addNewProjectStep("installation methods notice", showNewProjectNotice); }

}  // namespace tamo::raceways
