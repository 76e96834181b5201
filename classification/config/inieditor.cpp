/*
 * Builds a tree of sections, key groups and keys from a settings file and the metadata that
 * describes it, and writes each change back to the settings file. INIT loads both files and the
 * nodes; BUILDKEYLISTVIEW then shows them, each tree item carrying a plain pointer to a node the
 * editor owns. Copying and deleting start from the selected item, change file, nodes and tree
 * together, and keep items numbered without gaps from 1. Because these numbers are part of key and
 * section names, removing an item renames the entries of those behind it. Most writing methods go
 * on after a failed entry and return false at the end, so false can mean a partly written change.
 */
#include "classification/config/inieditor.h"

#include <algorithm>
#include <any>
#include <optional>
#include <string>
#include <utility>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/countedread.h"
#include "common/strings.h"
#include "common/zebconfigfile.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/profile/profile.h"

namespace tamo::classification {

namespace {

std::string inieditorIndex(int i) { return std::to_string(i); }

// A count of the metadata names sections prefix1, prefix2 ...: it is read
// up to the first section missing (with a message naming file and entry),
// never further than the file can hold.
int inieditorSections(app::OYINIFILE& md, std::string_view section, std::string_view key, const std::string& prefix) {
    return app::COUNTEDENTRIES(md, section, key, [&prefix](int i) {
        return app::COUNTEDENTRY{prefix + inieditorIndex(i), ""};
    });
}

// A key group's own number: the counter that ends its description section (S1_KG2 -> 2).
std::string inieditorOwnNumber(const std::string& groupSection) {
    // Searching from the end picks the innermost group: S1_KG2_KG1 gives 1, not 2.
    const auto at = groupSection.rfind("_KG");
    return at == std::string::npos ? std::string() : groupSection.substr(at + 3);
}

// Key names compare without regard to case and surrounding blanks.
bool inieditorSameName(std::string_view a, std::string_view b) {
    return common::zebUpper(common::trimSpaces(a)) == common::zebUpper(common::trimSpaces(b));
}

// The selected item of a group and the group, both of the wanted types.
struct IniEditorSelection {
    std::string itemName;
    std::string groupName;
    OXINISECTION* item = nullptr;
    OXINISECTION* group = nullptr;
    // May be null, as it is looked up but not checked; users of it have to test it, unlike item
    // and group, which are set whenever a selection is returned.
    OXINISECTION* holder = nullptr;
};

// Walks upwards from the selected item to its group and the group's holder. Nothing selected, a
// selected key, or an item or group of another type gives no selection, so an action on the wrong
// kind of row ends before it changes anything.
std::optional<IniEditorSelection> inieditorSelection(const gui::TreeView& tree, int itemType, int groupType) {
    IniEditorSelection s;
    s.itemName = tree.selectedItem();
    s.item = OXINIEDITOR::nodeOf(tree, s.itemName);
    if (!s.item || s.item->ITYPE() != itemType) return std::nullopt;
    s.groupName = tree.parent(s.itemName);
    s.group = OXINIEDITOR::nodeOf(tree, s.groupName);
    if (!s.group || s.group->ITYPE() != groupType) return std::nullopt;
    s.holder = OXINIEDITOR::nodeOf(tree, tree.parent(s.groupName));
    return s;
}

// The position of a node among the group's items (1-based), 0 when not there.
int inieditorPosition(const OXINISECTION& group, const OXINISECTION* item) {
    // Compares addresses, not names, because two items may carry the same description.
    for (int i = 1; i <= group.IHOWMANYNODES(); ++i)
        if (group.GETNODEBYINDEX(i) == item) return i;
    return 0;
}

// After a change: the tree has the focus and shows the given item selected.
void inieditorShow(gui::TreeView& tree, const std::string& name) {
    tree.setFocus();
    (void)tree.selectItem(name);
    (void)tree.ensureVisible(name);
}

// True means that the deletion must not go on and the user has been told. A group that allows
// emptiness may lose its last item; others keep at least one.
bool inieditorLastItemRefused(const OXINISECTION& group, const gui::TreeView& tree) {
    if (group._XLALLOWEMPTY || group.IHOWMANYNODES() > 1) return false;
    app::MBOX(app::handleOf(tree.widget()), "Letztes Objekt kann nicht gelöscht werden", "Information",
              gui::MB_ICONINFORMATION);
    return true;
}

}  // namespace

// The cast asks for exactly the pointer type that BUILDTVNODE stores, including const. An item
// that holds a key therefore gives nullptr, which is how callers tell sections from keys.
OXINISECTION* OXINIEDITOR::nodeOf(const gui::TreeView& tree, const std::string& name) {
    const auto* item = name.empty() ? nullptr : tree.itemRef(name);
    if (!item) return nullptr;
    const auto* node = std::any_cast<const OXINISECTION*>(&item->value);
    // The tree only shows what the editor owns, so the editor may change it.
    return node ? const_cast<OXINISECTION*>(*node) : nullptr;
}

// Counterpart of nodeOf for key items; a section or group gives nullptr here.
OXINIKEY* OXINIEDITOR::keyOf(const gui::TreeView& tree, const std::string& name) {
    const auto* item = name.empty() ? nullptr : tree.itemRef(name);
    if (!item) return nullptr;
    const auto* key = std::any_cast<const OXINIKEY*>(&item->value);
    return key ? const_cast<OXINIKEY*>(*key) : nullptr;
}

// Lets a temporary key put the name together, so the rule for combining prefix, counter and name
// stays in OXINIKEY alone.
std::string OXINIEDITOR::nameKeyOf(const OXINISECTION& group, int index) {
    OXINIKEY probe(group._XCNAMEKEY, group._XCSECTION);
    probe.SETKEYGROUPDATA(group._XCKEYPREFIX, group._XIKEYPATTERN, index);
    return probe.CNAME();
}

// A missing metadata file is reported through _XSIRC and _XAERRORS, yet loading goes on:
// GETINISECTIONS also discards the nodes of a file loaded earlier.
void OXINIEDITOR::INIT(std::shared_ptr<OXCFGMANINIFILE> settings) {
    _XSIRC = 0;
    _XAERRORS.clear();
    _XOINIFILE = std::move(settings);
    const std::string path = _XOINIFILE ? _XOINIFILE->metadataFile() : std::string();
    if (path.empty() || !fs::fileExists(path)) {
        _XSIRC = -1;
        _XAERRORS.push_back(app::_T("Metadatei nicht vorhanden."));
    }
    // Exactly this path: neither a project copy nor a release file replaces it.
    _XOMETADATA = std::make_shared<OXCFGMANINIFILE>(path, false, false);
    GETINISECTIONS();
}

// Not a pure query: a key that is absent but has a default is written to the settings file with
// that default, so merely loading can change the file. Without a default it counts as absent. The
// decision rests on _XLNOSUCHENTRY after the read, not on the value, so the read has to come
// directly before the test.
bool OXINIEDITOR::KEYEXISTS(const OXINIKEY& key) {
    if (!_XOINIFILE) return false;
    const std::string name = key.CNAME();
    (void)_XOINIFILE->GETDATA(key.CSECTION(), name);
    if (!_XOINIFILE->_XLNOSUCHENTRY) return true;
    if (key.CDEFAULT().empty()) return false;
    // A key that could not be written is not there: it stays out of the editor.
    return _XOINIFILE->PUTDATA(key.CSECTION(), name, key.CDEFAULT());
}

// Frees all nodes and starts the ids again at 1. Tree items made earlier then point to nodes that
// no longer exist, so the tree has to be rebuilt with BUILDKEYLISTVIEW after this.
void OXINIEDITOR::GETINISECTIONS() {
    idCounter_ = 1;
    sections_.clear();
    sectionGroups_.clear();
    if (!_XOMETADATA || !_XOINIFILE) return;
    auto& md = *_XOMETADATA;
    const int fixed = inieditorSections(md, "SECTIONS", "SECTIONS", "S");
    for (int n = 1; n <= fixed; ++n) {
        // Fixed sections are described in S1, S2 and so on: the entry "Name" there gives the
        // section in the settings file, while mdName goes on naming the description.
        const std::string mdName = "S" + inieditorIndex(n);
        auto node = std::make_unique<OXINISECTION>(md.GETSTRINGVALUE(mdName, "Name"), mdName);
        node->SETTYPE(OXINISECTION::KSECTION);
        node->_XCDESCR = md.GETSTRINGVALUE(mdName, "Descr");
        node->SETID(BUILDID());
        sections_.push_back(std::move(node));
    }
    const int groups = inieditorSections(md, "SECTIONS", "SectionGroups", "SG");
    for (int n = 1; n <= groups; ++n) {
        const std::string mdName = "SG" + inieditorIndex(n);
        auto group = std::make_unique<OXINISECTION>(md.GETSTRINGVALUE(mdName, "Descr"), mdName);
        group->SETTYPE(OXINISECTION::KSECTIONGROUP);
        group->SETID(BUILDID());
        (void)group->GETMETADATA(*this);
        // The group's metadata has to be loaded before this call. How many items exist is a matter
        // of the settings file, not of the metadata.
        const int items = group->GETANZSECTIONGROUPS(*_XOINIFILE);
        for (int i = 1; i <= items; ++i) {
            // With the prefix "SYS" the third item stands for the section SYS3. All items of a
            // group share the description section mdName.
            auto item = std::make_unique<OXINISECTION>(common::trimSpaces(group->_XCKEYPREFIX) + inieditorIndex(i),
                                                       mdName);
            item->SETID(BUILDID());
            item->SETTYPE(OXINISECTION::KSECTIONGROUPITEM);
            item->SETGROUPINDEX(i);
            item->COPYMETADATA(*group);
            item->_XCDESCR = item->GETSECTIONGROUPITEMNAME(*_XOINIFILE, i);
            group->ADDITEM(std::move(item));
        }
        sectionGroups_.push_back(std::move(group));
    }
    for (auto& node : sections_) GETINIKEYS(*node);
    // A group itself stands for no section and gets no keys; they are read for its items only.
    for (auto& group : sectionGroups_)
        for (int i = 1; i <= group->IHOWMANYNODES(); ++i) GETINIKEYS(*group->GETNODEBYINDEX(i));
}

// Reads the plain keys of one section, described in S2_K1, S2_K2 and so on for the section S2, and
// then its key groups. Keys that KEYEXISTS turns down are left out, so the node may hold fewer
// keys than the metadata lists.
void OXINIEDITOR::GETINIKEYS(OXINISECTION& node) {
    auto& md = *_XOMETADATA;
    const std::string section = node.CNAME();
    const std::string mdName = node.CMDNAME();
    const int keys = inieditorSections(md, mdName, "Keys", mdName + "_K");
    for (int m = 1; m <= keys; ++m) {
        const std::string keySection = mdName + "_K" + inieditorIndex(m);
        auto key = std::make_unique<OXINIKEY>(md.GETSTRINGVALUE(keySection, "NAME"), section);
        key->GETDATA(*this, keySection);
        if (!KEYEXISTS(*key)) continue;
        key->SETGROUPINDEX(0);
        node.ADDKEY(std::move(key));
    }
    ADDKEYGROUPS(node);
}

// Reads the repeated key groups of a section or, called again from below, of a single group item.
// The metadata name grows with the depth: the second group of S1 is S1_KG2, and the first group
// inside its items is S1_KG2_KG1. In the settings file all of them lie in the same flat section
// and differ only by the prefix of their names.
void OXINIEDITOR::ADDKEYGROUPS(OXINISECTION& owner) {
    auto& md = *_XOMETADATA;
    auto& settings = *_XOINIFILE;
    const std::string section = owner._XCSECTION;
    const std::string mdName = owner.CMDNAME();
    const int groups = inieditorSections(md, mdName, "KeyGroups", mdName + "_KG");
    for (int n = 1; n <= groups; ++n) {
        const std::string g = mdName + "_KG" + inieditorIndex(n);
        auto group = std::make_unique<OXINISECTION>(section);
        group->SETTYPE(OXINISECTION::KKEYGROUP);
        group->_XCNUMBERSECTION = section;
        group->_XCNUMBERKEY = md.GETSTRINGVALUE(g, "NumberKey");
        group->_XCDESCR = md.GETSTRINGVALUE(g, "Descr");
        group->_XCNAMEKEY = common::zebUpper(md.GETSTRINGVALUE(g, "NameKey"));
        group->_XCPREFIX = md.GETSTRINGVALUE(g, "Prefix");
        // Has to follow the reading of _XCPREFIX: the full prefix of the names is put together
        // from the owner and this part.
        group->BUILDKEYGROUPPREFIX(owner, group->_XCPREFIX);
        group->_XLNAMEASPREFIX = md.GETBOOLVALUE(g, "NameasPrefix", false);
        group->_XIKEYPATTERN = md.GETINTVALUE(g, "Keypattern", OXINIKEY::KKEYPATTERNPREFIXCOUNTERKEY);
        group->_XLALLOWCOPY = md.GETBOOLVALUE(g, "AllowCopy", false);
        group->_XLALLOWEMPTY = md.GETBOOLVALUE(g, "AllowEmpty", false);
        group->_XLREADONLY = md.GETBOOLVALUE(g, "ReadOnly", false);
        // A pattern other than the two known ones names no keys: the group is
        // shown with its description and without items, and nothing of it is written.
        const bool knownPattern = group->_XIKEYPATTERN == OXINIKEY::KKEYPATTERNPREFIXCOUNTERKEY ||
                                  group->_XIKEYPATTERN == OXINIKEY::KKEYPATTERNPREFIXKEYCOUNTER;
        const int items = knownPattern ? group->GETANZKEYGROUPITEMS(settings, md.GETSTRINGVALUE(g + "_K1", "NAME")) : 0;
        const int keys = inieditorSections(md, g, "Keys", g + "_K");
        // Every variable key group reads the same description section: the
        // count is bounded by the file's lines only.
        const int varKeys = app::LINEBOUNDCOUNT(md.CFILE(), md.GETINTVALUE(g, "VarKeys", 0));
        // For the group S1_KG2 this gives S1_KG2_VK2, as the group's own number is repeated behind
        // _VK.
        const std::string v = g + "_VK" + inieditorOwnNumber(g);
        for (int i = 1; i <= items; ++i) {
            const std::string index = inieditorIndex(i);
            auto item = std::make_unique<OXINISECTION>(section, g);
            item->SETTYPE(OXINISECTION::KKEYGROUPITEM);
            item->SETGROUPINDEX(i);
            const std::string groupPrefix = common::trimSpaces(group->_XCKEYPREFIX);
            // With the prefix "P", the name key "NAME" and item 2, the one pattern gives PNAME2
            // and the other P2NAME.
            const std::string nameKey = group->_XIKEYPATTERN == OXINIKEY::KKEYPATTERNPREFIXKEYCOUNTER
                                            ? groupPrefix + group->_XCNAMEKEY + index
                                            : groupPrefix + index + group->_XCNAMEKEY;
            // The item's prefix includes its number, for example P2, and groups nested in it build
            // their names on that.
            item->_XCKEYPREFIX = groupPrefix + index;
            item->_XCNAMEKEY = nameKey;
            item->_XCDESCR = settings.GETSTRINGVALUE(section, nameKey);
            // The text shown falls back in steps: the value of the name key, then the entry made
            // of prefix and number, and last "Item 2" for the second item, so no row is left
            // without a caption.
            if (common::trimSpaces(item->_XCDESCR).empty())
                item->_XCDESCR = settings.GETSTRINGVALUE(section, common::trimSpaces(group->_XCPREFIX) + index);
            if (common::trimSpaces(item->_XCDESCR).empty()) item->_XCDESCR = "Item " + index;
            item->_XLALLOWCOPY = group->_XLALLOWCOPY;
            item->_XLREADONLY = group->_XLREADONLY;
            item->_XIKEYPATTERN = group->_XIKEYPATTERN;
            item->_XLNAMEASPREFIX = group->_XLNAMEASPREFIX;
            for (int m = 1; m <= keys; ++m) {
                const std::string k = g + "_K" + inieditorIndex(m);
                auto key = std::make_unique<OXINIKEY>(md.GETSTRINGVALUE(k, "NAME"), section);
                // With name-as-prefix every key but the first is named by the item's name.
                if (group->_XLNAMEASPREFIX && m > 1) {
                    // Changes the group's prefix for the current item only in order to build the
                    // names of its remaining keys. It stays in force until BUILDKEYGROUPPREFIX
                    // restores it at the end of the loop body; without that, the next item would
                    // start with this item's name as its prefix.
                    group->_XCKEYPREFIX = item->_XCDESCR;
                    key->_XLNAMEASPREFIX = true;
                }
                // The complete name must be set before KEYEXISTS looks the key up, otherwise it
                // would ask for the bare name without prefix and number.
                key->SETKEYGROUPDATA(group->_XCKEYPREFIX, group->_XIKEYPATTERN, i);
                key->GETDATA(*this, k);
                if (!KEYEXISTS(*key)) continue;
                key->SETID(BUILDID());
                // Read after KEYEXISTS, so a default that was just written is picked up as the
                // key's value.
                key->SETVALUE(settings.GETSTRINGVALUE(section, key->CNAME()));
                item->ADDKEY(std::move(key));
            }
            for (int vk = 1; vk <= varKeys; ++vk) {
                auto var = std::make_unique<OXINISECTION>();
                var->SETTYPE(OXINISECTION::KVARKEYGROUP);
                var->_XCSECTION = section;
                var->_XCNUMBERKEY = md.GETSTRINGVALUE(v, "NumberKey");
                var->_XCDESCR = md.GETSTRINGVALUE(v, "Descr");
                // Takes the number of the surrounding item, because the names of the variable keys
                // carry that number besides their own counter.
                var->SETGROUPINDEX(i);
                var->_XCKEYPREFIX = group->_XCKEYPREFIX;
                var->_XIKEYPATTERN = group->_XIKEYPATTERN;
                // Missing keys read as absent ones; the count never goes beyond the file's lines.
                const int count = app::LINEBOUNDCOUNT(
                    settings.CFILE(), settings.GETINTVALUE(section,
                                                           common::trimSpaces(group->_XCKEYPREFIX) + index +
                                                               common::trimSpaces(var->_XCNUMBERKEY),
                                                           0));
                const std::string stem = md.GETSTRINGVALUE(v, "NAME");
                for (int j = 1; j <= count; ++j) {
                    // The running number is part of the key's own name: the stem "K" gives K1, K2
                    // and so on, to which prefix and item number are then added.
                    auto key = std::make_unique<OXINIKEY>(stem + inieditorIndex(j), section);
                    key->SETKEYGROUPDATA(group->_XCKEYPREFIX, group->_XIKEYPATTERN, i);
                    key->GETDATA(*this, v);
                    if (!KEYEXISTS(*key)) continue;
                    key->SETID(BUILDID());
                    key->SETVALUE(settings.GETSTRINGVALUE(section, key->CNAME()));
                    var->ADDKEY(std::move(key));
                }
                var->SETID(BUILDID());
                item->ADDITEM(std::move(var));
            }
            // Nested groups are read while the item is still owned here; they start from the
            // item's prefix and not from the group's, which may be changed at this point.
            ADDKEYGROUPS(*item);
            group->BUILDKEYGROUPPREFIX(owner, group->_XCPREFIX);
            item->SETID(BUILDID());
            group->ADDITEM(std::move(item));
        }
        group->SETID(BUILDID());
        // Ownership passes to the owner only now that the group is complete.
        owner.ADDKEYGROUP(std::move(group));
    }
}

// Empties the tree and builds it from the nodes in memory, without reading any file. Updates are
// held back until the function ends.
void OXINIEDITOR::BUILDKEYLISTVIEW(gui::TreeView& tree) const {
    gui::UpdatesHeld held(tree);
    tree.deleteAll();
    for (const auto& node : sections_) BUILDTVNODE(tree, *node, "");
    for (const auto& node : sectionGroups_) BUILDTVNODE(tree, *node, "");
}

void OXINIEDITOR::BUILDTVNODE(gui::TreeView& tree, const OXINISECTION& node, const std::string& parent) const {
    gui::TreeViewItem item;
    item.name = std::to_string(node.IID());
    item.text = node.CDESCR();
    // A plain pointer without ownership. The type stored is a pointer to const, which nodeOf has
    // to name exactly; the node must outlive the tree item.
    item.value = &node;
    // If the item cannot be added, its keys and child nodes are skipped too, as they would have no
    // parent in the tree.
    if (!tree.addItem(parent, item)) return;
    for (int k = 1; k <= node.IHOWMANYKEYS(); ++k) {
        const OXINIKEY* key = node.GETKEYBYINDEX(k);
        // A hidden key stays loaded and is written like the others.
        if (!key->LVISIBLE()) continue;
        gui::TreeViewItem keyItem;
        keyItem.name = std::to_string(key->IID());
        keyItem.text = key->CDESCR();
        keyItem.value = key;
        (void)tree.addItem(item.name, keyItem);
    }
    for (int n = 1; n <= node.IHOWMANYNODES(); ++n) BUILDTVNODE(tree, *node.GETNODEBYINDEX(n), item.name);
}

bool OXINIEDITOR::put(std::string_view section, std::string_view key, std::string_view value) {
    return _XOINIFILE && _XOINIFILE->PUTDATA(section, key, value);
}

bool OXINIEDITOR::remove(std::string_view section, std::string_view key) {
    return _XOINIFILE && _XOINIFILE->DELETEKEY(section, key);
}

// Counts up until the group has no item with that text: a copy of "Lager" becomes "Kopie (1) von
// Lager" and, if that is taken, "Kopie (2) von Lager". The words are translated for key groups but
// stay fixed for section groups, whose caller passes false.
std::string OXINIEDITOR::copyText(const OXINISECTION& group, const std::string& source, bool translated) {
    const std::string open = translated ? app::_T("Kopie (") : std::string("Kopie (");
    const std::string close = translated ? app::_T(") von") : std::string(") von");
    for (int n = 1;; ++n) {
        std::string text = open + std::to_string(n) + close + " " + source;
        if (!group.DESCRIPTIONEXISTS(text)) return text;
    }
}

// Clones the selected item, gives the clone a free name and the next number, writes it, and only
// then adds it to the group and the tree. A failed write makes the result false but does not take
// back the new item.
bool OXINIEDITOR::COPYKEYGROUPITEM(gui::TreeView& tree) {
    const auto s = inieditorSelection(tree, OXINISECTION::KKEYGROUPITEM, OXINISECTION::KKEYGROUP);
    if (!s) return false;
    OXINISECTION& group = *s->group;
    auto copy = std::make_unique<OXINISECTION>();
    (void)copy->CLONE(*s->item, *this);
    const std::string text = copyText(group, s->item->_XCDESCR, true);
    copy->_XCDESCR = text;
    // The new item goes to the end: in a group of three it gets number 4, and no existing entry
    // has to be renamed.
    const int count = group.IHOWMANYNODES() + 1;
    copy->SETGROUPINDEX(count);
    bool ok = true;
    // Only the names in memory change here. The old entries belong to the original and must stay,
    // and COPYKEYGROUP below writes the new ones.
    if (group._XLNAMEASPREFIX) ok = UPDATEPREFIXES(*copy, text, false, false);
    // The call stands to the left of ok on purpose: the other way round, an earlier failure would
    // keep it from running at all. The same order is used in the other writing methods.
    ok = COPYKEYGROUP(group, *copy) && ok;
    // Stays valid after the move below, since moving the unique_ptr hands over ownership and
    // leaves the object where it is.
    OXINISECTION& added = *copy;
    group.ADDITEM(std::move(copy));
    if (!common::trimSpaces(group._XCNUMBERKEY).empty()) {
        ok = put(group._XCSECTION, common::trimSpaces(group._XCNUMBERKEY), std::to_string(count)) && ok;
        // The count may also be loaded as an ordinary key of the holder. It is updated there as
        // well, or a later writing of the holder would put the old number back.
        if (s->holder) (void)UPDATENUMBERKEY(*s->holder, group._XCNUMBERKEY, count);
    }
    BUILDTVNODE(tree, added, s->groupName);
    inieditorShow(tree, std::to_string(added.IID()));
    return ok;
}

// Renames a cloned item, with everything below it, to its new number and writes the entries. The
// item's group index must be set beforehand, because all names are derived from it; for nested
// groups the method calls itself with the child as the group.
bool OXINIEDITOR::COPYKEYGROUP(OXINISECTION& group, OXINISECTION& item) {
    bool ok = true;
    item._XCKEYPREFIX = common::zebUpper(common::trimSpaces(group._XCKEYPREFIX));
    const int index = item.IGROUPINDEX();
    const std::string nameKey = nameKeyOf(group, index);
    for (int k = 1; k <= item.IHOWMANYKEYS(); ++k) {
        OXINIKEY& key = *item.GETKEYBYINDEX(k);
        key.SETGROUPINDEX(index);
        // Keys named after the item keep their prefix, which UPDATEPREFIXES has already set to the
        // new name.
        if (!key._XLNAMEASPREFIX) key.SETPREFIX(item._XCKEYPREFIX);
        // The key that holds the item's name gets the new description; the others keep the values
        // cloned from the original.
        if (inieditorSameName(key.CNAME(), nameKey)) key.SETVALUE(item._XCDESCR);
        key.SETSECTION(group._XCSECTION);
        ok = put(group._XCSECTION, key.CNAME(), key.CVALUE()) && ok;
    }
    for (int n = 1; n <= item.IHOWMANYNODES(); ++n) {
        OXINISECTION& child = *item.GETNODEBYINDEX(n);
        if (child.ITYPE() == OXINISECTION::KKEYGROUP) {
            // The outer number becomes part of the inner prefix: prefix P, item 4 and the child's
            // own part Q give P4Q. This has to be set before the items of the child are written.
            child._XCKEYPREFIX = item._XCKEYPREFIX + std::to_string(index) + common::trimSpaces(child._XCPREFIX);
            for (int i = 1; i <= child.IHOWMANYNODES(); ++i) ok = COPYKEYGROUP(child, *child.GETNODEBYINDEX(i)) && ok;
        } else if (child.ITYPE() == OXINISECTION::KVARKEYGROUP) {
            child.SETGROUPINDEX(index);
            // The number of variable keys is an entry of its own, which the next load reads to
            // know how many to look for.
            ok = put(group._XCSECTION,
                     common::trimSpaces(child._XCKEYPREFIX) + std::to_string(index) +
                         common::trimSpaces(child._XCNUMBERKEY),
                     std::to_string(child.IHOWMANYKEYS())) &&
                 ok;
            for (int k = 1; k <= child.IHOWMANYKEYS(); ++k) {
                OXINIKEY& key = *child.GETKEYBYINDEX(k);
                key.SETGROUPINDEX(index);
                key.SETSECTION(group._XCSECTION);
                ok = put(group._XCSECTION, key.CNAME(), key.CVALUE()) && ok;
            }
        }
    }
    return ok;
}

// Copies a whole section under the next number of its group. The unique value is asked for before
// anything is written, so cancelling leaves file, group and tree unchanged and the clone is simply
// dropped.
bool OXINIEDITOR::COPYSECTIONGROUPITEM(gui::TreeView& tree, const IniEditorValuePrompt& prompt) {
    const auto s = inieditorSelection(tree, OXINISECTION::KSECTIONGROUPITEM, OXINISECTION::KSECTIONGROUP);
    if (!s) return false;
    OXINISECTION& group = *s->group;
    auto copy = std::make_unique<OXINISECTION>();
    (void)copy->CLONE(*s->item, *this);
    const std::string text = copyText(group, s->item->_XCDESCR, false);
    if (!common::trimSpaces(group.CUNIQUEKEY()).empty()) {
        // The prompt gets a key cloned from an existing item together with the values already in
        // use, and leaves the new value in that key.
        OXINIKEY key;
        std::vector<std::string> used;
        (void)GETUNIQUEKEYVALUES(group, key, used);
        // Without a prompt nobody can give the new value: as if cancelled.
        if (!prompt || prompt(key, used) == -1) {
            tree.setFocus();
            return false;
        }
        (void)UPDATEUNIQUEKEY(*copy, group.CUNIQUEKEY(), key.CVALUE());
    }
    copy->_XCDESCR = text;
    (void)UPDATEUNIQUEKEY(*copy, group._XCNAMEKEY, text);
    const int count = group.IHOWMANYNODES() + 1;
    // Must precede WRITESECTION, which takes the name of the new section from the item's number.
    copy->SETGROUPINDEX(count);
    bool ok = WRITESECTION(*copy);
    // A group counted by probing has no count entry to keep up to date.
    if (!common::trimSpaces(group._XCNUMBERSECTION).empty() && !common::trimSpaces(group._XCNUMBERKEY).empty())
        ok = put(common::trimSpaces(group._XCNUMBERSECTION), common::trimSpaces(group._XCNUMBERKEY),
                 std::to_string(count)) &&
             ok;
    OXINISECTION& added = *copy;
    group.ADDITEM(std::move(copy));
    BUILDTVNODE(tree, added, s->groupName);
    inieditorShow(tree, std::to_string(added.IID()));
    return ok;
}

// Removes the item's entries, lowers the count, drops tree item and node, and finally renumbers
// those behind. Of five items with the second deleted, the former 3, 4 and 5 become 2, 3 and 4.
bool OXINIEDITOR::DELETEKEYGROUPITEM(gui::TreeView& tree) {
    const auto s = inieditorSelection(tree, OXINISECTION::KKEYGROUPITEM, OXINISECTION::KKEYGROUP);
    if (!s) return false;
    OXINISECTION& group = *s->group;
    if (inieditorLastItemRefused(group, tree)) return false;
    bool ok = DELETEKEYGROUPITEMKEYS(*s->item);
    const int count = group.IHOWMANYNODES() - 1;
    if (!common::trimSpaces(group._XCNUMBERKEY).empty()) {
        ok = put(group._XCSECTION, common::trimSpaces(group._XCNUMBERKEY), std::to_string(count)) && ok;
        if (s->holder) (void)UPDATENUMBERKEY(*s->holder, group._XCNUMBERKEY, count);
    }
    // Looked up while the node still exists. The tree item goes before the node, because it holds
    // a plain pointer to it.
    const int position = inieditorPosition(group, s->item);
    (void)tree.deleteItem(s->itemName);
    (void)group.DELETENODE(position);
    // After the removal this position is held by the former next item, so renumbering starts
    // exactly there. If the last item was deleted, the loop has nothing to do.
    ok = MOVEKEYGROUPITEMS(group, position) && ok;
    inieditorShow(tree, s->groupName);
    return ok;
}

// Deletes entries from the settings file only; the nodes stay, as their names and numbers are
// needed to find the entries. Nested items are handled by calling itself.
bool OXINIEDITOR::DELETEKEYGROUPITEMKEYS(const OXINISECTION& item) {
    bool ok = true;
    for (int k = 1; k <= item.IHOWMANYKEYS(); ++k) {
        const OXINIKEY& key = *item.GETKEYBYINDEX(k);
        ok = remove(key.CSECTION(), key.CNAME()) && ok;
    }
    for (int n = 1; n <= item.IHOWMANYNODES(); ++n) {
        const OXINISECTION& child = *item.GETNODEBYINDEX(n);
        if (child.ITYPE() == OXINISECTION::KKEYGROUP) {
            for (int i = 1; i <= child.IHOWMANYNODES(); ++i)
                ok = DELETEKEYGROUPITEMKEYS(*child.GETNODEBYINDEX(i)) && ok;
        } else if (child.ITYPE() == OXINISECTION::KVARKEYGROUP && child.IHOWMANYKEYS() > 0) {
            // The section is taken from the first key, hence the test above that there is one.
            const std::string section = child.GETKEYBYINDEX(1)->CSECTION();
            ok = remove(section, common::trimSpaces(child._XCKEYPREFIX) + std::to_string(child.IGROUPINDEX()) +
                                     common::trimSpaces(child._XCNUMBERKEY)) &&
                 ok;
            for (int k = 1; k <= child.IHOWMANYKEYS(); ++k) {
                const OXINIKEY& key = *child.GETKEYBYINDEX(k);
                ok = remove(key.CSECTION(), key.CNAME()) && ok;
            }
        }
    }
    return ok;
}

// Brings the names in the file into line with the items' places in the group, from the item first
// on. A value of first below 1 is treated as 1.
bool OXINIEDITOR::MOVEKEYGROUPITEMS(OXINISECTION& group, int first) {
    bool ok = true;
    // Ascending: each new name was freed by the deletion or the step before.
    for (int i = std::max(first, 1); i <= group.IHOWMANYNODES(); ++i) {
        OXINISECTION& item = *group.GETNODEBYINDEX(i);
        item.SETGROUPINDEX(i);
        item._XCKEYPREFIX = group._XCKEYPREFIX;
        // Writes the new name before removing the old one, so the value is in the file at all
        // times. An unchanged name has to be skipped: the removal would otherwise delete the entry
        // just written.
        const auto rename = [&](OXINIKEY& key, const std::string& oldName) {
            if (inieditorSameName(oldName, key.CNAME())) return;
            ok = put(key.CSECTION(), key.CNAME(), key.CVALUE()) && ok;
            ok = remove(key.CSECTION(), oldName) && ok;
        };
        for (int k = 1; k <= item.IHOWMANYKEYS(); ++k) {
            OXINIKEY& key = *item.GETKEYBYINDEX(k);
            // Such a key carries the item's name and not its number, so moving the item does not
            // change it.
            if (key._XLNAMEASPREFIX) continue;
            // The old name has to be kept before index and prefix are set, since CNAME() is
            // derived from them.
            const std::string oldName = key.CNAME();
            key.SETGROUPINDEX(i);
            key.SETPREFIX(item._XCKEYPREFIX);
            rename(key, oldName);
        }
        for (int n = 1; n <= item.IHOWMANYNODES(); ++n) {
            OXINISECTION& child = *item.GETNODEBYINDEX(n);
            if (child.ITYPE() == OXINISECTION::KVARKEYGROUP) {
                const std::string prefix = common::trimSpaces(child._XCKEYPREFIX);
                const std::string countKey = common::trimSpaces(child._XCNUMBERKEY);
                // Built from the number the child still has; after SETGROUPINDEX the old entry
                // could no longer be found.
                const std::string oldCount = prefix + std::to_string(child.IGROUPINDEX()) + countKey;
                child.SETGROUPINDEX(i);
                const std::string newCount = prefix + std::to_string(i) + countKey;
                // The count moves like a key: written under the new name first, then removed under
                // the old one, and left alone if both are equal.
                if (!inieditorSameName(oldCount, newCount)) {
                    ok = put(group._XCSECTION, newCount, std::to_string(child.IHOWMANYKEYS())) && ok;
                    ok = remove(group._XCSECTION, oldCount) && ok;
                }
                for (int k = 1; k <= child.IHOWMANYKEYS(); ++k) {
                    OXINIKEY& key = *child.GETKEYBYINDEX(k);
                    const std::string oldName = key.CNAME();
                    key.SETGROUPINDEX(i);
                    rename(key, oldName);
                }
            } else if (child.ITYPE() == OXINISECTION::KKEYGROUP) {
                child._XCKEYPREFIX = common::trimSpaces(item._XCKEYPREFIX) + std::to_string(i) +
                                     common::trimSpaces(child._XCPREFIX);
                // Starts at 1, not at first: the names in a nested group contain the outer number,
                // so all its items are affected when the outer one moves.
                ok = MOVEKEYGROUPITEMS(child, 1) && ok;
            }
        }
    }
    return ok;
}

// Deletes the item's section as a whole, including entries without a description in the metadata,
// then lowers the count and closes the gap in the section numbers.
bool OXINIEDITOR::DELETESECTIONGROUPITEM(gui::TreeView& tree) {
    const auto s = inieditorSelection(tree, OXINISECTION::KSECTIONGROUPITEM, OXINISECTION::KSECTIONGROUP);
    if (!s) return false;
    OXINISECTION& group = *s->group;
    if (inieditorLastItemRefused(group, tree)) return false;
    bool ok = _XOINIFILE && _XOINIFILE->DELETESECTION(s->item->CNAME());
    const int count = group.IHOWMANYNODES() - 1;
    if (!common::trimSpaces(group._XCNUMBERSECTION).empty() && !common::trimSpaces(group._XCNUMBERKEY).empty())
        ok = put(common::trimSpaces(group._XCNUMBERSECTION), common::trimSpaces(group._XCNUMBERKEY),
                 std::to_string(count)) &&
             ok;
    const int position = inieditorPosition(group, s->item);
    (void)tree.deleteItem(s->itemName);
    (void)group.DELETENODE(position);
    ok = MOVESECTIONGROUPITEMS(group, position) && ok;
    inieditorShow(tree, s->groupName);
    return ok;
}

// Renames the sections behind a deleted one, in ascending order so that the target name is free:
// after SYS2 is gone, SYS3 becomes SYS2 and then SYS4 becomes SYS3.
bool OXINIEDITOR::MOVESECTIONGROUPITEMS(OXINISECTION& group, int first) {
    if (!_XOINIFILE) return false;
    const std::string file = _XOINIFILE->CFILE();
    bool ok = true;
    for (int i = std::max(first, 1); i <= group.IHOWMANYNODES(); ++i) {
        OXINISECTION& item = *group.GETNODEBYINDEX(i);
        const std::string oldSection = item.CNAME();
        item.SETGROUPINDEX(i);
        const std::string newSection = item.CNAME();
        // For an equal name the deletion at the end would remove the very section that was just
        // written.
        if (inieditorSameName(oldSection, newSection)) continue;
        // The whole section moves, entries the metadata does not describe
        // included; the described keys are then written over it.
        std::vector<profile::Entry> entries;
        for (auto& [key, value] : profile::section(file, oldSection)) entries.push_back({newSection, key, value});
        // A section without entries counts as moved, since there is nothing to write.
        const bool moved = entries.empty() || profile::writeStrings(file, entries);
        // Uses the new section name, because the item's number was changed above, and also updates
        // the section stored in the keys in memory.
        const bool written = WRITESECTION(item);
        // The old section goes only once everything of it lies under the new name.
        if (moved && written)
            ok = _XOINIFILE->DELETESECTION(oldSection) && ok;
        else
            ok = false;
    }
    return ok;
}

// Writes the keys and key groups of a node under its current section name. Each key is told that
// name first, because after a copy or a move it still refers to the section it came from.
bool OXINIEDITOR::WRITESECTION(OXINISECTION& node) {
    const std::string section = node.CNAME();
    bool ok = true;
    for (int k = 1; k <= node.IHOWMANYKEYS(); ++k) {
        OXINIKEY& key = *node.GETKEYBYINDEX(k);
        key.SETSECTION(section);
        ok = put(section, key.CNAME(), key.CVALUE()) && ok;
    }
    for (int n = 1; n <= node.IHOWMANYNODES(); ++n) ok = WRITEKEYGROUP(node, *node.GETNODEBYINDEX(n)) && ok;
    return ok;
}

// Writes a key group with its items. Only the section changes, while prefixes and numbers stay as
// they are. A child of another type gets the section name and counts as written.
bool OXINIEDITOR::WRITEKEYGROUP(const OXINISECTION& section, OXINISECTION& child) {
    const std::string name = section.CNAME();
    child._XCSECTION = name;
    if (child.ITYPE() != OXINISECTION::KKEYGROUP) return true;
    bool ok = true;
    // A group without a number key has no count entry, so none is made up for it.
    if (!common::trimSpaces(child._XCNUMBERKEY).empty())
        ok = put(name, common::trimSpaces(child._XCNUMBERKEY), std::to_string(child.IHOWMANYNODES()));
    for (int i = 1; i <= child.IHOWMANYNODES(); ++i) {
        OXINISECTION& item = *child.GETNODEBYINDEX(i);
        item._XCSECTION = name;
        for (int k = 1; k <= item.IHOWMANYKEYS(); ++k) {
            OXINIKEY& key = *item.GETKEYBYINDEX(k);
            key.SETSECTION(name);
            ok = put(name, key.CNAME(), key.CVALUE()) && ok;
        }
        for (int n = 1; n <= item.IHOWMANYNODES(); ++n) {
            OXINISECTION& inner = *item.GETNODEBYINDEX(n);
            if (inner.ITYPE() == OXINISECTION::KKEYGROUP) {
                // The same outer section is passed down, as nested groups have no section of their
                // own in the settings file.
                ok = WRITEKEYGROUP(section, inner) && ok;
            } else if (inner.ITYPE() == OXINISECTION::KVARKEYGROUP) {
                inner.SETGROUPINDEX(item.IGROUPINDEX());
                ok = WRITEVARKEYS(section, inner) && ok;
            }
        }
    }
    return ok;
}

// Writes the count and then the keys. With the prefix P, item 2, the number key CNT and three
// keys, the entry is P2CNT=3.
bool OXINIEDITOR::WRITEVARKEYS(const OXINISECTION& section, OXINISECTION& var) {
    const std::string name = section.CNAME();
    var._XCSECTION = name;
    bool ok = put(name,
                  common::trimSpaces(var._XCKEYPREFIX) + std::to_string(var.IGROUPINDEX()) +
                      common::trimSpaces(var._XCNUMBERKEY),
                  std::to_string(var.IHOWMANYKEYS()));
    for (int k = 1; k <= var.IHOWMANYKEYS(); ++k) {
        OXINIKEY& key = *var.GETKEYBYINDEX(k);
        key.SETSECTION(name);
        ok = put(name, key.CNAME(), key.CVALUE()) && ok;
    }
    return ok;
}

// Gives the keys named after an item a new prefix when the item's name changes. The two flags
// decide about the file: with both false only the names in memory change, with both true each
// entry is renamed on disk.
bool OXINIEDITOR::UPDATEPREFIXES(OXINISECTION& item, std::string_view prefix, bool deleteOld, bool writeNew) {
    bool ok = true;
    for (int k = 1; k <= item.IHOWMANYKEYS(); ++k) {
        OXINIKEY& key = *item.GETKEYBYINDEX(k);
        if (!key._XLNAMEASPREFIX) continue;
        const std::string oldName = key.CNAME();
        // Read under the old name before SETPREFIX changes it. The value comes from the settings
        // file and not from the key in memory; without a settings file it is empty.
        const std::string value = _XOINIFILE ? _XOINIFILE->GETSTRINGVALUE(key.CSECTION(), oldName) : std::string();
        key.SETPREFIX(prefix);
        if (deleteOld) ok = remove(key.CSECTION(), oldName) && ok;
        if (writeNew) ok = put(key.CSECTION(), key.CNAME(), value) && ok;
    }
    return ok;
}

// Changes values in memory only; they reach the file when the node is written later. The result is
// true even if no key has that name, so it says nothing about a match.
bool OXINIEDITOR::UPDATEUNIQUEKEY(OXINISECTION& node, std::string_view keyName, std::string_view value) {
    for (int k = 1; k <= node.IHOWMANYKEYS(); ++k) {
        OXINIKEY& key = *node.GETKEYBYINDEX(k);
        if (inieditorSameName(key.CNAME(), keyName)) key.SETVALUE(value);
    }
    return true;
}

bool OXINIEDITOR::UPDATENUMBERKEY(OXINISECTION& node, std::string_view keyName, int number) {
    return UPDATEUNIQUEKEY(node, keyName, std::to_string(number));
}

// Collects the values of the group's unique key from all items, in item order and with repeated
// values kept. The key passed in ends up as a clone of the last match and serves as a pattern for
// the prompt; with no match it stays as the caller made it.
bool OXINIEDITOR::GETUNIQUEKEYVALUES(const OXINISECTION& group, OXINIKEY& key, std::vector<std::string>& values) {
    for (int i = 1; i <= group.IHOWMANYNODES(); ++i) {
        const OXINISECTION& item = *group.GETNODEBYINDEX(i);
        for (int k = 1; k <= item.IHOWMANYKEYS(); ++k) {
            const OXINIKEY& candidate = *item.GETKEYBYINDEX(k);
            if (!inieditorSameName(candidate.CNAME(), group.CUNIQUEKEY())) continue;
            values.push_back(candidate.CVALUE());
            (void)key.CLONE(candidate, *this);
        }
    }
    return true;
}

void OXINIEDITOR::DISPLAYMETADATA(const OXINIKEY& key, gui::Edit& text) {
    text.setText("");
    text.setText(key.GETMETADATASTRING());
}

}  // namespace tamo::classification
