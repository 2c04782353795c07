#include "host/filter_host.h"

#include "host/filter_host_manager.h"
#include "host/message_handler.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QOpenGLContext>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QStandardPaths>
#include <QTimer>

#include <opencv2/core/core_c.h>

#include <memory>

namespace {

const char StyleSheet[] = "* {  background: #202020; color: #F0F0F0;}QPushButton { padding: 15px; border-color: "
                          "#505050; border-width: 1px; border-style: solid;}QPushButton:hover { background: #707070;}";

} // namespace

QString FilterHost::homePathOf(QString home) {
    const int drive = home.indexOf(":/");
    if (drive >= 0) {
        home = home.mid(drive + 1);
    }
    return home.replace('/', '\\');
}

void FilterHost::useSoftwareRenderingWithoutOpenGl() {
    if (!qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) {
        return;
    }
    QOpenGLContext context;
    if (!context.create()) {
        qInfo() << "no OpenGL: the window is drawn in software";
        QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
    }
}

int FilterHost::programEntry(int argc, char** argv) {
    qunsetenv("USERNAME");
    qunsetenv("USERPROFILE");
    if (qEnvironmentVariableIsEmpty("QT_MESSAGE_PATTERN")) {
        qInstallMessageHandler(&FilterHost::hostMessageHandler);
    }
    QCoreApplication::setAttribute(Qt::AA_UseOpenGLES);
    QApplication application(argc, argv);
    useSoftwareRenderingWithoutOpenGl();
    // filterHost destroys the engine before it returns.
    auto* engine = new QQmlApplicationEngine;
    if (argc < 5) {
        qFatal("ERR_NOT_ENOUGH_INPUT_PARAMS");
    }
    const QStringList arguments = QCoreApplication::arguments();
    const QString languageCode = arguments.value(2);
    const QString settingsPath = arguments.value(3);
    const QString imagePath = arguments.value(4);
    const QString defaultPluginId = argc > 5 ? arguments.value(5) : QString();

    const QString homePath =
        homePathOf(QStandardPaths::writableLocation(QStandardPaths::HomeLocation).replace('\\', '/'));
    qputenv("HOMEPATH", homePath.toLocal8Bit());
    qInfo() << "Home path: " << QString("HOMEPATH=") + homePath;
    qInfo() << "Json path: " << settingsPath;
    qInfo() << "Image path: " << imagePath;
    qInfo() << "Default plugin ID: " << defaultPluginId;
    qInfo() << "Application path: " << QCoreApplication::applicationDirPath();
    qInfo() << "Current path: " << QDir::currentPath();
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    qInfo() << "New current path: " << QDir::currentPath();

    filterHost(&application, engine, languageCode, settingsPath, imagePath, nullptr, defaultPluginId);
    qDebug() << "!#" << "jsonPath:" << settingsPath;
    return 0;
}

std::unique_ptr<FilterHostManager> FilterHost::startHost(QApplication* application, QQmlApplicationEngine* engine,
                                                         const QString& languageCode, const QString& settingsPath,
                                                         const QString& imagePath, const QString& defaultPluginId) {
    auto manager = std::make_unique<FilterHostManager>(application, engine);
    manager->loadTranslation(languageCode);
    application->setStyleSheet(StyleSheet);
    QString picture = imagePath;
    if (picture.isEmpty()) {
        picture = QFileDialog::getOpenFileName(
            nullptr, QObject::tr("Open Image", "qt.FilterHost.OpenFileDialog.Title"), QString(),
            QObject::tr("All image types (*.bmp *.jpg *.jpeg *.jpe *.jfif *.png *.webp);;BMP (*.bmp);;JPEG (*.jpg "
                        "*.jpeg *.jpe *.jfif);;PNG (*.png)",
                        "qt.FilterHost.OpenFileDialog.FileTypes"));
    }
    QString pluginsFolder = QString::fromUtf8(qgetenv("PLUGINS_PATH"));
    if (pluginsFolder.isEmpty()) {
        pluginsFolder = "Plugins";
    }
    qDebug() << "--- Register Project Data";
    manager->registerProjectData();
    qDebug() << "--- setImage";
    manager->setImage(picture);
    // The settings are read before the window is made: its view box takes the stored view when created.
    qDebug() << "--- setJsonPath";
    manager->setJsonPath(settingsPath);
    qDebug() << "--- setWindow";
    if (!manager->setWindow()) {
        qFatal("ERR_MAIN_WINDOW_NOT_LOADED");
    }
    qDebug() << "--- load Plugins";
    manager->loadPlugins(QCoreApplication::applicationDirPath(), pluginsFolder);
    qDebug() << "--- init plugins";
    manager->initPlugins();
    qDebug() << "--- register plugins components";
    manager->registerPluginsComponents();
    qDebug() << "--- load plugins ui";
    manager->loadPluginsUi();
    qDebug() << "--- add plugins to main window";
    manager->addPluginsToMainWindow();
    qDebug() << "--- switch to default plugin" << defaultPluginId;
    manager->switchToDefaultPlugin(defaultPluginId);
    return manager;
}

int filterHost(QApplication* application, QQmlApplicationEngine* engine, const QString& languageCode,
               const QString& settingsPath, const QString& imagePath, cv::Mat* image, const QString& defaultPluginId) {
    Q_UNUSED(image)
    std::unique_ptr<FilterHostManager> manager =
        FilterHost::startHost(application, engine, languageCode, settingsPath, imagePath, defaultPluginId);
    if (qEnvironmentVariableIsSet(FilterHost::CloseAfterLoadVariable)) {
        QObject* window = manager->rootWindow();
        QObject::connect(&manager->projectData(), &ProjectData::loadCompleted, window, [window] {
            QTimer::singleShot(500, window, [window] { QMetaObject::invokeMethod(window, "close"); });
        });
    }

    const int result = application->exec();
    // The window and its boxes go with the engine (they write their settings), then the manager writes the file.
    delete engine;
    manager.reset();
    return result;
}

int kvFiltranoHost(const char* languageCode, const char16_t* settingsPath, const char16_t* imagePath, void* image) {
    QCoreApplication::setAttribute(Qt::AA_UseOpenGLES);
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    static char name[] = "Filtrano";
    static char* arguments[] = {name, nullptr};
    int argc = 0;
    QApplication application(argc, arguments);
    FilterHost::useSoftwareRenderingWithoutOpenGl();
    auto* engine = new QQmlApplicationEngine;
    cv::Mat picture;
    if (image != nullptr) {
        picture = cv::cvarrToMat(image, false);
    }
    return filterHost(&application, engine, languageCode != nullptr ? QString::fromLocal8Bit(languageCode) : QString(),
                      settingsPath != nullptr ? QString::fromUtf16(settingsPath) : QString(),
                      imagePath != nullptr ? QString::fromUtf16(imagePath) : QString(), &picture, QString());
}
