/*
 * Shows modal message boxes described by Windows-style flag bits and turns the pressed button into
 * an ID code. messageBox() first offers each call to the test hook, which may supply the answer;
 * otherwise buildBox() fills a FittedBox, exec() runs it, and the clicked button is looked up in
 * the pointer-to-code list that buildBox() returned. Real boxes, messageBoxButtons() and
 * ownTexts() all take their buttons from buttonsFor(). Button texts pass through the shared
 * translator while a box is built, so it has to be set before that.
 */
#include "platform/gui/messagebox.h"

#include "platform/gui/application.h"
#include "platform/gui/boxcount.h"
#include "platform/gui/render.h"
#include "platform/gui/testhooks.h"
#include "platform/gui/testscript.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace tamo::gui {

namespace {

struct Btn {
    int id;
    const char* text;
    QMessageBox::ButtonRole role;
};

TextTranslator& textTranslator() {
    static TextTranslator t;
    return t;
}

std::string buttonText(const char* text) { return ownText(text, "PUSHBUTTON"); }

// The order counts: MB_DEFBUTTON2 and MB_DEFBUTTON3 pick by position in this list. The low four
// bits are one number, not separate flags: 0x3 is Yes/No/Cancel, not 0x1 and 0x2 together. A value
// without a case, such as 0x7, gives a lone OK.
std::vector<Btn> buttonsFor(unsigned flags) {
    const Btn ok{IDOK, "OK", QMessageBox::AcceptRole};
    const Btn cancel{IDCANCEL, "Abbrechen", QMessageBox::RejectRole};
    const Btn yes{IDYES, "&Ja", QMessageBox::YesRole};
    const Btn no{IDNO, "&Nein", QMessageBox::NoRole};
    const Btn retry{IDRETRY, "&Wiederholen", QMessageBox::AcceptRole};
    const Btn abort{IDABORT, "&Abbrechen", QMessageBox::RejectRole};
    const Btn ignore{IDIGNORE, "&Ignorieren", QMessageBox::AcceptRole};
    switch (flags & 0xF) {
    case MB_OKCANCEL: return {ok, cancel};
    case MB_ABORTRETRYIGNORE: return {abort, retry, ignore};
    case MB_YESNOCANCEL: return {yes, no, cancel};
    case MB_YESNO: return {yes, no};
    case MB_RETRYCANCEL: return {retry, cancel};
    default: return {ok};
    }
}

}  // namespace

void setTextTranslator(TextTranslator translator) { textTranslator() = std::move(translator); }

std::string ownText(const std::string& text, const std::string& category) {
    return textTranslator() ? textTranslator()(text, category) : text;
}

std::vector<std::pair<std::string, std::string>> ownTexts() {
    std::vector<std::pair<std::string, std::string>> out;
    // These three sets hold all seven buttons between them; Cancel is in two, so its text is
    // listed twice.
    for (unsigned set : {MB_OKCANCEL, MB_ABORTRETRYIGNORE, MB_YESNOCANCEL})
        for (const auto& b : buttonsFor(set)) out.emplace_back("PUSHBUTTON", b.text);
    for (const char* t : {kFileMissingText, kCreateFileText, kOpenCaption, kSaveCaption}) out.emplace_back("MBOX", t);
    return out;
}

std::vector<std::string> messageBoxButtons(unsigned flags) {
    std::vector<std::string> out;
    for (const auto& b : buttonsFor(flags)) out.push_back(buttonText(b.text));
    return out;
}

namespace {

// A message box as wide as its longest line needs, up to the screen's width;
// longer lines wrap, a long path at its separators. Qt's own box keeps to a
// fixed share of the screen.
class FittedBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

