#pragma once
// What the item trees need of later subsystems and of the views: the
// translator, the progress window, the room-region test, the user-attribute
// set and the workstation name; and what the trees and the explorer take
// from the object subsystem (data object, item editors) and from the cables
// (the riser structure's explorer). The real ones plug in here when they
// exist; tests use fakes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/value.h"

class QWidget;

namespace tamo::objects {
class OXIOBJECT;
}

namespace tamo::classification {

class ITEMEXPLORER;
class OBATTRIBUTEREADER;
class OYOB;
struct OSYSTEMREQUEST;

// The progress window shown while a tree loads.
class ProgressWindow {
public:
    virtual ~ProgressWindow();
    virtual void setMessage(const std::string& text) = 0;
    // Percent done, 0..100.
    virtual void setPosition(int percent) = 0;
    virtual void close() = 0;
};

class ClassificationLinks {
public:
    virtual ~ClassificationLinks();
    // _T: the text in the interface language.
    virtual std::string translate(const std::string& text, const std::string& category = "APP_PROMPT");
    // A shown progress window owned by the window, nullptr when there is none.
    virtual std::unique_ptr<ProgressWindow> openProgress(QWidget* owner, const std::string& caption,
                                                         const std::string& text);
    // True when the data text holds an outline with content (the room region
    // data): the installed region test; without one, false.
    virtual bool hasRegion(const std::string& dataText);
    // An empty user-attribute set: an unnamed attribute list (from the object
    // links; none without them).
    virtual Value::ObjectPtr createAttributeSet();
    // The workstation name (main settings, [Login] "STATIONID").
    virtual std::string workstationName();
    // The per-project default under the key, stored with the default when missing.
    virtual Value getDefault(const std::string& key, const Value& def);
};

ClassificationLinks& classificationLinks();
// nullptr goes back to the built-in links.
void setClassificationLinks(ClassificationLinks* links);

// The room-region test of the building subsystem, which reads the outlines;
// objects::installItemRegionTest() sets it at start-up.
using RegionTest = std::function<bool(const std::string& dataText)>;
void setRegionTest(RegionTest test);

// What an item editor left after it was shown.
struct ItemEditorOutcome {
    // False: no editor class of that name.
    bool known = false;
    // The editor's _XSIRC, _XOOB, _XSIHOWMANY and _XSISTEPSIZE.
    std::int16_t result = 0;
    std::shared_ptr<OYOB> item;
    std::int16_t count = 1;
    std::int16_t step = 1;
};

// What the item trees and the explorer take from the object subsystem;
// objects::installClassificationObjectLinks() sets them at start-up. Unset:
// a tree has no data object, no attribute set, and no editor class is known.
struct ItemObjectLinks {
    // An empty user-attribute set.
    std::function<Value::ObjectPtr()> createAttributeSet;
    // An empty drawing object to read item data texts into.
    std::function<std::shared_ptr<objects::OXIOBJECT>()> createDataObject;
    // Reads the data text into the object, then the reader from the object.
    std::function<void(objects::OXIOBJECT& object, const std::string& dataText, OBATTRIBUTEREADER& reader)>
        readAttributes;
    // Constructs the editor class for the item, shows it modally and answers what it left.
    std::function<ItemEditorOutcome(const std::string& className, ITEMEXPLORER& explorer, bool calledByCad,
                                    std::shared_ptr<OYOB> item, bool sameLevel)>
        showItemEditor;
};
const ItemObjectLinks& itemObjectLinks();
void setItemObjectLinks(ItemObjectLinks links);

// The explorer asked for with another subsystem's own object as first
// argument (the riser structure of the cables): that subsystem turns the
// arguments into a request, nullptr when the object is not its own.
// cables::installRiserExplorer() sets it at start-up; unset, there is none.
using ExplorerRequestMaker =
    std::function<std::shared_ptr<OSYSTEMREQUEST>(const std::vector<Value>& args, QWidget* owner)>;
const ExplorerRequestMaker& explorerRequestMaker();
void setExplorerRequestMaker(ExplorerRequestMaker maker);

}  // namespace tamo::classification
