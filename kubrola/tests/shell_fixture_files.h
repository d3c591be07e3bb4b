#pragma once

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <array>
#include <string>

// A "Graphics" folder of plain stand-ins: every picture one solid colour, every model a cube
// of one colour, so a test can tell from a pixel which picture or model is there.
namespace shell_fixtures {

inline const std::array<const char*, 27> kPictures = {"back_static_11.bmp",
                                                      "back_static_12.bmp",
                                                      "back_static_13.bmp",
                                                      "back_static_14.bmp",
                                                      "back_up_1.bmp",
                                                      "back_up_2.bmp",
                                                      "back_up_3.bmp",
                                                      "back_down_1.bmp",
                                                      "back_down_2.bmp",
                                                      "back_down_3.bmp",
                                                      "list.bmp",
                                                      "select_game.bmp",
                                                      "level.bmp",
                                                      "time.bmp",
                                                      "scores.bmp",
                                                      "next.bmp",
                                                      "new_game.bmp",
                                                      "high_scores.bmp",
                                                      "game_info.bmp",
                                                      "exit.bmp",
                                                      "classic.bmp",
                                                      "original.bmp",
                                                      "crazy.bmp",
                                                      "",
                                                      "",
                                                      "",
                                                      ""};

inline const std::array<const char*, 14> kModels = {
    "gamename1.x", "gamename2.x", "game_pause.x", "bonus.x",  "bonus2.x",
    "game_over.x", "glass.x",     "cell_1.x",     "cell_2.x", "cell_3.x",
    "cell_4.x",    "cell_5.x",    "cell_6.x",     "cell_7.x"};

// Colour of picture i: distinct, fully saturated steps so pixels can be told apart.
inline QColor pictureColour(int i) {
    return QColor::fromHsv((i * 37) % 360, 255, 255);
}

inline void writePicture(const QString& path, QColor colour) {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path, "BMP");
}

// A cube of side `size` centred on the origin, lit material of the given colour.
inline std::string cubeModelText(QColor colour, float size) {
    const float h = size / 2.0f;
    std::string text = "xof 0303txt 0032\nMesh cube {\n8;\n";
    for (int i = 0; i < 8; ++i) {
        text += std::to_string(i & 1 ? h : -h) + ";" + std::to_string(i & 2 ? h : -h) + ";" +
                std::to_string(i & 4 ? h : -h) + (i == 7 ? ";;\n" : ";,\n");
    }
    // Two triangles per face, wound clockwise as seen from outside.
    const int faces[12][3] = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                              {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
    text += "12;\n";
    for (int f = 0; f < 12; ++f) {
        text += "3;" + std::to_string(faces[f][0]) + "," + std::to_string(faces[f][1]) + "," +
                std::to_string(faces[f][2]) + (f == 11 ? ";;\n" : ";,\n");
    }
    text += "MeshMaterialList {\n1;\n12;\n";
    for (int f = 0; f < 12; ++f) {
        text += f == 11 ? "0;\n" : "0,\n";
    }
    text += "Material {\n" + std::to_string(colour.redF()) + ";" + std::to_string(colour.greenF()) +
            ";" + std::to_string(colour.blueF()) +
            ";1.0;;\n1.0;\n0.0;0.0;0.0;;\n0.0;0.0;0.0;;\n}\n}\n";
    // One normal per side: -x, +x, -y, +y, -z, +z; faces come in pairs per side.
    const int faceSide[12] = {4, 4, 5, 5, 2, 2, 3, 3, 0, 0, 1, 1};
    text += "MeshNormals {\n6;\n-1;0;0;,\n1;0;0;,\n0;-1;0;,\n0;1;0;,\n0;0;-1;,\n0;0;1;;\n12;\n";
    for (int f = 0; f < 12; ++f) {
        const std::string n = std::to_string(faceSide[f]);
        text += "3;" + n + "," + n + "," + n + (f == 11 ? ";;\n" : ";,\n");
    }
    text += "}\n}\n";
    return text;
}

// Writes every picture and model into folder/Graphics; `skip` names one file to leave out.
inline void writeGraphics(const QString& folder, const std::string& skip = {}) {
    QDir(folder).mkpath(QStringLiteral("Graphics"));
    const QString graphics = folder + QStringLiteral("/Graphics/");
    for (int i = 0; i < static_cast<int>(kPictures.size()); ++i) {
        const std::string name = kPictures[i];
        if (!name.empty() && name != skip) {
            writePicture(graphics + QString::fromStdString(name), pictureColour(i));
        }
    }
    for (int i = 0; i < static_cast<int>(kModels.size()); ++i) {
        const std::string name = kModels[i];
        if (name == skip) {
            continue;
        }
        QFile file(graphics + QString::fromStdString(name));
        if (file.open(QIODevice::WriteOnly)) {
            file.write(cubeModelText(pictureColour(i * 3 + 1), 1.0f).c_str());
        }
    }
}

}  // namespace shell_fixtures
