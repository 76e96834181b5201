#pragma once
// The readers of a KDX bill-of-quantities exchange file: an INI file with
// one settings section, one project section, one section per title ("Titel"
// + n) and one per position ("Pos" + n). The readers only read. The file is
// read once per import and every value comes from that one reading, with the
// answers of the settings-file class: names compare without regard to case,
// a value is at most 511 characters, a missing text reads empty and a
// missing number 0. The options dialog chooses the kinds of data to take
// over.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "platform/profile/profile.h"
#include "tender/import/importcheck.h"

namespace tamo::tender::filters {

// One held reading of a KDX file: its bytes and its values as the file was
// when it was read, whatever other processes do to it afterwards. The file
// is named as the settings-file class names it.
class KDXREADING {
public:
    explicit KDXREADING(const std::string& file);
    // The value of a key as the settings-file class gives it; nullopt when
    // the key is missing.
    std::optional<std::string> value(const std::string& section, const std::string& key) const;
    // The value, empty when missing.
    std::string text(const std::string& section, const std::string& key) const;
    bool hasSection(const std::string& section) const { return snapshot_.hasSection(section); }
    // The file's bytes; nullopt when it is missing or could not be read.
    const std::optional<std::string>& bytes() const { return bytes_; }
    // False when the file kept changing while it was read: bytes and values
    // might then come from two versions of it.
    bool steady() const { return steady_; }

private:
    std::optional<std::string> bytes_;
    profile::Snapshot snapshot_;
    bool steady_ = false;
};

class KDXSETTINGS {
public:
    KDXSETTINGS() = default;
    explicit KDXSETTINGS(const KDXREADING& file) { INIT(file); }
    void INIT(const KDXREADING& file);

    std::int16_t _XSIRC = 0;
    std::string _XCOZMASKE;  // empty when the sender gives none
    std::string _XCEP1DESCR;
    std::int16_t _XSIEP1ID = 0;
    std::string _XCEP2DESCR;
    std::int16_t _XSIEP2ID = 0;
    std::string _XCEP3DESCR;
    std::int16_t _XSIEP3ID = 0;
    std::string _XCEP4DESCR;
    std::int16_t _XSIEP4ID = 0;
};

class KDXPROJECT {
public:
    KDXPROJECT() = default;
    explicit KDXPROJECT(const KDXREADING& file) { INIT(file); }
    void INIT(const KDXREADING& file);

    std::int16_t _XSIRC = 0;
    std::string _XCCURRENCY;  // upper case
};

class KDXTITEL {
public:
    KDXTITEL() = default;
    KDXTITEL(const KDXREADING& file, int n) { INIT(file, n); }
    void INIT(const KDXREADING& file, int n);

    std::int16_t _XSIRC = 0;
    std::string _XCOZ;
    std::string _XCDESCR;
    int _XINR = 0;
};

class KDXPOS {
public:
    KDXPOS() = default;
    KDXPOS(const KDXREADING& file, int n) { INIT(file, n); }
    void INIT(const KDXREADING& file, int n);

    std::int16_t _XSIRC = 0;
    int _XIPOS = 0;
    std::string _XCOZ, _XCUPOS;
    double _XFMENGE = 0;
    std::string _XCEINHEIT, _XCKURZTEXT, _XCLANGTEXT, _XCMATCODE;
    double _XFEP1 = 0, _XFEP2 = 0, _XFEP3 = 0, _XFEP4 = 0;
    double _XFKOSTEN = 0, _XFKOSTEN1 = 0, _XFKOSTEN2 = 0, _XFKOSTEN3 = 0;
    double _XFSTUNDEN = 0;
    std::string _XCOUTOFRANGE;  // "key=value" of the first number too large to store; empty when none
};

class KDXIMPORT {
public:
    explicit KDXIMPORT(const std::string& file) { INIT(file); }
    // Opens the file (by its full path) and reads the version, the phase and
    // the two counts of [Settings]. A missing file reads as an empty one.
    // The counts are only a claim of the file: each is bounded by the file's
    // lines, so no reading runs on for ever.
    void INIT(const std::string& file);

    // The whole file checked before anything is changed: text without NUL
    // bytes, a [Settings] section with its counts in range, every counted
    // title and position section present, every number of a position in
    // range, and the last line ended (a file cut inside a line). nullopt
    // when the file may be taken.
    std::optional<IMPORTFAULT> CHECK();

    KDXSETTINGS GETSETTINGS();
    KDXPROJECT GETPROJECT();
    KDXTITEL GETTITEL(int n);
    KDXPOS GETPOS(int n);
    // The "OZ" of the sections Pos1 .. Pos<_XIPOS> in this order, empty
    // where missing.
    std::vector<std::string> GETOZARRAY();

    std::int16_t _XSIRC = 0;
    int _XITITEL = 0;
    int _XIPOS = 0;
    double _XFVERSION = 0;
    std::string _XCPHASE;

private:
    std::unique_ptr<KDXREADING> file_;
    double statedTitel_ = 0, statedPos_ = 0;
};

class KDXOPTIONSWIN : public app::_OXBASEDIALOG {
public:
    explicit KDXOPTIONSWIN(QWidget* owner) : _OXBASEDIALOG(owner, "KDXOptionsWIN") {}
};

// Which kinds of data a KDX import takes over; every box starts as last
// stored, checked on first use. Status 0 after OK, 2 after cancel.
class KDXOPTIONSDIALOG : public KDXOPTIONSWIN {
public:
    explicit KDXOPTIONSDIALOG(QWidget* owner);
    // Takes the four marks and stores them as the defaults; ends with 0.
    void PBOK();

    bool _XLPOS = false;
    bool _XLPREISE = false;
    bool _XLKOSTEN = false;
    bool _XLZEITEN = false;
};

}  // namespace tamo::tender::filters
