// The mask and shadow panel: mask and shadow tabs, background, view switch, folder run and presets.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Controls.Universal 2.15
import QtQuick.Layouts 1.15
import QtQuick.Dialogs 1.2
import vorn360.Filtrano 1.0
import vorn360.BackgroundStyle 1.0
import vorn360.ViewMode 1.0
import vorn360.Enums 1.0
import vorn360.maskShadow 1.0
import "qrc:/"

ColumnLayout {
    id: root
    objectName: "umbrafilterPanel"
    property real pixelRatio: filterHostModel.pixelRatio
    property bool isNew: true
    property bool isMaskFilter: true
    enabled: ProjectData.isProductMaskReady
    spacing: 6 * pixelRatio

    function dirtify() {
        if (!Presets.isResetting) {
            presetBox.dirty = true
            Presets.saveCurrent()
            filterHostModel.dirty = true
        }
    }

    TabParams {
        id: tabs
        Layout.fillWidth: true
        pixelRatio: root.pixelRatio
        onEdited: root.dirtify()
    }

    GroupBox {
        id: backgroundBox
        objectName: "backgroundBox"
        Layout.fillWidth: true
        title: qsTr("Background", "qt.Umbrafilter.GroupBox.backgroundBox")
        RowLayout {
            anchors.fill: parent
            ColumnLayout {
                id: radios
                RadioButton {
                    id: transparentRadio
                    objectName: "transparentRadio"
                    text: qsTr("Transparent", "qt.MaskEditorFilter.Radio.transparent")
                    checked: filterHostModel.transparency !== 0
                    onToggled: {
                        if (checked) {
                            ProjectData.backgroundStyle = BackgroundStyle.Transparent
                            root.dirtify()
                        }
                    }
                }
                RadioButton {
                    id: colorRadio
                    objectName: "colorRadio"
                    text: qsTr("Color", "qt.MaskEditorFilter.Radio.color")
                    checked: !transparentRadio.checked
                    onToggled: {
                        if (checked) {
                            ProjectData.backgroundStyle = BackgroundStyle.Solid
                            root.dirtify()
                        }
                    }
                }
            }
            Item { Layout.fillWidth: true }
            Button {
                id: colorButton
                objectName: "backgroundColorButton"
                visible: colorRadio.checked
                Layout.preferredWidth: radios.height
                Layout.preferredHeight: radios.height
                hoverEnabled: true
                ToolTip.visible: hovered
                ToolTip.delay: 500
                ToolTip.timeout: 2000
                ToolTip.text: qsTr("Pick color from dialog", "qt.Tintafilter.ToolTip.PickColorButton")
                background: Rectangle {
                    color: ProjectData.backgroundColor
                    border.color: colorButton.hovered ? "#909090" : "#707070"
                    border.width: 1
                }
                onClicked: colorDialog.open()
            }
        }
    }

    ColorDialog {
        id: colorDialog
        objectName: "backgroundColorDialog"
        modality: Qt.ApplicationModal
        title: qsTr("Please choose a color", "qt.Umbrafilter.ColorDialog.Title")
        color: ProjectData.backgroundColor
        onAccepted: {
            ProjectData.backgroundColor = colorDialog.color
            root.dirtify()
        }
        onRejected: colorDialog.color = ProjectData.backgroundColor
    }

    Connections {
        target: ProjectData
        function onBackgroundStyleChanged() {
            switch (ProjectData.backgroundStyle) {
            case BackgroundStyle.Transparent:
                transparentRadio.checked = true
                break
            case BackgroundStyle.Solid:
                colorRadio.checked = true
                break
            case BackgroundStyle.Gradient:
                console.log("Gradient is not suppoerted yet")
                break
            case BackgroundStyle.Image:
                console.log("Image is not suppoerted yet")
                break
            }
        }
        function onBackgroundColorChanged() {
            colorDialog.color = ProjectData.backgroundColor
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Label {
            text: qsTr("Image", "qt.Umbrafilter.Lable.text")
            MouseArea {
                anchors.fill: parent
                onClicked: viewSwitch.toggle()
            }
        }
        Switch {
            id: viewSwitch
            objectName: "viewSwitch"
            onCheckedChanged: ProjectData.viewMode = checked ? ViewMode.Mask : ViewMode.Normal
        }
        Label {
            text: qsTr("Mask", "qt.Umbrafilter.Label.text")
            MouseArea {
                anchors.fill: parent
                hoverEnabled: true
                onClicked: viewSwitch.toggle()
                onEntered: viewSwitch.forceActiveFocus()
            }
        }
        Item { Layout.fillWidth: true }
        CheckBox {
            id: shadowCheck
            objectName: "shadowCheck"
            checked: ProjectData.isShadowEnabled
            enabled: ProjectData.isShadowAvailable
            hoverEnabled: true
            ToolTip.visible: hovered
            ToolTip.text: shadowCheck.enabled
                          ? qsTr("Enable/Disable Shadow", "qt.Umbrafilter.shadowCheck.enabled.ToolTip.text")
                          : qsTr("Shadow is not available for current picture.", "qt.Umbrafilter.shadowCheck.disabled.ToolTip.text")
            onToggled: {
                console.log("isShadowEnabled:", checked)
                ProjectData.isShadowEnabled = checked
                root.dirtify()
            }
        }
        Label {
            text: qsTr("Shadow", "qt.Umbrafilter.shadowCheckBoxLabel.text")
            color: shadowCheck.enabled ? Universal.baseHighColor : Universal.baseLowColor
            MouseArea {
                id: shadowLabelArea
                anchors.fill: parent
                hoverEnabled: true
                onClicked: if (shadowCheck.enabled) shadowCheck.toggle()
            }
            ToolTip.visible: shadowLabelArea.containsMouse
            ToolTip.text: shadowCheck.ToolTip.text
        }
    }

    onVisibleChanged: {
        if (visible) {
            viewSwitch.checked = ProjectData.viewMode === ViewMode.Mask
        } else {
            ProjectData.viewMode = ViewMode.Normal
        }
    }

    Button {
        id: applyToDirectory
        objectName: "applyToDirectory"
        Layout.fillWidth: true
        Layout.preferredWidth: 150 * pixelRatio
        text: qsTr("Apply to Directory", "qt.Umbrafilter.Button.applyToDirectory")
        onClicked: root.openDirectoryQuestion()
    }

    Label {
        text: qsTr("Preset settings", "qt.MaskFilter.Label.text")
        Layout.preferredHeight: 29 * pixelRatio
        verticalAlignment: Text.AlignVCenter
    }

    MaskComboBox {
        id: presetBox
        objectName: "presetBox"
        Layout.fillWidth: true
        pixelRatio: root.pixelRatio
        toolTipText: qsTr("Choose settings preset", "qt.Umbrafilter.ToolTip.GroupComboBox")
    }

    Item { Layout.fillHeight: true }

    // The question before a folder run; Ok starts one run per opening.
    property bool directoryRunAsked: false

    function directoryTexts() {
        var noTransparency = ProjectData.getFilesWithMaskAndNoTransparency()
        if (ProjectData.backgroundStyle === BackgroundStyle.Solid || noTransparency.length === 0) {
            return {
                informative: qsTr("For list of processed files that will be changed click \"details...\" button", "qt.Umbrafilter.applyToDIrecotoryDialog.informativeText.transparent"),
                detailed: ProjectData.getFilesWithMaskInProjectDir().join("\n")
            }
        }
        var detailed = qsTr("Files without transparency (oryginal background):\n\t", "qt.Umbrafilter.applyToDirectoryDialog.detailedText.without.tranparency")
                + noTransparency.join("\n\t")
        var withTransparency = ProjectData.getFilesWithMaskAndTransparency()
        if (withTransparency.length > 0) {
            detailed += qsTr("\nFiles with transparency:\n\t", "qt.Umbrafilter.applyToDirectoryDialog.detailedText.with.tranparency")
                    + withTransparency.join("\n\t")
        }
        return {
            informative: qsTr("Transparent background is selected, some files do not support it.", "qt.Umbrafilter.applyToDirecotoryDialog.informativeText.noTransparent"),
            detailed: detailed
        }
    }

    function openDirectoryQuestion() {
        var texts = directoryTexts()
        directoryDialog.informativeText = texts.informative
        directoryDialog.detailedText = texts.detailed
        directoryRunAsked = true
        directoryDialog.open()
    }

    function startDirectoryRun() {
        if (!directoryRunAsked) {
            return
        }
        directoryRunAsked = false
        filterHostModel.updateOriginal()
        filterHostModel.saveFile()
        // The current picture could not be saved (the host told the user): its changes stay, no run.
        if (filterHostModel.edited) {
            return
        }
        filterHostModel.edited = false
        MaskShadowBatchProcessor.processDir()
    }

    MessageDialog {
        id: directoryDialog
        objectName: "directoryDialog"
        title: Presets.filterName
        icon: StandardIcon.Question
        text: qsTr("<B>Apply mask and shadow changes to directory!</B>", "qt.Umbrafilter.applyToDirectory.text")
        standardButtons: StandardButton.Cancel | StandardButton.Ok
        onAccepted: root.startDirectoryRun()
        onRejected: root.directoryRunAsked = false
    }

    ProgressDialog {
        id: progressDialog
        objectName: "progressDialog"
        modality: Qt.ApplicationModal
        visible: false
        text: MaskShadowBatchProcessor.currentName
        onCancel: MaskShadowBatchProcessor.cancel()
    }
    Binding { target: progressDialog.progressBar; property: "from"; value: 0 }
    Binding { target: progressDialog.progressBar; property: "to"; value: MaskShadowBatchProcessor.itemsCount }
    Binding { target: progressDialog.progressBar; property: "value"; value: MaskShadowBatchProcessor.currentItem }

    Connections {
        target: MaskShadowBatchProcessor
        function onProcessingStarted() { progressDialog.show() }
        function onProcessingFinished() { progressDialog.hide() }
        function onProcessingError() { progressDialog.hide() }
    }
}
