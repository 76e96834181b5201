#include "langdlg/oxucdlg.h"

#include "platform/gui/messagebox.h"

#include <QDialog>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QString>
#include <QWidget>

#include <cstdio>

namespace tamo::oxuc {

namespace {

std::string utf8(const std::u16string& text) { return QString::fromStdU16String(text).toStdString(); }
std::u16string utf16(const std::string& text) { return QString::fromStdString(text).toStdU16String(); }

std::string formatted(const char* format, int a, int b = 0) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

}  // namespace

CoxucDlg::CoxucDlg(QWidget* parent, const std::string& sourcePath, const std::string& targetPath)
    : Dialog(parent, "IDD_OXUC_DIALOG"), table_(std::make_unique<CoxucTable>(kTableCapacity, sourcePath, targetPath)) {
    setClassName("CoxucDlg");
    // A missing work list leaves the table empty; the dialog opens all the same.
    (void)table_->Load(0);
    current_ = 1;
    on("PBFIRST", gui::Event::Clicked, [this] { OnFirst(); });
    on("PBPREVIOUS", gui::Event::Clicked, [this] { OnPrevious(); });
    on("PBNEXT", gui::Event::Clicked, [this] { OnNext(); });
    on("PBLAST", gui::Event::Clicked, [this] { OnLast(); });
    on("PBOK", gui::Event::Clicked, [this] { OnOK(); });
}

CoxucDlg::~CoxucDlg() = default;

int CoxucDlg::DoModal() {
    OnInitDialog();
    return execModal();
}

bool CoxucDlg::OnInitDialog() {
    // The library's icon serves as big and small icon, minimised and dragged.
    window()->setWindowIcon(QIcon(QStringLiteral(":/oxuc/128.png")));
    // Centred on the owner, or on the screen without one.
    QDialog* w = window();
    QRect area;
    if (QWidget* owner = ownerWindow())
        area = owner->window()->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid()) w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
    ShowEntry();
    showUntranslated();
    return true;
}

void CoxucDlg::ShowEntry() {
    get<gui::Edit>("EDSOURCE").setText(utf8(table_->GetSource(current_)));
    get<gui::Edit>("EDTRANSLATION").setText(utf8(table_->GetTranslation(current_)));
    get<gui::Edit>("EDPOSITION").setText(formatted("%i / %i", current_, table_->count()));
}

void CoxucDlg::showUntranslated() {
    get<gui::Edit>("EDUNTRANSLATED").setText(formatted("untranslated: %i", table_->CountUntranslated()));
}

void CoxucDlg::StoreEntry() {
    // Outside the table (an empty work list) the setters store nothing.
    (void)table_->SetSource(current_, utf16(get<gui::Edit>("EDSOURCE").text()));
    (void)table_->SetTranslation(current_, utf16(get<gui::Edit>("EDTRANSLATION").text()));
    showUntranslated();
}

void CoxucDlg::OnFirst() {
    StoreEntry();
    current_ = 1;
    ShowEntry();
}

void CoxucDlg::OnPrevious() {
    StoreEntry();
    if (current_ == 1) return;
    --current_;
    ShowEntry();
}

void CoxucDlg::OnNext() {
    StoreEntry();
    if (current_ == table_->count()) return;
    ++current_;
    ShowEntry();
}

void CoxucDlg::OnLast() {
    StoreEntry();
    current_ = table_->count();
    ShowEntry();
}

void CoxucDlg::OnOK() {
    StoreEntry();
    // The typed translations live only in the table: the dialog stays open
    // while they cannot reach the file.
    if (!table_->SaveMerged()) {
        gui::messageBox(window(), "The translation table " + table_->targetPath() + " cannot be written.", kOxucCaption,
                        gui::MB_OK | gui::MB_ICONSTOP);
        return;
    }
    endDialog(1);
}

}  // namespace tamo::oxuc
