/*
 * Runs the file and folder choosers as modal Qt dialogs and returns the chosen paths as strings.
 * Each chooser first offers its request to the test hook and, when that answers, returns the
 * answer without creating a window or asking anything. Otherwise it makes sure the application
 * exists, builds a dialog, sets it up through the shared preparation and then adds its own modes.
 * Open and save loop: if the user declines to name a missing file, a fresh dialog is built from
 * the same options.
 */
#include "platform/gui/filedialog.h"

#include "platform/gui/application.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>

#include <algorithm>

namespace tamo::gui {

namespace {

QString qstr(const std::string& s) { return QString::fromStdString(s); }

// "Tabellen" + "*.dbf;*.ntx" -> "Tabellen (*.dbf *.ntx)"
QStringList nameFilters(const FileDialogOptions& o) {
    QStringList out;
    for (const auto& [desc, pat] : o.filters) {
        // Qt separates the patterns inside the parentheses by spaces. The order of the filters is
        // kept, since filterIndex counts on it.
        QString p = qstr(pat);
        p.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << qstr(desc) + QStringLiteral(" (") + p + QLatin1Char(')');
    }
    return out;
}

// Only these fields reach the test hook; multiSelect, filterIndex, fileMustExist and defaultExt do
// not.
test::FileRequest request(const char* kind, const FileDialogOptions& o) {
    test::FileRequest r;
    r.kind = kind;
    r.caption = o.caption;
    r.initialDir = o.initialDir;
    r.fileName = o.fileName;
    r.filters = o.filters;
    r.overwritePrompt = o.overwritePrompt;
    r.createPrompt = o.createPrompt;
    return r;
}

}  // namespace

void prepareFileDialog(QFileDialog& dlg, const FileDialogOptions& o) {
    // Comes first because the tree view looked up below exists only in Qt's own dialog, not in the
    // platform's.
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setViewMode(QFileDialog::Detail);
    // The columns take the width their texts need (size with its unit, the
    // date with its time); the name column takes the rest.
    if (auto* tree = dlg.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* h = tree->header();
        // Otherwise the last column would also claim spare width, which is meant for the name
        // column alone.
        h->setStretchLastSection(false);
        h->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int c = 1; c < h->count(); ++c) h->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    }
    // Room for long names beside them, within the screen.
    const QFontMetrics fm(dlg.font());
    int width = fm.horizontalAdvance(QLatin1Char('M')) * 100, height = fm.height() * 30;
    if (const QScreen* sc = dlg.screen() ? dlg.screen() : QGuiApplication::primaryScreen()) {
        // With an M 12 pixels wide the wish is 1200; on a screen with 1280 available it is cut to
        // 1152. The resize below only ever enlarges the dialog.
        width = std::min(width, sc->availableGeometry().width() * 9 / 10);
        height = std::min(height, sc->availableGeometry().height() * 9 / 10);
    }
    dlg.resize(std::max(dlg.width(), width), std::max(dlg.height(), height));
    if (!o.caption.empty()) dlg.setWindowTitle(qstr(o.caption));
    if (!o.initialDir.empty()) dlg.setDirectory(qstr(o.initialDir));
    QStringList f = nameFilters(o);
    if (!f.isEmpty()) {
        dlg.setNameFilters(f);
        // The index counts from 1, so 2 picks f[1]; anything out of range leaves Qt's own choice.
        // The filters must be set before one can be selected.
        if (o.filterIndex >= 1 && o.filterIndex <= f.size()) dlg.selectNameFilter(f[o.filterIndex - 1]);
    }
    // A proposed name of "*.*" or a pattern is a filter, not a name.
    if (!o.fileName.empty() && o.fileName.find_first_of("*?") == std::string::npos) dlg.selectFile(qstr(o.fileName));
}

namespace {
void setup(QFileDialog& dlg, const FileDialogOptions& o) { prepareFileDialog(dlg, o); }
}  // namespace

