#include "tender/kxconvert.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "app/storage/tableset.h"
#include "app/tables/oopendbf.h"
#include "app/ui/errorhandler.h"
#include "app/ui/mbox.h"
#include "app/ui/promptdlg.h"
#include "app/values/appvalues.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/strings.h"
#include "data/dbstruct.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "tender/model/kxtables.h"
#include "tender/model/massen.h"

namespace tamo::tender {

namespace {

std::string cvIn(const std::string& dir, const std::string& name) { return fs::join(dir, name).string(); }

// The work table's widths: two digits for level-1 numbers, four for level 3.
constexpr int kCvMaxLevel1 = 99;
constexpr int kCvMaxLevel3 = 9999;

void cvLog(const std::string& what, const std::string& argument) {
    if (!app::appObject()) return;
    app::ErrorRecord e;
    e.subsystem = "KXCONVERT";
    e.function = "KXCONVERTOLDDATAOBS10211";
    e.description = what;
    e.argument = argument;
    fs::writeFileAtomic(app::errorLogPath(), app::ERRORLOGTEXT(e, false, {}, std::time(nullptr)), false);
}

std::string cvExternal(const std::string& prefix, const std::string& n1, const std::string& n3 = {}) {
    std::string oz = prefix + "." + n1;
    if (!n3.empty()) oz += "." + n3;
    return oz;
}

struct CvOldTerm {
    std::string ob1, ob3;
    int nrob1 = 0, nrob3 = 0;
};

// The term records of the old table in the order of OB1 + OB3 (take-off
// sheet records and records without a level-1 number left out).
bool cvReadOldTerms(app::OXDBSERVER& old, std::vector<CvOldTerm>& out) {
    for (old.goTop(); !old.eof(); old.skip(1)) {
        if (old.getLogical("AUFM")) continue;
        CvOldTerm t{old.getString("OB1"), old.getString("OB3"), static_cast<int>(old.getNumber("NROB1")),
                    static_cast<int>(old.getNumber("NROB3"))};
        if (t.nrob1 == 0) continue;
        out.push_back(std::move(t));
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const CvOldTerm& a, const CvOldTerm& b) { return a.ob1 + a.ob3 < b.ob1 + b.ob3; });
    return true;
}

// The numbers the conversion would give, worked out in memory from the work
// table as it stands: a number too big for the work table or for the mask
// is found before anything is created. The reason, or empty when all fit.
std::string cvOverflow(const std::string& projectDir, int revision, const std::string& prefix,
                       const classification::OYOSYSTEM& system) {
    app::OXDBSERVERPTR old;
    const std::string oldFile = cvIn(projectDir, KXDBNAME(revision, "KXOB1OB3.DBF"));
    // Not readable now: the steps that open it report that themselves.
    if (!app::OOPEN_DBF(oldFile, "", true, old, true)) return {};
    std::vector<CvOldTerm> terms;
    cvReadOldTerms(*old, terms);
    app::CLOSEDB(old.get());

    std::map<std::string, int> level1;                                // text -> number
    std::map<std::tuple<int, std::string, std::string>, int> level3;  // (n1, t1, t3) -> number
    std::map<int, int> highest3;
    int highest1 = 0;
    app::OXDBSERVERPTR work;
    if (app::OOPEN_DBF(cvIn(projectDir, "CVOBS.DBF"), "", true, work, true)) {
        for (work->goTop(); !work->eof(); work->skip(1)) {
            const int n1 = static_cast<int>(work->getNumber("NROB1"));
            const int n3 = static_cast<int>(work->getNumber("NROB3"));
            const std::string t1 = common::rtrimSpaces(work->getString("OB1"));
            if (n3 == 0) {
                highest1 = std::max(highest1, n1);
                level1.emplace(t1, n1);
            } else {
                highest3[n1] = std::max(highest3[n1], n3);
                level3.emplace(std::make_tuple(n1, t1, common::rtrimSpaces(work->getString("OB3"))), n3);
            }
        }
        app::CLOSEDB(work.get());
    }
    std::map<int, int> numberOf;  // old level-1 number -> new one (first wins)
    for (const CvOldTerm& t : terms) {
        if (t.nrob3 != 0 || common::trimSpaces(t.ob1).empty()) continue;
        const std::string t1 = common::rtrimSpaces(t.ob1);
        auto it = level1.find(t1);
        if (it == level1.end()) it = level1.emplace(t1, ++highest1).first;
        numberOf.emplace(t.nrob1, it->second);
        if (it->second > kCvMaxLevel1) return "more than 99 level-1 terms";
        const std::string oz = cvExternal(prefix, std::to_string(it->second));
        if (system._XOOZMASK->TITELOZEXTERN2INTERN(oz).empty()) return "term number does not fit the mask: " + oz;
    }
    for (const CvOldTerm& t : terms) {
        if (t.nrob3 == 0 || common::trimSpaces(t.ob1 + t.ob3).empty()) continue;
        const auto n = numberOf.find(t.nrob1);
        if (n == numberOf.end()) continue;
        const auto key = std::make_tuple(n->second, common::trimSpaces(t.ob1), common::trimSpaces(t.ob3));
        auto it = level3.find(key);
        if (it == level3.end()) it = level3.emplace(key, ++highest3[n->second]).first;
        if (it->second > kCvMaxLevel3) return "more than 9999 level-3 terms";
        const std::string oz = cvExternal(prefix, std::to_string(n->second), std::to_string(it->second));
        if (system._XOOZMASK->TITELOZEXTERN2INTERN(oz).empty()) return "term number does not fit the mask: " + oz;
    }
    return {};
}

// Every file the conversion may change, by its name in the project folder:
// the new item table, the quantity records, the work table and its order,
// and the revision's indexes, which the reorganisation deletes.
std::vector<std::string> cvUnitFiles(const std::string& projectDir, int revision) {
    std::vector<std::string> files;
    for (const char* name : {"KXOBS.DBF", "KXOBS.DBT", "KXMA.DBF", "KXMA.DBT"})
        files.push_back(KXDBNAME(revision, name));
    files.push_back(fs::fileNameOf(classification::itemIndexFile(KXDBNAME(revision, "KXOBS.DBF"))));
    for (const char* name : {"CVOBS.DBF", "CVOBS.DBT", "OBCV.NTX"}) files.emplace_back(name);
    for (const std::string& name : MASSEN::INDEXFILES(revision)) files.push_back(name);
    const std::string prefix = KXDBNAME(revision, "");
    std::error_code ec;
    for (std::filesystem::directory_iterator it(fs::resolvePath(projectDir), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() > prefix.size() + 4 && name.compare(0, prefix.size(), prefix) == 0 &&
            common::upperAscii(name.substr(name.size() - 4)) == ".NTX" &&
            std::find(files.begin(), files.end(), name) == files.end())
            files.push_back(name);
    }
    return files;
}

struct CvTriple {
    int nrob1, nrob3;
    std::string oz;
};

}  // namespace

