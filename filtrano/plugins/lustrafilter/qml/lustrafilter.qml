// The beautify panel: one level from 0 to 100.
import QtQuick 2.15
import QtQuick.Layouts 1.15

ColumnLayout {
    id: root
    objectName: "lustrafilterPanel"
    signal levelChanged(int level)

    VerticalSlider {
        id: slider
        objectName: "levelSlider"
        Layout.fillWidth: true
        text: ""
        from: 0
        to: 100
        value: 0
        onValueChanged: {
            root.levelChanged(value)
            filterHostModel.dirty = true
        }
    }

    Connections {
        target: filterHostModel
        function onChangesReverted() { slider.value = 0 }
    }

    Item { Layout.fillHeight: true }
}
