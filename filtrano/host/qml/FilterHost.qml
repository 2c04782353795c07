import QtQuick 2.15
