#include "tests/program/demotour.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <utility>

#include <fmt/format.h>
#include "common/strings.h"
#include "tender/gaeb90/gaeb90in.h"
#include "tools/cadsim/cadsim.h"

namespace tamo::tour {

extern const char* const kCheckDocumentsScript;
extern const char* const kCheckAcrossScript;
extern const char* const kOpenDocumentFaults;

namespace stdfs = std::filesystem;

bool Result::ok() const {
    return std::all_of(steps.begin(), steps.end(), [](const Step& s) { return s.problems.empty(); });
}

std::vector<Output> Result::outputs() const {
    std::vector<Output> all;
    for (const Step& s : steps) all.insert(all.end(), s.outputs.begin(), s.outputs.end());
    return all;
}

std::vector<Document> Result::documents() const {
    std::vector<Document> all;
    for (const Step& s : steps) all.insert(all.end(), s.documents.begin(), s.documents.end());
    return all;
}

namespace {

// A problem as the open-fault list compares it: a date (the day the tour
// runs) stands as "<date>".
std::string faultKey(const std::string& text) {
    static const std::regex date(R"(\b\d{1,2}[./]\d{1,2}[./]\d{2,4}\b)");
    return std::regex_replace(text, date, "<date>");
}

// The faults still open for an edition (tests/program/document-faults-open.txt:
// "<edition> TAB <problem as the tour prints it>", "#" comments).
std::vector<std::string> openFaults(const std::string& edition) {
    std::vector<std::string> out;
    std::istringstream in(kOpenDocumentFaults);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const auto tab = line.find('\t');
        if (tab != std::string::npos && line.substr(0, tab) == edition) out.push_back(faultKey(line.substr(tab + 1)));
    }
    return out;
}

// The boxes the tour answers, in the words of both editions: the questions
// before an evaluation overwrites its results (Yes), and the notice of a
// report the program does not have yet (OK).
constexpr const char* kBoxes =
    "box 6 \"Bestehende Massen\"\n"
    "box 6 \"Existing quantities\"\n"
    "box 6 Kabelmassen\n"
    "box 6 \"cable quantities\"\n"
    "box 1 freigeschaltet\n"
    "box 1 \"not available yet\"\n";

// The output dialog that follows an evaluation: the report `pick` names (the
// list's first, which is current as the dialog opens, when empty) goes out.
std::string reportPick(const std::string& pick) {
    return "dialog OXREPORTSDIALOG\n"
           "  show LBREPS\n" +
           (pick.empty() ? std::string() : "  set LBREPS \"" + pick + "\"\n") + "  press PBOK\n";
}

// The dialogs some reports ask before they write: the voltages of the phase
// loading (the demo's own supply, as a user takes it), the energy analysis'
// print options.
constexpr const char* kReportQuestions =
    "dialog VOLTAGEDIALOG\n"
    "  show SLE1PVOLTAGE\n"
    "  show SLE3PVOLTAGE\n"
    "  show SLE3PCOSPHI\n"
    "  press PBOK\n"
    "dialog OXEAPRINTDIALOG\n"
    "  press PBOK\n";

// The files a user takes away: workbooks, Word documents, GAEB exchange files.
bool isDocument(const std::string& name) {
    std::string ext = stdfs::path(name).extension().string();
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext == ".XLSX" || ext == ".DOCX" ||
           (ext.size() == 4 && ext.compare(0, 3, ".D8") == 0 && ext[3] >= '1' && ext[3] <= '6');
}

// A list entry in German: what an English edition must not show.
bool germanText(const std::string& text) {
    for (const char* mark : {"ä",
                             "ö",
                             "ü",
                             "ß",
                             "Ä",
                             "Ö",
                             "Ü",
                             "Kabelzug",
                             "Raumbuch",
                             "Steigetrassen",
                             "Zeichnungs",
                             "Phasenbelegung",
                             "Kostenermittlung",
                             "Leistungsverzeichnis",
                             "Rechnung",
                             "Kalkulation",
                             "Soll/Ist",
                             "Auftrags",
                             "Aufmaß",
                             "mit "})
        if (text.find(mark) != std::string::npos) return true;
    return false;
}

std::vector<std::string> splitItems(const std::string& list) {
    std::vector<std::string> out;
    if (list.empty()) return out;
    std::size_t start = 0;
    for (std::size_t bar; (bar = list.find('|', start)) != std::string::npos; start = bar + 1)
        out.push_back(list.substr(start, bar - start));
    out.push_back(list.substr(start));
    return out;
}

// The room book over every room of the building.
constexpr const char* kRoomBookAll =
    "dialog OXMRBDIALOG\n"
    "  show CBTYPE\n"
    "  show TVOBS\n"
    "  press PBOBMARKALL\n"
    "  press PBOK\n";

// The result manager's outputs over the evaluations that an edition may hide.
constexpr const char* kEditionButtons[] = {"PBEA", "PBASHRAE", "PBGL_BSF"};

bool isReportNotice(const std::string& text) {
    return text.find("freigeschaltet") != std::string::npos || text.find("not available yet") != std::string::npos;
}

// The lights the CAD side places in the offices of the ground floor, at
// places in millimetres, handed over in the drawing unit (metres; in the US
// edition feet).
struct Light {
    const char* handle;
    double x, y;
    const char* room;
};
constexpr Light kLights[] = {{"1A4", 9500, 1500, "010202"}, {"1A5", 15500, 1500, "010203"}};

std::string lightPoint(const Light& l, bool us) {
    const double k = us ? 1 / 304.8 : 1 / 1000.0;
    return fmt::format("{:.6f},{:.6f},0", l.x * k, l.y * k);
}
// The text the user gives them and the light the user picks, in the demo's
// data language.
std::string lightTextOf(const std::string& edition) { return edition == "DE" ? "Leuchte Büro" : "Office light"; }
std::string ceilingLight(const std::string& edition) { return edition == "DE" ? "Deckenleuchte" : "Ceiling light"; }

// The route graph the CAD side writes for the fitting generator: the ground
// floor's two raceway routes along the back wall (2B0 and 2B1 of drawing
// in-0001, 300 wide), in the edition's drawing unit: metres with the offsets
// in millimetres, or in the US edition feet with the offsets in inches.
std::string routeGraph(bool us) {
    struct Point {
        double x, y;
    };
    const auto at = [us](Point p) {
        const double k = us ? 1 / 0.3048 : 1.0;
        return fmt::format("{:.4f},{:.4f},0", p.x * k, p.y * k);
    };
    const std::string offsets = us ? "OFFSET1=5.905\r\nOFFSET2=5.905\r\n" : "OFFSET1=150\r\nOFFSET2=150\r\n";
    const std::string a = at({0.5, 5.5}), b = at({8, 5.5}), c = at({19, 5.5});
    return "[GENERAL]\r\nGENMODE=0\r\n[EDGES]\r\nHowMany=2\r\n"
           "[EDGE_1]\r\nINDEX=1\r\nTYPE=1\r\nMODEL=1\r\nFROM=" +
           a + "\r\nTO=" + b + "\r\n" + offsets +
           "HANDLE=2B0\r\n"
           "[EDGE_2]\r\nINDEX=2\r\nTYPE=1\r\nMODEL=1\r\nFROM=" +
           b + "\r\nTO=" + c + "\r\n" + offsets +
           "HANDLE=2B1\r\n"
           "[NODES]\r\nHowMany=3\r\n"
           "[NODE_1]\r\nCoordinate=" +
           a +
           "\r\nHowMany=1\r\nEDGE_1=1\r\n"
           "[NODE_2]\r\nCoordinate=" +
           b +
           "\r\nHowMany=2\r\nEDGE_1=1\r\nEDGE_2=2\r\n"
           "[NODE_3]\r\nCoordinate=" +
           c + "\r\nHowMany=1\r\nEDGE_1=2\r\n";
}
// Straights of 3 m (9.84 ft) along 7.5 m and 11 m: 3 and 4, the join between
// the routes passed through.
constexpr int kRouteParts = 7;

// A file's modification time and size: what tells that a step wrote it.
using Stamp = std::pair<long long, std::uintmax_t>;

Stamp stampOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {-1, 0};
    return {static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec,
            static_cast<std::uintmax_t>(st.st_size)};
}

