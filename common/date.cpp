/*
 * Keeps dates as julian day numbers and converts them to and from calendar fields and text. Fields
 * are worked out from the day number on request, and day number 0 stands for the empty date
 * throughout. Calendar input passes through fromYmd, which checks it, so stod and ctod need to
 * find just the digits. dtoc and ctod read the shared format under a mutex, and dtoc is also
 * handed to the table code for its key expressions.
 */
#include "common/date.h"

#include "platform/dbf/dbf.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace tamo {
namespace {

struct DateSettings {
    std::mutex mutex;
    std::string format = "DD.MM.YY";
    int epoch = 1950;
};

DateSettings& dateSettings() {
    // A local static is built on first use, so static initialisers in other sources can already
    // call in here.
    static DateSettings s;
    return s;
}

bool dateIsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int dateDaysInMonth(int y, int m) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12, as it indexes the table; fromYmd tests it first.
    return m == 2 && dateIsLeapYear(y) ? 29 : kDays[m - 1];
}

// Gregorian calendar <-> julian day number.
long ymdToJulian(int y, int m, int d) {
    // The year is counted from March, which puts the leap day at its end. January and February
    // become months 10 and 11 of the year before: 1970-01-01 gives a = 1, yy = 6769, mm = 10 and
    // the result 2440588.
    const long a = (14 - m) / 12;
    const long yy = y + 4800 - a;
    const long mm = m + 12 * a - 3;
    return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

void julianToYmd(long jd, int& y, int& m, int& d) {
    const long a = jd + 32044;
    // Undoes ymdToJulian: b is the century, dd the year in it, e the day of the year counted from
    // March and mm the month, with 0 for March. Month 10 becomes January and adds one to the year.
    const long b = (4 * a + 3) / 146097;
    const long c = a - 146097 * b / 4;
    const long dd = (4 * c + 3) / 1461;
    const long e = c - 1461 * dd / 4;
    const long mm = (5 * e + 2) / 153;
    d = static_cast<int>(e - (153 * mm + 2) / 5 + 1);
    m = static_cast<int>(mm + 3 - 12 * (mm / 10));
    y = static_cast<int>(100 * b + dd - 4800 + mm / 10);
}

int dateYearFromTwoDigits(int yy, int epoch) {
    // With the epoch 1950, 50 stays 1950, while 49 first gives 1949, lies before the epoch and
    // becomes 2049.
    int y = epoch / 100 * 100 + yy;
    if (y < epoch) y += 100;
    return y;
}

}  // namespace

Date Date::fromYmd(int year, int month, int day) {
    Date r;
    // The order matters: month is known to be in range before dateDaysInMonth uses it.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > dateDaysInMonth(year, month)) return r;
    r.jd_ = ymdToJulian(year, month, day);
    return r;
}

Date Date::fromJulian(long julianDay) {
    Date r;
    if (julianDay > 0) r.jd_ = julianDay;
    return r;
}

Date Date::today() {
    std::time_t now = std::time(nullptr);
    std::tm tmv{};
    localtime_r(&now, &tmv);
    return fromYmd(tmv.tm_year + 1900, tmv.tm_mon + 1, tmv.tm_mday);
}

int Date::year() const {
    if (isEmpty()) return 0;
    int y, m, d;
    julianToYmd(jd_, y, m, d);
    return y;
}

int Date::month() const {
    if (isEmpty()) return 0;
    int y, m, d;
    julianToYmd(jd_, y, m, d);
    return m;
}

int Date::day() const {
    if (isEmpty()) return 0;
    int y, m, d;
    julianToYmd(jd_, y, m, d);
    return d;
}

int Date::dayOfWeek() const {
    if (isEmpty()) return 0;
    // For 1970-01-01, 2440589 % 7 is 4, so the result is 5, a Thursday.
    return static_cast<int>((jd_ + 1) % 7) + 1;
}

Date Date::operator+(long days) const {
    if (isEmpty()) return *this;
    return fromJulian(jd_ + days);
}

std::string Date::dtos() const {
    if (isEmpty()) return std::string(8, ' ');
    int y, m, d;
    julianToYmd(jd_, y, m, d);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, d);
    return buf;
}

