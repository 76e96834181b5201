#pragma once
// The INI editor's dialogs: the editor window with the tree of the described
// sections, groups and keys and its one page "Werte"; the page's value field,
// whose released Enter key saves; and the prompt for a new unique value when
// a section group item is copied. Every save writes the settings file at once.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "classification/config/cfgmaninifile.h"
#include "classification/config/inieditor.h"
#include "platform/gui/controls.h"

namespace tamo::classification {

class TABEDITKEYVALUEDIALOG;

class INIEDITORWIN : public app::_OXBASEDIALOG {
public:
    explicit INIEDITORWIN(QWidget* owner);
};

class INIEDITORDIALOG : public INIEDITORWIN {
public:
    // Without the metadata file the box "Metadatei nicht vorhanden" is shown,
    // _XIRC is -1 and the dialog is not to be shown.
    INIEDITORDIALOG(QWidget* owner, std::shared_ptr<OXCFGMANINIFILE> settings);
    ~INIEDITORDIALOG() override;

    void GETCURRENTTAB();
    void DISPLAYDATA();
    void SETSELECTED() {}
    void MODECONTROLS() {}
    // Saves a shown writable key first; a failed save keeps the editor open.
    void PBOK();
    bool QUERYCLOSE(bool checkOnly = false) override;
    void controlEvent(gui::Control& c, gui::Event ev) override;

    gui::TreeView& tree() const;
    TABEDITKEYVALUEDIALOG* page() const { return page_.get(); }

    std::unique_ptr<OXINIEDITOR> _XOINIEDITOR;
    // 0: OK; -1: cancelled or not started.
    std::int16_t _XIRC = 0;

private:
    std::unique_ptr<TABEDITKEYVALUEDIALOG> page_;
    TABEDITKEYVALUEDIALOG* current_ = nullptr;
};

// Offered by the dialog that holds an INIEDITSLE: the Enter key was released in it.
struct IniEditSleOwner {
    virtual ~IniEditSleOwner() = default;
    virtual void enterReleased() = 0;
};

// The value field of the key page: it watches its key releases and tells
// its owner of a released Enter key; the key then goes on as usual.
class INIEDITSLE : public gui::Edit {
public:
    INIEDITSLE(gui::Dialog* owner, const gui::ControlResource& res, QWidget* widget);
};

class TABEDITKEYVALUEWIN : public app::_OXBASEDIALOG {
public:
    explicit TABEDITKEYVALUEWIN(QWidget* owner);
};

class TABEDITKEYVALUEDIALOG : public TABEDITKEYVALUEWIN, public IniEditSleOwner {
public:
    explicit TABEDITKEYVALUEDIALOG(INIEDITORDIALOG& owner);

    bool SETSELECTED();
    bool DISPLAYDATA();
    void MODECONTROLS() {}
    // Only while a writable key is selected.
    bool CANSAVE();
    bool SAVEDATA();
    void PBCOPY();
    void PBDELETE();
    void enterReleased() override;

    INIEDITORDIALOG& _XOOWNER;
    OXINIEDITOR& _XOINIEDITOR;

private:
    std::string selected_;
    OXINIKEY* key_ = nullptr;
    OXINISECTION* node_ = nullptr;
};

class INIEDITORVALUEWIN : public app::_OXBASEDIALOG {
public:
    explicit INIEDITORVALUEWIN(QWidget* owner);
};

// Asks for a value of the key that none of the used values begins with
// (without regard to case); on OK the key takes the trimmed text.
class INIEDITORVALUEDIALOG : public INIEDITORVALUEWIN {
public:
    INIEDITORVALUEDIALOG(QWidget* owner, OXINIKEY& key, std::vector<std::string> used);
    void PBOK();
    bool QUERYCLOSE(bool checkOnly = false) override;

    std::int16_t _XIRC = 0;

private:
    OXINIKEY& key_;
    std::vector<std::string> used_;
};

// Registers the editor as the later dialog "INIEDITORDIALOG": arguments
// {nil, path of the settings file, its listed name}; status 0 after OK.
void installIniEditor();

}  // namespace tamo::classification
