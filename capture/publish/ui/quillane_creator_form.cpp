#include "publish/ui/quillane_creator_form.h"

#include "bgra/qt/bgra_qimage.h"
#include "core/application_exception.h"
#include "core/file_utils.h"
#include "core/format.h"
#include "core/logger.h"
#include "core/message_box.h"
#include "core/picture_files.h"
#include "core/resource_strings.h"
#include "core/ui_utils.h"
#include "imaging/picture_files.h"
#include "look/theme_manager.h"
#include "publish/ui/please_wait_adapter.h"
#include "publish/video_tools.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QThread>
#include <QVBoxLayout>

#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace {

constexpr TResourceString rsAttentionFoundDifferentImages{"quillanecreatorformunit.rsattentionfounddifferentimages",
    "ATTENTION! Found different images dimensions!"};

constexpr TResourceString rsInvalidQuillanePresentationName{"quillanecreatorformunit.rsinvalidquillanepresentationname",
    "Invalid QUILLANE Presentation name"};
constexpr TResourceString rsInvalidSphericalsNumber{"quillanecreatorformunit.rsinvalidsphericalsnumber",
    "Invalid sphericals number"};
constexpr TResourceString rsSelectPluginImagesDimensions{"quillanecreatorformunit.rsselectpluginimagesdimensions",
    "Select plugin images dimensions !"};
constexpr TResourceString rsPluginNotCreated{"quillanecreatorformunit.rspluginnotcreated",
    "Any error occured during creating QUILLANE Presentation Plugin !"};
constexpr TResourceString rsQuillanePresentationFileNotFound{"quillanecreatorformunit.rsquillanepresentationfilenotfound",
    "QUILLANE Presentation file not found !"};
constexpr TResourceString rsSearchingImages{"quillanecreatorformunit.rssearchingimages",
                                            "Searching images with dimension %dx%d..."};
constexpr TResourceString rsNumberOfImages{"quillanecreatorformunit.rsnumberofimages", "Number of images: %d"};
constexpr TResourceString rsImagesDimensions{"quillanecreatorformunit.rsimagesdimensions",
                                             "Images dimensions: %dpx x %dpx"};
constexpr TResourceString rsPreparingEstimation{"quillanecreatorformunit.rspreparingestimation",
                                                "Preparing estimation parameters..."};
constexpr TResourceString rsDefaultImages{"quillanecreatorformunit.rsdefaultimages", "Default images %dpx x %dpx"};
constexpr TResourceString rsMediumImages{"quillanecreatorformunit.rsmediumimages", "Medium images %dpx x %dpx"};
constexpr TResourceString rsLargeImages{"quillanecreatorformunit.rslargeimages", "Large images %dpx x %dpx"};
constexpr TResourceString rsPartsSummary{"quillanecreatorformunit.rspartssummary",
                                         "Summary: %d images (%d parts with %d images each)"};
constexpr TResourceString rsSphericalsSummary{"quillanecreatorformunit.rssphericalssummary",
                                              "Summary: %d images (%d sphericals with %d images each)"};
constexpr TResourceString rsEstimatedTimeToEnd{"quillanecreatorformunit.rsestimatedtimetoend",
                                               "Estimated time to end: %s"};
constexpr TResourceString rsResizingTo{"quillanecreatorformunit.rsresizingto", "Resizing to %dx%d.."};
constexpr TResourceString rsCreatingScriptFiles{"quillanecreatorformunit.rscreatingscriptfiles",
                                                "Creating script files..."};

namespace fs = std::filesystem;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

void QLog(const std::string& text) {
    Log(nullptr, "QUILLANE " + text);
}

void SetRed(QWidget* widget, bool red) {
    widget->setStyleSheet(red ? "color: #ff0000" : QString());
}

} // namespace

TQuillanePleaseWaitForm::TQuillanePleaseWaitForm(TPleaseWaitFactory factory,
                                                 std::function<std::chrono::steady_clock::time_point()> clock)
    : factory_(std::move(factory)), clock_(clock ? std::move(clock) : [] { return std::chrono::steady_clock::now(); }) {}

void TQuillanePleaseWaitForm::Show(const std::string& text) {
    if (!window_ && factory_) {
        window_ = factory_();
    }
    if (window_) {
        window_->SetRange(100);
        window_->SetProgress(0);
    }
    SecondLine.clear();
    SecondLineVisible = false;
    started_ = clock_();
    ShowMessage(text);
}

