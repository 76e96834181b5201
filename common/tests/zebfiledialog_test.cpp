/*
 * Tests the standard open and save dialogs without showing a window: the test driver is given the
 * user's answer in advance and records what was asked for. Part of the tests fill the dialog
 * record by hand and inspect its fields, flags and filter block. The others call SHOW and look at
 * the resulting file name, the logged request or the messages sent through the hook. A record
 * exists from FILLSTRUCT until FREESTRUCT, so its fields have to be read between the two.
 */
#include "common/zebfiledialog.h"

#include <gtest/gtest.h>

#include "common/error.h"
#include "platform/gui/application.h"
#include "platform/gui/testdriver.h"

using tamo::Value;
using namespace tamo::common;
namespace drv = tamo::gui::test;

namespace {
// Built from the iterators so that zeros inside the block are kept; construction from a char
// pointer would stop at the first one.
std::string block(const std::vector<char>& b) { return std::string(b.begin(), b.end()); }

class ZebFileDialog : public ::testing::Test {
protected:
    void SetUp() override {
        tamo::gui::ensureApplication();
        // Drops answers and requests left by an earlier test, which would otherwise be used or
        // counted here.
        drv::reset();
    }
};
}  // namespace

TEST_F(ZebFileDialog, FreshRecords) {
    ZEBOPENDIALOG open;
    ASSERT_TRUE(open.FILLSTRUCT());
    const ZEBOPENFILENAME* r = open.RECORD();
    // Filling the record also makes this dialog the current one for the class, and FREESTRUCT
    // withdraws both.
    EXPECT_EQ(ZEBSTANDARDFILEDIALOG::shownDialog(), &open);
    EXPECT_EQ(r->lStructSize, 76u);
    EXPECT_EQ(r->Flags, 0x80030u);
    EXPECT_EQ(std::string(open.FILEBUFFER().data()), "*.*");
    // The buffer is one byte longer than the 260 characters announced in the record, which leaves
    // room for the closing zero.
    EXPECT_EQ(open.FILEBUFFER().size(), 261u);
    EXPECT_EQ(r->nMaxFile, 260u);
    EXPECT_EQ(r->nFilterIndex, 0u);
    EXPECT_EQ(r->lpstrFilter, 0u);
    EXPECT_EQ(r->lpstrTitle, 0u);
    EXPECT_EQ(r->lpstrInitialDir, 0u);
    EXPECT_EQ(r->lpTemplateName, 0u);
    EXPECT_EQ(r->hwndOwner, 0u);
    open.FREESTRUCT();
    EXPECT_EQ(open.RECORD(), nullptr);
    EXPECT_EQ(ZEBSTANDARDFILEDIALOG::shownDialog(), nullptr);

    ZEBSAVEDIALOG save;
    save.FILLSTRUCT();
    // A save dialog starts with the same flags as an open dialog plus the bit 0x4.
    EXPECT_EQ(save.RECORD()->Flags, 0x80034u);
    save.FREESTRUCT();
}