bool KXCONVERTOLDDATA(const std::string& projectDir, int revision) {
    if (revision < 1) return true;
    if (fs::fileExists(cvIn(projectDir, KXDBNAME(revision, "KXOBS.DBF")))) return true;
    return KXCONVERTOLDDATAOBS10211(projectDir, revision);
}

std::string CVDBGETOB1(app::OXDBSERVER& work, const std::string& text1) {
    int highest = 0;
    for (work.goTop(); !work.eof(); work.skip(1)) {
        if (static_cast<int>(work.getNumber("NROB3")) != 0) continue;
        const int n = static_cast<int>(work.getNumber("NROB1"));
        highest = std::max(highest, n);
        if (common::rtrimSpaces(work.getString("OB1")) == text1) return std::to_string(n);
    }
    if (!work.appendBlank() || !work.putNumber("NROB1", highest + 1) || !work.putString("OB1", text1) || !work.commit())
        return {};
    return std::to_string(highest + 1);
}

std::string CVDBGETOB3(app::OXDBSERVER& work, int level1, const std::string& text1, const std::string& text3) {
    int highest = 0;
    for (work.goTop(); !work.eof(); work.skip(1)) {
        if (static_cast<int>(work.getNumber("NROB1")) != level1) continue;
        const int n = static_cast<int>(work.getNumber("NROB3"));
        if (n == 0) continue;
        highest = std::max(highest, n);
        if (common::rtrimSpaces(work.getString("OB1")) == text1 && common::rtrimSpaces(work.getString("OB3")) == text3)
            return std::to_string(n);
    }
    if (!work.appendBlank() || !work.putNumber("NROB1", level1) || !work.putNumber("NROB3", highest + 1) ||
        !work.putString("OB1", text1) || !work.putString("OB3", text3) || !work.commit())
        return {};
    return std::to_string(highest + 1);
}

