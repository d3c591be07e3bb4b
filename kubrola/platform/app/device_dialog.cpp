/*
 * Lists the screens with their renderer and display mode, and lets the user pick a screen and
 * windowed or fullscreen display. enumerateAdapters builds the list that the dialog keeps; the
 * position in that list serves as combo box index and as screenIndex in the result. Changing the
 * adapter refills the device and mode lists, and updateEnabled then brings the radio buttons in
 * line with the modes found. choice reads the controls when called and changes nothing.
 */
#include "platform/app/device_dialog.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

namespace {

constexpr int kAdapterControl = 1002;
constexpr int kDeviceControl = 1000;
constexpr int kModeControl = 1003;
constexpr int kWindowedControl = 1016;
constexpr int kFullscreenControl = 1018;
constexpr int kDialogFontPoints = 8;

QString controlName(int id) {
    return QStringLiteral("control%1").arg(id);
}

bool isSoftwareRenderer(const QString& renderer) {
    // These are the names of Mesa's software rasterisers; matching a part of the string, ignoring
    // case, also finds them inside a longer renderer description.
    return renderer.contains(QLatin1String("llvmpipe"), Qt::CaseInsensitive) ||
           renderer.contains(QLatin1String("softpipe"), Qt::CaseInsensitive) ||
           renderer.contains(QLatin1String("swrast"), Qt::CaseInsensitive);
}

QString deviceName(const QString& renderer) {
    if (renderer.isEmpty()) {
        return QStringLiteral("Default renderer");
    }
    return isSoftwareRenderer(renderer) ? QStringLiteral("Software: %1").arg(renderer)
                                        : QStringLiteral("Hardware: %1").arg(renderer);
}

}  // namespace

int modeBitsPerPixel(int depth) {
    // Depth 24 is reported as 32, so both depths give the same mode text; a depth of 16 stays 16.
    return depth == 24 || depth == 32 ? 32 : 16;
}

QString modeText(const DisplayMode& mode) {
    return QStringLiteral("%1 x %2 x %3")
        .arg(mode.size.width())
        .arg(mode.size.height())
        .arg(mode.bitsPerPixel);
}

QList<AdapterInfo> enumerateAdapters(const QString& rendererName) {
    QList<AdapterInfo> adapters;
    for (QScreen* screen : QGuiApplication::screens()) {
        AdapterInfo info;
        info.name = screen->name().isEmpty() ? QStringLiteral("Display") : screen->name();
        if (!screen->model().isEmpty()) {
            info.name += QStringLiteral(" (%1)").arg(screen->model());
        }
        // The renderer name is passed in once, so each screen gets the same single device entry.
        info.devices << deviceName(rendererName);
        // The windowing system offers the screen's current mode only.
        const QSize size = screen->size() * screen->devicePixelRatio();
        // The size is in physical pixels: a 1280 x 720 screen at ratio 1.5 counts as 1920 x 1080.
        // A screen below the minimum is still listed, but with no modes, which leaves it windowed
        // only.
        if (size.width() >= kMinimumModeWidth && size.height() >= kMinimumModeHeight) {
            info.modes << DisplayMode{size, modeBitsPerPixel(screen->depth())};
        }
        adapters << info;
    }
    return adapters;
}

