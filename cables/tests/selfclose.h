#pragma once
// A window told "KILL" by the CAD side closes itself a second later, from
// its timer: the events are worked off until it has ended (5 s at most).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "platform/gui/dialog.h"

namespace cables_test {

inline void expectEndsASecondLater(const tamo::gui::Dialog& d) {
    EXPECT_FALSE(d.isEnded());
    QElapsedTimer clock;
    clock.start();
    while (!d.isEnded() && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(d.isEnded());
    EXPECT_GE(clock.elapsed(), 900);
}

}  // namespace cables_test
