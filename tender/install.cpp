#include "tender/install.h"

#include "tender/editor/kxlvtab.h"
#include "tender/editor/lvdialog.h"
#include "tender/editor/lvpick.h"
#include "tender/editor/lvseek.h"
#include "tender/excelimport/excelimportdlg.h"
#include "tender/filters/admintools.h"
#include "tender/filters/kdximport.h"
#include "tender/filters/kxfilterdlg.h"
#include "tender/filters/kxlbe.h"
#include "tender/filters/kxzveh.h"
#include "tender/filters/morvenexport.h"
#include "tender/filters/orxlvalt.h"
#include "tender/filters/orxstammimport.h"
#include "tender/filters/orxtuka.h"
#include "tender/filters/pdapalm.h"
#include "tender/filters/zeptexport.h"
#include "tender/filters/zeptimport.h"
#include "tender/gaeb/gaeboutdlg.h"
#include "tender/gaeb/kxgaebindlg.h"
#include "tender/kxsetdlg.h"
#include "tender/legacy/gaebsadlg.h"
#include "tender/model/kxtables.h"
#include "tender/print/lvpdialog.h"
#include "tender/reports/kxreportdialog.h"
#include "tender/revisions/kxavagwdlg.h"
#include "tender/revisions/kxmandlg.h"
#include "tender/revisions/kxrevs.h"
#include "tender/revisions/revisionlistlinks.h"
#include "tender/textsources/dbd.h"
#include "tender/textsources/oxmateditdialog.h"
#include "tender/textsources/stlb.h"
#include "tender/textsources/stlbbrowser.h"
#include "tender/textsources/zvehdialogs.h"

namespace tamo::tender {

void install() {
    // Project settings dialog: the main window's project-data command, KXGETPA and service 791.
    installSettingsDialog();
    installTableChecks();
    // Bill-of-quantities editor: the main window's command in place of its notice.
    installEditorDialog();
    // Excel import of a bill of quantities: the main window's command in place of its notice.
    installExcelImportDialog();
    // GAEB export: the main window's export commands and the result manager's take-off.
    installGaebExportDialog();
    // GAEB import: service 801 and the main window's import command in place of the notice.
    installGaebImportDialog();
    // The editor's report dialog ("&Druckausgabe") in place of its notice.
    reports::installReportDialog();
    installWordPrintDialogs();
    // Its pages (position, bidder prices, discounts, supplements) in place of the built-in empty ones.
    installPositionTab();
    // Position pickers (browser, link dialogs, editor copy) and the search over positions.
    installPositionPickers();
    installSeekEngine();
    // The group manager behind the position page's "Grund/Wahl ..." in place of its notice.
    installGroupManager();
    // The revision list and groups of the tendering model; it keeps the search above.
    revisions::installRevisionList();
    // The standard text books behind the position page's standard-text codes
    // in place of the built-in that finds none.
    installStandardTextBooks();
    installStandardTextBrowser();
    // The outside catalogue text library behind the source "StLB-Bau" in
    // place of the binding that is never logged in (after the text books,
    // whose links it passes on).
    installCatalogueTextLibrary();
    // The ZVEH catalogue dialog behind the position page's "EinheitsPreis ..." and "Wählen ...".
    installZvehDialog();
    // The master-position editor behind its "Stammpositionen editieren ...".
    installOxmatEditDialog();
    // The revision manager (service 803, the base button of the materials tab) in place of its notice.
    revisions::installRevisionManager();
    // The company-interface filter dialog of the import, export and tools
    // commands, and the log viewer the filters and exchange dialogs open.
    filters::installFilterDialogs();
    // The catalogue filters of the launcher: the ZVEH catalogue import and
    // the catalogue transfers into the revision, and the refresh of the
    // positions taken from the outside catalogue text library.
    filters::installCatalogueFilters();
    filters::installLbeFilters();
    // The ZEPT offer-file export and import of the customer VELSK.
    filters::installZeptFilters();
    filters::installZeptImportFilter();
    // The list of ordinal numbers the re-imported offer's bill lacks.
    legacy::installLegacyImportDialogs();
    // The KDX exchange-file import.
    filters::installKdxFilter();
    // The MORVEN export and import and the take-off filters of the customer ORX.
    filters::installMorvenFilters();
    filters::installOrxTakeOffFilters();
    filters::installOrxOldBoqFilter();
    filters::installOrxMasterDataFilters();
    filters::installPdaPalmFilters();
    // The administration tools: project-wide mask change, rooms, read timing.
    filters::installAdminToolFilters();
}

}  // namespace tamo::tender
