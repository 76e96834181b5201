// The built cadsim against the program's own automation server, served in
// this process on a private bus: what the program reads of the project and
// drawing options and of the object files, commands by name through the
// answer-script driver, and "no answer" when the program writes none.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "app/values/appvalues.h"
#include "app/values/exchangefile.h"
#include "cadlink/projectsync.h"
#include "cadlink/tamocadole.h"
#include "objects/oxidataipc.h"
#include "platform/automation/privatebus.h"
#include "platform/automation/server.h"
#include "platform/gui/application.h"
#include "testsupport/runprogram.h"
#include "testsupport/testsupport.h"
#include "tools/cadsim/cadsim.h"

using namespace tamo;
namespace ts = tamo::testsupport;
namespace stdfs = std::filesystem;

namespace {

// Starts cadsim as a child process while this process serves the program's automation object on a
// private bus, then compares what cadsim printed with what the service handlers recorded. A
// request travels through the exchange file: cadsim writes it, a handler added in SetUp reads it
// and may put an answer in its place, and cadsim prints that answer. Both sides must therefore use
// the same TEMP folder. The calls are answered only while this process handles bus events, so each
// run has to go through the fixture's cadsim().
const std::string kCadsim = std::string(TAMO_BINARY_DIR) + "/tools/cadsim/cadsim";
// Compared with the whole error text, so any extra warning from cadsim fails the test as well.
const std::string kNoAnswer = "cadsim: no answer: the program wrote none to OXIPC.DAT\n";

// The document manager as project synchronisation calls it.
class FakeDocs : public cadlink::CadDocManager {
public:
    // Both arguments go into one string so that a case can state them together, as in
    // "<folder>/in-0001|IN". A project without a drawing arrives as "<folder>/|".
    bool SYNC(const std::string& drawing, const std::string& group) override {
        synced.push_back(drawing + "|" + group);
        return true;
    }
    // Grows with every call; a test that runs cadsim several times clears it in between.
    std::vector<std::string> synced;
};

class FakeShell : public cadlink::CadShell {
public:
    void PNSETLASTLOGIN(const std::string&, const std::string&) override {}
    std::string GCDOC() override { return {}; }
};

// The answer-script driver: records the commands asked for, knows one.
const char* kDriverInterface =
    "<interface name=\"tamoCAD.TestDriver\">\n"
    "  <method name=\"Command\">\n"
    "    <arg name=\"operation\" type=\"s\" direction=\"in\"/>\n"
    "    <arg name=\"known\" type=\"b\" direction=\"out\"/>\n"
    "  </method>\n"
    "</interface>\n";

// One request as a handler saw it. It is copied out because the handler's answer goes to the same
// file.
struct Read {
    std::string status;
    std::vector<std::string> parameters;
};

Read readRequest() {
    Read r;
    app::OXCDGETPARAMETERS(r.status, r.parameters);
    return r;
}

// What cadsim printed but the calls that reached its CAD window.
std::string printed(const ts::ProgramResult& r) {
    // Keeps whole lines and drops those that begin with "window: ". For "window:
    // Enable\nSTATUS=DONE\n" the first line ends at 15 and is skipped, and the rest is kept. A
    // last line without a line feed counts as a line too.
    std::string out;
    std::size_t pos = 0;
    while (pos < r.out.size()) {
        std::size_t nl = r.out.find('\n', pos);
        nl = nl == std::string::npos ? r.out.size() : nl + 1;
        // 8 is the length of "window: ". Near the end of the text compare takes only the
        // characters that are left, so a shorter line simply does not match.
        if (r.out.compare(pos, 8, "window: ") != 0) out += r.out.substr(pos, nl - pos);
        pos = nl;
    }
    return out;
}

class CadsimAgainstProgram : public ::testing::Test {
protected:
    // Order matters: the bus must run before its address is handed out, and the server is
    // registered last, when the services and the global hooks are in place.
    void SetUp() override {
        ASSERT_TRUE(stdfs::exists(kCadsim)) << kCadsim;
        gui::ensureApplication();
        ASSERT_TRUE(bus_.running()) << bus_.error();
        temp_ = tmp_.path() / "temp";
        stdfs::create_directories(temp_);
        ::setenv("TEMP", temp_.c_str(), 1);
        // Without this file cadsim would print its startup warning, and the exact comparisons of
        // the error text would fail.
        ts::writeAll(temp_ / "MVLT_STARTUP.INI", "[LOCALIZATION]\r\nMVLTVER=DE\r\n");
        project_ = tmp_.path() / "proj";
        ts::writeAll(project_ / "PLAN_LIS.DBF", "x");
        env_ = {{"PATH", "/usr/bin:/bin"},
                {"HOME", tmp_.path().string()},
                {"TEMP", temp_.string()},
                {"DBUS_SESSION_BUS_ADDRESS", bus_.address()}};

        program_ = automation::Bus::connect(bus_.address(), "program");
        ole_ = std::make_unique<cadlink::TAMOCADOLE>("MVLT.INI", "LOCAL");
        app::setAppObject(ole_.get());
        app::setIniDirectory(tmp_.path().string());
        // This is state of the process, not of the fixture, so it is set here and again in
        // TearDown to keep tests apart.
        app::setCurrentProjectDirectory(app::kUndefinedProject);
        // The hooks keep plain pointers to members of this fixture; TearDown has to clear them
        // before the members go.
        cadlink::setCadDocManager(&docs_);
        cadlink::setCadShell(&shell_);
        cadlink::installProjectSync(*ole_);
        auto& s = ole_->services();
        // Answers what it read, with the project the program is in after the synchronisation.
        s.add(920, cadlink::ServiceRow::run([this](cadlink::TAMOCADCOM&) {
                  read_.push_back(readRequest());
                  EXPECT_TRUE(app::OXCDPUTPARAMETERS("DONE", {app::currentProjectDirectory()}));
              }));
        // Leaves the request lying in the exchange file, where cadsim must not take it for an
        // answer.
        s.add(921, cadlink::ServiceRow::run([](cadlink::TAMOCADCOM&) {}));
        s.add(922, cadlink::ServiceRow::run([](cadlink::TAMOCADCOM&) { stdfs::remove(app::exchangeFilePath()); }));
        s.add(923, cadlink::ServiceRow::run([](cadlink::TAMOCADCOM&) {
                  ts::writeAll(app::exchangeFilePath(), "[PARAMETERS]\r\nPARCOUNT=0\r\n");
              }));
        // Answers with the very request it read: the same bytes, written anew.
        s.add(924, cadlink::ServiceRow::run([](cadlink::TAMOCADCOM&) {
                  const Read r = readRequest();
                  EXPECT_TRUE(app::OXCDPUTPARAMETERS(r.status, r.parameters));
              }));
        // Hands the CAD side a job; the call back answers DONE unless told to stay silent.
        s.add(925, cadlink::ServiceRow::run([](cadlink::TAMOCADCOM&) {
                  // The first parameter is the kind of job, which cadsim repeats in its "job PICK
                  // answered" line.
                  EXPECT_TRUE(app::OXCDPUTPARAMETERS("JOB", {"PICK", "0"}));
              }));
        // The number cadsim calls when a job is answered with --on-job callback. It records the
        // request before it looks at the flag, so a silent call is seen as well.
        s.add(5555, cadlink::ServiceRow::run([this](cadlink::TAMOCADCOM&) {
                  read_.push_back(readRequest());
                  if (!silentCallback_) {
                      EXPECT_TRUE(app::OXCDPUTPARAMETERS("DONE", {}));
                  }
              }));
        // Reads the selection as the program does and answers its types.
        s.add(926, cadlink::ServiceRow::run([](cadlink::TAMOCADCOM&) {
                  // The first entry tells whether the file could be read, then comes one type per
                  // object in file order. An empty selection thus still answers one parameter.
                  objects::OXIDATAIPC in;
                  std::vector<std::string> answer{in.GETDATA(true) ? "read" : "not read"};
                  for (const auto& o : in._XAOBJECTS) answer.push_back(o->_XCTYPE);
                  EXPECT_TRUE(app::OXCDPUTPARAMETERS("DONE", answer));
              }));
        ASSERT_TRUE(ole_->registerServer(program_));
    }
    // Also runs when SetUp stopped at a failed assertion, hence the test for ole_. The global
    // pointer to ole_ is cleared before the object is destroyed, and the driver goes while its bus
    // connection is still there.
    void TearDown() override {
        driver_.reset();
        if (ole_) ole_->unregisterServer();
        cadlink::setCadDocManager(nullptr);
        cadlink::setCadShell(nullptr);
        app::setAppObject(nullptr);
        ole_.reset();
        app::setCurrentProjectDirectory(app::kUndefinedProject);
    }

