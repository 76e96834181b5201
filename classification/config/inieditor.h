#pragma once
// The INI editor engine: the described part of one managed settings file,
// loaded from its metadata file into a tree of nodes and keys. Every change
// goes to the settings file at once; there is no save step.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "classification/config/cfgmaninifile.h"
#include "classification/config/inihost.h"
#include "classification/config/inisection.h"

namespace tamo::gui {
class Edit;
class TreeView;
}  // namespace tamo::gui

namespace tamo::classification {

// Asks for a new value of a section group's unique key: the key arrives
// filled from the group's last item and takes the entered value; `used`
// holds every value in use. Answers the dialog's result (-1: cancelled).
using IniEditorValuePrompt = std::function<int(OXINIKEY& key, const std::vector<std::string>& used)>;

class OXINIEDITOR final : public OXINIHOST {
public:
    OXINIEDITOR() = default;
    explicit OXINIEDITOR(std::shared_ptr<OXCFGMANINIFILE> settings) { INIT(std::move(settings)); }

    // Opens the metadata file of the settings file and loads the tree. A
    // missing metadata file leaves _XSIRC -1 with a message and an empty tree.
    void INIT(std::shared_ptr<OXCFGMANINIFILE> settings);

    int BUILDID() override { return ++idCounter_; }
    // Whether the key is in the settings file; a missing key with a default
    // gets the default written and counts as present.
    bool KEYEXISTS(const OXINIKEY& key) override;
    OXCFGMANINIFILE* settingsFile() const override { return _XOINIFILE.get(); }
    const std::shared_ptr<OXCFGMANINIFILE>& metadataFile() const override { return _XOMETADATA; }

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

    // Editing. The tree operations work on the tree view's selected item: its
    // value is the item, its parent's the group, its grandparent's the node
    // that holds the group. Each change goes to the settings file at once;
    // false when the operation was refused or cancelled, or a write failed.
    [[nodiscard]] bool COPYKEYGROUPITEM(gui::TreeView& tree);
    [[nodiscard]] bool COPYSECTIONGROUPITEM(gui::TreeView& tree, const IniEditorValuePrompt& prompt);
    [[nodiscard]] bool DELETEKEYGROUPITEM(gui::TreeView& tree);
    [[nodiscard]] bool DELETESECTIONGROUPITEM(gui::TreeView& tree);

    [[nodiscard]] bool COPYKEYGROUP(OXINISECTION& group, OXINISECTION& item);
    [[nodiscard]] bool DELETEKEYGROUPITEMKEYS(const OXINISECTION& item);
    [[nodiscard]] bool MOVEKEYGROUPITEMS(OXINISECTION& group, int first);
    [[nodiscard]] bool MOVESECTIONGROUPITEMS(OXINISECTION& group, int first);
    [[nodiscard]] bool WRITESECTION(OXINISECTION& node);
    [[nodiscard]] bool WRITEKEYGROUP(const OXINISECTION& section, OXINISECTION& child);
    [[nodiscard]] bool WRITEVARKEYS(const OXINISECTION& section, OXINISECTION& var);
    // Renames the keys named by the item's name to the new prefix, deleting
    // the old keys and writing their values under the new names on request.
    [[nodiscard]] bool UPDATEPREFIXES(OXINISECTION& item, std::string_view prefix, bool deleteOld, bool writeNew);
    // The model only: keys of the node with that name take the value / number.
    static bool UPDATEUNIQUEKEY(OXINISECTION& node, std::string_view keyName, std::string_view value);
    static bool UPDATENUMBERKEY(OXINISECTION& node, std::string_view keyName, int number);
    bool GETUNIQUEKEYVALUES(const OXINISECTION& group, OXINIKEY& key, std::vector<std::string>& values);

    // The node / key behind a tree view item of this editor's tree (null for
    // none or another kind), and the name of the key that names item `index`
    // of a key group.
    static OXINISECTION* nodeOf(const gui::TreeView& tree, const std::string& name);
    static OXINIKEY* keyOf(const gui::TreeView& tree, const std::string& name);
    static std::string nameKeyOf(const OXINISECTION& group, int index);

    const std::vector<std::unique_ptr<OXINISECTION>>& sections() const { return sections_; }
    const std::vector<std::unique_ptr<OXINISECTION>>& sectionGroups() const { return sectionGroups_; }

    std::int16_t _XSIRC = 0;
    std::vector<std::string> _XAERRORS;
    std::shared_ptr<OXCFGMANINIFILE> _XOINIFILE;
    std::shared_ptr<OXCFGMANINIFILE> _XOMETADATA;

private:
    // Writes one entry; false when it could not be written.
    [[nodiscard]] bool put(std::string_view section, std::string_view key, std::string_view value);
    [[nodiscard]] bool remove(std::string_view section, std::string_view key);
    static std::string copyText(const OXINISECTION& group, const std::string& source, bool translated);

    int idCounter_ = 1;
    std::vector<std::unique_ptr<OXINISECTION>> sections_;
    std::vector<std::unique_ptr<OXINISECTION>> sectionGroups_;
};

}  // namespace tamo::classification
