#pragma once

#include <QtCore/QList>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtWidgets/QDialog>

#include "platform/app/game_application.h"

class QComboBox;
class QRadioButton;

// One fullscreen display mode.
struct DisplayMode {
    QSize size;
    int bitsPerPixel = 32;
};

// What one adapter (screen) offers.
struct AdapterInfo {
    QString name;
    QStringList devices;  // the renderer the game runs on
    QList<DisplayMode> modes;
};

// Under the device list: the OpenGL driver picks the renderer once, when the game starts.
inline constexpr char kRendererNote[] = "The renderer is chosen when the game starts.";

inline constexpr int kMinimumModeWidth = 640;
inline constexpr int kMinimumModeHeight = 400;

// Bits per pixel shown for a display depth: 32 for 24- and 32-bit formats, 16 otherwise.
int modeBitsPerPixel(int depth);
// The mode text of the list, "%ld x %ld x %ld".
QString modeText(const DisplayMode& mode);
// The adapters of this machine: its screens, each with the renderer of the current context
// (named hardware or software) and its modes of at least 640 x 400.
QList<AdapterInfo> enumerateAdapters(const QString& rendererName);

// The "Select Device" dialog. Control object names carry the resource ids ("control1002"). The
// device list shows the renderer in use and says it cannot be switched while the game runs.
class DeviceDialog final : public QDialog {
    Q_OBJECT

public:
    DeviceDialog(QList<AdapterInfo> adapters, const DeviceChoice& current, QWidget* parent);
    DeviceChoice choice() const;

private:
    void fillDevices();
    void fillModes();
    void updateEnabled();

    QList<AdapterInfo> adapters_;
    DeviceChoice current_;
    QComboBox* adapterList_ = nullptr;
    QComboBox* deviceList_ = nullptr;
    QComboBox* modeList_ = nullptr;
    QRadioButton* windowed_ = nullptr;
    QRadioButton* fullscreen_ = nullptr;
};