    // Called only by the test that needs it, so that another can see what cadsim says when there
    // is no driver.
    void publishDriver() {
        driver_ = std::make_unique<automation::Server>(program_, "/TestDriver", "tamoCAD.TestDriver", kDriverInterface);
        driver_->addMethod("Command", {"s"}, [this](const automation::Values& a, const automation::ReplyHandle& r) {
            // Stored first, because the reply is worked out from the last entry. Unknown names are
            // recorded too.
            commands_.push_back(automation::toText(a[0]));
            r->send({automation::Value{commands_.back() == "PROJEKTWAHLEVENT"}});
        });
        ASSERT_TRUE(driver_->publish());
    }

    // Runs cadsim while this process serves the bus.
    ts::ProgramResult cadsim(const std::vector<std::string>& args) {
        ts::RunningProgram p(kCadsim, args, env_, tmp_.path());
        automation::processEventsUntil(
            [&] {
                // With WNOHANG the call also returns 0 while the child is still running, and then
                // leaves no pid; the zeroed structure and the pid comparison tell the two apart.
                // WNOWAIT leaves the exit status uncollected, so that wait() below can still fetch
                // it.
                siginfo_t si{};
                return ::waitid(P_PID, p.pid(), &si, WEXITED | WNOHANG | WNOWAIT) == 0 && si.si_pid == p.pid();
            },
            60000);
        return p.wait(5);
    }

