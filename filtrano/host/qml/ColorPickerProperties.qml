import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

// The colour picker's circle size and tolerance.
Pane {
    padding: 2
    RowLayout {
        Label {
            text: qsTr("Picker size", "qt.FilterHost.ZoomView.pickerSize")
        }
        FiltranoSpinBox {
            objectName: "pickerSizeBox"
            from: 1
            to: 1000
            value: 100
            editable: true
            onValueModified: filterHostModel.colorPickerRadius = value
        }
        Label {
            text: qsTr("Tolerance", "qt.FilterHost.ZoomView.pickerSize")
        }
        FiltranoSpinBox {
            objectName: "pickerToleranceBox"
            from: 0
            to: 20
            value: 2
            editable: true
            onValueModified: filterHostModel.colorPickerGapSize = value
        }
    }
}
