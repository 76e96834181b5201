#include "classification/config/inieditor.h"

#include <string>
#include <utility>

#include "app/translator.h"
#include "common/strings.h"
#include "common/zebconfigfile.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"

namespace tamo::classification {

namespace {

std::string inieditorIndex(int i) { return std::to_string(i); }

// A key group's own number: the counter that ends its description section (S1_KG2 -> 2).
std::string inieditorOwnNumber(const std::string& groupSection) {
    const auto at = groupSection.rfind("_KG");
    return at == std::string::npos ? std::string() : groupSection.substr(at + 3);
}

}  // namespace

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

bool OXINIEDITOR::KEYEXISTS(const OXINIKEY& key) {
    if (!_XOINIFILE) return false;
    const std::string name = key.CNAME();
    (void)_XOINIFILE->GETDATA(key.CSECTION(), name);
    if (!_XOINIFILE->_XLNOSUCHENTRY) return true;
    if (key.CDEFAULT().empty()) return false;
    // A key that could not be written is not there: it stays out of the editor.
    return _XOINIFILE->PUTDATA(key.CSECTION(), name, key.CDEFAULT());
}

void OXINIEDITOR::GETINISECTIONS() {
    idCounter_ = 1;
    sections_.clear();
    sectionGroups_.clear();
    if (!_XOMETADATA || !_XOINIFILE) return;
    auto& md = *_XOMETADATA;
    const int fixed = md.GETINTVALUE("SECTIONS", "SECTIONS", 0);
    for (int n = 1; n <= fixed; ++n) {
        const std::string mdName = "S" + inieditorIndex(n);
        auto node = std::make_unique<OXINISECTION>(md.GETSTRINGVALUE(mdName, "Name"), mdName);
        node->SETTYPE(OXINISECTION::KSECTION);
        node->_XCDESCR = md.GETSTRINGVALUE(mdName, "Descr");
        node->SETID(BUILDID());
        sections_.push_back(std::move(node));
    }
    const int groups = md.GETINTVALUE("SECTIONS", "SectionGroups", 0);
    for (int n = 1; n <= groups; ++n) {
        const std::string mdName = "SG" + inieditorIndex(n);
        auto group = std::make_unique<OXINISECTION>(md.GETSTRINGVALUE(mdName, "Descr"), mdName);
        group->SETTYPE(OXINISECTION::KSECTIONGROUP);
        group->SETID(BUILDID());
        (void)group->GETMETADATA(*this);
        const int items = group->GETANZSECTIONGROUPS(*_XOINIFILE);
        for (int i = 1; i <= items; ++i) {
            auto item = std::make_unique<OXINISECTION>(common::trimSpaces(group->_XCKEYPREFIX) + inieditorIndex(i), mdName);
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
    for (auto& group : sectionGroups_)
        for (int i = 1; i <= group->IHOWMANYNODES(); ++i) GETINIKEYS(*group->GETNODEBYINDEX(i));
}

void OXINIEDITOR::GETINIKEYS(OXINISECTION& node) {
    auto& md = *_XOMETADATA;
    const std::string section = node.CNAME();
    const std::string mdName = node.CMDNAME();
    const int keys = md.GETINTVALUE(mdName, "Keys", 0);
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

void OXINIEDITOR::ADDKEYGROUPS(OXINISECTION& owner) {
    auto& md = *_XOMETADATA;
    auto& settings = *_XOINIFILE;
    const std::string section = owner._XCSECTION;
    const std::string mdName = owner.CMDNAME();
    const int groups = md.GETINTVALUE(mdName, "KeyGroups", 0);
    for (int n = 1; n <= groups; ++n) {
        const std::string g = mdName + "_KG" + inieditorIndex(n);
        auto group = std::make_unique<OXINISECTION>(section);
        group->SETTYPE(OXINISECTION::KKEYGROUP);
        group->_XCNUMBERSECTION = section;
        group->_XCNUMBERKEY = md.GETSTRINGVALUE(g, "NumberKey");
        group->_XCDESCR = md.GETSTRINGVALUE(g, "Descr");
        group->_XCNAMEKEY = common::zebUpper(md.GETSTRINGVALUE(g, "NameKey"));
        group->_XCPREFIX = md.GETSTRINGVALUE(g, "Prefix");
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
        const int keys = md.GETINTVALUE(g, "Keys", 0);
        const int varKeys = md.GETINTVALUE(g, "VarKeys", 0);
        const std::string v = g + "_VK" + inieditorOwnNumber(g);
        for (int i = 1; i <= items; ++i) {
            const std::string index = inieditorIndex(i);
            auto item = std::make_unique<OXINISECTION>(section, g);
            item->SETTYPE(OXINISECTION::KKEYGROUPITEM);
            item->SETGROUPINDEX(i);
            const std::string groupPrefix = common::trimSpaces(group->_XCKEYPREFIX);
            const std::string nameKey = group->_XIKEYPATTERN == OXINIKEY::KKEYPATTERNPREFIXKEYCOUNTER
                                            ? groupPrefix + group->_XCNAMEKEY + index
                                            : groupPrefix + index + group->_XCNAMEKEY;
            item->_XCKEYPREFIX = groupPrefix + index;
            item->_XCNAMEKEY = nameKey;
            item->_XCDESCR = settings.GETSTRINGVALUE(section, nameKey);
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
                    group->_XCKEYPREFIX = item->_XCDESCR;
                    key->_XLNAMEASPREFIX = true;
                }
                key->SETKEYGROUPDATA(*group, i);
                key->GETDATA(*this, k);
                if (!KEYEXISTS(*key)) continue;
                key->SETID(BUILDID());
                key->SETVALUE(settings.GETSTRINGVALUE(section, key->CNAME()));
                item->ADDKEY(std::move(key));
            }
            for (int vk = 1; vk <= varKeys; ++vk) {
                auto var = std::make_unique<OXINISECTION>();
                var->SETTYPE(OXINISECTION::KVARKEYGROUP);
                var->_XCSECTION = section;
                var->_XCNUMBERKEY = md.GETSTRINGVALUE(v, "NumberKey");
                var->_XCDESCR = md.GETSTRINGVALUE(v, "Descr");
                var->SETGROUPINDEX(i);
                var->_XCKEYPREFIX = group->_XCKEYPREFIX;
                var->_XIKEYPATTERN = group->_XIKEYPATTERN;
                const int count = settings.GETINTVALUE(
                    section, common::trimSpaces(group->_XCKEYPREFIX) + index + common::trimSpaces(var->_XCNUMBERKEY), 0);
                const std::string stem = md.GETSTRINGVALUE(v, "NAME");
                for (int j = 1; j <= count; ++j) {
                    auto key = std::make_unique<OXINIKEY>(stem + inieditorIndex(j), section);
                    key->SETKEYGROUPDATA(*group, i);
                    key->GETDATA(*this, v);
                    if (!KEYEXISTS(*key)) continue;
                    key->SETID(BUILDID());
                    key->SETVALUE(settings.GETSTRINGVALUE(section, key->CNAME()));
                    var->ADDKEY(std::move(key));
                }
                var->SETID(BUILDID());
                item->ADDITEM(std::move(var));
            }
            ADDKEYGROUPS(*item);
            group->BUILDKEYGROUPPREFIX(owner, group->_XCPREFIX);
            item->SETID(BUILDID());
            group->ADDITEM(std::move(item));
        }
        group->SETID(BUILDID());
        owner.ADDKEYGROUP(std::move(group));
    }
}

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
    item.value = &node;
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

void OXINIEDITOR::DISPLAYMETADATA(const OXINIKEY& key, gui::Edit& text) {
    text.setText("");
    text.setText(key.GETMETADATASTRING());
}

}  // namespace tamo::classification
