/*
 * Draws the tool-bar buttons, one small function per picture, and returns them named by command
 * number. ToolBarIcons walks a table that pairs each number with its drawing function, gives that
 * function a painter on a fresh transparent image and collects the result. The drawing functions
 * share the helpers Cell, Frame, Text, Computer and Landscape and a few colours. Coordinates are
 * pixels of the 16 x 15 image, and later shapes cover earlier ones, so the order of calls within a
 * function matters.
 */
#include <QPainterPath>
#include <functional>

#include "painting.h"
#include "pictures.h"

namespace {

constexpr int kIconWidth = 16;
constexpr int kIconHeight = 15;

using Drawing = std::function<void(QPainter&)>;

// Paints three layers: a dark square, the face one pixel smaller, then light strips along the top
// and left. At size 3 only the middle pixel keeps the plain face colour; at size 2 none does,
// leaving one light pixel and three dark ones. The painter is left without a pen, so a caller that
// draws lines afterwards must set one.
void Cell(QPainter& p, int x, int y, int size, QColor face) {
    p.setPen(Qt::NoPen);
    p.setBrush(face.darker(170));
    p.drawRect(x, y, size, size);
    p.setBrush(face);
    p.drawRect(x, y, size - 1, size - 1);
    p.setBrush(face.lighter(150));
    p.drawRect(x, y, size - 1, 1);
    p.drawRect(x, y, 1, size - 1);
}

// Callers pass half-pixel positions so that a pen one pixel wide is centred on whole pixels: from
// 1.5 with width 13 the outline runs from pixel 1 to pixel 14. The empty brush keeps what is
// already drawn inside.
void Frame(QPainter& p, QRectF r, QColor colour, double width = 1) {
    p.setPen(QPen(colour, width));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

void Text(QPainter& p, QRectF r, const QString& text, int pixels, QColor colour) {
    QFont font("DejaVu Sans");
    // A size in pixels, not points, keeps the glyph the same height whatever the screen
    // resolution.
    font.setPixelSize(pixels);
    font.setBold(true);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter, text);
}

const QColor kDarkGreen(0, 128, 0), kBlue(20, 60, 200), kTeal(0, 128, 128);
const QColor kRed(200, 0, 0), kOlive(160, 140, 0), kGrey(96, 96, 96);

void Start(QPainter& p) {
    p.setPen(QPen(kDarkGreen.darker(150), 1));
    p.setBrush(QColor(30, 190, 30));
    p.drawPolygon(QPolygonF({{4, 2}, {13, 7.5}, {4, 13}}));
}
void Pause(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawRect(QRectF(4, 2, 3, 11));
    p.drawRect(QRectF(9, 2, 3, 11));
}
void Preview(QPainter& p) {
    Frame(p, QRectF(1.5, 1.5, 13, 12), Qt::black);
    Cell(p, 4, 6, 3, kTeal);
    Cell(p, 7, 6, 3, kTeal);
    Cell(p, 10, 6, 3, kTeal);
    Cell(p, 7, 3, 3, kTeal);
}
void LineUp(QPainter& p) {
    Cell(p, 5, 1, 3, kRed);
    Cell(p, 5, 4, 3, kRed);
    Cell(p, 8, 4, 3, kRed);
    p.fillRect(QRectF(1, 11, 14, 3), Qt::white);
    Frame(p, QRectF(0.5, 10.5, 15, 4), Qt::black);
    // The bar starts at 5 and is 6 wide, exactly the columns the cells above cover: two cells of 3
    // pixels from x = 5.
    p.fillRect(QRectF(5, 11, 6, 3), kRed);
}
void Ghost(QPainter& p) {
    p.setPen(QPen(kGrey, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(2.5, 8.5, 10, 4));
    p.drawRect(QRectF(5.5, 4.5, 4, 4));
    Cell(p, 5, 0, 4, kTeal);
}
void Animation(QPainter& p) {
    Cell(p, 5, 0, 5, kOlive);
    p.setPen(QPen(kBlue, 1.5));
    p.drawLine(QPointF(7.5, 6), QPointF(7.5, 13));
    p.drawLine(QPointF(4.5, 10), QPointF(7.5, 13.5));
    p.drawLine(QPointF(10.5, 10), QPointF(7.5, 13.5));
}
void Penalty(QPainter& p) {
    // x takes 1, 4, 7, 10 and 13. Skipping 7 leaves a gap three pixels wide below the arrow, and
    // the last cell ends at pixel 15, the edge of the image.
    for (int x = 1; x < 15; x += 3) {
        if (x != 7) {
            Cell(p, x, 10, 3, kGrey);
        }
    }
    p.setPen(QPen(kRed, 2));
    p.drawLine(QPointF(8, 8), QPointF(8, 1));
    p.drawLine(QPointF(4.5, 4.5), QPointF(8, 1));
    p.drawLine(QPointF(11.5, 4.5), QPointF(8, 1));
}
void Speed(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(1.5, 2.5, 12, 12));
    p.fillRect(QRectF(6.5, 0, 2, 2), Qt::black);
    p.setPen(QPen(kRed, 1.5));
    // The hand starts at the centre of the dial: 1.5 + 6 across and 2.5 + 6 down.
    p.drawLine(QPointF(7.5, 8.5), QPointF(11, 5));
}
void Level(QPainter& p) {
    Cell(p, 1, 11, 4, kDarkGreen);
    Cell(p, 5, 11, 4, kDarkGreen);
    Cell(p, 9, 11, 4, kDarkGreen);
    Cell(p, 5, 7, 4, kDarkGreen);
    Cell(p, 9, 7, 4, kDarkGreen);
    Cell(p, 9, 3, 4, kDarkGreen);
    p.setPen(QPen(kRed, 1));
    p.drawLine(QPointF(13.5, 0), QPointF(13.5, 3));
}
void Highlight(QPainter& p) {
    for (int x = 1; x < 15; x += 3) {
        Cell(p, x, 6, 3, QColor(192, 192, 192));
    }
    p.setPen(QPen(QColor(255, 200, 0), 1));
    p.drawLine(QPointF(8, 0), QPointF(8, 4));
    p.drawLine(QPointF(3, 1), QPointF(5, 4));
    p.drawLine(QPointF(13, 1), QPointF(11, 4));
}
void Sound(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(kGrey);
    p.drawPolygon(QPolygonF({{1, 5}, {4, 5}, {8, 1.5}, {8, 13.5}, {4, 10}, {1, 10}}));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kBlue, 1.2));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. Starting
    // at -60 and spanning 120 degrees makes the arc bulge to the right, away from the speaker.
    p.drawArc(QRectF(6, 3.5, 6, 8), -60 * 16, 120 * 16);
    p.drawArc(QRectF(6, 1, 9, 13), -60 * 16, 120 * 16);
}
void TwoPlayer(QPainter& p) {
    Frame(p, QRectF(0.5, 0.5, 6, 14), Qt::black);
    Frame(p, QRectF(9.5, 0.5, 6, 14), Qt::black);
    Cell(p, 1, 10, 3, kRed);
    Cell(p, 4, 10, 2, kRed);
    Cell(p, 10, 8, 3, kTeal);
    Cell(p, 13, 11, 2, kTeal);
    Cell(p, 10, 11, 3, kTeal);
}
// Takes up seven pixels from x to x + 6, so x may be at most 9 if the picture is to stay inside
// the icon.
void Computer(QPainter& p, int x) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(x + 0.5, 1.5, 6, 12));
    p.fillRect(QRectF(x + 2, 3, 3, 1), kGrey);
    p.fillRect(QRectF(x + 2, 5, 3, 1), kGrey);
    p.fillRect(QRectF(x + 4, 10, 1, 1), QColor(30, 190, 30));
}
void StartServer(QPainter& p) {
    Computer(p, 1);
    // Switched on only after the computer is drawn, so its straight edges stay crisp and just the
    // arcs are smoothed.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kBlue, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(5, 3, 8, 8), -50 * 16, 100 * 16);
    p.drawArc(QRectF(4, 0, 12, 14), -50 * 16, 100 * 16);
}
void ConnectServer(QPainter& p) {
    Computer(p, 0);
    Computer(p, 9);
    p.setPen(QPen(kRed, 1.5));
    // The computers cover pixels 0 to 6 and 9 to 15, so the line bridges the gap of two pixels
    // between them.
    p.drawLine(QPointF(7, 8), QPointF(9, 8));
}
void NetworkSettings(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kGrey.darker(130), 3, Qt::SolidLine, Qt::FlatCap));
    // Four bars through the centre, at 0, 45, 90 and 135 degrees, give eight teeth. Each reaches
    // 6.5 from the centre and the disc drawn over them has radius 4.5, so about two pixels of each
    // tooth show.
    for (int i = 0; i < 4; ++i) {
        // Translation and rotation accumulate on the painter; without save and restore each bar
        // would start from the previous one's turned axes.
        p.save();
        p.translate(7.5, 7.5);
        p.rotate(45 * i);
        p.drawLine(QPointF(-6.5, 0), QPointF(6.5, 0));
        p.restore();
    }
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(200, 200, 200));
    p.drawEllipse(QRectF(3, 3, 9, 9));
    p.setBrush(kBlue);
    p.drawEllipse(QRectF(5.5, 5.5, 4, 4));
}
void HighScores(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 80, 0), 1));
    p.setBrush(QColor(250, 200, 40));
    QPainterPath cup;
    cup.moveTo(3, 1);
    cup.lineTo(13, 1);
    // The two curves mirror each other about x = 8, from the right rim down to the foot and back
    // up to the left rim.
    cup.cubicTo(13, 8, 10, 9, 8, 9);
    cup.cubicTo(6, 9, 3, 8, 3, 1);
    p.drawPath(cup);
    p.drawRect(QRectF(7, 9, 2, 3));
    p.drawRect(QRectF(4.5, 12, 7, 2));
}
// The hills scale with the rectangle, so the same scene fits a wide and an upright picture. The
// sun keeps its size of 3 pixels and its place near the top right corner. No outline is drawn
// here; callers add the frame afterwards, over the edges.
void Landscape(QPainter& p, QRectF r) {
    p.fillRect(r, QColor(120, 180, 250));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 140, 40));
    p.drawPolygon(QPolygonF({r.bottomLeft(),
                             {r.left() + r.width() * 0.4, r.top() + r.height() / 3},
                             {r.left() + r.width() * 0.7, r.top() + r.height() * 0.6},
                             r.bottomRight()}));
    p.setBrush(QColor(255, 230, 0));
    p.drawEllipse(QRectF(r.right() - 4, r.top() + 1, 3, 3));
}
void LoadBackdrop(QPainter& p) {
    Landscape(p, QRectF(1, 2, 14, 11));
    Frame(p, QRectF(0.5, 1.5, 15, 12), QColor(120, 70, 20));
}
void LoadGameBackdrop(QPainter& p) {
    Landscape(p, QRectF(4, 1, 8, 13));
    Frame(p, QRectF(3.5, 0.5, 9, 14), Qt::black);
    Cell(p, 5, 10, 3, kRed);
    Cell(p, 8, 10, 3, kRed);
}
void Keyboard(QPainter& p) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(220, 220, 220));
    p.drawRect(QRectF(0.5, 3.5, 15, 9));
    for (int y = 5; y <= 7; y += 2) {
        // x stops at 12, which gives six keys in each of the two rows.
        for (int x = 2; x <= 13; x += 2) {
            p.fillRect(QRectF(x, y, 1, 1), Qt::black);
        }
    }
    p.fillRect(QRectF(4, 10, 8, 1), Qt::black);
}
void Help(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kBlue.darker(130), 1));
    p.setBrush(QColor(255, 255, 210));
    p.drawEllipse(QRectF(0.5, 0.5, 14, 14));
    Text(p, QRectF(0, 0, 15, 15), "?", 12, kBlue);
}

