import QtQuick
import QtTest
import "qrc:/ui/ModuleSpecificComponents/Chats" as Chats

// The image card under a chat message: the picture at its own size in a 3-pixel frame, never
// enlarged, and made smaller in its proportions where it is wider than the card may be.
Item {
    width: 800
    height: 600

    Component {
        id: cardComponent

        Chats.ImageDelegate {
            // A picture of 300 by 150 pixels.
            image: QtObject {
                property string source: "qrc:/ui/Images/noPreviewImageDark.png"
                property string url: "https://brasmoor.example/chart.png"
            }
        }
    }

    TestCase {
        name: "ChatCards"
        when: windowShown

        function test_imageCardSize_data() {
            return [
                { tag: "smaller than the card may be", maxWidth: 600, width: 306, height: 156 },
                { tag: "wider than the card may be", maxWidth: 206, width: 206, height: 106 },
            ]
        }

        function test_imageCardSize(data) {
            const card = createTemporaryObject(cardComponent, parent, { "maxWidth": data.maxWidth })
            verify(card)
            tryVerify(() => card.height > 0)
            compare(card.width, data.width)
            compare(card.height, data.height)
        }
    }
}
