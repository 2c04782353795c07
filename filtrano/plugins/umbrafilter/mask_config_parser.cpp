#include "umbrafilter/mask_config_parser.h"

#include "interface/project_data.h"
#include "umbrafilter/shadow_properties.h"

#include <QDebug>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace {

using IntGetter = int (ProjectData::*)() const;
using IntSetter = void (ProjectData::*)(int);
using TextGetter = const QString& (ProjectData::*)() const;
using TextSetter = void (ProjectData::*)(const QString&);
using ShadowGetter = int (ShadowProperties::*)() const;
using ShadowSetter = void (ShadowProperties::*)(int);

QString flagText(bool value) {
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// A decimal number goes to apply; any other text leaves the value as it is.
template <typename Apply> void readNumber(const QString& text, Apply apply) {
    bool ok = false;
    const int number = text.toInt(&ok, 10);
    if (ok) {
        apply(number);
    }
}

// A text value is written only when it is not empty.
QString textLine(const QString& value) {
    return value.isEmpty() ? QString() : value;
}

} // namespace

MaskConfigParser::MaskConfigParser(ShadowProperties* shadow, ProjectData* project)
    : shadow_(shadow), project_(project) {
    ProjectData* p = project_;
    ShadowProperties* s = shadow_;
    const auto fileOption = [this, p](const QString& name, const QString& description, TextGetter get,
                                      TextSetter set) {
        addOption({name}, description, description, [p, set](const QString& v) { (p->*set)(fileNameOf(v)); },
                  [p, get] { return textLine((p->*get)()); });
    };
    const auto textOption = [this, p](const QString& name, const QString& description, TextGetter get,
                                      TextSetter set) {
        addOption({name}, description, description, [p, set](const QString& v) { (p->*set)(v); },
                  [p, get] { return textLine((p->*get)()); });
    };
    const auto intOption = [this, p](const QString& name, const QString& description, IntGetter get, IntSetter set) {
        addOption({name}, description, description,
                  [p, set](const QString& v) { readNumber(v, [p, set](int number) { (p->*set)(number); }); },
                  [p, get] { return QString::number((p->*get)()); });
    };
    const auto shadowOption = [this, s](const QString& name, const QString& description, const QString& valueName,
                                        ShadowGetter get, ShadowSetter set) {
        addOption({name}, description, valueName,
                  [s, set](const QString& v) { readNumber(v, [s, set](int number) { (s->*set)(number); }); },
                  [s, get] { return QString::number((s->*get)()); });
    };

    fileOption("i0", "img0", &ProjectData::cliporaImage0File, &ProjectData::setCliporaImage0File);
    fileOption("i1", "img1", &ProjectData::cliporaImage1File, &ProjectData::setCliporaImage1File);
    fileOption("i2", "img2", &ProjectData::cliporaImage2File, &ProjectData::setCliporaImage2File);
    fileOption("is", "imshadow", &ProjectData::shadowImageFile, &ProjectData::setShadowImageFile);
    addOption({"s", "shadow"}, "shadow", "shadow",
              [p](const QString& v) { p->setIsShadowEnabled(v == QLatin1String("1")); },
              [p] { return flagText(p->isShadowEnabled()); });
    addOption({"o"}, "out file", "outFile", [p](const QString& v) { p->setOutPath(fileNameOf(v)); },
              [p] { return textLine(p->outPath()); });
    // The background is applied whether the option is there or not (applyBackground).
    addOption({"bg"}, "bgcolor", "bgcolor", nullptr, [this, p] {
        return p->backgroundStyle() == Background::Style::Solid ? colorText() : QString();
    });
    addOption({"clipora"}, "background", "background", nullptr, [] { return QString(); });
    textOption("c", "crop", &ProjectData::extraCliporaCrop, &ProjectData::setExtraCliporaCrop);
    textOption("cr", "camrotation", &ProjectData::extraCliporaCameraRotation,
               &ProjectData::setExtraCliporaCameraRotation);
    textOption("rot", "rotation", &ProjectData::extraCliporaRotation, &ProjectData::setExtraCliporaRotation);
    intOption("tr", "transparent", &ProjectData::transparency, &ProjectData::setTransparency);
    intOption("ee", "extraedges", &ProjectData::extraEdges, &ProjectData::setExtraEdges);
    textOption("sha", "sharpen", &ProjectData::extraCliporaSharpen, &ProjectData::setExtraCliporaSharpen);
    textOption("con", "contrast", &ProjectData::extraCliporaContrast, &ProjectData::setExtraCliporaContrast);
    textOption("sat", "saturation", &ProjectData::extraCliporaSaturation, &ProjectData::setExtraCliporaSaturation);
    textOption("bri", "brightness", &ProjectData::extraCliporaBrightness, &ProjectData::setExtraCliporaBrightness);
    textOption("gm", "gamma", &ProjectData::extraCliporaGama, &ProjectData::setExtraCliporaGama);
    addOption({"hd"}, "hdetector", "hdetector", [p](const QString& v) { p->setHDetector(v == QLatin1String("1")); },
              [p] { return flagText(p->hDetector()); });
    textOption("ex", "extraparams", &ProjectData::extraCliporaParams, &ProjectData::setExtraCliporaParams);
    addOption({"m_o"}, "mask output file", "maskOutFile", [p](const QString& v) { p->setMaskOutFile(fileNameOf(v)); },
              [p] { return textLine(p->maskOutFile()); });
    addOption({"s_o"}, "shadowmaskpath", "shadowmaskpath",
              [p](const QString& v) { p->setShadowMaskFile(fileNameOf(v)); },
              [p] { return textLine(p->shadowMaskFile()); });
    addOption({"p_id"}, "product", "product",
              [p](const QString& v) {
                  readNumber(v, [p](int number) { p->setProductType(static_cast<Product::Type>(number)); });
              },
              [p] { return QString::number(static_cast<int>(p->productType())); });
    intOption("den", "density", &ProjectData::density, &ProjectData::setDensity);
    intOption("opa", "opacity", &ProjectData::opacity, &ProjectData::setOpacity);
    intOption("re", "recoveredge", &ProjectData::recoverEdge, &ProjectData::setRecoverEdge);
    intOption("sm", "smooth", &ProjectData::smoothEdge, &ProjectData::setSmoothEdge);
    textOption("dev", "device ", &ProjectData::extraCliporaDevice, &ProjectData::setExtraCliporaDevice);
    shadowOption("sh_den", "shadow density", "shDensity", &ShadowProperties::density, &ShadowProperties::setDensity);
    shadowOption("sh_desat", "shadow desaturation", "shDesaturation", &ShadowProperties::desaturation,
                 &ShadowProperties::setDesaturation);
    shadowOption("sh_fet", "shadow father", "shFeather", &ShadowProperties::feather, &ShadowProperties::setFeather);
    shadowOption("sh_int", "shadow intensity", "shIntensity", &ShadowProperties::intensity,
                 &ShadowProperties::setIntensity);
    shadowOption("sh_opa", "shadow opacity", "shOpacity", &ShadowProperties::opacity, &ShadowProperties::setOpacity);
    shadowOption("sh_sm", "shadow smooth", "shSmooth", &ShadowProperties::smooth, &ShadowProperties::setSmooth);
}

