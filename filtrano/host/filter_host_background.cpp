// The host model's background, transparency and shadow: forwarded to the project around the current
// plug-in, and the recomposition of the working picture from the product mask.
#include "host/filter_host_model.h"

#include "interface/mat_helpers.h"
#include "interface/plugin_interface.h"
#include "interface/project_data.h"

#include <QCursor>
#include <QDebug>
#include <QGuiApplication>

#include <opencv2/imgproc.hpp>

template <typename Change> void FilterHostModel::outsideCurrentPlugin(Change change) {
    PluginInterface* current = pluginAt(currentIndex_);
    if (current != nullptr) {
        current->deactivate();
    }
    change();
    if (current != nullptr) {
        current->activate();
    }
}

QColor FilterHostModel::backgroundColor() const {
    return project_ != nullptr ? project_->backgroundColor() : QColor();
}

void FilterHostModel::setBackgroundColor(const QColor& value) {
    if (project_ != nullptr) {
        outsideCurrentPlugin([&] { project_->setBackgroundColor(value); });
    }
}

int FilterHostModel::transparency() const {
    return project_ != nullptr && project_->backgroundStyle() == Background::Style::Transparent ? 1 : 0;
}

void FilterHostModel::setTransparency(int value) {
    if (project_ != nullptr) {
        outsideCurrentPlugin([&] {
            project_->setBackgroundStyle(value == 1 ? Background::Style::Transparent : Background::Style::Solid);
        });
    }
}

bool FilterHostModel::isShadowEnabled() const {
    return project_ != nullptr && project_->isShadowEnabled();
}

void FilterHostModel::setIsShadowEnabled(bool value) {
    qDebug() << Q_FUNC_INFO << value;
    if (project_ == nullptr || value == project_->isShadowEnabled()) {
        return;
    }
    qDebug() << Q_FUNC_INFO << "setting new";
    outsideCurrentPlugin([&] { project_->setIsShadowEnabled(value); });
}

int FilterHostModel::feather() const {
    return project_ != nullptr ? project_->feather() : 0;
}

void FilterHostModel::setFeather(int value) {
    if (project_ != nullptr) {
        project_->setFeather(value);
    }
}

void FilterHostModel::changeBackground() {
    if (project_ == nullptr || !project_->isProductMaskReady()) {
        return;
    }
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    cv::Mat& filtered = project_->filteredImage();
    const bool solid = project_->backgroundStyle() == Background::Style::Solid;
    const QColor colour = project_->backgroundColor();
    const cv::Mat background(filtered.size(), CV_8UC3, cv::Scalar(colour.blue(), colour.green(), colour.red()));
    cv::Mat product;
    Filtrano::setMaskAsAlpha(filtered, project_->filteredEditorMask(), product);
    if (product.empty()) {
        // The editor mask does not fit the picture: nothing to recompose.
        QGuiApplication::restoreOverrideCursor();
        return;
    }
    if (solid) {
        Filtrano::blendOverBackground(product, background, product);
    }
    cv::Mat result = product;
    if (project_->isShadowEnabled()) {
        cv::Mat shadow = project_->cliporaImage0().clone();
        if (shadow.size() != product.size() && project_->crop().isValid()) {
            const cv::Rect area = project_->crop().toCvRect() & cv::Rect(0, 0, shadow.cols, shadow.rows);
            shadow = shadow(area).clone();
        }
        cv::Mat shadowWithAlpha;
        if (shadow.size() == product.size() && shadow.depth() == CV_8U) {
            if (shadow.channels() == 1) {
                cv::cvtColor(shadow, shadow, cv::COLOR_GRAY2BGR);
            }
            Filtrano::setMaskAsAlpha(shadow, project_->filteredShadowMask(), shadowWithAlpha);
        }
        if (!shadowWithAlpha.empty()) {
            if (solid) {
                Filtrano::blendOverBackground(shadowWithAlpha, background, shadowWithAlpha);
            }
            if (shadowWithAlpha.type() == product.type()) {
                cv::Mat weightsA;
                Filtrano::singleChannelMask(project_->filteredEditorMask()).convertTo(weightsA, CV_32F, 1.0 / 255.0);
                const cv::Mat weightsB = 1.0 - weightsA;
                cv::blendLinear(product, shadowWithAlpha, weightsA, weightsB, result);
            }
        } else {
            qWarning() << "shadow picture does not fit the picture, recomposed without the shadow";
        }
    }
    if (solid) {
        cv::Mat opaque;
        Filtrano::setMaskAsAlpha(result, fullMask().size() == result.size() ? fullMask()
                                                                              : cv::Mat(result.size(), CV_8UC1, cv::Scalar(255)),
                                 opaque);
        result = opaque;
    }
    project_->filteredImage() = result;
    callWindow("updateImage");
    callWindow("updateOriginalImage");
    QGuiApplication::restoreOverrideCursor();
}
