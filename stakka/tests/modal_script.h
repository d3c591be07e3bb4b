#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <functional>

// Acts on the modal dialog of type D as soon as it is up; the dialog's own exec runs the
// event loop that delivers the action. With `every`, it acts on each such dialog that comes
// up. Destroying the script cancels an action not yet run.
template <class D>
class ModalScript {
public:
    explicit ModalScript(std::function<void(D&)> act, bool every = false)
        : act_(std::move(act)), every_(every) {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }
    bool ran() const { return runs_ > 0; }
    int runs() const { return runs_; }

private:
    void Poll() {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        if (dialog == nullptr || dialog == last_) {
            return;
        }
        last_ = dialog;
        ++runs_;
        if (!every_) {
            timer_.stop();
        }
        // Focus changes reach widgets only in the active window.
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        act_(*dialog);
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog is still open after the script";
            static_cast<QDialog*>(dialog)->reject();
        }
    }

    std::function<void(D&)> act_;
    bool every_;
    QTimer timer_;
    D* last_ = nullptr;  // compared only, never used: a new dialog may reuse the address
    int runs_ = 0;
};