TEST_F(ZebFileDialog, FilterBlockIndexAndFlags) {
    ZEBOPENDIALOG d;
    // The pattern is passed first and the name second, but the block holds the name first. Its
    // length is 8 + 1 + 5 + 1 for the two texts with their zeros, plus 1 for the closing zero,
    // which makes 16.
    d.SETFILTER(Value("*.dbf"), Value("Tabellen"));
    d.CAPTION = "Öffnen";
    d.INITIALDIRECTORY(Value("/tmp"));
    // A value that is no text is ignored, so "/tmp" stays in force.
    d.INITIALDIRECTORY(Value(5));
    d.FILLSTRUCT();
    EXPECT_EQ(block(d.FILTERBLOCK()), std::string("Tabellen\0*.dbf\0\0", 16));
    EXPECT_EQ(d.RECORD()->nFilterIndex, 1u);
    // The address fields hold 1 where a text is set and 0 where none is, not a real address.
    EXPECT_EQ(d.RECORD()->lpstrFilter, 1u);
    EXPECT_EQ(d.RECORD()->lpstrTitle, 1u);
    EXPECT_EQ(d.RECORD()->lpstrInitialDir, 1u);
    d.FREESTRUCT();
    EXPECT_EQ(d.INITIALDIRECTORY(), "/tmp");

    const Value three(Value::Array{Value("*.a"), Value("*.b"), Value("*.c")});
    const Value two(Value::Array{Value("A"), Value("B")});
    // Three patterns against two names do not match, so the former filter stays. The index 2 is
    // taken over all the same.
    d.SETFILTER(three, two, 2);
    EXPECT_EQ(d.FILTERLIST(), (std::vector<std::string>{"Tabellen", "*.dbf"}));
    EXPECT_EQ(d.FILTERINDEX(), 2);
    d.SETFILTER(Value("*.x"), two);  // a text and a list
    EXPECT_EQ(d.FILTERLIST().size(), 2u);
    // Lists of equal length are merged pair by pair, each name before its pattern.
    d.SETFILTER(Value(Value::Array{Value("*.a"), Value("*.b")}), two);
    EXPECT_EQ(d.FILTERLIST(), (std::vector<std::string>{"A", "*.a", "B", "*.b"}));

    // With false the bit is cleared: 0x80030 without 0x10 is 0x80020. The call below adds 0x200.
    d.SETSTYLE(OFN_SHOWHELP, false);
    EXPECT_EQ(d.STYLE(), 0x80020u);
    d.SETSTYLE(OFN_ALLOWMULTISELECT);
    EXPECT_EQ(d.STYLE(), 0x80220u);
    EXPECT_TRUE(ZEBARRAY2PSZ({}).empty());
}

TEST_F(ZebFileDialog, TemplateByNumberOrName) {
    ZEBOPENDIALOG d;
    // A number goes into the template field directly, and having a template adds 0x40 to the
    // flags: 0x80030 becomes 0x80070.
    d.RESOURCEDLG = ZEBRESOURCEID{7, Value(101)};
    d.FILLSTRUCT();
    EXPECT_EQ(d.RECORD()->lpTemplateName, 101u);
    EXPECT_EQ(d.RECORD()->hInstance, 7u);
    EXPECT_EQ(d.RECORD()->Flags, 0x80070u);
    d.FREESTRUCT();
    d.RESOURCEDLG = ZEBRESOURCEID{7, Value("MYTEMPLATE")};
    d.FILLSTRUCT();
    EXPECT_EQ(d.RECORD()->lpTemplateName, 1u);  // the name's address
    d.FREESTRUCT();
    // A template number has to fit 16 bits; 70000 is above 65535, so filling the record throws.
    d.RESOURCEDLG = ZEBRESOURCEID{7, Value(70000)};
    EXPECT_THROW(d.FILLSTRUCT(), tamo::Error);
}

TEST_F(ZebFileDialog, CancelReturnsTheInitialName) {
    ZEBOPENDIALOG d(nullptr, "plan.dwg");
    d.SETFILTER(Value("*.dwg"), Value("Zeichnungen"));
    // An empty answer stands for a cancelled dialog. SHOW is then false and the name given at
    // construction is kept.
    drv::queueFileAnswer({});
    EXPECT_FALSE(d.SHOW());
    EXPECT_EQ(d.FILENAME(), Value("plan.dwg"));
    // Stops the test if nothing was recorded, since the lines below index into the list.
    ASSERT_EQ(drv::fileRequests().size(), 1u);
    EXPECT_EQ(drv::fileRequests()[0].kind, "open");
    EXPECT_EQ(drv::fileRequests()[0].filters.at(0), (std::pair<std::string, std::string>{"Zeichnungen", "*.dwg"}));

    ZEBSAVEDIALOG s(nullptr, "neu.txt");
    drv::queueFileAnswer({"/data/neu2.txt"});
    EXPECT_TRUE(s.SHOW());
    EXPECT_EQ(s.FILENAME(), Value("/data/neu2.txt"));
    EXPECT_EQ(drv::fileRequests().back().kind, "save");
}

