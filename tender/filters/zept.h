#pragma once
// The block readers of a ZEPT offer file and the ZEPT import dialog. A ZEPT
// file is line-oriented text: a title block opens with "[Titeldatei:", its
// title record stands 9 lines further, and after the line "#VEPOS#" (in
// double quotes) follows one block per position up to "[TitelEnde]". The
// readers take their lines as they stand (the importing routine converts the
// lines it reads itself from the DOS character set); every read takes at
// most the first 150 characters of a line and drops the rest of it.
#include <cstdint>
#include <istream>
#include <string>

#include "app/ui/oxbasedialog.h"

namespace tamo::tender::filters {

// One line of a ZEPT file, cut after 150 characters; FALSE at the end of
// the file.
bool ZEPTREADLINE(std::istream& file, std::string& line);

class ZEPTTITEL {
public:
    // The file stands after the "[Titeldatei:" line just read.
    explicit ZEPTTITEL(std::istream& file) : file_(&file) {}
    void INIT(std::istream& file) { file_ = &file; }

    // Reads n lines; FALSE as soon as the file ends.
    bool SKIP(int n = 1);
    // The title number and text from the title record, then on to the
    // "#VEPOS#" line. FALSE, after the error box, when the record has not
    // exactly four fields.
    bool READ();

    std::int16_t _XSIRC = 0;
    std::string _XCOZ;
    std::string _XCDESCR;

private:
    std::istream* file_;
    std::string line_;
};

class ZEPTPOS {
public:
    // The file stands after the block's first line, which is handed over.
    ZEPTPOS(std::istream& file, std::string firstLine) { INIT(file, std::move(firstLine)); }
    void INIT(std::istream& file, std::string firstLine);

    // Reads n lines, removing every "\f" and, when asked, every double
    // quote; FALSE as soon as the file ends.
    bool SKIP(int n = 1, bool removeQuotes = true);
    // Fills the members from the block and leaves the file after its last
    // line. A file that ends inside the block leaves the rest at its start
    // values and _XSIRC kZeptBlockCut; a number too large to store leaves
    // its member 0 and _XSIRC kZeptNumberOutOfRange.
    void READ();

    static constexpr std::int16_t kZeptBlockCut = 1;
    static constexpr std::int16_t kZeptNumberOutOfRange = 2;

    bool _XLUSE = false;
    std::string _XCID;
    std::int16_t _XSIRC = 0;
    long _XIPOS = 0;
    std::string _XCPOS;
    bool _XLUPOS = false;
    double _XFMENGE = 0;
    std::string _XCVEPOS;
    std::string _XCKURZTEXT1, _XCKURZTEXT2;
    double _XFKOSTEN = 0;
    long _XIMONTAGEH = 0;
    double _XFMONTAGEM = 0;
    double _XFMATERIAL = 0;
    double _XFLOHN = 0;
    std::string _XCLANGTEXT;

private:
    std::istream* file_ = nullptr;
    std::string line_;
};

class ZEPTIMPORTWIN : public app::_OXBASEDIALOG {
public:
    explicit ZEPTIMPORTWIN(QWidget* owner) : _OXBASEDIALOG(owner, "ZEPTImportWIN") {}
};

// How the offer's structure becomes ordinal numbers: one title level from
// ZEPT with whole position numbers, or the position numbers read through an
// OZ mask. Status 0 after OK, 2 after cancel.
class ZEPTIMPORTDIALOG : public ZEPTIMPORTWIN {
public:
    explicit ZEPTIMPORTDIALOG(QWidget* owner);

    // The mask edit is enabled only while the mask choice is pressed.
    void MODECONTROLS();
    void BUTTONCLICK(const std::string& control);
    // With the mask choice the mask must be valid, else the error line says
    // so and the dialog stays; with the ZEPT choice the mask is "11PPPP".
    void PBOK();

    std::string _XCOZMASKE;
    bool _XLINTPOS = false;
};

}  // namespace tamo::tender::filters