std::vector<std::string> openFileDialog(QWidget* owner, const FileDialogOptions& opt) {
    std::vector<std::string> paths;
    // Asked before ensureApplication, so an answered request needs no application.
    if (test::answerFileDialog(request("open", opt), paths)) return paths;
    ensureApplication();
    for (;;) {
        QFileDialog dlg(owner);
        setup(dlg, opt);
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        // ExistingFile would refuse a missing name inside the dialog, so createPrompt switches to
        // AnyFile to let the name through to the question below. multiSelect takes precedence over
        // both.
        dlg.setFileMode(opt.multiSelect                            ? QFileDialog::ExistingFiles
                        : (opt.fileMustExist && !opt.createPrompt) ? QFileDialog::ExistingFile
                                                                   : QFileDialog::AnyFile);
        if (dlg.exec() != QDialog::Accepted) return {};
        paths.clear();
        for (const auto& f : dlg.selectedFiles()) paths.push_back(f.toStdString());
        // The question is asked for a single path only. Yes just returns the path; the file is not
        // created here.
        if (opt.createPrompt && paths.size() == 1 && !QFileInfo::exists(qstr(paths[0]))) {
            std::string name = QFileInfo(qstr(paths[0])).fileName().toStdString();
            int a = messageBox(
                owner, name + "\n" + ownText(kFileMissingText, "MBOX") + "\n" + ownText(kCreateFileText, "MBOX"),
                opt.caption.empty() ? ownText(kOpenCaption, "MBOX") : opt.caption, MB_YESNO | MB_ICONEXCLAMATION);
            if (a != IDYES) continue;
        }
        return paths;
    }
}

std::string saveFileDialog(QWidget* owner, const FileDialogOptions& opt) {
    std::vector<std::string> paths;
    if (test::answerFileDialog(request("save", opt), paths)) return paths.empty() ? std::string() : paths.front();
    ensureApplication();
    for (;;) {
        QFileDialog dlg(owner);
        setup(dlg, opt);
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        // Qt appends this only to a name without an extension: with "dbf", "kunden" becomes
        // "kunden.dbf". The path checked below already includes it.
        if (!opt.defaultExt.empty()) dlg.setDefaultSuffix(qstr(opt.defaultExt));
        // The Qt option is the negative of ours. Qt asks about existing files and the code below
        // about missing ones, so a name never raises both questions.
        dlg.setOption(QFileDialog::DontConfirmOverwrite, !opt.overwritePrompt);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
        std::string path = dlg.selectedFiles().front().toStdString();
        if (opt.createPrompt && !QFileInfo::exists(qstr(path))) {
            std::string name = QFileInfo(qstr(path)).fileName().toStdString();
            int a = messageBox(
                owner, name + "\n" + ownText(kFileMissingText, "MBOX") + "\n" + ownText(kCreateFileText, "MBOX"),
                opt.caption.empty() ? ownText(kSaveCaption, "MBOX") : opt.caption, MB_YESNO | MB_ICONEXCLAMATION);
            if (a != IDYES) continue;
        }
        return path;
    }
}

std::string folderDialog(QWidget* owner, const std::string& caption, const std::string& startDir) {
    FileDialogOptions o;
    o.caption = caption;
    o.initialDir = startDir;
    std::vector<std::string> paths;
    if (test::answerFileDialog(request("folder", o), paths)) return paths.empty() ? std::string() : paths.front();
    ensureApplication();
    QFileDialog dlg(owner);
    setup(dlg, o);
    dlg.setFileMode(QFileDialog::Directory);
    // Qt honours this option only in Directory mode, which is why the mode is set just before.
    dlg.setOption(QFileDialog::ShowDirsOnly, true);
    // Cancelling and an empty selection both give an empty string. No question follows the choice,
    // so no loop is needed here.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    return dlg.selectedFiles().front().toStdString();
}

}  // namespace tamo::gui
