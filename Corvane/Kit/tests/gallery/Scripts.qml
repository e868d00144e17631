import QtQuick
import QtQuick.Window
import Corvane.Kit

Window {
    width: 640
    height: 470
    visible: true
    title: "Scripts"
    color: Theme.colors.page

    ListView {
        anchors.fill: parent
        anchors.margins: 8
        model: [
            { sender: "李明", subject: "会议纪要：下周一的产品评审", time: "09:41" },
            { sender: "佐藤 花子", subject: "来週の打ち合わせについて", time: "09:12" },
            { sender: "김민준", subject: "다음 주 회의 일정 안내", time: "08:55" },
            { sender: "فاطمة الزهراء", subject: "تأكيد الحجز الخاص بك", time: "08:30" },
            { sender: "נועה כהן", subject: "אישור ההזמנה שלך", time: "Yesterday" },
            { sender: "प्रिया शर्मा", subject: "आपका ऑर्डर भेज दिया गया है", time: "Yesterday" },
            { sender: "Sam", subject: "Party tonight 🎉🍕 — see you 👋", time: "Mon" },
            { sender: "Ελένη", subject: "Καλημέρα από την Αθήνα", time: "Sun" },
            { sender: "Дмитрий", subject: "Счёт за декабрь", time: "Sat" }
        ]
        delegate: Rectangle {
            required property var modelData
            required property int index
            width: ListView.view.width
            height: 48
            color: index === 1 ? Theme.colors.selection : "transparent"
            radius: 6
            Column {
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 90
                spacing: 1
                Text {
                    objectName: "rowSender"
                    text: modelData.sender
                    font: Theme.tokenFont("headline")
                    color: Theme.colors.ink
                    width: parent.width
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "rowSubject"
                    text: modelData.subject
                    font: Theme.tokenFont("rowSubject")
                    color: Theme.colors.inkSoft
                    width: parent.width
                    elide: Text.ElideRight
                }
            }
            Text {
                anchors.right: parent.right
                anchors.rightMargin: 12
                y: 8
                text: modelData.time
                font: Theme.tokenFont("metaDigits")
                color: Theme.colors.inkFaint
            }
            Rectangle {
                anchors.bottom: parent.bottom
                x: 12
                width: parent.width - 24
                height: 1
                color: Theme.colors.rule
            }
        }
    }
}
