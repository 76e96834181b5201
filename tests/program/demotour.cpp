#include "tests/program/demotour.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

#include "tools/cadsim/cadsim.h"

namespace tamo::tour {

namespace stdfs = std::filesystem;

bool Result::ok() const {
    return std::all_of(steps.begin(), steps.end(), [](const Step& s) { return s.problems.empty(); });
}

std::vector<Output> Result::outputs() const {
    std::vector<Output> all;
    for (const Step& s : steps) all.insert(all.end(), s.outputs.begin(), s.outputs.end());
    return all;
}

namespace {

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

// The output dialog that follows an evaluation: the tour reads back the
// evaluation's tables and leaves the lists to the output's own runs.
constexpr const char* kCancelReports =
    "dialog OXREPORTSDIALOG\n"
    "  show LBREPS\n"
    "  press PBCANCEL\n";

bool isReportNotice(const std::string& text) {
    return text.find("freigeschaltet") != std::string::npos || text.find("not available yet") != std::string::npos;
}

// The lights the CAD side places in the offices of the ground floor.
struct Light {
    const char* handle;
    const char* point;
    const char* room;
};
constexpr Light kLights[] = {{"1A4", "9500,1500,0", "010202"}, {"1A5", "15500,1500,0", "010203"}};
constexpr const char* kLightText = "Leuchte Büro";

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
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.4f,%.4f,0", p.x * k, p.y * k);
        return std::string(buf);
    };
    const std::string offsets = us ? "OFFSET1=5.905\r\nOFFSET2=5.905\r\n" : "OFFSET1=150\r\nOFFSET2=150\r\n";
    const std::string a = at({0.5, 5.5}), b = at({8, 5.5}), c = at({19, 5.5});
    return "[GENERAL]\r\nGENMODE=0\r\n[EDGES]\r\nHowMany=2\r\n"
           "[EDGE_1]\r\nINDEX=1\r\nTYPE=1\r\nMODEL=1\r\nFROM=" + a + "\r\nTO=" + b + "\r\n" + offsets +
           "HANDLE=2B0\r\n"
           "[EDGE_2]\r\nINDEX=2\r\nTYPE=1\r\nMODEL=1\r\nFROM=" + b + "\r\nTO=" + c + "\r\n" + offsets +
           "HANDLE=2B1\r\n"
           "[NODES]\r\nHowMany=3\r\n"
           "[NODE_1]\r\nCoordinate=" + a + "\r\nHowMany=1\r\nEDGE_1=1\r\n"
           "[NODE_2]\r\nCoordinate=" + b + "\r\nHowMany=2\r\nEDGE_1=1\r\nEDGE_2=2\r\n"
           "[NODE_3]\r\nCoordinate=" + c + "\r\nHowMany=1\r\nEDGE_1=2\r\n";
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
    return static_cast<long>(header[4] | header[5] << 8 | header[6] << 16 | static_cast<unsigned long>(header[7]) << 24);
}