DeviceDialog::DeviceDialog(QList<AdapterInfo> adapters, const DeviceChoice& current,
                           QWidget* parent)
    : QDialog(parent), adapters_(std::move(adapters)), current_(current) {
    setWindowTitle(QStringLiteral("Select Device"));
    setObjectName(QStringLiteral("dialog%1").arg(kDeviceDialogResource));
    QFont dialogFont(QStringLiteral("MS Shell Dlg"), kDialogFontPoints);
    setFont(dialogFont);

    // Widgets created here get a parent in the dialog's tree, so Qt deletes them with the dialog
    // and the member pointers own nothing.
    auto* deviceBox = new QGroupBox(QStringLiteral("Rendering device"), this);
    auto* deviceForm = new QFormLayout(deviceBox);
    adapterList_ = new QComboBox(deviceBox);
    adapterList_->setObjectName(controlName(kAdapterControl));
    deviceList_ = new QComboBox(deviceBox);
    deviceList_->setObjectName(controlName(kDeviceControl));
    deviceForm->addRow(QStringLiteral("&Adapter:"), adapterList_);
    deviceForm->addRow(QStringLiteral("&Device:"), deviceList_);
    auto* rendererNote = new QLabel(QString::fromLatin1(kRendererNote), deviceBox);
    rendererNote->setObjectName(QStringLiteral("rendererNote"));
    rendererNote->setWordWrap(true);
    deviceForm->addRow(rendererNote);

    auto* modeBox = new QGroupBox(QStringLiteral("Rendering mode"), this);
    auto* modeLayout = new QVBoxLayout(modeBox);
    // Both radio buttons share modeBox as parent, which makes Qt treat them as exclusive: checking
    // one unchecks the other.
    windowed_ = new QRadioButton(QStringLiteral("Use desktop &window"), modeBox);
    windowed_->setObjectName(controlName(kWindowedControl));
    fullscreen_ = new QRadioButton(QStringLiteral("&Fullscreen mode:"), modeBox);
    fullscreen_->setObjectName(controlName(kFullscreenControl));
    modeList_ = new QComboBox(modeBox);
    modeList_->setObjectName(controlName(kModeControl));
    modeLayout->addWidget(windowed_);
    modeLayout->addWidget(fullscreen_);
    modeLayout->addWidget(modeList_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(deviceBox);
    layout->addWidget(modeBox);
    layout->addWidget(buttons);

    for (const AdapterInfo& adapter : adapters_) {
        adapterList_->addItem(adapter.name);
    }
    // A stored index past the end falls back to the last screen: index 3 with two screens selects
    // 1.
    adapterList_->setCurrentIndex(qBound(0, current.screenIndex, int(adapters_.size()) - 1));
    windowed_->setChecked(current.windowed);
    fullscreen_->setChecked(!current.windowed);
    // The signals are connected further down, so the selections made above trigger no refill and
    // the lists have to be filled here by hand.
    fillDevices();
    fillModes();
    connect(adapterList_, &QComboBox::currentIndexChanged, this, [this] {
        fillDevices();
        fillModes();
    });
    // Watching one button is enough, because choosing fullscreen also toggles this one off.
    connect(windowed_, &QRadioButton::toggled, this, &DeviceDialog::updateEnabled);
}

void DeviceDialog::fillDevices() {
    deviceList_->clear();
    const int adapter = adapterList_->currentIndex();
    if (adapter < 0 || adapter >= adapters_.size()) {
        return;
    }
    deviceList_->addItems(adapters_[adapter].devices);
}

void DeviceDialog::fillModes() {
    modeList_->clear();
    const int adapter = adapterList_->currentIndex();
    if (adapter >= 0 && adapter < adapters_.size()) {
        for (const DisplayMode& mode : adapters_[adapter].modes) {
            // The size travels as item data, so choice can read it back without parsing the text.
            modeList_->addItem(modeText(mode), mode.size);
        }
    }
    // This has to follow the refill, since it decides by the number of entries now in the list.
    updateEnabled();
}

void DeviceDialog::updateEnabled() {
    const bool hasModes = modeList_->count() > 0;
    fullscreen_->setEnabled(hasModes);
    if (!hasModes) {
        // Fullscreen cannot stay selected without a mode. Once the signal is connected, this call
        // may re-enter updateEnabled, but the nested call finds the button already checked and
        // goes no deeper. Returning to an adapter with modes enables fullscreen again but leaves
        // windowed selected.
        windowed_->setChecked(true);
    }
    modeList_->setEnabled(hasModes && fullscreen_->isChecked());
}

DeviceChoice DeviceDialog::choice() const {
    // Starting from the choice passed in preserves whatever the controls cannot supply; with an
    // empty mode list, for instance, the earlier fullscreen size survives.
    DeviceChoice choice = current_;
    const int adapter = adapterList_->currentIndex();
    if (adapter >= 0 && adapter < adapters_.size()) {
        choice.screenIndex = adapter;
    }
    choice.windowed = windowed_->isChecked();
    // The size is taken over even when windowed is checked, so the result carries a fullscreen
    // size in either case.
    if (modeList_->currentIndex() >= 0) {
        choice.fullscreenSize = modeList_->currentData().toSize();
    }
    return choice;
}
