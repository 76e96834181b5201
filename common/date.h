#pragma once
// The one date type. A date may be empty (the xBase blank date). Display and
// entry go through the program-wide date format; two-digit years are placed
// in the hundred years starting at the epoch (1950 unless changed).
#include <compare>
#include <string>
#include <string_view>

namespace tamo {

class Date {
public:
    Date() = default;  // empty date

    // An invalid day gives the empty date.
    static Date fromYmd(int year, int month, int day);
    // Julian day number (2440588 = 1970-01-01); 0 or less gives the empty date.
    static Date fromJulian(long julianDay);
    static Date today();

    bool isEmpty() const { return jd_ == 0; }
    long julian() const { return jd_; }
    int year() const;
    int month() const;
    int day() const;
    // 1 = Sunday ... 7 = Saturday; 0 for the empty date.
    int dayOfWeek() const;

    // Days added; the empty date stays empty.
    Date operator+(long days) const;
    Date operator-(long days) const { return *this + (-days); }
    // Difference in days (empty dates count as day 0).
    long operator-(const Date& other) const { return jd_ - other.jd_; }

    bool operator==(const Date&) const = default;
    auto operator<=>(const Date&) const = default;

    // "YYYYMMDD"; eight blanks for the empty date.
    std::string dtos() const;
    // From "YYYYMMDD"; blanks or an invalid day give the empty date.
    static Date stod(std::string_view text);

private:
    long jd_ = 0;
};

// The program-wide date format: "MM/DD/YY", "DD/MM/YY", "DD.MM.YY", or the
// same with "YYYY". Starts as "DD.MM.YY".
void setDateFormat(std::string_view format);
std::string dateFormat();
// The first year of two-digit years (starts as 1950).
void setDateEpoch(int year);
int dateEpoch();

// Date to text in the current format; the empty date gives blanks and separators.
std::string dtoc(const Date& date);
// Text in the current format to a date; anything invalid gives the empty date.
Date ctod(std::string_view text);

}  // namespace tamo
