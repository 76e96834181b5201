/*
 * Supplies the program's own data objects, rule methods and dialogs to callers that reach them
 * through schematicData(). The makers hand the caller a new object on each call, so two callers
 * share no state through them. installSchematicData has to run before schematic data is asked for,
 * because until then the built-in answers.
 */
#include "boards/schematicsetup.h"

#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "boards/oxvattdefdlg.h"
#include "boards/oxvattedit.h"
#include "boards/oxvdialogs.h"

namespace tamo::boards {

std::shared_ptr<OXVDATA> SCHEMATICDATA::makeSymbolData(const std::string& mode) {
    auto data = std::make_shared<OXVDATA>(mode);
    data->INIT(mode);
    return data;
}
std::shared_ptr<OXATTDEFS> SCHEMATICDATA::makeAttDefs() { return std::make_shared<OXATTDEFS>(); }
std::shared_ptr<OXATTVALS> SCHEMATICDATA::makeAttVals() {
    // Without an application object the first folder is passed as an empty string; the project
    // folder is passed either way.
    const app::OYSETUP* s = app::appObject();
    return std::make_shared<OXATTVALS>(s ? s->CSOFT2() : std::string(), app::currentProjectDirectory());
}
std::shared_ptr<OXVMATKL> SCHEMATICDATA::makeTerminalRules() { return std::make_shared<OXVMATKL>(); }

std::unique_ptr<OXAUTOATTMETHOD> SCHEMATICDATA::makeAutoAttMethod(const std::string& className, AUTOATTCLIENT& client) {
    if (className == "OXAUTOATTMETHODDEFAULTS") return std::make_unique<OXAUTOATTMETHODDEFAULTS>(client);
    if (className == "OXAUTOATTMETHODBMKZ") return std::make_unique<OXAUTOATTMETHODBMKZ>(client);
    if (className == "OXAUTOATTMETHODLQINTERN") return std::make_unique<OXAUTOATTMETHODLQINTERN>(client);
    if (className == "OXAUTOATTMETHODLEISTUNG") return std::make_unique<OXAUTOATTMETHODLEISTUNG>(client);
    if (className == "OXAUTOATTMETHODKLEMMEN") return std::make_unique<OXAUTOATTMETHODKLEMMEN>(client);
    // A name not matched above falls through to the built-in, which keeps its own rule reachable
    // and gives none for a name it doesn't have.
    return SCHEMATICDATALINKS::makeAutoAttMethod(className, client);
}

SymbolChoice SCHEMATICDATA::OXVINSDIALOG(QWidget* owner, bool calledByCad, const std::string& startPath,
                                         const std::string& mode) {
    SymbolChoice choice;
    boards::OXVINSDIALOG dlg(owner, calledByCad, startPath, mode);
    // The constructor already reports a failed opening, so the dialog isn't shown and the caller
    // gets the default status -1 with an empty symbol.
    if (dlg._XSIRC == -1) return choice;
    dlg.SHOW();
    choice.status = dlg._XSIRC;
    // The symbol is copied only on OK; after a cancel the caller sees the status and an empty
    // path.
    if (dlg._XSIRC == 0) choice.symbol = dlg._XCSYMBOL;
    return choice;
}

std::unique_ptr<OXVATTEDITTABDIALOG> SCHEMATICDATA::makeAttEditTab(QWidget* parent, AUTOATTCLIENT& owner, bool,
                                                                   bool generatedOnly) {
    return std::make_unique<OXVATTEDITTABWIN>(parent, owner, generatedOnly);
}

void installSchematicData() {
    // The door doesn't own what it is given, so the object has to outlive every use. A function
    // static does, and a second call installs the same object again.
    static SCHEMATICDATA links;
    setSchematicData(&links);
    installSchematicDialogs();
    installAttDefDialogs();
    installAttEditDialogs();
}

}  // namespace tamo::boards
