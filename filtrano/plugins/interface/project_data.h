// The project model: the picture's paths, the background-removal parameters, the display settings of the
// mask editor and the picture's matrices, shared by the host and every plug-in.
#pragma once

#include "interface/jpeg_quality.h"
#include "interface/project_enums.h"

#include <QColor>
#include <QFutureWatcher>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <opencv2/core.hpp>

#include <vector>

class ProjectData : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString maskDirectory READ maskDirectory WRITE setMaskDirectory NOTIFY maskDirectoryChanged)
    Q_PROPERTY(QString imageDirectory READ imageDirectory WRITE setImageDirectory NOTIFY imageDirectoryChanged)
    Q_PROPERTY(QString imagePath READ imagePath WRITE setImagePath NOTIFY imagePathChanged)
    Q_PROPERTY(QString imageFileName READ imageFileName WRITE setImageFileName NOTIFY imageFileNameChanged)
    Q_PROPERTY(QString maskConfigFile READ maskConfigFile WRITE setMaskConfigFile NOTIFY maskConfigFileChanged)
    Q_PROPERTY(QString maskOutFile READ maskOutFile WRITE setMaskOutFile NOTIFY maskOutFileChanged)
    Q_PROPERTY(QString temporaryDirectory READ temporaryDirectory WRITE setTemporaryDirectory NOTIFY temporaryDirectoryChanged)
    Q_PROPERTY(QString cliporaImage0File READ cliporaImage0File WRITE setCliporaImage0File NOTIFY cliporaImage0FileChanged)
    Q_PROPERTY(QString cliporaImage1File READ cliporaImage1File WRITE setCliporaImage1File NOTIFY cliporaImage1FileChanged)
    Q_PROPERTY(QString cliporaImage2File READ cliporaImage2File WRITE setCliporaImage2File NOTIFY cliporaImage2FileChanged)
    Q_PROPERTY(QString cliporaParamsFile READ cliporaParamsFile WRITE setCliporaParamsFile NOTIFY cliporaParamsFileChanged)
    Q_PROPERTY(QString shadowMaskFile READ shadowMaskFile WRITE setShadowMaskFile NOTIFY shadowMaskFileChanged)
    Q_PROPERTY(QString shadowImageFile READ shadowImageFile WRITE setShadowImageFile NOTIFY shadowImageFileChanged)
    Q_PROPERTY(QString outPath READ outPath WRITE setOutPath NOTIFY outPathChanged)
    Q_PROPERTY(bool hDetector READ hDetector WRITE setHDetector NOTIFY hDetectorChanged)
    Q_PROPERTY(Product::Type productType READ productType WRITE setProductType NOTIFY productTypeChanged)
    Q_PROPERTY(int opacity READ opacity WRITE setOpacity NOTIFY opacityChanged)
    Q_PROPERTY(int density READ density WRITE setDensity NOTIFY densityChanged)
    Q_PROPERTY(int recoverEdge READ recoverEdge WRITE setRecoverEdge NOTIFY recoverEdgeChanged)
    Q_PROPERTY(int smoothEdge READ smoothEdge WRITE setSmoothEdge NOTIFY smoothEdgeChanged)
    Q_PROPERTY(cv::Mat originalImage READ originalImage NOTIFY originalImageChanged)
    Q_PROPERTY(cv::Mat filteredImage READ filteredImage WRITE setFilteredImage NOTIFY filteredImageChanged)
    Q_PROPERTY(cv::Mat originalImageBGR READ originalImageBGR WRITE setOriginalImageBGR NOTIFY originalImageBGRChanged)
    Q_PROPERTY(cv::Mat filteredImageBGR READ filteredImageBGR WRITE setFilteredImageBGR NOTIFY filteredImageBGRChanged)
    Q_PROPERTY(cv::Mat originalImageHSV READ originalImageHSV WRITE setOriginalImageHSV NOTIFY originalImageHSVChanged)
    Q_PROPERTY(cv::Mat filteredImageHSV READ filteredImageHSV WRITE setFilteredImageHSV NOTIFY filteredImageHSVChanged)
    Q_PROPERTY(cv::Mat originalMask READ originalMask NOTIFY originalMaskChanged)
    Q_PROPERTY(cv::Mat filteredMask READ filteredMask WRITE setFilteredMask NOTIFY filteredMaskChanged)
    Q_PROPERTY(cv::Mat filteredEditorMask READ filteredEditorMask WRITE setFilteredEditorMask NOTIFY filteredEditorMaskChanged)
    Q_PROPERTY(cv::Mat cliporaImage0 READ cliporaImage0 NOTIFY cliporaImage0Changed)
    Q_PROPERTY(cv::Mat cliporaImage1 READ cliporaImage1 NOTIFY cliporaImage1Changed)
    Q_PROPERTY(cv::Mat cliporaImage2 READ cliporaImage2 NOTIFY cliporaImage2Changed)
    Q_PROPERTY(cv::Mat shadowImage READ shadowImage WRITE setShadowImage NOTIFY shadowImageChanged)
    Q_PROPERTY(cv::Mat originalShadowMask READ originalShadowMask NOTIFY originalShadowMaskChanged)
    Q_PROPERTY(cv::Mat filteredShadowMask READ filteredShadowMask WRITE setFilteredShadowMask NOTIFY filteredShadowMaskChanged)
    Q_PROPERTY(cv::Mat selectionMask READ selectionMask WRITE setSelectionMask NOTIFY selectionMaskChanged)
    Q_PROPERTY(bool isProductMaskReady READ isProductMaskReady NOTIFY filteredEditorMaskChanged)
    Q_PROPERTY(int feather READ feather WRITE setFeather NOTIFY featherChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY backgroundColorChanged)
    Q_PROPERTY(Background::Style backgroundStyle READ backgroundStyle WRITE setBackgroundStyle NOTIFY backgroundStyleChanged)
    Q_PROPERTY(bool isShadowEnabled READ isShadowEnabled WRITE setIsShadowEnabled NOTIFY isShadowEnabledChanged)
    Q_PROPERTY(bool isShadowAvailable READ isShadowAvailable NOTIFY isShadowAvailableChanged)
    Q_PROPERTY(View::Mode viewMode READ viewMode WRITE setViewMode NOTIFY viewModeChanged)
    Q_PROPERTY(bool projectIsLoaded READ projectIsLoaded WRITE setProjectIsLoaded NOTIFY projectIsLoadedChanged)
    Q_PROPERTY(Crop crop READ crop WRITE setCrop NOTIFY cropChanged)
    Q_PROPERTY(QString extraCliporaCrop READ extraCliporaCrop WRITE setExtraCliporaCrop NOTIFY extraCliporaCropChanged)
    Q_PROPERTY(QString extraCliporaCameraRotation READ extraCliporaCameraRotation WRITE setExtraCliporaCameraRotation NOTIFY extraCliporaCameraRotationChanged)
    Q_PROPERTY(QString extraCliporaRotation READ extraCliporaRotation WRITE setExtraCliporaRotation NOTIFY extraCliporaRotationChanged)
    Q_PROPERTY(QString extraCliporaSharpen READ extraCliporaSharpen WRITE setExtraCliporaSharpen NOTIFY extraCliporaSharpenChanged)
    Q_PROPERTY(QString extraCliporaContrast READ extraCliporaContrast WRITE setExtraCliporaContrast NOTIFY extraCliporaContrastChanged)
    Q_PROPERTY(QString extraCliporaSaturation READ extraCliporaSaturation WRITE setExtraCliporaSaturation NOTIFY extraCliporaSaturationChanged)
    Q_PROPERTY(QString extraCliporaBrightness READ extraCliporaBrightness WRITE setExtraCliporaBrightness NOTIFY extraCliporaBrightnessChanged)
    Q_PROPERTY(QString extraCliporaGama READ extraCliporaGama WRITE setExtraCliporaGama NOTIFY extraCliporaGamaChanged)
    Q_PROPERTY(QString extraCliporaParams READ extraCliporaParams WRITE setExtraCliporaParams NOTIFY extraCliporaParamsChanged)
    Q_PROPERTY(QString extraCliporaDevice READ extraCliporaDevice WRITE setExtraCliporaDevice NOTIFY extraCliporaDeviceChanged)
    Q_PROPERTY(QPoint imageSize READ imageSize NOTIFY imageSizeChanged)
    Q_PROPERTY(int extraEdges READ extraEdges WRITE setExtraEdges NOTIFY extraEdgesChanged)
    Q_PROPERTY(int transparency READ transparency WRITE setTransparency NOTIFY transparencyChanged)
