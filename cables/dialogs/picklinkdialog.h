#pragma once
// The pick-link dialog "Zeichnungsübergang wählen": one transition symbol of
// the current drawing, by its designation or its riser OZ. The entry taken
// last is kept per project ("PICKLINKS").
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"

namespace tamo::objects {
class OXIOBJECT;
}

namespace tamo::cables {

class PICKLINKWIN : public app::_OXBASEDIALOG {
public:
    PICKLINKWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "PickLinkWIN", calledByCad) {}
};

// After SHOW, _XSIRC 0 means OK with the chosen symbol in _XOOBJECT; 2 cancel.
class PICKLINKDIALOG : public PICKLINKWIN {
public:
    PICKLINKDIALOG(QWidget* owner, bool calledByCad, std::vector<std::shared_ptr<objects::OXIOBJECT>> links);
    void PBOK();
    void LISTBOXCLICK();

    // The text an entry shows for a transition symbol.
    static std::string entryText(const objects::OXIOBJECT& link);

    std::shared_ptr<objects::OXIOBJECT> _XOOBJECT;

private:
    std::vector<std::shared_ptr<objects::OXIOBJECT>> links_;
};

}  // namespace tamo::cables
