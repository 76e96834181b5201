// The result manager engine: building the drawing list from file names,
// showing it, its ".OXM" file, the incompleteness list views and the
// rebuilding of intermediate tables.
#include "results/oxm.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "app/tables/oopendbf.h"
#include "app/ui/oxlv.h"
#include "cables/dialogs/oxmerrdialog.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fault.h"
#include "platform/gui/messagebox.h"
#include "platform/profile/profile.h"
#include "results/oxmdialog.h"
#include "results/tests/oxm_fixture.h"
#include "testsupport/foldersnapshot.h"

using namespace tamo;
using namespace tamo::results;
using namespace oxm_test;
using tamo::cables::OXMERRDIALOG;
namespace drv = tamo::gui::test;
using tamo::testsupport::readAll;
using tamo::testsupport::writeAll;

namespace {

// A table the child process holds (kept outside the function it runs in).
dbf::Table g_oxmHeld;

class Oxm : public OxmEnv {
protected:
    // "logical|material file" of every entry, in list order.
    std::vector<std::string> entries(const OXM& m) const {
        std::vector<std::string> out;
        for (const auto& d : m._XODWGS.ADWGS()) out.push_back(d->_XCLOGICALNAME + "|" + d->_XCMATFILE);
        return out;
    }
    std::string p(const std::string& name) const { return file(name); }
};

TEST_F(Oxm, FilesToDrawings) {
    // A full project with a drawing of its own, so that its file can only drop out because of its
    // folder and not as an unknown drawing.
    stdfs::create_directories(projects / "Demo2");
    ASSERT_TRUE(data::CHECK_PLAN_LIS((projects / "Demo2").string()));
    writePlanRows(projects / "Demo2", {{"IN", 9}});
    struct Case {
        const char* what;
        std::vector<std::string> files;
        std::vector<std::string> want;
    };
    const std::string other = (projects / "Other" / "IN-0001.TDB").string();
    // The two files of IN-0001 give one entry, while a quantity file listed twice stays twice. The
    // material file follows the kind of drawing, not the file passed in: 3P-0007.TDB becomes
    // 3P-0007.MAS, and KELLER.MAS becomes KELLER.TDB of the drawing IN-0003.
    const Case cases[] = {
        {"tdb and mas of one drawing", {p("IN-0001.MAS"), p("IN-0001.TDB")}, {"IN-0001|" + p("IN-0001.TDB")}},
        {"quantity file twice", {p("A.TQF"), p("A.TQF")}, {"TQF-Datei|" + p("A.TQF"), "TQF-Datei|" + p("A.TQF")}},
        {"outside the project", {other}, {}},
        // A folder whose name starts like the project's is another project.
        {"sibling folder", {(projects / "Demo2" / "IN-0009.TDB").string()}, {}},
        {"unknown drawing", {p("IN-0042.TDB")}, {}},
        {"kinds",
         {p("3P-0007.TDB"), p("1P-0001.MAS"), p("KELLER.MAS")},
         {"1P-0001|" + p("1P-0001.MAS"), "3P-0007|" + p("3P-0007.MAS"), "IN-0003|" + p("KELLER.TDB")}},
        {"case of the project folder", {p("IN-0002.tdb")}, {"IN-0002|" + p("IN-0002.TDB")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OXM m;
        // A copy, because FILES2DWGS sorts the list it is given in place, as checked below.
        auto files = c.files;
        EXPECT_TRUE(m.FILES2DWGS(files));
        EXPECT_EQ(entries(m), c.want);
        EXPECT_TRUE(std::is_sorted(files.begin(), files.end()));
    }
    // Files that drop out do so without a message.
    EXPECT_TRUE(drv::shownBoxes().empty());
}

TEST_F(Oxm, UpperCaseProjectFolderInThePathIsAccepted) {
    // The project folder is found without regard to case, its drawing list with it.
    std::string upper = p("IN-0001.TDB");
    const auto pos = upper.find("/Demo/");
    // Six characters, the length of "/Demo/", are replaced by as many. The entry is expected with
    // the folder's real spelling, not the one passed in.
    upper.replace(pos, 6, "/DEMO/");
    OXM m;
    std::vector<std::string> files{upper};
    EXPECT_TRUE(m.FILES2DWGS(files));
    EXPECT_EQ(entries(m), std::vector<std::string>{"IN-0001|" + p("IN-0001.TDB")});
}

TEST_F(Oxm, ListedFilesLeadingOutOfTheProjectDropOut) {
    // Another project beside this one, with a drawing list and a quantity
    // file of its own, reached from the list through "..", a link and the like.
    const path outside = projects / "Other";
    stdfs::create_directories(outside);
    ASSERT_TRUE(data::CHECK_PLAN_LIS(outside.string()));
    // IN 5 exists only in this other project, and B.TQF really lies there, so these files could be
    // found if the path were followed.
    writePlanRows(outside, {{"IN", 1}, {"IN", 5}});
    writeAll(outside / "B.TQF", "outside");
    stdfs::create_directory_symlink(outside, proj / "link");
    writeAll(proj / "A.TQF", "inside");
    const std::string demo = proj.string();
    // The NUL is appended as a string of its own because a literal would end at it. The relative
    // name points at the very A.TQF that is allowed, and still has to drop out for not being given
    // as a full path.
    const struct {
        const char* what;
        std::string file;
    } hostile[] = {
        {"dot-dot to a quantity file", demo + "/../Other/B.TQF"},
        {"dot-dot twice", demo + "/sub/../../Other/IN-0005.TDB"},
        {"backslashes and dot-dot", demo + "\\..\\Other\\B.TQF"},
        {"a link out", demo + "/link/B.TQF"},
        {"a link out to a drawing", demo + "/link/IN-0005.TDB"},
        {"the project folder named in the middle", "/tmp" + demo + "/A.TQF"},
        {"relative", "Demo/A.TQF"},
        {"drive letter", "C:\\..\\" + demo + "\\A.TQF"},
        {"a NUL", demo + "/A.TQF" + std::string(1, '\0') + ".bak"},
    };
    // Taken before the first call, to show at the end that nothing in the other project was
    // changed.
    const auto before = testsupport::folderSnapshot(outside);
    // From the projects' folder a relative name would lead into the project.
    const auto cwd = stdfs::current_path();
    // Changed for the whole process, so it is put back after the loop. The checks inside do not
    // end the test early, so the way back is reached.
    stdfs::current_path(projects);
    for (const auto& h : hostile) {
        SCOPED_TRACE(h.what);
        OXM m;
        // The good file goes along each time: a bad entry must drop out alone, without failing the
        // call or taking its neighbour with it.
        std::vector<std::string> files{h.file, p("A.TQF")};
        EXPECT_TRUE(m.FILES2DWGS(files));
        EXPECT_EQ(entries(m), std::vector<std::string>{"TQF-Datei|" + p("A.TQF")});
    }
    stdfs::current_path(cwd);
    // The same through a list file.
    const std::string list = p("HOSTILE.OXM");
    // Two entries lead out of the project and one stays inside, so a loaded list must go through
    // the same checks as files passed in directly.
    writeAll(list, "[Drawings]\r\nHowMany=3\r\nFile1=" + demo + "/../Other/IN-0005.TDB\r\nFile2=" + demo +
                       "/link/B.TQF\r\nFile3=" + p("IN-0002.TDB") + "\r\n");
    OXM loaded;
    ASSERT_TRUE(loaded.LOADOXMFILE(list));
    EXPECT_EQ(entries(loaded), std::vector<std::string>{"IN-0002|" + p("IN-0002.TDB")});
    EXPECT_EQ(testsupport::folderChanges(before, testsupport::folderSnapshot(outside)), "");
    EXPECT_TRUE(drv::shownBoxes().empty());
}

TEST_F(Oxm, DrawingListHeldElsewhereStopsAfterTheRetryQuestion) {
    // The table is held by a second process, as another workstation would do it. The answer 'o'
    // says that the child has it open.
    testsupport::HoldingChild holder(
        [&] { return g_oxmHeld.open(p("PLAN_LIS.DBF"), dbf::Share::Exclusive) ? 'o' : 'x'; });
    ASSERT_EQ(holder.answer(), 'o');
    OXM m;
    std::vector<std::string> files{p("IN-0001.TDB"), p("A.TQF")};
    // Declines the question whether to try again, which ends the attempt with false.
    drv::queueAnswer(gui::IDNO);
    // False does not mean an empty list: entries made before the drawing list was needed remain.
    EXPECT_FALSE(m.FILES2DWGS(files));
    ASSERT_EQ(drv::shownBoxes().size(), 1u);
    EXPECT_NE(drv::shownBoxes()[0].caption.find("Anfrage"), std::string::npos);
    // The quantity file sorts first and stays.
    EXPECT_EQ(entries(m), std::vector<std::string>{"TQF-Datei|" + p("A.TQF")});
}

// A list view to show lists in.
class OxmView : public Oxm {
protected:
    // The dialog serves only as a holder for its list view; with null callbacks it brings neither
    // columns nor rows.
    void SetUp() override {
        Oxm::SetUp();
        dlg = std::make_unique<OXMERRDIALOG>(nullptr, false, nullptr, nullptr);
    }
    void TearDown() override {
        // The dialog goes before the base takes down the environment it was built in.
        dlg.reset();
        Oxm::TearDown();
    }
    app::OXLV& lv() { return dlg->get<app::OXLV>("LVERR"); }
    std::unique_ptr<OXMERRDIALOG> dlg;
};

TEST_F(OxmView, DrawingListView) {
    OXM m;
    std::vector<std::string> files{p("IN-0001.TDB"), p("A.TQF"), p("IN-0002.TDB")};
    ASSERT_TRUE(m.FILES2DWGS(files));
    // The columns have to exist before DWGS2LV fills the rows by column name.
    ASSERT_TRUE(m.SETUPDWGLV(lv()));
    ASSERT_EQ(lv().columnCount(), 2);
    EXPECT_EQ(lv().column(1).name, "DWG_LOGICAL");
    EXPECT_EQ(lv().column(1).caption, "Plan-Nr.");
    EXPECT_EQ(lv().column(2).name, "DWG_PHYSICAL");
    EXPECT_EQ(lv().column(2).caption, "Datei-Name");
    EXPECT_GT(lv().column(2).width, lv().column(1).width);

    // The second argument is the row to select. A.TQF sorts first, so row 2 is IN-0001.
    ASSERT_TRUE(m.DWGS2LV(lv(), 2));
    ASSERT_EQ(lv().itemCount(), 3);
    EXPECT_EQ(lv().text(1, "DWG_LOGICAL"), "TQF-Datei");
    EXPECT_EQ(lv().text(2, "DWG_PHYSICAL"), p("IN-0001.TDB"));
    EXPECT_EQ(lv().selectedItems(), std::vector<int>{2});
    // Each row leads back to its drawing, and row and list index agree.
    EXPECT_EQ(drawingOfItem(lv(), 2), m._XODWGS.GETDWGBYINDEX(2));

    // There is no row 4, so nothing is selected. The count stays at 3, which shows that filling
    // again replaces the rows instead of adding to them.
    ASSERT_TRUE(m.DWGS2LV(lv(), 4));
    EXPECT_EQ(lv().itemCount(), 3);
    EXPECT_TRUE(lv().selectedItems().empty());
}

// A list that cannot be written whole (each call of the write failing in
// turn, as on a full disk) answers false and leaves the old list; with room
// it is written whole.
TEST_F(Oxm, ADrawingListThatCannotBeWrittenLeavesTheOldOne) {
    OXM m;
    std::vector<std::string> files{p("IN-0001.TDB"), p("KELLER.TQF")};
    ASSERT_TRUE(m.FILES2DWGS(files));
    const std::string oxm = p("DEFAULT.OXM");
    const std::string old = "[Drawings]\r\nHowMany=3\r\nFile1=a\r\nFile2=b\r\nFile3=c\r\n";
    // Round n lets the n-th file system call of the write fail. Once n is larger than the number
    // of calls made, nothing is injected, the write succeeds and the loop ends.
    for (long n = 1;; ++n) {
        // Written anew in each round, before the fault is set, so that this write is not the one
        // that fails.
        writeAll(oxm, old);
        tamo::fs::failCalls(ENOSPC, n);
        const bool written = m.WRITEOXMFILE(oxm);
        // Read before clearFault, which ends the injection.
        const long injected = tamo::fs::faultsInjected();
        tamo::fs::clearFault();
        if (injected == 0) {
            EXPECT_TRUE(written);
            EXPECT_NE(readAll(oxm).find("HowMany=2\r\n"), std::string::npos);
            break;
        }
        EXPECT_FALSE(written) << "call " << n;
        EXPECT_EQ(readAll(oxm), old) << "call " << n;
        // Takes the recorded failure away as well, so the next round cannot mistake it for its
        // own.
        EXPECT_EQ(tamo::fs::takeWriteFailure()->error, ENOSPC);
        // Ends the loop if faults should keep being injected without the write ever getting
        // through.
        ASSERT_LT(n, 10);
    }
    // The failed rounds must not leave temporary files beside the list either.
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(oxm).parent_path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST_F(Oxm, DrawingListFiles) {
    OXM m;
    std::vector<std::string> files{p("IN-0001.TDB"), p("KELLER.TQF")};
    ASSERT_TRUE(m.FILES2DWGS(files));
    const std::string oxm = p("LIST.OXM");
    // A longer earlier list leaves nothing behind.
    writeAll(oxm, "[Drawings]\r\nHowMany=3\r\nFile1=a\r\nFile2=b\r\nFile3=c\r\n");
    ASSERT_TRUE(m.WRITEOXMFILE(oxm));
    // The drawings' paths relative to the project folder.
    EXPECT_EQ(readAll(oxm), "[Drawings]\r\nHowMany=2\r\nFile1=IN-0001.TDB\r\nFile2=KELLER.TQF\r\n");

    OXM empty;
    const std::string none = p("EMPTY.OXM");
    // An empty list is still written with its count, which later tells it apart from a file
    // without one.
    ASSERT_TRUE(empty.WRITEOXMFILE(none));
    EXPECT_EQ(readAll(none), "[Drawings]\r\nHowMany=0\r\n");
    OXM loaded;
    files = {p("A.TQF")};
    // Filled first, so that the empty result below shows that loading replaces the old entries.
    loaded.FILES2DWGS(files);
    ASSERT_TRUE(loaded.LOADOXMFILE(none));
    EXPECT_TRUE(entries(loaded).empty());

    // Missing: every key reads empty.
    ASSERT_TRUE(loaded.LOADOXMFILE(p("MISSING.OXM")));
    EXPECT_TRUE(entries(loaded).empty());

    // Written in another project: outside the current folder.
    const std::string foreign = p("FOREIGN.OXM");
    writeAll(foreign, "[Drawings]\r\nHowMany=2\r\nFile1=C:\\PROJ\\A\\IN-0001.TDB\r\nFile2=C:\\PROJ\\A\\KELLER.TQF\r\n");
    ASSERT_TRUE(loaded.LOADOXMFILE(foreign));
    EXPECT_TRUE(entries(loaded).empty());

    // Loaded lists come sorted by path and resolved again.
    const std::string mixed = p("MIXED.OXM");
    // Of the four files, IN-0077 is not in the drawing list and drops out, and IN-0001.MAS comes
    // back as the drawing's TDB file.
    writeAll(mixed, "[Drawings]\r\nHowMany=4\r\nFile1=" + p("KELLER.TQF") + "\r\nFile2=" + p("IN-0002.TDB") +
                        "\r\nFile3=" + p("IN-0001.MAS") + "\r\nFile4=" + p("IN-0077.TDB") + "\r\n");
    ASSERT_TRUE(loaded.LOADOXMFILE(mixed));
    EXPECT_EQ(entries(loaded), (std::vector<std::string>{"IN-0001|" + p("IN-0001.TDB"), "IN-0002|" + p("IN-0002.TDB"),
                                                         "TQF-Datei|" + p("KELLER.TQF")}));

    // Without a count, as many files as the list held before are read, no more.
    const std::string uncounted = p("UNCOUNTED.OXM");
    writeAll(uncounted, "[Drawings]\r\nFile1=" + p("IN-0002.TDB") + "\r\nFile2=" + p("KELLER.TQF") +
                            "\r\nFile3=" + p("IN-0001.TDB") + "\r\n");
    // The count held before matters here: loaded has three entries and reads three files, m has
    // two and reads File1 and File2, and empty has none and reads nothing.
    ASSERT_EQ(loaded._XODWGS.IHOWMANY(), 3);
    ASSERT_TRUE(m.LOADOXMFILE(uncounted));
    EXPECT_EQ(entries(m), (std::vector<std::string>{"IN-0002|" + p("IN-0002.TDB"), "TQF-Datei|" + p("KELLER.TQF")}));
    ASSERT_TRUE(loaded.LOADOXMFILE(uncounted));
    EXPECT_EQ(entries(loaded), (std::vector<std::string>{"IN-0001|" + p("IN-0001.TDB"), "IN-0002|" + p("IN-0002.TDB"),
                                                         "TQF-Datei|" + p("KELLER.TQF")}));
    ASSERT_TRUE(empty.LOADOXMFILE(uncounted));
    EXPECT_TRUE(entries(empty).empty());

    // Relative entries lie in the project folder, also in Windows spelling;
    // one leading out of it, a drive letter or an empty one names none.
    const std::string relative = p("RELATIVE.OXM");
    // Five entries are counted and two remain: the plain name and the one starting with a dot and
    // a backslash.
    writeAll(relative,
             "[Drawings]\r\nHowMany=5\r\nFile1=KELLER.TQF\r\nFile2=.\\IN-0002.TDB\r\nFile3=../Other/"
             "IN-0001.TDB\r\nFile4=C:IN-0001.TDB\r\nFile5=\r\n");
    ASSERT_TRUE(loaded.LOADOXMFILE(relative));
    EXPECT_EQ(entries(loaded),
              (std::vector<std::string>{"IN-0002|" + p("IN-0002.TDB"), "TQF-Datei|" + p("KELLER.TQF")}));

    // The list written in one folder and read in a copy of the project: the copy's own files.
    const stdfs::path copy = projects / "Kopie";
    // The copy includes LIST.OXM written above, whose names are relative and therefore fit either
    // folder.
    stdfs::copy(proj, copy, stdfs::copy_options::recursive);
    // Changed before loading, because relative names are resolved against the current project.
    tamo::app::setCurrentProjectDirectory(copy.string());
    OXM moved;
    ASSERT_TRUE(moved.LOADOXMFILE((copy / "LIST.OXM").string()));
    EXPECT_EQ(entries(moved), (std::vector<std::string>{"IN-0001|" + (copy / "IN-0001.TDB").string(),
                                                        "TQF-Datei|" + (copy / "KELLER.TQF").string()}));
    // The rest of the test works in the first project again.
    tamo::app::setCurrentProjectDirectory(proj.string());

    // A count beyond the files named: those named, and a message naming file and entry.
    const std::string damaged = p("DAMAGED.OXM");
    // Reading has to stop at File2, the first entry without a file, instead of running up to the
    // count.
    writeAll(damaged, "[Drawings]\r\nHowMany=2000000000\r\nFile1=" + p("IN-0002.TDB") + "\r\n");
    // Clears what the driver recorded so far, so the box counted below is the one from this load.
    gui::test::reset();
    gui::test::setActive(true);
    gui::test::queueAnswer(gui::IDOK);
    ASSERT_TRUE(loaded.LOADOXMFILE(damaged));
    EXPECT_EQ(entries(loaded), (std::vector<std::string>{"IN-0002|" + p("IN-0002.TDB")}));
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_NE(gui::test::shownBoxes()[0].text.find(damaged + ": [Drawings] File2"), std::string::npos)
        << gui::test::shownBoxes()[0].text;
}

TEST_F(OxmView, IncompletenessListViews) {
    OXM m;
    // Two entries here and one in each of the other lists, so both the row count and the first row
    // are tested.
    m._XAKABZLERRORS.push_back(std::make_shared<OXMKABZLERROR>("K1", "IN-0001", "Kein Startkabel gefunden."));
    m._XAKABZLERRORS.push_back(std::make_shared<OXMKABZLERROR>("K2", "IN-0002", "Kabel in Endlos-Schleife."));
    auto cable = std::make_shared<OXMKABELERROR>();
    cable->_XCKABELART = "NYM-J";
    cable->_XCKABELDIM = "3x1,5";
    cable->_XCVA = "C";
    cable->_XCOZ = "01.02";
    cable->_XCERR = "OZ nicht gefunden";
    m._XAKABELERRORS.push_back(cable);
    auto eib = std::make_shared<OXMEIBERROR>();
    eib->_XCSYM = "TA";
    eib->_XCADR = "Nicht vergeben.";
    eib->_XCEIBSPEC = "X nicht gefunden.";
    eib->_XCORT = "EG";
    m._XAEIBERRORS.push_back(eib);
    // No OZ is set on this entry, which gives the empty third column in the row expected below.
    m._XAVERTERRORS.push_back(std::make_shared<OXMVERTERROR>("UV", "AP", "keine LV-Verknüpfung"));
    auto vs = std::make_shared<OXMVSERROR>("Kanal", "60x100", "OZ nicht gefunden");
    vs->_XCOZ = "03.01";
    m._XAVSERRORS.push_back(vs);

    using Setup = bool (OXM::*)(gui::ListView&);
    struct Case {
        // Pointers to the members let one loop run the five pairs of setup and fill.
        Setup setup, fill;
        std::vector<std::string> columns;  // name:caption:chars:alignment
        std::string firstRow;
        int rows;
    };
    const Case cases[] = {
        {&OXM::SETUPKABZLERRLV,
         &OXM::KABZLERR2LV,
         {"KABZL_KNR:Kabel/Linie:15:0", "KABZL_DWG:DWG:15:0", "KABZL_ERR:Hinweis:40:1"},
         "K1;IN-0001;Kein Startkabel gefunden.",
         2},
        {&OXM::SETUPKABELERRLV,
         &OXM::KABELERR2LV,
         {"KABEL_ART:Kabel:9:0", "KABEL_DIM:Dimension:8:0", "KABEL_VA:Verlegeart:18:0", "KABEL_OZ:OZ:10:1",
          "KABEL_ERR:Hinweis:25:1"},
         "NYM-J;3x1,5;C;01.02;OZ nicht gefunden",
         1},
        {&OXM::SETUPEIBERRLV,
         &OXM::EIBERR2LV,
         {"EIB_SYM:Symbol:20:0", "EIB_ADR:Adresse:10:0", "EIB_SPEC:EIB-Spezifikation:25:0", "EIB_ORT:Einbauort:25:0"},
         "TA;Nicht vergeben.;X nicht gefunden.;EG",
         1},
        {&OXM::SETUPVERTERRLV,
         &OXM::VERTERR2LV,
         {"VERT_DESCR:Material:20:0", "VERT_TYPE:Ausführung:14:0", "VERT_OZ:OZ:10:1", "VERT_ERR:Hinweis:25:1"},
         "UV;AP;;keine LV-Verknüpfung",
         1},
        {&OXM::SETUPVSERRLV,
         &OXM::VSERR2LV,
         {"VS_DESCR:Material:20:0", "VS_TYPE:Ausführung:14:0", "VS_OZ:OZ:10:1", "VS_ERR:Hinweis:25:1"},
         "Kanal;60x100;03.01;OZ nicht gefunden",
         1},
    };
    for (const auto& c : cases) {
        // The dialog has called both functions by the time its constructor returns, since the list
        // is read right after. They capture m and the case by reference, which is sound because
        // the dialog ends with the round.
        auto d = std::make_unique<OXMERRDIALOG>(
            nullptr, false, [&](gui::ListView& l) { return (m.*c.setup)(l); },
            [&](gui::ListView& l) { return (m.*c.fill)(l); });
        auto& l = d->get<app::OXLV>("LVERR");
        std::vector<std::string> cols;
        // Widths are given in characters of 6 pixels.
        const int perChar = 6;
        std::string row;
        // Columns count from 1. A width of 90 pixels gives 15 characters, so the first column
        // reads KABZL_KNR:Kabel/Linie:15:0.
        for (int i = 1; i <= l.columnCount(); ++i) {
            const auto& col = l.column(i);
            cols.push_back(col.name + ":" + col.caption + ":" + std::to_string(col.width / perChar) + ":" +
                           std::to_string(col.alignment));
            row += (i > 1 ? ";" : "") + l.text(1, col.name);
        }
        EXPECT_EQ(cols, c.columns);
        EXPECT_EQ(l.itemCount(), c.rows);
        EXPECT_EQ(row, c.firstRow);
        // Filling the list also selects its first row.
        EXPECT_EQ(l.selectedItems(), std::vector<int>{1});
    }
}

TEST_F(Oxm, IntermediateTableIsRebuiltAsAnOemTable) {
    const std::string table = p("OXSTKL.DBF");
    const dbf::Structure fields{{"SORT", 'C', 4, 0},
                                {"MATERIAL", 'C', OXM::KMATDESCRSIZE, 0},
                                {"AUSF", 'C', OXM::KMATTYPESIZE, 0},
                                {"MENGE", 'N', 12, 3}};
    {
        // An older table with other fields and one row stands in the way, so the empty four-field
        // table below can only be a new one. The block closes it before it is rebuilt.
        dbf::Table t;
        ASSERT_TRUE(t.create(table, {{"OLD", 'C', 5, 0}}));
        EXPECT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.commit());
    }
    // An index of the old table would not fit the new one; it is passed by name and has to be gone
    // afterwards.
    writeAll(p("OXSTKL.IX1"), "stale");
    app::OXDBSERVERPTR out;
    ASSERT_TRUE(RECREATEINTERMEDIATEDBF(table, fields, {p("OXSTKL.IX1")}, out));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->lastRec(), 0u);
    EXPECT_EQ(out->fieldCount(), 4);
    EXPECT_EQ(out->field(2).length, 128);
    EXPECT_EQ(out->field(3).length, 80);
    // The new table is in CP850, yet the general ANSI setting is still on afterwards, so tables
    // created later are not affected.
    EXPECT_EQ(out->codePage(), cp::CodePage::CP850);
    EXPECT_FALSE(stdfs::exists(p("OXSTKL.IX1")));
    EXPECT_TRUE(dbf::ansi());
    // Held exclusively: a second open fails.
    dbf::Table second;
    // Even a shared open must fail while out holds the table.
    EXPECT_FALSE(second.open(table, dbf::Share::Shared));
    app::CLOSEDB(out.get());
}

TEST_F(Oxm, IntermediateTableOpenElsewhereIsLeftAlone) {
    const std::string table = p("OXKL.DBF");
    {
        dbf::Table t;
        ASSERT_TRUE(t.create(table, {{"OLD", 'C', 5, 0}}));
        EXPECT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.commit());
    }
    // The child opens the table just shared, which is already enough to keep it from being
    // rebuilt.
    testsupport::HoldingChild holder([&] { return g_oxmHeld.open(table, dbf::Share::Shared) ? 'o' : 'x'; });
    ASSERT_EQ(holder.answer(), 'o');
    app::OXDBSERVERPTR out;
    // Declines the retry, so the call gives up instead of asking again.
    drv::queueAnswer(gui::IDNO);
    EXPECT_FALSE(RECREATEINTERMEDIATEDBF(table, {{"NEW", 'C', 5, 0}}, {}, out));
    // After a failure the caller gets no table, so out must not be used.
    EXPECT_FALSE(out);
    ASSERT_EQ(drv::shownBoxes().size(), 1u);
    EXPECT_NE(drv::shownBoxes()[0].caption.find("Anfrage"), std::string::npos);
    holder.release();
    dbf::Table t;
    ASSERT_TRUE(t.open(table, dbf::Share::Shared));
    // The old field and the old row are still there: the table is not touched before it can be
    // held exclusively.
    EXPECT_EQ(t.field(1).name, "OLD");
    EXPECT_EQ(t.lastRec(), 1u);
}

}  // namespace