public:
    explicit ProjectData(QObject* parent = nullptr);
    ~ProjectData() override;

    const QString& maskDirectory() const { return maskDirectory_; }
    void setMaskDirectory(const QString& value);
    const QString& imageDirectory() const { return imageDirectory_; }
    void setImageDirectory(const QString& value);
    const QString& imagePath() const { return imagePath_; }
    void setImagePath(const QString& value);
    const QString& imageFileName() const { return imageFileName_; }
    void setImageFileName(const QString& value);
    const QString& maskConfigFile() const { return maskConfigFile_; }
    void setMaskConfigFile(const QString& value);
    const QString& maskOutFile() const { return maskOutFile_; }
    void setMaskOutFile(const QString& value);
    const QString& temporaryDirectory() const { return temporaryDirectory_; }
    void setTemporaryDirectory(const QString& value);
    const QString& cliporaImage0File() const { return cliporaImage0File_; }
    void setCliporaImage0File(const QString& value);
    const QString& cliporaImage1File() const { return cliporaImage1File_; }
    void setCliporaImage1File(const QString& value);
    const QString& cliporaImage2File() const { return cliporaImage2File_; }
    void setCliporaImage2File(const QString& value);
    const QString& cliporaParamsFile() const { return cliporaParamsFile_; }
    void setCliporaParamsFile(const QString& value);
    const QString& shadowMaskFile() const { return shadowMaskFile_; }
    void setShadowMaskFile(const QString& value);
    const QString& shadowImageFile() const { return shadowImageFile_; }
    void setShadowImageFile(const QString& value);
    const QString& outPath() const { return outPath_; }
    void setOutPath(const QString& value);
    const QString& extraCliporaCrop() const { return extraCliporaCrop_; }
    void setExtraCliporaCrop(const QString& value);
    const QString& extraCliporaCameraRotation() const { return extraCliporaCameraRotation_; }
    void setExtraCliporaCameraRotation(const QString& value);
    const QString& extraCliporaRotation() const { return extraCliporaRotation_; }
    void setExtraCliporaRotation(const QString& value);
    const QString& extraCliporaSharpen() const { return extraCliporaSharpen_; }
    void setExtraCliporaSharpen(const QString& value);
    const QString& extraCliporaContrast() const { return extraCliporaContrast_; }
    void setExtraCliporaContrast(const QString& value);
    const QString& extraCliporaSaturation() const { return extraCliporaSaturation_; }
    void setExtraCliporaSaturation(const QString& value);
    const QString& extraCliporaBrightness() const { return extraCliporaBrightness_; }
    void setExtraCliporaBrightness(const QString& value);
    const QString& extraCliporaGama() const { return extraCliporaGama_; }
    void setExtraCliporaGama(const QString& value);
    const QString& extraCliporaParams() const { return extraCliporaParams_; }
    void setExtraCliporaParams(const QString& value);
    const QString& extraCliporaDevice() const { return extraCliporaDevice_; }
    void setExtraCliporaDevice(const QString& value);
    bool hDetector() const { return hDetector_; }
    void setHDetector(bool value);
    Product::Type productType() const { return static_cast<Product::Type>(productType_); }
    void setProductType(Product::Type value);
    int opacity() const { return opacity_; }
    void setOpacity(int value);
    int density() const { return density_; }
    void setDensity(int value);
    int recoverEdge() const { return recoverEdge_; }
    void setRecoverEdge(int value);
    int smoothEdge() const { return smoothEdge_; }
    void setSmoothEdge(int value);
    int feather() const { return feather_; }
    void setFeather(int value);
    int extraEdges() const { return extraEdges_; }
    void setExtraEdges(int value);
    int transparency() const { return transparency_; }
    void setTransparency(int value);
    // The working picture. After a load or a revert it shares the original's pixels until it is edited:
    // whatever writes it in place calls ownFilteredImage() first (the host does so on every plug-in's
    // filterCalled), which gives it pixels of its own.
    cv::Mat& filteredImage() { return filteredImage_; }
    void setFilteredImage(const cv::Mat& value);
    void ownFilteredImage();
    // The working picture becomes the original again, sharing its pixels.
    void shareOriginalAsFiltered();
    cv::Mat& originalImageBGR();
    void setOriginalImageBGR(const cv::Mat& value);
    // The working picture's BGR and HSV forms: after a load they are made from the working picture when
    // first read, so a load copies the picture only once.
    cv::Mat& filteredImageBGR();
    void setFilteredImageBGR(const cv::Mat& value);
    cv::Mat& originalImageHSV();
    void setOriginalImageHSV(const cv::Mat& value);
    cv::Mat& filteredImageHSV();
    void setFilteredImageHSV(const cv::Mat& value);
    cv::Mat& filteredMask() { return filteredMask_; }
    void setFilteredMask(const cv::Mat& value);
    cv::Mat& filteredEditorMask() { return filteredEditorMask_; }
    void setFilteredEditorMask(const cv::Mat& value);
    cv::Mat& shadowImage() { return shadowImage_; }
    void setShadowImage(const cv::Mat& value);
    cv::Mat& filteredShadowMask() { return filteredShadowMask_; }
    void setFilteredShadowMask(const cv::Mat& value);
    // The selection of the whole picture that a load starts with is made when first read.
    cv::Mat& selectionMask();
    // Its place, for holders that make it through selectionMask() before they read it.
    cv::Mat* selectionMaskAddress() { return &selectionMask_; }
    void setSelectionMask(const cv::Mat& value);
    cv::Mat& originalImage() { return originalImage_; }
    cv::Mat& originalMask() { return originalMask_; }
    cv::Mat& cliporaImage0() { return cliporaImage0_; }
    cv::Mat& cliporaImage1() { return cliporaImage1_; }
    cv::Mat& cliporaImage2() { return cliporaImage2_; }
    cv::Mat& originalShadowMask() { return originalShadowMask_; }    QColor backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const QColor& value);
    Background::Style backgroundStyle() const { return static_cast<Background::Style>(backgroundStyle_); }
    void setBackgroundStyle(Background::Style value);
    // The shadow flag, but only while a shadow is available.
    bool isShadowEnabled() const;
    void setIsShadowEnabled(bool value);
    bool isShadowAvailable() const;
    View::Mode viewMode() const { return static_cast<View::Mode>(viewMode_); }
    void setViewMode(View::Mode value);
    bool projectIsLoaded() const { return projectIsLoaded_; }
    void setProjectIsLoaded(bool value);
    const Crop& crop() const { return crop_; }
    void setCrop(const Crop& value);
    bool isProductMaskReady() const;
    QPoint imageSize() const;

    // The lock of the batch picture. Every module compiles this class, so the lock is not a static of it:
    // the host hands its own to its project, and the plug-ins lock it through the project they are given.
    // A project the host did not set up (the batch run's own, tests) locks one of its own.
    void setBatchMutex(QMutex* mutex) { batchMutex_ = mutex != nullptr ? mutex : &ownBatchMutex_; }
    QMutex* batchMutex() const { return batchMutex_; }
    // The picture of the batch run, guarded by the batch mutex: a header sharing the pixels.
    cv::Mat currentInBatch() const;
    // Deep-copies the picture under the batch mutex and emits currentInBatchChanged; any thread.
    void setCurrentInBatch(const cv::Mat& picture);

    // The quality the host's and the folder run's JPEG files are written with (the capture program's
    // setting, which the host reads at start).
    int jpegQuality() const { return jpegQuality_; }
    void setJpegQuality(int value) { jpegQuality_ = value; }

    // Opening a picture: the four paths, the mask folder and its parameter file, then the load.
    void openImage(const QString& path);
    // The mask folder's first regular file with the suffix "par" (any case) becomes maskConfigFile.
    void findMaskConfigFile();
    bool maskConfigExists() const;
    // Decodes imagePath on the global thread pool; the end raises loadCompleted on this object's thread.
    QFutureWatcher<cv::Mat>* startImageLoading();
    // Decodes the six companion images of the mask folder in parallel; with a list, collects the futures.
    void loadCliporaImages(QList<QFuture<cv::Mat>>* futures = nullptr);
    void loadCliporaImagesAndWait();
    void ensureCliporaImagesLoaded();

    // The picture files of imageDirectory except the current one, in file-system order.
    Q_INVOKABLE QStringList getAllFilesInProjectDir() const;
    Q_INVOKABLE QStringList getFilesWithMaskInProjectDir() const;
    Q_INVOKABLE QStringList getFilesWithMaskAndTransparency() const;
    Q_INVOKABLE QStringList getFilesWithMaskAndNoTransparency() const;

    // Decoders of the loading tasks (any thread): the picture as 8-bit BGRA, a companion file unchanged.
    static cv::Mat decodeImageFile(const QString& path);
    static cv::Mat decodeRawImageFile(const QString& path);

    static void registerBackgroundStyleEnum();
    static void registerViewModeEnum();
    static void registerProductTypeEnum();