TEST_F(ZebFileDialog, MultiSelectGivesFolderFirst) {
    ZEBOPENDIALOG d;
    d.SETSTYLE(OFN_ALLOWMULTISELECT);
    drv::queueFileAnswer({"/data/a.dbf", "/data/b.dbf"});
    EXPECT_TRUE(d.SHOW());
    // With several files the result is an array: the common folder first, then the bare names.
    EXPECT_EQ(d.FILENAME(), Value(Value::Array{Value("/data"), Value("a.dbf"), Value("b.dbf")}));
    // names that do not fit the 260-character buffer fail the call
    drv::queueFileAnswer({"/data/" + std::string(200, 'a'), "/data/" + std::string(200, 'b')});
    // The two names alone take more than 400 characters, so SHOW answers false although files were
    // chosen.
    EXPECT_FALSE(d.SHOW());
}

namespace {
struct HelpfulDialog : ZEBOPENDIALOG {
    // Notes each message before deciding on it. An empty optional leaves the message to the normal
    // handling, while a value ends it with that answer; 999 is the one message treated that way.
    std::optional<long> DISPATCH(const ZEBEVENT& ev, ZEBHOOKWINDOW&) override {
        seen.push_back(ev.message);
        return ev.message == 999 ? std::optional<long>(1) : std::nullopt;
    }
    std::optional<long> HELP() override { return 0; }
    void DESTROY(const ZEBEVENT&, ZEBHOOKWINDOW&) override { ++destroyed; }
    std::vector<uint32_t> seen;
    int destroyed = 0;
};
}  // namespace

TEST_F(ZebFileDialog, HookRoutingAndControlTexts) {
    HelpfulDialog d;
    d.OKTEXT = "Laden";
    d.CHECKTEXT = "Nur lesen";
    drv::queueFileAnswer({});
    d.SHOW();
    // The hook window can still be inspected after SHOW has returned, even when the dialog was
    // cancelled.
    const ZEBHOOKWINDOW& hook = d.lastHook();
    EXPECT_EQ(hook.styleCalls, (std::vector<uint32_t>{WS_CHILD, WS_VISIBLE, WS_CLIPSIBLINGS, DS_3DLOOK, DS_CONTROL}));
    // The text for OK goes to control 1 and that for the check box to 1040. No cancel text was
    // set, so control 2 has no entry.
    EXPECT_EQ(hook.controlTexts, (std::vector<std::pair<int, std::string>>{{1, "Laden"}, {1040, "Nur lesen"}}));
    EXPECT_EQ(d.seen, (std::vector<uint32_t>{WM_INITDIALOG, WM_NOTIFY, WM_DESTROY}));
    EXPECT_EQ(d.destroyed, 1);

    ZEBHOOKWINDOW h;
    // DISPATCH answers 1 for this message, and a nonzero answer counts as handled.
    EXPECT_TRUE(d.ZEBDISPATCH({999, 0, 0, 0}, h));
    EXPECT_FALSE(d.ZEBDISPATCH({WM_NOTIFY, 0, 0, CDN_HELP}, h));  // HELP answered 0

    ZEBSAVEASDIALOGEX saveAs;
    saveAs.CHECKTEXT = "ignored";
    saveAs.CANCELTEXT = "Abbruch";
    ZEBHOOKWINDOW h2;
    // The answer is a 0 that is present, not an empty optional. This dialog passes on the cancel
    // text for control 2 but leaves out the check box text.
    EXPECT_EQ(saveAs.DISPATCH({WM_INITDIALOG, 0, 0, 0}, h2), 0);
    EXPECT_EQ(h2.controlTexts, (std::vector<std::pair<int, std::string>>{{2, "Abbruch"}}));
}
