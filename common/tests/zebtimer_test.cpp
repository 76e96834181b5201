/*
 * Checks the timers, the self-painting control and the tray icon against a small dialog that is
 * built in memory. Ticks reach their target as WM_TIMER events through DISPATCH; one test waits
 * for a real tick, the others hand in events of their own and so need no waiting. Window and Sink
 * record what arrives, and Window also decides by its answer whether the timer control goes on.
 * Tray calls go to a recording function, which is installed for the whole program and removed at
 * the end of its test.
 */
#include "common/zebtimer.h"

#include <QColor>
#include <QImage>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "common/error.h"
#include "platform/gui/application.h"
#include "platform/gui/dialog.h"

using tamo::Value;
using namespace tamo::common;
namespace gui = tamo::gui;

namespace {

std::shared_ptr<gui::DialogResource> testResource() {
    auto res = std::make_shared<gui::DialogResource>();
    res->name = "ZEBTIMERTEST";
    res->caption = "Zeitgeber";
    res->w = 120;
    res->h = 60;
    gui::ControlResource c;
    c.id = 100;
    c.kind = gui::Kind::Custom;
    c.name = "CC";
    c.x = 0;
    c.y = 0;
    c.w = 60;
    c.h = 30;
    res->controls.push_back(c);
    // push_back has stored a copy, so c can be changed and used again; the second control differs
    // only in id, name and x.
    c.id = 101;
    c.name = "TC";
    c.x = 70;
    res->controls.push_back(c);
    return res;
}

class Window : public gui::Dialog, public ZEBTIMERHANDLER {
public:
    Window() : gui::Dialog(nullptr, testResource()) {}
    Value ONZEBTIMER(ZEBTIMERCONTROL& c) override {
        ++ticks;
        runningDuringHandler = c.RUNNING();
        return answer;
    }
    int ticks = 0;
    // Starts as true so that the later check for false fails if the handler is not called.
    bool runningDuringHandler = true;
    Value answer = Value(true);
};

class CountingControl : public ZEBCUSTOMCONTROL {
public:
    using ZEBCUSTOMCONTROL::ZEBCUSTOMCONTROL;
    void ONPAINT() override {
        ++paints;
        hadDc = DC() != nullptr;
    }
    int paints = 0;
    bool hadDc = false;
};

struct Sink : ZEBMESSAGETARGET {
    long DISPATCH(const ZEBEVENT& e) override {
        // The id is cut to 16 bits, the type that ID() is compared in.
        if (e.message == WM_TIMER) ids.push_back(static_cast<uint16_t>(e.wParam));
        return 0;
    }
    std::vector<uint16_t> ids;
};

class ZebTimerGui : public ::testing::Test {
protected:
    void SetUp() override { gui::ensureApplication(); }
};

}  // namespace