signals:
    void maskDirectoryChanged();
    void imageDirectoryChanged();
    void imagePathChanged();
    void imageFileNameChanged();
    void maskConfigFileChanged();
    void temporaryDirectoryChanged();
    void cliporaImage0FileChanged();
    void cliporaImage1FileChanged();
    void cliporaImage2FileChanged();
    void cliporaParamsFileChanged();
    void shadowMaskFileChanged();
    void originalImageChanged();
    void filteredImageChanged();
    void originalImageBGRChanged();
    void filteredImageBGRChanged();
    void originalImageHSVChanged();
    void filteredImageHSVChanged();
    void originalMaskChanged();
    void filteredMaskChanged();
    void filteredEditorMaskChanged();
    void cliporaImage0Changed();
    void cliporaImage1Changed();
    void cliporaImage2Changed();
    void originalShadowMaskChanged();
    void filteredShadowMaskChanged();
    void selectionMaskChanged();
    void featherChanged();
    void backgroundColorChanged();
    void backgroundStyleChanged();
    void isShadowEnabledChanged();
    void isShadowAvailableChanged();
    void viewModeChanged();
    void loadCompleted();
    void projectIsLoadedChanged();
    void shadowImageFileChanged();
    void outPathChanged();
    void extraCliporaCropChanged();
    void extraCliporaCameraRotationChanged();
    void extraCliporaRotationChanged();
    void extraEdgesChanged();
    void extraCliporaSharpenChanged();
    void extraCliporaContrastChanged();
    void extraCliporaSaturationChanged();
    void extraCliporaBrightnessChanged();
    void extraCliporaGamaChanged();
    void hDetectorChanged();
    void extraCliporaParamsChanged();
    void productTypeChanged();
    void opacityChanged();
    void densityChanged();
    void recoverEdgeChanged();
    void smoothEdgeChanged();
    void extraCliporaDeviceChanged();
    void shadowImageChanged();
    void statusBarMessage(const QString& message);
    void imageSizeChanged();
    void maskOutFileChanged();
    void maskParamChanged();
    void cliporaImagesLoadingEnded();
    void transparencyChanged();
    void cropChanged();
    void currentInBatchChanged();
