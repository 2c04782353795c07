import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Dialogs 1.2
import QtQuick.Layouts 1.15
import QtQuick.Window 2.15
import SelectionTools 1.0
import vorn360.Filtrano 1.0
import "qrc:/"

// The host's main window: the two picture views, the tool column, the top bar with the file menu and the
// current tool's parameters, the status bar and the filter column with the plug-ins' panels.
ApplicationWindow {
    id: window
    readonly property real pixelRatio: filterHostModel.pixelRatio
    readonly property real filterColumnWidth: (filterHostModel.filterWidth + 40) * pixelRatio
    property bool closeConfirmed: false
    property bool firstFrame: true
    readonly property bool selectionToolChecked: Actions.selectionToolsGroup.checkedAction !== null
    
    title: qsTr("%1%2 - Filtrano v. %3", "qt.FilterHost.Window.Title")
           .arg(ProjectData.imageFileName).arg(filterHostModel.edited ? "*" : "").arg(filterHostModel.version)
    width: 1395 * pixelRatio
    height: 810 * pixelRatio
    minimumWidth: 815 * pixelRatio + filterColumnWidth
    minimumHeight: 410 * pixelRatio
    visible: true
    color: Theme.getProperty("backgroundNormalColor")

    onXChanged: filterHostModel.updateWindowPosition(x + width / 2, y + height / 2)
    onYChanged: filterHostModel.updateWindowPosition(x + width / 2, y + height / 2)
    onFrameSwapped: {
        if (!firstFrame) return
        firstFrame = false
        splitView.centerView()
        dualView.centerView()
        maximumHeight = Math.max(minimumHeight, Screen.desktopAvailableHeight)
        maximumWidth = Math.max(minimumWidth, Screen.desktopAvailableWidth)
    }

    onClosing: {
        filterHostModel.hideHistoryWindow()
        if (!closeConfirmed) {
            if (filterHostModel.edited) {
                close.accepted = false
                exitDialog.open()
            }
        }
    }
    function confirmClose() {
        closeConfirmed = true
        window.close()
    }

    // Called by the host model. Only the view on screen holds the pictures; the other gets them when shown.
    function shownView() { return workArea.currentIndex === 1 ? dualView : splitView }
    function hiddenView() { return workArea.currentIndex === 1 ? splitView : dualView }
    // Each update names a new revision of the pixels, so the provider makes its smaller copies anew.
    property int pictureRevision: 0
    function updateImage() {
        // Before the picture has loaded there is nothing to show.
        if (!workArea.visible) return
        hiddenView().filteredImage = ""
        shownView().filteredImage = ""
        pictureRevision += 1
        shownView().filteredImage = "image://imageprovider/filtered/" + pictureRevision
    }
    function updateOriginalImage() {
        if (!workArea.visible) return
        hiddenView().originalImage = ""
        shownView().originalImage = ""
        pictureRevision += 1
        shownView().originalImage = "image://imageprovider/original/" + pictureRevision
    }
    function refreshOutlines() {
        splitView.setSelections(filterHostModel.selectionList)
        dualView.setSelections(filterHostModel.selectionList)
    }
    function setSelectionDrawing(on) {
        splitView.selection = on
        dualView.selection = on
    }
    function clearDrawnSelections() {
        splitView.clearSelection()
        dualView.clearSelection()
    }
    function switchSelectedTool(tool, clicked) {
        var tools = [selectionToolsButton, colorPickerButton, backgroundButton]
        for (var i = 0; i < tools.length; ++i) {
            if (tools[i] === tool) continue
            if (tools[i] === selectionToolsButton) {
                if (selectionToolsButton.toggled) selectionToolsButton.toggle()
            } else if (tools[i].action && tools[i].action.checked) {
                tools[i].action.checked = false
            }
        }
        if (!clicked) {
            if (tool === selectionToolsButton) tool.toggle()
            else tool.action.toggle()
            if (tool === colorPickerButton && !tool.action.checked) setSelectionDrawing(false)
        }
        if ((tool === selectionToolsButton && tool.toggled) || (tool === colorPickerButton && tool.action.checked))
            setSelectionDrawing(true)
    }
    function currentPanel() {
        var index = filterBox.currentIndex
        return index >= 0 && index < filters.children.length ? filters.children[index] : null
    }
    function updatePanelState() {
        var panel = currentPanel()
        applyRow.visible = panel !== null && panel.isNew !== undefined
        var maskFilter = panel !== null && panel.isMaskFilter !== undefined
        if (maskFilter) {
            if (Actions.selectionToolsGroup.checkedAction) Actions.selectionToolsGroup.checkedAction.checked = false
            if (selectionToolsButton.toggled) selectionToolsButton.toggled = false
            setSelectionDrawing(false)
        }
        for (var i = 0; i < Actions.selectionToolsGroup.actions.length; ++i) {
            var action = Actions.selectionToolsGroup.actions[i]
            if (action !== Actions.productSelect) action.enabled = !maskFilter
        }
        selectionToolsButton.enabled = !maskFilter
    }

    MessageDialog {
        id: exitDialog
        objectName: "exitDialog"
        icon: StandardIcon.Question
        title: "Filtrano"
        text: qsTr("Keep changes before exit?", "qt.FilterHost.exitMessageDialog.Text")
        standardButtons: StandardButton.Yes | StandardButton.No | StandardButton.Abort
        // A picture that could not be saved keeps the window open with its changes.
        onYes: { filterHostModel.saveFile(); if (!filterHostModel.edited) window.confirmClose() }
        onNo: window.confirmClose()
    }
    MessageDialog {
        id: restoreDialog
        objectName: "restoreDialog"
        icon: StandardIcon.Question
        title: window.title
        text: qsTr("Changes will be lost.\nDo you want to restore original?", "qt.FilterHost.resdtoreOriginalDialog.Text")
        standardButtons: StandardButton.Yes | StandardButton.No
        onYes: filterHostModel.reloadImage()
    }
    MessageDialog {
        id: overwriteDialog
        objectName: "overwriteDialog"
        icon: StandardIcon.Question
        title: "Filtrano"
        text: qsTr("Are You sure you want to overwrite original image?", "qt.FilterHost.messageDialog.Text")
        standardButtons: StandardButton.Yes | StandardButton.Abort
        onYes: filterHostModel.saveFile()
    }
    MessageDialog {
        id: keepDialog
        objectName: "keepDialog"
        icon: StandardIcon.Question
        title: "Filtrano"
        text: qsTr("Do you want to apply the changes?", "qt.FilterHost.keepMessageDialog.Text")
        standardButtons: StandardButton.Yes | StandardButton.No
        onYes: {
            filterHostModel.updateOriginal()
            filterHostModel.dirty = false
            filters.currentIndex = filterBox.currentIndex
        }
        onNo: keepDialog.drop()
        onRejected: keepDialog.drop()
        onDiscard: keepDialog.drop()
        function drop() {
            filterHostModel.restoreFilteredToOriginal()
            filterHostModel.dirty = false
            filters.currentIndex = filterBox.currentIndex
        }
    }

    Connections {
        target: Actions.selectionMode
        function onMergeModeChanged() { filterHostModel.mergeMode = Actions.selectionMode.mergeMode }
        function onShapeModifierChanged() { filterHostModel.shapeModifier = Actions.selectionMode.shapeModifier }
    }
    Connections {
        target: Actions.productSelect
        function onTriggered() {
            if (Actions.productSelect.checked) {
                filterHostModel.productSelection()
                window.refreshOutlines()
            }
        }
    }
    Connections {
        target: Actions.removeSelection
        function onTriggered() { window.clearDrawnSelections() }
    }
    Connections {
        target: Actions.invertSelection
        function onTriggered() {
            filterHostModel.invertSelections()
            window.refreshOutlines()
        }
    }
    Connections {
        target: Actions.storeSelection
        function onTriggered() {
            filterHostModel.storeSelection()
            Actions.restoreSelection.enabled = true
        }
    }
    Connections {
        target: Actions.restoreSelection
        function onTriggered() {
            filterHostModel.restoreSelection()
            window.refreshOutlines()
        }
    }
    Connections {
        target: Actions.selectionToolsGroup
        function onTriggered(action) { window.setSelectionDrawing(action.checked) }
    }
    Connections {
        target: filterHostModel
        function onSelectionUpdated() { window.refreshOutlines() }
    }
    Connections {
        target: ProjectData
        function onViewModeChanged() {
            window.updateImage()
            window.updateOriginalImage()
        }
        function onLoadCompleted() {
            workArea.visible = true
            window.updateImage()
            window.updateOriginalImage()
        }
        function onStatusBarMessage(message) { console.log(message) }
    }

    header: ToolBar {
        height: 70
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 8
            spacing: 8
            Button {
                id: fileButton
                objectName: "fileButton"
                text: "File ▼"
                Layout.preferredWidth: 80
                onClicked: fileMenu.open()
                Menu {
                    id: fileMenu
                    y: fileButton.height
                    width: restoreMetrics.advanceWidth + 40
                    TextMetrics {
                        id: restoreMetrics
                        text: restoreItem.text
                        font: restoreItem.font
                    }
                    MenuItem {
                        id: restoreItem
                        text: qsTr("Restore from last save...", "qt.FilterHost.Menu.Text.Restore")
                        enabled: filterHostModel.edited
                        onTriggered: restoreDialog.open()
                    }
                    MenuItem {
                        objectName: "saveMenuItem"
                        text: qsTr("Save", "qt.FilterHost.Menu.Text.Save")
                        onTriggered: overwriteDialog.open()
                    }
                    MenuItem {
                        text: qsTr("Save as...", "qt.FilterHost.Menu.Text.SaveAs")
                        onTriggered: filterHostModel.saveFileAs(false)
                    }
                    MenuItem {
                        text: qsTr("Create copy...", "qt.FilterHost.Menu.Text.CreateCopy")
                        onTriggered: filterHostModel.saveFileAs(true)
                    }
                    MenuSeparator {}
                    MenuItem {
                        objectName: "undoMenuItem"
                        text: Actions.undo.text
                        enabled: Actions.undo.enabled
                        onTriggered: Actions.undo.trigger()
                    }
                    MenuItem {
                        objectName: "redoMenuItem"
                        text: Actions.redo.text
                        enabled: Actions.redo.enabled
                        onTriggered: Actions.redo.trigger()
                    }
                }
            }
            ComboBox {
                id: viewBox
                objectName: "viewBox"
                model: [qsTr("Split View", "qt.FilterHost.ImageView.SplitView"),
                        qsTr("Dual View", "qt.FilterHost.ImageView.DualView")]
                Layout.preferredWidth: 140 * window.pixelRatio
                ToolTip.visible: hovered
                ToolTip.delay: 500
                ToolTip.timeout: 2000
                ToolTip.text: qsTr("Type of image preview", "qt.FilterHost.ToolTip.ViewComboBox")
                Component.onCompleted: currentIndex = filterHostSettings.currentView
                Component.onDestruction: filterHostSettings.currentView = currentIndex
            }
            UndoRedoToolBar {
                visible: filterHostModel.isDebugMode
            }
            ToolSeparator {}
            SelectionParams {
                id: selectionParams
                onSensivitySliderValueChanged: filterHostModel.sensivity = sensivitySliderValue
                onFeatherValueChanged: filterHostModel.feather = featherValue
            }
            ColorPickerProperties {
                visible: Actions.colorPicker.checked
            }
            BackgroundSelector {
                visible: Actions.bgSelector.checked
            }
            Item { Layout.fillWidth: true }
        }
    }

    footer: ToolBar {
        height: 40
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 8
            spacing: 16
            Label {
                Layout.preferredWidth: Math.max(75, implicitWidth)
                visible: selectionParams.visible
                text: Actions.selectionToolsGroup.toolType === SelectionTools.Rectangle
                      ? qsTr("%1: square", "qt.FilterHost.SelectionHelpLabel.SquareText").arg(Actions.lockKey)
                      : Actions.selectionToolsGroup.toolType === SelectionTools.Ellipse
                        ? qsTr("%1: circle", "qt.FilterHost.SelectionHelpLabel.CircleText").arg(Actions.lockKey)
                        : qsTr("Shift: add; %1: remove", "qt.FilterHost.SelectionHelpLabel.Text").arg(Actions.altKey)
            }
            Label {
                text: qsTr("Resolution: ", "qt.FilterHost.ResolutionLabel.Text") + ProjectData.imageSize.x + "x"
                      + ProjectData.imageSize.y
            }
            Label {
                text: qsTr("Position: ", "qt.FilterHost.PositionLabel.Text") + filterHostModel.position.x + ","
                      + filterHostModel.position.y
            }
            Label {
                objectName: "zoomLabel"
                text: qsTr("Zoom: ", "qt.FilterHost.ScaleLabel.Text") + Math.floor(filterImageInfo.scale * 100) + "%"
            }
            Slider {
                id: zoomSlider
                from: 0
                to: filterImageInfo.maxSliderValue
                value: filterImageInfo.sliderValue
                stepSize: 1
                Layout.preferredWidth: 200 * window.pixelRatio
                onMoved: {
                    filterImageInfo.sliderPosition = Math.round(value)
                    filterImageInfo.emitSliderPositionChanged()
                }
            }
            Item { Layout.fillWidth: true }
        }
    }

    Item {
        id: keyRow
        anchors.fill: parent
        focus: true
        Shortcut {
            sequence: "Escape"
            onActivated: {
                splitView.selectorClear()
                dualView.selectorClear()
            }
        }
        // Undo and redo work from the keyboard in the whole window: their tool bar stays hidden.
        Shortcut {
            objectName: "undoShortcut"
            sequences: [StandardKey.Undo]
            enabled: Actions.undo.enabled
            onActivated: Actions.undo.trigger()
        }
        Shortcut {
            objectName: "redoShortcut"
            sequences: Qt.platform.os === "osx" ? [StandardKey.Redo] : ["Ctrl+Shift+Z", "Ctrl+Y"]
            enabled: Actions.redo.enabled
            onActivated: Actions.redo.trigger()
        }
        Shortcut {
            sequence: "F1"
            onActivated: {
                window.switchSelectedTool(selectionToolsButton, false)
                if (!selectionToolsButton.toggled) window.setSelectionDrawing(false)
            }
        }
        Shortcut {
            sequence: "F2"
            onActivated: window.switchSelectedTool(colorPickerButton, false)
        }
        Shortcut {
            sequence: "F3"
            onActivated: window.switchSelectedTool(backgroundButton, false)
        }
        Keys.onPressed: keyRow.followModifiers(event.modifiers)
        Keys.onReleased: keyRow.followModifiers(event.modifiers)
        function followModifiers(modifiers) {
            if (!selectionParams.visible) return
            var shift = (modifiers & Qt.ShiftModifier) !== 0
            var alt = (modifiers & Qt.AltModifier) !== 0
            var ctrl = (modifiers & Qt.ControlModifier) !== 0
            if (!shift && !alt && !ctrl) {
                Actions.addToSelection.checked = false
                Actions.substractFromSelection.checked = false
                Actions.intersectSelection.checked = false
                Actions.fixedProportion.checked = false
                return
            }
            Actions.addToSelection.checked = shift && !alt
            Actions.substractFromSelection.checked = alt && !shift
            Actions.intersectSelection.checked = shift && alt
            Actions.fixedProportion.checked = ctrl
        }

        RowLayout {
            anchors.fill: parent
            spacing: 0

            ColumnLayout {
                id: toolColumn
                Layout.fillHeight: true
                Layout.preferredWidth: Theme.getProperty("controlSize") * window.pixelRatio + 8
                Layout.alignment: Qt.AlignTop
                spacing: 4
                MultiToolButton {
                    id: selectionToolsButton
                    objectName: "selectionToolsButton"
                    actionsGroup: Actions.selectionToolsGroup
                    showToolDealy: 120
                    Layout.alignment: Qt.AlignHCenter
                    onSelectionStopped: window.setSelectionDrawing(false)
                    onToggledChanged: if (toggled) window.switchSelectedTool(selectionToolsButton, true)
                    onMenuVisibleChanged: menuCapture.enabled = menuVisible
                }
                ToolButton {
                    id: colorPickerButton
                    objectName: "colorPickerButton"
                    action: Actions.colorPicker
                    display: AbstractButton.IconOnly
                    Layout.alignment: Qt.AlignHCenter
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("Sets dominant color from rectangle in color wheel", "qt.FilterHost.ToolTip.colorPicker")
                    onToggled: {
                        if (checked) window.switchSelectedTool(colorPickerButton, true)
                        window.setSelectionDrawing(checked)
                    }
                }
                ToolButton {
                    id: backgroundButton
                    objectName: "backgroundButton"
                    action: Actions.bgSelector
                    display: AbstractButton.IconOnly
                    Layout.alignment: Qt.AlignHCenter
                    ToolTip.visible: hovered
                    ToolTip.text: Actions.bgSelector.text
                    onToggled: if (checked) window.switchSelectedTool(backgroundButton, true)
                }
                Item { Layout.fillHeight: true }
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Label {
                    anchors.centerIn: parent
                    visible: !workArea.visible
                    color: "Ivory"
                    text: qsTr("Loading image:", "qt.FilterHost.loadingLabel.text") + " " + ProjectData.imagePath
                }
                Item {
                    id: workArea
                    objectName: "workArea"
                    anchors.fill: parent
                    visible: false
                    property int currentIndex: viewBox.currentIndex
                    onCurrentIndexChanged: {
                        splitView.setActive(currentIndex === 0)
                        dualView.setActive(currentIndex === 1)
                        window.updateImage()
                        window.updateOriginalImage()
                    }
                    Component.onCompleted: {
                        splitView.setActive(currentIndex === 0)
                        dualView.setActive(currentIndex === 1)
                    }
                    SliderViewImage {
                        id: splitView
                        anchors.fill: parent
                        visible: workArea.currentIndex === 0
                        selectionType: Actions.selectionToolsGroup.toolType
                        pickerActive: Actions.colorPicker.checked
                        onSelectionPointAppend: window.pointAppended(splitView)
                        onSelectionClosed: window.selectionClosed()
                        onSelectionCleared: if (isActiveView) filterHostModel.clearSelections()
                    }
                    DualViewImage {
                        id: dualView
                        anchors.fill: parent
                        visible: workArea.currentIndex === 1
                        selectionType: Actions.selectionToolsGroup.toolType
                        pickerActive: Actions.colorPicker.checked
                        onSelectionPointAppend: window.pointAppended(dualView)
                        onSelectionClosed: window.selectionClosed()
                        onSelectionCleared: if (isActiveView) filterHostModel.clearSelections()
                    }
                }
            }

            ColumnLayout {
                id: filterColumn
                Layout.fillHeight: true
                Layout.preferredWidth: window.filterColumnWidth
                Layout.maximumWidth: window.filterColumnWidth
                spacing: 4
                RowLayout {
                    Layout.preferredHeight: 70
                    Layout.leftMargin: 8
                    Label {
                        text: qsTr("Tools: ", "qt.FilterHost.ToolsLabel.Text")
                    }
                    ComboBox {
                        id: filterBox
                        objectName: "filterBox"
                        Layout.fillWidth: true
                        model: filterHostModel.filterList
                        // The names are shown as they are: an "&" in one is no shortcut mark.
                        delegate: ItemDelegate {
                            width: filterBox.width
                            highlighted: filterBox.highlightedIndex === index
                            contentItem: Label {
                                text: modelData
                                elide: Text.ElideRight
                                verticalAlignment: Text.AlignVCenter
                            }
                        }
                        ToolTip.visible: hovered
                        ToolTip.text: qsTr("Type of image filters", "qt.FilterHost.ToolTip.FiltersComboBox")
                        onModelChanged: currentIndex = Qt.binding(function() { return filterHostModel.currentIndex })
                        onCurrentIndexChanged: {
                            console.log("filter changed to", currentIndex)
                            if (filterHostModel.dirty) keepDialog.open()
                            if (currentIndex >= 0 && currentIndex < count) {
                                filterHostModel.currentIndex = currentIndex
                                filters.currentIndex = currentIndex
                            } else if (count > 1) {
                                currentIndex = 1
                            }
                            window.updatePanelState()
                        }
                        Component.onDestruction: filterHostSettings.currentFilter = currentIndex
                    }
                }
                RowLayout {
                    id: applyRow
                    visible: false
                    Layout.leftMargin: 8
                    Button {
                        objectName: "hostApplyButton"
                        text: qsTr("Apply", "qt.FilterHost.applyButtonsRow.Button.applyButton")
                        Layout.preferredWidth: Theme.getProperty("applyButtonWidth") * window.pixelRatio
                        enabled: window.currentPanel() !== null && filterHostModel.dirty
                        ToolTip.visible: hovered
                        ToolTip.text: qsTr("Apply filter", "qt.FilterHost.applyButtonsRow.Button.applyButton.ToolTip")
                        onClicked: {
                            console.log("--- Apply clicked ---")
                            filterHostModel.updateOriginal()
                            filterHostModel.edited = true
                            filterHostModel.dirty = false
                        }
                    }
                    Button {
                        objectName: "hostResetButton"
                        text: qsTr("Reset", "qt.FilterHost.applyButtonsRow.Button.resetButton")
                        Layout.preferredWidth: Theme.getProperty("applyButtonWidth") * window.pixelRatio
                        enabled: window.currentPanel() !== null && filterHostModel.dirty
                        ToolTip.visible: hovered
                        ToolTip.text: qsTr("Reset changes", "qt.FilterHost.applyButtonsRow.Button.resetButton.ToolTip")
                        onClicked: {
                            filterHostModel.restoreFilteredToOriginal()
                            filterHostModel.dirty = false
                        }
                    }
                }
                // A panel taller than the column scrolls inside it: the picture beside it keeps its place.
                Flickable {
                    id: filterScroll
                    objectName: "filterScroll"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    // Dragging belongs to the panels' own controls; the wheel and the scroll bar scroll.
                    interactive: false
                    contentWidth: width
                    contentHeight: Math.max(height, filters.panelHeight)
                    ScrollBar.vertical: ScrollBar {
                        id: filterScrollBar
                        policy: filterScroll.contentHeight > filterScroll.height ? ScrollBar.AlwaysOn
                                                                                 : ScrollBar.AlwaysOff
                    }
                    WheelHandler {
                        onWheel: filterScroll.scrollBy(-event.angleDelta.y / 2)
                    }
                    function scrollBy(delta) {
                        contentY = Math.max(0, Math.min(contentHeight - height, contentY + delta))
                    }
                    // Scrolls the item of the current panel into view.
                    function ensureVisible(item) {
                        var top = item.mapToItem(filters, 0, 0).y
                        if (top < contentY) contentY = Math.max(0, top)
                        else if (top + item.height > contentY + height)
                            contentY = Math.min(contentHeight - height, top + item.height - height)
                    }
                    StackLayout {
                        id: filters
                        objectName: "filters"
                        // The scroll bar's place is kept: a panel's height must not change its width.
                        width: filterScroll.width - filterScrollBar.width
                        height: filterScroll.contentHeight
                        readonly property real panelHeight: currentIndex >= 0 && currentIndex < children.length
                                                            ? children[currentIndex].implicitHeight : 0
                        onCurrentIndexChanged: filterScroll.contentY = 0
                        onChildrenChanged: if (filterBox.currentIndex <= children.length) window.updatePanelState()
                    }
                }
            }
        }

        // While the tool bar of the selection tools is open, the first press elsewhere closes it.
        MouseArea {
            id: menuCapture
            anchors.fill: parent
            enabled: false
            onPressed: {
                enabled = false
                var inside = selectionToolsButton.mapFromItem(menuCapture, mouse.x, mouse.y)
                if (selectionToolsButton.contains(inside)) {
                    mouse.accepted = false
                } else {
                    selectionToolsButton.toolBar.close()
                }
            }
        }
    }

    function pointAppended(view) {
        var point = Qt.point(view.relativeX, view.relativeY)
        // The picker's point is a pick, whatever selection tool stays chosen meanwhile.
        if (Actions.colorPicker.checked) {
            filterHostModel.colorPickerPoint = point
        } else if (Actions.magicWandSelect.checked) {
            filterHostModel.magicPoint = point
            refreshOutlines()
        } else if (Actions.selectionToolsGroup.checkedAction !== null) {
            filterHostModel.point = point
        }
    }
    function selectionClosed() {
        if (Actions.selectionToolsGroup.checkedAction !== null) {
            filterHostModel.type = Actions.selectionToolsGroup.toolType
            filterHostModel.addSelection()
            refreshOutlines()
        }
    }
}