void TQuillanePleaseWaitForm::ShowMessage(const std::string& text) {
    if (window_) {
        window_->ShowMessage(text, 0);
    }
}

void TQuillanePleaseWaitForm::SetProgress(double percent) {
    const double elapsed = std::chrono::duration<double>(clock_() - started_).count();
    SecondLine = FORMAT(rsEstimatedTimeToEnd.Text(), EstimatedTimeText(percent, elapsed));
    SecondLineVisible = SecondLineVisible || EstimatedSecondsToEnd(percent, elapsed) > 5;
    if (window_) {
        if (SecondLineVisible) {
            window_->ShowMessage(SecondLine, 1);
        }
        window_->SetProgress(static_cast<int>(std::nearbyint(percent)));
    }
}

void TQuillanePleaseWaitForm::Complete(bool hide) {
    if (window_) {
        window_->SetProgress(100);
        QThread::msleep(50);
    }
    if (hide) {
        window_.reset();
    }
}

TQuillaneCreatorForm::TQuillaneCreatorForm(QWidget* owner, std::string startPicture, TPleaseWaitFactory pleaseWait)
    : TKavendaForm(owner), startPicture_(std::move(startPicture)),
      progress_(pleaseWait ? std::move(pleaseWait) : MakePleaseWaitFactory(owner)) {
    setObjectName("QuillaneCreatorForm");
    setWindowTitle("Quillane Creator");
    generator_.OnProgress = [this](std::int32_t percent) {
        progress_.SetProgress(percent);
        QCoreApplication::processEvents();
    };
    BuildControls();
}

TQuillaneCreatorForm::~TQuillaneCreatorForm() = default;

void TQuillaneCreatorForm::Guard(const std::function<void()>& action) {
    try {
        action();
    } catch (...) {
        RouteApplicationException(std::current_exception());
    }
}

