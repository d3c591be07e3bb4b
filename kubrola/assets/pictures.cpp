/*
 * Paints the menu buttons, labels and title as lettered glass panels, plus a paper-like list
 * panel, and saves each as a BMP. The work runs in two passes over one table: the first finds the
 * letter scale that suits the longest word of each group, the second draws each picture at its
 * group's scale. Both passes measure against letteringBox, so a word that set the scale is sure to
 * fit when it is drawn.
 */
#include "pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>

#include "bmp_file.h"
#include "painting.h"

namespace {

// Button and title pictures keep the 16:3 shape of the rectangles they are drawn into, the
// labels 32:9, so the letters are not stretched in a 4:3 window.
constexpr int kButtonWidth = 512;
constexpr int kButtonHeight = 96;
constexpr int kLabelWidth = 256;
constexpr int kLabelHeight = 72;
constexpr int kPanelSize = 512;

// The layers go down in order: body, glow, bevel, sheen. All sizes derive from r, so the same look
// holds for buttons and labels. The painter is left with no pen and the dark bevel brush, so
// callers set their own before drawing.
void paintPanel(QPainter& p, const QRectF& r, const QColor& accent) {
    QLinearGradient body(r.topLeft(), r.bottomLeft());
    body.setColorAt(0.0, mix(QColor(20, 30, 70), accent, 0.35));
    // The two stops close together at 0.48 and 0.52 make an almost hard edge across the middle,
    // which reads as a reflection on glass.
    body.setColorAt(0.48, QColor(14, 20, 48));
    body.setColorAt(0.52, QColor(8, 12, 32));
    body.setColorAt(1.0, mix(QColor(10, 14, 36), accent, 0.25));
    p.fillRect(r, body);
    // A soft glow behind the word.
    QRadialGradient glow(r.center(), r.width() * 0.45);
    glow.setColorAt(0, QColor(accent.red(), accent.green(), accent.blue(), 90));
    glow.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(r, glow);
    // Bevel: light upper and left edges, dark lower and right edges.
    const double b = r.height() * 0.06;
    // Without a pen the two bevel polygons meet exactly along the corner diagonals. Each is an L
    // of six points: along the outer edge, then back along the inner one, b pixels in, which is
    // 5.76 for a 96-pixel button.
    p.setPen(Qt::NoPen);
    p.setBrush(mix(accent, Qt::white, 0.55));
    p.drawPolygon(
        QPolygonF({r.topLeft(), r.topRight(), r.topRight() + QPointF(-b, b),
                   r.topLeft() + QPointF(b, b), r.bottomLeft() + QPointF(b, -b), r.bottomLeft()}));
    p.setBrush(mix(accent, Qt::black, 0.55));
    p.drawPolygon(QPolygonF({r.bottomRight(), r.bottomLeft(), r.bottomLeft() + QPointF(b, -b),
                             r.bottomRight() + QPointF(-b, -b), r.topRight() + QPointF(-b, b),
                             r.topRight()}));
    // Glassy sheen over the upper half.
    QLinearGradient sheen(r.topLeft(), QPointF(r.left(), r.center().y()));
    sheen.setColorAt(0, QColor(255, 255, 255, 70));
    sheen.setColorAt(1, QColor(255, 255, 255, 8));
    // The sheen is inset by b so that it does not wash over the bevel.
    p.fillRect(QRectF(r.left() + b, r.top() + b, r.width() - 2 * b, r.height() / 2 - b), sheen);
}

}  // namespace

// The margins leave room for the outline and shadow, which lettering draws beyond the fitted word.
// A 512 x 96 button gives a box of 460.8 x 59.52.
QSizeF letteringBox(int width, int height) {
    return QSizeF(width * 0.9, height * 0.62);
}

