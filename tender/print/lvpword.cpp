// The page model typed into a word-processing document: one section per
// section header of the model, each with its own copy of the template's
// page header filled with the print's values, an optional cover in front,
// and the document saved complete under the output name.
#include <string>
#include <variant>

#include "app/oxxl.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/office/docx.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/print/lvp.h"

namespace tamo::tender {

namespace {

bool lvpWordRefused(const std::string& file) {
    // With the reason where the file layer noted it for this file (a full disk).
    const auto failure = fs::lastWriteFailure();
    const std::string what = failure && fs::equalPaths(failure->file, file) ? app::notSavedDetail(file) : file;
    (void)app::MBOX(app::OYPARENTWINDOW(), app::_T("Kann Word-Dokument nicht erstellen:", "MBOX") + "\r\n" + what,
                    app::_T("Fehler", "MBOX"), gui::MB_OK | gui::MB_ICONSTOP | gui::MB_TASKMODAL, true);
    return false;
}

office::RunFont lvpRunFont(const OYWPFONT& font) {
    return {font._XCFONT, font._XFSIZE, font._XLBOLD, font._XLITALIC, font._XSIUNDERLINE};
}

}  // namespace

void LVP::pageProgress() { errMsg(">> Word >> Seite: " + std::to_string(_XIPAGE) + "/" + std::to_string(_XIPAGES)); }

bool LVP::PRINT() {
    office::WordDocument doc;
    if (!doc.fromTemplate(_XCOPTIONDOTFILE)) return lvpWordRefused(_XCOPTIONDOTFILE);
    // The new document stands in its first section with an empty paragraph.
    doc.newParagraph();
    _XIPAGE = 1;
    pageProgress();

    std::string lastId = KNIL;
    int lastFont = -1;
    bool afterHeader = false;
    const OYWPFONT* font = nullptr;
    for (const auto& entry : _XAOBJECTS) {
        if (const auto* header = std::get_if<OYWPHEADER>(&entry)) {
            if (header->_XISECTION > 1) {
                doc.newSection();
                doc.newParagraph();
                ++_XIPAGE;
                pageProgress();
            } else {
                doc.setStartPage(_XIOPTIONSTARTPAGE);
            }
            afterHeader = true;
            continue;
        }
        for (const auto& line : std::get<OYWPOBJECT>(entry)._XALINES) {
            if (line->_XLPAGEBREAK) {
                doc.pageBreak();
                ++_XIPAGE;
                pageProgress();
            }
            const bool newParagraph = line->_XCID != lastId || line->_XLPAGEBREAK;
            lastId = line->_XCID;
            if (!afterHeader) {
                if (newParagraph)
                    doc.newParagraph();
                else
                    doc.lineBreak();
            }
            if (newParagraph) doc.clearTabStops();
            for (const auto& item : line->_XAITEMS) {
                const OYWPTAB* tab = item._XITAB != 0 ? GETTAB(item._XITAB) : nullptr;
                // A stop at the left margin is where the line starts anyway;
                // Word keeps no stop there, so a typed tab would jump on to
                // the next stop and push every later item one stop further.
                const bool atMargin = tab && tab->_XFPOSITION <= 0;
                if (newParagraph && tab && !atMargin)
                    doc.addTabStop({CENTIMETERSTOPOINTS(tab->_XFPOSITION), tab->_XSIALIGNMENT});
                if (item._XIFONT != lastFont) {
                    font = GETFONT(item._XIFONT);
                    if (font) doc.setFont(lvpRunFont(*font));
                }
                lastFont = item._XIFONT;
                // The tab before an underlined text stays without the line.
                if (item._XITAB != 0 && !atMargin) doc.tab(false);
                doc.type(item._XCTEXT);
            }
            afterHeader = false;
        }
    }

    for (const auto& entry : _XAOBJECTS) {
        const auto* header = std::get_if<OYWPHEADER>(&entry);
        if (!header) continue;
        errMsg(">> Word >> Formatierung: " + header->_XCSECTION);
        doc.replaceInHeader(header->_XISECTION, {{"KXXT", _XCOPTIONTITLE},
                                                 {"KXXS", header->_XCSECTION},
                                                 {"KXXD", _XCOPTIONPRINTDATE},
                                                 {"KXXAG", _XOPA.CAUFTRAGGEBER()},
                                                 {"KXXAN", _XOPA.CAUFTRAGNEHMER()},
                                                 {"KXXPB", _XOPA._XCPROJEKTBEZ},
                                                 {"KXXPN", _XOPA._XCPROJEKTNUMMER},
                                                 {"KXXC", "[" + _XOPA._XCCURCUR + "]"}});
    }

    if (!_XCOPTIONCOVERFILE.empty()) {
        if (!doc.insertCover(_XCOPTIONCOVERFILE)) return lvpWordRefused(_XCOPTIONCOVERFILE);
        office::Replacements cover;
        for (int n = 1; n <= 5; ++n) cover.emplace_back("KXXAG" + std::to_string(n), _XOPA.CAUFTRAGGEBERLINE(n));
        for (int n = 1; n <= 5; ++n) cover.emplace_back("KXXAN" + std::to_string(n), _XOPA.CAUFTRAGNEHMERLINE(n));
        cover.insert(cover.end(), {{"KXXPB", _XOPA._XCPROJEKTBEZ},
                                   {"KXXPN", _XOPA._XCPROJEKTNUMMER},
                                   {"KXXORT", _XOPA._XCNL},
                                   {"KXXBA", _XOPA._XCBEARBEITER},
                                   {"KXXTEL", _XOPA._XCTELEFON},
                                   {"KXXFAX", _XOPA._XCTELEFAX},
                                   {"KXXBNR", _XOPA._XCBESTELLNR},
                                   {"KXXBD", _XOPA._XCBESTELLDATUM},
                                   {"KXXABT", _XOPA._XCABT}});
        doc.replaceInBody(1, cover);
    }

    // Written beside the target and renamed: a file that cannot be replaced
    // keeps its old content.
    if (!doc.save(_XCOPTIONOUTFILE)) return lvpWordRefused(_XCOPTIONOUTFILE);
    app::OPENOFFICEDOCUMENT(_XCOPTIONOUTFILE);
    return true;
}

}  // namespace tamo::tender
