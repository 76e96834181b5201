// Every dialog resource laid out in both editions, German as the resource
// gives its texts and English as the translator gives them from the shipped
// term table, and checked: texts that do not fit their controls, list headers
// cut, controls outside the dialog, overlapping siblings. Findings the
// resource itself causes (its sizes are kept as given) are listed with their
// reason in fixtures/dialoglayout_known.tsv; any other finding fails, and so
// does a listed one that no longer occurs.
//
// TAMO_LAYOUT_PNG_DIR set: every dialog is also saved there as
// <edition>/<resource>.png for a reviewer.
#include "tools/mkmasterdata/builder.h"

#include "app/ui/oxbasedialog.h"
#include "platform/gui/dialog.h"
#include "platform/gui/layoutcheck.h"
#include "platform/gui/resource.h"
#include "tools/mkmasterdata/tests/shippedterms_env.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

using namespace tamo::app;
using namespace lang_test;

// A named namespace: the folder's tests are built as one unit.
namespace dialoglayout {

const stdfs::path kSource = TAMO_SOURCE_DIR;
const stdfs::path kKnownList = kSource / "tools/mkmasterdata/tests/fixtures/dialoglayout_known.tsv";

// The GUI layer's own test dialog is no part of the program.
const std::set<std::string> kNotProgramDialogs = {"GUITESTWIN"};

struct Known {
    std::string resource, control, what, edition, reason;
    int line = 0;
    bool applies(const std::string& ed) const { return edition == "*" || edition == ed; }
    bool matches(const tamo::gui::LayoutFinding& f, const std::string& ed) const {
        return applies(ed) && f.resource == resource && f.control == control && layoutWhatName(f.what) == what;
    }
};

// resource <TAB> control <TAB> what <TAB> edition (DE, EN or *) <TAB> reason; '#' comments.
std::vector<Known> knownList(std::string& errors) {
    std::vector<Known> out;
    std::ifstream in(kKnownList);
    if (!in) errors += "cannot read " + kKnownList.string() + "\n";
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        std::istringstream cols(line);
        for (std::string col; std::getline(cols, col, '\t');) f.push_back(col);
        if (f.size() != 5 || f[4].empty() || (f[3] != "DE" && f[3] != "EN" && f[3] != "*")) {
            errors += "dialoglayout_known.tsv:" + std::to_string(n) +
                      ": needs resource, control, what, edition (DE, EN or *) and a reason\n";
            continue;
        }
        out.push_back({f[0], f[1], f[2], f[3], f[4], n});
    }
    return out;
}

std::vector<tamo::gui::DialogResource> programDialogs() {
    std::vector<stdfs::path> files;
    for (const auto& f : stdfs::directory_iterator(kSource / "resources/dialogs"))
        if (f.path().extension() == ".dlg") files.push_back(f.path());
    std::sort(files.begin(), files.end());
    std::vector<tamo::gui::DialogResource> out;
    for (const auto& f : files) {
        auto res = tamo::gui::loadDialogResourceFile(f.string());
        if (!kNotProgramDialogs.count(res.name)) out.push_back(std::move(res));
    }
    return out;
}

class DialogLayout : public ShippedTermsEnv {
protected:
    // Lays out every dialog in one edition and checks it against the known list.
    void checkEdition(const std::string& edition) {
        std::string errors;
        const auto known = knownList(errors);
        std::vector<bool> used(known.size(), false);
        const char* pngDir = std::getenv("TAMO_LAYOUT_PNG_DIR");
        if (pngDir && *pngDir) stdfs::create_directories(stdfs::path(pngDir) / edition);
        int dialogs = 0, findings = 0, unknown = 0;
        std::string report;
        for (const auto& res : programDialogs()) {
            tamo::gui::Dialog dlg(nullptr, std::make_shared<const tamo::gui::DialogResource>(res));
            ++dialogs;
            if (edition == "EN") {
                for (const auto& c : dlg.controls())
                    if (const char* cat = tamo::app::controlTextCategory(c->kind()))
                        c->setCaption(_T(c->caption(), cat));
            }
            if (pngDir && *pngDir) {
                EXPECT_TRUE(dlg.savePng((stdfs::path(pngDir) / edition / (res.name + ".png")).string()));
            }
            for (const auto& f : tamo::gui::checkLayout(dlg)) {
                ++findings;
                bool isKnown = false;
                for (std::size_t k = 0; k < known.size(); ++k)
                    if (known[k].matches(f, edition)) used[k] = isKnown = true;
                report += (isKnown ? "  known   " : "  FINDING ") + describe(f) + "\n";
                if (!isKnown) {
                    ++unknown;
                    errors += "  " + describe(f) + "\n";
                }
            }
        }
        for (std::size_t k = 0; k < known.size(); ++k)
            if (known[k].applies(edition) && !used[k])
                errors += "  dialoglayout_known.tsv:" + std::to_string(known[k].line) + ": " + known[k].resource + " " +
                          known[k].control + " " + known[k].what + " no longer occurs\n";
        std::printf("%s edition: %d dialogs, %d findings, %d not on the known list\n%s", edition.c_str(), dialogs,
                    findings, unknown, report.c_str());
        // The check must keep seeing the dialogs it is there for.
        EXPECT_GT(dialogs, 200);
        EXPECT_TRUE(errors.empty()) << edition << " edition, findings not on the known list:\n" << errors;
    }
};

}  // namespace dialoglayout

using dialoglayout::DialogLayout;

TEST_F(DialogLayout, GermanEditionFitsEveryDialog) { checkEdition("DE"); }

TEST_F(DialogLayout, EnglishEditionFitsEveryDialog) { checkEdition("EN"); }
