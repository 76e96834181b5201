// The viewer of a filter's log file.
#include "tender/filters/kxfilterlogdlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/ui/laterdialog.h"
#include "common/value.h"
#include "platform/codepage/codepage.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/testdriver.h"
#include "tender/tests/tender_testenv.h"
#include "testsupport/testsupport.h"

using namespace tamo;
namespace gt = tamo::gui::test;
namespace stdfs = std::filesystem;

namespace {

std::string kxlogPngDir() {
    const stdfs::path p = stdfs::path(TAMO_BINARY_DIR) / "gui-png";
    stdfs::create_directories(p);
    return p.string();
}

// No set-up of its own is needed: the environment provides the folder behind in(), and each test
// writes its log file there or leaves it out.
class KxFilterLogViewer : public tender_test::TenderEnv {};

TEST_F(KxFilterLogViewer, ShowsTheFileConvertedAndScrolledToItsEnd) {
    struct Case {
        bool oem;
        std::string bytes;
    };
    std::string lines;
    // Sixty lines make the text long enough for the scroll position to matter. With the last line
    // added below, the text has 61 line ends.
    for (int i = 1; i <= 60; ++i) lines += "Zeile: " + std::to_string(i) + "     Fehler   :  Pos == 0\r\n";
    // Both cases hold the same German word, once in OEM bytes and once in ANSI bytes, and must
    // show the same text. The OEM literal is split because the following e would otherwise be read
    // as part of the hexadecimal escape.
    for (const Case& c : {Case{true, lines + "Gr\x94\xE1"
                                             "e\r\n"},
                          Case{false, lines + "Gr\xF6\xDF"
                                              "e\r\n"}}) {
        SCOPED_TRACE(c.oem);
        testsupport::writeAll(in("KALK.ERR"), c.bytes);
        tender::filters::KXFILTERLOGFILEDIALOG dlg(nullptr, in("KALK.ERR"), c.oem);
        EXPECT_EQ(dlg.caption(), "Log-File <" + in("KALK.ERR") + ">");
        const auto& edit = dlg.get<gui::Edit>("MLELOGFILE");
        // The text is UTF-8, so its length has to be counted in characters. Each of the 61 CR LF
        // pairs is two characters there but one cursor step, which is why 61 is subtracted below.
        const std::string text = edit.text();
        EXPECT_NE(text.find("Größe"), std::string::npos);
        EXPECT_NE(text.find("Zeile: 60 "), std::string::npos);
        EXPECT_TRUE(edit.isReadOnly());
        // Behind the last character, a line end counting as one.
        EXPECT_EQ(edit.cursorPosition(), static_cast<int>(cp::utf8Length(text)) - 61);
        if (!c.oem) {
            EXPECT_TRUE(dlg.savePng(kxlogPngDir() + "/KXFILTERLOGFILEDIALOG.png"));
        }
    }
}

TEST_F(KxFilterLogViewer, AMissingFileShowsAnEmptyViewerAndOkEndsIt) {
    // The handler must be set before SHOW, since the press of OK is what lets SHOW return.
    gt::onDialog("KXFILTERLOGFILEDIALOG", [](gui::Dialog& d) { d.press("PBOK"); });
    tender::filters::KXFILTERLOGFILEDIALOG dlg(nullptr, in("NONE.ERR"));
    EXPECT_EQ(dlg.get<gui::Edit>("MLELOGFILE").text(), "");
    dlg.SHOW();
    EXPECT_EQ(dlg.endCode(), 0);
}

TEST_F(KxFilterLogViewer, RegisteredUnderItsClassName) {
    tender::filters::installFilterLogViewer();
    testsupport::writeAll(in("A.ERR"), "Fehler: 0\r\n");
    std::string shownText;
    gt::onDialog("KXFILTERLOGFILEDIALOG", [&](gui::Dialog& d) {
        shownText = d.get<gui::Edit>("MLELOGFILE").text();
        d.press("PBOK");
    });
    // The arguments are the path and the flag for OEM text, in the order of the constructor behind
    // the owner.
    const auto out = app::showLaterDialog("KXFILTERLOGFILEDIALOG", 0, {Value(in("A.ERR")), Value(false)});
    // The registration is global and is removed before the ASSERT, which could leave the test
    // early.
    app::unregisterLaterDialog("KXFILTERLOGFILEDIALOG");
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->status, 0);
    // The line end comes back as CR LF, so the viewer does not shorten it in its text.
    EXPECT_EQ(shownText, "Fehler: 0\r\n");
}

}  // namespace
