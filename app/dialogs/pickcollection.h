#pragma once
// Picks one entry of a settings-file collection; the position picked last is
// remembered per purpose (tag) in the project's dialog defaults.
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"

namespace tamo::app {

class PICKCOLLECTIONWIN : public app::_OXBASEDIALOG {
public:
    explicit PICKCOLLECTIONWIN(QWidget* owner, bool calledByCad = false)
        : _OXBASEDIALOG(owner, "PickCollectionWIN", calledByCad) {}
};

class PICKCOLLECTIONDIALOG : public PICKCOLLECTIONWIN {
public:
    PICKCOLLECTIONDIALOG(QWidget* owner, bool calledByCad, const std::vector<std::string>& entries,
                         const std::string& tag = {});

    // The caller's caption.
    void CAPTION(const std::string& text) { setCaption(text); }
    void PBOK();
    void LISTBOXCLICK();

    std::string _XCTAG;
    std::string _XCITEM;  // the chosen entry after OK
};

}  // namespace tamo::app