void MaskConfigParser::addOption(const QStringList& names, const QString& description, const QString& valueName,
                                 std::function<void(const QString&)> read, std::function<QString()> write) {
    options_.push_back({QCommandLineOption(names, description, valueName), std::move(read), std::move(write)});
}

QString MaskConfigParser::fileNameOf(const QString& value) {
    QString path = value;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString MaskConfigParser::colorText() const {
    return project_->backgroundColor().name(QColor::HexRgb).mid(1);
}

bool MaskConfigParser::loadFromFile(const QString& path) {
    path_ = path;
    const auto fail = [&path] {
        qDebug() << "Mask config file parse error:" << path << Q_FUNC_INFO;
        return false;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qWarning() << "Could not open configuration file: " << path;
        return fail();
    }
    lines_ = QStringList{QStringLiteral("Filtrano")};
    QTextStream stream(&file);
    while (!stream.atEnd()) {
        lines_.append(stream.readLine());
    }

    parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const Option& row : options_) {
        if (!parser_.addOption(row.option)) {
            qDebug() << "Error on options adding, check parameters.";
            return fail();
        }
    }
    if (!parser_.parse(lines_)) {
        qDebug() << "mask parameters parsing error:" << parser_.errorText();
        return fail();
    }

    for (const Option& row : options_) {
        const QString name = row.option.names().first();
        if (name == QLatin1String("bg")) {
            const QString value = parser_.value(name);
            applyBackground(parser_.isSet(name) ? &value : nullptr);
        } else if (row.read && parser_.isSet(name)) {
            row.read(parser_.value(name));
        }
    }
    return true;
}