bool KXCONVERTOLDDATAOBS10211(const std::string& projectDir, int revision) {
    const auto table = [&](const char* name) { return cvIn(projectDir, KXDBNAME(revision, name)); };

    // Prefix and target system first: a term number they cannot hold stops
    // the conversion before anything is created.
    std::string prefix;
    {
        const app::OYSETUP* setup = app::appObject();
        app::OYINIFILE ini(fs::join(setup ? setup->CPROF() : std::string("."), "OYOS.INI").string());
        prefix = common::trimSpaces(ini.GETSTRINGVALUE("CONVERT", "OBS10OZ", ""));
    }
    classification::OYOSYSTEMS systems;
    classification::OYOSYSTEMPTR system = systems.GETOSYSTEMBYINDEX(1);
    if (!system || !system->_XOOZMASK) {
        cvLog("no ordering system to convert the terms into", table("KXOB1OB3.DBF"));
        return false;
    }
    if (const std::string why = cvOverflow(projectDir, revision, prefix, *system); !why.empty()) {
        cvLog(why, table("KXOB1OB3.DBF"));
        return false;
    }

    // The conversion is one unit: a step that fails (a full disk, an I/O
    // error, a table held elsewhere) puts every file back, so the revision
    // stays of version 1.0 and the next opening converts it again.
    const app::WindowHandle owner = app::OYPARENTWINDOW();
    fs::clearWriteFailure();
    app::TableSetChange unit;
    if (!unit.begin(fs::resolvePath(projectDir).string(), cvUnitFiles(projectDir, revision)))
        return app::NOTSAVED(owner, table("KXMA.DBF"));

    std::unique_ptr<classification::OYOBS> tree;
    std::unique_ptr<MASSEN> massen;
    app::OXDBSERVERPTR old, work;
    std::unique_ptr<app::PROMPTDIALOG> prompt;
    // The handles go before their files are put back. A write that failed is
    // named with its reason; a table that could not be opened was said by
    // the opening (held elsewhere) unless a write failed there.
    const auto fail = [&](const std::string& file, bool written) {
        if (old) app::CLOSEDB(old.get());
        if (work) app::CLOSEDB(work.get());
        massen.reset();
        tree.reset();
        if (prompt) prompt->hide();
        unit.rollback();
        if (written || fs::lastWriteFailure()) (void)app::NOTSAVED(owner, file);
        return false;
    };

    // Steps 1 to 3: the new item table, the stale indexes gone, the tree on it.
    if (!CHECKKXOBS(table("KXOBS.DBF"))) return fail(table("KXOBS.DBF"), true);
    // Without a current revision the reorganisation does nothing; the
    // indexes of the old numbers must go all the same.
    if (!KXREORG(revision, projectDir, true)) REMOVEREVISIONINDEXES(revision, projectDir);
    tree = std::make_unique<classification::OYOBS>(table("KXOBS.DBF"), system);
    if (tree->_XSIRC == -1) return fail(table("KXOBS.DBF"), false);

    if (!app::OOPEN_DBF(table("KXOB1OB3.DBF"), "", false, old)) return fail(table("KXOB1OB3.DBF"), false);
    // The numbers are given in this order: without it they would follow the
    // records' order and the conversion would end as if done.
    if (!old->createIndex(cvIn(projectDir, "OBCV.NTX"), "OB1 + OB3")) {
        app::CLOSEDB(old.get());
        old.reset();
        unit.rollback();
        return app::FILENOTCREATED(owner, cvIn(projectDir, "OBCV.NTX"));
    }

    prompt = std::make_unique<app::PROMPTDIALOG>(app::ownWidgetOf(owner), "Datenkonvertierung");
    prompt->show();
    prompt->DISPLAY("Datenkonvertierung: Ordnungsbegriffe 1.0 -> 1.1 ...");

    massen = std::make_unique<MASSEN>(table("KXMA.DBF"), projectDir, revision);
    if (massen->_XSIRC != 0) return fail(table("KXMA.DBF"), false);

    const std::string workFile = cvIn(projectDir, "CVOBS.DBF");
    dbf::Structure withOz = layouts::kxob1ob3();
    withOz.push_back({"OZ", 'C', 20, 0});
    if (!CHECKKXOB1OB3(workFile)) return fail(workFile, true);
    // Held elsewhere, the table stays as it is and the opening below asks.
    if (data::CHECKDBFSTRUCTURE(workFile, withOz) < 0 && fs::lastWriteFailure()) return fail(workFile, true);
    if (!app::OOPEN_DBF(workFile, "", false, work)) return fail(workFile, false);
    app::OXDBSERVER& ma = *massen->ODB();
    ma.closeIndexes();

    std::vector<std::pair<int, int>> numbers;  // old level-1 number, new one
    std::vector<CvTriple> ozList;
    const auto fullOz = [&](const std::string& external) {
        return system->_XCOZ + system->_XOOZMASK->TITELOZEXTERN2INTERN(external);
    };

    // Pass 1: level-1 terms.
    for (old->goTop(); !old->eof(); old->skip(1)) {
        if (old->getLogical("AUFM")) continue;
        const int n1old = static_cast<int>(old->getNumber("NROB1"));
        const int n3old = static_cast<int>(old->getNumber("NROB3"));
        if (n1old == 0 || n3old != 0 || common::trimSpaces(old->getString("OB1")).empty()) continue;
        const std::string t1 = common::rtrimSpaces(old->getString("OB1"));
        const std::string n1 = CVDBGETOB1(*work, t1);
        if (n1.empty()) return fail(workFile, true);
        numbers.emplace_back(n1old, std::stoi(n1));
        const std::string oz = fullOz(cvExternal(prefix, n1));
        const std::string itemOz = oz.substr(system->_XCOZ.size());
        ozList.push_back({n1old, -1, itemOz});
        if (!tree->THISOBEXISTS(itemOz)) tree->INSERTOB(std::make_shared<classification::OYOB>(system, oz, t1, "", ""));
    }
    if (!tree->SAVE2DB()) return fail(table("KXOBS.DBF"), true);

    // Pass 2: level-3 terms. Every old pair gets its triple, also one whose
    // item another pair with the same texts already made.
    for (old->goTop(); !old->eof(); old->skip(1)) {
        if (old->getLogical("AUFM")) continue;
        const int n1old = static_cast<int>(old->getNumber("NROB1"));
        const int n3old = static_cast<int>(old->getNumber("NROB3"));
        const std::string ob1 = old->getString("OB1"), ob3 = old->getString("OB3");
        if (n1old == 0 || n3old == 0 || common::trimSpaces(ob1 + ob3).empty()) continue;
        const auto pair = std::find_if(numbers.begin(), numbers.end(), [&](const auto& p) { return p.first == n1old; });
        if (pair == numbers.end()) continue;
        const std::string n3 = CVDBGETOB3(*work, pair->second, common::trimSpaces(ob1), common::trimSpaces(ob3));
        if (n3.empty()) return fail(workFile, true);
        std::string descr = common::trimSpaces(ob1);
        if (!common::trimSpaces(ob3).empty()) descr += ", " + common::trimSpaces(ob3);
        const std::string oz = fullOz(cvExternal(prefix, std::to_string(pair->second), n3));
        const std::string itemOz = oz.substr(system->_XCOZ.size());
        if (!tree->THISOBEXISTS(itemOz))
            tree->INSERTOB(std::make_shared<classification::OYOB>(system, oz, descr, "", ""));
        ozList.push_back({n1old, n3old, itemOz});
    }
    if (!tree->SAVE2DB()) return fail(table("KXOBS.DBF"), true);

    // Pass 3: the quantity records.
    prompt->DISPLAY("Datenkonvertierung: Massendatensätze 1.0 -> 1.1 ...");
    for (ma.goTop(); !ma.eof(); ma.skip(1)) {
        if (!common::trimSpaces(ma.getString("OBOZ1")).empty()) continue;
        const int n1 = static_cast<int>(ma.getNumber("NROB1"));
        const int n3 = static_cast<int>(ma.getNumber("NROB3"));
        const auto t = std::find_if(ozList.begin(), ozList.end(),
                                    [&](const CvTriple& c) { return c.nrob1 == n1 && c.nrob3 == n3; });
        if (!ma.putString("OBOZ1", t == ozList.end() ? std::string("0") : t->oz) || !ma.commit())
            return fail(table("KXMA.DBF"), true);
    }
    if (!ma.flush() || !work->flush()) return fail(table("KXMA.DBF"), true);

    app::CLOSEDB(old.get());
    app::CLOSEDB(work.get());
    old.reset();
    work.reset();
    massen.reset();
    tree.reset();
    if (!KXREORG(revision, projectDir, true)) REMOVEREVISIONINDEXES(revision, projectDir);
    prompt->hide();
    // A commit that fails has put the files back.
    if (!unit.commit()) return app::NOTSAVED(owner, table("KXMA.DBF"));
    return true;
}

}  // namespace tamo::tender
