// The date format each edition shows its dates in, from its licence key as
// the start-up sets it.
#include <gtest/gtest.h>

#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "common/date.h"

TEST(EditionDate, EachEditionShowsADateInItsOwnOrder) {
    struct Case {
        const char* key;
        const char* format;
        const char* shown;
    } cases[] = {
        {"DE", "DD.MM.YY", "24.12.26"},
        {"UK", "DD/MM/YY", "24/12/26"},
        {"US", "MM/DD/YY", "12/24/26"},
    };
    const std::string before = tamo::dateFormat();
    for (const Case& c : cases) {
        tamo::app::OYSETUP setup("MVLT.INI", "NET");
        setup.CLICENSE(c.key);
        const std::string format = tamo::app::editionDateFormat(setup._XLUK, setup._XLUS);
        EXPECT_EQ(format, c.format) << c.key;
        tamo::setDateFormat(format);
        EXPECT_EQ(tamo::dtoc(tamo::Date::fromYmd(2026, 12, 24)), c.shown) << c.key;
    }
    tamo::setDateFormat(before);
}
