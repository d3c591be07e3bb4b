#pragma once

#include <QImage>
#include <array>
#include <string>

// The printable ASCII glyphs of one font drawn white on transparent into one picture; coverage
// is in the alpha channel. Characters outside ' '..'~' have no glyph.
inline constexpr int kFirstGlyph = 32;
inline constexpr int kLastGlyph = 126;

struct GlyphBox {
    int x = 0;  // texels, top left of the cell in the picture
    int y = 0;
    int width = 0;  // advance in texels
};

struct FontAtlas {
    QImage image;  // Format_RGBA8888
    int glyphHeight = 0;
    std::array<GlyphBox, kLastGlyph - kFirstGlyph + 1> glyphs{};

    const GlyphBox* glyph(char c) const {
        const int code = static_cast<unsigned char>(c);
        return code >= kFirstGlyph && code <= kLastGlyph ? &glyphs[code - kFirstGlyph] : nullptr;
    }
};

// Needs a QGuiApplication. The face falls back to the closest installed monospace font;
// points are taken at 96 dots per inch.
FontAtlas buildFontAtlas(const std::string& face, int points, bool bold);