// A box's answer as the script gives it, in words.
std::string answerWord(const std::string& number) {
    static const std::map<std::string, std::string> words = {{"1", "OK"}, {"2", "Cancel"}, {"6", "Yes"}, {"7", "No"}};
    const auto it = words.find(number);
    return it == words.end() ? number : it->second;
}

// A file name against an output's name, or "*<end>" for any name ending so.
bool matches(const std::string& pattern, const std::string& name) {
    if (pattern.rfind('*', 0) != 0) return pattern == name;
    const std::size_t n = pattern.size() - 1;
    return name.size() > n && name.compare(name.size() - n, n, pattern, 1, n) == 0;
}

// A table's record count from its header (bytes 4 to 7, least significant
// first); readable while the program holds the table.
long tableRows(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[8] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return -1;
    return static_cast<long>(header[4] | header[5] << 8 | header[6] << 16 |
                             static_cast<unsigned long>(header[7]) << 24);
}

bool isTable(const std::string& path) {
    std::string ext = stdfs::path(path).extension().string();
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext == ".DBF" || ext == ".TDB";
}

// Runs a program with its arguments (no shell) and gives what it printed;
// `status` its wait status (-1 when it could not be started).
std::string commandOutput(const std::vector<std::string>& argv, int& status) {
    harness::ToolRun run = harness::runTool(argv);
    status = run.status;
    return run.output;
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class Tour {
public:
    Tour(harness::Program& p, std::ostream& out, ReadBack readBack)
        : p_(p),
          out_(out),
          readBack_(readBack),
          root_(p.layout().root),
          demo_(p.layout().projects() + "/Demo"),
          temp_(p.layout().temp()),
          sync_{demo_, "in-0001", "IN"},
          open_(openFaults(p.edition())) {
        // What the CAD side writes and the program answers in the exchange folder.
        for (const char* f : {"OXIDB.IPC", "OXICAD.IPC", "CSSGEN.CAD", "CSSGEN.DB"}) p_.allowFile(f);
        stdfs::create_directories(root_ + "/pictures");
    }

    Result run() {
        project();
        drawingManager();
        placeLights();
        lightText();
        cableManager();
        fittingGenerator();
        resultManagerDrawings();
        // The English editions have no take-off into the bill of quantities.
        if (p_.edition() == "DE") {
            label_ = "GAEB";
            output(
                "Take-off: the result manager's \"Massenermittlung ...\" fills the base revision's quantities "
                "and the GAEB export writes them as an offer (phase 83)",
                "PBQS",
                "dialog KXGAEBOUTDIALOG\n"
                "  check RBDA83 1\n"
                "  check RBPOSALL 1\n"
                "  set SLEFILE " +
                    harness::scriptWord(demo_ + "/" + gaebFile()) +
                    "\n"
                    "  show SLEFILE\n"
                    "  press PBOK\n",
                {"1__KXMA.DBF"}, Closes::Never, false);
            expectDocument();
        }
        evaluation("Bill of materials: \"Stückliste ...\" with the cable quantities", "PBSTKL", "", {"OXSTKL.DBF"});
        evaluation("Cable run list: \"Kabelzugliste ...\" for the cabling system", "PBKABZL",
                   "dialog OXMKABZLDIALOG\n"
                   "  show LBSYSTEMS\n"
                   "  show LBDIST\n"
                   "  press PBOK\n",
                   {"OXKL.DBF"});
        evaluation("Riser routes: \"Steigetrassen ...\" for the cabling system", "PBLINKS",
                   "dialog OSYSTEMPICKSYSTEMDIALOG\n"
                   "  show LBOSYSTEMS\n"
                   "  press PBOK\n",
                   {"OXL.DBF"});
        evaluation("Device list: \"Geräteliste ...\" from the cable run list", "PBGL",
                   "dialog OXMKABZLDIALOG\n"
                   "  press PBOK\n",
                   {"GL.DBF", "GLS.DBF"}, Closes::Always);
        evaluation("Room book: \"Raumbuch ...\" over every room of the building", "PBRB", kRoomBookAll, {"OXRZ.DBF"},
                   Closes::Always);
        // The outputs over the room book that the edition shows in the result manager.
        if (usable("PBEA"))
            evaluation("Energy analysis: \"Energy Analysis ...\" over the room book", "PBEA", kRoomBookAll,
                       {"OXRZ.DBF"}, Closes::Never);
        if (usable("PBASHRAE"))
            evaluation("Lighting power: \"Ashrae 90.1 ...\" over the room book", "PBASHRAE",
                       "file " + harness::scriptWord(demo_ + "/Design1.EAB") + "\n" + kRoomBookAll, {"OXRZ.DBF"},
                       Closes::Never);
        if (usable("PBGL_BSF")) panelSchedules();
        drawingNumbers();
        editorPrints();
        navigator();
        boardManager();
        if (readBack_ == ReadBack::Documents) {
            checkDocuments();
            if (p_.edition() != "DE") germanCensus();
            mendedFaults();
        }
        return result_;
    }

private:
    // ---- the steps

    void project() {
        begin("The CAD side opens the demo project and its drawing in-0001 (service 769 with the project sync block)",
              "");
        request({});
        if (!p_.service(769)) problem("service 769 did not return");
        const std::string caption = p_.cad().caption();
        say("the program's window: \"" + caption + "\"");
        if (caption.find(demo_) == std::string::npos) problem("the window does not name the project " + demo_);
        end({});
    }

    void drawingManager() {
        // The CAD side's drawing manager is the basic one: it lists and opens
        // drawings, and has no print.
        begin("Drawing manager (service 787): the project's drawings",
              "dialog DWGXMANDIALOG\n"
              "  show TVSTRUCT\n"
              "  show LVDWGS\n"
              "  press PBCLOSE\n");
        request({});
        if (!p_.service(787)) problem("service 787 did not return");
        expectAnswer("TERMINATE");
        const std::string list = shownControl("LVDWGS");
        say("drawings listed: " + std::to_string(items(list)));
        if (list.find("IN-0001") == std::string::npos) problem("the drawing list lacks IN-0001: " + list);
        expectDialogs({"DWGXMANDIALOG"});
        end({});
    }

    void placeLights() {
        begin("Symbol chooser (service 702): the user picks a ceiling light of the library \"Elektro\"",
              "dialog OXSLPICKDIALOG\n"
              "  set TVOBS 0020101\n"
              "  show LVSYMS\n"
              "  set LVSYMS \"" +
                  ceilingLight(p_.edition()) +
                  "\"\n"
                  "  press PBOK\n");
        request({});
        if (!p_.service(702)) problem("service 702 did not return");
        const auto plain = expectAnswer("TERMINATE");
        expectDialogs({"OXSLPICKDIALOG"});
        if (plain.parameters.size() < 7) {
            problem("the insertion data are short: " + std::to_string(plain.parameters.size()) + " values");
        } else {
            symbol_ = plain.parameters[6];
            say("insertion data: block " + stdfs::path(plain.parameters[0]).filename().string() + " on layer " +
                plain.parameters[2] + ", symbol " + symbol_);
        }
        end({});

        begin(
            "Symbol chooser (service 794, insertion with a rotation): a second light, the chooser opens at the "
            "light chosen before",
            "dialog OXSLPICKDIALOG\n"
            "  show LVSYMS\n"
            "  press PBOK\n");
        request({});
        if (!p_.service(794)) problem("service 794 did not return");
        const auto rotated = expectAnswer("TERMINATE");
        expectDialogs({"OXSLPICKDIALOG"});
        if (rotated.parameters.size() != plain.parameters.size() + 1)
            problem("the insertion data do not carry one value more, the rotation");
        else if (rotated.parameters[6] != symbol_)
            problem("the second light is " + rotated.parameters[6] + ", not " + symbol_);
        end({});

        begin("The CAD side places them in office 1 and office 2 as " + std::string(kLights[0].handle) + " and " +
                  kLights[1].handle + " and hands them over in OXIDB.IPC (service 995, SAVEOBJECTS)",
              "");
        if (!cadsim::CadSim::writeObjects("OXIDB.IPC", placedLights())) problem("cannot write OXIDB.IPC");
        request({});
        if (!p_.service(995)) problem("service 995 did not return");
        end({"in-0001.TDB"});
    }

    void lightText() {
        const std::string text = lightTextOf(p_.edition());
        begin("Object properties (service 708) on the two selected lights: their text",
              std::string("dialog OXPROPDIALOG\n"
                          "  show LVSYM\n"
                          "  set SLETEXT \"") +
                  text +
                  "\"\n"
                  "  set SLESHORTTEXT LB\n"
                  "  press PBOK\n");
        if (!cadsim::CadSim::writeObjects("OXIDB.IPC", placedLights())) problem("cannot write OXIDB.IPC");
        request({"027"});
        if (!p_.service(708)) problem("service 708 did not return");
        expectAnswer("JOB");
        expectDialogs({"OXPROPDIALOG"});
        int withText = 0;
        if (const auto written = cadsim::CadSim::readObjects("OXICAD.IPC"))
            for (const auto& o : *written)
                for (const auto& [tag, value] : o)
                    if (tag == 370 && value == text) ++withText;
        say("the CAD side gets the text \"" + text + "\" back on " + std::to_string(withText) + " lights");
        if (withText != 2) problem("OXICAD.IPC does not carry the text on both lights");
        end({"OXICAD.IPC", "in-0001.TDB"});
    }

    void cableManager() {
        begin("Cable manager (service 506): the cabling system's boards, the lighting line of the ground floor",
              "dialog OXCMDIALOG\n"
              "  show TVSYSTEM\n"
              "  set TVSYSTEM 0101\n"
              "  show LVC\n"
              "  press PBCLOSE\n");
        request({});
        if (!p_.service(506)) problem("service 506 did not return");
        expectAnswer("TERMINATE");
        expectDialogs({"OXCMDIALOG"});
        const std::string boards = shownControl("TVSYSTEM"), cables = shownControl("LVC");
        say("boards: " + boards + "; cables of line 0101: " + std::to_string(items(cables)));
        if (items(cables) == 0) problem("the line shows no cables");
        end({});

        const std::string last = "1A3";
        begin(
            "Cable manager again (service 506): it opens at the line; a new cable, \"> Verbinden\" picks the "
            "lights " +
                last + ", " + kLights[0].handle + " and " + kLights[1].handle + " in the drawing",
            "dialog OXCMDIALOG\n"
            "  show LVC\n"
            "  press PBCNEW\n"
            "  press PBCLLINE\n"
            "dialog OXCMCABLEPROPSDIALOG\n"
            "  show LBSYSTEM\n"
            "  show LBVA\n"
            "  set LBVA " +
                std::string(p_.edition() == "DE" ? "Unterputz" : "Flush-mounted") +
                "\n"
                "  press PBOK\n");
        request({});
        if (!p_.service(506)) problem("service 506 did not return");
        const auto job = expectAnswer("JOB");
        if (job.parameters.empty() || job.parameters[0] != "PICK") problem("the job is no pick");
        // The CAD side answers the pick; the window shows the line, and the
        // user writes the line and the addresses into its symbols ("Adressen"):
        // a job for the CAD side to update them in the drawing.
        p_.setScript(std::string(kBoxes) +
                     "dialog OXCMDIALOG\n"
                     "  show LVC\n"
                     "  show LVSYSTEMPROPS\n"
                     "  press PBADR\n");
        auto back = p_.cad().answerJob({last, kLights[0].handle, kLights[1].handle});
        if (!back.wait(10000) || back.isError()) problem("the answer to the pick did not return");
        const auto update = expectAnswer("JOB");
        if (update.parameters.empty() || update.parameters[0] != "UPDATE")
            problem("the job is no update");
        else
            say("the CAD side updates " + std::to_string(update.parameters.size() - 1) + " values of the symbols");
        // The CAD side has updated its symbols; the window closes.
        p_.setScript(std::string(kBoxes) +
                     "dialog OXCMDIALOG\n"
                     "  press PBCLOSE\n");
        auto done = p_.cad().answerJob({});
        if (!done.wait(10000) || done.isError()) problem("the answer to the update did not return");
        expectAnswer("TERMINATE");
        expectDialogs({"OXCMDIALOG", "OXCMCABLEPROPSDIALOG"});
        const std::string now = shownControl("LVC");
        say("cables of line 0101 now: " + std::to_string(items(now)));
        lineInfo_ = shownControl("LVSYSTEMPROPS");
        cableList_ = now;
        say("line information: " + lineInfo_);
        if (items(now) != items(cables) + 2) problem("the line does not show two new cables: " + now);
        end({"CMDATA.DBF"});
    }

    void fittingGenerator() {
        begin("Fitting generator (service 781): the CAD side's route graph of routes 2B0 and 2B1", "");
        std::ofstream(temp_ + "/CSSGEN.CAD", std::ios::binary | std::ios::trunc) << routeGraph(p_.edition() == "US");
        request({});
        if (!p_.service(781)) problem("service 781 did not return");
        // The parts the CAD side inserts, by product code.
        std::map<std::string, int> parts;
        std::istringstream in(readText(temp_ + "/CSSGEN.DB"));
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.rfind("PCODE=", 0) == 0) ++parts[line.substr(6)];
        }
        std::string list;
        for (const auto& [code, n] : parts) list += (list.empty() ? "" : ", ") + std::to_string(n) + " x " + code;
        say("parts to insert: " + (list.empty() ? std::string("none") : list));
        if (parts.empty()) problem("the result file names no part");
        int count = 0;
        for (const auto& [code, n] : parts) count += n;
        if (count != kRouteParts)
            problem("the routes take " + std::to_string(kRouteParts) + " parts, the result file names " +
                    std::to_string(count));
        end({"CSSGEN.DB"});
    }

    void resultManagerDrawings() {
        begin(
            "Result manager (service 785): both installation drawings added to its list",
            "file " + demo_ + "/IN-0001.TDB\n" + "file " + demo_ + "/IN-0002.TDB\n" +
                "dialog OXMDIALOG\n"
                "  press PBADD\n"
                "  press PBADD\n"
                "  show LVDWGS\n" +
                [] {
                    std::string shows;
                    for (const char* b : kEditionButtons) shows += std::string("  show ") + b + "\n";
                    return shows;
                }() +
                "  press PBCLOSE\n");
        request({});
        if (!p_.service(785)) problem("service 785 did not return");
        expectDialogs({"OXMDIALOG"});
        const std::string list = shownControl("LVDWGS");
        say("drawings in the list: " + std::to_string(items(list)));
        for (const char* b : kEditionButtons) {
            bool shown = false, open = false;
            for (const auto& f : stepShown())
                if (f.size() > 3 && f[0] == "control" && f[2] == b) {
                    shown = true;
                    open = f.size() == 4;
                }
            usable_[b] = shown && open;
            say(std::string("the button ") + b + (usable_[b] ? " is there" : " is not shown in this edition"));
        }
        if (items(list) != 2) problem("the list holds " + list);
        end({"DEFAULT.OXM"});
    }

    // When the result manager ends after its output dialog: after a report
    // went out, always, or never.
    enum class Closes { AfterReport, Always, Never };

    // One evaluation of the result manager: its button, the dialogs it asks,
    // the tables it writes, then the output dialog's reports: the first as
    // the dialog offers it, then each further one in a run of its own.
    void evaluation(const std::string& title, const std::string& button, const std::string& dialogs,
                    const std::vector<std::string>& tables, Closes closes = Closes::AfterReport) {
        const std::vector<std::string> reports = output(title, button, dialogs, tables, closes, true);
        std::vector<std::string> seen;
        for (std::size_t i = 0; i < reports.size(); ++i) {
            if (std::find(seen.begin(), seen.end(), reports[i]) != seen.end()) {
                // A second entry of the same name cannot be told from the first.
                begin(title + ": the output dialog's \"" + reports[i] + "\" once more", "");
                problem("the output dialog lists \"" + reports[i] + "\" twice: the user cannot tell them apart");
                end({});
                continue;
            }
            seen.push_back(reports[i]);
            if (i == 0) continue;
            output(title + ": \"" + reports[i] + "\"", button, dialogs, tables, closes, true, reports[i]);
        }
    }

    // One run of the result manager's output `button`; with `report`, the
    // output dialog's report of that name (the first when empty) goes out.
    // Answers what the output dialog listed.
    std::vector<std::string> output(const std::string& title, const std::string& button, const std::string& dialogs,
                                    const std::vector<std::string>& tables, Closes closes, bool reportDialog,
                                    const std::string& report = "") {
        std::string script = dialogs + kReportQuestions;
        if (reportDialog) script += reportFiles(report) + reportPick(report);
        script += "dialog OXMDIALOG\n  show LVDWGS\n  press " + button + "\n";
        if (closes == Closes::Never) script += "  press PBCLOSE\n";
        begin(title, script);
        request({});
        if (!p_.service(785, 60000)) problem("service 785 did not return");
        expectDialogs({"OXMDIALOG"});
        std::vector<std::string> listed;
        if (reportDialog) {
            listed = splitItems(shownControl("LBREPS"));
            if (listed.empty()) problem("the output dialog lists no report");
            label_ = report.empty() ? (listed.empty() ? std::string() : listed.front()) : report;
            say("the output dialog lists: " + join(listed) + "; \"" + label_ + "\" goes out");
            if (report.empty()) germanEntries("the output dialog", listed);
        }
        std::vector<std::string> wanted = tables;
        if (!tableOnlyReport(report).empty()) wanted.push_back(tableOnlyReport(report));
        end(wanted);
        if (reportDialog) expectDocument(tableOnlyReport(label_));
        return listed;
    }

    // An English edition lists its reports in English.
    void germanEntries(const std::string& where, const std::vector<std::string>& entries) {
        if (p_.edition() == "DE") return;
        std::vector<std::string> german;
        for (const auto& e : entries)
            if (germanText(e)) german.push_back(e);
        if (!german.empty())
            problem(where + " lists " + std::to_string(german.size()) + " reports in German in the " + p_.edition() +
                    " edition: " + join(german));
    }

    // The files a report asks for, as a user picks them: the pulling cards'
    // format file of the master data, the English form in an English edition.
    std::string reportFiles(const std::string& report) const {
        if (report == "Kabelzugkarten" || report == "Cable pulling cards")
            return "file " +
                   harness::scriptWord(p_.layout().data() + "/METADATA/" +
                                       (p_.edition() == "DE" ? "KZK.CPC" : "CableCard.CPC")) +
                   "\n";
        return {};
    }

    // Reports whose result is a table for another program, not a document.
    static std::string tableOnlyReport(const std::string& report) {
        if (report == "J8 Unit Browser") return "LBROWSE.DBF";
        return report == "J8 Asset Table" ? "ABROWSE.DBF" : std::string();
    }

    // The step wrote a document, or (for a report that writes a table) its table.
    void expectDocument(const std::string& table = "") {
        Step& s = step();
        if (!table.empty()) {
            if (std::none_of(s.outputs.begin(), s.outputs.end(),
                             [&](const Output& o) { return stdfs::path(o.path).filename() == table; }))
                problem("\"" + label_ + "\" wrote no " + table);
            return;
        }
        if (s.documents.empty()) problem("\"" + label_ + "\" wrote no document");
    }

    // A control's state as the last "show" of the step logged it: "disabled", "hidden" or empty.
    bool usable(const std::string& control) const { return usable_.count(control) && usable_.at(control); }

    std::string gaebFile() const { return p_.edition() == "DE" ? "Angebot.D83" : "Offer.D83"; }

    static std::string join(const std::vector<std::string>& items) {
        std::string out;
        for (const auto& i : items) out += (out.empty() ? "\"" : ", \"") + i + "\"";
        return out.empty() ? "nothing" : out;
    }

    // The US panel schedules: the demo's power system and panel, the print
    // options and the 42-slot format file of the master data.
    void panelSchedules() {
        label_ = "Panel Schedules";
        begin("Panel schedules: \"Panel Schedules ...\" for the demo panel LP-1",
              "dialog OXMDIALOG\n"
              "  press PBGL_BSF\n"
              "dialog PANELSELECTDIALOG\n"
              "  show LVPANELS\n"
              "  press PBOK\n"
              "dialog PANELPRINTOPTIONSDIALOG\n"
              "  press PBOK\n"
              "file " +
                  harness::scriptWord(p_.layout().data() + "/METADATA/US42.PSF") + "\n");
        request({});
        if (!p_.service(785, 60000)) problem("service 785 did not return");
        expectDialogs({"OXMDIALOG", "PANELSELECTDIALOG"});
        end({});
        expectDocument();
    }

    // The drawing-number list of the project's register, each report of its
    // output dialog.
    void drawingNumbers() {
        std::vector<std::string> reports = {""};
        for (std::size_t i = 0; i < reports.size(); ++i) {
            const std::string& report = reports[i];
            begin("Drawing numbers: the register's list (\"Zeichnungsnummern\"), \">> Excel\"" +
                      (report.empty() ? std::string() : ": \"" + report + "\""),
                  "dialog DWGLISTDIALOG\n"
                  "  show LVDWG\n"
                  "  press PBEXCEL\n"
                  "  press PBCLOSE\n" +
                      reportPick(report));
            if (!p_.cad().command("ZVEVENT")) problem("the command ZVEVENT did not run");
            expectDialogs({"DWGLISTDIALOG", "OXREPORTSDIALOG"});
            const auto listed = splitItems(shownControl("LBREPS"));
            if (i == 0) {
                germanEntries("the drawing numbers' output dialog", listed);
                reports.insert(reports.end(), listed.size() > 1 ? listed.begin() + 1 : listed.end(), listed.end());
                label_ = listed.empty() ? std::string() : listed.front();
            } else {
                label_ = report;
            }
            say("the output dialog lists: " + join(listed) + "; \"" + label_ + "\" goes out");
            end({});
            expectDocument();
        }
    }

    // The navigator over the base revision: its ordering terms (the demo's
    // storeys; after the take-off, the building it took the quantities from).
    void navigator() {
        begin("Navigator: the base revision's ordering terms",
              "dialog RVNAVDIALOG\n"
              "  show TVOBS\n"
              "  press PBEND\n");
        if (!p_.cad().command("RVNAVEVENT")) problem("the command RVNAVEVENT did not run");
        expectDialogs({"RVNAVDIALOG"});
        const std::string terms = shownControl("TVOBS");
        say("ordering terms: " + terms);
        const auto listed = splitItems(terms);
        if (std::none_of(listed.begin(), listed.end(),
                         [](const std::string& t) { return t != "<ohne>" && !t.empty(); }))
            problem("the navigator lists no ordering term");
        end({});
    }

    // The board manager ("Verteiler-Manager einpolig") on each of the demo's
    // boards and its busbar: the circuits it lists and the sum it shows, for
    // the checks against the board table and the device list.
    void boardManager() {
        const bool de = p_.edition() == "DE";
        const std::vector<std::string> boards =
            de ? std::vector<std::string>{"UV-EG Erdgeschoss", "SS 1 Allgemein | SS1", "UV-OG Obergeschoss",
                                          "UV-EG.1 Eingangshalle"}
               : std::vector<std::string>{"DB-GF Ground floor", "SS 1 General | SS1", "DB-UF Upper floor",
                                          "DB-GF.1 Entrance hall"};
        std::string script = "dialog UVMANDIALOG\n  show TVSTRUCT\n";
        for (const std::string& b : boards) script += "  set TVSTRUCT \"" + b + "\"\n  show LVDATA\n  show SLESUMME\n";
        begin("Board manager (\"Verteiler-Manager einpolig\"): the circuits of each board",
              script + "  press PBCLOSE\n");
        if (!p_.cad().command("UVMANEVENT1P")) problem("the command UVMANEVENT1P did not run");
        expectDialogs({"UVMANDIALOG"});
        std::vector<std::string> lists, sums;
        for (const auto& f : stepShown()) {
            if (f.size() < 4 || f[0] != "control") continue;
            if (f[2] == "LVDATA") lists.push_back(harness::unescape(f[3]));
            if (f[2] == "SLESUMME") sums.push_back(harness::unescape(f[3]));
        }
        say("boards: " + shownControl("TVSTRUCT"));
        boardManager_.clear();
        for (std::size_t i = 0; i < boards.size(); ++i) {
            const std::string list = i < lists.size() ? lists[i] : std::string();
            const std::string sum = i < sums.size() ? sums[i] : std::string();
            say(boards[i] + ": " + std::to_string(items(list)) + " circuits, sum " + sum);
            if (items(list) == 0) problem("the board manager shows no circuit of " + boards[i]);
            boardManager_ += "board\t" + boards[i] + "\ncircuits\t" + list + "\nsum\t" + sum + "\n";
        }
        end({});
    }

    // The bill-of-quantities editor's prints: each report of "&Druckausgabe"
    // as a workbook, and the print through Word.
    void editorPrints() {
        begin("Bill of quantities: the editor's \"&Druckausgabe\" lists its reports",
              "dialog LVDIALOG\n"
              "  show PBPRINTW\n"
              "  press PBPRINT\n"
              "  press PBEND\n"
              "dialog KXREPORTDIALOG\n"
              "  show CBREPORTS\n"
              "  escape\n");
        if (!p_.cad().command("OXLVEVENT")) problem("the command OXLVEVENT did not run");
        expectDialogs({"LVDIALOG", "KXREPORTDIALOG"});
        const auto reports = splitItems(shownControl("CBREPORTS"));
        say("reports: " + join(reports));
        if (reports.empty()) problem("the editor's print lists no report");
        germanEntries("the editor's print", reports);
        bool word = false;
        for (const auto& f : stepShown())
            if (f.size() > 3 && f[0] == "control" && f[2] == "PBPRINTW") word = f.size() == 4;
        end({});
        // What each report asks: a title, and whether it has anything to write.
        std::string look = "dialog LVDIALOG\n  press PBPRINT\n  press PBEND\ndialog KXREPORTDIALOG\n";
        for (const std::string& report : reports)
            look += "  set CBREPORTS \"" + report + "\"\n  show PBOK\n  show CBTITLE\n";
        look += "  escape\n";
        begin("Bill of quantities: what each report of the print asks", look);
        if (!p_.cad().command("OXLVEVENT")) problem("the command OXLVEVENT did not run");
        std::vector<std::pair<bool, bool>> asks;  // OK enabled, title asked
        for (const auto& f : stepShown())
            if (f.size() > 3 && f[0] == "control" && f[1] == "KXREPORTDIALOG") {
                const bool enabled = f.size() == 4;
                if (f[2] == "PBOK") asks.push_back({enabled, false});
                if (f[2] == "CBTITLE" && !asks.empty()) asks.back().second = enabled;
            }
        if (asks.size() != reports.size()) problem("the print did not show each report's buttons");
        end({});
        for (std::size_t i = 0; i < reports.size() && i < asks.size(); ++i) {
            const std::string& report = reports[i];
            label_ = report;
            if (!asks[i].first) {
                // The take-off summaries need take-off sheets, which the demo does not have.
                say("\"" + report + "\": \">> Excel\" stays disabled, the demo has nothing for it");
                continue;
            }
            begin("Bill of quantities: \"" + report + "\" to Excel",
                  "dialog LVDIALOG\n"
                  "  press PBPRINT\n"
                  "  press PBEND\n"
                  "dialog KXREPORTDIALOG\n"
                  "  set CBREPORTS \"" +
                      report + "\"\n" +
                      (asks[i].second
                           ? "  set CBTITLE " + std::string(p_.edition() == "DE" ? "Angebot" : "Offer") + "\n"
                           : std::string()) +
                      "  press PBOK\n"
                      "  show ERRMSG\n"
                      "  escape\n");
            if (!p_.cad().command("OXLVEVENT")) problem("the command OXLVEVENT did not run");
            end({});
            expectDocument();
        }
        // The English editions print through Excel only.
        if (!word) {
            say("the edition has no print through Word");
            return;
        }
        label_ = "Word";
        begin("Bill of quantities: \"&Druckausgabe\" through Word with prices",
              "dialog LVDIALOG\n"
              "  press PBPRINTW\n"
              "  show ERRMSG\n"
              "  press PBEND\n"
              "dialog LVPDIALOG\n"
              "  check RBKURZ 1\n"
              "  check CBPREISE 1\n"
              "  press PBOK\n");
        if (!p_.cad().command("OXLVEVENT")) problem("the command OXLVEVENT did not run");
        expectDialogs({"LVDIALOG", "LVPDIALOG"});
        end({});
        expectDocument();
    }

    // Every document read back as a user's tools see it (checkdocuments.py:
    // openpyxl, python-docx, LibreOffice headless and the first page as a
    // picture), the GAEB files by the program's own reader.
    void checkDocuments() {
        begin("The documents read back: openpyxl, python-docx, the GAEB reader, LibreOffice headless", "");
        const std::string dir = root_ + "/documents";
        std::error_code ec;
        stdfs::remove_all(dir, ec);
        stdfs::create_directories(dir, ec);
        std::ofstream manifest(dir + "/manifest.txt", std::ios::binary | std::ios::trunc);
        std::map<std::string, std::string> last;  // path: the output that wrote it last
        for (const Document& d : result_.documents()) last[d.path] = d.output;
        std::size_t office = 0;
        for (const auto& [path, output] : last) {
            if (!stdfs::exists(path)) {
                problem(relative(path) + " is gone");
                continue;
            }
            const std::string ext = stdfs::path(path).extension().string();
            if (ext == ".xlsx" || ext == ".docx") {
                manifest << output << "\t" << path << "\n";
                ++office;
            } else {
                checkGaeb(path);
            }
        }
        // What the cable manager showed of the ground floor's lighting line, for the checks across documents.
        if (!lineInfo_.empty()) {
            std::ofstream(dir + "/cablemanager.txt", std::ios::binary | std::ios::trunc)
                << "line\t" << (p_.edition() == "DE" ? "Beleuchtung EG L1" : "Lighting GF L1") << "\ninfo\t"
                << lineInfo_ << "\ncables\t" << cableList_ << "\n";
            manifest << "Cable manager\t" << dir << "/cablemanager.txt\n";
        }
        // What the board manager showed of each board, for the same checks.
        if (!boardManager_.empty()) {
            std::ofstream(dir + "/boardmanager.txt", std::ios::binary | std::ios::trunc) << boardManager_;
            manifest << "Board manager\t" << dir << "/boardmanager.txt\n";
        }
        manifest.close();
        say(std::to_string(last.size()) + " documents, " + std::to_string(office) +
            " of them workbooks and Word documents");
        if (office > 0) {
            const std::string script = dir + "/checkdocuments.py";
            std::ofstream(script, std::ios::binary | std::ios::trunc) << kCheckDocumentsScript;
            std::ofstream(dir + "/checkacross.py", std::ios::binary | std::ios::trunc) << kCheckAcrossScript;
            int status = 0;
            const std::string out = commandOutput(
                {"/usr/bin/python3", script, p_.edition(), dir, dir + "/manifest.txt"}, status);
            if (status != 0) problem("the read-back did not run (status " + std::to_string(status) + "): " + out);
            std::istringstream lines(out);
            std::map<std::string, int> pictures;
            for (std::string line; std::getline(lines, line);) {
                const auto tab1 = line.find('\t');
                const auto tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
                if (tab2 == std::string::npos) continue;
                const std::string kind = line.substr(0, tab1), file = line.substr(tab1 + 1, tab2 - tab1 - 1),
                                  text = line.substr(tab2 + 1);
                if (kind == "problem")
                    problem(file + ": " + text);
                else if (kind == "ok")
                    say(file + ": " + text);
                else if (kind == "picture") {
                    ++pictures[file];
                    say(file + ": LibreOffice converts it, first page " + relative(text));
                }
            }
            for (const auto& [path, output] : last) {
                const std::string file = stdfs::path(path).filename().string();
                const std::string ext = stdfs::path(path).extension().string();
                if ((ext == ".xlsx" || ext == ".docx") && !pictures.count(file) && status == 0)
                    say(file + ": no first page to look at");
            }
        }
        end({});
    }

    // An English edition shows no word of the German one: not in a dialog
    // the tour saw, nor on a printed page of a document.
    void germanCensus() {
        begin("No German word on an English screen or page: every dialog picture and every printed page", "");
        std::size_t pages = 0;
        for (const auto& g : harness::germanInPictures(root_ + "/pictures")) problem("German words in the dialog " + g);
        std::vector<stdfs::path> pdfs;
        std::error_code ec;
        for (const auto& e : stdfs::directory_iterator(root_ + "/documents/pdf", ec))
            if (e.path().extension() == ".pdf") pdfs.push_back(e.path());
        std::sort(pdfs.begin(), pdfs.end());
        for (const auto& pdf : pdfs) {
            int status = 0;
            const std::string text = commandOutput({"/usr/bin/pdftotext", "-layout", pdf.string(), "-"}, status);
            if (status != 0) {
                problem(pdf.filename().string() + ": pdftotext cannot read it");
                continue;
            }
            pages += static_cast<std::size_t>(std::count(text.begin(), text.end(), '\f'));
            const auto words = harness::germanWordsIn(text);
            if (words.empty()) continue;
            std::string line;
            for (const auto& w : words) line += " " + w;
            problem(pdf.stem().string() + ": German words on its pages:" + line);
        }
        if (pdfs.empty()) problem("no printed document to look at in documents/pdf");
        say(std::to_string(pdfs.size()) + " documents, " + std::to_string(pages) + " pages read");
        end({});
    }

    // A GAEB 90 file as the program's import reads it: its phase, and the
    // demo's positions with the quantities the take-off gave them.
    void checkGaeb(const std::string& path) {
        const std::string file = stdfs::path(path).filename().string();
        std::istringstream in(readText(path));
        std::string phase, kind, mask, version;
        int positions = 0, lines = 0;
        bool first = false, end = false;
        std::string firstText;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            ++lines;
            if (line.size() != static_cast<std::size_t>(tender::kGaebLineWidth))
                problem(file + ": line " + std::to_string(lines) + " has " + std::to_string(line.size()) +
                        " characters, not 80");
            const std::string sa = tender::GETGAEBSA(line);
            if (sa == "00" && !tender::GETGAEBSA00(line, phase, kind, mask, version))
                problem(file + ": record 00 does not read");
            if (sa == "21") {
                std::string oz, pa1, pa2, typ, zz, unit, marker, key;
                double quantity = 0;
                if (!tender::GETGAEBSA21(line, oz, pa1, pa2, typ, zz, quantity, unit, marker, key)) {
                    problem(file + ": position record " + std::to_string(lines) + " does not read");
                    continue;
                }
                ++positions;
                if (positions == 1) first = quantity == 2 && common::trimSpaces(unit) == "St";
            }
            if (sa == "25" && positions == 1 && firstText.empty()) {
                std::string text, key;
                if (tender::GETGAEBSA25(line, text, key)) firstText = common::trimSpaces(text);
            }
            if (sa == "99") end = true;
        }
        if (phase != "83") problem(file + ": phase \"" + phase + "\", not 83");
        if (positions != 5) problem(file + ": " + std::to_string(positions) + " positions, the demo has 5");
        if (!first) problem(file + ": the first position does not carry the take-off's 2 St");
        if (firstText != "Einbauleuchte LED 1x20W")
            problem(file + ": the first position's text is \"" + firstText + "\"");
        if (!end) problem(file + ": no end record 99");
        say(file + ": the GAEB reader reads phase " + phase + ", mask " + common::trimSpaces(mask) + ", " +
            std::to_string(positions) + " positions, " + std::to_string(lines) + " records");
    }

    // ---- step frame

    void begin(const std::string& title, const std::string& script) {
        result_.steps.push_back({});
        result_.steps.back().title = title;
        out_ << "\n" << result_.steps.size() << ". " << title << "\n";
        p_.setScript(std::string(kBoxes) + script);
        from_ = p_.shown().size();
        before_.clear();
        for (const std::string& dir : {demo_, temp_}) {
            std::error_code ec;
            for (const auto& e : stdfs::directory_iterator(dir, ec))
                before_[e.path().string()] = stampOf(e.path().string());
        }
    }

    Step& step() { return result_.steps.back(); }

    void say(const std::string& text) { out_ << "   " << text << "\n"; }

    // A problem on the open-fault list is known and still open: it is
    // shown, and does not fail the tour.
    void problem(const std::string& text) {
        const std::string key = faultKey(text);
        if (std::find(open_.begin(), open_.end(), key) != open_.end()) {
            seenOpen_.insert(key);
            result_.open.push_back(text);
            out_ << "   open: " << text << "\n";
            return;
        }
        step().problems.push_back(text);
        out_ << "   PROBLEM: " << text << "\n";
    }

    // A listed fault that did not occur is mended: the list must shrink.
    void mendedFaults() {
        begin("The faults still open (tests/program/document-faults-open.txt)", "");
        say(std::to_string(open_.size()) + " listed for the " + p_.edition() + " edition, " +
            std::to_string(seenOpen_.size()) + " of them seen");
        for (const auto& f : open_)
            if (!seenOpen_.count(f))
                problem("the open fault \"" + f +
                        "\" no longer occurs: strike it from "
                        "tests/program/document-faults-open.txt");
        end({});
    }

    void request(const std::vector<std::string>& parameters) {
        if (!p_.cad().writeRequest("CALL_INITIAL", parameters, sync_)) problem("cannot write the request");
    }

    cadsim::Exchange expectAnswer(const std::string& status) {
        auto a = p_.cad().readAnswer();
        if (!p_.cad().answered() || a.status != status)
            problem("the answer is \"" + (p_.cad().answered() ? a.status : std::string("none")) + "\", not \"" +
                    status + "\"");
        else
            say("answer to the CAD side: " + status +
                (a.parameters.empty() ? "" : " with " + std::to_string(a.parameters.size()) + " values"));
        return a;
    }

    std::vector<std::vector<std::string>> stepShown() const {
        auto all = p_.shown();
        return {all.begin() + static_cast<long>(std::min(from_, all.size())), all.end()};
    }

    void expectDialogs(const std::vector<std::string>& classes) {
        const auto shown = stepShown();
        for (const auto& c : classes)
            if (std::none_of(shown.begin(), shown.end(),
                             [&](const auto& f) { return f.size() > 1 && f[0] == "dialog" && f[1] == c; }))
                problem("the dialog " + c + " was not shown");
    }

    std::string shownControl(const std::string& name) const {
        std::string text;
        for (const auto& f : stepShown())
            if (f.size() > 3 && f[0] == "control" && f[2] == name) text = harness::unescape(f[3]);
        return text;
    }

    static std::size_t items(const std::string& list) {
        return list.empty() ? 0 : static_cast<std::size_t>(std::count(list.begin(), list.end(), '|')) + 1;
    }

    std::string relative(const std::string& path) const {
        return path.rfind(root_ + "/", 0) == 0 ? path.substr(root_.size() + 1) : path;
    }

    // The picture the program took, kept under the step's number: a later
    // showing of the same dialog takes its picture under the same name.
    std::string keep(const std::string& picture) {
        if (picture.empty()) return {};
        char number[8];
        std::snprintf(number, sizeof number, "%02zu-", result_.steps.size());
        std::string to = root_ + "/pictures/" + number + stdfs::path(picture).filename().string();
        std::error_code ec;
        stdfs::copy_file(picture, to, stdfs::copy_options::overwrite_existing, ec);
        if (ec) return {};
        // The texts it showed, for the census of words.
        const stdfs::path texts = stdfs::path(picture).replace_extension(".txt");
        if (stdfs::exists(texts))
            stdfs::copy_file(texts, stdfs::path(to).replace_extension(".txt"), stdfs::copy_options::overwrite_existing,
                             ec);
        return to;
    }

    // Ends the step: what it showed, with pictures, and the files matching
    // `outputs` (names in the project or exchange folder, "*.xlsx" for any
    // workbook) that it wrote; each of them must have been written.
    void end(const std::vector<std::string>& outputs) {
        const auto shown = stepShown();
        Step& s = step();
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const auto& f = shown[i];
            if (f.empty()) continue;
            if (f[0] == "fail") problem("the answer script failed: " + (f.size() > 1 ? f[1] : std::string()));
            if (f[0] == "dialog" && f.size() > 2) {
                // The picture is taken as the dialog shows, before its line.
                std::string picture;
                if (i > 0 && shown[i - 1].size() > 1 && shown[i - 1][0] == "png" &&
                    stdfs::path(shown[i - 1][1]).filename() == f[1] + ".png")
                    picture = keep(shown[i - 1][1]);
                s.shown.push_back({"dialog", f[1], f[2], picture});
                say("dialog " + f[1] + " \"" + f[2] + "\"" + (picture.empty() ? "" : "  picture " + relative(picture)));
                if (picture.empty()) problem("no picture of the dialog " + f[1]);
            }
            if (f[0] == "box" && f.size() > 3) {
                std::string picture;
                if (i + 1 < shown.size() && shown[i + 1].size() > 1 && shown[i + 1][0] == "png")
                    picture = keep(shown[i + 1][1]);
                s.shown.push_back({"box", f[2], f[1], picture});
                if (isReportNotice(f[2])) s.reportLater = true;
                say("box \"" + f[2] + "\" answered " + answerWord(f[3]) +
                    (picture.empty() ? "" : "  picture " + relative(picture)));
            }
        }
        for (const std::string& dir : {demo_, temp_}) {
            std::error_code ec;
            std::vector<std::string> names;
            for (const auto& e : stdfs::directory_iterator(dir, ec)) names.push_back(e.path().string());
            std::sort(names.begin(), names.end());
            for (const auto& path : names) {
                const std::string name = stdfs::path(path).filename().string();
                if (std::none_of(outputs.begin(), outputs.end(),
                                 [&](const std::string& o) { return matches(o, name); }))
                    continue;
                const Stamp now = stampOf(path);
                const auto was = before_.find(path);
                if (was != before_.end() && was->second == now) continue;
                s.outputs.push_back({path, now.second, isTable(path) ? tableRows(path) : -1});
            }
        }
        std::vector<std::string> names;
        {
            std::error_code ec;
            for (const auto& e : stdfs::directory_iterator(demo_, ec)) names.push_back(e.path().string());
        }
        std::sort(names.begin(), names.end());
        for (const auto& path : names) {
            if (!isDocument(path)) continue;
            const Stamp now = stampOf(path);
            const auto was = before_.find(path);
            if (was != before_.end() && was->second == now) continue;
            const auto earlier = written_.find(path);
            if (earlier != written_.end())
                problem("\"" + label_ + "\" wrote " + stdfs::path(path).filename().string() +
                        " over the document of \"" + earlier->second + "\"");
            written_[path] = label_;
            s.documents.push_back({path, now.second, label_});
        }
        if (s.reportLater)
            say("the report after it is not in the program yet (the box says so; a later issue builds it); the "
                "evaluation's tables were written:");
        for (const Output& o : s.outputs)
            say("wrote " + relative(o.path) + " (" + std::to_string(o.size) + " bytes" +
                (o.rows < 0 ? std::string() : ", " + std::to_string(o.rows) + (o.rows == 1 ? " row" : " rows")) + ")");
        for (const std::string& o : outputs)
            if (std::none_of(s.outputs.begin(), s.outputs.end(),
                             [&](const Output& w) { return matches(o, stdfs::path(w.path).filename().string()); }))
                problem(o + " was not written");
        for (const Document& d : s.documents)
            say("document " + relative(d.path) + " (" + std::to_string(d.size) + " bytes) from \"" + d.output + "\"");
    }

    // The placed lights as the CAD side hands them over: all it knows of them.
    std::vector<cadsim::ObjectProperties> placedLights() const {
        std::vector<cadsim::ObjectProperties> out;
        for (const Light& l : kLights)
            out.push_back({{1, "oxISym"},
                           {2, l.handle},
                           {3, symbol_},
                           {5, lightPoint(l, p_.edition() == "US")},
                           {8, l.room},
                           {9, lightPoint(l, p_.edition() == "US")}});
        return out;
    }

    harness::Program& p_;
    std::ostream& out_;
    ReadBack readBack_;
    std::string root_, demo_, temp_;
    cadsim::ProjectSync sync_;
    Result result_;
    std::size_t from_ = 0;
    std::map<std::string, Stamp> before_;
    std::string symbol_;
    // The output the current step runs, as its documents name it.
    std::string label_;
    std::map<std::string, bool> usable_;
    // The cable manager's line information of the ground floor's lighting line, as it showed it.
    std::string lineInfo_, cableList_;
    // The board manager's circuits and sum of each board ("board", "circuits", "sum" lines).
    std::string boardManager_;
    // Every document written so far, by path: the output that wrote it.
    std::map<std::string, std::string> written_;
    // The edition's faults still open, and those the run met.
    std::vector<std::string> open_;
    std::set<std::string> seenOpen_;
};

}  // namespace