    // The text with break chances after the separators of words too long
    // for a line of `room` pixels.
    static QString breakable(const QString& text, const QFontMetrics& fm, int room) {
        // The break chance is a zero-width space, invisible unless the line wraps there. If too
        // wide, "C:\data\a_b.txt" may break after each backslash, the underscore and the dot;
        // words that fit stay untouched.
        QString out;
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (int l = 0; l < lines.size(); ++l) {
            if (l) out += QLatin1Char('\n');
            const QStringList words = lines[l].split(QLatin1Char(' '));
            for (int w = 0; w < words.size(); ++w) {
                if (w) out += QLatin1Char(' ');
                const QString& word = words[w];
                if (fm.horizontalAdvance(word) <= room) {
                    out += word;
                    continue;
                }
                for (QChar c : word) {
                    out += c;
                    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('_') ||
                        c == QLatin1Char('-') || c == QLatin1Char('.'))
                        out += QChar(0x200B);
                }
            }
        }
        return out;
    }

    void setFittedText(const QString& text) {
        // Keeps the text without break chances, so that each fit() measures and breaks the
        // original and no zero-width spaces pile up.
        text_ = text;
        setText(text);
    }

    // Sets the box's size from its text; again whenever Qt lays it out anew.
    void fit() {
        // The changes below can cause layout events, and event() answers those with fit() again;
        // the flag stops such nested calls.
        if (fitting_) return;
        fitting_ = true;
        QLabel* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        const QScreen* sc = screen() ? screen() : QGuiApplication::primaryScreen();
        if (label && sc) {
            const int screenWidth = sc->availableGeometry().width();
            const QFontMetrics fm(label->font());
            // What the box needs besides its text: icon, margins, spacing.
            const int besides = std::max(0, sizeHint().width() - label->sizeHint().width());
            // With a 1920 pixel screen and 100 pixels besides the text, room is 1780: a widest
            // line of 500 gives a label of 504, one of 3000 gives 1780 and wraps.
            const int room = std::max(200, screenWidth - 40 - besides);
            int widest = 0;
            for (const QString& line : text_.split(QLatin1Char('\n')))
                widest = std::max(widest, fm.horizontalAdvance(QString(line).remove(QLatin1Char('\r'))));
            const int labelWidth = std::min(widest + 4, room);
            label->setWordWrap(true);
            const QString shown = breakable(text_, fm, room);
            // fit() also runs after layout requests, so an unchanged text is not set again;
            // otherwise each pass could ask for the next.
            if (label->text() != shown) label->setText(shown);
            label->setMinimumWidth(labelWidth);
            label->setMaximumWidth(labelWidth);
            if (layout()) layout()->activate();
            const int width = std::min(
                std::max(layout() ? layout()->totalMinimumSize().width() : 0, labelWidth + besides), screenWidth);
            // Wrapped text grows taller as it gets narrower, so the height is asked for at the
            // final width.
            int height = layout() && layout()->hasHeightForWidth()
                             ? layout()->totalHeightForWidth(width)
                             : (layout() ? layout()->totalSizeHint().height() : 0);
            height = std::min(std::max(height, sizeHint().height()), sc->availableGeometry().height());
            setFixedSize(width, height);
        }
        fitting_ = false;
    }

protected:
    bool event(QEvent* e) override {
        // Qt goes first because its own handling may resize the box; fit() then has the last word.
        const bool r = QMessageBox::event(e);
        if (e->type() == QEvent::LayoutRequest || e->type() == QEvent::FontChange) fit();
        return r;
    }
    void showEvent(QShowEvent* e) override {
        QMessageBox::showEvent(e);
        fit();
    }

private:
    QString text_;
    bool fitting_ = false;
};

