#pragma once

#include <QPoint>
#include <QRect>

// Where everything of the playfield sits, in view client pixels. Board i is drawn with the
// horizontal offset i x kBoardOffsetX.
inline constexpr int kBackdropWidth = 580;
inline constexpr int kBackdropHeight = 390;
inline constexpr int kGameBackdropWidth = 120;
inline constexpr int kGameBackdropHeight = 240;
inline constexpr int kCellPixels = 12;
inline constexpr int kBoardOffsetX = 290;
inline constexpr int kSpawnRows = 4;  // rows -4..-1 show above the well

inline constexpr QRect kWellFrame(7, 48, 126, 243);
inline constexpr QPoint kWellOrigin(10, 48);
inline constexpr QRect kPreviewFrame(142, 230, 61, 61);
inline constexpr QRect kPreviewInside(145, 233, 55, 55);
inline constexpr QRect kLineUpFrame(7, 288, 126, 17);
inline constexpr QRect kLineUpInside(10, 291, 120, 12);
// A waiting piece (column 4, row -4) drawn from this origin shows inside the preview box.
inline constexpr QPoint kPreviewOrigin(92 + 10, 248 + kSpawnRows * kCellPixels);
inline constexpr int kLabelX = 150;
inline constexpr int kValueX = 210;
inline constexpr int kStatTop = 10;
inline constexpr int kStatStep = 20;
inline constexpr QPoint kCaption(150, 130);
inline constexpr QPoint kLogoPosition(340, 80);
inline constexpr int kValueEraseSpaces = 16;
inline constexpr int kValueRoom = kBoardOffsetX - kValueX;  // up to the next board

// Bitmap resources besides the blocks.
inline constexpr int kGameBackdropBitmap = 131;
inline constexpr int kLogoBitmap = 152;
inline constexpr int kBackdropBitmap = 174;
