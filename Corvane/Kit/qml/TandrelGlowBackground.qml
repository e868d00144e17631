// A background layer that, in the flat style, draws nothing and lets every click and hover
// through to what lies behind or in front of it.
import QtQuick

Item {
    enabled: false
}
