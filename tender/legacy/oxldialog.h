#pragma once
// The base of the legacy bill-of-quantities dialogs: a plain modal dialog of
// the GUI layer built from its resource, without the CAD protocol and
// without position memory. Caption and control texts pass the translator
// once at construction, so that the English editions read them too.
#include <string>

#include "platform/gui/dialog.h"

class QWidget;

namespace tamo::tender::legacy {

class _OXLDIALOG : public gui::Dialog {
public:
    _OXLDIALOG(QWidget* owner, const std::string& resourceName);
};

}  // namespace tamo::tender::legacy