// One line of the table in ToolBarIcons: the number that becomes the picture's name and the
// function that paints it.
struct IconRow {
    int command;
    Drawing draw;
};

}  // namespace

std::vector<NamedImage> ToolBarIcons() {
    const std::vector<IconRow> rows = {
        {32779, Start},       {32780, Pause},         {32783, Preview},
        {32784, LineUp},      {32789, Ghost},         {32785, Animation},
        {32792, Penalty},     {32805, Speed},         {32806, Level},
        {32809, Highlight},   {32778, Sound},         {32791, TwoPlayer},
        {32798, StartServer}, {32795, ConnectServer}, {32796, NetworkSettings},
        {32800, HighScores},  {32813, LoadBackdrop},  {32814, LoadGameBackdrop},
        {32815, Keyboard},    {57670, Help},
    };
    std::vector<NamedImage> icons;
    for (const IconRow& row : rows) {
        // A new image and painter for each row, so pens, brushes and the antialiasing hint set by
        // one drawing cannot carry over into the next.
        QImage image = NewImage(kIconWidth, kIconHeight);
        QPainter painter(&image);
        row.draw(painter);
        // Painting ends before the image is copied into the list, so the copy can share the
        // finished pixels rather than be taken from an image still being painted.
        painter.end();
        // The number becomes the file name, 32779 giving "32779", so it must be unique in the
        // table or two pictures would share one name.
        icons.push_back({QString::number(row.command), image});
    }
    return icons;
}
