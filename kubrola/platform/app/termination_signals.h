#pragma once

#include <QtCore/QObject>
#include <array>
#include <functional>

#include <signal.h>

class QSocketNotifier;

// Turns SIGTERM and SIGINT (a logout, `systemctl stop`, Ctrl+C) into a call of `onSignal` on
// the thread that made this object, from its event loop. The signal handler itself only writes
// a byte to a pipe. While it lives, this object owns both signals; at its end the handlers
// that were there before come back. Instances nest: the newest one gets the signals.
class TerminationSignals final : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(std::function<void()> onSignal);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    void drain();

    static constexpr std::array<int, 2> kSignals = {SIGTERM, SIGINT};

    std::function<void()> onSignal_;
    int readEnd_ = -1;
    int writeEnd_ = -1;
    int previousWriteEnd_ = -1;
    std::array<struct sigaction, kSignals.size()> previous_{};
    QSocketNotifier* notifier_ = nullptr;  // owned as a child
};