    // Members are destroyed from the last to the first: the connection goes before the bus it
    // uses, and the folder outlives both.
    ts::TempFolder tmp_{"tamo-cadsimprog"};
    stdfs::path temp_, project_;
    std::map<std::string, std::string> env_;
    automation::PrivateBus bus_{false};
    automation::Bus program_;
    std::unique_ptr<cadlink::TAMOCADOLE> ole_;
    std::unique_ptr<automation::Server> driver_;
    FakeDocs docs_;
    FakeShell shell_;
    std::vector<Read> read_;
    std::vector<std::string> commands_;
    // Looked at when the handler runs, so a test can switch it between two runs of cadsim.
    bool silentCallback_ = false;
};

}  // namespace

TEST_F(CadsimAgainstProgram, ProjectAndDrawingReachTheProgramsSynchronisation) {
    const std::string proj = project_.string();
    // The folder is joined with exactly one slash whether or not the option ends in one, and the
    // group is IN unless given. So "proj" with "in-0001" becomes "<tmp>/proj/in-0001|IN".
    struct Case {
        std::vector<std::string> options;
        std::string synced;  // what the document manager was asked; empty: nothing
    } cases[] = {
        // A relative folder is taken from where cadsim runs.
        {{"--project", "proj", "--drawing", "in-0001"}, proj + "/in-0001|IN"},
        {{"--project", proj + "/", "--drawing", "sub/in-2.dwg", "--drawing-group", "SC"}, proj + "/sub/in-2.dwg|SC"},
        {{"--project", proj}, proj + "/|"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        docs_.synced.clear();
        read_.clear();
        // Without this the last case, which names no project, would answer with the folder left by
        // the case before it and not with UNDEFINED.
        app::setCurrentProjectDirectory(app::kUndefinedProject);
        std::vector<std::string> args{"service", "920", "--par", "Trassen-Name", "--par", "100"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto r = cadsim(args);
        const std::string what = ::testing::PrintToString(c.options) + "\n" + r.err;
        EXPECT_EQ(r.status, 0) << what;
        // Fatal, because the next lines index the first entry.
        ASSERT_EQ(read_.size(), 1u) << what;
        // The status cadsim sends when no --status is given.
        EXPECT_EQ(read_[0].status, "CALL_INITIAL") << what;
        EXPECT_EQ(read_[0].parameters, (std::vector<std::string>{"Trassen-Name", "100"})) << what;
        if (c.synced.empty()) {
            EXPECT_TRUE(docs_.synced.empty()) << what;
            EXPECT_EQ(printed(r), "STATUS=DONE\nPARCOUNT=1\nPAR1=UNDEFINED\n") << what;
        } else {
            EXPECT_EQ(docs_.synced, std::vector<std::string>{c.synced}) << what;
            EXPECT_EQ(printed(r), "STATUS=DONE\nPARCOUNT=1\nPAR1=" + proj + "\n") << what;
        }
    }
}

TEST_F(CadsimAgainstProgram, ObjectTextBecomesTheExchangeFileTheProgramReads) {
    // Covers the forms the text may take: comments outside and inside an object, several blank
    // lines as one separator, both kinds of line end, an empty value, and a value with its own
    // "=", which is split at the first one only.
    ts::writeAll(tmp_.path() / "sel.txt",
                 "# two symbols and a route\n"
                 "0001=oxISym\n0002=1A0\n0003=00201010001\n0102=Küche 1=2\n"
                 "\n\n"
                 "0001=oxITr\r\n0002=2B0\r\n# a comment inside a block\r\n0432=\r\n");
    // Has to be replaced, not added to: otherwise oxOld would turn up among the types answered.
    ts::writeAll(temp_ / "OXIDB.IPC", "[OBJECT]\r\n0001|oxOld\r\n[END]\r\n");  // from an earlier call
    const auto r = cadsim({"service", "926", "--objects", "sel.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(printed(r), "STATUS=DONE\nPARCOUNT=3\nPAR1=read\nPAR2=oxISym\nPAR3=oxITr\n");
    const std::vector<cadsim::ObjectProperties> expected = {
        {{1, "oxISym"}, {2, "1A0"}, {3, "00201010001"}, {102, "Küche 1=2"}}, {{1, "oxITr"}, {2, "2B0"}, {432, ""}}};
    // Checks the file itself, not only what the service made of it. The byte check that follows
    // wants "ü" as the single byte FC, where the UTF-8 input had two, and "|" between tag and
    // value.
    EXPECT_EQ(cadsim::CadSim::readObjects("OXIDB.IPC"), expected);
    // Written in the exchange file's code page.
    EXPECT_NE(ts::readAll(temp_ / "OXIDB.IPC")
                  .find("0102|K\xFC"
                        "che 1=2\r\n"),
              std::string::npos);

    // The job's objects go to their own file; the selection stays.
    ts::writeAll(tmp_.path() / "job.txt", "0001=oxISym\n0002=3C0\n");
    // This run names no selection, so the comparison further down shows that the earlier OXIDB.IPC
    // was left untouched.
    EXPECT_EQ(cadsim({"service", "926", "--job-objects", "job.txt"}).status, 0);
    EXPECT_EQ(cadsim::CadSim::readObjects("OXIJOB.IPC"),
              (std::vector<cadsim::ObjectProperties>{{{1, "oxISym"}, {2, "3C0"}}}));
    EXPECT_EQ(cadsim::CadSim::readObjects("OXIDB.IPC"), expected);

    // An empty text is the empty selection: an empty file.
    ts::writeAll(tmp_.path() / "none.txt", "");
    const auto none = cadsim({"service", "926", "--objects", "none.txt"});
    EXPECT_EQ(none.status, 0) << none.err;
    EXPECT_EQ(printed(none), "STATUS=DONE\nPARCOUNT=1\nPAR1=read\n");
    EXPECT_TRUE(stdfs::exists(temp_ / "OXIDB.IPC"));
    EXPECT_EQ(stdfs::file_size(temp_ / "OXIDB.IPC"), 0u);
}

TEST_F(CadsimAgainstProgram, NoAnswerWhenTheProgramWritesNone) {
    struct Case {
        const char* service;
        const char* what;
    } cases[] = {
        {"921", "writes nothing"},
        {"922", "removes the exchange file"},
        {"923", "leaves no status"},
    };
    for (const auto& c : cases) {
        // The request carries a status of its own, so printing the leftover request by mistake
        // would show as a STATUS line.
        const auto r = cadsim({"service", c.service, "--status", "CANCEL"});
        // 3 stands for a missing answer; the other tests expect 2 for a refused command and 1 when
        // the program or its driver is not there.
        EXPECT_EQ(r.status, 3) << c.what << "\n" << r.err;
        EXPECT_EQ(r.err, kNoAnswer) << c.what;
        // The request is not printed as if it were the answer.
        EXPECT_EQ(r.out.find("STATUS="), std::string::npos) << c.what << "\n" << r.out;
    }
    // The program answering with the request's own words has answered.
    const auto same = cadsim({"service", "924", "--status", "CANCEL"});
    // The answer has the same bytes as the request, so comparing contents alone could not tell
    // that the program had written.
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(printed(same), "STATUS=CANCEL\nPARCOUNT=0\n");
    // Through IPCDispatch the same.
    const auto dispatched = cadsim({"dispatch", "921"});
    EXPECT_EQ(dispatched.status, 3);
    EXPECT_EQ(dispatched.err, kNoAnswer);
}

// A service that leaves the CAD window alone (neither takes nor hands it
// back) answers nothing by its nature: said as such, not as a failure.
TEST_F(CadsimAgainstProgram, ServiceThatLeavesTheCadWindowAloneAnswersNothing) {
    // The handler is as empty as that of 921; only the last argument differs, and with it the
    // result changes from status 3 to 0. It is added after the server was registered and is still
    // found.
    ole_->services().add(927, cadlink::ServiceRow::run([](cadlink::TAMOCADCOM&) {}, false));
    for (const char* service : {"927", "0"}) {
        const auto r = cadsim({"service", service});
        EXPECT_EQ(r.status, 0) << service << "\n" << r.err;
        EXPECT_EQ(r.err, "") << service;
        // Compares the raw output, without printed(), so a single "window: " line would fail it.
        EXPECT_EQ(r.out, std::string("STATUS=(none): service ") + service +
                             " answers nothing through OXIPC.DAT; the CAD window stayed enabled\n");
    }
    // One that hands the window back but wrote nothing has failed to answer.
    const auto r = cadsim({"service", "921"});
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.out.find("window: Enable"), std::string::npos) << r.out;
}

TEST_F(CadsimAgainstProgram, JobsAreAnsweredAndTheirSilenceIsNoAnswer) {
    // Without --on-job cadsim shows the job as the answer and ends well, leaving it unanswered.
    auto r = cadsim({"service", "925"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(printed(r), "STATUS=JOB\nPARCOUNT=2\nPAR1=PICK\nPAR2=0\n");

    read_.clear();
    r = cadsim({"service", "925", "--on-job", "callback", "--job-answer", "1.5", "--job-answer", "Raum 2"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(printed(r),
              "STATUS=JOB\nPARCOUNT=2\nPAR1=PICK\nPAR2=0\n-- job PICK answered with 5555\n"
              "STATUS=DONE\nPARCOUNT=0\n");
    // Only the call back records, as 925 does not read its request. Its parameters are the
    // --job-answer texts in the order given.
    ASSERT_EQ(read_.size(), 1u);
    EXPECT_EQ(read_[0].status, "JOB");
    EXPECT_EQ(read_[0].parameters, (std::vector<std::string>{"1.5", "Raum 2"}));

    silentCallback_ = true;
    r = cadsim({"service", "925", "--on-job", "callback", "--job-answer", "1.5"});
    EXPECT_EQ(r.status, 3);
    // The job stays printed although the run fails: only the second answer is missing.
    EXPECT_EQ(printed(r), "STATUS=JOB\nPARCOUNT=2\nPAR1=PICK\nPAR2=0\n-- job PICK answered with 5555\n");
    EXPECT_EQ(r.err, kNoAnswer);

    // Cancelled without a dialog open, the program answers CANCEL itself.
    r = cadsim({"service", "925", "--on-job", "cancel"});
    // The fixture adds no service 776, so this CANCEL comes from the services the server brings
    // itself.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(printed(r),
              "STATUS=JOB\nPARCOUNT=2\nPAR1=PICK\nPAR2=0\n-- job PICK answered with 776\n"
              "STATUS=CANCEL\nPARCOUNT=0\n");
}

TEST_F(CadsimAgainstProgram, CommandByNameGoesToTheDriver) {
    publishDriver();
    auto r = cadsim({"command", "PROJEKTWAHLEVENT"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(printed(r), "command PROJEKTWAHLEVENT: done\n");
    r = cadsim({"command", "NOSUCHEVENT"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "cadsim: the program has no main-window command NOSUCHEVENT\n");
    // Both names arrived, so it is the driver's reply and not cadsim that decides which commands
    // exist.
    EXPECT_EQ(commands_, (std::vector<std::string>{"PROJEKTWAHLEVENT", "NOSUCHEVENT"}));
}

TEST_F(CadsimAgainstProgram, CommandWithoutDriverOrProgramSaysSoOnOneLine) {
    auto r = cadsim({"command", "PROJEKTWAHLEVENT"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "cadsim: what serves MVLT.OLE on this bus takes no commands by name (no tamocad driver)\n");
    // Takes away the object as well, so the message changes from a missing driver to a missing
    // program. TearDown repeats this call.
    ole_->unregisterServer();
    r = cadsim({"command", "PROJEKTWAHLEVENT"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "cadsim: tamocad is not running on this bus (nothing serves MVLT.OLE on "
              "$DBUS_SESSION_BUS_ADDRESS)\n");
    // Any call, not only a command, says so in the same words.
    r = cadsim({"property", "cApplicationName"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "cadsim: tamocad is not running on this bus (nothing serves MVLT.OLE on "
              "$DBUS_SESSION_BUS_ADDRESS)\n");
}
