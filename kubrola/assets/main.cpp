// kubrola_assetgen OUTPUT_FOLDER [ICON_FOLDER SIZE...]: writes every data file of the game into
// OUTPUT_FOLDER ("Graphics", "Sound", "gameinfo.txt", "help.htm") and the program's icon at each
// SIZE into ICON_FOLDER. Deterministic: the same files every run.
#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "backdrops.h"
#include "cube_models.h"
#include "icons.h"
#include "music.h"
#include "pictures.h"
#include "scene_models.h"
#include "sounds.h"
#include "texts.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc == 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [ICON_FOLDER SIZE...]\n", argv[0]);
        return 2;
    }
    std::vector<int> iconSizes;
    for (int i = 3; i < argc; ++i) {
        iconSizes.push_back(std::atoi(argv[i]));
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");  // fonts need a platform, not a display
    }
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);

    const QString root = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(root + "/Graphics") || !QDir().mkpath(root + "/Sound")) {
        std::fprintf(stderr, "%s: cannot create the output folders\n", argv[1]);
        return 1;
    }
    const std::string out = root.toStdString();
    const std::string graphics = out + "/Graphics";
    struct Step {
        const char* what;
        bool ok;
    };
    const Step steps[] = {
        {"backdrops", writeBackdrops(graphics)},
        {"pictures", writePictures(graphics)},
        {"cube models", writeCubeModels(graphics)},
        {"scene models", writeSceneModels(graphics)},
        {"sounds", writeSounds(out + "/Sound")},
        {"music", writeMusic(out + "/Sound")},
        {"texts", writeTexts(out)},
        {"icons", argc < 3 || writeIcons(argv[2], iconSizes)},
    };
    int failures = 0;
    for (const Step& step : steps) {
        if (!step.ok) {
            std::fprintf(stderr, "%s: writing the %s failed\n", argv[0], step.what);
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
