// The mask and shadow tabs of the panel.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Controls.Universal 2.15
import QtQuick.Layouts 1.15
import vorn360.Filtrano 1.0
import "qrc:/"

ColumnLayout {
    id: tabParams
    property real pixelRatio: 1
    signal edited()
    spacing: 0

    TextMetrics {
        id: maskMetrics
        text: maskButton.text
        font: maskButton.font
        onAdvanceWidthChanged: tabParams.updateButtonWidth()
    }
    TextMetrics {
        id: shadowMetrics
        text: qsTr("Shadow (beta)", "qt.Umbrafilter.shadowButton.metrics.text")
        font: shadowButton.font
        onAdvanceWidthChanged: tabParams.updateButtonWidth()
    }
    // Both buttons take the wider text's width with the button's paddings; the width never shrinks. The
    // metrics follow the style's font, which comes after the component is complete.
    property real buttonWidth: 0
    function updateButtonWidth() {
        var wanted = (Math.max(maskMetrics.advanceWidth, shadowMetrics.advanceWidth)
                      + shadowButton.leftPadding + shadowButton.rightPadding) * pixelRatio
        if (wanted > buttonWidth) {
            buttonWidth = wanted
        }
    }
    Component.onCompleted: updateButtonWidth()
    onPixelRatioChanged: updateButtonWidth()

    TabBar {
        id: bar
        Layout.fillWidth: true
        TabButton {
            id: maskButton
            objectName: "maskTabButton"
            width: tabParams.buttonWidth
            text: qsTr("Mask", "qt.Umbrafilter.maskButtton.text")
        }
        TabButton {
            id: shadowButton
            objectName: "shadowTabButton"
            width: tabParams.buttonWidth
            hoverEnabled: true
            enabled: ProjectData.isShadowEnabled
            text: qsTr("Shadow <font color='%1'>(beta)</font>", "qt.Umbrafilter.shadowButton.text")
                  .arg(shadowButton.checked || shadowButton.hovered ? Theme.getProperty("fontColor") : Universal.accent)
        }
    }
    Rectangle {
        Layout.fillWidth: true
        height: 1
        color: Universal.accent
    }
    StackLayout {
        Layout.fillWidth: true
        currentIndex: bar.currentIndex
        MaskParamsTab {
            pixelRatio: tabParams.pixelRatio
            onEdited: tabParams.edited()
        }
        ShadowParamsTab {
            pixelRatio: tabParams.pixelRatio
            enabled: ProjectData.isShadowEnabled
            onEdited: tabParams.edited()
        }
    }
}
