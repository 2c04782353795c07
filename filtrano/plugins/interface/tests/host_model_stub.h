// The host model's part the plug-ins' panels use, for tests that load a panel.
#pragma once

#include <QList>
#include <QObject>

class HostModelStub : public QObject {
    Q_OBJECT
    Q_PROPERTY(double pixelRatio MEMBER pixelRatio CONSTANT)
    Q_PROPERTY(bool dirty MEMBER dirty NOTIFY dirtyChanged)
    Q_PROPERTY(QList<int> colorPickerRange MEMBER colorPickerRange NOTIFY colorPickerRangeChanged)
public:
    double pixelRatio = 1.0;
    bool dirty = false;
    QList<int> colorPickerRange;
signals:
    void dirtyChanged();
    void colorPickerRangeChanged();
    void changesReverted();
};