Date Date::stod(std::string_view text) {
    // Characters after the eighth are ignored, so a longer text that begins with a date still
    // converts.
    if (text.size() < 8) return {};
    int v[3] = {0, 0, 0};
    const int len[3] = {4, 2, 2};
    std::size_t pos = 0;
    for (int f = 0; f < 3; ++f) {
        for (int i = 0; i < len[f]; ++i, ++pos) {
            const auto c = static_cast<unsigned char>(text[pos]);
            if (!std::isdigit(c)) return {};
            v[f] = v[f] * 10 + (c - '0');
        }
    }
    return fromYmd(v[0], v[1], v[2]);
}

void setDateFormat(std::string_view format) {
    auto& s = dateSettings();
    std::lock_guard lock(s.mutex);
    s.format = std::string(format);
}

std::string dateFormat() {
    auto& s = dateSettings();
    std::lock_guard lock(s.mutex);
    return s.format;
}

void setDateEpoch(int year) {
    auto& s = dateSettings();
    std::lock_guard lock(s.mutex);
    s.epoch = year;
}

int dateEpoch() {
    auto& s = dateSettings();
    std::lock_guard lock(s.mutex);
    return s.epoch;
}

std::string dtoc(const Date& date) {
    const std::string format = dateFormat();
    const bool empty = date.isEmpty();
    const int y = date.year(), m = date.month(), d = date.day();
    std::string out;
    char buf[8];
    for (std::size_t i = 0; i < format.size();) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(format[i])));
        // Equal letters are taken as one run whatever their case. "DD.MM.YY" turns 5 March 2024
        // into "05.03.24"; a year run of four or more gives four digits, and a shorter one gives
        // two.
        std::size_t run = 1;
        while (i + run < format.size() && std::toupper(static_cast<unsigned char>(format[i + run])) == c) ++run;
        if (c == 'Y' || c == 'M' || c == 'D') {
            const int width = c == 'Y' ? (run >= 4 ? 4 : 2) : 2;
            if (empty) {
                out.append(width, ' ');
            } else {
                const int v = c == 'Y' ? (width == 4 ? y : y % 100) : (c == 'M' ? m : d);
                std::snprintf(buf, sizeof buf, "%0*d", width, v);
                out += buf;
            }
        } else {
            out.append(format, i, run);
        }
        i += run;
    }
    return out;
}

Date ctod(std::string_view text) {
    const std::string format = dateFormat();
    // Field order as the format gives it.
    char order[3];
    int nOrder = 0;
    for (std::size_t i = 0; i < format.size() && nOrder < 3; ++i) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(format[i])));
        // Repeated letters count once, so "DD.MM.YYYY" gives the order D, M, Y.
        if ((c == 'Y' || c == 'M' || c == 'D') && (nOrder == 0 || order[nOrder - 1] != c)) {
            order[nOrder++] = c;
        }
    }
    if (nOrder != 3) return {};
    // Digit groups in that order; any other character separates.
    int values[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int group = 0;
    bool inGroup = false;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isdigit(c)) {
            if (group >= 3) return {};
            // A fifth digit in a group is refused, so "050324" without separators gives the empty
            // date, while "5.3.24" is read as three groups.
            if (digits[group] >= 4) return {};
            values[group] = values[group] * 10 + (c - '0');
            ++digits[group];
            inGroup = true;
        } else if (inGroup) {
            ++group;
            inGroup = false;
        }
    }
    if (inGroup) ++group;
    if (group != 3) return {};
    int y = 0, m = 0, d = 0;
    for (int i = 0; i < 3; ++i) {
        if (order[i] == 'Y') {
            // The epoch applies by the digits typed, not by the format: "24" is placed in the
            // epoch's hundred years, "2024" stays as it is.
            y = digits[i] <= 2 ? dateYearFromTwoDigits(values[i], dateEpoch()) : values[i];
        } else if (order[i] == 'M') {
            m = values[i];
        } else {
            d = values[i];
        }
    }
    return Date::fromYmd(y, m, d);
}

namespace {
// Eight blanks fail in stod and become the empty date, so the text keeps its separators and width.
std::string dtocOfYmd(std::string_view ymd) { return dtoc(ymd.size() == 8 ? Date::stod(ymd) : Date()); }
// DTOC() in the key expressions of the tables follows the program's date format.
[[maybe_unused]] const bool kDtocForKeys = (dbf::setDateTextHook(&dtocOfYmd), true);
}  // namespace

}  // namespace tamo
