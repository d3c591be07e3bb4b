#pragma once

#include <cstdint>

// Result codes of the application hooks: 0 is success, negative values are failures. The
// values follow the Windows HRESULT numbering so device-layer codes pass through unchanged.
using AppResult = std::int32_t;

inline constexpr AppResult kAppOk = 0;
inline constexpr AppResult kAppFail = static_cast<AppResult>(0x80004005u);
inline constexpr AppResult kAppOutOfMemory = static_cast<AppResult>(0x8007000Eu);
inline constexpr AppResult kAppOutOfVideoMemory = static_cast<AppResult>(0x8876017Cu);
inline constexpr AppResult kAppNoDirect3D = static_cast<AppResult>(0x82000001u);
inline constexpr AppResult kAppNoCompatibleDevices = static_cast<AppResult>(0x82000002u);
inline constexpr AppResult kAppNoWindowableDevices = static_cast<AppResult>(0x82000003u);
inline constexpr AppResult kAppNoHardwareDevice = static_cast<AppResult>(0x82000004u);
inline constexpr AppResult kAppHalNotCompatible = static_cast<AppResult>(0x82000005u);
inline constexpr AppResult kAppNoWindowedHal = static_cast<AppResult>(0x82000006u);
inline constexpr AppResult kAppNoDesktopHal = static_cast<AppResult>(0x82000007u);
inline constexpr AppResult kAppNoHalThisMode = static_cast<AppResult>(0x82000008u);
inline constexpr AppResult kAppNonZeroRefCount = static_cast<AppResult>(0x82000009u);
inline constexpr AppResult kAppResetFailed = static_cast<AppResult>(0x8200000Au);

inline bool appFailed(AppResult result) {
    return result < 0;
}

// How a failure is reported: an error ends the program, a warning goes on with the software
// device.
enum class FailureBox { Error, Warning };

// The text of the message box for a failure, with the closing sentence of its kind.
const char* failureMessage(AppResult result);
const char* failureClosing(FailureBox kind);
