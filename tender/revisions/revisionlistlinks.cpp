/*
 * Forwards the tendering model's revision calls to this folder's list, groups and chooser, and its
 * searches to the editor's engine, through one object that installRevisionList registers.
 */
#include "tender/revisions/revisionlistlinks.h"

#include <memory>
#include <string>
#include <vector>

#include "common/value.h"
#include "tender/editor/lvseek.h"
#include "tender/revisionlinks.h"
#include "tender/revisions/kxmangroups.h"
#include "tender/revisions/kxrevs.h"
#include "tender/revisions/pncopyrev.h"

namespace tamo::tender::revisions {

namespace {

// The revision list, the groups and the chooser for the tendering model; the
// search goes on to the editor's engine.
class RevisionListLinks : public RevisionLinks {
public:
    std::unique_ptr<tender::ProjectRevisions> makeRevs(QWidget* owner, const std::string& revsFile,
                                                       const std::string& projectDir) override {
        return std::make_unique<revisions::KXREVS>(owner, revsFile, projectDir);
    }
    // The namespace prefix is needed: inside this method the bare name finds the method itself,
    // which would then call itself without end.
    bool KXMANGETGROUPS(std::vector<std::vector<Value>>& groups) override { return revisions::KXMANGETGROUPS(groups); }
    int PNCOPYREVDIALOG(QWidget* owner, const std::string& root, const std::string& startDir, int mode,
                        const std::vector<std::string>& files, std::string& chosenDir,
                        std::vector<int>& chosenRevisions) override {
        return runRevisionChooser(owner, root, startDir, mode, files, chosenDir, chosenRevisions);
    }
    bool LVSEEK(app::OXDBSERVER& table, gui::ComboBox* combo, const std::string& text, bool byOz,
                std::uint32_t& record) override {
        // The engine is looked up at each call, not kept.
        return seekEngineLinks().LVSEEK(table, combo, text, byOz, record);
    }
};

}  // namespace

void installRevisionList() {
    // Static because setRevisionLinks gets its address, which must stay valid after this function
    // returns; a second call passes the same object again.
    static RevisionListLinks links;
    setRevisionLinks(&links);
}

}  // namespace tamo::tender::revisions
