// A workbook through the Excel position import's reading: every configured
// column of the rows read from the cells' typed values and checked field by
// field (OZ, texts, quantities, prices, costs) into the data list, as the
// import lists them before it writes anything. The project is a small one
// made once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/values/appvalues.h"
#include "common/tenderlink.h"
#include "fuzz/fuzzsupport.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/resource.h"
#include "platform/gui/testdriver.h"
#include "tender/excelimport/kxxllvimp.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"

using namespace tamo;
using namespace tamo::tender;

namespace {

class ListOwner : public gui::Dialog {
public:
    ListOwner() : gui::Dialog(nullptr, "XLIMPORTFUZZ") {}
};

bool makeProject() {
    // The data list the reading fills, on a window of its own.
    gui::registerDialogResource(
        gui::parseDialogResource("DIALOG XLIMPORTFUZZ 0 0 300 200 \"Fuzz\"\n"
                                 "FONT \"MS Sans Serif\" 8\n"
                                 "100 LISTVIEW LVITEMS \"\" 2 2 290 190\n",
                                 "XLIMPORTFUZZ.dlg"));
    const std::filesystem::path dir = fuzz::keep() / "P";
    std::filesystem::create_directories(dir);
    app::setCurrentProjectDirectory(dir.string());
    common::setCurrentRevisionNumber(1);
    const auto file = [&](const std::string& name) { return (dir / KXDBNAME(1, name)).string(); };
    if (!CHECK_KXSET((dir / GETKXSET()).string())) return false;
    KXPROJEKTANGABEN pa((dir / GETKXSET()).string());
    pa._XCOZMASKE = "1122PPPPI";
    return pa.SAVE2DB((dir / GETKXSET()).string()) && CHECKKXLVTITEL(file("KXLVTITEL.DBF")) &&
           CHECKKXLVPOS(file("KXLVPOS.DBF")) && CHECKKXNACHL(file("KXNACHL.DBF")) && CHECKKXMA(file("KXMA.DBF")) &&
           CHECKKXOBS(file("KXOBS.DBF"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Run run;
    fuzz::answerBoxes();
    // Without a runtime folder the toolkit makes one below the temporary folder.
    ::setenv("XDG_RUNTIME_DIR", fuzz::scratch().c_str(), 0);
    (void)gui::ensureApplication();
    static const bool ready = makeProject();
    if (!ready) return 0;
    const std::string book = fuzz::put("IN.XLSX", data, size);
    // The import as its dialog holds it: made and set up once, then every
    // workbook read into its list, as a user reads one file after another.
    struct Reader {
        KXXLLVIMP imp;
        ListOwner owner;
        gui::ListView* lv = nullptr;
        bool ok = false;
        Reader() {
            imp.INIT();
            if (imp._XSIRC != 0) return;
            char column = 'B';
            for (int code :
                 {KXXLIMP::KFIELDKURZTEXT, KXXLIMP::KFIELDLANGTEXT, KXXLIMP::KFIELDMENGE, KXXLIMP::KFIELDEINHEIT,
                  KXXLIMP::KFIELDEP, KXXLIMP::KFIELDKOSTEN, KXXLIMP::KFIELDMONTAGE_H}) {
                auto field = imp._XOFREEFIELDS.GETFIELDBYCODE(code);
                if (!field) continue;
                field->_XCCOL = std::string(1, column++);
                imp.ADDFIELD(field);
            }
            lv = &owner.adopt<gui::ListView>("LVITEMS");
            imp.SETUPDATALV(*lv);
            imp._XSISTARTROW = 1;
            imp._XSISTOPROW = 200;
            ok = true;
        }
    };
    static Reader* reader = new Reader;  // lives to the end of the process, as the dialog would
    if (!reader->ok) return 0;
    gui::test::queueFileAnswer({book});
    if (reader->imp.GETDATA(*reader->lv) && reader->lv->itemCount() > 0) fuzz::accepted();
    (void)reader->imp.logText(*reader->lv);
    return 0;
}
