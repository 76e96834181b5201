// A document on a disk that fills up under the project: the result
// manager's bill of materials goes out once with room, then again with the
// disk filling while its workbook is written. The box names the workbook and
// says the disk is full, no document is reported written, the workbook of
// the run before stays byte for byte with nothing left beside it and every
// other file of the project is as before (the step's lists went through as
// one unit before the workbook). With room again the same step writes the
// workbook. The full disk is the program's own failure seam (TAMO_FAULT):
// the writes into the project folder fail, from the Nth of the request on,
// while a trigger file lies there; the N that falls into the workbook's
// writes is searched for.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "platform/dbf/dbf.h"
#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

struct DocFullDiskRun {
    std::string edition;
    std::string locale;  // empty: the caller's
    std::string entry;   // of the output dialog
    std::string book;    // the workbook written into the project
};

// A unit's marker and copies, which a rollback that cannot finish on the
// full disk leaves for the next opening to undo.
bool docUnitBookkeeping(const std::string& name) {
    return name.rfind("~TABLESET", 0) == 0 || name.find(".~set") != std::string::npos;
}

std::map<std::string, std::string> docProjectFiles(const std::string& dir, bool withBookkeeping = false) {
    std::map<std::string, std::string> out;
    for (const auto& e : stdfs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (e.is_regular_file() && name != ".disk-full" && (withBookkeeping || !docUnitBookkeeping(name)))
            out[name] = readBytes(e.path().string());
    }
    return out;
}

// The same file; a memo's next free block may run ahead of the other's:
// blocks a closing handle could not give back stay unused, as after a kill.
// An index of a table undone in place counts as the same when it matches its
// table: its update counter only moves on, and one found wrong is rebuilt.
bool docSameFile(const std::string& dir, const std::string& name, const std::string& a, const std::string& b) {
    if (a == b) return true;
    const std::string upper = [&] {
        std::string u = name;
        for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return u;
    }();
    const auto dot = upper.rfind('.');
    const std::string ext = dot == std::string::npos ? std::string() : upper.substr(dot);
    if (ext == ".DBT" && a.size() == b.size() && a.size() >= 4)
        return a.compare(4, std::string::npos, b, 4, std::string::npos) == 0;
    if (ext.rfind(".IX", 0) == 0 && stdfs::exists(dir + "/" + name.substr(0, dot) + ".DBF")) {
        dbf::Table t;
        return t.open(dir + "/" + name.substr(0, dot) + ".DBF", dbf::Share::Shared, std::nullopt, true) &&
               t.openIndex(dir + "/" + name) && t.verifyIndex(1);
    }
    return false;
}

enum class DocEnded { OtherFile, Document, Written, Broken };

struct DocOutcome {
    DocEnded ended = DocEnded::Broken;
    std::string box;       // the box that named the failed file
    std::string problems;  // what the run left that it must not
};

