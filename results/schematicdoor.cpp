#include "results/schematicdoor.h"

#include "app/ui/laterdialog.h"
#include "app/ui/mbox.h"
#include "boards/schematic/oxdiag.h"
#include "boards/schematic/oxdiagoutdialog.h"
#include "results/resultlinks.h"

namespace tamo::results {

std::shared_ptr<boards::schematic::OXDIAG> schematicGenerator(const SchematicGeneratorDoor& door) {
    return std::dynamic_pointer_cast<boards::schematic::OXDIAG>(door.generator);
}

void installSchematicGenerator() {
    SchematicDoorLinks links;
    // The door keeps the generator of its run, so the analysed model goes on
    // to the diagram output dialog with the door object.
    links.initData = [](SchematicGeneratorDoor& door) {
        auto generator = schematicGenerator(door);
        if (!generator) {
            generator = std::make_shared<boards::schematic::OXDIAG>(FORMATKABELSTRING);
            door.generator = generator;
        }
        generator->_XIONELINE = door._XIONELINE;
        return generator->INITDATA();
    };
    links.launchLog = [](app::WindowHandle owner, bool flag) {
        boards::schematic::OXDIAGLOG log(false);
        log.LAUNCHDIALOG(app::ownWidgetOf(owner), flag);
    };
    setSchematicLinks(std::move(links));
}

void installSchematicOutputDialog() {
    app::registerLaterDialog("OXDIAGOUTDIALOG", [](app::WindowHandle owner, const std::vector<Value>& args) {
        app::DialogOutcome out;
        const auto handed = args.size() >= 2 ? args[1].objectAs<OXDIAGOUTARGS>() : nullptr;
        const auto generator = handed && handed->generator ? schematicGenerator(*handed->generator) : nullptr;
        // Without an analysed generator and its cabling system there is nothing to offer.
        if (!generator || !handed->system) {
            out.status = -1;
            return out;
        }
        boards::schematic::OXDIAGOUTDIALOG dlg(app::ownWidgetOf(owner), args.front().logicalOr(false), *generator,
                                               *handed->system);
        return app::showWindowOutcome(dlg);
    });
}

}  // namespace tamo::results
