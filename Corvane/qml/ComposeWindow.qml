import QtQuick
import QtQuick.Controls
ApplicationWindow { title: "x"; property var draft; property var route }