// The bill with room, then with the disk full from the Nth write of the
// request on; `roomAgain`: then once more with room.
DocOutcome docRunAt(const DocFullDiskRun& r, long fillAt, bool roomAgain = false) {
    DocOutcome o;
    Program p("docfulldisk-" + r.edition + (r.locale.empty() ? "" : "-de") + "-" + std::to_string(fillAt), r.edition);
    if (!p.laidOut()) {
        o.problems = p.problem();
        return o;
    }
    if (!r.locale.empty()) p.setLocale(r.locale);
    const std::string demo = p.layout().projects() + "/Demo";
    const std::string full = demo + "/.disk-full";
    p.setFault("ENOSPC:" + std::to_string(fillAt) + "+@" + full);
    p.setScript(std::string(kChooseDemo) + "dialog OYLANGDIALOG\n  set LBLANG English\n  press PBOK\n");
    if (!p.start() || !p.chooseProject()) {
        o.problems = p.problem() + dump(p);
        return o;
    }
    if (r.edition != "DE" && !p.cad().command("OYLANGEVENT")) o.problems += "no data language\n";
    const std::string written = p.uiText("Das Dokument wurde geschrieben:");
    const std::string bill = "box 6 " + scriptWord(p.uiText("Kabelmassen mit auswerten ?")) + "\nbox 1 " +
                             p.uiText("Fehler") + "\nbox 1 " + written + "\ndialog OXREPORTSDIALOG\n  set LBREPS \"" +
                             r.entry +
                             "\"\n  press PBOK\n"
                             "dialog OXMDIALOG\n  press PBSTKL\n  press PBCLOSE\n"
                             // Answered should it come, and counted as a fault.
                             "dialog OYERRORDIALOG\n  press PBCONTINUE\n";
    // The drawing list and the bill of the run before, with room.
    p.setScript("file " + demo + "/IN-0001.TDB\ndialog OXMDIALOG\n  press PBADD\n  escape\n");
    if (!p.service(785, 60000)) o.problems += "785 to add the drawing\n";
    p.setScript(bill);
    if (!p.service(785, 60000)) o.problems += "785 with room\n";
    const auto before = docProjectFiles(demo);
    if (!before.count(r.book)) {
        o.problems += "with room the workbook was not written\n" + dump(p);
        (void)p.end();
        return o;
    }

    testsupport::writeAll(full, "");
    p.setScript(bill);
    p.shownFromHere();
    if (!p.service(785, 60000)) o.problems += "785 on the full disk\n";
    stdfs::remove(full);
    const std::string diskFull = p.uiText("Der Datenträger ist voll.");
    bool reported = false;
    std::string otherBox;
    for (const auto& b : p.shown("box")) {
        if (b.size() < 3) continue;
        const std::string text = unescape(b[2]);
        if (text.find(written) != std::string::npos) reported = true;
        // The drawing list kept as the manager closes is a write of its own.
        if (text.find(diskFull) == std::string::npos || text.find("DEFAULT.OXM") != std::string::npos) continue;
        if (text.find(demo + "/" + r.book) != std::string::npos)
            o.box = text;
        else if (text.find(demo + "/") != std::string::npos && otherBox.empty())
            otherBox = text;
    }
    // With room again, the next opening of the project's tables undoes a
    // unit whose rollback the full disk cut short.
    p.setScript("dialog OXMDIALOG\n  escape\n");
    if (!p.service(785, 60000)) o.problems += "785 to open the manager again\n";
    bool errorDialog = false;
    for (const auto& d : p.shown("dialog"))
        if (d.size() > 1 && d[1] == "OYERRORDIALOG") errorDialog = true;
    const auto after = docProjectFiles(demo);
    for (const auto& [name, bytes] : docProjectFiles(demo, true))
        if (docUnitBookkeeping(name)) o.problems += name + " not undone by the next opening\n";
    // A failed write is the box that names the file, never the error handler.
    if (errorDialog) o.problems += "the error handler's dialog instead of a box naming the file\n";
    if (reported) {
        o.ended = DocEnded::Written;
    } else if (!o.box.empty()) {
        o.ended = DocEnded::Document;
    } else if (!otherBox.empty()) {
        o.ended = DocEnded::OtherFile;
        o.box = otherBox;
    } else {
        o.problems += "no box names the file and the full disk\n" + dump(p);
    }
    // The tables of the step's evaluation and the settings it changed, which
    // went through as one unit before its workbook was written (their loops
    // check them whole).
    const auto evaluated = [](const std::string& name) {
        return name.rfind("CMDATA.", 0) == 0 || name.rfind("CMEXPORT.", 0) == 0 || name.rfind("OXSTKL.", 0) == 0 ||
               name == "OXDEFAULTS.INI";
    };
    if (o.ended == DocEnded::Document) {
        // The workbook and every table as before (the lists as the run with
        // room left them), nothing left beside them.
        for (const auto& [name, bytes] : after)
            if (!before.count(name))
                o.problems += name + " left behind\n";
            else if (!evaluated(name) && !docSameFile(demo, name, before.at(name), bytes))
                o.problems += name + " changed\n";
        for (const auto& [name, bytes] : before)
            if (!after.count(name)) o.problems += name + " gone\n";
    }
    for (const auto& [name, bytes] : after)
        if (bytes.empty() && !(before.count(name) && before.at(name).empty())) o.problems += name + " left empty\n";

    if (roomAgain) {
        p.setScript(bill);
        p.shownFromHere();
        if (!p.service(785, 60000)) o.problems += "785 with room again\n";
        bool again = false;
        for (const auto& b : p.shown("box"))
            if (b.size() > 2 && unescape(b[2]).find(written) != std::string::npos) again = true;
        const auto last = docProjectFiles(demo, true);
        if (!again || !last.count(r.book) || last.at(r.book).empty())
            o.problems += "with room again the workbook was not written\n" + dump(p);
        for (const auto& [name, bytes] : last)
            if (!before.count(name)) o.problems += name + " left after the step with room\n";
    }
    if (!p.end()) o.problems += "end: " + p.problem();
    return o;
}

class ProgramDocumentFullDisk : public ::testing::TestWithParam<DocFullDiskRun> {};

TEST_P(ProgramDocumentFullDisk, TheWorkbookOfTheRunBeforeStaysAndWithRoomTheStepWritesIt) {
    const DocFullDiskRun& r = GetParam();
    // The writes of the request come in the order of the step: the lists,
    // then the workbook. The first N at which the lists go through.
    long low = 1, high = 64;
    for (;;) {
        const DocOutcome o = docRunAt(r, high);
        ASSERT_EQ(o.problems, "") << "at write " << high;
        if (o.ended != DocEnded::OtherFile) break;
        low = high + 1;
        high *= 2;
        ASSERT_LT(high, 100000) << "the step never reached its workbook";
    }
    while (low < high) {
        const long mid = low + (high - low) / 2;
        const DocOutcome o = docRunAt(r, mid);
        ASSERT_EQ(o.problems, "") << "at write " << mid;
        if (o.ended == DocEnded::OtherFile)
            low = mid + 1;
        else
            high = mid;
    }
    const DocOutcome o = docRunAt(r, low, true);
    std::string box = o.box;
    for (std::size_t at = box.find("\r\n"); at != std::string::npos; at = box.find("\r\n")) box.replace(at, 2, " / ");
    std::printf("document on a full disk (%s%s): the disk fills at write %ld of the request; box: %s\n",
                r.edition.c_str(), r.locale.empty() ? "" : ", de_DE", low, box.c_str());
    EXPECT_EQ(o.ended, DocEnded::Document) << "at write " << low << ": " << o.box;
    EXPECT_EQ(o.problems, "") << "at write " << low;
}

INSTANTIATE_TEST_SUITE_P(Editions, ProgramDocumentFullDisk,
                         ::testing::Values(DocFullDiskRun{"DE", "", "Stückliste", "Stueckliste.xlsx"},
                                           DocFullDiskRun{"DE", "de_DE.UTF-8", "Stückliste", "Stueckliste.xlsx"},
                                           DocFullDiskRun{"UK", "", "Bill of materials", "Bill of materials.xlsx"},
                                           DocFullDiskRun{"US", "", "Bill of materials", "Bill of materials.xlsx"}),
                         [](const auto& info) {
                             return info.param.edition + (info.param.locale.empty() ? "" : "_de");
                         });

}  // namespace
}  // namespace tamo::harness
