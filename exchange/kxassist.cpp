/*
 * Runs a wizard as an index into a list of steps. PBNEXT and PBBACK have CHECKSTEP validate the
 * shown page and copy its data into the step, then move the index, and DISPLAYSTEP builds and
 * fills the page for the new position. Steps must be added and the index set before the first
 * DISPLAYSTEP, which does nothing while the index lies outside 1 to stepCount().
 */
#include "exchange/kxassist.h"

#include <QDialog>

#include "platform/gui/controls.h"

namespace tamo::exchange {

namespace {

std::string kxAssistTabName(int step) { return "STEP" + std::to_string(step); }

const KXSTEPDATA kNoStepData;

}  // namespace

KXASSISTPAGE::KXASSISTPAGE(KXASSISTDIALOG& wizard, const std::string& resourceName)
    : _OXBASEDIALOG(wizard.window(), resourceName), wizard_(wizard) {}

KXASSISTDIALOG::KXASSISTDIALOG(QWidget* owner) : KXASSISTWIN(owner) {
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    on("PBNEXT", gui::Event::Clicked, [this] { PBNEXT(); });
    on("PBBACK", gui::Event::Clicked, [this] { PBBACK(); });
}

// The pages live in the wizard's window: they go first.
KXASSISTDIALOG::~KXASSISTDIALOG() { steps_.clear(); }

void KXASSISTDIALOG::addStep(std::int16_t kind) {
    Step step;
    step.kind = kind;
    steps_.push_back(std::move(step));
}

// Storing a page destroys the one the step held before. With noStore the page made here is
// destroyed on return and the answer is null, the same as for an unknown step.
KXASSISTPAGE* KXASSISTDIALOG::GETTAB(int step, bool noStore) {
    if (step == 0) step = current_;
    if (step < 1 || step > stepCount()) return nullptr;
    std::unique_ptr<KXASSISTPAGE> page = createPage(step);
    if (!page || noStore) return nullptr;
    steps_[step - 1].page = std::move(page);
    return steps_[step - 1].page.get();
}

void KXASSISTDIALOG::DISPLAYSTEP() {
    if (current_ < 1 || current_ > stepCount()) return;
    auto& tabs = get<gui::TabControl>("TABSTEP");
    while (tabs.pageCount() > 0) tabs.removePage(tabs.pageName(1));
    // Each visit shows a new page; the pages of earlier visits go.
    for (Step& s : steps_) s.page.reset();
    KXASSISTPAGE* page = GETTAB();
    if (!page) return;
    const std::string tab = kxAssistTabName(current_);
    tabs.addPage(tab, translateText(page->CAPTION(), "DIALOG_CAPTION"));
    page->TRANSLATE();
    tabs.attachPage(tab, *page);
    tabs.selectPage(tab);

    const Step& step = steps_[current_ - 1];
    if (step.kind == KSTEPFIRST)
        control("PBBACK")->hide();
    else
        control("PBBACK")->show();
    control("PBNEXT")->setCaption(translateText(step.kind == KSTEPLAST ? "&Fertig" : "&Weiter", "PUSHBUTTON"));
    // SETDATA comes last, with the page attached and the buttons set. A refusal on the first page
    // ends the dialog before it is shown, which SHOW checks for.
    if (!page->SETDATA(step.data)) (void)ENDDIALOG(2);
}

bool KXASSISTDIALOG::CHECKSTEP() {
    KXASSISTPAGE* page = currentPage();
    if (!page || !page->CHECKINPUT()) return false;
    steps_[current_ - 1].data = page->GETDATA();
    return true;
}

void KXASSISTDIALOG::PBNEXT() {
    if (!CHECKSTEP()) return;
    if (steps_[current_ - 1].kind == KSTEPLAST) {
        // When the task fails the wizard stays on the last page, with its input already stored,
        // and PBNEXT can be pressed again.
        if (EXECUTETASK()) (void)ENDDIALOG(0);
        return;
    }
    if (current_ >= stepCount()) return;
    ++current_;
    DISPLAYSTEP();
}

void KXASSISTDIALOG::PBBACK() {
    // The input must be valid to go back: what is stored is what comes back.
    if (current_ <= 1 || !CHECKSTEP()) return;
    --current_;
    DISPLAYSTEP();
}

// The reference points into the step list: a later addStep can invalidate it, and the next
// CHECKSTEP of that step changes what it shows.
const KXSTEPDATA& KXASSISTDIALOG::GETSTEPDATA(int step) const {
    if (step < 1 || step > stepCount()) return kNoStepData;
    return steps_[step - 1].data;
}

KXASSISTPAGE* KXASSISTDIALOG::currentPage() const {
    if (current_ < 1 || current_ > stepCount()) return nullptr;
    return steps_[current_ - 1].page.get();
}

void KXASSISTDIALOG::SHOW() {
    if (isEnded()) return;
    _OXBASEDIALOG::SHOW();
}

}  // namespace tamo::exchange
