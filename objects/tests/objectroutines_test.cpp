// The CAD routine for a cable line: it hands the CAD side its job only for a
// drawing with its settings whose cable engine opens, and refuses otherwise.
#include "objects/objectroutines.h"

#include "app/values/exchangefile.h"
#include "cadlink/cadroutines.h"
#include "cadlink/projectsync.h"
#include "objects/oxidoc.h"
#include "objects/tests/docman_fixture.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"

using namespace docman_test;

namespace {

// Reads the manager's current drawing anew at each call, so the tests can close and open drawings
// without registering it again.
class CurrentOfManager : public cadlink::CadDocManager {
public:
    explicit CurrentOfManager(OXIDOCMANAGER& dm) : dm_(dm) {}
    OXIDOC* current() override { return dm_._XODOC; }

private:
    OXIDOCMANAGER& dm_;
};

// Stands in for the project data; a test sets opens to decide whether the cable engine can be
// used.
class CableEngine : public cadlink::CadProjectData {
public:
    bool cableEngineOpens() override { return opens; }
    bool opens = true;
};

// The project's table check after a rebuild, counted instead of run.
class CheckingShell : public cadlink::CadShell {
public:
    bool CADCHECK_DATABASES() override {
        ++checks;
        return true;
    }
    int checks = 0;
};

class CableLineRoutine : public DocManTest {
protected:
    void SetUp() override {
        DocManTest::SetUp();
        cadlink::setCadDocManager(&docs_);
        cadlink::setCadProjectData(&engine_);
        cadlink::setCadShell(&shell_);
    }
    void TearDown() override {
        cadlink::setCadShell(nullptr);
        cadlink::setCadProjectData(nullptr);
        cadlink::setCadDocManager(nullptr);
        DocManTest::TearDown();
    }
    CurrentOfManager docs_{dm_};
    CableEngine engine_;
    CheckingShell shell_;
};

TEST_F(CableLineRoutine, JobOnlyForADrawingWithSettingsAndItsCableEngine) {
    const struct {
        const char* name;
        bool drawing, settings, engine;
        const char* status;
    } cases[] = {
        {"no drawing", false, false, true, "CANCEL"},
        {"no settings", true, false, true, "CANCEL"},
        {"engine does not open", true, true, false, "CANCEL"},
        {"all there", true, true, true, "JOB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dm_.CLOSEDOCS();
        // The drawing is named by whether it has settings, ES or EN, so the case without settings
        // never meets a drawing that an earlier case gave some.
        if (c.drawing) ASSERT_TRUE(dm_.OPENDOC(drawing(std::string("E") + (c.settings ? "S" : "N"))));
        // The last two cases share the drawing ES, so the settings are saved only if the first of
        // them has not left them there. With no drawing, c.settings is false too, which keeps the
        // null document from being used.
        if (c.settings && !dm_._XODOC->GETSETTINGSOBJECT()) {
            OXIOBJECT settings;
            settings.SETUPOBJECT(OXI::KOBJECTTYPESETTINGS).SETUPPROPS();
            ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(settings));
        }
        engine_.opens = c.engine;
        // Overwrites the status of the previous case, so that the CANCEL or JOB read below can
        // only come from this call.
        ASSERT_TRUE(app::OXCDPUTPARAMETERS("CALL_INITIAL", {}));
        EXPECT_EQ(objects::OXCMLINE(), std::string(c.status) == "JOB");
        std::string status;
        std::vector<std::string> params;
        ASSERT_TRUE(app::OXCDGETPARAMETERS(status, params));
        EXPECT_EQ(status, c.status);
    }
}

// A rebuild whose writes fail from some call on: it answers success only
// with every object of the CAD side stored, and tells of any other end.
TEST_F(CableLineRoutine, RebuildAnswersSuccessOnlyWithEveryObjectStored) {
    const std::string ipc =
        "[OBJECT]\r\n0001|oxISym\r\n0002|H1\r\n[END]\r\n"
        "[OBJECT]\r\n0001|oxISym\r\n0002|H2\r\n[END]\r\n"
        "[OBJECT]\r\n0001|oxISym\r\n0002|H3\r\n[END]\r\n";
    gui::test::setFailureHandler([](const std::string&) {});
    bool sawFailure = false;
    // Each round lets the failure begin one call later: n = 1 fails from the first counted call
    // on, n = 2 lets one pass. The first round in which no fault was reached is a full clean run
    // and ends the loop; 400 only bounds it.
    for (long n = 1; n < 400; ++n) {
        SCOPED_TRACE(n);
        dm_.CLOSEDOCS();
        // The files of drawing R go only after CLOSEDOCS, and each round starts from a new
        // drawing; otherwise objects stored by an earlier round could pass for this round's.
        for (const auto& e : sfs::directory_iterator(project()))
            if (e.path().stem() == "R") sfs::remove(e.path());
        ASSERT_TRUE(dm_.OPENDOC(drawing("R")));
        ASSERT_TRUE(fs::writeFileAtomic(fs::exchangeFolder() / "OXIDB.IPC", ipc));
        // Empties the list of shown boxes, so that a box found after a failed rebuild belongs to
        // this round.
        gui::test::reset();
        gui::test::setActive(true);
        gui::test::setFailureHandler([](const std::string&) {});
        shell_.checks = 0;
        fs::failCalls(ENOSPC, n, -1);
        const bool ok = objects::OXREORG();
        // Read before clearFault, and the fault is cleared before the checks below, whose own file
        // access must not fail.
        const long injected = fs::faultsInjected();
        fs::clearFault();
        if (injected == 0) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(shell_.checks, 1);
            EXPECT_EQ(activeSymbols(), (std::vector<std::string>{"H1", "H2", "H3"}));
            break;
        }
        // A fault may hit a step the result does not depend on, so success is allowed here, but
        // then all three symbols must be stored.
        if (ok) {
            EXPECT_EQ(activeSymbols(), (std::vector<std::string>{"H1", "H2", "H3"}));
        } else {
            sawFailure = true;
            EXPECT_FALSE(gui::test::shownBoxes().empty());
        }
    }
    // Shows that the loop really met a refused rebuild; without it a routine that always answered
    // success could pass unnoticed.
    EXPECT_TRUE(sawFailure);
}

