// A busy splash over the panel (kept in the resources; no panel file shows it).
import QtQuick 2.15
import QtQuick.Controls 2.15

Rectangle {
    color: "#80000000"
    BusyIndicator {
        anchors.centerIn: parent
        running: parent.visible
    }
}
