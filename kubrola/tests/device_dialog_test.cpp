/*
 * Checks the device selection dialog without showing it: a made-up adapter list goes in, the
 * widgets are found by object name and changed from code, and the result is read back through
 * choice(). The two-adapter list is shared by the dialog tests, which rely on its order and on its
 * second adapter having no display modes. The remaining tests cover the mode text and the device
 * names built from a renderer string.
 */
#include "platform/app/device_dialog.h"

#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>

namespace {

QList<AdapterInfo> twoAdapters() {
    AdapterInfo withModes{QStringLiteral("Screen A"),
                          {QStringLiteral("Hardware: GPU")},
                          {DisplayMode{QSize(1280, 1024), 32}, DisplayMode{QSize(800, 600), 16}}};
    AdapterInfo withoutModes{QStringLiteral("Screen B"), {QStringLiteral("Hardware: GPU")}, {}};
    return {withModes, withoutModes};
}

TEST(DeviceDialog, ModesReadWidthHeightAndBitsWithDeepFormatsAsThirtyTwo) {
    // Depths above 16 bits are shown as 32 and 15 is rounded up to 16, so a 24-bit mode reads "640
    // x 480 x 32".
    EXPECT_EQ(modeText(DisplayMode{QSize(640, 480), modeBitsPerPixel(24)}),
              QStringLiteral("640 x 480 x 32"));
    EXPECT_EQ(modeBitsPerPixel(32), 32);
    EXPECT_EQ(modeBitsPerPixel(16), 16);
    EXPECT_EQ(modeBitsPerPixel(15), 16);
}

TEST(DeviceDialog, OffersTheAdaptersDevicesAndModesUnderTheirCaptions) {
    DeviceDialog dialog(twoAdapters(), DeviceChoice{}, nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Device"));
    auto* adapters = dialog.findChild<QComboBox*>(QStringLiteral("control1002"));
    auto* devices = dialog.findChild<QComboBox*>(QStringLiteral("control1000"));
    auto* modes = dialog.findChild<QComboBox*>(QStringLiteral("control1003"));
    auto* windowed = dialog.findChild<QRadioButton*>(QStringLiteral("control1016"));
    auto* fullscreen = dialog.findChild<QRadioButton*>(QStringLiteral("control1018"));
    // findChild returns null for a name that is missing or of another widget type, so this must
    // stop the test before the pointers are used.
    ASSERT_TRUE(adapters && devices && modes && windowed && fullscreen);
    EXPECT_EQ(windowed->text(), QStringLiteral("Use desktop &window"));
    EXPECT_EQ(fullscreen->text(), QStringLiteral("&Fullscreen mode:"));
    QStringList boxes;
    for (QGroupBox* box : dialog.findChildren<QGroupBox*>()) {
        boxes << box->title();
    }
    EXPECT_EQ(boxes,
              (QStringList{QStringLiteral("Rendering device"), QStringLiteral("Rendering mode")}));
    EXPECT_EQ(adapters->count(), 2);
    EXPECT_EQ(devices->count(), 1);
    auto* note = dialog.findChild<QLabel*>(QStringLiteral("rendererNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), QStringLiteral("The renderer is chosen when the game starts."));
    EXPECT_EQ(modes->itemText(0), QStringLiteral("1280 x 1024 x 32"));
    EXPECT_EQ(modes->itemText(1), QStringLiteral("800 x 600 x 16"));
    // A default DeviceChoice starts in a window; the clicks below then have to change it.
    EXPECT_TRUE(windowed->isChecked());

    fullscreen->setChecked(true);
    modes->setCurrentIndex(1);
    const DeviceChoice chosen = dialog.choice();
    EXPECT_FALSE(chosen.windowed);
    EXPECT_EQ(chosen.fullscreenSize, QSize(800, 600));
}

TEST(DeviceDialog, TheDeviceListNamesTheRendererInUseAsHardwareOrSoftware) {
    const QString hardware = QStringLiteral("Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)");
    const QString software = QStringLiteral("llvmpipe (LLVM 15.0.6, 256 bits)");
    // value(0) yields an empty AdapterInfo when the list is empty, so a missing adapter fails the
    // comparison instead of crashing.
    EXPECT_EQ(enumerateAdapters(hardware).value(0).devices, QStringList{"Hardware: " + hardware});
    EXPECT_EQ(enumerateAdapters(software).value(0).devices, QStringList{"Software: " + software});
}

TEST(DeviceDialog, AnAdapterWithoutModesCanOnlyRenderInAWindow) {
    DeviceChoice current;
    // Starting from fullscreen proves that the windowed answer below comes from switching to the
    // adapter without modes, not from the default.
    current.windowed = false;
    DeviceDialog dialog(twoAdapters(), current, nullptr);
    auto* adapters = dialog.findChild<QComboBox*>(QStringLiteral("control1002"));
    adapters->setCurrentIndex(1);
    const DeviceChoice chosen = dialog.choice();
    EXPECT_EQ(chosen.screenIndex, 1);
    EXPECT_TRUE(chosen.windowed);
    // The choice alone is not enough: the fullscreen button must also be disabled, or the user
    // could pick it with no mode to go with it.
    EXPECT_FALSE(dialog.findChild<QRadioButton*>(QStringLiteral("control1018"))->isEnabled());
}

}  // namespace