void TQuillaneCreatorForm::BuildControls() {
    updating_ = true; // no handler runs before every control exists
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QHBoxLayout;
    btnQuillaneBasic = new QPushButton("Basic", this);
    btnQuillaneBasic->setObjectName("btnQuillaneBasic");
    btnQuillaneExtended = new QPushButton("Advanced", this);
    btnQuillaneExtended->setObjectName("btnQuillaneExtended");
    for (QPushButton* tab : {btnQuillaneBasic, btnQuillaneExtended}) {
        tab->setCheckable(true);
        tabs->addWidget(tab);
        connect(tab, &QPushButton::clicked, this, [this, tab] { btnQuillaneTabClick(tab); });
    }
    btnQuillaneBasic->setChecked(true);
    layout->addLayout(tabs);

    Pages = new QStackedWidget(this);
    auto* basic = new QWidget(Pages);
    auto* grid = new QGridLayout(basic);
    auto* thumbnails = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        auto* thumbnail = new QLabel(basic);
        thumbnail->setFixedSize(96, 72);
        thumbnail->setAlignment(Qt::AlignCenter);
        Thumbnails.push_back(thumbnail);
        thumbnails->addWidget(thumbnail);
    }
    grid->addLayout(thumbnails, 0, 0, 1, 3);
    lblNumberOfImages = new QLabel(basic);
    lblImagesDimensions = new QLabel(basic);
    grid->addWidget(lblNumberOfImages, 1, 0, 1, 3);
    grid->addWidget(lblImagesDimensions, 2, 0, 1, 3);
    const std::pair<QCheckBox**, QLabel**> sizes[] = {{&_cbSettings500CheckBox, &cbSettings500},
                                                      {&_cbSettings1360CheckBox, &cbSettings1360},
                                                      {&_cbSettingsOriginalCheckBox, &cbSettingsOriginal}};
    int row = 3;
    for (const auto& [box, label] : sizes) {
        *box = new QCheckBox(basic);
        (*box)->setFixedWidth(21);
        *label = new QLabel(basic);
        // As wide as the sizes of large pictures need.
        (*label)->setMinimumWidth(194);
        grid->addWidget(*box, row, 0);
        grid->addWidget(*label, row, 1);
        connect(*box, &QCheckBox::toggled, this, [this] {
            if (!updating_) {
                Guard([this] { cbSettingsChange(); });
            }
        });
        ++row;
    }
    _cbSettings500CheckBox->setChecked(true);
    seQuillaneImageWidth = new QSpinBox(basic);
    seQuillaneImageHeight = new QSpinBox(basic);
    auto* restore = new QPushButton("\u21BA", basic);
    restore->setObjectName("btnQuillaneRestore22");
    auto* dimensions = new QHBoxLayout;
    dimensions->addWidget(seQuillaneImageWidth);
    dimensions->addWidget(new QLabel("x", basic));
    dimensions->addWidget(seQuillaneImageHeight);
    dimensions->addWidget(restore);
    grid->addLayout(dimensions, 3, 2);
    connect(seQuillaneImageWidth, QOverload<int>::of(&QSpinBox::valueChanged), this, [this] {
        if (!updating_) {
            Guard([this] { seQuillaneImageWidthChange(true); });
        }
    });
    connect(seQuillaneImageHeight, QOverload<int>::of(&QSpinBox::valueChanged), this, [this] {
        if (!updating_) {
            Guard([this] { seQuillaneImageWidthChange(false); });
        }
    });
    connect(seQuillaneImageWidth, &QSpinBox::editingFinished, this, [this] { Guard([this] { seQuillaneImageDimensionsExit(); }); });
    connect(seQuillaneImageHeight, &QSpinBox::editingFinished, this, [this] { Guard([this] { seQuillaneImageDimensionsExit(); }); });
    connect(restore, &QPushButton::clicked, this, [this] { Guard([this] { btnQuillaneRestore22Click(); }); });
    cbUseAsSphericalPresentation = new QCheckBox("Use as spherical presentation", basic);
    cbUseAsSphericalPresentation->setObjectName("cbUseAsSphericalPresentation");
    lblSphericals = new QLabel("Number of sphericals:", basic);
    lblSphericals->setObjectName("lblSphericals");
    _seNumberOfSphericals = new QSpinBox(basic);
    grid->addWidget(cbUseAsSphericalPresentation, 6, 0, 1, 2);
    grid->addWidget(lblSphericals, 7, 0, 1, 2);
    grid->addWidget(_seNumberOfSphericals, 7, 2);
    connect(cbUseAsSphericalPresentation, &QCheckBox::toggled, this, [this] { cbUseAsSphericalPresentationChange(); });
    connect(_seNumberOfSphericals, QOverload<int>::of(&QSpinBox::valueChanged), this, [this] {
        if (!updating_) {
            Guard([this] { NumberOfPartsOrSphericalsChange(); });
        }
    });
    lblPartsSummary = new QLabel(basic);
    lblSummary = new QLabel(basic);
    lblSummary->setCursor(Qt::PointingHandCursor);
    lblSummary->installEventFilter(this);
    grid->addWidget(lblPartsSummary, 8, 0, 1, 3);
    grid->addWidget(lblSummary, 9, 0, 1, 3);
    edtDirectoryName = new QLineEdit(basic);
    edtDirectoryName->installEventFilter(this);
    auto* directoryName = new QLabel("Directory name:", basic);
    directoryName->setObjectName("lblDirectoryName");
    grid->addWidget(directoryName, 10, 0, 1, 2);
    grid->addWidget(edtDirectoryName, 10, 2);
    connect(edtDirectoryName, &QLineEdit::textChanged, this, [this] { edtDirectoryNameChange(); });
    _lblPluginWeight = new QLabel(basic);
    auto* estimatedSize = new QLabel("Estimated size:", basic);
    estimatedSize->setObjectName("lblEstimatedSize");
    grid->addWidget(estimatedSize, 11, 0, 1, 2);
    grid->addWidget(_lblPluginWeight, 11, 2);
    Pages->addWidget(basic);

    auto* advanced = new QWidget(Pages);
    auto* advancedLayout = new QHBoxLayout(advanced);
    pnlAdvancedRows = new QWidget(advanced);
    _tbAdvencedSettingsParametersTrackBar = new QSlider(Qt::Vertical, advanced);
    _tbAdvencedSettingsParametersTrackBar->hide();
    advancedLayout->addWidget(pnlAdvancedRows);
    advancedLayout->addWidget(_tbAdvencedSettingsParametersTrackBar);
    connect(_tbAdvencedSettingsParametersTrackBar, &QSlider::sliderMoved, this, [this] {
        const int maximum = _tbAdvencedSettingsParametersTrackBar->maximum();
        pnlAdvancedRows->move(pnlAdvancedRows->x(),
                              -(maximum - std::clamp(_tbAdvencedSettingsParametersTrackBar->value(), 0, maximum)));
    });
    Pages->addWidget(advanced);
    layout->addWidget(Pages);

    auto* buttons = new QHBoxLayout;
    btnCreate = new QPushButton("Create", this);
    btnCreate->setObjectName("btnCreate");
    btnPreview = new QPushButton("Preview", this);
    btnPreview->setObjectName("btnPreview");
    bcbQuillaneShowInFolder = new QPushButton("Show in folder", this);
    bcbQuillaneShowInFolder->setObjectName("bcbQuillaneShowInFolder");
    btnExit = new QPushButton("Exit", this);
    btnExit->setObjectName("btnExit");
    btnPreview->setEnabled(false);
    bcbQuillaneShowInFolder->setEnabled(false);
    for (QPushButton* button : {btnCreate, btnPreview, bcbQuillaneShowInFolder, btnExit}) {
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    connect(btnCreate, &QPushButton::clicked, this, [this] { btnCreateClick(); });
    connect(btnPreview, &QPushButton::clicked, this, [this] { Guard([this] { btnPreviewClick(); }); });
    connect(bcbQuillaneShowInFolder, &QPushButton::clicked, this,
            [this] { Guard([this] { bcbQuillaneShowInFolderClick(); }); });
    connect(btnExit, &QPushButton::clicked, this, [this] { close(); });
    updating_ = false;
}

