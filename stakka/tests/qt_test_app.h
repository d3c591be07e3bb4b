#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QString>
#include <ostream>
#include <vector>

#include "platform/ui/shell.h"

// Failures show texts as texts, not as arrays of UTF-16 units.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// Widget tests need a QApplication for their whole run; it is made by the test program's
// own main (below) so it dies after the tests and before Qt's statics.
inline QApplication& TestApp() {
    return *qobject_cast<QApplication*>(QCoreApplication::instance());
}

#define STAKKA_QT_TEST_MAIN()                   \
    int main(int argc, char** argv) {           \
        QApplication app(argc, argv);           \
        ::testing::InitGoogleTest(&argc, argv); \
        return RUN_ALL_TESTS();                 \
    }

// Remembers what would have been opened.
class RecordingShell final : public Shell {
public:
    void OpenFile(const QString& path) override { files.push_back(path); }
    void OpenAddress(const QString& address) override { addresses.push_back(address); }
    std::vector<QString> files;
    std::vector<QString> addresses;
};

inline QRgb Pixel(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFF;
}
