/*
 * Supplies the wording of failure boxes: failureMessage picks the explanation for a result code
 * and failureClosing the sentence on what happens next. The two are separate so that any failure
 * can be joined with either kind of box. Both return string literals, which live as long as the
 * program and must not be freed.
 */
#include "platform/app/result_codes.h"

// Never returns null. The line breaks inside the texts are part of the message and set its width
// in the box.
const char* failureMessage(AppResult result) {
    switch (result) {
        case kAppOutOfMemory:
            return "Not enough memory.";
        case kAppNoDirect3D:
            return "Could not initialize Direct3D. You may\nwant to check that the latest "
                   "version of\nDirectX is correctly installed on your\nsystem.  Also make "
                   "sure that this program\nwas compiled with header files that match\nthe "
                   "installed DirectX DLLs.";
        case kAppNoCompatibleDevices:
            return "Could not find any compatible Direct3D\ndevices.";
        case kAppNoWindowableDevices:
            return "This sample cannot run in a desktop\nwindow with the current display "
                   "settings.\nPlease change your desktop settings to a\n16- or 32-bit display "
                   "mode and re-run this\nsample.";
        case kAppNoHardwareDevice:
            return "No hardware-accelerated Direct3D devices\nwere found.";
        case kAppHalNotCompatible:
            return "This sample requires functionality that is\nnot available on your "
                   "Direct3D hardware\naccelerator.";
        case kAppNoWindowedHal:
            return "Your Direct3D hardware accelerator cannot\nrender into a window.\nPress F2 "
                   "while the app is running to see a\nlist of available devices and modes.";
        case kAppNoDesktopHal:
            return "Your Direct3D hardware accelerator cannot\nrender into a window with the "
                   "current\ndesktop display settings.\nPress F2 while the app is running to "
                   "see a\nlist of available devices and modes.";
        case kAppNoHalThisMode:
            return "This sample requires functionality that is\nnot available on your "
                   "Direct3D hardware\naccelerator with the current desktop display\n"
                   "settings.\nPress F2 while the app is running to see a\nlist of available "
                   "devices and modes.";
        case kAppNonZeroRefCount:
            return "A D3D object has a non-zero reference\ncount (meaning things were not "
                   "properly\ncleaned up).";
        case kAppResetFailed:
            return "Could not reset the Direct3D device.";
        case kAppOutOfVideoMemory:
            return "Not enough video memory.";
        // Takes kAppFail and every code without a text of its own, so a hook may return any
        // negative value and still get a message.
        default:
            return "Generic application error. Enable\ndebug output for detailed information.";
    }
}

// Each text starts with two line breaks, so that appended to failureMessage it stands as its own
// paragraph.
const char* failureClosing(FailureBox kind) {
    if (kind == FailureBox::Error) {
        return "\n\nThis sample will now exit.";
    }
    // Any kind other than Error ends here; a new FailureBox value would get the warning's text
    // until it has a branch of its own.
    return "\n\nSwitching to the reference rasterizer,\na software device that implements the "
           "entire\nDirect3D feature set, but runs very slowly.";
}
