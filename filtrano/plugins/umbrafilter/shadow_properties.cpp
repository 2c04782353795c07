#include "umbrafilter/shadow_properties.h"

ShadowProperties::ShadowProperties(QObject* parent) : QObject(parent) {
    for (auto signal : {&ShadowProperties::densityChanged, &ShadowProperties::desaturationChanged,
                        &ShadowProperties::featherChanged, &ShadowProperties::intensityChanged,
                        &ShadowProperties::opacityChanged, &ShadowProperties::smoothChanged}) {
        connect(this, signal, this, &ShadowProperties::shadowParamsChanged, Qt::DirectConnection);
    }
}