// A library whose groups take the application for the symbols named.
class AppLibrary : public cadlink::CadSymbolLibrary {
public:
    bool usable() override { return loaded; }
    // Answers true for S1 and false for any other symbol, so of the two objects below only H1
    // belongs to the application.
    std::optional<bool> groupAppDefined(const std::string& symbolOz, const std::string&) override {
        return symbolOz == "S1";
    }
    bool loaded = true;
};

// The objects of the CAD side filtered by the application of their symbol's
// group; without a library nothing goes back and the CAD side is refused.
TEST_F(CableLineRoutine, ObjectFilterKeepsTheSymbolsOfTheApplication) {
    makeBuildingTable();
    AppLibrary library;
    cadlink::setCadSymbolLibrary(&library);
    const std::string ipc =
        "[OBJECT]\r\n0001|oxISym\r\n0002|H1\r\n0003|S1\r\n[END]\r\n"
        "[OBJECT]\r\n0001|oxISym\r\n0002|H2\r\n0003|S2\r\n[END]\r\n";
    const sfs::path answer = objects::OXIDATAIPC::exchangeFile(objects::OXIDATAIPC::FILE_CAD);
    for (const bool loaded : {true, false}) {
        SCOPED_TRACE(loaded);
        library.loaded = loaded;
        // Removes the answer of the round before; the round without a library would otherwise find
        // H1 in the old file.
        sfs::remove(answer);
        ASSERT_TRUE(fs::writeFileAtomic(fs::exchangeFolder() / "OXIDB.IPC", ipc));
        ASSERT_TRUE(app::OXCDPUTPARAMETERS("CALL_INITIAL", {}));
        EXPECT_EQ(objects::OXOBJECTFILTER("ELT"), loaded);
        std::string status;
        std::vector<std::string> params;
        ASSERT_TRUE(app::OXCDGETPARAMETERS(status, params));
        EXPECT_EQ(status, loaded ? "JOB" : "CANCEL");
        const std::string sent = fs::readFile(answer).value_or("");
        // A missing answer file reads as empty text, so the refused round passes whether no file
        // or one without objects was written. H2 must be absent in both rounds.
        EXPECT_EQ(sent.find("0002|H1") != std::string::npos, loaded) << sent;
        EXPECT_EQ(sent.find("0002|H2"), std::string::npos) << sent;
    }
    // The library is a local object, so the global pointer to it is withdrawn before it goes out
    // of scope.
    cadlink::setCadSymbolLibrary(nullptr);
}

}  // namespace
