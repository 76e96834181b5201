// The sub-type editor's data text as the running program reads it: a
// sub-type of the demo library is edited with the editor the type tree's
// explorer opens (its clients register it for level 2), stored in the
// library's item table, and the CAD side's insertion request for a symbol
// of that type then carries the edited 3D body, shortcut and attribute value.
// The explorer itself is a later subsystem, so the editor runs here in the
// test process on the installation's own files.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "objects/dialogs/itemeditor.h"
#include "objects/dialogs/subtypeeditors.h"
#include "objects/docmanlinks.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

// The installation's master data for the attribute lists the editor reads.
struct SubTypeEditorLinks : objects::DocManLinks {
    std::string master;
    std::string masterDataDirectory() override { return master; }
};

// The type tree's explorer as far as the editor needs it.
class SubTypeTreeExplorer : public objects::ITEMEXPLORER {
public:
    explicit SubTypeTreeExplorer(classification::OYOBS& tree) : tree_(tree) {}
    classification::OYOBS& OOBS() override { return tree_; }
    QWidget* explorerWindow() const override { return nullptr; }
    bool REGISTERDIALOGBYCLASS(int, const std::string&, bool) override { return false; }
    bool REGISTERDIALOG(int level, const std::string& cls, bool newItem) override {
        registered[{level, newItem}] = cls;
        return true;
    }
    std::map<std::pair<int, bool>, std::string> registered;

private:
    classification::OYOBS& tree_;
};

TEST(ItemEditors, AnEditedSubTypeReachesTheInsertionDataOfTheRunningProgram) {
    Program p("subtypeeditor");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.allowWrittenBeforeStart(
        "data/METADATA/OXSLGR.DBF",
        "the sub-type editor runs in the test process: the type tree's explorer that opens it in the "
        "program is not built yet");
    p.allowWrittenBeforeStart(
        "data/METADATA/OXSLGR.DBT",
        "the sub-type editor runs in the test process: the type tree's explorer that opens it in the "
        "program is not built yet");
    const std::string master = p.layout().data() + "/METADATA";
    {
        gui::ensureApplication();
        SubTypeEditorLinks links;
        links.master = master;
        objects::setDocManLinks(&links);
        objects::installItemEditors();
        classification::OYOSYSTEMS systems(master + "/OXSL.INI");
        classification::OYOBS types(master + "/OXSLGR.DBF", systems.GETOSYSTEMBYINDEX(3), false, true);
        types._XLMACROASDATA = true;
        SubTypeTreeExplorer explorer(types);
        objects::REGISTERSUBTYPEDIALOGS(explorer);
        const auto chosen = types.SEEKOB("001001");
        ASSERT_TRUE(chosen);
        auto editor = objects::CREATEITEMEDITOR(explorer.registered[{2, false}], explorer, false, chosen);
        ASSERT_TRUE(editor);
        auto& e = dynamic_cast<objects::OXSUBTYPEDIALOG&>(*editor);
        auto& sets = e.get<gui::ListBox>("LBSETS");
        sets.setCurrentItemNo(sets.findText("Lighting"));
        e.LISTBOXSELECT(sets);
        // The mounting is the fourth attribute of the set: choose "Pendel" and store it.
        ASSERT_TRUE(e.SKIP(3));
        auto& values = e.get<gui::ListBox>("LBVALUE");
        values.setCurrentItemNo(values.findText("Pendel"));
        ASSERT_TRUE(e.SAVEUDADATA());
        auto& type = e.get<gui::ComboBox>("CBTYPE");
        type.selectValue("CU");
        e.LISTBOXSELECT(type);
        e.field("SLEX").setText("1.2");
        e.field("SLEY").setText("0.6");
        e.field("SLEZ").setText("2");
        e.field("SLESHORTCUT").setText("APL");
        ASSERT_TRUE(e.PBOK());
        ASSERT_TRUE(types.CHANGEOB(*chosen, *e._XOOB));
        ASSERT_TRUE(types.SAVEOB2DB(*e._XOOB));
        objects::setDocManLinks(nullptr);
    }

    p.setScript(
        "dialog CADPNDIALOG\n"
        "  set ODCTVDIR Demo\n"
        "  press OCCPBOK\n"
        "dialog OXSLPICKLAYERDIALOG\n"
        "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {"S=00201010001 T=001001"}));
    ASSERT_TRUE(p.service(725)) << dump(p);
    const auto a = p.cad().readAnswer();
    EXPECT_EQ(a.status, "JOB") << dump(p);
    const auto has = [&](const std::string& v) {
        return std::find(a.parameters.begin(), a.parameters.end(), v) != a.parameters.end();
    };
    EXPECT_TRUE(has("APL")) << "the sub-type's shortcut" << dump(p);
    for (const char* size : {"1.200", "0.600", "2.000"}) EXPECT_TRUE(has(size)) << size << dump(p);
    EXPECT_TRUE(has("Pendel")) << "the stored attribute value" << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
