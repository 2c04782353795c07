// The colorize target colour: a hex field, the palette's group and colour boxes and a colour dialog.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtQuick.Dialogs 1.2

ColumnLayout {
    id: mixer
    Layout.fillWidth: true
    property var colorRGB: [125, 125, 125]
    property var colorHSL: [0, 0, 0]
    property var colorPresets
    property var groupNames
    property var colorNames
    property var groupWriteFlags
    property var colorWriteFlags
    property int groupIndex: groupBox.currentIndex
    property int colorIndex: colorBox.currentIndex
    property bool blockHSL: false
    property bool blockRGB: false
    property bool colorAddedModified: false
    property bool showingColor: false
    property bool emptying: false
    property string dialogMode: ""
    property color pickedColor: colorizeBackEnd.getRGBColor(colorRGB)
    readonly property real pixelRatio: (typeof filterHostModel !== "undefined" && filterHostModel) ? filterHostModel.pixelRatio : 1
    signal updateSliders()
    signal paletteChanged()

    function updateSettings(colorIndex, groupIndex) {
        colorBox.updateCurrentIndex(colorIndex)
        groupBox.updateCurrentIndex(groupIndex)
        groupShown()
    }
    function updateRGB(r, g, b) {
        blockHSL = true
        colorRGB = [r, g, b]
        blockHSL = false
    }
    function updateHSL(value, position) {
        var hsl = colorHSL.slice()
        hsl[position] = value
        colorHSL = hsl
    }
    function restoreCurrentColor() { colorChanged() }
    function resetCombos() {
        emptying = true
        groupBox.updateCurrentIndex(-1)
        colorBox.model = [qsTr("+ New color", "qt.HueSatTintafilter.ComboBox.NewColor")]
        colorBox.updateCurrentIndex(0)
        console.log("reseting colorModel")
        emptying = false
    }
    function showHex(c) {
        showingColor = true
        hexField.text = c.toString().toUpperCase()
        showingColor = false
    }
    function groupShown() {
        if (groupBox.currentIndex === 0) groupBox.updateCurrentIndex(1)
        var g = groupBox.currentIndex - 1
        if (g >= 0 && colorNames && g < colorNames.length) {
            colorBox.model = [qsTr("+ New color", "qt.HueSatTintafilter.ComboBox.NewColor")].concat(colorNames[g])
            colorBox.writeFlags = [0].concat(colorWriteFlags[g])
            colorBox.updateCurrentIndex(1)
        }
        colorChanged()
    }
    function colorChanged() {
        if (emptying) return
        pickedColor = colorizeBackEnd.getRGBColor(colorRGB)
        var g = groupBox.currentIndex - 1, c = colorBox.currentIndex - 1
        if (g >= 0 && c >= 0 && colorPresets && g < colorPresets.length && c < colorPresets[g].length) {
            var rgb = colorPresets[g][c]
            updateRGB(rgb[0], rgb[1], rgb[2])
        }
    }

    onColorRGBChanged: {
        if (blockRGB) return
        pickedColor = colorizeBackEnd.getRGBColor(colorRGB)
        if (blockHSL) {
            colorHSL = colorizeBackEnd.getHSL(colorRGB)
            updateSliders()
        }
        showHex(pickedColor)
        blockHSL = false
    }
    onColorHSLChanged: {
        if (blockHSL) return
        blockRGB = true
        colorRGB = colorizeBackEnd.getRGB(colorHSL)
        pickedColor = colorizeBackEnd.getRGBColor(colorRGB)
        showHex(pickedColor)
        blockRGB = false
    }
    onGroupNamesChanged: {
        groupBox.model = [qsTr("+ New group", "qt.HueSatTintafilter.ComboBox.NewGroup")].concat(groupNames || [])
        groupBox.writeFlags = [0].concat(groupWriteFlags || [])
        groupShown()
    }
    onGroupIndexChanged: if (typeof colorizeModel !== "undefined") colorizeModel.groupIndex = groupIndex
    onColorIndexChanged: if (typeof colorizeModel !== "undefined") colorizeModel.colorIndex = colorIndex

    RowLayout {
        Layout.fillWidth: true
        Label {
            Layout.fillWidth: true
            text: qsTr("Enter hex color value:", "qt.HueSatTintafilter.ColorLabel.Hex")
        }
        TextField {
            id: hexField
            objectName: "hexField"
            Layout.preferredWidth: 100 * mixer.pixelRatio
            font.capitalization: Font.AllUppercase
            selectByMouse: true
            inputMethodHints: Qt.ImhDigitsOnly
            validator: RegExpValidator { regExp: /#?([A-Fa-f0-9]{6}|[A-Fa-f0-9]{3})/ }
            function take() {
                if (mixer.showingColor) return
                var m = /^#?([A-Fa-f0-9]{2})([A-Fa-f0-9]{2})([A-Fa-f0-9]{2})$/.exec(text)
                if (m) {
                    mixer.updateRGB(parseInt(m[1], 16), parseInt(m[2], 16), parseInt(m[3], 16))
                    mixer.resetCombos()
                }
            }
            onTextChanged: take()
            onEditingFinished: take()
        }
    }
    RowLayout {
        Layout.fillWidth: true
        ColumnLayout {
            Layout.fillWidth: true
            EditableComboBox {
                id: groupBox
                objectName: "groupBox"
                Layout.fillWidth: true
                Layout.preferredHeight: 29 * mixer.pixelRatio
                model: [qsTr("+ New group", "qt.HueSatTintafilter.ComboBox.NewGroup")]
                writeFlags: [0]
                toolTipText: qsTr("Choose group", "qt.Tintafilter.ToolTip.GroupComboBox")
                onSelected: mixer.groupShown()
                onAddedElement: {
                    colorizeBackEnd.addElement(groupBox.currentIndex - 1, 0, 0, groupBox.text,
                                               mixer.colorRGB[0], mixer.colorRGB[1], mixer.colorRGB[2])
                    mixer.paletteChanged()
                }
                onChangedElement: {
                    colorizeBackEnd.changeElement(groupBox.currentIndex - 1, colorBox.currentIndex - 1, 0, groupBox.text,
                                                  mixer.colorRGB[0], mixer.colorRGB[1], mixer.colorRGB[2])
                    mixer.paletteChanged()
                }
                onDeletedElement: {
                    colorizeBackEnd.removeElement(groupBox.currentIndex - 1, colorBox.currentIndex - 1, 0)
                    mixer.paletteChanged()
                }
            }
            EditableComboBox {
                id: colorBox
                objectName: "colorBox"
                Layout.fillWidth: true
                model: [qsTr("+ New color", "qt.HueSatTintafilter.ComboBox.NewColor")]
                writeFlags: [0]
                toolTipText: qsTr("Choose color", "qt.Tintafilter.ToolTip.ColorComboBox")
                onSelected: mixer.colorChanged()
                onAddedElement: { mixer.dialogMode = "add"; colorDialog.title = colorDialog.baseTitle + " " + colorBox.text; colorDialog.open() }
                onChangedElement: { mixer.dialogMode = "change"; colorDialog.title = colorDialog.baseTitle + " " + colorBox.text; colorDialog.open() }
                onDeletedElement: {
                    colorizeBackEnd.removeElement(groupBox.currentIndex - 1, colorBox.currentIndex - 1, 1)
                    mixer.paletteChanged()
                    mixer.groupShown()
                }
                onHighlightedIndexChanged: {
                    var g = groupBox.currentIndex - 1, h = highlightedIndex - 1
                    if (h >= 0 && g >= 0 && mixer.colorPresets && g < mixer.colorPresets.length && mixer.colorPresets[g].length > 1 && h < mixer.colorPresets[g].length) {
                        var rgb = mixer.colorPresets[g][h]
                        pickedButton.shown = Qt.rgba(rgb[0] / 255, rgb[1] / 255, rgb[2] / 255, 1)
                    }
                }
                onHided: pickedButton.shown = mixer.pickedColor
            }
        }
        Button {
            id: pickedButton
            property color shown: mixer.pickedColor
            Layout.preferredWidth: 50 * mixer.pixelRatio
            Layout.fillHeight: true
            hoverEnabled: true
            ToolTip.visible: hovered
            ToolTip.delay: 500
            ToolTip.timeout: 2000
            ToolTip.text: qsTr("Pick color from dialog", "qt.Tintafilter.ToolTip.PickColorButton")
            background: Rectangle { radius: 4; color: pickedButton.shown }
            onClicked: { mixer.dialogMode = ""; colorDialog.title = colorDialog.baseTitle; colorDialog.open() }
        }
    }
    ColorDialog {
        id: colorDialog
        readonly property string baseTitle: qsTr("Please choose a color", "qt.HueSatTintafilter.ColorDialog.Title")
        title: baseTitle
        onAccepted: {
            mixer.showHex(colorDialog.color)
            mixer.updateRGB(Math.round(colorDialog.color.r * 255), Math.round(colorDialog.color.g * 255), Math.round(colorDialog.color.b * 255))
            mixer.pickedColor = colorDialog.color
            if (mixer.dialogMode === "add" || mixer.dialogMode === "change") {
                if (mixer.dialogMode === "add") {
                    colorizeBackEnd.addElement(groupBox.currentIndex - 1, 0, 1, colorBox.text, mixer.colorRGB[0], mixer.colorRGB[1], mixer.colorRGB[2])
                } else {
                    colorizeBackEnd.changeElement(groupBox.currentIndex - 1, colorBox.currentIndex - 1, 1, colorBox.text, mixer.colorRGB[0], mixer.colorRGB[1], mixer.colorRGB[2])
                }
                mixer.colorAddedModified = true
                mixer.dialogMode = ""
                mixer.paletteChanged()
                mixer.groupShown()
            } else {
                mixer.resetCombos()
            }
        }
        onRejected: colorDialog.color = mixer.pickedColor
    }
}
