#include "app/values/exchangefile.h"

#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "platform/profile/profile.h"

namespace tamo::app {

namespace {

// Values are read as into a buffer of 512 bytes.
constexpr std::size_t kValueBuffer = 512;

// A line break inside a value would end the line and let the rest be read as
// a key of its own; values carry no line breaks.
std::string oneLine(const std::string& v) {
    std::string out = v;
    for (auto& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    return out;
}

bool lookupExchangeKey(const std::string& file, const char* section, const std::string& key, std::string& value) {
    value = profile::getString(file, section, key, kNilMarker, kValueBuffer);
    return value != kNilMarker;
}

// The numeric value of a text as the CAD side means it: leading blanks, an
// optional sign, digits and decimals; text that is no number is 0.
double numericValue(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    double v = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') v = v * 10 + (text[i++] - '0');
    if (i < text.size() && text[i] == '.') {
        double scale = 0.1;
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, scale /= 10) v += (text[i] - '0') * scale;
    }
    return negative ? -v : v;
}

// A count: the whole part of the numeric value; never negative.
long wholeNumber(const std::string& text) {
    const double d = numericValue(text);
    if (d > 1e9) return 1000000000L;
    return d < 1 ? 0 : static_cast<long>(d);
}

}  // namespace

std::string OXCDGETTEMP() { return fs::exchangeFolder().string(); }

std::string exchangeFilePath() { return (fs::exchangeFolder() / kExchangeFile).string(); }

std::string exchangeSeqFilePath() { return (fs::exchangeFolder() / kExchangeFileSeq).string(); }

bool OXCDGETPARAMETERS(std::string& status, std::vector<std::string>& parameters) {
    parameters = {};
    const std::string file = exchangeFilePath();
    std::string value;
    if (!lookupExchangeKey(file, "IPC", "STATUS", value)) {
        status = kStatusError;
        return false;
    }
    status = value;
    if (!lookupExchangeKey(file, "PARAMETERS", "PARCOUNT", value)) {
        status = kStatusError;
        return false;
    }
    const long n = wholeNumber(value);
    for (long i = 1; i <= n; ++i) {
        if (!lookupExchangeKey(file, "PARAMETERS", "PAR" + std::to_string(i), value)) {
            status = kStatusError;
            return false;
        }
        parameters.push_back(value);
    }
    return true;
}

bool OXCDPUTPARAMETERS(const std::string& status, const std::vector<std::string>& parameters) {
    std::string text = "[IPC]\r\nSTATUS=" + oneLine(status) +
                       "\r\n[PARAMETERS]\r\nPARCOUNT=" + std::to_string(parameters.size()) + "\r\n";
    for (std::size_t i = 0; i < parameters.size(); ++i)
        text += "PAR" + std::to_string(i + 1) + "=" + oneLine(parameters[i]) + "\r\n";
    // Line by line as the INI reader on both sides takes it back: a path
    // cp1252 cannot hold goes out in UTF-8.
    const std::string file = exchangeFilePath();
    return fs::writeFileAtomic(file, profile::textToDisk(text));
}

bool OXCDPUTPARAMETERSSEQUENTIAL(const std::string& status, const std::vector<std::string>& parameters) {
    std::string text = oneLine(status) + "\r\n" + std::to_string(parameters.size()) + "\r\n";
    for (const auto& p : parameters) text += oneLine(p) + "\r\n";
    return fs::writeFileAtomic(exchangeSeqFilePath(), cp::fromUtf8(text, cp::CodePage::CP1252));
}

std::string OXCDLOGIC2STR(bool value) { return value ? "1" : "0"; }

bool OXCDSTR2LOGIC(const std::string& text) { return numericValue(text) != 0.0; }

}  // namespace tamo::app
