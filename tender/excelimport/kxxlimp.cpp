#include "tender/excelimport/kxxlimp.h"

#include <cctype>
#include <filesystem>

#include "app/appvalues.h"
#include "app/translator.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "classification/ozmaske.h"
#include "common/tenderlink.h"
#include "platform/codepage/codepage.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/model/lv.h"
#include "tender/model/lvnachl.h"
#include "tender/model/lvtitel.h"
#include "tender/model/massen.h"
#include "tender/model/revisiontables.h"

namespace tamo::tender {

namespace {

std::string kxxlFile(const std::string& folder, const std::string& name) {
    return (std::filesystem::path(folder) / name).string();
}

bool kxxlEmpty(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

std::string kxxlDotted(std::string text) {
    for (char& c : text)
        if (c == ',') c = '.';
    return text;
}

// Every line feed as carriage return and line feed (one already so stays).
std::string kxxlCrLf(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

}  // namespace

double kxxlimpNumber(const std::string& text) {
    const char point = text.find('.') != std::string::npos ? '.' : ',';
    std::size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos) return 0;
    double sign = 1;
    if (text[i] == '-' || text[i] == '+') {
        sign = text[i] == '-' ? -1 : 1;
        ++i;
    }
    double value = 0;
    bool digits = false;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        digits = true;
    }
    if (i < text.size() && text[i] == point) {
        double scale = 0.1;
        for (++i; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
            value += (text[i] - '0') * scale;
            scale /= 10;
            digits = true;
        }
    }
    return digits ? sign * value : 0;
}

std::string kxxlimpLabel(const std::string& header) {
    std::string out = cp::utf8Left(header, 20);
    for (std::size_t n = cp::utf8Length(out); n < 20; ++n) out += ' ';
    return out;
}

std::string kxxlimpText(const gui::ListViewItem& item, const std::string& column) {
    const std::any* v = item.columnValue(column);
    const auto* s = v ? std::any_cast<std::string>(v) : nullptr;
    return s ? *s : std::string();
}

double kxxlimpValue(const gui::ListViewItem& item, const std::string& column) {
    const std::any* v = item.columnValue(column);
    if (!v) return 0;
    if (const auto* n = std::any_cast<double>(v)) return *n;
    if (const auto* s = std::any_cast<std::string>(v)) return kxxlimpNumber(*s);
    return 0;
}

KXXLIMP::~KXXLIMP() = default;

void KXXLIMP::INIT() {
    XLIMP::INIT();
    const std::string folder = app::currentProjectDirectory();
    const int revision = common::currentRevisionNumber();
    const auto file = [&](const char* name) { return kxxlFile(folder, KXDBNAME(revision, name)); };
    pa_ = KXGETPA(nullptr, kxxlFile(folder, GETKXSET()), true, false);
    if (!pa_) {
        _XSIRC = -1;
        return;
    }
    mask_ = std::make_shared<OZMASKE>(pa_->_XCOZMASKE);
    // A table that cannot be opened closes those opened before it.
    RevisionTables tables(folder, revision, *mask_, *pa_);
    if (!tables.open(
            {RevisionTable::Titles, RevisionTable::Positions, RevisionTable::Discounts, RevisionTable::Quantities})) {
        _XSIRC = -1;
        return;
    }
    titel_ = tables.titles();
    lv_ = tables.positions();
    nachl_ = tables.discounts();
    massen_ = tables.quantities();
    const classification::OYOSYSTEMS systems;
    obs_ = std::make_shared<classification::OYOBS>(file("KXOBS.DBF"), systems.GETOSYSTEMBYINDEX(1));
}

void KXXLIMP::DESTROY() {
    if (lv_) lv_->DESTROY();
    if (nachl_) nachl_->DESTROY();
    if (massen_) massen_->DESTROY();
}

bool KXXLIMP::startImportRow(gui::ListView& lv, int no, bool importWarnings, gui::ListViewItem& item) {
    const gui::ListViewItem* stored = lv.itemRef(no);
    if (!stored) return false;
    item = *stored;
    item.image = KIMPORTNONE;
    (void)lv.setItem(no, item);
    return !(item.stateImage == KSTATUSERROR || (item.stateImage == KSTATUSWARNING && !importWarnings));
}

app::WindowHandle KXXLIMP::importOwner(gui::ListView& lv) {
    QWidget* owner = lv.widget() ? lv.widget()->window() : nullptr;
    return owner ? app::handleOf(owner) : app::OYPARENTWINDOW();
}

void KXXLIMP::addImportField(int code, const std::string& header, const std::string& lvName, int lvSize, int lvMargin,
                             bool compulsory, const std::string& column) {
    auto field = std::make_shared<IMPFIELD>(static_cast<std::int16_t>(code), header, lvName,
                                            static_cast<std::int16_t>(lvSize), static_cast<std::int16_t>(lvMargin),
                                            compulsory);
    if (compulsory) {
        field->_XCCOL = column;
        _XOIMPFIELDS.ADDFIELD(field);
    } else {
        _XOFREEFIELDS.ADDFIELD(field);
    }
}

bool KXXLIMP::EMPTYTITEL() {
    if (!titel_ || !mask_) return false;
    auto emptied = std::make_shared<LVTITEL>(titel_->tableFile(), *mask_, true);
    if (emptied->_XSIRC != 0) return false;
    titel_ = std::move(emptied);
    return true;
}

double KXXLIMP::VAL(const std::string& text) const { return kxxlimpNumber(text); }

bool KXXLIMP::GETDATA(gui::ListView& lv) {
    _SIDONEFIELD = static_cast<std::int16_t>(_XOIMPFIELDS.GETFIELDINDEXBYCODE(KFIELDERLEDIGT));
    return XLIMP::GETDATA(lv);
}

bool KXXLIMP::VALIDATEFIELD(const IMPFIELD& field, const std::string& text, gui::ListViewItem& item) {
    int status = KSTATUSOK;
    std::string message;
    std::any value = text;
    const bool empty = kxxlEmpty(text);
    const bool positionRow = !titleRow_;
    const auto warnIf = [&](bool condition, const char* what) {
        if (condition) {
            status = KSTATUSWARNING;
            message = what;
        }
    };
    switch (field._XSICODE) {
    case KFIELDOZ:
        if (empty) {
            status = KSTATUSERROR;
            message = "leeres Datenfeld.";
        } else if (const std::string title = mask_ ? mask_->TITELOZEXTERN2INTERN(text) : std::string();
                   !title.empty()) {
            titleRow_ = true;
            value = KXXLOZ{true, title};
        } else {
            titleRow_ = false;
            if (mask_ && mask_->ANALYZEKEYBOARDINPUT(text)) {
                value = KXXLOZ{false, mask_->_XCKI_OZ};
            } else {
                status = KSTATUSERROR;
                message = "Ungültige Ordnungszahl.";
            }
        }
        break;
    case KFIELDOZ1:
    case KFIELDOZ2:
        if (empty) break;
        if (!mask_ || !mask_->ANALYZEKEYBOARDINPUT(text)) {
            status = KSTATUSERROR;
            message = "Ungültige Ordnungszahl.";
            break;
        }
        value = KXXLOZ{false, mask_->_XCKI_OZ};
        if (lv_ && lv_->SEEKPOS(mask_->_XCKI_OZ, "     ", "000")) {
            _XAROWCODES.push_back(field._XSICODE);
        } else {
            status = KSTATUSERROR;
            message = "Ordnungszahl nicht gefunden.";
        }
        break;
    case KFIELDMENGE1:
    case KFIELDMENGE2:
        if (kxxlimpNumber(text) != 0) _XAROWCODES.push_back(field._XSICODE);
        value = kxxlDotted(text);
        break;
    case KFIELDKURZTEXT:
        warnIf(empty, "leeres Datenfeld.");
        break;
    case KFIELDOBOZ:
        if (empty) {
            warnIf(true, "leeres Datenfeld.");
            value = std::string("0");
            break;
        } else {
            const auto system = obs_ ? obs_->_XOOSYSTEM : nullptr;
            const std::string oz =
                system && system->_XOOZMASK ? system->_XOOZMASK->TITELOZEXTERN2INTERN(text) : std::string();
            if (oz.empty()) {
                status = KSTATUSERROR;
                message = "Ungültige OZ Ordnungsbegriff.";
            } else {
                value = oz;
            }
        }
        break;
    default:
        if (!positionRow) break;
        switch (field._XSICODE) {
        case KFIELDLANGTEXT:
        case KFIELDEINHEIT:
        case KFIELDOB:
            warnIf(empty, "leeres Datenfeld.");
            break;
        case KFIELDMENGE:
            value = kxxlimpNumber(text);
            warnIf(std::any_cast<double>(value) == 0, "Wert = 0.");
            break;
        case KFIELDMENGEAFM:
            warnIf(kxxlimpNumber(text) == 0, "Wert = 0.");
            value = kxxlDotted(text);
            break;
        case KFIELDEP:
        case KFIELDGB:
        case KFIELDEP1:
        case KFIELDEP2:
        case KFIELDEP3:
        case KFIELDEP4:
        case KFIELDKOSTEN:
            value = VAL(text);
            warnIf(std::any_cast<double>(value) == 0, "Wert = 0.");
            break;
        case KFIELDMONTAGE_H:
        case KFIELDMONTAGE_M:
            value = VAL(text);
            break;
        default:
            break;
        }
        break;
    }
    if (const auto* s = std::any_cast<std::string>(&value)) value = kxxlCrLf(*s);
    item.values[field._XSLVNAME] = value;
    (void)DISPLAYSTATUS(status, item, &field, message.empty() ? std::string() : app::_T(message));
    return true;
}

}  // namespace tamo::tender