void MaskConfigParser::applyBackground(const QString* value) {
    if (value == nullptr) {
        project_->setBackgroundStyle(Background::Style::Transparent);
        project_->setBackgroundColor(QColor(QStringLiteral("white")));
        return;
    }
    project_->setBackgroundStyle(Background::Style::Solid);
    const QString text = value->startsWith(QLatin1Char('#')) ? *value : QStringLiteral("#") + *value;
    project_->setBackgroundColor(QColor(text));
}

QString MaskConfigParser::extraParameters() const {
    QStringList items{"-hd", flagText(project_->hDetector()), "-re", QString::number(project_->recoverEdge())};
    if (project_->backgroundStyle() == Background::Style::Solid) {
        items << "-bg" << colorText();
    }
    const std::pair<const char*, const QString&> texts[] = {
        {"-c", project_->extraCliporaCrop()},
        {"-cr", project_->extraCliporaCameraRotation()},
        {"-rot", project_->extraCliporaRotation()},
        {"-sha", project_->extraCliporaSharpen()},
        {"-con", project_->extraCliporaContrast()},
        {"-sat", project_->extraCliporaSaturation()},
        {"-bri", project_->extraCliporaBrightness()},
        {"-gm", project_->extraCliporaGama()},
        {"-dev", project_->extraCliporaDevice()},
    };
    for (const auto& [option, text] : texts) {
        if (!text.isEmpty()) {
            items << option << text;
        }
    }
    items << "-sh_den" << QString::number(shadow_->density()) << "-sh_desat" << QString::number(shadow_->desaturation())
          << "-sh_fet" << QString::number(shadow_->feather()) << "-sh_int" << QString::number(shadow_->intensity())
          << "-sh_opa" << QString::number(shadow_->opacity()) << "-sh_sm" << QString::number(shadow_->smooth());
    return items.join(QLatin1Char(' '));
}

bool MaskConfigParser::writeParFile(const QString& path) const {
    QStringList lines;
    for (const Option& row : options_) {
        const QString value = row.write ? row.write() : QString();
        if (!value.isNull()) {
            lines << QStringLiteral("-") + row.option.names().first() << value;
        }
    }
    // Written whole or not at all: the old file stays when the new one cannot be written.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning() << "Could not write configuration file:" << path << file.errorString();
        return false;
    }
    QTextStream stream(&file);
    for (const QString& line : lines) {
        stream << line << "\r\n";
    }
    stream.flush();
    // The last piece reaches the disk only on the file's flush, whose failure commit would not see.
    if (stream.status() != QTextStream::Ok || !file.flush()) {
        qWarning() << "Could not write configuration file:" << path << file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        qWarning() << "Could not write configuration file:" << path << file.errorString();
        return false;
    }
    return true;
}
