#include "tool_mask_folder.h"

#include "test_support.hpp"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <opencv2/imgcodecs.hpp>

#include <string>
#include <vector>

ToolMaskFolder writeToolMaskFolder(const QString& folder, const QString& pictureName, int width, int height) {
    ToolMaskFolder result;
    result.picturePath = QDir(folder).filePath(pictureName);
    result.maskFolder = result.picturePath + ".mask";
    EXPECT_TRUE(QDir().mkpath(result.maskFolder));
    clipora2::test::SceneOptions options;
    options.shadow = true;
    const clipora2::test::Scene scene = clipora2::test::makeScene(width, height, options);
    const auto inMask = [&](const QString& name) { return (result.maskFolder + "/" + name).toStdString(); };
    clipora2::test::writePicture(inMask("front.png"), scene.front);
    clipora2::test::writePicture(inMask("back.png"), scene.backlit);
    clipora2::test::writePicture(inMask("shadow.png"), scene.shadow);

    // The argument list of the capture program's run with a shadow, and its parameter file beside the
    // result: the output path without its extension, followed by ".par", one line a piece, CR LF.
    const std::string output = inMask("out.png");
    std::vector<std::string> arguments = {
        "-i0",  inMask("front.png"), "-i1",   inMask("back.png"), "-is", inMask("shadow.png"), "-o", output,
        "-m_o", inMask("out-mask.png"), "-s_o", inMask("out-shmask.png"), "-s", "1", "-tr", "0", "-ee", "0",
        "-p_id", "0", "-opa", "-1", "-den", "-1", "-sm", "2", "-hd", "1"};
    const clipora2::test::ToolRun run = clipora2::test::runTool(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    QFile parameters(result.maskFolder + "/out.par");
    EXPECT_TRUE(parameters.open(QIODevice::WriteOnly));
    for (const std::string& argument : arguments) {
        parameters.write((argument + "\r\n").c_str());
    }
    parameters.close();
    EXPECT_TRUE(QFile::copy(QString::fromStdString(output), result.picturePath));

    result.objectMask = cv::imread(inMask("out-mask.png"), cv::IMREAD_UNCHANGED);
    result.shadowMask = cv::imread(inMask("out-shmask.png"), cv::IMREAD_UNCHANGED);
    EXPECT_FALSE(result.objectMask.empty());
    EXPECT_FALSE(result.shadowMask.empty());
    result.objectCentre = cv::Point(width / 2, height * 11 / 20);
    result.shadowPoint = scene.shadowCentre + cv::Point(0, height / 20);
    return result;
}
