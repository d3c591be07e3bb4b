/*
 * Raises real signals in the test process to check that TerminationSignals defers its callback to
 * the Qt event loop and restores the earlier handlers when destroyed.
 */
#include "platform/app/termination_signals.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>

namespace {

sighandler_t currentHandler(int signal) {
    struct sigaction action {};
    ::sigaction(signal, nullptr, &action);
    return action.sa_handler;
}

TEST(TerminationSignals, SignalsCallBackFromTheEventLoopAndTheOldHandlersComeBack) {
    const sighandler_t before = currentHandler(SIGTERM);
    int calls = 0;
    {
        TerminationSignals handlers([&calls] { ++calls; });
        ASSERT_EQ(::raise(SIGTERM), 0);
        ASSERT_EQ(::raise(SIGINT), 0);
        EXPECT_EQ(calls, 0) << "the handler itself calls nothing back";
        QElapsedTimer waited;
        waited.start();
        while (calls == 0 && waited.elapsed() < 30000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        // The loop leaves at the first callback, so one or both signals may have been counted.
        EXPECT_GE(calls, 1);
    }
    EXPECT_EQ(currentHandler(SIGTERM), before);
    // Compares with SIGTERM's old handler, which assumes both signals started out alike.
    EXPECT_EQ(currentHandler(SIGINT), before);
}

}  // namespace
