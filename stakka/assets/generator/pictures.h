#pragma once

#include <QImage>
#include <QString>
#include <vector>

// One generated picture and the resource name it is stored under.
struct NamedImage {
    QString name;
    QImage image;
};

// Block bitmaps 130..137 and 160 (12 x 12).
std::vector<NamedImage> BlockBitmaps();
// The game backdrop 131 (120 x 240) and the view backdrop 174 (580 x 390).
QImage GameBackdrop();
QImage ViewBackdrop();
// The product logo 152 (176 x 176), the About box picture 148, the promotion picture 181
// (320 x 180) and the application icon at the given size.
QImage ProductLogo();
QImage AboutPicture();
QImage PromotionPicture();
QImage ApplicationIcon(int size);
// The tool-bar buttons (16 x 15), named by their command ids.
std::vector<NamedImage> ToolBarIcons();

// Help pages: file name and HTML text.
struct HelpPage {
    QString file;
    QString html;
};
std::vector<HelpPage> HelpPages();
