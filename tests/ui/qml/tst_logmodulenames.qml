import QtQuick
import QtTest
import "qrc:/ui/ModuleSpecificComponents/LogsReader/ModuleNames.js" as ModuleNames

// The log reader shows the module names that the log keeps as run-time type names as their
// classes are written, and every other name as it is.
TestCase {
    name: "LogModuleNames"

    function test_readable_data() {
        return [
            { tag: "class in a namespace", stored: "N3zov10osServicesE", shown: "zov::osServices" },
            { tag: "nested namespaces", stored: "N3zov4test6clientE", shown: "zov::test::client" },
            { tag: "class outside any", stored: "7QObject", shown: "QObject" },
            { tag: "entry function", stored: "main", shown: "main" },
            { tag: "Qt's own", stored: "qtInternals", shown: "qtInternals" },
            { tag: "length beyond the name", stored: "N3zov40osServicesE", shown: "N3zov40osServicesE" },
            { tag: "no name after a length", stored: "N3zovE3", shown: "N3zovE3" },
            { tag: "two names outside N...E", stored: "3zov3abc", shown: "3zov3abc" },
            { tag: "N without names", stored: "NE", shown: "NE" },
            { tag: "empty", stored: "", shown: "" }
        ]
    }

    function test_readable(data) {
        compare(ModuleNames.readable(data.stored), data.shown)
    }
}