bool TQuillaneCreatorForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblSummary && event->type() == QEvent::MouseButtonRelease) {
        lblSummaryClick();
        return true;
    }
    if (watched == edtDirectoryName && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (text == " ") {
            edtDirectoryName->insert("_");
            return true;
        }
        if (text.size() == 1 && text[0].isPrint() &&
            (text[0].unicode() >= 128 || !IsValidFileNameChar(static_cast<char>(text[0].unicode())))) {
            return true;
        }
    }
    return TKavendaForm::eventFilter(watched, event);
}

void TQuillaneCreatorForm::showEvent(QShowEvent* event) {
    TKavendaForm::showEvent(event);
    if (!shown_) {
        shown_ = true;
        Guard([this] { FormShow(); });
    }
}

void TQuillaneCreatorForm::FormShow() {
    if (ThemeManager()) {
        ThemeManager()->ApplyThemeToControls(this);
    }
    BuildOptionRows();
    AnalyseSeries();
}

void TQuillaneCreatorForm::BuildOptionRows() {
    auto* grid = new QGridLayout(pnlAdvancedRows);
    grid->setVerticalSpacing(0);
    const std::vector<TQuillaneOption> options = QuillaneAdvancedOptions(startPicture_);
    const auto stored = [this](const std::string& key) -> std::string {
        if (!StoredSettings) {
            return std::string();
        }
        if (key == "presentation.singleTurnTime") return StoredSettings->TurnTime;
        if (key == "autoSpin") return StoredSettings->AutoSpin;
        if (key == "autoLoad") return StoredSettings->AutoLoad;
        if (key == "presentation.bounceX") return StoredSettings->Bounce;
        if (key == "presentation.transparency") return StoredSettings->Transparency;
        return std::string();
    };
    for (std::size_t i = 0; i < options.size(); ++i) {
        TOptionRow row;
        row.Option = options[i];
        row.Label = new QLabel(Q(row.Option.Caption), pnlAdvancedRows);
        row.List = new QComboBox(pnlAdvancedRows);
        row.List->setFixedWidth(100);
        for (const auto& item : row.Option.Items) {
            row.List->addItem(Q(item.first), Q(item.second));
        }
        row.List->setCurrentIndex(row.Option.DefaultIndex);
        const std::string value = stored(row.Option.Key);
        if (row.Option.Enabled && !value.empty() && row.List->findData(Q(value)) >= 0) {
            row.List->setCurrentIndex(row.List->findData(Q(value)));
        }
        row.List->setEnabled(row.Option.Enabled);
        row.Restore = new QPushButton("\u21BA", pnlAdvancedRows);
        row.Restore->setObjectName(QString("BTNQUILLANERESTORE%1").arg(i));
        row.Restore->setFixedSize(26, 26);
        grid->addWidget(row.Label, static_cast<int>(i), 0);
        grid->addWidget(row.List, static_cast<int>(i), 1);
        grid->addWidget(row.Restore, static_cast<int>(i), 2);
        grid->setRowMinimumHeight(static_cast<int>(i), 25);
        const int index = static_cast<int>(i);
        connect(row.List, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { OptionChanged(); });
        connect(row.Restore, &QPushButton::clicked, this, [this, index] { RestoreOption(index); });
        OptionRows.push_back(row);
    }
    OptionChanged();
}

