// The schematic error log: its file per workstation, the entries in their
// three forms, a log without a workstation name, and the dialog that lists it.
#include <gtest/gtest.h>

#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

#include <QDialog>
#include <string>
#include <vector>

#include "boards/schematic/rvvislinks.h"
#include "boards/tests/schematic_fixture.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/layoutcheck.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"

namespace schematic_test {
namespace {

using tamo::objects::OXI;
namespace gt = tamo::gui::test;

class SchematicLog : public SchematicEnv {
protected:
    // The file is opened anew for each read, so the tests see what was written to it and not what
    // a log object still holds in memory.
    tamo::app::OYINIFILE file() { return tamo::app::OYINIFILE(logFile()); }
    std::string key(const std::string& k) { return file().GETSTRINGVALUE("Errors", k, "<none>"); }
};

TEST_F(SchematicLog, EntriesInTheirThreeForms) {
    sch::OXDIAGLOG log(true);
    ASSERT_EQ(log._XSIRC, 0);
    EXPECT_EQ(log._XCFILENAME, logFile());
    sch::OXDIAGOBJECT withHandle, withoutHandle;
    // The memo lines carry a property number before the bar: 0002 holds the handle 2F3, while the
    // second object has only 0003 and therefore no handle.
    withHandle.READFROMOBJECTDATA("0002|2F3\r\n", "IN-0001");
    withoutHandle.READFROMOBJECTDATA("0003|00201010001\r\n", "IN-0002");
    EXPECT_TRUE(log.WRITELOG("Erster Fehler."));
    EXPECT_TRUE(log.WRITELOG("Zweiter Fehler.", &withHandle));
    EXPECT_TRUE(log.WRITELOG("Dritter Fehler.", "SO-0001", "4A"));
    // An object without a handle cannot be found again, so the entry falls back to the plain form
    // with "Objects" 0 and without a drawing, just like the first one.
    EXPECT_TRUE(log.WRITELOG("Vierter Fehler.", &withoutHandle));
    EXPECT_EQ(key("HowMany"), "4");
    const std::vector<std::vector<std::string>> expected = {{"Erster Fehler.", "0", "<none>", "<none>"},
                                                            {"Zweiter Fehler.", "1", "IN-0001", "2F3"},
                                                            {"Dritter Fehler.", "1", "SO-0001", "4A"},
                                                            {"Vierter Fehler.", "0", "<none>", "<none>"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Entries are numbered from 1 in the file, while the expected values are counted from 0.
        const std::string p = "Error_" + std::to_string(i + 1) + "_";
        EXPECT_EQ((std::vector<std::string>{key(p + "Msg"), key(p + "Objects"), key(p + "Object_1_DWG"),
                                            key(p + "Object_1_HANDLE")}),
                  expected[i])
            << i + 1;
    }
    EXPECT_FALSE(file().GETSTRINGVALUE("General", "Date").empty());
    EXPECT_EQ(file().GETSTRINGVALUE("General", "Time").size(), 8u);
}

TEST_F(SchematicLog, ANewLogStartsEmptyAnOpenedOneKeepsItsEntries) {
    {
        sch::OXDIAGLOG log(true);
        EXPECT_TRUE(log.WRITELOG("Eins."));
        EXPECT_TRUE(log.WRITELOG("Zwei."));
    }
    // A fixed old date serves as a marker. An opened log has to leave it alone even when it adds
    // an entry; a new log has to replace it along with the old entries.
    tamo::app::OYINIFILE(logFile()).SETSTRINGVALUE("General", "Date", "01.01.20");
    {
        // The argument decides between the two: false takes over the two stored entries, so
        // "Drei." becomes number 3, while true starts again from 0.
        sch::OXDIAGLOG again(false);
        EXPECT_EQ(again.howMany(), 2);
        EXPECT_TRUE(again.WRITELOG("Drei."));
    }
    EXPECT_EQ(key("HowMany"), "3");
    EXPECT_EQ(file().GETSTRINGVALUE("General", "Date"), "01.01.20");
    sch::OXDIAGLOG fresh(true);
    EXPECT_EQ(fresh.howMany(), 0);
    EXPECT_EQ(key("Error_1_Msg"), "<none>");
    EXPECT_NE(file().GETSTRINGVALUE("General", "Date"), "01.01.20");
}

TEST_F(SchematicLog, WithoutAWorkstationNameTheEntriesStayInMemory) {
    // With the key gone, creating the log asks for the workstation name, and the handler ends that
    // dialog with 2. It has to be registered before the log is created.
    ASSERT_TRUE(tamo::app::OYINIFILE(tamo::data::mainSettingsFile()).DELETEKEY("Login", "STATIONID"));
    gt::onDialog("STATIONIDDIALOG", [](tamo::gui::Dialog& d) { d.endDialog(2); });
    sch::OXDIAGLOG log(true);
    EXPECT_EQ(log._XSIRC, -1);
    EXPECT_TRUE(log._XCFILENAME.empty());
    sch::OXDIAGOBJECT o;
    o.READFROMOBJECTDATA("0002|9Z\r\n", "IN-0001");
    // WRITELOG still reports success without a file; the entries can be read back through howMany,
    // message and drawing and are listed by the dialog.
    EXPECT_TRUE(log.WRITELOG("Im Speicher.", &o));
    EXPECT_TRUE(log.WRITELOG("Noch einer."));
    EXPECT_EQ(log.howMany(), 2);
    EXPECT_EQ(log.message(1) + "|" + log.drawing(1) + "|" + log.message(2), "Im Speicher.|IN-0001|Noch einer.");
    std::vector<std::string> rows;
    gt::onDialog("OXDIAGLOGDIALOG", [&](tamo::gui::Dialog& d) {
        auto& lv = d.get<tamo::gui::ListView>("LVERRORS");
        for (int i = 1; i <= lv.itemCount(); ++i)
            rows.push_back(lv.text(i, "DIAGLOG_NO") + " " + lv.text(i, "DIAGLOG_MSG"));
        d.endDialog(0);
    });
    EXPECT_TRUE(log.LAUNCHDIALOG(nullptr, false));
    EXPECT_EQ(rows, (std::vector<std::string>{"0001 Im Speicher.", "0002 Noch einer."}));
    // The project folder must stay empty, so each entry found there is reported as a failure with
    // its path.
    for (const auto& entry : stdfs::directory_iterator(proj)) ADD_FAILURE() << entry.path();
}

TEST_F(SchematicLog, TheDialogListsTheEntriesWithGoToDisabled) {
    {
        // This log goes out of scope before the next one opens with false, so the dialog shows
        // entries that were read back from the file, umlaut included.
        sch::OXDIAGLOG log(true);
        sch::OXDIAGOBJECT o;
        o.READFROMOBJECTDATA("0002|2F3\r\n", "IN-0001");
        EXPECT_TRUE(log.WRITELOG("Nicht unterstützte Anlagenstruktur (kein Strahlennetz).", &o));
        EXPECT_TRUE(log.WRITELOG("Loop in Unterdiagramm."));
    }
    sch::OXDIAGLOG log(false);
    struct Seen {
        std::vector<std::string> rows, captions;
        std::string caption, selected;
        // Both flags start true, so they only end up false if the handler really read the disabled
        // button.
        bool goToBefore = true, goToAfter = true;
        int widthNo = 0, widthMsg = 0;
        std::vector<std::string> cut;
    } seen;
    gt::onDialog("OXDIAGLOGDIALOG", [&](tamo::gui::Dialog& d) {
        auto& dlg = dynamic_cast<sch::OXDIAGLOGDIALOG&>(d);
        auto& lv = d.get<tamo::gui::ListView>("LVERRORS");
        for (int i = 1; i <= lv.itemCount(); ++i)
            seen.rows.push_back(lv.text(i, "DIAGLOG_NO") + "|" + lv.text(i, "DIAGLOG_MSG") + "|" +
                                lv.text(i, "DIAGLOG_CAD"));
        for (int c = 1; c <= lv.columnCount(); ++c) seen.captions.push_back(lv.column(c).caption);
        seen.widthNo = lv.column(1).width;
        seen.widthMsg = lv.column(2).width;
        // Each message whole, however long.
        for (const auto& f : tamo::gui::checkLayout(d, true)) seen.cut.push_back(tamo::gui::describe(f));
        seen.caption = d.window()->windowTitle().toStdString();
        // Number and drawing of the first entry are joined to "1IN-0001" before a row is chosen;
        // the number after the second choice is added behind a slash, giving "1IN-0001/2".
        seen.selected = dlg.selected() ? std::to_string(dlg.selected()->_XINO) + dlg.selected()->_XCDWG : "none";
        seen.goToBefore = d.control("PBGOTO")->isEnabled();
        lv.setCurrentItemNo(2);
        // After the row is changed in code the event is handed to the dialog, which then has to
        // report the second entry as selected. "Gehe zu" stays disabled for both rows, even for
        // the first, whose object has a handle.
        d.controlEvent(lv, tamo::gui::Event::SelectionChanged);
        seen.goToAfter = d.control("PBGOTO")->isEnabled();
        seen.selected += "/" + (dlg.selected() ? std::to_string(dlg.selected()->_XINO) : std::string("none"));
        const QString dir = QString::fromStdString(std::string(TAMO_BINARY_DIR) + "/screenshots");
        QDir().mkpath(dir);
        d.window()->grab().save(dir + "/oxDiagLogWIN.png");
        dlg.PBCLOSE();
    });
    EXPECT_TRUE(log.LAUNCHDIALOG(nullptr, true));
    EXPECT_EQ(seen.rows, (std::vector<std::string>{"0001|Nicht unterstützte Anlagenstruktur (kein Strahlennetz).|nein",
                                                   "0002|Loop in Unterdiagramm.|nein"}));
    EXPECT_EQ(seen.captions, (std::vector<std::string>{"Nr", "Beschreibung", "Gehe zu"}));
    EXPECT_EQ(seen.widthMsg, 8 * seen.widthNo);
    // The front element is only read when the check fails, which means the list is not empty;
    // GoogleTest does not evaluate the streamed text of a passed check.
    EXPECT_TRUE(seen.cut.empty()) << seen.cut.front();
    EXPECT_EQ(seen.caption.find("Diagram Error-Log") != std::string::npos, true) << seen.caption;
    EXPECT_EQ(seen.selected, "1IN-0001/2");
    EXPECT_FALSE(seen.goToBefore);
    EXPECT_FALSE(seen.goToAfter);
}

TEST_F(SchematicLog, GoToHandsTheObjectToTheVisualisation) {
    // An entry with a handle never comes from the list; a caller that has one
    // reaches the visualisation with the record and the caption.
    struct Shown {
        std::string caption;
        std::vector<std::string> blocks;
    } shown;
    // The links stay set beyond this call and the function refers to the local variable shown, so
    // they have to be reset before the test ends.
    sch::setRvVisLinks({nullptr, [&](QWidget*, bool, sch::VisualisationList& list, const std::string& caption) {
                            shown.caption = caption;
                            shown.blocks = list.blocks();
                        }});
    sch::OXDIAGLOG log(true);
    sch::OXDIAGLOGEVENT e;
    e._XCDWG = "IN-0001";
    e._XCHANDLE = "2F3";
    EXPECT_TRUE(log.SHOWOBJECT(nullptr, e));
    // The second call has to hand over one block again, not two: the list is built for each call
    // and does not collect earlier objects.
    EXPECT_TRUE(log.SHOWOBJECT(nullptr, e));
    sch::setRvVisLinks({});
    EXPECT_EQ(shown.caption, "Diagram / Gehe zu");
    EXPECT_EQ(shown.blocks, std::vector<std::string>{"[HANDLE]\r\nIN-0001\r\noxISym\r\n2F3\r\n[ENDOBJECT]\r\n"});
    // Without the navigator: the notice.
    gt::queueAnswer(tamo::gui::IDOK);
    EXPECT_TRUE(log.SHOWOBJECT(nullptr, e));
    EXPECT_EQ(gt::shownBoxes().size(), 1u);
}

}  // namespace
}  // namespace schematic_test