// The box as it is shown; its buttons with their answer codes.
std::vector<std::pair<QAbstractButton*, int>> buildBox(FittedBox& box, const std::string& text,
                                                       const std::string& caption, unsigned flags) {
    box.setWindowTitle(QString::fromStdString(caption));
    box.setFittedText(QString::fromStdString(text));
    // The icon bits are a number too: 0x30 is the warning, not 0x10 with 0x20. Flags 0x134 thus
    // mean Yes/No, a warning icon and No as default.
    switch (flags & 0xF0) {
    case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONASTERISK: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    if (flags & (MB_TOPMOST | MB_SYSTEMMODAL)) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.setWindowModality(Qt::ApplicationModal);

    auto btns = buttonsFor(flags);
    // Same order as buttonsFor(), which the default index relies on. The box owns the buttons, so
    // the pointers are good only while it lives.
    std::vector<std::pair<QAbstractButton*, int>> map;
    QAbstractButton* escape = nullptr;
    for (const auto& b : btns) {
        QPushButton* pb = box.addButton(QString::fromStdString(buttonText(b.text)), b.role);
        map.emplace_back(pb, b.id);
        // Cancel wins wherever it stands; No serves only until a Cancel turns up.
        // Abort/Retry/Ignore has neither, so there the choice is left to Qt.
        if (b.id == IDCANCEL || (b.id == IDNO && !escape)) escape = pb;
    }
    if (!escape && btns.size() == 1) escape = map.front().first;
    if (escape) box.setEscapeButton(escape);
    // An index past the end, such as MB_DEFBUTTON3 with two buttons, sets no default here.
    size_t def = (flags & 0xF00) == MB_DEFBUTTON2 ? 1 : (flags & 0xF00) == MB_DEFBUTTON3 ? 2 : 0;
    if (def < map.size()) box.setDefaultButton(static_cast<QPushButton*>(map[def].first));
    return map;
}

// Reviewers collect a picture of every box a run answers, as of every dialog
// (TAMO_GUI_PNG_DIR): "MBOX-<n>.png", counted per process.
void saveBoxPicture(QWidget* owner, const std::string& text, const std::string& caption, unsigned flags) {
    const char* dir = std::getenv("TAMO_GUI_PNG_DIR");
    if (!dir || !*dir) return;
    ensureApplication();
    static int n = 0;
    FittedBox box(owner);
    buildBox(box, text, caption, flags);
    // This box is never shown, so showEvent() does not run and the size must be fitted by hand
    // before the grab.
    box.fit();
    const std::string path = std::string(dir) + "/MBOX-" + std::to_string(++n) + ".png";
    if (savePng(box.grab().toImage(), path)) {
        (void)saveWidgetTexts(&box, path);  // for the reviewers only, as the picture
        test::record({"png", path});
    }
}

}  // namespace

namespace {
std::atomic<unsigned long> gBoxesShown{0};
}  // namespace

unsigned long messageBoxesShown() { return gBoxesShown.load(std::memory_order_relaxed); }

int messageBox(QWidget* owner, const std::string& text, const std::string& caption, unsigned flags) {
    gBoxesShown.fetch_add(1, std::memory_order_relaxed);
    // Preset so that a hook which answers without writing a code yields Cancel.
    int answer = IDCANCEL;
    if (test::answerMessageBox(text, caption, flags, answer)) {
        saveBoxPicture(owner, text, caption, flags);
        return answer;
    }
    ensureApplication();
    // Offscreen nobody sees the box: say on stderr what the program waits for.
    if (isHeadless()) std::fprintf(stderr, "tamocad: waiting for box \"%s\": %s\n", caption.c_str(), text.c_str());

    FittedBox box(owner);
    auto map = buildBox(box, text, caption, flags);
    box.exec();
    // Buttons are matched by pointer, since exec() returns no ID code for buttons added with a
    // custom text.
    QAbstractButton* clicked = box.clickedButton();
    for (auto& [b, id] : map)
        if (b == clicked) return id;
    // Closed without a button
    for (int want : {IDCANCEL, IDNO, IDOK})
        for (auto& [b, id] : map)
            if (id == want) return id;
    // Reached only for Abort/Retry/Ignore, the one set with none of the three codes above.
    return IDCANCEL;
}

}  // namespace tamo::gui