void TQuillaneCreatorForm::RestoreOption(int row) {
    TOptionRow& option = OptionRows.at(static_cast<std::size_t>(row));
    option.List->setCurrentIndex(option.Option.DefaultIndex);
}

void TQuillaneCreatorForm::OptionChanged() {
    bool anyChanged = false;
    for (const TOptionRow& row : OptionRows) {
        const bool changed = row.List->currentIndex() != row.Option.DefaultIndex;
        SetRed(row.Label, changed);
        anyChanged = anyChanged || changed;
    }
    for (QPushButton* tab : {btnQuillaneBasic, btnQuillaneExtended}) {
        tab->setStyleSheet(anyChanged ? "color: #ff0000" : "color: #ffffff");
    }
}

void TQuillaneCreatorForm::btnQuillaneTabClick(QPushButton* tab) {
    btnQuillaneBasic->setChecked(tab == btnQuillaneBasic);
    btnQuillaneExtended->setChecked(tab == btnQuillaneExtended);
    Pages->setCurrentIndex(tab == btnQuillaneBasic ? 0 : 1);
    const int overflow = pnlAdvancedRows->sizeHint().height() - Pages->height();
    _tbAdvencedSettingsParametersTrackBar->setVisible(overflow > 0);
    _tbAdvencedSettingsParametersTrackBar->setMaximum(std::max(overflow, 0));
}

