/*
 * Constants for the program's version, its display texts and contact addresses, and the size of
 * its main window.
 */
#pragma once

// Who and what the program says it is.
inline constexpr double kVersion = 2.51;
// The three formats take kVersion as a double and print two decimals, so 2.51 appears as "v2.51".
inline constexpr const char* kWindowTitleFormat = " velmor Duofall32 v%0.2f";
inline constexpr const char* kProductFormat = "velmor Duofall32 v%0.2f";
inline constexpr const char* kAboutCaptionFormat = "About velmor Duofall32 v%0.2f";
inline constexpr const char* kCompanyLine = "Velmor Software, makers of small fine games";
inline constexpr const char* kMakerEmail = "support@velmor.example";
inline constexpr const char* kMakerWebAddress = "https://velmor.example/";
inline constexpr const char* kTermsOfUse =
    "This program is free for your own, non-commercial use. You may pass on unchanged copies "
    "free of charge. It comes without any warranty; see the licence for the full terms. "
    "Questions and suggestions are welcome at";
// Outer size in pixels: CMainFrame subtracts the window manager's margins from it.
inline constexpr int kFrameWidth = 580;
inline constexpr int kFrameHeight = 428;
