// Pictures with mask folders for the filter's tests, and a stand-in of the mask library's entry that
// records its calls.
#pragma once

#include "clipora2lib/alter_mask_matrices.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <opencv2/imgcodecs.hpp>

#include <string>
#include <vector>

// One call of the mask library.
struct AlterMaskCall {
    AlterMaskFlags flags{};
    bool shadowMaskEmpty = true;
    std::wstring extra;
    int product = 0, density = 0, opacity = 0, smooth = 0;
};

inline std::vector<AlterMaskCall>& alterMaskCalls() {
    static std::vector<AlterMaskCall> calls;
    return calls;
}

// Records the call and puts the alpha 77 into the working picture.
inline std::int32_t recordingAlterMask(cv::Mat*, cv::Mat*, cv::Mat*, cv::Mat*, cv::Mat* picture, cv::Mat* workMask,
                                       cv::Mat* editorMask, cv::Mat* shadowMask, std::int32_t* product,
                                       std::int32_t* density, std::int32_t* opacity, std::int32_t* smooth,
                                       const wchar_t* extra, AlterMaskFlags* flags) {
    alterMaskCalls().push_back({*flags, shadowMask->empty(), extra, *product, *density, *opacity, *smooth});
    *editorMask = cv::Mat(picture->size(), CV_8UC1, cv::Scalar(77));
    *workMask = editorMask->clone();
    cv::insertChannel(*editorMask, *picture, 3);
    return 0;
}

// A folder of pictures, each with a mask folder holding a parameter file, a shot and a mask.
class PictureFolder {
public:
    QString path(const QString& name) const { return folder_.filePath(name); }

    // Adds name (a .jpg or .png) of 8 x 6 pixels; withMask adds its mask folder and parameter file.
    void addPicture(const QString& name, bool withMask = true, const QStringList& extraLines = {}) const {
        const cv::Mat picture(6, 8, CV_8UC3, cv::Scalar(40, 90, 180));
        cv::imwrite(path(name).toStdString(), picture);
        if (!withMask) {
            return;
        }
        const QString maskFolder = path(name) + ".mask";
        QDir().mkpath(maskFolder);
        const QString base = name.section('.', 0, 0);
        cv::imwrite((maskFolder + "/" + base + "-0.jpg").toStdString(), picture);
        cv::Mat mask(6, 8, CV_8UC1, cv::Scalar(0));
        mask(cv::Rect(2, 1, 4, 4)).setTo(255);
        cv::imwrite((maskFolder + "/" + base + "-mask.png").toStdString(), mask);
        QFile file(maskFolder + "/" + base + ".par");
        file.open(QIODevice::WriteOnly);
        QStringList lines = {"-i0", "C:\\shots\\" + base + "-0.jpg", "-o", "C:/out/" + base + ".png", "-m_o",
                             "C:/out/" + base + "-mask.png", "-tr", "0", "-ee", "0", "-p_id", "0", "-opa",
                             "-1", "-den", "100", "-sm", "2", "-hd", "0"};
        lines << extraLines;
        for (const QString& line : lines) {
            file.write((line + "\r\n").toUtf8());
        }
    }

private:
    QTemporaryDir folder_;
};

// Runs the event loop until the condition holds (or ten seconds pass).
template <typename Condition> bool waitUntil(Condition condition) {
    for (int k = 0; k < 1000 && !condition(); ++k) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!condition()) {
            QEventLoop loop;
            QTimer::singleShot(10, &loop, &QEventLoop::quit);
            loop.exec();
        }
    }
    return condition();
}