bool isTable(const std::string& path) {
    std::string ext = stdfs::path(path).extension().string();
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext == ".DBF" || ext == ".TDB";
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class Tour {
public:
    Tour(harness::Program& p, std::ostream& out)
        : p_(p), out_(out), root_(p.layout().root), demo_(p.layout().projects() + "/Demo"),
          temp_(p.layout().temp()), sync_{demo_, "in-0001", "IN"} {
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
        if (p_.edition() == "DE")
            output("Take-off: the result manager's \"Massenermittlung ...\" fills the base revision's quantities "
                   "and opens the GAEB export",
                   "PBQS",
                   "dialog KXGAEBOUTDIALOG\n"
                   "  show SLEFILE\n"
                   "  press PBCANCEL\n",
                   {"1__KXMA.DBF"});
        output("Bill of materials: \"Stückliste ...\" with the cable quantities", "PBSTKL", "", {"OXSTKL.DBF"});
        output("Cable run list: \"Kabelzugliste ...\" for the cabling system", "PBKABZL",
               "dialog OXMKABZLDIALOG\n"
               "  show LBSYSTEMS\n"
               "  show LBDIST\n"
               "  press PBOK\n",
               {"OXKL.DBF"});
        output("Riser routes: \"Steigetrassen ...\" for the cabling system", "PBLINKS",
               "dialog OSYSTEMPICKSYSTEMDIALOG\n"
               "  show LBOSYSTEMS\n"
               "  press PBOK\n",
               {"OXL.DBF"});
        output("Device list: \"Geräteliste ...\" from the cable run list", "PBGL",
               "dialog OXMKABZLDIALOG\n"
               "  press PBOK\n",
               {"GL.DBF", "GLS.DBF"}, true);
        output("Room book: \"Raumbuch ...\" over every room of the building", "PBRB",
               "dialog OXMRBDIALOG\n"
               "  show CBTYPE\n"
               "  show TVOBS\n"
               "  press PBOBMARKALL\n"
               "  press PBOK\n",
               {"OXRZ.DBF"}, true);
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
              "  set LVSYMS Deckenleuchte\n"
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

        begin("Symbol chooser (service 794, insertion with a rotation): a second light, the chooser opens at the "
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
        begin("Object properties (service 708) on the two selected lights: their text",
              std::string("dialog OXPROPDIALOG\n"
                          "  show LVSYM\n"
                          "  set SLETEXT \"") +
                  kLightText +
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
                    if (tag == 370 && value == kLightText) ++withText;
        say("the CAD side gets the text \"" + std::string(kLightText) + "\" back on " + std::to_string(withText) +
            " lights");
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
        begin("Cable manager again (service 506): it opens at the line; a new cable, \"> Verbinden\" picks the "
              "lights " + last + ", " + kLights[0].handle + " and " + kLights[1].handle + " in the drawing",
              "dialog OXCMDIALOG\n"
              "  show LVC\n"
              "  press PBCNEW\n"
              "  press PBCLLINE\n"
              "dialog OXCMCABLEPROPSDIALOG\n"
              "  show LBSYSTEM\n"
              "  press PBOK\n");
        request({});
        if (!p_.service(506)) problem("service 506 did not return");
        const auto job = expectAnswer("JOB");
        if (job.parameters.empty() || job.parameters[0] != "PICK") problem("the job is no pick");
        // The CAD side answers the pick; the window shows the line and closes.
        p_.setScript(std::string(kBoxes) +
                     "dialog OXCMDIALOG\n"
                     "  show LVC\n"
                     "  press PBCLOSE\n");
        auto back = p_.cad().answerJob({last, kLights[0].handle, kLights[1].handle});
        if (!back.wait(10000) || back.isError()) problem("the answer to the pick did not return");
        expectAnswer("TERMINATE");
        expectDialogs({"OXCMDIALOG", "OXCMCABLEPROPSDIALOG"});
        const std::string now = shownControl("LVC");
        say("cables of line 0101 now: " + std::to_string(items(now)));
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
        begin("Result manager (service 785): both installation drawings added to its list",
              "file " + demo_ + "/IN-0001.TDB\n" + "file " + demo_ + "/IN-0002.TDB\n" +
                  "dialog OXMDIALOG\n"
                  "  press PBADD\n"
                  "  press PBADD\n"
                  "  show LVDWGS\n"
                  "  press PBCLOSE\n");
        request({});
        if (!p_.service(785)) problem("service 785 did not return");
        expectDialogs({"OXMDIALOG"});
        const std::string list = shownControl("LVDWGS");
        say("drawings in the list: " + std::to_string(items(list)));
        if (items(list) != 2) problem("the list holds " + list);
        end({"DEFAULT.OXM"});
    }

    // One output of the result manager: its button, the dialogs it asks, the
    // tables it writes. `closes`: the output ends the result manager itself.
    void output(const std::string& title, const std::string& button, const std::string& dialogs,
                const std::vector<std::string>& tables, bool closes = false) {
        begin(title,
              dialogs + kCancelReports + "dialog OXMDIALOG\n" + "  show LVDWGS\n" + "  press " + button + "\n" +
                  (closes ? "" : "  press PBCLOSE\n"));
        request({});
        if (!p_.service(785, 60000)) problem("service 785 did not return");
        expectDialogs({"OXMDIALOG"});
        end(tables);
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

    void problem(const std::string& text) {
        step().problems.push_back(text);
        out_ << "   PROBLEM: " << text << "\n";
    }

    void request(const std::vector<std::string>& parameters) {
        if (!p_.cad().writeRequest("CALL_INITIAL", parameters, sync_)) problem("cannot write the request");
    }

    cadsim::Exchange expectAnswer(const std::string& status) {
        const auto a = p_.cad().readAnswer();
        if (!p_.cad().answered() || a.status != status)
            problem("the answer is \"" + (p_.cad().answered() ? a.status : std::string("none")) +
                    "\", not \"" + status + "\"");
        else
            say("answer to the CAD side: " + status + (a.parameters.empty() ? "" : " with " +
                                                            std::to_string(a.parameters.size()) + " values"));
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
        const std::string to = root_ + "/pictures/" + number + stdfs::path(picture).filename().string();
        std::error_code ec;
        stdfs::copy_file(picture, to, stdfs::copy_options::overwrite_existing, ec);
        return ec ? std::string() : to;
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
        if (s.reportLater)
            say("the report after it is not in the program yet (the box says so; a later issue builds it); the "
                "evaluation's tables were written:");
        for (const Output& o : s.outputs)
            say("wrote " + relative(o.path) + " (" + std::to_string(o.size) + " bytes" +
                (o.rows < 0 ? std::string() : ", " + std::to_string(o.rows) + (o.rows == 1 ? " row" : " rows")) + ")");
        for (const std::string& o : outputs)
            if (std::none_of(s.outputs.begin(), s.outputs.end(), [&](const Output& w) {
                    return matches(o, stdfs::path(w.path).filename().string());
                }))
                problem(o + " was not written");
    }

    // The placed lights as the CAD side hands them over: all it knows of them.
    std::vector<cadsim::ObjectProperties> placedLights() const {
        std::vector<cadsim::ObjectProperties> out;
        for (const Light& l : kLights) out.push_back({{1, "oxISym"}, {2, l.handle}, {3, symbol_}, {5, l.point}, {8, l.room}});
        return out;
    }

    harness::Program& p_;
    std::ostream& out_;
    std::string root_, demo_, temp_;
    cadsim::ProjectSync sync_;
    Result result_;
    std::size_t from_ = 0;
    std::map<std::string, Stamp> before_;
    std::string symbol_;
};

}  // namespace

Result run(harness::Program& p, std::ostream& out) { return Tour(p, out).run(); }

}  // namespace tamo::tour