void TQuillaneCreatorForm::AnalyseSeries() {
    const TSize start = GetImageFileSize(startPicture_);
    progress_.Show(FORMAT(rsSearchingImages.Text(), start.cx, start.cy));
    generator_.Analyse(startPicture_);
    const auto& series = generator_.Series;
    const auto count = static_cast<std::int32_t>(series.size());
    for (int k = 0; k < 5 && count > 0; ++k) {
        const std::size_t index = count < 6 ? static_cast<std::size_t>(k)
                                            : static_cast<std::size_t>(std::nearbyint(k * (count - 1) * 0.25));
        QLabel* thumbnail = Thumbnails[static_cast<std::size_t>(k)];
        if (index >= series.size()) {
            thumbnail->clear();
            continue;
        }
        try {
            TBGRABitmap bitmap;
            TPoint resolution;
            LoadPictureWithResolution(series[index], bitmap, resolution);
            thumbnail->setPixmap(QPixmap::fromImage(BitmapToQImage(bitmap).scaled(
                thumbnail->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        } catch (const std::exception&) {
            thumbnail->clear();
        }
    }
    lblNumberOfImages->setText(Q(FORMAT(rsNumberOfImages.Text(), count)));
    if (generator_.DifferentSizes) {
        lblImagesDimensions->setText(QString::fromStdString(rsAttentionFoundDifferentImages.Text()));
        SetRed(lblImagesDimensions, true);
    } else {
        lblImagesDimensions->setText(Q(FORMAT(rsImagesDimensions.Text(), start.cx, start.cy)));
        SetRed(lblImagesDimensions, false);
    }
    const TQuillaneSizes sizes =
        ComputeQuillaneSizes(generator_.StartSize, StoredSettings ? StoredSettings->DefaultWidth : 500);
    default_ = sizes.Default;
    medium_ = sizes.Medium;
    large_ = sizes.Large;
    largeAllowed_ = sizes.LargeAllowed;
    _cbSettingsOriginalCheckBox->setEnabled(largeAllowed_);
    updating_ = true;
    seQuillaneImageWidth->setRange(1, std::max(medium_.Width, 1));
    seQuillaneImageHeight->setRange(1, std::max(medium_.Height, 1));
    seQuillaneImageWidth->setValue(default_.Width);
    seQuillaneImageHeight->setValue(default_.Height);
    _seNumberOfSphericals->setRange(1, std::max(count, 1));
    _seNumberOfSphericals->setValue(std::max(RowsFromFolderName(fs::path(startPicture_).parent_path().string()), 1));
    updating_ = false;
    cbUseAsSphericalPresentation->setChecked(_seNumberOfSphericals->value() > 1);
    cbUseAsSphericalPresentationChange();
    NumberOfPartsOrSphericalsChange();
    seQuillaneImageWidthChange(true);
    if (StoredSettings) {
        if (!_cbSettings1360CheckBox->isChecked() && _cbSettings1360CheckBox->isEnabled() &&
            StoredSettings->MediumChecked) {
            _cbSettings1360CheckBox->setChecked(true);
        }
        if (_cbSettingsOriginalCheckBox->isEnabled() && StoredSettings->LargeChecked) {
            _cbSettingsOriginalCheckBox->setChecked(true);
        }
    }
    edtDirectoryName->setText(
        Q(UniquePresentationName(fs::path(startPicture_).parent_path().string(), "QUILLANE_Presentation")));
    progress_.ShowMessage(rsPreparingEstimation.Text());
    EstimateWeight();
    progress_.Complete(true);
}

void TQuillaneCreatorForm::RefreshSizeLabels() {
    cbSettings500->setText(Q(FORMAT(rsDefaultImages.Text(), default_.Width, default_.Height)));
    cbSettings1360->setText(Q(FORMAT(rsMediumImages.Text(), medium_.Width, medium_.Height)));
    cbSettingsOriginal->setText(Q(FORMAT(rsLargeImages.Text(), large_.Width, large_.Height)));
}

void TQuillaneCreatorForm::seQuillaneImageWidthChange(bool fromWidth) {
    updating_ = true;
    if (fromWidth) {
        seQuillaneImageHeight->setValue(HeightForWidth(generator_.StartSize, seQuillaneImageWidth->value()));
    } else {
        seQuillaneImageWidth->setValue(WidthForHeight(generator_.StartSize, seQuillaneImageHeight->value()));
    }
    default_ = {seQuillaneImageWidth->value(), seQuillaneImageHeight->value()};
    if (default_.Width < 900 && !_cbSettings1360CheckBox->isChecked()) {
        _cbSettings1360CheckBox->setChecked(true);
        _cbSettings1360CheckBox->setEnabled(false);
    } else if (default_.Width >= 900 && _cbSettings1360CheckBox->isChecked()) {
        _cbSettings1360CheckBox->setEnabled(true);
    }
    if (default_ == medium_) {
        _cbSettings1360CheckBox->setChecked(false);
        _cbSettings1360CheckBox->setEnabled(false);
    }
    cbSettings1360->setEnabled(_cbSettings1360CheckBox->isEnabled());
    const bool largeEnabled = largeAllowed_ && default_ != large_;
    _cbSettingsOriginalCheckBox->setEnabled(largeEnabled);
    if (!largeEnabled) {
        _cbSettingsOriginalCheckBox->setChecked(false);
    }
    updating_ = false;
    RefreshSizeLabels();
}

void TQuillaneCreatorForm::seQuillaneImageDimensionsExit() {
    defaultEstimate_ = EstimatePresentationSize(startPicture_, default_, default_ == generator_.StartSize,
                                                static_cast<std::int32_t>(generator_.Series.size()));
    ShowWeight();
}

void TQuillaneCreatorForm::btnQuillaneRestore22Click() {
    seQuillaneImageWidth->setValue(500);
    seQuillaneImageWidthChange(true);
}

void TQuillaneCreatorForm::cbSettingsChange() {
    ShowWeight();
}

void TQuillaneCreatorForm::cbUseAsSphericalPresentationChange() {
    _seNumberOfSphericals->setEnabled(cbUseAsSphericalPresentation->isChecked());
    lblSphericals->setEnabled(cbUseAsSphericalPresentation->isChecked());
}

void TQuillaneCreatorForm::NumberOfPartsOrSphericalsChange() {
    generator_.SetRowsCount(_seNumberOfSphericals->value());
    const auto count = static_cast<std::int32_t>(generator_.Series.size());
    const std::int32_t parts = std::max(generator_.PartsCount, 1);
    const std::int32_t rows = std::max(_seNumberOfSphericals->value(), 1);
    lblPartsSummary->setText(Q(FORMAT(rsPartsSummary.Text(), count, parts, count / parts)));
    lblSummary->setText(Q(FORMAT(rsSphericalsSummary.Text(), count, rows, count / rows)));
    _seNumberOfSphericals->setStyleSheet(count % rows != 0 ? "color: #ff0000" : QString());
    ShowWeight();
}

void TQuillaneCreatorForm::lblSummaryClick() {
    _seNumberOfSphericals->setValue(generator_.RowsCount);
}

void TQuillaneCreatorForm::edtDirectoryNameChange() {
    previewFile_.clear();
    btnPreview->setEnabled(false);
    bcbQuillaneShowInFolder->setEnabled(false);
}

void TQuillaneCreatorForm::EstimateWeight() {
    const auto count = static_cast<std::int32_t>(generator_.Series.size());
    progress_.SetProgress(0);
    defaultEstimate_ = EstimatePresentationSize(startPicture_, default_, default_ == generator_.StartSize, count);
    progress_.SetProgress(33);
    mediumEstimate_ =
        defaultEstimate_ > 0 ? EstimatePresentationSize(startPicture_, medium_, medium_ == generator_.StartSize, count) : 0;
    progress_.SetProgress(67);
    largeEstimate_ = mediumEstimate_ > 0 ? EstimatePresentationSize(startPicture_, large_, true, count) : 0;
    bundleWeight_ = PresentationScriptsWeight();
    progress_.SetProgress(100);
    if (defaultEstimate_ == 0 || mediumEstimate_ == 0 || largeEstimate_ == 0) {
        defaultEstimate_ = mediumEstimate_ = largeEstimate_ = 0;
        Log(nullptr, "Estimation Alghoritm Error. Will use another alghoritm");
    }
    ShowWeight();
}

void TQuillaneCreatorForm::ShowWeight() {
    TQuillaneWeightInput input;
    input.DefaultEstimate = defaultEstimate_;
    input.MediumEstimate = mediumEstimate_;
    input.LargeEstimate = largeEstimate_;
    input.DefaultChecked = _cbSettings500CheckBox->isChecked();
    input.MediumChecked = _cbSettings1360CheckBox->isChecked();
    input.LargeChecked = _cbSettingsOriginalCheckBox->isChecked();
    input.Default = default_;
    input.Medium = medium_;
    input.Large = large_;
    input.Parts = std::max(generator_.PartsCount, 1);
    input.SeriesBytes = generator_.TotalBytes;
    input.BundleWeight = bundleWeight_;
    _lblPluginWeight->setText(Q(WeightText(PresentationWeight(input))));
}

std::string TQuillaneCreatorForm::Base() const {
    return IncludeTrailingPathDelimiter(IncludeTrailingPathDelimiter(fs::path(startPicture_).parent_path().string()) +
                                        edtDirectoryName->text().toStdString());
}

std::int32_t TQuillaneCreatorForm::Rows() const {
    return cbUseAsSphericalPresentation->isChecked() ? std::max(_seNumberOfSphericals->value(), 1) : 1;
}

TQuillanePageSettings TQuillaneCreatorForm::PageSettings() const {
    TQuillanePageSettings settings;
    settings.Base = Base();
    settings.Extension = PresentationExtension(startPicture_);
    settings.Rows = Rows();
    settings.PictureCount = static_cast<std::int32_t>(generator_.Series.size());
    settings.Default = default_;
    settings.Medium = medium_;
    settings.Large = large_;
    settings.DefaultChecked = _cbSettings500CheckBox->isChecked();
    settings.MediumChecked = _cbSettings1360CheckBox->isChecked();
    settings.LargeChecked = _cbSettingsOriginalCheckBox->isChecked();
    for (const TOptionRow& row : OptionRows) {
        settings.Options.emplace_back(row.Option.Key, row.List->currentData().toString().toStdString());
    }
    return settings;
}

bool TQuillaneCreatorForm::btnCreateClick() {
    const std::string name = edtDirectoryName->text().toStdString();
    if (!IsValidFileName(name, false)) {
        AppMessageBox(rsInvalidQuillanePresentationName.Text(), std::string(), MB_ICONERROR, false);
        return false;
    }
    const auto count = static_cast<std::int32_t>(generator_.Series.size());
    if (cbUseAsSphericalPresentation->isChecked() &&
        (_seNumberOfSphericals->value() < 1 || count % _seNumberOfSphericals->value() != 0)) {
        AppMessageBox(rsInvalidSphericalsNumber.Text(), std::string(), MB_ICONERROR, false);
        return false;
    }
    if (!_cbSettings500CheckBox->isChecked() && !_cbSettings1360CheckBox->isChecked() &&
        !_cbSettingsOriginalCheckBox->isChecked()) {
        AppMessageBox(rsSelectPluginImagesDimensions.Text(), std::string(), MB_ICONERROR, false);
        QLog("No images size chosen. Exit Creator");
        return false;
    }
    QLog("Plugin Creator started...");
    QLog(FORMAT("Plugin name: %s", name));
    QLog(FORMAT("Start file name: %s", startPicture_));
    QLog(FORMAT("Images Count: %d", count));
    QLog(FORMAT("Images dimension: %dx%d", generator_.StartSize.Width, generator_.StartSize.Height));
    const std::string base = Base();
    bool created = false;
    try {
        generator_.SetRowsCount(Rows());
        const std::pair<bool, TQuillaneSize> chosen[] = {{_cbSettingsOriginalCheckBox->isChecked(), large_},
                                                         {_cbSettings1360CheckBox->isChecked(), medium_},
                                                         {_cbSettings500CheckBox->isChecked(), default_}};
        for (const auto& [checked, size] : chosen) {
            if (!checked) {
                continue;
            }
            progress_.Show(FORMAT(rsResizingTo.Text(), size.Width, size.Height));
            QLog(FORMAT("Start resizing to %dx%d", size.Width, size.Height));
            QLog(FORMAT("New path: %s", SizeFolder(base, size)));
            generator_.ResizeImages(size, SizeFolder(base, size));
            QLog("Done successfully");
        }
        progress_.Show(rsCreatingScriptFiles.Text());
        WritePresentationScripts(base);
        previewFile_ = FillPresentationHtml(PageSettings());
        btnPreview->setEnabled(true);
        bcbQuillaneShowInFolder->setEnabled(true);
        created = true;
    } catch (...) {
        progress_.Complete(true);
        QLog("Any error occured");
        AppMessageBox(rsPluginNotCreated.Text(), std::string(), MB_ICONERROR,
                      false);
        RouteApplicationException(std::current_exception());
        return false;
    }
    progress_.Complete(true);
    QLog("Plugin created");
    Guard([this] { Preview(); });
    return created;
}

void TQuillaneCreatorForm::Preview() {
    QLog("Preview procedure started");
    if (!previewFile_.empty() && IsFile(previewFile_)) {
        previewFile_ = FillPresentationHtml(PageSettings());
        OpenDocument(previewFile_);
        return;
    }
    QLog(FORMAT("No preview file (%s)", previewFile_));
    AppMessageBox(rsQuillanePresentationFileNotFound.Text(), std::string(), MB_ICONERROR, false);
    previewFile_.clear();
    btnPreview->setEnabled(false);
    bcbQuillaneShowInFolder->setEnabled(false);
}

void TQuillaneCreatorForm::btnPreviewClick() {
    QLog("Preview clicked");
    Preview();
}

void TQuillaneCreatorForm::bcbQuillaneShowInFolderClick() {
    if (!previewFile_.empty() && IsFile(previewFile_)) {
        previewFile_ = FillPresentationHtml(PageSettings());
        ShowInExplorer(Base(), false);
    }
}

void TQuillaneCreatorForm::closeEvent(QCloseEvent* event) {
    if (StoredSettings) {
        StoredSettings->DefaultWidth = seQuillaneImageWidth->value();
        StoredSettings->LargeChecked = _cbSettingsOriginalCheckBox->isChecked();
        StoredSettings->MediumChecked = _cbSettings1360CheckBox->isChecked();
        StoredSettings->DirectoryName = edtDirectoryName->text().toStdString();
        for (const TOptionRow& row : OptionRows) {
            const std::string value = row.List->currentData().toString().toStdString();
            if (row.Option.Key == "presentation.singleTurnTime") {
                StoredSettings->TurnTime = value;
            } else if (row.Option.Key == "autoSpin") {
                StoredSettings->AutoSpin = value;
            } else if (row.Option.Key == "autoLoad") {
                StoredSettings->AutoLoad = value;
            } else if (row.Option.Key == "presentation.bounceX") {
                StoredSettings->Bounce = value;
            }
        }
    }
    if (RefreshPictureBrowser) {
        RefreshPictureBrowser();
    }
    TKavendaForm::closeEvent(event);
}