Result run(harness::Program& p, std::ostream& out, ReadBack readBack) { return Tour(p, out, readBack).run(); }

}  // namespace tamo::tour

namespace tamo::tour {

std::vector<std::string> compareEditions(const std::string& germanRoot, const std::string& root,
                                         const std::string& edition) {
    const std::string dir = root + "/documents", german = germanRoot + "/documents/manifest.txt";
    if (!stdfs::exists(german) || !stdfs::exists(dir + "/manifest.txt"))
        return {"no documents to compare: " + german + " and " + dir + "/manifest.txt"};
    const std::string script = dir + "/checkacross.py";
    std::ofstream(script, std::ios::binary | std::ios::trunc) << kCheckAcrossScript;
    int status = 0;
    const std::string out = commandOutput({"/usr/bin/python3", script, edition, german, dir + "/manifest.txt"}, status);
    std::vector<std::string> problems;
    if (status != 0) problems.push_back("the comparison did not run (status " + std::to_string(status) + "): " + out);
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const auto tab1 = line.find('\t');
        const auto tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 != std::string::npos && line.compare(0, tab1, "problem") == 0)
            problems.push_back(line.substr(tab1 + 1, tab2 - tab1 - 1) + ": " + line.substr(tab2 + 1));
    }
    return problems;
}

}  // namespace tamo::tour
