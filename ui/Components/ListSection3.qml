import QtQuick

// A small list section heading in a header bar, with an expander.
ListSection2 {
    height: 30
    fontPixelSize: 12
}