TEST_F(ZebTimerGui, TimerIdsIntervalsAndStartStop) {
    // Declared before the timers and thus destroyed after them, so the pointer they hold stays
    // valid.
    Sink sink;
    // The counter is shared by all timers of the program, so ids are checked relative to its
    // current value. Each timer takes its id when constructed, not when started.
    const uint16_t before = ZEBTIMER::lastId();
    EXPECT_GE(before, ZEBTIMER::kIdCounterStart);
    ZEBTIMER t(&sink);
    ZEBTIMER u(&sink, 50);
    EXPECT_EQ(t.ID(), before + 1);
    EXPECT_EQ(u.ID(), before + 2);
    EXPECT_EQ(t.INTERVAL(), 1000);
    EXPECT_FALSE(t.RUNNING());
    EXPECT_TRUE(t.START());
    EXPECT_FALSE(t.START());
    // A new interval keeps the state: a running timer goes on running, a stopped one stays
    // stopped. A value that is no number is ignored, while 70000 throws.
    EXPECT_EQ(t.INTERVAL(500), 500);
    EXPECT_TRUE(t.RUNNING());
    t.STOP();
    EXPECT_EQ(t.INTERVAL(700), 700);
    EXPECT_FALSE(t.RUNNING());
    EXPECT_EQ(t.INTERVAL(Value("x")), 700);
    EXPECT_THROW(t.INTERVAL(70000), tamo::Error);
    EXPECT_FALSE(ZEBTIMER(nullptr).START());  // no owner: SetTimer fails

    // a real tick reaches the owner with the id
    u.START();
    // Waits about 2 seconds at most (400 x 5 ms) for a 50 ms timer and leaves at the first tick.
    // The events have to be processed here, since no event loop is running.
    for (int i = 0; i < 400 && sink.ids.empty(); ++i) {
        gui::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(sink.ids.empty());
    EXPECT_EQ(sink.ids.front(), u.ID());
}

TEST_F(ZebTimerGui, TimerControlTicksTheOwner) {
    Window w;
    auto& tc = w.adopt<ZEBTIMERCONTROL>("TC");
    EXPECT_FALSE(tc.isVisible());
    EXPECT_EQ(tc.TIMER().INTERVAL(), 100);
    tc.START();
    const ZEBEVENT tick{WM_TIMER, tc.TIMER().ID(), 0, 0};
    EXPECT_EQ(tc.DISPATCH(tick), 0);
    EXPECT_EQ(w.ticks, 1);
    // The control stops its timer while the handler runs and starts it again afterwards, unless
    // the handler answers a logical false.
    EXPECT_FALSE(w.runningDuringHandler);
    EXPECT_TRUE(tc.RUNNING());
    w.answer = Value();  // no logical: goes on
    tc.DISPATCH(tick);
    EXPECT_TRUE(tc.RUNNING());
    w.answer = Value(false);
    tc.DISPATCH(tick);
    EXPECT_FALSE(tc.RUNNING());
    tc.DISPATCH(ZEBEVENT{WM_TIMER, static_cast<uintptr_t>(tc.TIMER().ID() + 1), 0, 0});  // another id
    EXPECT_EQ(w.ticks, 3);
    tc.START();
    tc.DESTROY();
    EXPECT_FALSE(tc.RUNNING());
}

TEST_F(ZebTimerGui, RepaintClearsOnce) {
    Window w;
    auto& cc = w.adopt<CountingControl>("CC");
    // REPAINT(true) only sets the mark; the background is cleared during render, which also resets
    // the mark.
    cc.REPAINT(true);
    EXPECT_TRUE(cc.NEEDCLEAR);
    QImage first = w.render();
    EXPECT_GE(cc.paints, 1);
    EXPECT_TRUE(cc.hadDc);
    EXPECT_FALSE(cc.NEEDCLEAR);
    // The drawing context exists only while ONPAINT runs.
    EXPECT_EQ(cc.DC(), nullptr);
    const auto g = cc.geometry();
    EXPECT_EQ(first.pixelColor(g.x + 2, g.y + 2), QColor::fromRgb(ZEBCUSTOMCONTROL::kColor3DLight));
    cc.REPAINT();
    EXPECT_FALSE(cc.NEEDCLEAR);
    cc.BACKGROUND = 0x00FF00;
    cc.REPAINT(true);
    QImage second = w.render();
    EXPECT_EQ(second.pixelColor(g.x + 2, g.y + 2), QColor(0, 255, 0));
}

TEST_F(ZebTimerGui, TrayObjectRecordAndShellCalls) {
    std::vector<std::pair<uint32_t, ZEBNOTIFYICONDATA>> calls;
    setZebNotifyIcon([&](uint32_t m, const ZEBNOTIFYICONDATA& d) {
        // Stores a copy of the record, so later changes to the tray object do not alter earlier
        // calls.
        calls.emplace_back(m, d);
        return true;
    });
    Window w;
    {
        ZEBTRAYOBJECT tray(&w);
        const ZEBNOTIFYICONDATA* r = tray.RECORD();
        // Six 4-byte fields and a 64-byte tip make 88. The tip keeps 63 characters and its closing
        // zero, which is why 100 letters are cut to 63 below.
        EXPECT_EQ(r->cbSize, 88u);
        EXPECT_EQ(r->uCallbackMessage, 32770u);
        EXPECT_EQ(tray.MESSAGE(), 32770u);
        EXPECT_EQ(std::string(r->szTip), "Zeitgeber");
        EXPECT_EQ(r->hWnd, zebWindowHandle(&w));
        EXPECT_EQ(r->uFlags & NIF_TIP, NIF_TIP);
        EXPECT_TRUE(calls.empty());  // shown only by SHOW

        tray.SHOW();
        tray.TOOLTIP(Value(std::string(100, 't')));
        EXPECT_EQ(std::string(tray.RECORD()->szTip), std::string(63, 't'));
        // A value that is no text removes the tip.
        tray.TOOLTIP(Value(5));
        ASSERT_EQ(calls.size(), 3u);
        EXPECT_EQ(calls[0].first, NIM_ADD);
        EXPECT_EQ(calls[1].first, NIM_MODIFY);
        EXPECT_EQ(calls[2].first, NIM_MODIFY);
        EXPECT_EQ(calls[2].second.uFlags & NIF_TIP, 0u);  // the shown icon loses its tip at once
        EXPECT_EQ(calls[2].second.szTip[0], '\0');

        const ZEBHANDLE icon = zebCreateIcon(QImage(16, 16, QImage::Format_ARGB32));
        tray.ICON(icon);
        EXPECT_EQ(calls.back().second.hIcon, static_cast<uint32_t>(icon));
        tray.ICON(0);
        EXPECT_EQ(calls.back().second.uFlags & NIF_ICON, 0u);
        EXPECT_EQ(calls.back().second.hIcon, static_cast<uint32_t>(icon));  // kept
        zebDestroyIcon(icon);

        tray.DESTROY();
        EXPECT_EQ(calls.back().first, NIM_DELETE);
        EXPECT_FALSE(tray.ISVISIBLE());
        // After DESTROY the record is gone, and the count shows that none of the following calls
        // reaches the shell function.
        const std::size_t n = calls.size();
        tray.DESTROY();  // harmless
        tray.TOOLTIP(Value("after"));
        tray.MESSAGE(Value(7));
        tray.SHOW();
        EXPECT_EQ(calls.size(), n);
        EXPECT_EQ(tray.RECORD(), nullptr);
    }
    ZEBTRAYOBJECT bare(nullptr);
    EXPECT_EQ(bare.RECORD()->uFlags, 7u);
    EXPECT_EQ(bare.RECORD()->hWnd, 0u);
    // The recorder refers to the local calls vector and must not stay installed after the test.
    setZebNotifyIcon(nullptr);
}
