import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtQuick.Window 2.15
import vorn360.Filtrano 1.0

// The progress of a run over many files, with the picture being processed.
Window {
    id: dialog
    property string text
    property alias progressBar: bar
    signal cancel()

    width: 600
    height: 300
    color: Theme.getProperty("backgroundColor")
    onClosing: dialog.cancel()

    Connections {
        target: ProjectData
        function onCurrentInBatchChanged() {
            preview.source = ""
            preview.source = "image://imageprovider/currentInBatch"
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 20
        Label {
            text: qsTr("Processed file: %1", "qt.ProgressDialog.message.text").arg(dialog.text)
            elide: Text.ElideMiddle
            Layout.fillWidth: true
        }
        Label {
            text: qsTr("file %1 of %2", "qt.ProgressDialog.counter.text").arg(Math.floor(bar.value)).arg(bar.to)
        }
        Image {
            id: preview
            Layout.preferredWidth: 100
            Layout.preferredHeight: 100
            fillMode: Image.PreserveAspectFit
            cache: false
        }
        ProgressBar {
            id: bar
            Layout.fillWidth: true
            Behavior on value { NumberAnimation { duration: 100 } }
        }
        Button {
            text: qsTr("Cancel", "qt.ProgressDialog.cancelButton.text")
            Layout.preferredWidth: 100
            onClicked: dialog.cancel()
        }
    }
}
