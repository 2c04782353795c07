pragma Singleton
import QtQuick 2.15
import QtQuick.Controls 2.15
import SelectionTools 1.0
import vorn360.Filtrano 1.0

// The main window's actions: undo and redo, the selection tools and their merge modes, the colour picker
// and the quick background.
QtObject {
    id: actions

    readonly property bool isMac: Qt.platform.os === "osx"
    readonly property string altKey: isMac ? "Option (⌥)" : "Alt"
    readonly property string ctrlKey: isMac ? "Command (⌘)" : "Ctrl"
    readonly property string lockKey: isMac ? "command ⌘" : "Ctrl"

    property Action undo: Action {
        text: qsTr("Undo", "qt.Actions.undoAction.text")
        icon.source: "qrc:/icons/edit-undo.svg"
        enabled: filterHostModel.canUndo
        onTriggered: filterHostModel.undoSlot()
    }
    property Action redo: Action {
        text: qsTr("Redo", "qt.Actions.redoAction.text")
        icon.source: "qrc:/icons/edit-redo.svg"
        enabled: filterHostModel.canRedo
        onTriggered: filterHostModel.redoSlot()
    }
    property Action undoHistory: Action {
        text: qsTr("Undo History", "qt.Actions.undoHistory.text")
        icon.source: "qrc:/icons/edit-undo-history.svg"
        onTriggered: filterHostModel.showHistoryWindow()
    }

    property ActionGroup selectionToolsGroup: ActionGroup {
        property int toolType: SelectionTools.Polygon
        exclusive: true
    }
    property Action pathSelect: Action {
        ActionGroup.group: selectionToolsGroup
        text: qsTr("Polygon selection", "qt.Actions.pathSelectAction.text")
        icon.source: "qrc:/icons/path.png"
        checkable: true
        onTriggered: if (checked) selectionToolsGroup.toolType = SelectionTools.Polygon
    }
    property Action rectangleSelect: Action {
        ActionGroup.group: selectionToolsGroup
        text: qsTr("Rectangular selection", "qt.Actions.rectangleSelectAction.text")
        icon.source: "qrc:/icons/rect.png"
        checkable: true
        onTriggered: if (checked) selectionToolsGroup.toolType = SelectionTools.Rectangle
    }
    property Action ovalSelect: Action {
        ActionGroup.group: selectionToolsGroup
        text: qsTr("Elliptical selection", "qt.Actions.ovalSelectAction.text")
        icon.source: "qrc:/icons/oval.png"
        checkable: true
        onTriggered: if (checked) selectionToolsGroup.toolType = SelectionTools.Ellipse
    }
    property Action productSelect: Action {
        ActionGroup.group: selectionToolsGroup
        text: qsTr("Product selection", "qt.Actions.productSelectAction.text")
        icon.source: "qrc:/icons/sneakers.png"
        checkable: true
        enabled: ProjectData.isProductMaskReady
        onTriggered: if (checked) selectionToolsGroup.toolType = SelectionTools.Product
    }
    property Action magicWandSelect: Action {
        ActionGroup.group: selectionToolsGroup
        text: qsTr("Magic wand selection", "qt.Actions.magicWandSelectAction.text")
        icon.source: "qrc:/icons/wizard.png"
        checkable: true
        onTriggered: if (checked) selectionToolsGroup.toolType = SelectionTools.MagicWand
    }

    property ActionGroup selectionMode: ActionGroup {
        property int mergeMode: SelectionTools.Replace
        property int shapeModifier: fixedProportion.checked ? SelectionTools.Fixed : SelectionTools.Free
        exclusive: false
    }
    function updateMergeMode() {
        selectionMode.mergeMode = addToSelection.checked ? SelectionTools.Add
                                : substractFromSelection.checked ? SelectionTools.Subtract
                                : intersectSelection.checked ? SelectionTools.Intersect
                                : SelectionTools.Replace
    }
    property Action addToSelection: Action {
        ActionGroup.group: selectionMode
        text: qsTr("Add to selection (Shift)", "qt.Actions.addSelectionAction.text")
        icon.source: "qrc:/icons/list-add.svg"
        checkable: true
        onCheckedChanged: actions.updateMergeMode()
    }
    property Action substractFromSelection: Action {
        ActionGroup.group: selectionMode
        text: qsTr("Substract from selection (%1)", "qt.Actions.substractSelectionAction.text").arg(actions.altKey)
        icon.source: "qrc:/icons/list-remove.svg"
        checkable: true
        onCheckedChanged: actions.updateMergeMode()
    }
    property Action intersectSelection: Action {
        ActionGroup.group: selectionMode
        text: qsTr("Intersect with selection (Shift+%1)", "qt.Actions.intersectSelectionAction.text").arg(actions.altKey)
        icon.source: "qrc:/icons/path-intersection.svg"
        checkable: true
        onCheckedChanged: actions.updateMergeMode()
    }
    property Action invertSelection: Action {
        ActionGroup.group: selectionMode
        text: qsTr("Invert selection", "qt.Actions.invertSelectionAction.text")
        icon.source: "qrc:/icons/edit-select-invert.svg"
    }
    property Action removeSelection: Action {
        ActionGroup.group: selectionMode
        text: qsTr("Clear selection", "qt.Actions.removeSelection.text")
        icon.source: "qrc:/icons/edit-select-none.svg"
    }
    property Action storeSelection: Action {
        ActionGroup.group: selectionMode
        text: qsTr("Stores current selection", "qt.Actions.storeSelection.text")
        icon.source: "qrc:/icons/store.png"
    }
    property Action restoreSelection: Action {
        ActionGroup.group: selectionMode
        text: qsTr("Restores stored selection", "qt.Actions.restoreSelection.text")
        icon.source: "qrc:/icons/restore.png"
        enabled: false
    }
    property Action fixedProportion: Action {
        text: qsTr("Lock proportions (%1)", "qt.Actions.fixedProportion.text").arg(actions.lockKey)
        icon.source: "qrc:/icons/lock-proportions.svg"
        checkable: true
    }
    property Action colorPicker: Action {
        text: qsTr("ColorPicker", "qt.Actions.colorPicker.text")
        icon.source: "qrc:/icons/colorPicker.png"
        checkable: true
    }
    property Action bgSelector: Action {
        text: qsTr("Quick background", "qt.Actions.bgSelector.text")
        icon.source: "qrc:/icons/paint_bucket.svg"
        checkable: true
        enabled: ProjectData.isProductMaskReady
    }
}
