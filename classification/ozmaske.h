#pragma once
// The ordinal-number (OZ) mask of a bill of quantities: analysis of the mask
// text into title-level, position and index widths, and every conversion and
// counting operation on OZs. The ordering systems of the classification
// derive their own mask from it and replace only the analysis.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tamo::classification {

// The program-wide lead-zero switch of the dotted OZ forms ("KX.INI"
// [Format] "OZLead0"): read once on first use unless the start routine set it.
bool ozLead0();
void setOzLead0(bool on);
// Forgets the switch so the next use reads the setting again.
void resetOzLead0();

// The fields of a position record that the display and print forms read.
struct OZPOSITIONKEY {
    std::string OZ;
    std::string LB_UB;
    std::string UPOS;
    std::string POSART1;
    std::string POSART2;
};

class OZMASKE {
public:
    // The analysed mask: title-level widths in level order, position width, index width.
    struct Analysed {
        std::vector<int> levels;
        int position = 0;
        int index = 0;
    };

    explicit OZMASKE(std::string_view maskText);
    // A mask derived from sample dotted OZs (padding on).
    explicit OZMASKE(const std::vector<std::string>& dottedOzs);
    virtual ~OZMASKE() = default;

    const std::string& COZMASKE() const { return mask_; }
    const Analysed& AOZMASKE() const { return analysed_; }
    std::int16_t STUFIG() const { return levelCount_; }
    std::int16_t SITITELSIZE() const { return titleSize_; }
    int SIZEWITHOUTINDEX() const { return titleSize_ + analysed_.position; }
    bool HASINDEX() const { return analysed_.index != 0; }
    std::int16_t maximumLength() const { return maxLength_; }
    // Width of a title level (0 outside 1..STUFIG).
    int levelWidth(int level) const;

    // The most digits one part of an OZ may have: every part is counted in
    // a 64-bit whole number.
    static constexpr int kMaxPartDigits = 18;
    static constexpr const char* kPartTooLong = "Ungültige OZ-Maske: eine Stufe hat mehr als 18 Stellen.";

    virtual bool ANALYZEOZMASKE();
    // Counts the first run of `part` (one character, or a short text repeated)
    // in the mask: slot 1 appends a level, 2 sets the position, 3 the index width.
    // A run longer than kMaxPartDigits is refused: false, and _XCERRMSG says why.
    bool CHECKOZMASKEPART(std::string_view part, int slot);
    bool FORMATOZMASKE();
    std::string GETOZMASKEFROMOZS(const std::vector<std::string>& dottedOzs, bool pad = true) const;

    // Forms.
    std::string OZEXTERN2INTERN(std::string_view dotted, bool keepZeroLevels = false) const;
    std::string OZINTERN2EXTERN(std::string_view oz) const;
    std::string TITELOZEXTERN2INTERN(std::string_view dotted) const;
    std::string TITELOZINTERN2EXTERN(std::string_view oz) const;
    std::string EXTRACTTITELFROMOZ(std::string_view oz) const;
    std::string EXTRACTOZ1FROMOZ(std::string_view oz) const;
    std::string EXTRACTPOSFROMOZ(std::string_view oz) const;
    std::string EXTRACTINDEXFROMOZ(std::string_view oz) const;
    static std::string POSOZINTERN2EXTERN(std::string_view digits);
    static std::string INDEXOZINTERN2EXTERN(std::string_view index);
    static bool ISVROZ(std::string_view oz);
    std::string OZINTERN2DSP(std::string_view oz, std::string_view lbub, std::string_view upos) const;
    std::string OZINTERN2DSP(const OZPOSITIONKEY& record) const;
    std::string OZINTERN2PRINT(std::string_view oz, std::string_view lbub, std::string_view upos,
                               std::string_view posart1, std::string_view posart2) const;
    std::string OZINTERN2PRINT(const OZPOSITIONKEY& record) const;
    std::string OZINTERN2PRINTNOPOSART(std::string_view oz, std::string_view lbub, std::string_view upos) const;
    std::string OZINTERN2PRINTNOPOSART(const OZPOSITIONKEY& record) const;
    static std::string BUILDPOSART(std::string_view posart1, std::string_view posart2);
    static std::string BUILDPOSART(const OZPOSITIONKEY& record);
    std::string BUILDKEYBOARDSTRING(std::string_view oz, std::string_view lbub, std::string_view upos) const;
    bool ANALYZEKEYBOARDINPUT(std::string_view text);
    std::string TITELOZOLD2NEW(long long level1, long long level2) const;
    std::string OZOLD2NEW(long long level1, long long level2, long long position, std::string_view index = {}) const;

    // Counting.
    int THISTITELSTUFIG(std::string_view oz) const;
    std::string GETTITELOZPARTS(std::string_view oz, int fromLevel, int toLevel) const;
    std::string DECREASETITELLEVEL(std::string_view oz) const;
    std::string INCREASETITEL(std::string_view oz, long long step) const;
    std::string INCREASETITELLEVEL(std::string_view oz, int level, long long step) const;
    std::string SETTITELLEVELVAL(std::string_view oz, int level, long long value) const;
    long long GETMAXTITELLEVELVAL(int level) const;
    std::string GETMINTITELLEVEL(int level) const;
    std::string FORMATOZPART(long long number, int level) const;
    std::string BUILDOZ(std::string_view title, long long position, std::string_view index) const;
    long long INCREASEPOS(long long position, long long step) const;
    long long GETMAXPOSVAL() const;
    long long IMAXPOS() const { return GETMAXPOSVAL(); }

    std::int16_t _XSIRC = 0;
    // Why the mask was refused, when a message says more than "invalid" (German; empty otherwise).
    std::string _XCERRMSG;
    std::string _XCKI_UPOS;
    std::string _XCKI_LBUB;
    std::string _XCKI_OZ;

protected:
    struct Deferred {};
    // For subclasses with their own analysis: they call INIT from their constructor.
    explicit OZMASKE(Deferred) {}
    void INIT(std::string_view maskText);

    std::string mask_;
    Analysed analysed_;
    std::int16_t levelCount_ = 0;
    std::int16_t partCount_ = 0;
    std::int16_t titleSize_ = 0;
    std::int16_t maxLength_ = 9;

private:
    void readMaximumLength();
};

// The box text of a mask an import cannot take, in the edition's words and
// the masks as they are: "Ungültige OZ-Maske: <mask>", and, where the project
// has a mask of its own that differs, the line that names it. Without the
// closing full stop.
std::string OZMASKREFUSAL(const std::string& mask, const std::string& projectMask = std::string());

}  // namespace tamo::classification