QImage lettering(const QString& text, int width, int height, const QColor& accent,
                 double letterScale) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, width, height);
    paintPanel(p, r, accent);

    const QSizeF size = letteringBox(width, height);
    const QRectF box(r.center() - QPointF(size.width() / 2, size.height() / 2), size);
    const QPainterPath word = fittedText(text, box, letterScale);
    // The shadow is painted first so that the word covers all but its lower right fringe. On a
    // 96-pixel button it is shifted by 3.36 and 4.32 pixels.
    p.setBrush(QColor(0, 0, 0, 150));
    p.setPen(Qt::NoPen);
    p.drawPath(word.translated(height * 0.035, height * 0.045));
    QLinearGradient fill(0, box.top(), 0, box.bottom());
    fill.setColorAt(0.0, QColor(255, 255, 235));
    fill.setColorAt(0.45, mix(accent, Qt::white, 0.55));
    fill.setColorAt(1.0, accent);
    // The pen is centred on the outline, so half its width falls outside the letters: about 1.7
    // pixels on a 96-pixel button.
    p.setPen(QPen(QColor(10, 10, 25), height * 0.035, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(word);
    return image;
}

namespace {

QImage listPanel() {
    QImage image(kPanelSize, kPanelSize, QImage::Format_RGB32);
    // Pale paper with a faint grain: the lines of text drawn over it are dark green and their
    // spacing differs between screens, so the panel has no ruling of its own.
    for (int y = 0; y < kPanelSize; ++y) {
        for (int x = 0; x < kPanelSize; ++x) {
            // 512 / 24 is about 21.3 noise units, less than the period of 32, so the grain does
            // not repeat within the panel.
            const double grain = tileFractal(x / 24.0, y / 24.0, 32, 3, 4);
            // Runs from 0 at the top left to nearly 1 at the bottom right. With weights of 0.6 and
            // 0.4 the blend factor below stays within 0..1.
            const double shade = 0.5 * (x + y) / kPanelSize;
            image.setPixelColor(
                x, y, mix(QColor(240, 248, 230), QColor(204, 224, 196), 0.6 * shade + 0.4 * grain));
        }
    }
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, kPanelSize, kPanelSize);
    QRadialGradient vignette(r.center(), kPanelSize * 0.75);
    vignette.setColorAt(0.6, QColor(0, 0, 0, 0));
    vignette.setColorAt(1.0, QColor(30, 60, 30, 70));
    p.fillRect(r, vignette);
    // A dark green frame that reaches the picture's edges, so its rounded corners leave no
    // paper showing outside them.
    QPainterPath frame;
    // QPainterPath fills by the odd-even rule, so the inner rounded rectangle becomes a hole and
    // only the border is painted.
    frame.addRect(r);
    frame.addRoundedRect(r.adjusted(8, 8, -8, -8), 14, 14);
    p.fillPath(frame, QColor(26, 70, 36));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(120, 180, 110), 2));
    p.drawRoundedRect(r.adjusted(3, 3, -3, -3), 16, 16);
    return image;
}

}  // namespace

bool writePictures(const std::string& folder) {
    struct Picture {
        const char* file;
        const char* text;
        int group;  // pictures of one group share one letter size
    };
    // The values index styles and scales, so the order must match the rows of styles; kGroups is
    // the number of groups.
    enum Group { kMenu, kModes, kTitle, kLabels, kGroups };
    struct Style {
        int width, height;
        QColor accent;
    };
    const Style styles[kGroups] = {
        {kButtonWidth, kButtonHeight, QColor(255, 176, 40)},
        {kButtonWidth, kButtonHeight, QColor(0, 0, 0)},  // each mode has its own colour below
        {kButtonWidth, kButtonHeight, QColor(200, 120, 255)},
        {kLabelWidth, kLabelHeight, QColor(60, 230, 90)},
    };
    const Picture pictures[] = {
        {"new_game", "NEW GAME", kMenu},   {"high_scores", "HIGH SCORES", kMenu},
        {"game_info", "GAME INFO", kMenu}, {"exit", "EXIT", kMenu},
        {"classic", "CLASSIC", kModes},    {"original", "ORIGINAL", kModes},
        {"crazy", "CRAZY", kModes},        {"select_game", "SELECT GAME", kTitle},
        {"level", "LEVEL", kLabels},       {"time", "TIME", kLabels},
        {"scores", "SCORE", kLabels},      {"next", "NEXT", kLabels},
    };
    const QColor modeColours[] = {QColor(70, 170, 255), QColor(90, 230, 110), QColor(255, 80, 90)};
    // The starting value is far above any real scale, so the first word of each group replaces it.
    double scales[kGroups] = {1e9, 1e9, 1e9, 1e9};
    for (const Picture& pic : pictures) {
        const Style& style = styles[pic.group];
        scales[pic.group] = std::min(
            scales[pic.group],
            fittingScale(QString::fromLatin1(pic.text), letteringBox(style.width, style.height)));
    }
    bool ok = true;
    int mode = 0;
    for (const Picture& pic : pictures) {
        const Style& style = styles[pic.group];
        // Colours are handed out in table order, so the kModes rows must be as many as modeColours
        // and in the same order: CLASSIC takes the first, CRAZY the third.
        const QColor accent = pic.group == kModes ? modeColours[mode++] : style.accent;
        const QImage image = lettering(QString::fromLatin1(pic.text), style.width, style.height,
                                       accent, scales[pic.group]);
        // The save stands before && so that it runs even after an earlier failure; one bad file
        // does not stop the others.
        ok = saveBmp(folder + "/" + pic.file + ".bmp", image) && ok;
    }
    return saveBmp(folder + "/list.bmp", listPanel()) && ok;
}
