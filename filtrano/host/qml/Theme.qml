pragma Singleton
import QtQuick 2.15

QtObject {
    property string currentThemeName: "dark"

    readonly property var dark: ({
        backgroundNormalColor: "#202020",
        backgroundHoveredColor: "#303030",
        backgroundHighlightedColor: "#707070",
        backgroundColor: "#000000",
        accentColor: "#EB8D36",
        fontColor: "#F0F0F0",
        borderColor: "#F0F0F0",
        controlBorderColor: "#404040",
        hoveredBorderColor: "#505050",
        checkBorderColor: "#707070",
        checkHoveredBorderColor: "#909090",
        controlSize: 32,
        sliderHandlerSize: 17,
        applyButtonWidth: 110
    })

    function getProperty(name) {
        return currentThemeName === "dark" ? dark[name] : undefined
    }
}
