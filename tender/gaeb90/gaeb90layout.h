#pragma once
// Where the fields of the GAEB 90 records lie: one description per record
// type, which every reader of the records takes its columns from.
//
// Columns are 1-based and inclusive and count characters: the record type
// is columns 1-2, the data 3-74, the line counter 75-80. An amount is its
// whole-digit columns followed by two decimal columns, with an optional sign
// column of the record; a factor is one whole digit and six decimals.
#include <cstddef>

namespace tamo::tender::gaeb90 {

struct Columns {
    std::size_t from;
    std::size_t to;
};

struct Amount {
    std::size_t from;
    std::size_t wholeDigits;
    // 0: the record has no sign column for it.
    std::size_t signColumn = 0;
};

struct Factor {
    std::size_t from;
};

inline constexpr Columns kType{1, 2};

// 00: opening record.
struct Sa00 {
    static constexpr Columns phase{11, 12};
    static constexpr Columns kind{13, 13};
    static constexpr Columns ozMask{63, 71};
    static constexpr Columns version{72, 73};
};

// 01: the bill's description.
struct Sa01 {
    static constexpr Columns description{3, 42};
};

// 02: the project.
struct Sa02 {
    static constexpr Columns description{3, 60};
};

// 06: the labels of the unit price shares.
struct Sa06 {
    static constexpr Columns label1{18, 31};
    static constexpr Columns label2{32, 45};
    static constexpr Columns label3{46, 59};
    static constexpr Columns label4{60, 73};
};

// 08: the currency.
struct Sa08 {
    static constexpr Columns code{3, 8};
};

// 11: a group's beginning.
struct Sa11 {
    static constexpr Columns oz{3, 11};
};

// 12: a group's name.
struct Sa12 {
    static constexpr Columns text{3, 42};
};

// 20: a note text's beginning.
struct Sa20 {
    static constexpr Columns catalogueFlag{5, 5};
    static constexpr Columns catalogueRef{6, 22};
};

// 21: a position's beginning.
struct Sa21 {
    static constexpr Columns oz{3, 11};
    static constexpr Columns posart1{12, 12};
    static constexpr Columns posart2{13, 13};
    static constexpr Columns postyp{14, 14};
    static constexpr Columns zz{15, 18};
    static constexpr Columns sign{23, 23};
    static constexpr Columns quantity{24, 34};
    static constexpr Columns unit{35, 38};
    static constexpr Columns status{39, 41};
    static constexpr Columns catalogueFlag{44, 44};
    static constexpr Columns catalogueRef{45, 61};
};

// 22: a position's estimated prices; 23, the offered ones, adds the factor.
struct Sa22 {
    static constexpr Columns oz{3, 11};
    static constexpr Amount unitPrice{13, 8};
    static constexpr Amount total{25, 10};
};

struct Sa23 {
    static constexpr Factor factor{49};
};

// 24: a sub-description's beginning.
struct Sa24 {
    static constexpr Columns number{3, 4};
    static constexpr Columns sign{5, 5};
    static constexpr Columns quantity{6, 16};
    static constexpr Columns unit{17, 20};
    static constexpr Columns catalogueFlag{23, 23};
    static constexpr Columns catalogueRef{24, 40};
};

// 25: a short-text line.
struct Sa25 {
    static constexpr Columns text{3, 72};
    static constexpr Columns textKey{73, 74};
};

// 26: a long-text line; its key is two columns and a third.
struct Sa26 {
    static constexpr Columns textKey{3, 5};
    static constexpr Columns keyNumber{3, 4};
    static constexpr Columns text{6, 60};
};

// 30: a position's unit price shares and time.
struct Sa30 {
    static constexpr Columns hours{3, 8};
    static constexpr Columns tenThousandths{9, 12};
    static constexpr Amount share1{13, 8};
    static constexpr Amount share2{23, 8};
    static constexpr Amount share3{33, 8};
    static constexpr Amount share4{43, 8};
};

// 32: a group's offer.
struct Sa32 {
    static constexpr Columns oz{3, 11};
    static constexpr Amount total{13, 10};
    static constexpr Factor factor{25};
    static constexpr Amount amount{33, 10, 32};
};

// 99: the bill's end.
struct Sa99 {
    static constexpr Amount netTotal{3, 10};
    static constexpr Factor factor{15};
    static constexpr Amount amount{39, 10, 38};
};

// T1: a text of a contract clause.
struct SaT1 {
    static constexpr Columns text{3, 74};
};

// The program's own extension records: 71 the sub-position number, 72 one
// value of the row before it by its kind.
struct Sa71 {
    static constexpr Columns number{7, 9};
};

struct Sa72 {
    static constexpr Columns kind{3, 6};
    static constexpr Amount cost{7, 8};
    static constexpr Columns code{7, 36};
    static constexpr Columns hours{7, 12};
    static constexpr Columns tenThousandths{13, 16};
};

}  // namespace tamo::tender::gaeb90
