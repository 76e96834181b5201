#pragma once
// The option pages of the tendering report dialog: the standard page, the
// take-off summary page and the listing page. Each takes its defaults from
// the current revision's record and hands its inputs to the dialog.
#include "app/ui/oxbasedialog.h"
#include "tender/reports/kxreportpage.h"

namespace tamo::tender::reports {

class KXREPORTSTDOPTIONSWIN : public app::_OXBASEDIALOG {
public:
    explicit KXREPORTSTDOPTIONSWIN(QWidget* owner);
};
class KXREPORTAUFMZOPTIONSWIN : public app::_OXBASEDIALOG {
public:
    explicit KXREPORTAUFMZOPTIONSWIN(QWidget* owner);
};
class KXREPORTANLROPTIONSWIN : public app::_OXBASEDIALOG {
public:
    explicit KXREPORTANLROPTIONSWIN(QWidget* owner);
};

class KXREPORTSTDOPTIONSDIALOG : public KXREPORTSTDOPTIONSWIN, public KXREPORTPAGE {
public:
    explicit KXREPORTSTDOPTIONSDIALOG(KXREPORTPAGEOWNER& owner);
    void MODETAB() override;
    bool CHECKINPUT();
    bool GETTABDATA() override;
    app::_OXBASEDIALOG& page() override { return *this; }

private:
    KXREPORTPAGEOWNER& owner_;
    int position_ = 0;  // of the current revision in the revision list; 0: not there
};

class KXREPORTAUFMZOPTIONSDIALOG : public KXREPORTAUFMZOPTIONSWIN, public KXREPORTPAGE {
public:
    explicit KXREPORTAUFMZOPTIONSDIALOG(KXREPORTPAGEOWNER& owner);
    bool ANYTHINGWRONG() const override;
    bool GETTABDATA() override;
    app::_OXBASEDIALOG& page() override { return *this; }

private:
    KXREPORTPAGEOWNER& owner_;
};

class KXREPORTANLROPTIONSDIALOG : public KXREPORTANLROPTIONSWIN, public KXREPORTPAGE {
public:
    explicit KXREPORTANLROPTIONSDIALOG(KXREPORTPAGEOWNER& owner);
    bool CHECKINPUT();
    bool GETTABDATA() override;
    app::_OXBASEDIALOG& page() override { return *this; }

private:
    KXREPORTPAGEOWNER& owner_;
    int position_ = 0;
};

}  // namespace tamo::tender::reports
