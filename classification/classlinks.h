#pragma once
// What the item trees need of later subsystems and of the views: the
// translator, the progress window, the room-region test, the user-attribute
// set and the workstation name. The real ones plug in here when they exist;
// tests use fakes.
#include <cstdint>
#include <memory>
#include <string>

#include "common/value.h"

class QWidget;

namespace tamo::classification {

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
    // True when the data text holds an outline with content (the room region data).
    virtual bool hasRegion(const std::string& dataText);
    // An empty user-attribute set: an unnamed attribute list.
    virtual Value::ObjectPtr createAttributeSet();
    // The workstation name (main settings, [Login] "STATIONID").
    virtual std::string workstationName();
    // The per-project default under the key, stored with the default when missing.
    virtual Value getDefault(const std::string& key, const Value& def);
};

ClassificationLinks& classificationLinks();
// nullptr goes back to the built-in links.
void setClassificationLinks(ClassificationLinks* links);

}  // namespace tamo::classification