private:
    template <typename T, typename Signal> void setValue(T& member, const T& value, Signal signal) {
        if (member == value) {
            return;
        }
        member = value;
        emit(this->*signal)();
    }
    void onImageLoaded();
    void onCliporaImageLoaded();

    QString maskDirectory_;
    QString imageDirectory_;
    QString imagePath_;
    QString imageFileName_;
    QString maskConfigFile_;
    QString maskOutFile_;
    QString temporaryDirectory_;
    QString cliporaImage0File_;
    QString cliporaImage1File_;
    QString cliporaImage2File_;
    QString cliporaParamsFile_;
    QString shadowMaskFile_;
    QString shadowImageFile_;
    QString outPath_;
    bool hDetector_ = false;
    int productType_ = 0;
    int opacity_ = 0;
    int density_ = 0;
    int recoverEdge_ = -1;
    int smoothEdge_ = 0;
    cv::Mat originalImage_;
    cv::Mat filteredImage_;
    cv::Mat originalImageBGR_;
    cv::Mat filteredImageBGR_;
    cv::Mat originalImageHSV_;
    cv::Mat filteredImageHSV_;
    cv::Mat originalMask_;
    cv::Mat filteredMask_;
    cv::Mat filteredEditorMask_;
    cv::Mat cliporaImage0_;
    cv::Mat cliporaImage1_;
    cv::Mat cliporaImage2_;
    cv::Mat shadowImage_;
    cv::Mat originalShadowMask_;
    cv::Mat filteredShadowMask_;
    cv::Mat selectionMask_;
    cv::Mat currentInBatch_;
    int feather_ = 0;
    QColor backgroundColor_{QStringLiteral("White")};
    int backgroundStyle_ = static_cast<int>(Background::Style::Transparent);
    bool shadowFlag_ = true;
    int viewMode_ = static_cast<int>(View::Mode::Normal);
    bool projectIsLoaded_ = false;
    Crop crop_ = Crop::fromText(QString());
    QString extraCliporaCrop_;
    QString extraCliporaCameraRotation_;
    QString extraCliporaRotation_;
    QString extraCliporaSharpen_;
    QString extraCliporaContrast_;
    QString extraCliporaSaturation_;
    QString extraCliporaBrightness_;
    QString extraCliporaGama_;
    QString extraCliporaParams_;
    QString extraCliporaDevice_;
    int extraEdges_ = 0;
    int transparency_ = 0;
    QFutureWatcher<cv::Mat>* imageWatcher_ = nullptr;
    // File-name property (its member) to the matrix its file fills, in member order.
    std::vector<std::pair<const QString*, cv::Mat*>> companions_;
    QMap<QFutureWatcher<cv::Mat>*, cv::Mat*> companionWatchers_;
    int finishedCompanions_ = 0;
    QStringList nameFilters_;

    QMutex ownBatchMutex_;
    int jpegQuality_ = Filtrano::DefaultJpegQuality;
    // The BGR and HSV forms of the working picture wait to be made from it (set by a load).
    bool filteredBGRPending_ = false;
    bool filteredHSVPending_ = false;
    // The selection mask waits to be made as the whole picture (set by a load).
    bool selectionPending_ = false;
    QMutex* batchMutex_ = &ownBatchMutex_;
};
