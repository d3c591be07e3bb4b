/*
 * Unpacks a packed colour: 0xFF800000 gives a 1.0 and r 128/255, about 0.502.
 */
#include "platform/device/device.h"

Color colorFromArgb(std::uint32_t argb) {
    auto channel = [argb](int shift) {
        return static_cast<float>((argb >> shift) & 0xFFu) / 255.0f;
    };
    return Color{channel(16), channel(8), channel(0), channel(24)};
}
