// The host's start and end as the capture program sees them: the message lines, the home path, the exit
// codes of a bad command line, and a whole run on a generated picture.
#include "host/filter_host.h"
#include "host/message_handler.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <opencv2/imgcodecs.hpp>

namespace {

struct HostRun {
    int exitCode = -1;
    QStringList lines;
};

// Runs the built host with the arguments after the program path.
HostRun runHost(const QStringList& arguments, const QProcessEnvironment& extra = QProcessEnvironment()) {
    QProcess host;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // No OpenGL without a display: the host chooses Qt Quick's software renderer itself.
    environment.remove("QT_QUICK_BACKEND");
    environment.remove("QT_MESSAGE_PATTERN");
    static QTemporaryDir runtime;
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    for (const QString& key : extra.keys()) {
        environment.insert(key, extra.value(key));
    }
    host.setProcessEnvironment(environment);
    host.setProcessChannelMode(QProcess::MergedChannels);
    host.start(QString(KAVENDA_PROGRAM_DIR) + "/Filtrano", arguments);
    HostRun run;
    if (!host.waitForFinished(60000)) {
        host.kill();
        host.waitForFinished();
    }
    run.exitCode = host.exitStatus() == QProcess::NormalExit ? host.exitCode() : -1;
    run.lines = QString::fromLocal8Bit(host.readAll()).split('\n', Qt::SkipEmptyParts);
    return run;
}

} // namespace

TEST(HostMessages, LinesByMessageType) {
    EXPECT_EQ(FilterHost::messageLine(QtDebugMsg, "--- load Plugins"), QByteArray());
    EXPECT_EQ(FilterHost::messageLine(QtInfoMsg, "Json path: x"), "Info: Json path: x\n");
    EXPECT_EQ(FilterHost::messageLine(QtWarningMsg, "w"), "Warning: w\n");
    EXPECT_EQ(FilterHost::messageLine(QtCriticalMsg, "c"), "Critical: c\n");
    EXPECT_EQ(FilterHost::messageLine(QtFatalMsg, "ERR_X"), "ERROR: ERR_X\n");
}

TEST(HostStart, HomePathLosesItsDriveAndTakesBackslashes) {
    EXPECT_EQ(FilterHost::homePathOf("C:/Users/ann"), "\\Users\\ann");
    EXPECT_EQ(FilterHost::homePathOf("/home/ann"), "\\home\\ann");
}

TEST(HostStart, TooFewArgumentsOrAMissingPictureEndWithAnErrorLine) {
    const HostRun few = runHost({"-", "en", "settings.json"});
    EXPECT_EQ(few.exitCode, 1);
    EXPECT_TRUE(few.lines.contains("ERROR: ERR_NOT_ENOUGH_INPUT_PARAMS")) << few.lines.join('\n').toStdString();

    QTemporaryDir folder;
    const HostRun missing = runHost({"-", "en", folder.filePath("Filtrano.json"), folder.filePath("none.jpg")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.lines.contains("ERROR: ERR_IMAGE_DOESNT_EXIST"));
    EXPECT_FALSE(QFile::exists(folder.filePath("Filtrano.json"))) << "a fatal end writes no settings";
}

// The whole host on a generated picture: the window loads without a QML warning, closes, and the settings
// file is written back with the host's section and the other sections unchanged.
TEST(HostStart, RunsOnAPictureAndWritesTheSettingsAtTheEnd) {
    QTemporaryDir folder;
    cv::Mat picture(120, 160, CV_8UC3);
    cv::randu(picture, cv::Scalar::all(0), cv::Scalar::all(255));
    ASSERT_TRUE(cv::imwrite(folder.filePath("shot.jpg").toStdString(), picture));
    QFile settings(folder.filePath("Filtrano.json"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(R"({"otherPlugin": {"kept": 1}, "hostSettings": {"currentView": 1}})");
    settings.close();

    QProcessEnvironment extra;
    extra.insert(FilterHost::CloseAfterLoadVariable, "1");
    extra.insert("PLUGINS_PATH", "");
    extra.insert("GRAPHICS_PATH", "");
    extra.insert("CLIPORA_MODULE_PATH", "");
    extra.insert("TRANSLATION_PATH", folder.path());
    const HostRun run = runHost({"-", "en", settings.fileName(), folder.filePath("shot.jpg")}, extra);
    const QString output = run.lines.join('\n');
    EXPECT_EQ(run.exitCode, 0) << output.toStdString();
    EXPECT_TRUE(run.lines.contains(QString("Info: Json path:  \"%1\"").arg(settings.fileName()))) << output.toStdString();
    for (const QString& line : run.lines) {
        EXPECT_FALSE(line.contains("--- load Plugins") || line.contains("!#")) << "debug line: " << line.toStdString();
        // The window's QML loads and runs without a warning (the plug-ins' own messages may come too).
        const bool fromQml = line.contains("qrc:/") || line.contains("QML") || line.contains(".qml");
        if ((line.startsWith("Warning: ") || line.startsWith("Critical: ")) && fromQml) {
            ADD_FAILURE() << line.toStdString();
        }
    }
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QJsonObject written = QJsonDocument::fromJson(settings.readAll()).object();
    EXPECT_EQ(written.value("otherPlugin").toObject().value("kept").toInt(), 1);
    const QJsonObject host = written.value("hostSettings").toObject();
    EXPECT_EQ(host.size(), 5);
    EXPECT_EQ(host.value("currentView").toInt(), 1) << "the view box keeps the stored view";
    EXPECT_EQ(host.value("magicWandSensivity").toInt(), 20);
}
