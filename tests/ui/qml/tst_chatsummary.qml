import QtQuick
import QtTest
import "qrc:/ui/ModuleSpecificComponents/Chats" as Chats

// The room list's summary line: the text of the newest message's HTML form, as plain text on one
// line, cut with an ellipsis where the row ends.
Item {
    width: 600
    height: 200

    Component {
        id: rowComponent

        Chats.ChatDelegate {
            width: 360
            listItem: QtObject {
                property string id: "r1"
                property string name: "Support team"
                property int unreadCount: 0
                property bool isBot: false
                property var firstMember: null
                property QtObject members: QtObject { property int count: 2 }
                property string lastMessageContent: ""
                property date lastMessageCreated: new Date(2026, 11, 13, 18, 6)
            }
            index: 0
        }
    }

    TestCase {
        name: "ChatSummary"
        when: windowShown

        function test_plainText_data() {
            const style = "<style>a:link{color:#1D9BD1;text-decoration:none;background-color:transparent;}</style>"
            return [
                { tag: "escaped markup", html: "&lt;b&gt;not bold&lt;/b&gt; &quot;quoted&quot;",
                  text: "<b>not bold</b> \"quoted\"" },
                { tag: "link with its style", html: "See " + style
                      + "<a href='http://example.com/a?b=1&amp;c=2' target='_blank'>http://example.com/a?b=1&amp;c=2</a> now",
                  text: "See http://example.com/a?b=1&c=2 now" },
                { tag: "line breaks", html: "first<br/>second<br>third", text: "first second third" },
                { tag: "an escaped entity stays one", html: "&amp;lt; &#39;x&#39;", text: "&lt; 'x'" },
                { tag: "emoji", html: "thanks \u{1F642}", text: "thanks \u{1F642}" },
                { tag: "empty", html: "", text: "" }
            ]
        }

        function test_plainText(data) {
            compare(Chats.Format.plainSummary(data.html), data.text)
        }

        function test_longSummaryElides() {
            const row = createTemporaryObject(rowComponent, parent)
            verify(row)
            row.listItem.lastMessageContent = "The AI assistant is not configured on this installation, "
                    + "ask your administrator<br/>to set it up"
            const line = findChild(row, "lastMessage")
            verify(line)
            compare(line.textFormat, Text.PlainText)
            compare(line.lineCount, 1)
            tryVerify(() => line.truncated)
            verify(line.x + line.width <= row.width)
        }
    }
}
