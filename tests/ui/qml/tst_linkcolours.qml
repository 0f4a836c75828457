import QtQuick
import QtTest
import "qrc:/ui/Components/Links.js" as Links

// A text's links take the colour of the surface they are shown on; the text itself stays as sent.
TestCase {
    name: "LinkColours"

    readonly property string sheet:
        "<style>a:link{color:#1D9BD1;text-decoration:none;background-color:transparent;}</style>"

    function test_coloured_data() {
        return [
            { tag: "each link's sheet", html: sheet + "<a href=\"https://a.se\">a.se</a> and " + sheet
                + "<a href=\"https://b.se\">b.se</a>",
              shown: sheet.replace("#1D9BD1", "#8AD4F5") + "<a href=\"https://a.se\">a.se</a> and "
                + sheet.replace("#1D9BD1", "#8AD4F5") + "<a href=\"https://b.se\">b.se</a>" },
            { tag: "typed like a sheet", html: "a:link{color:#123456;} is what I wrote",
              shown: "a:link{color:#123456;} is what I wrote" },
            { tag: "no link", html: "plain", shown: "plain" },
        ]
    }
    function test_coloured(data) {
        compare(Links.coloured(data.html, "#8AD4F5"), data.shown)
    }
}
