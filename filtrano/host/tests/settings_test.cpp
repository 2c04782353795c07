// The settings file: the host's section with its defaults, the other sections carried through, bad files.
#include "host/filter_host_settings.h"

#include "file_size_limit.h"
#include "message_capture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace {

QString writeFile(const QTemporaryDir& folder, const QByteArray& content) {
    const QString path = folder.filePath("Filtrano.json");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return path;
}

} // namespace

TEST(HostSettings, ReadsNumbersOnlyAndWritesAllFiveKeysSorted) {
    QTemporaryDir folder;
    const QString path = writeFile(folder, R"({"zSection": {"a": [1, 2]},
        "hostSettings": {"currentView": "1", "currentFilter": 3, "magicWandSensivity": 20.5, "featherValue": 7}})");
    FilterHostSettings settings;
    QJsonObject object = settings.readFile(path);
    EXPECT_EQ(settings.currentView(), 0) << "a text is no number";
    EXPECT_EQ(settings.currentFilter(), 3);
    EXPECT_EQ(settings.magicWandSensivity(), 0) << "not a whole number";
    EXPECT_EQ(settings.featherValue(), 7);
    EXPECT_EQ(settings.currentSelectionShape(), 0);

    ASSERT_TRUE(settings.writeFile(path, object));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_TRUE(written.startsWith("{\n    \"hostSettings\": {\n        \"currentFilter\": 3,")) << written.toStdString();
    const QJsonObject reread = QJsonDocument::fromJson(written).object();
    EXPECT_EQ(reread.value("zSection").toObject().value("a").toArray().size(), 2);
    EXPECT_EQ(reread.value("hostSettings").toObject().keys(),
              QStringList({"currentFilter", "currentSelectionShape", "currentView", "featherValue",
                           "magicWandSensivity"}));
}

TEST(HostSettings, BadOrMissingFilesGiveDefaultsAndAreReplacedAtTheEnd) {
    struct Case {
        const char* content;
        const char* message;
    };
    const Case cases[] = {{"[1, 2]", nullptr}, {"{ not json", "warning: Error parsing json: "}, {"", "warning: Error parsing json: "}};
    for (const Case& c : cases) {
        QTemporaryDir folder;
        const QString path = writeFile(folder, c.content);
        MessageCapture messages;
        FilterHostSettings settings;
        QJsonObject object = settings.readFile(path);
        EXPECT_TRUE(object.isEmpty()) << c.content;
        EXPECT_EQ(settings.currentFilter(), 1) << c.content;
        if (c.message != nullptr) {
            EXPECT_TRUE(messages.contains(c.message)) << c.content;
        }
        object.insert("plugin", 1);
        ASSERT_TRUE(settings.writeFile(path, object));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QJsonObject written = QJsonDocument::fromJson(file.readAll()).object();
        EXPECT_EQ(written.keys(), QStringList({"hostSettings", "plugin"})) << c.content;
    }

    QTemporaryDir folder;
    MessageCapture messages;
    FilterHostSettings settings;
    EXPECT_TRUE(settings.readFile(folder.path()).isEmpty()) << "a folder";
    EXPECT_TRUE(settings.readFile(folder.filePath("missing.json")).isEmpty());
    EXPECT_EQ(messages.count("critical: Error settings file is not reachable!"), 2);
    QJsonObject object;
    EXPECT_FALSE(settings.writeFile(folder.filePath("no/such/folder.json"), object));
}

// A settings file that cannot be written whole (here: a size limit, as on a full disk) keeps its old
// content: the presets of every plug-in and of the capture program live in it.
TEST(HostSettings, AFailedWriteKeepsTheOldFile) {
    QTemporaryDir folder;
    const QByteArray old = R"({"maskEditSettings": {"presets": []}})";
    const QString path = writeFile(folder, old);
    FilterHostSettings settings;
    QJsonObject object = settings.readFile(path);
    object.insert("large", QString(4096, 'x'));

    bool written = true;
    {
        const FileSizeLimit limit(1024);
        written = settings.writeFile(path, object);
    }
    EXPECT_FALSE(written);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), old);
}
