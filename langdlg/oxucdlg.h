#pragma once
// The translation editor: steps through the entries of a work list, one
// source text and its translation at a time; OK merges them into the
// translation table file, Cancel forgets them.
#include "langdlg/oxuctable.h"
#include "platform/gui/dialog.h"

#include <memory>
#include <string>

class QWidget;

namespace tamo::oxuc {

inline constexpr const char* kOxucCaption = "tamoCAD Double Byte Language Support";

class CoxucDlg : public gui::Dialog {
public:
    // Loads the work list at sourcePath with the translations of the
    // translation table file at targetPath; the first entry is current.
    CoxucDlg(QWidget* parent, const std::string& sourcePath, const std::string& targetPath);
    ~CoxucDlg() override;

    // Runs the dialog modally; answers its end code (1 OK, 2 Cancel).
    int DoModal();

    bool OnInitDialog();
    void OnFirst();
    void OnPrevious();
    void OnNext();
    void OnLast();
    void OnOK();

    const CoxucTable& table() const { return *table_; }
    int currentEntry() const { return current_; }

private:
    void ShowEntry();
    void StoreEntry();
    void showUntranslated();

    std::unique_ptr<CoxucTable> table_;
    int current_ = 1;
};

}  // namespace tamo::oxuc
