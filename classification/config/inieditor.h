#pragma once
// The INI editor engine: the described part of one managed settings file,
// loaded from its metadata file into a tree of nodes and keys. Every change
// goes to the settings file at once; there is no save step.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "classification/config/cfgmaninifile.h"
#include "classification/config/inisection.h"

namespace tamo::gui {
class Edit;
class TreeView;
}

namespace tamo::classification {

class OXINIEDITOR {
public:
    OXINIEDITOR() = default;
    explicit OXINIEDITOR(std::shared_ptr<OXCFGMANINIFILE> settings) { INIT(std::move(settings)); }

    // Opens the metadata file of the settings file and loads the tree. A
    // missing metadata file leaves _XSIRC -1 with a message and an empty tree.
    void INIT(std::shared_ptr<OXCFGMANINIFILE> settings);

    int BUILDID() { return ++idCounter_; }
    // Whether the key is in the settings file; a missing key with a default
    // gets the default written and counts as present.
    bool KEYEXISTS(const OXINIKEY& key);

    // Loading: every section and section group, the keys of one section or
    // section group item, the key groups of a section or item.
    void GETINISECTIONS();
    void GETINIKEYS(OXINISECTION& node);
    void ADDKEYGROUPS(OXINISECTION& owner);

    // Fills the tree view from the loaded nodes: items named by ID, each
    // with its node or key (a pointer) as value; hidden keys are left out.
    void BUILDKEYLISTVIEW(gui::TreeView& tree) const;
    void BUILDTVNODE(gui::TreeView& tree, const OXINISECTION& node, const std::string& parent) const;
    // Shows a key's description text in a multi-line edit.
    static void DISPLAYMETADATA(const OXINIKEY& key, gui::Edit& text);

    const std::vector<std::unique_ptr<OXINISECTION>>& sections() const { return sections_; }
    const std::vector<std::unique_ptr<OXINISECTION>>& sectionGroups() const { return sectionGroups_; }

    std::int16_t _XSIRC = 0;
    std::vector<std::string> _XAERRORS;
    std::shared_ptr<OXCFGMANINIFILE> _XOINIFILE;
    std::shared_ptr<OXCFGMANINIFILE> _XOMETADATA;

private:
    int idCounter_ = 1;
    std::vector<std::unique_ptr<OXINISECTION>> sections_;
    std::vector<std::unique_ptr<OXINISECTION>> sectionGroups_;
};

}  // namespace tamo::classification
